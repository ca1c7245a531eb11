// Larger pictures: the title screen, the world map's chips, events and background, and the
// stage backgrounds. Backgrounds repeat seamlessly every 640 pixels across, as the stage tiles
// them; the title keeps its lower middle calm for the menu.
#include "tools/samplegen/Sheets.h"
#include "tools/samplegen/PixelArt.h"
#include "tools/samplegen/TextRenderer.h"
#include <cmath>

namespace {

// Height of a rolling skyline at x, periodic over 640 pixels.
double Skyline(double x, double base, double amplitude, int seed)
{
    // One trip across 640 pixels is a full turn of t, and the three sines run a whole number of
    // waves in it, so the left and right edges meet. Seed 3 gives 2, 8 and 14 waves. The weights
    // add up to 1, which keeps the result within base plus or minus amplitude; a smaller value is
    // a higher ridge.
    double t = x / 640.0 * 2 * PI;
    return base - amplitude * (0.55 * std::sin(t * (2 + seed % 3) + seed) + 0.3 * std::sin(t * (5 + seed % 4) + seed * 1.7) +
                               0.15 * std::sin(t * (11 + seed % 5) + seed * 0.3));
}

// top and bottom are places on the sky ramp and may lie between two shades, as 5.5 to 13.5 for the
// title.
void SkyGradient(cIndexedImage& im, int height, double top, double bottom)
{
    Gradient(im, 0, 0, im.Width(), height, RAMP_SKY, top, bottom);
}

void Cloud(cIndexedImage& im, double x, double y, double size)
{
    // Drawn twice across the seam so that the picture tiles.
    for (double shift : { 0.0, -640.0, 640.0 }) {
        // A cloud at x 630 is also drawn at -10, where its right part fills the left edge. The
        // copies mostly fall outside the picture, so the code counts on the fill routines dropping
        // what lies there.
        double cx = x + shift;
        // Painted from back to front: the darker underside first, the brighter puffs over it, and
        // last a flat strip that evens out the base. The strip stays 2 pixels high at any size.
        im.FillEllipse(cx, y + 2, 22 * size, 8 * size, Shade(RAMP_SKY, 12));
        im.FillEllipse(cx - 12 * size, y, 12 * size, 9 * size, Shade(RAMP_SKY, 14));
        im.FillEllipse(cx + 8 * size, y - 4 * size, 14 * size, 11 * size, Shade(RAMP_SKY, 15));
        im.FillEllipse(cx + 20 * size, y + 1, 10 * size, 7 * size, Shade(RAMP_SKY, 14));
        im.FillRect((int)(cx - 22 * size), (int)(y + 6 * size), (int)(44 * size), 2, Shade(RAMP_SKY, 11));
    }
}

// Mountains or hills filled below a skyline, with a lit band along the ridge.
void Range(cIndexedImage& im, double base, double amplitude, int seed, Ramp ramp, int shade, int ridge, int bottom)
{
    // Fills column by column from the ridge down to bottom, which is itself excluded. With base
    // 300 and amplitude 46 the ridge stays between rows 254 and 346. Rows above the ridge are left
    // alone, so whatever was painted before shows there; the lower clamp at 0 covers a ridge that
    // rises past the picture's top.
    for (int x = 0; x < im.Width(); ++x) {
        int top = (int)Skyline(x, base, amplitude, seed);
        for (int y = std::max(0, top); y < bottom; ++y)
            im.Set(x, y, Shade(ramp, y < top + ridge ? shade + 2 : shade));
    }
}

void Tree(cIndexedImage& im, int x, int ground, int height, Ramp leaves = RAMP_GREEN, int shade = 7)
{
    // x is the middle of the trunk and ground the row just below it. For height 28 the trunk takes
    // 9 rows, while the crown reaches from about 28.6 to 5 rows above ground, so it overlaps the
    // trunk's top and leaves no gap. The crown has to be drawn second.
    im.FillRect(x - 2, ground - height / 3, 4, height / 3, Shade(RAMP_BROWN, shade - 2));
    ShadedEllipse(im, x, ground - height * 0.6, height * 0.32, height * 0.42, leaves, shade, false);
}

void Castle(cIndexedImage& im, int x, int ground, Ramp ramp, int shade)
{
    // x is the left edge of the 70 pixel wall, but the towers stick out 6 pixels on either side,
    // from x - 6 to x + 76. Flags rise 16 pixels above a tower's top, so the middle one reaches 96
    // pixels above ground.
    im.FillRect(x, ground - 46, 70, 46, Shade(ramp, shade));
    for (int t = 0; t < 3; ++t) {
        int tx = x - 6 + t * 32, th = t == 1 ? 80 : 64;
        im.FillRect(tx, ground - th, 18, th, Shade(ramp, shade + 1));
        // Three battlements of 4 pixels, 7 apart, end at 4, 11 and 18 and so finish flush with the
        // 18 pixel tower.
        for (int c = 0; c < 3; ++c) im.FillRect(tx + c * 7, ground - th - 4, 4, 4, Shade(ramp, shade + 1));
        im.FillRect(tx + 7, ground - th + 12, 4, 7, Shade(ramp, shade - 2));
        im.FillRect(tx + 8, ground - th - 16, 1, 12, Shade(ramp, shade - 1));
        im.FillPolygon({ { tx + 9.0, ground - th - 16.0 }, { tx + 17.0, ground - th - 13.0 }, { tx + 9.0, ground - th - 10.0 } },
                       Shade(RAMP_RED, 9));
    }
    // The gate reaches 8 rows below ground. Title hides that part behind the hill it paints
    // afterwards.
    im.FillEllipse(x + 35, ground - 6, 8, 14, Shade(ramp, shade - 2));
}

void GrassGround(cIndexedImage& im, int top)
{
    for (int x = 0; x < im.Width(); ++x) {
        // A wave of 80 pixels fits eight times into 640, so the edge also meets itself at the
        // seam. It moves the surface by at most 2 rows from top.
        int t = top + (int)std::lround(2 * std::sin(x * 2 * PI / 80));
        for (int y = t; y < im.Height(); ++y) {
            int depth = y - t;
            // Bands by depth below the surface: rows 0 to 2 bright grass, 3 to 9 darker grass,
            // then earth. The next line darkens rows 10 and 11 as a shadow under the turf.
            uint8_t c = depth < 3 ? Shade(RAMP_GREEN, 10) : depth < 10 ? Shade(RAMP_GREEN, 8) : Shade(RAMP_BROWN, 6);
            if (depth >= 10 && depth < 12) c = Shade(RAMP_BROWN, 4);
            im.Set(x, y, c);
        }
    }
}

bool Title(cIndexedImage& im, std::string& error)
{
    // Replaces whatever the caller passed in. From here on the scene is painted from far to near,
    // so the order of the calls decides what covers what.
    im = cIndexedImage(640, 480);
    SkyGradient(im, 480, 5.5, 13.5);
    Cloud(im, 90, 210, 1.2);
    Cloud(im, 520, 190, 1.5);
    Cloud(im, 330, 250, 0.8);
    // 505 is the middle of the castle's wall, 470 + 35. Taking the skyline there with the same
    // base, amplitude and seed as the next Range call, plus 12, sinks the foot behind that ridge.
    // Change the two calls together, or the castle floats or drowns.
    Castle(im, 470, (int)Skyline(505, 300, 46, 3) + 12, RAMP_PURPLE, 7);
    Range(im, 300, 46, 3, RAMP_PURPLE, 10, 2, 480);
    Range(im, 340, 26, 7, RAMP_TEAL, 8, 3, 480);
    Range(im, 380, 20, 11, RAMP_GREEN, 7, 3, 480);
    // The remainder of i by 3 sets both foot and height, so trees standing lower are also taller:
    // 392 with 40, 396 with 48, 400 with 56.
    for (int i = 0; i < 9; ++i) Tree(im, 20 + i * 74 + (i % 2) * 20, 392 + (i % 3) * 4, 40 + (i % 3) * 8);
    GrassGround(im, 432);
    // Characters standing on the hills, drawn at double size.
    cIndexedImage sheet = MakeCharacterSheet(1);
    // In the sheet the frame picks the column and the graphic number the row. A doubled cell is 64
    // pixels high, so one placed at 370 ends at 434, about the grass line at 432; the bat at 300
    // ends at 364 and hovers.
    im.BlitScaled(sheet, FR_STAND1 * 32, CG_HERO * 32, 32, 32, 48, 370, 2, true, true);
    im.BlitScaled(sheet, FR_WALK1 * 32, CG_SLIME * 32, 32, 32, 520, 370, 2);
    im.BlitScaled(sheet, FR_STAND1 * 32, CG_MUSHROOM * 32, 32, 32, 568, 372, 2);
    im.BlitScaled(sheet, FR_WALK2 * 32, CG_BAT * 32, 32, 32, 540, 300, 2);
    // The game's name, a golden logo with the Japanese title under it.
    TextMask logo;
    // A failure here or at the subtitle leaves the scenery already painted in im, so the picture
    // is of no use after false.
    if (!RenderText(logo, "VORNELDA", FACE_GOTHIC, 84, true, error)) return false;
    TextStyle logoStyle;
    for (int s = 15; s >= 8; --s) logoStyle.vFill.push_back(Shade(RAMP_GOLD, s));
    logoStyle.vFill.push_back(Shade(RAMP_BROWN, 9));
    logoStyle.vFill.push_back(Shade(RAMP_GOLD, 10));
    logoStyle.cOutline = COL_INK;
    logoStyle.nOutline = 3;
    logoStyle.cShadow = Shade(RAMP_BLUE, 2);
    logoStyle.nShadowX = 4;
    logoStyle.nShadowY = 5;
    // Centred by the measured ink, since the width depends on the font: an ink width of 400 starts
    // at x 120.
    PaintText(im, (640 - logo.InkWidth()) / 2, 46, logo, logoStyle);
    TextMask subtitle;
    if (!RenderText(subtitle, "ヴォルネルダの冒険", FACE_PGOTHIC, 34, true, error)) return false;
    TextStyle subStyle;
    subStyle.vFill = { Shade(RAMP_GRAY, 15), Shade(RAMP_GRAY, 15), Shade(RAMP_SKY, 14), Shade(RAMP_SKY, 13) };
    subStyle.cOutline = COL_INK;
    subStyle.nOutline = 2;
    subStyle.cShadow = Shade(RAMP_BLUE, 2);
    subStyle.nShadowX = 2;
    subStyle.nShadowY = 3;
    // The height follows the logo's measured ink: 58 + 14 is 26 more than the logo's own 46, so
    // the subtitle moves down with a taller logo.
    PaintText(im, (640 - subtitle.InkWidth()) / 2, 58 + logo.InkHeight() + 14, subtitle, subStyle);
    Sparkle(im, 118, 52, 5, Shade(RAMP_GRAY, 15));
    Sparkle(im, 532, 120, 4, Shade(RAMP_GRAY, 15));
    return true;
}

void Water(cIndexedImage& im, int ox, int oy)
{
    // Diagonal stripes 8 pixels wide over four neighbouring palette entries. The pattern repeats
    // after 32 pixels both ways, so adjoining water chips join without a seam; another stripe
    // width could break that.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) im.Set(ox + x, oy + y, (uint8_t)(COL_CYCLE_WATER + ((x + y) / 8) % 4));
}

void MapChip(cIndexedImage& im, int chip, int ox, int oy)
{
    // Common base for the chips that stand on grass; it fills the whole cell, so it must come
    // before the motif. The remainders scatter the blades by a fixed rule, which gives the same
    // picture on each run.
    auto grass = [&] {
        im.FillRect(ox, oy, 32, 32, Shade(RAMP_GREEN, 9));
        for (int k = 0; k < 6; ++k) im.FillRect(ox + (k * 11) % 29 + 1, oy + (k * 7) % 27 + 2, 2, 1, Shade(RAMP_GREEN, 11));
    };
    switch (chip) {
    case CHIP_WATER:      Water(im, ox, oy); break;
    case CHIP_DEEP_WATER:
        im.FillRect(ox, oy, 32, 32, DEEP_SEA);
        for (int k = 0; k < 3; ++k) im.FillRect(ox + 4 + k * 9, oy + 8 + k * 7, 5, 1, Shade(RAMP_BLUE, 7));
        break;
    case CHIP_MOUNTAIN:
        grass();
        // Body first, then the shaded right flank, then the snow cap over both. At row 12 the
        // slopes are 5 pixels either side of the middle, just where the cap's corners 11 and 21
        // lie.
        im.FillPolygon({ { ox + 1.0, oy + 30.0 }, { ox + 16.0, oy + 3.0 }, { ox + 31.0, oy + 30.0 } }, Shade(RAMP_BROWN, 7));
        im.FillPolygon({ { ox + 16.0, oy + 3.0 }, { ox + 31.0, oy + 30.0 }, { ox + 20.0, oy + 30.0 } }, Shade(RAMP_BROWN, 5));
        im.FillPolygon({ { ox + 11.0, oy + 12.0 }, { ox + 16.0, oy + 3.0 }, { ox + 21.0, oy + 12.0 } }, Shade(RAMP_GRAY, 15));
        break;
    case CHIP_FOREST:
        im.FillRect(ox, oy, 32, 32, Shade(RAMP_GREEN, 6));
        // Four crowns of radius 8, centred at 8 and 24, reach the cell's edges, so neighbouring
        // forest chips grow together.
        for (int k = 0; k < 4; ++k) ShadedEllipse(im, ox + 8 + (k % 2) * 16, oy + 8 + (k / 2) * 16, 8, 8, RAMP_GREEN, 7, false);
        break;
    case CHIP_ROCK:       grass(); ShadedEllipse(im, ox + 16, oy + 18, 12, 10, RAMP_GRAY, 8); break;
    case CHIP_GRASS:      grass(); break;
    case CHIP_ROAD:
        im.FillRect(ox, oy, 32, 32, Shade(RAMP_GOLD, 10));
        for (int k = 0; k < 5; ++k) im.Set(ox + (k * 13) % 31, oy + (k * 9) % 31, Shade(RAMP_GOLD, 8));
        break;
    case CHIP_SAND:
        im.FillRect(ox, oy, 32, 32, Shade(RAMP_GOLD, 12));
        for (int k = 0; k < 7; ++k) im.Set(ox + (k * 17) % 31, oy + (k * 5) % 31, Shade(RAMP_GOLD, 10));
        break;
    case CHIP_BRIDGE:
        Water(im, ox, oy);
        // The deck spans the full height of the cell, so bridges stacked downwards connect, and 4
        // pixels of water stay visible on either side.
        BevelBox(im, ox + 4, oy, 24, 32, RAMP_BROWN, 8);
        for (int y = 3; y < 32; y += 6) im.FillRect(ox + 4, oy + y, 24, 1, Shade(RAMP_BROWN, 5));
        break;
    case CHIP_FLOWERS:
        grass();
        for (int k = 0; k < 4; ++k) {
            int fx = ox + 5 + (k * 9) % 24, fy = oy + 6 + (k * 13) % 22;
            im.FillRect(fx - 1, fy, 3, 1, Shade(k % 2 ? RAMP_PINK : RAMP_GOLD, 11));
            im.FillRect(fx, fy - 1, 1, 3, Shade(k % 2 ? RAMP_PINK : RAMP_GOLD, 11));
        }
        break;
    // With its foot at row 30 and height 28 the crown tops out just below row 1, inside the cell.
    case CHIP_TREE:       grass(); Tree(im, ox + 16, oy + 30, 28); break;
    case CHIP_SNOW:
        im.FillRect(ox, oy, 32, 32, Shade(RAMP_SKY, 15));
        for (int k = 0; k < 5; ++k) im.Set(ox + (k * 7) % 31, oy + (k * 11) % 31, Shade(RAMP_SKY, 12));
        break;
    case CHIP_LAVA:
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) im.Set(ox + x, oy + y, (uint8_t)(COL_CYCLE_LAVA + ((x + 2 * y) / 6) % 4));
        break;
    case CHIP_WALL:
        im.FillRect(ox, oy, 32, 32, Shade(RAMP_GRAY, 4));
        // Courses are 8 rows high with 7 row bricks, so one row of dark mortar remains. Even
        // courses start at -8 and odd ones at 0, which staggers the joints; bricks overhang the
        // cell, and the caller's clip cuts them off.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c) BevelBox(im, ox + c * 16 + (r % 2) * 8 - 8, oy + r * 8, 15, 7, RAMP_GRAY, 8);
        break;
    case CHIP_HILL:
        grass();
        ShadedEllipse(im, ox + 16, oy + 24, 15, 12, RAMP_GREEN, 10, false);
        break;
    default:
        break;
    }
}

