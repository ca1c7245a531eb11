// Test projects of the game.
#include "tests/support/GameProject.h"
#include "tests/support/PlayRecords.h"
#include "tests/support/TestFolder.h"
#include "model/CommandTable.h"
#include "model/EdCommonPalette.h"
#include "model/ProjectPaths.h"
#include <windows.h>

// Lays out project folders on disk for tests. MakeTestProject copies the sample tree into the
// current folder, fills in a default common palette where the copy brought none, then writes the
// test stage and System.ini over whatever is there. MakeTestStage only builds a stage in memory;
// WriteTestStage and WriteArea save it. Output paths are relative unless the caller's are not, so
// the test's folder must be current before a writer runs.
const char* const TEST_STAGE_PATH = "data\\stg4\\Test.stg4_616";

namespace {

cEdBlock Block(int x, int y, int graphic)
{
    cEdBlock b;
    b.m_nX = (int16_t)x;
    b.m_nY = (int16_t)y;
    b.m_nGraphic = (int16_t)graphic;
    b.m_nBlockType = 1;
    return b;
}

cEdBgLayer Layer(const char* picture, double speed, int front)
{
    cEdBgLayer layer;
    layer.m_bShow = 1;
    layer.m_bUseColor = 0;
    layer.m_strPicture = picture;
    layer.m_dSpeedX = layer.m_dSpeedY = speed;
    layer.m_bFront = front;
    return layer;
}

} // namespace

bool WriteTestSystemIni(int bDirect3D)
{
    return WriteFileText("System.ini", std::string("Direct3D=") + (bDirect3D ? "1" : "0") +
                                           "\r\nWindowMode=1\r\nBpp=0\r\nVSync=0\r\nShowFps=0\r\nExit\r\n");
}

// The floor fills rows 13 and 14 of 15, apart from columns 24 to 26: at width 60 that is 57
// columns, 114 blocks. The platforms stay at columns 10 to 13 whatever the width, so a stage
// narrower than 14 would have blocks beyond its edge.
cPlayStage MakeTestStage(int width)
{
    cPlayStage stage;
    stage.m_nWidth = width;
    stage.m_nHeight = 15;
    stage.m_vBgLayer = { Layer("bmp\\back\\Sky.bmp", 0.2, 0), Layer("bmp\\back\\Hills.bmp", 0.5, 0) };
    for (int x = 0; x < width; ++x) {
        if (x >= 24 && x < 27) continue;                // a gap
        stage.m_vPlacedBlocks.push_back(Block(x, 13, 1));
        stage.m_vPlacedBlocks.push_back(Block(x, 14, 2));
    }
    for (int x = 10; x < 14; ++x) stage.m_vPlacedBlocks.push_back(Block(x, 9, 3));
    stage.m_vPlacedBlocks.push_back(Block(12, 6, 5));
    cEdChara player;
    player.m_nX = 3;
    player.m_nY = 12;
    player.m_nGraphic = 1;
    player.m_nControl = 0;
    player.m_nHP = player.m_nSP = 10;
    // The player has to stay the first placed character, because WriteArea adds its flow to entry
    // 0.
    stage.m_vPlacedCharas.push_back(player);
    stage.m_bStatusWindow = 1;
    stage.m_bTimeLimit = 1;
    stage.m_nTimeLimit = 300;
    stage.m_bStageCaption = stage.m_bReadyCaption = 1;
    stage.SetHitLevel(3);
    stage.m_nShotAccuracy = 2;
    return stage;
}

bool WriteTestStage(const char* path)
{
    MakeFolders("data\\stg4");
    return MakeTestStage().SaveToFile(path);
}

std::string AreaPath(const std::string& chain, int area)
{
    return chain + "-" + std::to_string(area) + ".stg4_616";
}

bool WriteArea(const std::string& chain, int area, const std::string& background)
{
    // Area 2 is 42 cells wide, so a test can tell the areas apart by width as well as by name.
    cPlayStage stage = MakeTestStage(40 + area);
    stage.m_strName = "Area " + std::to_string(area);
    if (!background.empty() && stage.m_vBgLayer.Count()) {
        stage.m_vBgLayer[0].m_bUseColor = 0;
        stage.m_vBgLayer[0].m_strPicture = background;
    }
    const int NEXT_AREA = 0;                            // ステージの移行: 次のステージへ
    stage.m_vPlacedCharas[0].m_vFlow.push_back(
        MakeFlow(0, { MakeCommand(CMD_WAIT, 5), CommandWith(CMD_STAGE_CLEAR, { NEXT_AREA }) }));
    return stage.SaveToFile(AreaPath(chain, area).c_str());
}

bool WriteTestCommonPalette()
{
    cEdCommonPalette palette;
    return palette.SaveToFile(ProjectPaths[PATH_COMMON_PALETTE]);
}

bool MakeTestProject(const std::string& sampleFolder, int bDirect3D)
{
    char current[MAX_PATH];
    GetCurrentDirectoryA(sizeof(current), current);
    if (!CopyTree(sampleFolder, current)) return false;
    // Tested after the copy, so that a palette the sample brings is kept.
    if (GetFileAttributesA(ProjectPaths[PATH_COMMON_PALETTE]) == INVALID_FILE_ATTRIBUTES && !WriteTestCommonPalette())
        return false;
    return WriteTestStage(TEST_STAGE_PATH) && WriteTestSystemIni(bDirect3D);
}
