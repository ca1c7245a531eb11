// Number and text functions of the editor's controls: digit counts, padded numbers, the decimals
// a step implies, the type codes of the value edits and the full-width characters that the input
// method gives for numbers.
#pragma once
#include <cstdint>
#include <string>
#include <type_traits>

// Decimal digits of the magnitude (0 has one digit).
int CountDigits(int64_t value);
// The value in at least nWidth digits: leading zeros with bZero, else spaces (the last digit
// always shows); a minus sign before a negative value, a plus sign before the others with bPlus.
void NumToStr(std::string& str, int64_t value, int nWidth, int bZero, int bPlus);
// Row numbers and numbered choices: zero-padded, no sign.
void NumToStrPad(std::string& str, int64_t value, int nWidth);
// Digits after the point that a step of a floating edit shows (0.1: 1, 0.25: 2, 10: 0).
int GetDecimals(double step);
// Cuts the string at its first NUL byte; returns the new length.
int StrTrimNul(std::string& str);
int StrLen(std::string& str);
int StrNotEmpty(const std::string& str);
// Equal by the system's locale-aware, case-sensitive comparison.
int StrEqual(const std::string& a, const std::string& b);

// Type codes of the value edits, and the limits of the C type a code names.
enum ValueTypeCode { TYPE_CHAR, TYPE_UCHAR, TYPE_SHORT, TYPE_USHORT, TYPE_INT, TYPE_UINT, TYPE_FLOAT, TYPE_DOUBLE };

template<class T>
int GetTypeCode()
{
    if (std::is_same<T, int>::value || std::is_same<T, int32_t>::value) return TYPE_INT;
    if (std::is_same<T, unsigned int>::value || std::is_same<T, uint32_t>::value) return TYPE_UINT;
    if (std::is_same<T, char>::value || std::is_same<T, signed char>::value) return TYPE_CHAR;
    if (std::is_same<T, unsigned char>::value) return TYPE_UCHAR;
    if (std::is_same<T, short>::value) return TYPE_SHORT;
    if (std::is_same<T, unsigned short>::value) return TYPE_USHORT;
    if (std::is_same<T, double>::value) return TYPE_DOUBLE;
    if (std::is_same<T, float>::value) return TYPE_FLOAT;
    return -1;
}
// The highest and lowest value of an integer type code; -1 for the floating codes and others.
int64_t GetTypeMax(int nCode);
int64_t GetTypeMin(int nCode);

// The input method's result string with its full-width digits, minus and point as ASCII; every
// other character is dropped.
std::string FullWidthToAscii(const std::string& text);
