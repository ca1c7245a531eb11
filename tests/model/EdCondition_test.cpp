/*
 * Tests the stored form of a condition: its current layout, the upgrade of older versions and the
 * reset of values outside their tables. CondFields holds plain expected values, ConditionBytes
 * lays them out as a given version stored them, and ExpectFields compares them with what
 * ReadRecord made of the bytes. Each upgraded condition is also written again, which must give the
 * layout of version 616.
 */
#include "model/EdCondition.h"
#include "tests/model/RecordTesting.h"
#include <gtest/gtest.h>

namespace {

// Mirrors the 17 stored fields. Everything starts at 0, so a test case names just the fields it is
// about.
struct CondFields {
    uint8_t kind = 0;
    int32_t value = 0, lo = 0, hi = 0;
    uint8_t subject = 0, status = 0, leftSrc = 0, leftScope = 0;
    int16_t var = 0;
    uint8_t rightSrc = 0, rightSubject = 0, rightStatus = 0, rightScope = 0;
    int16_t rightVar = 0;
    uint8_t compare = 0, percent = 0, axis = 0;
};

// One condition as a writer of version v laid it out.
std::vector<uint8_t> ConditionBytes(int v, const CondFields& f)
{
    // The body is collected separately because the field count stands in front of it and depends
    // on the version: 17 fields for 616, 7 for 100 and 6 for 42.
    ByteWriter body;
    uint32_t n = 0;
    body.U8(f.kind).S32(f.value);
    n += 2;
    if (v >= 110) {
        body.S32(f.lo).S32(f.hi).U8(f.subject).U8(f.status).U8(f.leftSrc).U8(f.leftScope).S16(f.var);
        body.U8(f.rightSrc).U8(f.rightSubject).U8(f.rightStatus).U8(f.rightScope).S16(f.rightVar);
        n += 12;
    } else {
        // Neither value is 0, so reading one of them into a condition field by mistake would show
        // up against the expected zeros.
        body.S16(0x1234).S16(-2);                   // the two values older files kept here
        n += 2;
    }
    body.U8(f.compare);
    ++n;
    // Version 42 stores no percent byte, so a percent of 1 in a test case is left out of the bytes
    // and has to read back as 0.
    if (v >= 43) {
        body.U8(f.percent);
        ++n;
    }
    body.U8(f.axis);
    ++n;
    ByteWriter w;
    w.U32(n).Append(body.Bytes()).U32(0);
    return w.Bytes();
}

// Compares field by field, so a failure names the field. A new field has to be added here as well
// as to CondFields and ConditionBytes.
void ExpectFields(const cEdCondition& c, const CondFields& f)
{
    EXPECT_EQ(c.m_cKind, f.kind);
    EXPECT_EQ(c.m_nValue, f.value);
    EXPECT_EQ(c.m_nRandMin, f.lo);
    EXPECT_EQ(c.m_nRandMax, f.hi);
    EXPECT_EQ(c.m_cSubject, f.subject);
    EXPECT_EQ(c.m_cStatus, f.status);
    EXPECT_EQ(c.m_cLeftSrc, f.leftSrc);
    EXPECT_EQ(c.m_cLeftScope, f.leftScope);
    EXPECT_EQ(c.m_sVar, f.var);
    EXPECT_EQ(c.m_cRightSrc, f.rightSrc);
    EXPECT_EQ(c.m_cRightSubject, f.rightSubject);
    EXPECT_EQ(c.m_cRightStatus, f.rightStatus);
    EXPECT_EQ(c.m_cRightScope, f.rightScope);
    EXPECT_EQ(c.m_sRightVar, f.rightVar);
    EXPECT_EQ(c.m_cCompare, f.compare);
    EXPECT_EQ(c.m_bPercent, f.percent);
    EXPECT_EQ(c.m_cAxis, f.axis);
}

} // namespace

