// Screen-effect primitives that copy pieces of an image (wave, split, rotation in depth, burst),
// the sine-timed fades to and from a colour, and the palette blend and rotation.
#include "game/engine/Effects.h"
#include "game/engine/Draw.h"
#include "game/engine/Engine_local.h"
#include <cmath>

namespace {

// Image effects work out where strips, quarters or a narrowed rectangle go and leave the drawing
// to DDBltFast or DDBlt, with the multi-piece ones grouped between DDBeginBatch and DDFlushBatch.
// Fades are polled: DDFadeOut and DDFadeIn pass their stored angle to StepFade, which draws one
// frame through DrawFade, moves the angle and answers TRUE on the closing frame. On an 8-bit
// display DrawFade blends through DDBlendPalette and sets the result on the device palette;
// DDRotatePalette changes just the caller's array.
const double DEGREE = 3.14159265358979323846 / 180.0;

// Fade angles in degrees, one per direction and renderer (0 Direct3D, 1 DirectDraw).
double s_dFadeOut[2] = { 90.0, 90.0 };
// These outlive a call and are shared by all callers, so a fade abandoned half-way is resumed, not
// restarted, by the next call in that direction.
double s_dFadeIn[2] = { 0.0, 0.0 };

// One frame of a fade at angle a: false when the Direct3D scene or target could not be set.
bool DrawFade(double a, PALETTEENTRY* lpTarget, int nFirst, int nLast, BYTE bRed, BYTE bGreen, BYTE bBlue,
              PALETTEENTRY* lpCurrent, bool bCopyScreen)
{
    if (IsDirect3D()) {
        DDSURFACEDATA* lpSD = &BackBuffer;
        DDRedirectBackBuffer(&lpSD);
        // Angle 90 gives alpha 0 and angle 0 gives 255, carried in the vertex colour over black;
        // the stage selects that colour because no texture is bound.
        DWORD alpha = 255 - (DWORD)std::trunc(255 * std::sin(a * DEGREE));
        DDVERTEX v[4];
        MakeQuad(v, -0.5f, -0.5f, lpSD->nWidth - 0.5f, lpSD->nHeight - 0.5f, 0, 0, 0, 0, alpha << 24);
        QuadStage stage = { D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG2, D3DTA_TEXTURE,
                            D3DTA_DIFFUSE, false, 0 };
        int nResult = DrawQuad(lpSD, nullptr, v, stage, nullptr, 0);
        return nResult != QUAD_NOT_DRAWN && nResult != 0;
    }
    int nBpp = g_Display.nBpp;
    // Later frames blend from this untouched copy; taking it again would blend an already faded
    // picture. In 8-bit mode lpCurrent plays that part.
    if (bCopyScreen && nBpp != 8)
        DDBltFast(&g_ScreenCopySD, 0, 0, BackBuffer.nWidth, BackBuffer.nHeight, &BackBuffer, 0, 0, DDBLT_OPAQUE);
    int nWeight = (int)std::trunc(256 * std::sin(a * DEGREE));
    if (nBpp == 8) {
        DDBlendPalette(lpTarget, nFirst, nLast, nWeight, bRed, bGreen, bBlue, lpCurrent);
        if (g_lpDDPalette && nFirst >= 0 && nLast <= 255 && nFirst <= nLast)
            g_lpDDPalette->SetEntries(0, nFirst, nLast - nFirst + 1, &lpTarget[nFirst]);
    } else {
        DDFade_UnPal(&BackBuffer, nWeight, bRed, bGreen, bBlue, &g_ScreenCopySD);
    }
    return true;
}

bool ValidRange(int nFirst, int nLast) { return nFirst >= 0 && nLast <= 255 && nFirst <= nLast; }

// One frame of a fade whose angle a runs from dFrom to dTo: the screen copy is taken on the first
// frame, finish-now jumps to the end; the frame that draws the end re-arms the fade and is TRUE.
BOOL StepFade(double& a, double dFrom, double dTo, PALETTEENTRY* lpTarget, int nFirst, int nLast, BYTE bRed,
              BYTE bGreen, BYTE bBlue, double dStep, PALETTEENTRY* lpCurrent, BOOL bFinishNow)
{
    // Exact comparison works because the angle is set to dFrom itself, and min or max below lands
    // on dTo itself. Fading from 0 to 90 with dStep 40 draws 0, 40, 80 and 90, and the fourth call
    // returns TRUE. dStep must be positive, or the end is reached only through bFinishNow.
    bool bStart = a == dFrom;
    if (bFinishNow) a = dTo;
    // A frame that could not be drawn leaves the angle where it is, so the next call tries it
    // again.
    if (!DrawFade(a, lpTarget, nFirst, nLast, bRed, bGreen, bBlue, lpCurrent, bStart)) return FALSE;
    if (a != dTo) {
        a = dTo > dFrom ? std::min(dTo, a + dStep) : std::max(dTo, a - dStep);
        return FALSE;
    }
    a = dFrom;
    return TRUE;
}

} // namespace

