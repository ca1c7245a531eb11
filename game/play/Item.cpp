// Items at run time: their set-up, placement and drawing come with the item rules of the engine;
// until then an item keeps its record and draws nothing.
#include "game/play/Item.h"

void cItem::Setup(int id, const cEdItem& definition, int bCarried)
{
    m_nId = id;
    m_Def = definition;
    m_bCarried = bCarried;
}

void cItem::SetMapPosition(int, int) {}
void cItem::Draw(DDSURFACEDATA*, int) {}
