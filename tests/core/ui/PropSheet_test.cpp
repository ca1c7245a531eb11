// A modeless property sheet of two dialog pages, driven by the messages its tabs and buttons
// send, entered in the window list as the editor's sheets are.
#include "tests/core/ui/TestSheet.h"
#include <gtest/gtest.h>

namespace {

// The message loop's pass over the window list for one message of the sheet (which the sheet's
// navigation consumes).
void PreTranslate(HWND hWnd)
{
    MSG msg = { hWnd, WM_NULL, 0, 0 };
    EXPECT_TRUE(g_WindowList.PreTranslate(&msg));
}

void TypeName(HWND hPage, const char* text)
{
    SetDlgItemTextA(hPage, IDC_PAGE_NAME, text);
    SendMessageA(hPage, WM_COMMAND, MAKEWPARAM(IDC_PAGE_NAME, EN_UPDATE), (LPARAM)GetDlgItem(hPage, IDC_PAGE_NAME));
}

HWND Button(const cTestSheet& sheet, int id) { return GetDlgItem(sheet.GetHandle(), id); }

// A sheet opened over the settings and entered in the window list, as an opener does.
class PropSheet : public testing::Test {
protected:
    void SetUp() override
    {
        m_lpSheet = new cTestSheet(&m_cSettings);
        g_WindowList.AddSheet(m_lpSheet);
        m_hSheet = m_lpSheet->GetHandle();
        m_hPageA = m_lpSheet->m_cPageA.GetHandle();
        ASSERT_NE(m_hSheet, nullptr);
        ASSERT_NE(m_hPageA, nullptr);
    }
    void TearDown() override            { SafeDelete(m_lpSheet); }

    Settings    m_cSettings{ "abc", 0 };
    cTestSheet* m_lpSheet = nullptr;
    HWND        m_hSheet = nullptr, m_hPageA = nullptr;
};

TEST_F(PropSheet, PagesAreCreatedWhenShownAndTheSheetHasNoHelpButton)
{
    EXPECT_FALSE(GetWindowLongA(m_hSheet, GWL_EXSTYLE) & WS_EX_CONTEXTHELP);
    EXPECT_EQ(m_lpSheet->GetPage(), 0);
    EXPECT_EQ(m_lpSheet->GetCurrentPage(), m_hPageA);
    EXPECT_EQ(m_lpSheet->m_cPageB.GetHandle(), nullptr);     // made when its tab is first chosen
    char name[32] = {};
    GetDlgItemTextA(m_hPageA, IDC_PAGE_NAME, name, sizeof(name));
    EXPECT_STREQ(name, "abc");

    int activations = m_lpSheet->m_cPageA.m_nActivations;
    m_lpSheet->SetPage(1);
    EXPECT_EQ(m_lpSheet->GetPage(), 1);
    ASSERT_NE(m_lpSheet->m_cPageB.GetHandle(), nullptr);
    EXPECT_EQ(m_lpSheet->GetCurrentPage(), m_lpSheet->m_cPageB.GetHandle());
    EXPECT_EQ(m_lpSheet->m_cPageB.m_nActivations, 1);
    m_lpSheet->SetPage(0);
    EXPECT_EQ(m_lpSheet->m_cPageA.m_nActivations, activations + 1);

    // The owner closes the sheet itself: the window goes and the sheet leaves the list.
    SafeDelete(m_lpSheet);
    EXPECT_FALSE(IsWindow(m_hSheet));
    EXPECT_EQ(g_WindowList.SheetCount(), 0);
    EXPECT_EQ(g_WindowList.Count(), 0);
}

TEST_F(PropSheet, OKAppliesEveryPageAndTheLoopThenDisposesOfTheSheet)
{
    SendMessageA(m_hSheet, PSM_UNCHANGED, (WPARAM)m_hPageA, 0);
    EXPECT_FALSE(IsWindowEnabled(Button(*m_lpSheet, 0x3021)));           // "適用" waits for a change
    TypeName(m_hPageA, "xyz");
    EXPECT_TRUE(IsWindowEnabled(Button(*m_lpSheet, 0x3021)));
    m_lpSheet->SetPage(1);
    HWND hPageB = m_lpSheet->m_cPageB.GetHandle();
    SendMessageA(GetDlgItem(hPageB, IDC_PAGE_FLAG), BM_CLICK, 0, 0);
    EXPECT_EQ(m_cSettings.name, "abc");                     // nothing is written before the sheet applies

    SendMessageA(m_hSheet, PSM_APPLY, 0, 0);                 // "適用": the sheet stays open
    EXPECT_EQ(m_cSettings.name, "xyz");
    EXPECT_EQ(m_cSettings.flag, 1);
    PreTranslate(m_hSheet);
    EXPECT_NE(m_lpSheet, nullptr);

    SendMessageA(m_hSheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    EXPECT_EQ(m_lpSheet->m_cPageA.m_nApplies, 2);
    EXPECT_EQ(m_lpSheet->GetCurrentPage(), nullptr);
    PreTranslate(m_hSheet);
    EXPECT_EQ(m_lpSheet, nullptr);                           // deleted through its slot
    EXPECT_FALSE(IsWindow(m_hSheet));
    EXPECT_EQ(g_WindowList.SheetCount(), 0);
}

TEST_F(PropSheet, CancelWritesNothingAndTheSheetIsDisposedOfAlike)
{
    TypeName(m_hPageA, "xyz");
    SendMessageA(m_hSheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    PreTranslate(m_hSheet);
    EXPECT_EQ(m_lpSheet, nullptr);
    EXPECT_EQ(m_cSettings.name, "abc");
}

TEST_F(PropSheet, AnOpenSheetIsHiddenAndDisabledWithTheOtherListedWindows)
{
    m_lpSheet->SetPage(1);
    m_lpSheet->SetPage(0);                    // page B exists, hidden behind page A
    EXPECT_TRUE(IsWindowVisible(m_hSheet));
    g_WindowList.EnableAll(0);
    EXPECT_FALSE(IsWindowEnabled(m_hSheet));
    EXPECT_TRUE(IsWindowEnabled(m_lpSheet->m_cPageA.GetHandle()));   // the sheet stands for its pages
    g_WindowList.EnableAll(1);
    EXPECT_TRUE(IsWindowEnabled(m_hSheet));
    g_WindowList.ShowAll(0);
    EXPECT_FALSE(IsWindowVisible(m_hSheet));
    g_WindowList.ShowAll(1);
    EXPECT_TRUE(IsWindowVisible(m_hSheet));
    EXPECT_TRUE(IsWindowVisible(m_lpSheet->m_cPageA.GetHandle()));
    EXPECT_FALSE(IsWindowVisible(m_lpSheet->m_cPageB.GetHandle()));   // the hidden page stays hidden
    SafeDelete(m_lpSheet);
}

} // namespace
