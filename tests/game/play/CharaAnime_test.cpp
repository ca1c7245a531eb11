// Character animations and sprite sources: the basic animation set, the lead-in animations flows
// schedule ahead of their commands, the overlay chosen for a frame, the frame offsets, and the
// sheet and source position of a graphic.
#include "tests/game/play/PlayWorld.h"
#include "game/play/StagePictures.h"
#include "game/data/GameDatabase.h"
#include "game/play/CommandKinds.h"
#include "game/play/SpriteSource.h"
#include "model/CommandTable.h"
#include "model/ProjectGlobals.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <array>

namespace {
// Anime record n: patterns {frame, tenths}, the one running the command marked.
void SetAnime(int n, std::initializer_list<std::array<int, 3>> patterns)
{
    if (g_Database.m_vAnime.Count() <= n) g_Database.m_vAnime.resize(n + 1);
    cEdAnime& anime = g_Database.m_vAnime[n];
    anime.m_vPattern.clear();
    for (const auto& p : patterns) {
        cEdAnimePattern pattern;
        pattern.m_nFrame = p[0];
        pattern.m_nTime = p[1];
        pattern.m_bCommand = p[2];
        anime.m_vPattern.push_back(pattern);
    }
    BuildAnimeFrameTables(g_vAnimeFrames, g_Database);
}

cEdCommand WithAnime(cEdCommand command, int anime)
{
    command.m_nAnime = (int16_t)anime;
    return command;
}

// A test's own database, restored afterwards.
struct DatabaseScope {
    DatabaseScope() : saved(g_Database) {}
    ~DatabaseScope()
    {
        g_Database = saved;
        BuildAnimeFrameTables(g_vAnimeFrames, g_Database);
    }
    cEdDatabase saved;
};
// A frame of the character's animations, and the frame it shows then.
int FrameAfterAdvancing(cChara& c)
{
    c.AdvanceAnimation();
    return c.CurrentAnimationFrame();
}
} // namespace

TEST(CharaAnimeTest, BasicSetsLoopHoldAndKeepTheCurrentAnimation)
{
    DatabaseScope scope;
    PlayWorld world;
    world.AddPlayer(MakeChara(1, 1, 0));
    cEdAnimeSet& set = g_Database.m_vAnimeSet[0];
    set.m_vAnime[ANIME_WALK].m_vPattern.resize(2);
    set.m_vAnime[ANIME_WALK].m_vPattern[0].m_nFrame = 4;
    set.m_vAnime[ANIME_WALK].m_vPattern[0].m_nTime = 1;
    set.m_vAnime[ANIME_WALK].m_vPattern[1].m_nFrame = 5;
    set.m_vAnime[ANIME_WALK].m_vPattern[1].m_nTime = 1;
    cComChara& c = world.AddChara(MakeChara(5, 5));
    const cVector<cAnime>& animes = c.m_Anime.GetAnimes();
    ASSERT_EQ(animes.Count(), set.m_vAnime.Count());
    const cAnime& walk = animes[ANIME_WALK];
    ASSERT_EQ(walk.Count(), 3);
    EXPECT_EQ(walk[0].m_nTime, 6);
    EXPECT_EQ(walk[0].m_nHold, 1);
    EXPECT_EQ(walk[2].m_nFrame, ANIME_RESTART);
    c.m_Anime.Change(ANIME_WALK, 1);
    for (int i = 0; i < 7; ++i) c.m_Anime.Step();
    EXPECT_EQ(c.m_Anime.GetFrame(), 5);
    c.SetAnimeSet(0, 0);                        // the same set without force: nothing
    EXPECT_EQ(c.m_Anime.GetFrame(), 5);
    c.SetAnimeSet(0, 1);                        // forced: rebuilt and rewound, the animation kept
    EXPECT_EQ(c.m_Anime.GetAnime(), ANIME_WALK);
    EXPECT_EQ(c.m_Anime.GetFrame(), 4);
}

