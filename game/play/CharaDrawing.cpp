// Character drawing comes with the character renderers of the engine; until then characters are
// not drawn and their effects never end.
#include "game/play/CharaDrawing.h"

void DrawChara(cChara&, DDSURFACEDATA*) {}
void DrawCharaWithEffect(cChara&, DDSURFACEDATA*) {}
bool AdvanceCharaEffect(cChara&) { return false; }
void DrawHPGauge(cChara&, DDSURFACEDATA*) {}
void DrawSPGauge(cChara&, DDSURFACEDATA*) {}
