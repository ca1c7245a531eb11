// The tour's stages, each one screen of 20 x 15 cells walled in stone, what stands in it given by
// the characters of the sample's map legend and the tour's (TourPalette.cpp) at their cells:
//   A U C  the guides of areas 1 to 3      H  the door world's last guide    Z  the aiming cannon
//   V  the poisoner     R  the guide of the broken files     #  the door on to area 3
//   trigger hall  t hero  * mark  _ foothold  j judge  c drop crate  w walker  x lookout  q rider
//                 = stand  n gunner  m dummy
//   command hall  a guide  z dancer  I judge  % the scroll that adds a flow
// The hero falls a cell where an item lies under it, so that it touches the item at once.
#include "tools/samplegen/TourProject.h"
#include "tools/samplegen/TourPalette.h"
#include "tools/samplegen/TourStages.h"
#include "tools/samplegen/Music.h"
#include "tools/samplegen/ProjectData.h"

const char* const TourChainPaths[3] = {
    "data\\stg4\\Chain-1.stg4_616", "data\\stg4\\Chain-2.stg4_616", "data\\stg4\\Chain-3.stg4_616",
};
const char* const TourDoorPaths[3] = {
    "data\\stg4\\Door-1.stg4_616", "data\\stg4\\Door-2.stg4_616", "data\\stg4\\Door-3.stg4_616",
};
const char* const TOUR_AIM_PATH = "data\\stg4\\Aim.stg4_616";
const char* const TOUR_TRIGGERS_PATH = "data\\stg4\\Triggers.stg4_616";
const char* const TOUR_COMMANDS_PATH = "data\\stg4\\Commands.stg4_616";
const char* const TOUR_POISON_PATH = "data\\stg4\\Poison.stg4_616";
const char* const TOUR_BROKEN_PATH = "data\\stg4\\Broken.stg4_616";
const char* const TourStagePaths[TOUR_STAGE_COUNT] = {
    TourChainPaths[0], TourChainPaths[1], TourChainPaths[2], TourDoorPaths[0], TourDoorPaths[1], TourDoorPaths[2],
    TOUR_AIM_PATH, TOUR_TRIGGERS_PATH, TOUR_COMMANDS_PATH, TOUR_POISON_PATH, TOUR_BROKEN_PATH,
};

