// Checks the content pack the build wrote beside the game: every archive opens, every record
// reads with a good checksum, every image record loads, and every image of content/images.lst
// is there with its pattern size.

#include "core/GfxArchives.h"
#include "core/GfxImages.h"
#include "support/ImageFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace quorvane;
namespace fs = std::filesystem;

namespace {

const fs::path kData = fs::path(QV_BUILD_DIR) / "DATA";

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
    for (const char* folder : {"", "climate", "Plants", "Products", "Animals", "Buildings", "Vehicles",
                               "Fertilizers", "Sprays", "Workers"}) {
        bool any = false;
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
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string archivePath, key;
        int width = 0, height = 0, patterns = 0;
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
        EXPECT_GE(image.PatternCount(), patterns) << key;
        platform::TPoint4 mapping{};
        EXPECT_GE(image.RetrieveTex(patterns - 1, mapping), 0) << key;
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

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
        gfx.canvas->Flush();
    });
    const auto& quads = gfx.Null().Quads();
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].Texture, marker->Texture(0));
    EXPECT_FLOAT_EQ(quads[0].Mapping[0].x, 64.0f / marker->Texture(0)->Width());
    EXPECT_EQ(quads[1].Texture, button->Texture(0));
    EXPECT_EQ(quads[1].Effect, platform::beAdd);
    EXPECT_FLOAT_EQ(quads[1].Mapping[2].x, 1.0f);
    EXPECT_EQ(quads[2].Texture, hint->Texture(0));
    EXPECT_EQ(quads[2].Colors[0], 0xEAFFFFFFu);
}

} // namespace
