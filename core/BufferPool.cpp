// The pool of byte buffers kept for the next file.
#include "core/BufferPool.h"
#include <algorithm>

// Hands out the roomiest kept buffer and takes used ones back, with one lock guarding the list for
// both. Buffers move by swap, so their memory changes owner without a copy.
std::vector<uint8_t> cBufferPool::Take()
{
    std::vector<uint8_t> bytes;
    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_Kept.empty()) return bytes;
    auto largest = std::max_element(m_Kept.begin(), m_Kept.end(),
        [](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) { return a.capacity() < b.capacity(); });
    bytes.swap(*largest);
    m_Kept.erase(largest);
    return bytes;
}

void cBufferPool::Keep(std::vector<uint8_t>& bytes)
{
    std::vector<uint8_t> freed;
    if (bytes.capacity() && bytes.capacity() <= m_nMaxBytes) {
        std::lock_guard<std::mutex> lock(m_Lock);
        if (m_Kept.size() < m_nMaxKept) {
            m_Kept.push_back(std::move(bytes));
        } else {
            auto smallest = std::min_element(m_Kept.begin(), m_Kept.end(),
                [](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) { return a.capacity() < b.capacity(); });
            // In a full pool holding 1 MB and 3 MB, a 2 MB buffer displaces the 1 MB one, which
            // leaves in bytes.
            if (smallest != m_Kept.end() && smallest->capacity() < bytes.capacity()) smallest->swap(bytes);
        }
    }
    // Takes the refused or displaced buffer, if any, and frees it on return.
    freed.swap(bytes);
}
