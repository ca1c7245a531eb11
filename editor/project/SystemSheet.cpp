// The system settings sheet and its six pages.
#include "editor/project/SystemSheet.h"
#include "editor/shared/AppState.h"
#include "editor/shared/SoundPreview.h"
#include "editor/shared/EditorWindows.h"
#include "editor/shared/SettingsSheet.h"
#include "editor/controls/BoundCtrls.h"
#include "editor/shared/StageWndLink.h"
#include "editor/controls/NameList.h"
#include "editor/project/ProjectIds.h"
#include "editor/shared/UnfinishedPaletteSave.h"
#include "model/DatabaseRefs.h"
#include "model/EditorGlobals.h"
#include "model/ProjectFiles.h"
#include "model/ProjectGlobals.h"
#include "core/Report.h"

namespace {

// Lets the author edit a working copy of g_System on six pages and puts it in force only once it
// has been written to disk. Each page's constructor binds control ids to fields of the copy;
// commands and Apply move the controls' contents into those fields, and UpdateEnables greys what
// the current choices make pointless. The lead page alone passes the sheet's apply and closing on
// to cSystemSheet. The pages point into the sheet's copy, so they are made after it and deleted
// before it. This pointer holds the one open sheet, or null, for the window table's callbacks.
cSystemSheet* s_lpSheet;

const char FONT_SAMPLE[] = "abc ABC あいう 剣弾魔龍";
const ChoiceList BarUnitNames = { "  ", "％" };

// Page 3: the stock boxes and their "死亡後にリセット" boxes, by stock index.
const WORD STOCK_IDS[SYS_STOCK_COUNT] = { 1327, 1328, 1329, 1330, 1331, 1332, 1333, 1334, 1335, 1336, 1337, 1338, 1339,
                                          1340, 1341, 1342, 1343, 1344, 1345, 1346, 1347, 1348, 1408, 1416, 1417 };
// Stock i has its reset box at 1457 + i even where the stock boxes jump: index 22 is stock box
// 1408 and reset box 1479.
const WORD STOCK_RESET_FIRST = 1457;
// The sound effects' path edit, "参照" and "再生", by sound index.
struct SoundRow { WORD wEdit, wBrowse, wPlay; };
// The first sixteen sounds take three consecutive ids each: j = 2 gives 1361, 1362, 1363 and j =
// 15 gives 1400, 1401, 1402. The next numbers belong to the last music row, so index 16 has its
// own triple. A higher index would get that same triple, so a further sound needs a new case here.
SoundRow SoundRowOf(int j) { return j < 16 ? SoundRow{ WORD(1355 + 3 * j), WORD(1356 + 3 * j), WORD(1357 + 3 * j) } : SoundRow{ 1405, 1406, 1407 }; }
// The music slots' choice, "再生" and "ループ再生".
struct MusicRow { WORD wCombo, wPlay, wLoop; };
const MusicRow MUSIC_ROWS[SYS_MUSIC_COUNT] = { { 1349, 1350, 1453 }, { 1352, 1351, 1454 }, { 1354, 1353, 1455 }, { 1404, 1403, 1456 } };
const WORD DEPTH_COMBO = 1409;
// One row per colour channel in the order red, green, blue: the edit, then its up-down.
const WORD KEY_COLOUR_IDS[3][2] = { { 1410, 1411 }, { 1412, 1413 }, { 1414, 1415 } };

// Page 4: the status items (表示, シンボルを表示, 文字, then 最大桁数 or 数値を表示 with the bar
// threshold and its unit).
struct StatusRow { WORD wShow, wSymbol, wLabel, wDigits, wDigitsSpin, nMaxDigits, wNumber, wThreshold, wThresholdSpin, wUnit; };
// The rows follow the order of m_StatusItems. A zero id means the item lacks that control: rows
// with wDigits have a digit limit, the others a number box with threshold and unit. The
// constructor and UpdateEnables test for the zero before using such an id.
const StatusRow STATUS_ROWS[SYS_STATUS_ITEM_COUNT] = {
    { 1358, 1359, 1002, 1360, 1373, 9, 0, 0, 0, 0 },
    { 1361, 1362, 1003, 1363, 1323, 9, 0, 0, 0, 0 },
    { 1364, 1365, 1004, 0, 0, 0, 1369, 1392, 1327, 1463 },
    { 1367, 1368, 1005, 0, 0, 0, 1391, 1393, 1328, 1464 },
    { 1370, 1371, 1006, 1372, 1326, 2, 0, 0, 0, 0 },
};
struct MenuRow { WORD wCheck, wEdit; };
// A row's place is the index of its entry in the menu list. The constructor walks the list's own
// Count() over these rows, so a list must not be longer than its table.
const MenuRow TITLE_MENU_ROWS[SYS_TITLE_MENU_COUNT] = { { 1374, 1007 }, { 1375, 1008 }, { 1376, 1009 }, { 1377, 1010 },
                                                        { 1378, 1011 }, { 1379, 1012 }, { 1383, 1016 } };
const MenuRow MAP_MENU_ROWS[SYS_MAP_MENU_COUNT] = { { 1380, 1013 }, { 1381, 1014 }, { 1382, 1015 }, { 1390, 1023 } };
const MenuRow OPTION_MENU_ROWS[SYS_OPTION_MENU_COUNT] = { { 1384, 1017 }, { 1385, 1018 }, { 1386, 1019 },
                                                          { 1387, 1020 }, { 1388, 1021 }, { 1389, 1022 } };
const WORD TITLE_IMAGE_CHECK = 1366;

// Page 5: term i is edit 1375 + i; its limit in characters.
const WORD TERM_FIRST = 1375;
// Index 16 has to be tested before the i < 24 case, which would otherwise give it 12. So 0 to 9
// get 8, 10 to 23 get 12 except 16 with 24, and 24 onwards get 16.
int TermLimit(int i) { return i < 10 ? 8 : i == 16 ? 24 : i < 24 ? 12 : 16; }

// Page 6: per System.ini entry the identifier edit, the value edit and its up-down.
struct IniRow { WORD wKey, wValue, wSpin; };
// The ids follow no regular step, so each entry is listed in full. The last row has no up-down,
// hence its 0.
const IniRow INI_ROWS[SYS_INI_ENTRY_COUNT] = { { 1418, 1423, 1424 }, { 1419, 1426, 1427 }, { 1420, 1428, 1429 },
                                               { 1421, 1430, 1431 }, { 1422, 1425, 1434 }, { 1432, 1433, 1437 },
                                               { 1435, 1436, 1440 }, { 1438, 1439, 1443 }, { 1441, 1442, 0 } };

// Page 2: the controls of the three modes with lives (初期人数, ∞, ランキングON, its five items).
struct ModeRow { WORD wLives, wLivesSpin, wInfinite, wRanking; WORD wItems[SYS_RANKING_ITEM_COUNT]; };
// The row number is the mode index used for m_nnLives, m_bbInfiniteLives and m_Rankings, so the
// order here must match theirs.
const ModeRow MODE_ROWS[3] = {
    { 1321, 1322, 1327, 1325, { 1326, 1323, 1324, 1350, 1351 } },
    { 1330, 1331, 1328, 1335, { 1332, 1333, 1334, 1352, 1353 } },
    { 1337, 1338, 1344, 1342, { 1339, 1340, 1341, 1354, 1355 } },
};

} // namespace

