// Frames in a palette colour, framed images, numbers from a row of digit images and text from a
// character sheet of 16 cells per row.
#include "game/engine/Draw.h"
#include "game/engine/Engine_local.h"
#include <cstdarg>
#include <cstdio>

namespace {

// Row of a byte in the character sheet: half-width katakana sit in the free rows 0, 1, 8 and 9.
int SheetRow(BYTE c)
{
    // The high half of the byte is the row; the caller takes the column from the low half. 0xB1
    // moves from row 11 to 1, and 0xC0 from row 12 to 8, while 'A' (0x41) stays in row 4.
    int row = c >> 4;
    if (c >= 0xA6 && c <= 0xBF) return row - 10;
    if (c >= 0xC0 && c <= 0xDD) return row - 4;
    return row;
}

} // namespace

void DDDrawFrame(DDSURFACEDATA* lpSD, int x, int y, int nWidth, int nHeight, int nThickness, DWORD dwPalNum)
{
    DDBeginRectBatch();
    // The four bars lie inside the given rectangle and overlap at its corners.
    DDFillRect(lpSD, x, y, nWidth, nThickness, dwPalNum);
    DDFillRect(lpSD, x, y + nHeight - nThickness, nWidth, nThickness, dwPalNum);
    DDFillRect(lpSD, x, y, nThickness, nHeight, dwPalNum);
    DDFillRect(lpSD, x + nWidth - nThickness, y, nThickness, nHeight, dwPalNum);
    DDFlushRectBatch();
}

void DDDrawFramedImage(DDSURFACEDATA* lpSD, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpImage,
                       int nThickness, DWORD dwPalNum)
{
    DDBltFast(lpSD, x, y, nWidth, nHeight, lpImage, 0, 0, DDBLT_OPAQUE);
    // The frame goes around the image: 100 by 50 with a thickness of 2 needs a frame of 104 by 54,
    // starting 2 further left and up.
    DDDrawFrame(lpSD, x - nThickness, y - nThickness, nWidth + 2 * nThickness, nHeight + 2 * nThickness, nThickness,
                dwPalNum);
}

void DDDrawNumber(DDSURFACEDATA* lpSD, int x, int y, int nDigitWidth, int nDigitHeight, DDSURFACEDATA* lpSheet,
                  int nSheetX, int nSheetY, int nMode, DWORD dwValue, int nFieldWidth, BOOL bCentre)
{
    // Ten digits hold the largest DWORD, 4294967295. They are stored lowest first, so drawing runs
    // backwards, and the do loop gives 0 its one digit.
    int digits[10];
    int nDigits = 0;
    do {
        digits[nDigits++] = (int)(dwValue % 10);
        dwValue /= 10;
    } while (dwValue && nDigits < 10);
    // 42 in a field of 5 with digits 8 wide has 24 pixels to spare: it moves right by 24, or by 12
    // when centred. A number longer than its field starts at x and runs past it.
    if (nDigits < nFieldWidth) {
        int shift = nDigitWidth * (nFieldWidth - nDigits);
        x += bCentre ? shift / 2 : shift;
    }
    for (int i = nDigits - 1; i >= 0; --i, x += nDigitWidth)
        DDBltFast(lpSD, x, y, nDigitWidth, nDigitHeight, lpSheet, nSheetX + nDigitWidth * digits[i], nSheetY, nMode);
}

void DDDrawFontSheetText(DDSURFACEDATA* lpSD, int x, int y, int nCellWidth, int nCellHeight, DDSURFACEDATA* lpSheet,
                         const char* lpText)
{
    if (!lpText) return;
    DDBeginBatch(FALSE);
    int offset = 0;
    // Read as BYTE, so that katakana codes above 0x7F don't turn negative.
    for (const BYTE* p = (const BYTE*)lpText; *p; ++p) {
        if (*p == '\n') {
            offset = 0;
            y += nCellHeight;
            continue;
        }
        DDBltFast(lpSD, x + offset, y, nCellWidth, nCellHeight, lpSheet, nCellWidth * (*p & 0x0F),
                  nCellHeight * SheetRow(*p), DDBLT_KEYED);
        offset += nCellWidth;
        // Wrapping counts from x, not from the screen's edge: a display 640 wide takes 80 cells of
        // 8 per line, wherever the text starts.
        if (offset >= g_Display.nWidth) {
            offset = 0;
            y += nCellHeight;
        }
    }
    DDFlushBatch();
}

void DDDrawFontSheetTextF(DDSURFACEDATA* lpSD, int x, int y, int nCellWidth, int nCellHeight, DDSURFACEDATA* lpSheet,
                          const char* lpFormat, ...)
{
    char buffer[256];
    va_list args;
    va_start(args, lpFormat);
    int n = vsnprintf(buffer, sizeof(buffer), lpFormat, args);
    va_end(args);
    if (n < 0) buffer[0] = '\0';
    DDDrawFontSheetText(lpSD, x, y, nCellWidth, nCellHeight, lpSheet, buffer);
}
