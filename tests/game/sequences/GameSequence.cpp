// The random player, the runs of a sequence on the game of GameRun.h, their checks and the
// shrinking of a failing sequence.
#include "tests/game/sequences/GameSequence.h"
#include "tests/game/app/GameRun.h"
#include "game/app/ChallengeScene.h"
#include "game/app/GameApp.h"
#include "game/app/Input.h"
#include "game/app/OptionScene.h"
#include "game/data/GameGlobals.h"
#include "game/data/GameRandom.h"
#include "game/data/ReplayFile.h"
#include "game/data/StageLoad.h"
#include "model/ProjectGlobals.h"
#include "model/ProjectPaths.h"
#include "core/Cursor.h"
#include "core/Report.h"
#include "tests/support/ModalAction.h"
#include "tests/support/TestFolder.h"
#include "tools/samplegen/StageContent.h"
#include "tools/samplegen/TourProject.h"
#include <dlgs.h>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <random>
#include <sstream>

namespace {

// The key of each SequenceKey, and its letter in the text of frames.
const int SequenceKeyCodes[SKEY_COUNT] = { VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, 'Z', 'X', 'C', 'V', 'A', 'S', 'D', 'F',
                                           VK_SPACE, VK_F3 };
const char SequenceKeyLetters[SKEY_COUNT + 1] = "lrudZXCVASDFPR";
const uint16_t DIRECTION_KEYS = 15;
uint16_t Bit(int key) { return (uint16_t)(1 << key); }

const char* const RouteNames[ROUTE_COUNT] = { "title", "story", "course", "stage" };

// The heaviest frame the play benchmark times: 4,000 acting characters at the ten sub-steps of hit
// level 10 (about 9 ms here, within a 60th of a second). A stage's frame is bounded by the same
// work: its sub-steps times the objects that move and are checked in each of them.
const int BENCH_SUB_STEPS = 10, BENCH_OBJECTS = 4000;
const int BENCH_WORK = BENCH_SUB_STEPS * BENCH_OBJECTS;

// Frames a start or a replay view may take to come to play, and the most of one run without a
// frame finishing before the run is called hung.
const int START_FRAMES = 600;
const DWORD HANG_MS = 120000;

DWORD s_dwTestThread;
std::atomic<int> s_nOtherLooks;
uint32_t s_nAttemptSeed;
std::atomic<int> s_nStepsDone;           // frames the sequences have run, for the hang watch

// The frames of a sequence run on a game thread of their own while this thread serves the main
// window, as in the program: the threads that hold the game (a message that waits for a key, the
// ranking view) ask the window for their sounds while the game thread waits for them.
class cGameThread {
public:
    cGameThread()
    {
        m_hGo = CreateEventA(nullptr, FALSE, FALSE, nullptr);
        m_hDone = CreateEventA(nullptr, FALSE, FALSE, nullptr);
        m_hThread = CreateThread(nullptr, 0, Loop, this, 0, &m_dwId);
    }
    ~cGameThread()
    {
        m_bQuit = true;
        SetEvent(m_hGo);
        WaitForSingleObject(m_hThread, INFINITE);
        for (HANDLE h : { m_hThread, m_hGo, m_hDone }) CloseHandle(h);
    }
    DWORD Id() const { return m_dwId; }
    // One frame of the scene machine on the game thread, this thread serving the window meanwhile.
    void Frame()
    {
        SetEvent(m_hGo);
        while (MsgWaitForMultipleObjects(1, &m_hDone, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) Pump();
        Pump();
    }

private:
    static DWORD WINAPI Loop(void* lpArg)
    {
        cGameThread& thread = *(cGameThread*)lpArg;
        while (WaitForSingleObject(thread.m_hGo, INFINITE) == WAIT_OBJECT_0 && !thread.m_bQuit) {
            g_SceneManager.Frame();
            SetEvent(thread.m_hDone);
        }
        return 0;
    }

    HANDLE            m_hGo, m_hDone, m_hThread;
    DWORD             m_dwId = 0;
    std::atomic<bool> m_bQuit{ false };
};
cGameThread* s_lpGameThread;

// The test thread's and the game thread's keys are the frame's. Another thread reads the keys
// while it holds the game: button 1 goes down at every other look, so each such wait ends after
// the same frames on every run.
SHORT WINAPI SequenceKeys(int key)
{
    DWORD thread = GetCurrentThreadId();
    if (thread == s_dwTestThread || (s_lpGameThread && thread == s_lpGameThread->Id()))
        return s_Keys.count(key) ? (SHORT)0x8000 : 0;
    if (key != 'Z') return 0;
    return (s_nOtherLooks++ & 1) ? (SHORT)0x8000 : 0;
}
MMRESULT WINAPI NoJoystick(UINT, LPJOYINFOEX) { return JOYERR_UNPLUGGED; }
const InputSources s_Sources = { SequenceKeys, NoJoystick };

uint32_t SequenceAttemptSeed() { return s_nAttemptSeed = s_nAttemptSeed * 1664525u + 1013904223u; }

// One frame of the game with the keys; the frame pacer is off, as the frames are the test's.
void Step(uint16_t keys)
{
    s_Keys.clear();
    for (int key = 0; key < SKEY_COUNT; ++key)
        if (keys & Bit(key)) s_Keys.insert(SequenceKeyCodes[key]);
    s_nOtherLooks = 0;
    g_SceneManager.m_nFrameRate = 0;
    InterlockedExchange(&g_bAppActive, 1);
    s_lpGameThread->Frame();
    ++s_nStepsDone;
}

// The keys as the player may press them here: button 1 is held back where it would open a window
// of the window thread (a file dialog, the name entry) or end the program, and beside a direction
// on those menus, whose cursor may move in the same frame.
uint16_t Guard(uint16_t keys)
{
    if (!(keys & Bit(SKEY_Z))) return keys;
    bool direction = (keys & DIRECTION_KEYS) != 0;
    CursorEntry* lpCursor = g_CursorStack.Top();
    int row = lpCursor ? lpCursor->nRow : 0;
    bool refused = false;
    if (InScene(SCENE_TITLE, 1)) {
        int id = Title()->GetItemId(std::clamp(row, 0, Title()->GetItemCount() - 1));
        refused = direction || !(id == PLAYMODE_NEW_STORY || id == PLAYMODE_CONTINUE || id == PLAYMODE_CHALLENGE ||
                                  id == PLAYMODE_OPTIONS);
    } else if (InScene(SCENE_OPTIONS, 1)) {
        cOptionScene* lpOptions = SceneOf<cOptionScene>(SCENE_OPTIONS);
        int id = lpOptions->GetItemId(row);
        refused = !lpOptions->IsEditing() && (direction || id == OPTION_NAME || id == OPTION_RANKING_REG);
    }
    return refused ? (uint16_t)(keys & ~Bit(SKEY_Z)) : keys;
}

// A player: keys pressed for a frame or two, held for a while (the menus' key repeat, a long
// run), pressed together (a run and a jump, two buttons), in moods that change now and then
// (onwards, back, about the menus, idle).
class cRandomPlayer {
public:
    explicit cRandomPlayer(uint32_t seed) : m_Random(seed) { NewMood(); }
    uint16_t Next()
    {
        if (--m_nMoodLeft <= 0) NewMood();
        for (int key = 0; key < SKEY_COUNT; ++key)
            if (m_nHeld[key] > 0) --m_nHeld[key];
        if (Chance(12)) {                                   // a chord: a direction and a button, or two buttons
            int hold = Duration();
            Press(Chance(2) ? (int)Pick(4) : SKEY_Z + (int)Pick(4), hold);
            Press(SKEY_Z + (int)Pick(4), hold);
        }
        for (int key = 0; key < SKEY_COUNT; ++key)
            if (!m_nHeld[key] && (int)Pick(10000) < m_nRate[key]) Press(key, Duration());
        uint16_t keys = 0;
        for (int key = 0; key < SKEY_COUNT; ++key)
            if (m_nHeld[key]) keys |= Bit(key);
        return keys;
    }

private:
    uint32_t Pick(uint32_t n) { return std::uniform_int_distribution<uint32_t>(0, n - 1)(m_Random); }
    bool Chance(uint32_t oneIn) { return Pick(oneIn * 100) < 100; }
    void Press(int key, int frames) { m_nHeld[key] = std::max(m_nHeld[key], frames); }
    // A tap, a short hold, or a hold long enough for the key repeat.
    int Duration()
    {
        uint32_t kind = Pick(10);
        return kind < 5 ? 1 + (int)Pick(3) : kind < 8 ? 4 + (int)Pick(16) : 20 + (int)Pick(100);
    }
    // Chances per ten thousand frames of a key going down.
    void NewMood()
    {
        static const int Moods[4][SKEY_COUNT] = {
            // l    r    u    d    Z    X    C    V    A    S    D    F   pause F3
            { 150, 900, 150, 150, 700, 300, 150, 100, 80, 80, 80, 80, 25, 10 },      // onwards
            { 900, 150, 150, 150, 500, 300, 150, 100, 80, 80, 80, 80, 25, 10 },      // back
            { 200, 200, 700, 700, 600, 500, 300, 100, 50, 50, 50, 50, 40, 20 },      // the menus
            { 30, 30, 30, 30, 60, 30, 30, 20, 20, 20, 20, 20, 10, 5 },               // idle
        };
        const int* lpRates = Moods[Pick(4)];
        std::copy(lpRates, lpRates + SKEY_COUNT, m_nRate);
        m_nMoodLeft = 100 + (int)Pick(500);
    }

