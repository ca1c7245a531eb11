// DIB surfaces: creation, bitmap loading with mirroring and masks, GDI drawing, the DIB palette.
#include "core/DibSurface.h"
#include "core/Path.h"
#include "core/Report.h"
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// Turns BMP files into GDI DIB sections that can be drawn on and blitted with transparency.
// Loading checks the headers, creates a section of the file's own depth, copies the rows, mirrors
// the cells, builds the mask and then blackens the transparent pixels, in that order. The palette,
// key colours and mask fill index kept here are shared by the surfaces and read while one is
// created or loaded, so they have to be set before that. Drawing goes through the memory DC, while
// loading touches the pixel bits directly after a GdiFlush.
DibPaletteState g_DibPalette;

namespace {

// Laid out as a BITMAPINFO with room for the whole colour table, since BITMAPINFO itself declares
// only one entry; CreateSection passes it under that type.
struct DibInfo {
    BITMAPINFOHEADER cHeader;
    RGBQUAD          cColours[256];
};

// Compares blue, green and red only and returns the first match, so of duplicate colours the
// lowest index wins; -1 when the palette lacks the colour.
int FindPaletteEntry(const uint8_t* lpBgr)
{
    for (int i = 0; i < 256; ++i) {
        const RGBQUAD& c = g_DibPalette.cPalette[i];
        if (c.rgbBlue == lpBgr[0] && c.rgbGreen == lpBgr[1] && c.rgbRed == lpBgr[2]) return i;
    }
    return -1;
}

// Why a bitmap file cannot be read, told after its name.
const char FAULT_CUT_SHORT[] = "ファイルが空か、途中で切れています。";
const char FAULT_NOT_BMP[] = "ビットマップ（BMP）形式のファイルではありません。";
const char FAULT_DEPTH[] = "256色と24bit色以外の形式には対応していません。";
const char FAULT_HEADER[] = "ビットマップのヘッダーが壊れているか、対応していない形式です。";
const char FAULT_NO_PALETTE_BLOCK[] = "パレットの256色を置く、8行目からの16×16ピクセルがありません。";

// Reads and checks the headers; nullptr when they describe pixels that the file holds, else the
// reason. The depth is left to the caller.
const char* ReadBmpHeaders(FILE* fp, BmpHeaders& bmp)
{
    // Stays -1 when the size cannot be found, which makes the last check below fail as a file cut
    // short.
    long fileSize = -1;
    if (fseek(fp, 0, SEEK_END) == 0) fileSize = ftell(fp);
    fseek(fp, 0, SEEK_SET);
    BITMAPFILEHEADER& file = bmp.cFile;
    BITMAPINFOHEADER& info = bmp.cInfo;
    if (fread(&file, sizeof(file), 1, fp) != 1) return FAULT_CUT_SHORT;
    if (file.bfType != 0x4D42) return FAULT_NOT_BMP;
    if (fread(&info, sizeof(info), 1, fp) != 1) return FAULT_CUT_SHORT;
    // Compressed rows vary in length and could not be found by PixelOffset, so only plain pixels
    // pass, and the bit-field form at 32 bits.
    int depth = info.biBitCount;
    bool compressionOk = info.biCompression == BI_RGB || (depth == 32 && info.biCompression == BI_BITFIELDS);
    bmp.nWidth = info.biWidth;
    bmp.nHeight = info.biHeight < 0 ? -info.biHeight : info.biHeight;
    bmp.bTopDown = info.biHeight < 0;
    // The side limit is tested before the sizes are multiplied below. A depth of 0, which BMP uses
    // for embedded JPEG or PNG data, has no rows to read.
    if (info.biSize < sizeof(BITMAPINFOHEADER) || info.biPlanes != 1 || !compressionOk || depth == 0 || bmp.nWidth <= 0 ||
        bmp.nHeight <= 0 || bmp.nWidth > DIB_MAX_SIDE || bmp.nHeight > DIB_MAX_SIDE ||
        file.bfOffBits < sizeof(BITMAPFILEHEADER) + info.biSize)
        return FAULT_HEADER;
    // Counted in 64 bits with padded rows: 5 pixels of 24 bits are 120 bits, rounded up to 16
    // bytes a row. As the pixels must end within a size that ftell returned as a long, the offsets
    // PixelOffset later casts to long fit as well.
    if ((long long)file.bfOffBits + bmp.RowBytes() * bmp.nHeight > (long long)fileSize) return FAULT_CUT_SHORT;
    return nullptr;
}

// A DIB section of the size and depth in a new memory DC; 8-bit ones take the DIB palette.
bool CreateSection(int width, int height, int bitDepth, HDC& hDC, HBITMAP& hBitmap, HGDIOBJ& hOld, uint8_t*& lpBits)
{
    // Zeroed so that the header fields not set below, and the colour table of the deeper formats,
    // are 0.
    DibInfo info = {};
    info.cHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.cHeader.biWidth = width;
    // With a top-down section, row y starts at y * stride in the bits, which the direct pixel
    // loops below rely on.
    info.cHeader.biHeight = -height;                 // top-down
    info.cHeader.biPlanes = 1;
    info.cHeader.biBitCount = (WORD)bitDepth;
    info.cHeader.biCompression = BI_RGB;
    if (bitDepth == 8) {
        // The palette is copied in at creation; loading another one later does not reach this
        // section.
        memcpy(info.cColours, g_DibPalette.cPalette, sizeof(info.cColours));
        // Entries 0 and 255 are forced to black and white in this copy only, g_DibPalette keeps
        // its own. Create relies on 255 being white for its blank fill, and MakeMask for its
        // transparent pixels.
        info.cColours[0] = RGBQUAD{ 0, 0, 0, 0 };
        info.cColours[255] = RGBQUAD{ 255, 255, 255, 0 };
        info.cHeader.biClrUsed = 256;
    }
    hDC = CreateCompatibleDC(nullptr);
    if (!hDC) return false;
    void* bits = nullptr;
    hBitmap = CreateDIBSection(hDC, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
    // The DC is given back and cleared here, so a failed call leaves nothing for DeleteSection to
    // free.
    if (!hBitmap) {
        DeleteDC(hDC);
        hDC = nullptr;
        return false;
    }
    // The bitmap the DC came with is kept, because it must be selected again before the DC goes.
    hOld = SelectObject(hDC, hBitmap);
    lpBits = static_cast<uint8_t*>(bits);
    return true;
}

// Frees the DC before the bitmap, as GDI does not delete a bitmap that is still selected. Handles
// that are null are passed over and all are cleared, so a second call does nothing.
void DeleteSection(HDC& hDC, HBITMAP& hBitmap, HGDIOBJ& hOld, uint8_t*& lpBits)
{
    if (hDC) {
        SelectObject(hDC, hOld);
        DeleteDC(hDC);
    }
    if (hBitmap) DeleteObject(hBitmap);
    hDC = nullptr;
    hBitmap = nullptr;
    hOld = nullptr;
    lpBits = nullptr;
}

} // namespace

// Fills 256 entries of blue, green, red and a fourth byte, the layout of RGBQUAD. When the path is
// too long or the file does not open, the target is left untouched and *lpFault is null; when the
// file opens but cannot serve, the target is all zero and *lpFault holds the reason.
BOOL ReadBmpPalette(uint8_t* lpTarget, const char* path, const char** lpFault)
{
    if (lpFault) *lpFault = nullptr;
    char full[MAX_PATH];
    if (!path || snprintf(full, sizeof(full), "%s", path) >= (int)sizeof(full) || !MakeFullPath(full)) return FALSE;
    FILE* fp = fopen(full, "rb");
    if (!fp) return FALSE;
    BmpHeaders bmp;
    const char* fault = ReadBmpHeaders(fp, bmp);
    const BITMAPINFOHEADER& info = bmp.cInfo;
    memset(lpTarget, 0, 1024);
    if (!fault && info.biBitCount <= 8) {
        // The colour table follows the info header; a table shorter than 256 leaves the rest black.
        DWORD count = info.biClrUsed ? info.biClrUsed : 1u << info.biBitCount;
        if (count > 256) count = 256;
        // The table is sought by biSize, since info headers longer than BITMAPINFOHEADER exist.
        // Without biClrUsed a 4-bit file has 1 << 4 = 16 entries.
        if (fseek(fp, (long)(sizeof(BITMAPFILEHEADER) + info.biSize), SEEK_SET) != 0 || fread(lpTarget, 4, count, fp) != count)
            fault = FAULT_CUT_SHORT;
    } else if (!fault && (info.biBitCount == 24 || info.biBitCount == 32)) {
        // A true-colour palette bitmap holds its colours as pixels, as the game reads them: entry n
        // at column n mod 16, row 8 + n div 16.
        if (bmp.nWidth < 16 || bmp.nHeight < 24) fault = FAULT_NO_PALETTE_BLOCK;
        // Entry 37 is read from column 5, row 10. Three bytes are taken at either depth, so the
        // fourth byte of the entry stays 0.
        for (int n = 0; !fault && n < 256; ++n) {
            uint8_t pixel[4];
            if (fseek(fp, bmp.PixelOffset(n % 16, 8 + n / 16), SEEK_SET) != 0 || fread(pixel, 1, 3, fp) != 3) fault = FAULT_CUT_SHORT;
            else memcpy(lpTarget + 4 * n, pixel, 3);
        }
    } else if (!fault) {
        fault = FAULT_DEPTH;
    }
    fclose(fp);
    // A failure halfway would otherwise leave part of the colours in the target.
    if (fault) memset(lpTarget, 0, 1024);
    if (lpFault) *lpFault = fault;
    return !fault;
}

// Looks at the headers only, not at depth, compression or whether the pixels are there, so a file
// that passes can still be refused by Load. The outputs are written only on success.
BOOL ReadBmpSize(const char* path, int* lpWidth, int* lpHeight)
{
    FILE* fp = path ? fopen(path, "rb") : nullptr;
    if (!fp) return FALSE;
    BITMAPFILEHEADER file;
    BITMAPINFOHEADER info;
    bool ok = fread(&file, sizeof(file), 1, fp) == 1 && fread(&info, sizeof(info), 1, fp) == 1 && file.bfType == 0x4D42 &&
              info.biSize >= sizeof(info) && info.biWidth > 0 && info.biWidth <= DIB_MAX_SIDE && info.biHeight != 0 &&
              info.biHeight >= -DIB_MAX_SIDE && info.biHeight <= DIB_MAX_SIDE;
    fclose(fp);
    if (!ok) return FALSE;
    *lpWidth = info.biWidth;
    *lpHeight = info.biHeight < 0 ? -info.biHeight : info.biHeight;
    return TRUE;
}

// Reads straight into the shared palette: a file that opens but is faulty turns it black, one that
// does not open leaves it as it was.
BOOL LoadDibPalette(const char* path, const char** lpFault)
{
    return ReadBmpPalette(reinterpret_cast<uint8_t*>(g_DibPalette.cPalette), path, lpFault);
}

// Looks the colour up in the current palette, so the palette must be loaded first. A colour not
// found there leaves the former key index in force, though cKey8 changes.
void SetDibTransparentColor(const uint8_t* lpBgr)
{
    memcpy(g_DibPalette.cKey8, lpBgr, 3);
    int index = FindPaletteEntry(lpBgr);
    if (index >= 0) g_DibPalette.nKeyIndex = index;
}

// Needs no palette: deeper surfaces compare the three bytes of each pixel with this colour.
void SetDibTransparentRgb(const uint8_t* lpBgr)
{
    memcpy(g_DibPalette.cKeyRgb, lpBgr, 3);
}

// Like the transparent colour, resolved to an index of the palette loaded at that moment; an
// unknown colour keeps the former index.
void SetDibMaskFillColor(const uint8_t* lpBgr)
{
    int index = FindPaletteEntry(lpBgr);
    if (index >= 0) g_DibPalette.nMaskFillIndex = index;
}

// Releases the old contents first, font and pen included, so a refused size or depth leaves the
// surface empty, and CreateFont has to come after Create or Load.
BOOL cDibSurface::Create(int width, int height, int bitDepth, int bMask)
{
    Release();
    if (width <= 0 || height <= 0 || width > DIB_MAX_SIDE || height > DIB_MAX_SIDE) return FALSE;
    if (bitDepth != 8 && bitDepth != 24 && bitDepth != 32) return FALSE;
    if (!CreateSection(width, height, bitDepth, m_hDC, m_hBitmap, m_hOldBitmap, m_lpBits)) return FALSE;
    if (bMask && !CreateSection(width, height, bitDepth, m_hMaskDC, m_hMask, m_hOldMask, m_lpMaskBits)) {
        Release();
        return FALSE;
    }
    // GetBitDepth and GetStride answer from this record, so it must be filled before any pixel
    // loop runs.
    GetObjectA(m_hBitmap, sizeof(m_cBitmap), &m_cBitmap);
    m_nWidth = width;
    m_nHeight = height;
    // GDI may batch its drawing; flushing is required before the program touches a section's bits
    // itself.
    GdiFlush();
    memset(m_lpBits, 0xFF, (size_t)m_cBitmap.bmWidthBytes * height);      // white (entry 255 in 8 bits)
    return TRUE;
}

// The depth given matters only for a blank surface, as a file is loaded in its own depth.
BOOL cDibSurface::LoadFile(const char* path, int bitDepth, int bMask, int mirrorWidth, int mirrorHeight)
{
    DibLoadRequest request = {};
    snprintf(request.szPath, sizeof(request.szPath), "%s", path ? path : "");
    request.nBitDepth = bitDepth;
    request.bMask = bMask;
    request.nMirrorWidth = mirrorWidth;
    request.nMirrorHeight = mirrorHeight;
    return Load(request);
}

// A file that is missing or has bad headers leaves the present contents alone, because Create is
// reached only in ReadPixels; a failure from there on leaves the surface empty.
BOOL cDibSurface::Load(const DibLoadRequest& request)
{
    const char* path = request.szPath;
    if (strcmp(path, "E") == 0) {
        if (Create(request.nWidth, request.nHeight, request.nBitDepth, request.bMask)) return TRUE;
        ErrorBoxF("%s が読み込めません！", path);
        return FALSE;
    }
    FILE* fp = fopen(path, "rb");
    if (!fp) {
        ErrorBoxF("%s が読み込めません！", path);
        return FALSE;
    }
    BmpHeaders bmp;
    const char* fault = ReadBmpHeaders(fp, bmp);
    if (!fault && bmp.cInfo.biBitCount != 8 && bmp.cInfo.biBitCount != 24 && bmp.cInfo.biBitCount != 32) fault = FAULT_DEPTH;
    // ReadPixels shows its own message, so only header faults are reported below.
    bool ok = !fault && ReadPixels(fp, bmp, path, request.bMask);
    fclose(fp);
    if (fault) ErrorBoxF("%s の読み込みに失敗しました！\n%s", path, fault);
    if (!ok) return FALSE;
    // Mirroring comes before the mask so that the mask is taken from the mirrored picture, and
    // blackening comes last because MakeMask still has to find the key colour.
    if (request.nMirrorWidth > 0 || request.nMirrorHeight > 0) Mirror(request.nMirrorWidth, request.nMirrorHeight);
    if (m_hMaskDC) MakeMask();
    if (GetBitDepth() != 8) BlackenTransparent();
    return TRUE;
}

// Creates the surface and reads the rows, which the file stores bottom-up (top-down for a
// negative height) and padded to 4 bytes.
bool cDibSurface::ReadPixels(FILE* fp, const BmpHeaders& bmp, const char* path, int bMask)
{
    int width = bmp.nWidth, height = bmp.nHeight, depth = bmp.cInfo.biBitCount;
    if (!Create(width, height, depth, bMask)) {
        ErrorBoxF("%s が読み込めません！", path);
        return false;
    }
    std::vector<uint8_t> row((size_t)bmp.RowBytes());
    // The bytes of a row without its padding: 15 of the 16 for 5 pixels of 24 bits.
    size_t used = (size_t)width * depth / 8;
    GdiFlush();
    for (int y = 0; y < height; ++y) {
        // Each row is sought by itself, so both row orders of the file end up top-down in the
        // section.
        if (fseek(fp, bmp.PixelOffset(0, y), SEEK_SET) != 0 || fread(row.data(), 1, row.size(), fp) != row.size()) {
            ErrorBoxF("%s が読み込めません！", path);
            Release();
            return false;
        }
        memcpy(m_lpBits + (size_t)y * m_cBitmap.bmWidthBytes, row.data(), used);
    }
    return true;
}

// Both sizes: each cell turned by 180 degrees; a width alone: each column strip mirrored
// horizontally; a height alone: each row strip mirrored vertically.
void cDibSurface::Mirror(int cellWidth, int cellHeight)
{
    GdiFlush();
    int bytes = GetBitDepth() / 8, stride = GetStride();
    // A size of 0 stretches the cell over the whole surface in that direction, which gives the
    // strips.
    int cw = cellWidth > 0 ? cellWidth : m_nWidth, ch = cellHeight > 0 ? cellHeight : m_nHeight;
    bool flipX = cellWidth > 0, flipY = cellHeight > 0;
    std::vector<uint8_t> cell;
    for (int top = 0; top < m_nHeight; top += ch) {
        for (int left = 0; left < m_nWidth; left += cw) {
            // Cells at the right and bottom edge are cut to what is left and mirrored within that:
            // with a width of 100 and cells of 32, the last one covers columns 96 to 99.
            int w = left + cw <= m_nWidth ? cw : m_nWidth - left;
            int h = top + ch <= m_nHeight ? ch : m_nHeight - top;
            // The cell is copied out first, since writing in place would overwrite pixels still to
            // be read.
            cell.resize((size_t)w * h * bytes);
            for (int y = 0; y < h; ++y)
                memcpy(&cell[(size_t)y * w * bytes], m_lpBits + (size_t)(top + y) * stride + (size_t)left * bytes, (size_t)w * bytes);
            for (int y = 0; y < h; ++y) {
                int sy = flipY ? h - 1 - y : y;
                for (int x = 0; x < w; ++x) {
                    // In a cell 4 pixels wide, column 0 takes column 3 and column 1 takes column
                    // 2.
                    int sx = flipX ? w - 1 - x : x;
                    memcpy(m_lpBits + (size_t)(top + y) * stride + (size_t)(left + x) * bytes, &cell[((size_t)sy * w + sx) * bytes], bytes);
                }
            }
        }
    }
}

// Mask pixels: in 8 bits the key index becomes 255 (white) and every other the fill index; in
// 24 and 32 bits the transparent colour becomes white and every other colour black.
void cDibSurface::MakeMask()
{
    GdiFlush();
    int bytes = GetBitDepth() / 8, stride = GetStride();
    // One copy serves because the mask was created with the same size and depth, hence the same
    // stride.
    memcpy(m_lpMaskBits, m_lpBits, (size_t)stride * m_nHeight);
    for (int y = 0; y < m_nHeight; ++y) {
        uint8_t* p = m_lpMaskBits + (size_t)y * stride;
        for (int x = 0; x < m_nWidth; ++x, p += bytes) {
            if (bytes == 1) {
                *p = *p == g_DibPalette.nKeyIndex ? 255 : (uint8_t)g_DibPalette.nMaskFillIndex;
            } else {
                bool key = memcmp(p, g_DibPalette.cKeyRgb, 3) == 0;
                // Only the three colour bytes are set; at 32 bits the fourth keeps the picture's
                // value.
                memset(p, key ? 0xFF : 0x00, 3);
            }
        }
    }
}

// Blt combines the picture by OR, so its transparent pixels must be 0 to leave the background
// unchanged. Done without a mask too, where an opaque copy then shows them black.
void cDibSurface::BlackenTransparent()
{
    GdiFlush();
    int bytes = GetBitDepth() / 8, stride = GetStride();
    for (int y = 0; y < m_nHeight; ++y) {
        uint8_t* p = m_lpBits + (size_t)y * stride;
        for (int x = 0; x < m_nWidth; ++x, p += bytes)
            if (memcmp(p, g_DibPalette.cKeyRgb, 3) == 0) memset(p, 0, 3);
    }
}

void cDibSurface::Release()
{
    // The pen goes first, as DeletePen needs the DC to select the old pen back.
    DeletePen();
    DeleteSection(m_hMaskDC, m_hMask, m_hOldMask, m_lpMaskBits);
    DeleteSection(m_hDC, m_hBitmap, m_hOldBitmap, m_lpBits);
    if (m_hFont) DeleteObject(m_hFont);
    m_hFont = nullptr;
    m_cBitmap = BITMAP{};
    m_nWidth = m_nHeight = 0;
}

// Uses the source's mask when it has one, unless bOpaque asks for a plain copy.
void cDibSurface::Blt(int x, int y, int width, int height, cDibSurface& source, int sx, int sy, int bOpaque)
{
    if (!m_hDC || !source.m_hDC) return;
    if (source.m_hMaskDC && !bOpaque) {
        // AND must precede OR. At 24 bits a white mask pixel keeps a background byte of 0x40 and
        // OR with the black picture pixel leaves 0x40; a black mask pixel clears it to 0 and OR
        // puts the picture's byte there.
        BitBlt(m_hDC, x, y, width, height, source.m_hMaskDC, sx, sy, SRCAND);
        BitBlt(m_hDC, x, y, width, height, source.m_hDC, sx, sy, SRCPAINT);
    } else {
        BitBlt(m_hDC, x, y, width, height, source.m_hDC, sx, sy, SRCCOPY);
    }
}

// The same two steps as Blt, scaled; right and bottom of both rectangles lie outside the area.
void cDibSurface::StretchBlt(const RECT& dest, cDibSurface& source, const RECT& src, int bOpaque)
{
    if (!m_hDC || !source.m_hDC) return;
    int dw = dest.right - dest.left, dh = dest.bottom - dest.top;
    int sw = src.right - src.left, sh = src.bottom - src.top;
    if (source.m_hMaskDC && !bOpaque) {
        ::StretchBlt(m_hDC, dest.left, dest.top, dw, dh, source.m_hMaskDC, src.left, src.top, sw, sh, SRCAND);
        ::StretchBlt(m_hDC, dest.left, dest.top, dw, dh, source.m_hDC, src.left, src.top, sw, sh, SRCPAINT);
    } else {
        ::StretchBlt(m_hDC, dest.left, dest.top, dw, dh, source.m_hDC, src.left, src.top, sw, sh, SRCCOPY);
    }
}

// Draws through FillLines, so a pen set earlier with SetPen is gone afterwards.
void cDibSurface::Clear(COLORREF colour)
{
    FillLines(0, 0, m_nWidth, m_nHeight, colour);
}

void cDibSurface::ClearRgb(const uint8_t* lpBgr)
{
    // The bytes come as blue, green, red: 10, 20, 30 becomes RGB(30, 20, 10).
    Clear(RGB(lpBgr[2], lpBgr[1], lpBgr[0]));
}

void cDibSurface::FillLines(int left, int unusedY, int right, int rows, COLORREF colour)
{
    if (!m_hDC || !SetPen(PS_SOLID, 1, colour)) return;
    for (int y = 0; y < rows; ++y) {
        MoveToEx(m_hDC, left, y, nullptr);
        // LineTo leaves out its end point, so column right itself is not painted.
        LineTo(m_hDC, right, y);
    }
    DeletePen();
}

BOOL cDibSurface::CreateFont(const char* face, int width, int height)
{
    HFONT font = ::CreateFontA(height, width, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
    // The old font is dropped only once the new one exists, so a failure keeps the former font.
    if (!font) return FALSE;
    if (m_hFont) DeleteObject(m_hFont);
    m_hFont = font;
    return TRUE;
}

void cDibSurface::TextOut(int x, int y, const char* text, COLORREF colour, int backgroundMode)
{
    if (!m_hDC || !text) return;
    SetTextColor(m_hDC, colour);
    SetBkMode(m_hDC, backgroundMode);
    // The font is selected just for this call, which lets CreateFont and Release delete it at
    // other times.
    HGDIOBJ old = m_hFont ? SelectObject(m_hDC, m_hFont) : nullptr;
    // Lines are 20 pixels apart whatever the font. "AB\nC" draws 2 bytes at y, skips 3 and draws
    // "C" at y + 20, where the terminating zero ends the loop.
    for (const char* line = text;; y += 20) {
        int length = TextLineLength(line);
        ::TextOutA(m_hDC, x, y, line, length);
        if (!line[length]) break;
        line += length + 1;
    }
    if (old) SelectObject(m_hDC, old);
}

// Replaces any pen still set; the new one stays selected for Line and FrameRect until DeletePen.
// On failure the DC is back on its original pen.
BOOL cDibSurface::SetPen(int style, int width, COLORREF colour)
{
    DeletePen();
    if (!m_hDC) return FALSE;
    m_hPen = CreatePen(style, width, colour);
    if (!m_hPen) return FALSE;
    m_hOldPen = SelectObject(m_hDC, m_hPen);
    // Otherwise the gaps of a dotted line would be filled with the background colour. The mode
    // outlasts the pen.
    if (style == PS_DOT) SetBkMode(m_hDC, TRANSPARENT);
    return TRUE;
}

void cDibSurface::DeletePen()
{
    if (!m_hPen) return;
    // GDI does not delete a pen that is still selected, so the old one is put back first.
    SelectObject(m_hDC, m_hOldPen);
    DeleteObject(m_hPen);
    m_hPen = nullptr;
    m_hOldPen = nullptr;
}

// Draws with the pen now selected; the pixel at (x2, y2) is not painted.
void cDibSurface::Line(int x1, int y1, int x2, int y2)
{
    if (!m_hDC) return;
    MoveToEx(m_hDC, x1, y1, nullptr);
    LineTo(m_hDC, x2, y2);
}

// The far sides lie on x + width and y + height, so a width of 10 from x = 0 touches columns 0 to
// 10, 11 pixels in all.
void cDibSurface::FrameRect(int x, int y, int width, int height)
{
    if (!m_hDC) return;
    MoveToEx(m_hDC, x, y, nullptr);
    LineTo(m_hDC, x + width, y);
    LineTo(m_hDC, x + width, y + height);
    LineTo(m_hDC, x, y + height);
    LineTo(m_hDC, x, y);
}

void cDibSurface::Grid(int x, int y, int width, int height, int cellWidth, int cellHeight, COLORREF colour)
{
    if (cellWidth <= 0 || cellHeight <= 0 || !SetPen(PS_SOLID, 1, colour)) return;
    for (int i = 0; i <= width / cellWidth; ++i) Line(x + i * cellWidth, y, x + i * cellWidth, y + height);
    // The loop's last line may fall just outside the area: a width of 64 with cells of 32 gives
    // lines at 0, 32 and 64, and this one at 63 closes the area inside it. The bottom edge is
    // treated alike.
    Line(x + width - 1, y, x + width - 1, y + height);
    for (int i = 0; i <= height / cellHeight; ++i) Line(x, y + i * cellHeight, x + width, y + i * cellHeight);
    Line(x, y + height - 1, x + width, y + height - 1);
    DeletePen();
}

int TextLineLength(const char* text)
{
    // Searching byte by byte suits Shift-JIS text, whose second bytes are never a line feed.
    const char* end = strchr(text, '\n');
    return end ? (int)(end - text) : (int)strlen(text);
}

// Writes white text without a background. The result is cut to 255 bytes, and a formatting error
// draws an empty text.
void DibTextOutF(cDibSurface& surface, int x, int y, const char* fmt, ...)
{
    char text[256];
    va_list args;
    va_start(args, fmt);
    int n = vsnprintf(text, sizeof(text), fmt, args);
    va_end(args);
    if (n < 0) text[0] = '\0';
    surface.TextOut(x, y, text, 0xFFFFFF, TRANSPARENT);
}
