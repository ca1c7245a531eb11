// Times the stage play step without drawing: a large block map with 1,000 computer characters that
// all act, each moving by its flows (walkers turning at walls and ledges, patrols, jumpers,
// circling and homing flyers), and the player standing by; then the same with 4,000 characters,
// whose frame must cost about four times as much. The combat variant splits the 1,000 characters
// into two factions that hurt each other and keeps 300 shots in the air among them, so every
// sub-step resolves shots against characters, body contacts and shot clashes. Prints the mean and
// worst time per frame of each variant of one run, their ratios to the plain one, and the working
// set, whose growth from frame to frame should be nil.
#include "game/data/GameDatabase.h"
#include "game/play/FirePatterns.h"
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
const int CHARAS = 1000, MANY_CHARAS = 4000;
const int SHOTS = 300;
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

// Ground rows every 8 cells with gaps, pillars and scattered blocks; characters on the rows. For
// combat, every other character is of a second faction, nobody dies of the hits, and the stage
// spares nothing off the screen.
void BuildStage(cPlayStage& stage, int hitLevel, bool combat, int charas)
{
    s_nSeed = 12345;
    stage.SetDefaultSettings();
    stage.m_nHitLevel = hitLevel;
    stage.m_nWidth = MAP_W;
    stage.m_nHeight = MAP_H;
    if (combat) {
        // Everything takes part in the hits wherever it is, and shots fly on off the screen.
        stage.m_bNoDamageOffScreen = 0;
        stage.m_VanishArea[VANISH_ENEMY_SHOT].Set(0, 0);
    }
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
    for (int i = 0; i < charas; ++i) {
        int row = 6 + 8 * NextRandom(MAP_H / 8);
        cEdChara chara = MakeCharacter(i % 5, 2 + NextRandom(MAP_W - 4), row);
        if (combat) {
            chara.m_nSide = (uint8_t)(1 + i % 2);
            chara.m_nHP = 999999;
            chara.m_nBodyPower = 1;
        }
        stage.m_vPlacedCharas.push_back(chara);
    }
}

// A shot of the owner's faction straight ahead, for two seconds or 12 blocks, that a clash breaks.
cEdShot BenchShot()
{
    cEdShot shot;
    shot.m_nCount = 1;
    shot.m_nGraphicNo = 1;
    shot.m_nSpeed = 40;
    shot.m_bRange = 1;
    shot.m_nRange = 24;
    shot.m_bLifeTime = 1;
    shot.m_nLifeTime = 20;
    shot.m_nPower = 1;
    shot.m_bVanishByShot = 1;
    shot.m_nVanishValue = 1;
    return shot;
}

// Tops the shots up to SHOTS, fired by the characters in turn.
void FireUpTo(cStagePlay& play, const std::vector<cComChara*>& shooters, size_t& next)
{
    static const cEdShot s_Shot = BenchShot();
    for (int tries = 0; (int)play.m_lShots.size() < SHOTS && tries < SHOTS; ++tries) {
        cComChara& chara = *shooters[next++ % shooters.size()];
        if (!chara.m_bDead) FireShots(chara, s_Shot);
    }
}

struct cRun {
    double    dMean = 0, dMedian = 0, dWorst = 0;
    int       nActing = 0, nLeft = 0, nSubSteps = 0;
    double    dShots = 0;                   // alive at the frames' ends, on average
    SIZE_T    nWorkingAfterWarm = 0, nWorking = 0, nPeak = 0;
    long long nPrivateGrowthKB = 0;
};

