// A stage saved over and over by a child process that is killed at many moments: every file the
// kill leaves is whole, the stage old or new, and the next repair removes what the interrupted
// save left behind.
#include "model/EdStage.h"
#include "model/StageFile.h"
#include "core/Path.h"
#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>
#include <cstdlib>

namespace {

const char STAGE[] = "data\\stg4\\s.stg4_616";
const char BACKUP[] = "data\\work\\s.stg4_616";
const int  WIDTH = 64, HEIGHT = 48;

// Every cell holds a block of one graphic: 1 or 2 tell the generations of the stage apart.
void Fill(cEdStage& stage, int graphic)
{
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) stage.m_vBlock[stage.CellIndex(x, y)].m_nGraphic = (int16_t)graphic;
}

// The generation of a whole stage file: 1 or 2; 0 when the file is not whole or mixes them.
int Generation(const char* path)
{
    cEdStage stage;
    if (!stage.LoadFromFile(path) || stage.m_nWidth != WIDTH) return 0;
    int graphic = stage.m_vBlock[0].m_nGraphic;
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x)
            if (stage.m_vBlock[stage.CellIndex(x, y)].m_nGraphic != graphic) return 0;
    return graphic == 1 || graphic == 2 ? graphic : 0;
}

} // namespace

// The child's side: run by the test below in its project folder; saves the stage until killed
// (a bounded number of times, should nobody kill it).
TEST(StageSaveChild, SavesUntilKilled)
{
    const char* folder = getenv("VORNELDA_SAVE_FOLDER");
    const char* event = getenv("VORNELDA_SAVE_EVENT");
    if (!folder || !event) GTEST_SKIP() << "run by StageSaveKill";
    ASSERT_TRUE(SetCurrentDirectoryA(folder));
    HANDLE started = OpenEventA(EVENT_MODIFY_STATE, FALSE, event);
    ASSERT_NE(started, nullptr);
    cEdStage stage;
    stage.SetSize(WIDTH, HEIGHT, 0, 0);
    int graphic = Generation(STAGE) == 1 ? 2 : 1;
    for (int i = 0; i < 2000; ++i, graphic = 3 - graphic) {
        Fill(stage, graphic);
        if (i == 0) SetEvent(started);
        ASSERT_TRUE(SaveStageOverwriting(stage, STAGE));
    }
    CloseHandle(started);
}

TEST(StageSaveKill, EveryFileIsWholeOldOrNewWhereverTheSaveIsKilled)
{
    TestFolder folder;
    CreateReport("Report_Test.txt");
    MakeFolders("data\\stg4");
    MakeFolders("data\\work");
    cEdStage first;
    first.SetSize(WIDTH, HEIGHT, 0, 0);
    Fill(first, 1);
    ASSERT_TRUE(first.SaveToFile(STAGE));

    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, sizeof(exe));
    std::string command = std::string("\"") + exe + "\" --gtest_filter=StageSaveChild.SavesUntilKilled";
    std::string eventName = "VornStageSave" + std::to_string(GetCurrentProcessId());
    HANDLE started = CreateEventA(nullptr, TRUE, FALSE, eventName.c_str());
    SetEnvironmentVariableA("VORNELDA_SAVE_FOLDER", folder.Path().c_str());
    SetEnvironmentVariableA("VORNELDA_SAVE_EVENT", eventName.c_str());
    int seen[3] = {};
    // The kill comes at a different moment of the save sequence each time: the delays step
    // through several saves' time after the child has begun.
    for (int kill = 0; kill < 8; ++kill) {
        SCOPED_TRACE(kill);
        ResetEvent(started);
        STARTUPINFOA si = {};
        si.cb = sizeof(si);
        PROCESS_INFORMATION pi = {};
        std::string line = command;
        ASSERT_TRUE(CreateProcessA(exe, &line[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi));
        HANDLE waits[] = { started, pi.hProcess };
        DWORD woke = WaitForMultipleObjects(2, waits, FALSE, 60000);
        EXPECT_EQ(woke, WAIT_OBJECT_0) << "the child did not begin saving";
        Sleep((DWORD)(kill * 23 % 80));
        TerminateProcess(pi.hProcess, 9);
        WaitForSingleObject(pi.hProcess, 60000);
        CloseHandle(pi.hProcess);
        CloseHandle(pi.hThread);

        int generation = Generation(STAGE);
        EXPECT_NE(generation, 0) << "the stage is missing or not whole";
        ++seen[generation];
        if (FileExists(BACKUP)) {
            EXPECT_NE(Generation(BACKUP), 0) << "the backup is not whole";
        }
        EXPECT_EQ(RecoverStageFileState(STAGE), StageRecovery::NOT_NEEDED);
        EXPECT_EQ(CountFiles("data\\stg4\\~vn*.tmp"), 0);
        EXPECT_EQ(CountFiles("data\\work\\~vn*.tmp"), 0);
    }
    SetEnvironmentVariableA("VORNELDA_SAVE_FOLDER", nullptr);
    SetEnvironmentVariableA("VORNELDA_SAVE_EVENT", nullptr);
    CloseHandle(started);
    EXPECT_EQ(seen[0], 0);
}
