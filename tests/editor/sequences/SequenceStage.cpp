// The runner's actions on the stage as a whole: its settings sheet and options dialog, new, other
// and damaged stages, stage palette files, Save As, the view's area edits and keys, the sheets of
// placed objects and of the project's default records, the test play and the group info window.
#include "tests/editor/sequences/SequenceImpl.h"
#include "editor/app/StageSettingsSheet.h"
#include "editor/palette/GroupInfoWnd.h"
#include "tests/editor/sequences/SequenceFixtures.h"
#include "model/CommonPaletteChanges.h"
#include "model/ProjectRefs.h"
#include <cstdlib>

namespace {

const int LIMIT_EDITS[4] = { 11214, 11216, 11218, 11220 };

// A stage file as it means against the common palette in memory, read as the editor reads it (a
// file that keeps the saved palette's numbering follows the changes not saved yet); false when it
// does not read.
bool RefsAsEditorReads(const std::string& path, CommonRefs& refs)
{
    cEdStage stage;
    if (!LoadProjectStage(stage, path.c_str(), StageEdit.m_CommonChanges)) return false;
    refs = CommonRefsOf(stage, CommonPalette);
    return true;
}

cStageSettingsSheet* SettingsSheet()
{
    return OpenStageSettings && OpenStageSettings->GetHandle() ? OpenStageSettings : nullptr;
}

// Every page of a settings sheet shown in turn and what it shows, then the page shown before again.
std::map<int, std::map<int, std::string>> ViewSettings(cSettingsSheet* lpSheet)
{
    std::map<int, std::map<int, std::string>> view;
    int current = lpSheet->GetPage();
    for (int i = 0; i < lpSheet->GetPageCount(); ++i) {
        lpSheet->SetPage(i);
        if (HWND hPage = lpSheet->GetPageObject(i)->GetHandle()) view[i] = PageView(hPage);
    }
    lpSheet->SetPage(current);
    return view;
}

std::string Number(const std::map<int, std::string>& page, int nId)
{
    auto at = page.find(nId);
    return at == page.end() ? "" : at->second;
}

bool IsNumber(const std::string& text)
{
    if (text.empty()) return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (!isdigit((unsigned char)text[i]) && !(i == 0 && text[i] == '-')) return false;
    return true;
}

// What the basic page shows once OK applied it, by the page's rules: a size below one screen is
// raised to one screen, and the scroll limits are kept within the stage at its new size.
void ExpectApplied(std::map<int, std::string>& basic)
{
    std::string w = Number(basic, IDC_SB_WIDTH), h = Number(basic, IDC_SB_HEIGHT);
    if (!IsNumber(w) || !IsNumber(h)) return;
    int width = std::max(atoi(w.c_str()), STAGE_MIN_WIDTH), height = std::max(atoi(h.c_str()), STAGE_MIN_HEIGHT);
    basic[IDC_SB_WIDTH] = std::to_string(width);
    basic[IDC_SB_HEIGHT] = std::to_string(height);
    const int most[4] = { width - STAGE_MIN_WIDTH, width - 1, height - STAGE_MIN_HEIGHT, height - 1 };
    for (int k = 0; k < 4; ++k) {
        std::string limit = Number(basic, LIMIT_EDITS[k]);
        if (IsNumber(limit)) basic[LIMIT_EDITS[k]] = std::to_string(std::min(atoi(limit.c_str()), most[k]));
    }
}

bool SamePath(const std::string& a, const std::string& b) { return !a.empty() && !b.empty() && FullPath(a) == FullPath(b); }

// A save asked for on the way (a stage without a file yet) goes to a new file; an open is
// answered with the path given.
// What a stage or stage palette file means against the common palette in memory (below).
bool RefsOfFile(const std::string& path, CommonRefs& refs);

std::function<std::string(const std::string&, const std::string&)> Answering(const std::string& strOpen, int nPick)
{
    return [strOpen, nPick](const std::string& title, const std::string& filter) {
        return title.find("保存") != std::string::npos ? FixtureFileFor(title, filter, nPick) : strOpen;
    };
}

} // namespace

// ---- the stage settings sheet

bool SequenceRun::Impl::SettingsUsable() { return SettingsSheet() && Usable(SettingsSheet()->GetHandle()); }

