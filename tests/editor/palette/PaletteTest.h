// The project documents of the palette editors' tests held in memory as the editor holds them (a
// common and a stage palette, a stage with placed records, the database's built-in lists), the
// entry sheets opened over them as the stage editor opens them, and the user's actions on a page
// as the messages they send.
#pragma once
#include "editor/palette/EntryPages.h"
#include "editor/palette/EntrySheet.h"
#include "editor/palette/PaletteIds.h"
#include "model/PaletteEdit.h"
#include "tests/support/DialogActions.h"
#include "tests/support/ModalAction.h"
#include <gtest/gtest.h>
#include <functional>
#include <string>

// Takes the thread's posted messages off the queue through the window list, as the editor's loop.
void Pump();

class PaletteTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the sheet of a kind over a palette entry (target 1 or 2), a placed record (target 0,
    // the cell given as the index) or the project default (target 3).
    void Open(int nKind, unsigned nTarget, int nIndex);
    cEntrySheetBase* Sheet();
    HWND SheetHandle()                  { return Sheet() ? Sheet()->GetHandle() : nullptr; }
    // The window of page i, shown first.
    HWND ShowPage(int nPage);
    void Apply();
    void PressOK();
    void PressCancel();
    // One common variable (of 256) and one stage variable (of 255) named, the rest nameless.
    static void NameVariables(int nCommon, const char* lpCommon, int nStage, const char* lpStage);

    // Three entries besides entry 0 in each common list, two in each stage list; common entry 1 is
    // the parent of stage entry 1 with the given groups inherited.
    static const int COMMON_COUNT = 4, STAGE_COUNT = 3;
};