// --- The common page --------------------------------------------------------------------------

cSystemPage::cSystemPage(WORD wTemplate, cWindow* lpOwner, cSystemSheet* lpSheet)
    : cDlg(wTemplate, lpOwner, 2, &g_WindowList), m_lpSheet(lpSheet)
{
}

// UpdateEnables comes last because it reads the check boxes and combos as they stand in the
// dialog, so they have to be set up first.
void cSystemPage::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    InitBound(wParam, lParam);
    FinishInit();
    UpdateEnables();
}

void cSystemPage::EnableById(WORD wId, int bEnable)
{
    EnableBound(*this, wId, bEnable);
}

// The base class handles the message first; its result stands unless a sheet notification below
// replaces it.
LRESULT cSystemPage::OnMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = cDlg::OnMessage(hWnd, msg, wParam, lParam);
    switch (msg) {
    case WM_NOTIFY:
        switch (((NMHDR*)lParam)->code) {
        case PSN_SETACTIVE:
            UpdateEnables();
            result = 0;
            break;
        // The sheet sends this to each page it has created, but only the lead page runs Apply,
        // which gathers all pages itself. One click therefore writes the file once, and the other
        // pages just agree. The condition groups as (not lead, or applied) ? accept : refuse.
        case PSN_APPLY:
            // A refused or failed write keeps the sheet open with the author's edits (OK too).
            result = !IsLeadPage() || m_lpSheet->Apply() ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE;
            break;
        }
        break;
    case WM_DESTROY:
        if (IsLeadPage()) m_lpSheet->OnClosing();
        break;
    }
    // The page redraws after each message it handles, which keeps the font sample in step with the
    // combo. After WM_DESTROY there are no controls left to draw on.
    if (m_hWnd && msg != WM_DESTROY) OnPaint();
    return result;
}

