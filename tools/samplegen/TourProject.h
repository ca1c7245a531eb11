// The tour project: a second, small project made with the sample's pictures, sounds and palette,
// whose only purpose is to go down every road of the game in a few seconds of play each. Its
// stages end by themselves (a flow clears them, an item at the hero's feet is taken, a cannon's
// aimed shot takes the hero's last HP), and what each road ends on shows on the screen: the next
// area's picture, the map's cleared world, the course's total, the miss menu, the game over.
//
// The roads, by mode:
//   story      world 1 "三つのエリア": areas Chain-1, -2, -3 chained with "次のステージへ"; the third
//              has no next area, so the chain ends and the world is cleared. It can be played
//              again after its clear ("クリア後でもプレイ可能"): Z on it asks again.
//              world 2 "扉": the door at the hero's feet in Door-1 leads on to area 3 by number;
//              Door-3 clears the world with a warp of the walker on the world map. Z on it after
//              its clear does nothing.
//              world 3 "狙い撃ち": a cannon aims at the hero and takes its last HP: a miss with
//              lives left opens the miss menu (map, retry), the last life ends the game.
//   challenge  course 1 is the three areas again (c01-1 .. c01-3), each adding to the score;
//              course 2 (one stage) opens once course 1 is cleared.
//   free       the three areas (then the title); the trigger hall, whose flows of every trigger
//              count themselves and clear the stage once all have run; the command hall, which
//              runs every command kind with a visible outcome, an item that changes a flow, and
//              ends through an item taken by command (a pending clear); the poison, an item taken
//              by command that takes the hero's last HP (a pending miss: with one life, the game
//              is over); the broken files, a sound and a picture that cannot be read, after which
//              the stage is cleared.
#pragma once
#include "tools/samplegen/ProjectData.h"
#include "tools/samplegen/Sounds.h"
#include <string>

// The stage files, relative to the project folder.
extern const char* const TourChainPaths[3];         // Chain-1 .. Chain-3
extern const char* const TourDoorPaths[3];          // Door-1 .. Door-3
extern const char* const TOUR_AIM_PATH;
extern const char* const TOUR_TRIGGERS_PATH;
extern const char* const TOUR_COMMANDS_PATH;
extern const char* const TOUR_POISON_PATH;
extern const char* const TOUR_BROKEN_PATH;
// Every stage file of the tour that is not a challenge course, and the courses' areas.
const int TOUR_STAGE_COUNT = 11;
extern const char* const TourStagePaths[TOUR_STAGE_COUNT];
const int TOUR_COURSE_COUNT = 2;
const int TOUR_COURSE1_AREAS = 3;

// The world map: the walker starts at the house and walks right along the road to each world.
struct TourCell { int x, y; };
const TourCell TOUR_MAP_START = { 2, 7 };
const TourCell TOUR_CHAIN_WORLD = { 4, 7 }, TOUR_DOOR_WORLD = { 6, 7 }, TOUR_AIM_WORLD = { 10, 7 };
// Where the door world's clear puts the walker: the road just before the aiming cannon's world.
const TourCell TOUR_DOOR_WARP = { 9, 7 };

// Lives per mode: finite everywhere (the sample's are unlimited), one life in free play.
const int TOUR_STORY_LIVES = 3, TOUR_CHALLENGE_LIVES = 3, TOUR_FREE_LIVES = 1;
// Each area of the chain adds its number times this to the score before its clear: course 1's
// total is 100 + 200 + 300.
const int TOUR_AREA_SCORE = 100;

// Entries the tour's database has beyond the sample's: a sound whose file cannot be read, and a
// slow explosion (each of its frames a second long) that holds the game long enough to be seen.
const int DBSE_BROKEN = DATABASE_SOUND_COUNT;
const int EFFECT_ENTRY_SLOW_EXPLOSION = EFFECT_ENTRY_SMOKE + 1;
// Pictures of the tour's database: the three areas' (each shown where AREA_PICTURE_* says, held
// until button 1) and the one whose file is damaged.
enum TourPicture { PICTURE_AREA1 = SAMPLE_PICTURE_COUNT, PICTURE_AREA2, PICTURE_AREA3, PICTURE_BROKEN };
const int AREA_PICTURE_X = 192, AREA_PICTURE_Y = 64, AREA_PICTURE_WIDTH = 256, AREA_PICTURE_HEIGHT = 64;
extern const char* const TourAreaPicturePaths[3];
extern const char* const TOUR_BROKEN_PICTURE_PATH;
extern const char* const TOUR_BROKEN_SOUND_PATH;

// Variables the halls count in. The trigger hall: stage variable 1 counts the flows that ran
// (one per trigger), common variable TRIGGER_MARK_FIRST + t is 1 once trigger t started its flow.
const int TRIGGER_COUNT_VARIABLE = 1;
const int TRIGGER_MARK_FIRST = 20;
// The command hall: stage variables set by the outcomes its clear waits for.
enum CommandHallVariable {
    HALL_CODE = 2,          // the code command's product: 42
    HALL_SUMMONED,          // 1 once the summoned character ran its flow
    HALL_NEW_FLOW,          // 1 once the flow that the scroll added ran
};
// The score the command hall's status operation sets, which its judge waits for too.
const int HALL_SCORE = 1234;
const int HALL_CODE_VALUE = 42;

// The sample's database with the tour's entries after it.
void FillTourDatabase(cEdDatabase& database);
// Writes the tour project into folder (made when missing). False with the reason in error when
// any file cannot be made or written.
bool WriteTourProject(const std::string& folder, std::string& error);
