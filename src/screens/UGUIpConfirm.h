#pragma once

#include "gui/UGUIeWindow.h"

#include <array>
#include <cstdint>
#include <string>

namespace quorvane {

class TGfxImage;
class TGUIeButton;
class TGUIeFragmentedLabel;
class TGUIeImage;
class TGUIpClickBlocker;

// The question before an action: a 500 x 140 window in the middle of the screen over a
// screen-wide blocker, with an icon, the message and Yes (and No). The action's arguments ride
// in the window's ID, ID2 and IDStr, which the Yes handler finds on its Sender, the Yes button.
// The creator adds the window to the root, keeps it in GUIConfirm, sets NoButtonClick and then
// YesButtonClick: with confirmations switched off (and forceShow not set) that runs the action
// at once, with the window as Sender.
class TGUIpConfirm : public TGUIeWindow {
public:
    // The header image and the input box are not used. A PatternButtonDown of -1 gives Yes alone.
    TGUIpConfirm(std::uint8_t setSkinNum, TGfxImage* setHeaderImage, std::int32_t IconImagePattern,
                 TGfxImage* iconImage, TGfxImage* Image, std::int32_t PatternButtonUp, std::int32_t PatternButtonDown,
                 std::string HeaderText, std::string MessageText, bool inputBox);
    // Clears the root's active element and frees the blocker with the window.
    ~TGUIpConfirm() override;

    const TMouseClickEvent& YesButtonClick() const { return FYesButtonClick; }
    // Stores the action and copies ID, ID2 and IDStr to the Yes button; with confirmations off
    // and forceShow false it runs the action at once. The action as a rule frees this window,
    // so nothing of it is touched after the call.
    void SetYesButtonClick(TMouseClickEvent Value);
    const std::string& outText() const { return FOutText; }
    // Shows the text in place of the message, centred in the window's height.
    void SetOutText(std::string Value);
    TGUIeWindow* ClickBlock() const { return clickBlock; }

    std::string FHeaderText;
    std::string FMessageText;
    std::string FOutText;
    TGUIeWindow* clickBlock = nullptr;
    TGUIeFragmentedLabel* messageLabel = nullptr;
    TMouseClickEvent FYesButtonClick;
    TMouseClickEvent NoButtonClick;
    std::array<TGUIeButton*, 2> buttons{};
    TGUIeImage* Images = nullptr;
    bool forceShow = false;

private:
    TGUIeButton* AddButton(TGfxImage* Image, std::int32_t Pattern, TMouseClickEvent TGUIpConfirm::*Event);
    void PlaceMessage();
};

// No's step: the open confirmation goes unanswered, and the main menu's message box with it; a
// road's staged ends are cleared. Nothing when no confirmation is open.
void DismissConfirmation();

inline constexpr std::int32_t kConfirmWidth = 500;
inline constexpr std::int32_t kConfirmHeight = 140;
inline constexpr std::int32_t kConfirmZ = 60000;
inline constexpr std::int32_t kConfirmBlockZ = 59999;

} // namespace quorvane
