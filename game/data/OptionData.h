// cOptionData: the player's settings from the game's options menu, kept in user_data\Option.dat.
// Values are kept inside their menu ranges when read, since the game indexes tables with them.
#pragma once
#include "model/ChoiceList.h"
#include "model/EdData.h"
#include <string>

const int OPTION_COLOR_COUNT       = 24;   // palettes of the 8-bit display
const int OPTION_SE_VOLUME_MAX     = 10;   // index into the sound-effect volume table
const int OPTION_SE_VOLUME_DEFAULT = 7;
const char* const OPTION_DEFAULT_NAME = "aaa";

// How a new ranking entry is registered: by hand (F3) or automatically, asking for the name or
// using the registration name.
enum RankingRegMode { RANKING_REG_HAND_ASK, RANKING_REG_HAND_FIXED, RANKING_REG_AUTO_ASK, RANKING_REG_AUTO_FIXED, RANKING_REG_MODE_COUNT };
extern const ChoiceList RankingRegModeNames;

class cOptionData final : public cEdData {
public:
    cOptionData() { SetDefault(); }
    void RegisterFields(int nVersion) override;
    bool Read(cDataStream& stream) override;
    bool Write(cDataStream& stream) override;
    void SetDefault() override;
    void Validate();

    int32_t     m_nColor;           // palette number, 0 to 23
    int32_t     m_bBgm;             // music on
    int32_t     m_nSeVolume;        // 0 to 10
    int32_t     m_nRankingReg;      // RankingRegMode
    std::string m_strName;          // registration name
};