// The bound controls see the command before OnButton acts on it, and the enable states are
// refreshed only when FinishCommand reports a stored change. Check boxes send BN_CLICKED too, so
// OnButton also receives ids that are not push buttons and has to ignore them.
void cSystemPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    CommandToCtrls(wParam, lParam);
    if (HIWORD(wParam) == BN_CLICKED) OnButton(LOWORD(wParam));
    BOOL stored = FinishCommand(wParam);
    if (stored) UpdateEnables();
}

// The choices are renewed even for a page without a window, so that they are right when it is
// created later. With a window, the combos are refilled before DataToCtrls, because the selection
// has to be set in the new list.
void cSystemPage::FollowDatabase()
{
    TakeDatabaseChoices();
    if (!m_hWnd) return;
    for (cgCombo<int32_t>& combo : m_vCombo) combo.m_Ctrl.Refill();
    DataToCtrls();
}

// --- Page 1 -----------------------------------------------------------------------------------

cSystemGeneralPage::cSystemGeneralPage(cWindow* lpOwner, cSystemSheet* lpSheet)
    : cSystemPage(IDD_SYSTEM_GENERAL, lpOwner, lpSheet)
{
    // A reference to the sheet's copy, not to g_System: the bindings below take the addresses of
    // its fields, so the copy must stay in place as long as the page lives.
    cEdSystem& s = lpSheet->Work();
    Bind(m_vEdit, 1317, &s.m_strTitle, 30, 1);
    Bind(m_vCombo, 1454, &s.m_nFont, &FontNames, 0);
    // After the field come its lowest and highest value and the id of its up-down: here 1 to
    // 999999 with up-down 1328.
    Bind(m_vValue, 1327, &s.m_nScorePer1UP, 1, 999999, 1328);
    Bind(m_vValue, 1329, &s.m_nEffectSpeed, 1, 32, 1330);
    const struct { WORD wId; int32_t* lpFlag; } checks[] = {
        { 1318, &s.m_bHidePlacedOnPause }, { 1319, &s.m_bSymbolImages }, { 1349, &s.m_bEvenSpacing },
        { 1360, &s.m_bDeathEffectByStatus }, { 1357, &s.m_bClear1UP }, { 1344, &s.m_bTestFlowsAlways },
        { 1356, &s.m_bReplayKeys }, { 1361, &s.m_bInvincibleEffect }, { 1362, &s.m_bColorAnimation },
        { 1358, &s.m_bCompat212 }, { 1359, &s.m_bCompat260 }, { 1364, &s.m_bCompat523 }, { 1365, &s.m_bCompat554 },
    };
    for (const auto& check : checks) Bind(m_vCheck, check.wId, check.lpFlag);
    Bind(m_vPreview, 1076, 0, 0);
}

