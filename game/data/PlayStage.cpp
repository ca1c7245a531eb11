// The game's stage object: reading, writing and the fix-up after reading.
#include "game/data/PlayStage.h"
#include "core/Report.h"
#include "model/ProjectGlobals.h"
#include "model/StageFile.h"

namespace {

const int PLAYER_CONTROL = 0;

// Entry 0 of a palette list is "none": defaults and no inheritance, whatever the file held.
template<class T>
void ResetNoneEntry(cVector<T>& list)
{
    if (list.empty()) list.resize(1);
    list[0].SetDefault();
    list[0].m_bbInherit.Fill(0);
}

// A palette list holds at least "none" and one entry.
template<class T>
void PadPalette(cVector<T>& list)
{
    while (list.size() < 2) {
        list.emplace_back();
        list.back().SetDefault();
    }
}

template<class T>
void ValidateAll(cVector<T>& list)
{
    for (T& record : list) {
        record.Validate();
        record.ValidatePaletteRefs();
    }
}

// Placed objects: u32 count, then each as a u32 cell index (ignored: the record holds its own
// cell) and the record, which resolves its inheritance and validates itself while it reads. A
// record whose cell lies outside the stage is read and dropped.
template<class T>
bool ReadPlaced(cVector<T>& list, cDataStream& stream, int width, int height)
{
    uint32_t count;
    list.clear();
    if (!stream.ReadCount(count, 4 + 8)) return false;
    list.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t cell;
        list.emplace_back();
        T& record = list.back();
        if (!stream.ReadU32(cell) || !record.Read(stream)) return false;
        if (record.m_nX < 0 || record.m_nX >= width || record.m_nY < 0 || record.m_nY >= height) {
            WriteReport("stage file: a record at (%d, %d) outside the %d x %d stage is dropped", record.m_nX, record.m_nY,
                        width, height);
            list.pop_back();
        }
    }
    return stream.Good();
}

template<class T>
void WritePlaced(cVector<T>& list, cDataStream& stream)
{
    stream.WriteU32((uint32_t)list.size());
    for (T& record : list) {
        stream.WriteU32(0);
        record.Write(stream);
    }
}

} // namespace

void cPlayStage::SetDefault()
{
    cVector<cEdValInfo> names = m_vValInfo;
    SetDefaultSettings();
    m_vValInfo = names;
    m_vPlacedBlocks.clear();
    m_vPlacedCharas.clear();
    m_vPlacedItems.clear();
    m_vBlocks.Reset(1);
    m_vCharas.Reset(1);
    m_vItems.Reset(1);
    m_bWholeTrailer = true;
}

cPlayStage::~cPlayStage()
{
    // Nothing may resolve against the palette of a stage that is gone.
    if (GetPaletteList<cEdBlock>(PALETTE_STAGE) == &m_vBlocks) SetCheckPalettes(RegisteredPalettes(PALETTE_COMMON), cPaletteLists{});
}

cPaletteLists cPlayStage::RegisteredPalettes(int palette)
{
    return cPaletteLists{ GetPaletteList<cEdBlock>(palette), GetPaletteList<cEdChara>(palette), GetPaletteList<cEdItem>(palette) };
}

bool cPlayStage::Read(cDataStream& stream)
{
    cOwnStagePalette palettes(OwnPalette());
    return ReadStage(stream);
}

bool cPlayStage::ReadStage(cDataStream& stream)
{
    int version = stream.GetVersion();
    m_bWholeTrailer = true;
    if (!ReadHead(stream)) return false;
    BoundSettings();
    if (!ReadList(m_vBlocks, stream) || !ReadList(m_vCharas, stream) || !ReadList(m_vItems, stream)) return false;
    ResetNoneEntry(m_vBlocks);
    ResetNoneEntry(m_vCharas);
    ResetNoneEntry(m_vItems);
    if (!ReadPlaced(m_vPlacedBlocks, stream, m_nWidth, m_nHeight) || !ReadPlaced(m_vPlacedCharas, stream, m_nWidth, m_nHeight) ||
        !ReadPlaced(m_vPlacedItems, stream, m_nWidth, m_nHeight) || !ReadTail(stream))
        return false;
    if (!ReadStageTrailer(stream, version)) {
        m_bWholeTrailer = false;
        return false;
    }
    UpgradeSettings(version);
    Normalize();
    return stream.Good();
}

bool cPlayStage::Write(cDataStream& stream)
{
    cOwnStagePalette palettes(OwnPalette());
    Normalize();
    WriteHead(stream);
    WriteBody(stream);
    WriteTail(stream);
    stream.WriteU32(STAGE_TRAILER);
    return true;
}

bool cPlayStage::WriteWith(cDataStream& stream, cPlayStage& settings)
{
    cOwnStagePalette palettes(OwnPalette());
    Normalize();
    settings.WriteHead(stream);
    WriteBody(stream);
    settings.WriteTail(stream);
    stream.WriteU32(STAGE_TRAILER);
    return true;
}

// The palettes and the placed objects, every element written.
void cPlayStage::WriteBody(cDataStream& stream)
{
    WriteList(m_vBlocks, stream);
    WriteList(m_vCharas, stream);
    WriteList(m_vItems, stream);
    WritePlaced(m_vPlacedBlocks, stream);
    WritePlaced(m_vPlacedCharas, stream);
    WritePlaced(m_vPlacedItems, stream);
}

void cPlayStage::Normalize()
{
    cOwnStagePalette palettes(OwnPalette());
    ClampLimits();
    SetHitLevel(m_nHitLevel);
    if (m_nBgm < 0 || m_nBgm >= g_Database.m_vBgm.Count()) m_nBgm = 0;
    PadPalette(m_vBlocks);
    PadPalette(m_vCharas);
    PadPalette(m_vItems);
    ValidateAll(m_vBlocks);
    ValidateAll(m_vCharas);
    ValidateAll(m_vItems);
    ValidateAll(m_vPlacedBlocks);
    ValidateAll(m_vPlacedCharas);
    ValidateAll(m_vPlacedItems);
}

int cPlayStage::FindPlayer() const
{
    for (int i = 0; i < m_vPlacedCharas.Count(); ++i) {
        const cEdChara& chara = m_vPlacedCharas[i];
        if (chara.m_nGraphic != 0 && chara.m_nControl == PLAYER_CONTROL) return i;
    }
    return -1;
}

void cPlayStage::TakeSettingsFrom(const cPlayStage& loaded)
{
    CopySettingsFrom(loaded);
    for (auto* list : { &m_vPlacedBlocks, &m_vBlocks }) cVector<cEdBlock>().swap(*list);
    for (auto* list : { &m_vPlacedCharas, &m_vCharas }) cVector<cEdChara>().swap(*list);
    for (auto* list : { &m_vPlacedItems, &m_vItems }) cVector<cEdItem>().swap(*list);
}