    std::mt19937 m_Random;
    int          m_nHeld[SKEY_COUNT] = {};
    int          m_nRate[SKEY_COUNT] = {};
    int          m_nMoodLeft = 0;
};

// The report log read as it grows.
class cReportWatch {
public:
    cReportWatch() { m_nSeen = Size(); }
    // The first line of the new text that tells of a fault, or "".
    std::string NewFault()
    {
        long long size = Size();
        if (size <= m_nSeen) return "";
        std::string text;
        if (FILE* fp = fopen(GetReportPath(), "rb")) {
            fseek(fp, (long)m_nSeen, SEEK_SET);
            text.resize((size_t)(size - m_nSeen));
            text.resize(fread(&text[0], 1, text.size(), fp));
            fclose(fp);
        }
        m_nSeen += (long long)text.size();
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            if (line.find("err V[") != std::string::npos || line.find("err L[") != std::string::npos)
                return "guarded index: " + line;
            if (line.find("MessageBox [") != std::string::npos) return "message box: " + line;
        }
        return "";
    }

private:
    static long long Size()
    {
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (!GetFileAttributesExA(GetReportPath(), GetFileExInfoStandard, &data)) return 0;
        return ((long long)data.nFileSizeHigh << 32) | data.nFileSizeLow;
    }
    long long m_nSeen;
};

// Ends the process with the sequence's description when no frame finishes for a long time: a
// hang has no other way out.
class cHangWatch {
public:
    explicit cHangWatch(const cSequence& sequence) : m_strWhat(sequence.Describe())
    {
        m_hStop = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        m_hThread = CreateThread(nullptr, 0, Watch, this, 0, nullptr);
    }
    ~cHangWatch()
    {
        SetEvent(m_hStop);
        WaitForSingleObject(m_hThread, INFINITE);
        CloseHandle(m_hThread);
        CloseHandle(m_hStop);
    }
    void Frame(int n) { m_nFrame = n; }

private:
    static DWORD WINAPI Watch(void* lpArg)
    {
        cHangWatch& watch = *(cHangWatch*)lpArg;
        int seen = -1, steps = s_nStepsDone;
        while (WaitForSingleObject(watch.m_hStop, HANG_MS) == WAIT_TIMEOUT) {
            if (s_nStepsDone != steps) {
                steps = s_nStepsDone;
                seen = watch.m_nFrame;
                continue;
            }
            cScene* lpScene = g_SceneManager.GetScene(g_SceneManager.m_nCurrent);
            printf("hung: %s, no frame finished after frame %d (scene %s in sub-state %d%s%s)\n",
                   watch.m_strWhat.c_str(), seen, GetSceneKind(g_SceneManager.m_nCurrent).lpName,
                   lpScene ? lpScene->GetSubState() : -1, thPause.IsRunning() ? ", the game held" : "",
                   g_thRanking.IsRunning() ? ", the ranking view open" : "");
            fflush(stdout);
            ExitProcess(3);
        }
        return 0;
    }

