// The ten pages of the database window and the item dialogs of the effect frames and sword
// positions.
#include "editor/project/DatabasePages.h"
#include "editor/project/AnimePages.h"
#include "editor/project/DatabaseWnd.h"
#include "editor/shared/AppState.h"
#include "editor/shared/SoundPreview.h"
#include "editor/shared/SystemBitmaps.h"
#include "model/ChoiceList.h"
#include "model/ProjectGlobals.h"
#include "core/DibSurface.h"
#include "core/MciPlayer.h"
#include "core/Report.h"
#include "core/ui/RecordDlg.h"
#include "core/ui/WindowList.h"
#include <new>

namespace {

// Builds the database window's pages, apart from the two animation pages it only creates, and the
// dialogs for a single effect frame or sword position. A page's constructor ties controls to
// fields of its edit buffer, and the command cycle in cDatabasePage then moves values between
// controls, buffer and working list; the overrides here add page-specific steps to that cycle.
// Frames and positions are vectors inside the buffer, so a change to them must be followed by
// Apply on the page's record list to reach the working copy. The effect kind pages also remember
// the last kind shown, which separates a newly chosen kind from a newly loaded record.
const PathPicker CHARA_BMP_PICKER = { "bmp\\chara_sp\\", "専用bmpの選択", "BitmapFile ( *.bmp )\0*.bmp\0\0", "bmp" };
// Passed straight to PickPath by the sword page, whose two path edits do not fit the base class's
// single picker.
const PathPicker SWORD_PICKER = { "bmp\\sword\\", "ビットマップの選択", "BitmapFile ( *.bmp )\0*.bmp\0\0", "bmp" };
const PathPicker EFFECT_PICKER = { "bmp\\effect\\", "ビットマップの選択", "BitmapFile ( *.bmp )\0*.bmp\0\0", "bmp" };
const PathPicker PICTURE_PICKER = { "bmp\\picture\\", "ビットマップの選択", "BitmapFile ( *.bmp )\0*.bmp\0\0", "bmp" };
const PathPicker SOUND_PICKER = { "wave", "効果音の選択", "WaveFile ( *.wav )\0*.wav\0\0", "wav" };
// The patterns inside one filter entry are separated by a semicolon, while the entry's parts are
// separated by embedded NULs. These texts must therefore stay plain literals: building a
// std::string from the pointer would cut them at the first NUL.
const PathPicker BGM_PICKER = { "bgm\\", "BGMの選択", "BgmFile ( *.mid;*.ogg )\0*.mid;*.ogg\0\0", "mid;ogg" };

// Entry i reads (i + 2) squared: index 0 is ×4 and index 8 is ×100. The combo's selection is
// positional, so entries must not be reordered.
const ChoiceList HugeSizeChoices = { "×4", "×9", "×16", "×25", "×36", "×49", "×64", "×81", "×100" };

// The five parameter edits of the effect kind pages with their up-downs and label statics.
struct ParamSlot { WORD wEdit, wSpin, wLabel; };
// Slot i belongs to m_nParam[i] and to parameter i of the kind table. The numbers are unique only
// within their own dialog; 1057, for example, is also the sound page's list.
const ParamSlot PARAM_SLOTS[EFFECT_PARAM_COUNT] = {
    { 1160, 1163, 1165 }, { 1161, 1164, 1166 }, { 1162, 1057, 1167 }, { 1169, 1058, 1168 }, { 1171, 1059, 1170 },
};

// The sub-lists of a record (effect frames, sword positions): edited in place inside the page's
// buffer, the insert set of keys, type 1.
template<class T>
void BindSubList(cDlg& page, cgList<T>& group, WORD wId, cVector<T>* lpRecords, typename cCtrlList<T>::RowTextFn lpRow)
{
    // The list gets no edit buffer (the second nullptr), because its records are edited through an
    // item dialog. It points at a vector that is a member of the page's buffer, so loading another
    // record changes the contents but not the address.
    page.BindList(group, wId, nullptr, lpRecords, nullptr, 1, lpRow, 0, 1, 99, 0, 1, 0);
}

} // namespace

