// Times a busy frame of the game on each renderer: a screen of 32 x 32 keyed cells, 500 keyed sprites,
// 100 translucent or rotated sprites and two text windows, drawn and presented in a 640 x 480
// window without VSync. In the same run it times two floors of that renderer drawn without the
// engine: a frame that is only cleared and presented, and a frame with the same cells and sprites
// in the fewest calls the device allows (one draw call per picture on Direct3D, one plain blit per
// copy on DirectDraw). The three kinds of frame take turns, a block of frames each, and each
// block first settles the device's state for its kind. Prints the mean and worst frame times, the
// busy frame as a ratio to the floor, and the peak working set.
//
// With --effects (or after the busy frame when no option is given) it times the same busy frame
// with each kind of screen effect running, drawn by the stage's own handler as a stage draws it,
// against the busy frame without an effect, and beside it the floor of each kind: the same pixels
// transformed the plainest way on a copy of the screen in memory. With --charas (or after the
// screen effects) it times the busy frame with 16 characters of each kind of character effect
// drawn over it by the stage's own character drawing, against the busy frame without them.
#include "game/app/StageScene.h"
#include "game/data/GameGlobals.h"
#include "game/engine/Draw.h"
#include "game/engine/Effects.h"
#include "game/engine/Font.h"
#include "game/engine/PixelLoops.h"
#include "game/engine/SurfaceLock.h"
#include "game/data/GameDatabase.h"
#include "game/play/CharaDrawing.h"
#include "game/play/SpriteSource.h"
#include "game/play/StageObjects.h"
#include "game/play/StagePlay.h"
#include "model/EdCharaEffect.h"
#include "model/ProjectGlobals.h"
#include <windows.h>
#include <psapi.h>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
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

// The bench's window and display, with a palette of distinct colours and magenta for the
// transparent colour; null (the reason printed) when the display cannot be opened. With the
// system surfaces, the game's own pictures are loaded too.
HWND OpenBenchDisplay(bool bDirect3D, const char* lpName, bool bSystemSurfaces)
{
    HWND hWnd = CreateBenchWindow();
    bool opened = bSystemSurfaces ? DDInit(bDirect3D, hWnd, SCREEN_W, SCREEN_H, 32, FALSE, 1, 1, 60, FALSE, g_SystemSurfaces,
                                           g_SystemBitmapTable, SYSTEM_BITMAP_COUNT, 0)
                                  : DDInit(bDirect3D, hWnd, SCREEN_W, SCREEN_H, 32, FALSE, 1, 1, 60, FALSE, nullptr, nullptr, 0, 0);
    if (!opened) {
        printf("%s: the display could not be opened\n", lpName);
        DDUnInit();
        return nullptr;
    }
    for (int i = 0; i < 256; ++i) g_Palette[i] = { (BYTE)i, (BYTE)(255 - i), (BYTE)(i * 7), PC_RESERVED };
    g_Palette[0] = { 255, 0, 255, PC_RESERVED };
    memcpy(g_BasePalette, g_Palette, sizeof(g_BasePalette));
    DDSetTransmit(255, 0, 255);
    return hWnd;
}

void PumpMessages()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

// The copies of a busy frame: the cells, the keyed sprites over them, then the sprites drawn
// translucent or rotated. The busy frame and the floor draw the same list.
enum CopyKind { COPY_KEYED, COPY_TRANSLUCENT, COPY_ROTATED };
struct Copy {
    bool     bCell;                     // from the block sheet, else from the sprite sheet
    CopyKind nKind;
    int      x, y, sx, sy;
    int      nAngle;
    bool     bLastKeyed;                // the last of the keyed copies
};

