#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace quorvane::content {

// One rasterized letter as the game's font description lists it.
struct AtlasLetter {
    char32_t code = 0;
    int32_t top = 0; // from the line's top to the letter's top
    int32_t x = 0;   // top-left corner in the atlas
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t leading = 0;  // pen to the letter's left edge
    int32_t trailing = 0; // letter's right edge to the next pen position
};

// A bitmap font: every letter in one white picture whose alpha is the letter's coverage.
struct FontAtlas {
    int32_t width = 0; // atlas size in pixels
    int32_t height = 0;
    std::vector<uint32_t> pixels; // A8R8G8B8, rows from the top
    int32_t emWidth = 0;          // the description's "width": the widest advance
    int32_t lineHeight = 0;       // from the highest letter top to the lowest letter bottom
    std::vector<AtlasLetter> letters;
};

// Rasterizes the letters of the given codes at the given pixel size with the font's own
// hinting. Codes the font has no glyph for, and letters without ink (the space), are left out.
FontAtlas RasterizeFont(const std::filesystem::path& fontFile, int32_t pixelSize, const std::vector<char32_t>& codes);

// The font description: root "font" with "width" and "height", one "item" per letter
// ("ascii" for codes below 256, "ucode" for the others).
std::string FontDescriptionXml(const FontAtlas& atlas);

// Every printable letter of Windows-1252, as Unicode code points.
std::vector<char32_t> Windows1252Letters();

} // namespace quorvane::content
