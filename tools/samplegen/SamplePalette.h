// The one 256-colour palette that every picture of the sample project shares (it is also
// written as bmp\plt\Palette.bmp). Layout, as the game's palette handling expects it:
//   0          the transparent colour (a magenta no picture uses for anything else)
//   1..9       unused (the 8-bit display may take them for its own fixed colours)
//   10..15     outline black, ink and white
//   16..207    twelve ramps of 16 shades, dark to light, one hue each; the game's colour
//              option rotates or copies these blocks, so all art is drawn from them
//   208..239   eight groups of four colours that the 8-bit palette animation cycles: water,
//              lava, shine, lights, foam, magic, glow and conveyor belt
//   240, 241   the text-window frame and the text colour of the fonts
//   242..255   unused (246..255 like 1..9)
#pragma once
#include <array>
#include <cstdint>

struct Rgb { uint8_t r, g, b; };

const double PI = 3.14159265358979323846;

enum Ramp {
    RAMP_GRAY, RAMP_RED, RAMP_BROWN, RAMP_GOLD, RAMP_LIME, RAMP_GREEN, RAMP_TEAL, RAMP_SKY,
    RAMP_BLUE, RAMP_PURPLE, RAMP_PINK, RAMP_SKIN,
    RAMP_COUNT
};
static_assert(16 + RAMP_COUNT * 16 == 208, "the ramps fill entries 16 to 207");

// Shade s (0 darkest .. 15 lightest) of a ramp; values outside are clamped.
inline uint8_t Shade(Ramp ramp, int s)
{
    return (uint8_t)(16 + ramp * 16 + (s < 0 ? 0 : s > 15 ? 15 : s));
}

const uint8_t COL_KEY         = 0;
const uint8_t COL_OUTLINE     = 10;    // near-black outline of sprites
const uint8_t COL_INK         = 11;    // dark ink for text outlines and shadows
const uint8_t COL_PURE_WHITE  = 12;
const uint8_t COL_CYCLE_WATER = 208;  // four colours each
const uint8_t COL_CYCLE_LAVA  = 212;
const uint8_t COL_CYCLE_FOAM  = 224;
const uint8_t COL_CYCLE_BELT  = 236;
const uint8_t COL_FRAME       = 240;  // frame colour number of the game's fonts
const uint8_t COL_TEXT        = 241;  // text colour number of the game's fonts

const std::array<Rgb, 256>& SamplePalette();
