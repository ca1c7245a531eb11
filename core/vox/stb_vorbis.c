// The OGG Vorbis decoder (stb_vorbis from Debian's libstb-dev), compiled once into Vox.dll.
//
// Vox.dll gives each decoder one block of the decoder memory (DecoderMemory.h) to set itself up
// in; anything it would take beyond that goes through the same memory. The memory is zeroed: a
// damaged header that fails part-way leaves the decoder's tables of pointers partly unset, and the
// decoder reads every entry of them on its way out; zeroed, the unset ones are null.
#include "core/vox/DecoderMemory.h"
#include <stdlib.h>
#include <string.h>
#include <malloc.h>
#include <windows.h>

static volatile LONG64 s_nHeldBytes;

void* VoxDecoderAlloc(size_t size)
{
    const size_t LIMIT = (size_t)16 << 20;      // far above what a real stream sets up
    void* block = size && size <= LIMIT ? calloc(1, size) : NULL;
    if (block) InterlockedExchangeAdd64(&s_nHeldBytes, (LONG64)_msize(block));
    return block;
}

void VoxDecoderFree(void* block)
{
    if (!block) return;
    InterlockedExchangeAdd64(&s_nHeldBytes, -(LONG64)_msize(block));
    free(block);
}

size_t VoxDecoderHeldBytes(void) { return (size_t)InterlockedCompareExchange64(&s_nHeldBytes, 0, 0); }

#define malloc(size) VoxDecoderAlloc(size)
#define free(block) VoxDecoderFree(block)
#include <stb/stb_vorbis.h>
#undef malloc
#undef free
