// The tour's stages, each one screen of 20 x 15 cells walled in stone, drawn as rows of characters
// with the sample's legend and the tour's (TourPalette.cpp):
//   A U C  the guides of areas 1 to 3      H  the door world's last guide    Z  the aiming cannon
//   V  the poisoner     R  the guide of the broken files     #  the door on to area 3
//   trigger hall  t hero  * mark  _ foothold  j judge  c drop crate  w walker  x lookout  q rider
//                 = stand  n gunner  m dummy
//   command hall  a guide  z dancer  I judge  % the scroll that adds a flow
// The hero stands at the left (it falls a cell where an item lies under it, so that it touches the
// item at once); a guide stands clear of the hero and of the rows where the area pictures show.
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

// An area: its guide (A, B or C) at the right, the hero at the left.
const char* const s_Area[3][15] = {
    { "SSSSSSSSSSSSSSSSSSSS", "S..................S", "S..................S", "S..................S",
      "S..................S", "S..................S", "S..................S", "S..................S",
      "S...........A......S", "S..................S", "S..................S", "S..................S",
      "S..@...............S", "SSSSSSSSSSSSSSSSSSSS", "SSSSSSSSSSSSSSSSSSSS" },
    { "SSSSSSSSSSSSSSSSSSSS", "S..................S", "S..................S", "S..................S",
      "S..................S", "S..................S", "S..................S", "S..................S",
      "S...........U......S", "S..................S", "S..................S", "S..................S",
      "S..@...............S", "SSSSSSSSSSSSSSSSSSSS", "SSSSSSSSSSSSSSSSSSSS" },
    { "SSSSSSSSSSSSSSSSSSSS", "S..................S", "S..................S", "S..................S",
      "S..................S", "S..................S", "S..................S", "S..................S",
      "S...........C......S", "S..................S", "S..................S", "S..................S",
      "S..@...............S", "SSSSSSSSSSSSSSSSSSSS", "SSSSSSSSSSSSSSSSSSSS" },
};
// The door world's first area: the hero falls onto the door.
const char* const s_DoorFirst[] = {
    "SSSSSSSSSSSSSSSSSSSS", "S..................S", "S..................S", "S..................S",
    "S..................S", "S..................S", "S..................S", "S..................S",
    "S..................S", "S..................S", "S..................S", "S..@...............S",
    "S..#...............S", "SSSSSSSSSSSSSSSSSSSS", "SSSSSSSSSSSSSSSSSSSS",
};
// The door world's last area: the guide that clears the world and moves the walker.
const char* const s_DoorLast[] = {
    "SSSSSSSSSSSSSSSSSSSS", "S..................S", "S..................S", "S..................S",
    "S..................S", "S..................S", "S..................S", "S..................S",
    "S...........H......S", "S..................S", "S..................S", "S..................S",
    "S..@...............S", "SSSSSSSSSSSSSSSSSSSS", "SSSSSSSSSSSSSSSSSSSS",
};
// The cannon at the right end of a ledge up at the left, the hero on the floor at the right: only
// an aimed shot reaches the hero, and the way between them is open.
const char* const s_Aim[] = {
    "SSSSSSSSSSSSSSSSSSSS", "S..................S", "S..................S", "S..................S",
    "S..Z...............S", "S.SS...............S", "S..................S", "S..................S",
    "S..................S", "S..................S", "S..................S", "S..................S",
    "S.............@....S", "SSSSSSSSSSSSSSSSSSSS", "SSSSSSSSSSSSSSSSSSSS",
};
// The trigger hall: the judge at the top left; the hero falling through the mark onto the
// foothold; the crate falling to the floor under a low ceiling; the walker's corridor with the
// lookout in it; the rider falling onto the stand; the gunner firing at the dummy.
const char* const s_Triggers[] = {
    "SSSSSSSSSSSSSSSSSSSS", "Sj.................S", "S..................S", "S..................S",
    "S...........m.n....S", "S..................S", "S..................S", "S..................S",
    "S..................S", "S...............q..S", "St...S.............S", "S*...c.............S",
    "S_......Sw.x..S.=..S", "SSSSSSSSSSSSSSSSSSSS", "SSSSSSSSSSSSSSSSSSSS",
};
// The command hall: the judge at the top left, the guide in the middle, the dancer on the floor,
// the hero falling onto the scroll.
const char* const s_Commands[] = {
    "SSSSSSSSSSSSSSSSSSSS", "SI.................S", "S..................S", "S..................S",
    "S..................S", "S........a.........S", "S..................S", "S..................S",
    "S..................S", "S..................S", "S..@...............S", "S..%...............S",
    "S...........z......S", "SSSSSSSSSSSSSSSSSSSS", "SSSSSSSSSSSSSSSSSSSS",
};
const char* const s_Poison[] = {
    "SSSSSSSSSSSSSSSSSSSS", "S..................S", "S..................S", "S..................S",
    "S..................S", "S..................S", "S..................S", "S..................S",
    "S...........V......S", "S..................S", "S..................S", "S..................S",
    "S..@...............S", "SSSSSSSSSSSSSSSSSSSS", "SSSSSSSSSSSSSSSSSSSS",
};
const char* const s_Broken[] = {
    "SSSSSSSSSSSSSSSSSSSS", "S..................S", "S..................S", "S..................S",
    "S..................S", "S..................S", "S..................S", "S..................S",
    "S...........R......S", "S..................S", "S..................S", "S..................S",
    "S..@...............S", "SSSSSSSSSSSSSSSSSSSS", "SSSSSSSSSSSSSSSSSSSS",
};