// The score for an extra life matters only with m_bClear1UP ticked, and the effect speed only with
// m_bInvincibleEffect ticked.
void cSystemGeneralPage::UpdateEnables()
{
    EnableById(1327, IsChecked(1357));
    EnableById(1329, IsChecked(1361));
}

// OnMessage calls this after nearly every message, including those that arrive before the dialog
// is set up, so it returns until the preview control and its surface exist.
void cSystemGeneralPage::OnPaint()
{
    if (!m_bInitialised || m_vPreview.empty()) return;
    cCtrlPicture& picture = m_vPreview[0].m_Ctrl;
    cDibSurface& surface = picture.Surface();
    if (!surface.GetDC() || !picture.GetHandle()) return;
    surface.Clear(RGB(255, 255, 255));
    // Read from the combo rather than from the working copy, so the sample shows the font
    // currently chosen in the dialog.
    int font = (int)SendDlgItemMessageA(m_hWnd, 1454, CB_GETCURSEL, 0, 0);
    HFONT hFont = CreateFontA(16, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                              DEFAULT_QUALITY, DEFAULT_PITCH, FontNames.Text(font));
    HGDIOBJ old = SelectObject(surface.GetDC(), hFont);
    surface.TextOut(0, 0, FONT_SAMPLE, RGB(0, 0, 0), TRANSPARENT);
    // A font must not be deleted while a device context still has it selected, so the old one goes
    // back first. This runs on each redraw, and without the deletion every pass would leak a font.
    SelectObject(surface.GetDC(), old);
    DeleteObject(hFont);
    RECT rc;
    ::GetClientRect(picture.GetHandle(), &rc);
    // Draws straight to the control outside BeginPaint; the DC has to be released again on each
    // pass.
    HDC hDC = GetDC(picture.GetHandle());
    BitBlt(hDC, 0, 0, rc.right, rc.bottom, surface.GetDC(), 0, 0, SRCCOPY);
    ReleaseDC(picture.GetHandle(), hDC);
}

// --- Page 2 -----------------------------------------------------------------------------------

cSystemModePage::cSystemModePage(cWindow* lpOwner, cSystemSheet* lpSheet) : cSystemPage(IDD_SYSTEM_MODE, lpOwner, lpSheet)
{
    cEdSystem& s = lpSheet->Work();
    // Each of the three modes has the same set of controls, so one loop binds them by the mode's
    // row.
    for (int mode = 0; mode < 3; ++mode) {
        const ModeRow& row = MODE_ROWS[mode];
        Bind(m_vValue, row.wLives, &s.m_nnLives.At(mode), 1, 99, row.wLivesSpin);
        Bind(m_vCheck, row.wInfinite, &s.m_bbInfiniteLives.At(mode));
        Bind(m_vCheck, row.wRanking, &s.m_Rankings.At(mode).m_bOn);
        for (int item = 0; item < SYS_RANKING_ITEM_COUNT; ++item)
            Bind(m_vFlag, row.wItems[item], &s.m_Rankings.At(mode).m_bbItems.At(item));
    }
    Bind(m_vValue, 1336, &s.m_nWorldCount, 1, 99, 1343);
    const struct { WORD wId; int32_t* lpFlag; } checks[] = {
        { 1320, &s.m_bShareLives }, { 1356, &s.m_bMapOnDeath }, { 1358, &s.m_bLivesOnMap },
        { 1345, &s.m_bStoryHighScore }, { 1346, &s.m_bStoryTotalScore }, { 1349, &s.m_bStoryResetVars },
        { 1361, &s.m_bStoryRetry }, { 1329, &s.m_bAllWorlds }, { 1347, &s.m_bChallengeHighScore },
        { 1348, &s.m_bChallengeTotalScore }, { 1357, &s.m_bChallengeResetVars }, { 1362, &s.m_bChallengeRetry },
        { 1359, &s.m_bFreeResetVars }, { 1360, &s.m_bTestResetVars },
    };
    for (const auto& check : checks) Bind(m_vCheck, check.wId, check.lpFlag);
}

