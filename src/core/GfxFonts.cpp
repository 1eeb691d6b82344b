/*
 * Turns a line of UTF-8 text into textured quads, using letter tables read from XML descriptions.
 * The font list creates each font, loads its description, ties it to an image index and keeps
 * ownership; fonts point back to the list for the image, the canvas and the tag styles. Drawing
 * and layout share one path: the text becomes UTF-16, tags change a small colour stack, and each
 * present letter yields one quad that is then sent to the canvas. Measuring walks the text
 * separately with the same tag and spacing rules, so a change to how letters advance has to be
 * made in both walks.
 */
#include "core/GfxFonts.h"

#include "core/GfxImages.h"
#include "core/MediaUtils.h"
#include "platform/gfx/GfxCanvas.h"
#include "platform/gfx/GfxEvents.h"
#include "platform/xml/Xml.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace quorvane {

namespace {

using platform::TPoint2;

// A decimal integer with an optional sign, the whole text; nothing for anything else.
std::optional<int32_t> ParseInt(const std::string& Text)
{
    const char* first = Text.data();
    const char* last = first + Text.size();
    // from_chars takes a minus sign but no plus sign, so a leading plus is skipped here.
    if (first != last && *first == '+')
        ++first;
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(first, last, value);
    // Checking the end rejects trailing characters such as "12px"; a value beyond 32 bits arrives
    // as an error code and is refused too.
    if (ec != std::errc() || end != last || first == last)
        return std::nullopt;
    return value;
}

// Text that is no integer counts as 0, so an item without a usable width or height ends up as a
// letter that is not present.
int32_t IntOrZero(const platform::XmlNode& Node, std::string_view Name)
{
    return ParseInt(Node.Attribute(Name)).value_or(0);
}

// The letter code an item describes: "ascii" when it is 0..255, else "ucode" when it
// fits the table; nothing when neither does.
std::optional<char16_t> ItemCode(const platform::XmlNode& Item)
{
    const auto ascii = ParseInt(Item.Attribute("ascii"));
    if (ascii && *ascii >= 0 && *ascii <= 255)
        return static_cast<char16_t>(*ascii);
    const auto ucode = ParseInt(Item.Attribute("ucode"));
    // The upper bound must hold before the cast: 65536 would wrap to 0 and overwrite the entry of
    // another letter.
    if (ucode && *ucode >= 0 && *ucode < LetterTableSize)
        return static_cast<char16_t>(*ucode);
    return std::nullopt;
}

// Each channel from the upper colour (t = 0) to the lower one (t = 1), kept in 0..255 so
// that a letter reaching above or below the line cannot spill into the next channel.
uint32_t Interpolate(const TColor2& Colors, float t)
{
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int upper = static_cast<int>((Colors[0] >> shift) & 0xFF);
        const int lower = static_cast<int>((Colors[1] >> shift) & 0xFF);
        // The difference is signed, so a channel may fall as well as rise: from 200 to 100 at t =
        // 0.25 gives 200 - 25 = 175.
        const float channel = static_cast<float>(upper) + std::nearbyint(static_cast<float>(lower - upper) * t);
        result |= static_cast<uint32_t>(std::clamp(channel, 0.0f, 255.0f)) << shift;
    }
    return result;
}

// Scales the colour's own alpha by AlphaByte and leaves the other channels alone: alpha 128 with
// AlphaByte 128 gives 128 * 128 / 255 = 64, rounded down.
uint32_t WithAlpha(uint32_t Color, uint32_t AlphaByte)
{
    return (Color & 0x00FFFFFFu) | (((Color >> 24) * AlphaByte / 255) << 24);
}

uint32_t AlphaByteOf(float Alpha)
{
    const float scaled = std::nearbyint(Alpha * 255.0f);
    // The negated test is true for NaN, which a plain "scaled <= 0" would let through to the
    // integer cast.
    if (!(scaled > 0.0f)) // also NaN
        return 0;
    return scaled >= 255.0f ? 255 : static_cast<uint32_t>(scaled);
}

// The sum of a letter's measures as drawn: a description may give any integers, whose sum
// need not fit in 32 bits.
float MeasureSum(int32_t a, int32_t b, int32_t c = 0)
{
    // Widening the first operand makes both additions run in 64 bits.
    return static_cast<float>(static_cast<int64_t>(a) + b + c);
}

// Length of the tag starting at Pos ("<" through the first ">"), or 0 when the "<" has no
// ">" after it and so is an ordinary letter.
std::size_t TagLength(std::u16string_view Text, std::size_t Pos)
{
    // Pos must lie inside the text. For "<red>" at 0 the ">" is found at 4 and the result is 5,
    // both brackets included.
    if (Text[Pos] != u'<')
        return 0;
    const std::size_t close = Text.find(u'>', Pos + 1);
    return close == std::u16string_view::npos ? 0 : close - Pos + 1;
}

} // namespace