template<class F>
void ForEachCopy(int frame, F&& f)
{
    const int columns = SCREEN_W / CELL, rows = SCREEN_H / CELL;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) {
            int cell = (x + y + frame / 8) % 64;
            f(Copy{ true, COPY_KEYED, x * CELL, y * CELL, (cell % 8) * CELL, (cell / 8) * CELL, 0, false });
        }
    for (int i = 0; i < KEYED_SPRITES; ++i) {
        int x = (i * 97 + frame * (1 + i % 3)) % (SCREEN_W + CELL) - CELL;
        int y = (i * 53 + frame * (i % 2)) % (SCREEN_H + CELL) - CELL;
        int cell = i % 64;
        f(Copy{ false, COPY_KEYED, x, y, (cell % 8) * CELL, (cell / 8) * CELL, 0, i == KEYED_SPRITES - 1 });
    }
    for (int i = 0; i < EFFECT_SPRITES; ++i) {
        int x = (i * 131 + frame * 2) % (SCREEN_W - CELL), y = (i * 71 + frame) % (SCREEN_H - CELL);
        int cell = i % 64;
        f(Copy{ false, i % 2 ? COPY_TRANSLUCENT : COPY_ROTATED, x, y, (cell % 8) * CELL, (cell / 8) * CELL,
                (frame * 3 + i * 10) % 360, false });
    }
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
        ForEachCopy(frame, [&](const Copy& c) {
            DDSURFACEDATA* lpSource = c.bCell ? &blocks : &sprites;
            switch (c.nKind) {
            case COPY_KEYED:
                DDBltFast(&BackBuffer, c.x, c.y, CELL, CELL, lpSource, c.sx, c.sy, DDBLT_KEYED);
                break;
            case COPY_TRANSLUCENT:
                DDHalfTranslucent(&BackBuffer, c.x, c.y, CELL, CELL, lpSource, c.sx, c.sy, 1, g_BlendTable);
                break;
            case COPY_ROTATED:
                DDRotate(&BackBuffer, c.x + 16, c.y + 16, CELL, CELL, 16, 16, c.nAngle, lpSource, c.sx, c.sy, 1);
                break;
            }
            if (c.bLastKeyed) DDFlushBatch();
        });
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
    DDMovePixelsToSystemMemory(&BackBuffer);
}

// The floor frames, drawn with the device's own calls and not through the engine.
class Floor {
public:
    virtual ~Floor() = default;
    virtual void Clear() = 0;
    virtual void DrawCopies(int frame) = 0;
    virtual void Present() = 0;
};

// Direct3D: the cells in one draw call and every sprite in another, translucency and rotation in
// the vertices.
class Direct3DFloor final : public Floor {
public:
    Direct3DFloor(DDSURFACEDATA& blocks, DDSURFACEDATA& sprites) : m_Blocks(blocks), m_Sprites(sprites)
    {
        const UINT quads = (SCREEN_W / CELL) * (SCREEN_H / CELL) + KEYED_SPRITES + EFFECT_SPRITES;
        g_lpDevice->CreateVertexBuffer(quads * 4 * sizeof(Vertex), D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, VERTEX_FVF,
                                       D3DPOOL_DEFAULT, &m_lpVB, nullptr);
        g_lpDevice->CreateIndexBuffer(quads * 6 * sizeof(WORD), D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                      &m_lpIB, nullptr);
        WORD* lpIndices = nullptr;
        if (m_lpIB && SUCCEEDED(m_lpIB->Lock(0, 0, (void**)&lpIndices, 0))) {
            for (UINT q = 0; q < quads; ++q) {
                WORD v = (WORD)(4 * q);
                const WORD quad[6] = { v, (WORD)(v + 1), (WORD)(v + 2), (WORD)(v + 2), (WORD)(v + 1), (WORD)(v + 3) };
                memcpy(lpIndices + 6 * q, quad, sizeof(quad));
            }
            m_lpIB->Unlock();
        }
    }
    ~Direct3DFloor() override
    {
        if (m_lpVB) m_lpVB->Release();
        if (m_lpIB) m_lpIB->Release();
    }
    bool Ready() const { return m_lpVB && m_lpIB; }
    void Clear() override
    {
        g_lpDevice->BeginScene();
        g_lpDevice->SetRenderTarget(0, BackBuffer.lpDT->lpSurface);
        g_lpDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000 | PaletteRGB(16), 1.0f, 0);
    }
    void DrawCopies(int frame) override
    {
        std::vector<Vertex> cells, sprites;
        ForEachCopy(frame, [&](const Copy& c) {
            DDSURFACEDATA& sheet = c.bCell ? m_Blocks : m_Sprites;
            AddQuad(c.bCell ? cells : sprites, sheet, c);
        });
        Vertex* lpData = nullptr;
        UINT bytes = (UINT)((cells.size() + sprites.size()) * sizeof(Vertex));
        if (FAILED(m_lpVB->Lock(0, bytes, (void**)&lpData, D3DLOCK_DISCARD))) return;
        memcpy(lpData, cells.data(), cells.size() * sizeof(Vertex));
        memcpy(lpData + cells.size(), sprites.data(), sprites.size() * sizeof(Vertex));
        m_lpVB->Unlock();
        g_lpDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        g_lpDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        g_lpDevice->SetStreamSource(0, m_lpVB, 0, sizeof(Vertex));
        g_lpDevice->SetIndices(m_lpIB);
        g_lpDevice->SetFVF(VERTEX_FVF);
        g_lpDevice->SetTexture(0, m_Blocks.lpDT->lpTexture);
        g_lpDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, (UINT)cells.size(), 0, (UINT)cells.size() / 2);
        g_lpDevice->SetTexture(0, m_Sprites.lpDT->lpTexture);
        g_lpDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, (INT)cells.size(), 0, (UINT)sprites.size(), 0,
                                         (UINT)sprites.size() / 2);
    }
    void Present() override
    {
        g_lpDevice->EndScene();
        g_lpDevice->Present(nullptr, nullptr, nullptr, nullptr);
    }

