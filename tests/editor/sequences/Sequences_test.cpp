// Seeded random sequences of a user's actions on the editor over a copy of the sample project,
// each action the messages it sends, drawn from a table of actions with weights. After every action
// the invariants that need no second model of the editor are checked: nothing closes the editor
// and no box comes unasked; what キャンセル leaves is what was there; a retyped field changes no
// record; undo and redo give back the stage of their step; what is changed is marked changed; a
// save reads back the same and the project checks whole. A failing sequence is shrunk to the
// fewest actions that still fail the same way and printed with its seed.
//
// Under ctest a fixed set of seeds runs, then the regression sequences (one per fault found).
// With --minutes N [--seed S] sequences run until the time is up (scripts/sequences).
#include "tests/editor/sequences/SequenceRun.h"
#include <cstdlib>
#include <cstring>

namespace {

// The command line beyond the sample folder and the stand-in game (gtest's flags are gone).
bool OptionValue(const char* lpName, long long& value)
{
    // Every position is tried, from 1 because __argv[0] is the program, and only while a value can
    // still follow. With the arguments "folder game --minutes 5 --seed 7", __argc is 7 and i runs
    // to 5: "--minutes" is met at 3 with its value at 4, "--seed" at 5 with its value at 6. A name
    // given as the very last argument has no value and counts as not given, so a lone "--minutes"
    // at the end leaves the fixed seeds and the regressions to run.
    for (int i = 1; i + 1 < __argc; ++i)
        if (strcmp(__argv[i], lpName) == 0) {
            // atoll reads the leading digits and gives 0 for a text that starts with no number,
            // and the option still counts as given. The tests therefore decide by the returned
            // bool whether an option is there, not by its value.
            value = atoll(__argv[i + 1]);
            // The first match ends the search: of an option given twice, the earlier value counts.
            return true;
        }
    // The caller's variable is left as it was, so a caller that goes on without the option has to
    // set a value of its own, as Minutes does for the seed.
    return false;
}

using EditorSequences = SequenceRun;

} // namespace

