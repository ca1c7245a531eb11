// Entry of the game's sequence runs: the tests (the sample project is the last argument), or with
// --minutes N [--seed S] [--frames F] random sequences until the time is up, each failure printed
// with its seed and shrunk, and the figures at the end.
#include "tests/game/app/AppTest.h"
#include "tests/game/app/GameRun.h"
#include "tests/game/sequences/GameSequence.h"
#include "game/app/GameApp.h"
#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

std::string g_strSampleFolder;

namespace {

// Random sequences play this many frames unless --frames asks for others, a quarter more or less
// (a stage played for about a minute at 60 frames a second).
const int DEFAULT_FRAMES = 4000;
const int SHRINK_RUNS = 200;
const DWORD SHRINK_MS = 5 * 60000;

// The game of the GameRun tests, started and ended outside a test.
class cSequenceGame : public GameRun {
public:
    static void Start() { SetUpTestSuite(); }
    static void End() { TearDownTestSuite(); }
    void TestBody() override {}
};

// The sample project the build makes, beside this program's folder: build\sample.
std::string BuiltSample()
{
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, sizeof(path));
    std::string folder = path;
    for (int up = 0; up < 4; ++up) folder = folder.substr(0, folder.rfind('\\'));
    return folder + "\\sample";
}

// The frames of the seed's sequence: the frames asked for, a quarter more or less.
int FramesOfSeed(uint32_t seed, int frames)
{
    int spread = frames / 4;
    return frames - spread + (int)(seed * 2654435761u % (uint32_t)(2 * spread + 1));
}

int RunForMinutes(double minutes, uint32_t seed, int frames)
{
    if (g_strSampleFolder.empty()) g_strSampleFolder = BuiltSample();
    cSequenceGame::Start();
    if (!g_bStarted) {
        printf("the game did not start on %s\n", g_strSampleFolder.c_str());
        return 2;
    }
    PrepareSequences();
    printf("game sequences from seed %u for %.1f minutes, %d frames each give or take a quarter\n", seed, minutes,
           frames);
    fflush(stdout);
    ULONGLONG start = GetTickCount64(), end = start + (ULONGLONG)(minutes * 60000);
    long long sequences = 0, actions = 0;
    int failures = 0, replays = 0;
    for (; GetTickCount64() < end; ++seed) {
        cSequence sequence = MakeSequence(seed, FramesOfSeed(seed, frames));
        cSequenceOutcome outcome = RunSequence(sequence);
        ++sequences;
        actions += (long long)sequence.vFrames.size();
        replays += outcome.nReplaysChecked;
        if (outcome.strFailure.empty()) continue;
        ++failures;
        printf("failure: %s: %s (after frame %d)\n", sequence.Describe().c_str(), outcome.strFailure.c_str(),
               outcome.nFrame);
        fflush(stdout);
        cSequence shrunk = ShrinkSequence(sequence, outcome.strFailure, SHRINK_RUNS, SHRINK_MS);
        cSequenceOutcome again = RunSequence(shrunk);
        printf("  shrunk: %s: %s\n  frames: %s\n", shrunk.Describe().c_str(),
               again.strFailure.empty() ? "(passes alone)" : again.strFailure.c_str(), FormatFrames(shrunk.vFrames).c_str());
        fflush(stdout);
    }
    double seconds = (GetTickCount64() - start) / 1000.0;
    printf("replays checked: %d\n", replays);
    printf("sequences: %lld, actions: %lld, actions/s: %.1f, failures: %d\n", sequences, actions,
           seconds > 0 ? actions / seconds : 0.0, failures);
    fflush(stdout);
    EndSequences();
    cSequenceGame::End();
    return failures ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    double minutes = 0;
    uint32_t seed = GetTickCount();
    int frames = DEFAULT_FRAMES;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (!strcmp(argv[i], "--minutes") && i + 1 < argc) minutes = atof(argv[++i]);
        else if (!strcmp(argv[i], "--seed") && i + 1 < argc) seed = (uint32_t)strtoul(argv[++i], nullptr, 10);
        else if (!strcmp(argv[i], "--frames") && i + 1 < argc) frames = std::max(1, atoi(argv[++i]));
        else if (strcmp(argv[i], "--game")) rest.push_back(argv[i]);
    }
    int count = (int)rest.size();
    if (minutes > 0) {
        if (count > 1) g_strSampleFolder = ToWindowsPath(rest.back());
        return RunForMinutes(minutes, seed, frames);
    }
    testing::InitGoogleTest(&count, rest.data());
    if (count > 1) g_strSampleFolder = ToWindowsPath(rest[count - 1]);
    return RUN_ALL_TESTS();
}
