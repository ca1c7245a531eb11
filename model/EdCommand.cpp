// Commands: copying with records of their own, the file form with its optional records, the
// parameter upgrades of older files and the checks against tables, database and palettes.
#include "model/EdCommand.h"
#include "model/CommandTable.h"
#include "model/DatabaseRefs.h"
#include "model/EdBlock.h"
#include "model/EdChara.h"
#include "model/EdFlow.h"
#include "model/EdItem.h"
#include "model/EntryChoices.h"
#include "model/ProjectRefs.h"
#include <cstdint>

namespace {

// The parameter at i, growing the list when an older file stored fewer (the check after
// reading sizes the list to its row again).
int32_t& Param(cVector<int32_t>& v, size_t i)
{
    if (v.size() <= i) v.resize(i + 1);
    return v[i];
}

// Moves p[i] .. p[n-2] one place up, dropping the last, and sets p[i].
void InsertParam(cVector<int32_t>& v, size_t i, int32_t value)
{
    if (i >= v.size()) return;
    v.MakeRoom(i);
    v[i] = value;
}

void Increment(int32_t& value)
{
    if (value < INT32_MAX) ++value;
}

// A status row inserted at nRow by a later version: the stored rows at and above it move up.
// Rows of the system (operand owner 2) did not change.
void ShiftStatusParams(cVector<int32_t>& p, int nRow)
{
    if (Param(p, 0) == 0 && Param(p, 3) != 2 && Param(p, 4) >= nRow) Increment(p[4]);
    if (Param(p, 6) == 2 && Param(p, 12) != 2 && Param(p, 13) >= nRow) Increment(p[13]);
}

// Parameter upgrades of older files, by the character kind that the command shares its
// parameters with; applied in table order to every command older than the row's version.
struct cUpgradeRow {
    int  nBelow;
    int  nKind;
    void (*lpApply)(cEdCommand& c);
};

const cUpgradeRow UpgradeTable[] = {
    { VER_CMD_STAGE_CLEAR_PARAMS, CMD_STAGE_CLEAR, [](cEdCommand& c) { c.m_vParam.resize(5); } },
    { VER_CMD_BGM_LOOP, CMD_BGM, [](cEdCommand& c) { c.m_vParam.resize(2); c.m_vParam[1] = 1; } },
    { VER_CMD_STATUS_DEFENCE, CMD_STATUS, [](cEdCommand& c) { ShiftStatusParams(c.m_vParam, 10); } },
    { VER_CMD_TARGET_PARAM, CMD_TARGET, [](cEdCommand& c) { c.m_vParam.resize(10); InsertParam(c.m_vParam, 2, 0); } },
    { VER_CMD_PICTURE_PARAM, CMD_PICTURE, [](cEdCommand& c) { c.m_vParam.resize(14); InsertParam(c.m_vParam, 6, 1); } },
    { VER_CMD_EFFECT_MODE, CMD_CHARA_EFFECT, [](cEdCommand& c) { c.m_vParam.resize(3); InsertParam(c.m_vParam, 1, 0); } },
    { VER_CMD_EFFECT_MODE, CMD_SCR_EFFECT, [](cEdCommand& c) { c.m_vParam.resize(3); InsertParam(c.m_vParam, 1, 0); } },
    { VER_CMD_SUMMON_PARAMS, CMD_SUMMON_CHARA, [](cEdCommand& c) { c.m_vParam.clear(); } },
    { VER_CMD_SUMMON_PARAMS, CMD_SUMMON_ITEM, [](cEdCommand& c) { c.m_vParam.clear(); } },
    { VER_CMD_SUMMON_PARAMS, CMD_FLOW, [](cEdCommand& c) { c.m_vParam.resize(3); } },
    { VER_CMD_STATUS_ROW5, CMD_STATUS, [](cEdCommand& c) { ShiftStatusParams(c.m_vParam, 5); } },
    { VER_CMD_FLAG_ROW6, CMD_STATUS2, [](cEdCommand& c) {
        if (Param(c.m_vParam, 0) != 2 && Param(c.m_vParam, 1) >= 6) Increment(c.m_vParam[1]);
    } },
    { VER_CMD_SHOT_GRAPHIC, CMD_GRAPHIC, [](cEdCommand& c) {
        if (Param(c.m_vParam, 0) == 3) c.m_vParam[1] = NextShotGraphic(Param(c.m_vParam, 1));
    } },
    { VER_CMD_SHOT_RECORD_GRAPHIC, CMD_SHOT, [](cEdCommand& c) {
        if (c.m_spShot) c.m_spShot->m_nGraphicNo = (int16_t)NextShotGraphic(c.m_spShot->m_nGraphicNo);
    } },
    { VER_CMD_CHARGE_ANGLE, CMD_MOVE_CHARGE, [](cEdCommand& c) {
        if (!c.m_spMove) return;
        c.m_spMove->m_nAngle = 0;
        c.m_spMove->m_nAngleClone = 0;
        c.m_spMove->m_bMirrorAngle = 1;
    } },
    { VER_CMD_MESSAGE_17, CMD_MESSAGE, [](cEdCommand& c) { c.m_vParam.resize(17); c.m_vParam[10] = 1; } },
    { VER_CMD_MESSAGE_17, CMD_PICTURE, [](cEdCommand& c) { c.m_vParam.resize(14); c.m_vParam[11] = 0; } },
    { VER_CMD_MESSAGE_P10, CMD_MESSAGE, [](cEdCommand& c) {
        int position = Param(c.m_vParam, 0);
        Param(c.m_vParam, 10) = position == 0 || position == 7;
    } },
    { VER_CMD_MESSAGE_P11, CMD_MESSAGE, [](cEdCommand& c) {
        c.m_vParam.resize(17);
        c.m_vParam[11] = c.m_vParam[12] = c.m_vParam[13] = 0;
        c.m_vParam[14] = 1;
        c.m_vParam[15] = 0;
    } },
    { VER_CMD_MESSAGE_P11, CMD_PICTURE, [](cEdCommand& c) { c.m_vParam.resize(14); c.m_vParam[12] = c.m_vParam[13] = 0; } },
    { VER_CMD_MESSAGE_P16, CMD_MESSAGE, [](cEdCommand& c) { c.m_vParam.resize(17); c.m_vParam[16] = 1; } },
};

// Kinds whose first parameter names a database entry, and what a parameter naming an entry that
// no longer exists becomes.
struct cDatabaseParamRow {
    int          nKind;
    DatabaseList list;
    OutsideRule  nRule;
};

const cDatabaseParamRow DatabaseParamTable[] = {
    { CMD_ANIME_SET,    DB_ANIME_SET,    OUTSIDE_ZERO },
    { CMD_ANIME,        DB_ANIME,        OUTSIDE_FIRST },
    { CMD_EFFECT,       DB_EFFECT,       OUTSIDE_FIRST },
    { CMD_CHARA_EFFECT, DB_CHARA_EFFECT, OUTSIDE_FIRST },
    { CMD_SCR_EFFECT,   DB_SCR_EFFECT,   OUTSIDE_FIRST },
    { CMD_PICTURE,      DB_PICTURE,      OUTSIDE_FIRST },
    { CMD_SOUND,        DB_SOUND,        OUTSIDE_FIRST },
    { CMD_BGM,          DB_BGM,          OUTSIDE_FIRST },
};

// The slots of グラフィックの変更: the graphic kind and the number in it.
enum GraphicParam { GRAPHIC_PARAM_KIND, GRAPHIC_PARAM_NUMBER };

// An optional record: u32 1 and the record, or u32 0.
template<class T>
bool ReadOptional(boost::shared_ptr<T>& sp, cDataStream& stream)
{
    uint32_t flag;
    sp.reset();
    if (!stream.ReadU32(flag)) return false;
    if (flag == 0) return true;
    sp.reset(new T);
    return sp->Read(stream);
}

template<class T>
void WriteOptional(boost::shared_ptr<T>& sp, cDataStream& stream)
{
    stream.WriteU32(sp ? 1 : 0);
    if (sp) sp->Write(stream);
}

// Flows nest inside commands only where an item hands flows over, a level or two deep. A file
// nested deeper than any project can be is damaged, and reading it must not exhaust the stack.
const int MAX_FLOW_NESTING = 16;
thread_local int t_nFlowNesting = 0;

bool ReadNestedFlows(cVector<cEdFlow>& flows, cDataStream& stream)
{
    if (t_nFlowNesting >= MAX_FLOW_NESTING) {
        stream.SetDamaged();
        return false;
    }
    ++t_nFlowNesting;
    bool ok = cEdData::ReadList(flows, stream);
    --t_nFlowNesting;
    return ok;
}

template<class T>
bool IsEqualOptional(const boost::shared_ptr<T>& a, const boost::shared_ptr<T>& b)
{
    if (!a || !b) return !a && !b;
    return *a == *b;
}

// Summon palettes count from 0 (common), entry palettes from 1.
int SummonPaletteNumber(int nSummonPalette)
{
    return nSummonPalette == 0 ? PALETTE_COMMON : nSummonPalette == 1 ? PALETTE_STAGE : PALETTE_NONE;
}

template<class T>
void CheckSummonIndex(cEdShot& shot)
{
    if (IsOutsidePalette<T>(SummonPaletteNumber(shot.m_nSummonPalette), shot.m_nSummonNo)) shot.m_nSummonNo = 1;
}

// The entry kinds a summon command summons, by command kind.
const struct {
    int nCommand;
    int nEntryKind;
} SummonKinds[] = { { CMD_SUMMON_BLOCK, ENTRY_BLOCK }, { CMD_SUMMON_CHARA, ENTRY_CHARA }, { CMD_SUMMON_ITEM, ENTRY_ITEM } };

} // namespace

