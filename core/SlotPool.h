// cSlotAllocator: an allocator that keeps the blocks of a container side by side in chunks of
// slots instead of each in a heap block of its own among the allocations made around it. A pass
// over many objects (the characters of a stage, the flows of each and their commands) then walks
// a few adjacent pages in order, and memory beyond what it reads stays out of the caches and the
// address translation cache. A list's node takes a slot of its own size; a vector's elements take
// one slot of their bytes rounded up to SLOT_CLASS_BYTES, up to SLOT_CLASS_LIMIT bytes (larger
// ones stay on the heap). A freed slot is given to the next block of its size; the chunks stay
// for the program's run, sized by the most blocks ever alive. One pool per slot size, shared by
// every container whose blocks round to that size; play runs on one thread.
#pragma once
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

template<size_t SlotBytes>
class cSlotPool final {
public:
    static const size_t SLOTS_PER_CHUNK = 64;

    // Never destroyed: a list that outlives the other statics still gives its slots back.
    static cSlotPool& Instance()
    {
        static cSlotPool* s_lpPool = new cSlotPool;
        return *s_lpPool;
    }
    void* Allocate()
    {
        if (!m_lpFree) AddChunk();
        cFreeSlot* lpSlot = m_lpFree;
        m_lpFree = lpSlot->lpNext;
        return lpSlot;
    }
    void Release(void* p)
    {
        cFreeSlot* lpSlot = static_cast<cFreeSlot*>(p);
        lpSlot->lpNext = m_lpFree;
        m_lpFree = lpSlot;
    }

private:
    struct cFreeSlot {
        cFreeSlot* lpNext;
    };
    static const size_t SLOT_ALIGN = alignof(std::max_align_t);
    static const size_t SLOT_SIZE = (SlotBytes + SLOT_ALIGN - 1) / SLOT_ALIGN * SLOT_ALIGN;

    // The new chunk's slots are handed out in address order.
    void AddChunk()
    {
        m_vChunks.emplace_back(new unsigned char[SLOT_SIZE * SLOTS_PER_CHUNK]);
        unsigned char* lpBytes = m_vChunks.back().get();
        for (size_t i = SLOTS_PER_CHUNK; i-- > 0;) Release(lpBytes + i * SLOT_SIZE);
    }

    cFreeSlot*                                    m_lpFree = nullptr;
    std::vector<std::unique_ptr<unsigned char[]>> m_vChunks;
};

const size_t SLOT_CLASS_BYTES = 64;
const size_t SLOT_CLASS_LIMIT = 16 * SLOT_CLASS_BYTES;

namespace SlotClasses {
template<size_t Bytes> void* Allocate()        { return cSlotPool<Bytes>::Instance().Allocate(); }
template<size_t Bytes> void  Release(void* p)  { cSlotPool<Bytes>::Instance().Release(p); }

// The pool of a size class (0: up to SLOT_CLASS_BYTES), chosen at run time from a table.
template<size_t... Classes>
void* AllocateIn(size_t sizeClass, std::index_sequence<Classes...>)
{
    static void* (*const s_Allocate[])() = {&Allocate<(Classes + 1) * SLOT_CLASS_BYTES>...};
    return s_Allocate[sizeClass]();
}
template<size_t... Classes>
void ReleaseIn(size_t sizeClass, void* p, std::index_sequence<Classes...>)
{
    static void (*const s_Release[])(void*) = {&Release<(Classes + 1) * SLOT_CLASS_BYTES>...};
    s_Release[sizeClass](p);
}
using AllClasses = std::make_index_sequence<SLOT_CLASS_LIMIT / SLOT_CLASS_BYTES>;
inline size_t ClassOf(size_t bytes) { return (bytes - 1) / SLOT_CLASS_BYTES; }
} // namespace SlotClasses

template<class T>
class cSlotAllocator {
public:
    using value_type = T;

    cSlotAllocator() = default;
    template<class U> cSlotAllocator(const cSlotAllocator<U>&) {}

    T* allocate(size_t n)
    {
        static_assert(alignof(T) <= alignof(std::max_align_t), "slots hold ordinarily aligned objects");
        if (n == 1) return static_cast<T*>(cSlotPool<sizeof(T)>::Instance().Allocate());
        if (n > SLOT_CLASS_LIMIT / sizeof(T)) return std::allocator<T>().allocate(n);
        return static_cast<T*>(SlotClasses::AllocateIn(SlotClasses::ClassOf(n * sizeof(T)), SlotClasses::AllClasses()));
    }
    void deallocate(T* p, size_t n)
    {
        if (n == 1) return cSlotPool<sizeof(T)>::Instance().Release(p);
        if (n > SLOT_CLASS_LIMIT / sizeof(T)) return std::allocator<T>().deallocate(p, n);
        SlotClasses::ReleaseIn(SlotClasses::ClassOf(n * sizeof(T)), p, SlotClasses::AllClasses());
    }
    template<class U> bool operator==(const cSlotAllocator<U>&) const { return true; }
    template<class U> bool operator!=(const cSlotAllocator<U>&) const { return false; }
};