private:
    struct Vertex {
        float    x, y, z, rhw;
        D3DCOLOR dwColor;
        float    u, v;
    };
    static const DWORD VERTEX_FVF = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

    static DWORD PaletteRGB(int n) { return (g_Palette[n].peRed << 16) | (g_Palette[n].peGreen << 8) | g_Palette[n].peBlue; }
    static void AddQuad(std::vector<Vertex>& vertices, const DDSURFACEDATA& sheet, const Copy& c)
    {
        float tw = (float)sheet.nTexWidth, th = (float)sheet.nTexHeight;
        float u0 = c.sx / tw, v0 = c.sy / th, u1 = (c.sx + CELL) / tw, v1 = (c.sy + CELL) / th;
        D3DCOLOR colour = c.nKind == COPY_TRANSLUCENT ? 0x7FFFFFFF : 0xFFFFFFFF;
        const float corners[4][2] = { { 0, 0 }, { 0, CELL }, { CELL, 0 }, { CELL, CELL } };
        const float uv[4][2] = { { u0, v0 }, { u0, v1 }, { u1, v0 }, { u1, v1 } };
        double a = c.nKind == COPY_ROTATED ? c.nAngle * 3.14159265358979 / 180 : 0;
        double sn = std::sin(a), cs = std::cos(a);
        for (int i = 0; i < 4; ++i) {
            double u = corners[i][0] - CELL / 2, w = corners[i][1] - CELL / 2;
            float x = (float)(c.x + CELL / 2 - 0.5 + u * cs - w * sn), y = (float)(c.y + CELL / 2 - 0.5 + u * sn + w * cs);
            vertices.push_back({ x, y, 0.0f, 1.0f, colour, uv[i][0], uv[i][1] });
        }
    }

    DDSURFACEDATA&          m_Blocks;
    DDSURFACEDATA&          m_Sprites;
    IDirect3DVertexBuffer9* m_lpVB = nullptr;
    IDirect3DIndexBuffer9*  m_lpIB = nullptr;
};

// DirectDraw: one plain blit per copy (a translucent or rotated sprite is copied keyed). Like the
// game's frame step, the present locks the screen afterwards, so that its pixels lie in system
// memory again and Wine copies onto it with the processor (the sheets stay there from loading).
class DirectDrawFloor final : public Floor {
public:
    DirectDrawFloor(DDSURFACEDATA& blocks, DDSURFACEDATA& sprites)
        : m_lpBlocks(blocks.lpDD->lpSurface), m_lpSprites(sprites.lpDD->lpSurface), m_lpBack(BackBuffer.lpDD->lpSurface)
    {}
    void Clear() override
    {
        DDBLTFX fx = {};
        fx.dwSize = sizeof(fx);
        fx.dwFillColor = (g_Palette[16].peRed << 16) | (g_Palette[16].peGreen << 8) | g_Palette[16].peBlue;
        m_lpBack->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
    }
    void DrawCopies(int frame) override
    {
        ForEachCopy(frame, [&](const Copy& c) {
            RECT rc = { c.sx, c.sy, c.sx + CELL, c.sy + CELL };
            int x = c.x, y = c.y;
            // The screen's edges cut the copy.
            if (x < 0) rc.left -= x, x = 0;
            if (y < 0) rc.top -= y, y = 0;
            rc.right -= std::max(0, x + (int)(rc.right - rc.left) - SCREEN_W);
            rc.bottom -= std::max(0, y + (int)(rc.bottom - rc.top) - SCREEN_H);
            if (rc.right <= rc.left || rc.bottom <= rc.top) return;
            m_lpBack->BltFast(x, y, c.bCell ? m_lpBlocks : m_lpSprites, &rc, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
        });
    }
    void Present() override
    {
        g_PrimarySD.lpDD->lpSurface->Blt(&g_rcClient, m_lpBack, nullptr, DDBLT_WAIT, nullptr);
        DDSURFACEDESC2 desc = {};
        desc.dwSize = sizeof(desc);
        if (SUCCEEDED(m_lpBack->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr))) m_lpBack->Unlock(nullptr);
    }

private:
    IDirectDrawSurface7* m_lpBlocks;
    IDirectDrawSurface7* m_lpSprites;
    IDirectDrawSurface7* m_lpBack;
};

