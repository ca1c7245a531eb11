// The bitmap converter.
#include "editor/app/BitmapConvert.h"
#include "core/Cursor.h"
#include "core/DataStream.h"
#include "core/DibSurface.h"
#include "core/FileDialog.h"
#include "core/Path.h"
#include "editor/shared/DialogIds.h"
#include "editor/app/EditorApp.h"
#include "editor/shared/EditorWindows.h"
#include "model/EditorGlobals.h"
#include <shellapi.h>
#include <shlwapi.h>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <vector>

namespace {

// The first pixel row starts at byte 14 + 40 + 1024 = 1078; the colour table is 256 entries of 4
// bytes.
const size_t FILE_HEADER = 14, INFO_HEADER = 40, COLOUR_TABLE = 1024, PIXELS_AT = FILE_HEADER + INFO_HEADER + COLOUR_TABLE;

// Assembles a little-endian number byte by byte, so p needs no alignment. The top byte is made
// unsigned before the shift, because 128 or more shifted into the sign bit would overflow an int.
int32_t ReadS32(const uint8_t* p) { return (int32_t)(p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24); }

// The numbers a converted pixel may take: 0 to 15 are the transparent and line colours, 208 and
// above the colours the 8-bit palette animation cycles and the fonts' own.
const UINT KEPT_FIRST = 16, KEPT_LAST = 207;

// The colour number a pixel of the nearest second-palette colour gets.
BYTE KeepInRange(UINT n)
{
    // 0 and 255 also lie outside the kept range, so their own substitutes must be chosen before
    // the general test below. Thus 0 gives 52 and 255 gives 31, while 12 or 230 gives 16 and 100
    // stays 100.
    if (n == 0) return 52;
    if (n == 255) return 31;
    if (n < KEPT_FIRST || n > KEPT_LAST) return 16;
    return (BYTE)n;
}

bool WriteAll(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // Opening with "wb" empties an existing file at once, so the caller must have everything it
    // needs from that file in memory already.
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first so that the file is closed even after a short write. Its result counts
    // too, since buffered bytes may reach the disk only then.
    return fclose(file) == 0 && ok;
}

// The converter takes one layout: a 40-byte information header, 8 bits per pixel without
// compression, a colour table of 256 entries and the rows from the bottom up right after it. A
// file of another layout is refused with the reason the author can act on (an 8-bit bitmap
// saved run-length compressed, as many tools save them, is to be saved again uncompressed).
bool CheckBitmapLayout(const std::string& input, const std::vector<uint8_t>& bytes, int32_t& width, int32_t& height,
                       unsigned long long& stride)
{
    const char* name = input.c_str();
    // The size is tested before any byte is looked at; the header fields read below all lie within
    // these first 54 bytes.
    if (bytes.size() < FILE_HEADER + INFO_HEADER || bytes[0] != 'B' || bytes[1] != 'M') {
        ErrorBoxF("%s のロードに失敗！\nビットマップではないか、ファイルが壊れています。", name);
        return false;
    }
    const uint8_t* info = bytes.data() + FILE_HEADER;
    if ((info[14] | info[15] << 8) != 8) {
        ErrorBoxF("%s は256色ではありません！", name);
        return false;
    }
    if (ReadS32(info + 16) != BI_RGB) {
        ErrorBoxF("%s は圧縮されたビットマップです！\n無圧縮で保存した256色のビットマップのみ変換できます。", name);
        return false;
    }
    // A count of 0 means the full 256 entries in this format. With 1 to 255 the table would be
    // shorter and the rows would not start at PIXELS_AT.
    int32_t used = ReadS32(info + 32);
    if (used > 0 && used < 256) {
        ErrorBoxF("%s は256色ではありません！\nカラーテーブルが%d色です。", name, (int)used);
        return false;
    }
    width = ReadS32(info + 4);
    height = ReadS32(info + 8);
    // A negative height marks rows stored from the top down, which this layout excludes.
    if (ReadS32(info) != (int32_t)INFO_HEADER || height < 0) {
        ErrorBoxF("%s は対応していない形式のビットマップです！\n無圧縮で保存した256色のビットマップ（BMP3形式）のみ変換できます。", name);
        return false;
    }
    // The sizes come from the file: the rows must lie inside it.
    stride = ((8ull * (unsigned)width + 31) & ~31ull) / 8;
    // A row is padded to a multiple of four bytes: a width of 5 gives (40 + 31) & ~31 = 64 bits, a
    // stride of 8. The test against PIXELS_AT must come before the subtraction, which would
    // otherwise wrap around for a short file. The product is taken in 64 bits, so a huge height
    // cannot wrap to a small size.
    if (bytes.size() < PIXELS_AT || width <= 0 || width > 32767 || height == 0 ||
        stride * (unsigned)height > bytes.size() - PIXELS_AT) {
        ErrorBoxF("%s のロードに失敗！\nファイルが壊れています。", name);
        return false;
    }
    return true;
}

// A file converted with the number of its pixels whose colours were replaced.
struct ReplacedPixels {
    std::string strFile;
    int         nPixels;
};

// The box at the end of a conversion: how many files were converted and, when any failed, which
// (each one's reason was shown as it failed); then how many pixels took another colour than their
// nearest, and in which files, so that a colour lost is found.
void ConversionSummary(int nFiles, const cVector<std::string>& failed, const std::vector<ReplacedPixels>& replaced,
                       std::string& text, std::string& caption)
{
    // The limit holds for each list separately: of 23 failed files, 20 are named and the closing
    // line counts the other 3.
    const int LISTED = 20;
    // The rows are appended to text itself, so the heading must be in place before this is called.
    auto list = [&](int count, const std::function<std::string(int)>& row) {
        for (int i = 0; i < count && i < LISTED; ++i) text += "\n" + row(i);
        if (count > LISTED) text += FormatText("\nほか%d個", count - LISTED);
    };
    int converted = nFiles - failed.Count();
    if (failed.empty()) {
        caption = "変換完了！";
        text = FormatText("変換完了\n%d個のファイルを変換しました。", nFiles);
    } else {
        caption = converted ? "一部の変換に失敗！" : "変換に失敗！";
        text = FormatText("%d個のファイルのうち%d個を変換しました。\n変換できなかったファイル（%d個）：", nFiles, converted,
                          failed.Count());
        list(failed.Count(), [&](int i) { return failed.At(i); });
    }
    // This part follows either heading, so a run without failures still reports its replaced
    // pixels.
    if (replaced.empty()) return;
    int pixels = 0;
    for (const ReplacedPixels& file : replaced) pixels += file.nPixels;
    text += FormatText("\n近い色が色番号%u～%uの外にあり、置き換えたピクセル：計%d個", KEPT_FIRST, KEPT_LAST, pixels);
    list((int)replaced.size(), [&](int i) { return FormatText("%s：%d個", replaced[i].strFile.c_str(), replaced[i].nPixels); });
}

// The one converter dialog, created and deleted by the operations that RegisterBitmapConverter
// sets; null before the first opening.
cBitmapConvertDlg* s_lpConverter = nullptr;

void RowText(std::string& text, int, std::string* lpPath) { text = *lpPath; }

// A path relative to the current folder, without a leading ".\", so that one file is listed
// once however it was given; false when it has no relative form.
bool ListedPath(std::string& path)
{
    // The prefix is looked for only after the path was made relative in place: ".\bmp\a.bmp"
    // becomes "bmp\a.bmp". The comparison also copes with a path shorter than two characters.
    if (!MakeRelativePath(path)) return false;
    if (path.compare(0, 2, ".\\") == 0) path.erase(0, 2);
    return true;
}

} // namespace

