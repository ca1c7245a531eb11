// Helpers of the record tests: records written to and read from memory, a stand-in for the
// project database's list sizes, and palettes registered for the length of a test.
#pragma once
#include "model/EdBlock.h"
#include "model/EdChara.h"
#include "model/EdItem.h"
#include "model/ProjectRefs.h"
#include "tests/support/ByteWriter.h"
#include <vector>

// The bytes a record writes (without the file's version word).
template<class T>
std::vector<uint8_t> WriteRecord(T& record)
{
    cDataStream stream;
    stream.SetVersion(DATA_VERSION);
    record.Write(stream);
    return stream.Bytes();
}

// Reads a record from bytes laid out by a writer of the given version; true when it read
// cleanly and used every byte.
template<class T>
bool ReadRecord(T& record, const std::vector<uint8_t>& bytes, int version = DATA_VERSION)
{
    cDataStream stream(bytes);
    stream.SetVersion(version);
    return record.Read(stream) && stream.Good() && stream.Remaining() == 0;
}

template<class T>
T RoundTrip(T& record)
{
    std::vector<uint8_t> bytes = WriteRecord(record);
    T back;
    ReadRecord(back, bytes);
    return back;
}

// A small project database with three entries in every list, registered for the checks while
// it lives. Sword type n swings through positions whose times add up to 100 + n.
struct TestDatabase {
    TestDatabase()
    {
        cEdDatabase& d = m_Database;
        d.m_vAnimeSet.resize(3);
        d.m_vAnime.resize(3);
        d.m_vBmpCharaExc.resize(3);
        d.m_vSwordType.resize(3);
        d.m_vEffect.resize(3);
        d.m_vCharaEffect.resize(3);
        d.m_vScrEffect.resize(3);
        d.m_vPicture.resize(3);
        d.m_vSound.resize(3);
        d.m_vBgm.resize(3);
        for (int n = 0; n < 3; ++n) {
            d.m_vSwordType[n].m_vPos.resize(2);
            d.m_vSwordType[n].m_vPos[0].m_nTime = 60;
            d.m_vSwordType[n].m_vPos[1].m_nTime = 40 + n;
        }
        SetCheckDatabase(&d);
    }
    ~TestDatabase() { SetCheckDatabase(nullptr); }

    cEdDatabase m_Database;
};

// A common and a stage palette registered while they live; each list starts with n default
// entries (entry 0 is never a parent).
class TestPalettes {
public:
    explicit TestPalettes(int n = 4)
    {
        for (cPaletteLists* lpLists : { &m_Common, &m_Stage }) {
            cVector<cEdBlock>& blocks = lpLists == &m_Common ? m_vCommonBlocks : m_vStageBlocks;
            cVector<cEdChara>& charas = lpLists == &m_Common ? m_vCommonCharas : m_vStageCharas;
            cVector<cEdItem>& items = lpLists == &m_Common ? m_vCommonItems : m_vStageItems;
            blocks.resize(n);
            charas.resize(n);
            items.resize(n);
            lpLists->lpBlocks = &blocks;
            lpLists->lpCharas = &charas;
            lpLists->lpItems = &items;
        }
        SetCheckPalettes(m_Common, m_Stage);
    }
    ~TestPalettes() { ClearCheckPalettes(); }

    cVector<cEdBlock> m_vCommonBlocks, m_vStageBlocks;
    cVector<cEdChara> m_vCommonCharas, m_vStageCharas;
    cVector<cEdItem>  m_vCommonItems, m_vStageItems;

private:
    cPaletteLists m_Common, m_Stage;
};

// One numeric field of a record fixture: the first version that stores it, its element size
// in bytes (1, 2, 4 or 8 for a double) and its value; an array field holds value, value + 1, …
struct FieldValue {
    int    nSince;
    int    nSize;
    double dValue;
    int    nCount = 1;
};