// Infinite lives grey the number of lives, and a ranking that is off greys its items.
void cSystemModePage::UpdateEnables()
{
    for (const ModeRow& row : MODE_ROWS) {
        EnableById(row.wLives, !IsChecked(row.wInfinite));
        for (WORD item : row.wItems) EnableById(item, IsChecked(row.wRanking));
    }
    int shared = IsChecked(1320);
    for (WORD id : { 1356, 1358 }) {
        EnableById(id, shared);
        // Without shared lives both options are cleared as well as greyed, and ticking the sharing
        // box again does not bring them back. CheckDlgButton sends no BN_CLICKED, so this causes
        // no OnCommand of its own; Apply's CtrlsToData picks up the cleared state at the latest.
        if (!shared) CheckDlgButton(m_hWnd, id, BST_UNCHECKED);
    }
}

// --- Page 3 -----------------------------------------------------------------------------------

cSystemSoundPage::cSystemSoundPage(cWindow* lpOwner, cSystemSheet* lpSheet) : cSystemPage(IDD_SYSTEM_SOUND, lpOwner, lpSheet)
{
    cEdSystem& s = lpSheet->Work();
    // Fills m_vBgmChoices before the music combos are bound to it. Called from the constructor, it
    // runs this class's version.
    TakeDatabaseChoices();
    for (int i = 0; i < SYS_STOCK_COUNT; ++i) {
        Bind(m_vFlag, STOCK_IDS[i], &s.m_bbStock.At(i));
        Bind(m_vFlag, WORD(STOCK_RESET_FIRST + i), &s.m_bbStockReset.At(i));
    }
    for (int j = 0; j < SYS_SOUND_COUNT; ++j) {
        SoundRow row = SoundRowOf(j);
        Bind(m_vEdit, row.wEdit, &s.m_strSoundFiles.At(j), MAX_PATH, 0);
        Bind(m_vButton, row.wBrowse);
        Bind(m_vButton, row.wPlay);
    }
    for (int slot = 0; slot < SYS_MUSIC_COUNT; ++slot) {
        const MusicRow& row = MUSIC_ROWS[slot];
        Bind(m_vCombo, row.wCombo, &s.m_nnBgm.At(slot), &m_vBgmChoices, 0);
        Bind(m_vButton, row.wPlay);
        Bind(m_vFlag, row.wLoop, &s.m_bbBgmLoop.At(slot));
    }
    Bind(m_vCombo, DEPTH_COMBO, &s.m_nBitmapDepth, &ColorDepthNames, 0);
    uint8_t* key[3] = { &s.m_cKeyR, &s.m_cKeyG, &s.m_cKeyB };
    for (int c = 0; c < 3; ++c) Bind(m_vByte, KEY_COLOUR_IDS[c][0], key[c], (uint8_t)0, (uint8_t)255, KEY_COLOUR_IDS[c][1]);
}

// "なし", then the music database's records by number.
void cSystemSoundPage::TakeDatabaseChoices()
{
    cVector<std::string> numbered;
    MakeNumberedList(numbered, g_Database.m_vBgm);
    // The list is emptied and refilled in place because the combos are bound to its address.
    m_vBgmChoices.clear();
    m_vBgmChoices.push_back("なし");
    for (const std::string& text : numbered) m_vBgmChoices.push_back(text);
}

// The colour key can be edited only while the second entry (index 1) of the depth combo is chosen,
// and a stock's reset box only while the stock itself is ticked.
void cSystemSoundPage::UpdateEnables()
{
    int trueColour = (int)SendDlgItemMessageA(m_hWnd, DEPTH_COMBO, CB_GETCURSEL, 0, 0) == 1;
    for (const auto& ids : KEY_COLOUR_IDS) EnableById(ids[0], trueColour);
    for (int i = 0; i < SYS_STOCK_COUNT; ++i) EnableById(WORD(STOCK_RESET_FIRST + i), IsChecked(STOCK_IDS[i]));
}

