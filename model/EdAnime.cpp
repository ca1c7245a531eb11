// Animation records: fields per data version, defaults and the upgrades of older files.
#include "model/EdAnime.h"
#include "model/DatabaseRefs.h"
#include "model/EntryChoices.h"
#include <algorithm>

namespace {

// Indexed by AnimeSetSlot, so the order must follow that enum.
const char* const AnimeSetNames[ANIME_SET_SLOT_COUNT] = { "立ち", "立ち移動", "飛行", "飛行移動" };

} // namespace

void cEdAnimePattern::RegisterFields(int)
{
    ClearFields();
    RegisterInt(&m_nFrame);
    RegisterInt(&m_nTime);
    RegisterInt(&m_bCommand);
}

void cEdAnimePattern::SetDefault()
{
    Clear();
    m_nTime = 1;
}

void cEdAnime::RegisterFields(int nVersion)
{
    ClearFields();
    if (nVersion >= VER_ANIME_SAMPLE) {
        RegisterShort(&m_nSampleNo);
        RegisterChar(&m_nSampleKind);
        RegisterShort(&m_nSampleFrame);
    }
    RegisterString(&m_strName);
}

bool cEdAnime::Read(cDataStream& stream)
{
    // The fields come first, then the steps. A failure in either returns before Validate, leaving
    // the record as far as it was filled.
    if (!Load(stream) || !ReadList(m_vPattern, stream)) return false;
    Validate();
    return stream.Good();
}

bool cEdAnime::Write(cDataStream& stream)
{
    // Checking comes before saving, so a write can change the record itself: a sample kind of 7 is
    // stored as 1.
    Validate();
    Save(stream);
    WriteList(m_vPattern, stream);
    return true;
}

void cEdAnime::SetDefault()
{
    Clear();
    m_vPattern.Reset(1);
    m_nSampleKind = 1;
}

void cEdAnime::Validate()
{
    if (m_nSampleKind >= ANIME_SAMPLE_KIND_COUNT) m_nSampleKind = 1;
}

void cEdAnime::MapDatabaseRefs(const cDatabaseRefMap& map)
{
    // The sample number points into the character bitmaps only for this kind; under the others it
    // is left alone. With 3 bitmaps, a sample of 7 becomes 2.
    if (m_nSampleKind == GRAPHIC_KIND_BITMAP) MapDatabaseRef(map, m_nSampleNo, DB_BMP_CHARA_EXC, OUTSIDE_LAST, "サンプル");
}

void cEdAnimeSet::MapDatabaseRefs(const cDatabaseRefMap& map)
{
    if (!m_vAnime.empty()) m_vAnime[ANIME_STAND].MapDatabaseRefs(map);
}

void cEdAnimeSet::RegisterFields(int nVersion)
{
    ClearFields();
    RegisterInt(&m_nInvincibleShift);
    RegisterInt(&m_nBlockShift);
    if (nVersion >= VER_ANIMESET_FLY_SHIFT) RegisterInt(&m_nFlyShift);
    RegisterString(&m_strName);
}

bool cEdAnimeSet::Read(cDataStream& stream)
{
    if (!Load(stream) || !ReadList(m_vAnime, stream)) return false;
    // Characters address the animations by slot, so the set always holds exactly four; files
    // before the flying animations held fewer.
    m_vAnime.resize(ANIME_SET_SLOT_COUNT);
    // Relies on the resize above, since the file may lack these slots. In such versions both
    // flying names are replaced whatever was read; the other two stay as read.
    if (stream.GetVersion() < VER_ANIMESET_FLY_NAMES) {
        m_vAnime[ANIME_FLY].m_strName      = AnimeSetNames[ANIME_FLY];
        m_vAnime[ANIME_FLY_MOVE].m_strName = AnimeSetNames[ANIME_FLY_MOVE];
    }
    return stream.Good();
}

bool cEdAnimeSet::Write(cDataStream& stream)
{
    m_vAnime.resize(ANIME_SET_SLOT_COUNT);
    Save(stream);
    WriteList(m_vAnime, stream);
    return true;
}

void cEdAnimeSet::SetDefault()
{
    Clear();
    m_nInvincibleShift = 4;
    m_nBlockShift = 8;
    m_nFlyShift = 0;
    m_vAnime.Reset(ANIME_SET_SLOT_COUNT);
    for (int i = 0; i < ANIME_SET_SLOT_COUNT; ++i) m_vAnime[i].m_strName = AnimeSetNames[i];
}

void cEdBmpCharaExc::RegisterFields(int nVersion)
{
    ClearFields();
    if (nVersion >= VER_BMPCHARA_SAME_AS_FILE) RegisterInt(&m_bSameAsFile);
    if (nVersion >= VER_BMPCHARA_HUGE) {
        RegisterInt(&m_bHuge);
        RegisterInt(&m_nHugeSize);
    }
    RegisterString(&m_strName);
    RegisterString(&m_strPath);
}

bool cEdBmpCharaExc::Read(cDataStream& stream)
{
    if (!Load(stream)) return false;
    // Comes after Load so that it overrides a flag the file stored.
    if (stream.GetVersion() < VER_SAME_AS_FILE_KEPT) m_bSameAsFile = 0;
    Validate();
    return stream.Good();
}

bool cEdBmpCharaExc::Write(cDataStream& stream)
{
    Validate();
    return Save(stream);
}

void cEdBmpCharaExc::Validate()
{
    // A size outside the range takes the minimum, not the nearest limit: 11 becomes 2.
    if (m_nHugeSize < HUGE_SIZE_MIN || m_nHugeSize > HUGE_SIZE_MAX) m_nHugeSize = HUGE_SIZE_MIN;
}

int cEdBmpCharaExc::CellSide() const
{
    const int CELL = 32;
    // The size is limited to 1 to 16 here as well, because the member can be set without Validate.
    // A size of 0 gives 32 pixels, so CellsPerRow never divides by zero; 3 gives 96.
    return m_bHuge ? CELL * std::max(1, std::min(m_nHugeSize, BMP_CHARA_ROW_WIDTH / CELL)) : CELL;
}

int cEdBmpCharaExc::CellsPerRow() const
{
    // A side of 96 gives 5 cells; the last 32 pixels of the row belong to none.
    return std::max(1, BMP_CHARA_ROW_WIDTH / CellSide());
}

void cEdBmpCharaExc::CellOrigin(int cell, int& x, int& y) const
{
    int side = CellSide(), perRow = CellsPerRow();
    // With 96-pixel cells, 5 to a row, cell 7 is column 2 of row 1: x 192, y 96.
    x = cell % perRow * side;
    y = cell / perRow * side;
}

bool cEdBmpCharaExc::IsCellInside(int cell, int width, int height) const
{
    // The test below would let -1 through, as its right edge works out at 0.
    if (cell < 0) return false;
    int side = CellSide(), perRow = CellsPerRow();
    return (cell % perRow + 1) * side <= width && (cell / perRow + 1) * side <= height;
}

void cEdBmpCharaExc::SetDefault()
{
    Clear();
    m_bHuge = 0;
    m_nHugeSize = HUGE_SIZE_MIN;
}
