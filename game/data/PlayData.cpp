// The play data record, its file form with the upgrades of older files, the story slots and
// the challenge file.
#include "game/data/PlayData.h"
#include "model/ProjectGlobals.h"
#include "model/ProjectPaths.h"
#include <algorithm>
#include <cstring>

// Turns the record of a running game into its file form and back, and keeps the story slot list in
// step with the files. A read takes the fields the file's version has, then the save time and the
// lists, and afterwards fills in what older files lacked, fits the list lengths and normalizes
// against the loaded world map and system settings. Loading a saved game works on a copy that
// replaces the caller's record only on success, then applies the mode's lives rule. Saving changes
// a slot's list entry only after its file was written.
void cPlayerSave::RegisterFields(int)
{
    ClearFields();
    RegisterInt(&m_nHP);
    RegisterInt(&m_nSP);
    RegisterInt(&m_nTime);
    RegisterInt(&m_nLives);
    RegisterInt(&m_nBgm);
}

void cPlayerSave::SetDefault()
{
    Clear();
    m_cChara.SetDefault();
}

bool cPlayerSave::Read(cDataStream& stream)
{
    // The five values come before the character record, the order Write uses.
    return Load(stream) && m_cChara.Read(stream) && stream.Good();
}

bool cPlayerSave::Write(cDataStream& stream)
{
    Save(stream);
    return m_cChara.Write(stream);
}

void cStageResult::RegisterFields(int)
{
    ClearFields();
    RegisterInt(&m_nScore);
    RegisterString(&m_strStage);
}

void cWorldRecord::RegisterFields(int)
{
    ClearFields();
    RegisterInt(&m_bCleared);
    RegisterInt(&m_nBestTotal);
}

void cPlayData::RegisterFields(int nVersion)
{
    ClearFields();
    RegisterInt(&m_bPlayerSaved);
    RegisterInt(&m_nMapX);
    RegisterInt(&m_nMapY);
    RegisterInt(&m_nMapEvent);
    RegisterInt(&m_nLap);
    RegisterInt(&m_nStage);
    RegisterInt(&m_nArea);
    RegisterInt(&m_nInitialLives);
    RegisterInt(&m_nLives);
    RegisterInt(&m_nScore);
    RegisterInt(&m_nTotalScore);
    RegisterInt(&m_nWorldScore);
    RegisterInt(&m_nTotalTime);
    RegisterInt(&m_nTotalClearTime);
    // Fields newer than the file's version stay unregistered here, and UpgradeFrom gives them
    // their values. A new versioned field needs its test in both places.
    if (nVersion >= VER_PLAYDATA_HP_SP_TOTALS) {
        RegisterInt(&m_nTotalHP);
        RegisterInt(&m_nTotalSP);
    }
    RegisterInt(&m_bFirstArea);
    RegisterInt(&m_nBgm);
    if (nVersion >= VER_PLAYDATA_BGM_PLAY) RegisterInt(&m_nBgmPlay);
    if (nVersion >= VER_PLAYDATA_ENTERED_EVENT) RegisterInt(&m_nEnteredEvent);
    if (nVersion >= VER_PLAYDATA_RETURN_TO_MAP) RegisterInt(&m_bReturnToMap);
    if (nVersion >= VER_PLAYDATA_MAP_CURSOR) {
        RegisterInt(&m_nMapCursor1);
        RegisterInt(&m_nMapCursor2);
    }
    RegisterInt(&m_nWorldsOpen);
    RegisterInt(&m_nSaveSlot);
    if (nVersion >= VER_PLAYDATA_AUTOSAVE) RegisterInt(&m_bAutoSave);
    RegisterInt(&m_bRankingView);
    RegisterInt(&m_nRankingGenre);
    RegisterString(&m_strStageName);
    RegisterString(&m_strRegName);
}

void cPlayData::SetDefault()
{
    Clear();
    m_nWorldsOpen = 1;
    m_nSaveSlot = -1;
    m_strRegName = "aaa";
    m_cSaveTime = SYSTEMTIME{};
    m_vCarryOver.Reset(CARRY_OVER_COUNT);
    m_vPlayers.Reset(1);
    m_vResults.clear();
    // The world list stays empty until Normalize sizes it from the system settings.
    m_vWorlds.clear();
    m_vClearFlags.Reset(STAGE_CLEAR_COUNT);
    m_vClearFlags[0] = 1;
    m_vVariables.Reset(COMMON_VARIABLE_COUNT);
}

