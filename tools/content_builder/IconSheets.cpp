/*
 * Collects drawn icons per image name in FImages, while FCounts keeps how many patterns each image
 * must have. Draw takes the image and pattern from a record and hands over to DrawAt, which
 * rejects a pattern drawn twice and raises the count through Reserve. AddTo moves the pictures out
 * into sheets, so it comes after all drawing.
 */
#include "IconSheets.h"

#include <stdexcept>

namespace quorvane::content {

void IconSheets::Draw(const DefinitionSource& record, const DrawFn& fn, int offset)
{
    const int pattern = record.Integer("[ICON PATTERN]", -1);
    if (pattern < 0)
        throw std::runtime_error("icons: " + record.name + " has no icon pattern");
    DrawAt(record.Text("[ICON FILE]"), pattern + offset, fn);
}

void IconSheets::DrawAt(const std::string& image, int pattern, const DrawFn& fn)
{
    int w = 0, h = 0;
    if (!DefinitionSource::SizeOfImageName(image, w, h) || w != h)
        throw std::runtime_error("icons: " + image + " does not name a square pattern size");
    auto& patterns = FImages[image];
    if (patterns.count(pattern))
        throw std::runtime_error("icons: pattern " + std::to_string(pattern) + " of " + image + " drawn twice");
    Picture& p = patterns.emplace(pattern, Picture(w, h)).first->second;
    fn(p.cr, w);
    Reserve(image, pattern + 1);
}

void IconSheets::Reserve(const std::string& image, int patterns)
{
    // Indexing alone creates the entry, so AddTo, which walks FImages, also writes an image that
    // was reserved but never drawn.
    FImages[image];
    FCounts[image] = std::max(FCounts[image], patterns);
}

void IconSheets::AddTo(ArchiveWriter& archive)
{
    for (auto& [image, patterns] : FImages) {
        int w = 0, h = 0;
        DefinitionSource::SizeOfImageName(image, w, h);
        ImageSheet sheet(image, w, h);
        for (int i = 0; i < FCounts[image]; ++i) {
            const auto it = patterns.find(i);
            if (it != patterns.end())
                sheet.AddPattern(std::move(it->second));
            else
                sheet.AddPattern();
        }
        archive.AddImage(sheet);
    }
}

} // namespace quorvane::content