// Tries the music slots, then the sound rows. TRUE means the id was one of this page's buttons,
// even if there was nothing to play.
BOOL cSystemSoundPage::OnButton(WORD wId)
{
    for (int slot = 0; slot < SYS_MUSIC_COUNT; ++slot) {
        if (wId != MUSIC_ROWS[slot].wPlay) continue;
        int record = (int)SendDlgItemMessageA(m_hWnd, MUSIC_ROWS[slot].wCombo, CB_GETCURSEL, 0, 0);
        // CB_GETCURSEL gives -1 without a selection and 0 for "なし"; neither has a file to play.
        // The upper bound keeps the index inside the database's list.
        if (record <= 0 || record >= g_Database.m_vBgm.Count()) return TRUE;
        PreviewMusicFile(m_hWnd, g_Database.m_vBgm.At(record).m_strPath);
        return TRUE;
    }
    for (int j = 0; j < SYS_SOUND_COUNT; ++j) {
        SoundRow row = SoundRowOf(j);
        if (wId == row.wBrowse) {
            std::string file;
            // The filter is a list of strings separated by null characters and closed by two of
            // them, so the \0 marks must stay. On false the edit keeps its path.
            if (ChooseRelativeFile(m_hWnd, file, "wave\\", "効果音の選択", "WaveFile ( *.wav )\0*.wav\0\0", "wav"))
                SetDlgItemTextA(m_hWnd, row.wEdit, file.c_str());
            return TRUE;
        }
        if (wId == row.wPlay) {
            char path[MAX_PATH] = {};
            // Takes the path from the edit, so a file can be heard before it is applied. An empty
            // edit plays nothing.
            GetDlgItemTextA(m_hWnd, row.wEdit, path, sizeof(path));
            if (path[0]) PreviewSoundFile(m_hWnd, path);
            return TRUE;
        }
    }
    return FALSE;
}

// --- Page 4 -----------------------------------------------------------------------------------

cSystemMenuPage::cSystemMenuPage(cWindow* lpOwner, cSystemSheet* lpSheet) : cSystemPage(IDD_SYSTEM_MENU, lpOwner, lpSheet)
{
    cEdSystem& s = lpSheet->Work();
    for (int i = 0; i < SYS_STATUS_ITEM_COUNT; ++i) {
        const StatusRow& row = STATUS_ROWS[i];
        cEdSysStatusItem& item = s.m_StatusItems.At(i);
        Bind(m_vCheck, row.wShow, &item.m_bShow);
        Bind(m_vCheck, row.wSymbol, &item.m_bSymbol);
        Bind(m_vEdit, row.wLabel, &item.m_strLabel, 5, 1);
        // The digit limit runs from 1 to the row's own maximum: 9 for the first two items, 2 for
        // the last.
        if (row.wDigits) Bind(m_vValue, row.wDigits, &item.m_nDigits, 1, (int32_t)row.nMaxDigits, row.wDigitsSpin);
        if (row.wNumber) {
            Bind(m_vCheck, row.wNumber, &item.m_bNumber);
            Bind(m_vValue, row.wThreshold, &item.m_nBarThreshold, 0, 999999, row.wThresholdSpin);
            Bind(m_vCombo, row.wUnit, &item.m_nBarUnit, &BarUnitNames, 0);
        }
    }
    // Pairs each menu of the working copy with its control rows, so that one loop binds all three.
    const struct { cVector<cEdSysMenuItem>* lpMenu; const MenuRow* lpRows; } menus[] = {
        { &s.m_TitleMenu, TITLE_MENU_ROWS }, { &s.m_MapMenu, MAP_MENU_ROWS }, { &s.m_OptionMenu, OPTION_MENU_ROWS },
    };
    for (const auto& menu : menus)
        for (int i = 0; i < menu.lpMenu->Count(); ++i) {
            Bind(m_vCheck, menu.lpRows[i].wCheck, &menu.lpMenu->At(i).m_bEnabled);
            Bind(m_vEdit, menu.lpRows[i].wEdit, &menu.lpMenu->At(i).m_strText, 8, 1);
        }
    Bind(m_vCheck, TITLE_IMAGE_CHECK, &s.m_bTitleImage);
}

