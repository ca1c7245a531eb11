// cItem: an item on a stage (placed, summoned, carried by a character or made from a block's or
// shot's item) with its own copy of the item definition. It never moves by itself.
#pragma once
#include "game/play/GameObject.h"
#include "game/engine/Surface.h"
#include "model/EdItem.h"

class cItem final : public cGameObject {
public:
    cItem() = default;
    void Setup(int nId, const cEdItem& definition, int bCarried);
    void SetMapPosition(int nCellX, int nCellY);
    void Draw(DDSURFACEDATA* lpDst, int bPaused);

    cEdItem m_cDef;
    int32_t m_bCarried = 0;
};