struct FrameTimes {
    double dMean, dWorst;
    double dMedian;             // stalls of the shared machine move the mean, seldom the median
};

// A kind of frame: drawn and presented by its function.
struct FrameKind {
    std::function<void(int)> fnFrame;
    FrameTimes               times;
};

// Times the kinds of frame in turns of a block of frames each, so that all of them meet the machine
// under the same load. Each block starts with frames that are not counted: they bring the
// surfaces where that kind of frame keeps them (in system memory or on the device; Wine moves a
// surface between the two as it is locked or drawn on) and pay for creating the device's objects.
void TimeInTurns(int nFrames, std::vector<FrameKind>& kinds)
{
    const int BLOCK = 30, SETTLING = 5;
    LARGE_INTEGER freq, start, end;
    QueryPerformanceFrequency(&freq);
    std::vector<double> totals(kinds.size(), 0.0), worsts(kinds.size(), 0.0);
    std::vector<std::vector<double>> times(kinds.size());
    for (int first = 0; first < nFrames; first += BLOCK) {
        int count = std::min(BLOCK, nFrames - first);
        for (size_t k = 0; k < kinds.size(); ++k) {
            for (int i = -SETTLING; i < count; ++i) {
                PumpMessages();
                QueryPerformanceCounter(&start);
                kinds[k].fnFrame(first + std::max(i, 0));
                QueryPerformanceCounter(&end);
                if (i < 0) continue;
                double ms = (double)(end.QuadPart - start.QuadPart) * 1000.0 / (double)freq.QuadPart;
                totals[k] += ms;
                worsts[k] = std::max(worsts[k], ms);
                times[k].push_back(ms);
            }
        }
    }
    for (size_t k = 0; k < kinds.size(); ++k) {
        std::vector<double>& t = times[k];
        std::nth_element(t.begin(), t.begin() + t.size() / 2, t.end());
        kinds[k].times = { totals[k] / nFrames, worsts[k], t.empty() ? 0.0 : t[t.size() / 2] };
    }
}

bool Run(bool bDirect3D, int nFrames)
{
    const char* lpName = bDirect3D ? "Direct3D" : "DirectDraw";
    HWND hWnd = OpenBenchDisplay(bDirect3D, lpName, false);
    if (!hWnd) return false;
    Scene scene;
    if (!scene.Create()) {
        printf("%s: the pictures could not be loaded\n", lpName);
        scene.Release();
        DDUnInit();
        return false;
    }
    std::unique_ptr<Floor> lpFloor;
    if (bDirect3D) {
        std::unique_ptr<Direct3DFloor> lpDirect3D(new Direct3DFloor(scene.blocks, scene.sprites));
        if (lpDirect3D->Ready()) lpFloor = std::move(lpDirect3D);
    } else {
        lpFloor.reset(new DirectDrawFloor(scene.blocks, scene.sprites));
    }
    std::vector<FrameKind> kinds;
    kinds.push_back({ [&](int frame) {
                         scene.Draw(frame);
                         Present();
                     },
                      {} });
    if (lpFloor) {
        kinds.push_back({ [&](int) {
                             lpFloor->Clear();
                             lpFloor->Present();
                         },
                          {} });
        kinds.push_back({ [&](int frame) {
                             lpFloor->Clear();
                             lpFloor->DrawCopies(frame);
                             lpFloor->Present();
                         },
                          {} });
    }
    TimeInTurns(nFrames, kinds);
    lpFloor.reset();
    PROCESS_MEMORY_COUNTERS memory = {};
    memory.cb = sizeof(memory);
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof(memory));
    FrameTimes busy = kinds[0].times, bare = {}, floor = {};
    if (kinds.size() == 3) {
        bare = kinds[1].times;
        floor = kinds[2].times;
    }
    printf("%-10s %d frames  busy mean %.2f ms worst %.2f ms | clear and present %.2f ms | floor mean %.2f ms "
           "worst %.2f ms | busy / floor %.2f | peak working set %.1f MB\n",
           lpName, nFrames, busy.dMean, busy.dWorst, bare.dMean, floor.dMean, floor.dWorst,
           floor.dMean > 0 ? busy.dMean / floor.dMean : 0.0, memory.PeakWorkingSetSize / 1048576.0);
    scene.Release();
    DDUnInit();
    DestroyWindow(hWnd);
    return true;
}