namespace {

// A room of one screen, 20 x 15 cells walled in stone, its floor the bottom two rows, with what
// stands in it: each a map character at its cell.
struct Put {
    int  x, y;
    char c;
};
class cRoom {
public:
    cRoom(std::initializer_list<Put> puts)
    {
        std::string wall(20, 'S'), inside = "S" + std::string(18, '.') + "S";
        m_vLines.assign(15, inside);
        m_vLines[0] = m_vLines[13] = m_vLines[14] = wall;
        for (const Put& put : puts) m_vLines[put.y][put.x] = put.c;
        for (const std::string& line : m_vLines) m_vRows.push_back(line.c_str());
    }
    cRoom(const cRoom&) = delete;
    cRoom& operator=(const cRoom&) = delete;
    StageMap Map() const { return { m_vRows.data(), (int)m_vRows.size() }; }

private:
    std::vector<std::string> m_vLines;
    std::vector<const char*> m_vRows;
};

// The hero at the left of the floor, a guide at the right clear of it and of the rows where the
// area pictures show.
const Put HERO = { 3, 12, '@' };
Put GuideAt(char c) { return { 12, 8, c }; }

struct TourMap {
    const char* lpPath;             // empty: a course's area, given by course and area
    int         nCourse, nArea;
    const char* lpName;
    cRoom       room;
    bool        bSky;               // a layer of sky behind, which the command hall hides
    bool        bHoldsClear;        // the clear waits for button 1 (a free stage plays again after it)
};

const TourMap s_Maps[] = {
    { TourChainPaths[0], 0, 0, "三つのエリア（１）", { HERO, GuideAt('A') }, false, false },
    { TourChainPaths[1], 0, 0, "三つのエリア（２）", { HERO, GuideAt('U') }, false, false },
    { TourChainPaths[2], 0, 0, "三つのエリア（３）", { HERO, GuideAt('C') }, false, false },
    // The hero falls onto the door.
    { TourDoorPaths[0], 0, 0, "扉（１）", { { 3, 11, '@' }, { 3, 12, '#' } }, false, false },
    { TourDoorPaths[1], 0, 0, "扉（２）", { HERO, GuideAt('U') }, false, false },
    { TourDoorPaths[2], 0, 0, "扉（３）", { HERO, GuideAt('H') }, false, false },
    // The cannon at the right end of a ledge up at the left, the hero on the floor at the right:
    // only an aimed shot reaches the hero, and the way between them is open.
    { TOUR_AIM_PATH, 0, 0, "狙い撃ち", { { 3, 4, 'Z' }, { 2, 5, 'S' }, { 3, 5, 'S' }, { 14, 12, '@' } }, false, false },
    // The judge at the top left; the hero falling through the mark onto the foothold; the crate
    // falling to the floor under a low ceiling; the walker's corridor with the lookout in it; the
    // rider falling onto the stand; the gunner firing at the dummy.
    { TOUR_TRIGGERS_PATH, 0, 0, "トリガーの間",
      { { 1, 1, 'j' }, { 1, 10, 't' }, { 1, 11, '*' }, { 1, 12, '_' }, { 5, 10, 'S' }, { 5, 11, 'c' }, { 8, 12, 'S' },
        { 9, 12, 'w' }, { 11, 12, 'x' }, { 14, 12, 'S' }, { 16, 9, 'q' }, { 16, 12, '=' }, { 12, 4, 'm' },
        { 14, 4, 'n' } },
      false, true },
    // The judge at the top left, the guide in the middle, the dancer on the floor, the hero
    // falling onto the scroll.
    { TOUR_COMMANDS_PATH, 0, 0, "コマンドの間", { { 1, 1, 'I' }, { 9, 5, 'a' }, { 3, 10, '@' }, { 3, 11, '%' }, { 12, 12, 'z' } },
      true, true },
    { TOUR_POISON_PATH, 0, 0, "毒", { HERO, GuideAt('V') }, false, false },
    { TOUR_BROKEN_PATH, 0, 0, "壊れたファイル", { HERO, GuideAt('R') }, false, true },
    { "", 1, 1, "コース１（１）", { HERO, GuideAt('A') }, false, false },
    { "", 1, 2, "コース１（２）", { HERO, GuideAt('U') }, false, false },
    { "", 1, 3, "コース１（３）", { HERO, GuideAt('C') }, false, false },
    { "", 2, 1, "コース２", { HERO, GuideAt('A') }, false, false },
};

}  // namespace

bool CheckTourMaps(std::string& error)
{
    for (const TourMap& m : s_Maps)
        if (!CheckStageMap(m.room.Map(), TourLegend(), error)) return false;
    return true;
}

std::vector<SampleStage> MakeTourStages(const SamplePaletteLists& palette)
{
    // No banners before play and no time limit; a clear leads on without button 1 (an area
    // follows the one before at once) unless the stage holds its clear.
    std::vector<SampleStage> stages;
    for (const TourMap& m : s_Maps) {
        std::string path = m.nCourse ? CourseStagePath(m.nCourse, m.nArea) : m.lpPath;
        std::vector<SampleLayer> layers;
        if (m.bSky) layers.push_back({ "bmp\\back\\Sky.bmp", 0 });
        SampleStage stage = DrawStage(path.c_str(), m.lpName, m.room.Map(), BGM_CAVE, layers, palette, TourLegend());
        stage.nTimeLimit = 0;
        stage.bStartBanners = false;
        stage.bLeaveWithoutKey = !m.bHoldsClear;
        stages.push_back(stage);
    }
    return stages;
}