// The table has an entry for every char16_t value, which is why letters are looked up without a
// bounds check. The owner is not owned and may be null; then tags have no effect and nothing is
// drawn.
TGfxFont::TGfxFont(TGfxFonts* AOwner) : FOwner(AOwner), Entries(LetterTableSize) {}

bool TGfxFont::ParseLink(std::string_view Link)
{
    const auto document = LoadXmlFromLink(std::string(Link));
    if (!document)
        return false;
    ParseXml(document->Root());
    return true;
}

// Entries are not cleared first: a second description overlays the first, and letters it does not
// mention keep their old measures. When two items name the same code, the later one replaces all
// seven fields.
void TGfxFont::ParseXml(const platform::XmlNode& Root)
{
    FFontSize = {IntOrZero(Root, "width"), IntOrZero(Root, "height")};
    for (const platform::XmlNode* item : Root.Children()) {
        if (!platform::SameTextAscii(item->Name(), "item"))
            continue;
        const auto code = ItemCode(*item);
        if (!code)
            continue;
        TLetterEntry& entry = Entries[*code];
        entry.Top = IntOrZero(*item, "top");
        entry.X = IntOrZero(*item, "x");
        entry.Y = IntOrZero(*item, "y");
        entry.Width = IntOrZero(*item, "width");
        entry.Height = IntOrZero(*item, "height");
        entry.Leading = IntOrZero(*item, "leading");
        entry.Trailing = IntOrZero(*item, "trailing");
    }
}

std::vector<TFontQuad> TGfxFont::LayoutText(const TPoint2& Pos, std::string_view Text, const TColor2& Colors,
                                            float Alpha) const
{
    std::vector<TFontQuad> quads;
    const std::u16string text = Utf8ToUtf16(Text);
    const uint32_t alphaByte = AlphaByteOf(Alpha);
    const float lineHeight = static_cast<float>(FFontSize.y);

    std::array<TColor2, MaxFontStyles> styles{};
    int32_t styleCount = 0;
    styles[styleCount++] = Colors;

    float x = Pos.x;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (const std::size_t tag = TagLength(text, i)) {
            const std::u16string_view name = std::u16string_view(text).substr(i + 1, tag - 2);
            if (name == u"/") {
                // A closing tag with nothing left to close is ignored.
                if (styleCount > 0)
                    --styleCount;
            } else if (const TFontStyle* style = FOwner ? FOwner->FindTag(name) : nullptr) {
                if (styleCount < MaxFontStyles)
                    styles[styleCount++] = style->Colors;
            }
            // Stops on the ">" so that the loop's own increment moves past it. A tag with an
            // unknown name is swallowed here as well and takes no space.
            i += tag - 1;
            continue;
        }
        const TLetterEntry& letter = Entries[text[i]];
        // A blank advances by the whitespace width alone, without kerning. A space that the
        // description gives a size is drawn like other letters instead.
        if (!letter.Present() || styleCount == 0) {
            x += FWhitespace * FScale;
            continue;
        }
        const TColor2& pair = styles[styleCount - 1];
        // A description without a line height cannot place a gradient: take the upper colour.
        const float tTop = lineHeight > 0.0f ? static_cast<float>(letter.Top) / lineHeight : 0.0f;
        // The gradient spans the line, not the letter: with line height 20, Top 5 and Height 10
        // the letter runs from 0.25 to 0.75, so a channel going from 100 to 200 is 125 at its top
        // and 175 at its bottom.
        const float tBottom = lineHeight > 0.0f ? MeasureSum(letter.Top, letter.Height) / lineHeight : 0.0f;
        const uint32_t upper = WithAlpha(Interpolate(pair, tTop), alphaByte);
        const uint32_t lower = WithAlpha(Interpolate(pair, tBottom), alphaByte);

        x += static_cast<float>(letter.Leading) * FScale;
        TFontQuad quad;
        quad.Points =
            platform::QuadBounds(x, Pos.y + static_cast<float>(letter.Top) * FScale,
                                 static_cast<float>(letter.Width) * FScale, static_cast<float>(letter.Height) * FScale);
        // Source stays in unscaled texels; only the screen position and size follow FScale.
        quad.Source = platform::QuadBounds(static_cast<float>(letter.X), static_cast<float>(letter.Y),
                                           static_cast<float>(letter.Width), static_cast<float>(letter.Height));
        quad.Colors = {upper, upper, lower, lower};
        quads.push_back(quad);
        // Leading was added before the quad was placed, so only the rest is added here. With
        // Leading 1, Width 8, Trailing 1, kerning -1 and scale 2, x moves by 2 and then by 16.
        x += (MeasureSum(letter.Width, letter.Trailing) + FKerning) * FScale;
    }
    return quads;
}

