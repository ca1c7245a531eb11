// The allocation meter of the mutation checks: the program's operator new and delete keep the
// size of every block in a header before it, so the bytes held at any moment and the most held
// at once can be told. Compiled into the programs that run the checks, never into a library.
#include "tools/MutationCheck.h"
#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<size_t> s_nAllocated{0};
std::atomic<size_t> s_nPeak{0};
const size_t HEADER = 16;      // keeps the block aligned as malloc aligns it

void* Allocate(size_t size)
{
    if (size > SIZE_MAX - HEADER) return nullptr;
    char* block = static_cast<char*>(malloc(size + HEADER));
    if (!block) return nullptr;
    *reinterpret_cast<size_t*>(block) = size;
    size_t now = s_nAllocated += size;
    size_t peak = s_nPeak.load();
    while (now > peak && !s_nPeak.compare_exchange_weak(peak, now)) {}
    return block + HEADER;
}

void Release(void* p)
{
    if (!p) return;
    char* block = static_cast<char*>(p) - HEADER;
    s_nAllocated -= *reinterpret_cast<size_t*>(block);
    free(block);
}

void* AllocateOrThrow(size_t size)
{
    void* p = Allocate(size);
    if (!p) throw std::bad_alloc();
    return p;
}

} // namespace

size_t AllocatedBytes()          { return s_nAllocated; }
size_t PeakAllocatedBytes()      { return s_nPeak; }
void   ResetPeakAllocatedBytes() { s_nPeak = s_nAllocated.load(); }

void* operator new(size_t size)                                  { return AllocateOrThrow(size); }
void* operator new[](size_t size)                                { return AllocateOrThrow(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept   { return Allocate(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept                           { Release(p); }
void operator delete[](void* p) noexcept                         { Release(p); }
void operator delete(void* p, size_t) noexcept                   { Release(p); }
void operator delete[](void* p, size_t) noexcept                 { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept     { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept   { Release(p); }
