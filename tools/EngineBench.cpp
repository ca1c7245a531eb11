// Times a busy frame of the game on each renderer: a screen of 32 x 32 keyed cells, 500 keyed sprites,
// 100 translucent or rotated sprites and two text windows, drawn and presented in a 640 x 480
// window without VSync. Prints the mean and worst frame time and the peak working set.
#include "game/engine/Draw.h"
#include "game/engine/Effects.h"
#include "game/engine/Font.h"
#include "game/engine/SurfaceLock.h"
#include <windows.h>
#include <psapi.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const int SCREEN_W = 640, SCREEN_H = 480, CELL = 32;
const int KEYED_SPRITES = 500, EFFECT_SPRITES = 100;
const char* const WINDOW_TEXT = "スコア　１２３４５６７\nＨＰ ■■■■■□□□\nアイテムを手に入れた！";

// A sheet of 8 x 8 cells of 32 x 32 pixels: each cell a colour of its own with a keyed hole.
bool WriteSheet(const char* lpPath, int nSeed)
{
    const int side = 8 * CELL, stride = side * 3;
    std::vector<BYTE> file(54 + (size_t)stride * side);
    BITMAPFILEHEADER* fh = (BITMAPFILEHEADER*)file.data();
    BITMAPINFOHEADER* ih = (BITMAPINFOHEADER*)(file.data() + 14);
    fh->bfType = 0x4D42;
    fh->bfSize = (DWORD)file.size();
    fh->bfOffBits = 54;
    ih->biSize = 40;
    ih->biWidth = side;
    ih->biHeight = side;
    ih->biPlanes = 1;
    ih->biBitCount = 24;
    for (int y = 0; y < side; ++y) {
        BYTE* row = file.data() + 54 + (size_t)(side - 1 - y) * stride;
        for (int x = 0; x < side; ++x) {
            int cell = (y / CELL) * 8 + x / CELL, cx = x % CELL - 16, cy = y % CELL - 16;
            bool hole = cx * cx + cy * cy > 14 * 14;
            row[x * 3 + 0] = hole ? 0xFF : (BYTE)(cell * 4 + nSeed);
            row[x * 3 + 1] = hole ? 0x00 : (BYTE)(255 - cell * 3);
            row[x * 3 + 2] = hole ? 0xFF : (BYTE)(cx * cy + nSeed);
        }
    }
    FILE* fp = fopen(lpPath, "wb");
    if (!fp) return false;
    bool ok = fwrite(file.data(), 1, file.size(), fp) == file.size();
    return fclose(fp) == 0 && ok;
}

HWND CreateBenchWindow()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "EngineBench";
    RegisterClassA(&wc);
    HWND hWnd = CreateWindowExA(0, "EngineBench", "enginebench", WS_POPUP, 0, 0, SCREEN_W, SCREEN_H, nullptr, nullptr,
                                wc.hInstance, nullptr);
    ShowWindow(hWnd, SW_SHOW);
    return hWnd;
}

void PumpMessages()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

struct Scene {
    DDSURFACEDATA blocks = {}, sprites = {}, window = {};
    Font          font;

    bool Create()
    {
        if (DDCreateSurfaceFromFile(&blocks, "bench_blocks.bmp", 1, 32, 0, DTMEMORYTYPE_VIDEO_RT, nullptr, 0, 0, 0, FALSE) ||
            DDCreateSurfaceFromFile(&sprites, "bench_sprites.bmp", 1, 32, 0, DTMEMORYTYPE_VIDEO_RT, nullptr, 0, 0, 0, FALSE) ||
            !DDCreateSurface(&window, SCREEN_W, SCREEN_H, 0, 0, DTMEMORYTYPE_VIDEO_RT, nullptr, FALSE))
            return false;
        DDFillRect(&window, 0, 0, SCREEN_W, SCREEN_H, 5);
        font.Create("ＭＳ ゴシック", 0, 16, 16, 16, 4, &window, 1, 3, nullptr, 1);
        return true;
    }
    void Release()
    {
        font.Release();
        DDReleaseSurface(&blocks);
        DDReleaseSurface(&sprites);
        DDReleaseSurface(&window);
    }
    void Draw(int frame)
    {
        DDFillRect(&BackBuffer, 0, 0, SCREEN_W, SCREEN_H, 16);
        DDBeginBatch(TRUE);
        DDSetBatchKey(&blocks);
        DDSetBatchKey(&sprites);
        for (int y = 0; y < SCREEN_H / CELL; ++y)
            for (int x = 0; x < SCREEN_W / CELL; ++x) {
                int cell = (x + y + frame / 8) % 64;
                DDBltFast(&BackBuffer, x * CELL, y * CELL, CELL, CELL, &blocks, (cell % 8) * CELL, (cell / 8) * CELL,
                          DDBLT_KEYED);
            }
        for (int i = 0; i < KEYED_SPRITES; ++i) {
            int x = (i * 97 + frame * (1 + i % 3)) % (SCREEN_W + CELL) - CELL;
            int y = (i * 53 + frame * (i % 2)) % (SCREEN_H + CELL) - CELL;
            int cell = i % 64;
            DDBltFast(&BackBuffer, x, y, CELL, CELL, &sprites, (cell % 8) * CELL, (cell / 8) * CELL, DDBLT_KEYED);
        }
        DDFlushBatch();
        for (int i = 0; i < EFFECT_SPRITES; ++i) {
            int x = (i * 131 + frame * 2) % (SCREEN_W - CELL), y = (i * 71 + frame) % (SCREEN_H - CELL);
            int cell = i % 64, sx = (cell % 8) * CELL, sy = (cell / 8) * CELL;
            if (i % 2)
                DDHalfTranslucent(&BackBuffer, x, y, CELL, CELL, &sprites, sx, sy, 1, g_BlendTable);
            else
                DDRotate(&BackBuffer, x + 16, y + 16, CELL, CELL, 16, 16, (frame * 3 + i * 10) % 360, &sprites, sx, sy, 1);
        }
        font.DrawTextWindow(&BackBuffer, 24, 24, 0, 0, WINDOW_TEXT, 8);
        font.DrawTextWindow(&BackBuffer, 10000, 360, 0, 0, WINDOW_TEXT, 8);
    }
};

