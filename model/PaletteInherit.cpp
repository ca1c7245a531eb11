// The copy tables of the three entry kinds and the resolution of one record.
#include "model/PaletteInherit.h"
#include <algorithm>

// Copies parameter groups from a parent palette entry into a child record. Each kind has a table
// of small copy functions, and a function's position in its table is the number of the inherit
// flag that switches it on. ApplyInheritFrom pairs a record with the table of its kind, and
// Resolve finds the parent, checks the reference and runs the functions whose flags are set. The
// copies overwrite the child's own values, so a cleared flag later does not bring them back.
// Fields that only make sense together share one function and therefore one flag.
const BlockInheritCopy BlockInheritTable[BLOCK_INHERIT_COUNT] = {
    [](cEdBlock& c, const cEdBlock& p) { c.m_strName = p.m_strName; },                 // ブロック名
    [](cEdBlock& c, const cEdBlock& p) {                                               // 出現条件
        // The combine mode and the latch go with the list they apply to; the parent's conditions
        // under the child's mode could give a different result.
        c.m_vCondition = p.m_vCondition;
        c.m_nCondMode = p.m_nCondMode;
        c.m_bCondLatch = p.m_bCondLatch;
    },
    [](cEdBlock& c, const cEdBlock& p) {                                               // グラフィック
        // A picture number counts within the sheet its kind selects, so the number without the
        // kind would show another picture. A parent graphic of 0 also counts: ApplyInheritPass and
        // MapPlacedRefs skip a record whose graphic is 0.
        c.m_nGraphicKind = p.m_nGraphicKind;
        c.m_nGraphic = p.m_nGraphic;
        c.m_nFrame = p.m_nFrame;
    },
    [](cEdBlock& c, const cEdBlock& p) { c.m_bFront = p.m_bFront; },                   // キャラより手前に表示
    [](cEdBlock& c, const cEdBlock& p) { c.m_bTransparent = p.m_bTransparent; },       // 透明
    [](cEdBlock& c, const cEdBlock& p) {                                               // マーク
        // The cell travels with the symbol, so the child cannot end up with one record's symbol
        // and the other's cell.
        c.m_nSymbol = p.m_nSymbol;
        c.m_nSymbolCell = p.m_nSymbolCell;
    },
    [](cEdBlock& c, const cEdBlock& p) { c.m_nBlockType = p.m_nBlockType; },           // ブロックタイプ
    [](cEdBlock& c, const cEdBlock& p) { c.m_nIgnoreSide = p.m_nIgnoreSide; },         // 無効勢力
    [](cEdBlock& c, const cEdBlock& p) {                                               // アクション
        // One flag covers the action and its X value; a child cannot take the action and keep its
        // own X.
        c.m_nAction = p.m_nAction;
        c.m_nActionX = p.m_nActionX;
    },
    [](cEdBlock& c, const cEdBlock& p) {                                               // 取得アイテム
        // The index is a position in the list the palette names. Copying one without the other
        // would point at an unrelated item.
        c.m_nItemPalette = p.m_nItemPalette;
        c.m_nItemIndex = p.m_nItemIndex;
    },
    [](cEdBlock& c, const cEdBlock& p) { c.m_bNoSummonChange = p.m_bNoSummonChange; }, // ブロック召喚を無効化
};

