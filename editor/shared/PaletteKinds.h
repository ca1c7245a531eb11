// What the palette windows and the data move dialog do alike for the three record kinds: a call
// with the record type of a palette kind, and the pen, clipboard, sheet and drawing of each type.
#pragma once
#include "editor/shared/EditorWindows.h"
#include "editor/shared/StageEdit.h"
#include "editor/shared/SystemBitmaps.h"
#include "model/EdData.h"
#include "model/EditorGlobals.h"
#include "model/PaletteEdit.h"
#include <type_traits>
#include <vector>

// Calls fn with a null pointer of the kind's record type (cEdBlock, cEdChara or cEdItem).
template<class Fn>
void ForKind(int kind, Fn fn)
{
    switch (kind) {
    case KIND_BLOCK: fn((cEdBlock*)nullptr); break;
    case KIND_CHARA: fn((cEdChara*)nullptr); break;
    case KIND_ITEM:  fn((cEdItem*)nullptr); break;
    }
}

template<class Tag> using RecordOf = typename std::remove_pointer<Tag>::type;

inline boost::shared_ptr<cEdBlock>& ClipOf(const cEdBlock*) { return StageEdit.m_spClipBlock; }
inline boost::shared_ptr<cEdChara>& ClipOf(const cEdChara*) { return StageEdit.m_spClipChara; }
inline boost::shared_ptr<cEdItem>&  ClipOf(const cEdItem*)  { return StageEdit.m_spClipItem; }

inline cEdBlock*& EditedOf(const cEdBlock*) { return StageEdit.m_lpEditBlock; }
inline cEdChara*& EditedOf(const cEdChara*) { return StageEdit.m_lpEditChara; }
inline cEdItem*&  EditedOf(const cEdItem*)  { return StageEdit.m_lpEditItem; }

inline const cEdBlock& DefaultOf(const cEdBlock*) { return PrjOption.m_DefaultBlock; }
inline const cEdChara& DefaultOf(const cEdChara*) { return PrjOption.m_DefaultChara; }
inline const cEdItem&  DefaultOf(const cEdItem*)  { return PrjOption.m_DefaultItem; }

inline EditorWindow SheetOf(int kind)
{
    static const EditorWindow SHEETS[PALETTE_KIND_COUNT] = { EW_BLOCK_SHEET, EW_CHARA_SHEET, EW_ITEM_SHEET };
    return SHEETS[kind];
}

inline void DrawRecord(cDibSurface& s, int x, int y, const cEdBlock& r, int bHalf) { DrawBlockData(s, x, y, r, bHalf); }
inline void DrawRecord(cDibSurface& s, int x, int y, const cEdChara& r, int bHalf) { DrawCharaData(s, x, y, r, bHalf); }
inline void DrawRecord(cDibSurface& s, int x, int y, const cEdItem& r, int bHalf)  { DrawItemData(s, x, y, r, bHalf); }

// The palette number of a palette window: PALETTE_STAGE or PALETTE_COMMON.
inline int PaletteNumberOf(int bStage) { return bStage ? PALETTE_STAGE : PALETTE_COMMON; }

// The stage's records of a kind that take values from a parent, in their file layout: what a
// resolve can change.
inline std::vector<uint8_t> InheritingRecordBytes(int kind)
{
    return WriteDataBytes([kind](cDataStream& stream) {
        ForKind(kind, [&](auto* tag) {
            using namespace palette_edit_detail;
            for (auto* lpList : { &StagePalette(Stage, tag), &StageGrid(Stage, tag) })
                for (auto& record : *lpList)
                    if (record.m_nParentPalette != PALETTE_NONE) record.Write(stream);
        });
    });
}

// Re-resolves one kind in the stage after its parents changed: from the common palette the whole
// chain, from the stage palette the placed records. The game plays the values a stage file holds,
// so a stage whose records took new values from the common palette is marked changed.
inline void ResolveKind(int kind, int palette)
{
    std::vector<uint8_t> before;
    if (palette == PALETTE_COMMON && StageEdit.m_bStageOpen) before = InheritingRecordBytes(kind);
    switch (kind) {
    case KIND_BLOCK: palette == PALETTE_COMMON ? Stage.ApplyInheritBlocks() : Stage.ApplyStageInheritBlocks(); break;
    case KIND_CHARA: palette == PALETTE_COMMON ? Stage.ApplyInheritCharas() : Stage.ApplyStageInheritCharas(); break;
    case KIND_ITEM:  palette == PALETTE_COMMON ? Stage.ApplyInheritItems() : Stage.ApplyStageInheritItems(); break;
    }
    if (palette == PALETTE_COMMON && StageEdit.m_bStageOpen && InheritingRecordBytes(kind) != before)
        StageEdit.m_bStageChanged = 1;
}