cEdCommand::cEdCommand()
{
    SetDefault();
}

cEdCommand::cEdCommand(const cEdCommand& other) : cEdData(other)
{
    *this = other;
}

cEdCommand& cEdCommand::operator=(const cEdCommand& other)
{
    if (this == &other) return *this;
    cEdData::operator=(other);
    m_nSet = other.m_nSet;
    m_nKind = other.m_nKind;
    m_vParam = other.m_vParam;
    m_strText = other.m_strText;
    m_spMove.reset(other.m_spMove ? new cEdMove(*other.m_spMove) : nullptr);
    m_spShot.reset(other.m_spShot ? new cEdShot(*other.m_spShot) : nullptr);
    m_nTime = other.m_nTime;
    m_nTimeClone = other.m_nTimeClone;
    m_bParallel = other.m_bParallel;
    m_nSound = other.m_nSound;
    m_bMuteOffScreen = other.m_bMuteOffScreen;
    m_nAnime = other.m_nAnime;
    m_vFlow = other.m_vFlow;
    return *this;
}

cEdCommand::~cEdCommand() = default;

void cEdCommand::SetDefault()
{
    Clear();
    m_spMove.reset();
    m_spShot.reset();
    m_bMuteOffScreen = 1;
}

void cEdCommand::RegisterFields(int nVersion)
{
    ClearFields();
    RegisterChar(&m_nSet);
    RegisterChar(&m_nKind);
    RegisterString(&m_strText);
    RegisterShort(&m_nTime);
    RegisterShort(&m_nTimeClone);
    RegisterChar(&m_bParallel);
    RegisterShort(&m_nSound);
    RegisterChar(&m_bMuteOffScreen);
    RegisterShort(&m_nAnime);
}

