/*
 * Builds a vertical scroll bar from shared pictures and the caller's placement, leaving the new
 * element in the owner's list and handing back a pointer for further setup.
 */
#include "screens/VerticalScrollBar.h"

#include "core/GfxImages.h"
#include "gui/GuiImage.h"
#include "gui/UGUIeScrollBar.h"

namespace quorvane {

TGUIeScrollBar* AddVerticalScrollBar(TGUIObjectList& owner, const tVerticalScrollBarPlace& place)
{
    // The track picture may be missing, so its width is read only after a null test.
    TGfxImage* track = GuiImage("scrollbar_bg_vertical_26x200");
    TGfxImage* arrows = GuiImage("scrollbar_buttons_26x26");
    // Both arrows come from one picture: the down arrow picks pattern 4, while the up arrow keeps
    // the default index and takes the caller's vertical offset.
    return owner.AddNew<TGUIeScrollBar>({.x = place.x,
                                         .y = place.y,
                                         .width = track ? track->PatternSize().x : 26,
                                         .height = place.height,
                                         .background = {.imageHolder = track, .relativePosY = place.trackOffsetY},
                                         .up = {.imageHolder = arrows, .relativePosY = place.upOffsetY},
                                         .down = {.imageHolder = arrows, .imagePatternIdx = 4},
                                         .positioner = {.imageHolder = GuiImage("scrollbar_pos_26x10")},
                                         .orientation = oVertical,
                                         .offsetFromButtons = 4,
                                         .backgroundHandlesPosition = place.trackMovesPositioner});
}

} // namespace quorvane
