// The platform's open, save and folder dialogs as both programs use them. While the game's
// display runs on DirectDraw at 8 bits per pixel, the dialogs need palette entry 0 black; the
// graphics engine tells how it runs through the hooks below (the editor sets none).
#pragma once
#include "core/Vector.h"
#include <windows.h>
#include <string>

struct FileDialogDisplayHooks {
    BOOL (*lpIs8BitDirectDraw)();
    void (*lpSetPaletteEntry0Black)();
    void (*lpRestorePaletteEntry0)();
};
void SetFileDialogDisplayHooks(const FileDialogDisplayHooks* hooks);

// The filter is the platform's: pairs of zero-terminated texts, ended by an empty text.
BOOL OpenFileDialog(HWND owner, char* file, int size, const char* initialFolder, const char* title,
                    const char* filter, const char* defaultExtension, BOOL multiSelect,
                    cVector<std::string>* lpFiles);
BOOL SaveFileDialog(HWND owner, char* file, const char* initialFolder, const char* title,
                    const char* filter, const char* defaultExtension, BOOL keepName);
BOOL BrowseFolder(HWND owner, char* result, const char* startFolder, const char* title);

// Splits the result of a multi-select open dialog into full paths.
void SplitMultiSelectResult(const char* buffer, cVector<std::string>& files);