    std::string      m_strWhat;
    std::atomic<int> m_nFrame{ -1 };
    HANDLE           m_hStop, m_hThread;
};

// What a replay must end on: the frames played, the score, and where every character stands and
// how it is.
struct cWorldState {
    struct Object {
        double  x, y;
        int32_t hp, sp, dead, active;
    };
    int32_t             nFrames = 0, nScore = 0;
    size_t              nItems = 0, nShots = 0;
    std::vector<Object> vCharas;                // the player first
    // The frame's miss left the world standing under the story's miss menu or the game's end,
    // where a replay starts again at once.
    bool                bMissStopped = false;
};

cWorldState WorldState(cStageScene& stage)
{
    cWorldState state;
    state.nFrames = stage.m_nFrameCount;
    state.nScore = g_PlayData.m_nScore;
    state.nItems = stage.m_lItems.size();
    state.nShots = stage.m_lShots.size();
    auto add = [&](const cChara& c) { state.vCharas.push_back({ c.m_dX, c.m_dY, c.m_nHP, c.m_nSP, c.m_bDead, c.m_bActive }); };
    if (cPlayer* lpPlayer = stage.PlayerOrNull()) add(*lpPlayer);
    for (const cComChara& chara : stage.m_lCharas) add(chara);
    state.bMissStopped = stage.GetSubState() == STAGE_MISS_MENU || stage.GetSubState() == STAGE_GAME_OVER;
    return state;
}

std::string Difference(const cWorldState& live, const cWorldState& replay)
{
    auto text = [](const char* what, double a, double b) {
        return FormatText("%s: %.3f played, %.3f in the replay", what, a, b);
    };
    if (live.nFrames != replay.nFrames) return text("frames", live.nFrames, replay.nFrames);
    if (live.nScore != replay.nScore) return text("score", live.nScore, replay.nScore);
    if (live.nItems != replay.nItems) return text("items", (double)live.nItems, (double)replay.nItems);
    if (live.nShots != replay.nShots) return text("shots", (double)live.nShots, (double)replay.nShots);
    if (live.vCharas.size() != replay.vCharas.size())
        return text("characters", (double)live.vCharas.size(), (double)replay.vCharas.size());
    for (size_t i = 0; i < live.vCharas.size(); ++i) {
        const cWorldState::Object &a = live.vCharas[i], &b = replay.vCharas[i];
        std::string who = i ? FormatText("character %d", (int)i) : std::string("player");
        if (a.x != b.x) return text((who + " x").c_str(), a.x, b.x);
        if (a.y != b.y) return text((who + " y").c_str(), a.y, b.y);
        if (a.hp != b.hp) return text((who + " HP").c_str(), a.hp, b.hp);
        if (a.sp != b.sp) return text((who + " SP").c_str(), a.sp, b.sp);
        if (a.dead != b.dead) return text((who + " dead").c_str(), a.dead, b.dead);
        if (a.active != b.active) return text((who + " active").c_str(), a.active, b.active);
    }
    return "";
}

int RecordedFrames(const cReplayData& replay)
{
    long long frames = 0;
    for (uint32_t run : replay.m_vButtonRuns) frames += run;
    return (int)frames;
}

// The attempt of the last frame that was recorded: its seed, and the world after each of its
// frames.
struct cAttempt {
    bool                     bValid = false;
    int32_t                  nSeed = 0;
    int                      nGameType = 0;
    std::string              strStage;
    std::vector<cWorldState> vStates;
};

// After a frame: the world of a frame of play that the recording took in.
void NoteAttempt(cAttempt& attempt, int32_t& seedBefore, int& framesBefore)
{
    cStageScene* lpStage = g_SceneManager.m_nCurrent == SCENE_STAGE ? Stage() : nullptr;
    if (!lpStage || g_SceneManager.m_nPlayMode == PLAYMODE_REPLAY) {
        seedBefore = 0;
        framesBefore = -1;
        return;
    }
    int frames = RecordedFrames(g_Replay1);
    if (g_Replay1.m_nSeed == seedBefore && frames == framesBefore + 1) {
        if (!attempt.bValid || attempt.nSeed != seedBefore || (int)attempt.vStates.size() != frames - 1) {
            attempt.vStates.clear();
            attempt.bValid = frames == 1;
        }
        attempt.nSeed = seedBefore;
        attempt.nGameType = g_SceneManager.m_nGameType;
        attempt.strStage = g_StageLoad.strPath;
        attempt.vStates.push_back(WorldState(*lpStage));
    }
    seedBefore = g_Replay1.m_nSeed;
    framesBefore = frames;
}

std::string CheckFrame(cReportWatch& report)
{
    std::string fault = report.NewFault();
    if (!fault.empty()) return fault;
    if (s_nCloseRequests) return "close request: the main window was asked to close";
    cStageScene* lpStage = g_SceneManager.m_nCurrent == SCENE_STAGE ? Stage() : nullptr;
    if (lpStage && lpStage->m_lpStage && lpStage->m_vPlayers.Count()) {
        int acting = 0;
        for (const cComChara& chara : lpStage->m_lCharas) acting += chara.m_bActing != 0;
        int objects = 1 + acting + (int)lpStage->m_lShots.size() + (int)lpStage->m_lItems.size();
        if (lpStage->SubSteps() * objects > BENCH_WORK)
            return FormatText("work: %d sub-steps x %d objects, more than the play benchmark's %d", lpStage->SubSteps(),
                              objects, BENCH_WORK);
    }
    return "";
}

// Answers a file dialog of the window thread with the file given.
void ChooseFileOf(const std::string& name, const std::function<void()>& call, const char* title)
{
    static std::string s_strName;
    s_strName = name;
    RunWithModalAction([](HWND hDlg) {
        SetDlgItemTextA(hDlg, cmb13, s_strName.c_str());
        SetDlgItemTextA(hDlg, edt1, s_strName.c_str());
        PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(hDlg, IDOK));
    }, call, title);
}

