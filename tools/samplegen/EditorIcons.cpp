// The editor's toolbar pictures (e_bmp\): rows of 16x15 button images on the button face
// grey, which the toolbar treats as transparent.
#include "tools/samplegen/Sheets.h"
#include "tools/samplegen/Icons.h"
#include "tools/samplegen/PixelArt.h"
#include <cmath>

namespace {

// The pencil lies from its point at the lower left to its rubber at the upper right. The three
// polygons share corners, such as (11, 3) and (13, 5) between shaft and rubber, so a moved corner
// must be moved in both.
void Pencil(cIndexedImage& im, int x, int y)
{
    im.FillPolygon({ { x + 3.0, y + 11.0 }, { x + 11.0, y + 3.0 }, { x + 13.0, y + 5.0 }, { x + 5.0, y + 13.0 } }, Shade(RAMP_GOLD, 11));
    im.FillPolygon({ { x + 11.0, y + 3.0 }, { x + 12.0, y + 2.0 }, { x + 14.0, y + 4.0 }, { x + 13.0, y + 5.0 } }, Shade(RAMP_PINK, 10));
    im.FillPolygon({ { x + 3.0, y + 11.0 }, { x + 5.0, y + 13.0 }, { x + 2.0, y + 14.0 } }, Shade(RAMP_SKIN, 12));
    im.Set(x + 2, y + 13, COL_OUTLINE);
}

// The right button is the red one, marking the tools that belong to the right mouse button. The
// dark lines come last because they run over the body and the button.
void Mouse(cIndexedImage& im, int x, int y)
{
    im.FillRect(x + 4, y + 2, 8, 11, Shade(RAMP_GRAY, 14));
    im.FillRect(x + 8, y + 2, 4, 5, Shade(RAMP_RED, 9));
    im.FillRect(x + 8, y + 2, 1, 5, COL_OUTLINE);
    im.FillRect(x + 4, y + 7, 8, 1, COL_OUTLINE);
}

// Paints one button with its top left corner at (x, y). Each case draws bare shapes; the clip
// before the switch and the outline after it are common to all. A number without a case leaves the
// button empty.
void DrawToolIcon(cIndexedImage& im, int icon, int x, int y)
{
    // The clip matters for the icons taken from DrawIcon, which start one row above the button:
    // whatever falls on that row is cut off instead of landing outside. It also trims the shifted
    // pencil of TOOL_RIGHT_EDIT.
    im.SetClip(x, y, 16, 15);
    switch (icon) {
    case TOOL_BLOCK_PALETTE:
        BevelBox(im, x + 1, y + 1, 14, 13, RAMP_BROWN, 8);
        im.FillRect(x + 1, y + 5, 14, 1, Shade(RAMP_BROWN, 4));
        im.FillRect(x + 1, y + 9, 14, 1, Shade(RAMP_BROWN, 4));
        // The upright joints are staggered as in a brick wall: at 7 in the top and bottom courses,
        // at 4 and 11 in the middle one.
        im.FillRect(x + 7, y + 1, 1, 4, Shade(RAMP_BROWN, 4));
        im.FillRect(x + 4, y + 6, 1, 3, Shade(RAMP_BROWN, 4));
        im.FillRect(x + 11, y + 6, 1, 3, Shade(RAMP_BROWN, 4));
        im.FillRect(x + 7, y + 10, 1, 4, Shade(RAMP_BROWN, 4));
        break;
    case TOOL_CHARA_PALETTE: DrawIcon(im, ICON_HERO, x, y - 1); break;
    case TOOL_ITEM_PALETTE:  DrawIcon(im, ICON_COIN, x, y - 1); break;
    case TOOL_TEST_PLAY:
        im.FillPolygon({ { x + 4.0, y + 2.0 }, { x + 13.0, y + 7.5 }, { x + 4.0, y + 13.0 } }, Shade(RAMP_GREEN, 9));
        break;
    case TOOL_TEST_GAME:
        im.FillPolygon({ { x + 1.0, y + 2.0 }, { x + 8.0, y + 7.5 }, { x + 1.0, y + 13.0 } }, Shade(RAMP_GREEN, 9));
        // The second arrow starts at x + 8, where the tip of the first one ends, and its darker
        // shade keeps the two apart.
        im.FillPolygon({ { x + 8.0, y + 2.0 }, { x + 15.0, y + 7.5 }, { x + 8.0, y + 13.0 } }, Shade(RAMP_GREEN, 7));
        break;
    case TOOL_CHIP_PALETTE:
        // The four tiles fill 14 by 13 pixels, which leaves a one pixel margin for the outline. As
        // 13 is odd, the upper row is 6 high and the lower one 7.
        im.FillRect(x + 1, y + 1, 7, 6, Shade(RAMP_GREEN, 9));
        im.FillRect(x + 8, y + 1, 7, 6, Shade(RAMP_SKY, 9));
        im.FillRect(x + 1, y + 7, 7, 7, Shade(RAMP_GOLD, 10));
        im.FillRect(x + 8, y + 7, 7, 7, Shade(RAMP_BROWN, 7));
        break;
    case TOOL_EVENT_PALETTE: DrawIcon(im, ICON_FLAG, x, y - 1); break;
    case TOOL_PEN:           Pencil(im, x, y); break;
    case TOOL_LINE:
        im.Line(x + 2, y + 12, x + 13, y + 2, COL_OUTLINE);
        im.FillRect(x + 1, y + 11, 3, 3, Shade(RAMP_RED, 9));
        im.FillRect(x + 12, y + 1, 3, 3, Shade(RAMP_RED, 9));
        break;
    case TOOL_RECT:
        im.FrameRect(x + 2, y + 2, 12, 11, COL_OUTLINE);
        im.FrameRect(x + 3, y + 3, 10, 9, Shade(RAMP_BLUE, 10));
        break;
    case TOOL_FILL:
        im.FillPolygon({ { x + 2.0, y + 7.0 }, { x + 8.0, y + 2.0 }, { x + 13.0, y + 7.0 }, { x + 8.0, y + 12.0 } }, Shade(RAMP_GRAY, 12));
        // The lower half of the tilted bucket is painted over in blue as its content, so it must
        // follow the grey shape. The small bar to the right is the paint running out.
        im.FillPolygon({ { x + 2.0, y + 7.0 }, { x + 13.0, y + 7.0 }, { x + 8.0, y + 12.0 } }, Shade(RAMP_BLUE, 9));
        im.FillRect(x + 13, y + 8, 2, 4, Shade(RAMP_BLUE, 9));
        break;
    case TOOL_PARAMS:        // a sheet with lines
        im.FillRect(x + 3, y + 1, 10, 13, Shade(RAMP_GRAY, 15));
        for (int k = 0; k < 4; ++k) im.FillRect(x + 5, y + 4 + k * 2, 6, 1, Shade(RAMP_BLUE, 8));
        im.FillRect(x + 11, y + 10, 3, 3, Shade(RAMP_RED, 9));
        break;
    case TOOL_RIGHT_EDIT:    Mouse(im, x, y); Pencil(im, x + 2, y + 1); break;
    case TOOL_RIGHT_MENU:
        // Moved 2 pixels to the left, the mouse ends at x + 9 and leaves room for the menu lines
        // from x + 11.
        Mouse(im, x - 2, y);
        for (int k = 0; k < 3; ++k) im.FillRect(x + 11, y + 4 + k * 3, 4, 1, COL_OUTLINE);
        break;
    default: break;
    }
    // This needs the finished shapes, and must run before the clip is lifted so that it stays on
    // this button.
    im.Outline(x, y, 16, 15, COL_OUTLINE);
    im.ResetClip();
}

}  // namespace

// Puts count buttons side by side, numbered on from firstIcon, so the order of the TOOL_ values is
// the order on the toolbar. Button i starts at x = i * 16.
cIndexedImage MakeToolbarPicture(int firstIcon, int count)
{
    cIndexedImage im(16 * count, 15);
    for (int i = 0; i < count; ++i) DrawToolIcon(im, firstIcon + i, i * 16, 0);
    return im;
}
