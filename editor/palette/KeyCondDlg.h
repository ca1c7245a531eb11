// The key condition dialog "キー条件" (dialog 204): which of the 19 keys and key groups a flow's key
// condition tests, pressed or released, how they combine and how long they must be held; and the
// row text of a key condition in the flow page's list.
#pragma once
#include "core/ui/RecordDlg.h"
#include "editor/controls/Combo.h"
#include "editor/controls/EditVal.h"
#include "editor/controls/List.h"
#include "model/EdFlow.h"

// What the key condition list hands the dialog: the key condition (edited in place in the list)
// and whether the list has just inserted it.
struct KeyCondEditContext {
    cEdKeyCond* m_lpKeyCond = nullptr;
    int         m_bNew = 0;
};

class cKeyCondDlg final : public cRecordDlg {
public:
    cKeyCondDlg(WORD wTemplate, cWindow* lpParent, DWORD dwHostKind, KeyCondEditContext* lpContext,
                cWindowList* lpWindows, cCtrlListBase* lpOwnerList, int nItemMode);

private:
    // The upper press time starts at the lower; "1～∞" disables both.
    void OnDataChange() override;
    void StoreRecord() override         { *m_cContext.m_lpKeyCond = m_cKeyCond; }

    KeyCondEditContext              m_cContext;
    cEdKeyCond                      m_cKeyCond;
    cVector<cgEditVal<int16_t>>     m_vTime;
    cVector<cgCheck<uint8_t>>       m_vCheck;
    cVector<cgCombo<uint8_t>>       m_vCombo;
};

// The combo box of each key state, in the order of the states.
extern const WORD KeyStateCtrlIds[KEY_STATE_COUNT];
// The short names of the keys in a key condition's row text.
extern const ChoiceList KeyStateLabels;

// "%d～%d ： " (or "1～∞ ： ") and the pressed keys joined by the sign of the combine mode.
void FormatKeyCondRow(std::string& text, int nIndex, cEdKeyCond* lpKeyCond);
