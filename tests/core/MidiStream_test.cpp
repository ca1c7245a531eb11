#include "core/MidiStream.h"
#include "core/Report.h"
#include "tests/core/SmfBuilder.h"
#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>

namespace {

// A tempo event of 1 microsecond per quarter note: the song plays as fast as it is fed.
const std::vector<uint8_t> FAST_TEMPO = { 0xFF, 0x51, 0x03, 0x00, 0x00, 0x01 };

// Saves a one-track song of notes notes at delta 0 after a fast tempo.
void SaveNotes(const char* path, int notes, bool fast = true)
{
    SmfBuilder smf(0, 96);
    smf.Track();
    if (fast) smf.Ev(0, FAST_TEMPO);
    for (int i = 0; i < notes; ++i) smf.Ev(0, { 0x90, (uint8_t)(i & 0x7F), 64 });
    smf.End(0);
    ASSERT_TRUE(smf.SaveTo(path));
}

// Bounded generously: on a loaded machine the stream's callback thread may wait seconds for its turn.
template<class Fn>
bool WaitFor(Fn condition, DWORD timeoutMs = 60000)
{
    DWORD start = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - start > timeoutMs) return false;
        Sleep(1);
    }
    return true;
}

const DWORD* EventAt(const MIDIHDR& header, size_t offset) { return reinterpret_cast<const DWORD*>(header.lpData + offset); }

bool ThreadHasEnded(DWORD id)
{
    HANDLE h = OpenThread(SYNCHRONIZE, FALSE, id);
    if (!h) return true;
    bool ended = WaitForSingleObject(h, 0) == WAIT_OBJECT_0;
    CloseHandle(h);
    return ended;
}

} // namespace

TEST(MidiStream, WithoutADeviceTheSoftwareClockPlays)
{
    TestFolder folder;
    SaveNotes("song.mid", 3);
    cMidiStream stream("song.mid");
    ASSERT_TRUE(stream.HasImage());
    EXPECT_EQ(stream.IsSoftwareOutput(), midiOutGetNumDevs() == 0);
    EXPECT_EQ(stream.GetState(), MIDI_STOPPED);
    EXPECT_EQ(stream.GetFillCount(), 1);                // the first buffer waits for the start
    stream.Restart(0);
    EXPECT_EQ(stream.GetState(), MIDI_PLAYING);
    ASSERT_TRUE(WaitFor([&] { return stream.GetEndCount() == 1; }));
    EXPECT_EQ(stream.GetState(), MIDI_STOPPED);
    EXPECT_EQ(stream.GetFillCount(), 2);                // rewound: the first buffer is ready again
}

TEST(MidiStream, SkippedMetaEventsPassTheirTimeToTheNextEvent)
{
    TestFolder folder;
    SmfBuilder smf(0, 96);
    smf.Track().Ev(480, { 0xFF, 0x01, 0x03, 'a', 'b', 'c' }).Ev(0, { 0x90, 60, 100 })
               .Ev(7, { 0xF0, 0x03, 0x41, 0x42, 0xF7 }).End(5);
    ASSERT_TRUE(smf.SaveTo("meta.mid"));
    cMidiStream stream("meta.mid");
    const MIDIHDR& h = stream.GetHeader(0);
    ASSERT_EQ(h.dwBytesRecorded, 12u + 12u + 4u + 12u);
    EXPECT_EQ(EventAt(h, 0)[0], 480u);
    EXPECT_EQ(EventAt(h, 0)[2], 0x00643C90u);
    EXPECT_EQ(EventAt(h, 12)[0], 7u);
    EXPECT_EQ(EventAt(h, 12)[2], MEVT_F_LONG | 4u);
    EXPECT_EQ(std::string(h.lpData + 24, 4), "\xF0\x41\x42\xF7");
    EXPECT_EQ(EventAt(h, 28)[0], 5u);
    EXPECT_EQ(EventAt(h, 28)[2], MEVT_F_CALLBACK | MIDI_END_SIGNAL);
}

// A system exclusive message that no stream buffer holds is left out with a line in the report
// log, and its time passes to the next event as a meta event's does.
TEST(MidiStream, AnExclusiveMessageLongerThanABufferIsSkipped)
{
    TestFolder folder;
    ASSERT_TRUE(CreateReport("Report.txt"));
    std::vector<uint8_t> exclusive = { 0xF0, 0x81, 0xBB, 0x40 };     // 24000 bytes follow
    exclusive.resize(exclusive.size() + cMidiStream::BUFFER_SIZE, 0x01);
    exclusive.back() = 0xF7;
    SmfBuilder smf(0, 96);
    smf.Track().Ev(480, exclusive).Ev(3, { 0x90, 60, 100 }).End(0);
    ASSERT_TRUE(smf.SaveTo("long.mid"));
    cMidiStream stream("long.mid");
    const MIDIHDR& h = stream.GetHeader(0);
    ASSERT_EQ(h.dwBytesRecorded, 12u + 12u);
    EXPECT_EQ(EventAt(h, 0)[0], 483u);
    EXPECT_EQ(EventAt(h, 0)[2], 0x00643C90u);
    EXPECT_EQ(EventAt(h, 12)[2], MEVT_F_CALLBACK | MIDI_END_SIGNAL);
    EXPECT_NE(ReadFileText("Report.txt").find("Midi long.mid Out long event skipped"), std::string::npos);
}

