// "基本設定" of the stage settings and the background layer dialog "背景".
#include "editor/app/StageSettingsSheet.h"
#include "core/DibSurface.h"
#include "editor/shared/AppState.h"
#include "editor/shared/SoundPreview.h"
#include "editor/shared/DialogIds.h"
#include "editor/shared/InputDlg.h"
#include "editor/shared/StageEdit.h"
#include "editor/app/StageWnd.h"
#include "editor/controls/BoundCtrls.h"
#include "editor/controls/ListIds.h"
#include "editor/controls/NameList.h"
#include "model/EditorGlobals.h"
#include "model/ProjectPaths.h"
#include <algorithm>
#include <cinttypes>

namespace {

// Edits the basic stage settings and the background layers. Most controls are bound straight to
// the working settings, but the new size and the growth directions stay in members of the page
// until ApplySize resizes Stage. Edits to the size or the scroll limits refresh the hidden width
// texts, and size edits also refresh the memory estimate, which clears the undo history. The layer
// list opens cBackgroundDlg, which works on a copy of one row and puts it back into the list's
// working data on OK.
const ChoiceList ScrollTypeChoices = { "主人公の位置に合わせてスクロール", "オートスクロール" };
const ChoiceList ExpandXChoices = { "右方向へ拡張（または右を削除）", "左方向へ拡張（または左を削除）" };
const ChoiceList ExpandYChoices = { "下方向へ拡張（または下を削除）", "上方向へ拡張（または上を削除）" };

const int MAX_BG_LAYERS = 8;

// A value edit of the page: item, up-down, range and field.
struct ValueRow {
    WORD wId, wSpin;
    int  nMin, nMax;
    // A member pointer names the field without an object, so the table can be constant and the
    // constructor applies it to whichever settings it was given.
    int32_t cEdStageSettings::*lpField;
};
// The limit ranges are fixed and do not follow the stage size, so an edit can hold a column or row
// beyond the edge; UpdateHiddenWidths caps such values for its texts only.
const ValueRow ValueRows[] = {
    { 11214, 11215, 0, 492, &cEdStageSettings::m_nLeftLimit },
    { 11216, 11217, 19, 511, &cEdStageSettings::m_nRightLimit },
    { 11218, 11219, 0, 497, &cEdStageSettings::m_nTopLimit },
    { 11220, 11221, 14, 511, &cEdStageSettings::m_nBottomLimit },
    { 1256, 1257, -480, 480, &cEdStageSettings::m_nAutoSpeedX },
    { 1259, 1260, -480, 480, &cEdStageSettings::m_nAutoSpeedY },
    { 1258, 1261, 1, 999, &cEdStageSettings::m_nTimeLimit },
    { 1262, 1270, 0, 999, &cEdStageSettings::m_nWarningTime },
    { 1273, 1274, 0, 9999, &cEdStageSettings::m_nPlayerImmuneAny },
    { 1275, 1276, 1, 9999, &cEdStageSettings::m_nPlayerImmuneSame },
    { 1277, 1278, 0, 9999, &cEdStageSettings::m_nEnemyImmuneAny },
    { 1279, 1280, 1, 9999, &cEdStageSettings::m_nEnemyImmuneSame },
};

// The check box counterpart of ValueRow; a check box needs neither range nor up-down.
struct CheckRow {
    WORD wId;
    int32_t cEdStageSettings::*lpField;
};
const CheckRow CheckRows[] = {
    { 1265, &cEdStageSettings::m_bUseLeftLimit },
    { 1266, &cEdStageSettings::m_bUseRightLimit },
    { 1267, &cEdStageSettings::m_bUseTopLimit },
    { 1268, &cEdStageSettings::m_bUseBottomLimit },
    { 1269, &cEdStageSettings::m_bTimeLimit },
    { 1284, &cEdStageSettings::m_bStatusWindow },
    { 1448, &cEdStageSettings::m_bBgmLoop },
    { 1449, &cEdStageSettings::m_bBgmKeep },
    { 1285, &cEdStageSettings::m_bSkipClearWait },
    { 1271, &cEdStageSettings::m_bStockIn },
    { 1272, &cEdStageSettings::m_bStockOut },
    { 1281, &cEdStageSettings::m_bStageCaption },
    { 1288, &cEdStageSettings::m_bReadyCaption },
    { 1282, &cEdStageSettings::m_bClearCaption },
    { 1283, &cEdStageSettings::m_bGameOverCaption },
};

// Left, right, top, bottom, in this order everywhere. Check boxes and texts are found at their
// base id + k, but edits at base + 2 * k, because each up-down id lies between two edits: 11214,
// 11216, 11218, 11220.
const int SCROLL_LIMIT_COUNT = 4;

} // namespace

