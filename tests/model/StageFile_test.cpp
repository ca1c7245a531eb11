/*
 * Tests how stage files are named, saved over, recovered and loaded on a worker thread, with a
 * tiny record in place of a real stage. StageBytes builds the same bytes that cTrailed writes, so
 * a test can plant a file, run a save or a recovery and compare the outcome byte by byte. A file
 * in data\stg4 is paired with a backup in data\work, and the tests check which of the two is left
 * and with what content. In the threaded loads the record's read waits for an event that ProbeProc
 * sets, which ties the end of the read to an answered message.
 */
#include "model/StageFile.h"
#include "core/Path.h"
#include "tests/support/ByteWriter.h"
#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>
#include <atomic>

namespace {

// A record laid out like a stage file: a payload and the trailer; it can be told to fail its
// write or to hold its read until an event is set.
struct cTrailed : cEdData {
    int32_t m_nValue = 0;
    bool    m_bFailWrite = false;
    // Borrowed from ProbeWindow, which creates and closes the event; null makes the read go
    // straight through.
    HANDLE  m_hReadGate = nullptr;

    void RegisterFields(int) override
    {
        ClearFields();
        RegisterInt(&m_nValue);
    }
    bool Read(cDataStream& s) override
    {
        // The limit of 60 seconds keeps a message that is never answered from hanging the test run
        // for good.
        if (m_hReadGate) WaitForSingleObject(m_hReadGate, 60000);
        uint32_t trailer;
        // Only the success of reading the trailer word counts here; its value is not compared.
        return Load(s) && s.ReadU32(trailer);
    }
    bool Write(cDataStream& s) override
    {
        Save(s);
        s.WriteU32(STAGE_TRAILER);
        // The stream already holds the complete record at this point, so a save can learn of the
        // failure from the return value alone.
        return !m_bFailWrite;
    }
};

ByteWriter StageBytes(int version, int32_t value, bool trailer)
{
    ByteWriter w;
    // The version word, a count of one number, the number itself and a count of no strings: 16
    // bytes, or 20 with the trailer.
    w.U32(version).U32(1).S32(value).U32(0);
    if (trailer) w.U32(STAGE_TRAILER);
    return w;
}

class StageFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateReport("Report_Test.txt");
        MakeFolders("data\\stg4");
        MakeFolders("data\\work");
        _putenv("VORNELDA_BOX_ANSWER=yes");
    }
    void TearDown() override { _putenv("VORNELDA_BOX_ANSWER="); }
    TestFolder m_Folder;
};

} // namespace

TEST_F(StageFiles, NamesCarryTheVersionAndStayInTheStageFolder)
{
    // An old version suffix is replaced, not added to, and a name without one receives it.
    EXPECT_EQ(CurrentStagePath("data\\stg4\\a.stg4_500"), "data\\stg4\\a.stg4_616");
    EXPECT_EQ(CurrentStagePath("data\\stg4\\new"), "data\\stg4\\new.stg4_616");
    EXPECT_EQ(StageFolderPath(".\\data\\stg4\\a.stg4_616"), "data\\stg4\\a.stg4_616");
    EXPECT_EQ(StageFolderPath("DATA\\STG4\\b.stg4_616"), "DATA\\STG4\\b.stg4_616");
    // Paths that are absolute, climb out or lie elsewhere give an empty text. The third one begins
    // in the stage folder but leaves it through its two .. steps.
    for (const char* outside : { "data\\a.stg4_616", "..\\data\\stg4\\a", "data\\stg4\\..\\..\\x", "C:\\data\\stg4\\a",
                                 "\\data\\stg4\\a", "", "x" })
        EXPECT_EQ(StageFolderPath(outside), "") << outside;
    // One backup name per source folder; none for a file outside the project.
    EXPECT_EQ(StageBackupPath(".\\data\\stg4\\a.stg4_616"), "data\\work\\a.stg4_616");
    EXPECT_EQ(StageBackupPath("DATA\\STG4\\a.stg4_616"), "data\\work\\a.stg4_616");
    // Files from other folders keep their folder path below data\work, so two files of the same
    // name do not share a backup.
    EXPECT_EQ(StageBackupPath("default\\stg4\\a.stg4_616"), "data\\work\\default\\stg4\\a.stg4_616");
    EXPECT_EQ(StageBackupPath("data\\stg4\\sub\\a.stg4_616"), "data\\work\\data\\stg4\\sub\\a.stg4_616");
    EXPECT_EQ(StageBackupPath("C:\\elsewhere\\a.stg4_616"), "");
    EXPECT_EQ(StageBackupPath("..\\a.stg4_616"), "");
}

