/*
 * Checks how cEdData records reach disk and come back, using small nested records as fixtures. A
 * file opens with a version word; a record then stores a count of numeric fields and their values,
 * a count of strings and the strings, and last its child lists. RegisterFields decides which
 * members take part at a given version, while the derived Read and Write add the lists after Load
 * and Save. Expected bytes are built by hand with ByteWriter, so a change made to writer and
 * reader alike still shows up.
 */
#include "model/EdData.h"
#include "tests/support/ByteWriter.h"
#include "tests/support/MainWindowProbe.h"
#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>
#include <cmath>

namespace {

// Record fixtures: a leaf, a record holding a list of leaves, and a top record with every
// field type, a member added at version 300, a string added at 400 and a list of records.
struct cLeaf : cEdData {
    int32_t     m_nValue = 0;
    std::string m_strText;

    // The call sits in the derived constructor because a virtual call from cEdData's own
    // constructor would not reach this class's RegisterFields.
    cLeaf() { SetDefault(); }
    void RegisterFields(int) override
    {
        ClearFields();
        RegisterInt(&m_nValue);
        RegisterString(&m_strText);
    }
};

struct cBranch : cEdData {
    int32_t         m_nId = 0;
    cVector<cLeaf>  m_vLeaves;

    cBranch() { SetDefault(); }
    void RegisterFields(int) override
    {
        ClearFields();
        RegisterInt(&m_nId);
    }
    bool Read(cDataStream& s) override { return Load(s) && ReadList(m_vLeaves, s); }
    bool Write(cDataStream& s) override
    {
        Save(s);
        WriteList(m_vLeaves, s);
        return true;
    }
};

struct cSample : cEdData {
    uint8_t          m_cFlag = 0;
    int16_t          m_sShort = 0;
    int32_t          m_nArray[5] = {};
    double           m_dValue = 0;
    int32_t          m_nSince300 = 0;
    std::string      m_strName;
    std::string      m_strNote;
    cVector<cBranch> m_vBranches;

    cSample() { SetDefault(); }
    void SetDefault() override
    {
        Clear();
        // Clear zeroes numbers and empties strings, so these defaults have to be set after it.
        // Neither equals a cleared value, which lets a kept default be told from a cleared member.
        m_nSince300 = -1;
        m_strNote = "default note";
    }
    void RegisterFields(int version) override
    {
        // The file holds no field names, so members are matched by position and registration order
        // is file order. The version decides the set: at 200 four numeric fields and one string
        // are registered, at 616 five and two.
        ClearFields();
        RegisterChar(&m_cFlag);
        RegisterShort(&m_sShort);
        RegisterInt(m_nArray, 5);
        RegisterDouble(&m_dValue);
        if (version >= 300) RegisterInt(&m_nSince300);
        RegisterString(&m_strName);
        if (version >= 400) RegisterString(&m_strNote);
    }
    bool Read(cDataStream& s) override
    {
        if (!Load(s) || !ReadList(m_vBranches, s)) return false;
        // Load must have filled m_sShort by now. A version-200 file holding 21 gives 42, in place
        // of the -1 a fresh record starts with.
        if (s.GetVersion() < 300) m_nSince300 = m_sShort * 2;      // older files derive it
        return true;
    }
    bool Write(cDataStream& s) override
    {
        Save(s);
        WriteList(m_vBranches, s);
        return true;
    }
};

// The values tell mistakes apart: 200 does not fit a signed byte, 77 is neither the default -1 nor
// the derived -3 * 2 = -6, and the empty note differs from "default note". The second branch has
// no leaves, which covers an empty inner list.
cSample MakeSample()
{
    cSample r;
    r.m_cFlag = 200;
    r.m_sShort = -3;
    for (int i = 0; i < 5; ++i) r.m_nArray[i] = 10 + i;
    r.m_dValue = 2.5;
    r.m_nSince300 = 77;
    r.m_strName = "ステージ";
    r.m_strNote = "";
    r.m_vBranches.resize(2);
    r.m_vBranches[0].m_nId = 4;
    r.m_vBranches[0].m_vLeaves.resize(1);
    r.m_vBranches[0].m_vLeaves[0].m_nValue = 9;
    r.m_vBranches[0].m_vLeaves[0].m_strText = "leaf";
    r.m_vBranches[1].m_nId = 5;
    return r;
}

// The same record as a version-616 writer lays it out.
ByteWriter Sample616Bytes()
{
    ByteWriter w;
    w.U32(616);
    // 5 counts fields, not values: the whole int array is one field, although all five of its
    // elements are stored.
    w.U32(5).U8(200).S16(-3);
    for (int i = 0; i < 5; ++i) w.S32(10 + i);
    w.F64(2.5).S32(77);
    w.U32(2).Str("ステージ").Str("");
    w.U32(2);
    // In order: one numeric field 4, no strings, one leaf; then the leaf with one numeric field 9
    // and one string. List elements follow the count directly, without a version word of their
    // own.
    w.U32(1).S32(4).U32(0).U32(1).U32(1).S32(9).U32(1).Str("leaf");
    w.U32(1).S32(5).U32(0).U32(0);
    return w;
}

void ExpectSameAsSample(cSample& r)
{
    cSample expected = MakeSample();
    EXPECT_EQ(r.m_cFlag, 200);
    EXPECT_EQ(r.m_sShort, -3);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(r.m_nArray[i], 10 + i);
    EXPECT_EQ(r.m_dValue, 2.5);
    EXPECT_EQ(r.m_nSince300, 77);
    EXPECT_EQ(r.m_strName, expected.m_strName);
    EXPECT_EQ(r.m_strNote, "");
    ASSERT_EQ(r.m_vBranches.size(), 2u);
    EXPECT_EQ(r.m_vBranches[0].m_nId, 4);
    ASSERT_EQ(r.m_vBranches[0].m_vLeaves.size(), 1u);
    EXPECT_EQ(r.m_vBranches[0].m_vLeaves[0].m_strText, "leaf");
    EXPECT_EQ(r.m_vBranches[1].m_nId, 5);
    EXPECT_TRUE(r.m_vBranches[1].m_vLeaves.empty());
}

// googletest builds a new fixture object for each test, so m_Folder exists before SetUp creates
// the report. g_bStripCR is global and would carry over into later tests if TearDown did not reset
// it.
class RecordFile : public ::testing::Test {
protected:
    void SetUp() override { CreateReport("Report_Test.txt"); }
    void TearDown() override { g_bStripCR = false; }
    TestFolder m_Folder;
};

} // namespace