// --- Item dialogs ---------------------------------------------------------------------------------

// An item dialog over a copy of the current record of the sub-list that opened it: OK writes the
// copy back into that record, Cancel leaves it.
template<class T>
class cSubRecordDlg : public cRecordDlg {
public:
    // The owner control must be a cCtrlList<T> with a valid current record: the cast is unchecked,
    // and the record is copied here already. The index is taken once, so the list must not be
    // reordered while the dialog is open.
    cSubRecordDlg(WORD wTemplate, cWindow* lpParent, DWORD dwHostKind, cWindowList* lpWindows, cCtrl* lpOwnerCtrl,
                  int nItemMode)
        : cRecordDlg(wTemplate, lpParent, dwHostKind, lpWindows, lpOwnerCtrl, nItemMode),
          m_lpRecords(static_cast<cCtrlList<T>*>(lpOwnerCtrl)->Working()),
          m_nIndex(static_cast<cCtrlList<T>*>(lpOwnerCtrl)->GetCurIndex()), m_cRecord(m_lpRecords->At(m_nIndex))
    {
    }

protected:
    // Goes through the index again instead of a kept element pointer, which a reallocation of the
    // vector would leave dangling.
    void StoreRecord() override         { m_lpRecords->At(m_nIndex) = m_cRecord; }

    // The declaration order matters: members are initialised in this order, and m_cRecord is read
    // using the two before it.
    cVector<T>* m_lpRecords;
    int         m_nIndex;
    T           m_cRecord;
};

// "アニメ": one effect frame.
class cEffectFrameDlg final : public cSubRecordDlg<cEdEffectFrame> {
public:
    cEffectFrameDlg(WORD wTemplate, cWindow* lpParent, DWORD dwHostKind, cWindowList* lpWindows, cCtrl* lpOwnerCtrl,
                    int nItemMode)
        : cSubRecordDlg(wTemplate, lpParent, dwHostKind, lpWindows, lpOwnerCtrl, nItemMode)
    {
        // The bindings point into m_cRecord, which the base class has already filled, so edits
        // touch the copy and not the list's record.
        Bind(m_vValue, IDC_DB_FRAME_CELL, &m_cRecord.m_nFrame, 0, 640, IDC_DB_FRAME_CELL_SPIN);
        Bind(m_vValue, IDC_DB_FRAME_TIME, &m_cRecord.m_nTime, 0, 999, IDC_DB_FRAME_TIME_SPIN);
    }

private:
    cVector<cgEditVal<int32_t>> m_vValue;
};

// "ソードの位置": one sword position.
class cSwordPosDlg final : public cSubRecordDlg<cEdSwordPos> {
public:
    cSwordPosDlg(WORD wTemplate, cWindow* lpParent, DWORD dwHostKind, cWindowList* lpWindows, cCtrl* lpOwnerCtrl,
                 int nItemMode)
        : cSubRecordDlg(wTemplate, lpParent, dwHostKind, lpWindows, lpOwnerCtrl, nItemMode)
    {
        cEdSwordPos& pos = m_cRecord;
        // The dialog shows the stored flags: a new position already has its X flip set.
        Bind(m_vCombo, 1128, &pos.m_nDirection, &SwordDirChoices, 0);
        // Offsets may be negative, unlike the sizes and source coordinates below.
        Bind(m_vValue, 1040, &pos.m_nX, -320, 320, 1045);
        Bind(m_vCheck, 1053, &pos.m_bFlipX);
        Bind(m_vValue, 1048, &pos.m_nY, -240, 240, 1049);
        Bind(m_vCheck, 1055, &pos.m_bFlipY);
        Bind(m_vValue, 11210, &pos.m_nWidth, 0, 640, 11212);
        Bind(m_vValue, 11211, &pos.m_nHeight, 0, 480, 11166);
        // Source coordinates are zero-based, so they end one below the size limits: 639 against a
        // width of 640, 479 against a height of 480.
        Bind(m_vValue, 1216, &pos.m_nSrcX, 0, 639, 1217);
        Bind(m_vValue, 1218, &pos.m_nSrcY, 0, 479, 1219);
        Bind(m_vValue, 1113, &pos.m_nTime, 0, 999, 1114);
    }

private:
    cVector<cgCombo<int32_t>>    m_vCombo;
    cVector<cgEditVal<int32_t>>  m_vValue;
    cVector<cgCheck<int32_t>>    m_vCheck;
};

