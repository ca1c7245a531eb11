// The kinds of the palette-entry and flow editors' record lists.
#include "editor/controls/FlowLists.h"

namespace {

// Looks up, by list kind, the limits, keys, menu and clipboard name of a record list; the kind
// itself is the row index, so the rows must stay in the order of FlowListKind.
const cFlowListKind KINDS[FLOWLIST_KINDS] = {
    { 0, 99, 0, 1, IDA_LIST1_INSERT, IDR_LIST1_INSERT_MENU, 0, "Vornelda palette conditions" },
    { 1, 999, 1, 1, IDA_LIST1_INSERT, IDR_LIST1_INSERT_MENU, 1, "Vornelda flows" },
    { 0, 99, 0, 2, IDA_LIST2_INSERT, IDR_LIST2_INSERT_MENU, 0, "Vornelda flow conditions" },
    { 0, 99, 0, 3, IDA_LIST3_INSERT, IDR_LIST3_INSERT_MENU, 0, "Vornelda key conditions" },
    { 0, 999, 0, 4, IDA_LIST4_INSERT, IDR_LIST4_INSERT_MENU, 0, "Vornelda flow commands" },
    { 0, 999, 0, 1, IDA_LIST1_INSERT, IDR_LIST1_INSERT_MENU, 0, "Vornelda item commands" },
};

const WORD INSERT_MENU_IDS[5] = { 0, IDM_LIST1_INSERT, IDM_LIST2_INSERT, IDM_LIST3_INSERT, IDM_LIST4_INSERT };

} // namespace

const cFlowListKind& GetFlowListKind(FlowListKind kind) { return KINDS[kind]; }

WORD FlowListInsertCommand(FlowListKind kind)
{
    const cFlowListKind& k = KINDS[kind];
    return k.bListInserts ? 0 : INSERT_MENU_IDS[k.nType];
}

void SetFlowListKeys(cCtrlListBase& list, FlowListKind kind)
{
    const cFlowListKind& k = KINDS[kind];
    list.SetAccelMenu(k.nAccelTable, k.wMenu, 1, k.nType);
    // Must follow SetAccelMenu, which copies whole id sets over the list's own. With its insert
    // ids at zero the list leaves that command to the dialog.
    if (!k.bListInserts) list.DropOperation(LIST_INSERT);
}
