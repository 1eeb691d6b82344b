// Checks the content pack the build wrote beside the game: every archive opens, every record
// reads with a good checksum, every image record loads, every image of content/images.lst is
// there with its pattern size, no two items share a picture, the small, medium and large
// builds of an item differ in shape, not only in scale, and a map panel's disabled buttons
// stay visible.

#include "core/GfxArchives.h"
#include "core/GfxImages.h"
#include "support/ImageFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

using namespace quorvane;
namespace fs = std::filesystem;

namespace {

const fs::path kData = fs::path(QV_BUILD_DIR) / "DATA";

// Walks graphics and all its subfolders, so an archive in a new folder is covered without a change
// here. The extension match is case-sensitive and the order is whatever the file system yields, so
// callers must not depend on it. A missing graphics folder throws, which fails the calling test.
std::vector<fs::path> Archives()
{
    std::vector<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator(kData / "graphics"))
        if (entry.is_regular_file() && entry.path().extension() == ".asvf")
            found.push_back(entry.path());
    return found;
}

TEST(ContentPack, EveryContentFolderHasAnArchiveAndEveryRecordReads)
{
    fixtures::NullGraphics gfx;
    for (const char* folder : {"", "climate", "Plants", "Products", "Animals", "Buildings", "Vehicles", "Fertilizers",
                               "Sprays", "Workers"}) {
        bool any = false;
        // This walk does not descend, so an archive in a subfolder does not count for its parent.
        for (const auto& entry : fs::directory_iterator(kData / "graphics" / folder))
            any = any || entry.path().extension() == ".asvf";
        EXPECT_TRUE(any) << "no archive in graphics/" << folder;
    }
    for (const auto& path : Archives()) {
        TGfxArchive archive;
        archive.SetOpenMode(aomReadOnly);
        archive.SetFileName(path.string());
        ASSERT_TRUE(archive.Ready()) << path;
        EXPECT_GT(archive.RecordCount(), 0) << path;
        for (int i = 0; i < archive.RecordCount(); ++i) {
            const std::string key = archive.RecordKey(i);
            TMemoryStream data;
            // Records of all types are read here; an image record is then loaded a second time as
            // an image, which also tests that its contents make usable textures.
            ASSERT_TRUE(archive.ReadMemStream(key, data)) << path << " " << key;
            if (archive.RecordType(i) == artImage) {
                TGfxImage image;
                EXPECT_TRUE(image.LoadFromArchive(key, archive)) << path << " " << key;
                EXPECT_GT(image.TextureCount(), 0) << key;
            }
        }
    }
}

TEST(ContentPack, EveryListedImageExistsWithItsPatternSize)
{
    fixtures::NullGraphics gfx;
    std::ifstream list(fs::path(QV_SOURCE_DIR) / "content/images.lst");
    ASSERT_TRUE(list);
    std::string line;
    int checked = 0;
    while (std::getline(list, line)) {
        // The hash sign marks a comment only in the first column. A line of nothing but spaces is
        // not skipped and fails the field check below.
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string archivePath, key;
        int width = 0, height = 0, patterns = 0;
        // Fields are split at white space, so neither an archive path nor a key may contain a
        // space. Anything after the fifth field is ignored.
        ASSERT_TRUE(fields >> archivePath >> key >> width >> height >> patterns) << line;
        TGfxArchive archive;
        archive.SetOpenMode(aomReadOnly);
        archive.SetFileName((kData / archivePath).string());
        ASSERT_TRUE(archive.Ready()) << archivePath;
        const int index = archive.IndexOf(key);
        ASSERT_GE(index, 0) << key << " missing from " << archivePath;
        EXPECT_EQ(archive.RecordType(index), artImage) << key;
        TGfxImage image;
        ASSERT_TRUE(image.LoadFromArchive(key, archive)) << key;
        EXPECT_EQ(image.PatternSize().x, width) << key;
        EXPECT_EQ(image.PatternSize().y, height) << key;
        // The size must match exactly, but a record may hold more patterns than the list asks for.
        EXPECT_GE(image.PatternCount(), patterns) << key;
        platform::TPoint4 mapping{};
        // Patterns count from zero, so a listing of 8 asks for pattern 7: the last promised
        // pattern must lie on a texture.
        EXPECT_GE(image.RetrieveTex(patterns - 1, mapping), 0) << key;
        ++checked;
    }
    // Keeps the test from passing on a list with no entries.
    EXPECT_GT(checked, 0);
}