// --- Pictures, sound effects, music ---------------------------------------------------------------

template<class T>
cMediaPage<T>::cMediaPage(WORD wTemplate, cWindow* lpOwner, cDatabaseWnd* lpSheet, WORD wListId, cVector<T>* lpSource,
                          const PathPicker* lpPicker, Player player)
    : cRecordPage<T>(wTemplate, lpOwner, lpSheet, wListId, lpSource, lpPicker, IDC_DB_PATH), m_nPlayer(player)
{
    // The base class depends on T, so its members are found only through this->. The check box
    // works together with the IDC_DB_PATH given to the base as name source: SyncNameFromFile reads
    // both.
    this->Bind(this->m_vCheck, IDC_DB_SAME_AS_FILE, &this->m_Buffer.m_bSameAsFile);
    this->Bind(this->m_vEdit, IDC_DB_PATH, &this->m_Buffer.m_strPath, MAX_PATH, 0);
}

// Handles only the play button. Returning true lets the command cycle go on to refresh and store;
// returning false would end it there.
template<class T>
bool cMediaPage<T>::OnPageCommand(WORD wId, WORD wCode)
{
    if (wId != IDC_DB_PLAY || wCode != BN_CLICKED || m_nPlayer == NO_PLAYER) return true;
    const std::string& path = this->m_Buffer.m_strPath;
    // A record without a file is a normal state, so the click does nothing and reports nothing.
    if (path.empty()) return true;
    if (m_nPlayer == MCI_ONCE) {
        PreviewSoundFile(this->m_hWnd, path);
        return true;
    }
    // The player's result becomes the verdict on the cycle: false skips the refresh and the store
    // for this command. The one-shot branch above always continues.
    return PreviewMusicFile(this->m_hWnd, path);
}

// --- Character bitmaps ------------------------------------------------------------------------------

cCharaBmpPage::cCharaBmpPage(cWindow* lpOwner, cDatabaseWnd* lpSheet)
    : cRecordPage(IDD_DB_CHARA_BMP, lpOwner, lpSheet, IDC_DB_LIST_CHARA_BMP, &g_Database.m_vBmpCharaExc,
                  &CHARA_BMP_PICKER, IDC_DB_PATH)
{
    Bind(m_vCheck, IDC_DB_SAME_AS_FILE, &m_Buffer.m_bSameAsFile);
    Bind(m_vEdit, IDC_DB_PATH, &m_Buffer.m_strPath, MAX_PATH, 0);
    Bind(m_vCheck, IDC_DB_HUGE, &m_Buffer.m_bHuge);
    Bind(m_vCombo, IDC_DB_HUGE_SIZE, &m_Buffer.m_nHugeSize, &HugeSizeChoices, 2);
}

// Replaces the base version, so the name rule has to be called explicitly. It runs once at
// initialisation and again in the command cycle, which is how the size combo follows a click on
// the check box.
void cCharaBmpPage::RefreshPage()
{
    SyncNameFromFile();
    EnableById(IDC_DB_HUGE_SIZE, IsChecked(IDC_DB_HUGE));
}

