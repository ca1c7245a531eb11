// The run of one sequence on the editor: the windows the actions leave, what the invariants
// remember, each action's steps and the checks after every action (SequenceRun::Impl), shared by
// the files of the runner's action groups.
#pragma once
#include "tests/editor/sequences/SequenceRun.h"
#include "tests/editor/sequences/SequenceWindows.h"
#include "tests/editor/sequences/SequenceFixtures.h"
#include "core/Path.h"
#include "editor/shared/AppState.h"
#include "editor/shared/DialogIds.h"
#include "editor/shared/EditorIds.h"
#include "editor/shared/EditorWindows.h"
#include "editor/app/MainWnd.h"
#include "editor/app/PaletteWnd.h"
#include "editor/shared/StageEdit.h"
#include "editor/shared/UnfinishedPaletteSave.h"
#include "editor/controls/FlowLists.h"
#include "editor/controls/ListIds.h"
#include "editor/flow/FlowEditors.h"
#include "editor/palette/EntrySheet.h"
#include "editor/palette/PaletteIds.h"
#include "editor/flow/FlowIds.h"
#include "model/CommandTable.h"
#include "model/EdCondition.h"
#include "editor/palette/PaletteWindows.h"
#include "editor/project/DatabasePages.h"
#include "editor/project/DatabaseWnd.h"
#include "editor/project/ProjectWindows.h"
#include "editor/project/SystemSheet.h"
// The world map's ids; two of its dialog's names are the flow editor's for other controls.
#pragma push_macro("IDC_COND_VALUE")
#pragma push_macro("IDC_COND_COMPARE")
#undef IDC_COND_VALUE
#undef IDC_COND_COMPARE
#include "editor/project/ProjectIds.h"
#pragma pop_macro("IDC_COND_VALUE")
#pragma pop_macro("IDC_COND_COMPARE")
#include "editor/project/WorldMapWnd.h"
#include "editor/project/WorldPalettes.h"
#include "model/EditorGlobals.h"
#include "model/ProjectGlobals.h"
#include "model/ProjectPaths.h"
#include "tests/support/ChildProgram.h"
#include "tests/support/DialogActions.h"
#include "tests/support/ModalAction.h"
#include "tests/editor/sequences/StageMeaning.h"
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <set>
#include <thread>
#include <tuple>

// Each action printed as it starts (VORNELDA_SEQUENCE_TRACE=1): where a run stops is then seen.
extern const bool s_bTrace;


const char STAGE1[] = "data\\stg4\\Stage1.stg4_616";
const int UNDO_DEPTH = 20;
// The cells the pen and the selection reach: the first screen of the stage view.
const int VIEW_COLUMNS = 12, VIEW_ROWS = 9;

enum Place { AT_STAGE, AT_SHEET, AT_DATABASE, AT_SYSTEM, ANYWHERE, AT_WORLD_MAP, AT_OPTIONS, AT_SETTINGS };

template<class T>
uint64_t ListHash(const cVector<T>& list)
{
    uint64_t hash = Hash({});
    for (const T& record : list) hash = Hash(Bytes(record), hash);
    return hash;
}

inline uint64_t DatabaseHash()
{
    cEdDatabase& db = g_Database;
    uint64_t parts[] = { ListHash(db.m_vAnimeSet), ListHash(db.m_vAnime), ListHash(db.m_vBmpCharaExc),
                         ListHash(db.m_vSwordType), ListHash(db.m_vEffect), ListHash(db.m_vCharaEffect),
                         ListHash(db.m_vScrEffect), ListHash(db.m_vPicture), ListHash(db.m_vSound), ListHash(db.m_vBgm) };
    uint64_t hash = Hash({});
    for (uint64_t part : parts) hash = (hash ^ part) * 1099511628211ull;
    return hash;
}

inline std::vector<uint8_t> StageBytes() { return Bytes(Stage); }

// Whether a record names a palette entry that does not exist (a reference the checks of a load
// would reset).
template<class T>
bool NamesMissing(const T& record)
{
    T checked = record;
    checked.ValidatePaletteRefs();
    return Bytes(checked) != Bytes(record);
}

// Whether the entry a sheet edits names a palette entry that does not exist, on any of its pages.
template<class T>
bool SheetNamesMissing(cEntrySheet<T>* lpSheet)
{
    if (!lpSheet || !lpSheet->GetHandle()) return false;
    for (int i = 0; i < lpSheet->GetPageCount(); ++i)
        if (NamesMissing(lpSheet->PageOf(i)->Work())) return true;
    return false;
}

// The records of a database page's working list.
template<class T>
bool PageRecords(cDatabasePage* lpPage, std::vector<std::vector<uint8_t>>& records)
{
    auto* lpTyped = dynamic_cast<cRecordPage<T>*>(lpPage);
    if (!lpTyped) return false;
    for (const T& record : lpTyped->Working()) records.push_back(Bytes(record));
    return true;
}

inline std::vector<std::vector<uint8_t>> WorkingRecords(cDatabasePage* lpPage)
{
    std::vector<std::vector<uint8_t>> records;
    PageRecords<cEdAnimeSet>(lpPage, records) || PageRecords<cEdAnime>(lpPage, records) ||
        PageRecords<cEdBmpCharaExc>(lpPage, records) || PageRecords<cEdSwordType>(lpPage, records) ||
        PageRecords<cEdEffect>(lpPage, records) || PageRecords<cEdCharaEffect>(lpPage, records) ||
        PageRecords<cEdScrEffect>(lpPage, records) || PageRecords<cEdPicture>(lpPage, records) ||
        PageRecords<cEdSound>(lpPage, records) || PageRecords<cEdBgm>(lpPage, records);
    return records;
}

// ---- the world map and the project options

// The cells and placed events of the world map: what one step of its history holds.
inline uint64_t MapStepHash(const cVector<int32_t>& cells, const cVector<cEdWorldEvent>& events)
{
    std::vector<uint8_t> raw(cells.size() * sizeof(int32_t));
    if (!raw.empty()) memcpy(raw.data(), cells.data(), raw.size());
    uint64_t hash = Hash(raw);
    for (const cEdWorldEvent& event : events) hash = Hash(Bytes(event), hash);
    return hash;
}

inline uint64_t MapStepHash() { return MapStepHash(g_WorldMap.m_Cells, g_WorldMap.m_Events); }

// The steps of the world map's undo side, oldest first.
inline std::vector<uint64_t> MapUndoSteps()
{
    std::vector<uint64_t> steps;
    cWorldMapEdit::History& side = WorldMapEdit.UndoSide();
    auto events = side.lEvents.begin();
    for (auto grid = side.lGrids.begin(); grid != side.lGrids.end() && events != side.lEvents.end(); ++grid, ++events)
        steps.push_back(MapStepHash(*grid, *events));
    return steps;
}

// The world map's file as a fresh reader takes it, in the byte form; empty when it does not read.
inline std::vector<uint8_t> MapFileBytes()
{
    cEdWorldMap read;
    if (!read.LoadFromFile(ProjectPaths[PATH_WORLD_MAP])) return {};
    return Bytes(read);
}

template<class T>
std::vector<uint8_t> WorkOf(cEntrySheet<T>* lpSheet)
{
    std::vector<uint8_t> bytes;
    if (!lpSheet || !lpSheet->GetHandle()) return bytes;
    for (int i = 0; i < lpSheet->GetPageCount(); ++i) {
        std::vector<uint8_t> page = Bytes(lpSheet->PageOf(i)->Work());
        bytes.insert(bytes.end(), page.begin(), page.end());
    }
    return bytes;
}

// The working copies of the open sheet's pages.
inline std::vector<uint8_t> SheetWork()
{
    std::vector<uint8_t> bytes = WorkOf(OpenBlockSheet), chara = WorkOf(OpenCharaSheet), item = WorkOf(OpenItemSheet);
    bytes.insert(bytes.end(), chara.begin(), chara.end());
    bytes.insert(bytes.end(), item.begin(), item.end());
    return bytes;
}

// What a sheet shows on each of its pages, page by page as the author sees them: every edit, combo
// box and check box (PageState) and every list's rows; and the current row of each page's first
// list, whose record the other controls of the page may show.
struct SheetView {
    std::map<int, std::map<int, std::string>> mapPages;
    std::map<int, int>                        mapFirstRow;
};

inline std::map<int, std::string> PageView(HWND hPage)
{
    std::map<int, std::string> view = PageState(hPage);
    // Without a parent palette the parent entry is disabled and names nothing: the entry it showed
    // before (its number is stored as it was) is not shown again, there being no list to name it.
    auto palette = view.find(IDC_PARENT_PALETTE);
    if (palette != view.end() && palette->second == "継承しない" && GetDlgItem(hPage, IDC_PARENT_ENTRY) &&
        !IsWindowEnabled(GetDlgItem(hPage, IDC_PARENT_ENTRY)))
        view.erase(IDC_PARENT_ENTRY);
    for (HWND hList : PageLists(hPage)) {
        std::string rows;
        for (const std::string& row : ListRows(hPage, GetDlgCtrlID(hList))) rows += "[" + row + "] ";
        view[GetDlgCtrlID(hList)] = rows;
    }
    return view;
}

// Each page shown in turn (a page shows its record as it is entered), then the page shown before
// again. With rows given, the first list of each page is put on the row first.
inline SheetView ViewSheet(cEntrySheetBase* lpSheet, const std::map<int, int>& rows = {})
{
    SheetView view;
    int current = lpSheet->GetPage();
    for (int i = 0; i < lpSheet->GetPageCount(); ++i) {
        lpSheet->SetPage(i);
        HWND hPage = lpSheet->Page(i)->GetHandle();
        if (!hPage) continue;
        std::vector<HWND> lists = PageLists(hPage);
        if (!lists.empty()) {
            auto row = rows.find(i);
            int count = (int)SendMessageA(lists[0], LB_GETCOUNT, 0, 0);
            if (row != rows.end() && row->second >= 0 && row->second < count && row->second != CurrentRow(lists[0]))
                SelectRow(hPage, GetDlgCtrlID(lists[0]), row->second);
            view.mapFirstRow[i] = CurrentRow(lists[0]);
        }
        view.mapPages[i] = PageView(hPage);
    }
    lpSheet->SetPage(current);
    return view;
}

