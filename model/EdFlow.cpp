// Flows and key conditions: file form, the trigger upgrades of older files and the checks.
#include "model/EdFlow.h"
#include "model/FlowChoices.h"
#include <algorithm>

// Stores, upgrades, checks and compares flows and their key conditions. Plain fields go through
// the registered list with Load and Save, while the nested lists are read and written after them
// in a fixed order that Read and Write must share. Reading a flow then upgrades old trigger
// numbers, replaces invalid choices and validates the nested records, in that order. The reference
// mapping methods pass the work on to the flow's commands.
bool g_bRemoveTestPlayFlows;

cEdKeyCond::cEdKeyCond()
{
    SetDefault();
}

void cEdKeyCond::SetDefault()
{
    Clear();
    // The states are not a registered field, so they are sized here and handled separately in
    // Read, Write and the comparison.
    m_vKeyState.Reset(KEY_STATE_COUNT);
}

void cEdKeyCond::RegisterFields(int nVersion)
{
    // The same fields are registered for each version. Their order is part of the stored form, so
    // moving a line changes how existing files are read.
    ClearFields();
    RegisterChar(&m_bRelDir);
    RegisterShort(&m_nTimeMin);
    RegisterShort(&m_nTimeMax);
    RegisterChar(&m_bTimeAny);
    RegisterChar(&m_nMode);
}

// The game reads the states by key index: the list always has one state per key.
bool cEdKeyCond::Read(cDataStream& stream)
{
    if (!Load(stream) || !ReadByteList(m_vKeyState, stream)) return false;
    // A shorter stored list is extended and a longer one cut before the states are checked one by
    // one.
    m_vKeyState.resize(KEY_STATE_COUNT);
    for (uint8_t& state : m_vKeyState)
        if (!KeyStateNames.IsValid(state)) state = KEY_STATE_ANY;
    if (!KeyCombineNames.IsValid(m_nMode)) m_nMode = 0;
    Validate();
    return stream.Good();
}

bool cEdKeyCond::Write(cDataStream& stream)
{
    Validate();
    Save(stream);
    WriteByteList(m_vKeyState, stream);
    return true;
}

bool cEdKeyCond::operator==(const cEdKeyCond& other) const
{
    return IsEqual(const_cast<cEdKeyCond&>(*this), const_cast<cEdKeyCond&>(other)) &&
           m_vKeyState == other.m_vKeyState;
}

cEdFlow::cEdFlow()
{
    SetDefault();
}

void cEdFlow::SetDefault()
{
    Clear();
    // Within the range 0 .. 10; the other plain fields keep what Clear gives them.
    m_nKeyEase = 3;
}

void cEdFlow::RegisterFields(int nVersion)
{
    ClearFields();
    RegisterChar(&m_nId);
    RegisterChar(&m_nGroup);
    RegisterChar(&m_bTestPlayOnly);
    RegisterChar(&m_nCondMode);
    RegisterChar(&m_bCondLatch);
    RegisterChar(&m_nTrigger);
    RegisterChar(&m_nKeyEase);
    RegisterChar(&m_bHoldRepeat);
}

bool cEdFlow::Read(cDataStream& stream)
{
    if (!Load(stream)) return false;
    if (!ReadList(m_vCondition, stream) || !ReadList(m_vKeyCond, stream) || !ReadList(m_vCommand, stream))
        return false;
    // Runs before CheckChoices, which judges trigger numbers by the current list.
    if (stream.GetVersion() < DATA_VERSION) Upgrade(stream.GetVersion());
    CheckChoices();
    Validate();
    return stream.Good();
}

bool cEdFlow::Write(cDataStream& stream)
{
    Validate();
    Save(stream);
    WriteList(m_vCondition, stream);
    WriteList(m_vKeyCond, stream);
    WriteList(m_vCommand, stream);
    return true;
}

void cEdFlow::Upgrade(int nVersion)
{
    // This shift must precede the one by 2. In a file older than both versions, trigger 9 skips
    // this line and becomes 11 below; in the reverse order it would become 11 and then 12. Trigger
    // 11 goes to 12 and then 14. The cap at 255 stops the byte from wrapping round to a low,
    // valid-looking trigger.
    if (nVersion < VER_FLOW_TRIGGER_11 && m_nTrigger >= 11) m_nTrigger = (uint8_t)std::min(m_nTrigger + 1, 255);
    // Only flows with trigger 0 keep their group from such files. The shifts never turn a trigger
    // into 0 or out of it, so they do not affect this test.
    if (nVersion < VER_FLOW_GROUP && m_nTrigger != 0) m_nGroup = 0;
    if (nVersion < VER_FLOW_TRIGGER_5 && m_nTrigger >= 5) m_nTrigger = (uint8_t)std::min(m_nTrigger + 2, 255);
}

// A trigger beyond the list (the upgrades can push the last ones past it, or a damaged file)
// becomes "none", so the flow runs only when a command starts it.
void cEdFlow::CheckChoices()
{
    if (!FlowIdNames.IsValid(m_nId)) m_nId = 0;
    if (!FlowGroupNames.IsValid(m_nGroup)) m_nGroup = 0;
    if (!CondCombineNames.IsValid(m_nCondMode)) m_nCondMode = 0;
    // The other choices fall back to 0, but 0 is a real trigger row here, so the fallback is
    // FLOW_TRIGGER_NONE.
    if (!FlowTriggerNames.IsValid(m_nTrigger)) m_nTrigger = FLOW_TRIGGER_NONE;
}

void cEdFlow::Validate()
{
    for (cEdCondition& condition : m_vCondition) condition.Validate();
    for (cEdKeyCond& keyCond : m_vKeyCond) keyCond.Validate();
    for (cEdCommand& command : m_vCommand) command.Validate();
}

void cEdFlow::ValidatePaletteRefs()
{
    for (cEdCommand& command : m_vCommand) command.ValidatePaletteRefs();
}

bool cEdFlow::MapPaletteRefs(const cPaletteRefMap& map)
{
    bool changed = false;
    // Uses |= rather than a short-circuiting test, so the commands after the first changed one are
    // mapped as well.
    for (cEdCommand& command : m_vCommand) changed |= command.MapPaletteRefs(map);
    return changed;
}

void cEdFlow::MapDatabaseRefs(const cDatabaseRefMap& map)
{
    for (cEdCommand& command : m_vCommand) command.MapDatabaseRefs(map);
}

bool cEdFlow::operator==(const cEdFlow& other) const
{
    // The casts are needed because IsEqual takes non-const records. The three lists are not
    // registered fields and are compared on their own.
    return IsEqual(const_cast<cEdFlow&>(*this), const_cast<cEdFlow&>(other)) &&
           m_vCondition == other.m_vCondition && m_vKeyCond == other.m_vKeyCond && m_vCommand == other.m_vCommand;
}

void RemoveTestPlayFlows(cVector<cEdFlow>& flows)
{
    // remove_if moves the kept flows forward in order and erase cuts the leftover tail. The global
    // flag is not consulted here; the caller decides when to remove.
    flows.erase(std::remove_if(flows.begin(), flows.end(), [](const cEdFlow& f) { return f.m_bTestPlayOnly != 0; }),
                flows.end());
}
