// The WAVE writer: a PCM header the game's reader accepts and samples scaled and clipped.
#include "tools/samplegen/WaveFile.h"
#include "tests/sample/MediaReaders.h"
#include <gtest/gtest.h>

TEST(WaveFile, WritesMono16BitPcmWithClippedSamples)
{
    WaveInfo info = ReadWave(EncodeWave({ 0.0f, 1.0f, -1.0f, 2.0f, -2.0f, 0.5f }));
    ASSERT_TRUE(info.ok) << info.error;
    EXPECT_EQ(info.formatTag, 1);
    EXPECT_EQ(info.channels, 1);
    EXPECT_EQ(info.sampleRate, SAMPLE_RATE);
    EXPECT_EQ(info.bitsPerSample, 16);
    EXPECT_EQ(info.blockAlign, 2);
    EXPECT_EQ(info.samples, (std::vector<int16_t>{ 0, 32767, -32767, 32767, -32767, 16384 }));
}
