// What is drawn with a character besides its own picture: the hit ranges the stage shows over the
// player, the window of the sight mask around the player, and the blinking icon of the item a
// computer character carries.
#include "game/play/CharaDrawing.h"
#include "game/play/Scroll.h"
#include "game/play/SpriteSource.h"
#include "game/engine/Display.h"
#include "game/engine/Draw.h"
#include "model/ProjectGlobals.h"
#include <algorithm>

void DrawWithHitRanges(cPlayer& player, DDSURFACEDATA* lpTarget)
{
    DrawChara(player, lpTarget);
    // On a 256-colour screen whose colours animate the colour blinks by itself.
    bool animatedColours = g_Display.nBpp == 8 && g_System.m_bColorAnimation;
    for (cHitRangeDisplay& entry : player.m_HitDisplay) {
        if (entry.nMode == 0) continue;
        int x = player.m_nScrLeft + player.m_nBoxOffX + entry.nOffX;
        int y = player.m_nScrTop + player.m_nBoxOffY + entry.nOffY;
        DWORD colour = animatedColours ? entry.nColor : entry.nColor + entry.nBlink / 8;
        if (entry.nMode == 1) DDFillRect(lpTarget, x, y, entry.nW, entry.nH, colour);
        else DDDrawFrame(lpTarget, x, y, entry.nW, entry.nH, 1, colour);
        if (++entry.nBlink >= 32) entry.nBlink = 0;
    }
}

void DrawSightMask(cPlayer& player, DDSURFACEDATA* lpTarget, DDSURFACEDATA* lpMask)
{
    int shape = player.m_Def.m_nSight;
    if (shape == 0 || !lpMask || lpMask->nWidth < SCREEN_WIDTH || lpMask->nHeight < SCREEN_HEIGHT) return;
    int h = lpMask->nWidth / 2 - player.m_nSpriteW / 2 - player.m_nScrLeft;
    int v = lpMask->nHeight / 2 - player.m_nSpriteH / 2 - player.m_nScrTop;
    // The forward shapes (2 and 4) open ahead of the player.
    if (shape == 2 || shape == 4) h += player.FacingSign() * (player.m_nSpriteW / 2 - player.m_nSightRange);
    h = std::max(0, std::min(h, lpMask->nWidth - SCREEN_WIDTH));
    v = std::max(0, std::min(v, lpMask->nHeight - SCREEN_HEIGHT));
    DDBltFast(lpTarget, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, lpMask, h, v, DDBLT_KEYED);
}

void DrawHeldItemIcon(cComChara& chara, DDSURFACEDATA* lpTarget)
{
    if (!chara.HoldsItem()) return;
    const cEdItem& item = chara.GetHeldItem()->m_Def;
    if (!chara.m_bOnScreen || chara.m_Def.m_bTransparent || item.m_bTransparent) return;
    // Shown for 33 of every 96 frames, centred over the character.
    if (++chara.m_nItemIcon < 64) return;
    int itemSide = 32 * std::max<int>(item.m_nSize, 1);
    int left = chara.m_nScrLeft + chara.m_nSpriteW / 2 - itemSide / 4;
    int top = chara.m_nScrTop - itemSide / 2;
    DrawIcon16(lpTarget, left, top, item.m_nGraphicKind, item.m_nGraphic, item.m_nFrame);
    if (chara.m_nItemIcon >= 96) chara.m_nItemIcon = 0;
}