// The palette entry the open sheet edits: its index in the list of the palette given, or -1 (after
// ← → the sheet edits a record of its own copy of the list). Found by comparing addresses: the
// difference of pointers into two arrays means nothing, and the compiler turned it into a large
// number that passed the range check.
template<class T>
int EditedIndex(int nPalette)
{
    const cVector<T>* lpList = PaletteListOf<T>(nPalette);
    const T* lpEdited = EntryTraits<T>::Edited();
    if (!lpList || !lpEdited) return -1;
    for (int i = 0; i < lpList->Count(); ++i)
        if (&(*lpList)[i] == lpEdited) return i;
    return -1;
}

// The windows whose close fits the stage to what they changed (a record naming a database row or
// a default entry that is gone takes none): a change outside the history.
inline bool FitsStageOnClose(int nKind) { return nKind == SEQ_DB_CLOSE || nKind == SEQ_OPTIONS_CLOSE; }

// The actions after which the stage's undo history is another: a stage opened or made, its size
// or depth changed (the settings sheet empties the history while it is open), its palette read,
// a test play.
inline bool MakesHistoryAnew(int nKind)
{
    switch (nKind) {
    case SEQ_REOPEN:
    case SEQ_SETTINGS_OPEN:
    case SEQ_SETTINGS_PAGE:
    case SEQ_SETTINGS_FIELD:
    case SEQ_SETTINGS_SIZE:
    case SEQ_SETTINGS_CLOSE:
    case SEQ_STAGE_OPTIONS:
    case SEQ_NEW_STAGE:
    case SEQ_OPEN_OTHER:
    case SEQ_PALETTE_LOAD:
    case SEQ_TEST_PLAY:
        return true;
    }
    return false;
}

// One run: the editor's windows as the actions leave them and what the invariants remember.
struct SequenceRun::Impl {
    SequenceRun&    session;
    SequenceFailure failure;
    int             nAction = 0;
    int             nKind = 0;
    size_t          nReportMark = 0;
    std::string     strReport;
    // Documents as last known unchanged (the changed marks must be set when they differ).
    std::vector<uint8_t> vCleanStage, vCleanCommon;
    int             bWasStageChanged = 0, bWasCommonChanged = 0;
    // Undo and redo: the cells before and after each recorded step (oldest first), with where the
    // tracker's events stood when each was taken; the cells after the last action.
    struct Step {
        StageCells cBefore, cAfter;
        size_t     nBeforeAt, nAfterAt;
        bool       bKnown;
    };
    std::vector<Step> vSteps;
    cPaletteTracker   cTracker;
    StageCells        cCells;
    size_t            nCellsAt = 0;
    const void*       lpNewestStep = nullptr;
    // A window left with キャンセル leaves these as they were when it opened or last applied.
    uint64_t        nOpenStage = 0, nOpenCommon = 0, nOpenDatabase = 0, nOpenSystem = 0;
    cDatabaseWnd*   lpDatabase = nullptr;
    cSystemSheet*   lpSystem = nullptr;
    // The records a record list copied, by the list's kind; the author's text on the clipboard.
    std::map<std::string, std::vector<std::vector<uint8_t>>> mapCopied;
    std::string     strAuthorText;
    cClipboardHolder cHolder;
    bool            bHoldNext = false;
    bool            bBoxesAllowed = false;
    // A palette's structure changed: erasing common entries that other stages name asks first.
    bool            bEraseAsked = false;

    explicit Impl(SequenceRun& s) : session(s) {}

    void Fail(const char* lpInvariant, const std::string& detail)
    {
        if (!failure.strInvariant.empty()) return;
        failure.strInvariant = lpInvariant;
        failure.nAction = nAction;
        failure.strDetail = detail;
    }
    bool Failed() const                 { return !failure.strInvariant.empty(); }

    static bool Usable(HWND hWnd)       { return hWnd && IsWindowVisible(hWnd) && IsWindowEnabled(hWnd); }
    // Whether the user can act on the window of the place now.
    bool CanAct(Place place)
    {
        // The windows may be gone since (closed, or made anew by the next open).
        lpDatabase = OpenDatabaseWindow();
        lpSystem = OpenSystemSheet();
        switch (place) {
        case AT_STAGE:    return Usable(session.Handle());
        case AT_SHEET:    return Sheet() && Usable(Sheet()->GetHandle());
        case AT_DATABASE: return lpDatabase && Usable(lpDatabase->GetHandle());
        case AT_SYSTEM:   return lpSystem && Usable(lpSystem->GetHandle());
        case AT_WORLD_MAP: return (lpMap = MapWindow()) != nullptr && Usable(lpMap->GetHandle());
        case AT_OPTIONS:  return Usable(OptionsSheet());
        case AT_SETTINGS: return SettingsUsable();
        case ANYWHERE:    return true;
        }
        return false;
    }
    static cEntrySheetBase* Sheet()
    {
        if (OpenBlockSheet && OpenBlockSheet->GetHandle()) return OpenBlockSheet;
        if (OpenCharaSheet && OpenCharaSheet->GetHandle()) return OpenCharaSheet;
        if (OpenItemSheet && OpenItemSheet->GetHandle()) return OpenItemSheet;
        return nullptr;
    }
    static HWND SheetPage()
    {
        cEntrySheetBase* lpSheet = Sheet();
        return lpSheet ? lpSheet->GetCurrentPage() : nullptr;
    }

    // ---- the start of a run and the checks after every action

    bool Begin()
    {
        lpDatabase = nullptr;
        lpSystem = nullptr;
        strReport = session.m_cFolder.Path() + "\\Report_Editor.txt";
        if (!session.Start("yes")) return false;
        if (s_bTrace) printf("  %llu ms started\n", GetTickCount64() % 1000000), fflush(stdout);
        if (!StageEdit.m_bStageOpen || StageEdit.m_strStagePath.find(STAGE1) == std::string::npos) return false;
        nReportMark = ReadFileText(strReport.c_str()).size();
        LoadedStage();
        if (s_bTrace) printf("  %llu ms ready\n", GetTickCount64() % 1000000), fflush(stdout);
        vCleanCommon = Bytes(CommonPalette);
        bWasCommonChanged = StageEdit.m_bCommonChanged;
        BaselineStages();
        return true;
    }
    void LoadedStage()
    {
        Stage.m_nUndoDepth = UNDO_DEPTH;
        StageEdit.InitUndo(Stage);
        vCleanStage = StageBytes();
        bWasStageChanged = StageEdit.m_bStageChanged;
        vSteps.clear();
        cTracker.NoteStageChanged(LivePalettes());
        cCells = CellsOf(Stage, LivePalettes());
        nCellsAt = cTracker.Mark();
        lpNewestStep = NewestStep();
    }

    // Nothing closed the editor, no index went outside its list, no box came unasked.
    void CheckAlive()
    {
        if (!g_hMainWnd || !IsWindow(g_hMainWnd) || !g_lpStageWnd || !g_lpStageWnd->GetHandle())
            return Fail("the editor stays open", "the main window is gone");
        std::string report = ReadFileText(strReport.c_str());
        std::string added = report.size() > nReportMark ? report.substr(nReportMark) : "";
        for (size_t at = 0; at < added.size();) {
            size_t end = added.find('\n', at);
            std::string line = added.substr(at, end == std::string::npos ? std::string::npos : end - at);
            at = end == std::string::npos ? added.size() : end + 1;
            if (line.find("err V[") != std::string::npos || line.find("err L[") != std::string::npos)
                return Fail("no index outside its list", line);
            if (line.find("MessageBox [") != std::string::npos && !bBoxesAllowed &&
                !(bEraseAsked && line.find("MessageBox [データ削除の確認]") != std::string::npos))
                return Fail("no box the sequence did not ask for", line);
        }
        nReportMark = report.size();
    }

    // What differs from the last unchanged state is marked changed. The palettes and the stage
    // take what the database and the system settings change when those windows close (an 適用
    // writes the database, not the palettes): they are checked then.
    void CheckMarks()
    {
        for (EditorWindow window : { EW_DATABASE, EW_SYSTEM_SETTINGS })
            if (HWND hWnd = EditorWindowHandle(window); hWnd && IsWindow(hWnd) && IsWindowVisible(hWnd)) return;
        std::vector<uint8_t> stage = StageBytes(), common = Bytes(CommonPalette);
        if (StageEdit.m_bStageOpen && !StageEdit.m_bStageChanged) {
            if (bWasStageChanged) vCleanStage = stage;
            else if (stage != vCleanStage) Fail("a changed stage is marked changed", "the stage differs from its saved state");
        }
        if (!StageEdit.m_bCommonChanged) {
            // A palette its file holds is saved, also one a lowered データ数 wrote with the database.
            if (bWasCommonChanged || (common != vCleanCommon && CommonPaletteSaved()))
                vCleanCommon = common;
            else if (common != vCleanCommon)
                Fail("a changed common palette is marked changed", "the common palette differs from its saved state");
        }
        bWasStageChanged = StageEdit.m_bStageChanged;
        bWasCommonChanged = StageEdit.m_bCommonChanged;
    }

    // The storage of the newest undo step: recording a step brings other storage to the front, so
    // that a step recorded at the full depth (the count unchanged) is seen too.
    static const void* NewestStep()
    {
        const cStageEdit::UndoStack& side = StageEdit.UndoSide();
        return side.Steps() > 0 && side.nCount > 0 ? side.vBlock[0].data() : nullptr;
    }

