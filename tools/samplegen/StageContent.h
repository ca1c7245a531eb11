// What the sample's stages are made of: the common palette (blocks, characters with their
// flows, items with their effects) and the stages themselves, each drawn as rows of characters
// that name palette entries, turned into placed records that inherit everything from their
// common palette entry, as the editor places them.
#pragma once
#include "model/EdBlock.h"
#include "model/EdChara.h"
#include "model/EdItem.h"
#include <string>
#include <vector>

// Entries of the common palette; 0 is the blank entry and 1 the project's default record.
enum SampleBlock {
    BLK_BLANK, BLK_DEFAULT, BLK_GRASS, BLK_DIRT, BLK_GRASS_LEFT, BLK_GRASS_RIGHT, BLK_DIRT_LEFT, BLK_DIRT_RIGHT,
    BLK_BRICK, BLK_STONE, BLK_QUESTION, BLK_USED, BLK_PLANK, BLK_SPIKES, BLK_WATER_TOP, BLK_WATER, BLK_LAVA_TOP, BLK_LAVA,
    BLK_SPRING, BLK_BELT_LEFT, BLK_BELT_RIGHT, BLK_ICE, BLK_BUSH, BLK_FLOWER, BLK_FENCE, BLK_SIGN, BLK_TRUNK, BLK_LEAVES,
    BLK_PIPE_TOP_LEFT, BLK_PIPE_TOP_RIGHT, BLK_PIPE_LEFT, BLK_PIPE_RIGHT, BLK_GOAL_POLE, BLK_GOAL_TOP, BLK_CASTLE,
    BLK_METAL, BLK_CRATE, BLK_CLOUD, BLK_DOOR_TOP, BLK_DOOR,
    BLK_COUNT
};
enum SampleChara {
    CHR_BLANK, CHR_DEFAULT, CHR_HERO, CHR_SLIME, CHR_MUSHROOM, CHR_BAT, CHR_URCHIN, CHR_CANNON, CHR_GHOST, CHR_FROG,
    CHR_KNIGHT, CHR_ELDER, CHR_KING, CHR_SUMMONER, CHR_SIGNPOST, CHR_SWITCH, CHR_GATE,
    CHR_COUNT
};
enum SampleItem {
    ITM_BLANK, ITM_DEFAULT, ITM_COIN, ITM_HEART, ITM_LIFE, ITM_GEM, ITM_KEY, ITM_GOAL, ITM_POWER_UP, ITM_CAVE_DOOR,
    ITM_COUNT
};

struct SamplePaletteLists {
    cVector<cEdBlock> vBlock;
    cVector<cEdChara> vChara;
    cVector<cEdItem>  vItem;
};
SamplePaletteLists MakeSamplePaletteLists();

// A background layer of a stage: its picture and how fast it follows the view.
struct SampleLayer {
    const char* strPicture;
    double      dSpeedX;
};

struct SampleStage {
    std::string              strPath;       // relative to the project folder
    std::string              strName;
    int                      nWidth = 0, nHeight = 0;
    int                      nBgm = 0;      // music database entry
    int                      nTimeLimit = 0;    // seconds; 0 none
    bool                     bStartBanners = true;  // "STAGE X" and "READY" before play
    bool                     bLeaveWithoutKey = false;  // the clear leads on without button 1
    std::vector<SampleLayer> vLayers;
    std::vector<cEdBlock>    vBlocks;       // placed: cell in m_nX, m_nY
    std::vector<cEdChara>    vCharas;
    std::vector<cEdItem>     vItems;
};
// A stage map is drawn as rows of characters, one per 32x32 cell ('.' is empty); the legend says
// which palette entry a character stands for.
enum MapEntryKind { MAP_BLOCK, MAP_CHARA, MAP_ITEM };
struct MapLegend {
    char cKey;
    int  nKind;         // MapEntryKind
    int  nIndex;        // common palette entry
};
struct StageMap {
    const char* const* rows;
    int                rowCount;
};
template<size_t N>
StageMap MapOf(const char* const (&rows)[N]) { return { rows, (int)N }; }
// The legend of the sample's maps, which the tour's extends.
const std::vector<MapLegend>& SampleLegend();
// A stage of the map, each cell placed from the common palette as the editor places it, with a
// time limit of 300 seconds.
SampleStage DrawStage(const char* path, const char* name, StageMap map, int music, std::vector<SampleLayer> layers,
                      const SamplePaletteLists& palette, const std::vector<MapLegend>& legend);
// False, with the reason, when the map has rows of different widths or a character that names
// nothing, or the legend gives a character twice.
bool CheckStageMap(StageMap map, const std::vector<MapLegend>& legend, std::string& error);

// The stages of the sample, in world order, placed from the palette.
std::vector<SampleStage> MakeSampleStages(const SamplePaletteLists& palette);
// CheckStageMap of every map of the sample.
bool CheckStageMaps(std::string& error);

// The stage files, relative to the project folder, in world order.
extern const char* const SampleStagePaths[];
extern const int SAMPLE_STAGE_COUNT;
// The cell of the cave where its entrance hall's door leads.
const int CAVE_DOOR_TARGET_X = 38, CAVE_DOOR_TARGET_Y = 11;
