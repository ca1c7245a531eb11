// Recording of the key-state histories, once per play frame.
#include "game/play/KeyHistory.h"
#include <cstring>

// Turns direction and button bits into run-length histories, newest run at index 0. An unchanged
// state lengthens that run; a change pushes a new one and drops the oldest. Each call records
// every slot, which keeps the histories aligned in time.
void cKeyHistory::Record(int state)
{
    if (state == m_Runs[0].nState) {
        if (m_Runs[0].nFrames < 2147483647) ++m_Runs[0].nFrames;
        return;
    }
    memmove(&m_Runs[1], &m_Runs[0], sizeof(cKeyRun) * (KEY_RUN_COUNT - 1));
    m_Runs[0].nState = state;
    m_Runs[0].nFrames = 1;
}

void cKeyHistory::Clear()
{
    memset(m_Runs, 0, sizeof(m_Runs));
}

void cKeyHistories::Record(uint16_t directions, uint16_t buttons)
{
    // The direction bits that make each direction state, in slot order from neutral.
    static const uint16_t s_DirValue[KEY_DIRECTION_SLOTS - 1] = { 0, 1, 2, 4, 8, 5, 9, 6, 10 };
    // Compares the whole value, so a diagonal is not also its parts: 5 records 1 in slot 5 but 0
    // in slots 1 and 3.
    for (int i = 0; i < KEY_DIRECTION_SLOTS - 1; ++i) m_History[i].Record(directions == s_DirValue[i]);
    m_History[KEY_ANY_DIR].Record((directions & 15) != 0);
    m_History[KEY_ACTION_NEUTRAL].Record(buttons == 0);
    for (int i = 1; i < KEY_BUTTON_SLOTS; ++i) m_History[KEY_ACTION_NEUTRAL + i].Record((buttons & (1 << (i - 1))) != 0);
}

void cKeyHistories::Clear()
{
    for (cKeyHistory& history : m_History) history.Clear();
}

const cKeyHistory& cKeyHistories::Slot(int slot) const
{
    if (slot < 0 || slot >= KEY_STATE_COUNT) slot = 0;
    return m_History[slot];
}
