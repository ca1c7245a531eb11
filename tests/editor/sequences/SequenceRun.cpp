// The editor's sequence runner.
#include "tests/editor/sequences/SequenceImpl.h"

// Drives the stage editor with random action sequences and reports the action after which a check
// fails. A seed is turned into a list of actions by weighted draws from one table. The list is
// played against a fresh copy of the sample project, and if it fails, ever shorter versions are
// replayed in the same way to find a small list that breaks the same invariant. The drawing step
// works from its own model of which windows are open, while playing asks the editor itself, so a
// list with actions taken out can still be played. The seed below is set before each generated
// run, because the watchdog thread that reports a hang has the actions but not their seed.
uint64_t SequenceRun::s_nCurrentSeed = 0;

// Each action printed as it starts (VORNELDA_SEQUENCE_TRACE=1): where a run stops is then seen.
const bool s_bTrace = getenv("VORNELDA_SEQUENCE_TRACE") != nullptr;

// This is the SplitMix64 generator. The state advances by an odd constant, so it passes through
// all 2^64 values before repeating, and the shifts and multiplications scatter the bits. Seeds
// that differ by one, as RunFor uses them, therefore still give unrelated sequences. The unsigned
// arithmetic is meant to wrap.
uint64_t cSeedRandom::Next()
{
    uint64_t z = (m_nState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}


namespace {

using Impl = SequenceRun::Impl;

// The table of actions: what it is called (its arguments printed after the name), how often it is
// drawn, where it acts, its argument ranges and what it does.
struct ActionRow {
    const char* lpName;
    // A printf format given all six arguments in order. It may use fewer of them, but it can't
    // skip one or use anything but int conversions.
    const char* lpArgs;
    // Relative to the other rows drawable at that moment, not a percentage.
    int         nWeight;
    Place       ePlace;
    // Argument i is drawn below nRange[i]. A 0 means the argument isn't used and stays 0. Signed
    // or offset values are made by the action: "palette-count" draws 0 to 4 and shows it as
    // "%d-2", a change of -2 to +2.
    int         nRange[6];
    // A plain function pointer, so the lambdas in the table can't capture anything. What must last
    // from one action to the next lives in Impl.
    void (*lpRun)(Impl&, const SequenceAction&);
};

// Indexed by SequenceAction::nKind, so the rows must stand in the order of the SEQ_ constants.
// Moving a row, or changing a weight or a range, changes what a given seed generates. Moving one
// also changes the meaning of the numeric form that ActionText prints for replaying.
const ActionRow ACTIONS[SEQ_ACTION_COUNT] = {
    { "pick", "palette %d kind %d entry %d", 6, AT_STAGE, { 2, 3, 12 },
      [](Impl& r, const SequenceAction& x) { r.Pick(x.a[0] % 2, r.Kind(x.a[1]), x.a[2]); } },
    { "draw", "tool %d from %d,%d to %d,%d", 10, AT_STAGE, { 4, 12, 9, 12, 9 },
      [](Impl& r, const SequenceAction& x) { r.Draw(x); } },
    { "select-stamp", "%d,%d to %d,%d stamped at %d,%d", 4, AT_STAGE, { 12, 9, 12, 9, 12, 9 },
      [](Impl& r, const SequenceAction& x) { r.Stamp(x); } },
    { "undo", "", 6, AT_STAGE, {}, [](Impl& r, const SequenceAction&) { r.Command(CMD_UNDO); } },
    { "redo", "", 4, AT_STAGE, {}, [](Impl& r, const SequenceAction&) { r.Command(CMD_REDO); } },
    { "palette-entry", "palette %d kind %d entry %d op %d (insert,delete,append,copy,cut,paste,insert-copy)", 6, AT_STAGE,
      { 2, 3, 12, 7 }, [](Impl& r, const SequenceAction& x) { r.Entry(x); } },
    { "palette-count", "palette %d kind %d change %d-2", 2, AT_STAGE, { 2, 3, 5 },
      [](Impl& r, const SequenceAction& x) { r.EntryCount(x); } },
    { "palette-move", "palette %d kind %d from %d +%d to %d", 2, AT_STAGE, { 2, 3, 12, 3, 12 },
      [](Impl& r, const SequenceAction& x) { r.EntryMove(x); } },
    { "sheet-open", "palette %d kind %d entry 1+%d", 4, AT_STAGE, { 2, 3, 10 },
      [](Impl& r, const SequenceAction& x) { r.SheetOpen(x); } },
    { "sheet-page", "%d", 5, AT_SHEET, { 6 }, [](Impl& r, const SequenceAction& x) { r.SheetPage(x); } },
    { "sheet-field", "control %d value %d", 12, AT_SHEET, { 40, 8 },
      [](Impl& r, const SequenceAction& x) { r.SheetField(x); } },
    { "sheet-browse", "%d (prev,next)", 3, AT_SHEET, { 2 }, [](Impl& r, const SequenceAction& x) { r.SheetBrowse(x); } },
    { "sheet-close", "%d (OK,apply,cancel)", 3, AT_SHEET, { 3 }, [](Impl& r, const SequenceAction& x) { r.SheetClose(x); } },
    { "database-open", "page %d", 3, AT_STAGE, { 10 }, [](Impl& r, const SequenceAction& x) { r.DbOpen(x); } },
    { "database-page", "%d", 3, AT_DATABASE, { 10 },
      [](Impl& r, const SequenceAction& x) { r.lpDatabase->SetPage(x.a[0] % r.lpDatabase->GetPageCount()); } },
    { "database-row", "%d", 5, AT_DATABASE, { 8 }, [](Impl& r, const SequenceAction& x) { r.DbRow(x); } },
    { "database-list", "%d (new,clear,cut,copy,paste)", 6, AT_DATABASE, { 5 },
      [](Impl& r, const SequenceAction& x) { r.DbList(x); } },
    { "database-right-click-escape", "row %d", 3, AT_DATABASE, { 8 },
      [](Impl& r, const SequenceAction& x) { r.DbMenuEscape(x); } },
    { "database-field", "control %d value %d", 6, AT_DATABASE, { 20, 8 },
      [](Impl& r, const SequenceAction& x) { r.DbField(x); } },
    { "database-retype", "edit %d", 4, AT_DATABASE, { 10 }, [](Impl& r, const SequenceAction& x) { r.DbRetype(x); } },
    { "database-close", "%d (OK,apply,cancel)", 2, AT_DATABASE, { 3 }, [](Impl& r, const SequenceAction& x) { r.DbClose(x); } },
    { "system-open", "page %d", 2, AT_STAGE, { 6 }, [](Impl& r, const SequenceAction& x) { r.SystemOpen(x); } },
    { "system-page", "%d", 2, AT_SYSTEM, { 6 },
      [](Impl& r, const SequenceAction& x) { r.lpSystem->SetPage(x.a[0] % r.lpSystem->GetPageCount()); } },
    { "system-field", "control %d value %d", 5, AT_SYSTEM, { 30, 8 },
      [](Impl& r, const SequenceAction& x) { r.SystemField(x); } },
    { "system-close", "%d (OK,apply,cancel)", 2, AT_SYSTEM, { 3 }, [](Impl& r, const SequenceAction& x) { r.SystemClose(x); } },
    { "other-program-copies-text", "%d", 2, ANYWHERE, { 100 }, [](Impl& r, const SequenceAction& x) { r.ClipText(x); } },
    { "other-program-holds-clipboard-during-next", "", 2, ANYWHERE, {},
      [](Impl& r, const SequenceAction&) { r.bHoldNext = true; } },
    { "save", "", 2, AT_STAGE, {}, [](Impl& r, const SequenceAction&) { r.Save(); } },
    { "close-and-reopen", "", 1, AT_STAGE, {}, [](Impl& r, const SequenceAction&) { r.Reopen(); } },
    { "sheet-button", "%d answered by %d,%d", 6, AT_SHEET, { 20, 1000, 1000 },
      [](Impl& r, const SequenceAction& x) { r.PageButton(r.SheetPage(), x); } },
    { "sheet-list-right-click", "list %d row %d menu item %d (0: Escape)", 5, AT_SHEET, { 4, 6, 8 },
      [](Impl& r, const SequenceAction& x) { r.SheetListMenu(x); } },
    { "sheet-retype", "edit %d", 4, AT_SHEET, { 20 }, [](Impl& r, const SequenceAction& x) { r.SheetRetype(x); } },
    { "database-button", "%d answered by %d,%d", 2, AT_DATABASE, { 20, 1000, 1000 },
      [](Impl& r, const SequenceAction& x) { r.PageButton(r.DbPage(), x); } },
    { "database-count", "1+%d", 2, AT_DATABASE, { 6 }, [](Impl& r, const SequenceAction& x) { r.DbCount(x); } },
    { "sheet-inherit-box", "%d", 4, AT_SHEET, { 12 }, [](Impl& r, const SequenceAction& x) { r.SheetInherit(x); } },
    { "sheet-condition-rename", "scope %d (common,stage) name v%d end %d (cancel,OK)", 3, AT_SHEET, { 2, 100, 2 },
      [](Impl& r, const SequenceAction& x) { r.SheetConditionRename(x); } },
    { "sheet-open-beside-new", "palette %d kind %d page %d", 2, AT_STAGE, { 2, 3, 4 },
      [](Impl& r, const SequenceAction& x) { r.SheetOpenBesideNew(x); } },
    { "sheet-parent-and-inherit-boxes", "parent entry %d", 2, AT_SHEET, { 64 },
      [](Impl& r, const SequenceAction& x) { r.SheetParent(x); } },
    { "palette-count-typed", "palette %d kind %d count 1+%d", 1, AT_STAGE, { 2, 3, 24 },
      [](Impl& r, const SequenceAction& x) { r.EntryCountTyped(x); } },
    { "map-open", "", 2, AT_STAGE, {}, [](Impl& r, const SequenceAction&) { r.MapOpen(); } },
    { "map-chip", "palette cell %d", 3, AT_WORLD_MAP, { 10 }, [](Impl& r, const SequenceAction& x) { r.MapChip(x); } },
    { "map-stamp", "%d,%d dragged to %d,%d", 6, AT_WORLD_MAP, { 20, 15, 20, 15 },
      [](Impl& r, const SequenceAction& x) { r.MapDrag(x, false); } },
    { "map-pick", "%d,%d to %d,%d", 2, AT_WORLD_MAP, { 20, 15, 20, 15 }, [](Impl& r, const SequenceAction& x) { r.MapDrag(x, true); } },
    { "map-place-event", "template %d at %d,%d end %d (cancel,OK) after %d changes (seed %d)", 4, AT_WORLD_MAP,
      { 8, 20, 15, 2, 4, 1000 }, [](Impl& r, const SequenceAction& x) { r.MapPlace(x); } },
    { "map-event-menu", "cell %d,%d (x from 20: an event's) item %d (Escape,edit,cut,copy,paste,new,delete) end %d (cancel,OK) "
      "after %d changes (seed %d)", 5, AT_WORLD_MAP, { 40, 15, 7, 2, 4, 1000 },
      [](Impl& r, const SequenceAction& x) { r.MapMenu(x); } },
    { "map-placing-option", "%d (edit placed,edit before placing,auto number)", 1, AT_WORLD_MAP, { 3 },
      [](Impl& r, const SequenceAction& x) { r.MapOption(x); } },
    { "map-undo", "", 3, AT_WORLD_MAP, {}, [](Impl& r, const SequenceAction&) { r.MapCommand(CMD_WM_UNDO); } },
    { "map-redo", "", 2, AT_WORLD_MAP, {}, [](Impl& r, const SequenceAction&) { r.MapCommand(CMD_WM_REDO); } },
    { "map-save", "", 1, AT_WORLD_MAP, {}, [](Impl& r, const SequenceAction&) { r.MapSave(); } },
    { "map-close", "box answered %d (yes,no,cancel)", 3, AT_WORLD_MAP, { 3 }, [](Impl& r, const SequenceAction& x) { r.MapClose(x); } },
    { "options-open", "page %d", 2, AT_STAGE, { 2 }, [](Impl& r, const SequenceAction& x) { r.OptionsOpen(x); } },
    { "options-page", "%d", 2, AT_OPTIONS, { 2 },
      [](Impl& r, const SequenceAction& x) { SendMessageA(r.OptionsSheet(), PSM_SETCURSEL, x.a[0] % Impl::OPTION_PAGES, 0); } },
    { "options-field", "control %d value %d", 6, AT_OPTIONS, { 200, 8 },
      [](Impl& r, const SequenceAction& x) { r.OptionsField(x); } },
    { "options-close", "%d (OK,apply,cancel)", 3, AT_OPTIONS, { 3 }, [](Impl& r, const SequenceAction& x) { r.OptionsClose(x); } },
    { "sheet-paste-from-another-stage", "list %d row %d summoning %d (block,character,item) from palette %d (common,stage) "
      "entry 1+%d", 3, AT_SHEET, { 4, 6, 3, 2, 40 }, [](Impl& r, const SequenceAction& x) { r.SheetPasteElsewhere(x); } },
    { "settings-open", "page %d", 2, AT_STAGE, { 3 }, [](Impl& r, const SequenceAction& x) { r.SettingsOpen(x); } },
    { "settings-page", "%d", 2, AT_SETTINGS, { 3 }, [](Impl& r, const SequenceAction& x) { r.SettingsPage(x); } },
    { "settings-field", "control %d value %d", 5, AT_SETTINGS, { 60, 8 },
      [](Impl& r, const SequenceAction& x) { r.SettingsField(x); } },
    { "settings-size", "width %d (-25,-3,+3,+40,250) height %d (-5,0,+4,+20) limit %d (left,right,top,bottom) at %d "
      "(size-1,size-21,old-1,old+10,size/2)", 3, AT_SETTINGS, { 5, 4, 4, 5 },
      [](Impl& r, const SequenceAction& x) { r.SettingsSize(x); } },
    { "settings-close", "%d (OK,apply,cancel)", 3, AT_SETTINGS, { 3 }, [](Impl& r, const SequenceAction& x) { r.SettingsClose(x); } },
    { "stage-options", "depth %d end %d (cancel,OK)", 1, AT_STAGE, { 11, 2 },
      [](Impl& r, const SequenceAction& x) { r.StageOptions(x); } },
    { "new-stage", "answered by %d,%d", 1, AT_STAGE, { 1000, 1000 }, [](Impl& r, const SequenceAction& x) { r.NewStage(x); } },
    { "open-stage", "%d (Stage1-4,damaged) saved as %d", 2, AT_STAGE, { 5, 100 },
      [](Impl& r, const SequenceAction& x) { r.OpenOther(x); } },
    { "stage-palette-save", "as %d", 1, AT_STAGE, { 100 }, [](Impl& r, const SequenceAction& x) { r.PaletteSave(x); } },
    { "stage-palette-load", "saved as %d", 1, AT_STAGE, { 100 }, [](Impl& r, const SequenceAction& x) { r.PaletteLoad(x); } },
    { "save-as", "%d", 1, AT_STAGE, { 100 }, [](Impl& r, const SequenceAction& x) { r.SaveAs(x); } },
    { "area-edit", "%d,%d to %d,%d kind and key %d (block,chara,item x D,Q,R) shift %d", 4, AT_STAGE, { 12, 9, 12, 9, 9, 2 },
      [](Impl& r, const SequenceAction& x) { r.AreaEdit(x); } },
    { "clear-layers", "%d (blocks,charas,items,all) answered %d (no,yes)", 1, AT_STAGE, { 4, 2 },
      [](Impl& r, const SequenceAction& x) { r.ClearLayers(x); } },
    { "scroll-key", "%d (left,right,up,down,page up,page down,home,end) times 1+%d", 3, AT_STAGE, { 8, 4 },
      [](Impl& r, const SequenceAction& x) { r.ScrollKey(x); } },
    { "placed-sheet", "cell %d,%d kind %d", 3, AT_STAGE, { 12, 9, 3 }, [](Impl& r, const SequenceAction& x) { r.PlacedSheet(x); } },
    { "default-sheet", "kind %d", 2, AT_OPTIONS, { 3 }, [](Impl& r, const SequenceAction& x) { r.DefaultSheet(x); } },
    { "test-play", "%d (stage,game)", 1, AT_STAGE, { 2 }, [](Impl& r, const SequenceAction& x) { r.TestPlay(x); } },
    { "group-info-box", "%d", 2, AT_STAGE, { 60 }, [](Impl& r, const SequenceAction& x) { r.GroupBox(x); } },
    { "map-palette-move", "to %d,%d (x10 + 40)", 3, AT_WORLD_MAP, { 60, 40 },
      [](Impl& r, const SequenceAction& x) { r.MapPaletteMove(x); } },
    { "save-common-palette", "", 1, AT_STAGE, {}, [](Impl& r, const SequenceAction&) { r.Command(CMD_SAVE_COMMON_PALETTE); } },
    { "sheet-dropdown-key", "list %d key %d (Escape,Return)", 2, AT_SHEET, { 20, 2 },
      [](Impl& r, const SequenceAction& x) { r.SheetKey(x); } },
    { "options-browse", "answered by %d,%d", 1, AT_OPTIONS, { 1000, 1000 },
      [](Impl& r, const SequenceAction& x) { r.OptionsBrowse(x); } },
};

// The windows the generator expects open after an action of the kind (a bit per place), and the
// openers, drawn only while their window is closed.
unsigned OpenAfter(int kind, unsigned open)
{
    // A closing action clears its bit whichever button was drawn, apply included. This is an
    // expectation only: where the editor's real state differs, Run skips the actions whose place
    // isn't there. The AT_STAGE bit is never cleared.
    switch (kind) {
    case SEQ_SHEET_OPEN:
    case SEQ_SHEET_OPEN_NEW:
    case SEQ_PLACED_SHEET:
    case SEQ_DEFAULT_SHEET: return open | 1u << AT_SHEET;
    case SEQ_SETTINGS_OPEN: return open | 1u << AT_SETTINGS;
    case SEQ_SETTINGS_CLOSE: return open & ~(1u << AT_SETTINGS);
    case SEQ_DB_OPEN:      return open | 1u << AT_DATABASE;
    case SEQ_SYSTEM_OPEN:  return open | 1u << AT_SYSTEM;
    case SEQ_SHEET_CLOSE:  return open & ~(1u << AT_SHEET);
    case SEQ_DB_CLOSE:     return open & ~(1u << AT_DATABASE);
    case SEQ_SYSTEM_CLOSE: return open & ~(1u << AT_SYSTEM);
    case SEQ_MAP_OPEN:     return open | 1u << AT_WORLD_MAP;
    case SEQ_MAP_CLOSE:    return open & ~(1u << AT_WORLD_MAP);
    case SEQ_OPTIONS_OPEN: return open | 1u << AT_OPTIONS;
    case SEQ_OPTIONS_CLOSE: return open & ~(1u << AT_OPTIONS);
    }
    return open;
}

// Tells whether the generator may draw the kind with these windows open. The refusals come first
// and the last line asks for the action's own window. The database and system windows don't block
// stage actions, while a sheet, the world map, the options and the settings do.
bool MayDraw(int kind, unsigned open)
{
    const ActionRow& row = ACTIONS[kind];
    // Four kinds open a sheet and the model has one bit for it, so none of them is drawn while one
    // is open. "default-sheet" acts at AT_OPTIONS, so the stage rule further down wouldn't cover
    // it.
    if ((kind == SEQ_SHEET_OPEN || kind == SEQ_SHEET_OPEN_NEW || kind == SEQ_PLACED_SHEET || kind == SEQ_DEFAULT_SHEET) &&
        (open & 1u << AT_SHEET))
        return false;
    // The project options wait while a default record's sheet is open over them.
    if (row.ePlace == AT_OPTIONS && (open & 1u << AT_SHEET)) return false;
    if (kind == SEQ_DB_OPEN && (open & 1u << AT_DATABASE)) return false;
    if (kind == SEQ_SYSTEM_OPEN && (open & 1u << AT_SYSTEM)) return false;
    // The stage editor's windows wait while a sheet is open.
    if (row.ePlace == AT_STAGE && (open & 1u << AT_SHEET)) return false;
    // The world map and the project options are opened over the stage editor alone, which waits
    // while they are open (the world map hides it, the options sheet disables it).
    if ((kind == SEQ_MAP_OPEN || kind == SEQ_OPTIONS_OPEN || kind == SEQ_SETTINGS_OPEN) && open != 1u << AT_STAGE) return false;
    // With the stage and the world map open, "draw" is refused here although the AT_STAGE bit is
    // set, while "map-stamp" goes on to the last test and passes.
    if (row.ePlace == AT_STAGE && (open & (1u << AT_WORLD_MAP | 1u << AT_OPTIONS | 1u << AT_SETTINGS))) return false;
    // ANYWHERE is tested first because it is not the number of a window's bit and must not reach
    // the shift.
    return row.ePlace == ANYWHERE || (open & 1u << row.ePlace);
}

} // namespace

// The result depends on the seed, the length and the table alone. With the same seed, a longer
// sequence begins with the shorter one.
Sequence SequenceRun::Generate(uint64_t nSeed, int nLength)
{
    cSeedRandom random(nSeed);
    Sequence actions;
    unsigned open = 1u << AT_STAGE;
    while ((int)actions.size() < nLength) {
        // The total is summed anew for each action, since the drawable rows change with the open
        // windows. It can't be 0, because the ANYWHERE rows are drawable in every state.
        int total = 0;
        for (int kind = 0; kind < SEQ_ACTION_COUNT; ++kind)
            if (MayDraw(kind, open)) total += ACTIONS[kind].nWeight;
        // The number drawn is walked down the weights of the drawable rows. With only the stage
        // open, 17 passes "pick" (6, leaving 11) and "draw" (10, leaving 1) and stops at
        // "select-stamp", as 1 is less than 4. This loop and the summing loop must use the same
        // MayDraw test, or the walk could run off the end of the table.
        int pick = random.Below(total), kind = 0;
        for (; kind < SEQ_ACTION_COUNT; ++kind) {
            if (!MayDraw(kind, open)) continue;
            if (pick < ACTIONS[kind].nWeight) break;
            pick -= ACTIONS[kind].nWeight;
        }
        SequenceAction action = { kind, {} };
        // An unused argument takes no random number, so giving a row one more range shifts every
        // later draw of a sequence that contains it.
        for (int i = 0; i < 6; ++i) action.a[i] = ACTIONS[kind].nRange[i] ? random.Below(ACTIONS[kind].nRange[i]) : 0;
        actions.push_back(action);
        open = OpenAfter(kind, open);
    }
    return actions;
}

// Gives the readable form followed by an initializer that can be pasted into a Sequence. For
// example, kind 1 with 2, 3, 4, 5, 6, 0 gives "draw tool 2 from 3,4 to 5,6   { 1, { 2, 3, 4, 5, 6,
// 0 } }".
std::string SequenceRun::ActionText(const SequenceAction& action)
{
    const ActionRow& row = ACTIONS[action.nKind];
    char args[256];
    // The format comes from the table, never from outside it. Arguments beyond its conversions are
    // ignored, and text longer than the buffer is cut.
    snprintf(args, sizeof(args), row.lpArgs, action.a[0], action.a[1], action.a[2], action.a[3], action.a[4], action.a[5]);
    char code[96];
    snprintf(code, sizeof(code), "{ %d, { %d, %d, %d, %d, %d, %d } }", action.nKind, action.a[0], action.a[1], action.a[2],
             action.a[3], action.a[4], action.a[5]);
    return std::string(row.lpName) + (*args ? " " : "") + args + "   " + code;
}

// Called on the watchdog's thread while the main thread is stuck inside an action, which is why
// the seed is read from the static.
std::string SequenceRun::DescribeHung(const SequenceFailure& failure) { return Describe(s_nCurrentSeed, failure); }

std::string SequenceRun::Describe(uint64_t nSeed, const SequenceFailure& failure)
{
    // An empty invariant name is the mark of a run that passed, here and in the callers of Run.
    if (failure.strInvariant.empty()) return "";
    // nAction counts from 0 and the printed numbers from 1, so index 4 is reported as action 5,
    // matching the numbered list below.
    std::string text = "seed " + std::to_string(nSeed) + ": \"" + failure.strInvariant + "\" broken by action " +
                       std::to_string(failure.nAction + 1) + " of " + std::to_string(failure.vActions.size()) + ": " +
                       failure.strDetail + "\n";
    for (size_t i = 0; i < failure.vActions.size(); ++i)
        text += "  " + std::to_string(i + 1) + ". " + ActionText(failure.vActions[i]) + "\n";
    return text;
}

void SequenceRun::SetUp()
{
    EditorSession::SetUp();
    RegisterPaletteWindows();
    RegisterFlowEditors();
    RegisterProjectWindows();
}

void SequenceRun::TearDown()
{
    SetCurrentDirectoryA(m_cFolder.Path().c_str());
    EditorSession::TearDown();
}


namespace {

// An action that never returns (a modal loop nobody ends) stops the program with the sequence
// printed, instead of holding the run until the test runner's time-out.
struct cWatchdog {
    // When the current action began, in GetTickCount64 milliseconds; 0 means that nothing is being
    // timed.
    std::atomic<ULONGLONG> nStart{ 0 };
    // Points to the caller's sequence without copying it, so the sequence must stay alive and
    // unchanged while the watchdog is armed.
    const Sequence*        lpActions = nullptr;
    std::atomic<int>       nAction{ 0 };
    bool                   bWatching = false;  // its one thread runs, detached, until the program ends

    // Starts timing the action at nIndex. The first call also starts the thread, and later calls
    // only move the start time.
    void Arm(const Sequence* lpRun, int nIndex)
    {
        lpActions = lpRun;
        nAction = nIndex;
        // Written last: once the thread sees a start time, the sequence and index that belong to
        // it are already in place.
        nStart = GetTickCount64();
        if (bWatching) return;
        bWatching = true;
        std::thread([this] {
            for (;;) {
                Sleep(1000);
                // Read once into a local, so that a Disarm between the two tests can't turn the
                // start into 0 and make the elapsed time look huge.
                ULONGLONG start = nStart;
                // The clock is looked at about once a second, so a hang is reported roughly 120 to
                // 121 seconds after Arm.
                if (!start || GetTickCount64() - start < 120000) continue;
                SequenceFailure hung;
                hung.strInvariant = "every action returns";
                hung.nAction = nAction;
                hung.strDetail = "it has not returned for two minutes";
                // Keeps the actions up to and including the one that hangs, since the later ones
                // never ran.
                hung.vActions.assign(lpActions->begin(), lpActions->begin() + nAction + 1);
                printf("%s", SequenceRun::DescribeHung(hung).c_str());
                // ExitProcess doesn't go through the C runtime's normal exit, so the report is
                // flushed by hand first. The stuck thread can't be unwound, so no teardown happens
                // and the run's folder stays on disk.
                fflush(stdout);
                ExitProcess(3);
            }
        }).detach();
    }
    // Until the next Arm the thread just sleeps, so the time spent starting the editor, quitting
    // it and copying files isn't watched.
    void Disarm()                       { nStart = 0; }
};
// A static object, because the detached thread keeps using its this pointer until the program
// ends.
cWatchdog s_Watchdog;

} // namespace

// Plays the actions from a fresh project and returns at the first failure. The result's invariant
// is empty if all went well, and its vActions holds the whole list in either case. Failures in
// preparing the files or starting the editor are returned in the same form as broken invariants.
SequenceFailure SequenceRun::Run(const Sequence& actions)
{
    if (s_bTrace) printf("  %llu ms copy\n", GetTickCount64() % 1000000), fflush(stdout);
    // Every run starts from a copy of the sample project of its own.
    std::string folder = m_cFolder.Path() + "\\run" + std::to_string(++m_nRuns);
    SetCurrentDirectoryA(m_cFolder.Path().c_str());
    CopyTree(g_strSampleFolder, folder);
    // This must come before the files are made, as "Game.exe" below is a relative path and has to
    // land in the run's copy.
    SetCurrentDirectoryA(folder.c_str());
    // The editor opens the stage it had open when it last ended.
    cEditConfig config;
    config.SetDefault();
    config.m_strLastStage = STAGE1;
    std::string configPath = ProjectPaths[PATH_EDIT_CONFIG];
    // The path needs a backslash in it: without one, substr would return the whole path and a
    // folder would be made under the file's name.
    MakeFolders(configPath.substr(0, configPath.find_last_of('\\')).c_str());
    config.SaveToFile(configPath.c_str());
    // The files the dialogs are answered with; the stand-in game, which a test play finds in the
    // project's folder, ends as soon as it sees its end file.
    bool fixtures = MakeFixtures(g_strFakeGame) && CopyFileA(g_strFakeGame.c_str(), "Game.exe", FALSE);
    // Set before the editor starts, so that a program launched during the run inherits it.
    _putenv_s("FAKE_GAME_MODE", "notice");
    Impl run(*this);
    if (s_bTrace) printf("  %llu ms copied\n", GetTickCount64() % 1000000), fflush(stdout);
    if (s_bTrace) printf("  %llu ms start\n", GetTickCount64() % 1000000), fflush(stdout);
    if (!fixtures) {
        run.Fail("the run's files are made", "they were not");
    } else if (!run.Begin()) {
        run.Fail("the editor starts on the sample stage", "it did not");
    } else {
        for (size_t i = 0; i < actions.size() && !run.Failed(); ++i) {
            const SequenceAction& action = actions[i];
            const ActionRow& row = ACTIONS[action.nKind];
            // Asks the real editor, not the generator's model. Once Shrink has taken out a
            // "sheet-open", the "sheet-field" actions that relied on it are passed over here
            // instead of acting on a missing window. A passed-over action isn't counted and
            // doesn't use up a pending clipboard hold.
            if (!run.CanAct(row.ePlace)) continue;
            if (s_bTrace) printf("    %llu ms %d. %s\n", GetTickCount64() % 1000000, (int)i + 1, ActionText(action).c_str()), fflush(stdout);
            run.nAction = (int)i;
            run.nKind = action.nKind;
            // Both flags start as false for every action, so that what one action set doesn't
            // carry over to the next.
            run.bBoxesAllowed = false;
            run.bEraseAsked = false;
            // Counts the actions really performed, over all runs of this object, replays by Shrink
            // included.
            ++m_nActions;
            s_Watchdog.Arm(&actions, (int)i);
            // Taken before the action, as AfterAction is given the number of undo steps from
            // before it.
            int undo = StageEdit.UndoCount();
            // The hold applies to the next action that isn't itself a hold. With two holds and
            // then "palette-entry", the second hold leaves the flag set and only "palette-entry"
            // runs with the clipboard held.
            bool hold = run.bHoldNext && action.nKind != SEQ_CLIP_HOLD;
            if (hold) run.cHolder.Hold();
            row.lpRun(run, action);
            // Released before AfterAction, so that the checks don't run with the clipboard still
            // held. The flag is cleared here and not before the action, so it covers exactly one.
            if (hold) {
                run.cHolder.Release();
                run.bHoldNext = false;
            }
            run.AfterAction(undo);
            s_Watchdog.Disarm();
        }
    }
    run.cHolder.Release();
    // The order matters: the editor quits and the working directory moves out before the folder is
    // removed, because Windows won't delete a process's current directory or files still open
    // without delete sharing.
    Quit();
    SetCurrentDirectoryA(m_cFolder.Path().c_str());
    RemoveTree(folder);
    run.failure.vActions = actions;
    return run.failure;
}

// The failure must come from running these same actions, and its invariant must not be empty: an
// empty trial, which counts as passed, would then match it.
SequenceFailure SequenceRun::Shrink(const Sequence& actions, const SequenceFailure& failure, int nBudget)
{
    // Delta debugging: chunks of the sequence taken out while it still fails the same way, within
    // a budget of runs (each starts the editor afresh).
    const int BUDGET = nBudget;
    int runs = 0;
    SequenceFailure best = failure;
    // What follows the failing action never ran, so it is dropped without spending a run.
    Sequence current(actions.begin(), actions.begin() + failure.nAction + 1);
    best.vActions = current;
    // Begins with halves: a list of 8 is first tried without its actions 1 to 4, then without 5 to
    // 8. Chunks of 2 and 1 follow once a pass removes nothing.
    for (size_t chunk = std::max<size_t>(1, current.size() / 2); chunk >= 1;) {
        bool removed = false;
        // Each trial counts against the budget. The position advances only when the chunk had to
        // stay, because after a removal the next actions have moved up to the same index.
        for (size_t at = 0; at < current.size() && runs < BUDGET; ++runs) {
            Sequence trial = current;
            // The last chunk may be shorter than the others, so its end is held to the end of the
            // list.
            trial.erase(trial.begin() + at, trial.begin() + std::min(trial.size(), at + chunk));
            // Removing everything leaves nothing to play, so the editor isn't started and a blank
            // result, which can't match, stands in.
            SequenceFailure again = trial.empty() ? SequenceFailure() : Run(trial);
            // Only the invariant's name is compared. The detail may differ, as it can change with
            // the actions left out.
            if (again.strInvariant == failure.strInvariant) {
                // The trial may fail earlier than the original did, so it is cut behind its own
                // failing action. If 5 actions remain and the third fails, 3 are kept.
                current.assign(trial.begin(), trial.begin() + again.nAction + 1);
                best = again;
                best.vActions = current;
                removed = true;
            } else {
                at += chunk;
            }
        }
        // Ends when a full pass over single actions removes none, or when the budget is spent. As
        // long as a pass removes something it is repeated at the same size, since one removal can
        // make another possible. Breaking at 1 also keeps the chunk from being halved to 0, which
        // would never advance.
        if ((chunk == 1 && !removed) || runs >= BUDGET) break;
        if (!removed) chunk /= 2;
    }
    return best;
}

SequenceFailure SequenceRun::RunSeed(uint64_t nSeed, int nLength)
{
    // Set before the run, so that a hang in it or in the replays of Shrink is reported with this
    // seed.
    s_nCurrentSeed = nSeed;
    Sequence actions = Generate(nSeed, nLength);
    SequenceFailure failure = Run(actions);
    if (failure.strInvariant.empty()) return failure;
    // Under ctest a short budget: the sequence is printed shrunk as far as it got.
    return Shrink(actions, failure, 12);
}

// Plays consecutive seeds until the time is up. The clock is checked between sequences, so a run
// or a shrinking in progress is finished past the limit, and 0 minutes plays nothing.
void SequenceRun::RunFor(long long nMinutes, uint64_t nSeed, int nLength)
{
    ULONGLONG start = GetTickCount64(), end = start + (ULONGLONG)nMinutes * 60000;
    int sequences = 0, failures = 0;
    long long actions = 0;
    for (uint64_t seed = nSeed; GetTickCount64() < end; ++seed) {
        // The difference is taken right after Run, so the replays of Shrink, which raise the same
        // counter, don't appear in the reported number of actions.
        long long before = m_nActions;
        s_nCurrentSeed = seed;
        Sequence generated = Generate(seed, nLength);
        SequenceFailure failure = Run(generated);
        ++sequences;
        actions += m_nActions - before;
        if (!failure.strInvariant.empty()) {
            ++failures;
            // Printed and flushed before the shrinking, which may start the editor up to 60 times,
            // so the seed is known even if that is interrupted.
            printf("seed %llu: \"%s\" broken by action %d, shrinking\n", (unsigned long long)seed,
                   failure.strInvariant.c_str(), failure.nAction + 1);
            fflush(stdout);
            printf("%s", Describe(seed, Shrink(generated, failure, 60)).c_str());
            fflush(stdout);
        }
    }
    // Includes the time spent shrinking, so the rate printed drops when there are failures.
    double seconds = (GetTickCount64() - start) / 1000.0;
    printf("sequences: %d, actions: %lld, actions/s: %.1f, failures: %d\n", sequences, actions,
           seconds > 0 ? actions / seconds : 0.0, failures);
    fflush(stdout);
    // Checked once at the end, so that one failing seed doesn't keep the later ones from being
    // played.
    EXPECT_EQ(failures, 0) << "the sequences above broke an invariant";
}
