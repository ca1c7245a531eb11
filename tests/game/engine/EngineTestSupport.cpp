/*
 * Opens a display on either renderer with a known palette and key colour, reads and writes its
 * surfaces, builds bitmap files in memory and drives the clock that the engine's waits ask. The
 * pixel helpers learn the running renderer from lpDTCon, so they need an open display. The bitmap
 * writers collect pixels from a callback, top row first, and turn the rows over while encoding.
 * The clock keeps its time and counters in file-level variables, so one TestWaitClock at a time
 * may exist.
 */
#include "tests/game/engine/EngineTestSupport.h"
#include "game/engine/DisplayWait.h"
#include "game/engine/Font.h"
#include "game/engine/PixelLoops.h"
#include "core/Report.h"
#include "tests/support/ByteWriter.h"
#include <algorithm>

std::string RendererName(Renderer renderer) { return renderer == Renderer::Direct3D ? "Direct3D" : "DirectDraw"; }

std::vector<PALETTEENTRY> TestPalette()
{
    std::vector<PALETTEENTRY> palette(256);
    const DWORD colours[] = { KEY_RGB, RED_RGB, GREEN_RGB, BLUE_RGB, WHITE_RGB, GREY_RGB, BLACK_RGB };
    for (int i = 0; i < 256; ++i) {
        // Entries from 7 on get a colour computed from their index: entry 100 is red 100, green
        // 155, blue 50, or 0x649B32.
        DWORD rgb = i < 7 ? colours[i] : (DWORD)((i << 16) | ((255 - i) << 8) | (i / 2));
        palette[i] = { (BYTE)(rgb >> 16), (BYTE)(rgb >> 8), (BYTE)rgb, PC_RESERVED };
    }
    return palette;
}

HWND CreateTestWindow(Renderer renderer)
{
    // One window per renderer for the whole run: Wine takes seconds to destroy a window a display
    // has used, and once Direct3D has drawn on a window DirectDraw's copies to it take many times
    // as long. The renderer's window is shown, the other one hidden.
    static HWND s_hWnd[2];
    int own = renderer == Renderer::Direct3D ? 0 : 1;
    if (!s_hWnd[own]) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "EngineTestWindow";
        RegisterClassA(&wc);
        s_hWnd[own] = CreateWindowExA(0, "EngineTestWindow", "engine test", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr,
                                      GetModuleHandleA(nullptr), nullptr);
    }
    if (s_hWnd[1 - own]) ShowWindow(s_hWnd[1 - own], SW_HIDE);
    ShowWindow(s_hWnd[own], SW_SHOW);
    return s_hWnd[own];
}

TestDisplay::TestDisplay(Renderer renderer, DDSURFACEDATA* lpSystemSurfaces, const DDBITMAPDATA* lpBitmapTable,
                         int nCount)
{
    // m_Folder is a member and so is constructed before this body runs; the relative report path
    // depends on that.
    CreateReport("Report_Game.txt");
    DDKeepDiagnostics();
    m_hWnd = CreateTestWindow(renderer);
    std::vector<PALETTEENTRY> palette = TestPalette();
    memcpy(g_Palette, palette.data(), sizeof(g_Palette));
    memcpy(g_BasePalette, palette.data(), sizeof(g_BasePalette));
    m_bOpened = DDInit(renderer == Renderer::Direct3D, m_hWnd, 640, 480, 32, FALSE, 1, 1, 60, FALSE, lpSystemSurfaces,
                       lpBitmapTable, nCount, 0) != FALSE;
    // Opened() stays false here and the key colour is left unset. The destructor still runs and
    // calls DDUnInit.
    if (!m_bOpened) return;
    DDSetTransmit(0xFF, 0x00, 0xFF);
    if (lpDTCon) lpDTCon->rgbTrueColorKey = { 0xFF, 0x00, 0xFF };
    if (lpDDCon) lpDDCon->rgbTrueColorKey = { 0xFF, 0x00, 0xFF };
}

