// Characters drawn by the running game (GameRun.h): the pixels on the back buffer are those of the
// character's cell in its sheet, where the cell is not transparent, and nothing else changes; every
// character effect drawn on the hero; the player's sight; a picture that cannot be read, shown by
// a command or named by a stage's background.
#include "tests/game/app/GameRun.h"
#include "tests/support/EffectRecords.h"
#include "tests/support/GameProject.h"
#include "game/data/GameGlobals.h"
#include "game/engine/Draw.h"
#include "game/play/CharaDrawing.h"
#include "game/play/CommandKinds.h"
#include "game/play/SpriteSource.h"
#include "game/play/StageObjects.h"
#include "model/CommandTable.h"
#include "model/ProjectGlobals.h"
#include "tests/support/TestFolder.h"
#include <algorithm>
#include <cmath>

TEST_F(GameRun, TheHeroIsDrawnWithThePixelsOfItsSheetCell)
{
    ASSERT_TRUE(PlayStage(SAMPLE_STAGE));
    cPlayer& hero = Stage()->Player();
    ASSERT_EQ(hero.SizeFactor(), 1);
    for (int facing : { 1, 0 }) {
        SCOPED_TRACE(facing ? "facing right" : "facing left");
        hero.m_nFacing = facing;
        SpriteSource src = {};
        int offset = hero.GetFrameOffset(src);
        FillSpriteSource(src, SPRITE_CHARA, hero.m_Def.m_nGraphicKind, hero.m_nGraphic, offset, &hero,
                         hero.CurrentAnimationFrame());
        ASSERT_NE(src.lpImage, nullptr);
        int x0 = hero.m_nScrLeft, y0 = hero.m_nScrTop, w = hero.m_nSpriteW, h = hero.m_nSpriteH;
        DDClear(&BackBuffer, 16);
        DWORD cleared = Pixel(&BackBuffer, x0 - 1, y0 - 1);
        std::vector<DWORD> before = Region(&BackBuffer, x0, y0, w, h);
        DrawChara(hero, &BackBuffer);
        int drawn = 0, wrong = 0;
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                DWORD shown = Pixel(&BackBuffer, x0 + i, y0 + j);
                bool ink = !IsTransparent(src.lpImage, src.nSourceX + i, src.nSourceY + j);
                DWORD expected = ink ? Pixel(src.lpImage, src.nSourceX + i, src.nSourceY + j) : before[j * w + i];
                drawn += ink;
                wrong += shown != expected;
            }
        EXPECT_GT(drawn, w * h / 8);                    // the hero, not an empty cell
        EXPECT_EQ(wrong, 0);
        // Nothing around the character changed.
        EXPECT_EQ(Pixel(&BackBuffer, x0 - 1, y0 - 1), cleared);
        EXPECT_EQ(Pixel(&BackBuffer, x0 + w, y0 + h), cleared);
    }
    EXPECT_EQ(s_nCloseRequests, 0);
}

