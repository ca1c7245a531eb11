// The drawing of a stage frame, back to front: background layers, pictures, blocks, characters,
// items and shots by Z layer, the front layers and sight mask, sprite effects, message windows,
// the screen effect, the status window and time, the footer and the screen colour.
#include "game/app/StageScene.h"
#include "game/app/FrameTiming.h"
#include "game/app/GameApp.h"
#include "game/play/StagePictures.h"
#include "game/data/GameGlobals.h"
#include "game/data/MenuText.h"
#include "game/engine/Draw.h"
#include "game/engine/Font.h"
#include "game/play/CharaDrawing.h"
#include "game/play/SpriteSource.h"
#include "model/ProjectGlobals.h"
#include "core/SjisText.h"
#include <algorithm>
#include <bitset>

namespace {

DDSURFACEDATA& Slot(int n) { return g_SystemSurfaces[n]; }

// Non-negative remainder.
int Wrap(int v, int m) { return ((v % m) + m) % m; }

// A set of the screen's rows.
const int SCREEN_ROWS = 480;
typedef std::bitset<SCREEN_ROWS> ScreenRows;

void DrawCentred(int y, const std::string& text)
{
    g_Fonts[FONT_SYSTEM].DrawText(&BackBuffer, 320 - CountChars(text.c_str()) * MENU_CHAR_PIXELS / 2, y, text.c_str());
}

// The values are indexes into g_System.m_StatusItems and into the width and symbol tables of
// DrawStatusWindow, so their order has to match the stored items.
enum StatusItem { STATUS_WORLD_SCORE, STATUS_SCORE, STATUS_HP, STATUS_SP, STATUS_LIVES };

} // namespace

// Draws the graphic and then the mark over it. A block whose graphic yields no image can still
// show its mark.
void DrawBlockCell(const cEdBlock& block, DDSURFACEDATA* lpTarget, int x, int y)
{
    SpriteSource source = {};
    FillSpriteSource(source, SPRITE_PLAIN, block.m_nGraphicKind, block.m_nGraphic, block.m_nFrame, nullptr, 0);
    if (source.lpImage) DDBltFast(lpTarget, x, y, 32, 32, source.lpImage, source.nSourceX, source.nSourceY, DDBLT_KEYED);
    // Mark cells are numbered down the columns, 15 to a column: cell 17 lies in column 1, row 2,
    // so its source is x 32, y 64.
    if (block.m_nSymbol == 1)
        DDBltFast(lpTarget, x, y, 32, 32, &Slot(SYSBMP_MARK), (block.m_nSymbolCell / 15) * 32,
                  (block.m_nSymbolCell % 15) * 32, DDBLT_KEYED);
}

