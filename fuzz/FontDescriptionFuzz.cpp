// Arbitrary bytes as a font description: the XML may be refused, but whatever letter table
// it gives must lay out and measure any text without a crash or an overflow.

#include "core/GfxFonts.h"
#include "platform/xml/Xml.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using namespace quorvane;

// Every printable ASCII letter and Latin-1 letter, the last table entry, a tag that
// switches style, a closing tag and an unclosed "<".
std::string SampleText()
{
    std::string text;
    for (char c = ' '; c <= '~'; ++c)
        text += c;
    text += "<b>\xC3\xA9\xC3\xBF</>\xEF\xBF\xBF<b";
    return text;
}

struct TFuzzSetup {
    TGfxFonts Fonts;
    // Each input starts from a copy of a new font: copying into the same table is far
    // cheaper than allocating a new one each time.
    const TGfxFont Blank{&Fonts};
    TGfxFont Font{&Fonts};
    TFuzzSetup() { Fonts.AddTag("b", TFontStyle{{0xFF102030u, 0x80FFFFFFu}, 0}); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string text = SampleText();
    static TFuzzSetup setup;

    const auto document = platform::LoadXmlFromBytes(data, size);
    if (!document)
        return 0;
    TGfxFont& font = setup.Font;
    font = setup.Blank;
    font.ParseXml(document->Root());
    for (const float scale : {1.0f, 2.5f}) {
        font.SetScale(scale);
        const auto quads = font.LayoutText({10.0f, 20.0f}, text, cColor2(0xFFFFFFFFu), 0.5f);
        const auto extent = font.TextExtent(text);
        if (quads.size() > text.size() || extent.y != static_cast<float>(font.FontSize().y) * scale)
            std::abort();
    }
    return 0;
}
