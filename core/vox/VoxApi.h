// The object interface of Vox.dll, the OGG player that both programs load from their own folder:
// CreateVox returns an object whose first member is its table of operations, each called with
// the object as first argument. Slots 6 to 9 are reserved and never called.
#pragma once
#include <cstddef>
#include <cstdint>

struct VoxObject;

struct VoxOperations {
    uint8_t (__stdcall* lpOpen)(VoxObject* self, const char* path);    // non-zero on success
    void    (__stdcall* lpPlay)(VoxObject* self);
    void    (__stdcall* lpStop)(VoxObject* self);                       // back to the start
    void    (__stdcall* lpClose)(VoxObject* self);
    void    (__stdcall* lpSetLoop)(VoxObject* self, int32_t count);     // repeats after the first pass
    void*   lpReserved[4];
    void    (__stdcall* lpRelease)(VoxObject* self);                    // destroys the object
};

struct VoxObject {
    const VoxOperations* lpOps;
};

typedef VoxObject* (__stdcall* CreateVoxProc)();
// The bytes of decoder memory the library holds (none once every object has closed its file), for
// the checks of the reader.
typedef size_t (__stdcall* VoxHeldBytesProc)();

const int32_t VOX_LOOP_ENDLESS = 0x7FFFFFFF;
const char* const VOX_DLL_NAME       = "Vox.dll";
const char* const VOX_CREATE_EXPORT  = "CreateVox";
const char* const VOX_HELD_BYTES_EXPORT = "VoxHeldBytes";
// When this environment variable names a file, Vox.dll appends one line per call and event to it.
const char* const VOX_LOG_VARIABLE   = "VORNELDA_VOX_LOG";
