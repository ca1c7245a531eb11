// Times the stage play step without drawing: a large block map with 1,000 computer characters that
// all act, each moving by its flows (walkers turning at walls and ledges, patrols, jumpers,
// circling and homing flyers), and the player standing by; then the same with 4,000 characters,
// whose frame must cost about four times as much. The combat variant splits the 1,000 characters
// into two factions that hurt each other and keeps 300 shots in the air among them, so every
// sub-step resolves shots against characters, body contacts and shot clashes. The variants run side
// by side, their frames timed in turns of a block each, so that a machine whose load changes
// weighs on all of them alike. Prints the mean, median and worst time per frame of each variant and
// the processor time its frames took (which a busy machine's waits do not swell), their ratios to
// the plain one, and the working set, whose growth from frame to frame should be nil.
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
const int WARM_FRAMES = 60, FRAMES = 3000, BLOCK = 50;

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

// A variant's stage, set up and running; its frames are timed in blocks taking turns with the
// other variants', so that all of them meet the machine under the same load.
struct cVariant {
    const char*             lpName;
    bool                    bCombat;
    cPlayStage              stage;
    cBenchStage             play;
    cKeyHistories           keys;
    std::vector<cComChara*> vShooters;
    size_t                  nNext = 0;
    int                     nActing = 0;
    std::vector<double>     vTimes;         // per frame, milliseconds
    double                  dCpuMs = 0;     // the thread's processor time over the timed frames
    double                  dShots = 0;     // alive at the frames' ends, summed

    cVariant(const char* name, int hitLevel, bool combat, int charas) : lpName(name), bCombat(combat)
    {
        BuildStage(stage, hitLevel, combat, charas);
        play.m_vKeyHistories.push_back(&keys);
        if (!play.SetupRun(stage)) exit(1);
        play.FinishSetup();
        for (cComChara& chara : play.m_lCharas) {
            nActing += chara.m_bActing != 0;
            vShooters.push_back(&chara);
        }
    }
    void Frame()
    {
        g_lpStagePlay = &play;
        if (bCombat) FireUpTo(play, vShooters, nNext);
        play.PlayFrame(0, 0);
    }
    int Left() const
    {
        int left = 0;
        for (const cComChara& chara : play.m_lCharas) left += chara.m_bActing && !chara.m_bDead;
        return left;
    }
};

double ThreadCpuMs()
{
    FILETIME created, exited, kernel, user;
    GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user);
    auto ms = [](const FILETIME& t) { return (((unsigned long long)t.dwHighDateTime << 32) | t.dwLowDateTime) / 10000.0; };
    return ms(kernel) + ms(user);
}

// Times the variants' frames in turns, BLOCK frames of one and then of the next.
void TimeInTurns(std::vector<cVariant*>& variants)
{
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    for (int first = 0; first < FRAMES; first += BLOCK) {
        for (cVariant* lpVariant : variants) {
            cVariant& v = *lpVariant;
            double cpu = ThreadCpuMs();
            for (int frame = first; frame < std::min(first + BLOCK, FRAMES); ++frame) {
                QueryPerformanceCounter(&start);
                v.Frame();
                QueryPerformanceCounter(&end);
                v.vTimes.push_back((end.QuadPart - start.QuadPart) * 1000.0 / frequency.QuadPart);
                v.dShots += v.play.m_lShots.size();
            }
            v.dCpuMs += ThreadCpuMs() - cpu;
        }
    }
}

double MegaBytes(SIZE_T bytes)
{
    return bytes / (1024.0 * 1024.0);
}

double Mean(const std::vector<double>& times)
{
    double total = 0;
    for (double t : times) total += t;
    return times.empty() ? 0 : total / times.size();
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
    std::vector<cVariant*> variants;
    if (alone) {
        variants.push_back(new cVariant("plain", hitLevel, false, alone));
    } else {
        variants.push_back(new cVariant("plain", hitLevel, false, CHARAS));
        variants.push_back(new cVariant("4,000", hitLevel, false, MANY_CHARAS));
        variants.push_back(new cVariant("combat", hitLevel, true, CHARAS));
    }
    for (cVariant* lpVariant : variants)
        for (int frame = 0; frame < WARM_FRAMES; ++frame) lpVariant->Frame();
    PROCESS_MEMORY_COUNTERS_EX memory = {};
    memory.cb = sizeof(memory);
    GetProcessMemoryInfo(GetCurrentProcess(), (PROCESS_MEMORY_COUNTERS*)&memory, sizeof(memory));
    SIZE_T privateBefore = memory.PrivateUsage, workingBefore = memory.WorkingSetSize;
    TimeInTurns(variants);
    GetProcessMemoryInfo(GetCurrentProcess(), (PROCESS_MEMORY_COUNTERS*)&memory, sizeof(memory));

    const cVariant& plain = *variants[0];
    printf("playbench: %d x %d cells, %d computer characters acting, hit level %d (sub-steps per frame: %d), "
           "%d frames per variant in turns of %d\n",
           MAP_W, MAP_H, plain.nActing, hitLevel, plain.play.SubSteps(), FRAMES, BLOCK);
    for (cVariant* lpVariant : variants) {
        cVariant& v = *lpVariant;
        std::vector<double> sorted = v.vTimes;
        std::sort(sorted.begin(), sorted.end());
        printf("%-6s: time per frame mean %.3f ms, median %.3f ms, worst %.3f ms; processor time per frame %.3f ms; "
               "%d acting at the end, %.0f shots alive on average\n",
               v.lpName, Mean(v.vTimes), sorted[sorted.size() / 2], sorted.back(), v.dCpuMs / FRAMES, v.Left(),
               v.dShots / FRAMES);
    }
    printf("working set %.1f MB after the warm-up frames, %.1f MB at the end, peak %.1f MB; private bytes grew by "
           "%lld KB\n",
           MegaBytes(workingBefore), MegaBytes(memory.WorkingSetSize), MegaBytes(memory.PeakWorkingSetSize),
           ((long long)memory.PrivateUsage - (long long)privateBefore) / 1024);
    for (size_t i = 1; i < variants.size(); ++i)
        printf("%s / plain: mean %.2f, processor time %.2f\n", variants[i]->lpName,
               Mean(variants[i]->vTimes) / Mean(plain.vTimes), variants[i]->dCpuMs / plain.dCpuMs);
    for (cVariant* lpVariant : variants) delete lpVariant;
    return 0;
}
