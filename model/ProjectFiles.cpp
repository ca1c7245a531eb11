// Project files with their data\, default\ and built-in fallbacks.
#include "model/ProjectFiles.h"
#include "core/Report.h"

ProjectFileResult LoadProjectRecord(cEdData& record, ProjectPathIndex dataPath)
{
    auto load = [&record](const char* path) {
        FileLoad status;
        record.LoadFromFile(path, &status);
        if (status == FileLoad::DAMAGED) record.SetDefault();
        return status;
    };
    return LoadProjectFile(dataPath, load, [&record] { record.SetDefault(); },
                           [&record](const char* path) { return record.SaveToFile(path); });
}

void ReportWriteFailure(const char* path)
{
    WriteReport("%s : the data file could not be written", path);
}

std::string DamagedFileText(const std::string& path)
{
    return FormatText("%s が破損しているため読み込めません！\nファイルは変更せずにそのまま残します。", path.c_str());
}

std::string SaveFailedText(const std::string& path)
{
    return FormatText("%s の保存に失敗しました！", path.c_str());
}