void cSystemMenuPage::UpdateEnables()
{
    for (const StatusRow& row : STATUS_ROWS) {
        int shown = IsChecked(row.wShow);
        EnableById(row.wSymbol, shown);
        // The label's text is used only when the item is shown without its symbol, so a ticked
        // symbol box greys it.
        EnableById(row.wLabel, shown && !IsChecked(row.wSymbol));
        if (row.wDigits) EnableById(row.wDigits, shown);
    }
    for (const MenuRow* rows : { TITLE_MENU_ROWS, MAP_MENU_ROWS, OPTION_MENU_ROWS }) {
        // In this loop the tables are plain pointers without a length, so the count is chosen by
        // comparing the pointer. A fourth menu would need its own case, or it would be walked with
        // the option menu's count.
        int count = rows == TITLE_MENU_ROWS ? SYS_TITLE_MENU_COUNT : rows == MAP_MENU_ROWS ? SYS_MAP_MENU_COUNT : SYS_OPTION_MENU_COUNT;
        for (int i = 0; i < count; ++i) EnableById(rows[i].wEdit, IsChecked(rows[i].wCheck));
    }
}

// --- Pages 5 and 6 ----------------------------------------------------------------------------

cSystemTermPage::cSystemTermPage(cWindow* lpOwner, cSystemSheet* lpSheet) : cSystemPage(IDD_SYSTEM_TERM, lpOwner, lpSheet)
{
    // Term i is bound to edit 1375 + i with its own length limit: term 16 is edit 1391 and takes
    // 24.
    for (int i = 0; i < SYS_TERM_COUNT; ++i) Bind(m_vEdit, WORD(TERM_FIRST + i), &lpSheet->Work().m_strTerms.At(i), TermLimit(i), 1);
}

cSystemIniPage::cSystemIniPage(cWindow* lpOwner, cSystemSheet* lpSheet) : cSystemPage(IDD_SYSTEM_INI, lpOwner, lpSheet)
{
    for (int i = 0; i < SYS_INI_ENTRY_COUNT; ++i) {
        cEdSysIniEntry& entry = lpSheet->Work().m_IniEntries.At(i);
        Bind(m_vEdit, INI_ROWS[i].wKey, &entry.m_strKey, 64, 0);
        // The entry's type decides here, once, whether the value edit holds text or a number from
        // 0 to 99. Changing the type later would leave the edit bound to the wrong field.
        if (entry.m_nType == SYS_INI_TEXT) Bind(m_vEdit, INI_ROWS[i].wValue, &entry.m_strValue, MAX_PATH, 0);
        else Bind(m_vValue, INI_ROWS[i].wValue, &entry.m_nValue, 0, 99, INI_ROWS[i].wSpin);
    }
}

// --- The sheet --------------------------------------------------------------------------------

cSystemSheet::cSystemSheet(cStageWndLink* lpStageWnd, cWindow* lpOwner)
    : cPropSheet(lpOwner, &g_WindowList), m_lpStageWnd(lpStageWnd), m_Work(g_System)
{
}

// The window goes first, while the page objects that receive its last messages still exist: the
// lead page's WM_DESTROY calls OnClosing. The pages are deleted next, before the working copy they
// point into. The global pointer is cleared only if it still names this sheet.
cSystemSheet::~cSystemSheet()
{
    Destroy();
    for (cSystemPage*& lpPage : m_lpPages) SafeDelete(lpPage);
    if (s_lpSheet == this) s_lpSheet = nullptr;
}

