// The four stages of the sample, drawn as rows of characters, one per 32x32 cell:
//   blocks      G grass  D dirt  < > grass edges  ( ) dirt edges  B brick  S stone  ? question
//               P plank  ^ spikes  L l lava  J spring  X crate  [ ] { } pipe  b bush  f flower
//               F fence  s sign  T trunk  E leaves  | O goal pole  W castle wall  Y y door
//   characters  @ hero  1 slime  2 mushroom  3 bat  4 urchin  5 cannon  6 ghost  7 frog
//               N knight  e elder  K king slime  Q summoning block  i signpost  v switch  M gate
//   items       o coin  h heart  u 1UP  d gem  k key  g goal flag  p power-up  r door into the cave
#include "tools/samplegen/StageContent.h"
#include "tools/samplegen/Music.h"
#include "model/PrjOption.h"

const char* const SampleStagePaths[] = {
    "data\\stg4\\Stage1.stg4_616",
    "data\\stg4\\Stage2.stg4_616",
    "data\\stg4\\Stage3.stg4_616",
    "data\\stg4\\Stage4.stg4_616",
};
const int SAMPLE_STAGE_COUNT = sizeof(SampleStagePaths) / sizeof(SampleStagePaths[0]);

namespace {

const char* const s_Meadow[] = {
    "........................................................................................................................",
    "........................................................................................................................",
    "........................................................................................................................",
    "..............................................................................?.........................................",
    "..................?.....................................................................................................",
    "...............................................................ooo..................................3...................",
    "............................................................oo........3..............................................O..",
    "................o.o.o..................ooo..................................BB?BBB...................................|..",
    "................B?B?B.............E...PPPPP..Q.........................................SS............................|..",
    ".................................EEE..................................................SSSS...........................|..",
    "........oooo......................T...........[]..........[].........................SSSSSS......X..ooo.....h........|..",
    "..@..bb.pf..e.s...2.........1.f...T...........{}..bb..1...{}.h..JFF.............f...SSSSSSSS....XX......1............|.g",
    "<GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG>...<GGGGGGGGGGGGGGGGGGGGGGGGGGG>...<GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG>",
    "(DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD)...(DDDDDDDDDDDDDDDDDDDDDDDDDDD)...(DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD)",
    "(DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD)",
};
const char* const s_Cave[] = {
    "SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS",
    "SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS",
    "...............SSS...............SSS....................................SSS...................................................",
    "...............SSS...............SSS....................................SSS...................................................",
    "...............SSS...............SSS....................................SSS...................................................",
    "...............SSS...............SSS....................................................6...............................O.....",
    "...............SSS...............SSS............................3......................................oo......3........|.....",
    "...............SSS...............SSS.....................oo......................ooo..................PPPP..............|.....",
    "...............SSS...............SSS....................PPPP.........d..........PPPPP...................................|.....",
    "................M................SSS................................SS.......................h..........................|.....",
    "................M.....o.o.o.....YSSS........ooo.....................SS......................SS..........................|.....",
    "..@...i........vM...............rSSS............1...................SS......4...............SS..1..................4....|.g...",
    "SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSLLLLSSSSSSSSSSSSSSSSSSSSLLLLLSSSSSSSSSSSSSSSSSLLLLSSSSSSSSSSSSSSSSSSSS",
    "SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSllllSSSSSSSSSSSSSSSSSSSSlllllSSSSSSSSSSSSSSSSSllllSSSSSSSSSSSSSSSSSSSS",
    "SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSllllSSSSSSSSSSSSSSSSSSSSlllllSSSSSSSSSSSSSSSSSllllSSSSSSSSSSSSSSSSSSSS",
};
const char* const s_Tower[] = {
    "..........................................................................................",
    "..........................................................................................",
    "..........................................................................................",
    ".......................................5u.................................................",
    ".......................................BB.................................................",
    ".......................................BB...........................................O.....",
    ".......................................BB...........................................|.....",
    ".......................................BB...ooo.....................................|.....",
    "...............................oo.....BBBB..................PPPP....................|.....",
    "..........oooo................BBBB....BBBB.............................5............|.....",
    "......................................BBBB............................BBB...........|.....",
    "..@...........7.......2.k.J...........BBBB....7.....1...J.........7...BBB.....2.....|.g...",
    "<GGGGGGGGGGGGGGGGGGGGGGGGGGGG>....<GGGGGGGGGGGGGGGGGGGGGGGG>....<GGGGGGGGGGGGGGGGGGGGGGGGG",
    "(DDDDDDDDDDDDDDDDDDDDDDDDDDDD)....(DDDDDDDDDDDDDDDDDDDDDDDD)....(DDDDDDDDDDDDDDDDDDDDDDDDD",
    "(DDDDDDDDDDDDDDDDDDDDDDDDDDDD)....(DDDDDDDDDDDDDDDDDDDDDDDD)....(DDDDDDDDDDDDDDDDDDDDDDDDD",
};
const char* const s_Castle[] = {
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW",
    "......................................................................",
    "......................................................................",
    "......................................................................",
    "......................................................................",
    "......................................................................",
    "......................................................................",
    "................ooo..................6................................",
    "...............PPPPP...............PPPPP..............................",
    "............................WW........................................",
    ".......h....................WW..............h...................Y.....",
    "..@.......N.............N...WW...N....................K.........y.g...",
    "WWWWWWWWWWWWWWWW^^^WWWWWWWWWWWWWWWWW^^^WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW",
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW",
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW",
};

struct Legend {
    char cKey;
    int  nKind;         // 0 block, 1 character, 2 item
    int  nIndex;        // common palette entry
};

const Legend s_Legend[] = {
    { 'G', 0, BLK_GRASS }, { 'D', 0, BLK_DIRT }, { '<', 0, BLK_GRASS_LEFT }, { '>', 0, BLK_GRASS_RIGHT },
    { '(', 0, BLK_DIRT_LEFT }, { ')', 0, BLK_DIRT_RIGHT }, { 'B', 0, BLK_BRICK }, { 'S', 0, BLK_STONE },
    { '?', 0, BLK_QUESTION }, { 'P', 0, BLK_PLANK }, { '^', 0, BLK_SPIKES }, { 'L', 0, BLK_LAVA_TOP }, { 'l', 0, BLK_LAVA },
    { 'J', 0, BLK_SPRING }, { 'X', 0, BLK_CRATE }, { '[', 0, BLK_PIPE_TOP_LEFT }, { ']', 0, BLK_PIPE_TOP_RIGHT },
    { '{', 0, BLK_PIPE_LEFT }, { '}', 0, BLK_PIPE_RIGHT }, { 'b', 0, BLK_BUSH }, { 'f', 0, BLK_FLOWER },
    { 'F', 0, BLK_FENCE }, { 's', 0, BLK_SIGN }, { 'T', 0, BLK_TRUNK }, { 'E', 0, BLK_LEAVES }, { '|', 0, BLK_GOAL_POLE },
    { 'O', 0, BLK_GOAL_TOP }, { 'W', 0, BLK_CASTLE }, { 'Y', 0, BLK_DOOR_TOP }, { 'y', 0, BLK_DOOR },
    { '@', 1, CHR_HERO }, { '1', 1, CHR_SLIME }, { '2', 1, CHR_MUSHROOM }, { '3', 1, CHR_BAT }, { '4', 1, CHR_URCHIN },
    { '5', 1, CHR_CANNON }, { '6', 1, CHR_GHOST }, { '7', 1, CHR_FROG }, { 'N', 1, CHR_KNIGHT }, { 'e', 1, CHR_ELDER },
    { 'K', 1, CHR_KING }, { 'Q', 1, CHR_SUMMONER },
    { 'i', 1, CHR_SIGNPOST }, { 'v', 1, CHR_SWITCH }, { 'M', 1, CHR_GATE },
    { 'o', 2, ITM_COIN }, { 'h', 2, ITM_HEART }, { 'u', 2, ITM_LIFE }, { 'd', 2, ITM_GEM }, { 'k', 2, ITM_KEY },
    { 'g', 2, ITM_GOAL }, { 'p', 2, ITM_POWER_UP }, { 'r', 2, ITM_CAVE_DOOR },
};

// A placed record: the palette entry in its cell, with the parent reference and inherit flags
// that placing from the common palette gives by the project's default options.
template<class T>
T Placed(const cVector<T>& palette, int index, int x, int y, const cVector<uint8_t>& flags)
{
    T record = palette[index];
    record.m_nX = (int16_t)x;
    record.m_nY = (int16_t)y;
    SetDefInherit(record, PALETTE_COMMON, index, flags);
    return record;
}

const Legend* FindLegend(char c)
{
    for (const Legend& l : s_Legend)
        if (l.cKey == c) return &l;
    return nullptr;
}

SampleStage Stage(const char* path, const char* name, const char* const* rows, int rowCount, int music,
                  std::vector<SampleLayer> layers, const SamplePaletteLists& palette)
{
    SampleStage stage;
    stage.strPath = path;
    stage.strName = name;
    stage.nWidth = (int)std::string(rows[0]).size();
    stage.nHeight = rowCount;
    stage.nBgm = music;
    stage.nTimeLimit = 300;
    stage.vLayers = layers;
    const cPrjOption options;
    for (int y = 0; y < rowCount; ++y) {
        for (int x = 0; rows[y][x]; ++x) {
            const Legend* l = FindLegend(rows[y][x]);
            if (!l) continue;
            if (l->nKind == 0)
                stage.vBlocks.push_back(Placed(palette.vBlock, l->nIndex, x, y, options.m_bbCommonPlaceInherit[ENTRY_BLOCK]));
            if (l->nKind == 1)
                stage.vCharas.push_back(Placed(palette.vChara, l->nIndex, x, y, options.m_bbCommonPlaceInherit[ENTRY_CHARA]));
            if (l->nKind == 2)
                stage.vItems.push_back(Placed(palette.vItem, l->nIndex, x, y, options.m_bbCommonPlaceInherit[ENTRY_ITEM]));
        }
    }
    return stage;
}

template<size_t N>
int RowCount(const char* const (&)[N]) { return (int)N; }

struct StageMap { const char* const* rows; int rowCount; };
const StageMap s_Maps[] = {
    { s_Meadow, RowCount(s_Meadow) }, { s_Cave, RowCount(s_Cave) }, { s_Tower, RowCount(s_Tower) },
    { s_Castle, RowCount(s_Castle) },
};
static_assert(sizeof(s_Maps) / sizeof(s_Maps[0]) == sizeof(SampleStagePaths) / sizeof(SampleStagePaths[0]),
              "one map per stage file");

}  // namespace

