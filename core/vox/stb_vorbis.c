// The OGG Vorbis decoder (stb_vorbis from Debian's libstb-dev), compiled once into Vox.dll.
//
// Its setup allocations go through a zeroing allocator that refuses blocks beyond a bound: a
// damaged header that fails part-way leaves the decoder's tables of pointers partly unset, and
// the decoder frees every entry of them on its way out; zeroed, the unset ones are null.
#include <stdlib.h>
#include <string.h>

static void* VoxDecoderAlloc(size_t size)
{
    const size_t LIMIT = (size_t)16 << 20;      // far above what a real stream sets up
    return size && size <= LIMIT ? calloc(1, size) : NULL;
}

#define malloc(size) VoxDecoderAlloc(size)
#include <stb/stb_vorbis.h>
#undef malloc