void cCharaBmpPage::ApplyToDatabase()
{
    // The copy comes first so that the bitmaps are loaded after the database has the new list. The
    // base copies nothing for a page never shown, but the load still runs. A failed load is only
    // reported; the copied list stays.
    cRecordPage::ApplyToDatabase();
    if (!LoadCharaBitmaps()) ErrorBoxF("キャラの専用bmpの生成に失敗しました！");
}

// --- Character and screen effects -----------------------------------------------------------------

template<class T>
cEffectKindPage<T>::cEffectKindPage(WORD wTemplate, cWindow* lpOwner, cDatabaseWnd* lpSheet, WORD wListId,
                                    cVector<T>* lpSource, const cEffectKindTable& table)
    : cRecordPage<T>(wTemplate, lpOwner, lpSheet, wListId, lpSource, nullptr, 0), m_Table(table),
      m_vKindNames(table.MakeNameList())
{
    for (const std::string& name : m_vKindNames) m_vKindList.push_back(name);
    // Kinds count from 1, so combo row 0 stands for kind 1. CurrentKind adds the same 1 when it
    // reads the row back.
    this->Bind(this->m_vCombo, IDC_DB_KIND, &this->m_Buffer.m_nKind, &m_vKindList, 1);
    // UpdateKindTexts finds the edit for parameter i as m_vValue[i], so nothing else may be bound
    // into m_vValue before these. The wide range is only a start; each kind narrows it.
    for (int i = 0; i < EFFECT_PARAM_COUNT; ++i)
        this->Bind(this->m_vValue, PARAM_SLOTS[i].wEdit, &this->m_Buffer.m_nParam[i], -9999, 9999, PARAM_SLOTS[i].wSpin);
}

template<class T>
void cEffectKindPage<T>::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    // The base must finish first: it selects the first record and fills the combo, from which
    // ReloadKind then reads the kind.
    cDatabasePage::OnInitDialog(wParam, lParam);
    ReloadKind();
}

// Reads the combo, not the buffer, so it also gives the new kind while a selection change is still
// being handled. With no selection CB_GETCURSEL returns -1, which becomes 0 and falls back to 1.
template<class T>
int cEffectKindPage<T>::CurrentKind() const
{
    int kind = (int)SendDlgItemMessageA(this->m_hWnd, IDC_DB_KIND, CB_GETCURSEL, 0, 0) + 1;
    // A stored kind outside the table shows as the first kind.
    return kind >= 1 && kind < m_Table.Count() ? kind : 1;
}

// Shows the note, labels and ranges of the kind in the combo. bDefault is true only when the user
// picked a kind; even then the parameters are preset only if the kind differs from m_nLastKind.
template<class T>
void cEffectKindPage<T>::UpdateKindTexts(bool bDefault)
{
    int kind = CurrentKind();
    SetDlgItemTextA(this->m_hWnd, IDC_DB_KIND_NOTE, m_Table.GetKind(kind).lpNote);
    bool clamped = false;
    for (int i = 0; i < EFFECT_PARAM_COUNT; ++i) {
        const EffectParam& param = m_Table.GetParam(kind, i);
        SetDlgItemTextA(this->m_hWnd, PARAM_SLOTS[i].wLabel, param.lpLabel);
        auto& edit = this->m_vValue[i].m_Ctrl;
        bool used = param.lpLabel[0] != '\0';
        edit.Enable(used);
        // A value outside the kind's range (a cleared record's, one of an older file) shows
        // clamped and is stored so: what is shown is what the record holds.
        if (used) {
            edit.SetRange(param.nMin, param.nMax);
            // Writing the value back under the new range and reading it again reveals clamping.
            // With a maximum of 100, a stored 500 reads back as 100, and the difference sets the
            // flag.
            int shown = edit.GetValue();
            edit.SetValue(shown);
            clamped |= edit.GetValue() != shown;
        }
        // Picking the same kind again keeps the user's values, since the kinds match. On a real
        // change, used slots take the kind's default and unused ones become 0, so no value of the
        // old kind lingers in a disabled edit.
        if (bDefault && m_nLastKind != kind && used) edit.SetValue(param.nDefault);
        else if (bDefault && m_nLastKind != kind) edit.SetValue(0);
    }
    // Runs after the loop so that one store covers all five edits, including defaults just set.
    if (clamped) this->StoreCtrls();
    // Both effect pages share this code, and the table's size tells them apart. When adding kinds,
    // keep the two tables' counts different, or the swatch could appear for the same kind number
    // on the screen effect page.
    bool swatch = m_Table.Count() == CHARA_EFFECT_COUNT && kind == CHARA_EFFECT_COLOR;
    ShowWindow(GetDlgItem(this->m_hWnd, IDC_DB_SWATCH), swatch ? SW_SHOW : SW_HIDE);
    // Must stay after the loop, which compares against the previous kind; set earlier, it would
    // stop the defaults from being applied.
    m_nLastKind = kind;
    // Paints at once, because the swatch may just have become visible.
    OnPaint();
}

