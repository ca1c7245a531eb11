// The generated tour project: its files read back whole through the programs' own readers, its
// roads are laid out as the tour says (the chain's areas with no fourth, the courses, the worlds
// on the road with their start stages), and between them its flows use every trigger and every
// command kind.
#include "tests/sample/SampleTestMain.h"
#include "tools/samplegen/EntryBuilders.h"
#include "tools/samplegen/ProjectData.h"
#include "tools/samplegen/TourPalette.h"
#include "tools/samplegen/TourProject.h"
#include "game/data/PlayStage.h"
#include "game/data/StageLoad.h"
#include "model/CommandTable.h"
#include "model/EdCommonPalette.h"
#include "model/EdSystem.h"
#include "model/EdWorldMap.h"
#include "model/ProjectPaths.h"
#include "model/ProjectRefs.h"
#include "core/Path.h"
#include <gtest/gtest.h>
#include <set>

namespace {

std::string InTour(const std::string& relative) { return g_strTourFolder + "\\" + relative; }

template<class T>
void ReadTourFile(T& record, int path)
{
    FileLoad status = FileLoad::MISSING;
    record.LoadFromFile(InTour(ProjectPaths[path]).c_str(), &status);
    ASSERT_EQ(status, FileLoad::OK) << ProjectPaths[path];
}

// The kinds of the commands of flows (and of the flows they add) and of the item effects, and the
// triggers of the flows.
struct Used {
    std::set<int> commands, itemEffects, triggers;
    void Flows(const cVector<cEdFlow>& flows)
    {
        for (const cEdFlow& flow : flows) {
            triggers.insert(flow.m_nTrigger);
            for (const cEdCommand& command : flow.m_vCommand) Command(command);
        }
    }
    void Command(const cEdCommand& command)
    {
        (command.m_nSet == COMMAND_SET_ITEM ? itemEffects : commands).insert(command.m_nKind);
        Flows(command.m_vFlow);
    }
};

std::string Missing(const std::set<int>& used, int first, int count)
{
    std::string missing;
    for (int kind = first; kind < count; ++kind)
        if (!used.count(kind)) missing += " " + std::to_string(kind);
    return missing;
}

}  // namespace

TEST(TourProject, EveryStageReadsWholeWithItsHero)
{
    cEdCommonPalette common;
    ReadTourFile(common, PATH_COMMON_PALETTE);
    ASSERT_FALSE(HasFatalFailure());
    RegisterGamePalettes(common.Lists());
    std::vector<std::string> files(TourStagePaths, TourStagePaths + TOUR_STAGE_COUNT);
    for (int area = 1; area <= TOUR_COURSE1_AREAS; ++area) files.push_back(CourseStagePath(1, area));
    files.push_back(CourseStagePath(2, 1));
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        cPlayStage stage;
        FileLoad status = FileLoad::MISSING;
        stage.LoadFromFile(InTour(file).c_str(), &status);
        ASSERT_EQ(status, FileLoad::OK);
        EXPECT_TRUE(stage.HadWholeTrailer());
        EXPECT_TRUE(stage.HasPlayer());
        EXPECT_FALSE(stage.m_bStageCaption || stage.m_bReadyCaption) << "no banners before play";
    }
    ClearCheckPalettes();
}