// The basic animation set's command from a flow: the character's basic animations become those of
// the set named, shown from their start; naming the set it already has leaves its animation where
// it is.
TEST(CharaAnimeTest, TheAnimationSetCommandChangesTheBasicAnimations)
{
    DatabaseScope scope;
    g_Database.m_vAnimeSet.resize(2);
    for (int n : { 0, 1 })
        for (int slot = 0; slot < ANIME_SET_SLOT_COUNT; ++slot) {
            // Every basic animation of set n shows 10n + 1, then 10n + 2, each for 12 frames.
            cVector<cEdAnimePattern>& patterns = g_Database.m_vAnimeSet[n].m_vAnime[slot].m_vPattern;
            patterns.resize(2);
            for (int i : { 0, 1 }) {
                patterns[i].m_nFrame = 10 * n + 1 + i;
                patterns[i].m_nTime = 2;
            }
        }
    cEdCommand toSet1 = MakeCommand(CMD_ANIME_SET);
    toSet1.m_vParam.At(0) = 1;
    PlayWorld world;
    world.AddPlayer(MakeChara(1, 1, 0));
    cEdChara def = MakeChara(5, 5);
    def.m_vFlow.push_back(MakeFlow(TRIG_ALWAYS, { toSet1, MakeCommand(CMD_WAIT, 1) }));
    cComChara& c = world.AddChara(def);
    world.Finish();
    EXPECT_EQ(c.m_Def.m_nAnimeSet, 0);
    world.Frame();
    EXPECT_EQ(c.m_Def.m_nAnimeSet, 1);
    EXPECT_EQ(c.CurrentAnimationFrame(), 11);
    // The flow names set 1 again every seventh frame: the animation runs on through its patterns.
    std::vector<int> shown;
    for (int i = 0; i < 18; ++i) {
        world.Frame();
        shown.push_back(c.CurrentAnimationFrame());
    }
    EXPECT_NE(std::find(shown.begin(), shown.end(), 12), shown.end());
}

TEST(CharaAnimeTest, LeadInsStartSoThatTheCommandsPatternMeetsTheCommand)
{
    DatabaseScope scope;
    SetAnime(1, { { 10, 2, 0 }, { 11, 1, 0 }, { 12, 1, 1 }, { 13, 1, 0 } });    // 3 tenths before the pattern
    PlayWorld world(20, 15, 2);
    world.AddPlayer(MakeChara(1, 1, 0));
    cEdChara def = MakeChara(5, 5);
    def.m_vFlow.push_back(MakeFlow(TRIG_ALWAYS, { WithAnime(MakeCommand(CMD_WAIT, 1), 1) }));
    def.m_vFlow.push_back(MakeFlow(TRIG_ALWAYS, { MakeCommand(CMD_WAIT, 1, true), MakeCommand(CMD_WAIT, 5),
                                                  WithAnime(MakeCommand(CMD_WAIT, 1), 1),
                                                  WithAnime(MakeCommand(CMD_JUMP, 0), 1) }));
    cComChara& c = world.AddChara(def);
    // First command of a flow: starts with the flow, its first 18 frames already over.
    const cAnimeLeadIn& first = c.m_vFlows[0].m_vLeadIns.At(0);
    EXPECT_EQ(first.nStartStep, 0);
    EXPECT_EQ(first.nSkip, 18);
    EXPECT_EQ(first.nPlanned, 0);
    EXPECT_EQ(first.nDuration, 6);
    EXPECT_EQ(first.bHold, 1);
    // After 5 tenths (60 sub-steps at b = 2), the parallel command not counted: 36 sub-steps ahead.
    const cAnimeLeadIn& later = c.m_vFlows[1].m_vLeadIns.At(0);
    EXPECT_EQ(later.nStartStep, 60 - 36);
    EXPECT_EQ(later.nSkip, 0);
    EXPECT_EQ(later.nPlanned, 18);
    EXPECT_EQ(c.m_vFlows[1].m_vLeadIns.At(1).bHold, 0);     // a jump does not hold its pattern

    c.StartFlows(TRIG_ALWAYS);
    c.StartScheduledAnimations();
    ASSERT_EQ(c.m_lOverlays.size(), 1u);
    const cAnimeOverlay& overlay = c.m_lOverlays.front();
    EXPECT_EQ(overlay.nRemaining, 0);
    EXPECT_EQ(overlay.Player.GetAnimes()[0][2].m_nTime, 6 + 6 - 1);     // the pattern held 5 frames more
    EXPECT_EQ(FrameAfterAdvancing(c), 11);  // its first entry was already over
}

