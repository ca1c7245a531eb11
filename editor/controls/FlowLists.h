// The record lists of the palette-entry and flow editors: the conditions of a palette entry, and
// on the flow page the flows with the conditions, key conditions and commands of the current
// flow, and the effect commands of an item. Each kind has its count range, its keys and popup
// menu and its own program-wide clipboard: records cut or copied in one list can be pasted in a
// list of the same kind in a dialog opened later, but conditions never pass between a palette
// page and the flow page, nor commands between the flow page and the item page.
//
// On the flow page the flow list edits a working copy of the flows with the page's current flow
// as its buffer; the three inner lists edit the vectors inside that buffer in place. After a
// change made through an inner list the page calls the flow list's Apply, which writes the
// buffer back into the current flow and shows its row again.
#pragma once
#include "editor/controls/List.h"

enum FlowListKind {
    FLOWLIST_PALETTE_CONDITIONS,    // list box 1044 of the block, character and item pages
    FLOWLIST_FLOWS,                 // list box 1082 of the flow page
    FLOWLIST_FLOW_CONDITIONS,       // list box 1086
    FLOWLIST_KEY_CONDITIONS,        // list box 1094
    FLOWLIST_FLOW_COMMANDS,         // list box 1095
    FLOWLIST_ITEM_COMMANDS,         // list box 1095 of the item's second page
    FLOWLIST_KINDS
};

struct cFlowListKind {
    int         nMinCount, nMaxCount;
    int         bNumbering;
    int         nType;              // the list type of the keys and menu (1 to 4)
    int         nAccelTable;
    WORD        wMenu;
    int         bListInserts;       // the list inserts itself; else "新規挿入" is the dialog's
    const char* lpClipboard;
};

const cFlowListKind& GetFlowListKind(FlowListKind kind);

// The command of the popup menu's "新規挿入" that the dialog handles (insert and open the item
// editor), 0 when the list inserts itself.
WORD FlowListInsertCommand(FlowListKind kind);

// In the dialog's constructor: the list of a kind with its records (mode records, multiple
// selection, the trailing row, a selection always made).
template<class T>
cgList<T>& BindFlowList(cDlg& dlg, cgList<T>& group, FlowListKind kind, WORD wListId,
                        cVector<typename cCtrlList<T>::Record>* lpSource, cVector<typename cCtrlList<T>::Record>* lpWorking,
                        typename cCtrlList<T>::Record* lpBuffer, typename cCtrlList<T>::RowTextFn lpRowText)
{
    const cFlowListKind& k = GetFlowListKind(kind);
    dlg.BindList(group, wListId, lpSource, lpWorking, lpBuffer, 1, lpRowText, k.bNumbering, k.nMinCount, k.nMaxCount,
                 0, 1, 0);
    group.m_Ctrl.SetClipboardName(k.lpClipboard);
    return group;
}

// In the dialog's initialisation, after its controls are attached: the keys and popup menu.
void SetFlowListKeys(cCtrlListBase& list, FlowListKind kind);