TEST(EdCondition, WrittenInTheCurrentLayoutAndReadBack)
{
    cEdCondition c;
    CondFields zero;
    ExpectFields(c, zero);

    CondFields f;
    // Every field but leftSrc, leftScope and axis gets a value other than 0, including a negative
    // number and 255 in a 16-bit field, to expose wrong widths or signs.
    f.kind = 4; f.value = -999999; f.lo = 3; f.hi = 9; f.subject = 1; f.status = 11; f.leftSrc = 0;
    f.var = 7; f.rightSrc = 2; f.rightSubject = 2; f.rightStatus = 4; f.rightScope = 1; f.rightVar = 255;
    f.compare = 5; f.percent = 1;
    cEdCondition src;
    ASSERT_TRUE(ReadRecord(src, ConditionBytes(616, f)));
    ExpectFields(src, f);
    std::vector<uint8_t> bytes = WriteRecord(src);
    EXPECT_EQ(bytes, ConditionBytes(616, f));
    EXPECT_EQ(bytes.size(), 4u + 28u + 4u);             // 17 fields, 28 bytes, no strings

    cEdCondition copy = src;
    EXPECT_TRUE(copy == src);
    copy.m_sRightVar = 1;
    EXPECT_TRUE(copy != src);
}

TEST(EdCondition, OlderVersionsAreUpgraded)
{
    // stored is laid out as the given version wrote it; read is what the condition must hold after
    // the upgrade.
    struct Case { const char* name; int version; CondFields stored; CondFields read; };
    // Applies a small function to zeroed fields, so each case shows only what differs from 0.
    auto make = [](auto fill) { CondFields f; fill(f); return f; };
    // Status rows were inserted twice, so a character status of 12 from version 150 ends as 14.
    // From version 202 only the insert at row 5 remains: 5 becomes 6, 4 stays, and from 203 on
    // nothing moves. A status number is shifted only where its side really reads a character
    // status: with leftSrc 1 the left 12 stays, while the right 10 becomes 12. Subject 2 has its
    // own table and is not shifted.
    const Case cases[] = {
        { "100: operands not stored", 100,
          make([](CondFields& f) { f.kind = 1; f.value = 5; f.compare = 2; f.percent = 1; f.axis = 3; }),
          make([](CondFields& f) { f.kind = 1; f.value = 5; f.compare = 2; f.percent = 1; f.axis = 3; }) },
        { "42: no percent byte", 42,
          make([](CondFields& f) { f.kind = 5; f.value = 4; f.compare = 1; f.percent = 1; f.axis = 6; }),
          make([](CondFields& f) { f.kind = 7; f.value = 4; f.compare = 1; f.axis = 6; }) },
        { "150: kind 5 becomes the distance", 150,
          make([](CondFields& f) { f.kind = 5; f.value = 2; f.axis = 1; }),
          make([](CondFields& f) { f.kind = 7; f.value = 2; f.axis = 1; }) },
        { "160: on-block test inverted", 160,
          make([](CondFields& f) { f.kind = 6; f.status = 2; f.compare = 0; }),
          make([](CondFields& f) { f.kind = 6; f.status = 2; f.compare = 1; }) },
        { "161: on-block test kept", 161,
          make([](CondFields& f) { f.kind = 6; f.status = 2; f.compare = 0; }),
          make([](CondFields& f) { f.kind = 6; f.status = 2; f.compare = 0; }) },
        { "150: status raised by both inserts", 150,
          make([](CondFields& f) { f.kind = 4; f.status = 12; }),
          make([](CondFields& f) { f.kind = 4; f.status = 14; }) },
        { "167: right status raised twice, left variable untouched", 167,
          make([](CondFields& f) { f.kind = 4; f.leftSrc = 1; f.status = 12; f.rightSrc = 2; f.rightSubject = 1; f.rightStatus = 10; }),
          make([](CondFields& f) { f.kind = 4; f.leftSrc = 1; f.status = 12; f.rightSrc = 2; f.rightSubject = 1; f.rightStatus = 12; }) },
        { "202: row 5 inserted", 202,
          make([](CondFields& f) { f.kind = 4; f.status = 5; f.rightSrc = 2; f.rightStatus = 4; }),
          make([](CondFields& f) { f.kind = 4; f.status = 6; f.rightSrc = 2; f.rightStatus = 4; }) },
        { "202: system statuses unchanged", 202,
          make([](CondFields& f) { f.kind = 4; f.subject = 2; f.status = 4; }),
          make([](CondFields& f) { f.kind = 4; f.subject = 2; f.status = 4; }) },
        { "209: flag row 6 inserted", 209,
          make([](CondFields& f) { f.kind = 5; f.status = 5; f.var = 1; }),
          make([](CondFields& f) { f.kind = 5; f.status = 5; f.var = 1; }) },
        { "203: not shifted again", 203,
          make([](CondFields& f) { f.kind = 4; f.status = 5; }),
          make([](CondFields& f) { f.kind = 4; f.status = 5; }) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cEdCondition condition;
        ASSERT_TRUE(ReadRecord(condition, ConditionBytes(c.version, c.stored), c.version));
        ExpectFields(condition, c.read);
        // Writing uses the current layout whatever version was read, and it must store the
        // upgraded values, or the next read would start from the old numbers.
        EXPECT_EQ(WriteRecord(condition), ConditionBytes(616, c.read));
    }
}

TEST(EdCondition, KindsAndChoicesOutsideTheirTablesAreReset)
{
    struct Case { const char* name; CondFields stored; CondFields read; };
    auto make = [](auto fill) { CondFields f; fill(f); return f; };
    // An unknown kind clears the whole condition, value included, whereas a bad choice resets only
    // its own field. The limits depend on the context: status row 14 is fine for a character but 5
    // is already too high for the system, and operator 2 is reset for kind 7 although kind 4
    // accepts up to 5.
    const Case cases[] = {
        { "unknown kind", make([](CondFields& f) { f.kind = 9; f.value = 4; f.compare = 2; }), CondFields() },
        { "character status row", make([](CondFields& f) { f.kind = 4; f.status = 15; f.value = 1; }),
          make([](CondFields& f) { f.kind = 4; f.status = 0; f.value = 1; }) },
        { "system status row", make([](CondFields& f) { f.kind = 4; f.subject = 2; f.status = 5; f.rightSrc = 2; f.rightStatus = 14; }),
          make([](CondFields& f) { f.kind = 4; f.subject = 2; f.status = 0; f.rightSrc = 2; f.rightStatus = 14; }) },
        { "system flag row", make([](CondFields& f) { f.kind = 5; f.subject = 2; f.status = 2; }),
          make([](CondFields& f) { f.kind = 5; f.subject = 2; f.status = 0; }) },
        { "sources and operator", make([](CondFields& f) { f.kind = 4; f.rightSrc = 4; f.leftSrc = 2; f.compare = 6; }),
          make([](CondFields& f) { f.kind = 4; }) },
        { "state and distance", make([](CondFields& f) { f.kind = 7; f.axis = 7; f.compare = 2; }),
          make([](CondFields& f) { f.kind = 7; }) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cEdCondition condition;
        ASSERT_TRUE(ReadRecord(condition, ConditionBytes(616, c.stored)));
        ExpectFields(condition, c.read);
    }
}

TEST(EdCondition, ADamagedRecordIsRefused)
{
    std::vector<uint8_t> bytes = ConditionBytes(616, CondFields());
    // The first byte is the low byte of the field count, so this raises it from 17 to 18.
    bytes[0] = 18;                                      // more fields than the record has
    cEdCondition condition;
    EXPECT_FALSE(ReadRecord(condition, bytes));
    std::vector<uint8_t> shortBytes = ConditionBytes(616, CondFields());
    // Of the 36 bytes, 20 remain: the count and the first 16 bytes of the body, which end after
    // leftSrc. The count still promises 17 fields.
    shortBytes.resize(20);
    EXPECT_FALSE(ReadRecord(condition, shortBytes));
}