template<class T>
void cEffectKindPage<T>::ReloadKind()
{
    // The kind of the record shown is remembered, so that only choosing another kind in the
    // combo presets the parameters: clicking the combo or loading a record changes none.
    for (auto& group : this->m_vValue) group.m_Ctrl.SetRange(-9999, 9999);
    // The values are loaded under the wide range set above. Under the previous kind's narrower
    // range, a valid value of the new record could be clamped before its own kind is known.
    this->DataToCtrlsExcept(&this->RecordList());
    // Set before the call below, so that the kind of a loaded record does not count as a change.
    m_nLastKind = CurrentKind();
    UpdateKindTexts(false);
}

// Does not call the base version, because ReloadKind fills the controls itself, after widening the
// ranges.
template<class T>
void cEffectKindPage<T>::LoadCurrent()
{
    this->RecordList().LoadCur();
    ReloadKind();
}

template<class T>
bool cEffectKindPage<T>::OnPageCommand(WORD wId, WORD wCode)
{
    // Controls can send notifications while the dialog is still being filled; m_bReady is set only
    // at the end of the base initialisation.
    if (!this->IsReady()) return true;
    // The base has already carried out New, Clear or the count change by now, so in the branch
    // below the buffer may hold another record whose kind must be shown.
    if (wId == IDC_DB_KIND && wCode == CBN_SELCHANGE) UpdateKindTexts(true);
    else if ((wId == IDC_DB_NEW || wId == IDC_DB_CLEAR || wId == IDC_DB_COUNT) && wCode == BN_CLICKED) ReloadKind();
    return true;
}

template<class T>
void cEffectKindPage<T>::AfterListCommand(WPARAM)
{
    // A list command can bring in a record of another kind, so labels, ranges and swatch are
    // rebuilt without presetting anything.
    ReloadKind();
}

template<class T>
void cEffectKindPage<T>::OnPaint()
{
    // The window may not exist yet, and the swatch is hidden unless the colour kind is shown, so
    // both cases leave without drawing.
    HWND hSwatch = this->m_hWnd ? GetDlgItem(this->m_hWnd, IDC_DB_SWATCH) : nullptr;
    if (!hSwatch || !IsWindowVisible(hSwatch)) return;
    // The fourth parameter is used as an index into the 256-entry palette. A value outside it,
    // such as 300, shows entry 0; the stored value is not changed.
    int value = this->m_Buffer.m_nParam[3];
    if (value < 0 || value > 255) value = 0;
    const RGBQUAD& colour = g_DibPalette.cPalette[value];
    // Draws directly on the control, outside a paint cycle, so the DC must be released and the
    // brush deleted here on each call.
    HDC hDC = GetDC(hSwatch);
    RECT rc;
    GetClientRect(hSwatch, &rc);
    HBRUSH hBrush = CreateSolidBrush(RGB(colour.rgbRed, colour.rgbGreen, colour.rgbBlue));
    FillRect(hDC, &rc, hBrush);
    DeleteObject(hBrush);
    ReleaseDC(hSwatch, hDC);
}