// What the game's frame step does to show a frame in a window.
void Present()
{
    if (lpDTCon) {
        DDPresent(60, 0, nullptr);
        return;
    }
    IDirectDrawSurface7* lpPrimary = g_PrimarySD.lpDD ? g_PrimarySD.lpDD->lpSurface : nullptr;
    if (lpPrimary) lpPrimary->Blt(&g_rcClient, BackBuffer.lpDD->lpSurface, nullptr, DDBLT_WAIT, nullptr);
}

double Milliseconds(LARGE_INTEGER a, LARGE_INTEGER b, LARGE_INTEGER freq)
{
    return (double)(b.QuadPart - a.QuadPart) * 1000.0 / (double)freq.QuadPart;
}

bool Run(bool bDirect3D, int nFrames)
{
    HWND hWnd = CreateBenchWindow();
    if (!DDInit(bDirect3D, hWnd, SCREEN_W, SCREEN_H, 32, FALSE, 1, 1, 60, FALSE, nullptr, nullptr, 0, 0)) {
        printf("%s: the display could not be opened\n", bDirect3D ? "Direct3D" : "DirectDraw");
        DDUnInit();
        return false;
    }
    for (int i = 0; i < 256; ++i) g_Palette[i] = { (BYTE)i, (BYTE)(255 - i), (BYTE)(i * 7), PC_RESERVED };
    g_Palette[0] = { 255, 0, 255, PC_RESERVED };
    DDSetTransmit(255, 0, 255);
    Scene scene;
    if (!scene.Create()) {
        printf("%s: the pictures could not be loaded\n", bDirect3D ? "Direct3D" : "DirectDraw");
        scene.Release();
        DDUnInit();
        return false;
    }
    LARGE_INTEGER freq, start, end;
    QueryPerformanceFrequency(&freq);
    double total = 0, worst = 0;
    for (int frame = 0; frame < nFrames; ++frame) {
        PumpMessages();
        QueryPerformanceCounter(&start);
        scene.Draw(frame);
        Present();
        QueryPerformanceCounter(&end);
        double ms = Milliseconds(start, end, freq);
        total += ms;
        // The first frames pay for creating the device's objects.
        if (frame >= 10) worst = std::max(worst, ms);
    }
    PROCESS_MEMORY_COUNTERS memory = {};
    memory.cb = sizeof(memory);
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof(memory));
    printf("%-10s %d frames  mean %.2f ms  worst %.2f ms  peak working set %.1f MB\n",
           bDirect3D ? "Direct3D" : "DirectDraw", nFrames, total / nFrames, worst,
           memory.PeakWorkingSetSize / 1048576.0);
    scene.Release();
    DDUnInit();
    DestroyWindow(hWnd);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    int nFrames = argc > 1 ? std::max(20, atoi(argv[1])) : 300;
    // The pictures are written into the temporary folder, which is then the current folder.
    char szTemp[MAX_PATH];
    if (GetTempPathA(sizeof(szTemp), szTemp)) SetCurrentDirectoryA(szTemp);
    if (!WriteSheet("bench_blocks.bmp", 3) || !WriteSheet("bench_sprites.bmp", 90)) {
        printf("the pictures could not be written\n");
        return 1;
    }
    bool ok = Run(true, nFrames);
    ok = Run(false, nFrames) && ok;
    DeleteFileA("bench_blocks.bmp");
    DeleteFileA("bench_sprites.bmp");
    return ok ? 0 : 1;
}
