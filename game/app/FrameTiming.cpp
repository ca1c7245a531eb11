// Frame pacing, presentation, frame times, the restore of lost surfaces and the palette
// animation.
#include "game/app/FrameTiming.h"
#include "game/play/SpriteSource.h"
#include "game/app/GameApp.h"
#include "game/app/MainWnd.h"
#include "game/app/Scene.h"
#include "game/play/StagePictures.h"
#include "game/app/StageScene.h"
#include "game/data/GameGlobals.h"
#include "game/data/ReplayFile.h"
#include "game/engine/DisplayWait.h"
#include "game/engine/Draw.h"
#include "game/engine/Effects.h"
#include "game/engine/Font.h"
#include "game/engine/SurfaceLock.h"
#include "model/ProjectGlobals.h"
#include "core/Report.h"
#include <mmsystem.h>
#include <cstdio>


namespace {

DWORD s_dwFrameStamp;
DWORD s_dwFrameTime;

cFrameLimiter s_Limiter;            // LimitFrame3D's
// A frame later than this many frames' time starts the limiter's count again.
const int STALL_FRAMES = 3;
// The fastest rate whose last frames the limiter keeps in a ring: a frame a millisecond, the clock's
// step (a stage's rate comes from its file as it stands; faster, a second is not held to it).
const int RING_RATE_MAX = 1000;

// The stage's own frame rate runs above 60: the frame is copied without waiting.
bool StageRunsFast() { return g_lpCurrentStage && g_SceneManager.m_nFrameRate > 60; }

IDirectDrawSurface7* SurfaceOf(DDSURFACEDATA& sd) { return sd.lpDD ? sd.lpDD->lpSurface : nullptr; }

// True when the limiter lets the next frame through; else the processor is given away until the
// frame is due (its whole milliseconds, at least one), never spun away: a spin took the processor
// that the display's thread needed beside a load.
bool FrameDueOrRest(DWORD dwNow, int nFps)
{
    double wait = 0;
    if (s_Limiter.IsDue(dwNow, nFps, &wait)) return true;
    DDWaitRest(wait >= 2.0 ? (DWORD)wait : 1);
    return false;
}

} // namespace

void WaitFrame()
{
    int fps = g_SceneManager.m_nFrameRate;
    // Direct3D without VSync waits on the limiter in its present.
    if ((lpDTCon && !g_Display.bVSync) || fps <= 0) return;
    // DirectDraw keeps the same schedule: whole milliseconds a frame ran play at 62.5 frames a
    // second, and a frame late beside a load was never made up.
    while (!FrameDueOrRest(DDWaitNow(), fps)) {}
}

void FlipScreen()
{
    if (lpDTCon) {
        if (!DDPresent(g_SceneManager.m_nFrameRate, 0, nullptr)) SendMessageA(GetMainWindow(), REQUEST_RESTORE_DEVICE, 0, 0);
        return;
    }
    IDirectDrawSurface7* lpPrimary = SurfaceOf(g_PrimarySD);
    IDirectDrawSurface7* lpBack = SurfaceOf(BackBuffer);
    if (!lpPrimary || !lpBack) return;
    if (g_Display.nWindowMode) {
        if (!StageRunsFast() && g_lpDD) g_lpDD->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN, nullptr);
        DDPresentToWindow(g_SceneManager.m_nFrameRate);
    } else if (g_bPresentByBlit || StageRunsFast()) {
        RECT rc = { 0, 0, 640, 480 };
        DDCallWithoutSpinning([&](DWORD dwFlags) { return lpPrimary->BltFast(0, 0, lpBack, &rc, dwFlags); },
                              DDBLTFAST_DONOTWAIT, DDBLTFAST_WAIT, g_SceneManager.m_nFrameRate);
    } else {
        DDCallWithoutSpinning([&](DWORD dwFlags) { return lpPrimary->Flip(nullptr, dwFlags); }, DDFLIP_DONOTWAIT,
                              DDFLIP_WAIT, g_SceneManager.m_nFrameRate);
    }
    DDMovePixelsToSystemMemory(&BackBuffer);
}

void cFrameLimiter::Restart(DWORD dwNow, int nFps)
{
    m_bStarted = true;
    m_dwSecondStart = dwNow;
    m_nFrames = 0;
    if (nFps != m_nFps) {
        // Room for the whole ring at once: the frames that follow take no memory.
        m_vLastFrames.clear();
        if (nFps <= RING_RATE_MAX) m_vLastFrames.reserve((size_t)nFps + 1);
        m_nOldest = 0;
    }
    m_nFps = nFps;
}

