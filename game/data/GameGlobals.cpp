// The game's data objects, in their construction order: data before what reads it.
#include "game/data/GameGlobals.h"

cThread             thGame;
cThread             thPause;
cThread             g_thRanking;
cThread             g_thStageLoad;
cBgmManager         g_BgmManager;
cVector<cAnime>     g_vAnimeFrames;
cVector<cAnime>     g_vEffectFrames;
cReplayData         g_Replay1;
cReplayData         g_Replay2;
cPlayStage          g_LoadedStage;
cPlayStage          g_PlayingStage;
cPlayData           g_PlayData;
cPlayData           g_ReplaySnapshot1;
cPlayData           g_ReplaySnapshot2;
cOptionData         g_Option;
cVector<cStorySlot> g_vStorySlots(STORY_SLOT_COUNT);
cRankingSet         g_Rankings;
