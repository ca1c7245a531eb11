// The game's long-lived objects of its data side and the fixed tables its start-up fills the
// display and the fonts from: the 71-row system bitmap table with the links between its rows, the
// three font rows and the three blank entries of the digit surfaces. They are constructed before
// WinMain in the order of GameGlobals.cpp and destroyed at exit in reverse; nothing is written
// to files at exit.
#pragma once
#include "core/AnimePlayer.h"
#include "core/BgmManager.h"
#include "core/Thread.h"
#include "game/data/OptionData.h"
#include "game/data/PlayData.h"
#include "game/data/PlayStage.h"
#include "game/data/Ranking.h"
#include "game/data/ReplayData.h"
#include "game/engine/Font.h"
#include "game/engine/Surface.h"

const int SYSTEM_BITMAP_COUNT = 71;
const int GAME_FONT_COUNT     = 3;

// Rows of the system bitmap table that other code names.
enum SystemBitmap {
    SYSBMP_PALETTE = 0, SYSBMP_BLOCK = 2, SYSBMP_CHARACTER1 = 4, SYSBMP_SHOT = 20, SYSBMP_ITEM = 40,
    SYSBMP_ITEM_MINI = 42, SYSBMP_MARK = 43, SYSBMP_WINDOW = 45, SYSBMP_STATUS_WINDOW = 46, SYSBMP_TITLE = 47,
    SYSBMP_GAME_MODE = 48, SYSBMP_ACCESSORY = 49, SYSBMP_SYMBOL = 50, SYSBMP_WORD = 51, SYSBMP_WORLD_MAP_CHIP = 52,
    SYSBMP_WORLD_EVENT = 53, SYSBMP_WORLD_BACK = 54, SYSBMP_BACKGROUND1 = 55,
};
// The font rows: small, the system font (16 pixels, menus and messages) and large.
enum GameFont { FONT_SMALL, FONT_SYSTEM, FONT_LARGE };

extern cThread             thGame;              // the game loop
extern cThread             thPause;             // draws while the game thread waits
extern cThread             g_thRanking;         // the ranking view at a stage end
extern cThread             g_thStageLoad;       // reads stage files (LoadPlayStage)
extern DDSURFACEDATA       g_SystemSurfaces[SYSTEM_BITMAP_COUNT];  // index = row of the table below
extern Font                g_Fonts[GAME_FONT_COUNT];
extern DDSURFACEDATA       g_DigitSurfaces[GAME_FONT_COUNT];
extern DDBITMAPDATA        g_SystemBitmapTable[SYSTEM_BITMAP_COUNT];
extern FONTPARAM           g_FontParams[GAME_FONT_COUNT];
extern DDBITMAPDATA        g_DigitBitmapTable[GAME_FONT_COUNT];
extern cBgmManager         g_BgmManager;
extern cVector<cAnime>     g_vAnimeFrames;      // one per animation of the database
extern cVector<cAnime>     g_vEffectFrames;     // one per bitmap effect
extern cReplayData         g_Replay1;           // the attempt being played (or viewed)
extern cReplayData         g_Replay2;           // the attempt before it
extern cPlayStage          g_LoadedStage;       // every stage and replay file is read into it
extern cPlayStage          g_PlayingStage;      // the stage scene plays on its settings
extern cPlayData           g_PlayData;
extern cPlayData           g_ReplaySnapshot1;   // the play data when the attempt of g_Replay1 began
extern cPlayData           g_ReplaySnapshot2;
extern cOptionData         g_Option;
extern cVector<cStorySlot> g_vStorySlots;       // STORY_SLOT_COUNT
extern cRankingSet         g_Rankings;
