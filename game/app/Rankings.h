// The rankings as the game shows and fills them: the ranking window of one kind, the results
// window of the stage-end screen, the ranks a finished run reaches, its registration under a name
// (asked with the name-entry dialog or the options' fixed name) and the ranking view that runs on
// the ranking thread at a stage end. The records and their file are game/data's (Ranking.h).
#pragma once
#include "game/data/Ranking.h"
#include "game/engine/Surface.h"
#include "core/Vector.h"
#include <string>

class cStageScene;

// The window of a ranking: 270 x 350 inside a surface of 272 x 352.
const int RANKING_VIEW_WIDTH = 272, RANKING_VIEW_HEIGHT = 352;

// "mm:ss.hh" of a time in hundredths of a second; the minutes take more digits when they need them.
std::string FormatRankValue(int hundredths);
// The ranking of a kind with its place h marked (-1: none), its window at (x + 1, y + 1).
void DrawRanking(const cRanking& ranking, DDSURFACEDATA* lpSurface, int x, int y, int kind, int highlighted);
// The ranking of that kind in the set (nothing for a kind the set does not hold).
void DrawRankingOfSet(const cRankingSet& set, DDSURFACEDATA* lpSurface, int x, int y, int kind, int highlighted);
// The results window of the stage end at (x, y): the run's five totals the game type and the stage
// keep, each result that reached a place (ranks[kind] != -1) marked.
void DrawStageResults(DDSURFACEDATA* lpSurface, int x, int y, const cVector<int>& ranks);
// The results window of the running stage's clear, onto the back buffer.
void DrawStageResults(int x, int y);

// The five results of a finished run, in kind order: total score, remaining time, play time (the
// clear time), HP and SP.
void RunResults(cVector<int>& values);
// The place each result reaches in its ranking (-1: none) for the kinds the game type and the
// stage keep; true when any result reaches a place. A test play the editor started ranks nowhere.
// A set whose file cannot be saved over (newer, or not to be opened) promises no place and offers
// no registration: every rank -1, false.
bool FindRanksReached(const cRankingSet& set, const cVector<int>& values, cVector<int>& ranks);
// Each result that reached a place enters its ranking under the name.
void EnterRanks(cRankingSet& set, const char* name, const cVector<int>& values, const cVector<int>& ranks);
// The name-entry dialog of the window thread, waited for; it edits the stage's registration name
// (or the options' name while the options run).
void AskRankingName();
// The registration at a stage end, once per clear: the name (asked or the options' fixed one),
// the results entered, the ranking file saved and the ranking view shown until button 1. A save
// that fails or is refused says why, and the rankings are read again from the file, which holds
// no result of this run.
void RegisterStageRanking(cStageScene& stage);
// Thread procedure of the ranking thread: the stage with the ranking of the shown kind over it.
unsigned __stdcall RankingLoop(void* lpStage);
// Loads the rankings of a stage for a game type; a file that does not read is reported once (its
// message) and kept as it is. Where a play starts (bPlayStarts) the box also says what becomes of
// its results; a view before any play says only why the rankings are empty. False when the file
// could not be read.
bool LoadStageRankings(int gameType, const char* stageName, bool bPlayStarts);