void ResetPlayData(cPlayData& play)
{
    play.SetDefault();
}

bool cPlayData::Read(cDataStream& stream)
{
    if (!Load(stream) || !stream.Read(&m_cSaveTime, sizeof(m_cSaveTime))) return false;
    // Older files have no carry-over list at this point, so reading one would take the player
    // list's bytes instead.
    if (stream.GetVersion() >= VER_PLAYDATA_CARRY_OVER && !m_vCarryOver.Read(stream)) return false;
    if (!ReadList(m_vPlayers, stream) || !ReadList(m_vResults, stream) || !ReadList(m_vWorlds, stream) ||
        !m_vClearFlags.Read(stream) || !m_vVariables.Read(stream))
        return false;
    // The upgrade comes first because it works from the file's version; the other two steps then
    // check the completed record. A failure above returns with the record partly filled, which is
    // why LoadSavedGame reads into a copy.
    UpgradeFrom(stream.GetVersion());
    FitFixedLengths();
    Normalize();
    return stream.Good();
}

// What files before the current version lacked.
void cPlayData::UpgradeFrom(int nVersion)
{
    if (nVersion >= DATA_VERSION) return;
    if (nVersion < VER_PLAYDATA_BGM_PLAY) m_nBgmPlay = 1;
    if (nVersion < VER_PLAYDATA_AUTOSAVE) m_bAutoSave = 0;
    if (nVersion < VER_PLAYDATA_HP_SP_TOTALS) m_nTotalHP = m_nTotalSP = 0;
    if (nVersion < VER_PLAYDATA_RETURN_TO_MAP) m_bReturnToMap = 0;
    if (nVersion < VER_PLAYDATA_MAP_CURSOR) m_nMapCursor1 = m_nMapCursor2 = 0;
    if (nVersion < VER_PLAYDATA_ENTERED_EVENT) m_nEnteredEvent = 0;
    // All 25 entries become 1, replacing the list the read skipped.
    if (nVersion < VER_PLAYDATA_CARRY_OVER) m_vCarryOver.assign(CARRY_OVER_COUNT, 1);     // older files carried every item
}

// Lists the game addresses by position keep their fixed lengths whatever a file held.
void cPlayData::FitFixedLengths()
{
    // Resizing cuts a longer list and extends a shorter one, so every fixed position can be
    // indexed. Players only need a minimum of one; further ones are kept.
    m_vCarryOver.resize(CARRY_OVER_COUNT);
    m_vClearFlags.resize(STAGE_CLEAR_COUNT);
    m_vVariables.resize(COMMON_VARIABLE_COUNT);
    if (m_vPlayers.empty()) m_vPlayers.resize(1);
}

bool cPlayData::Write(cDataStream& stream)
{
    // Both steps change the record being saved, not a copy, so a position off the map is moved in
    // the running game too. The writes below must keep the order in which Read takes them.
    Normalize();
    FitFixedLengths();
    Save(stream);
    stream.Write(&m_cSaveTime, sizeof(m_cSaveTime));
    m_vCarryOver.Write(stream);
    WriteList(m_vPlayers, stream);
    WriteList(m_vResults, stream);
    WriteList(m_vWorlds, stream);
    m_vClearFlags.Write(stream);
    m_vVariables.Write(stream);
    return true;
}

void cPlayData::Normalize()
{
    // On a map 20 wide, x = 19 stays and x = 20 goes to the start column. Each axis is tested
    // alone, so a good y survives a bad x.
    if (m_nMapX < 0 || m_nMapX >= g_WorldMap.m_nWidth) m_nMapX = g_WorldMap.m_nStartX;
    if (m_nMapY < 0 || m_nMapY >= g_WorldMap.m_nHeight) m_nMapY = g_WorldMap.m_nStartY;
    // A negative world count is treated as 0. With 3 worlds, a record list of 5 loses its last two
    // and 5 open worlds become 3.
    int worlds = std::max(0, g_System.m_nWorldCount);
    m_vWorlds.resize(worlds);
    if (m_nWorldsOpen > worlds) m_nWorldsOpen = worlds;
}

void cStorySlot::RegisterFields(int)
{
    ClearFields();
    RegisterInt(&m_bUsed);
}

void cStorySlot::SetDefault()
{
    Clear();
    m_cTime = SYSTEMTIME{};
    m_eFile = FileLoad::MISSING;
}