// Draws one cell in its state before or after clearing. The rock ignores cleared, so its two cells
// are alike.
void MapEvent(cIndexedImage& im, int graphic, int ox, int oy, bool cleared)
{
    double cx = ox + 16, cy = oy + 16;
    switch (graphic) {
    case EVG_STAGE:   // a stage: a round marker, red until cleared, then blue with a star
        ShadedEllipse(im, cx, cy + 2, 11, 8, cleared ? RAMP_BLUE : RAMP_RED, 8);
        im.FillEllipse(cx, cy + 1, 6, 4, Shade(cleared ? RAMP_BLUE : RAMP_RED, 12));
        if (cleared) Sparkle(im, (int)cx, (int)cy + 1, 3, Shade(RAMP_GOLD, 14));
        break;
    case EVG_CASTLE:
        BevelBox(im, ox + 4, oy + 12, 24, 18, RAMP_GRAY, 8);
        BevelBox(im, ox + 2, oy + 6, 8, 10, RAMP_GRAY, 9);
        BevelBox(im, ox + 22, oy + 6, 8, 10, RAMP_GRAY, 9);
        im.FillEllipse(cx, oy + 26, 4, 6, Shade(RAMP_GRAY, 3));
        im.FillPolygon({ { ox + 6.0, oy + 0.0 }, { ox + 13.0, oy + 3.0 }, { ox + 6.0, oy + 6.0 } }, Shade(cleared ? RAMP_BLUE : RAMP_RED, 9));
        break;
    case EVG_HOUSE:
        BevelBox(im, ox + 6, oy + 14, 20, 16, RAMP_SKIN, 11);
        im.FillPolygon({ { ox + 2.0, oy + 15.0 }, { cx, oy + 3.0 }, { ox + 30.0, oy + 15.0 } }, Shade(cleared ? RAMP_BLUE : RAMP_RED, 8));
        im.FillRect(ox + 13, oy + 21, 6, 9, Shade(RAMP_BROWN, 5));
        break;
    case EVG_CAVE:
        ShadedEllipse(im, cx, cy + 4, 14, 12, RAMP_GRAY, 7);
        im.FillEllipse(cx, cy + 9, 7, 8, COL_OUTLINE);
        if (cleared) Sparkle(im, (int)cx + 9, (int)cy - 5, 3, Shade(RAMP_GOLD, 14));
        break;
    case EVG_TOWER:
        BevelBox(im, ox + 9, oy + 8, 14, 22, RAMP_BROWN, 8);
        im.FillPolygon({ { ox + 7.0, oy + 9.0 }, { cx, oy + 0.0 }, { ox + 25.0, oy + 9.0 } }, Shade(cleared ? RAMP_BLUE : RAMP_PURPLE, 8));
        im.FillRect(ox + 14, oy + 14, 4, 5, COL_OUTLINE);
        break;
    case EVG_GATE:    // shut until cleared
        BevelBox(im, ox + 2, oy + 4, 6, 26, RAMP_GRAY, 9);
        BevelBox(im, ox + 24, oy + 4, 6, 26, RAMP_GRAY, 9);
        // Four bars, at 10, 14, 18 and 22, fill the opening between the posts, which runs from 8
        // to 24.
        if (!cleared) for (int x = 10; x < 24; x += 4) im.FillRect(ox + x, oy + 6, 2, 24, Shade(RAMP_GRAY, 6));
        break;
    case EVG_ROCK:
        ShadedEllipse(im, cx, cy + 3, 13, 11, RAMP_BROWN, 6);
        break;
    case EVG_STAR:
        im.FillPolygon(StarPolygon(cx, cy + 1, 12, 5.5), Shade(cleared ? RAMP_GOLD : RAMP_GRAY, cleared ? 12 : 10));
        break;
    default:
        break;
    }
}

}  // namespace