std::string FileNamePart(const std::string& path)
{
    size_t slash = path.rfind('\\');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The saved games, the challenge's record, the options and the rankings as a new player has them.
void ForgetSaves()
{
    RemoveTree("user_data");
    for (const char* folder : { "user_data\\story", "user_data\\challenge", "user_data\\free", "user_data\\rpl4" })
        MakeFolders(folder);
    DeleteFileA(ProjectPaths[PATH_OPTION]);
    DeleteFileA(ProjectPaths[PATH_CHALLENGE_DATA]);
}

bool StartRoute(const cSequence& sequence)
{
    g_SceneManager.m_nFrameRate = 0;
    g_SceneManager.m_nPlayMode = PLAYMODE_NEW_STORY;
    g_SceneManager.m_nChallengeCursor[0] = g_SceneManager.m_nChallengeCursor[1] = 0;
    if (!StartAtTitle()) return false;
    switch (sequence.nRoute) {
    case ROUTE_STORY:
        return ChooseTitleItem(PLAYMODE_NEW_STORY) && FramesUntil([] { return InScene(SCENE_WORLD_MAP, 1); }, START_FRAMES);
    case ROUTE_COURSE: {
        if (!ChooseTitleItem(PLAYMODE_CHALLENGE) || !FramesUntil([] { return InScene(SCENE_CHALLENGE, 1); }, START_FRAMES))
            return false;
        for (int i = 0; i < CourseCount() && g_CursorStack.Top()->nRow != sequence.nIndex - 1; ++i) Tap(VK_DOWN);
        if (g_CursorStack.Top()->nRow != sequence.nIndex - 1) return false;
        Tap('Z');
        return true;
    }
    case ROUTE_STAGE: {
        bool chosen = false;
        ChooseFileOf(FileNamePart(SequenceStagePath(sequence.nIndex)), [&] { chosen = ChooseTitleItem(PLAYMODE_FREE); },
                     "ステージファイルの選択");
        return chosen && g_SceneManager.m_nNext == SCENE_STAGE;
    }
    }
    return true;
}

// The attempt saved as a replay and viewed as the title's replay entry starts it once the window
// thread has read the file (its file dialog left out: it takes seconds here): it must come to the
// same world after the same frames of play.
std::string CheckReplay(const cAttempt& attempt)
{
    cReplayData* lpReplay = g_Replay1.m_nSeed == attempt.nSeed ? &g_Replay1 : &g_Replay2;
    cPlayData& snapshot = lpReplay == &g_Replay1 ? g_ReplaySnapshot1 : g_ReplaySnapshot2;
    std::string path = "user_data\\rpl4\\Sequence." + ReplayExtension();
    if (!SaveReplay(*lpReplay, path.c_str(), g_LoadedStage, g_PlayingStage, snapshot)) return "replay: not saved";
    g_SceneManager.DeleteScenes();
    if (!LoadReplay(g_Replay1, path.c_str(), g_LoadedStage, g_PlayingStage, g_PlayData)) return "replay: not read";
    g_StageLoad.strPath = path;
    g_SceneManager.m_nPlayMode = PLAYMODE_REPLAY;
    g_SceneManager.m_nGameType = GAME_REPLAY;
    g_SceneManager.m_bRankings = g_System.m_Rankings.At(GAME_REPLAY).m_bOn;
    g_SceneManager.m_nCurrent = g_SceneManager.m_nNext = SCENE_STAGE;
    g_SceneManager.m_nPrevious = SCENE_TITLE;
    int played = 0, frames = (int)attempt.vStates.size();
    for (int i = 0; i < frames + START_FRAMES && played < frames; ++i) {
        bool playing = InStage(STAGE_PLAY);
        Step(0);
        if (!playing) continue;
        const cWorldState& expected = attempt.vStates[played];
        std::string difference = expected.bMissStopped
            ? (InStage(STAGE_BANNER) && Stage()->m_nFrameCount == 0 ? "" : "the miss did not start the replay again")
            : Difference(expected, WorldState(*Stage()));
        if (!difference.empty())
            return FormatText("replay: %s of game type %d, at frame %d of %d, ", attempt.strStage.c_str(), attempt.nGameType,
                              played + 1, frames) + difference;
        ++played;
    }
    return played < frames ? FormatText("replay: %d of %d frames played", played, frames) : "";
}

} // namespace

