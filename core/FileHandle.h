// Whole reads and writes on an open file handle. ReadFile and WriteFile take a 32-bit count, so
// a large buffer goes through in pieces.
#pragma once
#include <cstddef>
#include <cstdint>

// Reads size bytes; returns how many were read, fewer only when the file fails or ends early.
size_t ReadFromHandle(void* hFile, uint8_t* lpDest, size_t size);
// Writes size bytes; false when the file takes fewer.
bool WriteToHandle(void* hFile, const uint8_t* lpData, size_t size);
