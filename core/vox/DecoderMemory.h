// The memory of the OGG decoder inside Vox.dll: every block it takes is zeroed, bounded and
// counted, so that the bytes the decoders hold can be told at any moment.
#pragma once
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

// A zeroed block, or null for a size of 0 or beyond what any real stream sets up.
void*  VoxDecoderAlloc(size_t size);
void   VoxDecoderFree(void* block);
// The bytes of the blocks taken and not yet given back.
size_t VoxDecoderHeldBytes(void);

#ifdef __cplusplus
}
#endif