    // Undo gives the stage before its step, redo the stage after it; a step recorded keeps both;
    // an action that changes the stage records a step (the actions that make the history anew
    // excepted: what they change cannot be undone; and histories of depth 0 and 1).
    void CheckHistory(int nUndoBefore, int nUndoAfter)
    {
        cTracker.Note(LivePalettes());
        StageCells now = CellsOf(Stage, LivePalettes());
        size_t mark = cTracker.Mark();
        const void* newest = NewestStep();
        bool recorded = nUndoAfter == nUndoBefore + 1 || (nUndoAfter == nUndoBefore && newest != lpNewestStep &&
                                                            nUndoAfter == StageEdit.UndoDepth());
        auto compare = [&](const StageCells& cells, size_t at) { return CompareCells(cells, now, cTracker, at, Stage.m_nPitch); };
        if (MakesHistoryAnew(nKind)) {
            // A stage file refused (a damaged one) leaves the open stage with its history.
            if (nUndoAfter == 0) vSteps.clear();
            else if (nUndoAfter != nUndoBefore) for (Step& step : vSteps) step.bKnown = false;
        } else if (nKind == SEQ_UNDO && nUndoAfter == nUndoBefore - 1) {
            if (nUndoAfter < (int)vSteps.size() && vSteps[nUndoAfter].bKnown) {
                std::string diff = compare(vSteps[nUndoAfter].cBefore, vSteps[nUndoAfter].nBeforeAt);
                if (!diff.empty()) Fail("undo gives back the stage before its step", diff);
            }
        } else if (nKind == SEQ_REDO && nUndoAfter == nUndoBefore + 1) {
            if (nUndoBefore < (int)vSteps.size() && vSteps[nUndoBefore].bKnown) {
                std::string diff = compare(vSteps[nUndoBefore].cAfter, vSteps[nUndoBefore].nAfterAt);
                if (!diff.empty()) Fail("redo gives back the stage after its step", diff);
            }
        } else if (recorded) {
            vSteps.resize(std::min<size_t>(vSteps.size(), nUndoBefore));
            if (nUndoAfter == nUndoBefore && !vSteps.empty()) vSteps.erase(vSteps.begin());
            vSteps.push_back({ cCells, now, nCellsAt, mark, true });
        } else if (nUndoAfter != nUndoBefore) {
            // Steps dropped: what each level held is no longer known.
            for (Step& step : vSteps) step.bKnown = false;
        } else if (StageEdit.UndoDepth() > 1) {
            std::string diff = compare(cCells, nCellsAt);
            if (!diff.empty() && !FitsStageOnClose(nKind)) Fail("a change of the stage records an undo step", diff);
        } else {
            // A history of depth 0, as the stage options allow, keeps no step; one of depth 1
            // records each step over the one before in the same storage (a fill that finds
            // nothing to change records one too), so a step recorded cannot be told from none,
            // and the step it holds is no longer known.
            for (Step& step : vSteps) step.bKnown = false;
        }
        cCells = std::move(now);
        nCellsAt = mark;
        lpNewestStep = newest;
    }

    // The author's text stays on the clipboard whatever a record list does.
    void CheckAuthorText()
    {
        if (strAuthorText.empty() || nKind == SEQ_CLIP_TEXT) return;
        std::string text;
        if (ClipboardText(text) && text != strAuthorText)
            Fail("the author's text stays on the clipboard", "\"" + strAuthorText + "\" became \"" + text + "\"");
    }

    // The palettes' entries name only palette entries that exist, whatever was pasted into them;
    // the stage holds one player at most and its cells name entries that exist and hold the values
    // they inherit as their parents hold them.
    void CheckReferences()
    {
        std::string fault = PaletteFault(LivePalettes());
        if (!fault.empty()) return Fail("a palette entry names only palette entries that exist", fault);
        if (!StageEdit.m_bStageOpen) return;
        fault = StageFault(Stage, LivePalettes());
        if (!fault.empty()) Fail("the stage holds what its palettes and one player make", fault);
    }

    void AfterAction(int nUndoBefore)
    {
        Pump();
        CheckAlive();
        if (Failed()) return;
        CheckMarks();
        CheckHistory(nUndoBefore, StageEdit.UndoCount());
        CheckAuthorText();
        CheckReferences();
        CheckWorldMap();
        CheckOtherStages();
        NoteOpenFile();
    }

    // ---- the stage editor window

    int Kind(int k)                     { return k % 3; }
    void Command(int id)                { session.Command(id); }
    // "OK" or "ｷｬﾝｾﾙ" of a modeless sheet: a sheet closed is taken down by the editor's loop.
    void Press(HWND hSheet, int button)
    {
        SendMessageA(hSheet, PSM_PRESSBUTTON, button, 0);
        PostMessageA(session.Handle(), WM_NULL, 0, 0);
        Pump();
    }
    cPaletteWnd& Palette(int bStage, int kind) { return *session.Window().PaletteWindow(bStage, kind); }

    void Pick(int bStage, int kind, int index)
    {
        session.Command(CMD_KIND_BLOCK + kind);
        int count = Palette(bStage, kind).Count();
        if (count > 0) session.PickEntry(bStage, kind, index % count);
    }
    void EntryCommand(int bStage, int kind, int index, int id)
    {
        bEraseAsked = true;
        Pick(bStage, kind, index);
        SendMessageA(Palette(bStage, kind).GetHandle(), WM_COMMAND, id, 0);
    }
    int Cell(int a, int size) { return a % size; }
    void Draw(const SequenceAction& x)
    {
        static const int TOOLS[] = { CMD_PEN_NORMAL, CMD_PEN_LINE, CMD_PEN_RECT, CMD_PEN_FILL };
        session.Command(TOOLS[x.a[0] % 4]);
        CellPos o = session.Window().GetViewOrigin();
        session.Drag(o.x + x.a[1] % VIEW_COLUMNS, o.y + x.a[2] % VIEW_ROWS, o.x + x.a[3] % VIEW_COLUMNS, o.y + x.a[4] % VIEW_ROWS);
    }
    void Stamp(const SequenceAction& x)
    {
        session.Command(CMD_PEN_NORMAL);
        CellPos o = session.Window().GetViewOrigin();
        session.RightDrag(o.x + x.a[0] % VIEW_COLUMNS, o.y + x.a[1] % VIEW_ROWS, o.x + x.a[2] % VIEW_COLUMNS, o.y + x.a[3] % VIEW_ROWS);
        session.Click(o.x + x.a[4] % VIEW_COLUMNS, o.y + x.a[5] % VIEW_ROWS);
    }
    void Entry(const SequenceAction& x)
    {
        static const int IDS[] = { CMD_ENTRY_INSERT_NEW, CMD_ENTRY_DELETE, CMD_ENTRY_APPEND_NEW, CMD_ENTRY_COPY,
                                   CMD_ENTRY_CUT, CMD_ENTRY_PASTE, CMD_ENTRY_INSERT_COPY };
        EntryCommand(x.a[0] % 2, Kind(x.a[1]), x.a[2], IDS[x.a[3] % 7]);
    }
    // データ数 answered with a count: near the present one, or typed as any (a palette cut down or
    // grown far at once).
    void EntryCount(const SequenceAction& x)
    {
        int bStage = x.a[0] % 2, kind = Kind(x.a[1]);
        Pick(bStage, kind, 1);
        TypeCount(bStage, kind, std::max(1, Palette(bStage, kind).Count() - 1 + x.a[2] % 5 - 2));
    }
    void EntryCountTyped(const SequenceAction& x)
    {
        int bStage = x.a[0] % 2, kind = Kind(x.a[1]);
        Pick(bStage, kind, 1);
        TypeCount(bStage, kind, 1 + x.a[2]);
    }
    void TypeCount(int bStage, int kind, int count)
    {
        bEraseAsked = true;
        std::string text = std::to_string(count);
        RunWithModalSteps({ [text](HWND hDlg) { Type(hDlg, IDC_INPUT_EDIT, text); },
                            [](HWND hDlg) { ::Click(hDlg, IDC_DLG_OK); } },
                          [&] { SendMessageA(Palette(bStage, kind).GetHandle(), WM_COMMAND, CMD_PALETTE_COUNT, 0); }, "データ数");
    }
    void EntryMove(const SequenceAction& x)
    {
        int bStage = x.a[0] % 2, kind = Kind(x.a[1]);
        Pick(bStage, kind, 1);
        int last = std::max(1, Palette(bStage, kind).Count() - 1);
        std::string from = std::to_string(1 + x.a[2] % last), to = std::to_string(1 + (x.a[2] + x.a[3] % 3) % last),
                    dest = std::to_string(1 + x.a[4] % last);
        RunWithModalSteps({ [=](HWND hDlg) { Type(hDlg, IDC_MOVE_FROM, from); },
                            [=](HWND hDlg) { Type(hDlg, IDC_MOVE_TO, to); },
                            [=](HWND hDlg) { Type(hDlg, IDC_MOVE_DEST, dest); },
                            [](HWND hDlg) { ::Click(hDlg, IDC_OK); } },
                          [&] { SendMessageA(Palette(bStage, kind).GetHandle(), WM_COMMAND, CMD_PALETTE_MOVE, 0); },
                          "データの移動");
    }
    void Save()
    {
        bBoxesAllowed = true;
        std::string path = StageEdit.m_strStagePath;
        // A stage without a file is saved as a new one.
        WithFileDialogs([](const std::string& title, const std::string& filter) { return FixtureFileFor(title, filter, 0); },
                        [this] { session.Command(CMD_SAVE_STAGE); });
        Pump();
        if (StageEdit.m_strStagePath != path) StageFileChanged(true);
        if (!StageEdit.m_strStagePath.empty()) CheckSavedStage();
    }
    // The stage's file reads back as the editor holds the stage, and the project checks whole.
    void CheckSavedStage()
    {
        cEdStage read;
        if (!read.LoadFromFile(StageEdit.m_strStagePath.c_str()))
            return Fail("a saved stage reads back the same", "the saved file does not read");
        // The history's depth is the runner's own, beyond what a stage file keeps.
        read.m_nUndoDepth = Stage.m_nUndoDepth;
        std::vector<uint8_t> file = Bytes(read), held = StageBytes();
        if (file != held) {
            size_t at = std::mismatch(file.begin(), file.begin() + std::min(file.size(), held.size()), held.begin()).first - file.begin();
            Fail("a saved stage reads back the same", "the file read differs from the editor's stage from byte " + std::to_string(at) +
                 " of " + std::to_string(file.size()) + " (the editor holds " + std::to_string(held.size()) + ")");
        }
        CheckProjectWhole();
    }
    void Reopen()
    {
        bBoxesAllowed = true;
        std::string path = StageEdit.m_strStagePath;
        if (path.empty()) return;
        std::vector<uint8_t> before = StageBytes();
        int depth = Stage.m_nUndoDepth;
        session.Command(CMD_CLOSE_STAGE);
        Pump();
        if (!session.OpenStage(path.c_str())) return Fail("a closed stage opens again", "the stage did not open");
        // The depth the runner gives a stage it opens is its own: a file unchanged keeps its own.
        Stage.m_nUndoDepth = depth;
        if (StageBytes() != before) Fail("a stage saved on close opens as it was", "the stage read differs from the one closed");
        LoadedStage();
    }