// Basic page -----------------------------------------------------------------------------------

cStageBasicPage::cStageBasicPage(cWindow* lpOwner, cEdStageSettings& work)
    : cSettingsPage(IDD_STAGE_BASIC, lpOwner), m_Work(work), m_nNewWidth(work.m_nWidth), m_nNewHeight(work.m_nHeight),
      m_nGrowX(EditConfig.m_nGrowX), m_nGrowY(EditConfig.m_nGrowY)
{
    // The first choice stands for no music, which agrees with PreviewBgm refusing number 0.
    m_vBgmChoices.push_back("なし");
    cVector<std::string> names;
    MakeNumberedList(names, g_Database.m_vBgm);
    for (const std::string& name : names) m_vBgmChoices.push_back(name);
    // Must come before the check boxes are bound below: they take the addresses of the elements,
    // and a later resize could move them.
    work.m_nnRanking.resize(STAGE_RANKING_ITEM_COUNT);

    BindList(m_cgLayers, IDC_SB_LAYERS, &work.m_vBgLayer, &m_vLayers, nullptr, 1, BgLayerRowText, 1, 0, MAX_BG_LAYERS, 0, 1, 0);
    // Bound to the page's own fields, so typing a size does not touch the working settings. The
    // edits accept values from 1; ApplySize raises them to the stage minimum.
    Bind(m_vValue, IDC_SB_WIDTH, &m_nNewWidth, 1, STAGE_MAX_SIZE, IDC_SB_WIDTH_SPIN, 1);
    Bind(m_vValue, IDC_SB_HEIGHT, &m_nNewHeight, 1, STAGE_MAX_SIZE, IDC_SB_HEIGHT_SPIN, 1);
    for (const ValueRow& row : ValueRows) Bind(m_vValue, row.wId, &(work.*row.lpField), row.nMin, row.nMax, row.wSpin, 1);
    Bind(m_vGravity, IDC_SB_GRAVITY, &work.m_dGravity, 0.1, 1.0, (WORD)11168, 0.1);
    Bind(m_vName, IDC_SB_NAME, &work.m_strName, 30, 1);
    Bind(m_vCombo, IDC_SB_GROW_X, &m_nGrowX, &ExpandXChoices, 0);
    Bind(m_vCombo, IDC_SB_GROW_Y, &m_nGrowY, &ExpandYChoices, 0);
    Bind(m_vCombo, (WORD)1263, &work.m_nScrollX, &ScrollTypeChoices, 0);
    Bind(m_vCombo, (WORD)1264, &work.m_nScrollY, &ScrollTypeChoices, 0);
    Bind(m_vCombo, IDC_SB_BGM, &work.m_nBgm, &m_vBgmChoices, 0);
    for (const CheckRow& row : CheckRows) Bind(m_vCheck, row.wId, &(work.*row.lpField));
    for (int i = 0; i < STAGE_RANKING_ITEM_COUNT; ++i) Bind(m_vCheck, (WORD)(IDC_SB_RANKING0 + i), &work.m_nnRanking[(size_t)i]);
    for (WORD wId : { IDC_SB_MEMORY, IDC_SB_UNDO_WARNING }) Bind(m_vText, wId);
    for (int k = 0; k < SCROLL_LIMIT_COUNT; ++k) Bind(m_vText, (WORD)(IDC_SB_HIDDEN_TEXT0 + k));
}