// Loads the whole pack into one image list, draws three known images and inspects the quads that
// the null device recorded, so texture choice, mapping, effect and colour are checked without a
// window.
TEST(ContentPack, BuiltImagesDrawThroughTheCanvas)
{
    fixtures::NullGraphics gfx;
    TGfxImages images;
    for (const auto& path : Archives()) {
        TGfxArchive archive;
        archive.SetOpenMode(aomReadOnly);
        archive.SetFileName(path.string());
        AddArchiveImages(images, archive, path.filename().string());
    }
    // This name begins with the archive's file name, the third argument in the loop above; the
    // next two names carry no such prefix.
    TGfxImage* marker = images.GetImage("Map.asvfmarker_64x32");
    TGfxImage* button = images.GetImage("main_btn_242x37");
    TGfxImage* hint = images.GetImage("HINT_05");
    ASSERT_TRUE(marker && button && hint);
    gfx.Null().ClearQuads();
    gfx.device->Render(0xFF000000, [&] {
        gfx.canvas->UseImagePt(marker, 1);
        gfx.canvas->TexMap(platform::QuadBounds(100, 50, 64, 32), platform::Colors4(0xFFFFFFFF));
        gfx.canvas->UseImagePt(button, 3);
        gfx.canvas->TexMap(platform::QuadBounds(10, 10, 242, 37), platform::Colors4(0xFFFFFFFF), platform::beAdd);
        gfx.canvas->UseImagePt(hint, 0);
        gfx.canvas->TexMap(platform::QuadBounds(0, 0, 40, 40), platform::Colors4(0xEAFFFFFF));
        // The quads must be flushed while the scene is still being rendered, since they are
        // examined right after it.
        gfx.canvas->Flush();
    });
    const auto& quads = gfx.Null().Quads();
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].Texture, marker->Texture(0));
    // Pattern 1 is the second 64-pixel column, so its left edge lies 64 pixels in: 0.5 on a
    // texture 128 wide.
    EXPECT_FLOAT_EQ(quads[0].Mapping[0].x, 64.0f / marker->Texture(0)->Width());
    EXPECT_EQ(quads[1].Texture, button->Texture(0));
    EXPECT_EQ(quads[1].Effect, platform::beAdd);
    // Corner 2 is on the right-hand side. A value of 1 means pattern 3 closes a row of the
    // texture, as it does in a sheet four patterns wide.
    EXPECT_FLOAT_EQ(quads[1].Mapping[2].x, 1.0f);
    EXPECT_EQ(quads[2].Texture, hint->Texture(0));
    EXPECT_EQ(quads[2].Colors[0], 0xEAFFFFFFu);
}

// The patterns of an image record as straight ARGB pixels, read from the record's bytes.
struct PatternPixels {
    std::string key;
    int width = 0, height = 0;
    // Outer index is the pattern; each inner vector holds width times height pixels, row by row
    // from the top, as 0xAARRGGBB.
    std::vector<std::vector<uint32_t>> patterns;
};

// Decodes the record's bytes directly instead of going through the image class, so tests can
// compare pixels. Returns false for an unreadable record, a non-positive pattern size, a texture
// smaller than one pattern or too few bytes.
bool ReadPatterns(TGfxArchive& archive, const std::string& key, PatternPixels& out)
{
    std::vector<uint8_t> d;
    if (!archive.ReadRecord(key, d) || d.size() < size_t(ImageRecordHeaderSize))
        return false;
    auto u16 = [&d](size_t at) { return int(d[at] | d[at + 1] << 8); };
    out.key = key;
    out.width = u16(1);
    out.height = u16(3);
    // The top byte is widened to unsigned before the shift, because shifting a value of 128 or
    // more by 24 would overflow an int.
    const int count = int(d[5] | d[6] << 8 | d[7] << 16 | uint32_t(d[8]) << 24);
    const int texW = u16(13), texH = u16(15), texCount = u16(17);
    // These checks protect the code below: a texture at least as large as a pattern gives at least
    // one column and row, so no division by zero, and the length check keeps pixel reads inside
    // the buffer.
    if (out.width <= 0 || out.height <= 0 || texW < out.width || texH < out.height ||
        d.size() < size_t(ImageRecordHeaderSize) + size_t(texW) * texH * 4 * texCount)
        return false;
    const int cols = texW / out.width, rows = texH / out.height;
    // Stops at the end of the last texture even if the header counts more patterns, so the result
    // may hold fewer than count.
    for (int p = 0; p < count && p / (cols * rows) < texCount; ++p) {
        // Patterns fill a texture row by row, then go on to the next. For 30x30 patterns on 128x64
        // textures there are 4 columns and 2 rows, so pattern 13 is on texture 1, column 1, row 1.
        // Leftover pixels at the right and bottom are unused.
        const int tex = p / (cols * rows), col = p % cols, row = (p / cols) % rows;
        std::vector<uint32_t> pixels(size_t(out.width) * out.height);
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) {
                const size_t at =
                    ImageRecordHeaderSize +
                    ((size_t(tex) * texH + size_t(row * out.height + y)) * texW + size_t(col * out.width + x)) * 4;
                pixels[size_t(y) * out.width + x] =
                    uint32_t(d[at]) | uint32_t(d[at + 1]) << 8 | uint32_t(d[at + 2]) << 16 | uint32_t(d[at + 3]) << 24;
            }
        out.patterns.push_back(std::move(pixels));
    }
    return true;
}

