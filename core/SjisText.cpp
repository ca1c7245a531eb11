// Shift-JIS text helpers: double-byte pairs, character counts and dialog item texts.
#include "core/SjisText.h"
#include <vector>

namespace {
const int DIALOG_TEXT_BUFFER = 5120;

// Zero is no trail byte, so a lead byte at the very end of a text is no pair and the two-byte
// steps below never jump over the terminator.
bool IsTrailByte(unsigned char c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC); }
} // namespace

BOOL IsDbcsPair(const char* p)
{
    return IsDBCSLeadByteEx(932, (BYTE)p[0]) && IsTrailByte((unsigned char)p[1]);
}

int CountChars(const char* text)
{
    int n = 0;
    for (const char* p = text; *p;) {
        if (IsDbcsPair(p)) { ++n; p += 2; continue; }
        if (*p != '\n') ++n;
        ++p;
    }
    return n;
}

// A trail byte may equal the separator: in 0x83 0x5C the second byte has the value of '\\', and a
// plain strrchr would find it.
int FindLastSeparator(const char* text, char separator)
{
    int last = -1;
    for (int i = 0; text[i];) {
        if (IsDbcsPair(text + i)) { i += 2; continue; }
        if (text[i] == separator) last = i;
        ++i;
    }
    return last;
}

void CutText(std::string& text, size_t maxBytes)
{
    if (text.size() <= maxBytes) return;
    size_t i = 0;
    while (i < maxBytes) {
        size_t step = IsDbcsPair(text.c_str() + i) ? 2 : 1;
        // With maxBytes 3 and two pairs, i stops at 2 because 2 + 2 exceeds 3, so the text keeps
        // one whole pair.
        if (i + step > maxBytes) break;
        i += step;
    }
    text.resize(i);
}

void GetDlgItemString(HWND hDlg, int id, std::string& str, int maxLength)
{
    std::vector<char> buffer(DIALOG_TEXT_BUFFER, '\0');
    // The length counts the terminator.
    if (maxLength <= 0 || maxLength > DIALOG_TEXT_BUFFER) maxLength = DIALOG_TEXT_BUFFER;
    GetDlgItemTextA(hDlg, id, buffer.data(), maxLength);
    str = buffer.data();
}

void SetDlgItemString(HWND hDlg, int id, const std::string& str)
{
    SetDlgItemTextA(hDlg, id, str.c_str());
}
