// Open, save and folder dialogs.
#include "core/FileDialog.h"
#include "core/Path.h"
#include "core/Report.h"
#include <commdlg.h>
#include <shlobj.h>
#include <cstring>

namespace {

// Only the pointer is kept, so the structure must outlive every dialog shown. Null means no
// palette handling.
const FileDialogDisplayHooks* s_lpHooks;

bool Is8BitDirectDraw() { return s_lpHooks && s_lpHooks->lpIs8BitDirectDraw(); }

// Returning 0 leaves each message to the dialog's default processing; the hook matters only by
// being installed.
UINT_PTR CALLBACK NoOpHook(HWND, UINT, WPARAM, LPARAM) { return 0; }

// Stores the pointers without copying the texts, so all of them must stay valid until the dialog
// returns. Flags are left 0 for the caller to set.
void PrepareRecord(OPENFILENAMEA& ofn, HWND owner, char* file, int size, const char* initialFolder,
                   const char* title, const char* filter, const char* defaultExtension)
{
    memset(&ofn, 0, sizeof(ofn));
    ofn.lStructSize     = OPENFILENAME_SIZE_VERSION_400A;
    ofn.hwndOwner       = owner;
    ofn.lpstrFilter     = filter;
    ofn.lpstrFile       = file;
    ofn.nMaxFile        = size;
    ofn.nMaxFileTitle   = MAX_PATH;
    ofn.lpstrInitialDir = initialFolder;
    ofn.lpstrTitle      = title;
    ofn.lpstrDefExt     = defaultExtension;
}

// Runs the dialog with palette entry 0 black on an 8-bit DirectDraw display.
template<class Fn>
BOOL RunWithDisplayPalette(OPENFILENAMEA& ofn, Fn show)
{
    // Asked once and remembered, so that setting and restoring the palette entry stay paired even
    // if the display changes while the dialog is up.
    bool palette = Is8BitDirectDraw();
    if (palette) {
        // From Windows Vista (6.0) on, an installed hook makes the system show the older
        // Explorer-style dialog instead of the newer item dialog.
        if (IsOsVersionAtLeast(6, 0)) {
            ofn.Flags |= OFN_ENABLEHOOK;
            ofn.lpfnHook = NoOpHook;
        }
        s_lpHooks->lpSetPaletteEntry0Black();
    }
    BOOL result = show(&ofn);
    if (palette) s_lpHooks->lpRestorePaletteEntry0();
    return result;
}

int CALLBACK BrowseCallback(HWND hWnd, UINT msg, LPARAM lParam, LPARAM data)
{
    if (msg == BFFM_INITIALIZED) {
        // data is the start path from bi.lParam; TRUE tells the dialog that it is a text and not
        // an item list.
        SendMessageA(hWnd, BFFM_SETSELECTIONA, TRUE, data);
    } else if (msg == BFFM_SELCHANGED) {
        char path[MAX_PATH];
        // Items without a file system path fail here and leave the status text as it was.
        if (SHGetPathFromIDListA((LPCITEMIDLIST)lParam, path))
            SendMessageA(hWnd, BFFM_SETSTATUSTEXTA, 0, (LPARAM)path);
    }
    return 0;
}

} // namespace

void SetFileDialogDisplayHooks(const FileDialogDisplayHooks* hooks) { s_lpHooks = hooks; }

// The buffer holds zero-terminated parts ended by an empty one. The parts "C:\a", "x.txt", "y.txt"
// append "C:\a\x.txt" and "C:\a\y.txt"; a single part is already a full path and is appended as it
// stands. An empty buffer adds nothing, and entries already in files are not touched.
void SplitMultiSelectResult(const char* buffer, cVector<std::string>& files)
{
    size_t first = files.size();
    const char* part = buffer;
    std::string folder = part;
    int parts = 0;
    while (*part) {
        if (parts > 0) files.push_back(part);
        ++parts;
        part += strlen(part) + 1;
    }
    if (parts == 1) {
        files.push_back(folder);
        return;
    }
    for (size_t i = first; i < files.size(); ++i) files[i] = folder + "\\" + files[i];
}

BOOL OpenFileDialog(HWND owner, char* file, int size, const char* initialFolder, const char* title,
                    const char* filter, const char* defaultExtension, BOOL multiSelect,
                    cVector<std::string>* lpFiles)
{
    // The dialog takes the buffer's content as the initial file name, so it must start empty.
    memset(file, 0, size);
    OPENFILENAMEA ofn;
    PrepareRecord(ofn, owner, file, size, initialFolder, title, filter, defaultExtension);
    ofn.hInstance = owner ? (HINSTANCE)GetWindowLongPtrA(owner, GWLP_HINSTANCE) : nullptr;
    // OFN_EXPLORER also fixes the format of a multiple selection: parts separated by zeros, as
    // SplitMultiSelectResult expects.
    ofn.Flags = OFN_EXPLORER | OFN_NONETWORKBUTTON | OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
    if (multiSelect) ofn.Flags |= OFN_ALLOWMULTISELECT;
    BOOL chosen = RunWithDisplayPalette(ofn, GetOpenFileNameA);
    if (chosen && lpFiles) SplitMultiSelectResult(file, *lpFiles);
    return chosen;
}

BOOL SaveFileDialog(HWND owner, char* file, const char* initialFolder, const char* title,
                    const char* filter, const char* defaultExtension, BOOL keepName)
{
    // With keepName the caller's text stays as the suggested name. Either way file must have room
    // for MAX_PATH characters.
    if (!keepName) memset(file, 0, MAX_PATH);
    OPENFILENAMEA ofn;
    PrepareRecord(ofn, owner, file, MAX_PATH, initialFolder, title, filter, defaultExtension);
    // Always ask before overwriting: a save dialog never replaces a file silently.
    ofn.Flags = OFN_EXPLORER | OFN_NONETWORKBUTTON | OFN_NOCHANGEDIR | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    return RunWithDisplayPalette(ofn, GetSaveFileNameA);
}

BOOL BrowseFolder(HWND owner, char* result, const char* startFolder, const char* title)
{
    result[0] = '\0';
    // The callback gets a pointer to this buffer, so it has to live until SHBrowseForFolderA
    // returns.
    char start[MAX_PATH];
    snprintf(start, sizeof(start), "%s", startFolder ? startFolder : "");
    MakeFullPath(start);
    BROWSEINFOA bi = {};
    bi.hwndOwner = owner;
    bi.lpszTitle = title;
    bi.ulFlags   = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT;
    bi.lpfn      = BrowseCallback;
    bi.lParam    = (LPARAM)start;
    LPITEMIDLIST list = SHBrowseForFolderA(&bi);
    if (!list) return FALSE;
    BOOL ok = SHGetPathFromIDListA(list, result);
    // The shell allocates the item list and the caller owns it, so it is freed even when no path
    // could be made from it.
    CoTaskMemFree(list);
    return ok;
}
