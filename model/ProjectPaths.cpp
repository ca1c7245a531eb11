// Project paths, extensions, colour names and the first-start copy of default\.
#include "model/ProjectPaths.h"
#include "core/Path.h"
#include "core/Report.h"
#include <shellapi.h>
#include <cstring>

const char* const ProjectPaths[PROJECT_PATH_COUNT] = {
    "data\\",
    "default\\",
    "data\\stg4\\old_ver\\",
    "data\\work\\",
    "e_data\\EditConfig.dat",
    "data\\PrjOption.dat",              "default\\PrjOption.dat",
    "data\\CommonPalette.cplt4",        "default\\CommonPalette.cplt4",
    "data\\GValInfo.dat",               "default\\GValInfo.dat",
    "data\\stg4\\Default.stg4_***",     "default\\stg4\\Default.stg4_***",
    "data\\WorldMap.dat",               "default\\WorldMap.dat",
    "data\\database\\AnimeSet.dat",     "default\\database\\AnimeSet.dat",
    "data\\database\\Anime.dat",        "default\\database\\Anime.dat",
    "data\\database\\Bmp_CharaExc.dat", "default\\database\\Bmp_CharaExc.dat",
    "data\\database\\SwordType.dat",    "default\\database\\SwordType.dat",
    "data\\database\\Effect.dat",       "default\\database\\Effect.dat",
    "data\\database\\CharaEffect.dat",  "default\\database\\CharaEffect.dat",
    "data\\database\\ScrEffect.dat",    "default\\database\\ScrEffect.dat",
    "data\\database\\Picture.dat",      "default\\database\\Picture.dat",
    "data\\database\\Sound.dat",        "default\\database\\Sound.dat",
    "data\\database\\Bgm.dat",          "default\\database\\Bgm.dat",
    "data\\System.dat",                 "default\\System.dat",
    "data\\stg4\\c",
    "user_data\\story\\",
    "user_data\\challenge\\",
    "user_data\\free\\",
    "user_data\\story\\Story",
    "user_data\\challenge\\Challenge.dat",
    "user_data\\Option.dat",
    "user_data\\",
    "user_data\\KeyConfig.dat",
    "user_data\\Boot.dat",
};

const char* const FileExtensions[FILE_EXTENSION_COUNT] = { "cplt4", "stg4", "plt4", "rkg" };

std::string CourseStageName(int course)
{
    // The course number is padded to at least two digits: 7 gives c07 and 12 gives c12.
    return FormatText("%s%02d-1.%s", ProjectPaths[PATH_CHALLENGE_STAGE_STEM], course, FileExtensions[EXT_STAGE]);
}

const ChoiceList ColourNames = { "なし", "白", "黒", "赤", "緑", "青", "黄", "赤紫", "青紫", "4色" };

namespace {

// The shell takes lists of paths ended by two NULs.
std::string DoubleNulPath(const char* path)
{
    std::string list = path;
    // This NUL ends the one path; the terminator that c_str() supplies behind it ends the list.
    list.push_back('\0');
    return list;
}

} // namespace

bool CreateDefaultData(HWND owner)
{
    // An existing folder is accepted whatever it holds, so the copy does not run over the user's
    // files.
    if (FolderExists(ProjectPaths[PATH_DATA])) return true;
    if (!FolderExists(ProjectPaths[PATH_DEFAULT])) return false;
    if (MessageBoxOwned(owner, "データが存在しません！デフォルトデータを作成しますか？\n",
                        "デフォルトデータ作成の確認", MB_YESNO) != IDYES)
        return false;

    char source[MAX_PATH], target[MAX_PATH];
    strcpy(source, ProjectPaths[PATH_DEFAULT]);
    strcpy(target, ProjectPaths[PATH_DATA]);
    // The shell functions are given full paths, so the result does not hang on the current
    // directory while they run.
    if (!MakeFullPath(source) || !MakeFullPath(target)) return false;
    // Both folders without their trailing backslash: the copy of default becomes data.
    for (char* path : { source, target }) {
        size_t len = strlen(path);
        if (len && path[len - 1] == '\\') path[len - 1] = '\0';
    }

    std::string from = DoubleNulPath(source), to = DoubleNulPath(target);
    SHFILEOPSTRUCTA op = {};
    op.hwnd   = owner;
    op.wFunc  = FO_COPY;
    op.pFrom  = from.c_str();
    op.pTo    = to.c_str();
    // The flags keep the shell from asking or showing errors, so a failure shows only in the
    // result tested below.
    op.fFlags = FOF_NOCONFIRMATION | FOF_SILENT | FOF_MULTIDESTFILES | FOF_NOCONFIRMMKDIR | FOF_NOERRORUI;
    // A zero return alone is not enough, since an operation can be cut short and report that only
    // in fAnyOperationsAborted.
    if (SHFileOperationA(&op) == 0 && !op.fAnyOperationsAborted && FolderExists(ProjectPaths[PATH_DATA]))
        return true;

    // A half-copied data folder would pass the existence test at the next start and be taken for
    // the real one, so it is deleted. Without FOF_ALLOWUNDO it does not go to the recycle bin.
    SHFILEOPSTRUCTA del = {};
    del.hwnd   = owner;
    del.wFunc  = FO_DELETE;
    del.pFrom  = to.c_str();
    del.fFlags = FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
    SHFileOperationA(&del);
    return false;
}