    // ---- the entry sheets

    int nSheetPalette = 0, nSheetKind = 0;
    void SheetOpen(const SequenceAction& x)
    {
        nSheetPalette = x.a[0] % 2;
        nSheetKind = Kind(x.a[1]);
        nSheetTarget = SHEET_ENTRY;
        EntryCommand(nSheetPalette, nSheetKind, 1 + x.a[2], CMD_ENTRY_EDIT);
        Pump();
        nOpenStage = Hash(StageBytes());
        nOpenCommon = Hash(Bytes(CommonPalette));
    }
    // A new entry appended to a palette, the sheet opened on the entry before it, a page shown and
    // → pressed: the new entry is shown as the author goes on to it (a new character has no flows).
    void SheetOpenBesideNew(const SequenceAction& x)
    {
        int bStage = x.a[0] % 2, kind = Kind(x.a[1]);
        EntryCommand(bStage, kind, 1, CMD_ENTRY_APPEND_NEW);
        Pump();
        int last = Palette(bStage, kind).Count() - 1;
        SheetOpen({ SEQ_SHEET_OPEN, { bStage, kind, std::max(0, last - 2) } });
        cEntrySheetBase* lpSheet = Sheet();
        if (!lpSheet) return;
        lpSheet->SetPage(x.a[2] % lpSheet->GetPageCount());
        SheetBrowse({ SEQ_SHEET_BROWSE, { 1 } });
    }
    void SheetPage(const SequenceAction& x)
    {
        cEntrySheetBase* lpSheet = Sheet();
        lpSheet->SetPage(x.a[0] % lpSheet->GetPageCount());
    }
    void SheetField(const SequenceAction& x)
    {
        HWND hPage = SheetPage();
        std::vector<PageControl> controls = ChangeableControls(hPage);
        if (controls.empty()) return;
        const PageControl& c = controls[x.a[0] % controls.size()];
        if (IsInheritBox(c) && Checked(hPage, c.nId)) return ClearInheritBox(hPage, c);
        ChangeControl(hPage, c, x.a[1]);
    }
    // An inherit box cleared: the values shown while inherited become the entry's own, as shown.
    void ClearInheritBox(HWND hPage, const PageControl& box)
    {
        std::map<int, std::string> shown = ShownValues(hPage);
        ::Click(hPage, box.nId);
        std::map<int, std::string> after = ShownValues(hPage);
        for (const auto& value : shown)
            if (after.count(value.first) && after[value.first] != value.second)
                return Fail("unchecking an inherit box keeps the values shown", "item " + std::to_string(value.first) + " showed \"" +
                            value.second + "\", shows \"" + after[value.first] + "\"");
    }
    std::vector<PageControl> InheritBoxes(HWND hPage)
    {
        std::vector<PageControl> boxes;
        for (const PageControl& c : ChangeableControls(hPage))
            if (IsInheritBox(c)) boxes.push_back(c);
        return boxes;
    }
    // One of the page's inherit boxes (継承) clicked.
    void SheetInherit(const SequenceAction& x)
    {
        HWND hPage = SheetPage();
        std::vector<PageControl> boxes = InheritBoxes(hPage);
        if (boxes.empty()) return;
        const PageControl& box = boxes[x.a[0] % boxes.size()];
        if (Checked(hPage, box.nId)) ClearInheritBox(hPage, box);
        else ::Click(hPage, box.nId);
    }
    // A stage entry given a parent in the common palette, then each inherit box of the page checked
    // and cleared again in turn: the author compares the parent's values with the entry's own and
    // keeps the parent's.
    void SheetParent(const SequenceAction& x)
    {
        HWND hPage = SheetPage();
        if (!GetDlgItem(hPage, IDC_PARENT_PALETTE) || !Visible(hPage, IDC_PARENT_PALETTE) || !Enabled(hPage, IDC_PARENT_PALETTE))
            return;
        Choose(hPage, IDC_PARENT_PALETTE, 1);       // コモンパレット
        int entries = ComboCount(hPage, IDC_PARENT_ENTRY);
        if (entries > 0 && Enabled(hPage, IDC_PARENT_ENTRY)) Choose(hPage, IDC_PARENT_ENTRY, x.a[0] % entries);
        for (size_t i = 0; i < InheritBoxes(hPage).size() && !Failed(); ++i) {
            PageControl box = InheritBoxes(hPage)[i];
            if (!Checked(hPage, box.nId)) ::Click(hPage, box.nId);
            if (Checked(hPage, box.nId)) ClearInheritBox(hPage, box);
        }
    }
    void SheetBrowse(const SequenceAction& x)
    {
        HWND hPage = SheetPage();
        int id = x.a[0] % 2 ? IDC_NEXT : IDC_PREV;
        if (GetDlgItem(hPage, id) && Visible(hPage, id) && Enabled(hPage, id)) ::Click(hPage, id);
    }
    void SheetClose(const SequenceAction& x)
    {
        HWND hSheet = Sheet()->GetHandle();
        switch (x.a[0] % 3) {
        case 0: SheetOK(); break;
        case 1:
            SendMessageA(hSheet, PSM_APPLY, 0, 0);
            nOpenStage = Hash(StageBytes());
            nOpenCommon = Hash(Bytes(CommonPalette));
            nOpenOptions = Hash(Bytes(PrjOption));
            break;
        case 2:
            Press(hSheet, PSBTN_CANCEL);
            if (Hash(StageBytes()) != nOpenStage) Fail("cancel leaves every record as it was", "the stage changed");
            else if (Hash(Bytes(CommonPalette)) != nOpenCommon) Fail("cancel leaves every record as it was", "the common palette changed");
            else if (nSheetTarget == SHEET_DEFAULT && Hash(Bytes(PrjOption)) != nOpenOptions)
                Fail("cancel leaves every record as it was", "the project's default records changed");
            break;
        }
        Pump();
    }

    // The palette entry the sheet edits, to open it again after OK; false (a failure) when the sheet
    // edits none of the palette's entries.
    bool EntryToReopen(int& index)
    {
        int palette = nSheetPalette ? PALETTE_STAGE : PALETTE_COMMON, count = 0;
        ForKind(nSheetKind, [&](auto* tag) {
            using T = RecordOf<decltype(tag)>;
            index = EditedIndex<T>(palette);
            count = PaletteListOf<T>(palette)->Count();
        });
        bool entry = g_nEditTarget == EDIT_STAGE_ENTRY || g_nEditTarget == EDIT_COMMON_ENTRY;
        if (index < 0 && entry) index = StageEdit.m_nSelIndex;
        // A palette entry's sheet edits one of entries 1 .. count-1: any other number would open
        // another entry again (or none), and compare what is not comparable.
        if (entry && (index <= 0 || index >= count)) {
            Fail("OK stores what the sheet shows", "the sheet edits entry " + std::to_string(index) + " of a " +
                 (nSheetPalette ? "stage" : "common") + " palette of " + std::to_string(count) + " entries (edit target " +
                 std::to_string(g_nEditTarget) + ", selected entry " + std::to_string(StageEdit.m_nSelIndex) +
                 " of palette " + std::to_string(StageEdit.m_nSelPalette) + ")");
            return false;
        }
        return true;
    }

    // OK stores what the sheet shows: the sheet opened again on the entry shows the same rows. The
    // entry is the one ← → went to last (the sheet then edits a copy of the palette's list).
    void SheetOK()
    {
        int index = -1;
        if (nSheetTarget == SHEET_ENTRY && !EntryToReopen(index)) return;
        // What a click on OK leaves shown: the field it takes the focus from shows its value.
        SetFocus(GetDlgItem(Sheet()->GetHandle(), IDOK));
        Pump();
        SheetView shown = ViewSheet(Sheet());
        Press(Sheet()->GetHandle(), PSBTN_OK);
        // A default record's sheet stores into the project options on its own OK: キャンセル of the
        // options sheet it was opened from leaves that.
        if (nSheetTarget == SHEET_DEFAULT) nOpenOptions = Hash(Bytes(PrjOption));
        // Before the sheet opens again, which checks the palettes.
        CheckReferences();
        if (Failed() || Sheet()) return;
        switch (nSheetTarget) {
        case SHEET_ENTRY:
            if (index <= 0) return;
            EntryCommand(nSheetPalette, nSheetKind, index, CMD_ENTRY_EDIT);
            Pump();
            break;
        case SHEET_PLACED:
            Command(CMD_KIND_BLOCK + nPlacedKind);
            OpenPlacedSheet();
            break;
        case SHEET_DEFAULT:
            OpenDefaultSheet();
            break;
        }
        cEntrySheetBase* lpSheet = Sheet();
        if (!lpSheet) return Fail("OK stores what the sheet shows", "the sheet did not open again");
        // A placed object's sheet opens on another layer when the cell holds nothing of its kind.
        if (nSheetTarget == SHEET_PLACED && OpenSheetKind() != nPlacedKind) return Press(lpSheet->GetHandle(), PSBTN_CANCEL);
        SheetView again = ViewSheet(lpSheet, shown.mapFirstRow);
        for (const auto& page : shown.mapPages) {
            std::string diff = StateDifference(page.second, again.mapPages[page.first]);
            if (!diff.empty()) {
                Fail("OK stores what the sheet shows", "page " + std::to_string(page.first + 1) + " of entry " +
                     std::to_string(index) + ": " + diff);
                break;
            }
        }
        Press(lpSheet->GetHandle(), PSBTN_CANCEL);
    }

