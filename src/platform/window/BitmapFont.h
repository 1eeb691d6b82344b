#pragma once

#include <array>
#include <cstdint>

namespace quorvane::platform {

// A small built-in pixel font for the windows drawn before the game's own font exists
// (the language window). Every glyph is a 5-column cell of GlyphRows rows: three rows for
// the accents of capitals, seven from the cap top to the baseline and two for descenders.
// Latin letters with diacritics are composed from their base letter and the mark.
struct TGlyph {
    static constexpr int GlyphRows = 12;
    static constexpr int BaselineRow = 9;
    std::array<uint8_t, GlyphRows> Rows{}; // bit 4 is the leftmost column
    int32_t Left = 0;                      // first used column
    int32_t Width = 0;                     // used columns (the space has 3 and no ink)
};

// The glyph of a code point; a code point the font cannot show gives the glyph of '?'.
TGlyph GlyphOf(char32_t code);

} // namespace quorvane::platform
