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

// Turns maps typed as text into the sample's stages. A legend ties each map character to a list
// kind and a palette index; DrawStage walks a map cell by cell, copies the palette entry each
// character stands for and stamps the cell's position on the copy. MakeSampleStages does this for
// every map, taking the file path, map, title, music and backgrounds of a stage from parallel
// tables that share one index. Drawing skips characters it does not know and trusts the first row
// for the width, so CheckStageMaps is the place where typing errors in the maps come to light.
const char* const SampleStagePaths[] = {
    "data\\stg4\\Stage1.stg4_616",
    "data\\stg4\\Stage2.stg4_616",
    "data\\stg4\\Stage3.stg4_616",
    "data\\stg4\\Stage4.stg4_616",
};
// Counted here because the header declares the array without a size, so sizeof works only where
// the initializer is visible. The header's extern declaration also matters: without it this const
// would be local to the file and other files could not link to it.
const int SAMPLE_STAGE_COUNT = sizeof(SampleStagePaths) / sizeof(SampleStagePaths[0]);

namespace {

// Row 0 is the top, and a character's column is its cell's x, so inserting a character shifts the
// rest of that row. The gaps in the ground are two cells deep, since the last row runs on beneath
// them. Q is a character that borrows the question block's picture, so in play it looks like a ?
// block.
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
// The wall in columns 33 to 35 closes the entrance hall from ceiling to floor, so the way on is
// the warp of door r at column 32. It lands at CAVE_DOOR_TARGET_X, CAVE_DOOR_TARGET_Y, which is
// column 38, row 11, an empty cell just past the wall; move those constants along when columns or
// rows are inserted before it. Each M is a separate character with its own flow, and all three
// open because they watch the same switch variable.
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
// Here the gaps go through all three ground rows, so nothing catches a fall. The last stretch of
// ground ends in plain G and D instead of edge pieces because it runs on to the map's border.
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
// The spikes replace cells of the upper floor row, with wall still beneath them. The door is Y
// over y, both plain blocks, so it leads nowhere; the cave's door has the item r as its lower
// half. The stage ends with the item g behind it.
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

// A placed record: the palette entry in its cell, with the parent reference and inherit flags
// that placing from the common palette gives by the project's default options.
template<class T>
T Placed(const cVector<T>& palette, int index, int x, int y, const cVector<uint8_t>& flags)
{
    // Copies the whole palette entry, so the placed record starts with the same flows, effects and
    // values. The index is not checked here: it must lie inside the palette list.
    T record = palette[index];
    record.m_nX = (int16_t)x;
    record.m_nY = (int16_t)y;
    // The same index that chose the copied entry is stored as the parent reference, so copy and
    // parent always agree.
    SetDefInherit(record, PALETTE_COMMON, index, flags);
    return record;
}

// Returns the first entry with this key, or null if there is none. The pointer goes into the
// caller's vector, which is why the legend is taken by reference; it is valid only while that
// vector lives unchanged.
const MapLegend* FindLegend(const std::vector<MapLegend>& legend, char c)
{
    for (const MapLegend& l : legend)
        if (l.cKey == c) return &l;
    return nullptr;
}

// Same order as SampleStagePaths, because both are read with one index. MapOf takes the row count
// from the array type, so a map can gain or lose rows without a number to update.
const StageMap s_Maps[] = { MapOf(s_Meadow), MapOf(s_Cave), MapOf(s_Tower), MapOf(s_Castle) };
// Compares only the counts; two maps in swapped order would still compile and end up in each
// other's files.
static_assert(sizeof(s_Maps) / sizeof(s_Maps[0]) == sizeof(SampleStagePaths) / sizeof(SampleStagePaths[0]),
              "one map per stage file");

}  // namespace

