// cEdCondition: one test that gates the appearance of an entry or the start of a flow. Owners
// keep an ordered list of them with a combine mode and a latch.
#pragma once
#include "model/EdData.h"

enum CondKind {
    COND_NONE, COND_COMMON_VAR, COND_STAGE_VAR, COND_CHARA_VAR, COND_STATUS, COND_FLAG, COND_STATE,
    COND_DISTANCE,
    COND_KIND_COUNT
};

const int COND_SUBJECT_SYSTEM = 2;          // subject of kinds 4 and 5 meaning the system
const int COND_SOURCE_STATUS  = 0;          // left source: a status of a subject
const int COND_RIGHT_STATUS   = 2;          // right source: a status of a subject

class cEdCondition final : public cEdData {
public:
    cEdCondition();

    void RegisterFields(int nVersion) override;
    bool Read(cDataStream& stream) override;
    bool Write(cDataStream& stream) override;

    // Owners call it from their own checks; a condition has nothing to fix.
    void Validate() {}

    bool operator==(const cEdCondition& other) const;
    bool operator!=(const cEdCondition& other) const { return !(*this == other); }

    uint8_t  m_cKind;
    int32_t  m_nValue;          // compared constant; kind 7: distance in half blocks
    int32_t  m_nRandMin;        // kind 4, right source 1: range low
    int32_t  m_nRandMax;        // kind 4, right source 1: range high
    uint8_t  m_cSubject;        // kinds 4 to 6: 0, 1 a character, 2 the system
    uint8_t  m_cStatus;         // kinds 4 to 6: status, flag or state row
    uint8_t  m_cLeftSrc;        // kind 4: 0 a status, 1 a variable
    uint8_t  m_cLeftScope;      // kind 4, left variable: 0 common, 1 stage
    int16_t  m_sVar;            // variable number, character variable number or flag value
    uint8_t  m_cRightSrc;       // kind 4: 0 constant, 1 range, 2 status, 3 variable
    uint8_t  m_cRightSubject;
    uint8_t  m_cRightStatus;
    uint8_t  m_cRightScope;
    int16_t  m_sRightVar;
    uint8_t  m_cCompare;        // comparison, なら/でないなら or 以内/外 by kind
    uint8_t  m_bPercent;        // kind 4: right-hand value in percent
    uint8_t  m_cAxis;           // kind 7: how the distance is measured

private:
    void Upgrade(int nVersion);
    void CheckChoices();
};