std::string cSequence::Describe() const
{
    std::string where = RouteNames[nRoute];
    if (nRoute == ROUTE_COURSE) where += FormatText(" %d", nIndex);
    if (nRoute == ROUTE_STAGE) where += " " + SequenceStagePath(nIndex);
    return FormatText("seed %u, %s, ranking mode %d, %d frames", nSeed, where.c_str(), nRankingReg, (int)vFrames.size());
}

namespace {
std::vector<std::string> s_vStages(SampleStagePaths, SampleStagePaths + SAMPLE_STAGE_COUNT);
} // namespace

bool PlaysTour() { return GetFileAttributesA(TourStagePaths[0]) != INVALID_FILE_ATTRIBUTES; }

void UseProjectStages()
{
    s_vStages.clear();
    if (!PlaysTour()) {
        s_vStages.assign(SampleStagePaths, SampleStagePaths + SAMPLE_STAGE_COUNT);
        return;
    }
    for (const char* path : TourStagePaths)
        if (std::string(path) != TOUR_BROKEN_PATH) s_vStages.push_back(path);
}
int SequenceStageCount() { return (int)s_vStages.size(); }
const std::string& SequenceStagePath(int index) { return s_vStages[std::clamp(index, 0, SequenceStageCount() - 1)]; }
int CourseCount()
{
    // A new player (the sequences forget the saves) is offered the first course alone unless every
    // course is open from the start.
    int courses = std::max(0, (int)g_System.m_nWorldCount);
    return g_System.m_bAllWorlds ? courses : std::min(1, courses);
}

