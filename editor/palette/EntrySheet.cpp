// Opening, closing and finding the entry sheets.
#include "editor/palette/EntrySheet.h"
#include "editor/shared/SettingsSheet.h"
#include "editor/palette/EntryPages.h"

// Keeps one global pointer for each kind of entry sheet and offers the sheets to the rest of the
// editor as registered windows. A null pointer means that no sheet of that kind is open. The
// callbacks set up by RegisterEntrySheets lead through the open, close, handle and refresh
// functions to these pointers, so registration has to come before the sheets are asked for by
// their EW_ ids.
cBlockSheet* OpenBlockSheet;
cCharaSheet* OpenCharaSheet;
cItemSheet*  OpenItemSheet;
cFlowEditorHooks FlowEditorHooks;

cBlockSheet::cBlockSheet(cWindow* lpOwner) : cEntrySheet<cEdBlock>(lpOwner, "ブロックデータ")
{
    AddPage(new cBlockPage(this));
}

// With several sheets open, the block sheet is reported before the character sheet, and that
// before the item sheet.
int OpenSheetKind()
{
    if (OpenBlockSheet) return SHEET_BLOCK;
    if (OpenCharaSheet) return SHEET_CHARA;
    if (OpenItemSheet) return SHEET_ITEM;
    return SHEET_NONE;
}

bool ItemEffectsEdited()
{
    // Page indices start at 0, so 1 is the second tab. The hook may be unset, and the answer is
    // then false.
    return OpenItemSheet && OpenItemSheet->GetPage() == 1 && FlowEditorHooks.ItemPaletteOpen &&
           FlowEditorHooks.ItemPaletteOpen();
}

namespace {

template<class S>
HWND SheetHandle(S* lpSheet)
{
    return lpSheet ? lpSheet->GetHandle() : nullptr;
}

template<class S>
void RefreshSheetPageFor(S* lpSheet, const cWindow* lpOpener)
{
    // A sheet opened from another window is left alone.
    if (lpSheet && lpSheet->GetHandle() && lpSheet->OpenedBy(lpOpener)) lpSheet->RefreshPage();
}

} // namespace

int OpenEntrySheet(int nKind, cWindow* lpOwner)
{
    switch (nKind) {
    case KIND_BLOCK: return OpenSheetInSlot(OpenBlockSheet, lpOwner);
    case KIND_CHARA: return OpenSheetInSlot(OpenCharaSheet, lpOwner);
    case KIND_ITEM:  return OpenSheetInSlot(OpenItemSheet, lpOwner);
    }
    return 0;
}

void CloseEntrySheet(int nKind)
{
    switch (nKind) {
    // Deleting the sheet also destroys its window and its pages, through the base destructor.
    case KIND_BLOCK: SafeDelete(OpenBlockSheet); break;
    case KIND_CHARA: SafeDelete(OpenCharaSheet); break;
    case KIND_ITEM:  SafeDelete(OpenItemSheet); break;
    }
}

void RegisterEntrySheets()
{
    EditorWindowOps block, chara, item;
    block.Open = [](const WindowOpenRequest& request) { return OpenEntrySheet(KIND_BLOCK, request.lpOwner); };
    block.Close = [] { CloseEntrySheet(KIND_BLOCK); };
    // The callbacks read the global pointer when called, so one registration also serves sheets
    // opened later.
    block.Handle = [] { return SheetHandle(OpenBlockSheet); };
    block.RefreshPageFor = [](const cWindow* lpOpener) { RefreshSheetPageFor(OpenBlockSheet, lpOpener); };
    chara.Open = [](const WindowOpenRequest& request) { return OpenEntrySheet(KIND_CHARA, request.lpOwner); };
    chara.Close = [] { CloseEntrySheet(KIND_CHARA); };
    chara.Handle = [] { return SheetHandle(OpenCharaSheet); };
    chara.RefreshPageFor = [](const cWindow* lpOpener) { RefreshSheetPageFor(OpenCharaSheet, lpOpener); };
    item.Open = [](const WindowOpenRequest& request) { return OpenEntrySheet(KIND_ITEM, request.lpOwner); };
    item.Close = [] { CloseEntrySheet(KIND_ITEM); };
    item.Handle = [] { return SheetHandle(OpenItemSheet); };
    item.RefreshPageFor = [](const cWindow* lpOpener) { RefreshSheetPageFor(OpenItemSheet, lpOpener); };
    SetEditorWindow(EW_BLOCK_SHEET, block);
    SetEditorWindow(EW_CHARA_SHEET, chara);
    SetEditorWindow(EW_ITEM_SHEET, item);
}
