// Names of the game's integer variables: 256 common variables named in data\GValInfo.dat, and
// 255 stage variables per stage, named in the stage file.
#pragma once
#include "model/ProjectFiles.h"

const int COMMON_VARIABLE_COUNT = 256;
const int STAGE_VARIABLE_COUNT  = 255;

class cEdValInfo final : public cEdData {
public:
    cEdValInfo() { SetDefault(); }
    void RegisterFields(int) override
    {
        ClearFields();
        RegisterString(&m_strName);
    }

    std::string m_strName;
};

// Reads a names file into the list (sized to the file's count); false when the file cannot be
// opened or is damaged.
bool LoadValInfoList(cVector<cEdValInfo>& list, const char* path, FileLoad* lpResult = nullptr);
// The common names at project start: data\, else default\, else 256 empty names.
ProjectFileResult LoadCommonValInfo(cVector<cEdValInfo>& list);
