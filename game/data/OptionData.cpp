// The option record and its file.
#include "game/data/OptionData.h"
#include <algorithm>

// The names stand in the order of RankingRegMode, so a mode's value is the index of its text.
const ChoiceList RankingRegModeNames = {
    "手動登録（登録名入力）", "手動登録（登録名固定）", "自動登録（登録名入力）", "自動登録（登録名固定）",
};

void cOptionData::RegisterFields(int)
{
    ClearFields();
    RegisterInt(&m_nColor);
    RegisterInt(&m_bBgm);
    RegisterInt(&m_nSeVolume);
    RegisterInt(&m_nRankingReg);
    RegisterString(&m_strName);
}

void cOptionData::SetDefault()
{
    Clear();
    m_bBgm = 1;
    m_nSeVolume = OPTION_SE_VOLUME_DEFAULT;
    m_strName = OPTION_DEFAULT_NAME;
}

bool cOptionData::Read(cDataStream& stream)
{
    // A failed load returns before Validate, so the values are brought into range only after a
    // complete read.
    if (!Load(stream)) return false;
    Validate();
    return stream.Good();
}

bool cOptionData::Write(cDataStream& stream)
{
    Validate();
    return Save(stream);
}

void cOptionData::Validate()
{
    // The highest index is one below the count: a stored 30 becomes 23, and -1 becomes 0.
    m_nColor = std::clamp(m_nColor, 0, OPTION_COLOR_COUNT - 1);
    m_bBgm = m_bBgm ? 1 : 0;
    m_nSeVolume = std::clamp(m_nSeVolume, 0, OPTION_SE_VOLUME_MAX);
    m_nRankingReg = std::clamp(m_nRankingReg, 0, RANKING_REG_MODE_COUNT - 1);
}