TEST_F(RecordFile, WritesTheExactLayoutAndReadsItBack)
{
    cSample r = MakeSample();
    ASSERT_TRUE(r.SaveToFile("sample.dat"));
    EXPECT_EQ(ReadFileBytes("sample.dat"), Sample616Bytes().Bytes());

    cSample back;
    FileLoad result;
    ASSERT_TRUE(back.LoadFromFile("sample.dat", &result));
    EXPECT_EQ(result, FileLoad::OK);
    ExpectSameAsSample(back);
}

TEST_F(RecordFile, AnOlderVersionKeepsWhatItDidNotStoreAndIsWrittenBackCurrent)
{
    ByteWriter w;
    w.U32(200);
    w.U32(4).U8(1).S16(21);
    for (int i = 0; i < 5; ++i) w.S32(i);
    w.F64(-1.0);
    w.U32(1).Str("old");
    w.U32(0);
    ASSERT_TRUE(w.SaveTo("old.dat"));

    cSample r;
    ASSERT_TRUE(r.LoadFromFile("old.dat"));
    EXPECT_EQ(r.m_sShort, 21);
    EXPECT_EQ(r.m_nSince300, 42);                   // filled by the upgrade
    EXPECT_EQ(r.m_strName, "old");
    EXPECT_EQ(r.m_strNote, "default note");         // not stored in 200: kept
    ASSERT_TRUE(r.SaveToFile("old.dat"));

    std::vector<uint8_t> bytes = ReadFileBytes("old.dat");
    ASSERT_GE(bytes.size(), 8u);
    // 616 is 0x0268, so the file starts with 0x68 and 0x02, low byte first. bytes[4] is the low
    // byte of the numeric field count after the version word.
    EXPECT_EQ(bytes[0] | bytes[1] << 8, 616);
    EXPECT_EQ(bytes[4], 5);                         // five numeric fields now
    // This load reads 42 as a stored field, because Read derives it only below version 300.
    cSample again;
    ASSERT_TRUE(again.LoadFromFile("old.dat"));
    EXPECT_EQ(again.m_nSince300, 42);
    EXPECT_EQ(again.m_strNote, "default note");
}