bool MakeTitlePicture(cIndexedImage& image, std::string& error)
{
    // On false the image may hold a half-painted title.
    return Title(image, error);
}

cIndexedImage MakeWorldMapChipSheet()
{
    // Room for exactly five by three chips; a sixteenth kind would need a taller picture.
    cIndexedImage im(160, 96);
    for (int chip = 0; chip < MAP_CHIP_COUNT; ++chip) {
        // Chip 8, the bridge, lands in column 3 of row 1, at 96, 32.
        int ox = chip % 5 * 32, oy = chip / 5 * 32;
        // Keeps overhanging motifs, such as the wall's bricks, out of the neighbouring chips.
        im.SetClip(ox, oy, 32, 32);
        MapChip(im, chip, ox, oy);
        im.ResetClip();
    }
    return im;
}

cIndexedImage MakeWorldEventSheet()
{
    cIndexedImage im(64, MAP_EVENT_GRAPHIC_COUNT * 32);
    for (int graphic = 0; graphic < MAP_EVENT_GRAPHIC_COUNT; ++graphic) {
        for (int cleared = 0; cleared < 2; ++cleared) {
            int ox = cleared * 32, oy = graphic * 32;
            im.SetClip(ox, oy, 32, 32);
            MapEvent(im, graphic, ox, oy, cleared != 0);
            // Outlined once the whole shape is there and while the clip still holds, so the line
            // cannot spill into the next cell.
            im.Outline(ox, oy, 32, 32, COL_OUTLINE);
            im.ResetClip();
        }
    }
    return im;
}