// The base part of a record as a writer of the version laid it out: the fields that version
// stores, then the strings.
inline std::vector<uint8_t> BasePart(const std::vector<FieldValue>& fields, int version,
                                     const std::vector<std::string>& strings = {})
{
    ByteWriter body;
    uint32_t n = 0;
    for (const FieldValue& f : fields) {
        if (version < f.nSince) continue;
        ++n;
        for (int i = 0; i < f.nCount; ++i) {
            double value = f.dValue + i;
            switch (f.nSize) {
            case 1: body.U8((uint8_t)(int)value); break;
            case 2: body.S16((int16_t)value); break;
            case 4: body.S32((int32_t)value); break;
            default: body.F64(value); break;
            }
        }
    }
    ByteWriter w;
    w.U32(n).Append(body.Bytes()).U32((uint32_t)strings.size());
    for (const std::string& s : strings) w.Str(s);
    return w.Bytes();
}

// A command as its writer laid it out: the base part (the same in every version), the optional
// movement and shot records (flag word, then the record), the nested flows and the parameters.
struct CommandFixture {
    uint8_t set = 0, kind = 0;
    int16_t time = 0, timeClone = 0;
    uint8_t parallel = 0;
    int16_t sound = 0;
    uint8_t mute = 1;
    int16_t anime = 0;
    std::string text;
    uint32_t moveFlag = 0, shotFlag = 0;
    std::vector<uint8_t> move, shot;                    // record bytes when the flag is set
    std::vector<std::vector<uint8_t>> flows;
    std::vector<int32_t> params;
};

inline std::vector<uint8_t> CommandBytes(const CommandFixture& f)
{
    ByteWriter w;
    w.Append(BasePart({ { 0, 1, (double)f.set }, { 0, 1, (double)f.kind }, { 0, 2, (double)f.time },
                        { 0, 2, (double)f.timeClone }, { 0, 1, (double)f.parallel }, { 0, 2, (double)f.sound },
                        { 0, 1, (double)f.mute }, { 0, 2, (double)f.anime } },
                      616, { f.text }));
    w.U32(f.moveFlag);
    if (f.moveFlag) w.Append(f.move);
    w.U32(f.shotFlag);
    if (f.shotFlag) w.Append(f.shot);
    w.U32((uint32_t)f.flows.size());
    for (const auto& flow : f.flows) w.Append(flow);
    w.U32((uint32_t)f.params.size());
    for (int32_t p : f.params) w.S32(p);
    return w.Bytes();
}

// A flow: its eight bytes, then its conditions, key conditions and commands (each given whole).
struct FlowFixture {
    uint8_t id = 0, group = 0, testOnly = 0, condMode = 0, latch = 0, trigger = 0, keyEase = 3, hold = 0;
    std::vector<std::vector<uint8_t>> conditions, keyConds, commands;
};

inline std::vector<uint8_t> FlowBytes(const FlowFixture& f)
{
    ByteWriter w;
    w.Append(BasePart({ { 0, 1, (double)f.id }, { 0, 1, (double)f.group }, { 0, 1, (double)f.testOnly },
                        { 0, 1, (double)f.condMode }, { 0, 1, (double)f.latch }, { 0, 1, (double)f.trigger },
                        { 0, 1, (double)f.keyEase }, { 0, 1, (double)f.hold } },
                      616));
    for (const auto* list : { &f.conditions, &f.keyConds, &f.commands }) {
        w.U32((uint32_t)list->size());
        for (const auto& record : *list) w.Append(record);
    }
    return w.Bytes();
}

// Palette entries with a value in every field that differs from the defaults, in file order
// (the parent reference first). The since-versions are those of the character's fields.
inline std::vector<FieldValue> BlockFields()
{
    return { { 0, 1, 0 }, { 0, 2, 0 }, { 0, 1, 1 }, { 0, 1, 1 }, { 0, 2, 17 }, { 0, 1, 4 }, { 0, 2, 999 },
             { 0, 1, 1 }, { 0, 1, 1 }, { 0, 1, 2 }, { 0, 2, 119 }, { 0, 1, 2 }, { 0, 1, 7 }, { 0, 1, 5 },
             { 0, 4, -999 }, { 0, 1, 1 }, { 0, 2, 2 }, { 0, 1, 1 } };
}

