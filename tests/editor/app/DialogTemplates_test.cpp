// Every dialog of the editor's resources, created as the editor creates it, shows each control
// whole in the dialog's own font, inside the dialog and over no other control (a group box holds
// its controls wholly), so the user can read and click each one.
#include "tests/support/DialogLayout.h"
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(DialogTemplates, EveryLabelShowsItsWholeText)
{
    ASSERT_GT(DialogIds().size(), 20u);
    ForEachDialog([](WORD id, HWND hDlg) {
        ASSERT_TRUE(hDlg) << DialogName(id, hDlg);
        for (HWND hCtl = GetWindow(hDlg, GW_CHILD); hCtl; hCtl = GetWindow(hCtl, GW_HWNDNEXT)) {
            if (!(GetWindowLongA(hCtl, GWL_STYLE) & WS_VISIBLE)) continue;
            std::string clipped = ClippedLabel(hCtl);
            EXPECT_TRUE(clipped.empty()) << DialogName(id, hDlg) << ": " << clipped;
        }
    });
}

// Check boxes, buttons and group boxes show their whole text too; a combo box counts with its list
// closed. Each dialog is a row of the table: its faults are listed together.
TEST(DialogTemplates, EveryDialogShowsEveryControlWholeAndNoneOverAnother)
{
    ASSERT_GT(DialogIds().size(), 20u);
    ForEachDialog([](WORD id, HWND hDlg) {
        ASSERT_TRUE(hDlg) << DialogName(id, hDlg);
        for (const std::string& fault : LayoutFaults(hDlg))
            ADD_FAILURE() << DialogName(id, hDlg) << ": " << fault;
    });
}

} // namespace