// Reads the whole input, renumbers its pixels in memory, exchanges the colour table and writes the
// result. Returns 1 on success and 0 on failure, after the reason was reported. Both palettes must
// hold 256 entries of 4 bytes. lpReplaced may be null; after a failure it receives 0.
int ConvertBitmap(const std::string& output, const std::string& input, const ConvertSettings& s,
                  const BYTE* lpSecondPalette, const RGBQUAD* lpFirstPalette, int* lpReplaced)
{
    if (lpReplaced) *lpReplaced = 0;
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(input.c_str(), bytes)) {
        ErrorBoxF("%s のロードに失敗！\nファイルを読み込めません。", input.c_str());
        return 0;
    }
    unsigned long long stride = 0;
    int32_t width = 0, height = 0;
    if (!CheckBitmapLayout(input, bytes, width, height, stride)) return 0;
    const uint8_t* colours = bytes.data() + FILE_HEADER + INFO_HEADER;

    // LOGPALETTE already contains one entry, so 255 more make the 256 needed.
    std::unique_ptr<uint8_t[]> record(new (std::nothrow) uint8_t[sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY)]);
    if (!record) {
        OutOfMemory();
        return 0;
    }
    LOGPALETTE* lpLog = (LOGPALETTE*)record.get();
    lpLog->palVersion = 0x300;
    lpLog->palNumEntries = 256;
    for (int i = 0; i < 256; ++i) {
        const BYTE* e = lpSecondPalette + 4 * i;
        // The bytes go in as the bitmap's table stores them, blue first, although the palette
        // entry begins with red. The pixel colours below are passed in the same order, so blue is
        // still compared with blue; changing the order on one side alone would match blue with
        // red.
        lpLog->palPalEntry[i] = { e[0], e[1], e[2], 0 };
    }
    HPALETTE hPalette = CreatePalette(lpLog);
    int replaced = 0;
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = bytes.data() + PIXELS_AT + stride * (unsigned)y;
        for (int32_t x = 0; x < width; ++x) {
            uint8_t v = row[x];
            // The clear number is tested first and wins when both settings name the same one: with
            // 5 for both, a pixel of 5 becomes 0. These two cases bypass KeepInRange, so the
            // author may choose a target outside 16 to 207, and they do not add to the replaced
            // count.
            if (s.bClear && v == s.nClearIndex) {
                row[x] = 0;
            } else if (s.bReplace && v == s.nReplaceFrom) {
                row[x] = (uint8_t)s.nReplaceTo;
            } else {
                // The colour comes from the file's own table, which therefore must stay untouched
                // until every pixel is done.
                const uint8_t* c = colours + 4 * v;
                UINT nearest = GetNearestPaletteIndex(hPalette, RGB(c[0], c[1], c[2]));
                row[x] = KeepInRange(nearest);
                // Counts a pixel only when its nearest colour was moved: nearest 230 is stored as
                // 16 and counted, nearest 16 is stored as 16 and not counted.
                if (row[x] != nearest) ++replaced;
            }
        }
    }
    DeleteObject(hPalette);
    if (IsECLogOn())
        for (int i = 208; i < 240; ++i)
            WriteECF("m_Pal[%d] = (%d,%d,%d)", i, lpFirstPalette[i].rgbRed, lpFirstPalette[i].rgbGreen, lpFirstPalette[i].rgbBlue);

    // The same bytes that colours points at; from here on the file's original colours are gone.
    uint8_t* table = bytes.data() + FILE_HEADER + INFO_HEADER;
    memcpy(table, lpSecondPalette, COLOUR_TABLE);
    // Numbers 10 to 15 and 208 to 239 take their colours from the first palette, and all others
    // keep those of the second.
    for (int i = 0; i < 256; ++i)
        if ((i >= 10 && i <= 15) || (i >= 208 && i <= 239)) memcpy(table + 4 * i, &lpFirstPalette[i], 4);
    // Exactly the headers, the table and the rows are written.
    bytes.resize(PIXELS_AT + stride * (unsigned)height);
    // Output and input may be the same path, because the input was read whole and closed before
    // this point.
    if (!WriteAll(output, bytes)) {
        ErrorBoxF("%s のオープンに失敗！", output.c_str());
        return 0;
    }
    // The count is handed over only once the file is written, so a failed file adds nothing to the
    // summary.
    if (lpReplaced) *lpReplaced = replaced;
    return 1;
}

