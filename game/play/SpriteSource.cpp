// The graphic lookup of characters, items, shots, blocks and exclusive bitmaps: sprite sources,
// 16 x 16 icons, the frame offset and invincibility colour of a character, and the sheet and
// work-surface slots that depend on the renderer.
#include "game/play/SpriteSource.h"
#include "game/play/StagePictures.h"
#include "game/data/GameGlobals.h"
#include "game/engine/Display.h"
#include "game/engine/Draw.h"
#include "model/ProjectGlobals.h"

namespace {

// A number outside the system slots falls back to slot 0, so slot arithmetic from a large graphic
// number still yields a valid pointer.
DDSURFACEDATA* Slot(int n) { return &g_SystemSurfaces[n >= 0 && n < SYSTEM_BITMAP_COUNT ? n : 0]; }
DDSURFACEDATA* Exclusive(int i) { return &g_vExclusiveSurfaces.At(i); }

// Either renderer's object is enough. The holder pointers are tested before their members, so a
// record with neither counts as absent.
bool SurfaceExists(const DDSURFACEDATA& sd)
{
    return (sd.lpDD && sd.lpDD->lpSurface) || (sd.lpDT && (sd.lpDT->lpTexture || sd.lpDT->lpSurface));
}

} // namespace

// These defaults equal what ChooseWorkSurfaces(0) picks without DirectDraw.
cWorkSurfaces g_WorkSurfaces = { 44, 68, 70, 0 };
FlashColor    g_FlashColors[10];

// For types other than SPRITE_CHARA, the shot and bitmap cases leave the opposite pair as the
// caller passed it, as does a character cell found inside its sheet.
void FillSpriteSource(SpriteSource& out, int type, int kind, int n, int b, const cGameObject* o, int c)
{
    out.bOwnScale = 0;
    out.nOwnScale = 1;
    // Reduced to 0 or 1 because it is added to slot numbers; no object counts as 0.
    int facing = o && o->m_nFacing ? 1 : 0;
    switch (kind) {
    case GRAPHIC_KIND_BLOCK:
        out.lpImage = out.lpOpposite = Slot(2);
        out.lpTransform = out.lpOppositeTransform = Slot(3);
        // Graphics run down columns of 15: number 17 is column 1, row 2, at (32, 64).
        out.nSourceX = (n / 15) * 32;
        out.nSourceY = (n % 15) * 32;
        break;
    case GRAPHIC_KIND_CHARA: {
        int k = n / 15;
        out.nSourceY = (n % 15) * 32;
        int s;
        if (type == SPRITE_CHARA) {
            // Each 15 characters share two adjacent slots, one per facing, with the transform
            // forms 18 slots higher. Number 32 with facing 1 gives k = 2, slot 9, opposite slot 8
            // and transform slot 27.
            s = 4 + 2 * k + facing;
            int p = facing ? s - 1 : s + 1;
            out.lpImage = Slot(s);
            out.lpTransform = Slot(s + 18);
            out.lpOpposite = Slot(p);
            out.lpOppositeTransform = Slot(p + 18);
            out.nSourceX = (b + c) * 32;
        } else {
            // Without an object the cell picks the facing: cells from 20 up lie on the second
            // sheet of the pair. Cell 23 with k = 1 is slot 7 at x 96.
            s = b >= 20 ? 5 + 2 * k : 4 + 2 * k;
            out.nSourceX = (b >= 20 ? b - 20 : b) * 32;
            out.lpImage = Slot(s);
            out.lpTransform = Slot(s + 18);
        }
        // A cell outside its sheet shows the first cell of the first sheet.
        if (k > 7 || out.nSourceY >= out.lpImage->nHeight || out.nSourceX >= out.lpImage->nWidth) {
            out.lpImage = out.lpOpposite = Slot(4);
            out.lpTransform = out.lpOppositeTransform = Slot(22);
            out.nSourceX = out.nSourceY = 0;
        }
        break;
    }
    case GRAPHIC_KIND_ITEM:
        out.lpImage = out.lpOpposite = Slot(40);
        out.lpTransform = out.lpOppositeTransform = Slot(41);
        // An item column is 64 wide and holds two cells, of which c picks one for SPRITE_ITEM
        // only: number 16 with c = 1 lies at (96, 32).
        out.nSourceX = (n / 15) * 64 + (type == SPRITE_ITEM ? c * 32 : 0);
        out.nSourceY = (n % 15) * 32;
        break;
    case GRAPHIC_KIND_SHOT:
        out.nSourceX = (n / 30) * 64;
        out.nSourceY = (n % 30) * 32;
        if (type == SPRITE_CHARA) {
            int s = 63 + facing;
            out.lpImage = out.lpTransform = Slot(s);
            out.lpOpposite = out.lpOppositeTransform = Slot(facing ? s - 1 : s + 1);
        } else {
            out.lpImage = out.lpTransform = Slot(63);
        }
        break;
    case GRAPHIC_KIND_BITMAP: {
        // Bitmaps count from 1 and own four surfaces each: the image for facing 0 and 1, then the
        // transform for 0 and 1. Number 2 with facing 1 uses 5 and 7, with 4 and 6 as opposites.
        int base = 4 * (n - 1);
        int cell = b;
        if (type == SPRITE_CHARA) {
            cell = b + c;
            out.lpImage = Exclusive(base + facing);
            out.lpTransform = Exclusive(base + 2 + facing);
            out.lpOpposite = Exclusive(base + 1 - facing);
            out.lpOppositeTransform = Exclusive(base + 3 - facing);
        } else {
            out.lpImage = Exclusive(base);
            out.lpTransform = Exclusive(base + 2);
        }
        const cEdBmpCharaExc& record = g_Database.m_vBmpCharaExc.At(n);
        if (record.m_bHuge && record.m_nHugeSize > 0) {
            out.bOwnScale = 1;
            out.nOwnScale = record.m_nHugeSize;
        }
        record.CellOrigin(cell, out.nSourceX, out.nSourceY);
        break;
    }
    }
    // Runs after the switch because it copies the final pointers, including those of the
    // first-sheet fallback.
    if (lpDDCon && g_WorkSurfaces.bVideoStretch) {
        out.lpStretch = out.lpImage;
        out.lpBackStretch = out.lpOpposite;
    } else {
        out.lpStretch = out.lpTransform;
        out.lpBackStretch = out.lpOppositeTransform;
    }
}

