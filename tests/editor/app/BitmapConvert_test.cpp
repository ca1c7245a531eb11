// The bitmap converter on bitmaps made by the test: the colour numbers written for the
// transparent colour, the line colour and the nearest colours, the colour table written, files
// refused with their message, and the dialog's list filled by a drop and converted into the
// output folder.
#include "editor/app/BitmapConvert.h"
#include "editor/shared/DialogIds.h"
#include "editor/app/EditorApp.h"
#include "model/EditorGlobals.h"
#include "core/DataStream.h"
#include "tests/editor/app/EditorTest.h"
#include "tests/support/ByteWriter.h"
#include "tests/support/ModalAction.h"
#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>
#include "core/Report.h"
#include <shlobj.h>
#include <algorithm>
#include <cstring>

namespace {

void Write(const char* path, const std::vector<uint8_t>& bytes)
{
    FILE* f = fopen(path, "wb");
    ASSERT_NE(f, nullptr);
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

std::vector<uint8_t> Read(const char* path)
{
    std::vector<uint8_t> bytes;
    ReadWholeFile(path, bytes);
    return bytes;
}

// A second palette whose entry i is (i, i, i) between 16 and 207 and far away elsewhere, and a
// first palette of its own colours.
struct Palettes {
    BYTE    second[1024];
    RGBQUAD first[256];
    Palettes()
    {
        for (int i = 0; i < 256; ++i) {
            BYTE v = i >= 16 && i <= 207 ? (BYTE)i : 255;
            second[4 * i] = second[4 * i + 1] = v;
            second[4 * i + 2] = i >= 16 && i <= 207 ? (BYTE)i : 0;
            second[4 * i + 3] = 0;
            first[i] = { (BYTE)(255 - i), 7, 9, 0 };
        }
    }
};

TEST(BitmapConverter, PixelsBecomeTheNearestNumbersWithTheTransparentAndLineColoursRuled)
{
    TestFolder folder;
    Palettes p;
    Write("in.bmp", BitmapBytes(3, 2, { 5, 100, 250, 12, 3, 150 }));
    ConvertSettings settings = { 1, 5, 1, 12, 14 };
    ASSERT_EQ(ConvertBitmap("out.bmp", "in.bmp", settings, p.second, p.first), 1);
    std::vector<uint8_t> out = Read("out.bmp");
    ASSERT_EQ(out.size(), 1078u + 8);
    // Row 0: transparent 5 -> 0, grey 100 -> 100, grey 250 -> the nearest kept number 207;
    // row 1: line colour 12 -> 14, grey 3 -> the nearest kept number 16, 150 -> 150.
    const uint8_t expected[8] = { 0, 100, 207, 0, 14, 16, 150, 0 };
    EXPECT_EQ(memcmp(out.data() + 1078, expected, 8), 0);
    // The table: the second palette, with 10 to 15 and 208 to 239 from the first.
    for (int i : { 0, 9, 10, 15, 16, 207, 208, 239, 240, 255 }) {
        const uint8_t* e = out.data() + 54 + 4 * i;
        const uint8_t* want = (i >= 10 && i <= 15) || (i >= 208 && i <= 239) ? (const uint8_t*)&p.first[i] : p.second + 4 * i;
        EXPECT_EQ(memcmp(e, want, 4), 0) << i;
    }
}

// A second palette of 256 greys, entry i being (i, i, i): every grey of the input is its own
// nearest colour, kept or not by its number alone.
void GreySecondPalette(BYTE* lpSecond)
{
    for (int i = 0; i < 256; ++i) lpSecond[4 * i] = lpSecond[4 * i + 1] = lpSecond[4 * i + 2] = (BYTE)i, lpSecond[4 * i + 3] = 0;
}

// A colour whose nearest is a number the converter does not keep becomes another colour (a
// bright yellow near 220 turns into 16, the sample's black), and the pixels it changed so are
// counted.
TEST(BitmapConverter, NearestColoursOutsideTheKeptNumbersAreReplacedAndCounted)
{
    TestFolder folder;
    Palettes p;
    GreySecondPalette(p.second);
    const struct { uint8_t nIn, nOut; } cases[] = {
        { 100, 100 }, { 16, 16 }, { 207, 207 },     // kept
        { 5, 16 }, { 15, 16 },                      // the line colours and those below them
        { 208, 16 }, { 230, 16 }, { 254, 16 },      // the colours the 8-bit palette animation cycles, and above
        { 0, 52 }, { 255, 31 },
    };
    std::vector<uint8_t> pixels;
    int replaced = 0;
    for (const auto& c : cases) {
        pixels.push_back(c.nIn);
        if (c.nIn != c.nOut) ++replaced;
    }
    int width = (int)pixels.size();
    Write("in.bmp", BitmapBytes(width, 1, pixels));
    int counted = -1;
    ASSERT_EQ(ConvertBitmap("out.bmp", "in.bmp", ConvertSettings{}, p.second, p.first, &counted), 1);
    std::vector<uint8_t> out = Read("out.bmp");
    ASSERT_GE(out.size(), 1078u + width);
    for (int i = 0; i < width; ++i) EXPECT_EQ(out[1078 + i], cases[i].nOut) << (int)cases[i].nIn;
    EXPECT_EQ(counted, replaced);
}

// The report log as lines ended by "\n" (it is written as text).
std::string ReportText()
{
    std::string text = ReadFileText("Report_Editor.txt");
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

// The bitmap with its rows run-length compressed (BI_RLE8), as many tools save 8-bit bitmaps by
// default: each row as runs of one colour number, then the end of the row; the end of the bitmap.
std::vector<uint8_t> CompressedBitmap(int width, int height, const std::vector<uint8_t>& pixels)
{
    std::vector<uint8_t> b = BitmapBytes(width, height, pixels);
    b.resize(1078);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width;) {
            int run = 1;
            while (x + run < width && run < 255 && pixels[(size_t)y * width + x + run] == pixels[(size_t)y * width + x]) ++run;
            b.push_back((uint8_t)run);
            b.push_back(pixels[(size_t)y * width + x]);
            x += run;
        }
        b.push_back(0);
        b.push_back(y == height - 1 ? 1 : 0);
    }
    b[30] = BI_RLE8;
    uint32_t image = (uint32_t)b.size() - 1078;
    for (int k = 0; k < 4; ++k) b[34 + k] = (uint8_t)(image >> (8 * k)), b[2 + k] = (uint8_t)(b.size() >> (8 * k));
    return b;
}

// Each file the converter cannot take is refused with the reason the author can act on, and
// nothing is written.
TEST(BitmapConverter, FilesItCannotTakeAreRefusedWithTheirReason)
{
    TestFolder folder;
    CreateReport("Report_Editor.txt");
    _putenv_s("VORNELDA_BOX_ANSWER", "ok");
    Palettes p;
    ConvertSettings settings = {};
    const std::vector<uint8_t> pixels = { 1, 1, 3, 4, 5, 6 };
    std::vector<uint8_t> truncated = BitmapBytes(3, 2, pixels);
    truncated.resize(1080);
    std::vector<uint8_t> topDown = BitmapBytes(3, 2, pixels);
    topDown[25] = 0xFF;
    std::vector<uint8_t> sixteen = BitmapBytes(3, 2, pixels);
    sixteen[46] = 16;                                   // 8 bits with a table of 16 colours
    std::vector<uint8_t> version5 = BitmapBytes(3, 2, pixels);
    version5[14] = 124;
    std::vector<uint8_t> notBitmap = BitmapBytes(3, 2, pixels);
    notBitmap[0] = 'P';
    const struct { const char* lpName; std::vector<uint8_t> bytes; const char* lpReason; } cases[] = {
        { "none.bmp", {}, "none.bmp のロードに失敗！\nファイルを読み込めません。" },
        { "four.bmp", BitmapBytes(3, 2, pixels, 4), "four.bmp は256色ではありません！" },
        { "rle8.bmp", CompressedBitmap(3, 2, pixels), "rle8.bmp は圧縮されたビットマップです！" },
        { "sixteen.bmp", sixteen, "sixteen.bmp は256色ではありません！\nカラーテーブルが16色です。" },
        { "v5.bmp", version5, "v5.bmp は対応していない形式のビットマップです！" },
        { "topdown.bmp", topDown, "topdown.bmp は対応していない形式のビットマップです！" },
        { "short.bmp", truncated, "short.bmp のロードに失敗！\nファイルが壊れています。" },
        { "png.bmp", notBitmap, "png.bmp のロードに失敗！\nビットマップではないか" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lpName);
        if (!c.bytes.empty()) Write(c.lpName, c.bytes);
        EXPECT_EQ(ConvertBitmap("out.bmp", c.lpName, settings, p.second, p.first), 0);
        EXPECT_EQ(GetFileAttributesA("out.bmp"), INVALID_FILE_ATTRIBUTES);
        EXPECT_NE(ReportText().find(std::string("MessageBox [エラー] ") + c.lpReason), std::string::npos) << ReportText();
    }
    _putenv("VORNELDA_BOX_ANSWER=");
}

// A drop of files and folders onto the dialog's list, as the shell sends it.
void DropFiles(HWND hTarget, const std::vector<std::string>& paths)
{
    std::string names;
    for (const std::string& path : paths) names += path + '\0';
    names += '\0';
    HGLOBAL h = GlobalAlloc(GHND, sizeof(DROPFILES) + names.size());
    DROPFILES* drop = (DROPFILES*)GlobalLock(h);
    drop->pFiles = sizeof(DROPFILES);
    memcpy((char*)drop + sizeof(DROPFILES), names.data(), names.size());
    GlobalUnlock(h);
    SendMessageA(hTarget, WM_DROPFILES, (WPARAM)h, 0);
}

// The converter's dialog, hidden, on the default settings with the output folder given and a
// cleared second palette.
HWND OpenConverter(cBitmapConvertDlg& dialog, const char* lpFolder)
{
    memset(SecondPalette, 0, sizeof(SecondPalette));
    EditConfig.SetDefault();
    EditConfig.m_strConvFolder = lpFolder;
    dialog.Create(0, SW_HIDE);
    return dialog.GetHandle();
}

TEST(BitmapConverter, DroppedBitmapsAreListedOnceAndConvertedIntoTheOutputFolder)
{
    TestFolder folder;
    CreateDirectoryA("pics", nullptr);
    CreateDirectoryA("out", nullptr);
    Write("pics\\a.bmp", BitmapBytes(3, 2, { 20, 21, 22, 23, 24, 25 }));
    Write("pics\\b.bmp", BitmapBytes(3, 2, { 30, 31, 32, 33, 34, 35 }));
    Write("pics\\note.txt", { 'x' });
    cBitmapConvertDlg dialog(nullptr);
    HWND hDlg = OpenConverter(dialog, "out");
    ASSERT_NE(hDlg, nullptr);
    // The transparent number is enabled with its check box; the folder while not overwriting.
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(hDlg, IDC_CONV_CLEAR_INDEX)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(hDlg, IDC_CONV_FROM)));
    SendDlgItemMessageA(hDlg, IDC_CONV_SAME, BM_CLICK, 0, 0);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(hDlg, IDC_CONV_FOLDER)));
    SendDlgItemMessageA(hDlg, IDC_CONV_SAME, BM_CLICK, 0, 0);
    EXPECT_EQ(EditConfig.m_bConvSameFolder, 0);

    char full[MAX_PATH];
    GetFullPathNameA("pics\\a.bmp", sizeof(full), full, nullptr);
    DropFiles(hDlg, { full, "pics\\note.txt" });
    DropFiles(hDlg, { "pics" });
    cVector<std::string> expected = { "pics\\a.bmp", "pics\\b.bmp" };
    EXPECT_EQ(dialog.Files(), expected);

    _putenv_s("VORNELDA_BOX_ANSWER", "ok");             // the box "変換完了"
    SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDC_CONV_RUN, BN_CLICKED), 0);
    _putenv("VORNELDA_BOX_ANSWER=");
    EXPECT_EQ(Read("out\\a.bmp").size(), 1078u + 8);
    EXPECT_EQ(Read("out\\b.bmp").size(), 1078u + 8);
    SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDC_CONV_CLEAR_LIST, BN_CLICKED), 0);
    EXPECT_TRUE(dialog.Files().empty());
}

