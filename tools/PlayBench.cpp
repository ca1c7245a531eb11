// Times the stage play step without drawing: a large block map with 1,000 computer characters that
// all act, each moving by its flows (walkers turning at walls and ledges, patrols, jumpers,
// circling and homing flyers), and the player standing by. Prints the mean and worst time per
// frame and the working set, whose growth from frame to frame should be nil.
#include "game/data/GameDatabase.h"
#include "game/play/StagePlay.h"
#include "model/CommandTable.h"
#include "model/ProjectGlobals.h"
#include <windows.h>
#include <psapi.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

const int MAP_W = 512, MAP_H = 128;
const int CHARAS = 1000;
const int WARM_FRAMES = 60, FRAMES = 3000;

class cBenchStage final : public cStagePlay {};

uint32_t s_nSeed = 12345;
int NextRandom(int n)
{
    s_nSeed = s_nSeed * 1103515245u + 12345u;
    return (int)((s_nSeed >> 16) % (uint32_t)n);
}

cEdCommand Command(int kind, int time)
{
    cEdCommand command;
    command.m_nKind = (uint8_t)kind;
    command.m_vParam.Reset(GetCommandRow(COMMAND_SET_CHARA, kind).nParams);
    command.m_nTime = (int16_t)time;
    return command;
}

cEdCommand Move(int kind, int direction, int speed, int time)
{
    cEdCommand command = Command(kind, time);
    command.NewMove();
    command.m_spMove->m_nDirection = (uint8_t)direction;
    command.m_spMove->m_nSpeed = (int16_t)speed;
    return command;
}

cEdFlow Always(std::initializer_list<cEdCommand> commands)
{
    cEdFlow flow;
    flow.m_nTrigger = 0;
    for (const cEdCommand& command : commands) flow.m_vCommand.push_back(command);
    return flow;
}

// Five kinds of behaviour, each a flow that starts again when it ends, and a wall flow.
cEdChara MakeCharacter(int kind, int x, int y)
{
    cEdChara chara;
    chara.m_nX = (int16_t)x;
    chara.m_nY = (int16_t)y;
    chara.m_nGraphic = 1;
    chara.m_nControl = 1;
    chara.m_nActRange = 3;                  // acts anywhere
    chara.m_bFixDir = 0;
    chara.m_bFaceRight = (uint8_t)(x & 1);
    switch (kind) {
    case 0:                                 // walks, turning at walls and ledges
        chara.m_vFlow.push_back(Always({ Move(CMD_MOVE_GROUND, 0, 15, 100) }));
        break;
    case 1: {                               // patrols right and left
        cEdCommand right = Move(CMD_MOVE_STRAIGHT, 3, 20, 20), left = Move(CMD_MOVE_STRAIGHT, 2, 20, 20);
        right.m_spMove->m_bInertia = left.m_spMove->m_bInertia = 1;
        right.m_spMove->m_nMaxSpeed = left.m_spMove->m_nMaxSpeed = 20;
        chara.m_vFlow.push_back(Always({ right, left }));
        break;
    }
    case 2: {                               // hops forward
        cEdCommand jump = Command(CMD_JUMP, 0);
        jump.m_vParam[2] = 3;
        chara.m_vFlow.push_back(Always({ Command(CMD_WAIT, 5), jump }));
        chara.m_vFlow.push_back(Always({ Move(CMD_MOVE_STRAIGHT, 0, 10, 10) }));
        chara.m_vFlow.back().m_nGroup = 1;
        break;
    }
    case 3: {                               // circles, meeting the blocks
        chara.m_nFly = 2;
        cEdCommand circle = Move(CMD_MOVE_CIRCLE, 1, 40, 0);
        circle.m_spMove->m_nSetType = 1;
        circle.m_spMove->m_nExtra = 2;
        circle.m_spMove->m_nDistance = 360;
        chara.m_vFlow.push_back(Always({ circle }));
        break;
    }
    default: {                              // homes in on the player through the blocks
        chara.m_nFly = 1;
        cEdCommand homing = Move(CMD_MOVE_HOMING, 0, 15, 30);
        homing.m_spMove->m_nExtra = 2;
        chara.m_vFlow.push_back(Always({ homing, Command(CMD_WAIT, 10) }));
        break;
    }
    }
    cEdFlow wall;
    wall.m_nTrigger = 9;                    // ブロックに当たった時
    wall.m_vCommand.push_back(Command(CMD_TURN, 1));
    wall.m_vCommand.back().m_vParam[0] = 5;
    chara.m_bFixDir = kind == 1 ? 0 : chara.m_bFixDir;
    chara.m_vFlow.push_back(wall);
    return chara;
}

