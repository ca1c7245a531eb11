// Checks of a bitmap file before the platform's loaders read it: a project's bitmaps come from its
// author, and a damaged header must end in the system's message, not in a read past the file.
#include "game/engine/Surface.h"
#include "core/Report.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Built byte by byte, low byte first, because the fields need not lie on aligned addresses. The
// cast keeps a top byte of 0x80 or more from being shifted into the sign of an int.
uint32_t U32At(const BYTE* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | ((uint32_t)p[3] << 24); }
uint16_t U16At(const BYTE* p) { return (uint16_t)(p[0] | (p[1] << 8)); }

bool Refuse(const char* lpFile, const char* lpWhat)
{
    WriteReport("LoadImage Err %s (%s)", lpFile, lpWhat);
    return false;
}

} // namespace

bool CheckBitmapFile(const char* lpFile, BitmapFileInfo* lpInfo)
{
    if (!lpFile || !lpFile[0]) return false;
    FILE* fp = fopen(lpFile, "rb");
    if (!fp) return false;
    // Room for the 14-byte file header and a 40-byte info header; a file with the 12-byte header
    // may be shorter, so nRead decides what is usable.
    BYTE head[14 + 40] = {};
    size_t nRead = fread(head, 1, sizeof(head), fp);
    fseek(fp, 0, SEEK_END);
    long long nFileSize = ftell(fp);
    fclose(fp);

    if (nRead < 14 + 12 || head[0] != 'B' || head[1] != 'M') return Refuse(lpFile, "header");
    uint32_t nOffBits = U32At(head + 10);
    uint32_t nHeaderSize = U32At(head + 14);
    long long width, height;
    uint32_t nPlanes, nBitCount, nCompression = 0, nColorsUsed = 0;
    int nEntryBytes = 4;
    if (nHeaderSize == 12) {
        width = U16At(head + 18);
        height = (int16_t)U16At(head + 20);
        nPlanes = U16At(head + 22);
        nBitCount = U16At(head + 24);
        nEntryBytes = 3;
    } else if (nHeaderSize == 40 || nHeaderSize == 52 || nHeaderSize == 56 || nHeaderSize == 108 || nHeaderSize == 124) {
        if (nRead < 14 + 40) return Refuse(lpFile, "header");
        width = (int32_t)U32At(head + 18);
        height = (int32_t)U32At(head + 22);
        nPlanes = U16At(head + 26);
        nBitCount = U16At(head + 28);
        nCompression = U32At(head + 30);
        nColorsUsed = U32At(head + 46);
    } else {
        return Refuse(lpFile, "header size");
    }
    if (nPlanes != 1) return Refuse(lpFile, "planes");
    if (nBitCount != 1 && nBitCount != 4 && nBitCount != 8 && nBitCount != 16 && nBitCount != 24 && nBitCount != 32)
        return Refuse(lpFile, "bit count");
    bool bBitFields = nCompression == BI_BITFIELDS && (nBitCount == 16 || nBitCount == 32);
    // Run-length coded pictures are turned away here, so the row size below follows from width and
    // bit count alone.
    if (nCompression != BI_RGB && !bBitFields) return Refuse(lpFile, "compression");
    // A negative height means rows stored from the top down; in 64 bits even INT32_MIN can be
    // negated.
    long long absHeight = height < 0 ? -height : height;
    if (width < 1 || absHeight < 1 || width > MAX_BITMAP_SIDE || absHeight > MAX_BITMAP_SIDE)
        return Refuse(lpFile, "size");

    long long nTableBytes = 0;
    if (nBitCount <= 8) {
        long long nMaxColors = 1LL << nBitCount;
        if (nColorsUsed > nMaxColors) return Refuse(lpFile, "colour table");
        // Zero colours used means a full table: 8 bits give 256 * 4 = 1024 bytes, or 768 with the
        // 3-byte entries of the 12-byte header.
        nTableBytes = (nColorsUsed ? nColorsUsed : nMaxColors) * nEntryBytes;
    } else if (bBitFields && nHeaderSize == 40) {
        // Three 4-byte colour masks follow a 40-byte header; the longer headers hold them inside.
        nTableBytes = 12;
    }
    // Rows are padded to 4 bytes: 10 pixels of 24 bits are 30 bytes, stored as 32.
    long long nStride = ((width * nBitCount + 31) / 32) * 4;
    // Summed in 64 bits so that a huge offset cannot wrap round. A 24-bit picture of 10 x 2 with
    // its pixels at 54 needs 54 + 32 * 2 = 118 bytes.
    if (14 + (long long)nHeaderSize + nTableBytes > nFileSize || nOffBits < 14 + nHeaderSize ||
        (long long)nOffBits + nStride * absHeight > nFileSize)
        return Refuse(lpFile, "pixels");

    if (lpInfo) {
        lpInfo->nWidth = (int)width;
        lpInfo->nHeight = (int)absHeight;
        lpInfo->nBitCount = (int)nBitCount;
    }
    return true;
}