// Gathers the decoded patterns of every image record in the pack. Records that ReadPatterns
// rejects are left out silently, so tests using this also count what they compared.
std::vector<PatternPixels> AllImages()
{
    std::vector<PatternPixels> images;
    for (const auto& path : Archives()) {
        TGfxArchive archive;
        archive.SetOpenMode(aomReadOnly);
        archive.SetFileName(path.string());
        for (int i = 0; i < archive.RecordCount(); ++i) {
            PatternPixels image;
            if (archive.RecordType(i) == artImage && ReadPatterns(archive, archive.RecordKey(i), image)) {
                // The archive's relative path keeps equal keys in different archives apart. It
                // also means that the key helpers below see the path as well as the record's own
                // key.
                image.key = fs::relative(path, kData).string() + ":" + image.key;
                images.push_back(std::move(image));
            }
        }
    }
    return images;
}

// Looks at alpha only, so leftover colour in fully transparent pixels does not matter.
bool Blank(const std::vector<uint32_t>& pixels)
{
    return std::all_of(pixels.begin(), pixels.end(), [](uint32_t p) { return (p >> 24) == 0; });
}

// The width is mixed in first, so a one-colour 2x8 picture and a 4x4 one of the same colour get
// different starting values. Tests treat equal hashes as equal pictures.
uint64_t Hash(const std::vector<uint32_t>& pixels, int width)
{
    uint64_t h = 1469598103934665603ull ^ uint64_t(width);
    for (uint32_t p : pixels)
        for (int b = 0; b < 4; ++b)
            h = (h ^ ((p >> (8 * b)) & 0xFF)) * 1099511628211ull;
    return h;
}

// Ignores case, and matches the archive's path too, so every image in an archive with icon in its
// name counts as an icon sheet. The unsigned char parameter matters because tolower is undefined
// for negative values.
bool IconSheet(const std::string& key)
{
    std::string lower = key;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower.find("icon") != std::string::npos;
}

// The item an image shows: an animal's idle and eating animations, and a machine driving and at
// work, are pictures of one item.
std::string ItemOf(const std::string& key)
{
    // The lookahead leaves the following underscore in place, so Cow_idle1_64x64 and Cow_eat_64x64
    // both become Cow_64x64.
    static const std::regex states("_(idle1|idle2|eat|work)(?=_)");
    return std::regex_replace(key, states, "");
}

// Frames of one animation or states of one button may repeat a picture; images of two different
// items, or two patterns of an icon sheet (each the icon of another record), may not.
TEST(ContentPack, NoTwoItemsShareAPicture)
{
    std::map<uint64_t, std::pair<std::string, int>> seen;
    int checked = 0;
    for (const auto& image : AllImages())
        for (size_t p = 0; p < image.patterns.size(); ++p) {
            // Empty cells are all alike and would be reported as copies of each other.
            if (Blank(image.patterns[p]))
                continue;
            ++checked;
            // The first image with a picture stays in the map, so later copies are all reported
            // against it.
            const auto [it, fresh] =
                seen.emplace(Hash(image.patterns[p], image.width), std::make_pair(image.key, int(p)));
            if (!fresh && (ItemOf(it->second.first) != ItemOf(image.key) || IconSheet(image.key)))
                ADD_FAILURE() << image.key << " pattern " << p << " is the picture of " << it->second.first
                              << " pattern " << it->second.second;
        }
    EXPECT_GT(checked, 1000);
}