// --- Effects ----------------------------------------------------------------------------------------

cEffectPage::cEffectPage(cWindow* lpOwner, cDatabaseWnd* lpSheet)
    : cRecordPage(IDD_DB_EFFECT, lpOwner, lpSheet, IDC_DB_LIST_EFFECT, &g_Database.m_vEffect, &EFFECT_PICKER,
                  IDC_DB_PATH)
{
    Bind(m_vCheck, IDC_DB_SAME_AS_FILE, &m_Buffer.m_bSameAsFile);
    Bind(m_vEdit, IDC_DB_PATH, &m_Buffer.m_strPath, MAX_PATH, 0);
    // Width and height start at 1, so these edits do not accept an empty cell size.
    Bind(m_vValue, IDC_DB_EFFECT_WIDTH, &m_Buffer.m_nWidth, 1, 640, IDC_DB_EFFECT_WIDTH_SPIN);
    Bind(m_vValue, IDC_DB_EFFECT_HEIGHT, &m_Buffer.m_nHeight, 1, 480, IDC_DB_EFFECT_HEIGHT_SPIN);
    Bind(m_vCheck, IDC_DB_ALLOW_HUGE, &m_Buffer.m_bAllowHuge);
    BindSubList<cEdEffectFrame>(*this, m_cgFrames, IDC_DB_FRAMES, &m_Buffer.m_vFrame,
                                [](std::string& text, int, cEdEffectFrame* lpFrame) {
                                    // A frame with cell 3 and time 10 is listed as "3-10".
                                    text = std::to_string(lpFrame->m_nFrame) + "-" + std::to_string(lpFrame->m_nTime);
                                });
}

void cEffectPage::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    // The base loads the first effect into the buffer, and with it the frames. Only then is there
    // a frame list in which the first row can be selected.
    cDatabasePage::OnInitDialog(wParam, lParam);
    m_cgFrames.m_Ctrl.SetAccelMenu(IDA_LIST1_INSERT, IDR_LIST1_INSERT_MENU, 1, 1);
    m_cgFrames.m_Ctrl.SetCurSel(0, 1);
}

bool cEffectPage::OnPageCommand(WORD wId, WORD wCode)
{
    // This is the list inside the buffer, not the page's record list m_cgList.
    cCtrlList<cEdEffectFrame>& frames = m_cgFrames.m_Ctrl;
    bool changed = false;
    if (wCode == BN_CLICKED && wId == IDC_DB_FRAME_INSERT)
        changed = frames.InsertItem(m_lpFrameDlg, IDD_DB_EFFECT_FRAME, &g_WindowList, 0, 1) != 0;
    else if ((wCode == BN_CLICKED && wId == IDC_DB_FRAME_EDIT) || (wId == IDC_DB_FRAMES && wCode == LBN_DBLCLK))
        changed = frames.Edit(m_lpFrameDlg, IDD_DB_EFFECT_FRAME, &g_WindowList, 0, 1) != 0;
    else if (wCode == BN_CLICKED && wId == IDC_DB_FRAME_DELETE)
        changed = frames.Delete(-1, 0) != FALSE;
    // Apply goes to the effect list: the frame list has already changed the buffer, and this
    // carries the buffer into the working copy. An operation that reports no change skips it.
    if (changed) m_cgList.m_Ctrl.Apply();
    return true;
}

// The page has two lists, so the focus decides whether the command concerned the frames. Commands
// on the effect list itself need no extra Apply here.
void cEffectPage::AfterListCommand(WPARAM wParam)
{
    // A change of the frame list is written into the effect at once.
    if (m_cgFrames.m_Ctrl.GetLastOperation() >= 0 && GetFocus() == GetDlgItem(m_hWnd, IDC_DB_FRAMES))
        m_cgList.m_Ctrl.Apply();
}