// A division in SMPTE frames (frames per second as a negative high byte, ticks per frame) times the
// events by the clock; one with no ticks per frame is read as the usual division. Either plays
// to its end.
TEST(MidiStream, SongsTimedInSmpteFramesPlayToTheirEnd)
{
    TestFolder folder;
    for (int division : { 0xE728, 0xE700 }) {            // 25 frames of 40 ticks: 1 ms a tick; none
        SCOPED_TRACE(division);
        SmfBuilder smf(0, division);
        smf.Track().Ev(10, { 0x90, 60, 100 }).Ev(10, { 0x80, 60, 0 }).End(10);
        ASSERT_TRUE(smf.SaveTo("frames.mid"));
        cMidiStream stream("frames.mid");
        ASSERT_TRUE(stream.HasImage());
        EXPECT_EQ(stream.GetHeader(0).dwBytesRecorded, 3u * 12u);
        stream.Restart(0);
        ASSERT_TRUE(WaitFor([&] { return stream.GetEndCount() == 1; }));
        EXPECT_EQ(stream.GetState(), MIDI_STOPPED);
    }
}

TEST(MidiStream, ALongSongIsRefilledAcrossBuffersAndEndsOnce)
{
    TestFolder folder;
    SaveNotes("long.mid", 7000);                        // 84 kB of events: four buffers
    cMidiStream stream("long.mid");
    const MIDIHDR& first = stream.GetHeader(0);
    ASSERT_EQ(first.dwBytesRecorded, (DWORD)cMidiStream::BUFFER_SIZE);
    EXPECT_EQ(EventAt(first, 0)[2] >> 24, (DWORD)MEVT_TEMPO);
    EXPECT_TRUE(EventAt(first, cMidiStream::BUFFER_SIZE - 12)[2] & MEVT_F_CALLBACK);
    EXPECT_FALSE(EventAt(first, cMidiStream::BUFFER_SIZE - 24)[2] & MEVT_F_CALLBACK);
    stream.Restart(0);
    ASSERT_TRUE(WaitFor([&] { return stream.GetEndCount() == 1; }));
    EXPECT_EQ(stream.GetFillCount(), 4 + 1);            // four buffers, then the first again after the end
    Sleep(50);
    EXPECT_EQ(stream.GetEndCount(), 1);
    EXPECT_EQ(stream.GetState(), MIDI_STOPPED);
}

TEST(MidiStream, ASongFillingExactlyOneBufferEndsInTheNext)
{
    TestFolder folder;
    SaveNotes("exact.mid", 2000, false);                // 2000 x 12 bytes = one full buffer
    cMidiStream stream("exact.mid");
    const MIDIHDR& first = stream.GetHeader(0);
    ASSERT_EQ(first.dwBytesRecorded, (DWORD)cMidiStream::BUFFER_SIZE);
    EXPECT_EQ(EventAt(first, cMidiStream::BUFFER_SIZE - 12)[2], MEVT_F_CALLBACK | 0x00404F90u);
    stream.Restart(0);
    const MIDIHDR& second = stream.GetHeader(1);
    EXPECT_EQ(second.dwBytesRecorded, 12u);
    EXPECT_EQ(EventAt(second, 0)[2], MEVT_F_CALLBACK | MIDI_END_SIGNAL);
    ASSERT_TRUE(WaitFor([&] { return stream.GetEndCount() == 1; }));
}

TEST(MidiStream, ALoopRestartsFromTheFirstEvent)
{
    TestFolder folder;
    SaveNotes("loop.mid", 2500);
    cMidiStream stream("loop.mid");
    stream.Restart(1);
    ASSERT_TRUE(WaitFor([&] { return stream.GetEndCount() >= 3; }));
    EXPECT_TRUE(WaitFor([&] { return stream.GetState() == MIDI_PLAYING; }));
    stream.Stop(0);
    EXPECT_EQ(stream.GetState(), MIDI_STOPPED);
    int ends = stream.GetEndCount();
    Sleep(50);
    EXPECT_EQ(stream.GetEndCount(), ends);
}

