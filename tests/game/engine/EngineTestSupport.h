// Support for the engine tests: a display opened in a test window on either renderer, pixels read
// and written through surface locks, and bitmap files written byte by byte.
#pragma once
#include "game/engine/Display.h"
#include "game/engine/Draw.h"
#include "tests/support/TestFolder.h"
#include <functional>
#include <string>
#include <vector>

enum class Renderer { Direct3D, DirectDraw };
std::string RendererName(Renderer renderer);

// Colours of the test palette, 0xRRGGBB.
const DWORD KEY_RGB = 0xFF00FF;    // entry 0: the transparent colour
const DWORD RED_RGB = 0xFF0000;    // entry 1
const DWORD GREEN_RGB = 0x00FF00;  // entry 2
const DWORD BLUE_RGB = 0x0000FF;   // entry 3
const DWORD WHITE_RGB = 0xFFFFFF;  // entry 4
const DWORD GREY_RGB = 0x808080;   // entry 5
const DWORD BLACK_RGB = 0x000000;  // entry 6
std::vector<PALETTEENTRY> TestPalette();

// A 640 x 480 window with the display opened on it (window mode, 32 bits per pixel), the test
// palette and the key colour set, and a report log in a fresh test folder. Closed on destruction.
class TestDisplay {
public:
    explicit TestDisplay(Renderer renderer, DDSURFACEDATA* lpSystemSurfaces = nullptr,
                         const DDBITMAPDATA* lpBitmapTable = nullptr, int nCount = 0);
    ~TestDisplay();
    bool Opened() const { return m_bOpened; }
    HWND Window() const { return m_hWnd; }
    std::string Report() const;

private:
    TestFolder m_Folder;
    HWND       m_hWnd = nullptr;
    bool       m_bOpened = false;
};

// The clock of the game's waits (DDSetWaitClock), moved by the test alone, while it exists: a rest
// moves it by its milliseconds. A wait that asks the clock again and again without resting, or
// rests 0 ms, spins: each such spin is counted and moves the clock by a millisecond, so that the
// wait still ends. The clock goes on from where the last one stood, so that the game's frame
// limiter never sees it go back.
class TestWaitClock {
public:
    TestWaitClock();
    ~TestWaitClock();
    TestWaitClock(const TestWaitClock&) = delete;
    TestWaitClock& operator=(const TestWaitClock&) = delete;
    DWORD Now() const;
    void  Advance(DWORD dwMs);
    int   Asks() const;                 // of the time
    int   Rests() const;                // of a millisecond or more
    int   Spins() const;
};

// The test window of the renderer (one for the whole run), shown.
HWND CreateTestWindow(Renderer renderer = Renderer::DirectDraw);

// Pixels through a lock: 0xAARRGGBB on Direct3D textures, 0x00RRGGBB elsewhere.
DWORD ReadPixel(DDSURFACEDATA* lpSD, int x, int y);
DWORD ReadRGB(DDSURFACEDATA* lpSD, int x, int y);   // without the alpha byte
void PaintSurface(DDSURFACEDATA* lpSD, const std::function<DWORD(int x, int y)>& colour);
// An opaque pixel of the running renderer for 0xRRGGBB.
DWORD Opaque(DWORD rgb);

// Bitmap files: 8-bit with a palette (pixels are indices) or 24-bit (pixels are 0xRRGGBB), rows
// top to bottom.
std::vector<uint8_t> Bitmap8Bytes(int nWidth, int nHeight, const std::vector<PALETTEENTRY>& palette,
                                  const std::vector<BYTE>& pixels);
std::vector<uint8_t> Bitmap24Bytes(int nWidth, int nHeight, const std::vector<DWORD>& pixels);
bool SaveBytes(const char* lpPath, const std::vector<uint8_t>& bytes);
// A bitmap of nWidth x nHeight whose pixel colours come from a function.
bool WriteBitmap24(const char* lpPath, int nWidth, int nHeight, const std::function<DWORD(int x, int y)>& colour);
bool WriteBitmap8(const char* lpPath, int nWidth, int nHeight, const std::function<BYTE(int x, int y)>& index);
