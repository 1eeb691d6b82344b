#pragma once

// The card and list icons of the definition records: every record names an icon image and a
// pattern in it ("[ICON FILE]", "[ICON PATTERN]"); the icons of one image are drawn into their
// patterns and the images written once all records are drawn. Patterns no record uses stay
// transparent.

#include "ContentPack.h"
#include "DefinitionSources.h"

#include <functional>
#include <map>
#include <string>

namespace quorvane::content {

class IconSheets {
public:
    using DrawFn = std::function<void(cairo_t* cr, double size)>;

    // Draws the record's icon into its pattern, plus offset (for the colour copies of one icon).
    void Draw(const DefinitionSource& record, const DrawFn& fn, int offset = 0);
    void DrawAt(const std::string& image, int pattern, const DrawFn& fn);
    // Makes sure the image has at least the given number of patterns.
    void Reserve(const std::string& image, int patterns);
    void AddTo(ArchiveWriter& archive);

private:
    std::map<std::string, std::map<int, Picture>> FImages;
    std::map<std::string, int> FCounts;
};

} // namespace quorvane::content
