/*
 * Creates the label in the owner's list first, then sets its alignment through the returned
 * pointer.
 */
#include "screens/WindowLabel.h"

namespace quorvane {

TGUIeLabel* AddLabel(TGUIObjectList& owner, float x, float y, const std::string& text, tTextAlign align)
{
    auto* label = owner.AddNew<TGUIeLabel>({.x = x, .y = y, .skin = 8, .text = text});
    label->SetTextAlign(align);
    return label;
}

} // namespace quorvane
