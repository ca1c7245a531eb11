// The item-effect command palette "コマンド": the picker of an item's effect commands, opened by the
// effect list of the item sheet's second page. Its kind 1 is the item's own flow change; kinds 2 to
// 21 open the dialogs of character kinds 17 to 36 (ステージクリア to コードの実行) behind the same
// buttons as the character picker's rows of those names.
#pragma once
#include "editor/flow/CommandPicker.h"

class cItemCommandPalette final : public cCommandPickerBase {
public:
    cItemCommandPalette(WORD wTemplate, cWindow* lpParent, DWORD dwHostKind, cCommandEditCtx* lpContext,
                        cWindowList* lpWindows, cCtrlListBase* lpOwnerList, int nItemMode);
    ~cItemCommandPalette() override;

    // While it lives, the conditions edited (in a flow change's flows) belong to the character
    // that takes the item.
    static bool IsOpen()                { return s_lpOpen != nullptr; }

protected:
    int RunKindDlg(const cCommandPickRow& row) override;

private:
    static cItemCommandPalette* s_lpOpen;
};

// The item effects' rows, kinds 0 .. 45.
const cCommandPickRow* ItemCommandPickRows();

// Opens the palette on the current command of an item's effect list (new: just inserted there);
// nonzero after OK. The list takes a cancelled new command out itself.
int EditItemCommandRow(cCtrlList<cEdCommand>& list, cEdCommand& command, int bNew);
