// Effect states, the screen colour record, the wait record and the surfaces of pictures and
// message windows. Sprite effects and pictures are in StageEffects.cpp.
#include "game/play/StageObjects.h"
#include "game/data/GameDatabase.h"
#include "model/EdCharaEffect.h"
#include "model/ProjectGlobals.h"
#include <algorithm>
#include <cstdlib>

cSurfaceList        g_lPictureSurfaces;
cList<DDBITMAPDATA> g_lPictureEntries;
cSurfaceList        g_lMessageSurfaces;
cList<DDBITMAPDATA> g_lMessageEntries;

cVector<cEffectState> g_vCharaEffectStates, g_vCharaEffectStatesReversed;
cVector<cEffectState> g_vScrEffectStates, g_vScrEffectStatesReversed;

namespace {
// The records the reversed states run: copies of the database's, start and end exchanged, apart
// from the records the editor writes back.
cVector<cEdCharaEffect> s_vCharaEffectsReversed;
cVector<cEdScrEffect>   s_vScrEffectsReversed;

// The record of a state: the database's, or its reversed copy (which the set-up turns round).
template<class Record>
Record& RecordFor(cVector<Record>& records, cVector<Record>& reversed, int n, int bReversed)
{
    return bReversed ? reversed.At(n) : records.At(n);
}

// The step that covers the distance from a to b in p1 tenths of a second (a time of 0 from a file
// counts as 1).
double StepOver(int a, int b, int time)
{
    return std::abs(b - a) / (std::max(1, time) * 6.0);
}

// The state prepared for a record, or the instance of record 0 for one outside the tables.
void StartFrom(cEffectState& state, const cVector<cEffectState>& normal, const cVector<cEffectState>& reversed,
               int nRecord, int nRunType, int bLoop)
{
    const cVector<cEffectState>& table = nRunType == EFFECT_RUN_REVERSED ? reversed : normal;
    state = table.Count() ? table.At(nRecord) : cEffectState();
    state.nNumber = table.Count() ? state.nNumber : 0;
    state.nRunType = nRunType;
    state.bLoop = bLoop;
    state.bReversed = nRunType == EFFECT_RUN_REVERSED;
    state.bFresh = 1;
}

// The next pass of a loop or of the way back: the normal or the reversed instance afresh.
void Restart(cEffectState& state, const cVector<cEffectState>& normal, const cVector<cEffectState>& reversed)
{
    if (state.nRunType == EFFECT_RUN_THERE_AND_BACK) state.bReversed = !state.bReversed;
    int runType = state.nRunType, loop = state.bLoop, isReversed = state.bReversed;
    state = (isReversed ? reversed : normal).At(state.nNumber);
    state.nRunType = runType;
    state.bLoop = loop;
    state.bReversed = isReversed;
}

// At the end of a pass: a loop, or the way back's first pass, starts over (0); else the end (1).
template<class Restarter>
int EndOfPass(cEffectState& state, Restarter restart)
{
    if (state.bLoop || (state.nRunType == EFFECT_RUN_THERE_AND_BACK && !state.bReversed)) {
        restart(state);
        return 0;
    }
    return 1;
}
} // namespace

int cEffectState::Kind() const { return nNumber && lpRecord ? lpRecord->m_nKind : 0; }
int cEffectState::Param(int i) const { return lpRecord && i >= 0 && i < EFFECT_PARAM_COUNT ? lpRecord->m_nParam[i] : 0; }

void SetupCharaEffect(cEffectState& state, int nRecord, int bReversed)
{
    state.Reset();
    state.nNumber = nRecord;
    cEdCharaEffect& record = RecordFor(g_Database.m_vCharaEffect, s_vCharaEffectsReversed, nRecord, bReversed);
    state.lpRecord = &record;
    if (record.m_nKind <= CHARA_EFFECT_NONE || record.m_nKind >= CHARA_EFFECT_COUNT) return;
    int* p = record.m_nParam;
    if (bReversed) std::swap(p[1], p[2]);
    switch (record.m_nKind) {
    case CHARA_EFFECT_BLINK:
    case CHARA_EFFECT_TRANSLUCENT:
        // Runs for its time in tenths of a second.
        state.nStart = 0;
        state.nEnd = p[0];
        state.dStep = 1 / 6.0;
        break;
    default:
        state.nStart = p[1];
        state.nEnd = p[2];
        state.dValue = p[1];
        state.dStep = StepOver(p[1], p[2], p[0]);
        break;
    }
}