void SequenceRun::Impl::SettingsOpen(const SequenceAction& x)
{
    bBoxesAllowed = true;
    nOpenStage = Hash(StageBytes());
    bPlayerBefore = Stage.HasPlayer();
    Command(CMD_STAGE_SETTINGS);
    Pump();
    if (cStageSettingsSheet* lpSheet = SettingsSheet()) lpSheet->SetPage(x.a[0] % lpSheet->GetPageCount());
}

void SequenceRun::Impl::SettingsPage(const SequenceAction& x)
{
    cStageSettingsSheet* lpSheet = SettingsSheet();
    lpSheet->SetPage(x.a[0] % lpSheet->GetPageCount());
}

void SequenceRun::Impl::SettingsField(const SequenceAction& x)
{
    HWND hPage = SettingsSheet()->GetCurrentPage();
    std::vector<PageControl> controls = ChangeableControls(hPage);
    if (!controls.empty()) ChangeControl(hPage, controls[x.a[0] % controls.size()], x.a[1]);
}

// A new size typed (smaller or larger, in either direction), and a scroll limit set with it: its
// box checked and a value near the new or the old size typed.
void SequenceRun::Impl::SettingsSize(const SequenceAction& x)
{
    cStageSettingsSheet* lpSheet = SettingsSheet();
    lpSheet->SetPage(0);
    HWND hPage = lpSheet->GetCurrentPage();
    const int widths[] = { -25, -3, 3, 40, 250 }, heights[] = { -5, 0, 4, 20 };
    int width = std::max(1, Stage.m_nWidth + widths[x.a[0] % 5]), height = std::max(1, Stage.m_nHeight + heights[x.a[1] % 4]);
    if (x.a[0] % 5 == 4) width = 250;
    SetFocus(GetDlgItem(hPage, IDC_SB_WIDTH));
    Type(hPage, IDC_SB_WIDTH, std::to_string(width));
    SetFocus(GetDlgItem(hPage, IDC_SB_HEIGHT));
    Type(hPage, IDC_SB_HEIGHT, std::to_string(height));
    int k = x.a[2] % 4;
    bool across = k < 2;
    int size = across ? width : height, old = across ? Stage.m_nWidth : Stage.m_nHeight;
    const int values[] = { size - 1, size - 21, old - 1, old + 10, size / 2 };
    int value = std::max(0, values[x.a[3] % 5]);
    if (!Checked(hPage, IDC_SB_LIMIT_CHECK0 + k)) ::Click(hPage, IDC_SB_LIMIT_CHECK0 + k);
    SetFocus(GetDlgItem(hPage, LIMIT_EDITS[k]));
    Type(hPage, LIMIT_EDITS[k], std::to_string(value));
}

// OK stores what the sheet shows (as the page's rules apply it), the player stays; 適用 the same
// without the check; キャンセル leaves the stage as it was.
void SequenceRun::Impl::SettingsClose(const SequenceAction& x)
{
    cStageSettingsSheet* lpSheet = SettingsSheet();
    HWND hSheet = lpSheet->GetHandle();
    bBoxesAllowed = true;
    switch (x.a[0] % 3) {
    case 0: {
        SetFocus(GetDlgItem(hSheet, IDOK));
        Pump();
        std::map<int, std::map<int, std::string>> shown = ViewSettings(lpSheet);
        ExpectApplied(shown[0]);
        Press(hSheet, PSBTN_OK);
        if (SettingsSheet()) return Fail("OK closes the stage settings", "the sheet is still open");
        if (bPlayerBefore && !Stage.HasPlayer()) return Fail("a resized stage keeps its player", "the player is gone");
        Command(CMD_STAGE_SETTINGS);
        Pump();
        lpSheet = SettingsSheet();
        if (!lpSheet) return Fail("OK stores what the sheet shows", "the stage settings did not open again");
        std::map<int, std::map<int, std::string>> again = ViewSettings(lpSheet);
        for (const auto& page : shown) {
            std::string diff = StateDifference(page.second, again[page.first]);
            if (!diff.empty()) {
                Fail("OK stores what the sheet shows", "stage settings page " + std::to_string(page.first + 1) + ": " + diff);
                break;
            }
        }
        Press(lpSheet->GetHandle(), PSBTN_CANCEL);
        break;
    }
    case 1:
        SendMessageA(hSheet, PSM_APPLY, 0, 0);
        nOpenStage = Hash(StageBytes());
        break;
    case 2:
        Press(hSheet, PSBTN_CANCEL);
        if (Hash(StageBytes()) != nOpenStage) Fail("cancel leaves every record as it was", "the stage changed");
        break;
    }
    Pump();
}