// The numbers beside the rows are flag numbers that saved flag lists and the tables of
// PrjOption.cpp also use. Putting a row in the middle shifts every later group, so flag lists
// already saved need the same shift (cPrjOption::InsertGroup does it for the project options). A
// row too few would still compile and leave a null pointer at the end, which Resolve would call
// when that flag is set.
const CharaInheritCopy CharaInheritTable[CHARA_INHERIT_COUNT] = {
    [](cEdChara& c, const cEdChara& p) { c.m_strName = p.m_strName; },                 // 0 name
    [](cEdChara& c, const cEdChara& p) {                                               // 1 control
        // The player number is copied whatever the control value is, so both fields match the
        // parent afterwards.
        c.m_nControl = p.m_nControl;
        c.m_nPlayerNo = p.m_nPlayerNo;
    },
    [](cEdChara& c, const cEdChara& p) { c.m_nSide = p.m_nSide; },                     // 2 force
    [](cEdChara& c, const cEdChara& p) { c.m_nId = p.m_nId; },                         // 3 character id
    [](cEdChara& c, const cEdChara& p) {                                               // 4 conditions
        c.m_vCondition = p.m_vCondition;
        c.m_nCondMode = p.m_nCondMode;
        c.m_bCondLatch = p.m_bCondLatch;
    },
    [](cEdChara& c, const cEdChara& p) { c.m_bFaceRight = p.m_bFaceRight; },           // 5 facing right
    [](cEdChara& c, const cEdChara& p) { c.m_nClones = p.m_nClones; },                 // 6 clones
    [](cEdChara& c, const cEdChara& p) {                                               // 7 offset x
        // The base offset, the step per clone and the flip share one flag, while the clone count
        // itself is group 6: a child may keep its own count and still take the parent's spacing.
        c.m_nOffsetX = p.m_nOffsetX;
        c.m_nOffsetXPerClone = p.m_nOffsetXPerClone;
        c.m_bFlipOffsetX = p.m_bFlipOffsetX;
    },
    [](cEdChara& c, const cEdChara& p) {                                               // 8 offset y
        c.m_nOffsetY = p.m_nOffsetY;
        c.m_nOffsetYPerClone = p.m_nOffsetYPerClone;
        c.m_bFlipOffsetY = p.m_bFlipOffsetY;
    },
    [](cEdChara& c, const cEdChara& p) {                                               // 9 graphic
        // Characters carry a graphic offset here where blocks and items carry a frame; the anime
        // set is separate, under flag 10.
        c.m_nGraphicKind = p.m_nGraphicKind;
        c.m_nGraphic = p.m_nGraphic;
        c.m_nGraphicOffset = p.m_nGraphicOffset;
    },
    [](cEdChara& c, const cEdChara& p) { c.m_nAnimeSet = p.m_nAnimeSet; },             // 10 anime set
    [](cEdChara& c, const cEdChara& p) { c.m_nZ = p.m_nZ; },                           // 11 z
    [](cEdChara& c, const cEdChara& p) { c.m_bTransparent = p.m_bTransparent; },       // 12 transparent
    [](cEdChara& c, const cEdChara& p) {                                               // 13 start effect
        // The loop flag belongs to the start effect only; the death effect below has no such
        // field.
        c.m_nStartEffect = p.m_nStartEffect;
        c.m_nStartEffectMode = p.m_nStartEffectMode;
        c.m_bStartEffectLoop = p.m_bStartEffectLoop;
    },
    [](cEdChara& c, const cEdChara& p) {                                               // 14 death effect
        c.m_nDeathEffect = p.m_nDeathEffect;
        c.m_nDeathEffectMode = p.m_nDeathEffectMode;
    },
    [](cEdChara& c, const cEdChara& p) {                                               // 15 icon
        c.m_nSymbol = p.m_nSymbol;
        c.m_nSymbolCell = p.m_nSymbolCell;
    },
    [](cEdChara& c, const cEdChara& p) { c.m_bFixDir = p.m_bFixDir; },                 // 16 fixed direction
    [](cEdChara& c, const cEdChara& p) { c.m_nFly = p.m_nFly; },                       // 17 flight
    [](cEdChara& c, const cEdChara& p) {                                               // 18 invincible
        c.m_nInvincible = p.m_nInvincible;
        c.m_nInvincibleEffect = p.m_nInvincibleEffect;
    },
    [](cEdChara& c, const cEdChara& p) { c.m_nBlock = p.m_nBlock; },                   // 19 block
    [](cEdChara& c, const cEdChara& p) { c.m_nGiant = p.m_nGiant; },                   // 20 giant
    [](cEdChara& c, const cEdChara& p) { c.m_bAutoScrollSync = p.m_bAutoScrollSync; }, // 21 scroll sync
    [](cEdChara& c, const cEdChara& p) {                                               // 22 view
        c.m_nSight = p.m_nSight;
        c.m_nSightRange = p.m_nSightRange;
    },
    [](cEdChara& c, const cEdChara& p) { c.m_nHP = p.m_nHP; },                         // 23 hp
    [](cEdChara& c, const cEdChara& p) { c.m_nSP = p.m_nSP; },                         // 24 sp
    [](cEdChara& c, const cEdChara& p) { c.m_nBodyHitArea = p.m_nBodyHitArea; },       // 25 body hit area
    [](cEdChara& c, const cEdChara& p) { c.m_nBodyPower = p.m_nBodyPower; },           // 26 body power
    [](cEdChara& c, const cEdChara& p) { c.m_nBodyImpact = p.m_nBodyImpact; },         // 27 body impact
    [](cEdChara& c, const cEdChara& p) { c.m_nBodyEffect = p.m_nBodyEffect; },         // 28 body effect
    [](cEdChara& c, const cEdChara& p) { c.m_nDefence = p.m_nDefence; },               // 29 defence
    [](cEdChara& c, const cEdChara& p) { c.m_nImpactResist = p.m_nImpactResist; },     // 30 impact resistance
    [](cEdChara& c, const cEdChara& p) { c.m_nBrake = p.m_nBrake; },                   // 31 stopping
    [](cEdChara& c, const cEdChara& p) {                                               // 32 action area
        // Range and mode are taken as a pair, so the range is not used under a mode it was not set
        // for.
        c.m_nActRange = p.m_nActRange;
        c.m_nActMode = p.m_nActMode;
    },
    [](cEdChara& c, const cEdChara& p) {                                               // 33 group
        // The group number and its on/off flag move together. PrjOption.cpp lists this group, 33,
        // among those a placed character does not inherit by default.
        c.m_nGroup = p.m_nGroup;
        c.m_bGroup = p.m_bGroup;
    },
    [](cEdChara& c, const cEdChara& p) { c.m_nScore = p.m_nScore; },                   // 34 score
    [](cEdChara& c, const cEdChara& p) { c.m_bTakeItem = p.m_bTakeItem; },             // 35 holds item
    [](cEdChara& c, const cEdChara& p) {                                               // 36 flows
        c.m_vFlow = p.m_vFlow;
        // Keeps at least one flow in a child that inherits this group: a parent with no flows
        // gives the child one default flow, a parent with three gives it three.
        if (c.m_vFlow.empty()) c.m_vFlow.resize(1);
    },
};

