// The system settings of the made game (data\System.dat): title, display and compatibility
// switches, the modes' lives, worlds and rankings, what the player's stock keeps between stages,
// system sounds and music, the status window, the menus, the in-game words and the identifiers
// and defaults of the game's System.ini. Both programs read it; the editor writes it.
#pragma once
#include "model/ChoiceList.h"
#include "model/EdData.h"
#include <string>

class cDatabaseRefMap;

// Fixed lengths of the lists; both programs address them by position.
const int SYS_STOCK_COUNT        = 25;
const int SYS_STATUS_ITEM_COUNT  = 5;
const int SYS_MODE_COUNT         = 4;      // story, challenge, free, single-stage test play
const int SYS_RANKING_ITEM_COUNT = 5;      // score, time left, clear time, HP left, SP left
const int SYS_TERM_COUNT         = 28;
const int SYS_SOUND_COUNT        = 17;
const int SYS_MUSIC_COUNT        = 4;      // title, story, challenge, option
const int SYS_TITLE_MENU_COUNT   = 7;
const int SYS_TITLE_CHALLENGE    = 2;      // the title menu's items are the play modes in order
const int SYS_MAP_MENU_COUNT     = 4;
const int SYS_OPTION_MENU_COUNT  = 6;
const int SYS_INI_ENTRY_COUNT    = 9;
const int SYS_DEFAULT_FONT       = 60;     // "ＭＳ Ｐゴシック"

// Face names of the font choice; the stored font index points into this list.
extern const ChoiceList FontNames;
// "256色(8bit) カラーパレットあり", "1677万色(24bit) カラーパレットなし".
extern const ChoiceList ColorDepthNames;

class cEdSysStatusItem final : public cEdData {
public:
    cEdSysStatusItem() { SetDefault(); }
    void RegisterFields(int nVersion) override;
    bool Read(cDataStream& stream) override;

    int32_t     m_bShow;
    int32_t     m_bSymbol;
    int32_t     m_nDigits;          // maximum digits
    int32_t     m_bNumber;
    int32_t     m_nBarThreshold;    // the HP or SP bar changes colour at or below it
    int32_t     m_nBarUnit;         // 1: the threshold is per cent
    std::string m_strLabel;
};

class cEdSysMenuItem final : public cEdData {
public:
    cEdSysMenuItem() { SetDefault(); }
    void RegisterFields(int nVersion) override;
    void SetDefault() override;

    int32_t     m_bEnabled;
    std::string m_strText;
};

class cEdSysRanking final : public cEdData {
public:
    cEdSysRanking() { SetDefault(); }
    void RegisterFields(int nVersion) override;
    bool Read(cDataStream& stream) override;
    bool Write(cDataStream& stream) override;
    void SetDefault() override;

    int32_t          m_bOn;
    cVector<uint8_t> m_bbItems;     // SYS_RANKING_ITEM_COUNT flags
};

enum SysIniType { SYS_INI_NUMBER, SYS_INI_TEXT };

class cEdSysIniEntry final : public cEdData {
public:
    cEdSysIniEntry() { SetDefault(); }
    void RegisterFields(int nVersion) override;
    void SetNumber(const char* key, int value);
    void SetText(const char* key, const char* text);

    int32_t     m_nType;            // SysIniType
    int32_t     m_nValue;           // default of a number entry
    std::string m_strKey;
    std::string m_strValue;         // default of a text entry
};

class cEdSystem final : public cEdData {
public:
    cEdSystem() { SetDefault(); }
    void RegisterFields(int nVersion) override;
    bool Read(cDataStream& stream) override;
    bool Write(cDataStream& stream) override;
    // The built-in settings.
    void SetDefault() override;
    // Music choices outside the registered music database become "none".
    void Validate();
    // Maps the music choices (DatabaseRefs.h).
    void MapDatabaseRefs(const cDatabaseRefMap& map);

    std::string m_strTitle;
    int32_t     m_bClear1UP;                // extra life at stage clear
    int32_t     m_nScorePer1UP;
    int32_t     m_bHidePlacedOnPause;
    int32_t     m_bSymbolImages;
    int32_t     m_nFont;                    // FontNames
    int32_t     m_bEvenSpacing;
    int32_t     m_bTestFlowsAlways;         // test-play flows outside test play
    int32_t     m_bReplayKeys;              // F1/F2 replay saving
    int32_t     m_bTitleImage;
    int32_t     m_bShareLives;              // story mode
    int32_t     m_bMapOnDeath;
    int32_t     m_bLivesOnMap;
    int32_t     m_nWorldCount;              // challenge mode
    int32_t     m_bAllWorlds;
    int32_t     m_bStoryHighScore;
    int32_t     m_bStoryTotalScore;
    int32_t     m_bStoryResetVars;
    int32_t     m_bStoryRetry;
    int32_t     m_bChallengeHighScore;
    int32_t     m_bChallengeTotalScore;
    int32_t     m_bChallengeResetVars;
    int32_t     m_bChallengeRetry;
    int32_t     m_bFreeResetVars;
    int32_t     m_bTestResetVars;
    int32_t     m_nBitmapDepth;             // ColorDepthNames
    uint8_t     m_cKeyR;                    // transparent colour of 24-bit bitmaps
    uint8_t     m_cKeyG;
    uint8_t     m_cKeyB;
    int32_t     m_bCompat212;
    int32_t     m_bCompat260;
    int32_t     m_bDeathEffectByStatus;
    int32_t     m_bInvincibleEffect;
    int32_t     m_nEffectSpeed;
    int32_t     m_bColorAnimation;
    int32_t     m_bCompat523;
    int32_t     m_bCompat554;

    cVector<uint8_t>          m_bbStock;            // 1: carried into the next stage
    cVector<uint8_t>          m_bbStockReset;       // 1: the stage's value applies again after a death
    cVector<cEdSysStatusItem> m_StatusItems;
    cVector<int32_t>          m_nnLives;            // per mode
    cVector<int32_t>          m_bbInfiniteLives;    // per mode, stored as s32
    cVector<cEdSysRanking>    m_Rankings;           // per mode
    cVector<std::string>      m_strTerms;
    cVector<std::string>      m_strSoundFiles;
    cVector<int32_t>          m_nnBgm;              // music database entries, 0 none
    cVector<uint8_t>          m_bbBgmLoop;
    cVector<cEdSysMenuItem>   m_TitleMenu;
    cVector<cEdSysMenuItem>   m_MapMenu;
    cVector<cEdSysMenuItem>   m_OptionMenu;
    cVector<cEdSysIniEntry>   m_IniEntries;

private:
    void UpgradeFrom(int nVersion);
    void FitListsToFixedLengths();
};

// A list of strings in a data file: u32 count, then each string as a record string.
bool ReadStringList(cVector<std::string>& list, cDataStream& stream);
void WriteStringList(cVector<std::string>& list, cDataStream& stream);