void DrawIcon16(DDSURFACEDATA* lpTarget, int x, int y, int kind, int n, int d)
{
    switch (kind) {
    case GRAPHIC_KIND_BLOCK:
        DDBlt(lpTarget, x, y, 16, 16, Slot(3), (n / 15) * 32, (n % 15) * 32, 32, 32, DDBLT_KEYED);
        break;
    case GRAPHIC_KIND_CHARA:
        DDBlt(lpTarget, x, y, 16, 16, Slot(22 + 2 * (n / 15)), d * 32, (n % 15) * 32, 32, 32, DDBLT_KEYED);
        break;
    case GRAPHIC_KIND_ITEM:
        // Item icons are copied unscaled from a sheet with 16-pixel rows; the other kinds shrink a
        // larger cell.
        DDBltFast(lpTarget, x, y, 16, 16, Slot(42), (n / 15) * 32, (n % 15) * 16, DDBLT_KEYED);
        break;
    case GRAPHIC_KIND_SHOT:
        DDBlt(lpTarget, x, y, 16, 16, Slot(63), (n / 30) * 64, (n % 30) * 32, 32, 32, DDBLT_KEYED);
        break;
    case GRAPHIC_KIND_BITMAP: {
        const cEdBmpCharaExc& record = g_Database.m_vBmpCharaExc.At(n);
        int side = record.CellSide(), sx = 0, sy = 0;
        record.CellOrigin(d, sx, sy);
        // 4 * n - 2 is the transform surface for facing 0, the same one as base + 2 in
        // FillSpriteSource.
        DDBlt(lpTarget, x, y, 16, 16, Exclusive(4 * n - 2), sx, sy, side, side, DDBLT_KEYED);
        break;
    }
    default:
        break;
    }
}

int SelectSheetSlot(int a, int bSecond)
{
    if (!lpDDCon) return a;
    int first = bSecond ? a + 18 : a, other = bSecond ? a : a + 18;
    // The second choice is returned untested, so the slot may still have no surface.
    return SurfaceExists(*Slot(first)) ? first : other;
}

void ChooseWorkSurfaces(int bVideoStretch)
{
    g_WorkSurfaces.bVideoStretch = bVideoStretch;
    bool stretch = lpDDCon && bVideoStretch;
    g_WorkSurfaces.nMarkStretch = stretch ? 43 : 44;
    g_WorkSurfaces.nWorkA = stretch ? 67 : 68;
    // Under DirectDraw without video stretching both work surfaces are slot 68; with it they are
    // 67 and 68.
    g_WorkSurfaces.nWorkB = lpDDCon ? 68 : 70;
}

int cChara::GetFrameOffset(SpriteSource& out) const
{
    const cEdAnimeSet& set = g_Database.m_vAnimeSet.At(m_Def.m_nAnimeSet);
    int offset = m_Def.m_nGraphicOffset;
    // The shifts add up, so a flying, invincible character moves by both.
    if (m_Def.m_nFly) offset += set.m_nFlyShift;
    if (m_Def.m_nBlock) offset += set.m_nBlockShift;
    if (m_Def.m_nInvincible) offset += set.m_nInvincibleShift;
    // The invincible flash: a colour of the flashing table over the character (Direct3D).
    int flash = (int8_t)m_Def.m_nInvincibleEffect;
    // The range 1 to 9 keeps the index inside g_FlashColors. When the flag is 0 the colour fields
    // stay unwritten, so it must be checked before they are read.
    out.bDrawColor = m_Def.m_nInvincible && lpDTCon && g_System.m_bInvincibleEffect && flash > 0 && flash < 10;
    if (out.bDrawColor) {
        out.dwDrawColor = g_FlashColors[flash].dwColor;
        out.dwColorOp = g_FlashColors[flash].nBlend;
    }
    return offset;
}