// Same rule as for the other tables: the row number is the flag number. Flag 1, the conditions, is
// the one PrjOption.cpp leaves off for placed items, and flag 7, the icon, is the one it inserts
// into older flag lists.
const ItemInheritCopy ItemInheritTable[ITEM_INHERIT_COUNT] = {
    [](cEdItem& c, const cEdItem& p) { c.m_strName = p.m_strName; },                   // 0 name
    [](cEdItem& c, const cEdItem& p) {                                                 // 1 conditions
        c.m_vCondition = p.m_vCondition;
        c.m_nCondMode = p.m_nCondMode;
        c.m_bCondLatch = p.m_bCondLatch;
    },
    [](cEdItem& c, const cEdItem& p) { c.m_nOffsetX = p.m_nOffsetX; },                 // 2 offset x
    [](cEdItem& c, const cEdItem& p) { c.m_nOffsetY = p.m_nOffsetY; },                 // 3 offset y
    [](cEdItem& c, const cEdItem& p) {                                                 // 4 graphic
        // Kind, number and frame select one picture together, as in the block table.
        c.m_nGraphicKind = p.m_nGraphicKind;
        c.m_nGraphic = p.m_nGraphic;
        c.m_nFrame = p.m_nFrame;
    },
    [](cEdItem& c, const cEdItem& p) { c.m_nZ = p.m_nZ; },                             // 5 z
    [](cEdItem& c, const cEdItem& p) { c.m_bTransparent = p.m_bTransparent; },         // 6 transparent
    [](cEdItem& c, const cEdItem& p) {                                                 // 7 icon
        c.m_nSymbol = p.m_nSymbol;
        c.m_nSymbolCell = p.m_nSymbolCell;
    },
    [](cEdItem& c, const cEdItem& p) { c.m_nSize = p.m_nSize; },                       // 8 giant
    [](cEdItem& c, const cEdItem& p) { c.m_nGetType = p.m_nGetType; },                 // 9 take mode
    [](cEdItem& c, const cEdItem& p) { c.m_bShowOverHead = p.m_bShowOverHead; },       // 10 show over head
    [](cEdItem& c, const cEdItem& p) { c.m_nSound = p.m_nSound; },                     // 11 sound
    [](cEdItem& c, const cEdItem& p) { c.m_vCommand = p.m_vCommand; },                 // 12 effects
};

namespace {

// The one resolution step shared by the three kinds.
template<class T, class Copy, size_t N>
void Resolve(T& record, const Copy (&table)[N])
{
    if (record.m_nParentNo == 0) return;
    // Also stops a record whose parent palette was dropped further down, even though its index is
    // still set.
    if (record.m_nParentPalette != PALETTE_COMMON && record.m_nParentPalette != PALETTE_STAGE) return;
    cVector<T>* lpList = GetPaletteList<T>(record.m_nParentPalette);
    // The reference is left as it is, so the record can still resolve once the palette is
    // registered.
    if (!lpList) return;
    // The unsigned casts let one comparison catch both ends: with five entries, index 4 passes, 5
    // fails, and -1 becomes 4294967295 and fails too.
    if ((uint32_t)record.m_nParentNo >= (uint32_t)lpList->size()) {
        // Only the palette is cleared here, unlike DropParentOutsidePalette, which also zeroes the
        // index.
        record.m_nParentPalette = PALETTE_NONE;
        return;
    }
    // The reference points into the list itself; it stays valid because the copy functions change
    // fields of the record and never the size of the list.
    const T& parent = (*lpList)[record.m_nParentNo];
    // The flag list may differ in length from the table. With 30 flags on a character, groups 30
    // and up keep the child's own values; flags beyond the table are ignored.
    size_t groups = std::min(N, record.m_bbInherit.size());
    for (size_t i = 0; i < groups; ++i)
        if (record.m_bbInherit[i]) table[i](record, parent);
}

} // namespace

// The table's length is deduced from the array, and the copy functions accept only their own
// record type, so pairing a record with the wrong table does not compile.
void ApplyInheritFrom(cEdBlock& block) { Resolve(block, BlockInheritTable); }
void ApplyInheritFrom(cEdChara& chara) { Resolve(chara, CharaInheritTable); }
void ApplyInheritFrom(cEdItem& item)   { Resolve(item, ItemInheritTable); }
