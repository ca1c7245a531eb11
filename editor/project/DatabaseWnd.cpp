// The database window: its pages in tab order, apply, closing and the per-pass drawing.
#include "editor/project/DatabaseWnd.h"
#include "editor/project/DatabasePages.h"
#include "editor/shared/AppState.h"
#include "editor/shared/EditorWindows.h"
#include "editor/shared/StageEdit.h"
#include "editor/shared/StageWndLink.h"
#include "editor/shared/SystemBitmaps.h"
#include "editor/shared/UnfinishedPaletteSave.h"
#include "model/CommonPaletteFinish.h"
#include "model/CommonPaletteJournal.h"
#include "model/CommonPaletteSave.h"
#include "model/PaletteSaveHolds.h"
#include "model/DatabaseRefs.h"
#include "model/EdSystem.h"
#include "model/EditorGlobals.h"
#include "model/ProjectGlobals.h"
#include "core/Cursor.h"
#include "core/Path.h"
#include "core/Report.h"
#include "core/ui/WindowList.h"
#include <new>

namespace {

cDatabaseWnd* s_lpWnd;

// A question names this many references at most, and counts the others.
const size_t SHOWN_REFERENCES = 20;
const char CAPTION[] = "データベースの保存";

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

// A list whose データ数 was lowered (which the author agreed to where its entries were used) is saved
// with every file that names the dropped entries, as one change of the project. A save that is
// refused leaves the database in memory as it was before 適用; the pages keep the author's edits, so
// that the next 適用 tries again.
bool cDatabaseWnd::Apply()
{
    // A save still waiting (a drop whose stage another program held) is finished once it can be.
    if (FileExists(CommonPaletteJournalPath())) FinishStillUnfinished(m_hWnd);
    cEdDatabase before = g_Database;
    int followed = PlacedSavesFollowed();
    for (int pass = 0; pass < 2; ++pass)
        for (cDatabasePage* lpPage : m_lpPages) lpPage->ApplyToDatabase();
    g_Database.FixNoneEntries();
    cDatabaseDrop drop;
    for (int list = 0; list < DATABASE_LIST_COUNT; ++list)
        if (g_Database.GetListCount((DatabaseList)list) < before.GetListCount((DatabaseList)list))
            drop.SetEnd((DatabaseList)list, g_Database.GetListCount((DatabaseList)list));
    std::vector<FileToWrite> files;
    for (int list = 0; list < DATABASE_LIST_COUNT; ++list)
        files.push_back({ ProjectPaths[cEdDatabase::PathOf((DatabaseList)list)],
                          [list](cDataStream& stream) { return g_Database.WriteListData((DatabaseList)list, stream); } });
    if (drop.IsEmpty() ? !FreeToWrite(m_hWnd, files, CAPTION) : !SaveDrop(drop)) {
        // A copy from before a finish that the database followed would take it back.
        if (followed == PlacedSavesFollowed()) g_Database = before;
        if (!LoadCharaBitmaps()) ErrorBoxF("キャラの専用bmpの生成に失敗しました！");
        return false;
    }
    if (!drop.IsEmpty()) return true;
    std::vector<std::string> failed;
    if (g_Database.SaveAll(&failed)) return true;
    for (const std::string& path : failed) ErrorBoxF("%s の書き込みに失敗しました！", path.c_str());
    return false;
}

// Once the drop is saved, whatever in memory names the dropped entries holds what its file now holds
// or what the question said: the documents, the stage's history, pens and clipboard, and the pages'
// working copies with their list clipboards.
bool cDatabaseWnd::SaveDrop(const cDatabaseDrop& drop)
{
    CommonPaletteSave result;
    {
        WaitCursor wait;
        result = SaveDatabaseWithFiles(drop, HeldByEditor());
    }
    FollowPlacedSave(result.earlier);
    auto list = [](const std::vector<std::string>& files) {
        std::string text;
        for (const std::string& file : files) text += file + "\n";
        return text;
    };
    // An earlier save cut short is finished first; what that did is told as at the start.
    if (!result.earlier.Unfinished() && !CommonPaletteFinishText(result.earlier).empty())
        MessageBoxOwned(m_hWnd, CommonPaletteFinishText(result.earlier).c_str(), ChangeName(result.earlier.bDatabase),
                        result.earlier.LeavesOthers() ? MB_OK | MB_ICONWARNING : MB_OK | MB_ICONINFORMATION);
    if (result.bSaved) {
        MapEditorDocumentsDatabaseRefs(StageEdit.m_bStageOpen ? &Stage : nullptr, drop);
        FollowDatabaseDrop(drop);
        if (!result.vLeft.empty()) {
            MessageBoxOwned(m_hWnd, ("データベースを保存しましたが、次のファイルはまだ書き換えられません！\n" + list(result.vLeft) +
                                     "\nほかのプログラムがこれらのファイルを開いている可能性があります。"
                                     "書き換えが済むまで、これらのファイルは開くことも保存することもできません。"
                                     "これらのファイルを開いたり保存したりするとき、もう一度適用したときと、エディタを次に起動したときに、"
                                     "もう一度書き換えます。").c_str(),
                            CAPTION, MB_OK | MB_ICONWARNING);
            // The sheet greys 適用 once this apply returns: it stays available for the next try.
            PostMessageA(m_hWnd, PSM_CHANGED, (WPARAM)m_lpPages[0]->GetHandle(), 0);
        }
        return true;
    }
    std::string text;
    if (result.earlier.Unfinished())
        text = FormatText("途中で終わった%sが残っているので、データベースを保存できません！\n"
                          "「コモンパレットの上書き保存」で途中の保存を終えるか別の名前で残してから、もう一度適用してください。",
                          ChangeName(result.earlier.bDatabase));
    else if (result.earlier.bPlacedUnder)
        text = FormatText("途中で終わった%sの続きを行い、エディタのデータをその保存に合わせたので、データベースはまだ保存していません！\n"
                          "もう一度適用してください。",
                          ChangeName(result.earlier.bDatabase));
    else if (!result.stillOld.vLeft.empty())
        text = "次のファイルは、別の名前で残した保存の前のデータの並びのままで、今のデータの並びに書き換えられないので、"
               "データベースを保存できません！\n\n" + list(result.stillOld.vLeft) +
               "\nほかのプログラムがこれらのファイルを開いていないか、読み取り専用でないか確かめてから、もう一度適用してください。";
    else
        text = "次のファイルを読み込めないか書き込めないので、データベースを保存しませんでした！\n\n" + list(result.vRefused) +
               "\nどのファイルも変更していません。これらのファイルを直してから、もう一度適用してください。";
    MessageBoxOwned(m_hWnd, text.c_str(), CAPTION, MB_OK | MB_ICONWARNING);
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

void cDatabaseWnd::FollowDrop(const cDatabaseDrop& drop)
{
    for (cDatabasePage* lpPage : m_lpPages) lpPage->FollowDrop(drop);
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
    ops.FollowDatabaseDrop = [](const cDatabaseDrop& drop) {
        if (s_lpWnd) s_lpWnd->FollowDrop(drop);
    };
    SetEditorWindow(EW_DATABASE, ops);
}
