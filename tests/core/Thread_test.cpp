/*
 * Runs cThread against a message loop that ends when asked to quit, a function that never looks at
 * messages, and work that ends by itself. Results come back through atomics, because the worker
 * writes them and the test thread reads them. Whether a thread ended by itself or had to be
 * terminated shows in the report or the debug log.
 */
#include "core/Thread.h"
#include "core/Report.h"
#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>
#include <atomic>

namespace {

// Shared by the tests that run the message loop, so each sets it to 0 before starting its thread.
std::atomic<int> s_nLoopEnded;

unsigned __stdcall MessageLoopThread(void*)
{
    MSG msg;
    // GetMessageA returns 0 for WM_QUIT and -1 for an error, so either one ends the loop.
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {}
    s_nLoopEnded = 1;
    return 0;
}

unsigned __stdcall StubbornThread(void*)
{
    for (;;) Sleep(1);
}

// The argument must point to an atomic that outlives the thread, which writes to it after its
// sleep.
unsigned __stdcall ShortThread(void* lpArg)
{
    Sleep(20);
    *static_cast<std::atomic<int>*>(lpArg) = 7;
    return 0;
}

} // namespace

TEST(Thread, ExitOfANeverStartedThreadDoesNothing)
{
    TestFolder folder;
    // The debug log is on so that a poll by Exit would leave a line; the file missing at the end
    // shows there was none.
    SetECLog(1, "EC_Test.txt");
    cThread thread;
    thread.Exit();
    EXPECT_FALSE(thread.IsRunning());
    SetECLog(0, "EC_Test.txt");
    EXPECT_EQ(GetFileAttributesA("EC_Test.txt"), INVALID_FILE_ATTRIBUTES);
}

TEST(Thread, AMessageLoopEndsOnExit)
{
    TestFolder folder;
    ASSERT_TRUE(CreateReport("Report.txt"));
    s_nLoopEnded = 0;
    cThread thread;
    ASSERT_EQ(thread.Start(MessageLoopThread, nullptr), 1);
    while (!PostThreadMessageA(thread.GetId(), WM_NULL, 0, 0)) Sleep(1);     // its queue exists
    // Posting to a thread fails until it has a message queue, so without the wait above the
    // request to quit could be lost.
    thread.Exit();
    EXPECT_EQ(s_nLoopEnded, 1);
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(ReadFileText("Report.txt").find("terminated"), std::string::npos);   // it ended by itself
}

TEST(Thread, AThreadIgnoringQuitIsTerminatedAfterItsPolls)
{
    TestFolder folder;
    SetECLog(1, "EC_Test.txt");
    {
        cThread thread;
        ASSERT_EQ(thread.Start(StubbornThread, nullptr), 1);
        DWORD start = GetTickCount();
        thread.Exit();
        DWORD took = GetTickCount() - start;
        // The lower bound shows that Exit polls for a while before it terminates the thread.
        EXPECT_GE(took, 150u);
        EXPECT_LT(took, 60000u);                 // it ends: a bound a loaded machine meets
        EXPECT_FALSE(thread.IsRunning());
    }
    SetECLog(0, "EC_Test.txt");
    EXPECT_EQ(ReadFileText("EC_Test.txt"), "Exit A\r\nExit B\r\nExit C\r\nExit D\r\nExit E\r\n");
}

TEST(Thread, AThreadBusyPastTheUsualPollsFinishesWhenGivenMore)
{
    TestFolder folder;
    ASSERT_TRUE(CreateReport("Report.txt"));
    std::atomic<int> result{0};
    cThread thread;
    // A lambda can serve as a thread function only without captures, so the result travels through
    // the argument.
    ASSERT_EQ(thread.Start([](void* lpArg) -> unsigned {
        Sleep(cThread::EXIT_POLLS * 2);          // long work that reads no message meanwhile
        *static_cast<std::atomic<int>*>(lpArg) = 7;
        return 0;
    }, &result), 1);
    // Both the sleep and this allowance are multiples of EXIT_POLLS, so they keep their proportion
    // if the constant changes.
    thread.Exit(cThread::EXIT_POLLS * 100);
    EXPECT_EQ(result, 7);
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(ReadFileText("Report.txt").find("terminated"), std::string::npos);
}

TEST(Thread, JoinWaitsForAThreadThatEndsByItself)
{
    std::atomic<int> result{0};
    cThread thread;
    ASSERT_EQ(thread.Start(ShortThread, &result), 1);
    thread.Join();
    // Seeing 7 proves that Join came back only after the thread had stored its result.
    EXPECT_EQ(result, 7);
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_TRUE(thread.Resume());            // no thread: nothing to resume
}

TEST(Thread, TheDestructorStopsTheThread)
{
    s_nLoopEnded = 0;
    {
        cThread thread;
        thread.Start(MessageLoopThread, nullptr);
        while (!PostThreadMessageA(thread.GetId(), WM_NULL, 0, 0)) Sleep(1);
    }
    EXPECT_EQ(s_nLoopEnded, 1);
}
