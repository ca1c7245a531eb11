/*
 * Both loops pass a buffer through ReadFile or WriteFile in pieces of at most 16 MiB, advancing an
 * offset until the whole size is done or a call falls short.
 */
#include "core/FileHandle.h"
#include <windows.h>
#include <algorithm>

namespace {
const DWORD HANDLE_CHUNK = 16u << 20;
} // namespace

size_t ReadFromHandle(void* hFile, uint8_t* lpDest, size_t size)
{
    size_t at = 0;
    // Nonzero so that the loop starts; a successful read of 0 bytes means the end of the file.
    DWORD read = 1;
    while (at < size && read) {
        DWORD chunk = (DWORD)std::min<size_t>(size - at, HANDLE_CHUNK);
        if (!ReadFile((HANDLE)hFile, lpDest + at, chunk, &read, nullptr)) break;
        at += read;
    }
    return at;
}

bool WriteToHandle(void* hFile, const uint8_t* lpData, size_t size)
{
    for (size_t at = 0; at < size;) {
        DWORD chunk = (DWORD)std::min<size_t>(size - at, HANDLE_CHUNK), written = 0;
        if (!WriteFile((HANDLE)hFile, lpData + at, chunk, &written, nullptr) || written != chunk) return false;
        at += chunk;
    }
    return true;
}