    // ---- the database window

    HWND DbPage()                       { return lpDatabase->GetCurrentPage(); }
    cDatabasePage* DbPageObject()
    {
        HWND hPage = DbPage();
        for (int i = 0; i < lpDatabase->GetPageCount(); ++i)
            if (lpDatabase->Page(i)->GetHandle() == hPage) return lpDatabase->Page(i);
        return nullptr;
    }
    int DbListId()                      { return GetDlgCtrlID(DbPageObject()->RecordList().GetHandle()); }

    void DbOpen(const SequenceAction& x)
    {
        session.Command(CMD_DATABASE);
        lpDatabase = OpenDatabaseWindow();
        if (!lpDatabase) return;
        lpDatabase->SetPage(x.a[0] % lpDatabase->GetPageCount());
        nOpenDatabase = DatabaseHash();
    }
    void DbRow(const SequenceAction& x)
    {
        int rows = (int)ListRows(DbPage(), DbListId()).size();
        if (rows > 0) SelectRow(DbPage(), DbListId(), x.a[0] % rows);
    }
    void DbList(const SequenceAction& x)
    {
        HWND hPage = DbPage();
        int id = DbListId();
        cDatabasePage* lpPage = DbPageObject();
        std::vector<std::vector<uint8_t>> before = WorkingRecords(lpPage);
        std::string name = lpPage->RecordList().GetClipboardName();
        int op = x.a[0] % 5;
        if (op == 0) { ::Click(hPage, IDC_DB_NEW); return; }
        if (op == 1) { ::Click(hPage, IDC_DB_CLEAR); return; }
        static const WORD COMMANDS[] = { ID_LIST1_CUT, ID_LIST1_COPY, ID_LIST1_PASTE };
        int current = lpPage->RecordList().GetCurIndex();
        SetFocus(GetDlgItem(hPage, id));
        SendMessageA(hPage, WM_COMMAND, MAKEWPARAM(COMMANDS[op - 2], 1), 0);
        std::vector<std::vector<uint8_t>> after = WorkingRecords(lpPage);
        if (op < 4 && current >= 0 && current < (int)before.size()) {
            mapCopied[name] = { before[current] };
        } else if (op < 4) {
            // Only the trailing row selected: the copy of a multiple-selection list empties its
            // clipboard.
            mapCopied.erase(name);
        } else if (op == 4 && mapCopied.count(name) && lpPage->RecordList().GetCurRow() >= 0 &&
                   (int)before.size() < 999) {
            const std::vector<uint8_t>& copied = mapCopied[name][0];
            long had = std::count(before.begin(), before.end(), copied), has = std::count(after.begin(), after.end(), copied);
            if (after.size() != before.size() + 1 || has != had + 1)
                Fail("paste inserts the records last cut or copied in a list of the kind",
                     "the list held " + std::to_string(before.size()) + " records, holds " + std::to_string(after.size()));
        }
    }
    void DbMenuEscape(const SequenceAction& x)
    {
        HWND hPage = DbPage(), hList = GetDlgItem(hPage, DbListId());
        int rows = (int)SendMessageA(hList, LB_GETCOUNT, 0, 0);
        if (ListMenu(hPage, hList, x.a[0], 0))
            CheckFieldsShowCurrent(DbPageObject(), "database row " + std::to_string(x.a[0] % rows) + " right-clicked");
    }
    void DbField(const SequenceAction& x)
    {
        HWND hPage = DbPage();
        std::vector<PageControl> controls = ChangeableControls(hPage);
        if (!controls.empty()) ChangeControl(hPage, controls[x.a[0] % controls.size()], x.a[1]);
    }
    // The text a field shows typed again: no record changes.
    void DbRetype(const SequenceAction& x)
    {
        HWND hPage = DbPage();
        std::vector<PageControl> edits;
        for (const PageControl& c : ChangeableControls(hPage))
            if (c.eKind == PageControl::EDIT) edits.push_back(c);
        if (edits.empty()) return;
        const PageControl& c = edits[x.a[0] % edits.size()];
        std::vector<std::vector<uint8_t>> before = WorkingRecords(DbPageObject());
        Type(hPage, c.nId, ItemText(hPage, c.nId));
        std::vector<std::vector<uint8_t>> after = WorkingRecords(DbPageObject());
        for (size_t i = 0; i < before.size() && i < after.size(); ++i)
            if (before[i] != after[i])
                return Fail("a field typed as it is shown changes no record", "record " + std::to_string(i) + " changed through item " +
                            std::to_string(c.nId));
    }
    void DbClose(const SequenceAction& x)
    {
        HWND hSheet = lpDatabase->GetHandle();
        switch (x.a[0] % 3) {
        case 0: Press(hSheet, PSBTN_OK); break;
        case 1: SendMessageA(hSheet, PSM_APPLY, 0, 0); nOpenDatabase = DatabaseHash(); break;
        case 2:
            Press(hSheet, PSBTN_CANCEL);
            if (DatabaseHash() != nOpenDatabase) Fail("cancel leaves every record as it was", "the database changed");
            break;
        }
        Pump();
        if (x.a[0] % 3 != 2 && NamesUnreadableCharaBitmap()) bBoxesAllowed = true;
    }
    // A character bitmap whose path names no file or the folder's damaged bitmap: the editor
    // tells so when it reads the bitmaps again, as the database is applied.
    static bool NamesUnreadableCharaBitmap()
    {
        const cVector<cEdBmpCharaExc>& entries = g_Database.m_vBmpCharaExc;
        for (int n = 1; n < entries.Count(); ++n) {
            const std::string& path = entries[n].m_strPath;
            if (!path.empty() && (!FileExists(path.c_str()) || IsDamagedPicture(path))) return true;
        }
        return false;
    }

    // ---- the system settings sheet

    void SystemOpen(const SequenceAction& x)
    {
        session.Command(CMD_SYSTEM_SETTINGS);
        lpSystem = OpenSystemSheet();
        if (!lpSystem) return;
        lpSystem->SetPage(x.a[0] % lpSystem->GetPageCount());
        nOpenSystem = Hash(Bytes(g_System));
    }
    void SystemField(const SequenceAction& x)
    {
        HWND hPage = lpSystem->GetCurrentPage();
        std::vector<PageControl> controls = ChangeableControls(hPage);
        if (!controls.empty()) ChangeControl(hPage, controls[x.a[0] % controls.size()], x.a[1]);
    }
    void SystemClose(const SequenceAction& x)
    {
        HWND hSheet = lpSystem->GetHandle();
        switch (x.a[0] % 3) {
        case 0: Press(hSheet, PSBTN_OK); break;
        case 1: SendMessageA(hSheet, PSM_APPLY, 0, 0); nOpenSystem = Hash(Bytes(g_System)); break;
        case 2:
            Press(hSheet, PSBTN_CANCEL);
            if (Hash(Bytes(g_System)) != nOpenSystem) Fail("cancel leaves every record as it was", "the system settings changed");
            break;
        }
        Pump();
    }

    // ---- buttons and lists of any page

