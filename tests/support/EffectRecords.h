// Record 1 of the character or the screen effects made for a test: its kind and parameters p1 to
// p5, the prepared effect states rebuilt from it (the test restores the saved records after).
#pragma once
#include "game/play/StageObjects.h"
#include "core/Vector.h"
#include <vector>

template<class Record>
void SetEffectRecord(cVector<Record>& records, int kind, const std::vector<int>& params)
{
    records.Reset(2);
    records[1].m_nKind = kind;
    for (size_t i = 0; i < params.size(); ++i) records[1].m_nParam[i] = params[i];
    PrepareEffectStates();
}