cRun RunVariant(int hitLevel, bool combat, int charas)
{
    cRun run;
    cPlayStage* lpStage = new cPlayStage;
    BuildStage(*lpStage, hitLevel, combat, charas);
    cBenchStage* lpPlay = new cBenchStage;
    cBenchStage& play = *lpPlay;
    cKeyHistories keys;
    play.m_vKeyHistories.push_back(&keys);
    if (!play.SetupRun(*lpStage)) exit(1);
    play.FinishSetup();
    std::vector<cComChara*> shooters;
    for (cComChara& chara : play.m_lCharas) {
        run.nActing += chara.m_bActing != 0;
        shooters.push_back(&chara);
    }
    size_t next = 0;

    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    PROCESS_MEMORY_COUNTERS_EX memory = {};
    memory.cb = sizeof(memory);
    for (int frame = 0; frame < WARM_FRAMES; ++frame) {
        if (combat) FireUpTo(play, shooters, next);
        play.PlayFrame(0, 0);
    }
    GetProcessMemoryInfo(GetCurrentProcess(), (PROCESS_MEMORY_COUNTERS*)&memory, sizeof(memory));
    SIZE_T privateAfterWarm = memory.PrivateUsage;
    run.nWorkingAfterWarm = memory.WorkingSetSize;
    std::vector<double> times(FRAMES);
    double total = 0, shots = 0;
    for (int frame = 0; frame < FRAMES; ++frame) {
        QueryPerformanceCounter(&start);
        if (combat) FireUpTo(play, shooters, next);
        play.PlayFrame(0, 0);
        QueryPerformanceCounter(&end);
        times[frame] = (end.QuadPart - start.QuadPart) * 1000.0 / frequency.QuadPart;
        total += times[frame];
        shots += play.m_lShots.size();
    }
    std::sort(times.begin(), times.end());
    GetProcessMemoryInfo(GetCurrentProcess(), (PROCESS_MEMORY_COUNTERS*)&memory, sizeof(memory));
    for (const cComChara& chara : play.m_lCharas) run.nLeft += chara.m_bActing && !chara.m_bDead;
    run.dMean = total / FRAMES;
    run.dMedian = times[FRAMES / 2];
    run.dWorst = times.back();
    run.dShots = shots / FRAMES;
    run.nSubSteps = play.SubSteps();
    run.nWorking = memory.WorkingSetSize;
    run.nPeak = memory.PeakWorkingSetSize;
    run.nPrivateGrowthKB = ((long long)memory.PrivateUsage - (long long)privateAfterWarm) / 1024;
    delete lpPlay;
    delete lpStage;
    return run;
}

double MegaBytes(SIZE_T bytes)
{
    return bytes / (1024.0 * 1024.0);
}
} // namespace

// Optional arguments: the stage's hit-check level (1 .. 19; a new stage's 10 by default) and a number
// of characters, which times the plain variant with that many alone.
int main(int argc, char** argv)
{
    int hitLevel = argc > 1 ? std::max(HIT_LEVEL_MIN, std::min(atoi(argv[1]), HIT_LEVEL_MAX)) : 10;
    int alone = argc > 2 ? std::max(1, std::min(atoi(argv[2]), 100000)) : 0;
    g_PlayData.SetDefault();
    BuildAnimeFrameTables(g_vAnimeFrames, g_Database);
    struct cRow {
        const char* name;
        cRun        run;
    };
    std::vector<cRow> rows;
    if (alone) {
        rows.push_back({ "plain", RunVariant(hitLevel, false, alone) });
    } else {
        rows.push_back({ "plain", RunVariant(hitLevel, false, CHARAS) });
        rows.push_back({ "4,000", RunVariant(hitLevel, false, MANY_CHARAS) });
        rows.push_back({ "combat", RunVariant(hitLevel, true, CHARAS) });
    }
    const cRun& plain = rows[0].run;
    printf("playbench: %d x %d cells, %d computer characters acting, hit level %d (sub-steps per frame: %d), "
           "%d frames per variant\n",
           MAP_W, MAP_H, plain.nActing, hitLevel, plain.nSubSteps, FRAMES);
    for (const cRow& row : rows) {
        const cRun& r = row.run;
        printf("%-6s: time per frame mean %.3f ms, median %.3f ms, worst %.3f ms; %d acting at the end, %.0f shots "
               "alive on average; working set %.1f MB after %d frames, %.1f MB at the end, peak %.1f MB; private "
               "bytes grew by %lld KB\n",
               row.name, r.dMean, r.dMedian, r.dWorst, r.nLeft, r.dShots, MegaBytes(r.nWorkingAfterWarm), WARM_FRAMES,
               MegaBytes(r.nWorking), MegaBytes(r.nPeak), r.nPrivateGrowthKB);
    }
    for (size_t i = 1; i < rows.size(); ++i)
        printf("%s / plain: mean %.2f, worst %.2f\n", rows[i].name, rows[i].run.dMean / plain.dMean,
               rows[i].run.dWorst / plain.dWorst);
    return 0;
}
