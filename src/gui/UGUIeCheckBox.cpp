/*
 * Keeps a checked flag on top of the button and derives the displayed pattern from the flags
 * alone, bypassing the button's hover, press and toggle patterns.
 */
#include "gui/UGUIeCheckBox.h"

namespace quorvane {

TGUIeCheckBox::TGUIeCheckBox(const tOptions& options)
    : TGUIeButton({.x = options.x,
                   .y = options.y,
                   .image = options.image,
                   .patternNormal = options.firstPattern,
                   .patternHoover = options.firstPattern,
                   .patternClicked = options.firstPattern,
                   .patternDisabled = options.firstPattern,
                   .enabled = options.enabled,
                   .hint = options.hint}),
      FFirstPattern(options.firstPattern), FChecked(options.checked)
{
    UpdatePattern();
}

void TGUIeCheckBox::SetChecked(bool Value)
{
    if (ReadOnly)
        return;
    FChecked = Value;
    UpdatePattern();
    // Raised after the flag and pattern are set, and also when the value is unchanged.
    if (FChangeEvent)
        FChangeEvent(this, Value);
}

void TGUIeCheckBox::SetCheckBoxEnabled(bool Value)
{
    FObjectEnabled = Value;
    UpdatePattern();
}

void TGUIeCheckBox::UpdatePattern()
{
    // With a first pattern of 4, a disabled checked box shows 4 + 2 + 1 = 7.
    FPatternDisplayed = FFirstPattern + (FObjectEnabled ? 0 : 2) + (FChecked ? 1 : 0);
}

void TGUIeCheckBox::MouseMove(int32_t, int32_t, TGUIObject*&) {}

void TGUIeCheckBox::RenderToTarget()
{
    UpdatePattern();
    TGUIeButton::RenderToTarget();
}

bool TGUIeCheckBox::StandardMouseUpHandle(int32_t MX, int32_t MY)
{
    FPressed = false;
    // Skips the button's handler, which would toggle FDown and change the pattern.
    return TGUIObject::StandardMouseUpHandle(MX, MY);
}

} // namespace quorvane
