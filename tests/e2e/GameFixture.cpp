// Makes the project folder the end-to-end runs of the game play in (the sample project, a System.ini
// for unattended windowed play and the test stage), and reads back what a run saved there.
// Usage: game_fixture <sample folder> <folder> <direct3d>
//        game_fixture --slot <story slot file>      prints the saved map position and the numbers
//                                                    of the stage-clear flags set: "x y [n ...]"
//        game_fixture --challenge <Challenge.dat>    prints the courses open, each cleared course with
//                                                    its best total and the grand total:
//                                                    "open n:best ... total"
//        game_fixture --option <Option.dat>          prints "colour music volume mode name"
//        game_fixture --ranking <rkg file>           prints the score ranking's first place: "name score"
//        game_fixture --find <sheet.ppm> <cell width> <cell height> <picture.ppm>...
//                                                    prints for each picture where a frame of the
//                                                    sheet's part stands on it: "x y", or "-"
//        game_fixture serve                          answers these commands from one process
//                                                    (FixtureServer.h)
#include "game/data/OptionData.h"
#include "game/data/PlayData.h"
#include "game/data/Ranking.h"
#include "tests/e2e/FixtureServer.h"
#include "tests/e2e/SpriteSearch.h"
#include "tests/support/GameProject.h"
#include "tests/support/TestFolder.h"
#include <windows.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int ReadBack(const char* what, const char* path)
{
    if (strcmp(what, "--slot") == 0) {
        cPlayData play;
        if (!play.LoadFromFile(path)) return 1;
        printf("%d %d", (int)play.m_nMapX, (int)play.m_nMapY);
        for (int i = 1; i < play.m_vClearFlags.Count(); ++i)     // flag 0 stands for "no condition"
            if (play.m_vClearFlags[i]) printf(" %d", i);
        printf("\n");
        return 0;
    }
    if (strcmp(what, "--challenge") == 0) {
        cPlayData play;
        if (!play.LoadFromFile(path)) return 1;
        printf("%d", (int)play.m_nWorldsOpen);
        for (int i = 0; i < play.m_vWorlds.Count(); ++i)
            if (play.m_vWorlds[i].m_bCleared) printf(" %d:%d", i + 1, (int)play.m_vWorlds[i].m_nBestTotal);
        printf(" %d\n", (int)play.m_nWorldScore);
        return 0;
    }
    if (strcmp(what, "--ranking") == 0) {
        cRankingSet rankings;
        if (!rankings.LoadFromFile(path)) return 1;
        const cRankingEntry& first = rankings.m_vRankings.At(RANKING_SCORE).m_vEntries.At(0);
        if (!first.m_bUsed) return 1;
        printf("%s %d\n", first.m_strName.c_str(), (int)first.m_nValue);
        return 0;
    }
    cOptionData option;
    if (!option.LoadFromFile(path)) return 1;
    printf("%d %d %d %d %s\n", (int)option.m_nColor, (int)option.m_bBgm, (int)option.m_nSeVolume,
           (int)option.m_nRankingReg, option.m_strName.c_str());
    return 0;
}

int FindSprite(int argc, char** argv)
{
    cRgbPicture sheet;
    if (!sheet.Load(ToWindowsPath(argv[2]))) return 1;
    cSpriteFrames frames(sheet, atoi(argv[3]), atoi(argv[4]));
    if (frames.Count() == 0) return 1;
    for (int i = 5; i < argc; ++i) {
        cRgbPicture picture;
        if (!picture.Load(ToWindowsPath(argv[i]))) return 1;
        int x, y;
        if (frames.Find(picture, x, y)) printf("%d %d\n", x, y);
        else printf("-\n");
    }
    return 0;
}

int Run(int argc, char** argv)
{
    if (argc >= 6 && strcmp(argv[1], "--find") == 0) return FindSprite(argc, argv);
    if (argc == 3 && (strcmp(argv[1], "--slot") == 0 || strcmp(argv[1], "--option") == 0 ||
                      strcmp(argv[1], "--ranking") == 0 || strcmp(argv[1], "--challenge") == 0))
        return ReadBack(argv[1], ToWindowsPath(argv[2]).c_str());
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

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && strcmp(argv[1], "serve") == 0) return ServeCommands(argv[0], Run);
    return Run(argc, argv);
}
