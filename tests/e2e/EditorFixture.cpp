// The Windows side of the end-to-end runs of the editor (editor_test.sh, flow_test.sh), run with wine:
//   editor_fixture point <window> <x> <y>   screen position of a point of a window's view (the
//                                           stage editor window "stage" or a palette window by title)
//   editor_fixture player <stage file>      the player's cell and the view origin the editor opens with
//   editor_fixture verify <stage> <old stage> <kind:x:y:entry>...
//                                           reads the saved stage with the project's readers: the
//                                           cells named hold the common palette entry given (kind b,
//                                           c or i; entry 0 for an empty cell), every other cell is
//                                           as in the old stage (a Linux path or a Windows one)
//   editor_fixture item <window> <id>        screen position of the middle of an item of a window by
//                                           title (of its property sheet's page shown, else its own)
//   editor_fixture row <window> <id> <row>   the same of a row of a list box (the trailing row too)
//   editor_fixture rows <window> <id>        the number of rows of a list box
//   editor_fixture entry <stage> <index> <x> <y>
//                                           HP and 止まりやすさ of a stage palette character entry
//                                           and of the character placed at a cell
//   editor_fixture flows <stage> <entry> <x> <y>
//                                           the flows of a common palette character entry and of the
//                                           character placed at a cell, one line each: its trigger,
//                                           its conditions (kind, value, axis, comparison) and the
//                                           kinds of its commands, each with its text if it has one
//   editor_fixture game-ended <seconds>     waits until no game.exe runs in this Wine session
//   editor_fixture close                    asks the stage editor window to close
//   editor_fixture save-kill <stage file>   sends the stage editor window the save command and kills
//                                           the editor as soon as the save's temporary file shows in
//                                           data\stg4 (at the latest when the stage file changed)
//   editor_fixture sound                    the database's sound effects: their count, then the
//                                           last one's name and path, on lines of their own
//   editor_fixture system-sound <index>     the path of a system sound effect of the system settings
//   editor_fixture map-cell <x> <y>         the world map's chip at a cell, then the event there: its
//                                           name and its first page's type, world number, world name,
//                                           start stage and the world it appears after, a line each
// What the scripts wait on after an action (each fails, exit code 1, while it is not so):
//   editor_fixture corner <window>          the screen position of a window's client area
//   editor_fixture page <window>            the index of a property sheet's page shown
//   editor_fixture text <window> <id>       the text of an item of a window (as item finds it)
//   editor_fixture button <command>         the state of a button of the stage editor window's
//                                           toolbar: "<enabled> <checked>", 1 or 0 each
//   editor_fixture active <window>          succeeds while the window is the active one
//   editor_fixture menu                     succeeds while a popup menu is on the screen
// editor_fixture serve answers these commands from one process (FixtureServer.h).
#include "model/EdCommonPalette.h"
#include "model/EdDatabase.h"
#include "model/EdStage.h"
#include "model/EdSystem.h"
#include "model/EdWorldMap.h"
#include "model/ProjectPaths.h"
#include "tests/e2e/FixtureServer.h"
#include "tests/support/TestFolder.h"
#include <windows.h>
#include <commctrl.h>
#include <tlhelp32.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>


