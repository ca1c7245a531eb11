#include "game/engine/Sound.h"
#include "tests/game/engine/EngineTestSupport.h"
#include "core/Report.h"
#include "tests/support/ByteWriter.h"
#include <gtest/gtest.h>
#include <new>

namespace {

// A RIFF WAVE file: a format chunk of 16 bytes and a data chunk that may claim more than it holds.
std::vector<uint8_t> WaveBytes(uint16_t tag, uint32_t samples, uint32_t claimed, bool bData = true, uint32_t fmtSize = 16)
{
    ByteWriter body;
    body.Raw("WAVE", 4).Raw("fmt ", 4).U32(fmtSize);
    ByteWriter fmt;
    fmt.U8((uint8_t)tag).U8((uint8_t)(tag >> 8)).U8(1).U8(0).U32(22050).U32(22050).U8(1).U8(0).U8(8).U8(0);
    body.Raw(fmt.Bytes().data(), std::min<size_t>(fmtSize, fmt.Size()));
    if (bData) {
        body.Raw("data", 4).U32(claimed);
        for (uint32_t i = 0; i < samples; ++i) body.U8((uint8_t)(128 + (i % 16) * 4));
    }
    ByteWriter file;
    file.Raw("RIFF", 4).U32((uint32_t)body.Size()).Append(body.Bytes());
    return file.Bytes();
}

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateReport("Report_Game.txt");
        SetECLog(1, "EC_Game.txt");
        ASSERT_TRUE(SaveBytes("beep.wav", WaveBytes(WAVE_FORMAT_PCM, 2205, 2205)));
        ASSERT_TRUE(DS_Init(CreateTestWindow(), 22050, 8, 1));
    }
    void TearDown() override
    {
        DS_ReleaseSound(&m_Sound);
        DS_UnInit();
        SetECLog(0, "EC_Game.txt");
    }
    std::string DebugLog() const { return ReadFileText("EC_Game.txt"); }

    TestFolder  m_Folder;
    DSSOUNDDATA m_Sound = {};
};

} // namespace

TEST_F(SoundTest, PlaysRoundRobinOnItsDuplicates)
{
    ASSERT_TRUE(DS_CreateSound(&m_Sound, "beep.wav", 3, 0));
    EXPECT_EQ(m_Sound.dwCount, 3u);
    EXPECT_STREQ(m_Sound.szFileName, "beep.wav");
    const DWORD next[] = { 1, 2, 0, 1 };
    for (DWORD expected : next) {
        DS_Play(&m_Sound, 0);
        EXPECT_EQ(m_Sound.dwNext, expected);
    }
    DSBCAPS caps = {};
    caps.dwSize = sizeof(caps);
    ASSERT_EQ(m_Sound.lplpBuffers[2]->GetCaps(&caps), DS_OK);
    EXPECT_EQ(caps.dwBufferBytes, 2205u);
}

TEST_F(SoundTest, VolumeIsClampedAndCanBeRelative)
{
    ASSERT_TRUE(DS_CreateSound(&m_Sound, "beep.wav", 2, -800));
    EXPECT_EQ(DS_GetVolume(&m_Sound, 0), -800);
    EXPECT_EQ(DS_GetVolume(&m_Sound, 1), -800);
    EXPECT_EQ(DS_SetVolume(&m_Sound, 0, -12000, FALSE), -10000);
    EXPECT_EQ(DS_GetVolume(&m_Sound, 0), -10000);
    EXPECT_EQ(DS_SetVolume(&m_Sound, 1, -300, FALSE), -300);
    EXPECT_EQ(DS_SetVolume(&m_Sound, 1, 500, TRUE), 0);
    EXPECT_EQ(DS_SetVolume(&m_Sound, 2, -100, FALSE), 0);   // no such buffer
    EXPECT_EQ(DS_GetVolume(&m_Sound, 5), 0);
}

TEST_F(SoundTest, LoadSoundsTakesTheGivenOrTheTablesVolume)
{
    cVector<DSSOUNDDATA> sounds(3);
    cVector<DSSOUNDENTRY> table(3);
    for (auto& entry : table) strcpy(entry.szFileName, "beep.wav");
    table[0].nBuffers = 1;
    table[1].nBuffers = 2;
    table[1].lVolume = -500;
    strcpy(table[2].szFileName, "absent.wav");
    EXPECT_EQ(DS_LoadSounds(sounds, table, -3000), 1);
    EXPECT_EQ(DS_GetVolume(&sounds[0], 0), -3000);
    EXPECT_EQ(DS_GetVolume(&sounds[1], 1), -3000);
    EXPECT_EQ(sounds[2].dwCount, 0u);
    EXPECT_NE(DebugLog().find("absent.wav読み込み失敗！"), std::string::npos);
    DS_Play(&sounds[2], 0);   // a sound that failed to load stays silent
    EXPECT_EQ(sounds[2].dwNext, 0u);

    cVector<DSSOUNDDATA> more(2);
    EXPECT_EQ(DS_LoadSounds(more, table, 0), 1);
    EXPECT_EQ(DS_GetVolume(&more[0], 0), 0);
    EXPECT_EQ(DS_GetVolume(&more[1], 0), -500);

    // The menu cursor sound: which = 3 with left and up held plays twice.
    WORD input[2] = { 1 | 4, 0 };
    DS_PlayOnKeys(input, 3, 1);
    EXPECT_EQ(more[1].dwNext, 0u);
    DS_PlayOnKeys(input, 1, 1);
    EXPECT_EQ(more[1].dwNext, 1u);
    input[0] = 8;
    DS_PlayOnKeys(input, 1, 1);
    EXPECT_EQ(more[1].dwNext, 1u);
    for (auto& sound : sounds) DS_ReleaseSound(&sound);   // no longer the registered list
    DS_UnInit();   // releases the registered list
    EXPECT_EQ(more[1].lplpBuffers, nullptr);
}

