// The stage file: its layout, the upgrades of older versions, and the threaded load of the
// editor's stage document.
#include "model/EdStage.h"
#include "model/CommonPaletteChanges.h"
#include "core/ParallelFor.h"
#include "core/Path.h"
#include "core/Report.h"
#include "model/EditorGlobals.h"
#include "model/StageFile.h"
#include <algorithm>
#include <atomic>
#include <functional>
#include <new>
#include <optional>

namespace {

template<class T>
void ResetEntry0(cVector<T>& list)
{
    if (!list.empty()) list[0].SetDefault();
}

} // namespace

// A placed record is its cell index and the record; a cell outside the grid is read and dropped.
// The records' bytes are taken in file order, so a damaged file fails where it always did; what
// each record then does without the stream (checks, inheritance) is left to a task over the grid
// on every processor, which runs while the next section is read, and on a failure too, for the
// records read before it. A cell named twice is completed before it is read again, as a whole
// read in file order would have it. The task before (the previous section's completion, or the
// emptying of the later grids) ends before this one's starts. With bCheckCells the task also
// checks every cell as the stage's normalisation would.
template<class T>
bool cEdStage::ReadPlaced(cVector<T>& grid, cDataStream& stream, std::unique_ptr<cParallelTask>& completion,
                          bool bCheckCells)
{
    uint32_t count;
    if (!stream.ReadCount(count, 4 + 8)) return false;
    int version = stream.GetVersion();
    std::vector<uint8_t> stored(grid.size(), 0);
    bool ok = true;
    for (uint32_t i = 0; ok && i < count; ++i) {
        uint32_t index;
        if (!stream.ReadU32(index)) {
            ok = false;
        } else if (IsInside((int)index)) {
            if (stored[index]) grid[index].CompleteRead(version);
            stored[index] = grid[index].ReadStored(stream);
            ok = stored[index] != 0;
        } else {
            T outside;
            ok = outside.Read(stream);
            if (ok) WriteReport("stage file: a record at cell %u outside the %d x %d stage is dropped", index, m_nWidth, m_nHeight);
        }
    }
    completion.reset();
    completion.reset(new cParallelTask(grid.size(), [&grid, stored = std::move(stored), version, bCheckCells](size_t begin, size_t end) {
        for (size_t cell = begin; cell < end; ++cell) {
            if (stored[cell]) grid[cell].CompleteRead(version);
            if (bCheckCells) CheckRecord(grid[cell], true);
        }
    }));
    return ok && stream.Good();
}

// Before a write, every cell is checked as the normalisation checks the palettes' records; a cell
// with a graphic is then resolved from the palettes and checked once more, as the groups it takes
// may not suit what it kept. A cell changes only itself, so the grid is done on every processor.
// Returns the cells of [begin, end) inside the stage that still have a graphic, which are the ones
// written: a cell that takes a graphic of 0 from its entry (a hand-made palette) is empty.
template<class T>
uint32_t cEdStage::PrepareCells(cVector<T>& grid, size_t begin, size_t end)
{
    uint32_t placed = 0;
    for (size_t cell = begin; cell < std::min(end, grid.size()); ++cell) {
        T& record = grid[cell];
        CheckRecord(record, true);
        if (record.m_nGraphic == 0) continue;
        record.ApplyInherit();
        record.Validate();
        placed += record.m_nGraphic != 0 && IsInside((int)cell);
    }
    return placed;
}

// A computer character that takes the item of its cell names that item by its place in the item
// section, which lists the items in row-major order.
void cEdStage::SetHeldItems()
{
    int32_t items = 0;
    for (int y = 0; y < m_nHeight; ++y)
        for (int x = 0; x < m_nWidth; ++x) {
            int cell = CellIndex(x, y);
            cEdChara& chara = m_vChara[cell];
            bool item = m_vItem[cell].m_nGraphic != 0;
            chara.m_nHoldItem = item && chara.m_nControl == 1 && chara.m_bTakeItem != 0 ? items : -1;
            items += item;
        }
}

// The cells were checked by PrepareCells: their stored forms alone are written, in cell order,
// encoded on every processor (the cells of a piece change only themselves). With lpAlongside,
// each piece of cells also runs it on those cells, as the next sections' preparation.
template<class T>
void cEdStage::WritePlaced(cVector<T>& grid, uint32_t count, cDataStream& stream,
                           const std::function<void(size_t begin, size_t end)>* lpAlongside)
{
    stream.WriteU32(count);
    stream.WriteInPieces(grid.size(), [&](size_t begin, size_t end, cDataStream& piece) {
        if (lpAlongside) (*lpAlongside)(begin, end);
        for (size_t index = begin; index < end; ++index) {
            T& record = grid[index];
            if (record.m_nGraphic == 0 || !IsInside((int)index)) continue;
            record.m_nX = (int16_t)(index & (m_nPitch - 1));
            record.m_nY = (int16_t)(index >> m_nShift);
            piece.WriteU32((uint32_t)index);
            record.WriteStored(piece);
        }
    });
}