namespace {

const int VIEW_COLUMNS = 20, VIEW_ROWS = 15;

// The stage editor window: the dialog whose title begins with the program's name.
HWND FindStageWindow()
{
    HWND found = nullptr;
    EnumWindows([](HWND hWnd, LPARAM lParam) -> BOOL {
        char cls[32] = {}, title[MAX_PATH] = {};
        GetClassNameA(hWnd, cls, sizeof(cls));
        GetWindowTextA(hWnd, title, sizeof(title));
        if (strcmp(cls, "#32770") != 0 || strncmp(title, "Vornelda", 8) != 0) return TRUE;
        *(HWND*)lParam = hWnd;
        return FALSE;
    }, (LPARAM)&found);
    return found;
}

HWND FindWindowNamed(const char* name)
{
    return strcmp(name, "stage") == 0 ? FindStageWindow() : FindWindowA(nullptr, name);
}

int Point(const char* name, int x, int y)
{
    HWND hWnd = FindWindowNamed(name);
    HWND hView = hWnd ? GetDlgItem(hWnd, 1006) : nullptr;
    if (!hView) {
        fprintf(stderr, "editor_fixture: no window %s\n", name);
        return 1;
    }
    POINT pt = { x, y };
    ClientToScreen(hView, &pt);
    printf("%ld %ld\n", pt.x, pt.y);
    return 0;
}

HWND FindItem(const char* name, int id)
{
    HWND hWnd = FindWindowA(nullptr, name);
    HWND hPage = hWnd ? (HWND)SendMessageA(hWnd, PSM_GETCURRENTPAGEHWND, 0, 0) : nullptr;
    HWND hItem = hPage ? GetDlgItem(hPage, id) : nullptr;
    if (!hItem && hWnd) hItem = GetDlgItem(hWnd, id);
    if (!hItem) fprintf(stderr, "editor_fixture: no item %d in %s\n", id, name);
    return hItem;
}

// An item's middle on the screen, once a click there would reach it: the item shown and enabled,
// and its window too (a window under a box or a modal dialog takes no click).
int Item(const char* name, int id)
{
    HWND hItem = FindItem(name, id);
    RECT rc;
    if (!hItem || !IsWindowVisible(hItem) || !IsWindowEnabled(hItem) || !IsWindowEnabled(GetAncestor(hItem, GA_ROOT)) ||
        !GetWindowRect(hItem, &rc))
        return 1;
    printf("%ld %ld\n", (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    return 0;
}

int Row(const char* name, int id, int row)
{
    HWND hList = FindItem(name, id);
    RECT rc;
    if (!hList || SendMessageA(hList, LB_GETITEMRECT, row, (LPARAM)&rc) == LB_ERR) return 1;
    POINT pt = { (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2 };
    ClientToScreen(hList, &pt);
    printf("%ld %ld\n", pt.x, pt.y);
    return 0;
}

int Rows(const char* name, int id)
{
    HWND hList = FindItem(name, id);
    if (!hList) return 1;
    printf("%d\n", (int)SendMessageA(hList, LB_GETCOUNT, 0, 0));
    return 0;
}

void PrintFlows(const char* who, const cEdChara& chara)
{
    for (const cEdFlow& flow : chara.m_vFlow) {
        printf("%s: trigger %d; conditions", who, (int)flow.m_nTrigger);
        for (const cEdCondition& cond : flow.m_vCondition)
            printf(" %d (value %d, axis %d, compare %d)", (int)cond.m_cKind, (int)cond.m_nValue, (int)cond.m_cAxis,
                   (int)cond.m_cCompare);
        printf("; commands");
        for (const cEdCommand& command : flow.m_vCommand) {
            printf(" %d", (int)command.m_nKind);
            if (!command.m_strText.empty()) printf(" \"%s\"", command.m_strText.c_str());
        }
        printf("\n");
    }
}

int Flows(const char* path, int index, int x, int y)
{
    cEdCommonPalette common;
    if (!Stage.LoadFromFile(path) || !common.LoadFromFile(ProjectPaths[PATH_COMMON_PALETTE]) || index <= 0 ||
        index >= common.m_vChara.Count() || x < 0 || y < 0 || x >= Stage.m_nWidth || y >= Stage.m_nHeight)
        return 1;
    PrintFlows("entry", common.m_vChara.At(index));
    PrintFlows("placed", Stage.m_vChara[Stage.CellIndex(x, y)]);
    return 0;
}

int Entry(const char* path, int index, int x, int y)
{
    if (!Stage.LoadFromFile(path) || index <= 0 || index >= Stage.m_vPalChara.Count() || x < 0 || y < 0 ||
        x >= Stage.m_nWidth || y >= Stage.m_nHeight)
        return 1;
    const cEdChara& entry = Stage.m_vPalChara.At(index);
    const cEdChara& placed = Stage.m_vChara[Stage.CellIndex(x, y)];
    printf("%d %d %d %d\n", entry.m_nHP, entry.m_nBrake, placed.m_nHP, placed.m_nBrake);
    return 0;
}

int Player(const char* path)
{
    if (!Stage.LoadFromFile(path)) return 1;
    POINT at = Stage.FindPlayer();
    if (at.x < 0) return 1;
    int originX = std::max(0, std::min((int)at.x - 10, Stage.m_nWidth - VIEW_COLUMNS));
    int originY = std::max(0, std::min((int)at.y - 7, Stage.m_nHeight - VIEW_ROWS));
    printf("%ld %ld %d %d\n", at.x, at.y, originX, originY);
    return 0;
}

template<class T>
bool SameCell(const T& saved, const T& expected)
{
    return saved.m_nGraphic == expected.m_nGraphic && saved.m_strName == expected.m_strName;
}

int Verify(const char* path, const char* oldPath, int count, char** specs)
{
    cEdStage old;
    cEdCommonPalette common;
    if (!Stage.LoadFromFile(path) || !old.LoadFromFile(ToWindowsPath(oldPath).c_str()) || !common.LoadFromFile(ProjectPaths[PATH_COMMON_PALETTE])) {
        fprintf(stderr, "editor_fixture: the stages could not be read\n");
        return 1;
    }
    // What each named cell holds afterwards: the old stage with the named cells replaced.
    for (int i = 0; i < count; ++i) {
        char kind = 0;
        int x = 0, y = 0, entry = 0;
        if (sscanf(specs[i], "%c:%d:%d:%d", &kind, &x, &y, &entry) != 4) return 2;
        int cell = old.CellIndex(x, y);
        if (kind == 'b') old.m_vBlock[cell] = entry ? common.m_vBlock.At(entry) : cEdBlock();
        if (kind == 'c') old.m_vChara[cell] = entry ? common.m_vChara.At(entry) : cEdChara();
        if (kind == 'i') old.m_vItem[cell] = entry ? common.m_vItem.At(entry) : cEdItem();
    }
    int differences = 0;
    for (int y = 0; y < Stage.m_nHeight; ++y)
        for (int x = 0; x < Stage.m_nWidth; ++x) {
            int cell = Stage.CellIndex(x, y), oldCell = old.CellIndex(x, y);
            const struct { const char* layer; bool same; int graphic; } layers[] = {
                { "block", SameCell(Stage.m_vBlock[cell], old.m_vBlock[oldCell]), Stage.m_vBlock[cell].m_nGraphic },
                { "chara", SameCell(Stage.m_vChara[cell], old.m_vChara[oldCell]), Stage.m_vChara[cell].m_nGraphic },
                { "item", SameCell(Stage.m_vItem[cell], old.m_vItem[oldCell]), Stage.m_vItem[cell].m_nGraphic },
            };
            for (const auto& layer : layers) {
                if (layer.same) continue;
                printf("%s at (%d,%d) holds graphic %d\n", layer.layer, x, y, layer.graphic);
                ++differences;
            }
        }
    if (Stage.m_nWidth != old.m_nWidth || Stage.m_nHeight != old.m_nHeight) ++differences;
    printf("%d cells differ from what was expected\n", differences);
    return differences ? 1 : 0;
}

// What the project editors saved, read back with the project's readers: one value a line, so that
// names and paths with blanks stay whole.
int Sound()
{
    cVector<cEdSound> sounds;
    if (!LoadList(sounds, ProjectPaths[cEdDatabase::PathOf(DB_SOUND)]) || sounds.Count() == 0) return 1;
    const cEdSound& last = sounds.At(sounds.Count() - 1);
    printf("%d\n%s\n%s\n", sounds.Count(), last.m_strName.c_str(), last.m_strPath.c_str());
    return 0;
}

int SystemSound(int index)
{
    cEdSystem system;
    if (!system.LoadFromFile(ProjectPaths[PATH_SYSTEM]) || index < 0 || index >= system.m_strSoundFiles.Count()) return 1;
    printf("%s\n", system.m_strSoundFiles.At(index).c_str());
    return 0;
}

int MapCell(int x, int y)
{
    cEdWorldMap map;
    if (!map.LoadFromFile(ProjectPaths[PATH_WORLD_MAP]) || x < 0 || y < 0 || x >= map.m_nWidth || y >= map.m_nHeight) return 1;
    printf("%d\n", map.m_Cells[map.CellIndex(x, y)]);
    const cEdWorldEvent* event = map.FindEvent(x, y);
    if (!event || event->m_Pages.Count() == 0) return 0;
    const cEdWorldEventPage& page = event->m_Pages.At(0);
    printf("%s\n%d\n%d\n%s\n%s\n%d\n", event->m_strName.c_str(), page.m_nType, page.m_nWorldNo,
           page.m_strWorldName.c_str(), page.m_strStartStage.c_str(), page.m_nCondWorld);
    return 0;
}

// The client area's corner: where the X window lies (the frame is the program's own, around it).
int Corner(const char* name)
{
    HWND hWnd = FindWindowNamed(name);
    POINT pt = { 0, 0 };
    if (!hWnd || !ClientToScreen(hWnd, &pt)) return 1;
    printf("%ld %ld\n", pt.x, pt.y);
    return 0;
}

int Page(const char* name)
{
    HWND hWnd = FindWindowA(nullptr, name);
    HWND hPage = hWnd ? (HWND)SendMessageA(hWnd, PSM_GETCURRENTPAGEHWND, 0, 0) : nullptr;
    if (!hPage) return 1;
    printf("%d\n", (int)SendMessageA(hWnd, PSM_HWNDTOINDEX, (WPARAM)hPage, 0));
    return 0;
}

int Text(const char* name, int id)
{
    HWND hItem = FindItem(name, id);
    if (!hItem) return 1;
    // GetWindowText gives another process's window its caption, never an edit's contents.
    char text[1024] = {};
    SendMessageA(hItem, WM_GETTEXT, sizeof(text), (LPARAM)text);
    printf("%s\n", text);
    return 0;
}

int Button(int command)
{
    HWND hWnd = FindStageWindow();
    HWND hToolbar = hWnd ? FindWindowExA(hWnd, nullptr, TOOLBARCLASSNAMEA, nullptr) : nullptr;
    LRESULT state = hToolbar ? SendMessageA(hToolbar, TB_GETSTATE, command, 0) : -1;
    if (state == -1) return 1;
    printf("%d %d\n", (state & TBSTATE_ENABLED) ? 1 : 0, (state & TBSTATE_CHECKED) ? 1 : 0);
    return 0;
}

bool MenuShown()
{
    bool shown = false;
    EnumWindows([](HWND hWnd, LPARAM lParam) -> BOOL {
        char cls[16] = {};
        GetClassNameA(hWnd, cls, sizeof(cls));
        if (strcmp(cls, "#32768") != 0 || !IsWindowVisible(hWnd)) return TRUE;
        *(bool*)lParam = true;
        return FALSE;
    }, (LPARAM)&shown);
    return shown;
}

bool SaveUnderWay()
{
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA("data\\stg4\\*.tmp", &fd);
    if (h == INVALID_HANDLE_VALUE) return false;
    FindClose(h);
    return true;
}

ULONGLONG WriteTime(const char* path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data)) return 0;
    return ((ULONGLONG)data.ftLastWriteTime.dwHighDateTime << 32) | data.ftLastWriteTime.dwLowDateTime;
}

int SaveAndKill(const char* stage)
{
    const UINT SAVE_STAGE = 40077;
    const ULONGLONG LONGEST_SAVE_MS = 10000;
    HWND hWnd = FindStageWindow();
    DWORD pid = 0;
    if (!hWnd || !GetWindowThreadProcessId(hWnd, &pid)) return 1;
    HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid);
    if (!process) return 1;
    ULONGLONG written = WriteTime(stage), start = GetTickCount64();
    PostMessageA(hWnd, WM_COMMAND, SAVE_STAGE, 0);
    // Under way: its temporary file is there, or the stage file is not.
    bool during = false;
    ULONGLONG now = written;
    while (!(during = SaveUnderWay() || (now = WriteTime(stage)) == 0) && now == written &&
           GetTickCount64() - start < LONGEST_SAVE_MS)
        Sleep(0);
    TerminateProcess(process, 9);
    WaitForSingleObject(process, INFINITE);
    CloseHandle(process);
    printf("editor killed %s the save\n", during ? "during" : "after");
    return 0;
}

// A test play's game sends the editor its end notice before its window goes, but the process ends
// later: a test play started before that would meet the running one.
int GameEnded(int seconds)
{
    for (ULONGLONG start = GetTickCount64(); GetTickCount64() - start < (ULONGLONG)seconds * 1000; Sleep(100)) {
        HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
        if (snapshot == INVALID_HANDLE_VALUE) return 1;
        PROCESSENTRY32 entry = { sizeof(entry) };
        bool running = false;
        for (BOOL more = Process32First(snapshot, &entry); more && !running; more = Process32Next(snapshot, &entry))
            running = _stricmp(entry.szExeFile, "game.exe") == 0;
        CloseHandle(snapshot);
        if (!running) return 0;
    }
    fprintf(stderr, "editor_fixture: game.exe still runs after %d s\n", seconds);
    return 1;
}

int Run(int argc, char** argv)
{
    if (argc >= 5 && strcmp(argv[1], "point") == 0) return Point(argv[2], atoi(argv[3]), atoi(argv[4]));
    if (argc >= 3 && strcmp(argv[1], "player") == 0) return Player(argv[2]);
    if (argc >= 4 && strcmp(argv[1], "item") == 0) return Item(argv[2], atoi(argv[3]));
    if (argc >= 5 && strcmp(argv[1], "row") == 0) return Row(argv[2], atoi(argv[3]), atoi(argv[4]));
    if (argc >= 4 && strcmp(argv[1], "rows") == 0) return Rows(argv[2], atoi(argv[3]));
    if (argc >= 6 && strcmp(argv[1], "flows") == 0) return Flows(argv[2], atoi(argv[3]), atoi(argv[4]), atoi(argv[5]));
    if (argc >= 6 && strcmp(argv[1], "entry") == 0) return Entry(argv[2], atoi(argv[3]), atoi(argv[4]), atoi(argv[5]));
    if (argc >= 4 && strcmp(argv[1], "verify") == 0) return Verify(argv[2], argv[3], argc - 4, argv + 4);
    if (argc >= 2 && strcmp(argv[1], "sound") == 0) return Sound();
    if (argc >= 3 && strcmp(argv[1], "system-sound") == 0) return SystemSound(atoi(argv[2]));
    if (argc >= 4 && strcmp(argv[1], "map-cell") == 0) return MapCell(atoi(argv[2]), atoi(argv[3]));
    if (argc >= 2 && strcmp(argv[1], "close") == 0) {
        HWND hWnd = FindStageWindow();
        return hWnd && PostMessageA(hWnd, WM_CLOSE, 0, 0) ? 0 : 1;
    }
    if (argc >= 3 && strcmp(argv[1], "save-kill") == 0) return SaveAndKill(argv[2]);
    if (argc >= 3 && strcmp(argv[1], "game-ended") == 0) return GameEnded(atoi(argv[2]));
    if (argc >= 3 && strcmp(argv[1], "corner") == 0) return Corner(argv[2]);
    if (argc >= 3 && strcmp(argv[1], "page") == 0) return Page(argv[2]);
    if (argc >= 4 && strcmp(argv[1], "text") == 0) return Text(argv[2], atoi(argv[3]));
    if (argc >= 3 && strcmp(argv[1], "button") == 0) return Button(atoi(argv[2]));
    if (argc >= 3 && strcmp(argv[1], "active") == 0) {
        HWND hWnd = FindWindowNamed(argv[2]);
        return hWnd && GetForegroundWindow() == hWnd ? 0 : 1;
    }
    if (argc >= 2 && strcmp(argv[1], "menu") == 0) return MenuShown() ? 0 : 1;
    fprintf(stderr, "usage: editor_fixture point|player|item|row|rows|entry|flows|verify|close|save-kill|game-ended|"
                    "corner|page|text|button|active|menu|serve ...\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && strcmp(argv[1], "serve") == 0) return ServeCommands(argv[0], Run);
    return Run(argc, argv);
}
