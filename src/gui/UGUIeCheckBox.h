#pragma once

#include "gui/UGUIeButton.h"

#include <functional>

namespace quorvane {

using TCheckBoxChangeEvent = std::function<void(TGUIObject* Sender, bool Checked)>;

// A button that keeps a checked flag, shown by four patterns from the first one: enabled
// unchecked, enabled checked, disabled unchecked, disabled checked.
class TGUIeCheckBox : public TGUIeButton {
public:
    struct tOptions {
        float x = 0;
        float y = 0;
        TGfxImage* image = nullptr;
        int32_t firstPattern = 0;
        bool checked = false;
        bool enabled = true;
        std::string hint = "";
    };
    explicit TGUIeCheckBox(const tOptions& options);

    bool Checked() const { return FChecked; }
    // Ignored when read-only; raises the change event with the new state.
    void SetChecked(bool Value);
    void SetCheckBoxEnabled(bool Value);
    // Picks the displayed pattern from the enabled and checked flags.
    void UpdatePattern();

    // The box keeps its pattern under the mouse and on release.
    void MouseMove(int32_t MX, int32_t MY, TGUIObject*& GUIObj) override;
    bool StandardMouseUpHandle(int32_t MX, int32_t MY) override;
    // A press or a change of the enabled flag through the button's operations shows the button's
    // own patterns; the box draws the pattern of its flags whatever they left.
    void RenderToTarget() override;

    int32_t FFirstPattern = 0;
    bool FChecked = false;
    bool ReadOnly = false;
    TCheckBoxChangeEvent FChangeEvent;
};

} // namespace quorvane
