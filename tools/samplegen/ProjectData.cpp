// The sample's database, system settings, world map and variable names.
#include "tools/samplegen/ProjectData.h"
#include "tools/samplegen/Music.h"
#include "tools/samplegen/Sheets.h"
#include "tools/samplegen/Sounds.h"
#include "model/EditorGlobals.h"
#include "model/StageFile.h"
#include "model/ProjectRefs.h"
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

// Builds the sample's database, system settings, world map and variable names as editor records,
// then saves them with the stages. Small builders such as MakeAnime, EffectEntry, Page and Layer
// each return one filled record, and the FillSample functions push those into the lists, where an
// entry's position is the number by which other records name it. WriteProjectDocuments drives the
// work: it calls the fill functions it is given on the global documents, then writes everything
// twice, under the data folder and under the default folder. All stages pass through the single
// global Stage document, refilled before each save.
struct Step { int frame, time, command; };

// Each step becomes one pattern, in the order given. Fields that a Step does not carry keep the
// values a new pattern starts with.
cEdAnime MakeAnime(const char* name, std::initializer_list<Step> steps, int sampleGraphic = CG_HERO)
{
    cEdAnime anime;
    anime.m_strName = name;
    // Drops whatever patterns a new record starts with, so the given steps are the whole
    // animation.
    anime.m_vPattern.clear();
    for (const Step& s : steps) {
        cEdAnimePattern p;
        p.m_nFrame = s.frame;
        p.m_nTime = s.time;
        p.m_bCommand = s.command;
        anime.m_vPattern.push_back(p);
    }
    anime.m_nSampleKind = 1;                    // キャラ
    // The field is 16 bits wide, so the graphic number must fit in an int16_t.
    anime.m_nSampleNo = (int16_t)sampleGraphic;
    return anime;
}

// A basic animation set: standing, walking, flying and flying while moving.
cEdAnimeSet MakeAnimeSet(const char* name, std::initializer_list<Step> stand, std::initializer_list<Step> walk,
                         std::initializer_list<Step> fly, std::initializer_list<Step> flyMove, int sampleGraphic)
{
    cEdAnimeSet set;
    set.m_strName = name;
    set.m_nInvincibleShift = CHARA_GLOW_OFFSET;     // the glowing columns of every sheet
    set.m_nBlockShift = 0;
    set.m_nFlyShift = 0;
    // The order here is the slot order of the set: stand, walk, fly, fly while moving. It has to
    // match the slots' own meaning, since the loop pairs them by index alone.
    std::initializer_list<Step> steps[ANIME_SET_SLOT_COUNT] = { stand, walk, fly, flyMove };
    for (int i = 0; i < ANIME_SET_SLOT_COUNT; ++i) {
        // The assignment below replaces the whole slot, name included, so the name the new set
        // gave it is read first and handed to MakeAnime.
        std::string slotName = set.m_vAnime[i].m_strName;
        set.m_vAnime[i] = MakeAnime(slotName.c_str(), steps[i], sampleGraphic);
    }
    return set;
}

// An effect entry of a kind with the kind's default parameters, then the given ones from
// parameter 1 (the time) on.
template<class T>
T EffectEntry(const char* name, const cEffectKindTable& table, int kind, std::initializer_list<int> params = {})
{
    T entry;
    entry.m_strName = name;
    entry.m_nKind = kind;
    // Every parameter gets its kind's default first, so an entry needs to list only the leading
    // values that differ.
    for (int p = 0; p < EFFECT_PARAM_COUNT; ++p) entry.m_nParam[p] = table.GetParam(kind, p).nDefault;
    int p = 0;
    // Values go in by position from index 0, which is parameter 1. With { 10, 3 } the first two
    // parameters become 10 and 3 and the others keep their defaults. The list may hold at most
    // EFFECT_PARAM_COUNT values, because the loop has no bound of its own.
    for (int value : params) entry.m_nParam[p++] = value;
    return entry;
}

}  // namespace

cEdEffect SpriteEffect(const char* name, const char* path, int frameTime)
{
    cEdEffect effect;
    effect.m_strName = name;
    effect.m_strPath = path;
    effect.m_nWidth = 32;
    effect.m_nHeight = 32;
    effect.m_vFrame.clear();
    // The frames play in picture order, one pattern each, so the effect lasts EFFECT_FRAME_COUNT
    // times frameTime tenths of a second.
    for (int f = 0; f < EFFECT_FRAME_COUNT; ++f) {
        cEdEffectFrame frame;
        frame.m_nFrame = f;
        frame.m_nTime = frameTime;
        effect.m_vFrame.push_back(frame);
    }
    return effect;
}