// ---- The screen effects ----

const int SCREEN_WORK_SLOT = 67;        // the stage's work surface of the system table

// The screen in memory: what the floors transform.
struct MemoryScreen {
    std::vector<DWORD> vPixels = std::vector<DWORD>((size_t)SCREEN_W * SCREEN_H);
    DWORD* Row(int y) { return vPixels.data() + (size_t)y * SCREEN_W; }
    PixelSurface Surface()
    {
        return PixelSurface{ (BYTE*)vPixels.data(), SCREEN_W, SCREEN_W, SCREEN_H, false };
    }
};

// Copies the part of a row that lands on the screen: n pixels from src's column sx to dst's dx.
void CopyRowPart(DWORD* dst, const DWORD* src, int dx, int sx, int n)
{
    if (dx < 0) n += dx, sx -= dx, dx = 0;
    if (sx < 0) n += sx, dx -= sx, sx = 0;
    n = std::min(n, std::min(SCREEN_W - dx, SCREEN_W - sx));
    if (n > 0) memcpy(dst + dx, src + sx, (size_t)n * sizeof(DWORD));
}

// The floor of a kind: the screen's copy transformed into the screen the plainest way, with the
// kind's middle value (the pixel kinds through the engine's own loops on plain memory).
void TransformInMemory(int kind, MemoryScreen& copy, MemoryScreen& screen, int frame)
{
    const DWORD fill = 0xFF102030;
    const PixelRules rules = CurrentPixelRules();
    auto filled = [&] { std::fill(screen.vPixels.begin(), screen.vPixels.end(), fill); };
    auto shifted = [&](int ox, int oy) {
        for (int y = 0; y < SCREEN_H; ++y) {
            int sy = y - oy;
            if (sy >= 0 && sy < SCREEN_H) CopyRowPart(screen.Row(y), copy.Row(sy), ox, 0, SCREEN_W);
        }
    };
    int o = frame % 16 - 8;
    switch (kind) {
    case SCR_EFFECT_MOVE:
    case SCR_EFFECT_SHAKE_H:
    case SCR_EFFECT_SHAKE_V:
        filled();
        shifted(kind == SCR_EFFECT_SHAKE_V ? 0 : o, kind == SCR_EFFECT_SHAKE_H ? 0 : o);
        break;
    case SCR_EFFECT_SPLIT_H:
        filled();
        for (int y = 0; y < SCREEN_H; ++y) CopyRowPart(screen.Row(y), copy.Row(y), (y / 32) % 2 ? -o : o, 0, SCREEN_W);
        break;
    case SCR_EFFECT_SPLIT_V:
        filled();
        for (int y = 0; y < SCREEN_H; ++y)
            for (int x = 0; x < SCREEN_W; x += 32) {
                int sy = y - ((x / 32) % 2 ? -o : o);
                if (sy >= 0 && sy < SCREEN_H) CopyRowPart(screen.Row(y), copy.Row(sy), x, x, 32);
            }
        break;
    case SCR_EFFECT_WAVE_H:
        filled();
        for (int y = 0; y < SCREEN_H; ++y)
            CopyRowPart(screen.Row(y), copy.Row(y), (int)(40 * std::sin(4 * (frame + y * 360.0 / SCREEN_H) * 0.01745)), 0,
                        SCREEN_W);
        break;
    case SCR_EFFECT_WAVE_V:
        filled();
        for (int y = 0; y < SCREEN_H; ++y)
            for (int x = 0; x < SCREEN_W; x += 10) {
                int sy = y - (int)(40 * std::sin(4 * (frame + x * 360.0 / SCREEN_W) * 0.01745));
                if (sy >= 0 && sy < SCREEN_H) CopyRowPart(screen.Row(y), copy.Row(sy), x, x, 10);
            }
        break;
    case SCR_EFFECT_BLINK:
        screen.vPixels = copy.vPixels;
        break;
    case SCR_EFFECT_ROTATE: {
        filled();
        PixelSurface dst = screen.Surface(), src = copy.Surface();
        RotatePixels(rules, dst, 320, 240, SCREEN_W, SCREEN_H, 320, 240, frame * 7 % 360, src, 0, 0, 0);
        break;
    }
    case SCR_EFFECT_CIRCLE:
        filled();
        for (int y = 0; y < SCREEN_H; ++y) {
            int dy = y - 240, r = 200;
            if (dy * dy >= r * r) continue;
            int h = (int)std::sqrt((double)(r * r - dy * dy));
            CopyRowPart(screen.Row(y), copy.Row(y), 320 - h, 320 - h, 2 * h);
        }
        break;
    case SCR_EFFECT_ZOOM: {
        int columns[SCREEN_W];
        for (int x = 0; x < SCREEN_W; ++x) columns[x] = 160 + x / 2;
        for (int y = 0; y < SCREEN_H; ++y) {
            const DWORD* src = copy.Row(120 + y / 2);
            DWORD* dst = screen.Row(y);
            for (int x = 0; x < SCREEN_W; ++x) dst[x] = src[columns[x]];
        }
        break;
    }
    case SCR_EFFECT_LENS: {
        filled();
        PixelSurface dst = screen.Surface(), src = copy.Surface();
        LensPixels(rules, dst, 320, 240, 565, 400 + frame % 400, src, 320, 240, 0, 0);
        break;
    }
    case SCR_EFFECT_MOSAIC: {
        filled();
        PixelSurface dst = screen.Surface(), src = copy.Surface();
        MosaicPixels(rules, dst, 0, 0, SCREEN_W, SCREEN_H, 1 + frame % 30, src, 0, 0, 0);
        break;
    }
    default:
        break;
    }
}