// The order of the array is the order of the tabs. On false the pages already made stay with the
// sheet, and the caller has to delete it.
bool cSystemSheet::Open()
{
    m_lpPages[0] = new cSystemGeneralPage(m_lpOwner, this);
    m_lpPages[1] = new cSystemModePage(m_lpOwner, this);
    m_lpPages[2] = new cSystemSoundPage(m_lpOwner, this);
    m_lpPages[3] = new cSystemMenuPage(m_lpOwner, this);
    m_lpPages[4] = new cSystemTermPage(m_lpOwner, this);
    m_lpPages[5] = new cSystemIniPage(m_lpOwner, this);
    for (cSystemPage* lpPage : m_lpPages) AddPage(lpPage);
    if (!Create()) return false;
    SetWindowTextA(m_hWnd, "システムの設定");
    SetPage(0);
    return true;
}

// Controls go to the working copy, the copy to the file, and only then to g_System, so a failure
// at any step leaves the settings in force unchanged. The result decides whether the lead page
// lets the sheet close.
bool cSystemSheet::Apply()
{
    for (cSystemPage* lpPage : m_lpPages)
        if (lpPage && lpPage->GetHandle()) lpPage->CtrlsToData();
    // Refused, the settings in memory stay as they were; the sheet keeps the author's edits.
    if (!FreeToWrite(m_hWnd, { { ProjectPaths[PATH_SYSTEM], [this](cDataStream& stream) { return m_Work.Write(stream); } } },
                     "システムの設定"))
        return false;
    const char* path = ProjectPaths[PATH_SYSTEM];
    if (!m_Work.SaveToFile(path)) {
        ReportWriteFailure(path);
        MessageBoxOwned(m_hWnd, SaveFailedKeptText(path, "適用").c_str(), "エラー", MB_OK | MB_ICONWARNING);
        return false;
    }
    // Reached only after the file has been written, so memory and disk change together.
    g_System = m_Work;
    return true;
}

// The flag makes a repeated call do nothing, so the stage editor window is told once.
void cSystemSheet::OnClosing()
{
    if (m_bClosed) return;
    m_bClosed = true;
    g_BgmManager.Stop();
    if (m_lpStageWnd) m_lpStageWnd->OnSystemSettingsClosed();
}

// The working copy's references are mapped first, because FollowDatabase then writes its values
// into the controls. Nothing is saved here and g_System is not touched. The null test covers a
// sheet whose pages have not been made yet.
void cSystemSheet::FollowDrop(const cDatabaseDrop& drop)
{
    m_Work.MapDatabaseRefs(drop);
    for (cSystemPage* lpPage : m_lpPages)
        if (lpPage) lpPage->FollowDatabase();
}

cSystemSheet* OpenSystemSheet() { return s_lpSheet; }

// Hands the window table the callbacks through which the sheet is opened, closed and found. They
// capture nothing and go through s_lpSheet, so they stay valid when one sheet replaces another.
void RegisterSystemSettingsSheet()
{
    EditorWindowOps ops;
    ops.Open = [](const WindowOpenRequest& request) {
        // An earlier sheet is deleted before the new one is made, so there is never more than one,
        // and its unapplied edits are lost.
        SafeDelete(s_lpSheet);
        s_lpSheet = new cSystemSheet(request.lpStageWnd, request.lpOwner);
        g_WindowList.AddSheet(s_lpSheet);
        // A sheet that fails to open is deleted at once, which leaves the pointer null for the
        // other callbacks; 0 reports the failure.
        if (!s_lpSheet->Open()) {
            SafeDelete(s_lpSheet);
            return 0;
        }
        return 1;
    };
    ops.Close = [] { SafeDelete(s_lpSheet); };
    ops.Handle = []() -> HWND { return s_lpSheet ? s_lpSheet->GetHandle() : nullptr; };
    ops.FollowDatabaseDrop = [](const cDatabaseDrop& drop) {
        if (s_lpSheet) s_lpSheet->FollowDrop(drop);
    };
    SetEditorWindow(EW_SYSTEM_SETTINGS, ops);
}
