/*
 * Turns a font file into one white picture of its letters, with their coverage as alpha, plus the
 * XML that says where each letter sits and how it moves the pen. The code list fixes the order of
 * the letters in both. Rasterizing runs in three passes: render and copy each glyph, place them
 * all on shelves, then paint, since the picture's height is known only once the last letter is
 * placed. The XML is written from the finished atlas, so it must come after.
 */
#include "FontAtlas.h"

#include "core/GfxFonts.h"
#include "core/rtl/Cp1252.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace quorvane::content {
namespace {

constexpr int32_t AtlasWidth = 256;
// Blank pixels around every letter, so that linear filtering never picks up a neighbour.
constexpr int32_t Padding = 1;

struct Glyph {
    AtlasLetter letter;
    std::vector<uint8_t> coverage; // width x height
};

// Releases the face before the library, because closing the library also frees its faces. The null
// checks cover a throw halfway through setup.
struct FreeType {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~FreeType()
    {
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

// FreeType counts in 1/64 pixel, so adding 32 before the shift rounds to the nearest pixel: 95
// gives 1, 96 gives 2.
int32_t RoundedPixels(FT_Pos value26_6)
{
    return static_cast<int32_t>((value26_6 + 32) >> 6);
}

} // namespace

std::vector<char32_t> Windows1252Letters()
{
    std::vector<char32_t> codes;
    // The counter is an int because an 8-bit one would wrap at 0xFF and never end the loop.
    for (int byte = 0x21; byte <= 0xFF; ++byte) {
        const std::u16string letter = Utf8ToUtf16(Cp1252ToUtf8(std::string(1, static_cast<char>(byte))));
        // One UTF-16 unit is enough, as Windows-1252 has no character beyond U+FFFF. The filter
        // below tests the code point, not the byte, so the euro sign, byte 0x80 but U+20AC, stays
        // in.
        const char32_t code = letter.front();
        // Controls, the no-break space and the soft hyphen have no ink.
        if (code == 0x7F || (code >= 0x80 && code <= 0xA0) || code == 0xAD)
            continue;
        codes.push_back(code);
    }
    return codes;
}

FontAtlas RasterizeFont(const std::filesystem::path& fontFile, int32_t pixelSize, const std::vector<char32_t>& codes)
{
    FreeType ft;
    if (FT_Init_FreeType(&ft.library) != 0)
        throw std::runtime_error("font atlas: FreeType does not start");
    if (FT_New_Face(ft.library, fontFile.c_str(), 0, &ft.face) != 0)
        throw std::runtime_error("font atlas: cannot read " + fontFile.string());
    if (FT_Set_Pixel_Sizes(ft.face, 0, static_cast<FT_UInt>(pixelSize)) != 0)
        throw std::runtime_error("font atlas: no size " + std::to_string(pixelSize) + " in " + fontFile.string());

    // The interface sets wrapped lines 5 pixels closer than the font's height, so the height
    // carries 5 pixels of room, 2 above the letters and 3 below, and lines sit a natural
    // line apart while single lines stay centred in their boxes.
    constexpr int32_t RoomAbove = 2, RoomBelow = 3;
    FontAtlas atlas;
    const int32_t ascender = RoundedPixels(ft.face->size->metrics.ascender) + RoomAbove;
    atlas.lineHeight = ascender - RoundedPixels(ft.face->size->metrics.descender) + RoomBelow;

    std::vector<Glyph> glyphs;
    for (const char32_t code : codes) {
        // Index 0 is the font's missing-glyph box, which would otherwise be drawn for the code.
        if (FT_Get_Char_Index(ft.face, code) == 0)
            continue;
        if (FT_Load_Char(ft.face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0)
            continue;
        const FT_GlyphSlot slot = ft.face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        const int32_t advance = RoundedPixels(slot->advance.x);
        // Taken before the ink test, so a blank glyph's advance counts too.
        atlas.emWidth = std::max(atlas.emWidth, advance);
        if (bitmap.width == 0 || bitmap.rows == 0 || bitmap.pixel_mode != FT_PIXEL_MODE_GRAY)
            continue;
        Glyph glyph;
        glyph.letter.code = code;
        glyph.letter.width = static_cast<int32_t>(bitmap.width);
        glyph.letter.height = static_cast<int32_t>(bitmap.rows);
        glyph.letter.top = ascender - slot->bitmap_top;
        glyph.letter.leading = slot->bitmap_left;
        // Leading, width and trailing add up to the advance: 8 - 1 - 6 leaves 1. A letter that
        // overhangs the next pen position gets a negative value.
        glyph.letter.trailing = advance - slot->bitmap_left - glyph.letter.width;
        glyph.coverage.resize(static_cast<std::size_t>(glyph.letter.width) * glyph.letter.height);
        for (int32_t row = 0; row < glyph.letter.height; ++row) {
            // The slot's bitmap is overwritten by the next load, so it is copied here, row by row
            // because the pitch can exceed the width.
            const uint8_t* source = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
            std::copy(source, source + glyph.letter.width,
                      glyph.coverage.begin() + static_cast<std::ptrdiff_t>(row) * glyph.letter.width);
        }
        glyphs.push_back(std::move(glyph));
    }

    // Shelves from the top, letters side by side.
    int32_t x = Padding;
    int32_t y = Padding;
    int32_t shelf = 0;
    for (Glyph& glyph : glyphs) {
        // At x 250 a letter 5 wide still fits (256), one 6 wide starts a new shelf.
        if (x + glyph.letter.width + Padding > AtlasWidth) {
            x = Padding;
            y += shelf + Padding;
            shelf = 0;
        }
        glyph.letter.x = x;
        glyph.letter.y = y;
        x += glyph.letter.width + Padding;
        shelf = std::max(shelf, glyph.letter.height);
    }
    const int32_t used = y + shelf + Padding;
    atlas.width = AtlasWidth;
    atlas.height = 1;
    // Doubling keeps the height a power of two: 70 used rows give 128.
    while (atlas.height < used)
        atlas.height *= 2;

    // Clear pixels are white too, so filtering at a letter's edge fades only the alpha and draws
    // no dark fringe.
    atlas.pixels.assign(static_cast<std::size_t>(atlas.width) * atlas.height, 0x00FFFFFFu);
    for (const Glyph& glyph : glyphs) {
        const AtlasLetter& l = glyph.letter;
        for (int32_t row = 0; row < l.height; ++row) {
            for (int32_t col = 0; col < l.width; ++col) {
                const uint32_t alpha = glyph.coverage[static_cast<std::size_t>(row) * l.width + col];
                atlas.pixels[static_cast<std::size_t>(l.y + row) * atlas.width + l.x + col] =
                    (alpha << 24) | 0x00FFFFFFu;
            }
        }
        atlas.letters.push_back(l);
    }
    return atlas;
}

std::string FontDescriptionXml(const FontAtlas& atlas)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    xml +=
        "<font width=\"" + std::to_string(atlas.emWidth) + "\" height=\"" + std::to_string(atlas.lineHeight) + "\">\n";
    for (const AtlasLetter& l : atlas.letters) {
        // U+00E9 is written as ascii="233", U+20AC as ucode="8364".
        xml += l.code < 256 ? "  <item ascii=\"" : "  <item ucode=\"";
        xml += std::to_string(static_cast<uint32_t>(l.code)) + "\" top=\"" + std::to_string(l.top) + "\" x=\"" +
               std::to_string(l.x) + "\" y=\"" + std::to_string(l.y) + "\" width=\"" + std::to_string(l.width) +
               "\" height=\"" + std::to_string(l.height) + "\" leading=\"" + std::to_string(l.leading) +
               "\" trailing=\"" + std::to_string(l.trailing) + "\"/>\n";
    }
    xml += "</font>\n";
    return xml;
}

} // namespace quorvane::content
