// Project files with their data\, default\ and built-in fallbacks.
#include "model/ProjectFiles.h"
#include "core/Path.h"
#include "core/Report.h"
#include "model/StageFile.h"

// Ties a record's own loading, saving and default content to the fallback walk in LoadProjectFile,
// and builds the texts shown when a load or save fails. The load step hands its status back
// unchanged, because the walk goes on to the next path on MISSING and stops on any other failure.
// The message functions build on one another, from the single reason up to the full text with the
// command to repeat.
ProjectFileResult LoadProjectRecord(cEdData& record, ProjectPathIndex dataPath, const RecordReader& read)
{
    auto load = [&record, &read](const char* path) {
        FileLoad status = FileLoad::MISSING;
        if (read) read(record, path, status);
        else record.LoadFromFile(path, &status);
        // MISSING needs no reset here: the walk either reads the next path or ends in the built-in
        // step, which sets the defaults itself.
        if (status != FileLoad::OK && status != FileLoad::MISSING) record.SetDefault();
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

std::string FileLoadText(const std::string& path, FileLoad status)
{
    switch (status) {
    case FileLoad::MISSING:
        return FormatText("%s が見つかりません！", path.c_str());
    case FileLoad::UNREADABLE:
        // A folder with the file's name cannot be opened as a file either, so it is told apart
        // before locks and access rights are blamed.
        if (FolderExists(path.c_str()))
            return FormatText("%s はファイルではなくフォルダのため読み込めません！\nフォルダは変更せずにそのまま残します。",
                              path.c_str());
        return FormatText("%s を開けないため読み込めません！\n他のプログラムが使用中か、アクセス権がないか、"
                          "ファイルが大きすぎます。\nファイルは変更せずにそのまま残します。", path.c_str());
    case FileLoad::NEWER:
        return FormatText("%s はこのプログラムより新しいバージョンで作られたファイルのため読み込めません！\n"
                          "新しいバージョンのプログラムを使ってください。\nファイルは変更せずにそのまま残します。",
                          path.c_str());
    default:
        return DamagedFileText(path);
    }
}

std::string LoadFailureText(const std::string& path, FileLoad status, const std::string& otherwise)
{
    return status == FileLoad::UNREADABLE || status == FileLoad::NEWER ? FileLoadText(path, status) : otherwise;
}

std::string SaveFailedText(const std::string& path)
{
    return FormatText("%s の保存に失敗しました！", path.c_str());
}

std::string SaveFailedReason(const std::string& path)
{
    // The file is probed now, after the failed save, so the answer describes its present state.
    return CanWriteOver(path) ? "ディスクがいっぱいか、フォルダーに書き込めない可能性があります。"
                              : "ほかのプログラムが開いているか、読み取り専用です。";
}

std::string SaveFailedKeptText(const std::string& path, const char* lpRetry)
{
    return SaveFailedText(path) + "\n" + SaveFailedReason(path) + "\n編集した内容は残っています。確かめてから、もう一度" +
           lpRetry + "してください。";
}