cStageBasicPage::~cStageBasicPage()
{
    // The pointer is handed to the list's insert and edit calls, and the page frees the dialog it
    // may hold.
    SafeDelete(m_lpLayerDlg);
}

void cStageBasicPage::InitPage()
{
    LayerList().SetAccelMenu(IDA_LIST1_INSERT, IDR_LIST1_INSERT_MENU, 1, 1);
    LayerList().SelectOnly(0, 1);
    // Both texts need this first fill because OnPageCommand ignores changes until m_bInitialised
    // is set.
    UpdateUndoEstimate();
    UpdateHiddenWidths();
}

void cStageBasicPage::UpdateEnables()
{
    for (int k = 0; k < SCROLL_LIMIT_COUNT; ++k) {
        bool on = IsChecked((WORD)(IDC_SB_LIMIT_CHECK0 + k));
        EnableId((WORD)(IDC_SB_LIMIT_EDIT0 + 2 * k), on);
        // The hidden width text appears only while its limit is in use; its contents are kept up
        // to date even when it is not shown.
        ShowWindow(GetDlgItem(m_hWnd, IDC_SB_HIDDEN_TEXT0 + k), on ? SW_SHOW : SW_HIDE);
    }
    bool timed = IsChecked(IDC_SB_TIME_LIMIT_ON);
    EnableId(IDC_SB_TIME_LIMIT, timed);
    EnableId(IDC_SB_WARNING_TIME, timed);
    // The ranking boxes are usable only while the clear wait is not skipped; disabling them leaves
    // their checks as they are.
    bool ranked = !IsChecked(IDC_SB_SKIP_CLEAR_WAIT);
    for (int i = 0; i < STAGE_RANKING_ITEM_COUNT; ++i) EnableId((WORD)(IDC_SB_RANKING0 + i), ranked);
}

void cStageBasicPage::UpdateHiddenWidths()
{
    int w = EditValue(IDC_SB_WIDTH), h = EditValue(IDC_SB_HEIGHT);
    // The left and top limits are capped so that at least the minimum stage size remains beyond
    // them, the right and bottom ones at the last column or row.
    int left = std::min(EditValue(11214), w - STAGE_MIN_WIDTH);
    int right = std::min(EditValue(11216), w - 1);
    int top = std::min(EditValue(11218), h - STAGE_MIN_HEIGHT);
    int bottom = std::min(EditValue(11220), h - 1);
    // Right and bottom name the last visible column or row, hence the extra 1. With a width of
    // 100, a right limit of 79 hides 100 - 79 - 1 = 20 columns; a limit of 150 is capped to 99 and
    // hides none.
    const int hidden[SCROLL_LIMIT_COUNT] = { left, w - right - 1, top, h - bottom - 1 };
    for (int k = 0; k < SCROLL_LIMIT_COUNT; ++k)
        SetDlgItemTextA(m_hWnd, IDC_SB_HIDDEN_TEXT0 + k, FormatText("隠れる幅 %d(bl)", hidden[k]).c_str());
}