    // A push button of the page clicked, and the dialogs it opens answered.
    void PageButton(HWND hPage, const SequenceAction& x)
    {
        std::vector<HWND> buttons = PushButtons(hPage);
        buttons.erase(std::remove_if(buttons.begin(), buttons.end(), [](HWND h) {
            std::string text = WindowText(h);
            return text == "←" || text == "→";
        }), buttons.end());
        if (buttons.empty()) return;
        HWND button = buttons[x.a[0] % buttons.size()];
        bBoxesAllowed = true;
        cVector<cEdValInfo> names = Stage.m_vValInfo;
        cDialogAnswerer answerer(((uint64_t)x.a[1] << 32) | (uint64_t)x.a[2]);
        answerer.Run([&] { SendMessageA(button, BM_CLICK, 0, 0); });
        Pump();
        if (!answerer.Fault().empty()) Fail("a key that closes a dropdown list closes the list only", answerer.Fault());
        KeepVariableRenames(names);
    }
    // A stage variable renamed through a condition's dialog is renamed in place, whatever becomes
    // of the condition and the sheet: a キャンセル of the sheet later keeps the new name. The stage
    // as the sheet found it takes the new names, and only them.
    void KeepVariableRenames(const cVector<cEdValInfo>& before)
    {
        uint64_t now = Hash(StageBytes());
        if (now == nOpenStage) return;
        cVector<cEdValInfo> renamed = Stage.m_vValInfo;
        Stage.m_vValInfo = before;
        bool onlyNames = Hash(StageBytes()) == nOpenStage;
        Stage.m_vValInfo = renamed;
        if (onlyNames) nOpenStage = now;
    }
    void SheetListMenu(const SequenceAction& x)
    {
        HWND hPage = SheetPage();
        std::vector<HWND> lists = PageLists(hPage);
        if (lists.empty()) return;
        bBoxesAllowed = x.a[2] != 0;
        cVector<cEdValInfo> names = Stage.m_vValInfo;
        // A menu item may open an item editor: answered as a button's dialogs are.
        cDialogAnswerer answerer(((uint64_t)x.a[1] << 32) | (uint64_t)x.a[2]);
        bool opened = false;
        answerer.Run([&] { opened = ListMenu(hPage, lists[x.a[0] % lists.size()], x.a[1], x.a[2]); });
        if (!answerer.Fault().empty()) Fail("a key that closes a dropdown list closes the list only", answerer.Fault());
        KeepVariableRenames(names);
        if (opened && x.a[2] == 0 && Sheet())
            CheckFieldsShowCurrent(Sheet()->Page(Sheet()->GetPage()), "sheet page " + std::to_string(Sheet()->GetPage() + 1) +
                                   ", list " + std::to_string(x.a[0] % lists.size()) + " right-clicked");
    }
    // Commands, and a flow holding them, copied in a sheet of another stage, then pasted through a
    // list's menu here (貼り付け is the third item of every list's menu): what they summon is an
    // entry of that stage's palettes, which may be past the end of this one's. The record
    // clipboard lives as long as the program: the copy puts on it what the other sheet's lists
    // would have, an item's effects too (else a paste there pastes what an earlier sequence of
    // the program copied, and a sequence fails alone otherwise than it did).
    void SheetPasteElsewhere(const SequenceAction& x)
    {
        static const int SUMMONS[] = { CMD_SUMMON_BLOCK, CMD_SUMMON_CHARA, CMD_SUMMON_ITEM };
        cEdCommand command;
        command.m_nSet = COMMAND_SET_CHARA;
        command.m_nKind = (uint8_t)SUMMONS[x.a[2] % 3];
        command.m_vParam.resize(GetCommandRow(COMMAND_SET_CHARA, command.m_nKind).nParams);
        command.NewShot();
        command.m_spShot->m_nCount = 1;
        command.m_spShot->m_nSummonPalette = (uint8_t)(x.a[3] % 2);
        command.m_spShot->m_nSummonNo = (int16_t)(1 + x.a[4]);
        command.Validate();
        cVector<cEdCommand> commands;
        commands.push_back(command);
        cVector<cEdFlow> flows(1);
        flows[0].m_vCommand = commands;
        cRecordClipboard::Put(GetFlowListKind(FLOWLIST_FLOW_COMMANDS).lpClipboard, commands);
        cRecordClipboard::Put(GetFlowListKind(FLOWLIST_FLOWS).lpClipboard, flows);
        // An item's effects summon nothing: アイテムの取得 of the same entry names it there.
        cEdCommand effect;
        effect.m_nSet = COMMAND_SET_ITEM;
        effect.m_nKind = (uint8_t)(CMD_GET_ITEM - ITEM_CMD_KIND_OFFSET);
        effect.m_vParam.resize(GetCommandRow(COMMAND_SET_ITEM, effect.m_nKind).nParams);
        effect.m_vParam[0] = x.a[3] % 2;
        effect.m_vParam[1] = 1 + x.a[4];
        effect.Validate();
        cVector<cEdCommand> effects;
        effects.push_back(effect);
        cRecordClipboard::Put(GetFlowListKind(FLOWLIST_ITEM_COMMANDS).lpClipboard, effects);
        SheetListMenu({ SEQ_SHEET_LIST_MENU, { x.a[0], x.a[1], 3 } });
        CheckSheetReferences();
    }
    // A right click makes the row under it current: the page's fields show that row's record (the
    // lists' current rows taken into their buffers, every other control shown from its data; the
    // lists keep what they hold, as the page keeps it until it is left). Only after a menu opened: a
    // click beside the rows changes nothing, text typed but not yet taken included.
    void CheckFieldsShowCurrent(cDlg* lpPage, const std::string& where)
    {
        if (Failed() || !lpPage || !lpPage->GetHandle()) return;
        std::map<int, std::string> shown = PageState(lpPage->GetHandle());
        for (cCtrl* lpCtrl : lpPage->BoundCtrls())
            if (auto* lpList = dynamic_cast<cCtrlListBase*>(lpCtrl)) lpList->LoadCur();
        for (cCtrl* lpCtrl : lpPage->BoundCtrls())
            if (!dynamic_cast<cCtrlListBase*>(lpCtrl)) lpCtrl->DataToCtrl();
        std::string diff = StateDifference(shown, PageState(lpPage->GetHandle()));
        if (!diff.empty()) Fail("a list's fields show its current record", where + ": " + diff);
    }
    // The entry the sheet edits names only palette entries that exist, pasted records too (the
    // page stores its lists when it is left: left and shown again first).
    void CheckSheetReferences()
    {
        cEntrySheetBase* lpSheet = Sheet();
        if (Failed() || !lpSheet) return;
        int page = lpSheet->GetPage();
        lpSheet->SetPage((page + 1) % lpSheet->GetPageCount());
        lpSheet->SetPage(page);
        if (SheetNamesMissing(OpenBlockSheet) || SheetNamesMissing(OpenCharaSheet) || SheetNamesMissing(OpenItemSheet))
            Fail("a palette entry names only palette entries that exist",
                 "the entry the sheet edits (page " + std::to_string(page + 1) + ") names one that does not");
    }
    // The text a field shows typed again: the sheet's working copies stay as they were.
    void SheetRetype(const SequenceAction& x)
    {
        HWND hPage = SheetPage();
        std::vector<PageControl> edits;
        for (const PageControl& c : ChangeableControls(hPage))
            if (c.eKind == PageControl::EDIT) edits.push_back(c);
        if (edits.empty()) return;
        int id = edits[x.a[0] % edits.size()].nId;
        // The page stores its controls when it is left: left and shown again before and after.
        cEntrySheetBase* lpSheet = Sheet();
        int page = lpSheet->GetPage();
        auto leave = [&] {
            lpSheet->SetPage((page + 1) % lpSheet->GetPageCount());
            lpSheet->SetPage(page);
            hPage = SheetPage();
        };
        leave();
        std::vector<uint8_t> before = SheetWork();
        Type(hPage, id, ItemText(hPage, id));
        leave();
        if (SheetWork() != before)
            Fail("a field typed as it is shown changes no record", "the sheet's record changed through item " + std::to_string(id));
    }
    // A variable condition inserted in the current flow, or among the entry's conditions on its
    // first page, its variable renamed on the way ("_"), the condition then kept (OK) or dropped
    // (ｷｬﾝｾﾙ).
    void SheetConditionRename(const SequenceAction& x)
    {
        HWND hPage = SheetPage();
        int insert = 0;
        for (int id : { IDC_FLOW_COND_INSERT, IDC_COND_INSERT })
            if (!insert && GetDlgItem(hPage, id) && Visible(hPage, id) && Enabled(hPage, id) &&
                WindowText(GetDlgItem(hPage, id)) == "挿入")
                insert = id;
        if (!insert) return;
        bool stage = x.a[0] % 2 != 0, keep = x.a[2] % 2 != 0;
        std::string name = "v" + std::to_string(x.a[1]);
        bBoxesAllowed = true;
        cVector<cEdValInfo> names = Stage.m_vValInfo;
        cDialogScript script({
            { "条件", [stage](HWND hDlg) { ::Click(hDlg, IDC_COND_KIND_0 + (stage ? COND_STAGE_VAR : COND_COMMON_VAR)); } },
            { stage ? "ステージ変数条件" : "コモン変数条件", [keep](HWND hDlg) {
                  ::Click(hDlg, IDC_COND_RENAME);
                  if (IsWindow(hDlg)) PressEnd(hDlg, keep);
              } },
            { "変数名の入力", [name](HWND hDlg) {
                  Type(hDlg, IDC_INPUT_EDIT, name);
                  PressEnd(hDlg, true);
              } },
        });
        script.Run([&] { ::Click(hPage, insert); });
        Pump();
        KeepVariableRenames(names);
    }
    // データ数 of a database page answered with a count.
    void DbCount(const SequenceAction& x)
    {
        std::string text = std::to_string(1 + x.a[0]);
        bBoxesAllowed = true;
        RunWithModalSteps({ [text](HWND hDlg) { Type(hDlg, IDC_INPUT_EDIT, text); },
                            [](HWND hDlg) { ::Click(hDlg, IDC_DLG_OK); } },
                          [&] { ::Click(DbPage(), IDC_DB_COUNT); }, "データ数");
    }

    // ---- another program on the clipboard

    void ClipText(const SequenceAction& x)
    {
        strAuthorText = "text " + std::to_string(x.a[0]);
        if (!WriteClipboardText(strAuthorText)) strAuthorText.clear();
    }

    // ---- the world map window

    cWorldMapWnd* lpMap = nullptr;
    // The map's history as the runner saw it: at each undo level the cells and placed events
    // before and after its step; and the undo side and the map after the last action.
    std::vector<uint64_t> vMapBefore, vMapAfter;
    std::vector<bool>     vMapKnown;
    std::vector<uint64_t> vMapSteps;
    uint64_t              nMapNow = 0;
    bool                  bMapDialogCancelled = false;

    static cWorldMapWnd* MapWindow()
    {
        cWorldMapWnd* lpWnd = OpenWorldMapWindow();
        return lpWnd && lpWnd->GetHandle() ? lpWnd : nullptr;
    }
    HWND MapHandle()                    { return lpMap->GetHandle(); }
    void MapMouse(UINT msg, cWorldMapWnd::Cell cell, WPARAM keys)
    {
        const int CELL = cWorldMapWnd::CELL;
        cWorldMapWnd::Cell o = lpMap->GetViewOrigin();
        int px = (cell.x - o.x) * CELL + CELL / 2 + lpMap->GetPageX(), py = (cell.y - o.y) * CELL + CELL / 2 + lpMap->GetPageY();
        SendMessageA(MapHandle(), msg, keys, MAKELPARAM(px, py));
    }
    void MapCommand(int id, int source = 0) { SendMessageA(MapHandle(), WM_COMMAND, MAKEWPARAM(id, source), 0); }
    // A cell of the first screen of the map's view.
    cWorldMapWnd::Cell MapCell(int a, int b)
    {
        cWorldMapWnd::Cell o = lpMap->GetViewOrigin();
        int columns = std::max(1, std::min(20, g_WorldMap.m_nWidth - o.x)), rows = std::max(1, std::min(15, g_WorldMap.m_nHeight - o.y));
        return { o.x + a % columns, o.y + b % rows };
    }
    // From 20 on, the cell of one of the events placed in that screen (when there is one).
    cWorldMapWnd::Cell EventOrCell(int a, int b)
    {
        cWorldMapWnd::Cell cell = MapCell(a, b), o = lpMap->GetViewOrigin();
        if (a < 20) return cell;
        std::vector<cWorldMapWnd::Cell> shown;
        for (const cEdWorldEvent& event : g_WorldMap.m_Events)
            if (event.m_nX >= o.x && event.m_nX < o.x + 20 && event.m_nY >= o.y && event.m_nY < o.y + 15) shown.push_back({ event.m_nX, event.m_nY });
        return shown.empty() ? cell : shown[(size_t)(a + b) % shown.size()];
    }