void DDWave(DDSURFACEDATA* lpDstSD, int x, int y, int nWidth, int nHeight, int nFrequency, double dAmplitude,
            int nPhase, int nStrip, DDSURFACEDATA* lpSrcSD, int nSrcX, int nSrcY, int nMode, BOOL bVertical)
{
    int nSize = bVertical ? nWidth : nHeight;
    if (nStrip <= 0 || nSize <= 0) return;
    DDBeginBatch(FALSE);
    double dAngle = nPhase;
    // The strips together span 360 degrees, which nFrequency turns into that many waves. For nSize
    // 100 and nStrip 10 the step is 36, and the first strip already stands one step past nPhase.
    double dStep = (double)nStrip * 360.0 / nSize;
    for (int start = 0; start < nSize; start += nStrip) {
        dAngle += dStep;
        int d = (int)std::trunc(dAmplitude * std::sin(nFrequency * dAngle * DEGREE));
        int n = std::min(nStrip, nSize - start);
        if (bVertical)
            DDBltFast(lpDstSD, x + start, y + d, n, nHeight, lpSrcSD, nSrcX + start, nSrcY, nMode);
        else
            DDBltFast(lpDstSD, x + d, y + start, nWidth, n, lpSrcSD, nSrcX, nSrcY + start, nMode);
    }
    DDFlushBatch();
}

void DDSplit(DDSURFACEDATA* lpDstSD, int x, int y, int nWidth, int nHeight, int nStrip, int nShift,
             DDSURFACEDATA* lpSrcSD, int nSrcX, int nSrcY, int nMode, BOOL bVertical)
{
    if (nStrip == 0) {
        DDBltFast(lpDstSD, x, y, nWidth, nHeight, lpSrcSD, nSrcX, nSrcY, nMode);
        return;
    }
    if (nStrip < 0) return;
    DDBeginBatch(FALSE);
    // Whole strips only: 100 rows with nStrip 30 give three, and the last 10 rows are not drawn.
    int n = (bVertical ? nWidth : nHeight) / nStrip;
    for (int k = 0; k < n; ++k) {
        int offset = k * nStrip;
        int shift = (k % 2) ? -nShift : nShift;
        if (bVertical)
            DDBltFast(lpDstSD, x + offset, y + shift, nStrip, nHeight, lpSrcSD, nSrcX + offset, nSrcY, nMode);
        else
            DDBltFast(lpDstSD, x + shift, y + offset, nWidth, nStrip, lpSrcSD, nSrcX, nSrcY + offset, nMode);
    }
    DDFlushBatch();
}

void DDRotateDepth(DDSURFACEDATA* lpDstSD, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpFrontSD,
                   int nFrontX, int nFrontY, DDSURFACEDATA* lpBackSD, int nBackX, int nBackY, int nSrcWidth,
                   int nSrcHeight, int nMode, int nStep, int nAxis)
{
    if (nAxis != 0 && nAxis != 1) return;
    int nSize = nAxis == 0 ? nWidth : nHeight;
    int u = nSize / 2;
    if (u < 1 || nStep < 0) return;
    // A triangle wave 0 .. u - 1 .. 0; the far half of each turn shows the back image.
    int v = (nStep / u) % 2 == 0 ? nStep % u : u - nStep % u - 1;
    // With nSize 8, u is 4: steps 0 to 7 give v 0, 1, 2, 3, 3, 2, 1, 0, and the back image shows
    // from step 4 to 11. As v stays below u, the drawn size never falls under 2.
    bool bBack = ((nStep + u) / nSize) % 2 == 1;
    DDSURFACEDATA* lpImage = bBack ? lpBackSD : lpFrontSD;
    int sx = bBack ? nBackX : nFrontX, sy = bBack ? nBackY : nFrontY;
    if (nAxis == 0)
        DDBlt(lpDstSD, x + v, y, nWidth - 2 * v, nHeight, lpImage, sx, sy, nSrcWidth, nSrcHeight, nMode);
    else
        DDBlt(lpDstSD, x, y + v, nWidth, nHeight - 2 * v, lpImage, sx, sy, nSrcWidth, nSrcHeight, nMode);
}

