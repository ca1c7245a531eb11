// The editor's start on a copy of the sample project: what it completes from default\, what stops
// it (with its message, and the last stage forgotten so that the next start does not try it
// again), and the last stage reopened or not.
#include "tests/editor/app/EditorTest.h"
#include "editor/shared/AppState.h"
#include "editor/app/EditorApp.h"
#include "model/EditorGlobals.h"
#include "core/Path.h"
#include "tests/support/ByteWriter.h"
#include <functional>
#include <sstream>
#include <vector>

namespace {

const char STAGE1[] = "data\\stg4\\Stage1.stg4_616";

class EditorStart : public EditorSession {
protected:
    // The settings of an editor closed with the stage given open.
    static void ClosedWith(const char* lpLastStage)
    {
        cEditConfig config;
        config.m_strLastStage = lpLastStage;
        CreateDirectoryA("e_data", nullptr);
        ASSERT_TRUE(config.SaveToFile("e_data\\EditConfig.dat"));
    }
    static std::string LastStageStored()
    {
        cEditConfig config;
        return config.LoadFromFile("e_data\\EditConfig.dat") ? config.m_strLastStage : "(unreadable)";
    }
    // The half of a file, as a write cut short leaves it.
    static void CutInHalf(const char* path)
    {
        std::vector<uint8_t> bytes = ReadFileBytes(path);
        ASSERT_TRUE(WriteFileText(path, std::string(bytes.begin(), bytes.begin() + bytes.size() / 2)));
    }
};

} // namespace

// The template of new stages is copied from default\ when data\ has none; one of data\'s own is
// kept as it is.
TEST_F(EditorStart, TheTemplateStageIsCopiedFromDefaultWhenDataHasNone)
{
    const char data[] = "data\\stg4\\Default.stg4_616";
    ASSERT_TRUE(DeleteFileA(data));
    ASSERT_TRUE(Start());
    EXPECT_EQ(ReadFileBytes(data), ReadFileBytes("default\\stg4\\Default.stg4_616"));
    Quit();
    ASSERT_TRUE(CopyFileA(STAGE1, data, FALSE));
    ASSERT_TRUE(Start());
    EXPECT_EQ(ReadFileBytes(data), ReadFileBytes(STAGE1));
}

// A picture the editor draws with, or a project file that is there but cannot be read, stops the
// start with its message and the general one; nothing of the project is written over, and the
// next start does not try the last stage again.
TEST_F(EditorStart, WhatTheEditorCannotDoWithoutStopsTheStartWithItsMessage)
{
    const struct {
        const char* name;
        std::function<void()> spoil;
        const char* told;
    } cases[] = {
        { "palette", [] { DeleteFileA("bmp\\plt\\Palette.bmp"); }, "パレットの生成に失敗！\nbmp\\plt\\Palette.bmp が見つかりません！" },
        { "second palette", [] { DeleteFileA("bmp\\plt\\Palette2.bmp"); },
          "パレットの生成に失敗！\nbmp\\plt\\Palette2.bmp が見つかりません！" },
        { "marks", [] { DeleteFileA("bmp\\Mark.bmp"); }, "bmp\\Mark.bmp" },
        { "palette of 16 bits",
          [] {
              std::vector<uint8_t> pixels(16 * 24);
              ByteWriter().Append(BitmapBytes(16, 24, pixels, 16)).Append(pixels).SaveTo("bmp\\plt\\Palette.bmp");
          },
          "パレットの生成に失敗！\nbmp\\plt\\Palette.bmp の読み込みに失敗しました！\n256色と24bit色以外の形式には対応していません。" },
        { "blocks of another format", [] { WriteFileText("bmp\\Block.bmp", "\x89PNG\r\n\x1a\n" + std::string(100, 'x')); },
          "bmp\\Block.bmp の読み込みに失敗しました！\nビットマップ（BMP）形式のファイルではありません。" },
        { "blocks empty", [] { WriteFileText("bmp\\Block.bmp", ""); },
          "bmp\\Block.bmp の読み込みに失敗しました！\nファイルが空か、途中で切れています。" },
        { "character bitmap", [] { DeleteFileA("bmp\\chara_sp\\KingSlime.bmp"); }, "KingSlime.bmp の読み込みに失敗！" },
        { "system", [] { CutInHalf("data\\System.dat"); }, "System.dat が破損しているため読み込めません！" },
        { "database", [] { CutInHalf("data\\database\\Anime.dat"); }, "Anime.dat が破損しているため読み込めません！" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(CopyTree(g_strSampleFolder, m_cFolder.Path()));     // the files of the case before whole again
        ClosedWith(STAGE1);
        c.spoil();
        std::vector<uint8_t> system = ReadFileBytes("data\\System.dat"), anime = ReadFileBytes("data\\database\\Anime.dat");
        EXPECT_FALSE(Start());
        std::string boxes = Boxes(), log = ReadFileText("Report_Editor.txt");
        std::istringstream told(c.told);        // a box of two lines is logged as two
        for (std::string line; std::getline(told, line);) EXPECT_NE(log.find(line), std::string::npos) << boxes;
        EXPECT_NE(boxes.find("プロジェクトのロードに失敗しました！"), std::string::npos) << boxes;
        EXPECT_EQ(LastStageStored(), "");
        EXPECT_EQ(ReadFileBytes("data\\System.dat"), system);
        EXPECT_EQ(ReadFileBytes("data\\database\\Anime.dat"), anime);
        UnInitEditor();
    }
}

// The stage the editor was closed with opens again; one cut short, with no whole copy in
// data\work\ to restore it from, is told so and leaves the editor without a stage, on a blank
// stage of 32 x 32 cells.
TEST_F(EditorStart, TheLastStageOpensAgainUnlessItCannotBeRead)
{
    ClosedWith(STAGE1);
    ASSERT_TRUE(Start());
    EXPECT_EQ(StageEdit.m_bStageOpen, 1);
    EXPECT_EQ(StageEdit.m_strStagePath, STAGE1);
    Quit();
    CutInHalf(STAGE1);
    ClosedWith(STAGE1);
    ASSERT_TRUE(Start());
    EXPECT_EQ(StageEdit.m_bStageOpen, 0);
    EXPECT_EQ(StageEdit.m_strStagePath, "");
    EXPECT_EQ(Stage.m_nWidth, 32);
    EXPECT_EQ(Stage.m_nHeight, 32);
    EXPECT_NE(Boxes().find("破損ファイル data\\stg4\\Stage1.stg4_616 の復旧に失敗しました！"), std::string::npos) << Boxes();
}