// Builds the whole frame in BackBuffer by painting later things over earlier ones, so the order of
// the calls is the depth order. The sub-states call it first and put their captions and menus on
// top.
void cStageScene::Draw(int bPlaying, int bDrawOnly, int bLive, int nFooter)
{
    // A loss of either sheet rebuilds both, and the flags are cleared so that this happens once
    // for each loss.
    if (Slot(63).bLost || Slot(64).bLost) {
        BuildShotCellSheets();
        Slot(63).bLost = Slot(64).bLost = 0;
    }
    // The switch comes before the first layer, so that the whole scene is in one place when
    // ScreenEffect works on it.
    if (m_cScreenEffect.nNumber) DDSetVirBackBuffer(TRUE);
    ScrollBackgrounds();
    DrawBackgrounds(&BackBuffer, 0);
    // With this setting the pause screen shows only the two background groups and the screen
    // colour. Scrolling has already been stepped above, so the backgrounds keep moving during the
    // pause.
    if (!bPlaying && m_nSubState == STAGE_PAUSE && g_System.m_bHidePlacedOnPause) {
        DrawBackgrounds(&BackBuffer, 1);
        DrawScreenColor(bDrawOnly);
        return;
    }
    DrawPictures(&BackBuffer, 0);
    DrawBlockLayer(&BackBuffer, 0);

    // Without depth there is a single pass that takes everything, whatever its Z. With depth there
    // are eight passes, for Z 0 to 7, and an object with another Z is not drawn. Within a pass the
    // order is player, items, characters, shots.
    bool layered = g_PlayingStage.m_bDepth != 0;
    for (int layer = 0; layer < (layered ? 8 : 1); ++layer) {
        auto onLayer = [&](int z) { return !layered || z == layer; };
        if (PlayerOrNull() && onLayer(Player().m_Def.m_nZ)) DrawPlayer();
        DDBeginBatch(TRUE);
        for (cItem& item : m_lItems) {
            if (!item.m_bActive || item.m_Def.m_bTransparent || !onLayer(item.m_Def.m_nZ)) continue;
            item.UpdateScreenRect();
            item.Draw(&BackBuffer);
        }
        // The items are flushed before the characters are drawn, since the characters are not part
        // of this batch and have to land on top.
        DDFlushBatch();
        for (cComChara& chara : m_lCharas)
            if (onLayer(chara.m_Def.m_nZ)) DrawComChara(chara);
        DDBeginBatch(TRUE);
        for (cShot& shot : m_lShots) {
            if (!onLayer(shot.m_Def.m_nZ)) continue;
            // The rectangle is updated before IsOnScreen is asked, so a shot is judged by its
            // position in this frame.
            shot.UpdateScreenRect();
            if (shot.IsOnScreen()) shot.Draw(&BackBuffer);
        }
        DDFlushBatch();
    }

    DrawBackgrounds(&BackBuffer, 1);
    DrawBlockLayer(&BackBuffer, 1);
    if (cPlayer* lpPlayer = PlayerOrNull()) {
        // A command changed the sight range: the mask follows before it is drawn.
        if (m_bSightChanged && lpPlayer->m_Def.m_nSight) MakeSightMask(&m_cSightMask, &m_cSightCircle);
        // Cleared even when the player has no sight range, in which case there is no mask to make.
        // Without a player the flag stays set until one exists.
        m_bSightChanged = 0;
        DrawSightMask(*lpPlayer, &BackBuffer, &m_cSightMask);
    }
    DrawPictures(&BackBuffer, 1);

    DDBeginBatch(TRUE);
    for (cEffect& effect : m_lEffects) effect.Draw(&BackBuffer);
    DDFlushBatch();
    for (cMessageWindow& window : m_lMessages) window.Draw(&BackBuffer);

    // The effect is applied before the status window, time and footer are drawn, which keeps these
    // out of it. The screen colour comes last and lies over them too.
    ScreenEffect(bDrawOnly);
    DrawStatusWindow(&BackBuffer);
    DrawTime(&BackBuffer, bLive);
    if (nFooter != FOOTER_NONE) {
        // The footer invites the pause key: only where the key is read.
        bool invites = nFooter == FOOTER_SHOWN;
        if (invites && g_bSingleStageTest) DrawCentred(456, g_System.m_strTerms.At(26));
        else if (invites && g_bTestPlay) DrawCentred(456, g_System.m_strTerms.At(25));
        CyclePalette();
    }
    DrawScreenColor(bDrawOnly);
}

// Advances the automatic offsets once per Draw. One correction keeps an offset within the picture
// as long as the speed is smaller than the picture: at width 640, offset 1 and speed 3 give -2,
// which becomes 638. A positive speed lowers the offset, so the picture moves to the right or
// downward.
void cStageScene::ScrollBackgrounds()
{
    const cVector<cEdBgLayer>& layers = g_PlayingStage.m_vBgLayer;
    for (int i = 0; i < layers.Count() && i < BACKGROUND_SLOTS && i < m_vBgOffsetX.Count(); ++i) {
        const DDSURFACEDATA& image = Slot(SYSBMP_BACKGROUND1 + i);
        // A slot without a picture has no size to wrap around.
        if (image.nWidth <= 0 || image.nHeight <= 0) continue;
        if (layers[i].m_bAutoX) {
            double& x = m_vBgOffsetX[i];
            x -= layers[i].m_dSpeedX;
            if (x < 0) x += image.nWidth;
            else if (x >= image.nWidth) x -= image.nWidth;
        }
        if (layers[i].m_bAutoY) {
            double& y = m_vBgOffsetY[i];
            y -= layers[i].m_dSpeedY;
            if (y < 0) y += image.nHeight;
            else if (y >= image.nHeight) y -= image.nHeight;
        }
    }
}