// The opaque outline of a pattern cropped to its drawn part and sampled on a square grid, so
// that pictures of different sizes compare by shape alone.
std::vector<bool> NormalisedMask(const PatternPixels& image, int pattern, int grid)
{
    const auto& px = image.patterns[size_t(pattern)];
    // The box starts inside out, so the first solid pixel sets all four edges; x1 still at -1
    // means there was none.
    int x0 = image.width, y0 = image.height, x1 = -1, y1 = -1;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if ((px[size_t(y) * image.width + x] >> 24) > 127) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    std::vector<bool> mask(size_t(grid) * grid, false);
    if (x1 < 0)
        return mask;
    // The longer side scales both axes, which keeps the proportions: a tall, narrow item stays
    // narrow in the grid.
    const double side = std::max(x1 - x0 + 1, y1 - y0 + 1);
    for (int gy = 0; gy < grid; ++gy)
        for (int gx = 0; gx < grid; ++gx) {
            // Samples cell centres, aligned to the left and bottom of the box, so items share a
            // ground line. With a 40-pixel side, y1 = 59 and a grid of 48, the bottom cell reads y
            // = 59 and the top one y = 59 - 39 = 20.
            const int x = x0 + int((gx + 0.5) * side / grid), y = y1 - int((grid - gy - 0.5) * side / grid);
            // The square can reach past the picture when the item is not square; such cells stay
            // empty.
            if (x >= 0 && x < image.width && y >= 0 && y < image.height)
                mask[size_t(gy) * grid + gx] = (px[size_t(y) * image.width + x] >> 24) > 127;
        }
    return mask;
}

// Share of the cells that either mask covers where the two masks disagree.
double MaskDifference(const std::vector<bool>& a, const std::vector<bool>& b)
{
    // Both masks must have the same grid. If one covers 100 cells and the other 90 of those, 10
    // differ out of 100, giving 0.1. Two empty masks give 0, which the shape test counts as one
    // outline.
    int either = 0, differ = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        either += a[i] || b[i];
        differ += a[i] != b[i];
    }
    return either == 0 ? 0.0 : double(differ) / either;
}

TEST(ContentPack, SizeVariantsDifferInShapeNotOnlyInScale)
{
    // Items in three builds are named "<item>_small_...", "<item>_medium_..." and "<item>_large_...".
    const std::regex sized("(.*)_(small|medium|large)(_.*?)_\\d+x\\d+");
    // Maps a family to its sizes. The pointers refer to elements of images, which must therefore
    // stay alive and unchanged while families is used.
    std::map<std::string, std::map<std::string, const PatternPixels*>> families;
    const auto images = AllImages();
    for (const auto& image : images) {
        std::smatch m;
        // A key ending in barn_small_g_64x64 goes to family barn_g under small. The pixel size is
        // not part of the family, because the builds may differ in it; two images of the same
        // family and build would overwrite each other.
        if (std::regex_match(image.key, m, sized) && image.key.find("_g_") != std::string::npos)
            families[m[1].str() + m[3].str()][m[2].str()] = &image;
    }
    int compared = 0;
    for (const auto& [family, sizes] : families) {
        if (sizes.size() < 2)
            continue;
        // Takes each pair once, so three builds give three comparisons.
        for (auto a = sizes.begin(); a != sizes.end(); ++a)
            for (auto b = std::next(a); b != sizes.end(); ++b) {
                const size_t patterns = std::min(a->second->patterns.size(), b->second->patterns.size());
                for (size_t p = 0; p < patterns; ++p) {
                    const double difference =
                        MaskDifference(NormalisedMask(*a->second, int(p), 48), NormalisedMask(*b->second, int(p), 48));
                    // Outlines must disagree in more than 8 percent of the covered cells; a merely
                    // rescaled drawing would differ only by sampling noise along its edge.
                    EXPECT_GT(difference, 0.08)
                        << family << " " << a->first << " and " << b->first << " pattern " << p << " have one outline";
                    ++compared;
                }
            }
    }
    EXPECT_GT(compared, 20);
}

// Channels run from 0 to 255, as doubles so that blending does not round.
struct Rgb {
    double r, g, b;
};