cIndexedImage MakeWorldBackPicture()
{
    // The sea around the map's islands.
    cIndexedImage im(640, 480);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) im.Set(x, y, Shade(RAMP_BLUE, 6));
    for (int k = 0; k < 90; ++k) {
        // Fixed scatter: k = 5 gives 65, 115. x stays below 620, so no 6 pixel dash is cut by the
        // seam.
        int x = (k * 137) % 620, y = (k * 211) % 470;
        im.FillRect(x, y, 6, 1, Shade(RAMP_BLUE, 8));
        im.FillRect(x + 2, y - 1, 3, 1, Shade(RAMP_BLUE, 9));
    }
    return im;
}

cIndexedImage MakeSkyBackground()
{
    cIndexedImage im(640, 480);
    SkyGradient(im, 480, 6.0, 14.0);
    Cloud(im, 100, 90, 1.3);
    Cloud(im, 330, 150, 0.9);
    Cloud(im, 520, 70, 1.6);
    Cloud(im, 600, 220, 0.7);
    return im;
}

cIndexedImage MakeMountainBackground()
{
    // Distant mountains over the lower half, transparent above: a slow parallax layer.
    cIndexedImage im(640, 480);
    Range(im, 300, 70, 5, RAMP_PURPLE, 10, 3, 480);
    for (int x = 0; x < 640; ++x) {
        // Must repeat the arguments of the Range call above, or the snow leaves the ridge. Only
        // columns whose ridge is higher than row 250 get the 8 rows of white, which also cover the
        // lit band there.
        int top = (int)Skyline(x, 300, 70, 5);
        for (int y = top; y < top + 8 && y < 480; ++y)
            if (top < 250) im.Set(x, y, Shade(RAMP_GRAY, 15));
    }
    return im;
}