cSequence MakeSequence(uint32_t seed, int frames, int route, int index)
{
    cSequence sequence;
    sequence.nSeed = seed;
    std::mt19937 random(seed);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    sequence.nRoute = route >= 0 ? route : pick(ROUTE_COUNT);
    if (route >= 0) sequence.nIndex = index;
    else if (sequence.nRoute == ROUTE_COURSE) sequence.nIndex = 1 + pick(std::max(1, CourseCount()));
    else if (sequence.nRoute == ROUTE_STAGE) sequence.nIndex = pick(SequenceStageCount());
    sequence.nRankingReg = pick(2) ? RANKING_REG_HAND_FIXED : RANKING_REG_AUTO_FIXED;
    cRandomPlayer player(seed ^ 0x5EC0u);
    sequence.vFrames.resize(frames);
    for (uint16_t& keys : sequence.vFrames) keys = player.Next();
    return sequence;
}

cSequenceOutcome RunSequence(const cSequence& sequence)
{
    cSequenceOutcome outcome;
    ForgetSaves();
    g_Option.SetDefault();
    ApplyOption(OPTION_SE_VOLUME);
    g_Option.m_nRankingReg = sequence.nRankingReg;
    s_nAttemptSeed = sequence.nSeed;
    s_nCloseRequests = 0;
    s_Keys.clear();
    cReportWatch report;
    cHangWatch hang(sequence);
    if (!StartRoute(sequence)) {
        outcome.strFailure = "start: the route did not start";
        outcome.nFrame = 0;
        return outcome;
    }
    cAttempt attempt;
    int32_t seed = 0;
    int recorded = -1;
    for (size_t i = 0; i < sequence.vFrames.size(); ++i) {
        Step(Guard(sequence.vFrames[i]));
        hang.Frame((int)i);
        outcome.strFailure = CheckFrame(report);
        if (!outcome.strFailure.empty()) {
            outcome.nFrame = (int)i;
            return outcome;
        }
        NoteAttempt(attempt, seed, recorded);
    }
    outcome.nFrame = (int)sequence.vFrames.size();
    // The attempt can be viewed while its recording is still kept (the one being played, or the
    // one before) and its stage is still the loaded one, which the replay file takes the stage
    // from: once another stage is loaded (the world map loads the one it offers before asking),
    // no player can save that attempt any more.
    bool kept = (g_Replay1.m_nSeed == attempt.nSeed || g_Replay2.m_nSeed == attempt.nSeed) &&
                g_StageLoad.strPath == attempt.strStage;
    if (attempt.bValid && kept) {
        s_Keys.clear();
        outcome.strFailure = CheckReplay(attempt);
        if (outcome.strFailure.empty()) outcome.strFailure = CheckFrame(report);
        ++outcome.nReplaysChecked;
    }
    return outcome;
}

