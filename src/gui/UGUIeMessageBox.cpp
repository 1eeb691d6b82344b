/*
 * Builds a centred message window over a screen-wide blocker and keeps its text, buttons and
 * scroll bar in step. The constructor creates the children in a fixed order, since the box size
 * needs the icon and message, the buttons need the box's size and place, and the final text layout
 * needs the buttons. Scrolling passes a line number from the bar to the message label, which wraps
 * the text again from there. Box and blocker point at each other, and whichever is destroyed first
 * clears the other's pointer.
 */
#include "gui/UGUIeMessageBox.h"

#include "core/GfxFonts.h"
#include "core/GfxImages.h"
#include "core/rtl/MathUtils.h"
#include "gui/GuiImage.h"
#include "gui/UGUIeButton.h"
#include "gui/UGUIeImage.h"
#include "gui/UGUIeLabel.h"
#include "gui/UGUIeScrollBar.h"

#include <algorithm>

namespace quorvane {

namespace {

// Does nothing, so a press or release that lands on the blocker has no effect.
void Nothing(TGUIObject*, int32_t, int32_t, TMouseButton, TShiftState) {}

// The message's first line below the title strip, and its least gap to the buttons.
constexpr int32_t kMessageTop = 24;
constexpr int32_t kGapAboveButtons = 4;

} // namespace

// Covers the root's screen size as it is at creation, or has no size without a root. Its Z lies
// one below the 60001 of the box, which keeps the box above it.
TGUIeMessageBoxBlocker::TGUIeMessageBoxBlocker(TGUIeMessageBox* setOwner)
    : TGUIeWindow(
          {.width = GUIRoot ? GUIRoot->ScreenWidth : 0, .height = GUIRoot ? GUIRoot->ScreenHeight : 0, .skin = 10}),
      Owner(setOwner)
{
    FMouseDownEvent = Nothing;
    FMouseUpEvent = Nothing;
    FMouseMoveEvent = [](TGUIObject*, int32_t, int32_t) {};
    HintText = std::string(1, ' '); // one blank: hints of what lies under it stay hidden
    SetZ(60000);
}

TGUIeMessageBoxBlocker::~TGUIeMessageBoxBlocker()
{
    // The box may outlive the blocker; clearing its pointer keeps the box's destructor from
    // removing a window that is gone.
    if (Owner)
        Owner->clickBlock = nullptr;
}

TGUIeMessageBox::TGUIeMessageBox(const tOptions& options)
    : TGUIeWindow({.skin = options.skin, .header = options.header, .frameless = true, .noBackground = true}),
      FMessageText(options.text)
{
    const bool small = options.backgroundImageIdx != 0;
    const int32_t messageHeight = small ? 75 : 335;
    TGfxImage* panel = GuiImage(small ? "gui_panel_MessageBox_small" : "gui_panel_MessageBox_large");
    SetZ(60001);

    if (GUIRoot) {
        auto blocker = std::make_unique<TGUIeMessageBoxBlocker>(this);
        clickBlock = blocker.get();
        GUIRoot->Add(std::move(blocker));
    }

    if (panel)
        Images = container->AddNew<TGUIeImage>({.image = panel});
    TGUIeImage* icon =
        container->AddNew<TGUIeImage>({.x = 5, .y = 25, .image = options.iconImage, .pattern = options.iconPattern});
    messageLabel = container->AddNew<TGUIeFragmentedLabel>(
        {.x = 98, .y = kMessageTop, .width = 370, .height = messageHeight, .skin = options.skin, .text = FMessageText});
    // Lays the text out again with the tighter distance, so the label's size is final for the
    // calculation below.
    messageLabel->setTextDistance(-2);

    if (panel) {
        SetWidth(panel->PatternSize().x);
        SetHeight(panel->PatternSize().y);
    } else {
        const TGfxFont* font = Font();
        const int32_t header = font ? static_cast<int32_t>(Round(font->TextWidth(FHeaderText))) : 0;
        // Without a panel image the box is sized by its content. A message 200 wide, a header of
        // 120 and an icon of 32 give 200 + 32 + 45 = 277; small contents are held at 143.
        SetWidth(std::max(std::max(messageLabel->Width(), header) + icon->Width() + 45, 143));
        SetHeight(icon->Height() < messageLabel->Height() ? messageLabel->Height() + 70 : icon->Height() + 80);
    }
    const int32_t screenWidth = GUIRoot ? GUIRoot->ScreenWidth : 0;
    const int32_t screenHeight = GUIRoot ? GUIRoot->ScreenHeight : 0;
    // Centres the box: 500 wide on a screen of 1024 it starts at 262. The children above were
    // given bare offsets before the box had its place; those created below add X() and Y()
    // themselves.
    SetX(static_cast<float>(Round(screenWidth / 2.0 - Width() / 2.0)));
    SetY(static_cast<float>(Round(screenHeight / 2.0 - Height() / 2.0)));

    buttons[0] = AddButton(options.buttonImage, options.patternButtonUp, options.button1hint,
                           &TGUIeMessageBox::YesButtonClick, 1);
    if (options.patternButtonDown != -1)
        buttons[1] = AddButton(options.buttonImage, options.patternButtonDown, options.button2hint,
                               &TGUIeMessageBox::NoButtonClick, 3);
    const int32_t buttonWidth = buttons[0]->Width();
    // With the box at 262, 500 wide, and a button 60 wide, the centre place is 482. Two buttons go
    // to 418 and 546, 64 to each side, both reckoned from the first button's width.
    const float centre = X() + static_cast<float>(Round((Width() - buttonWidth) / 2.0));
    if (buttons[1]) {
        buttons[0]->SetX(centre - 64);
        buttons[1]->SetX(centre + 64);
    } else {
        buttons[0]->SetX(centre);
    }

    if (!small) {
        TGfxImage* track = GuiImage("scrollbar_bg_vertical_26x200");
        TGfxImage* arrows = GuiImage("scrollbar_buttons_26x26");
        const tImageHolder background{track, 0, 0, 0};
        const tImageHolder up{arrows, 0, 0, 8};
        const tImageHolder down{arrows, 4, 0, 0};
        const tImageHolder positioner{GuiImage("scrollbar_pos_26x10"), 0, 0, 0};
        ScrollBar = container->AddNew<TGUIeScrollBar>({.x = X() + 476,
                                                       .y = Y() + 6,
                                                       .width = track ? track->PatternSize().x : 26,
                                                       .height = 350,
                                                       .background = background,
                                                       .up = up,
                                                       .down = down,
                                                       .positioner = positioner,
                                                       .offsetFromButtons = 4,
                                                       .backgroundHandlesPosition = true});
        ScrollBar->SetShowedItemsCount(14);
        ScrollBar->SetOnPositionChange(
            [this](TGUIObject*, int32_t Position, tValueDirection) { messageLabel->setStartLine(Position); });
    }
    // The box has no header band of its own, so its title is a label in the panel's top strip,
    // over the message.
    if (!FHeaderText.empty())
        titleLabel =
            container->AddNew<TGUIeLabel>({.x = X() + 98, .y = Y() + 7, .skin = options.skin, .text = FHeaderText});
    // Must stay last: it reads the first button's place and sets up the scroll bar, so both have
    // to exist by now.
    setMessageText(FMessageText);
}

// Owner is cleared before the removal, so the blocker's destructor does not write into a box that
// is being destroyed.
TGUIeMessageBox::~TGUIeMessageBox()
{
    if (clickBlock) {
        clickBlock->Owner = nullptr;
        if (GUIRoot)
            GUIRoot->Remove(clickBlock);
        clickBlock = nullptr;
    }
}

// The button is placed so that its lower edge ends 8 pixels above the box's bottom. Event names a
// member of the box and is looked up only on release, so the creator can assign the click handler
// after construction; an unset one is skipped.
TGUIeButton* TGUIeMessageBox::AddButton(TGfxImage* Image, int32_t Pattern, std::string Hint,
                                        TMouseClickEvent TGUIeMessageBox::*Event, uint8_t Sound)
{
    const int32_t patternHeight = Image ? Image->PatternSize().y : 0;
    auto* button = container->AddNew<TGUIeButton>({.x = X(),
                                                   .y = Y() + Height() - patternHeight - 8,
                                                   .image = Image,
                                                   .patternNormal = Pattern,
                                                   .hint = std::move(Hint)});
    button->ClickSound = Sound;
    button->FMouseDownEvent = [](TGUIObject* Sender, int32_t, int32_t, TMouseButton, TShiftState) {
        auto* pressed = static_cast<TGUIeButton*>(Sender);
        // A second press without a release in between does not change the image again.
        if (pressed->ButtonEnabled() && !pressed->Pressed()) {
            pressed->ImageChangeClick();
            pressed->SetPressed(true);
        }
    };
    button->FMouseUpEvent = [this, Event](TGUIObject* Sender, int32_t X, int32_t Y, TMouseButton Button,
                                          TShiftState Shift) {
        // The handler is a copy because it may remove the box, and the member it came from, while
        // it is still running.
        if (TMouseClickEvent handler = this->*Event)
            handler(Sender, X, Y, Button, Shift);
    };
    return button;
}

void TGUIeMessageBox::setMessageText(std::string Value)
{
    FMessageText = std::move(Value);
    // Set directly, because setText below lays the text out anyway and setStartLine would do it
    // twice.
    messageLabel->FStartLine = 0;
    // Takes back the centring of an earlier text. It has to precede setText, which places the line
    // labels from the label's current Y.
    messageLabel->SetY(Y() + kMessageTop);
    messageLabel->setText(FMessageText);
    const float bodyBottom = buttons[0] ? buttons[0]->Y() - kGapAboveButtons : Y() + static_cast<float>(Height());
    const float room = bodyBottom - messageLabel->Y() - static_cast<float>(messageLabel->textHeight());
    // Only a fully printed text is centred. With the label at 124, a text 60 high and a body
    // ending at 258 the room is 74, so the label moves down by 37.
    if (room > 0 && messageLabel->printedLines == messageLabel->sumOfLines)
        messageLabel->SetY(messageLabel->Y() + static_cast<float>(Round(room / 2.0)));
    if (ScrollBar) {
        const bool longer = messageLabel->printedLines < messageLabel->sumOfLines;
        ScrollBar->SetObjectVisible(longer);
        if (longer) {
            // The maximum goes first because SetPosition clamps against it. SetMaxValue may report
            // the old position to the label, and the reset to 0 then brings back the first line.
            ScrollBar->SetMaxValue(messageLabel->sumOfLines);
            ScrollBar->SetPosition(0);
        }
    }
}

} // namespace quorvane