// Every character-effect kind started on the hero by the character-effect command: drawn by the
// running game's renderer it changes the hero's picture, and its frames, a tenth of a second (six
// frames) and a little more, run to its end.
TEST_F(GameRun, EveryCharacterEffectStartedByItsCommandRunsItsFramesAndEnds)
{
    ASSERT_TRUE(PlayStage(SAMPLE_STAGE));
    cPlayer& hero = Stage()->Player();
    struct Case {
        const char*                name;
        int                        kind;
        std::initializer_list<int> params;
    } cases[] = {
        { "burst", 1, { 1, 0, 32 } },          { "split across", 2, { 1, 0, 16, 4 } }, { "split down", 3, { 1, 0, 16, 4 } },
        { "wave across", 4, { 1, 0, 8, 3, 1 } }, { "wave down", 5, { 1, 0, 8, 3, 1 } }, { "blink", 6, { 1, 1 } },
        { "rotation A", 7, { 1, 0, 360 } },    { "rotation B", 8, { 1, 0, 360 } },     { "rotation in depth", 9, { 1, 0, 180 } },
        { "circle", 10, { 1, 32, 0, 1 } },     { "enlarge", 11, { 1, 32, 64 } },       { "lens", 12, { 1, 0, 16 } },
        { "colour change", 13, { 1, 0, 200, 12 } }, { "translucent", 14, { 1, 1 } },  { "mosaic", 15, { 1, 1, 8 } },
        { "blur", 16, { 1, 1, 4 } },
    };
    cVector<cEdCharaEffect> saved = g_Database.m_vCharaEffect;
    hero.m_Effect.Reset();
    const int x0 = hero.m_nScrLeft - 32, y0 = hero.m_nScrTop - 32;      // the hero with room around it
    DDClear(&BackBuffer, 16);
    DrawChara(hero, &BackBuffer);
    std::vector<DWORD> plain = Region(&BackBuffer, x0, y0, 96, 96);
    cEdCommand command;
    command.m_vParam.resize(3);
    command.m_vParam[0] = 1;                    // record 1, run normally, once
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetEffectRecord(g_Database.m_vCharaEffect, c.kind, c.params);
        CmdCharaEffect(hero, command, 0);
        ASSERT_EQ(hero.m_Effect.nNumber, 1);
        int frames = 0;
        bool changed = false, ended = false;
        while (!ended && frames < 100) {
            DDClear(&BackBuffer, 16);
            DrawChara(hero, &BackBuffer);
            if (!changed) changed = Region(&BackBuffer, x0, y0, 96, 96) != plain;
            ended = AdvanceCharaEffect(hero);
            ++frames;
        }
        EXPECT_TRUE(ended) << "still running after " << frames << " frames";
        EXPECT_GE(frames, 6);
        EXPECT_LE(frames, 9);
        EXPECT_TRUE(changed);
    }
    g_Database.m_vCharaEffect = saved;
    PrepareEffectStates();
    hero.m_Effect.Reset();
    EXPECT_EQ(s_nCloseRequests, 0);
}

