/*
 * Looks the name up through GUIRoot on every call and keeps nothing.
 */
#include "gui/GuiImage.h"

#include "core/GfxImages.h"
#include "gui/UGUI.h"

namespace quorvane {

TGfxImage* GuiImage(const std::string& name)
{
    return GUIRoot && GUIRoot->GameImages() ? GUIRoot->GameImages()->Image(name) : nullptr;
}

} // namespace quorvane