cIndexedImage MakeHillBackground()
{
    // Hills with trees along the bottom, transparent above: a faster parallax layer, in hazy
    // blue-greens so that it stays behind the stage's own greens.
    cIndexedImage im(640, 480);
    Range(im, 380, 30, 9, RAMP_TEAL, 9, 3, 480);
    for (int i = 0; i < 10; ++i) {
        int x = 30 + i * 64;
        // Each tree takes the hill's height at its own x and stands 6 rows into it. Trees get no
        // copy across the seam as clouds do, so x from 30 to 606 keeps the crowns clear of both
        // edges.
        Tree(im, x, (int)Skyline(x, 380, 30, 9) + 6, 36 + (i % 3) * 8, RAMP_TEAL, 8);
    }
    return im;
}

cIndexedImage MakeCaveBackground()
{
    cIndexedImage im(640, 480);
    Gradient(im, 0, 0, 640, 480, RAMP_PURPLE, 1.5, 3.5);
    for (int k = 0; k < 16; ++k) {
        // Spikes stand 40 apart from 20 to 620 and reach at most 14 to a side, so none crosses the
        // seam. The remainders vary their lengths: for k = 3 the upper tip is at row 41 and the
        // lower one at 411.
        double x = k * 40.0 + 20;
        im.FillPolygon({ { x - 14, 0 }, { x + 14, 0 }, { x, 30.0 + (k * 37) % 50 } }, Shade(RAMP_PURPLE, 4));
        im.FillPolygon({ { x - 10, 480 }, { x + 12, 480 }, { x + 2, 440.0 - (k * 23) % 40 } }, Shade(RAMP_PURPLE, 4));
    }
    // Glints between rows 60 and 419. As 149 and 640 share no factor, the 40 of them fall in
    // different columns.
    for (int k = 0; k < 40; ++k) im.Set((k * 149) % 640, 60 + (k * 97) % 360, Shade(RAMP_TEAL, 10));
    return im;
}