// The player's sight (視界) as the player sees it: the stage shows only through an opening of the
// sight range round the player (a circle or a square), or ahead of it for the forward kinds, and
// the rest of the screen is dark (palette colour 16). A range of 0 leaves the whole screen dark.
// The mask is built as a command that changes the sight asks for it, on the next frame's drawing.
TEST_F(GameRun, ThePlayersSightShowsTheStageOnlyThroughItsOpening)
{
    ASSERT_TRUE(PlayStage(SAMPLE_STAGE));
    cStageScene& stage = *Stage();
    cPlayer& hero = stage.Player();
    const int savedSight = hero.m_Def.m_nSight, savedRange = hero.m_nSightRange, savedFacing = hero.m_nFacing;
    DDClear(&BackBuffer, 16);
    const DWORD dark = Pixel(&BackBuffer, 0, 0);
    enum Shape { ALL, CIRCLE, CIRCLE_AHEAD, SQUARE, SQUARE_AHEAD };
    struct Case {
        const char* name;
        int         shape;
        int         range;      // pixels
        int         facing;
    } cases[] = {
        { "circle", CIRCLE, 80, 1 },           { "circle ahead, facing right", CIRCLE_AHEAD, 80, 1 },
        { "circle ahead, facing left", CIRCLE_AHEAD, 80, 0 }, { "square", SQUARE, 64, 1 },
        { "square ahead, facing right", SQUARE_AHEAD, 64, 1 }, { "square ahead, facing left", SQUARE_AHEAD, 64, 0 },
        { "range 0", CIRCLE, 0, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hero.m_Def.m_nSight = c.shape;
        hero.m_nSightRange = c.range;
        hero.m_nFacing = c.facing;
        stage.m_bSightChanged = 1;
        stage.Draw(0, 1, 0, 0);
        EXPECT_EQ(stage.m_bSightChanged, 0);
        // The stage under the mask: one colour that is not the darkness.
        DDClear(&BackBuffer, 5);
        const DWORD ground = Pixel(&BackBuffer, 0, 0);
        ASSERT_NE(ground, dark);
        DrawSightMask(hero, &BackBuffer, &stage.m_cSightMask);
        std::vector<DWORD> shown = Region(&BackBuffer, 0, 0, 640, 480);
        // The opening's centre: the player's, moved ahead by the range less half its width.
        int w = hero.m_nSpriteW, r = c.range;
        int ahead = c.shape == CIRCLE_AHEAD || c.shape == SQUARE_AHEAD ? hero.FacingSign() * (r - w / 2) : 0;
        int cx = hero.m_nScrLeft + w / 2 + ahead, cy = hero.m_nScrTop + hero.m_nSpriteH / 2;
        bool round = c.shape == CIRCLE || c.shape == CIRCLE_AHEAD;
        int open = 0, wrong = 0;
        for (int y = 1; y < 480; y += 3) {
            for (int x = 1; x < 640; x += 3) {
                int dx = x - cx, dy = y - cy;
                // Within 2 pixels of the opening's edge nothing is compared.
                double edge = round ? std::sqrt((double)dx * dx + dy * dy) - r
                                    : std::max(std::max(-r - dx, dx - (r - 1)), std::max(-r - dy, dy - (r - 1)));
                if (std::abs(edge) <= 2) continue;
                DWORD expected = r > 0 && edge < 0 ? ground : dark;
                open += expected == ground;
                if (shown[(size_t)y * 640 + x] != expected && wrong++ < 5)
                    ADD_FAILURE() << "at (" << x << ", " << y << ") shown " << std::hex << shown[(size_t)y * 640 + x]
                                  << ", expected " << expected;
            }
        }
        EXPECT_EQ(wrong, 0);
        if (r > 0) {
            EXPECT_GT(open, 100);               // the opening lies on the screen
        }
    }
    hero.m_Def.m_nSight = savedSight;
    hero.m_nSightRange = savedRange;
    hero.m_nFacing = savedFacing;
    stage.m_bSightChanged = 1;
    EXPECT_EQ(s_nCloseRequests, 0);
}

// A picture whose file is missing or is no picture, shown by ピクチャーの表示 to hold the game until
// button 1: the box and the report-log line name the file, and the command ends at once with the
// stage going on, nothing held, no picture left and the game not asked to close.
TEST_F(GameRun, APictureThatCannotBeReadIsReportedAndItsCommandEndsAtOnce)
{
    ASSERT_TRUE(PlayStage(SAMPLE_STAGE));
    ASSERT_TRUE(WriteFileText("bmp\\Broken.bmp", "BM no picture"));
    cVector<cEdPicture> saved = g_Database.m_vPicture;
    enum { PICTURE, POSITION, SCALE = 7, TIME_MODE, TIME, PAUSE };
    for (const char* path : { "bmp\\Missing.bmp", "bmp\\Broken.bmp" }) {
        SCOPED_TRACE(path);
        cEdPicture record;
        record.m_strPath = path;
        g_Database.m_vPicture.push_back(record);
        cEdCommand command;
        command.m_nKind = CMD_PICTURE;
        command.m_vParam.Reset(GetCommandRow(COMMAND_SET_CHARA, CMD_PICTURE).nParams);
        command.m_vParam[PICTURE] = g_Database.m_vPicture.Count() - 1;
        command.m_vParam[SCALE] = 100;
        command.m_vParam[TIME_MODE] = 0;            // 進行キーが押されるまで表示
        command.m_vParam[TIME] = 10;
        command.m_vParam[PAUSE] = 1;
        size_t logged = ReadFileText("Report_Game.txt").size();
        CmdPicture(Stage()->Player(), command, 0);  // held, it would wait here for button 1
        std::string log = "\n" + ReadFileText("Report_Game.txt").substr(logged);
        std::string message = std::string(path) + " 読み込み失敗！";
        EXPECT_NE(log.find("MessageBox [エラー] " + message), std::string::npos) << log;
        EXPECT_NE(log.find("\n" + message), std::string::npos) << log;     // the report log's own line
        EXPECT_TRUE(Stage()->m_lPictures.empty());
        int frames = Stage()->m_nPlayFrames;
        Frames(2);
        EXPECT_TRUE(InStage(STAGE_PLAY));
        EXPECT_EQ(Stage()->m_nPlayFrames, frames + 2);
        EXPECT_EQ(s_nCloseRequests, 0);
    }
    g_Database.m_vPicture = saved;
    DeleteFileA("bmp\\Broken.bmp");
}

// A stage whose background picture is missing cannot be set up: the picture's message is shown
// and written to the report log with what the stage could not set up, the stage is never played,
// and the game is asked to close (it does not end without a word).
TEST_F(GameRun, AStageWhoseBackgroundPictureIsMissingShowsItsMessageAndClosesTheGame)
{
    const char* const stagePath = "data\\stg4\\NoBackground.stg4_616";
    cPlayStage stage = MakeTestStage();
    ASSERT_GT(stage.m_vBgLayer.Count(), 0);
    stage.m_vBgLayer[0].m_bUseColor = 0;
    stage.m_vBgLayer[0].m_strPicture = "bmp\\Missing.bmp";
    ASSERT_TRUE(stage.SaveToFile(stagePath));
    size_t logged = ReadFileText("Report_Game.txt").size();
    EXPECT_FALSE(PlayStage(stagePath));
    std::string log = "\n" + ReadFileText("Report_Game.txt").substr(logged);
    const std::string message = "bmp\\Missing.bmp の読み込みに失敗！";
    EXPECT_NE(log.find("MessageBox [エラー] " + message), std::string::npos) << log;
    EXPECT_NE(log.find("\n" + message), std::string::npos) << log;
    EXPECT_NE(log.find("\nstage surfaces\r\n"), std::string::npos) << log;
    EXPECT_GE(s_nCloseRequests, 1);
    EXPECT_EQ(Stage()->GetSubState(), 0);           // set up no further: no handler runs
    EXPECT_EQ(Stage()->m_nPlayFrames, 0);
    g_SceneManager.DeleteScenes();
    DeleteFileA(stagePath);
}

// The time shown counts down; from the stage's warning time on, the warning sound plays as each
// second begins (a stage of 4 seconds warning from 2: at 2 and at 1 left, not before).
TEST_F(GameRun, TheTimeWarningSoundsAsEachSecondBeginsFromTheWarningTimeOn)
{
    const char* const stagePath = "data\\stg4\\Timed.stg4_616";
    const int WARNING_SOUND = 13;
    cPlayStage stage = MakeTestStage();
    stage.m_bTimeLimit = 1;
    stage.m_nTimeLimit = 4;
    stage.m_nWarningTime = 2;
    ASSERT_TRUE(stage.SaveToFile(stagePath));
    ASSERT_TRUE(PlayStage(stagePath));
    std::vector<int> warnedAt;                      // the time left at each warning
    for (int i = 0; i < 6 * 60 && InStage(STAGE_PLAY) && Stage()->m_nRemainingTime > 0; ++i) {
        size_t before = s_vSoundRequests.size();
        Frames(1);
        for (size_t n = before; n < s_vSoundRequests.size(); ++n)
            if (s_vSoundRequests[n] == WARNING_SOUND) warnedAt.push_back(Stage()->m_nRemainingTime);
    }
    EXPECT_EQ(warnedAt, (std::vector<int>{ 2, 1 }));
    g_SceneManager.DeleteScenes();
    DeleteFileA(stagePath);
}

// The HP gauge of the status window with 数値を表示: the value is drawn in the small font over the
// gauge and its fill, every pixel of it in the font's colour. The small font's glyphs were once
// smoothed by the font engine against the colour key of the surface they are drawn in, and the
// number showed as a few pink and white pixels.
TEST_F(GameRun, AGaugesNumberIsDrawnInTheFontsColourOverItsFill)
{
    ASSERT_TRUE(PlayStage(SAMPLE_STAGE));
    const cVector<cEdSysStatusItem> savedItems = g_System.m_StatusItems;
    const int savedWindow = g_PlayingStage.m_bStatusWindow;
    for (cEdSysStatusItem& item : g_System.m_StatusItems) item.m_bShow = 0;
    cEdSysStatusItem& hp = g_System.m_StatusItems[2];
    hp.m_bShow = 1;
    hp.m_bSymbol = 0;
    hp.m_strLabel = "HP";
    hp.m_nBarThreshold = 0;
    g_PlayingStage.m_bStatusWindow = 1;
    cPlayer& hero = Stage()->Player();
    const int savedMax = hero.m_Def.m_nHP, savedHP = hero.m_nHP;
    hero.m_Def.m_nHP = 100;
    for (int value : { 88, 40 }) {
        SCOPED_TRACE(value);
        hero.m_nHP = value;
        // The only item, "HP" and its gauge: 2 x 16 + 50 pixels wide after a gap of (638 - 82) / 2.
        const int gaugeX = 278 + 32, gaugeY = 3;
        auto drawn = [&](int number) {
            hp.m_bNumber = number;
            DDClear(&BackBuffer, 16);
            Stage()->DrawStatusWindow(&BackBuffer);
            return Region(&BackBuffer, gaugeX, gaugeY, 50, 16);
        };
        const std::vector<DWORD> plain = drawn(0), numbered = drawn(1);
        const PALETTEENTRY& ink = g_Palette[g_FontParams[FONT_SMALL].nColor];
        const DWORD inkRGB = ((DWORD)ink.peRed << 16) | (ink.peGreen << 8) | ink.peBlue;
        int changed = 0, wrong = 0, top = 16, bottom = -1;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 50; ++x) {
                size_t i = (size_t)y * 50 + x;
                if (numbered[i] == plain[i]) continue;
                ++changed;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                if (numbered[i] != inkRGB && wrong++ < 3)
                    ADD_FAILURE() << "at (" << x << ", " << y << ") of the gauge: " << std::hex << numbered[i];
            }
        // Two digits of the small font's 9-pixel height, over the gauge from y = 6.
        EXPECT_GE(changed, 20);
        EXPECT_GE(bottom - top + 1, 6);
        EXPECT_GE(top, 6 - gaugeY);
        EXPECT_EQ(wrong, 0) << "of " << changed;
    }
    g_System.m_StatusItems = savedItems;
    g_PlayingStage.m_bStatusWindow = savedWindow;
    hero.m_Def.m_nHP = savedMax;
    hero.m_nHP = savedHP;
}