// 追加 lists the bitmaps chosen in the file dialog, named relative to the project, and the
// conversion writes them into the output folder. An output name too long for a
// path is named and skipped.
TEST(BitmapConverter, BitmapsAddedWithTheButtonAreConvertedIntoTheOutputFolder)
{
    TestFolder folder;
    MakeFolders("bmp\\convert");
    CreateDirectoryA("pics", nullptr);
    Write("pics\\a.bmp", BitmapBytes(3, 2, { 20, 21, 22, 23, 24, 25 }));
    cBitmapConvertDlg dialog(nullptr);
    HWND hDlg = OpenConverter(dialog, "bmp\\convert");
    ASSERT_NE(hDlg, nullptr);
    auto click = [hDlg](int id) { SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); };

    char full[MAX_PATH];
    GetFullPathNameA("pics\\a.bmp", sizeof(full), full, nullptr);
    std::string file = full;
    RunWithModalAction(ChoosingFile(file), [&] { click(IDC_CONV_ADD); }, "bmpの選択");
    EXPECT_EQ(dialog.Files(), cVector<std::string>{ "pics\\a.bmp" });

    // (Wine's folder dialog takes no selection from its caller, so 参照 is not driven here.)

    _putenv_s("VORNELDA_BOX_ANSWER", "ok");
    click(IDC_CONV_RUN);
    EXPECT_EQ(Read("bmp\\convert\\a.bmp").size(), 1078u + 8);
    CreateReport("Report_Editor.txt");
    SetDlgItemTextA(hDlg, IDC_CONV_FOLDER, std::string(MAX_PATH, 'x').c_str());
    click(IDC_CONV_RUN);
    _putenv("VORNELDA_BOX_ANSWER=");
    EXPECT_NE(ReadFileText("Report_Editor.txt").find("a.bmp のオープンに失敗！"), std::string::npos);
    EXPECT_NE(ReportText().find("MessageBox [変換に失敗！] 1個のファイルのうち0個を変換しました。"), std::string::npos);
}

