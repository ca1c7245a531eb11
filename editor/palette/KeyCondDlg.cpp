// The key condition dialog and the key condition row text.
#include "editor/palette/KeyCondDlg.h"
#include "editor/controls/BoundCtrls.h"
#include "editor/palette/PaletteIds.h"
#include "model/FlowChoices.h"

// Edits a key condition in a dialog and writes its one-line text for the list. A key's position in
// this table is also its index in KeyStateLabels and in m_vKeyState, so the three must keep the
// same order. The dialog works on a copy, which StoreRecord writes back through the context's
// pointer, so the record in the list has to stay in place while the dialog is open.
const WORD KeyStateCtrlIds[KEY_STATE_COUNT] = {
    1089, 1091, 1092, 1093, 1094, 1095, 1096, 1097, 1098, 1107,     // direction keys
    1090, 1099, 1100, 1101, 1102, 1103, 1104, 1105, 1106,           // action keys
};

const ChoiceList KeyStateLabels = { "方n", "←", "→", "↑", "↓", "←↑", "←↓", "→↑", "→↓", "方向",
                                    "アn", "Z", "X", "C", "V", "A", "S", "D", "F" };

namespace {

// The sign between the pressed keys of a row, by combine mode ("･" is the half-width middle dot).
const ChoiceList KeyModeSigns = { "+", "･", "/" };

const int16_t PRESS_TIME_MIN = 1, PRESS_TIME_MAX = 999;

} // namespace

cKeyCondDlg::cKeyCondDlg(WORD wTemplate, cWindow* lpParent, DWORD dwHostKind, KeyCondEditContext* lpContext,
                         cWindowList* lpWindows, cCtrlListBase* lpOwnerList, int nItemMode)
    : cRecordDlg(wTemplate, lpParent, dwHostKind, lpWindows, lpOwnerList, nItemMode), m_cContext(*lpContext),
      m_cKeyCond(*lpContext->m_lpKeyCond)
{
    // Comes before the binding below, which takes the address of each element; resizing later
    // could leave the combos pointing at freed storage.
    m_cKeyCond.m_vKeyState.resize(KEY_STATE_COUNT);
    // OnDataChange finds these by position: time 0 is the lower, time 1 the upper, and check 1 is
    // the "any time" box.
    Bind(m_vTime, IDC_KEY_TIME_MIN, &m_cKeyCond.m_nTimeMin, PRESS_TIME_MIN, PRESS_TIME_MAX, IDC_KEY_TIME_MIN_SPIN);
    Bind(m_vTime, IDC_KEY_TIME_MAX, &m_cKeyCond.m_nTimeMax, PRESS_TIME_MIN, PRESS_TIME_MAX, IDC_KEY_TIME_MAX_SPIN);
    Bind(m_vCheck, IDC_KEY_REL_DIR, &m_cKeyCond.m_bRelDir);
    Bind(m_vCheck, IDC_KEY_TIME_ANY, &m_cKeyCond.m_bTimeAny);
    for (int key = 0; key < KEY_STATE_COUNT; ++key)
        Bind(m_vCombo, KeyStateCtrlIds[key], &m_cKeyCond.m_vKeyState[(size_t)key], &KeyStateNames, 0);
    Bind(m_vCombo, IDC_KEY_MODE, &m_cKeyCond.m_nMode, &KeyCombineNames, 0);
}

void cKeyCondDlg::OnDataChange()
{
    cCtrlEditVal<int16_t>& lower = m_vTime.At(0).m_Ctrl;
    cCtrlEditVal<int16_t>& upper = m_vTime.At(1).m_Ctrl;
    int16_t from = lower.GetValue();
    // The lower box may hold an out-of-range number while it is being typed, so it is limited
    // first: 30 gives the upper box 30 to 999, and 1200 gives it 999 to 999.
    if (from < PRESS_TIME_MIN) from = PRESS_TIME_MIN;
    if (from > PRESS_TIME_MAX) from = PRESS_TIME_MAX;
    SetShownRange(upper, from, PRESS_TIME_MAX);
    int bTimed = m_vCheck.At(1).m_Ctrl.GetCheck() != BST_CHECKED;
    EnableBound(*this, IDC_KEY_TIME_MIN, bTimed);
    EnableBound(*this, IDC_KEY_TIME_MAX, bTimed);
}

void FormatKeyCondRow(std::string& text, int, cEdKeyCond* lpKeyCond)
{
    const cEdKeyCond& k = *lpKeyCond;
    text = k.m_bTimeAny ? std::string("1～∞ ： ") : FormatText("%d～%d ： ", k.m_nTimeMin, k.m_nTimeMax);
    bool bAny = false;
    for (int key = 0; key < KEY_STATE_COUNT && key < k.m_vKeyState.Count(); ++key) {
        // Only keys tested as pressed appear; one tested as released leaves no trace in the row.
        if (k.m_vKeyState[(size_t)key] != KEY_STATE_PRESSED) continue;
        text += FormatText("%s %s ", KeyStateLabels.Text(key), KeyModeSigns.Text(k.m_nMode));
        bAny = true;
    }
    // Each key adds its label, the sign and a space, so "← + Z + " loses its last two bytes and
    // becomes "← + Z ". This needs signs of a single byte, and without any key it would cut into
    // the time text.
    if (bAny) text.erase(text.size() - 2);
}
