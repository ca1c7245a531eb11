// The graphic and animation command dialogs.
#include "editor/flow/GraphicCmdDlgs.h"
#include "editor/shared/SystemBitmaps.h"
#include "editor/controls/NameList.h"
#include "editor/flow/CommandDlgIds.h"
#include "editor/flow/CommandDlgMakers.h"
#include "editor/flow/ParamSlots.h"
#include "editor/controls/BoundCtrls.h"
#include "editor/palette/GraphicPicker.h"
#include "model/EntryChoices.h"
#include "model/ProjectGlobals.h"
#include <algorithm>

namespace {
// Edits three commands that change how a character looks: its graphic, its animation set, or an
// animation to run. Each dialog gives a new command its defaults and then binds its controls
// straight to the command's parameters, so an existing command opens with its stored values. The
// graphic dialog does more: each data change adjusts the ranges to the kind and asks for a
// repaint, which comes back as WM_DRAWITEM and draws from the controls.
enum GraphicSlot { GRAPH_KIND, GRAPH_NUMBER, GRAPH_OFFSET };
} // namespace

cChangeGraphicCmdDlg::cChangeGraphicCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context,
                                           cWindowList* lpWindows)
    : cCommandDlg(wTemplate, lpParent, context, lpWindows)
{
    // Only a new command gets these values. The number starts at 1, the lowest the edit accepts,
    // and time 0 with parallel set lets the next commands go on at once.
    if (IsNew()) {
        m_cCmd.m_nTime = 0;
        m_cCmd.m_bParallel = 1;
        Param(GRAPH_KIND) = GRAPHIC_KIND_CHARA;
        Param(GRAPH_NUMBER) = 1;
        Param(GRAPH_OFFSET) = 0;
    }
    Bind(m_vCombo32, IDC_GRAPH_KIND, &Param(GRAPH_KIND), &GraphicKindNames, 0);
    Bind(m_vEdit32, IDC_GRAPH_NUMBER, &Param(GRAPH_NUMBER), 1, GRAPHIC_MAX, IDC_GRAPH_NUMBER_SPIN);
    // These wide limits hold only until OnDataChange narrows them to the chosen kind.
    Bind(m_vEdit32, IDC_GRAPH_OFFSET, &Param(GRAPH_OFFSET), -999, 999, IDC_GRAPH_OFFSET_SPIN);
    Bind(m_vButton, IDC_GRAPH_PICK);
    BindList(m_cgPreview, IDC_GRAPH_PREVIEW, 32, 32);
}

// A character's graphic has 20 frames either way, a character bitmap 240; the character bitmaps
// are numbered up to the database's last.
void cChangeGraphicCmdDlg::OnDataChange()
{
    cCtrlEditVal<int32_t>& number = FindCtrl(m_vEdit32, IDC_GRAPH_NUMBER)->m_Ctrl;
    cCtrlEditVal<int32_t>& offset = FindCtrl(m_vEdit32, IDC_GRAPH_OFFSET)->m_Ctrl;
    int kind = Param(GRAPH_KIND);
    if (kind == GRAPHIC_KIND_CHARA || kind == GRAPHIC_KIND_BITMAP) {
        // The reach is one less than the frame count: from the first of 20 frames to the last is
        // 19 steps, in either direction.
        int reach = kind == GRAPHIC_KIND_CHARA ? 19 : 239;
        offset.Enable(1);
        SetShownRange(offset, -reach, reach);
    } else {
        // The other kinds take no offset; the edit is disabled but keeps its value.
        offset.Enable(0);
    }
    // With 50 bitmaps in the database the last number is 49. An empty list would give -1, so the
    // lower bound of 1 keeps the range from turning round.
    int last = kind == GRAPHIC_KIND_BITMAP ? std::max(1, g_Database.m_vBmpCharaExc.Count() - 1) : GRAPHIC_MAX;
    SetShownRange(number, 1, last);
    EnableBound(*this, IDC_GRAPH_PICK, kind != GRAPHIC_KIND_BITMAP);
    // The preview may have no window yet. The background is not erased, since DrawPreview clears
    // the whole surface itself.
    if (HWND hPreview = m_cgPreview.m_Ctrl.GetHandle()) InvalidateRect(hPreview, nullptr, FALSE);
}

