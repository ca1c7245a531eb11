// cItem: an item on a stage (placed, summoned, carried by a character or made from a block's or
// a shot's item) with its own copy of the item definition. It never moves by itself.
#pragma once
#include "game/play/GameObject.h"
#include "model/EdItem.h"

struct DDSURFACEDATA;

// 取得タイプ: taken once, taken on every new touch, never taken.
enum ItemTakeType { ITEM_TAKE_ONCE, ITEM_TAKE_ALWAYS, ITEM_TAKE_NEVER };

class cItem final : public cGameObject {
public:
    void Setup(int id, const cEdItem& definition, int bCarried);
    // An item made only to apply its effect (a block's or a shot's item): set up and active.
    void SetupTemporary(const cEdItem& definition);
    // Places the item on a stage cell: centred on it, an enlarged item growing upward from it.
    void SetMapPosition(int cellX, int cellY);
    void AdjustYForScale(int newFactor, int oldFactor) override;
    // A frame of the item's animation (the play step's end of a frame).
    void AdvanceFrame();
    // Draws the item's current cell and its mark.
    void Draw(DDSURFACEDATA* lpTarget) const;
    int  SizeFactor() const                 { return m_Def.m_nSize > 0 ? m_Def.m_nSize : 1; }

    cEdItem m_Def;
    int32_t m_bCarried = 0;
};