// The sequences that found faults, shrunk (a seed in the name is the one that found it; the others
// are the shortest sequences of the table's actions that show the same fault).
const std::vector<RegressionCase> REGRESSIONS = {
    { "seed 70029: a common block's sheet, 挿入 of its conditions answered by renaming a stage variable, then cancel",
      { { SEQ_SHEET_OPEN, { 0, 0, 3 } }, { SEQ_SHEET_BUTTON, { 4, 251, 133 } }, { SEQ_SHEET_CLOSE, { 2 } } } },
    { "seed 9004: system settings, a field changed, then cancel",
      { { SEQ_SYSTEM_OPEN, { 4 } }, { SEQ_SYSTEM_FIELD, { 13, 1 } }, { SEQ_SYSTEM_CLOSE, { 2 } } } },
    { "seed 3: database, records copied after another program's text was copied",
      { { SEQ_DB_OPEN, { 1 } }, { SEQ_CLIP_TEXT, { 45 } }, { SEQ_DB_PAGE, { 7 } }, { SEQ_DB_ROW, { 0 } }, { SEQ_SAVE, {} },
        { SEQ_DB_LIST, { 3 } } } },
    { "database: a row right-clicked, the menu dismissed with Escape, then a field typed as shown",
      { { SEQ_DB_OPEN, { 8 } }, { SEQ_DB_ROW, { 0 } }, { SEQ_DB_MENU_ESCAPE, { 1 } }, { SEQ_DB_RETYPE, { 0 } } } },
    { "database: records copied while the author's text is on the clipboard",
      { { SEQ_CLIP_TEXT, { 5 } }, { SEQ_DB_OPEN, { 8 } }, { SEQ_DB_ROW, { 0 } }, { SEQ_DB_LIST, { 3 } } } },
    { "database: a record cut while another program holds the clipboard, then pasted",
      { { SEQ_DB_OPEN, { 8 } }, { SEQ_DB_ROW, { 1 } }, { SEQ_CLIP_HOLD, {} }, { SEQ_DB_LIST, { 2 } }, { SEQ_DB_LIST, { 4 } } } },
    { "database: records copied, text copied by another program, then paste",
      { { SEQ_DB_OPEN, { 8 } }, { SEQ_DB_ROW, { 1 } }, { SEQ_DB_LIST, { 3 } }, { SEQ_CLIP_TEXT, { 7 } }, { SEQ_DB_LIST, { 4 } } } },
    { "character sheet: a stage variable renamed in a condition of a flow",
      { { SEQ_SHEET_OPEN, { 1, 1, 0 } }, { SEQ_SHEET_PAGE, { 3 } }, { SEQ_SHEET_CONDITION, { 1, 7, 0 } } } },
    { "seed 9001: stage, drawn, common palette entries moved, then undo",
      { { SEQ_DRAW, { 1, 10, 2, 10, 0 } }, { SEQ_ENTRY_MOVE, { 0, 0, 6, 0, 3 } }, { SEQ_UNDO, {} } } },
    { "stage: drawn with a common palette entry, an entry inserted before it, then undo",
      { { SEQ_PICK, { 0, 0, 3 } }, { SEQ_DRAW, { 0, 2, 2, 2, 2 } }, { SEQ_DRAW, { 0, 4, 4, 4, 4 } },
        { SEQ_ENTRY, { 0, 0, 1, 0 } }, { SEQ_UNDO, {} } } },
    { "seed 20003: common palette entries moved, which renumbers the stage's references",
      { { SEQ_ENTRY_MOVE, { 0, 2, 3, 2, 10 } } } },
    { "seed 20092: a common character entry changed that a stage entry takes its values from",
      { { SEQ_SHEET_OPEN, { 0, 1, 2 } }, { SEQ_SHEET_FIELD, { 38, 7 } }, { SEQ_SHEET_CLOSE, { 1 } } } },
    { "seed 20077: a sword type cleared in the database, the common palette's swords taking their time from it",
      { { SEQ_DB_OPEN, { 3 } }, { SEQ_DB_LIST, { 1 } }, { SEQ_DB_CLOSE, { 0 } } } },
    { "seed 20076: a screen effect cleared, then a parameter typed as it is shown",
      { { SEQ_DB_OPEN, { 6 } }, { SEQ_DB_LIST, { 1 } }, { SEQ_DB_RETYPE, { 3 } } } },
    { "seed 30161: sound effects fewer than the common palette's commands name, applied, then closed",
      { { SEQ_DB_OPEN, { 8 } }, { SEQ_DB_COUNT, { 4 } }, { SEQ_DB_CLOSE, { 1 } }, { SEQ_DB_CLOSE, { 2 } } } },
    { "seed 20003: stage drawn, saved, saved again",
      { { SEQ_DRAW, { 1, 10, 2, 8, 5, 0 } }, { SEQ_SAVE, {} }, { SEQ_SAVE, {} } } },
    { "seed 110006: a new character reached by → shown on the flow page, then OK",
      { { SEQ_SHEET_OPEN_NEW, { 0, 1, 0 } }, { SEQ_SHEET_PAGE, { 3 } }, { SEQ_SHEET_CLOSE, { 0 } } } },
    { "seed 50015: a stage block entry's action chosen, then a parent given and each inherit box checked and cleared",
      { { SEQ_SHEET_OPEN, { 1, 0, 0 } }, { SEQ_SHEET_FIELD, { 39, 4 } }, { SEQ_SHEET_PARENT, { 51 } } } },
    { "character sheet: commands copied, the palette cut down below what they name, then pasted and OK",
      { { SEQ_SHEET_OPEN, { 0, 1, 9 } }, { SEQ_SHEET_BROWSE, { 1 } }, { SEQ_SHEET_BROWSE, { 1 } }, { SEQ_SHEET_BROWSE, { 1 } },
        { SEQ_SHEET_PAGE, { 3 } }, { SEQ_SHEET_LIST_MENU, { 3, 1, 2 } }, { SEQ_SHEET_CLOSE, { 2 } },
        { SEQ_ENTRY_COUNT_TYPED, { 0, 1, 1 } }, { SEQ_SHEET_OPEN, { 0, 1, 0 } }, { SEQ_SHEET_PAGE, { 3 } },
        { SEQ_SHEET_LIST_MENU, { 3, 0, 3 } }, { SEQ_SHEET_CLOSE, { 0 } } } },
    { "seed 60023: a character bitmap's path typed as one that names no file, then applied (the box is the author's)",
      { { SEQ_DB_OPEN, { 2 } }, { SEQ_DB_FIELD, { 2, 1 } }, { SEQ_DB_CLOSE, { 1 } } } },
    { "seed 900004: a sound's row right-clicked and the menu dismissed: the fields still showed the row before",
      { { SEQ_DB_OPEN, { 8 } }, { SEQ_DB_MENU_ESCAPE, { 7 } } } },
    { "seed 800007: a flow summoning a stage character past the stage palette's end, copied in another stage, pasted",
      { { SEQ_SHEET_OPEN, { 1, 1, 8 } }, { SEQ_SHEET_PAGE, { 3 } }, { SEQ_SHEET_PASTE_ELSEWHERE, { 0, 2, 1, 1, 29 } } } },
    { "seed 900017: a common block's sheet, a stage variable renamed in a condition inserted among its conditions",
      { { SEQ_SHEET_OPEN, { 0, 0, 2 } }, { SEQ_SHEET_CONDITION, { 1, 72, 1 } } } },
    { "seed 31337044: items drawn from a stage palette entry with a twin, that entry deleted, then undo",
      { { SEQ_ENTRY_MOVE, { 1, 2, 5, 0, 5 } }, { SEQ_DRAW, { 2, 8, 4, 5, 1 } }, { SEQ_DRAW, { 1, 4, 3, 10, 1 } },
        { SEQ_ENTRY, { 1, 2, 10, 2 } }, { SEQ_ENTRY, { 1, 2, 4, 1 } }, { SEQ_UNDO, {} } } },
    { "seed 4216024: a new stage character reached by →, its flow given a group, then OK (the driver's: its check wrote "
      "the entry through the writer, which drops a flow with no conditions, key conditions or commands)",
      { { SEQ_SHEET_OPEN_NEW, { 1, 1, 3 } }, { SEQ_SHEET_FIELD, { 33, 5 } }, { SEQ_SHEET_CLOSE, { 0 } } } },
    { "seed 5190009: a common block entry placed on Stage1 and its challenge copy deleted, then Stage3 opened, the "
      "palette saved on the way (the driver's: a stage opened made it forget the erasure it follows the other stages' "
      "files through)",
      { { SEQ_ENTRY, { 0, 0, 5, 1, 0, 0 } }, { SEQ_OPEN_OTHER, { 2, 76, 0, 0, 0, 0 } } } },
    { "seed 5180003: a common item entry's field changed, OK, then another stage opened and the common palette saved "
      "(the driver's: opening a stage forgot the edits its tracker had followed, through which the other stages' "
      "records are followed)",
      { { SEQ_SHEET_OPEN, { 0, 2, 1 } }, { SEQ_SHEET_FIELD, { 2, 7 } }, { SEQ_SHEET_CLOSE, { 0 } }, { SEQ_OPEN_OTHER, { 1, 61 } } } },
    { "seed 5170020: a common character entry inserted, then the stage saved as a new file (the driver's: Save As saves the "
      "common palette first, which rightly renumbers the former file to keep its meaning; it compared the file's bytes)",
      { { SEQ_ENTRY, { 0, 1, 11, 0 } }, { SEQ_SAVE_AS, { 40 } } } },
    { "seed 5202030: a common item's effects given one naming another stage's entry, then applied (the driver's: the "
      "paste pasted the item effects an earlier sequence copied, and its check took what a placed item inherits, which "
      "changes with its parent entry and records no step, for the cell's own references)",
      { { SEQ_SHEET_OPEN, { 0, 2, 7 } }, { SEQ_SHEET_PAGE, { 1 } }, { SEQ_SHEET_PASTE_ELSEWHERE, { 1, 0, 2, 1, 23 } },
        { SEQ_SHEET_CLOSE, { 1 } } } },
    { "seed 5209207: Stage2 opened twice through the open dialog (the driver's: it took a stage read again from the same "
      "path for no new stage, and kept its own undo depth in the stage it compared)",
      { { SEQ_OPEN_OTHER, { 1, 22 } }, { SEQ_OPEN_OTHER, { 1, 34 } } } },
    { "seed 5170175: a new stage drawn on, then the damaged stage opened and the new one saved on the way (the driver's: "
      "it took the name the save gave the new stage for a change of the open stage)",
      { { SEQ_NEW_STAGE, { 140, 876 } }, { SEQ_DRAW, { 2, 11, 2, 8, 8 } }, { SEQ_OPEN_OTHER, { 4, 64 } } } },
    { "seed 5170049: the world map's event palette dragged partly below the screen's work area, then opened again (the "
      "driver's: the palette rightly opens again inside the work area)",
      { { SEQ_MAP_OPEN, {} }, { SEQ_MAP_MENU, { 34, 5, 0, 0, 2, 454 } }, { SEQ_MAP_PALETTE_MOVE, { 53, 39 } },
        { SEQ_MAP_STAMP, { 8, 13, 8, 14 } }, { SEQ_MAP_MENU, { 1, 6, 5, 0, 0, 454 } } } },
    { "seed 5190165: a default record's sheet opened from the project options, changed, OK, then the options cancelled "
      "(the driver's: the default record's own OK stores it, which キャンセル of the options leaves)",
      { { SEQ_OPTIONS_OPEN, { 0 } }, { SEQ_DEFAULT_SHEET, { 2 } }, { SEQ_SHEET_FIELD, { 0, 7 } }, { SEQ_SHEET_CLOSE, { 0 } },
        { SEQ_OPTIONS_CLOSE, { 2 } } } },
    { "seed 5170089: a common block entry edited, OK, then Stage3 opened and the palette saved on the way (the driver's: "
      "it took an entry that Stage2's blocks inherit from the edited one, which they read from it as it is now, for a "
      "renumbering)",
      { { SEQ_SHEET_OPEN, { 0, 0, 8 } }, { SEQ_SHEET_FIELD, { 16, 6 } }, { SEQ_SHEET_FIELD, { 12, 5 } }, { SEQ_SHEET_CLOSE, { 0 } },
        { SEQ_OPEN_OTHER, { 2, 96 } } } },
    { "seed 5310070: a common character entry deleted that another entry names (the driver's: the erase rightly resets "
      "that reference, which edits that entry in the same action, and the driver followed edits only through actions that "
      "keep the list's length)",
      { { SEQ_ENTRY, { 0, 1, 3, 1 } } } },
    { "seed 5420029: a common block entry deleted, a new stage made and then Stage2 opened, the common palette saved on "
      "the way (the driver's: it read Stage1's file, left without a save, against the palette in memory, whose "
      "numbering the file takes only when the palette is saved)",
      { { SEQ_ENTRY, { 0, 0, 9, 1 } }, { SEQ_NEW_STAGE, { 353, 505 } }, { SEQ_OPEN_OTHER, { 1, 54 } } } },
    { "seed 5400122: the history's depth set to 0 in the stage options, then a line drawn (the driver's: a history of "
      "depth 0 keeps no step, and the driver asked one of every change)",
      { { SEQ_STAGE_OPTIONS, { 0, 1 } }, { SEQ_PICK, { 0, 0, 3 } }, { SEQ_DRAW, { 3, 11, 7, 7, 1 } } } },
    { "seed 5410039: a new stage item entry given a common parent, then its parent palette set to 継承しない, then OK (the "
      "driver's: the disabled parent entry kept showing the entry chosen before, which the sheet opened again cannot name "
      "with no palette to list)",
      { { SEQ_SHEET_OPEN_NEW, { 1, 2, 1 } }, { SEQ_SHEET_PAGE, { 4 } }, { SEQ_SHEET_PARENT, { 14 } }, { SEQ_SHEET_FIELD, { 38, 3 } },
        { SEQ_SHEET_FIELD, { 23, 3 } }, { SEQ_SHEET_FIELD, { 34, 4 } }, { SEQ_SHEET_CLOSE, { 0 } } } },
    { "seed 5620135: the history's depth set to 1, the view scrolled to the end, a fill, then an area edit (the driver's: "
      "a history of one step records each step in the storage of the one before, so the driver took a step recorded for "
      "none; with a depth of 2 the same sequence passes)",
      { { SEQ_STAGE_OPTIONS, { 1, 1 } }, { SEQ_SCROLL_KEY, { 7, 1 } }, { SEQ_DRAW, { 3, 5, 5, 6, 4 } },
        { SEQ_AREA_EDIT, { 6, 6, 0, 8, 7, 1 } } } },
    { "seed 5920021: an animation cut, the trailing row of the list selected, copy, then paste (the driver's: a copy "
      "with only the trailing row of a database list selected rightly empties the list's clipboard, so the paste inserts "
      "nothing, and the driver still expected the record cut)",
      { { SEQ_DB_OPEN, { 0 } }, { SEQ_DB_LIST, { 2 } }, { SEQ_DB_ROW, { 5 } }, { SEQ_DB_LIST, { 3 } }, { SEQ_DB_LIST, { 4 } } } },
    { "seed 5710052: a character bitmap's path answered with the fixtures' damaged bitmap, then the database closed with "
      "OK (the driver's: the editor rightly tells that the bitmap cannot be read as it reads the bitmaps again, and the "
      "driver allowed that box only for a path naming no file)",
      { { SEQ_DB_OPEN, { 2 } }, { SEQ_DB_BUTTON, { 3, 990, 437 } }, { SEQ_DB_CLOSE, { 0 } } } },
    { "seed 5720085: the stage item palette cut to four entries, a database row cut, then the database closed with OK "
      "(the driver's: the close resets the placed item's reference to the row gone, which no undo step can give back, "
      "as the stage's fit to the project options on their close)",
      { { SEQ_ENTRY_COUNT_TYPED, { 0, 2, 3 } }, { SEQ_DB_OPEN, { 1 } }, { SEQ_DB_LIST, { 2 } }, { SEQ_DB_CLOSE, { 0 } } } },
    { "seed 5730104: the history's depth set to 1, an area stamped, a fill that changes nothing, then undo (the driver's: "
      "the fill's step took the stamp's storage, which the driver could not tell from no step and so still took the step "
      "held for the stamp's)",
      { { SEQ_STAGE_OPTIONS, { 1, 1 } }, { SEQ_STAMP, { 8, 4, 7, 8, 2, 8 } }, { SEQ_DRAW, { 3, 7, 6, 0, 0 } },
        { SEQ_UNDO, {} } } },
    { "seed 5730192: the items cleared, the damaged stage refused after the stage was saved as a new file, an area "
      "stamped, then undo twice (the driver's: a refused stage leaves the open one its history, which the driver took "
      "as made anew)",
      { { SEQ_CLEAR_LAYERS, { 2, 1 } }, { SEQ_OPEN_OTHER, { 4, 52 } }, { SEQ_STAMP, { 4, 7, 10, 0, 9, 2 } }, { SEQ_UNDO, {} },
        { SEQ_UNDO, {} } } },
};