void cEdCommand::NewMove()
{
    m_spMove.reset(new cEdMove);
}

void cEdCommand::NewShot()
{
    m_spShot.reset(new cEdShot);
}

int cEdCommand::GetCharaKind() const
{
    if (m_nSet == COMMAND_SET_ITEM) return ItemKindToCharaKind(m_nKind);
    return m_nSet == COMMAND_SET_CHARA && m_nKind < COMMAND_KIND_COUNT ? (int)m_nKind : (int)CMD_NONE;
}

bool cEdCommand::NeedsMove() const { return GetCommandRow(m_nSet, m_nKind).nRecord == CMD_RECORD_MOVE; }
bool cEdCommand::NeedsShot() const { return GetCommandRow(m_nSet, m_nKind).nRecord == CMD_RECORD_SHOT; }

bool cEdCommand::Read(cDataStream& stream)
{
    if (!Load(stream)) return false;
    if (!ReadOptional(m_spMove, stream) || !ReadOptional(m_spShot, stream)) return false;
    if (!ReadNestedFlows(m_vFlow, stream) || !ReadIntList(m_vParam, stream)) return false;
    if (g_bRemoveTestPlayFlows) RemoveTestPlayFlows(m_vFlow);
    if (stream.GetVersion() < DATA_VERSION) Upgrade(stream.GetVersion());
    CheckKind();
    Validate();
    return stream.Good();
}

bool cEdCommand::Write(cDataStream& stream)
{
    Validate();
    Save(stream);
    WriteOptional(m_spMove, stream);
    WriteOptional(m_spShot, stream);
    WriteList(m_vFlow, stream);
    WriteIntList(m_vParam, stream);
    return true;
}

void cEdCommand::Upgrade(int nVersion)
{
    int kind = GetCharaKind();
    for (const cUpgradeRow& row : UpgradeTable)
        if (nVersion < row.nBelow && kind == row.nKind) row.lpApply(*this);
}

// A set or kind outside its table makes the command empty; a kind that owns a movement or shot
// record gets a default one when the file had none, and the records' choices are checked.
void cEdCommand::CheckKind()
{
    if (m_nKind >= GetCommandKindCount(m_nSet)) {
        m_nSet = COMMAND_SET_CHARA;
        m_nKind = CMD_NONE;
    }
    if (NeedsMove() && !m_spMove) NewMove();
    if (NeedsShot() && !m_spShot) NewShot();
    if (m_spMove) m_spMove->CheckChoices(GetCharaKind());
    if (m_spShot) m_spShot->CheckChoices(GetCharaKind());
}