TestDisplay::~TestDisplay()
{
    DDUnInit();
    // Whatever a failing test left behind must not reach the next one.
    g_SurfaceList.clear();
    GetFontList().clear();
    g_dwColorKey = 0;
}

std::string TestDisplay::Report() const
{
    std::string text = ReadFileText("Report_Game.txt");
    // With the carriage returns gone, tests can search for text that spans lines using a plain \n.
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

DWORD ReadPixel(DDSURFACEDATA* lpSD, int x, int y)
{
    cSurfaceLock lock;
    // A failed lock and a point outside the surface both give 0xDEADBEEF, which ReadRGB cuts to
    // 0xADBEEF. It differs from the test palette's named colours, so a comparison with one of them
    // fails.
    if (!lock.Lock(lpSD)) return 0xDEADBEEF;
    PixelSurface ps = PixelSurfaceOf(lock);
    if (!ps.Inside(x, y)) return 0xDEADBEEF;
    // A 16-bit pixel comes back in the surface's own format, not converted to 0xRRGGBB.
    if (lock.m_nBitCount == 16) return *ps.P16(x, y);
    DWORD p = *ps.P32(x, y);
    // The top byte counts as alpha only on Direct3D surfaces other than the back buffer; elsewhere
    // it is cleared so that comparisons with plain colours hold.
    return lpDTCon && lock.m_lpSD != &BackBuffer ? p : (p & 0xFFFFFF);
}

DWORD ReadRGB(DDSURFACEDATA* lpSD, int x, int y) { return ReadPixel(lpSD, x, y) & 0xFFFFFF; }

// Stores the callback's values unchanged through 32-bit pointers, so the surface must have 32 bits
// per pixel and the callback must supply the alpha itself, for example with Opaque. A failed lock
// leaves the surface as it was.
void PaintSurface(DDSURFACEDATA* lpSD, const std::function<DWORD(int x, int y)>& colour)
{
    cSurfaceLock lock;
    if (!lock.Lock(lpSD)) return;
    PixelSurface ps = PixelSurfaceOf(lock);
    for (int y = 0; y < ps.nHeight; ++y)
        for (int x = 0; x < ps.nWidth; ++x) *ps.P32(x, y) = colour(x, y);
}

DWORD Opaque(DWORD rgb) { return lpDTCon ? 0xFF000000 | rgb : rgb; }

namespace {

ByteWriter BitmapHeaders(int nWidth, int nHeight, int nBitCount, int nColors, size_t nPixelBytes)
{
    ByteWriter w;
    // Pixel data starts after the 14-byte file header, the 40-byte info header and four bytes per
    // palette entry: 1078 for 256 colours, 54 for none.
    uint32_t offBits = 14 + 40 + nColors * 4;
    w.U8('B').U8('M').U32((uint32_t)(offBits + nPixelBytes)).U32(0).U32(offBits);
    // The height is written as a positive number, which in a bitmap means bottom row first; the
    // row loops of both encoders rely on it. The U8 pairs are 16-bit fields, low byte first.
    w.U32(40).S32(nWidth).S32(nHeight).U8(1).U8(0).U8((uint8_t)nBitCount).U8(0);
    w.U32(0).U32((uint32_t)nPixelBytes).S32(2835).S32(2835).U32(nColors).U32(0);
    return w;
}

} // namespace

std::vector<uint8_t> Bitmap8Bytes(int nWidth, int nHeight, const std::vector<PALETTEENTRY>& palette,
                                  const std::vector<BYTE>& pixels)
{
    // Bitmap rows are padded to a multiple of four bytes: a width of 5 gives (5 + 3) & ~3 = 8, so
    // three zero bytes follow each row.
    int stride = (nWidth + 3) & ~3;
    ByteWriter w = BitmapHeaders(nWidth, nHeight, 8, (int)palette.size(), (size_t)stride * nHeight);
    for (const PALETTEENTRY& pe : palette) w.U8(pe.peBlue).U8(pe.peGreen).U8(pe.peRed).U8(0);
    for (int y = nHeight - 1; y >= 0; --y) {
        for (int x = 0; x < stride; ++x) w.U8(x < nWidth ? pixels[(size_t)y * nWidth + x] : 0);
    }
    return w.Bytes();
}

std::vector<uint8_t> Bitmap24Bytes(int nWidth, int nHeight, const std::vector<DWORD>& pixels)
{
    // Three bytes per pixel, then the same rounding: a width of 5 needs 15 bytes and gets 16.
    int stride = (nWidth * 3 + 3) & ~3;
    ByteWriter w = BitmapHeaders(nWidth, nHeight, 24, 0, (size_t)stride * nHeight);
    for (int y = nHeight - 1; y >= 0; --y) {
        for (int x = 0; x < nWidth; ++x) {
            DWORD rgb = pixels[(size_t)y * nWidth + x];
            w.U8((uint8_t)rgb).U8((uint8_t)(rgb >> 8)).U8((uint8_t)(rgb >> 16));
        }
        for (int pad = nWidth * 3; pad < stride; ++pad) w.U8(0);
    }
    return w.Bytes();
}

bool SaveBytes(const char* lpPath, const std::vector<uint8_t>& bytes)
{
    ByteWriter w;
    w.Append(bytes);
    return w.SaveTo(lpPath);
}

bool WriteBitmap24(const char* lpPath, int nWidth, int nHeight, const std::function<DWORD(int x, int y)>& colour)
{
    std::vector<DWORD> pixels((size_t)nWidth * nHeight);
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth; ++x) pixels[(size_t)y * nWidth + x] = colour(x, y);
    return SaveBytes(lpPath, Bitmap24Bytes(nWidth, nHeight, pixels));
}

