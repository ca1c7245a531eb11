// Items at run time: set-up from an item definition, placement on a map cell (an enlarged item
// grows upward from its cell), the two-cell animation and the drawing with the item's mark.
#include "game/play/Item.h"
#include "game/play/SpriteSource.h"
#include "game/play/StagePlay.h"
#include "game/engine/Draw.h"

namespace {
// The built-in animation of every item: its two cells, 15 frames each, over and over.
const cVector<cAnime>& ItemAnimes()
{
    static const cVector<cAnime> s_Animes = { cAnime{ { 0, 15, 0 }, { 1, 15, 0 }, { ANIME_RESTART, 0, 0 } } };
    return s_Animes;
}
} // namespace

void cItem::Setup(int id, const cEdItem& definition, int bCarried)
{
    m_Def = definition;
    if (m_Def.m_nSize == 0) m_Def.m_nSize = 1;
    const cEdStageSettings& stage = *CurrentStage().m_lpStage;
    int w = stage.m_nItemCharaW, h = stage.m_nItemCharaH;
    cGameObject::Setup(id, 0, 0, 0, m_Def.m_nGraphic, &ItemAnimes(), 0, 16 - w / 2, 16 - h / 2, w, h, CELL_SIZE,
                       CELL_SIZE, 0, 1, 0);
    m_bScrollSync = 0;
    m_bCarried = bCarried;
    // A carried item is in play at once and keeps its size until its character drops it.
    if (bCarried) m_bActive = 1;
    else SetScale(SizeFactor(), 1);
}

void cItem::SetupTemporary(const cEdItem& definition)
{
    Setup(-1, definition, 0);
    m_bActive = 1;
}

void cItem::AdjustYForScale(int newFactor, int oldFactor)
{
    if (newFactor == oldFactor) return;
    m_dY -= (newFactor - oldFactor) * (m_nBaseBoxH + m_nBaseBoxOffY);
    ClampY(2);
}

void cItem::SetMapPosition(int cellX, int cellY)
{
    m_dX = (cellX + FIELD_MARGIN_CELLS) * CELL_SIZE + m_nBaseBoxOffX + 0.5;
    m_dY = (cellY + FIELD_MARGIN_CELLS) * CELL_SIZE + m_nBaseBoxOffY;
    int n = SizeFactor();
    m_dX -= (n - 1) * (m_nBaseBoxW / 2);
    ClampX(2);
    AdjustYForScale(n, 1);
    ClampX(2);
    ClampY(2);
}

void cItem::AdvanceFrame()
{
    if (!m_Def.m_bTransparent) m_Anime.Step();
}

void cItem::Draw(DDSURFACEDATA* lpTarget) const
{
    if (m_Def.m_bTransparent) return;
    SpriteSource source = {};
    FillSpriteSource(source, SPRITE_ITEM, m_Def.m_nGraphicKind, m_Def.m_nGraphic, m_Def.m_nFrame, this,
                     m_Anime.GetFrame());
    int n = SizeFactor();
    bool stretch = source.bOwnScale ? n != source.nOwnScale : n > 1;
    if (stretch && source.lpStretch) {
        int scale = source.bOwnScale ? source.nOwnScale : 1;
        DDBlt(lpTarget, m_nScrLeft, m_nScrTop, m_nSpriteW, m_nSpriteH, source.lpStretch, source.nSourceX,
              source.nSourceY, m_nBaseSpriteW * scale, m_nBaseSpriteH * scale, DDBLT_KEYED);
    } else if (source.lpImage) {
        DDBltFast(lpTarget, m_nScrLeft, m_nScrTop, m_nSpriteW, m_nSpriteH, source.lpImage, source.nSourceX,
                  source.nSourceY, DDBLT_KEYED);
    }
    if (m_Def.m_nSymbol != 1) return;
    int m = m_Def.m_nSymbolCell, mx = (m / 15) * 32, my = (m % 15) * 32;
    if (n > 1)
        DDBlt(lpTarget, m_nScrLeft, m_nScrTop, m_nSpriteW, m_nSpriteH, &g_SystemSurfaces[g_WorkSurfaces.nMarkStretch], mx,
              my, m_nBaseSpriteW, m_nBaseSpriteH, DDBLT_KEYED);
    else
        DDBltFast(lpTarget, m_nScrLeft, m_nScrTop, 32, 32, &g_SystemSurfaces[SYSBMP_MARK], mx, my, DDBLT_KEYED);
}