// The options are bound to fields of EditConfig rather than to the dialog, so they outlast this
// object, which is created anew at each opening.
cBitmapConvertDlg::cBitmapConvertDlg(cWindow* lpOwner) : cDlg(IDD_BITMAP_CONVERT, lpOwner, 1, &g_WindowList)
{
    SetLayout(0, 0, 100, 100, 640, 480);
    BindList(m_cgFiles, IDC_CONV_LIST, nullptr, &m_vFiles, nullptr, 0, RowText, 0, 0, 1000, 0, 1, 0);
    // The bounds 0 and 255 are what one pixel byte can hold; ConvertBitmap narrows the target
    // number to a byte.
    Bind(m_vValue, IDC_CONV_CLEAR_INDEX, &EditConfig.m_nConvClearIndex, 0, 255, IDC_CONV_CLEAR_SPIN, 1);
    Bind(m_vValue, IDC_CONV_FROM, &EditConfig.m_nConvReplaceFrom, 0, 255, IDC_CONV_FROM_SPIN, 1);
    Bind(m_vValue, IDC_CONV_TO, &EditConfig.m_nConvReplaceTo, 0, 255, IDC_CONV_TO_SPIN, 1);
    Bind(m_vFolder, IDC_CONV_FOLDER, &EditConfig.m_strConvFolder, MAX_PATH - 1, 0);
    Bind(m_vCheck, IDC_CONV_USE_CLEAR, &EditConfig.m_bConvClear);
    Bind(m_vCheck, IDC_CONV_REPLACE, &EditConfig.m_bConvReplace);
    Bind(m_vCheck, IDC_CONV_SAME, &EditConfig.m_bConvSameFolder);
}

