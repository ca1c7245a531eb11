// The key-state histories of one input device that the flows' key conditions read: ten direction
// states (neutral, the eight directions, any direction) and nine button states (no button,
// buttons 1 to 8), each a shift register of the last 32 runs {state, frames}, run 0 the current.
#pragma once
#include "model/EdFlow.h"
#include <cstdint>

const int KEY_RUN_COUNT       = 32;
const int KEY_DIRECTION_SLOTS = 10;         // KEY_DIR_NEUTRAL .. KEY_ANY_DIR
const int KEY_BUTTON_SLOTS    = KEY_STATE_COUNT - KEY_DIRECTION_SLOTS;

// Direction bits of an input device.
enum { DIR_BIT_LEFT = 1, DIR_BIT_RIGHT = 2, DIR_BIT_UP = 4, DIR_BIT_DOWN = 8 };

struct cKeyRun {
    int32_t nState;                         // 0 or 1
    int32_t nFrames;                        // frames the state has lasted
};

class cKeyHistory {
public:
    // One frame with this state: the current run grows, or a new run is pushed in front.
    void Record(int state);
    void Clear();
    const cKeyRun& Run(int i) const         { return m_Runs[i]; }
    int State() const                       { return m_Runs[0].nState; }

private:
    cKeyRun m_Runs[KEY_RUN_COUNT] = {};
};

class cKeyHistories {
public:
    // Once per play frame, from the device's direction bits and button bits.
    void Record(uint16_t directions, uint16_t buttons);
    void Clear();
    // By key slot (KeyIndex); a slot outside 0 .. 18 reads as the neutral direction.
    const cKeyHistory& Slot(int slot) const;

private:
    cKeyHistory m_History[KEY_STATE_COUNT];
};

// Key conditions over the histories. The conditions of a list are matched from the last (the most
// recent input) back to the first; ease lets an earlier condition have matched up to that many
// frames earlier. bFacingLeft swaps left and right in conditions that read them as front and back.
bool KeyConditionsMatch(const cKeyHistories& input, const cVector<cEdKeyCond>& list, int ease, int bFacingLeft);
// One condition against the current states only, without press times (the jump key).
bool KeyConditionHoldsNow(const cKeyHistories& input, const cEdKeyCond& cond);
// The first direction slot whose current state is pressed; 0 (neutral) when none.
int  FirstPressedDirection(const cKeyHistories& input);