bool CheckStageMaps(std::string& error)
{
    for (const StageMap& map : s_Maps) {
        size_t width = std::string(map.rows[0]).size();
        for (int y = 0; y < map.rowCount; ++y) {
            std::string row = map.rows[y];
            if (row.size() != width) {
                error = "stage map row " + std::to_string(y) + " is " + std::to_string(row.size()) + " wide, not " +
                        std::to_string(width);
                return false;
            }
            for (char c : row) {
                if (c != '.' && !FindLegend(c)) {
                    error = std::string("stage map character '") + c + "' names nothing";
                    return false;
                }
            }
        }
    }
    return true;
}

std::vector<SampleStage> MakeSampleStages(const SamplePaletteLists& palette)
{
    const std::vector<SampleLayer> meadow = { { "bmp\\back\\Sky.bmp", 0.05 }, { "bmp\\back\\Mountains.bmp", 0.2 },
                                              { "bmp\\back\\Hills.bmp", 0.45 } };
    const std::vector<SampleLayer> cave = { { "bmp\\back\\Cave.bmp", 0.3 } };
    const struct { const char* name; int music; std::vector<SampleLayer> layers; } stages[] = {
        { "はじまりの草原", BGM_FIELD, meadow },
        { "ひみつの洞窟", BGM_CAVE, cave },
        { "見張りの塔", BGM_FIELD, { meadow[0], meadow[1] } },
        { "ヴォルネルダ城", BGM_CAVE, cave },
    };
    std::vector<SampleStage> out;
    for (int i = 0; i < SAMPLE_STAGE_COUNT; ++i)
        out.push_back(Stage(SampleStagePaths[i], stages[i].name, s_Maps[i].rows, s_Maps[i].rowCount, stages[i].music,
                            stages[i].layers, palette));
    return out;
}