const char* const EFFECT_NAMES[SCR_EFFECT_COUNT] = { "none", "move", "shake x", "shake y", "split x", "split y", "wave x",
                                                     "wave y", "blink", "rotate", "circle", "zoom", "lens", "mosaic" };

// The stage's screen effect record 1 of the kind with its default parameters over one second,
// started again whenever it ends, as a looping effect runs.
void StartEffect(cStageScene& stage, int kind)
{
    g_Database.m_vScrEffect.Reset(2);
    cEdScrEffect& record = g_Database.m_vScrEffect[1];
    record.m_nKind = kind;
    for (int p = 0; p < EFFECT_PARAM_COUNT; ++p) record.m_nParam[p] = ScrEffectTable.GetParam(kind, p).nDefault;
    record.m_nParam[0] = 10;
    PrepareEffectStates();
    stage.m_cScreenEffect.Reset();
    StartScrEffect(stage.m_cScreenEffect, 1, EFFECT_RUN_NORMAL, 1);
}

bool RunEffects(bool bDirect3D, int nFrames)
{
    const char* lpName = bDirect3D ? "Direct3D" : "DirectDraw";
    HWND hWnd = OpenBenchDisplay(bDirect3D, lpName, true);
    if (!hWnd) return false;
    Scene scene;
    const int slots[] = { SCREEN_WORK_SLOT };
    if (!scene.Create() || !DDCreateTableSurfaces(g_SystemSurfaces, slots, 1)) {
        printf("%s: the pictures could not be loaded\n", lpName);
        scene.Release();
        DDUnInit();
        return false;
    }
    std::unique_ptr<cStageScene> lpStage(new cStageScene);
    cStageScene& stage = *lpStage;
    std::vector<FrameKind> kinds;
    // The busy frame without an effect, then with each kind.
    kinds.push_back({ [&](int frame) {
                         DDSetVirBackBuffer(FALSE);
                         scene.Draw(frame);
                         Present();
                     },
                      {} });
    for (int kind = 1; kind < SCR_EFFECT_COUNT; ++kind) {
        kinds.push_back({ [&, kind](int frame) {
                             if (stage.m_cScreenEffect.Kind() != kind) StartEffect(stage, kind);
                             DDSetVirBackBuffer(TRUE);
                             scene.Draw(frame);
                             stage.ScreenEffect(0);
                             Present();
                         },
                          {} });
    }
    // The floors: the same transform of a screen's copy in memory.
    MemoryScreen copy, screen;
    for (size_t i = 0; i < copy.vPixels.size(); ++i) copy.vPixels[i] = 0xFF000000 | (DWORD)(i * 2654435761u >> 8);
    const size_t firstFloor = kinds.size();
    for (int kind = 1; kind < SCR_EFFECT_COUNT; ++kind)
        kinds.push_back({ [&, kind](int frame) { TransformInMemory(kind, copy, screen, frame); }, {} });
    TimeInTurns(nFrames, kinds);
    stage.m_cScreenEffect.Reset();
    DDSetVirBackBuffer(FALSE);
    const FrameTimes plain = kinds[0].times;
    printf("%-10s %d frames each  busy frame without an effect: mean %.2f ms median %.2f ms worst %.2f ms\n", lpName,
           nFrames, plain.dMean, plain.dMedian, plain.dWorst);
    printf("  %-8s %9s %9s %9s %12s %12s %14s %9s\n", "effect", "mean ms", "median", "worst", "mean ratio",
           "median ratio", "effect's ms", "floor ms");
    for (int kind = 1; kind < SCR_EFFECT_COUNT; ++kind) {
        const FrameTimes& t = kinds[kind].times;
        const FrameTimes& f = kinds[firstFloor + kind - 1].times;
        printf("  %-8s %9.2f %9.2f %9.2f %12.2f %12.2f %14.2f %9.2f\n", EFFECT_NAMES[kind], t.dMean, t.dMedian,
               t.dWorst, plain.dMean > 0 ? t.dMean / plain.dMean : 0.0,
               plain.dMedian > 0 ? t.dMedian / plain.dMedian : 0.0, t.dMedian - plain.dMedian, f.dMedian);
    }
    lpStage.reset();
    DDReleaseSurface(&g_SystemSurfaces[SCREEN_WORK_SLOT]);
    scene.Release();
    DDUnInit();
    DestroyWindow(hWnd);
    return true;
}