void cEdCommand::Validate()
{
    m_vParam.resize(GetCommandRow(m_nSet, m_nKind).nParams);
    MapOwnDatabaseRefs(cOutsideDatabaseReset());
    if (GetCharaKind() == CMD_SWORD && m_spShot)
        if (const cEdDatabase* lpDatabase = GetCheckDatabase()) m_nTime = lpDatabase->SwordTime(m_spShot->m_nMoveType);
    for (cEdFlow& flow : m_vFlow) flow.Validate();
}

void cEdCommand::MapDatabaseRefs(const cDatabaseRefMap& map)
{
    MapOwnDatabaseRefs(map);
    for (cEdFlow& flow : m_vFlow) flow.MapDatabaseRefs(map);
}

void cEdCommand::MapOwnDatabaseRefs(const cDatabaseRefMap& map)
{
    int kind = GetCharaKind();
    const char* name = GetCommandRow(m_nSet, m_nKind).lpName;
    MapDatabaseRef(map, m_nAnime, DB_ANIME, OUTSIDE_ZERO, "アニメ", name);
    MapDatabaseRef(map, m_nSound, DB_SOUND, OUTSIDE_ZERO, "効果音", name);
    if (m_spShot) {
        m_spShot->MapDatabaseRefs(map, name);
        if (kind == CMD_SWORD) MapDatabaseRef(map, m_spShot->m_nMoveType, DB_SWORD_TYPE, OUTSIDE_ZERO, "ソードタイプ", name);
    }
    for (const cDatabaseParamRow& row : DatabaseParamTable)
        if (kind == row.nKind && !m_vParam.empty())
            MapDatabaseRef(map, m_vParam[0], row.list, row.nRule, DatabaseListNames[row.list], name);
    // A character bitmap that no longer exists is drawn as the first, as a character's own is.
    if (kind == CMD_GRAPHIC && m_vParam.size() > GRAPHIC_PARAM_NUMBER && m_vParam[GRAPHIC_PARAM_KIND] == GRAPHIC_KIND_BITMAP)
        MapDatabaseRef(map, m_vParam[GRAPHIC_PARAM_NUMBER], DB_BMP_CHARA_EXC, OUTSIDE_FIRST, "グラフィック", name);
}

void cEdCommand::ValidatePaletteRefs()
{
    int kind = GetCharaKind();
    if (m_spShot) {
        cEdShot& shot = *m_spShot;
        if ((kind == CMD_SHOT || kind == CMD_SWORD) && IsOutsidePalette<cEdItem>(shot.m_nItemPalette, shot.m_nItemNo)) {
            shot.m_nItemPalette = 0;
            shot.m_nItemNo = 0;
        }
        if (kind == CMD_SUMMON_BLOCK) CheckSummonIndex<cEdBlock>(shot);
        if (kind == CMD_SUMMON_CHARA) CheckSummonIndex<cEdChara>(shot);
        if (kind == CMD_SUMMON_ITEM) CheckSummonIndex<cEdItem>(shot);
    }
    if (kind == CMD_GET_ITEM && m_vParam.size() >= 2 && IsOutsidePalette<cEdItem>(SummonPaletteNumber(m_vParam[0]), m_vParam[1]))
        m_vParam[1] = 1;

    for (cEdFlow& flow : m_vFlow) flow.ValidatePaletteRefs();
}

// The same references as ValidatePaletteRefs, reset as it resets them.
bool cEdCommand::MapPaletteRefs(const cPaletteRefMap& map)
{
    int kind = GetCharaKind();
    bool changed = false;
    if (m_spShot) {
        cEdShot& shot = *m_spShot;
        if (kind == CMD_SHOT || kind == CMD_SWORD)
            changed |= MapPaletteRef(map, ENTRY_ITEM, shot.m_nItemPalette, shot.m_nItemNo, [&shot] {
                shot.m_nItemPalette = 0;
                shot.m_nItemNo = 0;
            });
        for (const auto& summon : SummonKinds)
            if (kind == summon.nCommand)
                changed |= MapPaletteRef(map, summon.nEntryKind, SummonPaletteNumber(shot.m_nSummonPalette),
                                         shot.m_nSummonNo, [&shot] { shot.m_nSummonNo = 1; });
    }
    if (kind == CMD_GET_ITEM && m_vParam.size() >= 2)
        changed |= MapPaletteRef(map, ENTRY_ITEM, SummonPaletteNumber(m_vParam[0]), m_vParam[1], [this] { m_vParam[1] = 1; });
    for (cEdFlow& flow : m_vFlow) changed |= flow.MapPaletteRefs(map);
    return changed;
}

bool cEdCommand::operator==(const cEdCommand& other) const
{
    return IsEqual(const_cast<cEdCommand&>(*this), const_cast<cEdCommand&>(other)) &&
           IsEqualOptional(m_spMove, other.m_spMove) && IsEqualOptional(m_spShot, other.m_spShot) &&
           m_vParam == other.m_vParam && m_vFlow == other.m_vFlow;
}
