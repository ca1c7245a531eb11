#include "core/DataStream.h"
#include "core/ParallelFor.h"
#include "tests/support/TestFolder.h"
#include <algorithm>
#include <gtest/gtest.h>

TEST(DataStream, ReadsPastTheEndFailAndStayFailed)
{
    cDataStream s(std::vector<uint8_t>{ 1, 0, 0, 0, 2 });
    uint32_t v;
    EXPECT_TRUE(s.ReadU32(v));
    EXPECT_EQ(v, 1u);
    EXPECT_FALSE(s.ReadU32(v));
    EXPECT_EQ(v, 0u);
    EXPECT_FALSE(s.Good());
    uint8_t b = 9;
    EXPECT_FALSE(s.ReadValue(b));             // the last byte is not read after damage
    EXPECT_EQ(b, 0);
}

TEST(DataStream, ACommittedWriteReplacesTheFile)
{
    TestFolder folder;
    CreateDirectoryA("data", nullptr);
    WriteFileText("data\\x.dat", "old");
    ASSERT_TRUE(WriteFileReplacing("data\\x.dat", "new!", 4));
    EXPECT_EQ(ReadFileText("data\\x.dat"), "new!");
    EXPECT_EQ(CountFiles("data\\*"), 3);       // ".", ".." and the file: no temporary left
}

TEST(DataStream, AFailedOrAbandonedWriteKeepsTheOldFile)
{
    TestFolder folder;
    WriteFileText("x.dat", "old");
    {
        cDataStream s;
        ASSERT_TRUE(s.OpenForWriting("x.dat"));
        s.WriteU32(5);
    }                                          // never committed
    EXPECT_EQ(ReadFileText("x.dat"), "old");

    // The target is a folder: the replacement fails and is reported.
    CreateDirectoryA("folder.dat", nullptr);
    EXPECT_FALSE(WriteFileReplacing("folder.dat", "new", 3));
    EXPECT_FALSE(WriteFileReplacing("missing\\x.dat", "new", 3));
    EXPECT_EQ(CountFiles("*.tmp"), 0);
}

// A file larger than the writer's buffer goes out in pieces: committed, it holds every byte in
// order (small writes that straddle a piece's end, and one write larger than several pieces);
// abandoned after some pieces went out, the old file stays and no piece is left behind.
TEST(DataStream, ALargeWriteGoesOutInPiecesAndReplacesTheFileWhole)
{
    TestFolder folder;
    WriteFileText("x.dat", "old");
    std::vector<uint8_t> expected;
    for (int copy = 0; copy < 2; ++copy) {
        EXPECT_EQ(ReadFileText("x.dat"), "old");
        EXPECT_EQ(CountFiles("*.tmp"), 0);
        cDataStream s;
        ASSERT_TRUE(s.OpenForWriting("x.dat"));
        expected.clear();
        for (uint32_t i = 0; i < 700000; ++i) {     // 2.8 MB of counted words, a few odd bytes
            s.WriteU32(i);
            expected.insert(expected.end(), (uint8_t*)&i, (uint8_t*)&i + 4);
            if (i % 99991 == 0) {
                s.WriteValue((uint8_t)i);
                expected.push_back((uint8_t)i);
            }
        }
        std::vector<uint8_t> block(2500000 + copy);
        for (size_t i = 0; i < block.size(); ++i) block[i] = (uint8_t)(i * 7 + i / 251);
        s.Write(block.data(), block.size());
        expected.insert(expected.end(), block.begin(), block.end());
        s.WriteU32(0xFEEDC0DE);
        expected.insert(expected.end(), { 0xDE, 0xC0, 0xED, 0xFE });
        EXPECT_LT(s.Bytes().size(), expected.size());
        if (copy == 0) continue;                    // abandoned
        ASSERT_TRUE(s.Commit());
    }
    std::vector<uint8_t> back;
    ASSERT_TRUE(ReadWholeFile("x.dat", back));
    EXPECT_TRUE(back == expected);
    EXPECT_EQ(CountFiles("*.tmp"), 0);
}

// Pieces encoded on every processor go to the file in order as the bytes of one encoding of the
// whole: empty pieces, pieces that outgrow their buffer, more pieces than are held at once; a
// stream in memory encodes the whole at once.
TEST(DataStream, ElementsWrittenInPiecesGiveTheBytesOfOneWriteInOrder)
{
    TestFolder folder;
    const size_t COUNT = 150 * PARALLEL_PIECE + 77;
    auto encode = [](size_t begin, size_t end, cDataStream& out) {
        for (size_t i = begin; i < end; ++i) {
            size_t piece = i / PARALLEL_PIECE;
            if (piece % 5 == 1) continue;                           // an empty piece
            out.WriteU32((uint32_t)i);
            if (piece % 7 == 3) out.Write(std::string(300, (char)i).data(), 300);  // 600 KB and more
        }
    };
    cDataStream whole;
    encode(0, COUNT, whole);
    cDataStream memory;
    memory.WriteU32(7);
    memory.WriteInPieces(COUNT, encode);
    ASSERT_EQ(memory.Bytes().size(), whole.Bytes().size() + 4);
    EXPECT_TRUE(std::equal(whole.Bytes().begin(), whole.Bytes().end(), memory.Bytes().begin() + 4));
    for (int copy = 0; copy < 2; ++copy) {                          // the second in the buffers the first kept
        cDataStream file;
        ASSERT_TRUE(file.OpenForWriting("x.dat"));
        file.WriteU32(7);
        file.WriteInPieces(COUNT, encode);
        file.WriteU32(9);
        ASSERT_TRUE(file.Commit());
        std::vector<uint8_t> back;
        ASSERT_TRUE(ReadWholeFile("x.dat", back));
        ASSERT_EQ(back.size(), whole.Bytes().size() + 8);
        EXPECT_TRUE(std::equal(whole.Bytes().begin(), whole.Bytes().end(), back.begin() + 4));
        EXPECT_EQ(back[back.size() - 4], 9);
    }
}