// Built on the first call and shared by all later ones. A caller that wants more characters has to
// extend a copy.
const std::vector<MapLegend>& SampleLegend()
{
    // Keys are case-sensitive: K is the king and k a key, L the lava's surface and l the lava
    // below. The kind must match the enum of the index, which is a plain int the compiler cannot
    // check: ITM_COIN, BLK_GRASS and CHR_HERO are all 2, so a coin marked MAP_BLOCK would place
    // grass. The dot has to stay out of this list, since its absence is what makes it empty.
    static const std::vector<MapLegend> legend = {
        { 'G', MAP_BLOCK, BLK_GRASS }, { 'D', MAP_BLOCK, BLK_DIRT }, { '<', MAP_BLOCK, BLK_GRASS_LEFT },
        { '>', MAP_BLOCK, BLK_GRASS_RIGHT }, { '(', MAP_BLOCK, BLK_DIRT_LEFT }, { ')', MAP_BLOCK, BLK_DIRT_RIGHT },
        { 'B', MAP_BLOCK, BLK_BRICK }, { 'S', MAP_BLOCK, BLK_STONE }, { '?', MAP_BLOCK, BLK_QUESTION },
        { 'P', MAP_BLOCK, BLK_PLANK }, { '^', MAP_BLOCK, BLK_SPIKES }, { 'L', MAP_BLOCK, BLK_LAVA_TOP },
        { 'l', MAP_BLOCK, BLK_LAVA }, { 'J', MAP_BLOCK, BLK_SPRING }, { 'X', MAP_BLOCK, BLK_CRATE },
        { '[', MAP_BLOCK, BLK_PIPE_TOP_LEFT }, { ']', MAP_BLOCK, BLK_PIPE_TOP_RIGHT },
        { '{', MAP_BLOCK, BLK_PIPE_LEFT }, { '}', MAP_BLOCK, BLK_PIPE_RIGHT }, { 'b', MAP_BLOCK, BLK_BUSH },
        { 'f', MAP_BLOCK, BLK_FLOWER }, { 'F', MAP_BLOCK, BLK_FENCE }, { 's', MAP_BLOCK, BLK_SIGN },
        { 'T', MAP_BLOCK, BLK_TRUNK }, { 'E', MAP_BLOCK, BLK_LEAVES }, { '|', MAP_BLOCK, BLK_GOAL_POLE },
        { 'O', MAP_BLOCK, BLK_GOAL_TOP }, { 'W', MAP_BLOCK, BLK_CASTLE }, { 'Y', MAP_BLOCK, BLK_DOOR_TOP },
        { 'y', MAP_BLOCK, BLK_DOOR }, { '@', MAP_CHARA, CHR_HERO }, { '1', MAP_CHARA, CHR_SLIME },
        { '2', MAP_CHARA, CHR_MUSHROOM }, { '3', MAP_CHARA, CHR_BAT }, { '4', MAP_CHARA, CHR_URCHIN },
        { '5', MAP_CHARA, CHR_CANNON }, { '6', MAP_CHARA, CHR_GHOST }, { '7', MAP_CHARA, CHR_FROG },
        { 'N', MAP_CHARA, CHR_KNIGHT }, { 'e', MAP_CHARA, CHR_ELDER }, { 'K', MAP_CHARA, CHR_KING },
        { 'Q', MAP_CHARA, CHR_SUMMONER }, { 'i', MAP_CHARA, CHR_SIGNPOST }, { 'v', MAP_CHARA, CHR_SWITCH },
        { 'M', MAP_CHARA, CHR_GATE }, { 'o', MAP_ITEM, ITM_COIN }, { 'h', MAP_ITEM, ITM_HEART },
        { 'u', MAP_ITEM, ITM_LIFE }, { 'd', MAP_ITEM, ITM_GEM }, { 'k', MAP_ITEM, ITM_KEY },
        { 'g', MAP_ITEM, ITM_GOAL }, { 'p', MAP_ITEM, ITM_POWER_UP }, { 'r', MAP_ITEM, ITM_CAVE_DOOR },
    };
    return legend;
}