namespace {

// Both directions share one list of positions; only the picture path differs between left and
// right.
cEdSwordType Sword()
{
    cEdSwordType sword;
    sword.m_strName = "剣";
    sword.m_strPathLeft = "bmp\\sword\\Sword_L.bmp";
    sword.m_strPathRight = "bmp\\sword\\Sword_R.bmp";
    sword.m_vPos.clear();
    // Raised over the head, then down through the front: each frame a tenth of a second.
    const int offsetX[SWORD_FRAME_COUNT] = { 14, 6, 2 }, offsetY[SWORD_FRAME_COUNT] = { -14, -8, 2 };
    for (int f = 0; f < SWORD_FRAME_COUNT; ++f) {
        cEdSwordPos pos;
        pos.m_nX = offsetX[f];
        pos.m_nY = offsetY[f];
        pos.m_bFlipX = 1;
        pos.m_bFlipY = 0;
        pos.m_nDirection = 0;                   // 前
        // The frames lie side by side in the picture, 32 pixels apart: frame 0 is read from x 0,
        // frame 1 from 32 and frame 2 from 64.
        pos.m_nSrcX = f * 32;
        pos.m_nSrcY = 0;
        pos.m_nWidth = 32;
        pos.m_nHeight = 32;
        pos.m_nTime = 1;
        sword.m_vPos.push_back(pos);
    }
    return sword;
}

}  // namespace

