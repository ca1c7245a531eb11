/*
 * Checks how the two containers answer bad indexes and edits at or past their ends. A bad At()
 * still yields a usable reference, while the fault shows up in a report file and at a probed main
 * window, so those cases share a fixture that sets up both. The plain Vector cases compare whole
 * containers after each edit and send one through a data stream.
 */
#include "core/Vector.h"
#include "tests/support/MainWindowProbe.h"
#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>
#include <string>

namespace {

struct Record76 {
    char bytes[76] = {};
};
// The expected report text quotes the element size, so it holds only while this is exactly 76.
static_assert(sizeof(Record76) == 76, "fixture record size");

class GuardedAccess : public ::testing::Test {
protected:
    void SetUp() override { CreateReport("Report_Test.txt"); }
    TestFolder      m_Folder;
    MainWindowProbe m_Probe;
};

} // namespace

TEST_F(GuardedAccess, BadVectorIndexIsReportedAndYieldsElementZero)
{
    cVector<Record76> v(3);
    v[0].bytes[0] = 'a';
    v[2].bytes[0] = 'c';
    EXPECT_EQ(v.At(2).bytes[0], 'c');
    EXPECT_FALSE(m_Probe.TakeClose());

    EXPECT_EQ(v.At(-1).bytes[0], 'a');
    EXPECT_TRUE(m_Probe.TakeClose());
    // Index 3 falls back to 'a' of element 0, not to 'c' of the nearest element.
    EXPECT_EQ(v.At(3).bytes[0], 'a');
    EXPECT_TRUE(m_Probe.TakeClose());
    EXPECT_EQ(ReadFileText("Report_Test.txt"), "err V[-1] ( 3 , 76 )\r\nerr V[3] ( 3 , 76 )\r\n");
}

TEST_F(GuardedAccess, EmptyVectorYieldsASharedDefault)
{
    cVector<int> v;
    int& first = v.At(0);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(&v.At(5), &first);
    EXPECT_TRUE(v.empty());
    EXPECT_TRUE(m_Probe.TakeClose());
}

TEST_F(GuardedAccess, BadListIndexYieldsTheSameDefaultEachTime)
{
    cList<std::string> l;
    l.push_back("x");
    EXPECT_EQ(l.At(0), "x");
    std::string& a = l.At(1);
    std::string& b = l.At(-4);
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(l.size(), 1u);
    // The element size is left out of the match because sizeof(std::string) differs between
    // libraries.
    EXPECT_NE(ReadFileText("Report_Test.txt").find("err L[1] ( 1 , "), std::string::npos);
}

TEST_F(GuardedAccess, EditorDestroysItsMainWindow)
{
    MainWindowProbe editorProbe(FAULT_DESTROY);
    cVector<int> v(1);
    v.At(9);
    EXPECT_TRUE(editorProbe.IsDestroyed());
}

TEST(Vector, EraseInsertFill)
{
    cVector<int> v = { 1, 2, 3 };
    EXPECT_FALSE(v.EraseAt(3));
    EXPECT_EQ(v, (cVector<int>{ 1, 2, 3 }));
    EXPECT_TRUE(v.EraseAt(0));
    EXPECT_EQ(v, (cVector<int>{ 2, 3 }));

    v.InsertAt(7, 9);                           // past the end: appended
    EXPECT_EQ(v, (cVector<int>{ 2, 3, 9 }));
    v.InsertAt(1, 5);
    EXPECT_EQ(v, (cVector<int>{ 2, 5, 3, 9 }));
    cVector<int> empty;
    empty.InsertAt(0, 4);
    EXPECT_EQ(empty, (cVector<int>{ 4 }));

    EXPECT_EQ(v.Fill(7), 4u);
    EXPECT_EQ(v, (cVector<int>{ 7, 7, 7, 7 }));
    cVector<int> none;
    EXPECT_EQ(none.Fill(1), 0u);

    cVector<int> room = { 1, 2, 3, 4 };
    // Elements from index 1 move up one while the size stays 4: the last value, 4, drops off and
    // slot 1 keeps its old 2.
    room.MakeRoom(1);
    EXPECT_EQ(room, (cVector<int>{ 1, 2, 2, 3 }));
    // The count of 10 is cut to the two elements left from index 2.
    EXPECT_EQ(room.EraseCount(2, 10), 2u);
    EXPECT_EQ(room, (cVector<int>{ 1, 2 }));
}

TEST(Vector, AssignAndListAssign)
{
    cVector<std::string> a = { "x", "y" }, b = { "1", "2", "3" };
    b.Assign(a);
    EXPECT_EQ(b, a);
    cList<int> la = { 1, 2, 3 }, lb;
    lb.Assign(la);
    EXPECT_EQ(lb, la);
}

TEST(Vector, NumericListsRoundTripThroughAStream)
{
    cVector<int16_t> v = { -1, 2, 300 };
    cDataStream out;
    v.Write(out);
    cDataStream in(out.Bytes());
    cVector<int16_t> r;
    ASSERT_TRUE(r.Read(in));
    EXPECT_EQ(r, v);

    // A count larger than the bytes left is damage, not an allocation.
    std::vector<uint8_t> bytes = { 0xFF, 0xFF, 0xFF, 0x7F, 1, 2 };
    cDataStream bad(bytes);
    EXPECT_FALSE(r.Read(bad));
    EXPECT_FALSE(bad.Good());
}
