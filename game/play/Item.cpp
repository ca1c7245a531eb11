// Items at run time: set-up, placement and drawing come with the stage play engine.
#include "game/play/Item.h"

void cItem::Setup(int, const cEdItem&, int) {}
void cItem::SetMapPosition(int, int) {}
void cItem::Draw(DDSURFACEDATA*, int) {}