bool cFrameLimiter::IsDue(DWORD dwNow, int nFps, double* lpWait)
{
    if (!m_bStarted || nFps != m_nFps) Restart(dwNow, nFps);
    const double frame = 1000.0 / nFps;
    // Signed: the second's start lies ahead of now once a second's frames have all run early.
    double late = (LONG)(dwNow - m_dwSecondStart) - m_nFrames * frame;
    // The schedule runs at most a frame ahead of the clock; further ahead, the clock was set back
    // (a test's own clock), and the count starts again as after a stall.
    if (late < -STALL_FRAMES * frame) {
        Restart(dwNow, nFps);
        late = 0;
    }
    if (late < 0) {
        if (lpWait) *lpWait = -late;
        return false;
    }
    if (late > STALL_FRAMES * frame) Restart(dwNow, nFps);
    // A frame whose rate + 1 frames before it all ran within the last second waits until the
    // first of them is a second away.
    if (nFps <= RING_RATE_MAX && m_vLastFrames.size() > (size_t)nFps) {
        DWORD since = dwNow - m_vLastFrames[m_nOldest];
        if (since < 1000) {
            if (lpWait) *lpWait = 1000 - since;
            return false;
        }
        m_vLastFrames[m_nOldest] = dwNow;
        m_nOldest = (m_nOldest + 1) % m_vLastFrames.size();
    } else if (nFps <= RING_RATE_MAX) {
        m_vLastFrames.push_back(dwNow);
    }
    // The next second starts where this one's frames end, so that its first frame waits its turn.
    if (++m_nFrames >= nFps) {
        m_nFrames = 0;
        m_dwSecondStart += 1000;
    }
    return true;
}

BOOL LimitFrame3D(int nFps, int nInfo, DDSURFACEDATA* lpInfoSheet)
{
    if (!lpDTCon || nFps <= 0) return TRUE;
    DWORD now = DDWaitNow();
    if (!FrameDueOrRest(now, nFps)) return FALSE;
    if (nInfo && lpInfoSheet)
        DDDrawFontSheetTextF(&BackBuffer, 0, 16, 8, 16, lpInfoSheet, "FPS-Ave %u(%u)\ndwTime_OneSec %u\nnFrameCt_OneSec %u",
                             (unsigned)nFps, (unsigned)s_dwFrameTime, (unsigned)(now - s_Limiter.SecondStart()),
                             (unsigned)s_Limiter.FramesInSecond());
    return TRUE;
}

void StampFrameTime() { s_dwFrameStamp = timeGetTime(); }

DWORD GetFrameTime(int bMeasure)
{
    if (bMeasure) s_dwFrameTime = timeGetTime() - s_dwFrameStamp;
    return s_dwFrameTime;
}

bool RestoreSurfaceData(DDSURFACEDATA* lpSD)
{
    IDirectDrawSurface7* lpSurface = lpSD ? SurfaceOf(*lpSD) : nullptr;
    if (!lpSurface || lpSurface->IsLost() != DDERR_SURFACELOST) return true;
    if (FAILED(lpSurface->Restore())) return false;
    if (lpSD->bSystemMemory) return true;
    lpSD->bLost = 1;
    if (!lpSD->szFileName[0] || strcmp(lpSD->szFileName, "E") == 0) return true;
    return DDReloadBitmap(lpSD, g_Display.nBpp) != 0;
}

bool RestoreDigitSurfaces(DDSURFACEDATA* lpSurfaces, int nCount)
{
    for (int i = 0; i < nCount; ++i) {
        IDirectDrawSurface7* lpSurface = SurfaceOf(lpSurfaces[i]);
        if (!lpSurface || lpSurface->IsLost() != DDERR_SURFACELOST) continue;
        if (FAILED(lpSurface->Restore())) return false;
        if (lpSurfaces[i].bSystemMemory) continue;
        // The digits are drawn again with their font.
        DDClear(&lpSurfaces[i], 0);
        g_Fonts[i].DrawText(&lpSurfaces[i], 0, 0, "0123456789");
    }
    return true;
}