namespace {

// Seeds run under ctest: bounded so that they take under a minute (25 reaches the world map and the
// project options; 6 and 14 stand where 3 and 4 were, which now draw another program holding the
// clipboard several times, at up to five seconds each).
const uint64_t FIXED_SEEDS[] = { 1, 2, 5, 6, 14, 25 };
// Passed to RunSeed for each fixed seed and to RunFor for the long run, so both work with the same
// length. A change here changes how long the ctest run takes as well, which the choice of seeds
// above keeps under a minute. The regressions don't use it: each brings its own list of actions.
const int FIXED_LENGTH = 40;

// gtest makes one fixture object for each TEST_F, not for each seed: all the seeds here run one
// after the other on the same SequenceRun, in the order of the array. Whatever a run leaves in the
// fixture's members is there when the next seed starts.
TEST_F(EditorSequences, FixedSeeds)
{
    // Only a place for OptionValue to write to: this test asks whether the option is there and
    // never reads the number, so "--minutes 0" skips it too.
    long long minutes = 0;
    // GTEST_SKIP returns from the test body, so the loop below isn't reached and the test is
    // listed as skipped, not as passed. Minutes asks the same question the other way round, so one
    // program serves both uses: without the option this test and Regressions run and Minutes is
    // skipped, with it only Minutes runs.
    if (OptionValue("--minutes", minutes)) GTEST_SKIP() << "the long run was asked";
    for (uint64_t seed : FIXED_SEEDS) {
        // The outcome comes back as a value, not as a gtest failure: a strInvariant with text in
        // it names what broke, an empty one means that the seed passed. A caller that dropped the
        // result would let a failing seed go by.
        SequenceFailure failure = RunSeed(seed, FIXED_LENGTH);
        // EXPECT rather than ASSERT, so that a failing seed is reported and the seeds after it
        // still run. What is streamed behind the macro is evaluated only when the expectation
        // fails, so Describe isn't called for a seed that passes.
        EXPECT_TRUE(failure.strInvariant.empty()) << Describe(seed, failure);
    }
}

// Each sequence that found a fault, shrunk: the invariant it broke must hold.
TEST_F(EditorSequences, Regressions)
{
    long long minutes = 0;
    // The long run leaves out the table as well, so that the time asked for goes to new sequences.
    // A case added to the table is thus tried only by a run without the option.
    if (OptionValue("--minutes", minutes)) GTEST_SKIP() << "the long run was asked";
    // Copied: the runs set variables of the environment, which moves it.
    const char* lpOnly = getenv("VORNELDA_SEQUENCE_ONLY");
    // getenv gives null for a variable that isn't set, and a std::string must not be built from a
    // null pointer. The copy has to be made before the first Run, since the pointer may no longer
    // be good after it.
    std::string only = lpOnly ? lpOnly : "";
    // The cases run in the order of the table and on one fixture object, as the seeds do. The
    // reference saves copying each case's list of actions.
    for (const RegressionCase& c : REGRESSIONS) {
        // The filter is any part of a case's name, with upper and lower case told apart. "seed 3"
        // picks three cases, those of the seeds 3, 30161 and 31337044, while "seed 3:" with its
        // colon picks the first alone; "seed 20003" picks two, as two cases carry that seed. A
        // text that no name contains runs no case, and the test then passes without having checked
        // one.
        if (!strstr(c.lpName, only.c_str())) continue;
        // Adds the case's name to every gtest failure raised until the end of this turn of the
        // loop, also to one raised inside Run, which is handed the actions but not the name.
        SCOPED_TRACE(c.lpName);
        // Plays the actions as they are listed instead of drawing them from a seed, so a case
        // stays the same sequence when the table of actions or its weights change. Its arguments
        // keep their meaning only as long as the actions read them in the same way.
        SequenceFailure failure = Run(c.vActions);
        // The 0 only fills the seed's place in the description, since these actions were given and
        // not drawn. The seed that found the fault, where there is one, stands in the name printed
        // before it. The other cases still run after a failure.
        EXPECT_TRUE(failure.strInvariant.empty()) << c.lpName << "\n" << Describe(0, failure);
    }
}

// The body holds no expectation of its own and takes no result from RunFor, so a fault found in
// the long run fails this test only through what RunFor itself reports to gtest.
TEST_F(EditorSequences, Minutes)
{
    long long minutes = 0, seed = 0;
    // "--seed" without "--minutes" has no effect: it is read only below this line, and FixedSeeds
    // takes its seeds from the array alone.
    if (!OptionValue("--minutes", minutes)) GTEST_SKIP() << "run with --minutes N [--seed S]";
    // Without a seed the run starts from the milliseconds since the system started, so that one
    // run after another tries other sequences: an hour after the start that is about 3600000. The
    // test is on the option being there and not on its value, so "--seed 0" is kept as seed 0.
    if (!OptionValue("--seed", seed)) seed = (long long)GetTickCount64();
    // The cast keeps the bits of the number typed: a seed from 0 to 9223372036854775807 arrives
    // unchanged, and a negative one wraps, -1 becoming 18446744073709551615. The minutes go on as
    // they were read, with no lower bound set here.
    RunFor(minutes, (uint64_t)seed, FIXED_LENGTH);
}

} // namespace
