#pragma once

#include <string>

namespace quorvane {

class TGfxImage;

// The image of that name in the GUI root's list; none without a root, a list or the name.
TGfxImage* GuiImage(const std::string& name);

} // namespace quorvane
