// The game's long-lived objects of its data side, constructed before WinMain in the order of
// GameGlobals.cpp and destroyed at exit in reverse; nothing is written to files at exit.
#pragma once
#include "core/AnimePlayer.h"
#include "core/BgmManager.h"
#include "core/Thread.h"
#include "game/data/OptionData.h"
#include "game/data/PlayData.h"
#include "game/data/PlayStage.h"
#include "game/data/Ranking.h"
#include "game/data/ReplayData.h"

extern cThread             thGame;              // the game loop
extern cThread             thPause;             // draws while the game thread waits
extern cThread             g_thRanking;         // the ranking view at a stage end
extern cThread             g_thStageLoad;       // reads stage files (LoadPlayStage)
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
