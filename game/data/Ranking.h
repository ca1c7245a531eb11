// Rankings: each stage keeps, per game mode, one file of five rankings (score, remaining time,
// clear time, remaining HP, remaining SP) of 20 places each, under the mode's folder of
// user_data\. The file name is the stage name (cut after its base name and a dot) followed by
// "rkg"; it can never leave user_data\.
#pragma once
#include "game/data/PlayerFiles.h"
#include "model/EdData.h"
#include <string>

enum RankingGenre { RANKING_SCORE, RANKING_TIME_LEFT, RANKING_CLEAR_TIME, RANKING_HP_LEFT, RANKING_SP_LEFT, RANKING_GENRE_COUNT };
const int RANKING_PLACES = 20;

class cRankingEntry final : public cEdData {
public:
    cRankingEntry() { SetDefault(); }
    void RegisterFields(int nVersion) override;

    int32_t     m_bUsed;            // 1: the place is taken
    int32_t     m_nValue;           // score, time in hundredths of a second, HP or SP
    std::string m_strName;
};

class cRanking final : public cEdData {
public:
    cRanking() { Reset(); }
    void RegisterFields(int nVersion) override;
    bool Read(cDataStream& stream) override;
    bool Write(cDataStream& stream) override;
    // Order flag 0 and exactly 20 free places.
    void Reset();
    // The place a value enters at (after equal values), or -1.
    int  FindRank(int value) const;
    // Enters a result at its place; the last place drops out, so a result that ranks nowhere
    // leaves the ranking as it was.
    void Insert(const char* name, int value);

    int32_t                m_bHighFirst;    // 1: a higher value ranks first
    cVector<cRankingEntry> m_vEntries;
};

class cRankingSet final : public cEdData {
public:
    cRankingSet() { Reset(); }
    void RegisterFields(int) override { ClearFields(); }
    bool Read(cDataStream& stream) override;
    bool Write(cDataStream& stream) override;
    // Five empty rankings; only the clear time ranks the lower value first.
    void Reset();

    cVector<cRanking> m_vRankings;      // RANKING_GENRE_COUNT, in genre order
    // Not stored: how the set's file read. A set that stands in for a file that did not read
    // takes results only where the file can be saved over (CanSaveOver, PlayerFiles.h).
    FileLoad          m_eFile = FileLoad::MISSING;
};

// user_data\story\, challenge\ or free\ (game modes 0, 1, 2) + the stage name's file part + "rkg".
// False for another mode or a name that would leave the folder.
bool MakeRankingPath(std::string& path, int mode, const char* stageName);
// False when the file could not be read (an empty one is none); the set is then five empty
// rankings, and its status tells a missing file from one that did not read (the caller shows the
// message of the latter).
bool LoadRanking(cRankingSet& set, int mode, const char* stageName, FileLoad* lpStatus = nullptr);
// Saves over the file as a player's file does (PlayerFiles.h): a damaged one is kept under a name
// of its own first, one written by a newer program or that cannot be opened is never written
// over. What the save met there goes to lpSave.
bool SaveRanking(cRankingSet& set, int mode, const char* stageName, PlayerFileSave* lpSave = nullptr);
// How many genres the mode shows: 0 when its ranking is off in the system settings.
int  CountEnabledItems(int mode);
bool IsRankingGenreShown(int mode, int genre);