// --- Sword types ------------------------------------------------------------------------------------

cSwordTypePage::cSwordTypePage(cWindow* lpOwner, cDatabaseWnd* lpSheet)
    : cRecordPage(IDD_DB_SWORD_TYPE, lpOwner, lpSheet, IDC_DB_LIST_SWORD_TYPE, &g_Database.m_vSwordType, nullptr,
                  IDC_DB_SWORD_LEFT)
{
    // The name follows the left path only, as the constructor passes that edit as name source; the
    // right path never affects it.
    Bind(m_vCheck, IDC_DB_SAME_AS_FILE, &m_Buffer.m_bSameAsFile);
    Bind(m_vEdit, IDC_DB_SWORD_LEFT, &m_Buffer.m_strPathLeft, MAX_PATH, 0);
    Bind(m_vEdit, IDC_DB_SWORD_RIGHT, &m_Buffer.m_strPathRight, MAX_PATH, 0);
    // The base binds a browse button only when it gets a picker, and this page passes none. Both
    // buttons are bound here so that their click also ends with a store.
    for (WORD id : { IDC_DB_SWORD_LEFT_BROWSE, IDC_DB_SWORD_RIGHT_BROWSE }) Bind(m_vButton, id);
    BindSubList<cEdSwordPos>(*this, m_cgPositions, IDC_DB_POSITIONS, &m_Buffer.m_vPos,
                             [](std::string& text, int, cEdSwordPos* p) {
                                 char row[128];
                                 // The length limit cuts an overlong row instead of overrunning
                                 // the buffer. After the direction, a position at 10,-5 sized 32
                                 // by 64 with time 5 reads "(10,-5) 横32 縦64 時間5".
                                 snprintf(row, sizeof(row), "%s(%d,%d) 横%d 縦%d 時間%d",
                                          SwordDirChoices.Text(p->m_nDirection), (int)p->m_nX, (int)p->m_nY,
                                          (int)p->m_nWidth, (int)p->m_nHeight, (int)p->m_nTime);
                                 text = row;
                             });
}

void cSwordTypePage::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    // Comes first for the same reason as on the effect page: the positions arrive with the first
    // record.
    cDatabasePage::OnInitDialog(wParam, lParam);
    m_cgPositions.m_Ctrl.SetAccelMenu(IDA_LIST1_INSERT, IDR_LIST1_INSERT_MENU, 1, 1);
    m_cgPositions.m_Ctrl.SetCurSel(0, 1);
}

bool cSwordTypePage::OnPageCommand(WORD wId, WORD wCode)
{
    cCtrlList<cEdSwordPos>& positions = m_cgPositions.m_Ctrl;
    bool changed = false;
    std::string path;
    if (wCode == BN_CLICKED && wId == IDC_DB_SWORD_LEFT_BROWSE) {
        // False means the chosen file has no path relative to the project, and the cycle ends with
        // nothing stored. Cancelling the picker returns true and leaves the edit as it was. The
        // local path is not needed afterwards, since PickPath fills the edit itself.
        if (!PickPath(IDC_DB_SWORD_LEFT, path, SWORD_PICKER)) return false;
    } else if (wCode == BN_CLICKED && wId == IDC_DB_SWORD_RIGHT_BROWSE) {
        if (!PickPath(IDC_DB_SWORD_RIGHT, path, SWORD_PICKER)) return false;
    } else if (wCode == BN_CLICKED && wId == IDC_DB_POS_INSERT) {
        changed = positions.InsertItem(m_lpPosDlg, IDD_DB_SWORD_POS, &g_WindowList, 0, 1) != 0;
    } else if ((wCode == BN_CLICKED && wId == IDC_DB_POS_EDIT) || (wId == IDC_DB_POSITIONS && wCode == LBN_DBLCLK)) {
        changed = positions.Edit(m_lpPosDlg, IDD_DB_SWORD_POS, &g_WindowList, 0, 1) != 0;
    } else if (wCode == BN_CLICKED && wId == IDC_DB_POS_DELETE) {
        changed = positions.Delete(-1, 0) != FALSE;
    }
    // Browsing leaves changed false: a picked path is stored through its bound edit, while a
    // changed position list needs this Apply.
    if (changed) m_cgList.m_Ctrl.Apply();
    return true;
}

