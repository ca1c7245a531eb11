// The editor's sequence runner: a kind-indexed table of a user's actions with their weights, a
// seeded generator of sequences over it, the run of a sequence on the editor started afresh over a
// copy of the sample project with the invariants checked after every action, and the shrinking of
// a failing sequence.
#pragma once
#include "tests/editor/app/EditorTest.h"
#include <cstdint>
#include <string>
#include <vector>

// The generator of the runs: the same seed gives the same numbers on every machine.
class cSeedRandom {
public:
    explicit cSeedRandom(uint64_t nSeed) : m_nState(nSeed) {}
    uint64_t Next();
    int Below(int n)                    { return n > 0 ? (int)(Next() % (uint64_t)n) : 0; }

private:
    uint64_t m_nState;
};

enum SequenceActionKind {
    SEQ_PICK, SEQ_DRAW, SEQ_STAMP, SEQ_UNDO, SEQ_REDO, SEQ_ENTRY, SEQ_ENTRY_COUNT, SEQ_ENTRY_MOVE,
    SEQ_SHEET_OPEN, SEQ_SHEET_PAGE, SEQ_SHEET_FIELD, SEQ_SHEET_BROWSE, SEQ_SHEET_CLOSE,
    SEQ_DB_OPEN, SEQ_DB_PAGE, SEQ_DB_ROW, SEQ_DB_LIST, SEQ_DB_MENU_ESCAPE, SEQ_DB_FIELD, SEQ_DB_RETYPE,
    SEQ_DB_CLOSE, SEQ_SYSTEM_OPEN, SEQ_SYSTEM_PAGE, SEQ_SYSTEM_FIELD, SEQ_SYSTEM_CLOSE,
    SEQ_CLIP_TEXT, SEQ_CLIP_HOLD, SEQ_SAVE, SEQ_REOPEN, SEQ_SHEET_BUTTON, SEQ_SHEET_LIST_MENU, SEQ_SHEET_RETYPE,
    SEQ_DB_BUTTON, SEQ_DB_COUNT, SEQ_SHEET_INHERIT, SEQ_SHEET_CONDITION, SEQ_SHEET_OPEN_NEW,
    SEQ_SHEET_PARENT, SEQ_ENTRY_COUNT_TYPED,
    SEQ_MAP_OPEN, SEQ_MAP_CHIP, SEQ_MAP_STAMP, SEQ_MAP_PICK, SEQ_MAP_PLACE, SEQ_MAP_MENU, SEQ_MAP_OPTION,
    SEQ_MAP_UNDO, SEQ_MAP_REDO, SEQ_MAP_SAVE, SEQ_MAP_CLOSE,
    SEQ_OPTIONS_OPEN, SEQ_OPTIONS_PAGE, SEQ_OPTIONS_FIELD, SEQ_OPTIONS_CLOSE,
    SEQ_SHEET_PASTE_ELSEWHERE,
    SEQ_SETTINGS_OPEN, SEQ_SETTINGS_PAGE, SEQ_SETTINGS_FIELD, SEQ_SETTINGS_SIZE, SEQ_SETTINGS_CLOSE, SEQ_STAGE_OPTIONS,
    SEQ_NEW_STAGE, SEQ_OPEN_OTHER, SEQ_PALETTE_SAVE, SEQ_PALETTE_LOAD, SEQ_SAVE_AS, SEQ_AREA_EDIT, SEQ_CLEAR_LAYERS,
    SEQ_SCROLL_KEY, SEQ_PLACED_SHEET, SEQ_DEFAULT_SHEET, SEQ_TEST_PLAY, SEQ_GROUP_BOX, SEQ_MAP_PALETTE_MOVE, SEQ_SAVE_COMMON,
    SEQ_SHEET_KEY, SEQ_OPTIONS_BROWSE,
    SEQ_ACTION_COUNT
};

// One action: its kind and arguments, each in the range the table gives it.
struct SequenceAction {
    int nKind;
    int a[6];
};
using Sequence = std::vector<SequenceAction>;

// The first invariant a run broke: which, after which action, and what was seen.
struct SequenceFailure {
    std::string strInvariant;
    int         nAction = -1;
    std::string strDetail;
    Sequence    vActions;           // the sequence as shrunk
};

struct RegressionCase {
    const char* lpName;
    Sequence    vActions;
};
extern const std::vector<RegressionCase> REGRESSIONS;

class SequenceRun : public EditorSession {
protected:
    void SetUp() override;
    void TearDown() override;

    // A sequence of the seed, run and, when it fails, shrunk.
    SequenceFailure RunSeed(uint64_t nSeed, int nLength);
    // Runs the sequence on a fresh editor; the first failure, or none.
    SequenceFailure Run(const Sequence& actions);
    // Seeds from the one given until the minutes are over; prints the figures and every failure.
    void RunFor(long long nMinutes, uint64_t nSeed, int nLength);
    // The failure as lines to read: the seed, the invariant, the detail and the sequence.
    static std::string Describe(uint64_t nSeed, const SequenceFailure& failure);
    static std::string ActionText(const SequenceAction& action);
    static Sequence Generate(uint64_t nSeed, int nLength);

public:
    struct Impl;
    static std::string DescribeHung(const SequenceFailure& failure);
    static uint64_t s_nCurrentSeed;     // of the sequence running now (0: a fixed sequence)

private:
    SequenceFailure Shrink(const Sequence& actions, const SequenceFailure& failure, int nBudget);
    int   m_nRuns = 0;
    long long m_nActions = 0;
};