inline std::vector<FieldValue> ItemFields()
{
    return { { 0, 1, 0 }, { 0, 2, 0 }, { 0, 1, 1 }, { 0, 1, 1 }, { 0, 2, -640 }, { 0, 2, 640 }, { 0, 2, 17 },
             { 0, 1, 3 }, { 0, 2, 999 }, { 0, 1, 7 }, { 0, 1, 1 }, { 0, 1, 2 }, { 0, 2, 119 }, { 0, 1, 0 },
             { 0, 1, 2 }, { 0, 1, 10 }, { 0, 2, 2 } };
}

enum CharaField {
    CF_GRAPHIC = 12, CF_GRAPHIC_KIND = 13, CF_START_MODE = 19, CF_DEATH_MODE = 22, CF_INVINCIBLE_EFFECT = 32,
    CF_GIANT = 34, CF_SCROLL_SYNC = 35, CF_BODY_HIT_AREA = 41, CF_DEFENCE = 45
};

inline std::vector<FieldValue> CharaFields()
{
    return { { 0, 1, 0 }, { 0, 2, 0 }, { 0, 1, 1 }, { 0, 1, 1 }, { 0, 1, 1 }, { 0, 1, 32 }, { 0, 2, -640 },
             { 0, 2, 3 }, { 0, 2, 640 }, { 0, 2, -3 }, { 0, 1, 1 }, { 0, 1, 1 }, { 0, 2, 17 }, { 0, 1, 2 },
             { 0, 2, -999 }, { 0, 2, 2 }, { 0, 1, 7 }, { 0, 1, 1 }, { 0, 2, 2 }, { 196, 1, 2 }, { 0, 1, 0 },
             { 0, 2, 1 }, { 196, 1, 1 }, { 0, 1, 2 }, { 0, 2, 119 }, { 0, 1, 0 }, { 0, 1, 0 }, { 0, 1, 7 },
             { 0, 1, 99 }, { 0, 1, 3 }, { 0, 1, 0 }, { 0, 1, 2 }, { 285, 1, 9 }, { 0, 1, 1 }, { 0, 1, 10 },
             { 210, 1, 1 }, { 0, 1, 4 }, { 0, 1, 40 }, { 0, 4, 999999 }, { 0, 4, 999 }, { 0, 2, 200 },
             { 201, 1, 3 }, { 0, 4, -999999 }, { 0, 1, -20 }, { 0, 2, 2 }, { 168, 4, 999999 }, { 0, 1, 20 },
             { 0, 4, -999999 }, { 0, 1, 0 }, { 0, 1, 1 }, { 0, 2, 59 }, { 0, 1, 3 }, { 0, 1, 2 } };
}

// A whole entry record: the base part with the name, the position (and the held item of a
// character), the inherit flags, then the lists given whole.
inline std::vector<uint8_t> EntryBytes(const std::vector<FieldValue>& fields, int version, const std::string& name,
                                       int16_t x, int16_t y, const int32_t* lpHeldItem,
                                       const std::vector<uint8_t>& flags,
                                       const std::vector<std::vector<std::vector<uint8_t>>>& lists)
{
    ByteWriter w;
    w.Append(BasePart(fields, version, { name })).S16(x).S16(y);
    if (lpHeldItem) w.S32(*lpHeldItem);
    w.U32((uint32_t)flags.size());
    for (uint8_t f : flags) w.U8(f);
    for (const auto& list : lists) {
        w.U32((uint32_t)list.size());
        for (const auto& record : list) w.Append(record);
    }
    return w.Bytes();
}
