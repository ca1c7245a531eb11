// cPlayData: everything a running game carries from stage to stage (world-map position, stage
// counters, lives, score and totals, 256 common variables, 1000 stage-clear flags, the saved
// player characters, stage results and world records). It is also the content of a story save
// slot, of user_data\challenge\Challenge.dat and of the play-data part of a replay file.
// The rules that carry a game from one stage to the next live in PlayProgress.cpp.
#pragma once
#include "game/data/PlayerFiles.h"
#include "model/EdChara.h"
#include "model/EdData.h"
#include "model/EdStageSettings.h"
#include "model/EdValInfo.h"
#include <windows.h>
#include <string>

const int CARRY_OVER_COUNT     = 25;       // the stock items of the system settings
const int STAGE_CLEAR_COUNT    = 1000;
const int STORY_SLOT_COUNT     = 99;
const int UNLIMITED_LIVES      = 999999;
const int RUN_TOTAL_COUNT      = 5;        // the running totals, in the rankings' genre order

// Game modes as the play data and the system settings index them.
enum GameModeIndex { MODE_STORY, MODE_CHALLENGE, MODE_FREE, MODE_TEST };

// The stock items, in the order of the system settings' flags.
enum StockItem {
    STOCK_GRAPHIC, STOCK_ANIME_SET, STOCK_Z, STOCK_TRANSPARENT, STOCK_CHARA_EFFECT, STOCK_FIX_DIR, STOCK_FLY,
    STOCK_INVINCIBLE, STOCK_GIANT, STOCK_AUTO_SCROLL_SYNC, STOCK_SIGHT, STOCK_HP, STOCK_SP, STOCK_MAX_HP, STOCK_MAX_SP,
    STOCK_BODY_HIT_AREA, STOCK_BODY_POWER, STOCK_BODY_IMPACT, STOCK_DEFENCE, STOCK_IMPACT_RESIST, STOCK_BRAKE,
    STOCK_FLOWS, STOCK_TIME, STOCK_LIVES, STOCK_BGM, STOCK_ITEM_COUNT
};
static_assert(STOCK_ITEM_COUNT == CARRY_OVER_COUNT, "one carry-over flag per stock item");

// A player's values saved at a stage end: five values the caller hands in (remaining HP and SP,
// remaining time, lives, music) and the character record that holds the rest.
class cPlayerSave final : public cEdData {
public:
    cPlayerSave() { SetDefault(); }
    void RegisterFields(int nVersion) override;
    bool Read(cDataStream& stream) override;
    bool Write(cDataStream& stream) override;
    void SetDefault() override;

    int32_t  m_nHP;
    int32_t  m_nSP;
    int32_t  m_nTime;
    int32_t  m_nLives;
    int32_t  m_nBgm;
    cEdChara m_cChara;
};

class cStageResult final : public cEdData {
public:
    cStageResult() { SetDefault(); }
    void RegisterFields(int nVersion) override;

    std::string m_strStage;         // stage name, as SetStageName cuts it
    int32_t     m_nScore;           // best score
};

class cWorldRecord final : public cEdData {
public:
    cWorldRecord() { SetDefault(); }
    void RegisterFields(int nVersion) override;

    int32_t m_bCleared;
    int32_t m_nBestTotal;
};

class cPlayData final : public cEdData {
public:
    cPlayData() { SetDefault(); }
    void RegisterFields(int nVersion) override;
    bool Read(cDataStream& stream) override;
    bool Write(cDataStream& stream) override;
    // The state of a new game.
    void SetDefault() override;
    // Keeps the world-map position on the map, and the world records and open worlds to the
    // challenge's world count.
    void Normalize();

    // Progress rules (PlayProgress.cpp).
    void SetStageName(const char* name);
    void AddStageResult(const char* name, int score);
    int  FindStageResult(const char* name) const;
    // Keeps the stage-start values that a retry, a miss or a repeat of the stage goes back to.
    void SnapshotVariables();
    // All: variables, lives and the five running totals return to their snapshots. Otherwise the
    // variables return when the current mode's system option says so; the totals always do.
    // Gives the total score.
    int  RestoreVariables(int bAll, int gameMode, int bTestPlay);
    // The five running totals (total score, remaining time, clear time, HP, SP: what a clear adds
    // and the rankings take) back to their values at the stage's start, or all to 0.
    void RestoreRunTotals();
    void ClearRunTotals();
    void RecordStageEnd(int player, const cEdChara& chara, int hp, int sp, int effect, int effectMode, int effectLoop,
                        int time, int lives, int bgm);
    void RestorePlayer(int player, cEdChara& chara, cEdStageSettings& loadedStage);
    void RestorePlayerValues(int player, int& hp, int& sp) const;
    void ResetAfterDeath();
    void StartNewLap();
    // Moves the ranking genre over the genres the mode shows (see Ranking.h).
    void StepRankingGenre(int gameMode, int steps);

