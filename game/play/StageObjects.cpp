// Message windows, sprite effects, pictures and effect states: their drawing and stepping come
// with their commands; until then they draw nothing and never end. The screen colour record, the
// wait record and the surfaces of pictures and message windows.
#include "game/play/StageObjects.h"

cSurfaceList        g_lPictureSurfaces;
cList<DDBITMAPDATA> g_lPictureEntries;
cSurfaceList        g_lMessageSurfaces;
cList<DDBITMAPDATA> g_lMessageEntries;

cVector<cEffectState> g_vCharaEffectStates, g_vCharaEffectStatesReversed;
cVector<cEffectState> g_vScrEffectStates, g_vScrEffectStatesReversed;

void SetupCharaEffect(cEffectState&, int, int) {}
void SetupScrEffect(cEffectState&, int, int) {}
int cEffectState::Progress(double, double) { return 0; }

void StartCharaEffect(cEffectState& state, int nRecord, int nRunType, int)
{
    const cVector<cEffectState>& table = nRunType == 1 ? g_vCharaEffectStatesReversed : g_vCharaEffectStates;
    if (nRecord <= 0 || nRecord >= table.Count()) state.Reset();
    else state = table[nRecord];
}
bool cEffect::Advance() { return false; }
void cEffect::Draw(DDSURFACEDATA*) {}
bool cPicture::Advance() { return false; }
void cPicture::Draw(DDSURFACEDATA*) {}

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