// The old file is the backup only while the new one is put in place: once it is, no backup is
// left in data\work\, also where an interrupted save had left one.
TEST_F(StageFiles, AnOverwriteLeavesNoBackupOnceTheNewFileIsInPlace)
{
    ASSERT_TRUE(StageBytes(616, 1, true).SaveTo("data\\stg4\\s.stg4_616"));
    // The leftover backup holds 0, which neither the old file (1) nor the new one (2) contains.
    ASSERT_TRUE(StageBytes(616, 0, true).SaveTo("data\\work\\s.stg4_616"));
    cTrailed stage;
    stage.m_nValue = 2;
    ASSERT_TRUE(SaveStageOverwriting(stage, "data\\stg4\\s.stg4_616"));
    EXPECT_EQ(ReadFileBytes("data\\stg4\\s.stg4_616"), StageBytes(616, 2, true).Bytes());
    EXPECT_FALSE(FileExists("data\\work\\s.stg4_616"));
    stage.m_nValue = 3;
    ASSERT_TRUE(SaveStageOverwriting(stage, "data\\stg4\\s.stg4_616"));
    EXPECT_EQ(ReadFileBytes("data\\stg4\\s.stg4_616"), StageBytes(616, 3, true).Bytes());
    EXPECT_FALSE(FileExists("data\\work\\s.stg4_616"));
    // A first save has nothing to back up.
    ASSERT_TRUE(SaveStageOverwriting(stage, "data\\stg4\\new.stg4_616"));
    EXPECT_TRUE(HasStageTrailer("data\\stg4\\new.stg4_616"));
    EXPECT_FALSE(FileExists("data\\work\\new.stg4_616"));
}

TEST_F(StageFiles, AFailedWriteReportsFailureAndKeepsTheOldFile)
{
    ASSERT_TRUE(StageBytes(616, 1, true).SaveTo("data\\stg4\\s.stg4_616"));
    cTrailed stage;
    stage.m_nValue = 2;
    stage.m_bFailWrite = true;
    EXPECT_FALSE(SaveStageOverwriting(stage, "data\\stg4\\s.stg4_616"));
    EXPECT_FALSE(FileExists("data\\work\\s.stg4_616"));
    EXPECT_EQ(ReadFileBytes("data\\stg4\\s.stg4_616"), StageBytes(616, 1, true).Bytes());
    // The failed save must leave nothing to repair: the old file is whole and no backup remains.
    EXPECT_EQ(RecoverStageFileState("data\\stg4\\s.stg4_616"), StageRecovery::NOT_NEEDED);

    // When not even the backup can be made, nothing is written at all.
    CreateDirectoryA("data\\work\\t.stg4_616", nullptr);
    ASSERT_TRUE(StageBytes(616, 3, true).SaveTo("data\\stg4\\t.stg4_616"));
    // The record's own write would succeed from here on, so the failures below can only come from
    // the backup step. The folder made above occupies the very name the backup file needs.
    stage.m_bFailWrite = false;
    EXPECT_FALSE(SaveStageOverwriting(stage, "data\\stg4\\t.stg4_616"));
    EXPECT_EQ(ReadFileBytes("data\\stg4\\t.stg4_616"), StageBytes(616, 3, true).Bytes());

    // Nor when the backups' folder cannot be made: a file stands where it would be.
    RemoveDirectoryA("data\\work\\t.stg4_616");
    // Windows removes only empty folders, so this also proves that the saves so far left nothing
    // behind in data\work.
    ASSERT_TRUE(RemoveDirectoryA("data\\work"));
    ASSERT_TRUE(WriteFileText("data\\work", "not a folder"));
    EXPECT_FALSE(SaveStageOverwriting(stage, "data\\stg4\\t.stg4_616"));
    EXPECT_EQ(ReadFileBytes("data\\stg4\\t.stg4_616"), StageBytes(616, 3, true).Bytes());
    EXPECT_NE(ReadFileText("Report_Test.txt").find("data\\stg4\\t.stg4_616 : the folder of the backup"), std::string::npos);
}