// "元に戻せる回数" and the wheel's direction in the stage options dialog, then OK or キャンセル.
void SequenceRun::Impl::StageOptions(const SequenceAction& x)
{
    bBoxesAllowed = true;
    std::string depth = std::to_string(x.a[0] % 11);
    bool ok = x.a[1] % 2 != 0;
    RunWithModalSteps({ [depth](HWND hDlg) { Type(hDlg, IDC_UNDO_DEPTH, depth); },
                        [ok](HWND hDlg) { ::Click(hDlg, ok ? IDC_DLG_OK : IDC_DLG_CANCEL); } },
                      [&] { Command(CMD_STAGE_OPTIONS); }, "ステージオプション");
}

// ---- other stages

// A stage of the project opened through the open dialog (a sample stage, or the damaged one of the
// fixture folder, which is refused and leaves the open stage as it was).
void SequenceRun::Impl::OpenOther(const SequenceAction& x)
{
    static const char* const STAGES[] = { "data\\stg4\\Stage1.stg4_616", "data\\stg4\\Stage2.stg4_616",
                                          "data\\stg4\\Stage3.stg4_616", "data\\stg4\\Stage4.stg4_616", DAMAGED_STAGE };
    const char* path = STAGES[x.a[0] % 5];
    bBoxesAllowed = true;
    std::vector<uint8_t> before = StageBytes();
    std::string open = StageEdit.m_strStagePath;
    // A stage read is read into new storage while the open one waits aside: the cells' storage
    // tells a read of the open stage's own file too, whose path stays the same.
    const void* storage = Stage.m_vBlock.data();
    StageLeaves();
    // A changed stage is saved on the way when the author says so: a new one under the name its
    // save dialog is given.
    std::string savedAs;
    auto answer = Answering(FullPath(path), x.a[1]);
    // The questions about the changed stage and the changed common palette, answered in every
    // combination.
    static const char* const ANSWERS[] = { "yes", "yes,no", "no,yes", "no" };
    _putenv_s("VORNELDA_BOX_ANSWER", ANSWERS[x.a[1] / 25 % 4]);
    WithFileDialogs([&](const std::string& title, const std::string& filter) {
        std::string file = answer(title, filter);
        if (title.find("保存") != std::string::npos) savedAs = file;
        return file;
    }, [this] { Command(CMD_OPEN_STAGE); });
    Pump();
    _putenv_s("VORNELDA_BOX_ANSWER", "yes");
    bool opened = StageEdit.m_strStagePath.find(path) != std::string::npos;
    if (path == DAMAGED_STAGE) {
        if (opened) return Fail("a damaged stage is refused", "it opened");
        bool samePath = StageEdit.m_strStagePath == open || (!savedAs.empty() && SamePath(StageEdit.m_strStagePath, savedAs));
        if (!samePath)
            return Fail("a refused stage leaves the open one as it was", "it is now " + StageEdit.m_strStagePath + ", was " +
                        (open.empty() ? "a new stage" : open));
        if (StageBytes() != before) return Fail("a refused stage leaves the open one as it was", "the stage changed");
    }
    if (StageEdit.m_strStagePath != open || Stage.m_vBlock.data() != storage) {
        StageFileChanged();
        LoadedStage();
    }
}

// A new stage from the dialog: its template and its palette chosen (the browse buttons answered
// with files of the project), OK or キャンセル.
void SequenceRun::Impl::NewStage(const SequenceAction& x)
{
    bBoxesAllowed = true;
    StageLeaves();
    std::string open = StageEdit.m_strStagePath;
    bool opened = StageEdit.m_bStageOpen != 0;
    cDialogAnswerer answerer(((uint64_t)x.a[0] << 32) | (uint64_t)x.a[1]);
    answerer.Run([&] { Command(CMD_NEW_STAGE); });
    Pump();
    if (!answerer.Fault().empty()) Fail("a key that closes a dropdown list closes the list only", answerer.Fault());
    if (StageEdit.m_strStagePath != open || StageEdit.m_bStageOpen != opened || StageEdit.m_strStagePath.empty()) {
        StageFileChanged();
        LoadedStage();
    }
}

