// The item-effect command palette and the table of the item effects' buttons and dialogs.
#include "editor/flow/ItemCommandPalette.h"
#include "editor/flow/CommandDlgIds.h"
#include "editor/palette/EntrySheet.h"
#include "model/CommandTable.h"
#include <array>

namespace {

std::array<cCommandPickRow, COMMAND_PICK_ROWS> MakeItemRows()
{
    std::array<cCommandPickRow, COMMAND_PICK_ROWS> rows{};
    for (int kind = 0; kind < COMMAND_PICK_ROWS; ++kind) {
        const cCommandPickRow& shared = CommandPickTable[ItemKindToCharaKind(kind)];
        rows[kind] = { CommandPickTable[kind].wButton, shared.wTemplate, shared.lpMake };
    }
    rows[ITEM_CMD_CHANGE_FLOW].wTemplate = IDD_CMD_CHANGE_FLOW;
    rows[ITEM_CMD_CHANGE_FLOW].lpMake = MakeChangeFlowCmdDlg;
    return rows;
}

} // namespace

const cCommandPickRow* ItemCommandPickRows()
{
    static const std::array<cCommandPickRow, COMMAND_PICK_ROWS> rows = MakeItemRows();
    return rows.data();
}

cItemCommandPalette* cItemCommandPalette::s_lpOpen = nullptr;

cItemCommandPalette::cItemCommandPalette(WORD wTemplate, cWindow* lpParent, DWORD dwHostKind,
                                         cCommandEditCtx* lpContext, cWindowList* lpWindows,
                                         cCtrlListBase* lpOwnerList, int nItemMode)
    : cCommandPickerBase(wTemplate, lpParent, dwHostKind, lpContext, lpWindows, lpOwnerList, nItemMode,
                         COMMAND_SET_ITEM, ItemCommandPickRows())
{
    s_lpOpen = this;
}

cItemCommandPalette::~cItemCommandPalette()
{
    if (s_lpOpen == this) s_lpOpen = nullptr;
}

// The effects are edited into the item sheet's list: without the sheet nothing opens, and the
// palette ends as cancelled so that a command just inserted goes again.
int cItemCommandPalette::RunKindDlg(const cCommandPickRow& row)
{
    if (!OpenItemSheet) return 0;
    return cCommandPickerBase::RunKindDlg(row);
}

int EditItemCommandRow(cCtrlList<cEdCommand>& list, cEdCommand& command, int bNew)
{
    cCommandEditCtx context;
    context.m_lpCommand = &command;
    context.m_bNew = bNew;
    cItemCommandPalette* lpPalette = nullptr;
    return list.EditItem(lpPalette, IDD_ITEM_CMD_PALETTE, &context, &g_WindowList, 0, 1, nullptr);
}