bool RestoreLostSurfaces()
{
    if (lpDTCon) return true;
    IDirectDrawSurface7* lpPrimary = SurfaceOf(g_PrimarySD);
    if (!lpPrimary) return true;
    bool lost = lpPrimary->IsLost() == DDERR_SURFACELOST;
    if (!DDRestore()) return false;
    if (!lost) return true;
    for (DDSURFACEDATA& sd : g_SystemSurfaces)
        if (!RestoreSurfaceData(&sd)) return false;
    for (cSurfaceVector* lpVector : { &g_vExclusiveSurfaces, &g_vSwordSurfaces, &g_vEffectSurfaces })
        for (DDSURFACEDATA& sd : *lpVector)
            if (!RestoreSurfaceData(&sd)) return false;
    for (cSurfaceList* lpList : { &g_lMessageSurfaces, &g_lPictureSurfaces })
        for (DDSURFACEDATA& sd : *lpList)
            if (!RestoreSurfaceData(&sd)) {
                if (lpList == &g_lMessageSurfaces)
                    WriteECF("if ( !RestoreSurface(Off_Msg) ) Off_Msg[0].bLost = %d", (int)g_lMessageSurfaces.front().bLost);
                return false;
            }
    return RestoreDigitSurfaces(g_DigitSurfaces, GAME_FONT_COUNT);
}

bool LoadGamePalette(int n)
{
    if (lpDTCon || g_Display.nBpp != 8) return true;
    char path[MAX_PATH];
    snprintf(path, sizeof(path), "bmp\\hbt\\hbt%02d.dat", n);
    if (!LoadBlendTable(g_BlendTable, path)) {
        ReportError("%s の読み込みに失敗！", path);
        return false;
    }
    PALETTEENTRY file[256];
    if (!DDLoadPaletteFromFile(file, g_SystemBitmapTable[SYSBMP_PALETTE].szFileName, 0)) {
        WriteEC("DDLoadPaletteFromFile失敗");
        return false;
    }
    memcpy(g_GamePalette, file, sizeof(file));
    if (n < 0 || n >= OPTION_COLOR_COUNT) n = 0;
    if (n < 12) {
        DDRotatePalette(g_GamePalette, 16, 207, n * 16, 0, file);
    } else {
        for (int block = 0; block < 12; ++block)
            memcpy(&g_GamePalette[16 + block * 16], &file[(n - 11) * 16], 16 * sizeof(PALETTEENTRY));
    }
    memcpy(g_Palette, g_GamePalette, sizeof(g_Palette));
    memcpy(g_BasePalette, g_GamePalette, sizeof(g_BasePalette));
    if (g_lpDDPalette) g_lpDDPalette->SetEntries(0, 0, 255, g_GamePalette);
    return true;
}

bool PingPong(int& value, int& bFalling, int step, int low, int high)
{
    int previous = value;
    if (!bFalling) {
        value += step;
        if (value >= high) {
            value = previous;
            bFalling = 1;
        }
        return false;
    }
    value -= step;
    if (value <= low) {
        value = previous;
        bFalling = 0;
        return true;
    }
    return false;
}

void CyclePalette()
{
    if (lpDDCon) {
        static int s_nCalls;
        if (!g_System.m_bColorAnimation || g_Display.nBpp != 8) return;
        if (++s_nCalls % 6 != 0) return;
        for (int group = 208; group < 240; group += 4) {
            PALETTEENTRY first = g_Palette[group];
            for (int i = 0; i < 3; ++i) g_Palette[group + i] = g_Palette[group + i + 1];
            g_Palette[group + 3] = first;
        }
        if (g_lpDDPalette) g_lpDDPalette->SetEntries(0, 208, 32, &g_Palette[208]);
        return;
    }
    if (!lpDTCon) return;
    static int s_nValue[9], s_bFalling[9], s_nPhase;
    int v[9];
    for (int i = 0; i < 9; ++i) v[i] = s_nValue[i];
    bool cycled[9];
    for (int i = 0; i < 9; ++i) cycled[i] = PingPong(s_nValue[i], s_bFalling[i], g_System.m_nEffectSpeed, 0, 255);
    auto argb = [](int r, int g, int b) { return 0xFF000000u | ((DWORD)r << 16) | ((DWORD)g << 8) | (DWORD)b; };
    g_FlashColors[1] = { argb(v[0], v[0], v[0]), 7 };
    g_FlashColors[2] = { argb(v[1], v[1], v[1]), 10 };
    g_FlashColors[3] = { argb(v[2], 0, 0), 7 };
    g_FlashColors[4] = { argb(0, v[3], 0), 7 };
    g_FlashColors[5] = { argb(0, 0, v[4]), 7 };
    g_FlashColors[6] = { argb(v[5], v[5], 0), 7 };
    g_FlashColors[7] = { argb(v[6], 0, v[6] / 4), 7 };
    g_FlashColors[8] = { argb(v[7] / 4, 0, v[7]), 7 };
    static const int phases[4][3] = { { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 }, { 1, 1, 0 } };
    const int* p = phases[s_nPhase];
    g_FlashColors[9] = { argb(p[0] * v[8], p[1] * v[8], p[2] * v[8]), 7 };
    if (cycled[8]) s_nPhase = (s_nPhase + 1) % 4;
}
