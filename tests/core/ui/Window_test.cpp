// The window base: the layout around the page, the first placement, toolbar buttons, the
// creation hook of plain windows, and the dialogs' scrolling while the user drags past the page.
#include "core/ui/Dlg.h"
#include "tests/core/ui/UiTest.h"
#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Checks the window base against real windows, created hidden unless activation matters, and
// against the sizes that SetLayout works out with no window at all. Small subclasses open up
// protected state: cScrollDlg lets a test write the mouse, ready and armed fields directly, and
// cToolWindow records its creation hook. Order matters in most tests, because the scroll count and
// the right-click gate carry over from one call to the next. Expected sizes come from the system
// metrics and the work area of the running machine, so they hold under other display settings.
struct LayoutCase {
    const char* lpWhat;
    DWORD       dwStyle;
    int         bMenu, nToolRows, nStatusKind, nScrollBars;
    int         nWindowWidth, nWindowHeight;    // around a page of 300 x 200
    int         nPageY, nPageHeight;
};

TEST(Window, TheLayoutAddsFramesBarsAndRowsAroundThePage)
{
    const int cxFrame = GetSystemMetrics(SM_CXFRAME), cyFrame = GetSystemMetrics(SM_CYFRAME);
    const int caption = GetSystemMetrics(SM_CYCAPTION), menu = GetSystemMetrics(SM_CYMENU);
    const int cxDlg = GetSystemMetrics(SM_CXDLGFRAME), cyDlg = GetSystemMetrics(SM_CYDLGFRAME);
    const int vBar = GetSystemMetrics(SM_CXVSCROLL), hBar = GetSystemMetrics(SM_CYHSCROLL);
    // The third row shows the difference between the status kinds: kind 1 puts 20 pixels below a
    // page that stays 200 high, while kind 2 makes the page itself 220 high. Two toolbar rows take
    // 56 pixels and push the page down by as much, so the second window is 200 + 56 + 20 = 276
    // high. A scroll bar value of 3 adds both bars.
    const LayoutCase cases[] = {
        { "caption, sizing frame and menu", WS_CAPTION | WS_THICKFRAME, 1, 0, 0, 0,
          300 + 2 * cxFrame, 200 + caption + menu + 2 * cyFrame, 0, 200 },
        { "two toolbar rows and a status bar below the page", WS_POPUP, 0, 2, 1, 0, 300, 200 + 56 + 20, 56, 200 },
        { "a status bar that adds to the client only", WS_POPUP, 0, 0, 2, 0, 300, 220, 0, 220 },
        { "a dialog frame and both page scroll bars", WS_DLGFRAME, 0, 0, 0, 3,
          300 + vBar + 2 * cxDlg, 200 + hBar + 2 * cyDlg, 0, 200 },
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.lpWhat);
        cWindow window;
        window.SetLayout(300, 200, 100, 100, 600, 400, c.dwStyle, c.bMenu, c.nToolRows, c.nStatusKind, 0, c.nScrollBars);
        // The right and bottom edges are compared as width and height, so this rectangle has to
        // start at 0,0.
        EXPECT_EQ(window.GetWindowRectSize().right, c.nWindowWidth);
        EXPECT_EQ(window.GetWindowRectSize().bottom, c.nWindowHeight);
        EXPECT_EQ(window.GetPageY(), c.nPageY);
        EXPECT_EQ(window.GetPageHeight(), c.nPageHeight);
        EXPECT_EQ(window.GetPageWidth(), 300);
        MINMAXINFO info = {};
        window.GetMinMaxInfo(&info);
        // 500 is 600 - 100 from the SetLayout call. Comparing the difference cancels whatever is
        // added equally to both limits, so one figure serves every frame style.
        EXPECT_EQ(info.ptMaxTrackSize.x - info.ptMinTrackSize.x, 500);
    }
}

