/*
 * These tests check how the game turns System.ini, a command-line stage and the display settings
 * into its start-up choices. Text goes into a real file that ReadSystemIni parses into a
 * cSystemIni already filled with defaults, so a key that is not read shows up as an unchanged
 * default. The display tests need no file: they set the values directly, compare what
 * DecideDisplay chooses or refuses, and check the texts shown on failure. The tests that write a
 * file create a TestFolder first, because the file names are relative.
 */
#include "game/app/SystemIni.h"
#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>

namespace {

// The System.ini entries as the system settings name them, with their built-in defaults.
cVector<cEdSysIniEntry> Entries()
{
    // Each call builds a new cEdSystem and returns its entries by value, so a test can rename or
    // change entries without touching another test's.
    cEdSystem system;
    return system.m_IniEntries;
}

cSystemIni ReadText(const std::string& text, bool* lpResult = nullptr)
{
    WriteFileText("System.ini", text);
    cSystemIni ini;
    cVector<cEdSysIniEntry> entries = Entries();
    // Defaults go in before the file is read. In the other order they would overwrite the values
    // just read.
    SetSystemIniDefaults(ini, entries);
    bool ok = ReadSystemIni("System.ini", ini, entries);
    if (lpResult) *lpResult = ok;
    return ini;
}

TEST(SystemIni, DefaultsComeFromTheSystemSettingsEntries)
{
    cSystemIni ini;
    cVector<cEdSysIniEntry> entries = Entries();
    // Two entries are changed and the others left alone: 16 and the stage path can only come from
    // the entries passed in, while Direct3D 2 and ShowFps 1 are the built-in defaults.
    entries[INI_BPP].m_nValue = 16;
    entries[INI_FREE_STAGE].m_strValue = "data\\stg4\\a.stg4";
    SetSystemIniDefaults(ini, entries);
    EXPECT_EQ(ini.Direct3D(), 2);
    EXPECT_EQ(ini.Bpp(), 16);
    EXPECT_EQ(ini.ShowFps(), 1);
    EXPECT_EQ(ini.strFreeStage, "data\\stg4\\a.stg4");
}

TEST(SystemIni, ValuesEndAtBlanksAndCommentsAndTheFileAtExit)
{
    TestFolder folder;
    bool ok = false;
    // The line without an equals sign does not stop the reading, since Bpp after it is still
    // taken. The slash directly after 32 ends that value without a blank, and the blank in "my
    // stage.stg4" cuts the path after "my".
    cSystemIni ini = ReadText("Direct3D=0 // DirectDraw=1\r\n"
                              " Window Mode =1\r\n"
                              "; a line without an equals sign\r\n"
                              "Bpp=32/comment\r\n"
                              "vsync=1\r\n"
                              "FreeStage=data\\stg4\\my stage.stg4\r\n"
                              "Exit\r\n"
                              "ShowFps=2\r\n", &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(ini.Direct3D(), 0);
    EXPECT_EQ(ini.WindowMode(), 1);           // blanks inside a key are skipped
    EXPECT_EQ(ini.Bpp(), 32);
    EXPECT_EQ(ini.VSync(), 2);                // keys are case-sensitive: the default stays
    EXPECT_EQ(ini.strFreeStage, "data\\stg4\\my");
    EXPECT_EQ(ini.ShowFps(), 1);              // after Exit nothing is read
}

TEST(SystemIni, AFileWithoutExitFailsUnlessItEndsWithANulOrRuns10000Lines)
{
    TestFolder folder;
    bool ok = true;
    // The last line has neither Exit nor a line end. Its value is still stored, although the call
    // as a whole reports failure.
    cSystemIni ini = ReadText("Direct3D=1\r\nBpp=16", &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(ini.Bpp(), 16);                 // what was read before the end counts

    // The NUL is appended as a character because a string literal converted to std::string would
    // stop at it. Reading succeeds there although no Exit follows.
    ReadText(std::string("Direct3D=1\n") + '\0' + "junk", &ok);
    EXPECT_TRUE(ok);

    std::string lines;
    for (int i = 0; i < 10001; ++i) lines += "x\n";
    ReadText(lines, &ok);
    EXPECT_TRUE(ok);
    // Each line "x\n" is 2 characters, so 2 * 9999 = 19998 characters are exactly 9999 lines. That
    // is one short of the 10000 that end the reading successfully, so the missing Exit counts
    // again.
    ReadText(lines.substr(0, 2 * 9999), &ok);
    EXPECT_FALSE(ok);

    cSystemIni missing;
    EXPECT_FALSE(ReadSystemIni("none.ini", missing, Entries()));
}

TEST(SystemIni, FreeStageTakesPathsOfTwoTo259Characters)
{
    TestFolder folder;
    // Both bounds are tested from each side: 1 and 260 characters are refused, 2 and 259 are
    // taken. With its terminating NUL, a path of 259 characters fills 260 bytes.
    EXPECT_EQ(ReadText("FreeStage=a\nExit\n").strFreeStage, "");
    EXPECT_EQ(ReadText("FreeStage=ab\nExit\n").strFreeStage, "ab");
    EXPECT_EQ(ReadText("FreeStage=" + std::string(259, 'x') + "\nExit\n").strFreeStage.size(), 259u);
    EXPECT_EQ(ReadText("FreeStage=" + std::string(260, 'x') + "\nExit\n").strFreeStage, "");
    EXPECT_EQ(ReadText("Bpp=" + std::string(3000, '1') + "\nExit\n").Bpp(), 0);    // too long: ignored
}

TEST(SystemIni, TheCommandLineStageIsTrimmedAndBounded)
{
    std::string path;
    // Only the outer blanks and quotes go. The blank inside "a b" stays, unlike in a FreeStage
    // value, which ends at its first blank.
    EXPECT_TRUE(TakeCommandLineStage(" \"data\\stg4\\a b.stg4_616\" ", path));
    EXPECT_EQ(path, "data\\stg4\\a b.stg4_616");
    EXPECT_FALSE(TakeCommandLineStage("", path));
    EXPECT_FALSE(TakeCommandLineStage("  ", path));
    EXPECT_FALSE(TakeCommandLineStage(std::string(260, 'x').c_str(), path));
}

TEST(SystemIni, DisplayDecisions)
{
    struct Case {
        // A bpp of 0 leaves the depth to DecideDisplay: full-screen DirectDraw with depth 0 gets
        // 8, the other rows with 0 get 32. A vsync of 2 is likewise decided there: a Direct3D
        // window waits with 2 processors but not with 1, while full-screen Direct3D waits even
        // with 1.
        int d3d, window, bpp, vsync, depth;     // settings and the project's bitmap depth
        int desk, processors;
        bool oldOs;
        DisplayModeError error;
        // For a refused row only bpp2 is compared, and it equals the requested bpp. The vsync2 and
        // show columns of such rows are never looked at.
        int bpp2, vsync2, show;                 // chosen depth, vsync and show command
    } cases[] = {
        { 1, 1, 0, 2, 1, 32, 2, false, DISPLAY_MODE_OK, 32, 1, SW_SHOWNORMAL },
        { 1, 1, 0, 2, 1, 32, 1, false, DISPLAY_MODE_OK, 32, 0, SW_SHOWNORMAL },
        { 1, 0, 0, 2, 0, 32, 1, false, DISPLAY_MODE_OK, 32, 1, SW_SHOWNORMAL },
        { 0, 1, 0, 1, 1, 32, 2, false, DISPLAY_MODE_OK, 32, 0, SW_SHOWNORMAL },   // a DirectDraw window never waits
        { 0, 0, 0, 2, 0, 32, 2, false, DISPLAY_MODE_OK, 8, 0, SW_SHOWMAXIMIZED },
        { 0, 0, 0, 2, 1, 32, 2, true, DISPLAY_MODE_OK, 32, 1, SW_SHOWMAXIMIZED },
        { 0, 0, 8, 0, 1, 32, 2, false, DISPLAY_MODE_INVALID, 8, 0, 0 },          // 8 bits needs a 256-colour project
        { 1, 0, 8, 0, 0, 32, 2, false, DISPLAY_MODE_INVALID, 8, 0, 0 },
        { 1, 1, 16, 0, 1, 32, 2, false, DISPLAY_MODE_WINDOW_DEPTH, 16, 0, 0 },
        { 0, 1, 24, 0, 1, 32, 2, false, DISPLAY_MODE_INVALID, 24, 0, 0 },
        { 0, 0, 24, 0, 1, 32, 2, false, DISPLAY_MODE_INVALID, 24, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "d3d " << c.d3d << " window " << c.window << " bpp " << c.bpp);
        cSystemIni ini;
        // The accessors return references, so settings are assigned through the call.
        // DecideDisplay writes its chosen depth back into the same ini.
        ini.Direct3D() = c.d3d;
        ini.WindowMode() = c.window;
        ini.Bpp() = c.bpp;
        ini.VSync() = c.vsync;
        // Stretching starts switched on so that the check below can see an 8-bit choice switch it
        // off.
        ini.VideoStretch() = 1;
        DisplayChoice choice = {};
        EXPECT_EQ(DecideDisplay(ini, c.depth, c.desk, c.processors, c.oldOs, SW_SHOWNORMAL, choice), c.error);
        EXPECT_EQ(ini.Bpp(), c.bpp2);
        if (c.error != DISPLAY_MODE_OK) continue;
        EXPECT_EQ(choice.bVSync, c.vsync2);
        EXPECT_EQ(choice.nShowCmd, c.show);
        EXPECT_EQ(ini.VideoStretch(), c.bpp2 == 8 ? 0 : 1);
    }
    EXPECT_STREQ(DisplayModeMessage(DISPLAY_MODE_INVALID), "画面モードが不正です！\nSystem.iniと画面の設定を見直して下さい！");
}

// A display that does not start names the settings that start the game otherwise, under the
// project's own key names: a window or the other colour depth in place of full screen, full screen
// in place of a window, and Direct3D only where DirectDraw alone was tried (a Direct3D that fails
// is followed by DirectDraw already, and the start-up dialog chooses no more than that).
TEST(SystemIni, ADisplayThatDoesNotStartNamesTheWayToStartOtherwise)
{
    // Three keys are renamed so that a message with fixed key names would fail the last case.
    cVector<cEdSysIniEntry> renamed = Entries();
    renamed[INI_DIRECT3D].m_strKey = "Renderer";
    renamed[INI_WINDOW_MODE].m_strKey = "Windowed";
    renamed[INI_BPP].m_strKey = "Depth";
    struct Case {
        const char*             name;
        cVector<cEdSysIniEntry> entries;
        bool                    windowed;
        // The message offers the depths not in use: 32 leads to Bpp=16, 16 to Bpp=32, and 8 to
        // both. The window case gets no depth line, only the way to full screen.
        int                     bpp;
        bool                    direct3DTried;
        const char*             message;
    } cases[] = {
        { "full screen, both renderers tried", Entries(), false, 32, true,
          "画面の初期化に失敗しました！\nウインドウで起動するには、System.iniで「WindowMode=1」にして下さい。\n"
          "別の色数で起動するには、System.iniで「Bpp=16」にして下さい。" },
        { "full screen at 8 bits, DirectDraw alone", Entries(), false, 8, false,
          "画面の初期化に失敗しました！\nウインドウで起動するには、System.iniで「WindowMode=1」にして下さい。\n"
          "別の色数で起動するには、System.iniで「Bpp=16」か「Bpp=32」にして下さい。\n"
          "Direct3Dで起動するには、System.iniで「Direct3D=1」にして下さい。" },
        { "a window, both renderers tried", Entries(), true, 32, true,
          "画面の初期化に失敗しました！\n全画面で起動するには、System.iniで「WindowMode=0」にして下さい。" },
        { "the project's own keys", renamed, false, 16, false,
          "画面の初期化に失敗しました！\nウインドウで起動するには、System.iniで「Windowed=1」にして下さい。\n"
          "別の色数で起動するには、System.iniで「Depth=32」にして下さい。\n"
          "Direct3Dで起動するには、System.iniで「Renderer=1」にして下さい。" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string message = DisplayStartFailureMessage(c.entries, c.windowed, c.bpp, c.direct3DTried);
        EXPECT_EQ(message, c.message);
        // No advice may set a value of 2, although that is the default of Direct3D. The equals
        // sign in the search keeps "Bpp=32" from matching.
        EXPECT_EQ(message.find("=2」"), std::string::npos);
    }
}

} // namespace
