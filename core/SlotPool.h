// cSlotAllocator: a list allocator that keeps its elements side by side in chunks of slots
// instead of each in a heap block of its own among the allocations made around it. A pass over a
// list of large objects (the characters of a stage, with their flows and commands allocated as
// they are built) then walks a few adjacent pages in order, and memory beyond the elements it
// reads stays out of the caches and the address translation cache. A freed slot is given to the
// next element; the chunks stay for the program's run, sized by the most elements ever alive.
// One pool per element type, shared by every list of that type; play runs on one thread.
#pragma once
#include <cstddef>
#include <memory>
#include <new>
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

template<class T>
class cSlotAllocator {
public:
    using value_type = T;

    cSlotAllocator() = default;
    template<class U> cSlotAllocator(const cSlotAllocator<U>&) {}

    T* allocate(size_t n)
    {
        if (n != 1) return std::allocator<T>().allocate(n);
        static_assert(alignof(T) <= alignof(std::max_align_t), "slots hold ordinarily aligned objects");
        return static_cast<T*>(cSlotPool<sizeof(T)>::Instance().Allocate());
    }
    void deallocate(T* p, size_t n)
    {
        if (n != 1) return std::allocator<T>().deallocate(p, n);
        cSlotPool<sizeof(T)>::Instance().Release(p);
    }
    template<class U> bool operator==(const cSlotAllocator<U>&) const { return true; }
    template<class U> bool operator!=(const cSlotAllocator<U>&) const { return false; }
};