// The stage palette saved to a new file of data\plt4: it reads back as the stage's palette.
void SequenceRun::Impl::PaletteSave(const SequenceAction& x)
{
    bBoxesAllowed = true;
    std::string saved;
    WithFileDialogs([&saved, &x](const std::string& title, const std::string& filter) {
        return saved = FixtureFileFor(title, filter, x.a[0]);
    }, [this] { Command(CMD_SAVE_STAGE_PALETTE); });
    Pump();
    cEdStage read;
    read.CopySettings(Stage, true);
    if (saved.empty()) return;
    FileLoad status = FileLoad::OK;
    if (!read.LoadPalette(saved.c_str(), false, &status))
        return Fail("a saved stage palette reads back the same", saved + " does not read (" + std::to_string((int)status) + ", " +
                    std::to_string(ReadFileText(saved.c_str()).size()) + " bytes)");
    if (Bytes(read.m_vPalBlock) != Bytes(Stage.m_vPalBlock) || Bytes(read.m_vPalChara) != Bytes(Stage.m_vPalChara) ||
        Bytes(read.m_vPalItem) != Bytes(Stage.m_vPalItem))
        return Fail("a saved stage palette reads back the same", "the file read differs from the stage's palette");
    // A file of the project from now on: later saves of the common palette must leave it meaning
    // what the stage's palette meant as it was written.
    CommonRefs refs;
    if (RefsOfFile(saved, refs)) mapOtherStages[FullPath(saved)] = { std::move(refs), cTracker.Mark() };
}

// A stage palette file read into the stage (the fixture's, copied from another stage): the history
// is made anew, the cells keep their own values.
void SequenceRun::Impl::PaletteLoad(const SequenceAction& x)
{
    bBoxesAllowed = true;
    WithFileDialogs(Answering(FullPath(FIXTURE_PALETTE), x.a[0]), [this] { Command(CMD_LOAD_STAGE_PALETTE); });
    Pump();
}

// Save As to a new file: it reads back the same, the stage now is that file, the old one is as it
// was. Save As saves the common palette first: when that renumbers the project's files, the old
// one is among them (it keeps the saved palette's numbering) and must mean what it meant.
void SequenceRun::Impl::SaveAs(const SequenceAction& x)
{
    bBoxesAllowed = true;
    std::string former = StageEdit.m_strStagePath, formerFile = former.empty() ? "" : ReadFileText(former.c_str());
    CommonRefs formerMeaning;
    bool renumbered = !former.empty() && !StageEdit.m_CommonChanges.IsEmpty() && RefsAsEditorReads(former, formerMeaning);
    std::string saved;
    StageLeaves();
    WithFileDialogs([&saved, &x](const std::string& title, const std::string& filter) {
        return saved = FixtureFileFor(title, filter, x.a[0]);
    }, [this] { Command(CMD_SAVE_STAGE_AS); });
    Pump();
    StageFileChanged(!saved.empty());
    if (saved.empty()) return;
    if (StageEdit.m_strStagePath.empty() || FullPath(StageEdit.m_strStagePath) != saved)
        return Fail("a stage saved as a new file is that file", "the stage's path is " + StageEdit.m_strStagePath);
    if (renumbered) {
        CommonRefs now;
        if (!RefsAsEditorReads(former, now)) return Fail("a stage saved as a new file leaves its former file", "it does not read");
        std::string diff = CompareCommonRefs(formerMeaning, now, cTracker, cTracker.Mark());
        if (!diff.empty()) return Fail("a stage saved as a new file leaves its former file meaning what it did", diff);
    } else if (!former.empty() && ReadFileText(former.c_str()) != formerFile) {
        return Fail("a stage saved as a new file leaves its former file", "the former file changed");
    }
    CheckSavedStage();
}

// ---- the stage view

