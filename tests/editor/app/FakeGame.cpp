// A stand-in for the game program in the tests of test play. It carries the game's string 1
// "GAME", writes the command line and show command it was started with to fakegame.txt, sends the
// editor the notice that it started and then, as FAKE_GAME_MODE says: "notice" waits until the
// file fakegame.end exists and sends the end notice; "crash" ends at once without it.
#include <windows.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void SendNotice(ULONG_PTR dwData)
{
    HWND editor = FindWindowA("Vornelda", "Vornelda");
    if (!editor) return;
    int value = 1;
    COPYDATASTRUCT cds = { dwData, sizeof(value), &value };
    SendMessageA(editor, WM_COPYDATA, 0, (LPARAM)&cds);
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR lpCommandLine, int nShowCmd)
{
    const char* mode = getenv("FAKE_GAME_MODE");
    // Written under another name first: a test that sees fakegame.txt reads it whole.
    if (FILE* fp = fopen("fakegame.tmp", "wb")) {
        fprintf(fp, "%s\n%d\n", lpCommandLine, nShowCmd);
        fclose(fp);
        MoveFileExA("fakegame.tmp", "fakegame.txt", MOVEFILE_REPLACE_EXISTING);
    }
    SendNotice(1);
    if (mode && strcmp(mode, "crash") == 0) return 3;
    for (int i = 0; i < 600 && GetFileAttributesA("fakegame.end") == INVALID_FILE_ATTRIBUTES; ++i) Sleep(50);
    SendNotice(0);
    return 0;
}