    void MapOpen()
    {
        session.Command(CMD_WORLD_MAP);
        Pump();
        lpMap = MapWindow();
        vMapBefore.clear();
        vMapAfter.clear();
        vMapKnown.clear();
        vMapSteps = MapUndoSteps();
        nMapNow = MapStepHash();
        if (lpMap && Bytes(g_WorldMap) != MapFileBytes())
            Fail("the world map opens as its file holds it", "the editor's world map differs from its file");
    }
    // The chip and event palettes (0, 1) where the author moved them last, if ever: each opens there
    // again, after the other one was opened in its place or the map was closed.
    POINT ptPalette[2] = {};
    bool  bPaletteMoved[2] = {};
    HWND MapPaletteHandle(int nPalette)
    {
        cDlg* lpPalette = nPalette ? (cDlg*)lpMap->EventPalette() : (cDlg*)lpMap->ChipPalette();
        return lpPalette && lpPalette->GetHandle() && IsWindowVisible(lpPalette->GetHandle()) ? lpPalette->GetHandle() : nullptr;
    }
    // The palette shown now moved to another place of the screen.
    void MapPaletteMove(const SequenceAction& x)
    {
        for (int palette = 0; palette < 2; ++palette)
            if (HWND hPalette = MapPaletteHandle(palette)) {
                // Dragged to a place where it lies whole on the work area: one dragged partly off
                // it opens again inside it.
                RECT rc, work;
                GetWindowRect(hPalette, &rc);
                SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
                POINT to = { std::min(40L + x.a[0] * 10, work.right - (rc.right - rc.left)),
                             std::min(40L + x.a[1] * 10, work.bottom - (rc.bottom - rc.top)) };
                SetWindowPos(hPalette, nullptr, to.x, to.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                Pump();
                GetWindowRect(hPalette, &rc);
                ptPalette[palette] = { rc.left, rc.top };
                bPaletteMoved[palette] = true;
            }
    }
    void CheckPalettePlaces()
    {
        for (int palette = 0; palette < 2; ++palette) {
            HWND hPalette = MapPaletteHandle(palette);
            if (!hPalette || !bPaletteMoved[palette]) continue;
            RECT rc;
            GetWindowRect(hPalette, &rc);
            if (rc.left != ptPalette[palette].x || rc.top != ptPalette[palette].y)
                return Fail("a world map palette opens where it was moved", std::string(palette ? "the event" : "the chip") +
                            " palette was moved to " + std::to_string(ptPalette[palette].x) + "," + std::to_string(ptPalette[palette].y) +
                            ", is at " + std::to_string(rc.left) + "," + std::to_string(rc.top));
        }
    }

    // Undo gives the cells and placed events before its step, redo those after it.
    void CheckWorldMap()
    {
        lpMap = MapWindow();
        if (!lpMap) {
            vMapKnown.clear();
            vMapSteps.clear();
            return;
        }
        CheckPalettePlaces();
        std::vector<uint64_t> steps = MapUndoSteps();
        uint64_t now = MapStepHash();
        int before = (int)vMapSteps.size(), after = (int)steps.size();
        auto known = [&](int level) { return level < (int)vMapKnown.size() && vMapKnown[level]; };
        if (nKind == SEQ_MAP_UNDO && after == before - 1) {
            if (known(after) && now != vMapBefore[after])
                Fail("undo gives back the world map before its step", "the cells or placed events differ");
        } else if (nKind == SEQ_MAP_REDO && after == before + 1) {
            if (known(before) && now != vMapAfter[before])
                Fail("redo gives back the world map after its step", "the cells or placed events differ");
        } else if (steps != vMapSteps) {
            bool added = after == before + 1 && std::equal(vMapSteps.begin(), vMapSteps.end(), steps.begin());
            bool shifted = after == before && after > 0 && std::equal(steps.begin(), steps.end() - 1, vMapSteps.begin() + 1);
            if (added || shifted) {
                for (auto* levels : { &vMapBefore, &vMapAfter }) levels->resize(before);
                vMapKnown.resize(before);
                if (shifted) {
                    vMapBefore.erase(vMapBefore.begin());
                    vMapAfter.erase(vMapAfter.begin());
                    vMapKnown.erase(vMapKnown.begin());
                }
                vMapBefore.push_back(nMapNow);
                vMapAfter.push_back(now);
                vMapKnown.push_back(true);
            } else {
                vMapKnown.assign(vMapKnown.size(), false);
            }
        } else if (now != nMapNow && after > 0 && after <= (int)vMapAfter.size()) {
            // A change with no step of its own: a redo after an undo gives it back with the step.
            vMapAfter[after - 1] = now;
        }
        vMapSteps = std::move(steps);
        nMapNow = now;
    }

    // The event dialog answered: a few of its fields changed, then OK or キャンセル.
    cDialogScript::Step EventDialogStep(bool bOK, int nChanges, int nSeed)
    {
        return { "イベント", [this, bOK, nChanges, nSeed](HWND hDlg) {
                    cSeedRandom random((uint64_t)nSeed);
                    for (int i = 0; i < nChanges && IsWindow(hDlg); ++i) {
                        std::vector<PageControl> controls = ChangeableControls(hDlg);
                        if (controls.empty()) break;
                        ChangeControl(hDlg, controls[random.Below((int)controls.size())], random.Below(8));
                    }
                    bMapDialogCancelled = !bOK;
                    if (IsWindow(hDlg)) PressEnd(hDlg, bOK);
                } };
    }
    // The call with the event dialog it opens answered; キャンセル leaves the map as it was.
    void MapThroughDialog(bool bOK, int nChanges, int nSeed, const std::function<void()>& call)
    {
        std::vector<uint8_t> before = Bytes(g_WorldMap);
        bMapDialogCancelled = false;
        bBoxesAllowed = true;
        cDialogScript script({ EventDialogStep(bOK, nChanges, nSeed) });
        script.Run(call);
        Pump();
        if (bMapDialogCancelled && Bytes(g_WorldMap) != before)
            Fail("cancel leaves every record as it was", "the world map changed");
    }
    // A chip of the chip palette's two rows chosen.
    void MapChip(const SequenceAction& x)
    {
        MapCommand(CMD_WM_CHIP);
        cMapChipPaletteWnd* lpPalette = lpMap->ChipPalette();
        if (!lpPalette) return;
        const int CELL = cWorldMapWnd::CELL;
        int px = x.a[0] % cMapChipPaletteWnd::COLUMNS * CELL + CELL / 2, py = x.a[0] / cMapChipPaletteWnd::COLUMNS % 2 * CELL + CELL / 2;
        LPARAM at = MAKELPARAM(px + lpPalette->GetPageX(), py + lpPalette->GetPageY());
        SendMessageA(lpPalette->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(lpPalette->GetHandle(), WM_LBUTTONUP, 0, at);
    }
    // A drag with the chip pen from one cell to another: with the left button the stamp is pressed
    // along it, with the right one the block of chips under it becomes the stamp.
    void MapDrag(const SequenceAction& x, bool bRight)
    {
        MapCommand(CMD_WM_CHIP);
        cWorldMapWnd::Cell from = MapCell(x.a[0], x.a[1]), to = MapCell(x.a[2], x.a[3]);
        WPARAM button = bRight ? MK_RBUTTON : MK_LBUTTON;
        MapMouse(bRight ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, from, button);
        MapMouse(WM_MOUSEMOVE, to, button);
        MapMouse(bRight ? WM_RBUTTONUP : WM_LBUTTONUP, to, 0);
    }
    // A template of the event palette chosen and its event placed on a cell.
    void MapPlace(const SequenceAction& x)
    {
        MapCommand(CMD_WM_EVENT);
        cEventPaletteWnd* lpPalette = lpMap->EventPalette();
        if (!lpPalette) return;
        HWND hPalette = lpPalette->GetHandle(), hList = GetDlgItem(hPalette, IDC_TEMPLATES);
        int rows = (int)SendMessageA(hList, LB_GETCOUNT, 0, 0);
        if (rows > 0) {
            int row = x.a[0] % rows;
            SendMessageA(hList, LB_SETSEL, FALSE, -1);
            SendMessageA(hList, LB_SETSEL, TRUE, row);
            SendMessageA(hList, LB_SETCARETINDEX, row, 0);
            SendMessageA(hPalette, WM_COMMAND, MAKEWPARAM(IDC_TEMPLATES, LBN_SELCHANGE), (LPARAM)hList);
        }
        cWorldMapWnd::Cell cell = MapCell(x.a[1], x.a[2]);
        MapThroughDialog(x.a[3] % 2 != 0, x.a[4], x.a[5], [&] {
            MapMouse(WM_LBUTTONDOWN, cell, MK_LBUTTON);
            MapMouse(WM_LBUTTONUP, cell, 0);
        });
    }
    // An item of a cell's popup menu chosen with the keys (a greyed one: the menu dismissed).
    void MapMenu(const SequenceAction& x)
    {
        static const UINT ITEMS[] = { CMD_WM_EDIT_EVENT, CMD_WM_CUT, CMD_WM_COPY, CMD_WM_PASTE, CMD_WM_NEW_EVENT, CMD_WM_DELETE };
        MapCommand(CMD_WM_EVENT);
        cWorldMapWnd::Cell cell = EventOrCell(x.a[0], x.a[1]);
        int item = x.a[2] % 7;
        MapThroughDialog(x.a[3] % 2 != 0, x.a[4], x.a[5], [&] {
            MapMouse(WM_MOUSEMOVE, cell, 0);
            MapMouse(WM_RBUTTONDOWN, cell, MK_RBUTTON);
            RunWithMenuAction([item](HWND hMenu) {
                HMENU menu = (HMENU)SendMessageA(hMenu, MN_GETHMENU, 0, 0);
                bool usable = item > 0 && !(GetMenuState(menu, ITEMS[item - 1], MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED));
                for (int i = 0; usable && i < item; ++i) PostMessageA(hMenu, WM_KEYDOWN, VK_DOWN, 0);
                PostMessageA(hMenu, WM_KEYDOWN, usable ? VK_RETURN : VK_ESCAPE, 0);
            }, [&] { MapMouse(WM_RBUTTONUP, cell, 0); });
        });
    }
    void MapOption(const SequenceAction& x)
    {
        static const int IDS[] = { IDC_EDIT_PLACED, IDC_EDIT_BEFORE, IDC_AUTO_NUMBER };
        MapCommand(CMD_WM_EVENT);
        if (lpMap->EventPalette()) ::Click(lpMap->EventPalette()->GetHandle(), IDS[x.a[0] % 3]);
    }
    // projcheck over the project folder, as its own program: its readers load into the same records
    // the editor edits, which a check in this process would replace with the files' contents.
    void CheckProjectWhole()
    {
        char folder[MAX_PATH] = "";
        GetCurrentDirectoryA(MAX_PATH, folder);
        ProgramRun check = RunProgram(g_strProjCheck, "\"" + std::string(folder) + "\"");
        if (check.nExit != 0) Fail("the project checks whole", "projcheck ended with " + std::to_string(check.nExit) + ":\n" + check.strOutput);
    }
    // Ctrl+S, as the window's accelerators send it.
    void MapSave()
    {
        bBoxesAllowed = true;
        MapCommand(CMD_SAVE_STAGE_KEY, 1);
        Pump();
        std::vector<uint8_t> file = MapFileBytes();
        if (file.empty()) return Fail("a saved world map reads back the same", "the saved file does not read");
        if (file != Bytes(g_WorldMap)) return Fail("a saved world map reads back the same", "the file read differs from the editor's world map");
        CheckProjectWhole();
    }
    // The window closed, its box answered (yes, no, cancel; after cancel closed again with no): a
    // changed map is saved or asked about, and the editor then holds what the file holds.
    void MapClose(const SequenceAction& x)
    {
        static const char* const ANSWERS[] = { "yes", "no", "cancel" };
        bBoxesAllowed = true;
        std::vector<uint8_t> held = Bytes(g_WorldMap), file = MapFileBytes();
        bool asked = false;
        auto close = [&](const char* lpAnswer) {
            size_t mark = ReadFileText(strReport.c_str()).size();
            _putenv_s("VORNELDA_BOX_ANSWER", lpAnswer);
            SendMessageA(MapHandle(), WM_CLOSE, 0, 0);
            Pump();
            _putenv_s("VORNELDA_BOX_ANSWER", "yes");
            std::string report = ReadFileText(strReport.c_str());
            bool box = report.size() > mark && report.find("MessageBox [", mark) != std::string::npos;
            asked = asked || box;
            if (!box || strcmp(lpAnswer, "cancel") != 0) PumpUntil([] { return MapWindow() == nullptr; });
            return box;
        };
        const char* answer = ANSWERS[x.a[0] % 3];
        bool box = close(answer);
        if (MapWindow()) {
            if (!box) return Fail("the world map closes or asks", "it stayed open without a box");
            if (strcmp(answer, "cancel") != 0) return Fail("the world map closes once its box is answered", "it stayed open");
            if (Bytes(g_WorldMap) != held) return Fail("cancel leaves every record as it was", "the world map changed");
            answer = "no";
            close(answer);
            if (MapWindow()) return Fail("the world map closes once its box is answered", "it stayed open");
        }
        lpMap = nullptr;
        std::vector<uint8_t> now = MapFileBytes();
        if (held != file && !asked && now != held)
            Fail("closing a changed world map saves it or asks", "it closed without a box and its file lacks the changes");
        else if (asked && strcmp(answer, "yes") == 0 && now != held)
            Fail("a world map saved on close reads back the same", "the file read differs from the map closed");
        else if (Bytes(g_WorldMap) != now)
            Fail("a closed world map is what its file holds", "the editor keeps another world map than its file");
    }

    // ---- the project options sheet

    uint64_t nOpenOptions = 0;
    static HWND OptionsSheet()          { return EditorWindowHandle(EW_PROJECT_OPTIONS); }
    static HWND OptionsPage(HWND hSheet, int nPage) { return (HWND)SendMessageA(hSheet, PSM_INDEXTOHWND, nPage, 0); }
    static const int OPTION_PAGES = 2;

    void OptionsOpen(const SequenceAction& x)
    {
        session.Command(CMD_PROJECT_OPTIONS);
        Pump();
        HWND hSheet = OptionsSheet();
        if (!hSheet) return;
        SendMessageA(hSheet, PSM_SETCURSEL, x.a[0] % OPTION_PAGES, 0);
        nOpenOptions = Hash(Bytes(PrjOption));
    }
    void OptionsField(const SequenceAction& x)
    {
        HWND hPage = (HWND)SendMessageA(OptionsSheet(), PSM_GETCURRENTPAGEHWND, 0, 0);
        std::vector<PageControl> controls = ChangeableControls(hPage);
        if (!controls.empty()) ChangeControl(hPage, controls[x.a[0] % controls.size()], x.a[1]);
    }
    // The options file reads back as the editor holds the options.
    bool OptionsReadBack()
    {
        cPrjOption read;
        if (!read.LoadFromFile(ProjectPaths[PATH_PRJ_OPTION])) Fail("saved project options read back the same", "the file does not read");
        else if (Bytes(read) != Bytes(PrjOption))
            Fail("saved project options read back the same", "the file read differs from the editor's options");
        return !Failed();
    }
    void OptionsClose(const SequenceAction& x)
    {
        HWND hSheet = OptionsSheet();
        switch (x.a[0] % 3) {
        case 0: {
            // OK stores what the sheet shows: the sheet opened again shows the same on the pages seen.
            std::map<int, std::map<int, std::string>> shown;
            for (int i = 0; i < OPTION_PAGES; ++i)
                if (HWND hPage = OptionsPage(hSheet, i)) shown[i] = PageState(hPage);
            Press(hSheet, PSBTN_OK);
            if (OptionsSheet()) return Fail("OK closes the project options", "the sheet is still open");
            if (!OptionsReadBack()) return;
            session.Command(CMD_PROJECT_OPTIONS);
            Pump();
            hSheet = OptionsSheet();
            if (!hSheet) return Fail("OK stores what the sheet shows", "the sheet did not open again");
            for (const auto& page : shown) {
                SendMessageA(hSheet, PSM_SETCURSEL, page.first, 0);
                std::string diff = StateDifference(page.second, PageState(OptionsPage(hSheet, page.first)));
                if (!diff.empty()) {
                    Fail("OK stores what the sheet shows", "page " + std::to_string(page.first + 1) + ": " + diff);
                    break;
                }
            }
            Press(hSheet, PSBTN_CANCEL);
            break;
        }
        case 1:
            SendMessageA(hSheet, PSM_APPLY, 0, 0);
            OptionsReadBack();
            nOpenOptions = Hash(Bytes(PrjOption));
            break;
        case 2:
            Press(hSheet, PSBTN_CANCEL);
            if (Hash(Bytes(PrjOption)) != nOpenOptions) Fail("cancel leaves every record as it was", "the project options changed");
            break;
        }
        Pump();
    }

    // ---- the stage as a whole (SequenceStage.cpp)

    bool SettingsUsable();
    void SettingsOpen(const SequenceAction& x);
    void SettingsPage(const SequenceAction& x);
    void SettingsField(const SequenceAction& x);
    void SettingsSize(const SequenceAction& x);
    void SettingsClose(const SequenceAction& x);
    void StageOptions(const SequenceAction& x);
    void OpenOther(const SequenceAction& x);
    void NewStage(const SequenceAction& x);
    void PaletteSave(const SequenceAction& x);
    void PaletteLoad(const SequenceAction& x);
    void SaveAs(const SequenceAction& x);
    void AreaEdit(const SequenceAction& x);
    void ClearLayers(const SequenceAction& x);
    void ScrollKey(const SequenceAction& x);
    void PlacedSheet(const SequenceAction& x);
    void OpenPlacedSheet();
    void DefaultSheet(const SequenceAction& x);
    void OpenDefaultSheet();
    void TestPlay(const SequenceAction& x);
    void GroupBox(const SequenceAction& x);
    void SheetKey(const SequenceAction& x);
    void OptionsBrowse(const SequenceAction& x);
    bool bPlayerBefore = false;
    // What the open entry sheet edits, to open it again: a palette entry, a placed object (at the
    // cell), a default record of the project (of the kind).
    enum { SHEET_ENTRY, SHEET_PLACED, SHEET_DEFAULT };
    int  nSheetTarget = SHEET_ENTRY;
    int  nPlacedX = 0, nPlacedY = 0, nPlacedKind = 0, nDefaultKind = 0;

    // ---- the project's other stages (SequenceStage.cpp)

    // Every stage file of the project but the open one, as it means: a save of the common palette
    // must leave each resolving to the same entries (renumbered with the palette, or with the
    // references to erased entries dropped).
    struct OtherStage {
        CommonRefs cRefs;
        size_t     nAt;                 // where the tracker's events stood when it was taken
    };
    std::map<std::string, OtherStage> mapOtherStages;
    std::string       strCommonFile;
    size_t            nCommonSavedAt = 0;       // the tracker's events when the common palette was last saved
    void BaselineStages();
    void CheckOtherStages();
    // The open stage is about to change (another opened or made, saved under another name), and has
    // changed: the stage left joins the others as its file holds it.
    void StageLeaves();
    void StageFileChanged(bool bSaved = false);
    std::string strLeaving;
    // The open stage's file: it keeps the saved palette's numbering until the editor writes it
    // from memory (a save, or the renumbering of a common palette save), when it takes the
    // numbering in memory; its meaning is taken then.
    void NoteOpenFile();
    void OpenFileIsNew();
    std::string strOpenFile;
    bool        bOpenFileWritten = false;
    OtherStage  cOpenFileWritten;

};