// Draws one group of layers: nKey 0 for those behind the stage, 1 for those in front. A first pass
// from the topmost layer down finds the rows that need no drawing; a second pass from the bottom
// up does the painting.
void cStageScene::DrawBackgrounds(DDSURFACEDATA* lpTarget, int nKey)
{
    const cVector<cEdBgLayer>& layers = g_PlayingStage.m_vBgLayer;
    bool anyVisible = false;
    for (int i = 0; i < layers.Count() && i < BACKGROUND_SLOTS; ++i) anyVisible = anyVisible || layers[i].m_bShow;
    if (nKey == 0 && !anyVisible) {
        DDClear(lpTarget, 16);
        return;
    }
    // Where each picture layer of this group starts in its picture, and the screen rows that a
    // later one covers with a row of wholly opaque pixels (it tiles the whole width): what a
    // layer would draw there never shows, and is left out.
    struct Placed {
        DDSURFACEDATA* lpImage;
        int            x, y;
        ScreenRows     hidden;
    } placed[BACKGROUND_SLOTS] = {};
    ScreenRows covered;
    // Running from the last layer to the first means that covered holds only rows of layers
    // painted later.
    for (int i = std::min(layers.Count(), BACKGROUND_SLOTS) - 1; i >= 0; --i) {
        const cEdBgLayer& layer = layers[i];
        // The second pass uses the same three tests. They have to stay alike, because a layer
        // skipped here keeps a null lpImage. Colour layers are not counted as covering, so the
        // layers below them are painted in full first.
        if (!layer.m_bShow || (layer.m_bFront ? 1 : 0) != nKey || layer.m_bUseColor) continue;
        Placed& p = placed[i];
        p.lpImage = &Slot(SYSBMP_BACKGROUND1 + i);
        int h = p.lpImage->nHeight;
        if (p.lpImage->nWidth <= 0 || h <= 0) continue;         // no picture: nothing to tile
        double offX = i < m_vBgOffsetX.Count() ? m_vBgOffsetX[i] : 0, offY = i < m_vBgOffsetY.Count() ? m_vBgOffsetY[i] : 0;
        // m_dSpeedX has two meanings. With automatic scrolling it is the step per frame, already
        // contained in the offset; otherwise it is the share of the stage's scrolling that the
        // layer follows. At scroll position 1320 and speed 0.5 the picture starts at column 500.
        p.x = layer.m_bAutoX ? (int)(m_ScrollX.m_dPos + offX - 320)
                             : (int)(((int)(m_ScrollX.m_dPos + 0.5) - 320) * layer.m_dSpeedX);
        p.y = layer.m_bAutoY ? (int)(m_ScrollY.m_dPos + offY - 320) : (int)(((int)m_ScrollY.m_dPos - 320) * layer.m_dSpeedY);
        // Copied before this layer adds its own opaque rows, or it would hide itself.
        p.hidden = covered;
        for (int dy = 0; dy < SCREEN_ROWS; ++dy)
            if (DDIsOpaqueRow(p.lpImage, Wrap(p.y + dy, h))) covered.set(dy);
    }
    bool drawn = false;
    for (int i = 0; i < layers.Count() && i < BACKGROUND_SLOTS; ++i) {
        const cEdBgLayer& layer = layers[i];
        if (!layer.m_bShow || (layer.m_bFront ? 1 : 0) != nKey) continue;
        if (layer.m_bUseColor) {
            DDFillRect(lpTarget, 0, 0, 640, 480, (DWORD)layer.m_nColor);
            drawn = true;
            continue;
        }
        const Placed& p = placed[i];
        int w = p.lpImage->nWidth, h = p.lpImage->nHeight;
        if (w <= 0 || h <= 0) continue;
        // The first layer of the back group has nothing below it and can be copied whole. Later
        // layers, and the whole front group, have to let the image below show through the key
        // colour.
        int mode = (nKey == 0 && !drawn) ? DDBLT_OPAQUE : DDBLT_KEYED;
        DDBeginBatch(FALSE);
        // Only the first tile row starts inside the picture. With height 200 and p.y at -50 the
        // source starts at row 150, giving tile rows of 50, 200, 200 and 30 lines.
        int srcY = Wrap(p.y, h);
        for (int dy = 0; dy < SCREEN_ROWS;) {
            int rowH = std::min(h - srcY, SCREEN_ROWS - dy);
            // The rows of this tile row that show, in runs.
            for (int top = dy; top < dy + rowH;) {
                if (p.hidden.test(top)) {
                    ++top;
                    continue;
                }
                // Neighbouring visible rows go out in one blit. If rows 100 to 149 of a 480-line
                // picture are hidden, two runs remain: 0 to 99 and 150 to 479.
                int bottom = top + 1;
                while (bottom < dy + rowH && !p.hidden.test(bottom)) ++bottom;
                int srcX = Wrap(p.x, w);
                for (int dx = 0; dx < 640;) {
                    int tileW = w - srcX;
                    DDBltFast(lpTarget, dx, top, tileW, bottom - top, p.lpImage, srcX, srcY + top - dy, mode);
                    dx += tileW;
                    srcX = 0;
                }
                top = bottom;
            }
            dy += rowH;
            srcY = 0;
        }
        DDFlushBatch();
        drawn = true;
    }
    // Visible layers may all belong to the front group or have no picture. The clear then keeps
    // the last frame from showing through.
    if (nKey == 0 && !drawn) DDClear(lpTarget, 16);
}