std::string FailureKind(const std::string& failure) { return failure.substr(0, failure.find(':')); }

cSequence ShrinkSequence(const cSequence& sequence, const std::string& failure, int nMostRuns, DWORD dwMostMs)
{
    std::string kind = FailureKind(failure);
    cSequence best = sequence;
    int runs = 0;
    ULONGLONG end = GetTickCount64() + dwMostMs;
    auto more = [&] { return runs < nMostRuns && GetTickCount64() < end; };
    auto fails = [&](const cSequence& candidate) {
        ++runs;
        cSequenceOutcome outcome = RunSequence(candidate);
        return !outcome.strFailure.empty() && FailureKind(outcome.strFailure) == kind;
    };
    // The frames after the failure are not needed unless it is the replay's, found at the end.
    cSequenceOutcome first = RunSequence(best);
    ++runs;
    if (first.strFailure.empty() || FailureKind(first.strFailure) != kind) return best;
    if (first.nFrame + 1 < (int)best.vFrames.size()) best.vFrames.resize(first.nFrame + 1);
    // Pieces of frames cut out, from halves down to single frames.
    for (size_t piece = best.vFrames.size() / 2; piece >= 1 && more(); piece /= 2) {
        for (size_t at = 0; at + piece <= best.vFrames.size() && more();) {
            cSequence candidate = best;
            candidate.vFrames.erase(candidate.vFrames.begin() + at, candidate.vFrames.begin() + at + piece);
            if (fails(candidate)) best = candidate;
            else at += piece;
        }
    }
    // Keys let go, one key over the whole sequence, then frame by frame.
    for (int key = 0; key < SKEY_COUNT && more(); ++key) {
        cSequence candidate = best;
        for (uint16_t& keys : candidate.vFrames) keys &= (uint16_t)~Bit(key);
        if (candidate.vFrames != best.vFrames && fails(candidate)) best = candidate;
    }
    for (size_t at = 0; at < best.vFrames.size() && more(); ++at)
        for (int key = 0; key < SKEY_COUNT && more(); ++key) {
            if (!(best.vFrames[at] & Bit(key))) continue;
            cSequence candidate = best;
            candidate.vFrames[at] &= (uint16_t)~Bit(key);
            if (fails(candidate)) best = candidate;
        }
    return best;
}