TEST(MidiStream, PauseAndResumeKeepThePlace)
{
    TestFolder folder;
    SmfBuilder smf(0, 96);
    smf.Track().Ev(0, { 0xFF, 0x51, 0x03, 0x01, 0x86, 0xA0 })     // 100 ms per quarter
               .Ev(0, { 0x90, 60, 100 }).End(96);
    ASSERT_TRUE(smf.SaveTo("timed.mid"));
    cMidiStream stream("timed.mid");
    DWORD start = GetTickCount();
    stream.Restart(0);
    stream.Stop(1);
    EXPECT_EQ(stream.GetState(), MIDI_PAUSED);
    int fills = stream.GetFillCount();
    Sleep(150);
    EXPECT_EQ(stream.GetEndCount(), 0);                 // nothing plays while paused
    stream.Restart(0);
    EXPECT_EQ(stream.GetState(), MIDI_PLAYING);
    EXPECT_EQ(stream.GetFillCount(), fills);            // no refill on resume
    ASSERT_TRUE(WaitFor([&] { return stream.GetEndCount() == 1; }));
    EXPECT_GE(GetTickCount() - start, 240u);            // the quarter note lasted its 100 ms after the pause
}

TEST(MidiStream, EachStreamEndsItsCallbackThread)
{
    TestFolder folder;
    SaveNotes("song.mid", 3);
    DWORD id;
    {
        cMidiStream stream("song.mid");
        id = stream.GetCallbackThreadId();
        ASSERT_NE(id, 0u);
        EXPECT_FALSE(ThreadHasEnded(id));
        stream.Restart(1);
        Sleep(20);
    }
    EXPECT_TRUE(ThreadHasEnded(id));
}

// A stream deleted while the callback of a finished buffer waits in its thread's queue: the
// callback finds the stream stopped and queues nothing on the reset output, so every buffer is
// unprepared and the output closes without a failure.
TEST(MidiStream, ACallbackQueuedAtTheDeletionQueuesNothing)
{
    TestFolder folder;
    ASSERT_TRUE(CreateReport("Report.txt"));
    SmfBuilder smf(0, 96);
    smf.Track().Ev(0, FAST_TEMPO);
    for (int i = 0; i < 2100; ++i) smf.Ev(0, { 0x90, (uint8_t)(i & 0x7F), 64 });     // past the first buffer
    smf.Ev(0, { 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40 }).Ev(96 * 60, { 0x90, 60, 64 });     // then a minute's wait
    for (int i = 0; i < 2100; ++i) smf.Ev(0, { 0x90, (uint8_t)(i & 0x7F), 64 });     // past the second buffer
    smf.End(0);
    ASSERT_TRUE(smf.SaveTo("held.mid"));
    std::unique_ptr<cMidiStream> stream(new cMidiStream("held.mid"));
    if (!stream->IsSoftwareOutput()) GTEST_SKIP() << "the software clock's order of callbacks is needed";
    HANDLE hCallback = OpenThread(THREAD_SUSPEND_RESUME, FALSE, stream->GetCallbackThreadId());
    ASSERT_NE(hCallback, nullptr);
    ASSERT_NE(SuspendThread(hCallback), (DWORD)-1);     // the deletion's end of the thread resumes it
    CloseHandle(hCallback);
    stream->Restart(0);
    // The first buffer played out: its position callback is queued behind the suspended thread.
    ASSERT_TRUE(WaitFor([&] { return (stream->GetHeader(0).dwFlags & MHDR_DONE) != 0; }));
    stream.reset();
    std::string report = ReadFileText("Report.txt");
    EXPECT_EQ(report.find("Unprepare"), std::string::npos) << report;
    EXPECT_EQ(report.find("Close"), std::string::npos) << report;
}

TEST(MidiPlayer, PlaysOnlyLowerCaseMidFilesAndKeepsOneStream)
{
    TestFolder folder;
    ASSERT_TRUE(CreateReport("Report.txt"));
    SaveNotes("song.mid", 3);
    SaveNotes("other.mid", 3);
    cMidiPlayer player;
    player.SetChannelCount(2);
    EXPECT_EQ(player.Play(0, "song.MID", 1), 0);
    EXPECT_EQ(player.GetStream(0), nullptr);
    EXPECT_EQ(player.Play(0, "missing.mid", 1), 0);
    ASSERT_NE(player.GetStream(0), nullptr);            // the stream without a song stays
    EXPECT_FALSE(player.GetStream(0)->HasImage());
    EXPECT_EQ(player.Play(1, "song.mid", 1), 1);
    EXPECT_EQ(player.GetStream(0), nullptr);            // every other stream went
    ASSERT_NE(player.GetStream(1), nullptr);
    EXPECT_EQ(player.GetStream(1)->GetState(), MIDI_PLAYING);
    player.StopAll(1);
    EXPECT_EQ(player.GetStream(1)->GetState(), MIDI_PAUSED);
    EXPECT_EQ(player.Play(0, "other.mid", 0), 1);
    EXPECT_EQ(player.GetStream(1), nullptr);
    EXPECT_EQ(player.Play(5, "other.mid", 0), 0);
}