TEST(Window, APlacedDialogStaysInsideTheWorkAreaAndAnUnplacedOneStaysPut)
{
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    // Starting 10 pixels from the right edge, the dialog would stick out, so it has to be moved
    // left until its right edge meets the work area. The y of 30 needs no correction and must
    // survive.
    cDlg nearEdge(IDD_CONTROLS_TEST, nullptr, 1, &g_WindowList, cScreenPos{ work.right - 10, 30 });
    nearEdge.Create(0, SW_HIDE);
    RECT rc;
    GetWindowRect(nearEdge.GetHandle(), &rc);
    EXPECT_EQ(rc.right, work.right);
    EXPECT_EQ(rc.top, 30);

    cDlg owner(IDD_CONTROLS_TEST, nullptr, 1, &g_WindowList, cScreenPos{ 100, 100 });
    owner.Create(0, SW_HIDE);
    cDlg centred(IDD_CONTROLS_TEST, nullptr, 1, &g_WindowList, &owner, 1);
    centred.Create(0, SW_HIDE);
    RECT ownerRect, centredRect;
    GetWindowRect(owner.GetHandle(), &ownerRect);
    GetWindowRect(centred.GetHandle(), &centredRect);
    EXPECT_EQ(centredRect.left, ownerRect.left);           // the same size: centred is on top of it
    EXPECT_EQ(centredRect.top, ownerRect.top);
    // On a larger owner with a menu bar, a window without one: the middles meet.
    HMENU hMenu = CreateMenu();
    // The menu bar takes its height from the owner's client area, so centring on the client area
    // instead of the whole window would show up as a vertical offset.
    AppendMenuA(hMenu, MF_STRING, 1, "menu");
    SetMenu(owner.GetHandle(), hMenu);
    SetWindowPos(owner.GetHandle(), nullptr, 100, 100, 600, 450, SWP_NOZORDER | SWP_NOACTIVATE);
    // The same object is closed and created again, which makes it take its place from the owner's
    // new rectangle rather than keep the old one.
    centred.End(0);
    centred.Create(0, SW_HIDE);
    GetWindowRect(owner.GetHandle(), &ownerRect);
    GetWindowRect(centred.GetHandle(), &centredRect);
    // Left plus right is twice the middle, so a tolerance of 1 allows half a pixel of rounding.
    // For example, a width of 301 inside 100..700 may span 249..550, which gives 799 against 800.
    EXPECT_NEAR(centredRect.left + centredRect.right, ownerRect.left + ownerRect.right, 1);
    EXPECT_NEAR(centredRect.top + centredRect.bottom, ownerRect.top + ownerRect.bottom, 1);

    cDlg unplaced(IDD_CONTROLS_TEST, nullptr, 1, &g_WindowList);
    unplaced.Create(0, SW_HIDE);
    GetWindowRect(unplaced.GetHandle(), &rc);
    int x, y;
    // With no position given, GetPos has to report where the window really ended up.
    unplaced.GetPos(x, y);
    EXPECT_EQ(x, rc.left);
    EXPECT_EQ(y, rc.top);
}

// A dialog whose page scroll bars run from 0 to 100 and whose mouse position the test sets.
class cScrollDlg final : public cDlg {
public:
    cScrollDlg() : cDlg(IDD_CONTROLS_TEST, nullptr, 1, &g_WindowList)
    {
        // Asks for both page scroll bars (the final 3) around a 300 x 200 page; the mouse points
        // used in the drag test are measured from that page's edges.
        SetLayout(300, 200, 100, 100, 600, 400, 0, 0, 0, 0, 0, 3);
    }
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override
    {
        // The base runs first, so the range and position set below are the ones that stand.
        // Position 50 leaves room to move either way.
        cDlg::OnInitDialog(wParam, lParam);
        for (cCtrlScroll* lpBar : { &m_cgScrollH.m_Ctrl, &m_cgScrollV.m_Ctrl }) {
            lpBar->SetRange(0, 100);
            lpBar->SetPos(50);
        }
    }
    void MouseAt(int x, int y)
    {
        // Only the stored position changes; the real cursor stays where it is.
        m_cMouse.nX = x;
        m_cMouse.nY = y;
    }
    void Buttons(int bLeftHeld, int bRightHeld, int bRightReleased)
    {
        m_cMouse.bLeft = bLeftHeld;
        m_cMouse.bRight = bRightHeld;
        m_cMouse.bRightReleased = bRightReleased;
    }
    void SetReady(int bReady)           { m_bInitialised = bReady; }
    void Disarm()                       { m_bRightArmed = 0; }
    cCtrlScroll& Bar(bool horizontal)   { return horizontal ? m_cgScrollH.m_Ctrl : m_cgScrollV.m_Ctrl; }
};