// ---- The character effects ----

const int EFFECT_CHARAS = 16;
const char* const CHARA_EFFECT_NAMES[CHARA_EFFECT_COUNT] = {
    "plain", "burst", "split x", "split y", "wave x", "wave y", "blink", "rotate A", "rotate B", "rotate z",
    "circle", "zoom", "lens", "colour", "translucent", "mosaic", "blur",
};
// The character sheets, the work surfaces of the character effects and the screen's work surface.
const int CHARA_SLOTS[] = { 4, 5, 22, 23, 67, 68, 69, 70 };

class cBenchStage final : public cStagePlay {};

// A screen of 16 computer characters in a 4 x 4 grid, each of them drawn as a stage draws it,
// through the renderer of its character effect: record k of the database is kind k with its
// default parameters over one second, looping.
struct CharaScene {
    cPlayStage    stage;
    cBenchStage   play;
    cKeyHistories keys;

    bool Create()
    {
        g_Database.m_vCharaEffect.Reset(CHARA_EFFECT_COUNT);
        for (int kind = 1; kind < CHARA_EFFECT_COUNT; ++kind) {
            cEdCharaEffect& record = g_Database.m_vCharaEffect[kind];
            record.m_nKind = kind;
            for (int p = 0; p < EFFECT_PARAM_COUNT; ++p)
                record.m_nParam[p] = CharaEffectTable.GetParam(kind, p).nDefault;
            record.m_nParam[0] = 10;
        }
        PrepareEffectStates();
        BuildAnimeFrameTables(g_vAnimeFrames, g_Database);
        stage.SetDefaultSettings();
        stage.m_nWidth = 20;
        stage.m_nHeight = 15;
        for (int i = 0; i <= EFFECT_CHARAS; ++i) {
            cEdChara chara;
            // The player stands off in a corner; the others fill the screen.
            chara.m_nX = (int16_t)(i == EFFECT_CHARAS ? 0 : 2 + (i % 4) * 5);
            chara.m_nY = (int16_t)(i == EFFECT_CHARAS ? 14 : 2 + (i / 4) * 3);
            chara.m_nGraphic = 1;
            chara.m_nControl = i == EFFECT_CHARAS ? 0 : 1;
            chara.m_bFixDir = 1;
            stage.m_vPlacedCharas.push_back(chara);
        }
        play.m_vKeyHistories.push_back(&keys);
        g_lpStagePlay = &play;
        if (!play.SetupRun(stage)) return false;
        play.FinishSetup();
        return true;
    }
    void Draw(int kind)
    {
        g_lpStagePlay = &play;
        for (cComChara& chara : play.m_lCharas) {
            if (chara.m_Effect.nNumber != kind) {
                if (kind) StartCharaEffect(chara.m_Effect, kind, EFFECT_RUN_NORMAL, 1);
                else chara.m_Effect.Reset();
            }
            DrawChara(chara, &BackBuffer);
            AdvanceCharaEffect(chara);
        }
    }
};