void DDBurst(DDSURFACEDATA* lpDstSD, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpSrcSD, int nSrcX,
             int nSrcY, int nDistance, int nMode)
{
    int hw = nWidth / 2, hh = nHeight / 2;
    DDBeginBatch(FALSE);
    DDBltFast(lpDstSD, x - nDistance, y - nDistance, hw, hh, lpSrcSD, nSrcX, nSrcY, nMode);
    DDBltFast(lpDstSD, x + hw + nDistance, y - nDistance, hw, hh, lpSrcSD, nSrcX + hw, nSrcY, nMode);
    DDBltFast(lpDstSD, x - nDistance, y + hh + nDistance, hw, hh, lpSrcSD, nSrcX, nSrcY + hh, nMode);
    DDBltFast(lpDstSD, x + hw + nDistance, y + hh + nDistance, hw, hh, lpSrcSD, nSrcX + hw, nSrcY + hh, nMode);
    DDFlushBatch();
}

BOOL DDFadeOut(PALETTEENTRY* lpTarget, int nFirst, int nLast, BYTE bRed, BYTE bGreen, BYTE bBlue, double dStep,
               PALETTEENTRY* lpCurrent, BOOL bFinishNow)
{
    return StepFade(s_dFadeOut[IsDirect3D() ? 0 : 1], 90.0, 0.0, lpTarget, nFirst, nLast, bRed, bGreen, bBlue, dStep,
                    lpCurrent, bFinishNow);
}

BOOL DDFadeIn(PALETTEENTRY* lpTarget, int nFirst, int nLast, BYTE bRed, BYTE bGreen, BYTE bBlue, double dStep,
              PALETTEENTRY* lpCurrent, BOOL bFinishNow)
{
    return StepFade(s_dFadeIn[IsDirect3D() ? 0 : 1], 0.0, 90.0, lpTarget, nFirst, nLast, bRed, bGreen, bBlue, dStep,
                    lpCurrent, bFinishNow);
}

void DDBlendPalette(PALETTEENTRY* lpTarget, int nFirst, int nLast, int nWeight, BYTE bRed, BYTE bGreen, BYTE bBlue,
                    const PALETTEENTRY* lpSource)
{
    if (!ValidRange(nFirst, nLast)) return;
    for (int i = nFirst; i <= nLast; ++i) {
        const PALETTEENTRY& src = lpSource[i];
        // Weight 256 returns the source exactly and 0 the colour; with weight 128, red 0 and
        // source 200 give 25600 >> 8 = 100.
        lpTarget[i].peRed = (BYTE)((bRed * (256 - nWeight) + nWeight * src.peRed) >> 8);
        lpTarget[i].peGreen = (BYTE)((bGreen * (256 - nWeight) + nWeight * src.peGreen) >> 8);
        lpTarget[i].peBlue = (BYTE)((bBlue * (256 - nWeight) + nWeight * src.peBlue) >> 8);
        lpTarget[i].peFlags = PC_RESERVED;
    }
}

void DDRotatePalette(PALETTEENTRY* lpTarget, int nFirst, int nLast, int nShift, int nDirection,
                     const PALETTEENTRY* lpSource)
{
    // All 256 entries are copied even when the range or direction is then refused, so lpTarget
    // ends up complete either way.
    if (lpTarget != lpSource) memmove(lpTarget, lpSource, 256 * sizeof(PALETTEENTRY));
    if (!ValidRange(nFirst, nLast) || (nDirection != 0 && nDirection != 1)) return;
    int n = nLast - nFirst + 1;
    nShift %= n;
    if (nShift <= 0) return;
    PALETTEENTRY range[256];
    // Read from a copy, since writing in place would overwrite entries still to be moved. A B C D
    // shifted by 1 becomes D A B C for direction 0 and B C D A for direction 1.
    memcpy(range, lpTarget + nFirst, n * sizeof(PALETTEENTRY));
    for (int i = 0; i < n; ++i) {
        if (nDirection == 0) lpTarget[nFirst + (i + nShift) % n] = range[i];
        else lpTarget[nFirst + i] = range[(i + nShift) % n];
    }
}