// The chain has three areas and no fourth; course 1 has three, course 2 one; the worlds lie on the
// road in the order the walker meets them and start their stages; the system gives finite lives.
TEST(TourProject, RoadsAreLaidOutAsTheTourGoes)
{
    std::string found;
    auto exists = [&found](const char* path) {
        std::string name = path;
        name = name.substr(0, name.rfind('.') + 1);
        return FindNewestVersionFile(found, InTour(name).c_str(), FileExtensions[EXT_STAGE]) != 0;
    };
    EXPECT_TRUE(exists("data\\stg4\\Chain-3.x"));
    EXPECT_FALSE(exists("data\\stg4\\Chain-4.x")) << "the third area has no next one";
    EXPECT_TRUE(exists("data\\stg4\\Door-2.x")) << "the door passes an area by";
    EXPECT_TRUE(exists("data\\stg4\\c01-3.x"));
    EXPECT_FALSE(exists("data\\stg4\\c01-4.x"));
    EXPECT_TRUE(exists("data\\stg4\\c02-1.x"));
    EXPECT_FALSE(exists("data\\stg4\\c02-2.x"));

    cEdWorldMap map;
    ReadTourFile(map, PATH_WORLD_MAP);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(map.m_nStartX, TOUR_MAP_START.x);
    EXPECT_EQ(map.m_nStartY, TOUR_MAP_START.y);
    struct World { TourCell cell; int number; const char* stage; bool again; } worlds[] = {
        { TOUR_CHAIN_WORLD, 1, TourChainPaths[0], true },
        { TOUR_DOOR_WORLD, 2, TourDoorPaths[0], false },
        { TOUR_AIM_WORLD, 3, TOUR_AIM_PATH, false },
    };
    for (const World& world : worlds) {
        SCOPED_TRACE(world.number);
        const cEdWorldEventPage* lpPage = nullptr;
        for (const cEdWorldEvent& event : map.m_Events)
            if (event.m_nX == world.cell.x && event.m_nY == world.cell.y) lpPage = &event.m_Pages.At(0);
        ASSERT_NE(lpPage, nullptr);
        EXPECT_EQ(lpPage->m_nType, WORLD_EVENT_WORLD);
        EXPECT_EQ(lpPage->m_nWorldNo, world.number);
        EXPECT_EQ(lpPage->m_strStartStage, world.stage);
        EXPECT_EQ(lpPage->m_bPlayAfterClear != 0, world.again) << "クリア後でもプレイ可能";
        EXPECT_EQ(lpPage->m_nCondWorld, 0) << "shown from the start";
    }
    // The road: from the start to the aiming cannon's world, the cells between are walkable and
    // the cells beside them are not.
    auto passable = [&map](int x, int y) { return !map.m_Chips[map.m_Cells[map.CellIndex(x, y)]].m_bNoPass; };
    for (int x = TOUR_MAP_START.x; x <= TOUR_AIM_WORLD.x; ++x) {
        EXPECT_TRUE(passable(x, TOUR_MAP_START.y)) << x;
        EXPECT_FALSE(passable(x, TOUR_MAP_START.y - 1) || passable(x, TOUR_MAP_START.y + 1)) << x;
    }
    EXPECT_TRUE(passable(TOUR_DOOR_WARP.x, TOUR_DOOR_WARP.y));

    cEdSystem system;
    ReadTourFile(system, PATH_SYSTEM);
    const int lives[] = { TOUR_STORY_LIVES, TOUR_CHALLENGE_LIVES, TOUR_FREE_LIVES };
    for (int mode = 0; mode < 3; ++mode) {
        EXPECT_EQ(system.m_bbInfiniteLives.At(mode), 0) << mode;
        EXPECT_EQ(system.m_nnLives.At(mode), lives[mode]) << mode;
    }
    EXPECT_EQ(system.m_nWorldCount, TOUR_COURSE_COUNT);
    EXPECT_EQ(system.m_bAllWorlds, 0) << "course 2 opens with course 1's clear";
    EXPECT_EQ(system.m_bMapOnDeath, 1) << "the story's miss menu";
}

// Between them the tour's entries use every flow trigger, every character command kind and the
// item effects its roads need (a flow change, a clear, a status operation).
TEST(TourProject, FlowsUseEveryTriggerAndEveryCommandKind)
{
    cEdCommonPalette common;
    ReadTourFile(common, PATH_COMMON_PALETTE);
    ASSERT_FALSE(HasFatalFailure());
    Used used;
    for (int i = CHR_COUNT; i < common.m_vChara.Count(); ++i) used.Flows(common.m_vChara[i].m_vFlow);
    for (int i = ITM_COUNT; i < common.m_vItem.Count(); ++i)
        for (const cEdCommand& command : common.m_vItem[i].m_vCommand) used.Command(command);
    EXPECT_EQ(common.m_vChara.Count(), (int)TOUR_CHARA_END);
    EXPECT_EQ(common.m_vItem.Count(), (int)TOUR_ITEM_END);
    EXPECT_EQ(Missing(used.triggers, 0, FLOW_TRIGGER_NONE + 1), "") << "triggers no flow has";
    EXPECT_EQ(Missing(used.commands, CMD_WAIT, COMMAND_KIND_COUNT), "") << "command kinds no flow has";
    for (int effect : { (int)ITEM_CMD_CHANGE_FLOW, ITEM_CMD_STAGE_CLEAR, ITEM_CMD_STATUS })
        EXPECT_TRUE(used.itemEffects.count(effect)) << "item effect " << effect;
}
