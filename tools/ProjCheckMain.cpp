// projcheck: checks a project folder with the project's own readers.
//   projcheck <project folder> [--rewrite] [--set-aside]
// Prints one line per project file (path, data version, status), each followed by a line for
// every reference, media file or bitmap cell it names amiss; exit code 0 when every file
// present is whole, 1 when a file is damaged, could not be written or cannot be written, or a
// stage is left only as its backup or a common palette save was cut short (with --rewrite, one
// that cannot be finished) or left a file in another numbering than the palette, 2 on a wrong
// command line or a folder that holds no project. --set-aside keeps an unfinished common palette
// save under names of its own, so that the project is used as it is.
#include "tools/ProjectCheck.h"
#include "core/Report.h"
#include <windows.h>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    const char* folder = nullptr;
    bool rewrite = false, setAside = false;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--rewrite") == 0) rewrite = true;
        else if (strcmp(argv[i], "--set-aside") == 0) setAside = true;
        else if (!folder) folder = argv[i];
        else folder = nullptr, argc = 0;
    }
    if (!folder) {
        fprintf(stderr, "使い方: projcheck <プロジェクトフォルダ> [--rewrite] [--set-aside]\n");
        return 2;
    }
    if (!SetCurrentDirectoryA(folder)) {
        fprintf(stderr, "%s が開けません！\n", folder);
        return 2;
    }
    if (!cProjectCheck::IsProjectFolder()) {
        fprintf(stderr, "%s にはプロジェクトがありません！\n", folder);
        return 2;
    }
    cProjectCheck check(rewrite, setAside);
    check.Run();
    fputs(check.FormatReport().c_str(), stdout);
    return check.HasDamage() ? 1 : 0;
}