// Draws the blocks of one group, behind or in front of the characters. The screen holds 20 by 15
// cells of 32 pixels; one more column and row are walked because scrolling can cut cells at both
// edges.
void cStageScene::DrawBlockLayer(DDSURFACEDATA* lpTarget, int bFront)
{
    int sx = (int)m_ScrollX.m_dPos, sy = (int)m_ScrollY.m_dPos;
    int col0 = sx >> 5, row0 = sy >> 5;
    DDBeginBatch(TRUE);
    DDSetBatchKey(&Slot(SYSBMP_BLOCK));
    for (int r = 0; r < 16; ++r) {
        int row = row0 + r;
        if (row < 0 || row >= m_ScrollY.m_nCells) continue;
        for (int c = 0; c < 21; ++c) {
            int col = col0 + c;
            if (col < 0 || col >= m_ScrollX.m_nPitch) continue;
            // A row begins at a multiple of a power of two: with shift 5, row 2 and column 3 give
            // index 67. The same index serves m_vMap and m_vCellBlocks.
            size_t index = (size_t)col + ((size_t)row << m_ScrollX.m_nShift);
            if (index >= m_vMap.size()) continue;
            cMapCell& cell = m_vMap[index];
            const cEdBlock& block = *m_vCellBlocks[index];
            // The conditions of a cell are checked last, so they are evaluated only for blocks
            // that would be drawn in this group.
            if (!block.m_nGraphic || (block.m_bFront ? 1 : 0) != bFront || block.m_bTransparent ||
                !CheckCellConditions(cell))
                continue;
            // The low five bits of the scroll position shift the grid: at 40 the first column is
            // column 1 and is drawn at x -8.
            DrawBlockCell(block, lpTarget, c * 32 - (sx & 31), r * 32 - (sy & 31));
        }
    }
    DDFlushBatch();
}

void cStageScene::DrawPictures(DDSURFACEDATA* lpTarget, int nKey)
{
    // Draw asks for depths 0 and 1, so a picture with any other depth does not appear.
    for (cPicture& picture : m_lPictures)
        if (picture.m_Spec.nDepth == nKey) picture.Draw(lpTarget);
}

