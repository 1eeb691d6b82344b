/*
 * Draws single-line text labels, labels with an image in front, and long texts wrapped into a
 * stack of line labels. A single-line label keeps its size and alignment offset in step with its
 * text: a new text is measured first and aligned second, because the offset is derived from the
 * width. Typed keys edit the UTF-8 text and take the same path before the edit event fires. The
 * wrapped label has no drawing code here; a change of its text, line distance or start line
 * through the setters rebuilds its child labels from the full text.
 */
#include "gui/UGUIeLabel.h"

#include "core/GfxFonts.h"
#include "core/GfxImages.h"
#include "gui/UGUIConst.h"
#include "platform/gfx/GfxCanvas.h"
#include "platform/text/Utf16.h"

#include <algorithm>
#include <cmath>

namespace quorvane {

namespace {

// Rounds to the nearest integer. In the default rounding mode a half goes to the even neighbour,
// so -12.5 gives -12.
int32_t RoundInt(double Value)
{
    return static_cast<int32_t>(std::lrint(Value));
}

float TextWidth(const TGfxFont* Font, const std::string& Text)
{
    return Font ? Font->TextWidth(Text) : 0.0f;
}
float TextHeight(const TGfxFont* Font, const std::string& Text)
{
    return Font ? Font->TextHeight(Text) : 0.0f;
}

const std::string LineBreak = "<br> ";

} // namespace

// ---------------------------------------------------------------------------------------------
// TGUIeLabel

TGUIeLabel::TGUIeLabel(const tOptions& options)
    : TGUIObject(options.fontNum <= 0 ? 0 : options.fontNum, options.hint), FText(options.text),
      FprecisePut(options.precisePut), skinNum(options.skin), FontSize(options.fontSize)
{
    SetX(options.x);
    SetY(options.y);
    Measure();
}

// Without a font both sizes become 0.
void TGUIeLabel::Measure()
{
    const TGfxFont* font = Font();
    SetWidth(RoundInt(TextWidth(font, FText)));
    SetHeight(RoundInt(TextHeight(font, FText)));
}

void TGUIeLabel::setText(std::string newText)
{
    FText = std::move(newText);
    Measure();
    // The offset depends on Width(), which Measure() has just changed, so the alignment has to
    // come second.
    SetTextAlign(FTextAlign);
}

// X() stays the anchor and only the drawing is shifted. A label 25 wide gets an offset of 0 for
// aLeft, -25 for aRight and -12 for the centre.
void TGUIeLabel::SetTextAlign(tTextAlign Value)
{
    FTextAlign = Value;
    if (Value == aLeft)
        SetOffsetX(0);
    else if (Value == aRight)
        SetOffsetX(-Width());
    else
        SetOffsetX(RoundInt(-Width() / 2.0));
}

void TGUIeLabel::EditTextKeyPress(TGUIObject*, uint16_t Key)
{
    std::string text = FText;
    // Key 8 is backspace. On an empty text it erases nothing, yet the edit event below still
    // fires.
    if (Key == 8) {
        if (!text.empty()) {
            // Drop the whole last UTF-8 character, not only its last byte.
            std::size_t end = text.size() - 1;
            while (end > 0 && platform::IsUtf8Continuation(text[end]))
                --end;
            text.erase(end);
        }
    } else {
        // The key's code is stored as one to three UTF-8 bytes: 0xE9 becomes 0xC3 0xA9, and 0x20AC
        // becomes 0xE2 0x82 0xAC.
        if (Key < 0x80) {
            text += static_cast<char>(Key);
        } else if (Key < 0x800) {
            text += static_cast<char>(0xC0 | (Key >> 6));
            text += static_cast<char>(0x80 | (Key & 0x3F));
        } else {
            text += static_cast<char>(0xE0 | (Key >> 12));
            text += static_cast<char>(0x80 | ((Key >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (Key & 0x3F));
        }
    }
    setText(std::move(text));
    if (FTextEditedEvent) {
        // The copy keeps the running callable alive even if the handler assigns a new
        // FTextEditedEvent.
        TTextEditedEvent handler = FTextEditedEvent;
        handler(this);
    }
}

void TGUIeLabel::Render(platform::TGfxDevice* GameDevice, platform::TGfxRenderTargetTexture* RenderTarget)
{
    // RenderToTarget is virtual, so an icon label is drawn by its own version through this same
    // call.
    RenderElement(*this, GameDevice, RenderTarget, [this] { RenderToTarget(); });
}

void TGUIeLabel::RenderToTarget()
{
    if (!FObjectVisible)
        return;
    // Called before the flash test, so it also runs on frames in which the blinking text is
    // hidden.
    AdvanceFade();
    // A flashing label shows only in the rising half, so it blinks.
    if (FFlash && FlashDir != FlashSpeed)
        return;
    TGfxFont* font = Font();
    if (!font)
        return;
    const float x = FprecisePut ? X() : std::nearbyint(X());
    const float y = FprecisePut ? Y() : std::nearbyint(Y());
    const TColor2 colors = highlight ? TColor2{SkinColor(skinNum, 6), SkinColor(skinNum, 7)}
                                     : TColor2{SkinColor(skinNum, 3), SkinColor(skinNum, 4)};
    // Both factors run from 0 to 255 and multiply: 128 with a full fade gives about 0.5, 128 for
    // both about 0.25.
    const float alpha = static_cast<float>(Alpha() / 255.0 * (FadeValue / 255.0));
    font->TextOut({x + FOffsetX, y + FOffsetY}, FText, colors, alpha);
}

// ---------------------------------------------------------------------------------------------
// TGUIeIconLabel

TGUIeIconLabel::TGUIeIconLabel(const tOptions& options)
    : TGUIeLabel({.x = options.x, .y = options.y, .skin = options.skin, .text = options.text, .hint = options.hint}),
      FImage(options.image), FPattern(options.pattern), FTextDistance(options.distance < 0 ? 5 : options.distance)
{
    // The base constructor measured the text alone. Setting the text again adds the image and the
    // gap to the size.
    setText(FText);
}

void TGUIeIconLabel::setText(std::string newText)
{
    TGUIeLabel::setText(std::move(newText));
    const platform::TPoint2i size = FImage ? FImage->PatternSize() : platform::TPoint2i{};
    // The base call has just reset the width to that of the text, so repeated calls do not pile
    // up. A text of 40, a gap of 5 and an image of 16 give 61.
    SetWidth(Width() + FTextDistance + size.x);
    SetHeight(std::max(Height(), size.y));
}

void TGUIeIconLabel::RenderToTarget()
{
    if (!FObjectVisible || !FGameCanvas)
        return;
    const platform::TPoint2i size = FImage ? FImage->PatternSize() : platform::TPoint2i{};
    if (FImage) {
        FGameCanvas->UseImagePt(FImage, FPattern);
        FGameCanvas->TexMap(platform::QuadBounds(X(), Y(), float(size.x), float(size.y)), platform::Colors4(0xFFFFFFFF),
                            platform::beNormal);
    }
    // The image is already drawn at this point, so only the text blinks.
    if (FFlash && FlashDir != FlashSpeed)
        return;
    TGfxFont* font = Font();
    if (!font)
        return;
    const TColor2 colors = highlight ? TColor2{SkinColor(skinNum, 6), SkinColor(skinNum, 7)}
                                     : TColor2{SkinColor(skinNum, 3), SkinColor(skinNum, 4)};
    const float x = std::nearbyint(X()) + FOffsetX + size.x + FTextDistance;
    // Centres the text on the image's height: with Y at 10, no offset, an image 32 high and a text
    // 14 high it starts at 10 + 16 - 7 = 19.
    const float y = std::nearbyint(std::nearbyint(Y()) + FOffsetY + size.y / 2.0f - font->TextHeight(FText) / 2.0f);
    font->TextOut({x, y}, FText, colors, 1.0f);
}

// ---------------------------------------------------------------------------------------------
// TGUIeFragmentedLabel

TGUIeFragmentedLabel::TGUIeFragmentedLabel(const tOptions& options)
    : TGUIeWindow({.x = options.x,
                   .y = options.y,
                   .skin = static_cast<uint8_t>(options.skin),
                   .frameless = true,
                   .noBackground = true}),
      FText(options.text), precisePut(options.precisePut), FStartLine(options.startLine), maxWidth(options.width),
      maxHeight(options.height)
{
    ResetData();
}

void TGUIeFragmentedLabel::setText(std::string Value)
{
    FText = std::move(Value);
    ResetData();
}

void TGUIeFragmentedLabel::setTextDistance(int32_t Value)
{
    FTextDistance = Value;
    ResetData();
}

void TGUIeFragmentedLabel::setStartLine(int32_t Value)
{
    FStartLine = Value;
    ResetData();
}

// Wraps greedily, word by word. Each line is counted in sumOfLines, but only lines from FStartLine
// on that still fit the height get a label, so comparing printedLines with sumOfLines tells
// whether some text is not shown.
void TGUIeFragmentedLabel::ResetData()
{
    const TGfxFont* font = Font();
    const float h = TextHeight(font, "");
    std::string rest = FText;
    std::string line;
    std::string word;
    float accumulated = 0;
    int32_t printed = 0;
    FcurrentLabelID = 1;
    sumOfLines = 0;
    container->Clear();
    const auto afterFirstBlank = [](const std::string& text) {
        const std::size_t blank = text.find(' ');
        return blank == std::string::npos ? std::string() : text.substr(blank + 1);
    };
    if (!FText.empty()) {
        do {
            const std::size_t blank = rest.find(' ');
            // The word keeps its trailing blank, so "<br> " is recognised only as a whole word: it
            // needs a blank or the text's start before it and a blank after it.
            word = blank == std::string::npos ? rest : rest.substr(0, blank + 1);
            const bool fits = maxWidth >= TextWidth(font, line) + TextWidth(font, word);
            // An empty line takes a word of any width. Otherwise a word wider than maxWidth would
            // never be consumed and the loop would not end.
            const bool appended = fits || line.empty();
            if (appended && word != LineBreak && !rest.empty()) {
                line += word;
                rest = afterFirstBlank(rest);
                continue;
            }
            if (word == LineBreak)
                rest = rest.substr(LineBreak.size());
            // The line is complete here. A word that did not fit is still in rest and opens the
            // next line; after the last word one more pass with an empty word brings the final
            // line here.
            const float d = printed == 0 ? 0.0f : static_cast<float>(FTextDistance);
            // The test uses the full line height. With h 20, distance -5 and maxHeight 50 the
            // lines reach 20 and 35, and a third is refused because 35 + 20 exceeds 50.
            if (sumOfLines >= FStartLine && accumulated + h <= maxHeight) {
                auto label =
                    std::make_unique<TGUIeLabel>(TGUIeLabel::tOptions{.x = X(),
                                                                      .y = Y() + (FcurrentLabelID - 1) * (h + d),
                                                                      .skin = skinNum,
                                                                      .text = line,
                                                                      .fontNum = FFontNum,
                                                                      .precisePut = precisePut});
                label->SetOffsetX(FOffsetX);
                label->SetOffsetY(FOffsetY);
                container->Add(std::move(label));
                accumulated += h + d;
                SetWidth(std::max(Width(), RoundInt(TextWidth(font, line))));
                ++FcurrentLabelID;
                ++printed;
            }
            ++sumOfLines;
            line.clear();
        } while (!rest.empty() || !word.empty());
    }
    printedLines = printed;
    FtextHeight = RoundInt(accumulated);
    const float d = printed == 0 ? 0.0f : static_cast<float>(FTextDistance);
    // FcurrentLabelID stands one past the last printed line, so this height includes one line more
    // than FtextHeight: two lines of 20 at distance -5 give 50 here against 35 there.
    SetHeight(RoundInt(h * FcurrentLabelID + (FcurrentLabelID - 1) * d));
}

} // namespace quorvane