TEST_F(RecordFile, ANewerOrNegativeVersionIsRefusedAndNeverWrittenOver)
{
    // The last two values are negative when the version word is taken as signed; a signed test for
    // "greater than 616" alone would let them through.
    for (uint32_t version : { 617u, 700u, 0x80000000u, 0xFFFFFFFFu }) {
        SCOPED_TRACE(version);
        std::vector<uint8_t> bytes = Sample616Bytes().Bytes();
        memcpy(bytes.data(), &version, 4);
        ByteWriter().Append(bytes).SaveTo("new.dat");
        cSample r;
        FileLoad status = FileLoad::OK;
        EXPECT_FALSE(r.LoadFromFile("new.dat", &status));
        EXPECT_EQ(status, FileLoad::NEWER);
        // The save must fail as well, or data this program cannot read would be replaced by a
        // record that never loaded.
        EXPECT_FALSE(r.SaveToFile("new.dat"));
        EXPECT_EQ(ReadFileBytes("new.dat"), bytes);
    }
    // The version this program writes is read as whole.
    Sample616Bytes().SaveTo("new.dat");
    cSample r;
    EXPECT_TRUE(r.LoadFromFile("new.dat"));
    ExpectSameAsSample(r);
}

TEST_F(RecordFile, BytesAfterTheDataMakeTheFileDamaged)
{
    std::vector<uint8_t> bytes = Sample616Bytes().Bytes();
    for (size_t extra : { 1u, 4u, 16u }) {
        SCOPED_TRACE(extra);
        std::vector<uint8_t> longer = bytes;
        // resize appends zeros. Four of them could pass for the count of an empty list, yet
        // leftover input still counts as damage.
        longer.resize(bytes.size() + extra);
        ByteWriter().Append(longer).SaveTo("long.dat");
        cSample r;
        FileLoad status = FileLoad::OK;
        EXPECT_FALSE(r.LoadFromFile("long.dat", &status));
        EXPECT_EQ(status, FileLoad::DAMAGED);
    }
}

TEST_F(RecordFile, StringsAreCutAtTheirFirstNul)
{
    cLeaf leaf;
    leaf.m_strText = std::string("ab\0cd", 5);
    cDataStream out;
    leaf.Write(out);
    ByteWriter expected;
    // The length word 3 includes the NUL, and Raw takes the literal's own terminator as the third
    // byte. Write also shortens the string in the record, as the check on leaf shows.
    expected.U32(1).S32(0).U32(1).U32(3).Raw("ab", 3);
    EXPECT_EQ(out.Bytes(), expected.Bytes());
    EXPECT_EQ(leaf.m_strText, "ab");

    cLeaf empty;
    cDataStream emptyOut;
    empty.Write(emptyOut);
    ByteWriter emptyExpected;
    // An empty string is stored as the length word 1 alone: the NUL is counted, but no byte
    // follows.
    emptyExpected.U32(1).S32(0).U32(1).U32(1);
    EXPECT_EQ(emptyOut.Bytes(), emptyExpected.Bytes());
}

TEST_F(RecordFile, ClearCopyAndCompareWalkTheRegistry)
{
    cSample a = MakeSample();
    a.Clear();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(a.m_nArray[i], 0);
    EXPECT_EQ(a.m_strName, "");

    cSample src = MakeSample(), dst;
    dst.CopyFields(src);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(dst.m_nArray[i], 10 + i);
    EXPECT_EQ(dst.m_strName, src.m_strName);
    EXPECT_TRUE(dst.m_vBranches.empty());           // lists are not fields

    // Only the first element of an array takes part in the comparison.
    cSample x = MakeSample(), y = MakeSample();
    y.m_nArray[3] = 999;
    EXPECT_TRUE(cEdData::IsEqual(x, y));
    y.m_nArray[0] = 999;
    EXPECT_FALSE(cEdData::IsEqual(x, y));
    // A plain == on doubles would call two NaN values different; IsEqual has to accept them as
    // equal. The next line makes the first array elements match again, while index 3 still
    // differs.
    x.m_dValue = y.m_dValue = NAN;
    x.m_nArray[0] = 999;
    EXPECT_TRUE(cEdData::IsEqual(x, y));
    y.m_strName = "別";
    EXPECT_FALSE(cEdData::IsEqual(x, y));
}

// A registry refers to the members of one record. If a copy or an assigned record took over a's
// references, clearing or saving it would act on a.
TEST_F(RecordFile, CopiesOwnTheirRegistry)
{
    cSample a = MakeSample();
    cSample b(a);
    b.m_nArray[0] = 55;
    b.Clear();                                      // must clear b, not a
    EXPECT_EQ(a.m_nArray[0], 10);
    cSample c;
    c = a;
    c.m_strName = "c";
    c.SaveToFile("c.dat");
    EXPECT_EQ(a.m_strName, MakeSample().m_strName);
}

