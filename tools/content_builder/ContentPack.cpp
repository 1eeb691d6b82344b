/*
 * Turns drawn patterns into image records, gathers records per build step, writes them into
 * archive files and draws contact sheets from finished archives. An ImageSheet collects equally
 * sized pictures, and EncodeRecord packs them by the grid that LayoutPatterns computes. An
 * ArchiveWriter only appends bytes to its step's PendingArchives; WritePendingArchives later
 * groups these by path and writes them, so the steps must have finished by then.
 * WriteContactSheets reads the archives back from disk, where Decode and DrawPattern undo the
 * packing.
 */
#include "ContentPack.h"

#include "ParallelJobs.h"
#include "core/GfxImages.h"
#include "core/rtl/RecordIO.h"

#include <cstddef>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <stdexcept>

namespace quorvane::content {

namespace fs = std::filesystem;

ImageSheet::ImageSheet(std::string key, int patternWidth, int patternHeight)
    : FKey(std::move(key)), FWidth(patternWidth), FHeight(patternHeight), FVisibleWidth(patternWidth),
      FVisibleHeight(patternHeight)
{
    // The lower bound keeps the divisions by pattern size in LayoutPatterns and EncodeRecord away
    // from zero, and the upper bound keeps the sizes within the header's 16-bit fields.
    if (FWidth < 1 || FHeight < 1 || FWidth > MaxPatternSide || FHeight > MaxPatternSide)
        throw std::runtime_error(FKey + ": pattern size must be 1..2048");
}

// The reference points into FPatterns, and adding another pattern may move the vector's storage,
// so finish drawing into one pattern before asking for the next.
Picture& ImageSheet::AddPattern()
{
    FPatterns.emplace_back(FWidth, FHeight);
    return FPatterns.back();
}

void ImageSheet::AddPattern(Picture&& picture)
{
    // EncodeRecord reads FWidth x FHeight pixels from each pattern, so another size must not get
    // in.
    if (picture.width != FWidth || picture.height != FHeight)
        throw std::runtime_error(FKey + ": pattern of the wrong size");
    FPatterns.push_back(std::move(picture));
}

void ImageSheet::AddPatterns(std::vector<Picture>&& pictures)
{
    for (auto& p : pictures)
        AddPattern(std::move(p));
}

// Sizes outside the pattern are clamped: on a 64 pixel wide pattern a width of 80 becomes 64 and
// -5 becomes 0.
void ImageSheet::SetVisibleSize(int width, int height)
{
    FVisibleWidth = std::clamp(width, 0, FWidth);
    FVisibleHeight = std::clamp(height, 0, FHeight);
}

// Fills columns first, then rows, then further textures, with both counts rounded up. 600 patterns
// of 64x32 give 16 columns, min(38, 32) = 32 rows and (600 + 511) / 512 = 2 textures. A pattern
// wider than 1024 divides to 0 columns, which is raised to 1, so it gets a larger texture of its
// own. The pattern sizes must not be zero; a count of zero is laid out like one.
TextureLayout LayoutPatterns(int patternWidth, int patternHeight, int patternCount)
{
    TextureLayout t;
    const int n = std::max(1, patternCount);
    t.columns = std::max(1, std::min(n, MaxTextureSide / patternWidth));
    t.rows = std::max(1, std::min((n + t.columns - 1) / t.columns, MaxTextureSide / patternHeight));
    t.textureCount = (n + t.columns * t.rows - 1) / (t.columns * t.rows);
    return t;
}

std::vector<uint8_t> ImageSheet::EncodeRecord() const
{
    if (FPatterns.empty())
        throw std::runtime_error(FKey + ": an image needs at least one pattern");
    const TextureLayout t = LayoutPatterns(FWidth, FHeight, PatternCount());
    const int texW = t.columns * FWidth, texH = t.rows * FHeight;
    // The count goes into a 16-bit field below, where a larger one would be cut off silently.
    if (t.textureCount > 65535)
        throw std::runtime_error(FKey + ": too many patterns");
    TImageRecordHeader header;
    header.format = 2; // A8R8G8B8
    header.patternWidth = uint16_t(FWidth);
    header.patternHeight = uint16_t(FHeight);
    header.patternCount = PatternCount();
    header.visibleWidth = uint16_t(FVisibleWidth);
    header.visibleHeight = uint16_t(FVisibleHeight);
    header.textureWidth = uint16_t(texW);
    header.textureHeight = uint16_t(texH);
    header.textureCount = uint16_t(t.textureCount);
    TMemoryStream head;
    WriteRecord(head, header);
    std::vector<uint8_t> out = head.TakeBytes();
    auto put = [&out](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(uint8_t(v >> (8 * i)));
    };
    // The first factor is widened so that the product is not computed in int.
    out.reserve(out.size() + size_t(texW) * texH * 4 * t.textureCount);
    const int perTexture = t.columns * t.rows;
    for (int tex = 0; tex < t.textureCount; ++tex)
        for (int y = 0; y < texH; ++y)
            for (int x = 0; x < texW; ++x) {
                // Finds the pattern whose cell covers this pixel. With 16 columns and 32 rows of
                // 64x32, pixel (130, 40) of texture 1 is in pattern 512 + 16 + 2 = 530, at (2, 8)
                // inside it. Cells after the last pattern are filled with zero, as all textures
                // have the full size.
                const int index = tex * perTexture + (y / FHeight) * t.columns + x / FWidth;
                const uint32_t argb =
                    index < PatternCount() ? FPatterns[size_t(index)].Argb(x % FWidth, y % FHeight) : 0;
                put(argb); // little-endian A8R8G8B8: blue, green, red, alpha
            }
    return out;
}

// Each writer appends its own entry, even when the path was used before; WritePendingArchives
// brings equal paths together. The entry belongs to the context's PendingArchives, which must
// outlive the writer.
ArchiveWriter::ArchiveWriter(const BuildContext& ctx, const std::string& relativePath)
    : FArchive(&ctx.archives->archives.emplace_back())
{
    FArchive->path = (ctx.dataDir / relativePath).string();
}

void ArchiveWriter::AddRecord(const std::string& key, const std::vector<uint8_t>& data, TArchiveRecordType type)
{
    FArchive->records.push_back({key, data, type});
}

// The sheet is encoded at once, so later changes to it do not reach the record. An empty sheet
// throws here.
void ArchiveWriter::AddImage(const ImageSheet& sheet)
{
    AddRecord(sheet.Key(), sheet.EncodeRecord(), artImage);
}

void ArchiveWriter::AddText(const std::string& key, const std::string& text)
{
    AddRecord(key, std::vector<uint8_t>(text.begin(), text.end()), artFile);
}

ArchiveWriter PackArchive(const BuildContext& ctx, const std::string& relativePath)
{
    return ArchiveWriter(ctx, relativePath);
}

namespace {

// One file from its writers in step order: the first starts it anew, the others add to it.
void WriteArchiveFile(const std::string& path, const std::vector<const PendingArchives::Archive*>& writers)
{
    fs::create_directories(fs::path(path).parent_path());
    for (size_t w = 0; w < writers.size(); ++w) {
        TGfxArchive archive;
        archive.SetOpenMode(w == 0 ? aomOverwrite : aomUpdate);
        archive.SetFileName(path);
        if (!archive.Ready())
            throw std::runtime_error("cannot open " + path + " for writing");
        for (const PendingArchives::Record& r : writers[w]->records)
            if (!archive.WriteRecord(r.key, r.data.data(), r.data.size(), r.type, PackDate))
                throw std::runtime_error("cannot write " + r.key + " into " + path);
    }
}

} // namespace

// Paths are compared as text, so the steps must spell an archive's path the same way for their
// records to meet in one job. Within a path the records keep step order, then the order in which
// the writers were made.
void WritePendingArchives(const std::vector<const PendingArchives*>& steps, int threads)
{
    std::map<std::string, std::vector<const PendingArchives::Archive*>> files;
    for (const PendingArchives* step : steps)
        for (const PendingArchives::Archive& archive : step->archives)
            files[archive.path].push_back(&archive);
    // The jobs are copied from the map into a vector because RunInParallel picks them by number.
    // One job per path means that no two threads write under the same path.
    const std::vector<std::pair<std::string, std::vector<const PendingArchives::Archive*>>> jobs(files.begin(),
                                                                                                 files.end());
    RunInParallel(jobs.size(), threads, [&jobs](size_t i) { WriteArchiveFile(jobs[i].first, jobs[i].second); });
}

namespace {

struct DecodedImage {
    std::string key;
    int pw = 0, ph = 0, count = 0, texW = 0, texH = 0, texCount = 0;
    std::vector<uint8_t> pixels;
};

// Returns false for a record that is shorter than its header or the pixels it announces, has
// another pixel format or has a zero pattern size. img may be partly filled by then. Bytes after
// the pixels are ignored.
bool Decode(const std::string& key, const std::vector<uint8_t>& d, DecodedImage& img)
{
    TMemoryStream in(d);
    TImageRecordHeader header;
    try {
        header = ReadRecord<TImageRecordHeader>(in);
    } catch (const EStreamError&) {
        return false;
    }
    if (header.format != 2)
        return false;
    img.key = key;
    img.pw = header.patternWidth;
    img.ph = header.patternHeight;
    img.count = header.patternCount;
    img.texW = header.textureWidth;
    img.texH = header.textureHeight;
    img.texCount = header.textureCount;
    const size_t need = size_t(img.texW) * img.texH * 4 * img.texCount;
    if (img.pw == 0 || img.ph == 0 || d.size() < size_t(ImageRecordHeaderSize) + need)
        return false;
    img.pixels.assign(d.begin() + ImageRecordHeaderSize, d.begin() + ptrdiff_t(ImageRecordHeaderSize + need));
    return true;
}

// Reverses the index sum of EncodeRecord: with 16 columns and 32 rows, pattern 530 is in texture
// 1, column 2, row 33 % 32 = 1. The cell is copied into a picture of its own so that cairo can
// scale it.
void DrawPattern(cairo_t* cr, const DecodedImage& img, int pattern, double x, double y, double scale)
{
    const int cols = img.texW / img.pw, rows = img.texH / img.ph;
    const int tex = pattern / (cols * rows), col = pattern % cols, row = (pattern / cols) % rows;
    Picture p(img.pw, img.ph);
    const size_t base = size_t(tex) * img.texW * img.texH * 4;
    for (int py = 0; py < img.ph; ++py)
        for (int px = 0; px < img.pw; ++px) {
            const size_t at = base + (size_t(row * img.ph + py) * img.texW + size_t(col * img.pw + px)) * 4;
            p.SetArgb(px, py,
                      uint32_t(img.pixels[at]) | uint32_t(img.pixels[at + 1]) << 8 |
                          uint32_t(img.pixels[at + 2]) << 16 | uint32_t(img.pixels[at + 3]) << 24);
        }
    // Save and restore keep the shift, the scale and the source surface from leaking into the
    // caller's later drawing.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, p.surface, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

// One image on a contact sheet: its label above a grid of its patterns, drawn at real size
// unless a pattern is wider than the sheet (the label then says the scale).
struct ContactCard {
    // Points into the image vector of ContactSheet, which must not grow once cards exist.
    const DecodedImage* img;
    double scale;
    int columns;
    double x, y, w, h;
};

// All in pixels. kCardLabel has to hold the two text lines at 12 and 25 below the card's top, and
// kCellNumber the pattern number at 9 below its pattern.
constexpr double kSheetWidth = 1600, kSheetMaxHeight = 4000, kCardGap = 12, kCardLabel = 30;
constexpr double kCellGap = 4, kCellNumber = 12;

std::string CardCaption(const ContactCard& card)
{
    const DecodedImage& img = *card.img;
    std::string caption = std::to_string(img.pw) + "x" + std::to_string(img.ph) + ", " + std::to_string(img.count) +
                          (img.count == 1 ? " pattern" : " patterns");
    if (card.scale < 1.0)
        caption += ", shown at 1/" + std::to_string(int(std::lround(1.0 / card.scale)));
    return caption;
}

// Measures in the font face already selected on cr, and leaves the font size changed.
double TextWidth(cairo_t* cr, const std::string& text, double size)
{
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    return extents.x_advance;
}

// Halves the scale until one pattern fits the 1576 usable pixels, so a 2048 wide pattern is shown
// at 1/2. For 530 patterns of 64x32 a cell is 68x44, which gives 23 columns, 24 rows and a height
// of 30 + 24 * 44 = 1086. The position stays 0 until ContactSheet places the card.
ContactCard MeasureCard(cairo_t* cr, const DecodedImage& img)
{
    ContactCard card{&img, 1.0, 1, 0, 0, 0, 0};
    const double room = kSheetWidth - 2 * kCardGap;
    while (img.pw * card.scale > room)
        card.scale /= 2;
    const double cw = img.pw * card.scale + kCellGap, ch = img.ph * card.scale + kCellNumber;
    card.columns = std::max(1, std::min(img.count, int(room / cw)));
    const int rows = (img.count + card.columns - 1) / card.columns;
    const double label = std::max(TextWidth(cr, img.key, 12), TextWidth(cr, CardCaption(card), 10));
    // A long key widens the card, but never past the usable width, so every card fits a shelf of
    // its own.
    card.w = std::min(room, std::max(card.columns * cw, label + 4));
    card.h = kCardLabel + rows * ch;
    return card;
}

void DrawContactPage(const std::vector<ContactCard>& cards, double height, const fs::path& pngPath)
{
    Picture sheet{int(kSheetWidth), int(height)};
    cairo_t* cr = sheet.cr;
    SetColour(cr, Rgb::Hex(0x7A7F85));
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    for (const auto& card : cards) {
        const DecodedImage& img = *card.img;
        SetColour(cr, Rgb::Hex(0x60656B));
        cairo_rectangle(cr, card.x - 3, card.y - 3, card.w + 6, card.h + 6);
        cairo_fill(cr);
        SetColour(cr, Rgb::Hex(0xFFFFFF));
        cairo_set_font_size(cr, 12);
        cairo_move_to(cr, card.x, card.y + 12);
        cairo_show_text(cr, img.key.c_str());
        SetColour(cr, Rgb::Hex(0xD8DDE2));
        cairo_set_font_size(cr, 10);
        cairo_move_to(cr, card.x, card.y + 25);
        cairo_show_text(cr, CardCaption(card).c_str());
        const double pw = img.pw * card.scale, ph = img.ph * card.scale;
        const double cw = pw + kCellGap, ch = ph + kCellNumber;
        for (int p = 0; p < img.count; ++p) {
            const double px = card.x + (p % card.columns) * cw, py = card.y + kCardLabel + (p / card.columns) * ch;
            // A checker pattern behind every pattern shows where it is transparent.
            for (int cy = 0; cy < int(ph); cy += 8)
                for (int cx = 0; cx < int(pw); cx += 8) {
                    SetColour(cr, ((cx + cy) / 8) % 2 ? Rgb::Hex(0x9DA3A8) : Rgb::Hex(0x8A9096));
                    // The last square is cut at the pattern's edge: at a width of 30 it starts at
                    // 24 and is 6 wide.
                    cairo_rectangle(cr, px + cx, py + cy, std::min(8.0, pw - cx), std::min(8.0, ph - cy));
                    cairo_fill(cr);
                }
            DrawPattern(cr, img, p, px, py, card.scale);
            cairo_set_font_size(cr, 9);
            SetColour(cr, Rgb::Hex(0xFFFF80));
            cairo_move_to(cr, px, py + ph + 9);
            cairo_show_text(cr, std::to_string(p).c_str());
        }
    }
    sheet.SavePng(pngPath.string());
}

void ContactSheet(const fs::path& archivePath, const fs::path& pngPath)
{
    TGfxArchive archive;
    archive.SetOpenMode(aomReadOnly);
    archive.SetFileName(archivePath.string());
    std::vector<DecodedImage> images;
    for (int i = 0; i < archive.RecordCount(); ++i) {
        std::vector<uint8_t> data;
        DecodedImage img;
        if (archive.RecordType(i) == artImage && archive.ReadRecord(archive.RecordKey(i), data) &&
            Decode(archive.RecordKey(i), data, img))
            images.push_back(std::move(img));
    }
    if (images.empty())
        return;
    // Cards flow left to right in shelves; a page that would grow past the maximum height goes
    // on in further pages, "<name>_2.png" and so on.
    Picture measure{1, 1};
    // Must be the font that DrawContactPage selects, or the measured label widths would not match
    // the drawn text.
    cairo_select_font_face(measure.cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    std::vector<std::vector<ContactCard>> pages(1);
    std::vector<double> heights(1, kCardGap);
    double x = kCardGap, shelfY = kCardGap, shelfH = 0;
    for (const auto& img : images) {
        ContactCard card = MeasureCard(measure.cr, img);
        if (x + card.w > kSheetWidth - kCardGap) {
            shelfY += shelfH + kCardGap;
            x = kCardGap;
            shelfH = 0;
        }
        // A card too tall for any page still goes on an empty one; without the first test it would
        // leave a blank page before it.
        if (!pages.back().empty() && shelfY + card.h + kCardGap > kSheetMaxHeight) {
            pages.emplace_back();
            heights.push_back(kCardGap);
            shelfY = kCardGap;
            x = kCardGap;
            shelfH = 0;
        }
        card.x = x;
        card.y = shelfY;
        x += card.w + kCardGap;
        shelfH = std::max(shelfH, card.h);
        // The page grows only to its lowest card plus a gap, so a short page is not padded to the
        // maximum.
        heights.back() = std::max(heights.back(), shelfY + card.h + kCardGap);
        pages.back().push_back(card);
    }
    for (size_t page = 0; page < pages.size(); ++page) {
        fs::path path = pngPath;
        if (page > 0)
            path.replace_filename(pngPath.stem().string() + "_" + std::to_string(page + 1) + ".png");
        DrawContactPage(pages[page], heights[page], path);
    }
}

} // namespace

void WriteContactSheets(const fs::path& dataDir)
{
    const fs::path contact = dataDir.parent_path() / "contact";
    fs::create_directories(contact);
    // Pages of an earlier, longer sheet would otherwise stay behind.
    for (const auto& entry : fs::directory_iterator(contact))
        if (entry.is_regular_file() && entry.path().extension() == ".png")
            fs::remove(entry.path());
    for (const auto& entry : fs::recursive_directory_iterator(dataDir)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".asvf")
            continue;
        // Subfolders are folded into the file name, so "graphics/Map.asvf" becomes
        // "graphics_Map.png" and the contact folder stays flat.
        const std::string name = fs::relative(entry.path(), dataDir).replace_extension(".png").string();
        std::string flat = name;
        std::replace(flat.begin(), flat.end(), '/', '_');
        ContactSheet(entry.path(), contact / flat);
    }
}

} // namespace quorvane::content