struct TourMap {
    const char* lpPath;             // empty: a course's area, given by course and area
    int         nCourse, nArea;
    const char* lpName;
    StageMap    map;
    bool        bSky;               // a layer of sky behind, which the command hall hides
    bool        bHoldsClear;        // the clear waits for button 1 (a free stage plays again after it)
};

const TourMap s_Maps[] = {
    { TourChainPaths[0], 0, 0, "三つのエリア（１）", MapOf(s_Area[0]), false, false },
    { TourChainPaths[1], 0, 0, "三つのエリア（２）", MapOf(s_Area[1]), false, false },
    { TourChainPaths[2], 0, 0, "三つのエリア（３）", MapOf(s_Area[2]), false, false },
    { TourDoorPaths[0], 0, 0, "扉（１）", MapOf(s_DoorFirst), false, false },
    { TourDoorPaths[1], 0, 0, "扉（２）", MapOf(s_Area[1]), false, false },
    { TourDoorPaths[2], 0, 0, "扉（３）", MapOf(s_DoorLast), false, false },
    { TOUR_AIM_PATH, 0, 0, "狙い撃ち", MapOf(s_Aim), false, false },
    { TOUR_TRIGGERS_PATH, 0, 0, "トリガーの間", MapOf(s_Triggers), false, true },
    { TOUR_COMMANDS_PATH, 0, 0, "コマンドの間", MapOf(s_Commands), true, true },
    { TOUR_POISON_PATH, 0, 0, "毒", MapOf(s_Poison), false, false },
    { TOUR_BROKEN_PATH, 0, 0, "壊れたファイル", MapOf(s_Broken), false, true },
    { "", 1, 1, "コース１（１）", MapOf(s_Area[0]), false, false },
    { "", 1, 2, "コース１（２）", MapOf(s_Area[1]), false, false },
    { "", 1, 3, "コース１（３）", MapOf(s_Area[2]), false, false },
    { "", 2, 1, "コース２", MapOf(s_Area[0]), false, false },
};

}  // namespace

bool CheckTourMaps(std::string& error)
{
    for (const TourMap& m : s_Maps)
        if (!CheckStageMap(m.map, TourLegend(), error)) return false;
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
        SampleStage stage = DrawStage(path.c_str(), m.lpName, m.map, BGM_CAVE, layers, palette, TourLegend());
        stage.nTimeLimit = 0;
        stage.bStartBanners = false;
        stage.bLeaveWithoutKey = !m.bHoldsClear;
        stages.push_back(stage);
    }
    return stages;
}
