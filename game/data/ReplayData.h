// Replays: the key input of player 1 during one attempt at a stage, stored as two run-length
// coded streams of 16-bit words (directions and buttons), with the random seed of the attempt.
// A replay file also holds the stage as played and the play data at the attempt's start.
#pragma once
#include "model/EdData.h"
#include <string>

class cReplayData final : public cEdData {
public:
    cReplayData() { Reset(); }
    cReplayData(const cReplayData& other) : cEdData() { *this = other; }
    // Copies the seed and the streams; the playback position starts anew.
    cReplayData& operator=(const cReplayData& other);

    void RegisterFields(int nVersion) override;
    // Refuses streams whose values and runs differ in number, and runs of no frames.
    bool Read(cDataStream& stream) override;
    bool Write(cDataStream& stream) override;
    void Reset();
    void Rewind();
    bool IsEmpty() const                { return m_vDirections.empty(); }

    int32_t           m_nSeed;
    cVector<uint16_t> m_vDirections;
    cVector<uint16_t> m_vButtons;
    cVector<uint32_t> m_vDirectionRuns;     // frames of each direction value
    cVector<uint32_t> m_vButtonRuns;

    // Playback position (not stored): the value of each stream and the frames played of it.
    int      m_nDirectionIndex = 0;
    uint32_t m_nDirectionFrames = 0;
    int      m_nButtonIndex = 0;
    uint32_t m_nButtonFrames = 0;
};

// Records one frame of player 1's two input words.
void RecordReplayFrame(cReplayData& replay, uint16_t directions, uint16_t buttons);
// Gives this frame's two words; 1 when the replay has ended (nothing is given then).
int  PlayReplayFrame(cReplayData& replay, uint16_t& directions, uint16_t& buttons);

// The extension of replay files: "rpl4_" and the data version.
std::string ReplayExtension();
// The proposed file name for saving the replay of a stage (its stage name ends with "."):
// the stage's name with the replay extension and the first free "_ij" (digits 0 to 8) in
// user_data\rpl4\; empty for an empty stage name.
std::string ProposeReplayName(const char* stageName);