// A selection dragged with the right button, and while it is held D (cut into the pen), Q (clear)
// or R (turn the characters), with Shift for all three layers.
void SequenceRun::Impl::AreaEdit(const SequenceAction& x)
{
    static const WPARAM KEYS[] = { 'D', 'Q', 'R' };
    CellPos o = session.Window().GetViewOrigin();
    int x0 = o.x + x.a[0] % VIEW_COLUMNS, y0 = o.y + x.a[1] % VIEW_ROWS, x1 = o.x + x.a[2] % VIEW_COLUMNS, y1 = o.y + x.a[3] % VIEW_ROWS;
    bool shift = x.a[5] % 2 != 0;
    Command(CMD_KIND_BLOCK + x.a[4] % 3);
    session.Mouse(WM_RBUTTONDOWN, x0, y0, MK_RBUTTON);
    session.Mouse(WM_MOUSEMOVE, x1, y1, MK_RBUTTON);
    if (shift) PressKey(VK_SHIFT, true);
    PumpUntil([shift] { return ((GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0) == shift; }, 5000);
    session.Key(KEYS[x.a[4] / 3 % 3]);
    if (shift) PressKey(VK_SHIFT, false);
    PumpUntil([] { return (GetAsyncKeyState(VK_SHIFT) & 0x8000) == 0; }, 5000);
    session.Mouse(WM_RBUTTONUP, x1, y1, 0);
}

// The layers cleared through the menu, the box answered.
void SequenceRun::Impl::ClearLayers(const SequenceAction& x)
{
    static const int IDS[] = { CMD_CLEAR_BLOCKS, CMD_CLEAR_CHARAS, CMD_CLEAR_ITEMS, CMD_CLEAR_ALL };
    bBoxesAllowed = true;
    _putenv_s("VORNELDA_BOX_ANSWER", x.a[1] % 2 ? "yes" : "no");
    Command(IDS[x.a[0] % 4]);
    _putenv_s("VORNELDA_BOX_ANSWER", "yes");
}

// A key of the view: the arrows, Page Up and Down, Home and End scroll it; it stays within the
// stage.
void SequenceRun::Impl::ScrollKey(const SequenceAction& x)
{
    static const WPARAM KEYS[] = { VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT, VK_HOME, VK_END };
    for (int n = 0; n <= x.a[1] % 4; ++n) session.Key(KEYS[x.a[0] % 8]);
    Pump();
    CellPos o = session.Window().GetViewOrigin();
    if (o.x < 0 || o.y < 0 || o.x > std::max(0, Stage.m_nWidth - STAGE_MIN_WIDTH) || o.y > std::max(0, Stage.m_nHeight - STAGE_MIN_HEIGHT))
        Fail("the view stays within the stage", "its corner is at " + std::to_string(o.x) + "," + std::to_string(o.y));
}

// ---- sheets of placed objects and of the project's defaults

// The sheet of what a cell holds, opened with the placed object's pen.
void SequenceRun::Impl::PlacedSheet(const SequenceAction& x)
{
    CellPos o = session.Window().GetViewOrigin();
    nPlacedX = o.x + x.a[0] % VIEW_COLUMNS;
    nPlacedY = o.y + x.a[1] % VIEW_ROWS;
    Command(CMD_KIND_BLOCK + x.a[2] % 3);
    OpenPlacedSheet();
    if (!Sheet()) return;
    nSheetTarget = SHEET_PLACED;
    nPlacedKind = OpenSheetKind();
    nOpenStage = Hash(StageBytes());
    nOpenCommon = Hash(Bytes(CommonPalette));
    nOpenOptions = Hash(Bytes(PrjOption));
}

void SequenceRun::Impl::OpenPlacedSheet()
{
    Command(CMD_PEN_EDIT);
    session.Click(nPlacedX, nPlacedY);
    Pump();
}

// The sheet of one of the project's default records, from the project options.
void SequenceRun::Impl::DefaultSheet(const SequenceAction& x)
{
    nDefaultKind = x.a[0] % 3;
    nOpenStage = Hash(StageBytes());
    nOpenCommon = Hash(Bytes(CommonPalette));
    nOpenOptions = Hash(Bytes(PrjOption));
    OpenDefaultSheet();
    if (Sheet()) nSheetTarget = SHEET_DEFAULT;
}

void SequenceRun::Impl::OpenDefaultSheet()
{
    HWND hSheet = OptionsSheet();
    SendMessageA(hSheet, PSM_SETCURSEL, 0, 0);
    ::Click(OptionsPage(hSheet, 0), IDC_PO_DEFAULT_BLOCK + nDefaultKind);
    Pump();
}

// ---- the test play

// F5: the stage saved, the stand-in game started and ended (it sees its end file at once); the
// stage reads back as the editor holds it.
void SequenceRun::Impl::TestPlay(const SequenceAction& x)
{
    bBoxesAllowed = true;
    WriteFileText("fakegame.end", "");
    Command(x.a[0] % 2 ? CMD_TEST_PLAY_GAME : CMD_TEST_PLAY_F5);
    bool ended = PumpUntil([] { return g_bTestPlay == 0; }, 60000);
    DeleteFileA("fakegame.end");
    if (!ended) return Fail("a test play ends with its game", "the editor still waits for the game");
    if (StageEdit.m_bStageOpen && !StageEdit.m_strStagePath.empty() && !StageEdit.m_bStageChanged) CheckSavedStage();
}

// ---- the group info window

// A box of the group info window clicked: the boxes still show the groups the stage's characters
// are in.
void SequenceRun::Impl::GroupBox(const SequenceAction& x)
{
    Command(CMD_KIND_CHARA);
    HWND hWnd = EditorWindowHandle(EW_GROUP_INFO);
    if (!hWnd || !IsWindowVisible(hWnd)) return;
    ::Click(hWnd, GroupBoxId(x.a[0] % GROUP_COUNT));
    Pump();
    InvalidateRect(hWnd, nullptr, FALSE);
    UpdateWindow(hWnd);
    for (int group = 0; group < GROUP_COUNT; ++group) {
        bool used = false;
        for (int i = 0; i < Stage.m_vChara.Count(); ++i) {
            const cEdChara& chara = Stage.m_vChara[i];
            used = used || (Stage.IsInside(i) && chara.m_nGraphic != 0 && chara.m_bGroup && chara.m_nGroup == group);
        }
        if (Checked(hWnd, GroupBoxId(group)) != used)
            return Fail("the group info window shows the groups in use", "group " + std::to_string(group) +
                        (used ? " is in use, its box is clear" : " is not in use, its box is checked"));
    }
}

// ---- the project's other stages

namespace {

// The stage files of the project (data\stg4, not its folder of older versions), by their paths as
// the editor keeps them.
std::vector<std::string> StageFiles()
{
    std::vector<std::string> files;
    WIN32_FIND_DATAA found;
    HANDLE hFind = FindFirstFileA("data\\stg4\\*.stg4_616", &found);
    if (hFind == INVALID_HANDLE_VALUE) return files;
    do files.push_back(std::string("data\\stg4\\") + found.cFileName);
    while (FindNextFileA(hFind, &found));
    FindClose(hFind);
    return files;
}

// A stage file as it means against the common palette the editor holds; false when it does not read.
bool RefsOfFile(const std::string& path, CommonRefs& refs)
{
    cEdStage stage;
    bool palette = HasExtension(path.c_str(), "plt4") != 0;
    if (!(palette ? stage.LoadPalette(path.c_str(), false) != 0 : stage.LoadFromFile(path.c_str()))) return false;
    refs = CommonRefsOf(stage, CommonPalette);
    return true;
}

// The same against the common palette as it was saved: for a file that keeps its numbering while
// changes of the palette in memory wait to be saved. Both are read as their files hold them, the
// references neither resolved nor checked against the palette in memory.
bool RefsOfFileAsSaved(const std::string& path, CommonRefs& refs)
{
    cCommonPaletteAside aside;
    cEdCommonPalette saved;
    cEdStage stage;
    if (!saved.LoadFromFile(ProjectPaths[PATH_COMMON_PALETTE]) || !stage.LoadFromFile(path.c_str())) return false;
    refs = CommonRefsOf(stage, saved);
    return true;
}

} // namespace

void SequenceRun::Impl::BaselineStages()
{
    mapOtherStages.clear();
    for (const std::string& path : StageFiles()) {
        CommonRefs refs;
        if (!SamePath(path, StageEdit.m_strStagePath) && RefsOfFile(path, refs))
            mapOtherStages[FullPath(path)] = { refs, cTracker.Mark() };
    }
    strCommonFile = ReadFileText(ProjectPaths[PATH_COMMON_PALETTE]);
    nCommonSavedAt = cTracker.Mark();
    OpenFileIsNew();
}

// Once the common palette was written, every other stage resolves to the entries it resolved to
// before (followed through the edits since); it is then taken as it is now.
void SequenceRun::Impl::CheckOtherStages()
{
    std::string common = ReadFileText(ProjectPaths[PATH_COMMON_PALETTE]);
    if (common == strCommonFile || Failed()) return;
    strCommonFile = common;
    size_t mark = cTracker.Mark();
    for (auto& [path, recorded] : mapOtherStages) {
        CommonRefs now;
        if (!RefsOfFile(path, now)) return Fail("the other stages stay whole", path + " does not read");
        std::string diff = CompareCommonRefs(recorded.cRefs, now, cTracker, recorded.nAt);
        if (!diff.empty())
            return Fail("a common palette saved leaves the other stages resolving as before", path + ": " + diff);
        recorded = { std::move(now), mark };
    }
    nCommonSavedAt = mark;
}

void SequenceRun::Impl::StageLeaves() { strLeaving = StageEdit.m_strStagePath; }

void SequenceRun::Impl::StageFileChanged(bool bSaved)
{
    if (!strLeaving.empty() && !SamePath(strLeaving, StageEdit.m_strStagePath)) {
        CommonRefs refs;
        if (ReadFileText(strLeaving.c_str()) != strOpenFile) {
            // Written on the way (saved, or renumbered by a save of the common palette).
            if (RefsOfFile(strLeaving, refs)) mapOtherStages[FullPath(strLeaving)] = { refs, cTracker.Mark() };
        } else if (bOpenFileWritten) {
            mapOtherStages[FullPath(strLeaving)] = cOpenFileWritten;
        } else if (RefsOfFileAsSaved(strLeaving, refs)) {
            mapOtherStages[FullPath(strLeaving)] = { refs, nCommonSavedAt };
        }
    }
    if (!StageEdit.m_strStagePath.empty()) mapOtherStages.erase(FullPath(StageEdit.m_strStagePath));
    strLeaving.clear();
    OpenFileIsNew();
    // A stage saved under a new name is written from memory.
    if (bSaved) {
        strOpenFile.clear();
        NoteOpenFile();
    }
}

void SequenceRun::Impl::OpenFileIsNew()
{
    strOpenFile = StageEdit.m_strStagePath.empty() ? "" : ReadFileText(StageEdit.m_strStagePath.c_str());
    bOpenFileWritten = false;
}

void SequenceRun::Impl::NoteOpenFile()
{
    if (StageEdit.m_strStagePath.empty()) return;
    std::string bytes = ReadFileText(StageEdit.m_strStagePath.c_str());
    if (bytes == strOpenFile) return;
    strOpenFile = bytes;
    bOpenFileWritten = RefsOfFile(StageEdit.m_strStagePath, cOpenFileWritten.cRefs);
    cOpenFileWritten.nAt = cTracker.Mark();
}

// ---- keys on the sheets

// A dropdown list of the sheet's page opened and Return or Escape pressed on it: the key closes the
// list, and the sheet stays open.
void SequenceRun::Impl::SheetKey(const SequenceAction& x)
{
    cEntrySheetBase* lpSheet = Sheet();
    HWND hPage = SheetPage(), hSheet = lpSheet->GetHandle();
    std::vector<HWND> lists;
    for (const PageControl& c : ChangeableControls(hPage))
        if (c.eKind == PageControl::COMBO) lists.push_back(c.hWnd);
    if (lists.empty()) return;
    HWND hList = lists[(size_t)x.a[0] % lists.size()];
    SetForegroundWindow(hSheet);
    SetFocus(hList);
    SendMessageA(hList, CB_SHOWDROPDOWN, TRUE, 0);
    WORD key = x.a[1] % 2 ? VK_RETURN : VK_ESCAPE;
    PressKey(key, true);
    PressKey(key, false);
    PumpUntil([hList] { return !IsWindow(hList) || !SendMessageA(hList, CB_GETDROPPEDSTATE, 0, 0); }, 5000);
    Pump();
    if (!Sheet()) return Fail("a key that closes a dropdown list closes the list only",
                              std::string(key == VK_RETURN ? "Return" : "Escape") + " on an open dropdown list closed the sheet");
    if (IsWindow(hList)) SendMessageA(hList, CB_SHOWDROPDOWN, FALSE, 0);
}

// 参照 of the project options' page: the program chosen from the fixture folder.
void SequenceRun::Impl::OptionsBrowse(const SequenceAction& x)
{
    HWND hPage = (HWND)SendMessageA(OptionsSheet(), PSM_GETCURRENTPAGEHWND, 0, 0);
    HWND hButton = ButtonWithText(hPage, { "参照" });
    if (!hButton) return;
    bBoxesAllowed = true;
    cDialogAnswerer answerer(((uint64_t)x.a[0] << 32) | (uint64_t)x.a[1]);
    answerer.Run([&] { SendMessageA(hButton, BM_CLICK, 0, 0); });
    Pump();
}
