#pragma once

#include "gui/UGUI.h"

namespace quorvane {

// A click handler that runs the object's member handler (its own or its base's) with the click's
// arguments; the object outlives the element the handler is given to.
template <class TObject, class TOwner>
TMouseClickEvent MemberClick(TObject& object,
                             void (TOwner::*handler)(TGUIObject*, int32_t, int32_t, TMouseButton, TShiftState))
{
    return [&object, handler](TGUIObject* Sender, int32_t X, int32_t Y, TMouseButton Button, TShiftState Shift) {
        (object.*handler)(Sender, X, Y, Button, Shift);
    };
}

} // namespace quorvane