// Each list is cleared and rebuilt in a fixed order. The Sample enums in the header number the
// animation sets, animations, effects, pictures and character effects by that order, so a new
// entry belongs at the end, or the enum must change with it.
void FillSampleDatabase(cEdDatabase& db)
{
    // Comes first, so that anything not replaced below keeps its default value.
    db.SetDefault();
    db.m_vAnimeSet.clear();
    // Each triple is frame, time and command. Here standing holds the first frame for 12 units and
    // the second for 4, a cycle of 16.
    db.m_vAnimeSet.push_back(MakeAnimeSet("標準",
        { { FR_STAND1, 12, 0 }, { FR_STAND2, 4, 0 } },
        { { FR_WALK1, 1, 0 }, { FR_WALK2, 1, 0 }, { FR_WALK3, 1, 0 }, { FR_WALK4, 1, 0 } },
        { { FR_JUMP, 2, 0 }, { FR_FALL, 2, 0 } },
        { { FR_JUMP, 2, 0 }, { FR_FALL, 2, 0 } }, CG_HERO));
    // All four slots use the same walking cycle, so the animation looks the same whether the
    // character stands, walks or flies.
    db.m_vAnimeSet.push_back(MakeAnimeSet("羽ばたき",
        { { FR_WALK1, 1, 0 }, { FR_WALK2, 1, 0 }, { FR_WALK3, 1, 0 }, { FR_WALK4, 1, 0 } },
        { { FR_WALK1, 1, 0 }, { FR_WALK2, 1, 0 }, { FR_WALK3, 1, 0 }, { FR_WALK4, 1, 0 } },
        { { FR_WALK1, 1, 0 }, { FR_WALK2, 1, 0 }, { FR_WALK3, 1, 0 }, { FR_WALK4, 1, 0 } },
        { { FR_WALK1, 1, 0 }, { FR_WALK2, 1, 0 }, { FR_WALK3, 1, 0 }, { FR_WALK4, 1, 0 } }, CG_BAT));
    db.m_vAnimeSet.push_back(MakeAnimeSet("ゆっくり",
        { { FR_STAND1, 10, 0 }, { FR_STAND2, 10, 0 } },
        { { FR_WALK1, 2, 0 }, { FR_WALK2, 2, 0 }, { FR_WALK3, 2, 0 }, { FR_WALK4, 2, 0 } },
        { { FR_STAND1, 10, 0 }, { FR_STAND2, 10, 0 } },
        { { FR_WALK1, 2, 0 }, { FR_WALK2, 2, 0 }, { FR_WALK3, 2, 0 }, { FR_WALK4, 2, 0 } }, CG_CANNON));

    db.m_vAnime.clear();
    db.m_vAnime.push_back(MakeAnime("なし", { { 0, 1, 0 } }));
    // FR_JUMP is split into two steps because only the first carries command 1. It shows for 1 + 3
    // units, then FR_FALL for 4, eight in all.
    db.m_vAnime.push_back(MakeAnime("ジャンプ", { { FR_JUMP, 1, 1 }, { FR_JUMP, 3, 0 }, { FR_FALL, 4, 0 } }));
    db.m_vAnime.push_back(MakeAnime("攻撃", { { FR_ATTACK, 1, 1 }, { FR_ATTACK, 2, 0 } }));
    db.m_vAnime.push_back(MakeAnime("ダメージ", { { FR_HURT, 3, 1 } }));
    db.m_vAnime.push_back(MakeAnime("ショット", { { FR_ATTACK, 1, 1 }, { FR_ATTACK, 1, 0 } }));

    db.m_vBmpCharaExc.clear();
    db.m_vBmpCharaExc.push_back(MediaEntry<cEdBmpCharaExc>("なし", ""));
    cEdBmpCharaExc boss = MediaEntry<cEdBmpCharaExc>("キングスライム", "bmp\\chara_sp\\KingSlime.bmp");
    boss.m_bHuge = 1;
    // The size is counted in units of 32 pixels. The division drops any remainder, so BOSS_CELL
    // should be a multiple of 32.
    boss.m_nHugeSize = BOSS_CELL / 32;
    db.m_vBmpCharaExc.push_back(boss);

    db.m_vSwordType.clear();
    db.m_vSwordType.push_back(Sword());

    db.m_vEffect.clear();
    db.m_vEffect.push_back(MediaEntry<cEdEffect>("なし", ""));
    // The entry for no effect has no picture, so it must not keep any frames a new record starts
    // with.
    db.m_vEffect.back().m_vFrame.clear();
    db.m_vEffect.push_back(SpriteEffect("爆発", "bmp\\effect\\Explosion.bmp"));
    db.m_vEffect.push_back(SpriteEffect("きらめき", "bmp\\effect\\Sparkle.bmp"));
    db.m_vEffect.push_back(SpriteEffect("煙", "bmp\\effect\\Smoke.bmp"));

    db.m_vCharaEffect.clear();
    db.m_vCharaEffect.push_back(EffectEntry<cEdCharaEffect>("なし", CharaEffectTable, CHARA_EFFECT_NONE));
    db.m_vCharaEffect.push_back(EffectEntry<cEdCharaEffect>("点滅", CharaEffectTable, CHARA_EFFECT_BLINK, { 10, 3 }));
    // The 0 for parameter 2 has to be written out, since values are matched by position and 24 is
    // meant for parameter 3.
    db.m_vCharaEffect.push_back(EffectEntry<cEdCharaEffect>("破裂", CharaEffectTable, CHARA_EFFECT_BURST, { 4, 0, 24 }));
    db.m_vCharaEffect.push_back(EffectEntry<cEdCharaEffect>("回転して消える", CharaEffectTable, CHARA_EFFECT_ROTATE_A,
                                                            { 8, 0, 720 }));
    // With no list given, every parameter is the default of its kind.
    db.m_vCharaEffect.push_back(EffectEntry<cEdCharaEffect>("半透明", CharaEffectTable, CHARA_EFFECT_TRANSLUCENT));
    db.m_vCharaEffect.push_back(EffectEntry<cEdCharaEffect>("大きくなる", CharaEffectTable, CHARA_EFFECT_ZOOM, { 5 }));

    db.m_vScrEffect.clear();
    db.m_vScrEffect.push_back(EffectEntry<cEdScrEffect>("なし", ScrEffectTable, SCR_EFFECT_NONE));
    db.m_vScrEffect.push_back(EffectEntry<cEdScrEffect>("横揺れ", ScrEffectTable, SCR_EFFECT_SHAKE_H, { 5, 6, 4 }));
    db.m_vScrEffect.push_back(EffectEntry<cEdScrEffect>("縦揺れ", ScrEffectTable, SCR_EFFECT_SHAKE_V, { 5, 6, 4 }));
    db.m_vScrEffect.push_back(EffectEntry<cEdScrEffect>("円で閉じる", ScrEffectTable, SCR_EFFECT_CIRCLE));

    db.m_vPicture.clear();
    db.m_vPicture.push_back(MediaEntry<cEdPicture>("なし", ""));
    db.m_vPicture.push_back(MediaEntry<cEdPicture>("長老", "bmp\\picture\\Elder.bmp"));
    db.m_vPicture.push_back(MediaEntry<cEdPicture>("宝の地図", "bmp\\picture\\TreasureMap.bmp"));

    db.m_vSound.clear();
    // Every sound of the table is listed, including those without a make function, which
    // WriteSounds in SampleProject.cpp passes over. A sound's number is therefore its place in
    // DatabaseSounds.
    for (const SoundFile& s : DatabaseSounds) db.m_vSound.push_back(MediaEntry<cEdSound>(s.strName, s.strPath));
    db.m_vBgm.clear();
    for (const MusicFile& m : MusicFiles) db.m_vBgm.push_back(MediaEntry<cEdBgm>(m.strName, m.strPath));
    // Called after the last list has been rebuilt, so it works on the final entries.
    db.FixNoneEntries();
}