void cSwordTypePage::AfterListCommand(WPARAM)
{
    // Unlike the effect page, this does not ask for the last operation, so a mere selection change
    // in the position list also writes the buffer back.
    if (GetFocus() == GetDlgItem(m_hWnd, IDC_DB_POSITIONS)) m_cgList.m_Ctrl.Apply();
}

// --- The page set -----------------------------------------------------------------------------------

bool MakeDatabasePages(cDatabasePage* (&lpPages)[10], cWindow* lpOwner, cDatabaseWnd* lpSheet)
{
    using Picture = cMediaPage<cEdPicture>;
    using Sound = cMediaPage<cEdSound>;
    using Bgm = cMediaPage<cEdBgm>;
    // A failed allocation yields null instead of an exception, so creation runs through all ten
    // slots and is checked once at the end. The caller receives the pages by position, so the
    // order is part of the interface.
    lpPages[0] = new (std::nothrow) cAnimeSetPage(lpOwner, lpSheet);
    lpPages[1] = new (std::nothrow) cAnimePage(lpOwner, lpSheet);
    lpPages[2] = new (std::nothrow) cCharaBmpPage(lpOwner, lpSheet);
    lpPages[3] = new (std::nothrow) cSwordTypePage(lpOwner, lpSheet);
    lpPages[4] = new (std::nothrow) cEffectPage(lpOwner, lpSheet);
    // The two effect kind pages are the same template, differing in record type, dialog, source
    // list and kind table.
    lpPages[5] = new (std::nothrow) cEffectKindPage<cEdCharaEffect>(IDD_DB_CHARA_EFFECT, lpOwner, lpSheet,
                                                                    IDC_DB_LIST_CHARA_EFFECT,
                                                                    &g_Database.m_vCharaEffect, CharaEffectTable);
    lpPages[6] = new (std::nothrow) cEffectKindPage<cEdScrEffect>(IDD_DB_SCR_EFFECT, lpOwner, lpSheet,
                                                                  IDC_DB_LIST_SCR_EFFECT, &g_Database.m_vScrEffect,
                                                                  ScrEffectTable);
    // Pictures have nothing to play, and NO_PLAYER makes the page ignore the play command.
    lpPages[7] = new (std::nothrow) Picture(IDD_DB_PICTURE, lpOwner, lpSheet, IDC_DB_LIST_PICTURE,
                                            &g_Database.m_vPicture, &PICTURE_PICKER, Picture::NO_PLAYER);
    lpPages[8] = new (std::nothrow) Sound(IDD_DB_SOUND, lpOwner, lpSheet, IDC_DB_LIST_SOUND, &g_Database.m_vSound,
                                          &SOUND_PICKER, Sound::MCI_ONCE);
    lpPages[9] = new (std::nothrow) Bgm(IDD_DB_BGM, lpOwner, lpSheet, IDC_DB_LIST_BGM, &g_Database.m_vBgm,
                                        &BGM_PICKER, Bgm::MUSIC_LOOP);
    for (cDatabasePage* lpPage : lpPages)
        if (!lpPage) {
            // By now each slot holds either a page or null, never an unset pointer, so the whole
            // array can be walked. The pages that were made are deleted, so the caller gets all
            // ten or none.
            for (cDatabasePage*& lpMade : lpPages) SafeDelete(lpMade);
            return false;
        }
    return true;
}