std::string FormatFrames(const std::vector<uint16_t>& frames)
{
    std::string text;
    for (size_t at = 0; at < frames.size();) {
        size_t end = at;
        while (end < frames.size() && frames[end] == frames[at]) ++end;
        if (!text.empty()) text += ' ';
        for (int key = 0; key < SKEY_COUNT; ++key)
            if (frames[at] & Bit(key)) text += SequenceKeyLetters[key];
        if (!frames[at]) text += '-';
        text += std::to_string(end - at);
        at = end;
    }
    return text;
}

std::vector<uint16_t> ParseFrames(const char* text)
{
    std::vector<uint16_t> frames;
    std::istringstream words(text);
    for (std::string word; words >> word;) {
        uint16_t keys = 0;
        size_t at = 0;
        for (; at < word.size() && !isdigit((unsigned char)word[at]); ++at)
            if (const char* lpLetter = strchr(SequenceKeyLetters, word[at])) keys |= Bit((int)(lpLetter - SequenceKeyLetters));
        frames.insert(frames.end(), (size_t)atoi(word.c_str() + at), keys);
    }
    return frames;
}

void PrepareSequences()
{
    UseProjectStages();
    s_dwTestThread = GetCurrentThreadId();
    s_lpGameThread = new cGameThread;
    SetInputSources(&s_Sources);
    // Frames nobody watches need not be shown: a hidden window's presentation costs nothing.
    ShowWindow(s_hWnd, SW_HIDE);
    Pump();
    SetAttemptSeedSource(SequenceAttemptSeed);
}

void EndSequences()
{
    SetAttemptSeedSource(nullptr);
    SetInputSources(nullptr);
    delete s_lpGameThread;
    s_lpGameThread = nullptr;
    ShowWindow(s_hWnd, SW_SHOWNORMAL);
    Pump();
    InterlockedExchange(&g_bAppActive, 1);
}