// Expects the global database to be filled already, because the music choices are checked against
// it; WriteProjectDocuments keeps that order.
void FillSampleSystem(cEdSystem& system)
{
    system.SetDefault();
    system.m_strTitle = "ヴォルネルダの冒険";
    // Sounds are matched by index, so SystemSounds must follow the order of the system's sound
    // slots and have an entry for each.
    for (int i = 0; i < SYSTEM_SOUND_COUNT; ++i) system.m_strSoundFiles[i] = SystemSounds[i].strPath;
    // Title, story (world map), challenge and option music.
    const int music[SYS_MUSIC_COUNT] = { BGM_TITLE, BGM_MAP, BGM_FIELD, BGM_MAP };
    for (int i = 0; i < SYS_MUSIC_COUNT; ++i) system.m_nnBgm[i] = music[i];
    // The transparent colour of 24-bit bitmaps matches the palette's, should a project switch.
    system.m_cKeyR = 255;
    system.m_cKeyG = 0;
    system.m_cKeyB = 255;
    // One world per sample stage. The world numbers used by the events in FillSampleWorldMap have
    // to stay within this count.
    system.m_nWorldCount = SAMPLE_STAGE_COUNT;
}

namespace {

// The map, one character per cell (see DrawWorldMap).
const char* const s_MapRows[] = {
    "====================",
    "=~~~~~~~~~~~~~~~~~~=",
    "=~sssss.~~.sssss^^~=",
    "=~s.TT..~~..^^#^^^~=",
    "=~s.TTt.~~..^.#.^^~=",
    "=~s..t..~~....#..s~=",
    "=~s...##bb#####..s~=",
    "=~s.*.#.~~..*...ts~=",
    "=~s...#.~~.^^^..ts~=",
    "=~s.t.#.~~.^o^...s~=",
    "=~s####.~~..^^.t.s~=",
    "=~s.*..*~~.....*.s~=",
    "=~sssss.~~.sssss.s~=",
    "=~~~~~~~~~~~~~~~~~~=",
    "====================",
};

int ChipOf(char c)
{
    switch (c) {
    case '=': return CHIP_DEEP_WATER;
    case '~': return CHIP_WATER;
    case 's': return CHIP_SAND;
    case 'T': return CHIP_FOREST;
    case 't': return CHIP_TREE;
    case '^': return CHIP_MOUNTAIN;
    case 'o': return CHIP_ROCK;
    case '#': return CHIP_ROAD;
    case 'b': return CHIP_BRIDGE;
    case '*': return CHIP_FLOWERS;
    // Takes '.' and also any character not listed above, so a mistyped map character turns into
    // grass without an error.
    default:  return CHIP_GRASS;
    }
}

}  // namespace

