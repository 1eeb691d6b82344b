#pragma once

#include "gui/UGUIeWindow.h"

#include <array>
#include <string>

namespace quorvane {

class TGfxImage;
class TGUIeButton;
class TGUIeFragmentedLabel;
class TGUIeImage;
class TGUIeLabel;
class TGUIeScrollBar;
class TGUIeMessageBox;

// The screen-wide window under a message box that takes every click missing the box.
class TGUIeMessageBoxBlocker : public TGUIeWindow {
public:
    explicit TGUIeMessageBoxBlocker(TGUIeMessageBox* setOwner);
    ~TGUIeMessageBoxBlocker() override;

    TGUIeMessageBox* Owner;
};

// The modal message window: panel, icon, wrapped text, one or two buttons and, in the large
// form, a scroll bar for long texts. The creator adds it to the root and removes it from its
// button handlers; the blocker goes with it.
class TGUIeMessageBox : public TGUIeWindow {
public:
    // A backgroundImageIdx other than 0 takes the small panel, 0 the large one with a scroll
    // bar. A PatternButtonDown of -1 gives a single button.
    struct tOptions {
        uint8_t skin = 0;
        int32_t iconPattern = 0;
        TGfxImage* iconImage = nullptr;
        TGfxImage* buttonImage = nullptr;
        int32_t patternButtonUp = 0;
        int32_t patternButtonDown = -1;
        std::string header = "";
        std::string text = "";
        int32_t backgroundImageIdx = 0;
        std::string button1hint = "";
        std::string button2hint = "";
    };
    explicit TGUIeMessageBox(const tOptions& options);
    ~TGUIeMessageBox() override;

    const std::string& messageText() const { return FMessageText; }
    // Lays the text out from its first line; the scroll bar shows only for a text that does
    // not fit. A text that fits the body stands in the middle between the title strip and
    // the buttons.
    void setMessageText(std::string Value);

    std::string FMessageText;
    TGUIeMessageBoxBlocker* clickBlock = nullptr;
    TGUIeScrollBar* ScrollBar = nullptr;
    TMouseClickEvent YesButtonClick, NoButtonClick;
    std::array<TGUIeButton*, 2> buttons{};
    TGUIeFragmentedLabel* messageLabel = nullptr;
    TGUIeLabel* titleLabel = nullptr; // the header text, when there is one
    TGUIeImage* Images = nullptr;

private:
    TGUIeButton* AddButton(TGfxImage* Image, int32_t Pattern, std::string Hint,
                           TMouseClickEvent TGUIeMessageBox::*Event, uint8_t Sound);
};

} // namespace quorvane