void TGfxFont::TextOut(const TPoint2& Pos, std::string_view Text, const TColor2& Colors, float Alpha)
{
    if (!FOwner || !FOwner->Images() || !FOwner->Canvas())
        return;
    const TGfxImage* image = FOwner->Images()->Items(FImageIndex);
    if (!image)
        return;
    platform::TGfxCanvas& canvas = *FOwner->Canvas();
    for (const TFontQuad& quad : LayoutText(Pos, Text, Colors, Alpha)) {
        // Each letter shows different pixels of the same image, so the source is set anew before
        // every TexMap.
        canvas.UseImagePx(image, quad.Source);
        canvas.TexMap(quad.Points, quad.Colors, platform::beNormal);
    }
}

TPoint2 TGfxFont::TextExtent(std::string_view Text) const
{
    const std::u16string text = Utf8ToUtf16(Text);
    float width = 0.0f;
    bool anyPresent = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (const std::size_t tag = TagLength(text, i)) {
            i += tag - 1;
            continue;
        }
        const TLetterEntry& letter = Entries[text[i]];
        if (letter.Present()) {
            // Adds in one step what LayoutText adds in two: the letter measured there gives (8 + 1
            // + 1 - 1) * 2 = 18, and taking the kerning back after the loop makes the width 20.
            width += (MeasureSum(letter.Width, letter.Leading, letter.Trailing) + FKerning) * FScale;
            anyPresent = true;
        } else {
            width += FWhitespace * FScale;
        }
    }
    // The spacing after the last letter is no part of the text's width.
    if (anyPresent)
        width -= FKerning * FScale;
    return {width, static_cast<float>(FFontSize.y) * FScale};
}

// The handler captures this, so the object must stay at one address and the destructor must
// unsubscribe before the list is gone.
TGfxFonts::TGfxFonts()
{
    FDestroyedSubscription = platform::GfxEvents().Subscribe(platform::evDeviceDestroyed,
                                                             [this](platform::TGfxEventParam&) { RemoveAll(); });
}

TGfxFonts::~TGfxFonts()
{
    platform::GfxEvents().Unsubscribe(FDestroyedSubscription);
}

// The font joins the list only after both the image and the description succeeded, so a failure
// leaves the list and its indices unchanged.
int32_t TGfxFonts::Insert(std::string_view DescLink, std::string_view ImageName)
{
    if (!FImages)
        return -1;
    const int32_t imageIndex = FImages->Resolve(std::string(ImageName));
    if (imageIndex < 0)
        return -1;
    auto font = std::make_unique<TGfxFont>(this);
    if (!font->ParseLink(DescLink))
        return -1;
    font->SetImageIndex(imageIndex);
    Fonts.push_back(std::move(font));
    return static_cast<int32_t>(Fonts.size()) - 1;
}

// The list keeps ownership. Adding fonts does not invalidate the pointer, since each font is
// allocated separately, but removing the font does, including removal on device loss.
TGfxFont* TGfxFonts::Items(int32_t Index) const
{
    if (Index < 0 || Index >= Count())
        return nullptr;
    return Fonts[static_cast<std::size_t>(Index)].get();
}

// Later fonts move down by one, so indices kept from Insert go stale: after removing 1 of 0..2,
// the former font 2 is found at 1.
void TGfxFonts::RemoveFont(int32_t Index)
{
    if (Index < 0 || Index >= Count())
        return;
    Fonts.erase(Fonts.begin() + Index);
}

// Tags, the image list and the canvas stay set, so fonts can be inserted again afterwards.
void TGfxFonts::RemoveAll()
{
    Fonts.clear();
}

// The name is converted once, so that FindTag can compare it directly with slices of the UTF-16
// text. It is given without brackets.
void TGfxFonts::AddTag(std::string Name, const TFontStyle& Style)
{
    Tags.emplace_back(Utf8ToUtf16(Name), Style);
}

// Names must match exactly, including case. The pointer refers into Tags and may dangle after the
// next AddTag; LayoutText copies the colours at once.
const TFontStyle* TGfxFonts::FindTag(std::u16string_view Name) const
{
    for (const auto& [name, style] : Tags) {
        if (name == Name)
            return &style;
    }
    return nullptr;
}

} // namespace quorvane