// Sets the background, the chip list and the cells only. Name, start position and events are left
// to the caller.
void DrawWorldMap(cEdWorldMap& map, const char* const* rows, int height)
{
    // The walker stays in the screen's middle, so near the map's edges the view reaches past it:
    // the deep sea of its edge cells goes on there in the background colour.
    map.m_nBgColor = DEEP_SEA;
    map.m_bBgImage = 1;                 // the open sea under the chips' gaps
    map.m_strBgImage = "bmp\\WorldBack.bmp";
    // A chip's place in this table is its number. The order must agree with the CHIP_ constants,
    // because the cells store what ChipOf returns and the name and passability are found by that
    // number.
    static const struct { const char* name; bool noPass; } chips[MAP_CHIP_COUNT] = {
        { "海", true }, { "深い海", true }, { "山", true }, { "森", true }, { "岩", true },
        { "草原", false }, { "道", false }, { "砂浜", false }, { "橋", false }, { "花畑", false },
        { "木", true }, { "雪原", false }, { "溶岩", true }, { "城壁", true }, { "丘", false },
    };
    map.m_Chips.Reset(MAP_CHIP_COUNT);
    for (int i = 0; i < MAP_CHIP_COUNT; ++i) {
        // Chip i also uses graphic i, so the chip sheet must be drawn in the same order as the
        // table.
        map.m_Chips[i].m_nGraphic = i;
        map.m_Chips[i].m_bNoPass = chips[i].noPass;
        map.m_Chips[i].m_strName = chips[i].name;
    }
    // The first row sets the width for all, so no other row may be shorter. The sample's rows give
    // a map of 20 by 15 cells.
    int width = (int)std::strlen(rows[0]);
    map.SetSize(width, height);
    // The row is y and the character within it x. In the sample map the cell at (8, 6) reads 'b'
    // and becomes a bridge.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) map.m_Cells[map.CellIndex(x, y)] = ChipOf(rows[y][x]);
}

// Sets only the fields passed in. Anything else on the page keeps its default, so a caller that
// needs more changes the returned page, as is done for the castle.
cEdWorldEventPage Page(WorldEventType type, MapEventGraphic graphic, int world, const char* name, const char* stage,
                       int condWorld)
{
    cEdWorldEventPage page;
    page.m_nType = type;
    page.m_nGraphic = graphic;
    page.m_nWorldNo = world;
    page.m_nCondWorld = condWorld;
    page.m_strWorldName = name;
    page.m_strStartStage = stage;
    return page;
}

cEdWorldEvent Event(int x, int y, const char* name, std::initializer_list<cEdWorldEventPage> pages)
{
    cEdWorldEvent event;
    event.m_nX = x;
    event.m_nY = y;
    event.m_strName = name;
    // Replaces any pages a new event starts with and keeps the order of the list.
    event.m_Pages.assign(pages.begin(), pages.end());
    return event;
}

void FillSampleWorldMap(cEdWorldMap& map)
{
    map.SetDefault();
    map.m_strName = "ヴォルネルダ島";
    // The row count comes from the array itself, 15 here, so rows can be added without changing a
    // number.
    DrawWorldMap(map, s_MapRows, sizeof(s_MapRows) / sizeof(s_MapRows[0]));
    // The start is the cell of the house event, where the road begins.
    map.m_nStartX = 3;
    map.m_nStartY = 10;
    // The road runs from the house past four worlds; each world appears once the one before it
    // is cleared, and the bridge gate opens after the second.
    map.m_Events.clear();
    map.m_Events.push_back(Event(3, 10, "家", { Page(WORLD_EVENT_ROAD, EVG_HOUSE, 0, "", "", 0) }));
    // The positions must lie on road cells. From the house at (3, 10) the road runs right to (6,
    // 10), up to (6, 6), right across the bridge to (14, 6) and up to (14, 3).
    map.m_Events.push_back(Event(6, 10, "ワールド1",
        { Page(WORLD_EVENT_WORLD, EVG_STAGE, 1, "はじまりの草原", SampleStagePaths[0], 0) }));
    map.m_Events.push_back(Event(6, 6, "ワールド2",
        { Page(WORLD_EVENT_WORLD, EVG_CAVE, 2, "ひみつの洞窟", SampleStagePaths[1], 1) }));
    // The gate stands on the first bridge cell. Its road page needs world 2 cleared, while its
    // wall page has no condition and blocks the way until then.
    map.m_Events.push_back(Event(8, 6, "門",
        { Page(WORLD_EVENT_ROAD, EVG_GATE, 0, "", "", 2), Page(WORLD_EVENT_WALL, EVG_GATE, 2, "", "", 0) }));
    // Has the same condition as the gate's road page, so this world appears at the moment the way
    // to it opens.
    map.m_Events.push_back(Event(14, 6, "ワールド3",
        { Page(WORLD_EVENT_WORLD, EVG_TOWER, 3, "見張りの塔", SampleStagePaths[2], 2) }));
    // Held in a variable because Page has no argument for what follows the clear; the field has to
    // be set before the page is copied into the event.
    cEdWorldEventPage castle = Page(WORLD_EVENT_WORLD, EVG_CASTLE, 4, "ヴォルネルダ城", SampleStagePaths[3], 3);
    castle.m_nAfterGameClear = 2;       // タイトルへ戻る
    map.m_Events.push_back(Event(14, 3, "ワールド4", { castle }));
}

