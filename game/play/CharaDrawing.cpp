// Character drawing comes with the character renderers of the engine; until then characters are
// not drawn and their effects never end.
#include "game/play/CharaDrawing.h"

void DrawChara(cChara&, DDSURFACEDATA*, int) {}
int  DrawCharaWithEffect(cChara&, DDSURFACEDATA*, int) { return 0; }
int  AdvanceCharaEffect(cChara&, int) { return 0; }
void DrawHPGauge(cChara&, DDSURFACEDATA*) {}
void DrawSPGauge(cChara&, DDSURFACEDATA*) {}