    int32_t m_bPlayerSaved;
    int32_t m_nMapX;
    int32_t m_nMapY;
    int32_t m_nMapEvent;            // set by the world map before every stage it starts
    int32_t m_nLap;
    int32_t m_nStage;
    int32_t m_nArea;
    int32_t m_nInitialLives;        // UNLIMITED_LIVES: unlimited
    int32_t m_nLives;
    int32_t m_nScore;
    int32_t m_nTotalScore;
    int32_t m_nWorldScore;          // sum of the best stage scores
    int32_t m_nTotalTime;           // remaining time
    int32_t m_nTotalClearTime;
    int32_t m_nTotalHP;
    int32_t m_nTotalSP;
    int32_t m_bFirstArea;
    int32_t m_nBgm;                 // music last requested; 0 stopped
    int32_t m_nBgmPlay;
    int32_t m_nEnteredEvent;
    int32_t m_bReturnToMap;
    int32_t m_nMapCursor1;
    int32_t m_nMapCursor2;
    int32_t m_nWorldsOpen;          // challenge worlds open
    int32_t m_nSaveSlot;            // -1: none yet
    int32_t m_bAutoSave;
    int32_t m_bRankingView;
    int32_t m_nRankingGenre;
    std::string m_strStageName;     // ends with "."
    std::string m_strRegName;

    SYSTEMTIME             m_cSaveTime;
    cVector<int32_t>       m_vCarryOver;        // CARRY_OVER_COUNT: 1 when the saved player holds the item
    cVector<cPlayerSave>   m_vPlayers;
    cVector<cStageResult>  m_vResults;
    cVector<cWorldRecord>  m_vWorlds;
    cVector<int32_t>       m_vClearFlags;       // STAGE_CLEAR_COUNT
    cVector<int32_t>       m_vVariables;        // COMMON_VARIABLE_COUNT

    // The walker's facing on the world map (0 down, 1 up, 2 left, 3 right), kept between the map's
    // scenes and turned down by a stage clear that moves the walker; never stored.
    int32_t                m_nMapFacing = 0;

    // Taken at each stage start, never stored.
    cVector<int32_t>       m_vVariableSnapshot;
    int32_t                m_nLivesSnapshot = 0;
    int32_t                m_nnTotalsSnapshot[RUN_TOTAL_COUNT] = {};
    // Set with the map event (m_nMapEvent) before every stage the world map starts, never stored:
    // the page of that event the stage belongs to.
    int32_t                m_nMapPage = 0;

private:
    void UpgradeFrom(int nVersion);
    void FitFixedLengths();
};

// The reset of a new game (story, challenge without a file, free play, test play).
void ResetPlayData(cPlayData& play);

// One entry of the story slot list: whether the slot's file exists, and when it was saved.
class cStorySlot final : public cEdData {
public:
    cStorySlot() { SetDefault(); }
    void RegisterFields(int nVersion) override;
    void SetDefault() override;

    int32_t    m_bUsed;
    SYSTEMTIME m_cTime;
    FileLoad   m_eFile = FileLoad::MISSING;    // how the slot's file read when the list was made (MISSING:
                                                // not read); never stored
};

// user_data\story\Story01.dat for slot 0 ... Story99.dat for slot 98; false for another slot.
bool MakeStorySlotPath(std::string& path, int slot);
// Saves the play data into the slot with the current time. The slot list changes only when the
// file was written whole; false tells the caller to report the failure. A damaged file in the slot
// is kept under a name of its own first; one written by a newer program or that cannot be opened
// is left as it is. What the save met there goes to lpSave (PlayerFiles.h).
bool SaveStorySlot(cPlayData& play, cVector<cStorySlot>& slots, int slot, PlayerFileSave* lpSave = nullptr);
// Reads the slot; a slot that cannot be read leaves the play data as it was and gives false, with
// the reason in lpStatus.
bool LoadStorySlot(cPlayData& play, int slot, FileLoad* lpStatus = nullptr);
bool LoadChallengeData(cPlayData& play);
// Lists every slot: a slot whose file holds anything is used, with its save time when the file reads
// whole, and with the reason it does not (m_eFile) otherwise.
void LoadAllStorySlots(cVector<cStorySlot>& slots);
// How the slot's file reads now: MISSING when there is none (or it is empty), OK when it reads
// whole.
FileLoad CheckStorySlot(int slot);
// Lives after loading a saved game of the mode: unlimited when the mode says so; a game saved
// with unlimited lives gets the mode's initial count when the mode no longer has them.
void ApplyLivesRule(cPlayData& play, int gameMode);