void FillSampleVariableNames(cVector<cEdValInfo>& names)
{
    names.Reset(COMMON_VARIABLE_COUNT);
    static const char* const named[] = { "", "コイン", "鍵", "長老と話した", "スイッチ", "宝の地図" };
    // Starts at 1, leaving variable 0 unnamed. The empty first string only keeps index and
    // variable number equal, so variable 1 is the coin count's name and variable 5 the treasure
    // map's.
    for (int i = 1; i < (int)(sizeof(named) / sizeof(named[0])); ++i) names[i].m_strName = named[i];
}

namespace {

// The layer shows a picture instead of a plain colour and scrolls at its own speed sideways only.
cEdBgLayer Layer(const SampleLayer& wanted)
{
    cEdBgLayer layer;
    layer.m_bShow = 1;
    layer.m_bUseColor = 0;
    layer.m_dSpeedX = wanted.dSpeedX;
    layer.m_dSpeedY = 0;
    layer.m_strPicture = wanted.strPicture;
    return layer;
}

// A stage document as the editor would save it: settings, backgrounds, music and the cells.
void FillStage(cEdStage& stage, const SampleStage& sample)
{
    // The same document is used for one stage after another, so it is reset first to keep settings
    // and cells of the previous stage out.
    stage.SetDefault();
    stage.m_strName = sample.strName;
    // The size must be set before any cell is filled, as CellIndex and the cell lists depend on
    // it.
    stage.SetSize(sample.nWidth, sample.nHeight, 0, 0);
    stage.m_nBgm = sample.nBgm;
    stage.m_bBgmLoop = 1;
    stage.m_bBgmKeep = 1;
    stage.m_bTimeLimit = sample.nTimeLimit > 0;
    // A limit of 0 means none: the flag above is off and the number keeps its default instead of
    // becoming 0.
    stage.m_nTimeLimit = sample.nTimeLimit > 0 ? sample.nTimeLimit : stage.m_nTimeLimit;
    stage.m_bStageCaption = sample.bStartBanners;
    // Without start banners both captions are off. With them, the ready caption keeps its default.
    if (!sample.bStartBanners) stage.m_bReadyCaption = 0;
    stage.m_bSkipClearWait = sample.bLeaveWithoutKey;
    stage.m_vBgLayer.clear();
    for (const SampleLayer& wanted : sample.vLayers) stage.m_vBgLayer.push_back(Layer(wanted));
    // Each object carries its own cell position, which must lie inside the stage. If two blocks
    // name the same cell, the later one stays.
    for (const cEdBlock& b : sample.vBlocks) stage.m_vBlock[stage.CellIndex(b.m_nX, b.m_nY)] = b;
    for (const cEdItem& i : sample.vItems) stage.m_vItem[stage.CellIndex(i.m_nX, i.m_nY)] = i;
    for (const cEdChara& c : sample.vCharas) stage.SetCharaAt(c.m_nX, c.m_nY, c);
}

// The template of new stages: the first screen of the first stage's floor (its bottom three
// rows) with its hero.
SampleStage NewStageTemplate(const SampleStage& first)
{
    SampleStage stage;
    stage.strName = "新しいステージ";
    stage.nWidth = 20;
    stage.nHeight = 15;
    stage.nBgm = first.nBgm;
    stage.vLayers = first.vLayers;
    // Keeps columns 0 to 19 and rows 12 and below, which are the bottom three only if the first
    // stage is 15 rows high. Items are not taken over.
    for (const cEdBlock& b : first.vBlocks)
        if (b.m_nX < 20 && b.m_nY >= 12) stage.vBlocks.push_back(b);
    // Control 0 marks the hero. The position is copied unchanged, so the hero has to start within
    // the first 20 columns.
    for (const cEdChara& c : first.vCharas)
        if (c.m_nControl == 0) stage.vCharas.push_back(c);
    return stage;
}

}  // namespace

std::string CourseStagePath(int course, int area)
{
    char path[64];
    // The course number is padded to two digits and the area is not: course 1, area 1 gives "01-1"
    // after the stem. A result longer than 63 characters would be cut.
    std::snprintf(path, sizeof(path), "%s%02d-%d.%s_%s", ProjectPaths[PATH_CHALLENGE_STAGE_STEM], course, area,
                  FileExtensions[EXT_STAGE], DATA_VERSION_TEXT);
    return path;
}