// The palette must have its entries in the order of the SampleBlock, SampleChara and SampleItem
// enums, because the legend refers to them by position. The banner and leave settings keep their
// defaults from SampleStage, so a caller wanting others changes them on the result.
SampleStage DrawStage(const char* path, const char* name, StageMap map, int music, std::vector<SampleLayer> layers,
                      const SamplePaletteLists& palette, const std::vector<MapLegend>& legend)
{
    SampleStage stage;
    stage.strPath = path;
    stage.strName = name;
    // Only row 0 is measured, so the map needs at least one row, and a longer row further down
    // would place records beyond this width.
    stage.nWidth = (int)std::string(map.rows[0]).size();
    stage.nHeight = map.rowCount;
    stage.nBgm = music;
    stage.nTimeLimit = 300;
    stage.vLayers = layers;
    // A default-constructed option set supplies the inherit flags, separately for blocks,
    // characters and items.
    const cPrjOption options;
    for (int y = 0; y < map.rowCount; ++y) {
        // Each row ends at its own terminating zero. Records are therefore added from top to
        // bottom and from left to right within a row.
        for (int x = 0; map.rows[y][x]; ++x) {
            // For example, the meadow's @ in row 11, column 2 finds CHR_HERO, and vCharas gets a
            // copy of character 2 with m_nX 2 and m_nY 11.
            const MapLegend* l = FindLegend(legend, map.rows[y][x]);
            // Covers the dot, and equally any character the legend lacks, which simply leaves its
            // cell empty.
            if (!l) continue;
            if (l->nKind == MAP_BLOCK)
                stage.vBlocks.push_back(Placed(palette.vBlock, l->nIndex, x, y, options.m_bbCommonPlaceInherit[ENTRY_BLOCK]));
            if (l->nKind == MAP_CHARA)
                stage.vCharas.push_back(Placed(palette.vChara, l->nIndex, x, y, options.m_bbCommonPlaceInherit[ENTRY_CHARA]));
            if (l->nKind == MAP_ITEM)
                stage.vItems.push_back(Placed(palette.vItem, l->nIndex, x, y, options.m_bbCommonPlaceInherit[ENTRY_ITEM]));
        }
    }
    return stage;
}

// Writes error only when it returns false. The legend is checked first, then the rows from the
// top, each for its width before its characters, so the message describes the first problem in
// that order.
bool CheckStageMap(StageMap map, const std::vector<MapLegend>& legend, std::string& error)
{
    for (size_t i = 0; i < legend.size(); ++i) {
        // Compares addresses, not keys: a lookup that stops at the first match returns the entry
        // itself unless an earlier one has the same key. With 'G' at positions 0 and 9, the lookup
        // for position 9 returns entry 0, and the check fails.
        if (FindLegend(legend, legend[i].cKey) != &legend[i]) {
            error = std::string("stage map character '") + legend[i].cKey + "' names two entries";
            return false;
        }
    }
    size_t width = std::string(map.rows[0]).size();
    for (int y = 0; y < map.rowCount; ++y) {
        std::string row = map.rows[y];
        // Rows are counted from 0 in the message: a fifth row one character short in a map 120
        // wide gives "stage map row 4 is 119 wide, not 120".
        if (row.size() != width) {
            error = "stage map row " + std::to_string(y) + " is " + std::to_string(row.size()) + " wide, not " +
                    std::to_string(width);
            return false;
        }
        for (char c : row) {
            // The dot needs its own exemption here because it is not in the legend.
            if (c != '.' && !FindLegend(legend, c)) {
                error = std::string("stage map character '") + c + "' names nothing";
                return false;
            }
        }
    }
    return true;
}

// Stops at the first map that fails, leaving its message in error. The text names a row or a
// character but not the stage.
bool CheckStageMaps(std::string& error)
{
    for (const StageMap& map : s_Maps)
        if (!CheckStageMap(map, SampleLegend(), error)) return false;
    return true;
}

// Draws without checking the maps, so CheckStageMaps should have passed before the result is
// relied on.
std::vector<SampleStage> MakeSampleStages(const SamplePaletteLists& palette)
{
    // Speeds rise from the sky to the hills, so the three pictures shift against one another as
    // the view scrolls.
    const std::vector<SampleLayer> meadow = { { "bmp\\back\\Sky.bmp", 0.05 }, { "bmp\\back\\Mountains.bmp", 0.2 },
                                              { "bmp\\back\\Hills.bmp", 0.45 } };
    const std::vector<SampleLayer> cave = { { "bmp\\back\\Cave.bmp", 0.3 } };
    // Needs one row per stage file, in the same order. The static_assert does not cover this
    // table, and a missing row would make the loop below read past its end. The tower reuses only
    // the meadow's sky and mountains.
    const struct { const char* name; int music; std::vector<SampleLayer> layers; } stages[] = {
        { "はじまりの草原", BGM_FIELD, meadow },
        { "ひみつの洞窟", BGM_CAVE, cave },
        { "見張りの塔", BGM_FIELD, { meadow[0], meadow[1] } },
        { "ヴォルネルダ城", BGM_CAVE, cave },
    };
    std::vector<SampleStage> out;
    // One index picks the path, the title, music and layers, and the map, so adding a stage means
    // extending all three tables at the same position.
    for (int i = 0; i < SAMPLE_STAGE_COUNT; ++i)
        out.push_back(DrawStage(SampleStagePaths[i], stages[i].name, s_Maps[i], stages[i].music, stages[i].layers, palette,
                                SampleLegend()));
    return out;
}
