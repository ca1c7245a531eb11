// Message windows, sprite effects, pictures and effect states: their drawing and stepping come
// with the stage play engine.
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
int cMessageWindow::Draw(DDSURFACEDATA*, int) { return 0; }
int cEffect::Draw(DDSURFACEDATA*, int) { return 0; }
int cPicture::Draw(DDSURFACEDATA*, int) { return 0; }
