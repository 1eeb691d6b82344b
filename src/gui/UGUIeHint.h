#pragma once

#include "gui/UGUIeWindow.h"

#include <string>

namespace quorvane {

namespace platform {
class TWindowTimer;
}

class TGUIeFragmentedLabel;

// The balloon with the hint text of the element under the mouse: nine background images
// around a wrapped text, or a plain skin window when one of the images is missing.
class TGUIeHint : public TGUIeWindow {
public:
    // The alpha tints the background images.
    struct tOptions {
        float x = 0;
        float y = 0;
        uint8_t skin = 0;
        std::string text = "";
        uint32_t alpha = 234;
    };
    explicit TGUIeHint(const tOptions& options);
    ~TGUIeHint() override;

    TGUIeFragmentedLabel* MessageLabel() const { return FMessageLabel; }

    uint32_t HintRenderColor = 0xFFFFFFFF;
    std::string FMessageText;
    TGUIeFragmentedLabel* FMessageLabel = nullptr;
};

// Owner of the hint timer's handler: every tick replaces the balloon by one for the text now
// under the mouse.
class TGUIHintOnTimer {
public:
    void OnTimer(platform::TWindowTimer& Sender);
};

// The balloon now shown, or nil.
extern TGUIeHint* GUIHint;
// Created by the shell: the handler object and its 500 ms window timer.
extern TGUIHintOnTimer* GUIHintOnTimer;
extern platform::TWindowTimer* GUIHintTimer;

} // namespace quorvane
