#pragma once

// The picture of one building of the pack, for recipes that show buildings elsewhere (the main
// menu's scenes): the record of that "[NAME]" drawn in a farm colour, sized as its image name says.

#include "ArtKit.h"
#include "BuildStep.h"

#include <string>

namespace quorvane::content {

// Throws when no building record has the name.
Picture BuildingPicture(const BuildContext& ctx, const std::string& name, char colourLetter);

} // namespace quorvane::content
