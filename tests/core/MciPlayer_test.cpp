/*
 * Plays short silent WAVE files through an MCI player and judges the outcome by return values, the
 * current slot, the event log and the state the device itself reports. PlaySoundFile picks the way
 * to play from the extension of the path, and may change that path. The log is switched on before
 * the calls it should record and off again at the end of the test.
 */
#include "core/MciPlayer.h"
#include "core/Report.h"
#include "tests/support/ByteWriter.h"
#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>

namespace {

// A mono 16-bit WAVE file of silence, a tenth of a second unless told.
void SaveWave(const char* path, uint32_t samples = 2205)
{
    ByteWriter w;
    // The RIFF size leaves out its own 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for the
    // data header make 36, plus 2 bytes per sample. The default 2205 samples give 36 + 4410 =
    // 4446.
    w.Raw("RIFF", 4).U32(36 + samples * 2).Raw("WAVE", 4);
    w.Raw("fmt ", 4).U32(16).S16(1).S16(1).U32(22050).U32(44100).S16(2).S16(16);
    w.Raw("data", 4).U32(samples * 2);
    for (uint32_t i = 0; i < samples; ++i) w.S16(0);
    ASSERT_TRUE(w.SaveTo(path));
}

int CountLines(const std::string& text, const std::string& start)
{
    int n = 0;
    for (size_t pos = text.find(start); pos != std::string::npos; pos = text.find(start, pos + 1)) ++n;
    return n;
}

} // namespace

TEST(MciPlayer, PlaysWaveFilesByTheirExactExtension)
{
    // Declared before the player, so it is destroyed after it.
    TestFolder folder;
    SetECLog(1, "EC_Test.txt");
    CreateDirectoryA("wave", nullptr);
    SaveWave("wave\\a.wav");
    SaveWave("wave\\b.WAV");
    SaveWave("wave\\c.Wav");
    cMciPlayer player;
    const char* const elements[] = { "wave\\a.wav", nullptr };
    ASSERT_TRUE(player.Open("waveaudio", elements));
    ASSERT_EQ(player.GetSlotCount(), 1);

    // A writable buffer, not a literal, because PlaySoundFile can rewrite the extension in place.
    char path[MAX_PATH] = "wave\\a.wav";
    ASSERT_TRUE(PlaySoundFile(nullptr, player, 0, path, 0));
    EXPECT_EQ(player.GetCurrentSlot(), 0);
    strcpy(path, "wave\\b.WAV");
    EXPECT_TRUE(PlaySoundFile(nullptr, player, 0, path, 0));     // the playing preview is stopped first
    // Exactly one stop: the first call found nothing playing, the second ended the first preview.
    EXPECT_EQ(CountLines(ReadFileText("EC_Test.txt"), "Stop"), 1);
    // This file exists, so the refusal comes from the mixed-case extension; .wav and .WAV are both
    // accepted.
    strcpy(path, "wave\\c.Wav");
    EXPECT_FALSE(PlaySoundFile(nullptr, player, 0, path, 0));
    strcpy(path, "wave\\noextension");
    EXPECT_FALSE(PlaySoundFile(nullptr, player, 0, path, 0));
    strcpy(path, "wave\\missing.wav");
    EXPECT_FALSE(PlaySoundFile(nullptr, player, 0, path, 0));
    EXPECT_NE(ReadFileText("EC_Test.txt").find("ChangeSound失敗！ wave\\missing.wav"), std::string::npos);
    // A pause leaves no slot current and writes no stop.
    strcpy(path, "wave\\a.wav");
    ASSERT_TRUE(PlaySoundFile(nullptr, player, 0, path, 0));
    int stops = CountLines(ReadFileText("EC_Test.txt"), "Stop");
    player.Stop(1);
    EXPECT_EQ(player.GetCurrentSlot(), -1);
    EXPECT_EQ(CountLines(ReadFileText("EC_Test.txt"), "Stop"), stops);
    player.Close();
    SetECLog(0, "EC_Test.txt");
}

TEST(MciPlayer, MidiPathsAreRewrittenAndAClosedPlayerDoesNothing)
{
    TestFolder folder;
    cMciPlayer player;
    const char* const elements[] = { "none.wav", nullptr };
    player.Open("waveaudio", elements);
    char path[MAX_PATH] = "bgm\\Song.MID";
    PlaySoundFile(nullptr, player, 0, path, 0);                 // no sequencer here: the result may fail
    // Only the extension is lowered, the capital in Song stays, and this holds whether or not
    // playing succeeded.
    EXPECT_STREQ(path, "bgm\\Song.mid");

    player.Close();
    EXPECT_FALSE(player.IsOpen());
    // An open player refuses this extension, but a closed one reports success without looking for
    // the file, and no slot becomes current.
    strcpy(path, "wave\\x.Wav");
    EXPECT_TRUE(PlaySoundFile(nullptr, player, 0, path, 0));
    EXPECT_EQ(player.GetCurrentSlot(), -1);
}

TEST(MciPlayer, StopWithNothingPlayingWritesNothing)
{
    TestFolder folder;
    SetECLog(1, "EC_Test.txt");
    cMciPlayer player;
    player.Stop(0);
    player.Stop(1);
    SetECLog(0, "EC_Test.txt");
    // The attributes are invalid when the file does not exist, so neither call may even have
    // created the log.
    EXPECT_EQ(GetFileAttributesA("EC_Test.txt"), INVALID_FILE_ATTRIBUTES);
}

namespace {

DWORD DeviceStatus(const cMciPlayer& player, DWORD item)
{
    MCI_STATUS_PARMS status = {};
    status.dwItem = item;
    if (mciSendCommandA(player.GetDeviceId(0), MCI_STATUS, MCI_STATUS_ITEM, (DWORD_PTR)&status) != 0) return ~0u;
    return (DWORD)status.dwReturn;
}

} // namespace

// A stopped preview is wound back to its start, so that the next one plays from there; a paused one
// stays where it was.
TEST(MciPlayer, AStoppedPreviewIsWoundBackAndAPausedOneStays)
{
    TestFolder folder;
    CreateDirectoryA("wave", nullptr);
    // 441000 samples at 22050 per second last 20 s; starting at 2 s leaves 18 s of sound.
    SaveWave("wave\\long.wav", 22050 * 20);      // long enough not to end before it is paused
    cMciPlayer player;
    const char* const elements[] = { "wave\\long.wav", nullptr };
    ASSERT_TRUE(player.Open("waveaudio", elements));
    ASSERT_NE(player.GetDeviceId(0), 0u);

    ASSERT_TRUE(player.Play(nullptr, 0, 0, 0, 2000));        // from 2 s, in milliseconds
    EXPECT_GE(DeviceStatus(player, MCI_STATUS_POSITION), 2000u);
    player.Stop(0);
    EXPECT_EQ(DeviceStatus(player, MCI_STATUS_MODE), (DWORD)MCI_MODE_STOP);
    EXPECT_EQ(DeviceStatus(player, MCI_STATUS_POSITION), 0u);

    ASSERT_TRUE(player.Play(nullptr, 0, 0, 0, 2000));
    player.Stop(1);
    EXPECT_EQ(DeviceStatus(player, MCI_STATUS_MODE), (DWORD)MCI_MODE_PAUSE);
    EXPECT_GE(DeviceStatus(player, MCI_STATUS_POSITION), 2000u);
    player.Close();
}
