// cEdFlow: one unit of a character's behaviour, a list of commands run when its trigger occurs
// and its conditions and key conditions hold. cEdKeyCond: one test of the player's keys.
#pragma once
#include "model/EdCommand.h"
#include "model/EdCondition.h"
#include "model/EdData.h"

// Keys a key condition tests, by index: directions, direction groups, then the action keys.
enum KeyIndex {
    KEY_DIR_NEUTRAL, KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN, KEY_LEFT_UP, KEY_LEFT_DOWN, KEY_RIGHT_UP,
    KEY_RIGHT_DOWN, KEY_ANY_DIR, KEY_ACTION_NEUTRAL, KEY_Z, KEY_X, KEY_C, KEY_V, KEY_A, KEY_S, KEY_D, KEY_F,
    KEY_STATE_COUNT
};

enum KeyState { KEY_STATE_ANY, KEY_STATE_PRESSED, KEY_STATE_RELEASED };

class cEdKeyCond final : public cEdData {
public:
    cEdKeyCond();

    void RegisterFields(int nVersion) override;
    bool Read(cDataStream& stream) override;
    bool Write(cDataStream& stream) override;
    void SetDefault() override;
    void Validate() {}

    bool operator==(const cEdKeyCond& other) const;
    bool operator!=(const cEdKeyCond& other) const { return !(*this == other); }

    cVector<uint8_t> m_vKeyState;       // KEY_STATE_COUNT states, by KeyIndex
    uint8_t          m_bRelDir;         // → and ← mean forward and backward
    int16_t          m_nTimeMin;        // press time in frames
    int16_t          m_nTimeMax;
    uint8_t          m_bTimeAny;        // no upper press time ("1～∞")
    uint8_t          m_nMode;           // how the keys combine
};

const int FLOW_TRIGGER_NONE = 19;       // started only by the flow operation command

class cEdFlow final : public cEdData {
public:
    cEdFlow();

    void RegisterFields(int nVersion) override;
    bool Read(cDataStream& stream) override;
    bool Write(cDataStream& stream) override;
    void SetDefault() override;

    void Validate();
    void ValidatePaletteRefs();
    // Maps the palette references of the commands (ProjectRefs.h); true when one changed.
    bool MapPaletteRefs(const cPaletteRefMap& map);
    // Maps the database references of the commands (DatabaseRefs.h).
    void MapDatabaseRefs(const cDatabaseRefMap& map);
    // A flow with no conditions, key conditions or commands does nothing.
    bool IsEmpty() const { return m_vCondition.empty() && m_vKeyCond.empty() && m_vCommand.empty(); }

    bool operator==(const cEdFlow& other) const;
    bool operator!=(const cEdFlow& other) const { return !(*this == other); }

    uint8_t               m_nId;            // 0 none, 1 .. 26 "A" .. "Z"
    uint8_t               m_nGroup;         // 0 none, 1 .. 26 "a" .. "z"
    uint8_t               m_bTestPlayOnly;
    cVector<cEdCondition> m_vCondition;
    uint8_t               m_nCondMode;      // conditions: all, or one or more
    uint8_t               m_bCondLatch;     // once satisfied, satisfied from then on
    uint8_t               m_nTrigger;       // row of FlowTriggerNames
    uint8_t               m_nKeyEase;       // 0 .. 10
    uint8_t               m_bHoldRepeat;
    cVector<cEdKeyCond>   m_vKeyCond;
    cVector<cEdCommand>   m_vCommand;

private:
    void Upgrade(int nVersion);
    void CheckChoices();
};

// Set by the game when it is not a test play: reading a character's or a command's flows then
// drops the flows flagged test play only. The editor keeps them.
extern bool g_bRemoveTestPlayFlows;

// Removes every flow flagged test play only, keeping the order of the others.
void RemoveTestPlayFlows(cVector<cEdFlow>& flows);