void cStageBasicPage::UpdateUndoEstimate()
{
    // Cleared first so that the memory of the undo steps counts as free below. The history is
    // therefore gone as soon as the page is set up or a size is edited, even if the settings are
    // then cancelled.
    StageEdit.ClearUndo();
    unsigned long long step = cStageEdit::UndoStepSize(EditValue(IDC_SB_WIDTH), EditValue(IDC_SB_HEIGHT));
    unsigned long long need = 2 * step;
    // What one step of the present stage size takes is counted as available on top of the free
    // memory.
    unsigned long long limit = cStageEdit::UndoStepSize(Stage.m_nWidth, Stage.m_nHeight) + FreeMemory();
    // Number of undo steps that fit after two steps are set aside. With a step of 10 MB and a
    // limit of 55 MB, (55 - 20) / 10 gives 3, so an undo depth of 5 brings up the warning 5 → 3.
    // The test for limit >= need keeps the unsigned subtraction from wrapping, and a zero step is
    // not divided by.
    unsigned long long fit = limit >= need && step ? (limit - need) / step : 0;
    SetDlgItemTextA(m_hWnd, IDC_SB_MEMORY,
                    FormatText("%9" PRIu64 " KB\r\n%9" PRIu64 " KB\r\n", (uint64_t)(need / 1024), (uint64_t)(limit / 1024)).c_str());
    int depth = Stage.m_nUndoDepth;
    std::string warning = fit < (unsigned long long)depth ? FormatText("※元に戻せる回数 %d → %d", depth, (int)fit) : "";
    SetDlgItemTextA(m_hWnd, IDC_SB_UNDO_WARNING, warning.c_str());
}

void cStageBasicPage::OnPageCommand(WPARAM wParam)
{
    WORD id = LOWORD(wParam), code = HIWORD(wParam);
    switch (id) {
    case IDC_SB_BGM_PLAY:
        if (code == BN_CLICKED) PreviewBgm();
        return;
    case IDC_SB_LAYER_INSERT:
        if (code == BN_CLICKED) LayerList().InsertItem(m_lpLayerDlg, IDD_BACKGROUND, &g_WindowList, 0, 1);
        return;
    case IDC_SB_LAYER_EDIT:
        if (code == BN_CLICKED) LayerList().Edit(m_lpLayerDlg, IDD_BACKGROUND, &g_WindowList, 0, 1);
        return;
    case IDC_SB_LAYER_DELETE:
        if (code == BN_CLICKED) LayerList().Delete(-1, 0);    // the selected rows
        return;
    case IDC_SB_LAYERS:
        if (code == LBN_DBLCLK) LayerList().Edit(m_lpLayerDlg, IDD_BACKGROUND, &g_WindowList, 0, 1);
        return;
    }
    // Filling the edits during setup sends change notifications too; they are dropped until the
    // page is ready. The buttons and the list above are handled before this test.
    if (!m_bInitialised) return;
    bool limit = id == 1265 || id == 1266 || id == 1267 || id == 1268 || id == 11214 || id == 11216 || id == 11218 || id == 11220;
    bool size = id == IDC_SB_WIDTH || id == IDC_SB_HEIGHT;
    // The right and bottom texts are measured from the far edge, so a new size changes them as
    // much as a new limit does.
    if (limit || size) UpdateHiddenWidths();
    // Kept to size changes, because the estimate clears the undo history and a changed limit must
    // not cost the author that.
    if (size) UpdateUndoEstimate();
}

void cStageBasicPage::PreviewBgm()
{
    int bgm = FindCtrl(m_vCombo, IDC_SB_BGM)->m_Ctrl.GetCurData();
    // Rejects no selection, the "no music" choice and a number beyond the database's list, so At
    // is reached only with a valid index.
    if (bgm <= 0 || bgm >= g_Database.m_vBgm.Count()) return;
    PreviewMusicFile(m_hWnd, g_Database.m_vBgm.At(bgm).m_strPath);
}

bool cStageBasicPage::OnApply()
{
    // The work is left to the whole settings sheet; the stage is then marked as changed even if no
    // value differs.
    if (OpenStageSettings) OpenStageSettings->Apply();
    StageEdit.m_bStageChanged = 1;
    return true;
}

void cStageBasicPage::OnPageDestroyed()
{
    // A preview started from this page would otherwise play on after the page has closed.
    g_BgmManager.Stop();
    if (g_lpStageWnd) g_lpStageWnd->OnStageSettingsClosed();
}

