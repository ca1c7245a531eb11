// Screen and character effects: primitives that copy pieces of an image (wave, split, depth
// rotation, burst), the fades and palette operations, and the pixel routines that read and write
// locked pixels (blur, mosaic, colour change, translucency, lens, circle, rotation, palette
// emulation). Every routine takes the destination first.
#pragma once
#include "game/engine/Display.h"

// Copies of pieces of an image.
void DDWave(DDSURFACEDATA* lpDstSD, int x, int y, int nWidth, int nHeight, int nFrequency, double dAmplitude,
            int nPhase, int nStrip, DDSURFACEDATA* lpSrcSD, int nSrcX, int nSrcY, int nMode, BOOL bVertical);
void DDSplit(DDSURFACEDATA* lpDstSD, int x, int y, int nWidth, int nHeight, int nStrip, int nShift,
             DDSURFACEDATA* lpSrcSD, int nSrcX, int nSrcY, int nMode, BOOL bVertical);
void DDRotateDepth(DDSURFACEDATA* lpDstSD, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpFrontSD,
                   int nFrontX, int nFrontY, DDSURFACEDATA* lpBackSD, int nBackX, int nBackY, int nSrcWidth,
                   int nSrcHeight, int nMode, int nStep, int nAxis);
void DDBurst(DDSURFACEDATA* lpDstSD, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpSrcSD, int nSrcX,
             int nSrcY, int nDistance, int nMode);

// Fades: one frame per call, TRUE on the call that draws the end state.
BOOL DDFadeOut(PALETTEENTRY* lpTarget, int nFirst, int nLast, BYTE bRed, BYTE bGreen, BYTE bBlue, double dStep,
               PALETTEENTRY* lpCurrent, BOOL bFinishNow);
BOOL DDFadeIn(PALETTEENTRY* lpTarget, int nFirst, int nLast, BYTE bRed, BYTE bGreen, BYTE bBlue, double dStep,
              PALETTEENTRY* lpCurrent, BOOL bFinishNow);
void DDBlendPalette(PALETTEENTRY* lpTarget, int nFirst, int nLast, int nWeight, BYTE bRed, BYTE bGreen, BYTE bBlue,
                    const PALETTEENTRY* lpSource);
void DDRotatePalette(PALETTEENTRY* lpTarget, int nFirst, int nLast, int nShift, int nDirection,
                     const PALETTEENTRY* lpSource);

// Pixel routines: true when done or when there was nothing to do, false when a lock failed.
bool DDBlur(DDSURFACEDATA* lpDstSD, int x, int y, int nWidth, int nHeight, int nRadiusX, int nRadiusY,
            DDSURFACEDATA* lpSrcSD, int nSrcX, int nSrcY, int bTransparent);
bool DDMosaic(DDSURFACEDATA* lpDstSD, int x, int y, int nWidth, int nHeight, int nCellSize, DDSURFACEDATA* lpSrcSD,
              int nSrcX, int nSrcY, int bTransparent);
bool DDColorChange(DDSURFACEDATA* lpDstSD, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpSrcSD, int nSrcX,
                   int nSrcY, int bTransparent, const PALETTEENTRY* pPalette, const BYTE* pBlendTable, int nColor,
                   int nLevel);
int  DDChangeColor(DDSURFACEDATA* lpDstSD, int x, int y, int nWidth, int nHeight, int nAlpha, BYTE bRed, BYTE bGreen,
                   BYTE bBlue);
int  DDChangeColor(DDSURFACEDATA* lpDstSD, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpSrcSD, int nAlpha,
                   BYTE bRed, BYTE bGreen, BYTE bBlue);
// The stage's screen tint over the whole BackBuffer (Direct3D): the colour at alpha 255 - nAlpha.
// While drawing goes to VirBackBuffer the colour is first filled into lpColorSD (a render-target
// texture at least the screen's size) and drawn translucently from there.
int  DDTintScreen(DDSURFACEDATA* lpColorSD, int nAlpha, BYTE bRed, BYTE bGreen, BYTE bBlue);
bool DDTranslucent(DDSURFACEDATA* lpDstSD, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpSrcSD, int nSrcX,
                   int nSrcY, int bTransparent, const BYTE* pBlendTable, int nLevel);
bool DDHalfTranslucent(DDSURFACEDATA* lpDstSD, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpSrcSD,
                       int nSrcX, int nSrcY, int bTransparent, const BYTE* pBlendTable);
bool DDLens(DDSURFACEDATA* lpDstSD, int nCenterX, int nCenterY, int nRadius, int nDepth, DDSURFACEDATA* lpSrcSD,
            int nSrcCenterX, int nSrcCenterY, int bTransparent, int bClearOutside);
// The lens of one frame of a picture: the source is the frame (nSrcX, nSrcY, nSrcWidth x
// nSrcHeight) alone, nothing around it, and its centre lies at (nSrcCenterX, nSrcCenterY) of the
// frame: the picture of DDLens from a copy of the frame into a cleared work surface.
bool DDLensOfFrame(DDSURFACEDATA* lpDstSD, int nCenterX, int nCenterY, int nRadius, int nDepth,
                   DDSURFACEDATA* lpSrcSD, int nSrcX, int nSrcY, int nSrcWidth, int nSrcHeight, int nSrcCenterX,
                   int nSrcCenterY, int bTransparent);
bool DDCircle(DDSURFACEDATA* lpDstSD, int nCenterX, int nCenterY, int nHalfWidth, int nHalfHeight, int nRadius,
              int nStep, DDSURFACEDATA* lpSrcSD, int nSrcCenterX, int nSrcCenterY, int bTransparent);
bool DDRotate(DDSURFACEDATA* lpDstSD, int nCenterX, int nCenterY, int nWidth, int nHeight, int nPivotX, int nPivotY,
              int nAngle, DDSURFACEDATA* lpSrcSD, int nSrcX, int nSrcY, int bTransparent);

// The stage's screen effects on the screen's own pixels: the screen (VirBackBuffer while drawing
// goes there) is read once into a copy in memory, filled with the palette colour and drawn from
// the copy under the same lock, as DDMosaic, DDLens (centred on the same point of the copy) and
// DDRotate (the whole screen about its centre) draw it from a copy of the screen in a work
// surface. False when the screen cannot be locked.
bool DDScreenMosaic(int nCellSize, DWORD dwFillPalNum);
bool DDScreenLens(int nCenterX, int nCenterY, int nRadius, int nDepth, DWORD dwFillPalNum);
bool DDScreenRotate(int nAngle, DWORD dwFillPalNum);

// Palette emulation in 16 and 32 bits.
int DDSetPalette_UnPal(PALETTEENTRY* pPalette, DDSURFACEDATA* lpSD);
int DDFade_UnPal(DDSURFACEDATA* lpDstSD, int nLevel, BYTE bRed, BYTE bGreen, BYTE bBlue, DDSURFACEDATA* lpSrcSD);