TEST_F(RecordFile, CarriageReturnsAreStrippedOnlyWhenSwitchedOn)
{
    cLeaf leaf;
    leaf.m_strText = "a\r\nb";
    ASSERT_TRUE(leaf.SaveToFile("leaf.dat"));
    cLeaf plain, stripped;
    ASSERT_TRUE(plain.LoadFromFile("leaf.dat"));
    EXPECT_EQ(plain.m_strText, "a\r\nb");
    // Both records load the same file, which still contains the carriage return. The switch takes
    // effect on reading, so only the second one loses it.
    g_bStripCR = true;
    ASSERT_TRUE(stripped.LoadFromFile("leaf.dat"));
    EXPECT_EQ(stripped.m_strText, "a\nb");
}

TEST_F(RecordFile, AnEmptyPathOpensErr)
{
    cLeaf leaf;
    leaf.m_nValue = 3;
    ASSERT_TRUE(leaf.SaveToFile("err"));
    cLeaf back;
    EXPECT_TRUE(back.LoadFromFile(""));
    EXPECT_EQ(back.m_nValue, 3);
    FileLoad result;
    EXPECT_FALSE(back.LoadFromFile("missing.dat", &result));
    EXPECT_EQ(result, FileLoad::MISSING);
}

TEST_F(RecordFile, ListFilesAndListsInsideRecords)
{
    cVector<cLeaf> empty;
    ASSERT_TRUE(SaveList(empty, "empty.dat"));
    // A list file is the version word, the count and then the records, which leaves 8 bytes for an
    // empty list.
    EXPECT_EQ(ReadFileBytes("empty.dat"), ByteWriter().U32(616).U32(0).Bytes());

    cVector<cLeaf> one(1);
    one[0].m_nValue = 8;
    ASSERT_TRUE(SaveList(one, "one.dat"));

    // A list file is read over the existing first elements.
    cVector<cLeaf> three(3);
    // This text does not survive, because the stored record holds an empty string that replaces
    // it. The list also shrinks from three elements to the stored one.
    three[0].m_strText = "kept";
    ASSERT_TRUE(LoadList(three, "one.dat"));
    ASSERT_EQ(three.size(), 1u);
    EXPECT_EQ(three[0].m_nValue, 8);
    EXPECT_EQ(three[0].m_strText, "");

    // A list inside a record starts from freshly constructed elements.
    cDataStream out;
    cEdData::WriteList(one, out);
    cDataStream in(out.Bytes());
    cVector<cLeaf> fresh(3);
    fresh[0].m_nValue = 5;
    ASSERT_TRUE(cEdData::ReadList(fresh, in));
    ASSERT_EQ(fresh.size(), 1u);
    EXPECT_EQ(fresh[0].m_nValue, 8);
}

TEST_F(RecordFile, EveryTruncationIsRefusedAndTheFileIsUntouched)
{
    std::vector<uint8_t> full = Sample616Bytes().Bytes();
    // n = 0 is an empty file, reported as DAMAGED and not as MISSING. The last cuts fall inside
    // the second branch's leaf count: that list is empty, but its count word must still be whole.
    for (size_t n = 0; n < full.size(); ++n) {
        SCOPED_TRACE(n);
        std::vector<uint8_t> part(full.begin(), full.begin() + n);
        ByteWriter().Append(part).SaveTo("cut.dat");
        cSample r;
        FileLoad result;
        EXPECT_FALSE(r.LoadFromFile("cut.dat", &result));
        EXPECT_EQ(result, FileLoad::DAMAGED);
        EXPECT_EQ(ReadFileBytes("cut.dat"), part);
    }
}

TEST_F(RecordFile, DamagedCountsAndLengthsAreRefused)
{
    MainWindowProbe probe;
    // cLeaf registers one numeric field and one string, so counts of 9 and 7 are too large. A
    // length word of 0 is invalid because even an empty string is stored as 1.
    struct Case { const char* what; ByteWriter bytes; } cases[] = {
        { "more numeric fields than registered", ByteWriter().U32(616).U32(9) },
        { "more strings than registered", ByteWriter().U32(616).U32(1).S32(0).U32(7) },
        { "string longer than the file", ByteWriter().U32(616).U32(1).S32(0).U32(1).U32(0x7FFFFFFF).Raw("ab", 2) },
        { "length word 0", ByteWriter().U32(616).U32(1).S32(0).U32(1).U32(0) },
        { "list count beyond the file", ByteWriter().U32(616).U32(0xFFFFFFF0) },
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.bytes.SaveTo("bad.dat");
        cVector<cLeaf> list;
        cLeaf leaf;
        // The case name picks the loader: "list" in it selects LoadList, so a new case for a
        // single record must not contain that word.
        bool ok = strstr(c.what, "list") ? LoadList(list, "bad.dat") : leaf.LoadFromFile("bad.dat");
        EXPECT_FALSE(ok);
        EXPECT_EQ(ReadFileBytes("bad.dat"), c.bytes.Bytes());
    }
    EXPECT_FALSE(probe.TakeClose());                // damage is refused, not a fault
}

