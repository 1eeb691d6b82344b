#include "ContentPack.h"

#include "ParallelJobs.h"

#include <cstddef>

#include <algorithm>
#include <filesystem>
#include <map>
#include <stdexcept>

namespace quorvane::content {

namespace fs = std::filesystem;

constexpr size_t kRecordHeader = 19; // bytes before the pixels of an image record

ImageSheet::ImageSheet(std::string key, int patternWidth, int patternHeight)
    : FKey(std::move(key)), FWidth(patternWidth), FHeight(patternHeight), FVisibleWidth(patternWidth),
      FVisibleHeight(patternHeight)
{
    if (FWidth < 1 || FHeight < 1 || FWidth > MaxTextureSide || FHeight > MaxTextureSide)
        throw std::runtime_error(FKey + ": pattern size must be 1..1024");
}

Picture& ImageSheet::AddPattern()
{
    FPatterns.emplace_back(FWidth, FHeight);
    return FPatterns.back();
}

void ImageSheet::AddPattern(Picture&& picture)
{
    if (picture.width != FWidth || picture.height != FHeight)
        throw std::runtime_error(FKey + ": pattern of the wrong size");
    FPatterns.push_back(std::move(picture));
}

void ImageSheet::AddPatterns(std::vector<Picture>&& pictures)
{
    for (auto& p : pictures)
        AddPattern(std::move(p));
}

void ImageSheet::SetVisibleSize(int width, int height)
{
    FVisibleWidth = std::clamp(width, 0, FWidth);
    FVisibleHeight = std::clamp(height, 0, FHeight);
}

TextureLayout LayoutPatterns(int patternWidth, int patternHeight, int patternCount)
{
    TextureLayout t;
    const int n = std::max(1, patternCount);
    t.columns = std::min(n, MaxTextureSide / patternWidth);
    t.rows = std::min((n + t.columns - 1) / t.columns, MaxTextureSide / patternHeight);
    t.textureCount = (n + t.columns * t.rows - 1) / (t.columns * t.rows);
    return t;
}

std::vector<uint8_t> ImageSheet::EncodeRecord() const
{
    if (FPatterns.empty())
        throw std::runtime_error(FKey + ": an image needs at least one pattern");
    const TextureLayout t = LayoutPatterns(FWidth, FHeight, PatternCount());
    const int texW = t.columns * FWidth, texH = t.rows * FHeight;
    if (t.textureCount > 65535)
        throw std::runtime_error(FKey + ": too many patterns");
    std::vector<uint8_t> out;
    auto put = [&out](uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(uint8_t(v >> (8 * i)));
    };
    put(2, 1); // A8R8G8B8
    put(uint64_t(FWidth), 2);
    put(uint64_t(FHeight), 2);
    put(uint64_t(PatternCount()), 4);
    put(uint64_t(FVisibleWidth), 2);
    put(uint64_t(FVisibleHeight), 2);
    put(uint64_t(texW), 2);
    put(uint64_t(texH), 2);
    put(uint64_t(t.textureCount), 2);
    out.reserve(out.size() + size_t(texW) * texH * 4 * t.textureCount);
    const int perTexture = t.columns * t.rows;
    for (int tex = 0; tex < t.textureCount; ++tex)
        for (int y = 0; y < texH; ++y)
            for (int x = 0; x < texW; ++x) {
                const int index = tex * perTexture + (y / FHeight) * t.columns + x / FWidth;
                const uint32_t argb = index < PatternCount() ? FPatterns[size_t(index)].Argb(x % FWidth, y % FHeight) : 0;
                put(argb, 4); // little-endian A8R8G8B8: blue, green, red, alpha
            }
    return out;
}

ArchiveWriter::ArchiveWriter(const BuildContext& ctx, const std::string& relativePath)
    : FArchive(&ctx.archives->archives.emplace_back())
{
    FArchive->path = (ctx.dataDir / relativePath).string();
}

void ArchiveWriter::AddRecord(const std::string& key, const std::vector<uint8_t>& data, TArchiveRecordType type)
{
    FArchive->records.push_back({key, data, type});
}

void ArchiveWriter::AddImage(const ImageSheet& sheet) { AddRecord(sheet.Key(), sheet.EncodeRecord(), artImage); }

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

void WritePendingArchives(const std::vector<const PendingArchives*>& steps, int threads)
{
    std::map<std::string, std::vector<const PendingArchives::Archive*>> files;
    for (const PendingArchives* step : steps)
        for (const PendingArchives::Archive& archive : step->archives)
            files[archive.path].push_back(&archive);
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

bool Decode(const std::string& key, const std::vector<uint8_t>& d, DecodedImage& img)
{
    if (d.size() < size_t(kRecordHeader) || d[0] != 2)
        return false;
    auto u16 = [&d](size_t at) { return int(d[at] | d[at + 1] << 8); };
    img.key = key;
    img.pw = u16(1);
    img.ph = u16(3);
    img.count = int(d[5] | d[6] << 8 | d[7] << 16 | uint32_t(d[8]) << 24);
    img.texW = u16(13);
    img.texH = u16(15);
    img.texCount = u16(17);
    const size_t need = size_t(img.texW) * img.texH * 4 * img.texCount;
    if (img.pw == 0 || img.ph == 0 || d.size() < kRecordHeader + need)
        return false;
    img.pixels.assign(d.begin() + kRecordHeader, d.begin() + ptrdiff_t(kRecordHeader + need));
    return true;
}

void DrawPattern(cairo_t* cr, const DecodedImage& img, int pattern, double x, double y, double scale)
{
    const int cols = img.texW / img.pw, rows = img.texH / img.ph;
    const int tex = pattern / (cols * rows), col = pattern % cols, row = (pattern / cols) % rows;
    Picture p(img.pw, img.ph);
    const size_t base = size_t(tex) * img.texW * img.texH * 4;
    for (int py = 0; py < img.ph; ++py)
        for (int px = 0; px < img.pw; ++px) {
            const size_t at = base + (size_t(row * img.ph + py) * img.texW + size_t(col * img.pw + px)) * 4;
            p.SetArgb(px, py, uint32_t(img.pixels[at]) | uint32_t(img.pixels[at + 1]) << 8
                                  | uint32_t(img.pixels[at + 2]) << 16 | uint32_t(img.pixels[at + 3]) << 24);
        }
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, p.surface, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

struct ContactPlace {
    const DecodedImage* img;
    double x, y, scale;
};

void DrawContactPage(const std::vector<ContactPlace>& places, double height, const fs::path& pngPath)
{
    constexpr double kWidth = 1200, kLabel = 16, kGap = 10;
    Picture sheet{int(kWidth), int(height)};
    SetColour(sheet.cr, Rgb::Hex(0x7A7F85));
    cairo_paint(sheet.cr);
    // A checker pattern behind every image shows where it is transparent.
    for (const auto& place : places) {
        const DecodedImage& img = *place.img;
        cairo_select_font_face(sheet.cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(sheet.cr, 11);
        SetColour(sheet.cr, Rgb::Hex(0xFFFFFF));
        cairo_move_to(sheet.cr, place.x, place.y + 11);
        const std::string label = img.key + "  (" + std::to_string(img.pw) + "x" + std::to_string(img.ph) + ", "
            + std::to_string(img.count) + " patterns, " + std::to_string(img.texCount) + " texture(s) "
            + std::to_string(img.texW) + "x" + std::to_string(img.texH) + ")";
        cairo_show_text(sheet.cr, label.c_str());
        const double cw = img.pw * place.scale + 4, ch = img.ph * place.scale + 14;
        const int perRow = std::max(1, int((kWidth - 2 * kGap) / cw));
        for (int p = 0; p < img.count; ++p) {
            const double px = place.x + (p % perRow) * cw, py = place.y + kLabel + (p / perRow) * ch;
            for (int cy = 0; cy < int(img.ph * place.scale); cy += 8)
                for (int cx = 0; cx < int(img.pw * place.scale); cx += 8) {
                    SetColour(sheet.cr, ((cx + cy) / 8) % 2 ? Rgb::Hex(0x9DA3A8) : Rgb::Hex(0x8A9096));
                    cairo_rectangle(sheet.cr, px + cx, py + cy, std::min(8.0, img.pw * place.scale - cx),
                                    std::min(8.0, img.ph * place.scale - cy));
                    cairo_fill(sheet.cr);
                }
            DrawPattern(sheet.cr, img, p, px, py, place.scale);
            cairo_set_font_size(sheet.cr, 9);
            SetColour(sheet.cr, Rgb::Hex(0xFFFF80));
            cairo_move_to(sheet.cr, px, py + img.ph * place.scale + 10);
            cairo_show_text(sheet.cr, std::to_string(p).c_str());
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
        if (archive.RecordType(i) == artImage && archive.ReadRecord(archive.RecordKey(i), data)
            && Decode(archive.RecordKey(i), data, img))
            images.push_back(std::move(img));
    }
    if (images.empty())
        return;
    // Lay the images out in rows of at most 1200 pixels; big patterns are shown at half size.
    // A sheet too tall for one picture goes on in further pages, "<name>_2.png" and so on.
    constexpr double kWidth = 1200, kLabel = 16, kGap = 10, kMaxHeight = 16000;
    std::vector<std::vector<ContactPlace>> pages(1);
    std::vector<double> heights(1, kGap);
    for (const auto& img : images) {
        const double scale = img.pw > 400 ? 0.5 : 1.0;
        const double cw = img.pw * scale + 4, ch = img.ph * scale + 14;
        const int perRow = std::max(1, int((kWidth - 2 * kGap) / cw));
        const int rowsOfPatterns = (img.count + perRow - 1) / perRow;
        const double block = kLabel + rowsOfPatterns * ch + kGap;
        if (!pages.back().empty() && heights.back() + block > kMaxHeight) {
            pages.emplace_back();
            heights.push_back(kGap);
        }
        pages.back().push_back({&img, kGap, heights.back(), scale});
        heights.back() += block;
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
    for (const auto& entry : fs::recursive_directory_iterator(dataDir)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".asvf")
            continue;
        const std::string name = fs::relative(entry.path(), dataDir).replace_extension(".png").string();
        std::string flat = name;
        std::replace(flat.begin(), flat.end(), '/', '_');
        ContactSheet(entry.path(), contact / flat);
    }
}

} // namespace quorvane::content
