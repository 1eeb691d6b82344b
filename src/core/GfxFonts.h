#pragma once

#include "platform/gfx/GfxTypes.h"
#include "platform/text/Utf16.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

namespace platform {
class TGfxCanvas;
class XmlNode;
} // namespace platform

class TGfxImages;
class TGfxFonts;

// A colour pair: the upper and the lower colour of a vertical gradient (ARGB).
using TColor2 = std::array<uint32_t, 2>;

inline TColor2 cColor2(uint32_t Color)
{
    return {Color, Color};
}

// Where one letter lies in the font image and how it sits on the line, in pixels.
struct TLetterEntry {
    int32_t Top = 0; // distance of the letter's top from the line's top
    int32_t X = 0;   // top-left corner in the image's first texture
    int32_t Y = 0;
    int32_t Width = 0; // a letter is present only when Width and Height are above 0
    int32_t Height = 0;
    int32_t Leading = 0;  // space before the letter
    int32_t Trailing = 0; // space after the letter

    bool Present() const { return Width > 0 && Height > 0; }
};

// A named colour style that a tag "<name>" switches to inside a text.
struct TFontStyle {
    TColor2 Colors{};
    int32_t Style = 0;
};

struct TFontTag {
    std::string Name;
    TFontStyle Style;
};

// One letter of a laid-out line: where it goes on the screen, which pixels of the font
// image it shows, and its corner colours (top-left, top-right, bottom-right, bottom-left).
struct TFontQuad {
    platform::TPoint4 Points{};
    platform::TPoint4 Source{}; // texel coordinates in the image's first texture
    platform::TColor4 Colors{};
};

inline constexpr int32_t LetterTableSize = 65536;
inline constexpr int32_t MaxFontStyles = 16;

// One bitmap font: the letter table of every UTF-16 code unit, read from an XML
// description, drawn from one image of the owner's image list. Texts are UTF-8; each
// UTF-16 code unit of the text is one letter.
class TGfxFont {
public:
    explicit TGfxFont(TGfxFonts* AOwner);

    TGfxFonts* Owner() const { return FOwner; }
    const std::string& Name() const { return FName; }
    void SetName(std::string Value) { FName = std::move(Value); }
    int32_t ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int32_t Value) { FImageIndex = Value; }
    const platform::TPoint2i& FontSize() const { return FFontSize; }
    float Scale() const { return FScale; }
    void SetScale(float Value) { FScale = Value; }
    float Kerning() const { return FKerning; }
    void SetKerning(float Value) { FKerning = Value; }
    float Whitespace() const { return FWhitespace; }
    void SetWhitespace(float Value) { FWhitespace = Value; }

    const TLetterEntry& Entry(char16_t Code) const { return Entries[Code]; }

    // Reads the description of the link (an archive path, "|" and a record key, or a plain
    // file). True whenever the XML loaded, even without letters.
    bool ParseLink(std::string_view Link);
    // Reads a loaded description into the letter table.
    void ParseXml(const platform::XmlNode& Root);

    // Draws one line with its top-left corner at Pos, coloured by the pair (upper to lower
    // over the line height), at opacity Alpha (1.0 opaque). Draws nothing without the
    // owner's image list, canvas or image.
    void TextOut(const platform::TPoint2& Pos, std::string_view Text, const TColor2& Colors, float Alpha);
    // The letters TextOut draws, in order.
    std::vector<TFontQuad> LayoutText(const platform::TPoint2& Pos, std::string_view Text, const TColor2& Colors,
                                      float Alpha) const;

    // Width and height that TextOut covers; the height is always the line height.
    platform::TPoint2 TextExtent(std::string_view Text) const;
    float TextWidth(std::string_view Text) const { return TextExtent(Text).x; }
    float TextHeight(std::string_view Text) const { return TextExtent(Text).y; }

private:
    TGfxFonts* FOwner;
    std::string FName;
    std::vector<TLetterEntry> Entries;
    int32_t FImageIndex = -1;
    platform::TPoint2i FFontSize;
    float FScale = 1.0f;
    float FKerning = -1.0f;
    float FWhitespace = 5.0f;
};

// The list of fonts (program-wide GameFonts), on one image list and one canvas. All fonts
// are removed when the device goes away.
class TGfxFonts {
public:
    TGfxFonts();
    ~TGfxFonts();
    TGfxFonts(const TGfxFonts&) = delete;
    TGfxFonts& operator=(const TGfxFonts&) = delete;

    // Index of a new font read from DescLink and drawn from the image ImageName, or -1
    // when the image list is missing, the image is unknown or the description fails.
    int32_t Insert(std::string_view DescLink, std::string_view ImageName);
    // The font, or nil outside the list.
    TGfxFont* Items(int32_t Index) const;
    int32_t Count() const { return static_cast<int32_t>(Fonts.size()); }
    void RemoveFont(int32_t Index);
    void RemoveAll();

    TGfxImages* Images() const { return FImages; }
    void SetImages(TGfxImages* Value) { FImages = Value; }
    platform::TGfxCanvas* Canvas() const { return FCanvas; }
    void SetCanvas(platform::TGfxCanvas* Value) { FCanvas = Value; }

    // Named colour styles for the tags of drawn texts; of equal names the first wins.
    void AddTag(std::string Name, const TFontStyle& Style);
    const TFontStyle* FindTag(std::u16string_view Name) const;

private:
    std::vector<std::unique_ptr<TGfxFont>> Fonts;
    std::vector<std::pair<std::u16string, TFontStyle>> Tags;
    TGfxImages* FImages = nullptr;
    platform::TGfxCanvas* FCanvas = nullptr;
    int32_t FDestroyedSubscription = 0;
};

// The letter table is indexed by UTF-16 code units; a byte that starts no valid UTF-8
// sequence gives U+FFFD.
using platform::Utf8ToUtf16;

} // namespace quorvane