// Lays a colour over an opaque background by its alpha. White at alpha 128 over black gives 128 in
// each channel.
Rgb Over(uint32_t argb, const Rgb& back)
{
    const double a = double(argb >> 24) / 255;
    auto mix = [&](int shift, double under) { return double((argb >> shift) & 0xFF) * a + under * (1 - a); };
    return {mix(16, back.r), mix(8, back.g), mix(0, back.b)};
}

// The accessibility contrast ratio, as the skin table's test measures it.
double Contrast(const Rgb& a, const Rgb& b)
{
    const auto luminance = [](const Rgb& c) {
        const auto lin = [](double v) {
            v /= 255;
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
    };
    const double la = luminance(a), lb = luminance(b);
    // The order of the arguments does not matter. Equal colours give 1, and white against black
    // gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The work buttons of the field's and the pen's panels stand beside the panel's board over the
// crop. Disabled, each stays as opaque as its normal face, and its face and its icon (the
// commonest colour of the pattern, and the commonest that differs from it) reach 3:1 against
// the board's fill laid over a crop.
TEST(ContentPack, DisabledPanelButtonsStayVisibleOnThePanel)
{
    TGfxArchive archive;
    archive.SetOpenMode(aomReadOnly);
    archive.SetFileName((kData / "graphics/MissionGUI.asvf").string());
    PatternPixels board;
    ASSERT_TRUE(ReadPatterns(archive, "gui_panel_territory_130x76", board));
    const Rgb crop{0x5D, 0xBB, 0x3F};
    // The centre pixel stands for the board's fill: for a 130x76 board, index 38 * 130 + 65 =
    // 5005.
    const Rgb panel = Over(board.patterns[0][size_t(board.height / 2) * board.width + board.width / 2], crop);
    for (const char* key : {"button_gui_Territory_30x30", "button_gui_BuildingAnimals_30x30"}) {
        PatternPixels buttons;
        ASSERT_TRUE(ReadPatterns(archive, key, buttons)) << key;
        ASSERT_GE(buttons.patterns.size(), 8u) << key;
        // Each look is four patterns in a row, the normal face first and the disabled one last, so
        // 8 patterns give looks 0 and 1. An incomplete last group is skipped.
        for (size_t look = 0; look * 4 + 3 < buttons.patterns.size(); ++look) {
            SCOPED_TRACE(std::string(key) + " look " + std::to_string(look));
            const std::vector<uint32_t>& normal = buttons.patterns[look * 4];
            const std::vector<uint32_t>& disabled = buttons.patterns[look * 4 + 3];
            int seeThrough = 0;
            std::map<uint32_t, std::pair<int, uint32_t>> colours;
            for (size_t i = 0; i < disabled.size(); ++i) {
                seeThrough += (disabled[i] >> 24) < (normal[i] >> 24);
                if (disabled[i] >> 24 == 255) {
                    // Dropping the low three bits of each channel counts near shades together:
                    // 0x5D and 0x58 both fall under 0x58. Only fully opaque pixels vote, so soft
                    // edges do not.
                    auto& [count, first] = colours[disabled[i] & 0xF8F8F8];
                    // Keeps the first real colour of each group, since contrast must be measured
                    // on a drawn colour and not on the rounded one.
                    first = count++ == 0 ? disabled[i] : first;
                }
            }
            EXPECT_EQ(seeThrough, 0);
            std::vector<std::pair<int, uint32_t>> byCount;
            for (const auto& [quantised, seen] : colours)
                byCount.push_back(seen);
            // Reverse order puts the largest count first; equal counts fall back to the higher
            // colour value.
            std::sort(byCount.rbegin(), byCount.rend());
            ASSERT_FALSE(byCount.empty());
            const Rgb face = Over(byCount[0].second, panel);
            // The face has a contrast of 1 with itself and is passed over, as are shades close to
            // it, so the first hit is the commonest clearly different colour.
            const auto icon = std::find_if(byCount.begin(), byCount.end(), [&](const auto& seen) {
                return Contrast(Over(seen.second, panel), face) >= 1.2;
            });
            ASSERT_NE(icon, byCount.end());
            EXPECT_GE(Contrast(face, panel), 3.0);
            EXPECT_GE(Contrast(Over(icon->second, panel), panel), 3.0);
        }
    }
}

} // namespace
