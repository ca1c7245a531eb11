// Replay streams: recording, playback, their file form and the proposed save name.
#include "game/data/ReplayData.h"
#include "core/Path.h"
#include "model/DataVersion.h"
#include <algorithm>

namespace {

const char* const REPLAY_FOLDER = "user_data\\rpl4\\";

// A stream is whole when it has a run for every value and every run lasts at least a frame.
bool IsWholeStream(const cVector<uint16_t>& values, const cVector<uint32_t>& runs)
{
    if (values.size() != runs.size()) return false;
    for (uint32_t run : runs)
        if (run == 0) return false;
    return true;
}

// Extends the last run while the word repeats, else opens a new one. The frames 0, 0, 0, 4 leave
// values {0, 4} and runs {3, 1}.
void AppendFrame(cVector<uint16_t>& values, cVector<uint32_t>& runs, uint16_t word)
{
    // A run at UINT32_MAX would wrap to 0, a length that Read refuses, so the same word then
    // starts a second run.
    if (!values.empty() && values.back() == word && runs.back() < UINT32_MAX) {
        ++runs.back();
        return;
    }
    values.push_back(word);
    runs.push_back(1);
}

// Gives the word at index and moves on once its run is used up: with runs {3, 1} the third call
// sets frames back to 0 and index to 1. The caller must have checked that index is inside both
// vectors.
uint16_t PlayFrame(const cVector<uint16_t>& values, const cVector<uint32_t>& runs, int& index, uint32_t& frames)
{
    uint16_t word = values[index];
    if (++frames >= runs[index]) {
        frames = 0;
        ++index;
    }
    return word;
}

} // namespace

cReplayData& cReplayData::operator=(const cReplayData& other)
{
    m_nSeed = other.m_nSeed;
    m_vDirections = other.m_vDirections;
    m_vButtons = other.m_vButtons;
    m_vDirectionRuns = other.m_vDirectionRuns;
    m_vButtonRuns = other.m_vButtonRuns;
    Rewind();
    return *this;
}

void cReplayData::RegisterFields(int)
{
    ClearFields();
    RegisterInt(&m_nSeed);
}

void cReplayData::Reset()
{
    Clear();
    // The old streams must go before a new recording, or AppendFrame would go on from the last run
    // of the previous attempt.
    m_vDirections.clear();
    m_vButtons.clear();
    m_vDirectionRuns.clear();
    m_vButtonRuns.clear();
    Rewind();
}

void cReplayData::Rewind()
{
    m_nDirectionIndex = m_nButtonIndex = 0;
    m_nDirectionFrames = m_nButtonFrames = 0;
}

bool cReplayData::Read(cDataStream& stream)
{
    Rewind();
    if (!Load(stream)) return false;
    if (!m_vDirections.Read(stream) || !m_vButtons.Read(stream) || !m_vDirectionRuns.Read(stream) || !m_vButtonRuns.Read(stream))
        return false;
    // PlayFrame uses one index for values and runs, so a stream with unequal counts is marked as
    // damaged even when all its bytes could be read.
    if (!IsWholeStream(m_vDirections, m_vDirectionRuns) || !IsWholeStream(m_vButtons, m_vButtonRuns)) {
        stream.SetDamaged();
        return false;
    }
    return stream.Good();
}

bool cReplayData::Write(cDataStream& stream)
{
    Save(stream);
    m_vDirections.Write(stream);
    m_vButtons.Write(stream);
    m_vDirectionRuns.Write(stream);
    m_vButtonRuns.Write(stream);
    return true;
}

void RecordReplayFrame(cReplayData& replay, uint16_t directions, uint16_t buttons)
{
    AppendFrame(replay.m_vDirections, replay.m_vDirectionRuns, directions);
    AppendFrame(replay.m_vButtons, replay.m_vButtonRuns, buttons);
}

int PlayReplayFrame(cReplayData& replay, uint16_t& directions, uint16_t& buttons)
{
    // Both streams are tested before either advances, so they cannot drift a frame apart; the
    // replay ends with the shorter one.
    if (replay.m_nDirectionIndex >= (int)std::min(replay.m_vDirections.size(), replay.m_vDirectionRuns.size()) ||
        replay.m_nButtonIndex >= (int)std::min(replay.m_vButtons.size(), replay.m_vButtonRuns.size()))
        return 1;
    directions = PlayFrame(replay.m_vDirections, replay.m_vDirectionRuns, replay.m_nDirectionIndex, replay.m_nDirectionFrames);
    buttons = PlayFrame(replay.m_vButtons, replay.m_vButtonRuns, replay.m_nButtonIndex, replay.m_nButtonFrames);
    return 0;
}

std::string ReplayExtension()
{
    return std::string("rpl4_") + DATA_VERSION_TEXT;
}

std::string ProposeReplayName(const char* stageName)
{
    if (!stageName || !stageName[0]) return "";
    std::string name = stageName;
    ChangeExtension(name, ReplayExtension().c_str());
    GetFileNamePart(name);
    std::string base = REPLAY_FOLDER + name, candidate;
    size_t dot = base.rfind('.');
    // sizeof counts the closing null, hence the - 1: the folder takes 15 characters, so the dot
    // must stand at index 15 or later, in the name part.
    if (dot == std::string::npos || dot < sizeof("user_data\\rpl4\\") - 1) return "";
    for (int i = 0; i <= 8; ++i) {
        // Tries 81 names from _00 to _88, the second digit moving fastest: _08 is followed by _10.
        for (int j = 0; j <= 8; ++j) {
            candidate = base.substr(0, dot) + "_" + char('0' + i) + char('0' + j) + base.substr(dot);
            if (!FileExists(candidate.c_str())) {
                GetFileNamePart(candidate);
                return candidate;
            }
        }
    }
    GetFileNamePart(candidate);         // every name is taken: the last one
    return candidate;
}
