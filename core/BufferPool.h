// Byte buffers kept for the next file. The first touch of fresh memory costs more than reading or
// writing a file through it (under Wine about 7 ms a megabyte), so the buffers a file is done with
// wait in a pool for the next one. The file reads, the file writer and the stage's pieces each
// keep a pool of their own.
#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

class cBufferPool final {
public:
    // Keeps up to nMaxKept buffers of at most nMaxBytes of room each.
    cBufferPool(size_t nMaxKept, size_t nMaxBytes) : m_nMaxKept(nMaxKept), m_nMaxBytes(nMaxBytes) {}

    // The kept buffer of the most room, as it was left (its size and bytes kept, so that sizing it
    // again clears nothing), or an empty one.
    std::vector<uint8_t> Take();
    // Keeps the buffer when it is no larger than the pool keeps and the pool has room, or in place
    // of a kept one of less room; what is not kept is freed outside the lock. bytes is left empty.
    void Keep(std::vector<uint8_t>& bytes);

private:
    const size_t                      m_nMaxKept;
    const size_t                      m_nMaxBytes;
    std::mutex                        m_Lock;
    std::vector<std::vector<uint8_t>> m_Kept;
};
