/*
 * Shows a question over a blocker and runs the stored action when Yes is released. The constructor
 * lays out the window, puts the blocker into the root and makes buttons that look up their action
 * at the moment of the release, so the actions can be set afterwards. SetYesButtonClick must come
 * last, after the IDs, NoButtonClick and forceShow, since it can run the action at once. The
 * destructor and DismissConfirmation both see to it that GUIConfirm does not keep pointing to a
 * closed window.
 */
#include "screens/UGUIpConfirm.h"

#include "core/GfxImages.h"
#include "core/UGameVariables.h"
#include "core/rtl/MathUtils.h"
#include "gui/GuiImage.h"
#include "gui/UGUIeButton.h"
#include "gui/UGUIeImage.h"
#include "gui/UGUIeLabel.h"
#include "gui/UGUIeMessageBox.h"
#include "screens/GameWindows.h"
#include "screens/UGUIMouseEvents.h"

namespace quorvane {

namespace {

constexpr int32_t kIconX = 5;
constexpr int32_t kIconY = 25;
constexpr int32_t kMessageGap = 40;
constexpr int32_t kMessageY = 48;
constexpr int32_t kMessageMaxWidth = 370;
constexpr int32_t kMessageMaxHeight = 70;
constexpr int32_t kButtonBottomGap = 7;
constexpr int32_t kButtonsApart = 50;

} // namespace

TGUIpConfirm::TGUIpConfirm(std::uint8_t setSkinNum, TGfxImage*, std::int32_t IconImagePattern, TGfxImage* iconImage,
                           TGfxImage* Image, std::int32_t PatternButtonUp, std::int32_t PatternButtonDown,
                           std::string HeaderText, std::string MessageText, bool)
    : TGUIeWindow({.width = kConfirmWidth,
                   .height = kConfirmHeight,
                   .skin = setSkinNum,
                   .frameless = true,
                   .noBackground = true}),
      FHeaderText(std::move(HeaderText)), FMessageText(std::move(MessageText))
{
    const int32_t screenWidth = GUIRoot ? GUIRoot->ScreenWidth : 0;
    const int32_t screenHeight = GUIRoot ? GUIRoot->ScreenHeight : 0;
    // On a 1920 x 1080 screen the corner comes to 960 - 250 = 710 and 540 - 70 = 470.
    SetX(static_cast<float>(screenWidth) / 2.0f - kConfirmWidth / 2.0f);
    SetY(static_cast<float>(screenHeight) / 2.0f - kConfirmHeight / 2.0f);
    SetZ(kConfirmZ);

    if (GUIRoot) {
        // The root owns the blocker, and clickBlock just points to it. Its z lies one below the
        // window's, so the window stays in front.
        auto block = std::make_unique<TGUIpClickBlocker>(uint8_t{10}, kConfirmBlockZ, &clickBlock);
        clickBlock = block.get();
        GUIRoot->Add(std::move(block));
    }

    Images = container->AddNew<TGUIeImage>({.x = X(), .y = Y(), .image = GuiImage("gui_panel_MessageBox_small")});
    auto* icon = container->AddNew<TGUIeImage>(
        {.x = X() + kIconX, .y = Y() + kIconY, .image = iconImage, .pattern = IconImagePattern});
    // The gap counts from the window's left edge: an icon 84 wide puts the text at 124, while the
    // icon itself ends at 5 + 84 = 89.
    messageLabel = container->AddNew<TGUIeFragmentedLabel>({.x = X() + static_cast<float>(icon->Width() + kMessageGap),
                                                            .y = Y() + kMessageY,
                                                            .width = kMessageMaxWidth,
                                                            .height = kMessageMaxHeight,
                                                            .skin = setSkinNum,
                                                            .text = FMessageText});
    PlaceMessage();

    buttons[0] = AddButton(Image, PatternButtonUp, &TGUIpConfirm::FYesButtonClick);
    if (PatternButtonDown != -1)
        buttons[1] = AddButton(Image, PatternButtonDown, &TGUIpConfirm::NoButtonClick);
    // With buttons 60 wide the centre position is 220 from the window's edge, and a pair goes to
    // 170 and 270. The width of the first button serves for both.
    const float centre = X() + static_cast<float>(kConfirmWidth - buttons[0]->Width()) / 2.0f;
    if (buttons[1]) {
        buttons[0]->SetX(centre - kButtonsApart);
        buttons[1]->SetX(centre + kButtonsApart);
    } else {
        buttons[0]->SetX(centre);
    }
}

TGUIpConfirm::~TGUIpConfirm()
{
    if (GUIRoot)
        GUIRoot->activeObject = nullptr;
    if (auto* block = static_cast<TGUIpClickBlocker*>(clickBlock)) {
        // The blocker was given the address of clickBlock, so it is detached before it is removed
        // and before this window's memory goes.
        block->Detach();
        clickBlock = nullptr;
        if (GUIRoot)
            GUIRoot->Remove(block);
    }
    // A newer confirmation may already be in GUIConfirm; it is left alone.
    if (GUIConfirm == this)
        GUIConfirm = nullptr;
}

// Event names the member that holds the action and not the action itself, because the constructor
// makes the buttons before an action is set. A member still empty at the release does nothing.
TGUIeButton* TGUIpConfirm::AddButton(TGfxImage* Image, std::int32_t Pattern, TMouseClickEvent TGUIpConfirm::*Event)
{
    const int32_t patternHeight = Image ? Image->PatternSize().y : 0;
    auto* button = container->AddNew<TGUIeButton>(
        {.x = X(),
         .y = Y() + static_cast<float>(kConfirmHeight - patternHeight - kButtonBottomGap),
         .image = Image,
         .patternNormal = Pattern});
    button->ClickSound = 1;
    button->FMouseDownEvent = MouseEventsHandler(&TGUIMouseEvents::ButtonClickWithSound);
    button->FMouseUpEvent = [this, Event](TGUIObject* Sender, int32_t X, int32_t Y, TMouseButton Button,
                                          TShiftState Shift) {
        // A copy: the action frees the window that holds it.
        if (TMouseClickEvent handler = this->*Event)
            handler(Sender, X, Y, Button, Shift);
    };
    return button;
}

void TGUIpConfirm::PlaceMessage()
{
    // A text 40 pixels high lands at (140 - 40) / 2 - 16 = 34 below the window's top. This
    // replaces the kMessageY of the constructor.
    messageLabel->SetY(Y() + static_cast<float>(Round((kConfirmHeight - messageLabel->textHeight()) / 2.0)) - 16.0f);
}

void TGUIpConfirm::SetYesButtonClick(TMouseClickEvent Value)
{
    FYesButtonClick = std::move(Value);
    buttons[0]->ID = ID;
    buttons[0]->ID2 = ID2;
    buttons[0]->IDStr = IDStr;
    if (!GameSettings.confirmWindows && !forceShow && FYesButtonClick) {
        // The action frees this window, perhaps at once (outside an event of the root).
        const TMouseClickEvent action = FYesButtonClick;
        action(this, 0, 0, platform::mbLeft, 0);
    }
}

void TGUIpConfirm::SetOutText(std::string Value)
{
    FOutText = std::move(Value);
    messageLabel->setText(FOutText);
    PlaceMessage();
}

void DismissConfirmation()
{
    if (!GUIConfirm)
        return;
    if (TGUIObject* messageBox = GUIMenuMessageBox) {
        GUIMenuMessageBox = nullptr;
        if (GUIRoot)
            GUIRoot->Remove(messageBox);
    }
    // GUIConfirm is cleared before the removal, so code that runs while the window goes finds no
    // open confirmation.
    TGUIObject* confirm = GUIConfirm;
    GUIConfirm = nullptr;
    if (GUIRoot)
        GUIRoot->Remove(confirm);
    if (PlayerCommand.itemType == mcRoad) {
        PlayerCommand.fromPos = {-1, -1, -1};
        PlayerCommand.toPos = {-1, -1, -1};
    }
}

} // namespace quorvane