bool cEdStage::Read(cDataStream& stream)
{
    cOwnStagePalette palettes(PaletteLists());
    int version = stream.GetVersion();
    if (!ReadHead(stream)) return false;
    BoundSettings();
    if (!ReadList(m_vPalBlock, stream) || !ReadList(m_vPalChara, stream) || !ReadList(m_vPalItem, stream))
        return false;
    ResetEntry0(m_vPalBlock);
    ResetEntry0(m_vPalChara);
    ResetEntry0(m_vPalItem);
    // The characters and items are emptied on the workers while the blocks are read.
    std::unique_ptr<cParallelTask> completion;
    EmptyGrids(&completion);
    // The cells are checked as they complete, on the workers, unless the normalisation will pad a
    // palette list: the checks consult the lists' lengths.
    bool checkCells = m_vPalBlock.size() >= 2 && m_vPalChara.size() >= 2 && m_vPalItem.size() >= 2;
    bool placed = ReadPlaced(m_vBlock, stream, completion, checkCells) &&
                  ReadPlaced(m_vChara, stream, completion, checkCells) && ReadPlaced(m_vItem, stream, completion, checkCells);
    completion.reset();
    if (!placed) return false;
    if (!ReadTail(stream)) return false;
    if (!ReadStageTrailer(stream, version)) return false;
    UpgradeSettings(version);
    for (int cell : KeepOnePlayer())
        if (checkCells) CheckRecord(m_vChara[cell], true);
    Normalize(!checkCells);
    return stream.Good();
}

bool cEdStage::Write(cDataStream& stream)
{
    cOwnStagePalette palettes(PaletteLists());
    KeepOnePlayer();
    Normalize(false);                   // the cells are checked as they are prepared
    WriteHead(stream);
    WriteList(m_vPalBlock, stream);
    WriteList(m_vPalChara, stream);
    WriteList(m_vPalItem, stream);
    std::atomic<uint32_t> blocks{ 0 }, charas{ 0 }, items{ 0 };
    ParallelFor(m_vBlock.size(), [&](size_t begin, size_t end) { blocks += PrepareCells(m_vBlock, begin, end); });
    // The characters and items are prepared with the blocks they share cells with, as these are written.
    std::function<void(size_t, size_t)> prepareLater = [&](size_t begin, size_t end) {
        charas += PrepareCells(m_vChara, begin, end);
        items += PrepareCells(m_vItem, begin, end);
    };
    WritePlaced(m_vBlock, blocks, stream, &prepareLater);
    SetHeldItems();
    WritePlaced(m_vChara, charas, stream);
    WritePlaced(m_vItem, items, stream);
    WriteTail(stream);
    stream.WriteU32(STAGE_TRAILER);
    return true;
}

int LoadStageThreaded(const char* path, int bNewest, cEdStage* lpSettingsTarget, HWND hProgress,
                      const cCommonPaletteChanges* lpChanges)
{
    std::string file = path ? path : "";
    if (bNewest && !FindNewestVersionFile(file, path, FileExtensions[EXT_STAGE])) {
        // A stage that an interrupted save left only as its backup is repaired under its name.
        file = CurrentStagePath(path ? path : "");
        if (RecoverStageFileState(file.c_str()) != StageRecovery::RECOVERED) return 0;
    }
    // The open stage waits aside until the new one has been read whole, and nothing half-read
    // stays in use. The new one is read into the stage that the last open set aside, whose
    // records it reuses: read into new records, a large stage took five times as long, most of it
    // in taking memory for every record's lists and giving the old stage's back.
    static std::unique_ptr<cEdStage> s_lpSpare;
    if (!s_lpSpare) s_lpSpare.reset(new (std::nothrow) cEdStage);
    if (!s_lpSpare) {
        OutOfMemory();
        return 0;
    }
    cEdStage& aside = *s_lpSpare;
    aside.ResetKeepingGrids();
    aside.Swap(Stage);
    // The wheel direction is the editor's while it runs; only a file older than the setting resets it.
    Stage.m_nWheel = aside.m_nWheel;
    Stage.m_strPath = file;
    Stage.m_bNewest = bNewest;
    RecoverStageFile(file.c_str());
    FileLoad status;
    bool follow = lpChanges && !lpChanges->IsEmpty();
    ThreadedLoad result;
    {
        std::optional<cCommonPaletteAside> aside;
        if (follow) aside.emplace();
        result = LoadRecordThreaded(Stage, file.c_str(), thStageLoad, hProgress, &status);
    }
    if (result != ThreadedLoad::LOADED) {
        Stage.Swap(aside);
        if (result == ThreadedLoad::FAILED) ErrorBox(StageLoadFailureText(file, status).c_str());
        return 0;
    }
    if (follow) FollowChanges(Stage, *lpChanges);
    if (lpSettingsTarget) lpSettingsTarget->CopySettings(Stage, true);
    return 1;
}