TEST_F(StageFiles, RecoveryRestoresOnlyFromAWholeBackupInsideTheStageFolder)
{
    struct Case {
        const char* what;
        int version;
        bool hasTarget, targetTrailer, hasBackup, backupTrailer;
        // The path handed to the recovery. The files themselves are made from the version alone,
        // so this spelling can differ from theirs, as in the case that reaches the same stage
        // through data\work\.. and is turned away.
        const char* path;
        StageRecovery expected;
        bool restored;
    } cases[] = {
        { "interrupted save", 200, true, false, true, true, ".\\data\\stg4\\s.stg4_200", StageRecovery::RECOVERED, true },
        { "file lost after the backup", 616, false, false, true, true, "data\\stg4\\s.stg4_616", StageRecovery::RECOVERED, true },
        { "whole file", 616, true, true, true, true, "data\\stg4\\s.stg4_616", StageRecovery::NOT_NEEDED, false },
        { "version before the trailer test", 170, true, false, true, true, "data\\stg4\\s.stg4_170", StageRecovery::NOT_NEEDED, false },
        { "no backup", 616, true, false, false, false, "data\\stg4\\s.stg4_616", StageRecovery::FAILED, false },
        { "broken backup", 616, true, false, true, false, "data\\stg4\\s.stg4_616", StageRecovery::FAILED, false },
        { "outside the stage folder", 616, true, false, true, true, "data\\work\\..\\stg4\\s.stg4_616", StageRecovery::NOT_NEEDED, false },
        { "nothing at all", 616, false, false, false, false, "data\\stg4\\s.stg4_616", StageRecovery::NOT_NEEDED, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string target = std::string("data\\stg4\\s.stg4_") + std::to_string(c.version);
        std::string backup = std::string("data\\work\\s.stg4_") + std::to_string(c.version);
        DeleteFileA(target.c_str());
        DeleteFileA(backup.c_str());
        // The target holds 5 and the backup 4, so the content found at the target afterwards tells
        // whether it was restored.
        ByteWriter broken = StageBytes(c.version, 5, c.targetTrailer);
        ByteWriter saved = StageBytes(c.version, 4, c.backupTrailer);
        if (c.hasTarget) broken.SaveTo(target.c_str());
        if (c.hasBackup) saved.SaveTo(backup.c_str());
        // The report has to start afresh for each case, or the search for the failure text below
        // would find that of an earlier one.
        CreateReport("Report_Test.txt");

        EXPECT_EQ(RecoverStageFileState(c.path), c.expected);
        // This second call works on what the first one left. After a restore the target is whole
        // and the backup gone, so it gives 1; a failed case still fails and gives 0.
        EXPECT_EQ(RecoverStageFile(c.path), c.expected == StageRecovery::FAILED ? 0 : 1);
        std::string report = ReadFileText("Report_Test.txt");
        if (c.restored) {
            EXPECT_EQ(ReadFileBytes(target.c_str()), saved.Bytes());
            EXPECT_FALSE(FileExists(backup.c_str()));
            EXPECT_NE(report.find("MessageBox [ファイルの復旧] 破損ファイル"), std::string::npos);
        } else {
            // Where nothing is restored, the files that were there must keep their bytes, even a
            // broken target beside a broken backup, and a missing target must stay missing.
            EXPECT_EQ(FileExists(target.c_str()) != 0, c.hasTarget);
            if (c.hasTarget) {
                EXPECT_EQ(ReadFileBytes(target.c_str()), broken.Bytes());
            }
            if (c.hasBackup) {
                EXPECT_EQ(ReadFileBytes(backup.c_str()), saved.Bytes());
            }
        }
        EXPECT_EQ(report.find("の復旧に失敗しました") != std::string::npos, c.expected == StageRecovery::FAILED);
    }
}

namespace {

// A window procedure runs on the thread that created the window, so a count of 1 means that the
// loading thread itself handled the message.
std::atomic<int> s_nHandledDuringLoad;
// Shared by the probe and the record through this one variable, so only one ProbeWindow may live
// at a time.
HANDLE s_hReadGate;

// A message sent to the probe is answered by the loading thread's wait, and only then does the
// record's read go on: the load is still running whatever the machine's load.
LRESULT CALLBACK ProbeProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_APP + 2) {
        ++s_nHandledDuringLoad;
        SetEvent(s_hReadGate);
        // The sender checks for 42, which tells this answer from the 0 that default handling would
        // return.
        return 42;
    }
    return DefWindowProcA(hWnd, msg, wParam, lParam);
}

