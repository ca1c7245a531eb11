// Number and text functions of the editor's controls.
#include "editor/controls/NumberText.h"
#include "core/SjisText.h"
#include <windows.h>
#include <cstdio>
#include <cstring>
#include <limits>

int CountDigits(int64_t value)
{
    // Negating in unsigned arithmetic keeps the lowest int64_t correct, as its magnitude does not
    // fit a signed 64-bit value.
    uint64_t magnitude = value < 0 ? (uint64_t)0 - (uint64_t)value : (uint64_t)value;
    int digits = 1;
    while (magnitude >= 10) {
        magnitude /= 10;
        ++digits;
    }
    return digits;
}

// Digits are filled from the right, and the sign goes in front of the padding, outside nWidth: -5
// at width 3 with bZero gives "-005".
void NumToStr(std::string& str, int64_t value, int nWidth, int bZero, int bPlus)
{
    int count = CountDigits(value);
    // A width below the digit count is ignored, so 1234 at width 3 keeps all four digits.
    if (nWidth != 0 && nWidth >= count) count = nWidth;
    uint64_t magnitude = value < 0 ? (uint64_t)0 - (uint64_t)value : (uint64_t)value;
    str.assign((size_t)count, '0');
    for (int i = count - 1; i >= 0; --i) {
        str[(size_t)i] = (char)('0' + magnitude % 10);
        magnitude /= 10;
    }
    // Stopping before the last position leaves 0 at width 3 as two spaces and "0".
    if (!bZero)
        for (int i = 0; i < count - 1 && str[(size_t)i] == '0'; ++i) str[(size_t)i] = ' ';
    if (value < 0) str.insert(0, "-");
    else if (bPlus) str.insert(0, "+");
}

void NumToStrPad(std::string& str, int64_t value, int nWidth) { NumToStr(str, value, nWidth, 1, 0); }

int GetDecimals(double step)
{
    char text[64];
    // Ten fixed places, so a step that rounds to zero there counts as having no decimals.
    snprintf(text, sizeof(text), "%.10lf", step);
    int length = (int)strlen(text), zeros = 0;
    while (zeros < 10 && length - 1 - zeros >= 0 && text[length - 1 - zeros] == '0') ++zeros;
    if (text[length - 1 - zeros] == '.') return 0;
    // Takes off the trailing zeros, the integer digits and the point: 0.25 prints as
    // "0.2500000000", 12 - 8 - 1 - 1 = 2.
    int decimals = length - zeros - CountDigits((int64_t)step) - 1;
    return decimals < 0 ? 0 : decimals;
}

int StrTrimNul(std::string& str)
{
    size_t nul = str.find('\0');
    if (nul != std::string::npos) str.resize(nul);
    return (int)str.size();
}

// Shortens the caller's string too when it holds a NUL.
int StrLen(std::string& str) { return StrTrimNul(str); }

int StrNotEmpty(const std::string& str) { return str.empty() ? 0 : 1; }

int StrEqual(const std::string& a, const std::string& b) { return lstrcmpA(a.c_str(), b.c_str()) == 0; }

// The 64-bit result holds the full unsigned 32-bit maximum, and no real maximum is -1.
int64_t GetTypeMax(int nCode)
{
    switch (nCode) {
    case TYPE_CHAR:   return std::numeric_limits<signed char>::max();
    case TYPE_UCHAR:  return std::numeric_limits<unsigned char>::max();
    case TYPE_SHORT:  return std::numeric_limits<short>::max();
    case TYPE_USHORT: return std::numeric_limits<unsigned short>::max();
    case TYPE_INT:    return std::numeric_limits<int32_t>::max();
    case TYPE_UINT:   return std::numeric_limits<uint32_t>::max();
    }
    return -1;
}

int64_t GetTypeMin(int nCode)
{
    switch (nCode) {
    case TYPE_CHAR:   return std::numeric_limits<signed char>::min();
    case TYPE_SHORT:  return std::numeric_limits<short>::min();
    case TYPE_INT:    return std::numeric_limits<int32_t>::min();
    case TYPE_UCHAR: case TYPE_USHORT: case TYPE_UINT:
        return 0;
    }
    return -1;
}

std::string FullWidthToAscii(const std::string& text)
{
    static const struct { const char* lpWide; char cAscii; } TABLE[] = {
        { "０", '0' }, { "１", '1' }, { "２", '2' }, { "３", '3' }, { "４", '4' }, { "５", '5' },
        { "６", '6' }, { "７", '7' }, { "８", '8' }, { "９", '9' }, { "－", '-' }, { "．", '.' },
    };
    std::string result;
    for (size_t i = 0; i < text.size();) {
        if (!IsDbcsPair(text.c_str() + i)) {
            ++i;
            continue;
        }
        // Matches only if the table's literals are two bytes each, so they must be compiled as
        // Shift-JIS.
        for (const auto& entry : TABLE)
            if (text.compare(i, 2, entry.lpWide) == 0) result += entry.cAscii;
        // Skips both bytes, so a trail byte is not tested as the start of a character.
        i += 2;
    }
    return result;
}
