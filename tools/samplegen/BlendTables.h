// Colour-mixing tables for the game's 8-bit display (bmp\hbt\hbtNN.dat): for each of the 24
// colour options, entry [d * 256 + s] is the palette index closest to source colour s laid half
// translucently over destination colour d, in the palette that option shows.
#pragma once
#include "tools/samplegen/SamplePalette.h"
#include <array>
#include <cstdint>
#include <vector>

const int COLOUR_OPTION_COUNT = 24;
const size_t BLEND_TABLE_SIZE = 65536;

// The palette of colour option n: options below 12 rotate the twelve ramps towards lower
// indices by n ramps, options from 12 on show ramp n - 12 in all twelve places.
std::array<Rgb, 256> OptionPalette(int n);
std::vector<uint8_t> MakeBlendTable(int n);