TEST(Window, DraggingPastThePageScrollsFarOutsideEveryCallAndNearItEveryEighth)
{
    cScrollDlg dialog;
    dialog.Create(0, SW_HIDE);
    // Each point lies 10 pixels beyond one edge: the page's last pixels are 299 and 199, hence 309
    // and 209. The step is the direction in which that side must scroll.
    struct { int x, y; bool horizontal; int step; } sides[] = {
        { -10, 100, true, -1 }, { 309, 100, true, 1 }, { 150, -10, false, -1 }, { 150, 209, false, 1 },
    };
    for (const auto& side : sides) {
        SCOPED_TRACE(testing::Message() << side.x << "," << side.y);
        dialog.Bar(side.horizontal).SetPos(50);
        std::vector<int> moved;
        for (int call = 1; call <= 16; ++call) {
            // -1 marks a call that did not scroll, as no position in 0..100 can equal it. It is
            // set afresh for each call, so an earlier result cannot be counted twice.
            int outX = -1, outY = -1;
            dialog.MouseAt(side.x, side.y);
            dialog.AutoScroll(outX, outY);
            int out = side.horizontal ? outX : outY;
            if (out != -1) moved.push_back(call);
        }
        // Sixteen calls cover two full periods. This must hold for every side in turn, so the
        // far-outside call that ends the previous side may not leave the count part way through a
        // period.
        EXPECT_EQ(moved, (std::vector<int>{ 8, 16 }));
        EXPECT_EQ(dialog.Bar(side.horizontal).GetPos(), 50 + 2 * side.step);
        int outX = -1, outY = -1;
        // Goes about 40 pixels past the same edge and keeps the other coordinate inside the page,
        // so only one bar can move.
        dialog.MouseAt(side.horizontal ? (side.step < 0 ? -40 : 340) : 150, side.horizontal ? 100 : (side.step < 0 ? -40 : 240));
        dialog.AutoScroll(outX, outY);
        EXPECT_EQ(side.horizontal ? outX : outY, 50 + 3 * side.step);  // far outside: at once
    }
    dialog.MouseAt(150, 100);                                   // inside: nothing
    int outX = -1, outY = -1;
    dialog.AutoScroll(outX, outY);
    EXPECT_EQ(outX, -1);
    EXPECT_EQ(outY, -1);
}