// Works in two passes over the items: the first adds up the widths, the second places the items
// with equal gaps. Items beyond the fixed number of status items are ignored.
void cStageScene::DrawStatusWindow(DDSURFACEDATA* lpTarget)
{
    const cVector<cEdSysStatusItem>& items = g_System.m_StatusItems;
    int widths[SYS_STATUS_ITEM_COUNT] = {};
    int shown = 0, sum = 0;
    for (int i = 0; i < items.Count() && i < SYS_STATUS_ITEM_COUNT; ++i) {
        const cEdSysStatusItem& item = items[i];
        if (!item.m_bShow) continue;
        int w = item.m_bSymbol ? 16 : 16 * CountChars(item.m_strLabel.c_str());
        // A gauge takes 50 pixels whatever its digits; the other items reserve 16 for each
        // configured digit.
        w += (i == STATUS_HP || i == STATUS_SP) ? 50 : 16 * item.m_nDigits;
        widths[i] = w;
        sum += w;
        ++shown;
    }
    if (!shown || !g_PlayingStage.m_bStatusWindow) return;
    // There is a gap before each item and one after the last: three items with a total of 338
    // leave 300 pixels, which makes four gaps of 75.
    int gap = (638 - sum) / (shown + 1);
    DDBltFast(lpTarget, 0, 0, 640, 20, &Slot(SYSBMP_STATUS_WINDOW), 0, 0, DDBLT_OPAQUE);
    DDSURFACEDATA* lpIcons = &Slot(SYSBMP_ACCESSORY);
    Font& font = g_Fonts[FONT_SYSTEM];
    const cPlayer* lpPlayer = PlayerOrNull();
    int x = 0;
    const int y = 3;
    for (int i = 0; i < items.Count() && i < SYS_STATUS_ITEM_COUNT; ++i) {
        const cEdSysStatusItem& item = items[i];
        if (!item.m_bShow) continue;
        x += gap;
        const char* label = item.m_strLabel.c_str();
        int labelWidth = item.m_bSymbol ? 16 : 16 * CountChars(label);
        static const int symbolX[SYS_STATUS_ITEM_COUNT] = { 0, 16, 32, 48, 64 };
        if (item.m_bSymbol) DDBltFast(lpTarget, x, y, 16, 16, lpIcons, symbolX[i], 32, DDBLT_KEYED);
        switch (i) {
        case STATUS_WORLD_SCORE:
        case STATUS_SCORE: {
            int value = i == STATUS_SCORE ? g_PlayData.m_nScore : g_PlayData.m_nTotalScore;
            if (item.m_bSymbol) font.DrawTextF(lpTarget, x + 16, y, "%d", value);
            else font.DrawTextF(lpTarget, x, y, "%s%d", label, value);
            break;
        }
        case STATUS_HP:
        case STATUS_SP: {
            if (!item.m_bSymbol) font.DrawTextF(lpTarget, x, y, "%s", label);
            int gx = x + labelWidth;
            // Without a player both stay 0, which draws an empty gauge and avoids a division by
            // zero below.
            int value = 0, maximum = 0;
            if (lpPlayer) {
                value = i == STATUS_HP ? lpPlayer->m_nHP : lpPlayer->m_nSP;
                maximum = i == STATUS_HP ? lpPlayer->m_Def.m_nHP : lpPlayer->m_Def.m_nSP;
            }
            int sourceX = i == STATUS_HP ? 0 : 64;
            DDBltFast(lpTarget, gx, y, 50, 16, lpIcons, sourceX, 128, DDBLT_KEYED);
            // A value above its maximum still fills the gauge only.
            int fill = maximum > 0 ? std::min(50, std::max(0, (int)((long long)value * 50 / maximum))) : 0;
            // The threshold test only picks the strip in the sheet; the length of the gauge does
            // not depend on it.
            int row = IsGaugeAtOrBelowThreshold(item, value, maximum) ? 160 : 144;
            // The filled part is laid over the empty gauge from the left: 30 of 120 fills 12 of
            // the 50 pixels.
            if (fill) DDBltFast(lpTarget, gx, y, fill, 16, lpIcons, sourceX, row, DDBLT_KEYED);
            if (item.m_bNumber) g_Fonts[FONT_SMALL].DrawTextF(lpTarget, gx, 6, "%d", value);
            break;
        }
        case STATUS_LIVES: {
            // The unlimited marker is recognised first, so its raw value is never printed as a
            // number.
            bool unlimited = g_PlayData.m_nLives == UNLIMITED_LIVES;
            if (item.m_bSymbol) {
                if (unlimited) font.DrawText(lpTarget, x + 16, y, "∞");
                else font.DrawTextF(lpTarget, x + 16, y, "%d", (int)g_PlayData.m_nLives);
            } else if (unlimited) {
                font.DrawTextF(lpTarget, x, y, "%s∞", label);
            } else {
                font.DrawTextF(lpTarget, x, y, "%s%d", label, (int)g_PlayData.m_nLives);
            }
            break;
        }
        }
        // The step uses the reserved width, not the drawn one. A number with more digits than
        // configured runs into the gap without moving the next item.
        x += widths[i];
    }
}

void cStageScene::DrawTime(DDSURFACEDATA* lpTarget, int bSound)
{
    if (m_bNoTimeLimit) return;
    // A negative remaining time is shown as 0; cast directly it would become a huge unsigned
    // number.
    DDDrawNumber(lpTarget, 272, 24, 32, 32, &Slot(SYSBMP_WORD), 0, 160, DDBLT_KEYED,
                 (DWORD)std::max(0, (int)m_nRemainingTime), 3, TRUE);
    // The warning needs a time above 0 and at most the warning time, in a frame where
    // AtSecondStart holds. bSound silences it in frames drawn outside live play, while the number
    // is shown either way.
    if (m_nRemainingTime > 0 && m_nRemainingTime <= g_PlayingStage.m_nWarningTime && AtSecondStart() && bSound) PlaySE(13);
}