bool cChangeGraphicCmdDlg::OnOwnCommand(WPARAM wParam)
{
    if (LOWORD(wParam) != IDC_GRAPH_PICK) return false;
    // Other notices of this button count as handled too, without opening the picker.
    if (HIWORD(wParam) != BN_CLICKED) return true;
    int16_t picked = 0;
    cCtrlEditVal<int32_t>& number = FindCtrl(m_vEdit32, IDC_GRAPH_NUMBER)->m_Ctrl;
    if (PickGraphic(&picked, FindCtrl(m_vCombo32, IDC_GRAPH_KIND)->m_Ctrl.GetCurData(), this,
                    &FindCtrl(m_vButton, IDC_GRAPH_PICK)->m_Ctrl)) {
        // SetValue changes only the edit, so CtrlToData must follow to store the number in the
        // parameter. OnDataChange then updates the ranges and the preview.
        number.SetValue(picked);
        number.CtrlToData();
        OnDataChange();
    }
    return true;
}

LRESULT cChangeGraphicCmdDlg::OnMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_DRAWITEM && wParam == IDC_GRAPH_PREVIEW) {
        // Before initialisation the controls have nothing to read, so the message is answered
        // without drawing.
        if (m_bInitialised) DrawPreview();
        return TRUE;
    }
    return cCommandDlg::OnMessage(hWnd, msg, wParam, lParam);
}

// The graphic as the controls show it, drawn as a character record would be.
void cChangeGraphicCmdDlg::DrawPreview()
{
    // A temporary record takes the values from the controls, not from the parameters, cut to the
    // record's smaller field types. Nothing of it is stored.
    cEdChara shown;
    shown.m_nGraphicKind = (uint8_t)FindCtrl(m_vCombo32, IDC_GRAPH_KIND)->m_Ctrl.GetCurData();
    shown.m_nGraphic = (int16_t)FindCtrl(m_vEdit32, IDC_GRAPH_NUMBER)->m_Ctrl.GetValue();
    shown.m_nGraphicOffset = (int16_t)FindCtrl(m_vEdit32, IDC_GRAPH_OFFSET)->m_Ctrl.GetValue();
    cCtrlPicture& picture = m_cgPreview.m_Ctrl;
    picture.Surface().Clear(RGB(0, 0, 0));
    DrawCharaData(picture.Surface(), 0, 0, shown, 0);
    picture.Present();
}

cChangeAnimeSetCmdDlg::cChangeAnimeSetCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context,
                                             cWindowList* lpWindows)
    : cCommandDlg(wTemplate, lpParent, context, lpWindows)
{
    if (IsNew()) {
        m_cCmd.m_nTime = 0;
        m_cCmd.m_bParallel = 1;
        Param(0) = 0;
    }
    // The default, the list's start argument and Bind's last argument are all 0 here, and all 1 in
    // the animation dialog below; change them together. The names are a member because the combo
    // is given their address.
    MakeDbNameList(m_vNames, g_Database.m_vAnimeSet, nullptr, 0, 3, 1);
    Bind(m_vCombo32, IDC_ANIMESET_SET, &Param(0), &m_vNames, 0);
}

cRunAnimeCmdDlg::cRunAnimeCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context,
                                 cWindowList* lpWindows)
    : cCommandDlg(wTemplate, lpParent, context, lpWindows)
{
    if (IsNew()) {
        m_cCmd.m_nTime = 0;
        m_cCmd.m_bParallel = 1;
        // Numbering starts at 1 here, so 0 would be no valid default.
        Param(0) = 1;
    }
    MakeDbNameList(m_vNames, g_Database.m_vAnime, nullptr, 1, 3, 0);
    Bind(m_vCombo32, IDC_CMD_ANIME, &Param(0), &m_vNames, 1);
}

// The macro supplies the four parameters that each maker passes on to its dialog's constructor.
COMMAND_DLG_MAKER(ChangeGraphic)
{
    return NewCommandDlg<cChangeGraphicCmdDlg>(wTemplate, lpParent, context, lpWindows);
}
COMMAND_DLG_MAKER(ChangeAnimeSet)
{
    return NewCommandDlg<cChangeAnimeSetCmdDlg>(wTemplate, lpParent, context, lpWindows);
}
COMMAND_DLG_MAKER(RunAnime) { return NewCommandDlg<cRunAnimeCmdDlg>(wTemplate, lpParent, context, lpWindows); }
