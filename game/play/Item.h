// cItem: an item on a stage (placed, summoned, carried by a character or made from a block's or
// a shot's item) with its own copy of the item definition. It never moves by itself.
#pragma once
#include "game/play/GameObject.h"
#include "model/EdItem.h"

struct DDSURFACEDATA;

class cItem final : public cGameObject {
public:
    void Setup(int id, const cEdItem& definition, int bCarried);
    void SetMapPosition(int cellX, int cellY);
    // Draws the item and its mark; paused: the animation stays.
    void Draw(DDSURFACEDATA* lpTarget, int bPaused);

    cEdItem m_Def;
    int32_t m_bCarried = 0;
};
