// The block, character and item sheets ("ブロックデータ", "キャラデータ", "アイテムデータ"), how the
// stage editor opens them, which one is open, and what the flow editors plug into them.
//
// An opener sets g_nEditTarget and the kind's edited record (StageEdit.m_lpEditBlock, ...; for a
// palette entry also StageEdit.m_nSelIndex), disables the other windows and opens the sheet
// through the editor's window table (EW_BLOCK_SHEET, EW_CHARA_SHEET, EW_ITEM_SHEET). When the
// user closes it the sheet tells the stage window (OnBlockSheetClosed, ...).
#pragma once
#include "editor/shared/AppState.h"
#include "editor/shared/PaletteKinds.h"
#include "editor/shared/StageWndLink.h"
#include "editor/palette/EntryPage.h"
#include "model/EditorGlobals.h"
#include <string>

// What each record kind's sheet works on.
template<>
struct EntryTraits<cEdBlock> {
    static const int nKind = KIND_BLOCK, nLayer = LAYER_BLOCK;
    static cEdBlock*& Edited()              { return EditedOf((cEdBlock*)nullptr); }
    static cVector<cEdBlock>& StageList()   { return Stage.m_vPalBlock; }
    static cVector<cEdBlock>& CommonList()  { return CommonPalette.m_vBlock; }
    static int32_t* RememberedPage()        { return &EditConfig.m_nBlockSheetPage; }
    static void Closed()                    { if (g_lpStageWnd) g_lpStageWnd->OnBlockSheetClosed(); }
};

template<>
struct EntryTraits<cEdChara> {
    static const int nKind = KIND_CHARA, nLayer = LAYER_CHARA;
    static cEdChara*& Edited()              { return EditedOf((cEdChara*)nullptr); }
    static cVector<cEdChara>& StageList()   { return Stage.m_vPalChara; }
    static cVector<cEdChara>& CommonList()  { return CommonPalette.m_vChara; }
    static int32_t* RememberedPage()        { return &EditConfig.m_nCharaSheetPage; }
    static void Closed()                    { if (g_lpStageWnd) g_lpStageWnd->OnCharaSheetClosed(); }
};

template<>
struct EntryTraits<cEdItem> {
    static const int nKind = KIND_ITEM, nLayer = LAYER_ITEM;
    static cEdItem*& Edited()               { return EditedOf((cEdItem*)nullptr); }
    static cVector<cEdItem>& StageList()    { return Stage.m_vPalItem; }
    static cVector<cEdItem>& CommonList()   { return CommonPalette.m_vItem; }
    static int32_t* RememberedPage()        { return &EditConfig.m_nItemSheetPage; }
    static void Closed()                    { if (g_lpStageWnd) g_lpStageWnd->OnItemSheetClosed(); }
};

// The list of palette 1 (common) or 2 (stage) of a kind; null for any other number.
template<class T>
cVector<T>* PaletteListOf(int nPalette)
{
    if (nPalette == PALETTE_COMMON) return &EntryTraits<T>::CommonList();
    if (nPalette == PALETTE_STAGE) return &EntryTraits<T>::StageList();
    return nullptr;
}

// The sheet of record type T: every page edits a copy of one T.
template<class T>
class cEntrySheet : public cEntrySheetBase {
public:
    cEntrySheet(cWindow* lpOwner, const char* lpTitle)
        : cEntrySheetBase(lpOwner, lpTitle, EntryTraits<T>::RememberedPage())
    {
    }
    cEntryPage<T>* PageOf(int nIndex)   { return static_cast<cEntryPage<T>*>(Page(nIndex)); }
    void SyncPages(int nFrom) override
    {
        for (int i = 0; i < GetPageCount(); ++i)
            if (i != nFrom) PageOf(i)->Load(&PageOf(nFrom)->Work());
    }
};

class cBlockSheet final : public cEntrySheet<cEdBlock> {
public:
    explicit cBlockSheet(cWindow* lpOwner);
};

class cCharaSheet final : public cEntrySheet<cEdChara> {
public:
    explicit cCharaSheet(cWindow* lpOwner);
};

class cItemSheet final : public cEntrySheet<cEdItem> {
public:
    explicit cItemSheet(cWindow* lpOwner);
};

// The open sheets (at most one at a time); null when none of the kind is open.
extern cBlockSheet* OpenBlockSheet;
extern cCharaSheet* OpenCharaSheet;
extern cItemSheet*  OpenItemSheet;

enum SheetKind { SHEET_NONE = -1, SHEET_BLOCK, SHEET_CHARA, SHEET_ITEM };
int OpenSheetKind();
// The item sheet shows its effect commands with the item-effect command palette open: the
// conditions edited then belong to the character that takes the item.
bool ItemEffectsEdited();

// Opens the sheet of a kind (KIND_BLOCK, ...) over the edited record of g_nEditTarget, owned by
// the window given; nonzero once the sheet window exists.
int OpenEntrySheet(int nKind, cWindow* lpOwner);
void CloseEntrySheet(int nKind);
// Enters the three sheets into the editor's table of windows.
void RegisterEntrySheets();

// What the flow editors give the entry sheets. Until they are given, the character sheet's fourth
// tab carries the flows along unchanged and an item's effect list shows the commands' names.
struct cFlowEditorHooks {
    // The character sheet's flow page (tab 4), browsing the list copy of page 1.
    cEntryPage<cEdChara>* (*CreateFlowPage)(cEntrySheetBase* lpSheet, int nIndex, cVector<cEdChara>* lpList) = nullptr;
    // Opens the item-effect command palette on the current command of an item's effect list (new:
    // just inserted there); nonzero after OK.
    int (*EditItemCommand)(cCtrlList<cEdCommand>& list, cEdCommand& command, int bNew) = nullptr;
    // The row text of an item effect command.
    void (*FormatItemCommand)(std::string& text, const cEdCommand& command) = nullptr;
    // Whether the item-effect command palette of the item sheet is open.
    bool (*ItemPaletteOpen)() = nullptr;
};
extern cFlowEditorHooks FlowEditorHooks;
