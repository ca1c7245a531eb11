// Windows bitmap files of the sample: 8 bits per pixel with the project's 256-colour table,
// rows stored bottom-up and padded to four bytes, as LoadImage and the game's palette loader
// read them.
#pragma once
#include "tools/samplegen/IndexedImage.h"
#include "tools/samplegen/SamplePalette.h"
#include <array>
#include <cstdint>
#include <vector>

// The file image of a picture with the given colour table.
std::vector<uint8_t> EncodeBmp8(const cIndexedImage& image, const std::array<Rgb, 256>& palette);
// The sample palette with its transparent colour replaced by the button face grey, for the
// editor's toolbar pictures (the toolbar masks that grey out).
const std::array<Rgb, 256>& ToolbarPalette();
