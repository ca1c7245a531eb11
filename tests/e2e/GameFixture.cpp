// Makes the project folder the end-to-end runs of the game play in: the sample project, a System.ini
// for unattended windowed play and the test stage. Usage: game_fixture <sample folder> <folder> <direct3d>
#include "tests/support/GameProject.h"
#include "tests/support/TestFolder.h"
#include <windows.h>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc < 4) {
        fprintf(stderr, "usage: game_fixture <sample folder> <folder> <direct3d>\n");
        return 2;
    }
    std::string sample = ToWindowsPath(argv[1]), folder = ToWindowsPath(argv[2]);
    CreateDirectoryA(folder.c_str(), nullptr);
    if (!SetCurrentDirectoryA(folder.c_str()) || !MakeTestProject(sample, atoi(argv[3]))) {
        fprintf(stderr, "game_fixture: the project could not be made in %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