bool RunCharaEffects(bool bDirect3D, int nFrames)
{
    const char* lpName = bDirect3D ? "Direct3D" : "DirectDraw";
    HWND hWnd = OpenBenchDisplay(bDirect3D, lpName, true);
    if (!hWnd) return false;
    if (lpDTCon) lpDTCon->rgbTrueColorKey = { 255, 0, 255 };
    ChooseWorkSurfaces(0);
    Scene scene;
    std::unique_ptr<CharaScene> lpCharas(new CharaScene);
    if (!scene.Create() || !DDCreateTableSurfaces(g_SystemSurfaces, CHARA_SLOTS, sizeof(CHARA_SLOTS) / sizeof(int)) ||
        !lpCharas->Create()) {
        printf("%s: the pictures or the characters could not be made\n", lpName);
        scene.Release();
        DDUnInit();
        return false;
    }
    std::vector<FrameKind> kinds;
    // The busy frame without characters, then with the 16 characters of each kind.
    kinds.push_back({ [&](int frame) {
                         scene.Draw(frame);
                         Present();
                     },
                      {} });
    for (int kind = 0; kind < CHARA_EFFECT_COUNT; ++kind) {
        kinds.push_back({ [&, kind](int frame) {
                             scene.Draw(frame);
                             lpCharas->Draw(kind);
                             Present();
                         },
                          {} });
    }
    TimeInTurns(nFrames, kinds);
    const FrameTimes plain = kinds[0].times;
    printf("%-10s %d frames each  busy frame without characters: mean %.2f ms median %.2f ms worst %.2f ms\n", lpName,
           nFrames, plain.dMean, plain.dMedian, plain.dWorst);
    printf("  16 characters of each kind:\n  %-12s %9s %9s %9s %12s %12s %16s\n", "effect", "mean ms", "median",
           "worst", "mean ratio", "median ratio", "characters' ms");
    for (int kind = 0; kind < CHARA_EFFECT_COUNT; ++kind) {
        const FrameTimes& t = kinds[1 + kind].times;
        printf("  %-12s %9.2f %9.2f %9.2f %12.2f %12.2f %16.2f\n", CHARA_EFFECT_NAMES[kind], t.dMean, t.dMedian, t.dWorst,
               plain.dMean > 0 ? t.dMean / plain.dMean : 0.0, plain.dMedian > 0 ? t.dMedian / plain.dMedian : 0.0,
               t.dMedian - plain.dMedian);
    }
    lpCharas.reset();
    for (int slot : CHARA_SLOTS) DDReleaseSurface(&g_SystemSurfaces[slot]);
    scene.Release();
    DDUnInit();
    DestroyWindow(hWnd);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    bool bEffectsOnly = argc > 1 && strcmp(argv[1], "--effects") == 0;
    bool bCharasOnly = argc > 1 && strcmp(argv[1], "--charas") == 0;
    int nArg = bEffectsOnly || bCharasOnly ? 2 : 1;
    int nFrames = argc > nArg ? std::max(20, atoi(argv[nArg])) : (bEffectsOnly || bCharasOnly ? 120 : 300);
    // The pictures are written into the temporary folder, which is then the current folder.
    char szTemp[MAX_PATH];
    if (GetTempPathA(sizeof(szTemp), szTemp)) SetCurrentDirectoryA(szTemp);
    CreateDirectoryA("bmp", nullptr);
    if (!WriteSheet("bench_blocks.bmp", 3) || !WriteSheet("bench_sprites.bmp", 90) ||
        !WriteSheet("bmp\\Character1.bmp", 40)) {
        printf("the pictures could not be written\n");
        return 1;
    }
    bool ok = true;
    if (!bEffectsOnly && !bCharasOnly) {
        ok = Run(true, nFrames) && ok;
        ok = Run(false, nFrames) && ok;
    }
    int nEffectFrames = bEffectsOnly || bCharasOnly ? nFrames : 120;
    if (!bCharasOnly) {
        ok = RunEffects(true, nEffectFrames) && ok;
        ok = RunEffects(false, nEffectFrames) && ok;
    }
    if (!bEffectsOnly) {
        ok = RunCharaEffects(true, nEffectFrames) && ok;
        ok = RunCharaEffects(false, nEffectFrames) && ok;
    }
    DeleteFileA("bench_blocks.bmp");
    DeleteFileA("bench_sprites.bmp");
    DeleteFileA("bmp\\Character1.bmp");
    RemoveDirectoryA("bmp");
    return ok ? 0 : 1;
}
