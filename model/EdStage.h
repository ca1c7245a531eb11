// cEdStage: the stage document of the editor: its settings (cEdStageSettings), its own palette
// of blocks, characters and items, and three grids of placed records, one cell of each kind per
// 32 x 32 cell. A cell is empty for a kind when its record has graphic 0. The stage file
// (name.stg4_616) stores the settings, the palette and the non-empty cells.
//
// Sections: EdStage.cpp (defaults, normalisation, inheritance, palette file), EdStage_grid.cpp
// (size and the placement of the one player), EdStage_file.cpp (the stage file and its load).
#pragma once
#include "model/EdCommonPalette.h"
#include "model/EdStageSettings.h"
#include "model/PaletteRange.h"
#include <windows.h>
#include <functional>
#include <memory>

class cCommonPaletteChanges;
class cParallelTask;

// A record's checks: its own and, with bPaletteRefs, those of its references into the palettes.
template<class T>
void CheckRecord(T& record, bool bPaletteRefs)
{
    record.Validate();
    if (bPaletteRefs) record.ValidatePaletteRefs();
}

// A placed character is the player when it is a character (graphic not 0) under the player's
// control (control 0).
inline bool IsPlayerRecord(const cEdChara& chara) { return chara.m_nGraphic != 0 && chara.m_nControl == 0; }

class cEdStage final : public cEdStageSettings {
public:
    cEdStage();
    bool Read(cDataStream& stream) override;
    bool Write(cDataStream& stream) override;
    void SetDefault() override;

    // Before saving and after loading: limits, physics, music, palette lists of two entries at
    // least (entry 1 with the project's defaults), every record checked (with bCheckCells false,
    // every record but the grids' cells, which a stage read checks as it completes them).
    void Normalize(bool bCheckCells = true);
    // Checks the palettes' records and, with bCells, the grids' cells.
    void ValidateAll(bool bPaletteRefs, bool bCells = true);
    // The settings of another stage; with bClear the palette lists are emptied and every cell too.
    void CopySettings(const cEdStage& source, bool bClear);
    // Exchanges the whole document with another: settings, palette and grids (these without a copy).
    void Swap(cEdStage& other);
    // A new stage's settings and palette; the grids' records stay, unmatched to the settings, as
    // the storage of the next read (which empties them in place, EmptyGrids): nothing but a read
    // may follow.
    void ResetKeepingGrids();
    cPaletteLists PaletteLists()        { return cPaletteLists{ &m_vPalBlock, &m_vPalChara, &m_vPalItem }; }

    // Re-resolves one kind: stage palette entries from the common palette, then placed records
    // from the common palette, then from the stage palette. The Stage forms only the last step.
    void ApplyInheritBlocks();
    void ApplyInheritCharas();
    void ApplyInheritItems();
    void ApplyStageInheritBlocks();
    void ApplyStageInheritCharas();
    void ApplyStageInheritItems();

    // A stage palette file (*.plt4): the three lists without a base part. 0 when the file cannot
    // be read whole (the palette is then left as it was; lpResult says why).
    int LoadPalette(const char* path, bool bStripCR, FileLoad* lpResult = nullptr);
    int SavePalette(const char* path);
    // The three lists as the file stores them after its version word.
    bool WritePalette(cDataStream& stream);

    // Grid (EdStage_grid.cpp).
    int CellIndex(int x, int y) const   { return x + (y << m_nShift); }
    int CellCount() const               { return m_nPitch * m_nHeight; }
    bool IsInside(int index) const      { return index >= 0 && index < CellCount() && (index & (m_nPitch - 1)) < m_nWidth; }
    // Resizes the grids keeping the overlap (anchor 1: change at the left / top); 0 for a zero size.
    int SetSize(int width, int height, int anchorX, int anchorY);
    // Every cell empty, at the size the settings give. With lpLater, grids of that size already
    // have their blocks emptied at once and their characters and items by the task lpLater
    // receives, which runs on the workers while the caller goes on (a stage read reads its blocks).
    void EmptyGrids(std::unique_ptr<cParallelTask>* lpLater = nullptr);
    POINT FindPlayer() const;           // (-1, -1) when no player is placed
    bool HasPlayer() const;
    void PlaceChara(int index, const cEdChara& record);
    void SetCharaAt(int x, int y, const cEdChara& record);
    // All players but the last one in row-major order are removed; returns their cells.
    std::vector<int> KeepOnePlayer();
    void EnsurePlayer(const cEdChara& record, int nParentNo);

    cVector<cEdBlock> m_vPalBlock;      // the stage palette
    cVector<cEdChara> m_vPalChara;
    cVector<cEdItem>  m_vPalItem;
    cVector<cEdBlock> m_vBlock;         // the grids: pitch x height cells
    cVector<cEdChara> m_vChara;
    cVector<cEdItem>  m_vItem;

private:
    bool IsPlayerCell(int index) const;
    int FirstFreeCharaCell(int skip) const;
    template<class T>
    bool ReadPlaced(cVector<T>& grid, cDataStream& stream, std::unique_ptr<cParallelTask>& completion, bool bCheckCells);
    template<class T> uint32_t PrepareCells(cVector<T>& grid, size_t begin, size_t end);
    void SetHeldItems();
    template<class T>
    void WritePlaced(cVector<T>& grid, uint32_t count, cDataStream& stream,
                     const std::function<void(size_t begin, size_t end)>* lpAlongside = nullptr);
};

// The editor's stage document.
extern cEdStage Stage;

// Loads a stage file into Stage on the stage loading thread while this thread keeps its queue
// moving (see LoadRecordThreaded); with bNewest the newest numbered version of the name is
// taken. An interrupted save is repaired first. With a settings target, the target takes the
// loaded settings with an empty palette and grid. A file that keeps the numbering of the saved
// common palette follows the unsaved changes given (CommonPaletteChanges.h). 1 on success; 0
// after the user was told why, Stage then being the stage it was before.
int LoadStageThreaded(const char* path, int bNewest, cEdStage* lpSettingsTarget, HWND hProgress = nullptr,
                      const cCommonPaletteChanges* lpChanges = nullptr);