bool WriteBitmap8(const char* lpPath, int nWidth, int nHeight, const std::function<BYTE(int x, int y)>& index)
{
    std::vector<BYTE> pixels((size_t)nWidth * nHeight);
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth; ++x) pixels[(size_t)y * nWidth + x] = index(x, y);
    // The file carries the test palette, so an index of 1 from the callback means red.
    return SaveBytes(lpPath, Bitmap8Bytes(nWidth, nHeight, TestPalette(), pixels));
}

namespace {

// A run of more asks than this without a rest is a spin.
const int ASKS_WITHOUT_REST = 16;
DWORD s_dwTestNow = 1000000;
int   s_nAsks, s_nAllAsks, s_nRests, s_nSpins;     // s_nAsks: since the last rest

DWORD AskTestClock()
{
    ++s_nAllAsks;
    // The 17th ask in a row counts as one spin and starts a new run, so a loop that only asks
    // gains a millisecond every 17 asks.
    if (++s_nAsks > ASKS_WITHOUT_REST) {
        ++s_nSpins;
        ++s_dwTestNow;
        s_nAsks = 0;
    }
    return s_dwTestNow;
}

void RestOnTestClock(DWORD dwMs)
{
    s_nAsks = 0;
    if (dwMs == 0) {
        ++s_nSpins;
        ++s_dwTestNow;
        return;
    }
    ++s_nRests;
    s_dwTestNow += dwMs;
}

const DDWAITCLOCK TEST_CLOCK = { AskTestClock, RestOnTestClock };

} // namespace

TestWaitClock::TestWaitClock()
{
    s_nAsks = s_nAllAsks = s_nRests = s_nSpins = 0;
    // Jumps 100 seconds ahead, so that short waits timed from an earlier test's clock are long
    // over.
    s_dwTestNow += 100000;
    DDSetWaitClock(&TEST_CLOCK);
}

TestWaitClock::~TestWaitClock() { DDSetWaitClock(nullptr); }
DWORD TestWaitClock::Now() const { return s_dwTestNow; }
void TestWaitClock::Advance(DWORD dwMs)
{
    // Time moved by the test ends the run of asks but is not counted as a rest.
    s_nAsks = 0;
    s_dwTestNow += dwMs;
}
int TestWaitClock::Asks() const { return s_nAllAsks; }
int TestWaitClock::Rests() const { return s_nRests; }
int TestWaitClock::Spins() const { return s_nSpins; }