struct ProbeWindow {
    ProbeWindow()
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ProbeProc;
        wc.lpszClassName = "StageLoadProbe";
        RegisterClassA(&wc);
        hWnd = CreateWindowA("StageLoadProbe", "", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr, nullptr, nullptr);
        // Manual reset and initially unset: once set it stays set, so it does not matter whether
        // the message is answered before or after the read begins to wait.
        s_hReadGate = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    }
    // The sender and the loading thread must be done by now, as they use the window and the event.
    ~ProbeWindow()
    {
        DestroyWindow(hWnd);
        CloseHandle(s_hReadGate);
    }
    // A thread that sends the probe a message, answered while the loading thread waits for the read.
    HANDLE SendDuringLoad(std::atomic<bool>& bAnswered)
    {
        // Stored before the thread starts, since the thread reads it. The caller keeps the flag
        // alive until the thread ends, and closes the returned handle.
        m_lpAnswered = &bAnswered;
        return CreateThread(nullptr, 0, [](LPVOID p) -> DWORD {
            ProbeWindow* lpProbe = static_cast<ProbeWindow*>(p);
            DWORD_PTR result = 0;
            if (SendMessageTimeoutA(lpProbe->hWnd, WM_APP + 2, 0, 0, SMTO_NORMAL, 60000, &result) && result == 42)
                *lpProbe->m_lpAnswered = true;
            return 0;
        }, this, 0, nullptr);
    }
    HWND hWnd;
    std::atomic<bool>* m_lpAnswered = nullptr;
};

} // namespace

TEST_F(StageFiles, AThreadedLoadAnswersAndKeepsWhatItMustDeliver)
{
    ASSERT_TRUE(StageBytes(616, 9, true).SaveTo("data\\stg4\\s.stg4_616"));
    ProbeWindow probe;
    // Three messages are queued before the load: one for the window, a key press, and one for the
    // thread without a window. The first and last must still be there afterwards.
    PostMessageA(probe.hWnd, WM_APP + 1, 7, 8);
    PostMessageA(probe.hWnd, WM_KEYDOWN, VK_SPACE, 0);
    PostThreadMessageA(GetCurrentThreadId(), WM_APP + 3, 0, 0);
    s_nHandledDuringLoad = 0;
    std::atomic<bool> answered{false};
    // Started first because the load below occupies this thread until it is over.
    HANDLE sender = probe.SendDuringLoad(answered);

    cTrailed stage;
    stage.m_hReadGate = s_hReadGate;
    cThread worker;
    EXPECT_EQ(LoadRecordThreaded(stage, "data\\stg4\\s.stg4_616", worker), ThreadedLoad::LOADED);
    // The flag is set only after the send has returned on the other thread, which can be later
    // than the end of the load.
    WaitForSingleObject(sender, 60000);
    CloseHandle(sender);
    EXPECT_EQ(stage.m_nValue, 9);
    EXPECT_TRUE(answered);                                    // sent messages were answered during the load
    EXPECT_EQ(s_nHandledDuringLoad, 1);

    MSG msg;
    EXPECT_TRUE(PeekMessageA(&msg, probe.hWnd, WM_APP + 1, WM_APP + 1, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 7u);
    // A window handle of -1 makes PeekMessage return only messages posted to the thread itself.
    EXPECT_TRUE(PeekMessageA(&msg, (HWND)-1, WM_APP + 3, WM_APP + 3, PM_REMOVE));
    EXPECT_FALSE(PeekMessageA(&msg, probe.hWnd, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));   // input is dropped
}

TEST_F(StageFiles, AQuitDuringAThreadedLoadEndsItAndIsPostedAgain)
{
    ASSERT_TRUE(StageBytes(616, 9, true).SaveTo("data\\stg4\\s.stg4_616"));
    ProbeWindow probe;
    std::atomic<bool> answered{false};
    PostQuitMessage(3);
    HANDLE sender = probe.SendDuringLoad(answered);
    cTrailed stage;
    stage.m_hReadGate = s_hReadGate;
    cThread worker;
    EXPECT_EQ(LoadRecordThreaded(stage, "data\\stg4\\s.stg4_616", worker), ThreadedLoad::QUIT);
    // The worker uses the local record and the probe's event, so it must have ended before they go
    // out of scope.
    EXPECT_FALSE(worker.IsRunning());
    WaitForSingleObject(sender, 60000);
    CloseHandle(sender);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    // The exit code has to survive being taken from the queue and posted again.
    EXPECT_EQ(msg.wParam, 3u);

    // The same worker object must be usable after a quit; a missing file is then a plain failure.
    cTrailed other;
    EXPECT_EQ(LoadRecordThreaded(other, "data\\stg4\\missing.stg4_616", worker), ThreadedLoad::FAILED);
}