// The box at the end says how many files were converted and names those that failed: "変換完了"
// only when every one was.
TEST(BitmapConverter, TheEndBoxCountsTheConvertedFilesAndNamesTheFailedOnes)
{
    TestFolder folder;
    CreateDirectoryA("pics", nullptr);
    CreateDirectoryA("out", nullptr);
    const std::vector<uint8_t> pixels = { 20, 21, 22, 23, 24, 25 };
    Write("pics\\a.bmp", BitmapBytes(3, 2, pixels));
    Write("pics\\b.bmp", BitmapBytes(3, 2, pixels));
    Write("pics\\c.bmp", CompressedBitmap(3, 2, pixels));
    Write("pics\\d.bmp", BitmapBytes(3, 2, pixels, 24));
    cBitmapConvertDlg dialog(nullptr);
    HWND hDlg = OpenConverter(dialog, "out");
    ASSERT_NE(hDlg, nullptr);
    _putenv_s("VORNELDA_BOX_ANSWER", "ok");
    const struct { std::vector<std::string> files; const char* lpBox; } cases[] = {
        { { "pics\\a.bmp", "pics\\b.bmp" }, "MessageBox [変換完了！] 変換完了\n2個のファイルを変換しました。" },
        { { "pics\\a.bmp", "pics\\c.bmp", "pics\\b.bmp" },
          "MessageBox [一部の変換に失敗！] 3個のファイルのうち2個を変換しました。\n変換できなかったファイル（1個）：\npics\\c.bmp\n" },
        { { "pics\\c.bmp", "pics\\d.bmp" },
          "MessageBox [変換に失敗！] 2個のファイルのうち0個を変換しました。\n変換できなかったファイル（2個）：\npics\\c.bmp\npics\\d.bmp\n" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lpBox);
        CreateReport("Report_Editor.txt");
        SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDC_CONV_CLEAR_LIST, BN_CLICKED), 0);
        DropFiles(hDlg, c.files);
        ASSERT_EQ(dialog.Files().Count(), (int)c.files.size());
        SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDC_CONV_RUN, BN_CLICKED), 0);
        std::string report = ReportText();
        EXPECT_NE(report.find(c.lpBox), std::string::npos) << report;
        EXPECT_EQ(report.find("変換完了！") != std::string::npos, c.files.size() == 2 && c.files[1] == "pics\\b.bmp");
    }
    _putenv("VORNELDA_BOX_ANSWER=");
    EXPECT_EQ(Read("out\\a.bmp").size(), 1078u + 8);
    EXPECT_EQ(GetFileAttributesA("out\\c.bmp"), INVALID_FILE_ATTRIBUTES);
}

