// The database window: its pages in tab order, apply, closing and the per-pass drawing.
#include "editor/project/DatabaseWnd.h"
#include "editor/project/DatabasePages.h"
#include "editor/shared/AppState.h"
#include "editor/shared/EditorWindows.h"
#include "editor/shared/StageEdit.h"
#include "editor/shared/StageWndLink.h"
#include "model/DatabaseRefs.h"
#include "model/EditorGlobals.h"
#include "model/ProjectGlobals.h"
#include "core/Cursor.h"
#include "core/Report.h"
#include "core/ui/WindowList.h"
#include <new>

namespace {

cDatabaseWnd* s_lpWnd;

// A question names this many references at most, and counts the others.
const size_t SHOWN_REFERENCES = 20;

} // namespace

cDatabaseWnd::cDatabaseWnd(cStageWndLink* lpStageWnd, cWindow* lpOwner)
    : cPropSheet(lpOwner, &g_WindowList), m_lpStageWnd(lpStageWnd)
{
}

cDatabaseWnd::~cDatabaseWnd()
{
    Destroy();
    for (cDatabasePage*& lpPage : m_lpPages) SafeDelete(lpPage);
    if (s_lpWnd == this) s_lpWnd = nullptr;
}

bool cDatabaseWnd::Open()
{
    if (!MakeDatabasePages(m_lpPages, m_lpOwner, this)) {
        OutOfMemory();
        return false;
    }
    for (cDatabasePage* lpPage : m_lpPages) AddPage(lpPage);
    if (!Create()) return false;
    SetWindowTextA(m_hWnd, "データベース");
    SetPage(0);
    return true;
}

bool cDatabaseWnd::Apply()
{
    for (int pass = 0; pass < 2; ++pass)
        for (cDatabasePage* lpPage : m_lpPages) lpPage->ApplyToDatabase();
    g_Database.FixNoneEntries();
    std::vector<std::string> failed;
    if (g_Database.SaveAll(&failed)) return true;
    for (const std::string& path : failed) ErrorBoxF("%s の書き込みに失敗しました！", path.c_str());
    return false;
}

bool cDatabaseWnd::ConfirmDrop(DatabaseList list, int end, HWND hOwner)
{
    cDatabaseRefFinder finder;
    finder.SetEnd(list, end);
    {
        WaitCursor wait;
        for (cDatabasePage* lpPage : m_lpPages) lpPage->FindDatabaseRefs(finder);
        FindInEditorDocuments(StageEdit.m_bStageOpen ? &Stage : nullptr, StageEdit.m_strStagePath, finder);
    }
    const std::vector<cDatabaseRefUse>& found = finder.Found();
    if (found.empty()) return true;
    std::string text = FormatText("データ数を減らすと、%s %d番から後のデータがなくなります。\n"
                                  "これらのデータは次の場所で使われています！\n",
                                  DatabaseListNames[list], end);
    std::string file;
    for (size_t i = 0; i < found.size() && i < SHOWN_REFERENCES; ++i) {
        if (i == 0 || found[i].strFile != file) text += "\n" + found[i].strFile + "\n";
        file = found[i].strFile;
        text += "　" + finder.Describe(found[i]) + "\n";
    }
    if (found.size() > SHOWN_REFERENCES) {
        // The box cannot hold them all: the whole list goes to the report log, which the box names.
        WriteReport("Database : lowering the count of %s drops entries %d and after, used in %d places:", DatabaseListNames[list], end,
                    (int)found.size());
        for (const cDatabaseRefUse& use : found) WriteReport("  %s / %s", use.strFile.c_str(), finder.Describe(use).c_str());
        text += FormatText("…ほか %d か所（すべての場所を、報告ログ %s に書きました）\n", (int)(found.size() - SHOWN_REFERENCES),
                           GetReportPath());
    }
    text += "\n減らすと、これらの場所は → の後のとおりになります。\nデータ数を減らしますか？";
    return MessageBoxOwned(hOwner, text.c_str(), "データ削除の確認", MB_YESNO) == IDYES;
}

void cDatabaseWnd::OnClosing()
{
    if (m_bClosed) return;
    m_bClosed = true;
    g_BgmManager.Stop();
    if (m_lpStageWnd) m_lpStageWnd->OnDatabaseClosed();
}

void cDatabaseWnd::DrawPage(int nStep)
{
    int page = GetPage();
    if (page >= 0 && page < DATABASE_PAGE_COUNT && m_lpPages[page]->GetHandle()) m_lpPages[page]->DrawPage(nStep);
}

int cDatabaseWnd::IsAnimating()
{
    if (!m_hWnd || !GetCurrentPage()) return 0;
    int page = GetPage();
    return page == 0 || page == 1;
}

cDatabaseWnd* OpenDatabaseWindow() { return s_lpWnd; }

void RegisterDatabaseWindow()
{
    EditorWindowOps ops;
    ops.Open = [](const WindowOpenRequest& request) {
        SafeDelete(s_lpWnd);
        s_lpWnd = new (std::nothrow) cDatabaseWnd(request.lpStageWnd, request.lpOwner);
        if (!s_lpWnd) {
            OutOfMemory();
            return 0;
        }
        g_WindowList.AddSheet(s_lpWnd);
        if (!s_lpWnd->Open()) {
            SafeDelete(s_lpWnd);
            return 0;
        }
        return 1;
    };
    ops.Close = [] { SafeDelete(s_lpWnd); };
    ops.Handle = []() -> HWND { return s_lpWnd ? s_lpWnd->GetHandle() : nullptr; };
    ops.Idle = [] {
        if (s_lpWnd) s_lpWnd->DrawPage(1);
    };
    ops.Animating = []() -> int { return s_lpWnd ? s_lpWnd->IsAnimating() : 0; };
    SetEditorWindow(EW_DATABASE, ops);
}
