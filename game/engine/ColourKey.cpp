// The colour key (from the top-left pixel of the palette bitmap or from a fixed colour) and the
// 256-entry palette read from the palette bitmap.
#include "game/engine/Effects.h"
#include "game/engine/Engine_local.h"
#include "game/engine/PixelLoops.h"
#include "core/Report.h"

namespace {

// A system-memory surface of the file in the display's format, for reading its pixels.
bool CreateReadSurface(DDSURFACEDATA* lpSD, const char* lpFile)
{
    int nResult = DDCreateSurfaceFromFile(lpSD, lpFile, 0, g_Display.nBpp, 1, DTMEMORYTYPE_SYSTEM, nullptr, 0, 0, 0, FALSE);
    return DDSurfaceResult(nResult) != FALSE;
}

} // namespace

int DDSetTransmit(const char* lpFile)
{
    // Zeroed first because it is released on every path, including the one where creation failed.
    DDSURFACEDATA temp = {};
    if (!CreateReadSurface(&temp, lpFile)) {
        WriteECF("%s 作成失敗！", lpFile);
        DDReleaseSurface(&temp);
        return 0;
    }
    int nResult = 1;
    {
        // The inner block ends the lock's life before the surface is released.
        cSurfaceLock lock;
        if (!lock.Lock(&temp)) {
            WriteECF("Lock 失敗！");
            nResult = 0;
        } else if (g_Display.nBpp == 8) {
            // In 8 bits the key is the palette index of the top-left pixel, not a colour.
            g_dwColorKey = *lock.m_pBits;
        } else if (g_Display.nBpp == 16) {
            WORD p = *(WORD*)lock.m_pBits;
            g_dwColorKey = p;
            if (IsDirect3D()) {
                cLoadedBitmap bmp;
                if (!bmp.Load(lpFile)) {
                    nResult = 0;
                } else {
                    RGBQUAD table[256];
                    // The full-precision key colour comes from entry 0 of the file's table,
                    // whichever index the top-left pixel has. The file is loaded again because the
                    // 16-bit surface no longer holds that table.
                    if (bmp.BitCount() == 8 && bmp.ReadColorTable(table, 256) > 0)
                        lpDTCon->rgbTrueColorKey = { table[0].rgbBlue, table[0].rgbGreen, table[0].rgbRed };
                    const DDCOLORMASKS& s = g_SurfaceMasks;
                    // The channels are passed in surface units, so a full red arrives as 31 with a
                    // 5-bit mask. At this depth the call leaves g_dwColorKey alone, and the raw
                    // pixel stored above stays the key.
                    DDSetTransmit((BYTE)Channel(p, s.dwShiftR, s.dwMaxR), (BYTE)Channel(p, s.dwShiftG, s.dwMaxG),
                                  (BYTE)Channel(p, s.dwShiftB, s.dwMaxB));
                    WriteECF("SetTrans(filename) lpDTCon->wTransmit_16 = (%x)", lpDTCon->wTransmit_16);
                }
            }
        } else if (g_Display.nBpp == 32) {
            DWORD p = *(DWORD*)lock.m_pBits;
            if (IsDirect3D()) DDSetTransmit((BYTE)(p >> 16), (BYTE)(p >> 8), (BYTE)p);
            else g_dwColorKey = p;
        }
    }
    DDReleaseSurface(&temp);
    return nResult;
}

void DDSetTransmit(BYTE cbRed, BYTE cbGreen, BYTE cbBlue)
{
    int nBpp = g_Display.nBpp;
    if (IsDirect3D()) {
        lpDTCon->rgbTransmit = { cbBlue, cbGreen, cbRed };
        WriteECF("SetTrans lpDTCon->rgbTransmit.rgbtRed = %d,lpDTCon->rgbTransmit.rgbtGreen = %d,lpDTCon->rgbTransmit.rgbtBlue = %d",
                 cbRed, cbGreen, cbBlue);
        if (nBpp == 16 || nBpp == 32) {
            // Under Direct3D a transparent pixel is all zero, whatever the key colour; the colour
            // itself is kept with full alpha in dwOpaqueKey. In 32 bits g_dwColorKey becomes 0 as
            // well.
            lpDTCon->dwTransmit = 0;
            lpDTCon->dwOpaqueKey = 0xFF000000 | (cbRed << 16) | (cbGreen << 8) | cbBlue;
            lpDTCon->wTransmit_16 = 0;
            if (nBpp == 32) g_dwColorKey = lpDTCon->dwTransmit;
        }
        return;
    }
    const DDCOLORMASKS& s = g_SurfaceMasks;
    if (nBpp == 16) {
        // Scaling rounds down, so nearby colours share a key: red 200 with a maximum of 31 is
        // stored as 24. The message below scales it back and shows 197.
        g_dwColorKey = (WORD)(((cbGreen * s.dwMaxG / 255) << s.dwShiftG) | ((cbBlue * s.dwMaxB / 255) << s.dwShiftB) |
                              ((cbRed * s.dwMaxR / 255) << s.dwShiftR));
        WriteECF("※16bit色で　DDSetTransmit(BYTE cbRed,BYTE cbGreen,BYTE cbBlue)　は未対応！");
        auto back = [&](DWORD shift, DWORD max) { return max ? (int)(Channel(g_dwColorKey, shift, max) * 255 / max) : 0; };
        ErrorBoxECF("Tr %lu RGB32(%d,%d,%d) -> RGB16(%d,%d,%d)", (unsigned long)g_dwColorKey, cbRed, cbGreen, cbBlue,
                    back(s.dwShiftR, s.dwMaxR), back(s.dwShiftG, s.dwMaxG), back(s.dwShiftB, s.dwMaxB));
    } else if (nBpp == 32) {
        g_dwColorKey = (cbRed << 16) | (cbGreen << 8) | cbBlue;
    }
}

BOOL DDLoadPaletteFromFile(PALETTEENTRY* lpPalette, const char* lpFile, int)
{
    int nBpp = g_Display.nBpp;
    {
        cLoadedBitmap bmp;
        if (!bmp.Load(lpFile)) return FALSE;
        RGBQUAD table[256] = {};
        // The table is read when both display and bitmap are 8-bit; otherwise n is 0 and the loop
        // leaves lpPalette untouched.
        int n = nBpp == 8 && bmp.BitCount() == 8 ? bmp.ReadColorTable(table, 256) : 0;
        for (int i = 0; i < n; ++i) {
            // The first and last ten entries are the places Windows keeps for its static colours,
            // so they are flagged apart from the 236 between them.
            BYTE flags = (i < 10 || i >= 246) ? PC_EXPLICIT : PC_RESERVED;
            lpPalette[i] = { table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, flags };
        }
    }
    if (nBpp == 8) {
        if (IsDirectDraw() && g_lpDDPalette) g_lpDDPalette->SetEntries(0, 0, 256, lpPalette);
        return TRUE;
    }
    DDSURFACEDATA temp = {};
    // At other depths the palette is taken from the pixels of a surface made from the file. TRUE
    // is returned even if that surface could not be made.
    if (CreateReadSurface(&temp, lpFile)) DDSetPalette_UnPal(lpPalette, &temp);
    DDReleaseSurface(&temp);
    return TRUE;
}