void cStageBasicPage::ApplySize()
{
    // The growth directions are editor preferences: they are stored even when the size stays the
    // same or the resize is refused.
    EditConfig.m_nGrowX = m_nGrowX;
    EditConfig.m_nGrowY = m_nGrowY;
    EditConfig.SaveToFile(ProjectPaths[PATH_EDIT_CONFIG]);
    m_nNewWidth = std::max(m_nNewWidth, (int32_t)STAGE_MIN_WIDTH);
    m_nNewHeight = std::max(m_nNewHeight, (int32_t)STAGE_MIN_HEIGHT);
    // Compared after the raise to the minimum, so a typed size below it can turn out to be no
    // change; in that case the undo history is not cleared here.
    if (m_nNewWidth == Stage.m_nWidth && m_nNewHeight == Stage.m_nHeight) return;
    // Precedes the memory test, so that what the history occupied is available to the resize.
    StageEdit.ClearUndo();
    unsigned long long step = cStageEdit::UndoStepSize(m_nNewWidth, m_nNewHeight);
    // Growth in one direction is enough: 100 x 50 to 120 x 30 is tested although the height
    // shrinks. A size that grows in neither direction skips the memory test.
    bool grows = m_nNewWidth > Stage.m_nWidth || m_nNewHeight > Stage.m_nHeight;
    if (grows && FreeMemory() < 2 * step) {
        ErrorBoxOwnedF(m_hWnd, "メモリ不足により、サイズの変更に失敗しました！");
        return;
    }
    ShowMessageWindow(this, "サイズを変更しています...", "ステージサイズの変更", this, 1, 1);
    int resized = Stage.SetSize(m_nNewWidth, m_nNewHeight, m_nGrowX, m_nGrowY);
    CloseMessageWindow();
    // The refusal above leaves the stage at its old size and the editor running, but a failure
    // inside SetSize is treated as fatal and destroys the main window.
    if (!resized) {
        ErrorBoxOwnedF(m_hWnd, "サイズの変更に失敗しました！");
        DestroyWindow(g_hMainWnd);
    }
}

// Builds a mark for shown or hidden, followed by the colour number or the picture path. A shown
// layer of colour 20 reads "○ 色番号20"; a hidden picture layer reads "‐" and its path.
void BgLayerRowText(std::string& text, int, cEdBgLayer* lpLayer)
{
    text = lpLayer->m_bShow ? "○" : "‐";
    text += lpLayer->m_bUseColor ? FormatText(" 色番号%d", lpLayer->m_nColor) : " " + lpLayer->m_strPicture;
}

// Background layer dialog ----------------------------------------------------------------------

cBackgroundDlg::cBackgroundDlg(WORD wTemplate, cWindow* lpParent, DWORD dwHostKind, cWindowList* lpWindowList,
                               cCtrl* lpOwnerCtrl, int nItemMode)
    : cDlg(wTemplate, lpParent, dwHostKind, lpWindowList, lpOwnerCtrl, nItemMode),
      m_lpList(static_cast<cCtrlList<cEdBgLayer>*>(lpOwnerCtrl)), m_nIndex(m_lpList->GetCurIndex()),
      m_Layer(m_lpList->Working()->At(m_nIndex))
{
    // The controls are bound to m_Layer, a copy of the list's current row, so cancelling leaves
    // the list unchanged. The owner control must be a list of cEdBgLayer, because the cast is not
    // checked, and it must have a current row when the dialog is constructed.
    Bind(m_vColour, IDC_BG_COLOUR, &m_Layer.m_nColor, 16, 207, IDC_BG_COLOUR_SPIN, 1);
    Bind(m_vSpeed, IDC_BG_SPEED_X, &m_Layer.m_dSpeedX, -640.0, 640.0, (WORD)1257, 0.01);
    Bind(m_vSpeed, IDC_BG_SPEED_Y, &m_Layer.m_dSpeedY, -480.0, 480.0, (WORD)1260, 0.01);
    Bind(m_vPicture, IDC_BG_PICTURE, &m_Layer.m_strPicture, MAX_PATH, 0);
    Bind(m_vCheck, IDC_BG_SHOWN, &m_Layer.m_bShow);
    Bind(m_vCheck, IDC_BG_BY_COLOUR, &m_Layer.m_bUseColor);
    Bind(m_vCheck, IDC_BG_FRONT, &m_Layer.m_bFront);
    Bind(m_vCheck, IDC_BG_AUTO_X, &m_Layer.m_bAutoX);
    Bind(m_vCheck, IDC_BG_AUTO_Y, &m_Layer.m_bAutoY);
    BindList(m_cgSwatch, IDC_BG_SWATCH, 32, 32);
}

