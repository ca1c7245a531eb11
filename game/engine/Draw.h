// Drawing between surfaces on either renderer: blits with clipping, rectangle fills, draw
// batches that collect Direct3D copies and draw runs of like copies together, frames, digit rows
// and text from a character sheet.
#pragma once
#include "game/engine/Display.h"

// Copy modes (the last argument of the blits).
enum { DDBLT_OPAQUE = 0, DDBLT_KEYED = 1 };

// A colour for one copy: the draw colour and the colour operation of texture stage 0.
struct DDBLEND {
    D3DCOLOR dwColor;
    DWORD    dwColorOp;
};

int  DDClipRect(DDSURFACEDATA* lpDstSD, int* dx, int* dy, int* dw, int* dh, DDSURFACEDATA* lpSrcSD, int* sx,
                int* sy, int* sw, int* sh);
long DDBltFast(DDSURFACEDATA* lpDstSD, int dx, int dy, int w, int h, DDSURFACEDATA* lpSrcSD, int sx, int sy,
               int nMode);
long DDBlt(DDSURFACEDATA* lpDstSD, int dx, int dy, int dw, int dh, DDSURFACEDATA* lpSrcSD, int sx, int sy, int sw,
           int sh, int nMode);
long DDBltBlend(DDSURFACEDATA* lpDstSD, int dx, int dy, int dw, int dh, DDSURFACEDATA* lpSrcSD, int sx, int sy,
                int sw, int sh, int nMode, DDBLEND blend);
long DDBltFastBlend(DDSURFACEDATA* lpDstSD, int dx, int dy, int w, int h, DDSURFACEDATA* lpSrcSD, int sx, int sy,
                    int nMode, DDBLEND blend);
int  DDBeginScene();
void DDEndScene();
int  DDSetRenderTarget(DDSURFACEDATA* lpSD);
// The device refuses a render target only when it is in trouble, which Wine's never is on its
// own: tests make it refuse the next switch.
void DDRefuseNextRenderTargetForTest();
BOOL DDLock(DDSURFACEDATA* lpSD, DDSURFACEDESC2* lpDesc, BYTE** lplpBits, int nBpp);

// Whether a copy of row nRow of a picture, in the draw colour and operations set now, draws every
// pixel of it wholly opaque, as far as the display knows (a Direct3D picture that the device only
// draws from; false for anything else): what is drawn before such a copy, under it, never shows.
bool DDIsOpaqueRow(DDSURFACEDATA* lpSD, int nRow);

// Rectangle fills: by palette number or by colour value (ARGB on Direct3D, a pixel on DirectDraw).
long DDFillRect(DDSURFACEDATA* lpSD, int x, int y, int nWidth, int nHeight, DWORD dwPalNum);
long DDClear(DDSURFACEDATA* lpSD, DWORD dwPalNum);
long DDFillRectRGB(DDSURFACEDATA* lpSD, int x, int y, int nWidth, int nHeight, DWORD dwColor);
long DDClearRGB(DDSURFACEDATA* lpSD, DWORD dwColor);
DWORD PalNumToRGB(DWORD dwPalNum);

// Draw batches (Direct3D; on DirectDraw copies are drawn at once).
void DDBeginRectBatch();
void DDFlushRectBatch();
void DDBeginBatch(BOOL bSort);
void DDSetBatchKey(DDSURFACEDATA* lpSD);
void DDFlushBatch();

// Frames, numbers and sheet text.
void DDDrawFrame(DDSURFACEDATA* lpSD, int x, int y, int nWidth, int nHeight, int nThickness, DWORD dwPalNum);
void DDDrawFramedImage(DDSURFACEDATA* lpSD, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpImage,
                       int nThickness, DWORD dwPalNum);
void DDDrawNumber(DDSURFACEDATA* lpSD, int x, int y, int nDigitWidth, int nDigitHeight, DDSURFACEDATA* lpSheet,
                  int nSheetX, int nSheetY, int nMode, DWORD dwValue, int nFieldWidth, BOOL bCentre);
void DDDrawFontSheetText(DDSURFACEDATA* lpSD, int x, int y, int nCellWidth, int nCellHeight,
                         DDSURFACEDATA* lpSheet, const char* lpText);
void DDDrawFontSheetTextF(DDSURFACEDATA* lpSD, int x, int y, int nCellWidth, int nCellHeight,
                          DDSURFACEDATA* lpSheet, const char* lpFormat, ...) VORNELDA_PRINTF(7, 8);
