// The editor's drawing surfaces: cDibSurface is a device-independent bitmap in a memory device
// context, with an optional second (mask) bitmap for transparent drawing. Project bitmaps (8-bit
// ones sharing the project palette, 24-bit and 32-bit ones) load into surfaces with the
// transparent colour turned into the mask, optionally with every cell mirrored. One program-wide
// DIB palette of 256 colours serves every 8-bit surface.
#pragma once
#include <windows.h>
#include <cstdint>
#include <cstdio>

// Program-wide DIB palette state; the editor fills it from its palette bitmap at start-up.
struct DibPaletteState {
    uint8_t cKey8[4];           // transparent colour of 8-bit surfaces: blue, green, red, unused
    RGBQUAD cPalette[256];
    int     nKeyIndex;          // first palette entry equal to the transparent colour
    int     nMaskFillIndex;     // entry written for opaque pixels of 8-bit masks
    uint8_t cKeyRgb[3];         // transparent colour of 24-bit and 32-bit surfaces: blue, green, red
};
extern DibPaletteState g_DibPalette;

// The palette of a bitmap: its colour table, or for a 24- or 32-bit one the 16 x 16 pixels from
// row 8 (as the game reads them). FALSE when the file cannot be opened; when it opened but cannot
// serve, *lpFault (if given) tells why.
BOOL LoadDibPalette(const char* path, const char** lpFault = nullptr);
BOOL ReadBmpPalette(uint8_t* lpTarget, const char* path, const char** lpFault = nullptr);         // 1024 bytes
// The picture's width and height from the headers of a BMP file; FALSE when it is none.
BOOL ReadBmpSize(const char* path, int* lpWidth, int* lpHeight);
void SetDibTransparentColor(const uint8_t* lpBgr);
void SetDibTransparentRgb(const uint8_t* lpBgr);
void SetDibMaskFillColor(const uint8_t* lpBgr);

// What to load: a file (or "E" for a blank surface of the given size and depth), the mask flag
// and the mirror cell sizes (0: none).
struct DibLoadRequest {
    char szPath[MAX_PATH];
    int  nBitDepth;
    int  bMask;
    int  nMirrorWidth;
    int  nMirrorHeight;
    int  nWidth;
    int  nHeight;
};

const int DIB_MAX_SIDE = 16384;

// The headers of a BMP file and where its pixels lie.
struct BmpHeaders {
    BITMAPFILEHEADER cFile;
    BITMAPINFOHEADER cInfo;
    int  nWidth;
    int  nHeight;
    bool bTopDown;
    long long RowBytes() const { return ((long long)nWidth * cInfo.biBitCount + 31) / 32 * 4; }       // padded to 4 bytes
    // The file offset of the pixel at (x, y), y counted from the top.
    long PixelOffset(int x, int y) const
    {
        int row = bTopDown ? y : nHeight - 1 - y;
        return (long)(cFile.bfOffBits + RowBytes() * row + (long long)x * cInfo.biBitCount / 8);
    }
};

class cDibSurface {
public:
    cDibSurface() = default;
    ~cDibSurface()                      { Release(); }
    cDibSurface(const cDibSurface&) = delete;
    cDibSurface& operator=(const cDibSurface&) = delete;

    BOOL Create(int width, int height, int bitDepth, int bMask);
    BOOL LoadFile(const char* path, int bitDepth, int bMask, int mirrorWidth, int mirrorHeight);
    BOOL Load(const DibLoadRequest& request);
    void Release();

    void Blt(int x, int y, int width, int height, cDibSurface& source, int sx, int sy, int bOpaque);
    void StretchBlt(const RECT& dest, cDibSurface& source, const RECT& src, int bOpaque);
    void Clear(COLORREF colour);
    void ClearRgb(const uint8_t* lpBgr);
    void FillLines(int left, int unusedY, int right, int rows, COLORREF colour);
    BOOL CreateFont(const char* face, int width, int height);
    void TextOut(int x, int y, const char* text, COLORREF colour, int backgroundMode);
    BOOL SetPen(int style, int width, COLORREF colour);
    void DeletePen();
    void Line(int x1, int y1, int x2, int y2);
    void FrameRect(int x, int y, int width, int height);
    void Grid(int x, int y, int width, int height, int cellWidth, int cellHeight, COLORREF colour);

    HDC  GetDC() const                  { return m_hDC; }
    HDC  GetMaskDC() const              { return m_hMaskDC; }
    int  GetWidth() const               { return m_nWidth; }
    int  GetHeight() const              { return m_nHeight; }
    int  GetBitDepth() const            { return m_cBitmap.bmBitsPixel; }
    int  GetStride() const              { return m_cBitmap.bmWidthBytes; }
    uint8_t* GetBits() const            { return m_lpBits; }
    uint8_t* GetMaskBits() const        { return m_lpMaskBits; }
    bool HasMask() const                { return m_hMaskDC != nullptr; }

private:
    bool ReadPixels(FILE* fp, const BmpHeaders& bmp, const char* path, int bMask);
    void Mirror(int cellWidth, int cellHeight);
    void MakeMask();
    void BlackenTransparent();

    HDC      m_hDC        = nullptr;
    HBITMAP  m_hBitmap    = nullptr;
    HGDIOBJ  m_hOldBitmap = nullptr;
    BITMAP   m_cBitmap    = {};
    uint8_t* m_lpBits     = nullptr;
    int      m_nWidth     = 0;
    int      m_nHeight    = 0;
    HFONT    m_hFont      = nullptr;
    HDC      m_hMaskDC    = nullptr;
    HBITMAP  m_hMask      = nullptr;
    HGDIOBJ  m_hOldMask   = nullptr;
    uint8_t* m_lpMaskBits = nullptr;
    HPEN     m_hPen       = nullptr;
    HGDIOBJ  m_hOldPen    = nullptr;
};

// Bytes of a text up to its first line feed (or its end).
int TextLineLength(const char* text);
void DibTextOutF(cDibSurface& surface, int x, int y, const char* fmt, ...) __attribute__((format(gnu_printf, 4, 5)));