bool WriteProjectDocuments(const std::string& folder, const ProjectDocuments& project, std::string& error)
{
    // The generator works on the editor's documents, as the editor would.
    UseEditorDocuments();
    // The database goes first because filling the system settings relies on it.
    project.fillDatabase(g_Database);
    project.fillSystem(g_System);
    project.fillWorldMap(g_WorldMap);
    FillSampleVariableNames(GValInfo);
    PrjOption.SetDefault();
    SamplePaletteLists lists = project.makePalette();
    CommonPalette.m_vBlock = lists.vBlock;
    CommonPalette.m_vChara = lists.vChara;
    CommonPalette.m_vItem = lists.vItem;
    // The stage makers receive the palette lists, so these must exist by now. At least one stage
    // has to come back, since the first serves as the template's source.
    std::vector<SampleStage> stages = project.makeStages(lists);
    for (const char* base : { ProjectPaths[PATH_DATA], ProjectPaths[PATH_DEFAULT] }) {
        // A path of the project path table, moved into the folder and into data\ or default\.
        auto in = [&](const char* dataPath) {
            // Skips the leading data part of the path by its length and puts the base in its
            // place, so every path given to this function must begin with that part.
            return folder + "\\" + base + (dataPath + std::strlen(ProjectPaths[PATH_DATA]));
        };
        // Passes the result through and records the path on failure, so each save can be tested
        // and reported in one expression.
        auto written = [&error](bool ok, const std::string& path) {
            if (!ok) error = "cannot write " + path;
            return ok;
        };
        auto record = [&](cEdData& r, const char* dataPath) {
            std::string path = in(dataPath);
            return written(r.SaveToFile(path.c_str()), path);
        };
        for (int i = 0; i < DATABASE_LIST_COUNT; ++i) {
            std::string path = in(ProjectPaths[cEdDatabase::PathOf((DatabaseList)i)]);
            if (!written(g_Database.SaveListFile((DatabaseList)i, path.c_str()), path)) return false;
        }
        std::string vars = in(ProjectPaths[PATH_VAL_INFO]);
        // The chain stops at the first failed save, and the error names that file. Files written
        // before it stay on disk.
        if (!record(g_System, ProjectPaths[PATH_SYSTEM]) || !record(g_WorldMap, ProjectPaths[PATH_WORLD_MAP]) ||
            !written(SaveList(GValInfo, vars.c_str()), vars) || !record(CommonPalette, ProjectPaths[PATH_COMMON_PALETTE]) ||
            !record(PrjOption, ProjectPaths[PATH_PRJ_OPTION]))
            return false;
        for (const SampleStage& stage : stages) {
            FillStage(Stage, stage);
            if (!record(Stage, stage.strPath.c_str())) return false;
        }
        // Filled anew on each pass, after the stages, so the shared Stage document holds the
        // template when the function returns.
        FillStage(Stage, NewStageTemplate(stages.front()));
        std::string templatePath = CurrentStagePath(ProjectPaths[PATH_STAGE_TEMPLATE]);
        if (!record(Stage, templatePath.c_str())) return false;
    }
    return true;
}

namespace {

// The sample's stages, each also as the challenge course of its number.
std::vector<SampleStage> MakeSampleStageFiles(const SamplePaletteLists& palette)
{
    std::vector<SampleStage> stages = MakeSampleStages(palette);
    // The bound is the fixed count and not the list's size, because the list grows inside the
    // loop. Courses are appended, so the first sample stage stays in front for the template.
    for (int i = 0; i < SAMPLE_STAGE_COUNT; ++i) {
        // A full copy, since only the path may differ: stage index 0 is saved again as course 1,
        // area 1.
        SampleStage course = stages[i];
        course.strPath = CourseStagePath(i + 1, 1);
        stages.push_back(course);
    }
    return stages;
}

}  // namespace

bool WriteProjectData(const std::string& folder, std::string& error)
{
    // The functions are given in the order of the ProjectDocuments fields.
    return WriteProjectDocuments(folder, { FillSampleDatabase, FillSampleSystem, FillSampleWorldMap, MakeSamplePaletteLists,
                                           MakeSampleStageFiles }, error);
}