// The box also counts the pixels whose colours the converter did not keep, file by file, so that a
// colour lost (a yellow turned black) is told where it happened.
TEST(BitmapConverter, TheEndBoxCountsThePixelsWhoseColoursWereReplaced)
{
    TestFolder folder;
    CreateDirectoryA("pics", nullptr);
    CreateDirectoryA("out", nullptr);
    Write("pics\\kept.bmp", BitmapBytes(3, 2, { 20, 21, 22, 23, 24, 25 }));
    Write("pics\\lost.bmp", BitmapBytes(3, 2, { 220, 21, 5, 230, 24, 255 }));
    cBitmapConvertDlg dialog(nullptr);
    HWND hDlg = OpenConverter(dialog, "out");
    ASSERT_NE(hDlg, nullptr);
    GreySecondPalette(SecondPalette);
    _putenv_s("VORNELDA_BOX_ANSWER", "ok");
    const struct { std::vector<std::string> files; const char* lpBox; } cases[] = {
        { { "pics\\kept.bmp" }, "MessageBox [変換完了！] 変換完了\n1個のファイルを変換しました。\n" },
        { { "pics\\kept.bmp", "pics\\lost.bmp" },
          "MessageBox [変換完了！] 変換完了\n2個のファイルを変換しました。\n"
          "近い色が色番号16～207の外にあり、置き換えたピクセル：計4個\npics\\lost.bmp：4個\n" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lpBox);
        CreateReport("Report_Editor.txt");
        SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDC_CONV_CLEAR_LIST, BN_CLICKED), 0);
        DropFiles(hDlg, c.files);
        SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDC_CONV_RUN, BN_CLICKED), 0);
        std::string report = ReportText();
        EXPECT_NE(report.find(c.lpBox), std::string::npos) << report;
    }
    _putenv("VORNELDA_BOX_ANSWER=");
}

} // namespace