TEST(CharaAnimeTest, PausingAFlowStopsItsLeadInsAndDropRemovesThem)
{
    DatabaseScope scope;
    SetAnime(1, { { 10, 1, 1 }, { 11, 1, 0 } });
    PlayWorld world;
    world.AddPlayer(MakeChara(1, 1, 0));
    cEdChara def = MakeChara(5, 5);
    def.m_vFlow.push_back(MakeFlow(TRIG_ALWAYS, { WithAnime(MakeCommand(CMD_WAIT, 5), 1) }));
    cComChara& c = world.AddChara(def);
    c.m_Anime.Change(ANIME_STAND, 1);
    c.StartFlows(TRIG_ALWAYS);
    c.StartScheduledAnimations();
    ASSERT_EQ(c.m_lOverlays.size(), 1u);
    int key = c.m_vFlows[0].m_nSerial;
    c.PauseFlowAnimations(key);
    EXPECT_TRUE(c.m_lOverlays.front().bStopped);
    EXPECT_EQ(FrameAfterAdvancing(c), c.m_Anime.GetFrame());    // a stopped overlay is not shown
    c.ResumeFlowAnimations(key);
    EXPECT_EQ(FrameAfterAdvancing(c), 10);
    c.DropFlowAnimations(key);
    EXPECT_TRUE(c.m_lOverlays.empty());
}

TEST(CharaAnimeTest, PausingAFlowDropsItsAnimationsWhoseCommandIsOver)
{
    // The flow's lead-in stops while the flow is paused; an animation of the animation command
    // goes, and so does a lead-in whose command has ended.
    DatabaseScope scope;
    SetAnime(1, { { 10, 1, 1 }, { 11, 1, 0 } });
    SetAnime(2, { { 20, 1, 0 } });
    PlayWorld world;
    world.AddPlayer(MakeChara(1, 1, 0));
    cEdChara def = MakeChara(5, 5);
    def.m_vFlow.push_back(MakeFlow(TRIG_ALWAYS, { WithAnime(MakeCommand(CMD_WAIT, 5), 1) }));
    cComChara& c = world.AddChara(def);
    c.StartFlows(TRIG_ALWAYS);
    c.StartScheduledAnimations();
    int key = c.m_vFlows[0].m_nSerial;
    world.play.m_lpCurFlow = &c.m_vFlows[0];
    CmdAnime(c, CommandWith(CMD_ANIME, { 2 }), 0);
    ASSERT_EQ(c.m_lOverlays.size(), 2u);
    c.PauseFlowAnimations(key);
    ASSERT_EQ(c.m_lOverlays.size(), 1u);
    EXPECT_EQ(c.m_lOverlays.front().nPriority, 1);
    EXPECT_TRUE(c.m_lOverlays.front().bStopped);
    c.ResumeFlowAnimations(key);
    const cAnimeOverlay& leadIn = c.m_lOverlays.front();
    for (int frame = 0; frame < 100 && leadIn.nRemaining + leadIn.nDuration - 1 >= 0; ++frame) c.AdvanceAnimation();
    ASSERT_EQ(c.m_lOverlays.size(), 1u) << "the held pattern still shows";
    c.PauseFlowAnimations(key);
    EXPECT_TRUE(c.m_lOverlays.empty());
}

TEST(CharaAnimeTest, FrameOffsetsAddTheStatesShifts)
{
    DatabaseScope scope;
    cEdAnimeSet& set = g_Database.m_vAnimeSet[0];
    set.m_nFlyShift = 1;
    set.m_nBlockShift = 20;
    set.m_nInvincibleShift = 300;
    PlayWorld world;
    world.AddPlayer(MakeChara(1, 1, 0));
    cEdChara def = MakeChara(5, 5);
    def.m_nGraphicOffset = 4000;
    def.m_nFly = 1;
    def.m_nInvincible = 1;
    cComChara& c = world.AddChara(def);
    SpriteSource source = {};
    EXPECT_EQ(c.GetFrameOffset(source), 4301);
    EXPECT_EQ(source.bDrawColor, 0);            // no Direct3D here: no flash
}