TEST(DataStream, ReadWholeFileRefusesWhatIsNotThere)
{
    TestFolder folder;
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(ReadWholeFile("none.dat", bytes));
    WriteFileText("empty.dat", "");
    EXPECT_TRUE(ReadWholeFile("empty.dat", bytes));
    EXPECT_TRUE(bytes.empty());
}

// A file is read through a buffer of one block: pieces of every size, read or taken in one
// piece, give the file's bytes in order wherever they cross the end of a block (a piece longer
// than a block too), and a read past the end fails and stays failed.
TEST(DataStream, AFileReadsThroughItsBlocksAcrossEveryBoundary)
{
    TestFolder folder;
    const size_t BLOCK = 1u << 20;
    std::vector<uint8_t> bytes(3 * BLOCK + 12345);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = (uint8_t)(i * 7 + i / 251);
    ASSERT_TRUE(WriteFileReplacing("x.dat", bytes.data(), bytes.size()));

    cDataStream s;
    ASSERT_TRUE(s.OpenForReading("x.dat"));
    EXPECT_EQ(s.Remaining(), bytes.size());
    const size_t pieces[] = { 1, 3, 4, 7, 13, 100, 4093 };
    size_t at = 0;
    for (int k = 0; at < 2 * BLOCK; ++k) {
        size_t size = pieces[k % 7];
        std::vector<uint8_t> piece(size);
        if (k % 2) {
            const uint8_t* p = s.Take(size);
            ASSERT_NE(p, nullptr) << "at " << at;
            piece.assign(p, p + size);
        } else {
            ASSERT_TRUE(s.Read(piece.data(), size)) << "at " << at;
        }
        ASSERT_TRUE(std::equal(piece.begin(), piece.end(), bytes.begin() + at)) << "at " << at;
        at += size;
        ASSERT_EQ(s.Remaining(), bytes.size() - at);
    }
    const uint8_t* longer = s.Take(BLOCK + 5);
    ASSERT_NE(longer, nullptr);
    EXPECT_TRUE(std::equal(longer, longer + BLOCK + 5, bytes.begin() + at));
    at += BLOCK + 5;
    std::vector<uint8_t> rest(bytes.size() - at);
    ASSERT_TRUE(s.Read(rest.data(), rest.size()));
    EXPECT_TRUE(std::equal(rest.begin(), rest.end(), bytes.begin() + at));
    EXPECT_EQ(s.Remaining(), 0u);
    EXPECT_TRUE(s.Good());

    uint8_t past = 9;
    EXPECT_FALSE(s.ReadValue(past));
    EXPECT_EQ(past, 0);
    EXPECT_EQ(s.Take(0), nullptr);              // failed for good
    EXPECT_FALSE(s.ReadFailed());               // the file itself was whole

    cDataStream missing;
    FileLoad status = FileLoad::OK;
    EXPECT_FALSE(missing.OpenForReading("none.dat", &status));
    EXPECT_EQ(status, FileLoad::MISSING);
}

// Another program cuts the file short while it is read: the read beyond what is left fails, and
// the stream tells a file that could not be read from a damaged one.
TEST(DataStream, AFileCutShortWhileItIsReadFailsAsUnreadable)
{
    TestFolder folder;
    const size_t BLOCK = 1u << 20;               // the stream's read block
    std::vector<uint8_t> bytes(2 * BLOCK, 0x5A);
    ASSERT_TRUE(WriteFileReplacing("x.dat", bytes.data(), bytes.size()));
    cDataStream s;
    ASSERT_TRUE(s.OpenForReading("x.dat"));
    std::vector<uint8_t> first(BLOCK);
    ASSERT_TRUE(s.Read(first.data(), first.size()));
    HANDLE h = CreateFileA("x.dat", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    LARGE_INTEGER at;
    at.QuadPart = BLOCK + 10;
    ASSERT_TRUE(SetFilePointerEx(h, at, nullptr, FILE_BEGIN));
    ASSERT_TRUE(SetEndOfFile(h));
    CloseHandle(h);
    std::vector<uint8_t> rest(100);
    EXPECT_FALSE(s.Read(rest.data(), rest.size()));
    EXPECT_FALSE(s.Good());
    EXPECT_TRUE(s.ReadFailed());
}
