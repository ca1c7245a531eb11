// Stage document: defaults, normalisation, the copy of settings, the inheritance passes of the
// stage and the stage palette file.
#include "model/EdStage.h"
#include "core/ParallelFor.h"
#include "model/DatabaseRefs.h"
#include "model/PrjOption.h"
#include <utility>

namespace {

// A record's checks change only the record (the palettes' sizes they consult stay), so the
// records of a grid are checked in parallel.
template<class T>
void CheckList(cVector<T>& list, bool bPaletteRefs)
{
    // Each call gets a half-open range of indices, so a record is checked once and an empty list
    // does nothing. The list must keep its size while the ranges run.
    ParallelFor(list.size(), [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) CheckRecord(list[i], bPaletteRefs);
    });
}

// Entry 1 of a stage palette list that was too short takes the project's "ステージ" defaults.
template<class T>
void PadStagePaletteList(cVector<T>& list, EntryKind kind)
{
    // Stops when nothing was added, so an existing entry 1 is not overwritten, and also when there
    // are no project options to take defaults from.
    if (!PadPaletteList(list) || !g_lpPrjOption) return;
    SetDefInherit(list[1], g_lpPrjOption->m_nNewParent[kind], 1, g_lpPrjOption->m_bbNewInherit[kind]);
}

template<class T>
void ResetStagePalette(cVector<T>& list)
{
    list.Reset(1);
}

} // namespace

cEdStage::cEdStage()
{
    SetDefault();
}

void cEdStage::SetDefault()
{
    // The grids are emptied before SetSize, which keeps the overlap of old and new grids;
    // otherwise old cells would survive in the new stage.
    m_vBlock.clear();
    m_vChara.clear();
    m_vItem.clear();
    ResetStagePalette(m_vPalBlock);
    ResetStagePalette(m_vPalChara);
    ResetStagePalette(m_vPalItem);
    SetDefaultSettings();
    SetSize(STAGE_MIN_WIDTH, STAGE_MIN_HEIGHT, 0, 0);
}

void cEdStage::ResetKeepingGrids()
{
    ResetStagePalette(m_vPalBlock);
    ResetStagePalette(m_vPalChara);
    ResetStagePalette(m_vPalItem);
    // Puts the size fields at the minimum while the grids still have the cells of the former size,
    // so CellIndex and CellCount do not describe them until the next read.
    SetDefaultSettings();
}

void cEdStage::Normalize(bool bCheckCells)
{
    // Makes this stage's lists the ones that palette references are checked against until the end
    // of the scope. It needs a name: an unnamed object would end with this statement.
    cOwnStagePalette palettes(PaletteLists());
    ClampLimits();
    // Setting the level to its own value recomputes what is derived from it and from the gravity.
    SetHitLevel(m_nHitLevel);
    MapDatabaseRefs(cOutsideDatabaseReset());
    // Padding comes before the checks, so the added entries are checked too and the palette sizes
    // are final when references are tested.
    PadStagePaletteList(m_vPalBlock, ENTRY_BLOCK);
    PadStagePaletteList(m_vPalChara, ENTRY_CHARA);
    PadStagePaletteList(m_vPalItem, ENTRY_ITEM);
    ValidateAll(true, bCheckCells);
}

void cEdStage::ValidateAll(bool bPaletteRefs, bool bCells)
{
    CheckList(m_vPalBlock, bPaletteRefs);
    CheckList(m_vPalChara, bPaletteRefs);
    CheckList(m_vPalItem, bPaletteRefs);
    if (!bCells) return;
    CheckList(m_vBlock, bPaletteRefs);
    CheckList(m_vChara, bPaletteRefs);
    CheckList(m_vItem, bPaletteRefs);
}

