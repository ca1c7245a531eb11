// Conditions: file form of every version, the upgrades of older files and the range checks of
// the stored kinds and choices.
#include "model/EdCondition.h"
#include "model/CommandTable.h"
#include "model/FlowChoices.h"

namespace {
// Files before the operands were split stored two 16-bit values that no longer mean anything.
int16_t s_nOldOperands[2];

// A status row that a later version inserted moves the stored rows at and above it up by one.
void ShiftStatus(uint8_t& cStatus, bool bSystem, int nInsertedRow)
{
    if (!bSystem && cStatus >= nInsertedRow) ++cStatus;
}

void CheckChoice(uint8_t& cValue, int nCount)
{
    if (cValue >= nCount) cValue = 0;
}
} // namespace

cEdCondition::cEdCondition()
{
    SetDefault();
}

void cEdCondition::RegisterFields(int nVersion)
{
    ClearFields();
    RegisterChar(&m_cKind);
    RegisterInt(&m_nValue);
    if (nVersion >= VER_COND_OPERANDS) {
        RegisterInt(&m_nRandMin);
        RegisterInt(&m_nRandMax);
        RegisterChar(&m_cSubject);
        RegisterChar(&m_cStatus);
        RegisterChar(&m_cLeftSrc);
        RegisterChar(&m_cLeftScope);
        RegisterShort(&m_sVar);
        RegisterChar(&m_cRightSrc);
        RegisterChar(&m_cRightSubject);
        RegisterChar(&m_cRightStatus);
        RegisterChar(&m_cRightScope);
        RegisterShort(&m_sRightVar);
    } else {
        RegisterShort(&s_nOldOperands[0]);
        RegisterShort(&s_nOldOperands[1]);
    }
    RegisterChar(&m_cCompare);
    if (nVersion >= VER_COND_PERCENT) RegisterChar(&m_bPercent);
    RegisterChar(&m_cAxis);
}

bool cEdCondition::Read(cDataStream& stream)
{
    if (!Load(stream)) return false;
    if (stream.GetVersion() < DATA_VERSION) Upgrade(stream.GetVersion());
    CheckChoices();
    Validate();
    return stream.Good();
}

bool cEdCondition::Write(cDataStream& stream)
{
    Validate();
    return Save(stream);
}

bool cEdCondition::operator==(const cEdCondition& other) const
{
    return IsEqual(const_cast<cEdCondition&>(*this), const_cast<cEdCondition&>(other));
}

// Status and flag rows inserted by later versions, and the kinds renumbered at 160.
void cEdCondition::Upgrade(int nVersion)
{
    if (nVersion < VER_COND_KIND_SHIFT && m_cKind >= COND_FLAG) m_cKind += 2;
    if (nVersion < VER_COND_STATE_ON_BLOCK && m_cKind == COND_STATE && m_cStatus == 2) m_cCompare = m_cCompare ? 0 : 1;
    const int statusInserts[][2] = { { VER_COND_STATUS_DEFENCE, 10 }, { VER_COND_STATUS_ROW5, 5 } };
    for (const auto& insert : statusInserts) {
        if (nVersion >= insert[0] || m_cKind != COND_STATUS) continue;
        if (m_cLeftSrc == COND_SOURCE_STATUS)
            ShiftStatus(m_cStatus, m_cSubject == COND_SUBJECT_SYSTEM, insert[1]);
        if (m_cRightSrc == COND_RIGHT_STATUS)
            ShiftStatus(m_cRightStatus, m_cRightSubject == COND_SUBJECT_SYSTEM, insert[1]);
    }
    if (nVersion < VER_COND_FLAG_ROW6 && m_cKind == COND_FLAG)
        ShiftStatus(m_cStatus, m_cSubject == COND_SUBJECT_SYSTEM, 6);
}

// Kinds and choices outside their tables (a damaged file, or rows renumbered past the end by
// the upgrades) fall back to the first choice; an unknown kind becomes the empty condition.
void cEdCondition::CheckChoices()
{
    if (m_cKind >= COND_KIND_COUNT) {
        Clear();
        return;
    }
    switch (m_cKind) {
    case COND_STATUS:
        CheckChoice(m_cLeftSrc, OperandKindNames.Count());
        CheckChoice(m_cLeftScope, VariableScopeNames.Count());
        CheckChoice(m_cSubject, SubjectSelfTargetSystemNames.Count());
        CheckChoice(m_cStatus, GetStatusRowCount(m_cSubject == COND_SUBJECT_SYSTEM));
        CheckChoice(m_cRightSrc, ValueSourceNames.Count());
        CheckChoice(m_cRightSubject, SubjectSelfTargetSystemNames.Count());
        CheckChoice(m_cRightStatus, GetStatusRowCount(m_cRightSubject == COND_SUBJECT_SYSTEM));
        CheckChoice(m_cRightScope, VariableScopeNames.Count());
        CheckChoice(m_cCompare, CompareNames.Count());
        break;
    case COND_FLAG:
        CheckChoice(m_cSubject, SubjectSelfTargetSystemNames.Count());
        CheckChoice(m_cStatus, GetFlagRowCount(m_cSubject == COND_SUBJECT_SYSTEM));
        CheckChoice(m_cCompare, CompareNames.Count());
        break;
    case COND_STATE:
        CheckChoice(m_cSubject, SubjectSelfTargetNames.Count());
        CheckChoice(m_cStatus, CharaStateNames.Count());
        CheckChoice(m_cCompare, IfNames.Count());
        break;
    case COND_DISTANCE:
        CheckChoice(m_cCompare, DistanceRangeNames.Count());
        CheckChoice(m_cAxis, DistanceAxisNames.Count());
        break;
    default:
        CheckChoice(m_cCompare, CompareNames.Count());
        break;
    }
}