// Ground rows every 8 cells with gaps, pillars and scattered blocks; characters on the rows.
void BuildStage(cPlayStage& stage, int hitLevel)
{
    stage.SetDefaultSettings();
    stage.m_nHitLevel = hitLevel;
    stage.m_nWidth = MAP_W;
    stage.m_nHeight = MAP_H;
    auto block = [&](int x, int y) {
        cEdBlock b;
        b.m_nX = (int16_t)x;
        b.m_nY = (int16_t)y;
        b.m_nGraphic = 1;
        b.m_nBlockType = 1;
        stage.m_vPlacedBlocks.push_back(b);
    };
    for (int y = 7; y < MAP_H; y += 8)
        for (int x = 0; x < MAP_W; ++x)
            if (y == MAP_H - 1 || NextRandom(24) != 0) block(x, y);
    for (int i = 0; i < MAP_W * MAP_H / 40; ++i) block(NextRandom(MAP_W), NextRandom(MAP_H));
    cEdChara player = MakeCharacter(0, 4, MAP_H - 2);
    player.m_nControl = 0;
    player.m_vFlow.clear();
    stage.m_vPlacedCharas.push_back(player);
    for (int i = 0; i < CHARAS; ++i) {
        int row = 6 + 8 * NextRandom(MAP_H / 8);
        stage.m_vPlacedCharas.push_back(MakeCharacter(i % 5, 2 + NextRandom(MAP_W - 4), row));
    }
}

double MegaBytes(SIZE_T bytes)
{
    return bytes / (1024.0 * 1024.0);
}
} // namespace

// Optional argument: the stage's hit-check level (1 .. 19; a new stage's 10 by default).
int main(int argc, char** argv)
{
    int hitLevel = argc > 1 ? std::max(HIT_LEVEL_MIN, std::min(atoi(argv[1]), HIT_LEVEL_MAX)) : 10;
    g_PlayData.SetDefault();
    BuildAnimeFrameTables(g_vAnimeFrames, g_Database);
    cPlayStage* lpStage = new cPlayStage;
    BuildStage(*lpStage, hitLevel);
    cBenchStage play;
    cKeyHistories keys;
    play.m_vKeyHistories.push_back(&keys);
    if (!play.SetupRun(*lpStage)) return 1;
    play.FinishSetup();
    int acting = 0;
    for (const cComChara& chara : play.m_lCharas) acting += chara.m_bActing != 0;

    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    PROCESS_MEMORY_COUNTERS_EX memory = {};
    memory.cb = sizeof(memory);
    for (int frame = 0; frame < WARM_FRAMES; ++frame) {
        play.PlayFrame(0, 0);
    }
    GetProcessMemoryInfo(GetCurrentProcess(), (PROCESS_MEMORY_COUNTERS*)&memory, sizeof(memory));
    SIZE_T privateAfterWarm = memory.PrivateUsage, workingAfterWarm = memory.WorkingSetSize;
    std::vector<double> times(FRAMES);
    double total = 0;
    for (int frame = 0; frame < FRAMES; ++frame) {
        QueryPerformanceCounter(&start);
        play.PlayFrame(0, 0);
        QueryPerformanceCounter(&end);
        times[frame] = (end.QuadPart - start.QuadPart) * 1000.0 / frequency.QuadPart;
        total += times[frame];
    }
    std::sort(times.begin(), times.end());
    GetProcessMemoryInfo(GetCurrentProcess(), (PROCESS_MEMORY_COUNTERS*)&memory, sizeof(memory));
    int left = 0;
    for (const cComChara& chara : play.m_lCharas) left += chara.m_bActing && !chara.m_bDead;
    printf("playbench: %d x %d cells, %d computer characters acting (%d at the end), hit level %d (sub-steps per "
           "frame: %d), %d frames\n",
           MAP_W, MAP_H, acting, left, lpStage->m_nHitLevel, play.SubSteps(), FRAMES);
    printf("time per frame: mean %.3f ms, median %.3f ms, worst %.3f ms\n", total / FRAMES, times[FRAMES / 2],
           times.back());
    printf("working set: %.1f MB after %d frames, %.1f MB at the end, peak %.1f MB; private bytes grew by %lld KB\n",
           MegaBytes(workingAfterWarm), WARM_FRAMES, MegaBytes(memory.WorkingSetSize),
           MegaBytes(memory.PeakWorkingSetSize), ((long long)memory.PrivateUsage - (long long)privateAfterWarm) / 1024);
    return 0;
}