void cEdStage::CopySettings(const cEdStage& source, bool bClear)
{
    // Kept because the next call overwrites the size fields with the source's.
    int width = m_nWidth, height = m_nHeight;
    CopySettingsFrom(source);
    if (bClear) {
        m_vPalBlock.clear();
        m_vPalChara.clear();
        m_vPalItem.clear();
        m_vBlock.clear();
        m_vChara.clear();
        m_vItem.clear();
    }
    // The copied size applies to the grids: empty ones are refilled, kept ones resized.
    int newWidth = m_nWidth, newHeight = m_nHeight;
    // SetSize must find the size the grids really have. With a grid 200 wide and a source 150
    // wide, the fields go back to 200 and SetSize(150) then moves the rows; left at 150, the
    // fields would not match the kept cells.
    SetSizeFields(width, height);
    SetSize(newWidth, newHeight, 0, 0);
}

void cEdStage::Swap(cEdStage& other)
{
    // The casts limit this exchange to the settings part. The six lists follow one by one, and a
    // list added to the class needs its own line here.
    std::swap(static_cast<cEdStageSettings&>(*this), static_cast<cEdStageSettings&>(other));
    m_vPalBlock.swap(other.m_vPalBlock);
    m_vPalChara.swap(other.m_vPalChara);
    m_vPalItem.swap(other.m_vPalItem);
    m_vBlock.swap(other.m_vBlock);
    m_vChara.swap(other.m_vChara);
    m_vItem.swap(other.m_vItem);
}

void cEdStage::ApplyInheritBlocks()      { ApplyInheritInStageOrder(m_vPalBlock, m_vBlock); }
void cEdStage::ApplyInheritCharas()      { ApplyInheritInStageOrder(m_vPalChara, m_vChara); }
void cEdStage::ApplyInheritItems()       { ApplyInheritInStageOrder(m_vPalItem, m_vItem); }
// Takes values from the stage palette as it is, so its entries must be resolved before this pass.
void cEdStage::ApplyStageInheritBlocks() { ApplyInheritPass(m_vBlock, PALETTE_STAGE); }
void cEdStage::ApplyStageInheritCharas() { ApplyInheritPass(m_vChara, PALETTE_STAGE); }
void cEdStage::ApplyStageInheritItems()  { ApplyInheritPass(m_vItem, PALETTE_STAGE); }

int cEdStage::LoadPalette(const char* path, bool bStripCR, FileLoad* lpResult)
{
    // Reading into local lists leaves the stage's palette untouched when the file turns out to be
    // damaged halfway.
    cVector<cEdBlock> blocks;
    cVector<cEdChara> charas;
    cVector<cEdItem> items;
    FileLoad status;
    {
        // The entries read check their parents against the lists they are read into.
        cOwnStagePalette palettes(cPaletteLists{ &blocks, &charas, &items });
        status = ReadDataFile(path, [&](cDataStream& stream) {
            return ReadList(blocks, stream) && ReadList(charas, stream) && ReadList(items, stream);
        });
    }
    // Stored before the failure return, so the caller also learns why a load failed.
    if (lpResult) *lpResult = status;
    if (status != FileLoad::OK) return 0;
    if (bStripCR) {
        for (cEdBlock& b : blocks) b.StripCR();
        for (cEdChara& c : charas) c.StripCR();
        for (cEdItem& i : items) i.StripCR();
    }
    m_vPalBlock.swap(blocks);
    m_vPalChara.swap(charas);
    m_vPalItem.swap(items);
    // The earlier scope object named the local lists and has ended; the passes below need the
    // stage's own lists, which now hold the loaded entries.
    cOwnStagePalette palettes(PaletteLists());
    ApplyStageInheritBlocks();
    ApplyStageInheritCharas();
    ApplyStageInheritItems();
    return 1;
}

int cEdStage::SavePalette(const char* path)
{
    std::unique_ptr<cDataStream> stream = OpenDataFileWrite(path);
    if (!stream) return 0;
    WritePalette(*stream);
    // Success is decided on closing, since WritePalette returns true in any case.
    return CloseDataFile(stream) ? 1 : 0;
}

bool cEdStage::WritePalette(cDataStream& stream)
{
    cOwnStagePalette palettes(PaletteLists());
    // LoadPalette reads the lists in this same order; change both together.
    WriteList(m_vPalBlock, stream);
    WriteList(m_vPalChara, stream);
    WriteList(m_vPalItem, stream);
    return true;
}