// The frame-rate text stays on the screen at a three-digit rate: it ends where a two-digit rate's
// ends, its closing "(16)" on the same dots, as plain small text (ShowFps=2) and in its window (1).
TEST_F(GameRun, TheFrameRateTextEndsOnTheScreenAtEveryRate)
{
    ASSERT_TRUE(PlayStage(SAMPLE_STAGE));
    const struct { int show, pitch, y; } modes[] = { { 2, 10, 469 }, { 1, 16, 463 } };
    for (const auto& m : modes) {
        SCOPED_TRACE(m.show);
        const int w = 4 * m.pitch + 1, x = 640 - w, h = 480 - m.y;       // "(16)" and the window's frame
        DDClear(&BackBuffer, 16);
        std::vector<DWORD> blank = Region(&BackBuffer, x, m.y, w, h);
        std::vector<DWORD> ends[2];
        const int rates[2] = { 60, 120 };
        for (int i = 0; i < 2; ++i) {
            DDClear(&BackBuffer, 16);
            DrawFpsText(m.show, rates[i], 16);
            ends[i] = Region(&BackBuffer, x, m.y, w, h);
        }
        EXPECT_NE(ends[0], blank);
        EXPECT_EQ(ends[1], ends[0]);
    }
    EXPECT_EQ(s_nCloseRequests, 0);
}
