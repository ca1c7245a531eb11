// Variable name files.
#include "model/EdValInfo.h"

// Loads variable names, either from one given file or as the project's common names, with 256
// blank entries as fallback.
bool LoadValInfoList(cVector<cEdValInfo>& list, const char* path, FileLoad* lpResult)
{
    return LoadList(list, path, lpResult);
}

ProjectFileResult LoadCommonValInfo(cVector<cEdValInfo>& list)
{
    return LoadProjectList(list, PATH_VAL_INFO, [](cVector<cEdValInfo>& l) { l.Reset(COMMON_VARIABLE_COUNT); },
                           [](cVector<cEdValInfo>&) {});
}
