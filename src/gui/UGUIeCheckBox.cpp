#include "gui/UGUIeCheckBox.h"

namespace quorvane {

TGUIeCheckBox::TGUIeCheckBox(float setX, float setY, TGfxImage* Image, int32_t FirstPattern, bool setChecked,
                             bool isEnabled, std::string setHintText)
    : TGUIeButton(setX, setY, Image, FirstPattern, FirstPattern, FirstPattern, FirstPattern, false, isEnabled,
                  std::move(setHintText)),
      FFirstPattern(FirstPattern), FChecked(setChecked)
{
    UpdatePattern();
}

void TGUIeCheckBox::SetChecked(bool Value)
{
    if (ReadOnly)
        return;
    FChecked = Value;
    UpdatePattern();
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
    return TGUIObject::StandardMouseUpHandle(MX, MY);
}

} // namespace quorvane