void cBackgroundDlg::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    // The controls are filled first because UpdateEnables reads the colour check box from the
    // window.
    InitBound(wParam, lParam);
    UpdateEnables();
    FinishInit();
}

LRESULT cBackgroundDlg::OnMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = cDlg::OnMessage(hWnd, msg, wParam, lParam);
    // Drawn after the base class has handled the message, so the swatch lies over a finished paint
    // and follows each edit of the colour number. The window handle is tested again because the
    // command just handled may have closed the dialog.
    if (m_bInitialised && m_hWnd && (msg == WM_PAINT || msg == WM_COMMAND)) DrawSwatch();
    return result;
}

void cBackgroundDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    CommandToCtrls(wParam, lParam);
    switch (LOWORD(wParam)) {
    case IDC_DLG_OK:
        // The controls go into the copy first, then the copy replaces the row at the index
        // remembered from opening; the other way round, the last edits would be lost.
        CtrlsToData();
        m_lpList->Working()->At(m_nIndex) = m_Layer;
        End(IDOK);
        return;
    case IDC_DLG_CANCEL:
        End(0);
        return;
    case IDC_BG_BROWSE:
        if (HIWORD(wParam) == BN_CLICKED) {
            std::string path;
            if (ChooseRelativeFile(m_hWnd, path, "bmp\\back\\", "ビットマップの選択", "BitmapFile ( *.bmp )\0*.bmp\0", "bmp"))
                SetDlgItemTextA(m_hWnd, IDC_BG_PICTURE, path.c_str());
        }
        return;
    }
    if (m_bInitialised && ChangedCtrlId(wParam)) UpdateEnables();
    FinishCommand(wParam);
}

void cBackgroundDlg::UpdateEnables()
{
    // A layer is either a plain colour or a picture: each choice disables the other's controls.
    // The shown and front boxes apply to both and stay usable.
    bool byColour = IsDlgButtonChecked(m_hWnd, IDC_BG_BY_COLOUR) == BST_CHECKED;
    EnableBound(*this, IDC_BG_COLOUR, byColour);
    for (WORD wId : { IDC_BG_PICTURE, IDC_BG_BROWSE, IDC_BG_SPEED_X, IDC_BG_SPEED_Y, IDC_BG_AUTO_X, IDC_BG_AUTO_Y })
        EnableBound(*this, wId, !byColour);
}

// The swatch shows the palette entry of the number in the edit, whatever the edit holds.
void cBackgroundDlg::DrawSwatch()
{
    cDibSurface& surface = m_cgSwatch.m_Ctrl.Surface();
    // The edit can hold text outside its 16 to 207 range while the author types, so the number is
    // clamped to the 256 palette entries: 300 shows entry 255, -5 shows entry 0. Text that is not
    // a number reads as 0.
    int n = std::max(0, std::min(255, (int)GetDlgItemInt(m_hWnd, IDC_BG_COLOUR, nullptr, TRUE)));
    const RGBQUAD& colour = g_DibPalette.cPalette[n];
    surface.Clear(RGB(colour.rgbRed, colour.rgbGreen, colour.rgbBlue));
    m_cgSwatch.m_Ctrl.Present();
}