bool MakeStorySlotPath(std::string& path, int slot)
{
    path.clear();
    if (slot < 0 || slot >= STORY_SLOT_COUNT) return false;
    char number[8];
    // File numbers start at 1 and have two digits: slot 0 gives "01", slot 98 gives "99".
    snprintf(number, sizeof(number), "%02d", slot + 1);
    path = std::string(ProjectPaths[PATH_STORY_SLOT_STEM]) + number + ".dat";
    return true;
}

bool SaveStorySlot(cPlayData& play, cVector<cStorySlot>& slots, int slot, PlayerFileSave* lpSave)
{
    PlayerFileSave save;
    std::string path;
    bool saved = false;
    if (MakeStorySlotPath(path, slot)) {
        // The time is part of the file, so it is set before the write; the list entry below takes
        // the same value.
        GetLocalTime(&play.m_cSaveTime);
        // The slot's present file is read first, and its state is passed on so the save can treat
        // a damaged or newer file differently from a good one.
        saved = SavePlayerFile(play, path.c_str(), CheckStorySlot(slot), save);
    }
    if (lpSave) *lpSave = save;
    if (!saved) return false;
    // The list may be shorter than the slot number; the file is then saved and only the list
    // update is left out.
    if (slot < slots.Count()) {
        slots[slot].m_bUsed = 1;
        slots[slot].m_cTime = play.m_cSaveTime;
        slots[slot].m_eFile = FileLoad::OK;
    }
    return true;
}

void ApplyLivesRule(cPlayData& play, int gameMode)
{
    // Three cases: an unlimited mode overwrites both counts; a game saved with 999999 lives in a
    // limited mode takes that mode's count, say 3; a game saved with 5 lives there keeps its 5.
    if (g_System.m_bbInfiniteLives.At(gameMode)) {
        play.m_nInitialLives = play.m_nLives = UNLIMITED_LIVES;
    } else if (play.m_nLives == UNLIMITED_LIVES) {
        play.m_nLives = g_System.m_nnLives.At(gameMode);
    }
}

namespace {

// Reads a saved game over a copy, so that a file that cannot be read changes nothing.
bool LoadSavedGame(cPlayData& play, const char* path, int gameMode, FileLoad* lpStatus = nullptr)
{
    cPlayData read;
    FileLoad status = ReadPlayerFile(read, path);
    // The status is handed out before the failure return, so the caller learns the reason as well.
    if (lpStatus) *lpStatus = status;
    if (status != FileLoad::OK) return false;
    play = read;
    ApplyLivesRule(play, gameMode);
    return true;
}

// The slot's file read into a scratch record: MISSING when it is not there.
FileLoad ReadStorySlot(int slot, cPlayData& read)
{
    std::string path;
    if (!MakeStorySlotPath(path, slot)) return FileLoad::MISSING;
    return ReadPlayerFile(read, path.c_str());
}

} // namespace

bool LoadStorySlot(cPlayData& play, int slot, FileLoad* lpStatus)
{
    std::string path;
    // Set beforehand because a slot outside 0 to 98 ends the next line before LoadSavedGame can
    // fill it.
    if (lpStatus) *lpStatus = FileLoad::MISSING;
    return MakeStorySlotPath(path, slot) && LoadSavedGame(play, path.c_str(), MODE_STORY, lpStatus);
}

FileLoad CheckStorySlot(int slot)
{
    // The whole file is read and the record thrown away, since only a full read tells whether it
    // is good.
    cPlayData scratch;
    return ReadStorySlot(slot, scratch);
}

bool LoadChallengeData(cPlayData& play)
{
    return LoadSavedGame(play, ProjectPaths[PATH_CHALLENGE_DATA], MODE_CHALLENGE);
}

void LoadAllStorySlots(cVector<cStorySlot>& slots)
{
    // The list's own length decides how many slots are looked at, so the caller sizes it first.
    for (int i = 0; i < slots.Count(); ++i) {
        // Clears what an earlier listing left, as a missing file skips the rest of the pass.
        slots[i].SetDefault();
        cPlayData scratch;
        slots[i].m_eFile = ReadStorySlot(i, scratch);
        if (slots[i].m_eFile == FileLoad::MISSING) continue;
        // A file that exists but does not read still counts as used, so the slot is not taken for
        // a free one; its time stays zero and m_eFile holds the reason.
        slots[i].m_bUsed = 1;
        if (slots[i].m_eFile == FileLoad::OK) slots[i].m_cTime = scratch.m_cSaveTime;
    }
}