TEST_F(RecordFile, AFailedWriteKeepsTheOldFile)
{
    cSample r = MakeSample();
    ASSERT_TRUE(r.SaveToFile("keep.dat"));
    std::vector<uint8_t> before = ReadFileBytes("keep.dat");
    // A file cannot replace this folder, and no_folder does not exist, so the three saves below
    // must all report failure.
    CreateDirectoryA("dir.dat", nullptr);
    EXPECT_FALSE(r.SaveToFile("dir.dat"));
    EXPECT_FALSE(r.SaveToFile("no_folder\\x.dat"));
    cVector<cLeaf> list(2);
    EXPECT_FALSE(SaveList(list, "dir.dat"));
    EXPECT_EQ(ReadFileBytes("keep.dat"), before);
}

TEST_F(RecordFile, TheNewestVersionedFileIsLoaded)
{
    cLeaf a, b;
    a.m_nValue = 500;
    b.m_nValue = 616;
    CreateDirectoryA("stg4", nullptr);
    ASSERT_TRUE(a.SaveToFile("stg4\\Default.stg4_500"));
    ASSERT_TRUE(b.SaveToFile("stg4\\Default.stg4_616"));
    cLeaf r;
    // The asterisks stand for the version digits, and the folder to search is passed separately.
    // Of 500 and 616 the higher one is loaded; a pattern without a match returns false.
    ASSERT_TRUE(r.LoadNewestFile("stg4\\Default.stg4_***", "stg4"));
    EXPECT_EQ(r.m_nValue, 616);
    EXPECT_FALSE(r.LoadNewestFile("stg4\\None.stg4_***", "stg4"));
}

namespace {

// A record that names storage outside itself at the current version: it cannot share a
// registry of offsets and keeps its own.
struct cOutside : cEdData {
    int32_t m_nOwn = 0;
    cOutside() { SetDefault(); }
    void RegisterFields(int) override
    {
        ClearFields();
        RegisterInt(&m_nOwn);
        RegisterInt(&g_nDiscard);
    }
};

} // namespace

TEST_F(RecordFile, RegistriesAreSharedByAClassAndNeverMixRecords)
{
    // Many records of one class, built, copied and written: each writes its own fields.
    cVector<cSample> samples(50);
    for (int i = 0; i < 50; ++i) samples[i].m_nArray[2] = i;
    cVector<cSample> copies = samples;
    copies.resize(120);                                 // reallocation copies the records
    for (int i = 0; i < 50; ++i) {
        cDataStream out;
        copies[i].Write(out);
        cSample back;
        cDataStream in(out.Bytes());
        // The stream holds a bare record without a version word, so the version is set by hand.
        // Below 300, Read would overwrite m_nSince300 with m_sShort * 2.
        in.SetVersion(DATA_VERSION);
        ASSERT_TRUE(back.Read(in));
        EXPECT_EQ(back.m_nArray[2], i);
        EXPECT_EQ(back.GetNumericFieldCount(), 5u);
    }

    g_nDiscard = 11;
    cOutside a;
    a.m_nOwn = 4;
    // The registry refers to the live global, so Write stores the value it has at that moment: 12,
    // not the 11 set before construction.
    g_nDiscard = 12;
    cDataStream out;
    a.Write(out);
    EXPECT_EQ(out.Bytes(), ByteWriter().U32(2).S32(4).S32(12).U32(0).Bytes());
    cOutside b;
    cDataStream in(out.Bytes());
    in.SetVersion(DATA_VERSION);
    // Changed after b is built, so the 12 expected below can only come from the stream.
    g_nDiscard = 0;
    ASSERT_TRUE(b.Read(in));
    EXPECT_EQ(b.m_nOwn, 4);
    EXPECT_EQ(g_nDiscard, 12);
}
