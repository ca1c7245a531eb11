// Shift-JIS (code page 932) aware text functions.
#pragma once
#include <windows.h>
#include <string>

BOOL IsDbcsPair(const char* p);
// Characters of a text: a double-byte pair counts once, a newline not at all.
int CountChars(const char* text);
// Index of the last byte of text that is a separator, skipping double-byte pairs; -1 when none.
int FindLastSeparator(const char* text, char separator);
// Cuts a text to at most maxBytes bytes without splitting a double-byte pair.
void CutText(std::string& text, size_t maxBytes);
void GetDlgItemString(HWND hDlg, int id, std::string& str, int maxLength);
void SetDlgItemString(HWND hDlg, int id, const std::string& str);