// The page keys and the page bars' requests move the page: PageUp and PageDown, Up and Down
// vertically, Home and End, Left and Right across; the bars clamp what they are given.
TEST(Window, PageKeysAndScrollRequestsMoveThePageBars)
{
    cScrollDlg dialog;
    dialog.Create(0, SW_HIDE);
    HWND hDlg = dialog.GetHandle();
    for (bool horizontal : { true, false }) {
        // SIF_PAGE makes the control take just the page size of 10 and ignore the zero minimum and
        // maximum, so the range of 0 to 100 stays.
        SCROLLINFO page = { sizeof(page), SIF_PAGE, 0, 0, 10 };
        SetScrollInfo(dialog.Bar(horizontal).GetHandle(), SB_CTL, &page, FALSE);
    }
    auto pageOf = [&](bool horizontal) {
        SCROLLINFO si = { sizeof(si), SIF_ALL };
        GetScrollInfo(dialog.Bar(horizontal).GetHandle(), SB_CTL, &si);
        return (int)si.nPage;
    };
    const int pageH = pageOf(true), pageV = pageOf(false);
    // With a page of 1, a page key could not be told from a line key.
    ASSERT_GT(pageV, 1);
    // Delivers what a key press may have posted to the dialog, since SendMessageA returns without
    // waiting for posted messages.
    auto dispatch = [&] {
        MSG msg;
        while (PeekMessageA(&msg, hDlg, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    };
    struct KeyCase { WPARAM key; bool horizontal; int moved; };
    const KeyCase keys[] = {
        { VK_PRIOR, false, -pageV }, { VK_NEXT, false, pageV }, { VK_UP, false, -1 }, { VK_DOWN, false, 1 },
        { VK_HOME, true, -pageH },   { VK_END, true, pageH },   { VK_LEFT, true, -1 }, { VK_RIGHT, true, 1 },
    };
    // The platform keeps a bar's position within [minimum, maximum - page + 1].
    auto clamped = [&](bool horizontal, int position) {
        // With a page of 10 the highest position is 100 - 10 + 1 = 91, so a request for 100 ends
        // at 91, while 40 or 60 passes unchanged.
        return std::max(0, std::min(position, 100 - (horizontal ? pageH : pageV) + 1));
    };
    for (const KeyCase& k : keys) {
        SCOPED_TRACE(k.key);
        // Both bars start from 50, so the second check below proves that the key left the other
        // bar alone.
        for (bool horizontal : { true, false }) dialog.Bar(horizontal).SetPos(50);
        SendMessageA(hDlg, WM_KEYDOWN, k.key, 0);
        dispatch();
        EXPECT_EQ(dialog.Bar(k.horizontal).GetPos(), clamped(k.horizontal, 50 + k.moved));
        EXPECT_EQ(dialog.Bar(!k.horizontal).GetPos(), 50);
    }
    struct RequestCase { WORD request; int position; };
    // From 20, the first two requests go to the ends of the range, and SB_ENDSCROLL must leave the
    // position as it is.
    const RequestCase requests[] = { { SB_TOP, 0 }, { SB_BOTTOM, clamped(false, 100) }, { SB_ENDSCROLL, 20 } };
    for (const RequestCase& r : requests) {
        SCOPED_TRACE(r.request);
        dialog.Bar(false).SetPos(20);
        // The bar's handle goes in lParam, as a scroll bar control sends it. The message is sent,
        // not posted, so the result can be read at once.
        SendMessageA(hDlg, WM_VSCROLL, MAKEWPARAM(r.request, 0), (LPARAM)dialog.Bar(false).GetHandle());
        EXPECT_EQ(dialog.Bar(false).GetPos(), r.position);
    }
}

// The right-click gate that opens a window's popup menu: only a right button released in the
// active window after the gate was armed counts, never the end of a click begun before it.
TEST(Window, ARightClickCountsOnlyWhenItBeganAfterTheGateWasArmed)
{
    cScrollDlg dialog;
    dialog.Create(0, SW_SHOW);
    SetActiveWindow(dialog.GetHandle());
    // If the dialog were not active, the refusals below could pass for the wrong reason.
    ASSERT_EQ(GetActiveWindow(), dialog.GetHandle());
    dialog.Disarm();                                            // as a window that was never ready
    dialog.SetReady(0);
    dialog.Buttons(0, 0, 1);
    EXPECT_FALSE(dialog.IsActive());                            // not ready: not even armed
    dialog.SetReady(1);
    dialog.Buttons(0, 1, 0);
    EXPECT_FALSE(dialog.IsActive());                            // held since before: not armed
    dialog.Buttons(0, 0, 1);
    EXPECT_FALSE(dialog.IsActive());                            // that click's release arms the gate only
    // The gate is armed now, yet the press alone does not count; the release does.
    dialog.Buttons(0, 1, 0);
    EXPECT_FALSE(dialog.IsActive());
    // This refused release must leave the gate armed, because the next one counts with no new
    // press in between.
    dialog.Buttons(1, 0, 1);
    EXPECT_FALSE(dialog.IsActive());                            // the left button held
    dialog.Buttons(0, 0, 1);
    EXPECT_TRUE(dialog.IsActive());
    cScrollDlg other;
    other.Create(0, SW_SHOW);
    // The last Buttons call left the dialog with a right release, so it is the change of active
    // window that is tested here.
    SetActiveWindow(other.GetHandle());
    EXPECT_FALSE(dialog.IsActive());                            // another window is the active one
}

// A plain window whose procedure is the base's DefProc, with a toolbar.
class cToolWindow final : public cWindow {
public:
    void OnInitDialog(WPARAM, LPARAM) override
    {
        ++m_nCreated;
        // The toolbar becomes a child of m_hWnd, so the base has to store the window handle before
        // it calls this hook.
        m_hToolbar = CreateWindowExA(0, TOOLBARCLASSNAMEA, nullptr, WS_CHILD | TBSTYLE_TOOLTIPS, 0, 0, 0, 0, m_hWnd,
                                     nullptr, nullptr, nullptr);
    }
    int m_nCreated = 0;
};

// Leads the window procedure to its object. It must be set before CreateWindowExA, which already
// sends messages while it runs, and the object must outlive the window.
cToolWindow* s_lpToolWindow;

LRESULT CALLBACK ToolWindowProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    s_lpToolWindow->DefProc(hWnd, msg, wParam, lParam);
    // DefWindowProcA supplies the answer and the result of DefProc is dropped. Creation depends on
    // this, since WM_NCCREATE must return TRUE.
    return DefWindowProcA(hWnd, msg, wParam, lParam);
}

// A 24-bit bitmap file of the given size.
void WriteBitmap(const char* path, int width, int height)
{
    // Bitmap rows are padded to a multiple of 4 bytes: 48 pixels give 144 bytes as they are, while
    // 5 pixels give 15, rounded up to 16.
    int stride = (width * 3 + 3) & ~3;
    // 54 is the 14-byte file header plus the 40-byte info header; the pixels after them are all
    // mid-grey.
    std::vector<uint8_t> file(54 + stride * height, 0x80);
    BITMAPFILEHEADER header = { 0x4d42, (DWORD)file.size(), 0, 0, 54 };
    BITMAPINFOHEADER info = { sizeof(info), width, height, 1, 24, BI_RGB };
    memcpy(file.data(), &header, 14);
    memcpy(file.data() + 14, &info, 40);
    FILE* fp = fopen(path, "wb");
    fwrite(file.data(), 1, file.size(), fp);
    fclose(fp);
}

TEST(Window, APlainWindowRunsItsCreationHookAndTakesToolbarButtonsWithTips)
{
    TestFolder folder;
    cToolWindow window;
    s_lpToolWindow = &window;
    RECT client = { 1, 2, 3, 4 };
    EXPECT_FALSE(window.GetClientRect(&client));              // no window yet
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ToolWindowProc;
    wc.lpszClassName = "VorneldaToolWindow";
    RegisterClassA(&wc);
    // WS_POPUP alone has no frame or caption, so the client area is the full 200 x 100 checked
    // below.
    HWND hWnd = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hWnd, nullptr);
    EXPECT_EQ(window.m_nCreated, 1);
    EXPECT_EQ(window.GetHandle(), hWnd);
    ASSERT_TRUE(window.GetClientRect(&client));
    EXPECT_EQ(client.right - client.left, 200);
    EXPECT_EQ(client.bottom - client.top, 100);

    cToolButton buttons[3];
    buttons[0].Set(STD_FILENEW, 40003, TBSTATE_ENABLED, BTNS_BUTTON, "新規作成");
    buttons[1].Set(0, 0, 0, BTNS_SEP, nullptr);
    buttons[2].Set(STD_FILESAVE, 40005, TBSTATE_ENABLED, BTNS_BUTTON, "保存");
    window.AddToolButtons(buttons, 3);
    HWND hToolbar = FindWindowExA(hWnd, nullptr, TOOLBARCLASSNAMEA, nullptr);
    ASSERT_EQ(SendMessageA(hToolbar, TB_BUTTONCOUNT, 0, 0), 3);
    TBBUTTON first = {}, second = {};
    SendMessageA(hToolbar, TB_GETBUTTON, 0, (LPARAM)&first);
    // Index 2, because the separator counts as a button and sits at 1.
    SendMessageA(hToolbar, TB_GETBUTTON, 2, (LPARAM)&second);
    EXPECT_EQ(first.idCommand, 40003);
    // Only the distance between the images is compared, so the test does not depend on where the
    // standard images start in the toolbar's list.
    EXPECT_EQ(second.iBitmap - first.iBitmap, STD_FILESAVE - STD_FILENEW);

    window.AddToolButtonsFromFile(buttons, 3, "missing.bmp");      // nothing when it cannot be loaded
    EXPECT_EQ(SendMessageA(hToolbar, TB_BUTTONCOUNT, 0, 0), 3);
    WriteBitmap("Tools.bmp", 48, 15);
    buttons[2].Set(2, 40006, TBSTATE_ENABLED, BTNS_BUTTON, "テスト");
    window.AddToolButtonsFromFile(buttons, 3, "Tools.bmp");
    // The new buttons are appended to the three already there, separators included: 3 + 3.
    EXPECT_EQ(SendMessageA(hToolbar, TB_BUTTONCOUNT, 0, 0), 6);
    DestroyWindow(hWnd);
    // Destroying the window must also clear the handle held by the object, which lives on after
    // it.
    EXPECT_EQ(window.GetHandle(), nullptr);
}

} // namespace