void cBitmapConvertDlg::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    InitBound(wParam, lParam);
    DragAcceptFiles(GetDlgItem(m_hWnd, IDC_CONV_LIST), TRUE);
    DataToCtrls();
    UpdateEnables();
    FinishInit();
}

// Decides from EditConfig and not from the controls, so a changed check box must have been stored
// there before this is called.
void cBitmapConvertDlg::UpdateEnables()
{
    EnableCtrl(m_vValue, IDC_CONV_CLEAR_INDEX, EditConfig.m_bConvClear != 0);
    EnableCtrl(m_vValue, IDC_CONV_FROM, EditConfig.m_bConvReplace != 0);
    EnableCtrl(m_vValue, IDC_CONV_TO, EditConfig.m_bConvReplace != 0);
    EnableCtrl(m_vFolder, IDC_CONV_FOLDER, EditConfig.m_bConvSameFolder == 0);
}

void cBitmapConvertDlg::AddFiles(const cVector<std::string>& paths)
{
    cVector<std::string> relative;
    // Each path is a copy because ListedPath edits it in place. The result is not tested here, so
    // a chosen file without a relative form is listed as well, whereas OnDropFiles leaves such a
    // file out.
    for (std::string path : paths) {
        ListedPath(path);
        relative.push_back(path);
    }
    m_cgFiles.m_Ctrl.AddItems(relative, 1);
}

void cBitmapConvertDlg::ConvertAll()
{
    // A start that arrives while a conversion is under way is dropped. The flag is cleared only at
    // the end of the method, so a return added in between would block every later conversion of
    // this dialog.
    if (m_bBusy) return;
    m_bBusy = 1;
    if (!m_vFiles.empty()) {
        // The pixel options are copied once, so all files of a run are converted alike.
        ConvertSettings settings = { EditConfig.m_bConvClear, EditConfig.m_nConvClearIndex, EditConfig.m_bConvReplace,
                                     EditConfig.m_nConvReplaceFrom, EditConfig.m_nConvReplaceTo };
        SetWaitCursor();
        cVector<std::string> failed;
        std::vector<ReplacedPixels> replaced;
        for (const std::string& input : m_vFiles) {
            // With the same-folder option the output stays the input path, and the file is
            // overwritten in place.
            std::string output = input;
            if (!EditConfig.m_bConvSameFolder) {
                size_t slash = input.rfind('\\');
                output = EditConfig.m_strConvFolder + (slash == std::string::npos ? input : input.substr(slash));
            }
            // MAX_PATH counts the terminating null, so 259 characters are the longest path
            // accepted. A longer one counts as failed and the loop goes on with the next file.
            if (output.size() >= MAX_PATH) {
                ErrorBoxF("%s のオープンに失敗！", output.c_str());
                failed.push_back(input);
                continue;
            }
            int pixels = 0;
            // A file enters at most one list; one converted without replaced pixels enters neither
            // and shows only in the total.
            if (!ConvertBitmap(output, input, settings, SecondPalette, g_DibPalette.cPalette, &pixels)) failed.push_back(input);
            else if (pixels > 0) replaced.push_back({ input, pixels });
        }
        SetArrowCursor();
        std::string text, caption;
        ConversionSummary(m_vFiles.Count(), failed, replaced, text, caption);
        MessageBoxOwned(m_hWnd, text.c_str(), caption.c_str(), failed.empty() ? MB_OK : MB_OK | MB_ICONWARNING);
    }
    m_bBusy = 0;
}

void cBitmapConvertDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    CommandToCtrls(wParam, lParam);
    WORD id = LOWORD(wParam);
    bool click = HIWORD(wParam) == BN_CLICKED;
    switch (id) {
    case IDC_CONV_CLEAR_INDEX: case IDC_CONV_SAME: case IDC_CONV_FOLDER: case IDC_CONV_USE_CLEAR:
    case IDC_CONV_REPLACE: case IDC_CONV_FROM: case IDC_CONV_TO:
        // Notifications sent while the controls are still being filled are not stored, as they
        // could overwrite settings not yet shown.
        if (m_bInitialised)
            for (cCtrl* lpCtrl : m_CtrlList)
                if (lpCtrl->GetId() == id) lpCtrl->CtrlToData();
        break;
    case IDC_CONV_LIST:
        if (HIWORD(wParam) == LBN_SELCHANGE) m_cgFiles.m_Ctrl.OnSelChange();
        break;
    case IDC_CONV_ADD: {
        if (!click) break;
        // Room for the names of a large multiple selection, taken from the heap because the block
        // is too big to put on the stack comfortably.
        std::vector<char> names(260000, 0);
        cVector<std::string> files;
        // The filter is a list of strings ended by a double null: its last \0 and the literal's
        // own terminator.
        if (OpenFileDialog(m_hWnd, names.data(), (int)names.size(), "bmp\\", "bmpの選択", "BitmapFile ( *.bmp )\0*.bmp\0",
                           "bmp", TRUE, &files))
            AddFiles(files);
        break;
    }
    case IDC_CONV_CLEAR_LIST:
        if (click) m_cgFiles.m_Ctrl.ClearItems();
        break;
    case IDC_CONV_BROWSE: {
        if (!click) break;
        char folder[MAX_PATH] = "";
        if (!BrowseFolder(m_hWnd, folder, "bmp\\convert\\", "出力先のパス指定")) break;
        // A folder without a relative form is not taken over; the folder field keeps its text.
        if (!MakeRelativePath(folder)) {
            RedrawList();
            return;
        }
        // Only the control is set here; EditConfig receives the folder through the IDC_CONV_FOLDER
        // case when the control reports its change.
        FindCtrl(m_vFolder, IDC_CONV_FOLDER)->m_Ctrl.SetText(std::string(folder));
        break;
    }
    case IDC_CONV_RUN:
        if (click) ConvertAll();
        break;
    case IDCANCEL:              // Escape closes the dialog as its close box does
        End(0);
        return;
    }
    // Runs after the switch, where CtrlToData has already stored the new check states that
    // UpdateEnables reads.
    if (m_bInitialised && ChangedCtrlId(wParam)) UpdateEnables();
    RedrawList();
}

void cBitmapConvertDlg::OnDropFiles(HDROP hDrop)
{
    // The index 0xFFFFFFFF asks for the number of dropped files instead of a name.
    UINT count = DragQueryFileA(hDrop, 0xFFFFFFFF, nullptr, 0);
    cVector<std::string> paths;
    for (UINT i = 0; i < count; ++i) {
        char name[MAX_PATH] = "";
        if (!DragQueryFileA(hDrop, i, name, sizeof(name))) continue;
        std::string path = name;
        if (!ListedPath(path)) continue;
        // The path is relative by now and is resolved against the current folder. A dropped folder
        // contributes the bmp files that ListFiles finds, a single file only itself, and any other
        // kind of file is passed over.
        if (PathIsDirectoryA(path.c_str())) {
            cVector<std::string> files;
            ListFiles(files, path.c_str(), "bmp");
            for (const std::string& file : files) paths.push_back(file);
        } else if (HasExtension(path.c_str(), "bmp")) {
            paths.push_back(path);
        }
    }
    m_cgFiles.m_Ctrl.AddItems(paths, 1);
    // Frees the drop data, so it must follow the last DragQueryFileA. The loop skips entries with
    // continue and never returns, so this is always reached.
    DragFinish(hDrop);
}

LRESULT cBitmapConvertDlg::OnMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The base class handles each message first, and its result is returned for a drop as well.
    LRESULT result = cDlg::OnMessage(hWnd, msg, wParam, lParam);
    if (msg == WM_DROPFILES) OnDropFiles((HDROP)wParam);
    return result;
}

void RegisterBitmapConverter()
{
    EditorWindowOps ops;
    ops.Open = [](const WindowOpenRequest& r) {
        // A dialog left from an earlier opening is deleted before the pointer is overwritten.
        SafeDelete(s_lpConverter);
        s_lpConverter = new (std::nothrow) cBitmapConvertDlg(r.lpOwner);
        if (!s_lpConverter) {
            OutOfMemory();
            return 0;
        }
        // Blocks until the dialog ends. The result is kept in a local because the object is
        // deleted before the return, and the cast to int matches the type of the other return, as
        // the lambda's deduced type requires.
        int result = (int)s_lpConverter->DoModal(DLG_DISABLE_OTHERS);
        SafeDelete(s_lpConverter);
        return result;
    };
    ops.Close = [] { SafeDelete(s_lpConverter); };
    SetEditorWindow(EW_BITMAP_CONVERTER, ops);
}
