// The pool of buffers kept for the next file: bounded in count and size, the most room first.
#include "core/BufferPool.h"
#include <gtest/gtest.h>

namespace {

std::vector<uint8_t> Buffer(size_t room)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(room);
    return bytes;
}

} // namespace

TEST(BufferPool, KeepsTheLargestBuffersWithinItsBounds)
{
    cBufferPool pool(2, 1000);
    for (size_t room : { 100, 2000, 300, 50, 200 }) {
        std::vector<uint8_t> bytes = Buffer(room);
        pool.Keep(bytes);
        EXPECT_EQ(bytes.capacity(), 0u) << "the buffer given is left empty";
    }
    // 2000 is over the bound; of 100, 300, 50 and 200 the two largest stay.
    EXPECT_EQ(pool.Take().capacity(), 300u);
    EXPECT_EQ(pool.Take().capacity(), 200u);
    EXPECT_EQ(pool.Take().capacity(), 0u);
}

TEST(BufferPool, ABufferComesBackWithItsBytes)
{
    cBufferPool pool(1, 1u << 20);
    std::vector<uint8_t> bytes(64, 0xAB);
    pool.Keep(bytes);
    std::vector<uint8_t> again = pool.Take();
    ASSERT_EQ(again.size(), 64u);
    EXPECT_EQ(again[63], 0xAB);
}
