/*
 * Shows a balloon with the hint of whatever lies under the mouse and renews it on each timer tick.
 * OnTimer removes the old balloon, asks GUIRoot for the text at the mouse position and, if there
 * is one, adds a new TGUIeHint. The constructor measures the wrapped text, sizes and moves the
 * window to suit, then lays the background images around it. GUIHint links the two: it names the
 * current balloon, and the balloon's destructor clears it.
 */
#include "gui/UGUIeHint.h"

#include "core/GfxImages.h"
#include "gui/UGUIeImage.h"
#include "gui/UGUIeLabel.h"

#include <array>

namespace quorvane {

TGUIeHint* GUIHint = nullptr;
TGUIHintOnTimer* GUIHintOnTimer = nullptr;
platform::TWindowTimer* GUIHintTimer = nullptr;

namespace {

// Dark text on an opaque balloon: whatever lies below must not show through the words.
constexpr uint8_t kHintSkin = 8;
constexpr uint32_t kHintAlpha = 255;

// The nine background images, all of them or none.
std::array<TGfxImage*, 9> BackgroundImages()
{
    std::array<TGfxImage*, 9> images{};
    if (!GUIRoot || !GUIRoot->GameImages())
        return {};
    for (int32_t i = 0; i < 9; ++i) {
        images[i] = GUIRoot->GameImages()->Image(GUIRoot->HintBgImageName() + std::to_string(i + 1));
        // One missing image drops the whole set, so the constructor needs to test just the first
        // entry.
        if (!images[i])
            return {};
    }
    return images;
}

} // namespace

TGUIeHint::TGUIeHint(const tOptions& options)
    : TGUIeWindow({.x = options.x, .y = options.y, .width = 1, .height = 1, .skin = options.skin}),
      HintRenderColor((options.alpha << 24) | 0xFFFFFF), FMessageText(options.text)
{
    const std::array<TGfxImage*, 9> images = BackgroundImages();
    const bool withImages = images[0] != nullptr;
    Fframeless = withImages;
    noBG = withImages;
    SetZ(70000);

    // Built before the background, because the window's size, and with it the size of the
    // stretched images, follows from the wrapped text.
    auto label = std::make_unique<TGUIeFragmentedLabel>(TGUIeFragmentedLabel::tOptions{.x = options.x + 15,
                                                                                       .y = options.y + 17,
                                                                                       .width = 400,
                                                                                       .height = 500,
                                                                                       .skin = options.skin,
                                                                                       .text = FMessageText});
    SetWidth(label->Width() + 30);
    SetHeight(label->Height() + 15);
    const int32_t screenWidth = GUIRoot ? GUIRoot->ScreenWidth : 0;
    const int32_t screenHeight = GUIRoot ? GUIRoot->ScreenHeight : 0;
    // On a screen 800 wide, a balloon 200 wide asked for at 700 would end at 900, so it moves to
    // 600. The label was placed on its own and has to move along, to 615.
    if (options.x + Width() > screenWidth) {
        SetX(static_cast<float>(screenWidth - Width()));
        label->SetX(static_cast<float>(screenWidth - Width() + 15));
    }
    if (options.y + Height() > screenHeight) {
        SetY(static_cast<float>(screenHeight - Height() - 22));
        label->SetY(static_cast<float>(screenHeight - Height() - 3));
    }

    if (withImages) {
        const auto w = [&](int32_t n) { return images[n - 1]->PatternSize().x; };
        const auto h = [&](int32_t n) { return images[n - 1]->PatternSize().y; };
        const float x = X(), y = Y();
        const int32_t W = Width(), H = Height();
        // The corners keep their own size and the parts between them stretch: a balloon 200 wide
        // with corners 16 wide leaves 168 for the middle column.
        const int32_t mw = W - w(1) - w(3);
        const int32_t mh = H - h(1) - h(7);
        const struct {
            float x, y;
            int32_t width, height; // -1: natural
        } parts[9] = {
            {x, y, -1, -1},
            {x + w(1), y, mw, h(2)},
            {x + W - w(3), y, -1, -1},
            {x, y + h(1), w(4), mh},
            {x + w(1), y + h(1), mw, mh},
            {x + W - w(6), y + h(3), w(6), mh},
            {x, y + H - h(7), -1, -1},
            {x + w(7), y + H - h(8), mw, h(8)},
            {x + W - w(9), y + H - h(9), -1, -1},
        };
        for (int32_t i = 0; i < 9; ++i)
            container->AddNew<TGUIeImage>({.x = parts[i].x,
                                           .y = parts[i].y,
                                           .image = images[i],
                                           .renderColor = HintRenderColor,
                                           .fixWidth = parts[i].width,
                                           .fixHeight = parts[i].height});
    }
    // Taken before the move, which leaves the unique_ptr empty.
    FMessageLabel = label.get();
    container->Add(std::move(label));
}

TGUIeHint::~TGUIeHint()
{
    // The test matters when another balloon has already taken over GUIHint: destroying an older
    // one must not clear the pointer to the newer.
    if (GUIHint == this)
        GUIHint = nullptr;
}

void TGUIHintOnTimer::OnTimer(platform::TWindowTimer&)
{
    if (!GUIRoot)
        return;
    TGUI::TEventScope scope(*GUIRoot);
    // The old balloon goes first, so a position without a hint leaves none on the screen.
    if (GUIHint) {
        GUIRoot->Remove(GUIHint);
        GUIHint = nullptr;
    }
    TGUIObject* source = nullptr;
    const std::string text = GUIRoot->MouseHint(GUIRoot->MouseX, GUIRoot->MouseY, source);
    // A single space counts as no hint, like an empty text.
    if (text.empty() || text == " ")
        return;
    // Offset from the mouse position, so the balloon opens below and to the right of it unless the
    // screen edge pushes it back.
    GUIHint = GUIRoot->AddNew<TGUIeHint>({.x = static_cast<float>(GUIRoot->MouseX + 20),
                                          .y = static_cast<float>(GUIRoot->MouseY + 22),
                                          .skin = kHintSkin,
                                          .text = text,
                                          .alpha = kHintAlpha});
    GUIRoot->SetHintSource(source);
}

} // namespace quorvane