TEST(CharaAnimeTest, SpriteSourcesPickTheSheetAndCell)
{
    for (int slot : { 4, 5, 11, 22, 29 }) {
        g_SystemSurfaces[slot].nWidth = 640;
        g_SystemSurfaces[slot].nHeight = 480;
    }
    PlayWorld world;
    cPlayer& player = world.AddPlayer(MakeChara(1, 1, 0));
    player.m_nFacing = 1;
    SpriteSource source = {};
    // Graphic 45: sheet 4, row 0; frame offset 2 and animation frame 3 facing right.
    FillSpriteSource(source, SPRITE_CHARA, GRAPHIC_KIND_CHARA, 45, 2, &player, 3);
    EXPECT_EQ(source.lpImage, &g_SystemSurfaces[11]);
    EXPECT_EQ(source.lpTransform, &g_SystemSurfaces[29]);
    EXPECT_EQ(source.lpOpposite, &g_SystemSurfaces[10]);
    EXPECT_EQ(source.nSourceX, 160);
    EXPECT_EQ(source.nSourceY, 0);
    // A block drawn with a character graphic: cell 23 on the right-facing sheet, column 3.
    FillSpriteSource(source, SPRITE_PLAIN, GRAPHIC_KIND_CHARA, 1, 23, nullptr, 0);
    EXPECT_EQ(source.lpImage, &g_SystemSurfaces[5]);
    EXPECT_EQ(source.nSourceX, 96);
    EXPECT_EQ(source.nSourceY, 32);
    // A cell beyond its sheet shows the first cell of the first sheet.
    FillSpriteSource(source, SPRITE_CHARA, GRAPHIC_KIND_CHARA, 45, 30, &player, 0);
    EXPECT_EQ(source.lpImage, &g_SystemSurfaces[4]);
    EXPECT_EQ(source.nSourceX, 0);
    // An exclusive bitmap of cells three cells wide: five cells to a row, 96 pixels each.
    DatabaseScope scope;
    g_Database.m_vBmpCharaExc.resize(3);
    g_Database.m_vBmpCharaExc[2].m_bHuge = 1;
    g_Database.m_vBmpCharaExc[2].m_nHugeSize = 3;
    g_vExclusiveSurfaces.resize(8);
    FillSpriteSource(source, SPRITE_CHARA, GRAPHIC_KIND_BITMAP, 2, 6, &player, 1);
    EXPECT_EQ(source.lpImage, &g_vExclusiveSurfaces[4 + 1]);
    EXPECT_EQ(source.nOwnScale, 3);
    EXPECT_EQ(source.nSourceX, (7 % 5) * 96);
    EXPECT_EQ(source.nSourceY, (7 / 5) * 96);

    // The other kinds, for a character facing right, an item and a plain drawing.
    DDSURFACEDATA* slots = g_SystemSurfaces;
    struct Case {
        const char*     name;
        int             type, kind, n, b, c;
        DDSURFACEDATA * image, *transform, *opposite;
        int             x, y;
    } cases[] = {
        { "a shot graphic of a character: no frame added", SPRITE_CHARA, GRAPHIC_KIND_SHOT, 31, 2, 3, &slots[64], &slots[64],
          &slots[63], 64, 32 },
        { "a shot graphic of an item", SPRITE_ITEM, GRAPHIC_KIND_SHOT, 31, 0, 1, &slots[63], &slots[63], nullptr, 64, 32 },
        { "a block", SPRITE_PLAIN, GRAPHIC_KIND_BLOCK, 17, 0, 0, &slots[2], &slots[3], &slots[2], 32, 64 },
        { "an item's second cell", SPRITE_ITEM, GRAPHIC_KIND_ITEM, 17, 0, 1, &slots[40], &slots[41], &slots[40], 96, 64 },
        { "an exclusive bitmap of single cells drawn plainly", SPRITE_PLAIN, GRAPHIC_KIND_BITMAP, 1, 18, 0,
          &g_vExclusiveSurfaces[0], &g_vExclusiveSurfaces[2], nullptr, 64, 32 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        source = {};
        FillSpriteSource(source, c.type, c.kind, c.n, c.b, &player, c.c);
        EXPECT_EQ(source.lpImage, c.image);
        EXPECT_EQ(source.lpTransform, c.transform);
        EXPECT_EQ(source.lpOpposite, c.opposite);
        EXPECT_EQ(source.nSourceX, c.x);
        EXPECT_EQ(source.nSourceY, c.y);
        EXPECT_EQ(source.bOwnScale, 0);
    }
    g_vExclusiveSurfaces.clear();
}

TEST(CharaAnimeTest, CloneOriginsStepAndMirror)
{
    cEdChara def;
    def.m_nOffsetX = 5;
    def.m_nOffsetXPerClone = 10;
    def.m_nOffsetY = -3;
    def.m_nOffsetYPerClone = 2;
    def.m_bFlipOffsetX = 1;
    def.m_bFlipOffsetY = 0;
    EXPECT_EQ(GetOriginX(def, 2, 0), 25);
    EXPECT_EQ(GetOriginX(def, 2, 1), -25);
    EXPECT_EQ(GetOriginY(def, 2, 1), 1);
}