TEST_F(SoundTest, DamagedWaveFilesAreRefused)
{
    const struct {
        const char*          what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        { "not PCM", WaveBytes(3, 100, 100) },
        { "no data chunk", WaveBytes(WAVE_FORMAT_PCM, 0, 0, false) },
        { "format chunk too short", WaveBytes(WAVE_FORMAT_PCM, 100, 100, true, 12) },
        { "empty data", WaveBytes(WAVE_FORMAT_PCM, 0, 0) },
        { "not a RIFF file", std::vector<uint8_t>(64, 'x') },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(SaveBytes("damaged.wav", c.bytes));
        WAVEDATA wave;
        EXPECT_FALSE(ReadWaveFile("damaged.wav", &wave));
        EXPECT_EQ(wave.lpData, nullptr);
        DSSOUNDDATA sound = {};
        EXPECT_FALSE(DS_CreateSound(&sound, "damaged.wav", 1, 0));
        DS_ReleaseSound(&sound);
    }
    EXPECT_NE(DebugLog().find("damaged.wav読み込み失敗！"), std::string::npos);
    // A data chunk that claims more than the file holds gives what the file holds.
    ASSERT_TRUE(SaveBytes("short.wav", WaveBytes(WAVE_FORMAT_PCM, 300, 100000)));
    WAVEDATA wave;
    ASSERT_TRUE(ReadWaveFile("short.wav", &wave));
    EXPECT_EQ(wave.dwSize, 300u);
    EXPECT_EQ(wave.wfx.nSamplesPerSec, 22050u);
    FreeWaveFile(&wave);
}

TEST_F(SoundTest, ASoundFileThatCannotBeReadIsNamedInTheReportLogOnce)
{
    // Two entries name one missing file, one names a damaged file, and an entry without a file
    // is no file to name.
    ASSERT_TRUE(SaveBytes("cracked.wav", std::vector<uint8_t>(64, 'x')));
    cVector<DSSOUNDDATA> sounds(5);
    cVector<DSSOUNDENTRY> table(5);
    const char* const names[] = { "beep.wav", "wave\\lost.wav", "cracked.wav", "wave\\lost.wav", "" };
    for (int i = 0; i < 5; ++i) {
        strcpy(table[i].szFileName, names[i]);
        table[i].nBuffers = 1;
    }
    EXPECT_EQ(DS_LoadSounds(sounds, table, 0), 1);
    // Loading again (another scene's table) names nothing twice.
    cVector<DSSOUNDDATA> again(5);
    EXPECT_EQ(DS_LoadSounds(again, table, 0), 1);
    std::string report = ReadFileText("Report_Game.txt");
    auto count = [&](const std::string& text) {
        int n = 0;
        for (size_t at = report.find(text); at != std::string::npos; at = report.find(text, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("Wave wave\\lost.wav"), 1) << report;
    EXPECT_EQ(count("Wave cracked.wav"), 1) << report;
    EXPECT_EQ(count("beep.wav"), 0) << report;
    EXPECT_EQ(count("Wave  "), 0) << report;
    for (auto& sound : sounds) DS_ReleaseSound(&sound);
    for (auto& sound : again) DS_ReleaseSound(&sound);
    DS_UnInit();
}

TEST_F(SoundTest, WithoutDirectSoundNothingHappens)
{
    DS_UnInit();
    EXPECT_TRUE(DS_CreateSound(&m_Sound, "beep.wav", 2, -100));
    EXPECT_EQ(m_Sound.lplpBuffers, nullptr);
    DS_Play(&m_Sound, 0);
    EXPECT_EQ(DS_SetVolume(&m_Sound, 0, -100, FALSE), 0);
    // Lists handed over without DirectSound are not kept: their owner may free them before
    // DS_UnInit, which once walked them (in a Debug build it ran on for ever). The list lives on
    // a page of its own, given back before DS_UnInit, so that any read of it faults.
    void* lpPage = VirtualAlloc(nullptr, sizeof(cVector<DSSOUNDDATA>), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    ASSERT_NE(lpPage, nullptr);
    auto* sounds = new (lpPage) cVector<DSSOUNDDATA>(1);
    cVector<DSSOUNDENTRY> table(1);
    EXPECT_EQ(DS_LoadSounds(*sounds, table, 0), 1);
    EXPECT_EQ((*sounds)[0].lplpBuffers, nullptr);
    WORD input[2] = { 15, 0 };
    DS_PlayOnKeys(input, 3, 0);
    sounds->~cVector<DSSOUNDDATA>();
    VirtualFree(lpPage, 0, MEM_RELEASE);
    DS_UnInit();
}