void SetupScrEffect(cEffectState& state, int nRecord, int bReversed)
{
    state.Reset();
    state.nNumber = nRecord;
    cEdScrEffect& record = RecordFor(g_Database.m_vScrEffect, s_vScrEffectsReversed, nRecord, bReversed);
    state.lpRecord = &record;
    int* p = record.m_nParam;
    switch (record.m_nKind) {
    case SCR_EFFECT_MOVE:
        // From the start point to the end point, or back.
        if (bReversed) {
            std::swap(p[1], p[3]);
            std::swap(p[2], p[4]);
        }
        state.dStep = 1 / 6.0;
        state.nInt1 = p[1];
        state.nInt2 = p[2];
        break;
    case SCR_EFFECT_SHAKE_H:
    case SCR_EFFECT_SHAKE_V:
    case SCR_EFFECT_BLINK:
        state.dStep = 1 / 6.0;
        break;
    case SCR_EFFECT_SPLIT_H: case SCR_EFFECT_SPLIT_V: case SCR_EFFECT_WAVE_H: case SCR_EFFECT_WAVE_V:
    case SCR_EFFECT_ROTATE:  case SCR_EFFECT_CIRCLE:  case SCR_EFFECT_ZOOM:   case SCR_EFFECT_LENS:
    case SCR_EFFECT_MOSAIC:
        if (bReversed) std::swap(p[1], p[2]);
        state.dValue = p[1];
        state.dStep = StepOver(p[1], p[2], p[0]);
        break;
    default:
        break;
    }
}

void PrepareEffectStates()
{
    s_vCharaEffectsReversed = g_Database.m_vCharaEffect;
    s_vScrEffectsReversed = g_Database.m_vScrEffect;
    BuildCharaEffectTables(g_vCharaEffectStates, g_vCharaEffectStatesReversed);
    BuildScrEffectTables(g_vScrEffectStates, g_vScrEffectStatesReversed);
}

void StartCharaEffect(cEffectState& state, int nRecord, int nRunType, int bLoop)
{
    StartFrom(state, g_vCharaEffectStates, g_vCharaEffectStatesReversed, nRecord, nRunType, bLoop);
}

void StartScrEffect(cEffectState& state, int nRecord, int nRunType, int bLoop)
{
    StartFrom(state, g_vScrEffectStates, g_vScrEffectStatesReversed, nRecord, nRunType, bLoop);
}

int cEffectState::Step()
{
    if (nEnd < nStart) {
        dValue -= dStep;
        if (dValue >= nEnd) return 0;
    } else {
        dValue += dStep;
        if (dValue <= nEnd) return 0;
    }
    return EndOfPass(*this, [](cEffectState& s) { Restart(s, g_vCharaEffectStates, g_vCharaEffectStatesReversed); });
}

// Unlike a character effect's, the end is judged on the value truncated toward zero.
int cEffectState::Progress(double dFrom, double dTo)
{
    if (dTo < dFrom) {
        dValue -= dStep;
        if ((int)dValue >= dTo) return 0;
    } else {
        dValue += dStep;
        if (dTo >= (int)dValue) return 0;
    }
    return EndOfPass(*this, [](cEffectState& s) { Restart(s, g_vScrEffectStates, g_vScrEffectStatesReversed); });
}

void cScreenColor::Set(const int* p)
{
    if (p[4] && !bActive) return;
    cPrevRed = cRed;
    cPrevGreen = cGreen;
    cPrevBlue = cBlue;
    nPrevStrength = nStrength;
    nPrevOpacity = nOpacity;
    cRed = (BYTE)p[0];
    cGreen = (BYTE)p[1];
    cBlue = (BYTE)p[2];
    nStrength = p[3];
    bReturn = p[4];
    nDuration = p[5] * 6;
    bFlash = p[6];
    nRepeats = p[7];
    bActive = 1;
    nFrame = nRepeat = 0;
    if (!bReturn) {
        nOpacity = 0;
    } else {
        cRed = cPrevRed;
        cGreen = cPrevGreen;
        cBlue = cPrevBlue;
        nStrength = nPrevStrength;
        nOpacity = nPrevOpacity;
    }
}

void cPauseWait::Set(int kind, int keyWait, int frames, int noDelay)
{
    nKind = kind;
    bKeyWait = keyWait;
    nFrames = frames;
    nCountdown = keyWait && kind == WAIT_MESSAGE && !noDelay ? 10 : 0;
}

void ReleasePictureSurfaces()
{
    DDReleaseSurfaceList(g_lPictureSurfaces);
    g_lPictureSurfaces.clear();
    g_lPictureEntries.clear();
}

void ReleaseMessageSurfaces()
{
    DDReleaseSurfaceList(g_lMessageSurfaces);
    g_lMessageSurfaces.clear();
    g_lMessageEntries.clear();
}
