/*
 * Checks how images are loaded from records, archives and PNG files, how pattern numbers turn into
 * texture coordinates, and how a list finds, releases and remakes its images. Most inputs are
 * built in memory by the fixtures' RawImage and RawArchive and then loaded through the real
 * classes. The null graphics device stands in for a real one, and its textures keep their bytes,
 * so tests cast to TNullLockableTexture to compare pixels. The later tests work on archive files
 * in temporary folders and switch the global ArchiveSource around the read-ahead, where the order
 * of the steps decides what is tested.
 */
#include "core/GfxImages.h"
#include "core/ImageReadAhead.h"
#include "support/ArchiveFixtures.h"
#include "support/ImageFixtures.h"

#include "platform/gfx/GfxEvents.h"
#include "platform/window/PngImage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

using namespace quorvane;
using namespace quorvane::fixtures;
using platform::TPoint4;

namespace {

// Turns the described record into bytes and hands back the loader's own answer, so that tests of
// damaged records can expect false.
bool Load(TGfxImage& image, const RawImage& raw)
{
    TMemoryStream stream(raw.Bytes());
    return image.LoadFromStream(stream);
}

// Two 256 x 256 textures of 64 x 32 patterns: 32 patterns each.
RawImage TwoTextures()
{
    // The pattern size is left at the fixture's default of 64 x 32, which gives 256 / 64 = 4
    // columns and 256 / 32 = 8 rows. The visible size is smaller than the pattern, so a mapping
    // that mixed up the two would show in the expected numbers.
    RawImage r;
    r.textureWidth = r.textureHeight = 256;
    r.textureCount = 2;
    r.patternCount = 64;
    r.visibleWidth = 60;
    r.visibleHeight = 30;
    return r;
}

// Corners run clockwise from the top left, in fractions of the texture's size. For a mirrored or
// flipped mapping the caller passes left greater than right or top greater than bottom.
void ExpectMapping(const TPoint4& m, float left, float top, float right, float bottom)
{
    EXPECT_FLOAT_EQ(m[0].x, left);
    EXPECT_FLOAT_EQ(m[0].y, top);
    EXPECT_FLOAT_EQ(m[1].x, right);
    EXPECT_FLOAT_EQ(m[1].y, top);
    EXPECT_FLOAT_EQ(m[2].x, right);
    EXPECT_FLOAT_EQ(m[2].y, bottom);
    EXPECT_FLOAT_EQ(m[3].x, left);
    EXPECT_FLOAT_EQ(m[3].y, bottom);
}

// As a base class member, gfx is built before the test body runs and outlives the images local to
// it, so their textures are released while the device still exists.
struct ImageTest : ::testing::Test {
    NullGraphics gfx;
};

TEST_F(ImageTest, PatternsMapToTexturesRowByRowAndTextureByTexture)
{
    TGfxImage image;
    ASSERT_TRUE(Load(image, TwoTextures()));
    EXPECT_EQ(image.TextureCount(), 2);
    EXPECT_EQ(image.PatternCount(), 64);
    EXPECT_EQ(image.PixelFormat(), platform::apf_A8R8G8B8);
    TPoint4 m{};
    EXPECT_EQ(image.RetrieveTex(0, m), 0);
    ExpectMapping(m, 0, 0, 60 / 256.f, 30 / 256.f);
    EXPECT_EQ(image.RetrieveTex(31, m), 0); // column 3, row 7
    // Pattern 31 is 7 x 4 + 3, so its corner is at 3 x 64 = 192 and 7 x 32 = 224. The far edges
    // add the visible 60 and 30, not the pattern's 64 and 32.
    ExpectMapping(m, 192 / 256.f, 224 / 256.f, 252 / 256.f, 254 / 256.f);
    EXPECT_EQ(image.RetrieveTex(32, m), 1); // column 0, row 0 of the second texture
    ExpectMapping(m, 0, 0, 60 / 256.f, 30 / 256.f);
    // The pattern count itself is the first number past the end. It would fall on a third texture,
    // which does not exist.
    EXPECT_EQ(image.RetrieveTex(64, m), -1);
    EXPECT_EQ(image.RetrieveTex(-1, m), -1);
    EXPECT_EQ(image.RetrieveTex(-2, m), -1);
    EXPECT_EQ(image.Texture(2), nullptr);
    EXPECT_EQ(image.Texture(-1), nullptr);
}

TEST_F(ImageTest, SubRectanglesAreLimitedToTheVisibleSizeAndMirroredOrFlipped)
{
    TGfxImage image;
    ASSERT_TRUE(Load(image, TwoTextures()));
    TPoint4 m{};
    ASSERT_EQ(image.RetrieveTex(1, platform::Bounds(4, 2, 100, 10), false, false, m), 0);
    // Pattern 1 starts at x = 64, so the left edge is 64 + 4 = 68. The right edge is 128, which is
    // 68 plus the visible width of 60, where the full width of 100 would give 168. The height of
    // 10 fits and stays: 2 + 10 = 12.
    ExpectMapping(m, 68 / 256.f, 2 / 256.f, 128 / 256.f, 12 / 256.f);
    ASSERT_EQ(image.RetrieveTex(1, platform::Bounds(4, 2, 100, 10), true, true, m), 0);
    // The same rectangle with its edges swapped in both directions; mirroring and flipping move no
    // edge to a new place.
    ExpectMapping(m, 128 / 256.f, 12 / 256.f, 68 / 256.f, 2 / 256.f);
    EXPECT_EQ(image.RetrieveTex(-3, platform::Bounds(0, 0, 4, 4), false, false, m), -1);
}

TEST_F(ImageTest, PatternSizesThatFitNoPatternGiveNoPattern)
{
    // A zero size must not be divided by, and a pattern 128 wide fits 64 / 128 = 0 times across
    // the default texture. Loading still succeeds in each case; it is the lookup that answers -1,
    // for negative numbers too.
    for (const auto& [w, h] : {std::pair<uint16_t, uint16_t>{0, 32}, {64, 0}, {128, 32}}) {
        RawImage r;
        r.patternWidth = w;
        r.patternHeight = h;
        TGfxImage image;
        ASSERT_TRUE(Load(image, r));
        TPoint4 m{};
        EXPECT_EQ(image.RetrieveTex(0, m), -1) << w << "x" << h;
        EXPECT_EQ(image.RetrieveTex(-5, m), -1) << w << "x" << h;
    }
}

TEST_F(ImageTest, PixelDataEndingEarlyFailsWhateverTheFormats)
{
    // The format byte written to the record, the bytes each of its pixels takes, and the format
    // set on the image before loading. Each stored format is tried with and without another one
    // preset, so that a conversion to a different pixel size meets the short data too.
    struct Case {
        uint8_t stored;
        int bytesPerPixel;
        platform::TGfxPixelFormat preset;
    };
    const Case cases[] = {{2, 4, platform::apf_Unknown},
                          {2, 4, platform::apf_R5G6B5},
                          {4, 2, platform::apf_Unknown},
                          {4, 2, platform::apf_A8R8G8B8}};
    for (const auto& c : cases) {
        RawImage r;
        r.format = c.stored;
        r.bytesPerPixel = c.bytesPerPixel;
        r.textureCount = 2;
        // One byte short of two full textures: 64 x 32 x 2 x 4 - 1 = 16383 for four-byte pixels.
        // The first texture's data is complete, so the count of 0 below shows that a failed load
        // keeps no part of the image.
        r.pixelBytesOverride = int64_t(64) * 32 * 2 * c.bytesPerPixel - 1;
        TGfxImage image;
        image.SetPixelFormat(c.preset);
        EXPECT_FALSE(Load(image, r)) << int(c.stored);
        EXPECT_EQ(image.TextureCount(), 0);
        // -1 lifts the override and the record gets all its pixels. The same image object is used
        // again, which shows that a failed load does not spoil a later one.
        r.pixelBytesOverride = -1;
        EXPECT_TRUE(Load(image, r)) << int(c.stored);
        EXPECT_EQ(image.TextureCount(), 2);
    }
}

TEST_F(ImageTest, PngFilesBecomeOneArgbTextureOfTheirSize)
{
    const TempFolder folder("png-image");
    platform::TRgbaImage picture(2, 1);
    // Bytes in the order red, green, blue, alpha. The first pixel, 10 20 30 with alpha 40, has to
    // come out as the word 0x40102030, with the alpha moved to the top.
    const uint8_t rgba[8] = {0x10, 0x20, 0x30, 0x40, 0xFF, 0x00, 0x80, 0xFF};
    std::memcpy(picture.Pixels.data(), rgba, sizeof rgba);
    ASSERT_TRUE(platform::SavePngRgba(folder / "two.png", picture));
    TGfxImage image;
    image.SetPixelFormat(platform::apf_R5G6B5); // a file always loads as A8R8G8B8
    ASSERT_TRUE(image.LoadFromFile(folder / "two.png"));
    ASSERT_EQ(image.TextureCount(), 1);
    auto* texture = static_cast<platform::TNullLockableTexture*>(image.Texture(0));
    EXPECT_EQ(texture->Format(), platform::apf_A8R8G8B8);
    EXPECT_EQ(texture->Width(), 2);
    uint32_t argb[2];
    std::memcpy(argb, texture->Pixels().data(), sizeof argb);
    EXPECT_EQ(argb[0], 0x40102030u);
    EXPECT_EQ(argb[1], 0xFFFF0080u);
    // Loading a file leaves the preset format as it was, although the texture was made in another
    // one.
    EXPECT_EQ(image.PixelFormat(), platform::apf_R5G6B5);

    // The unnamed stream is destroyed at the end of this statement, which closes the file, so its
    // text is on disk before the load below.
    std::ofstream(folder / "broken.png") << "not a picture";
    EXPECT_FALSE(image.LoadFromFile(folder / "broken.png"));
    EXPECT_FALSE(image.LoadFromFile(folder / "missing.png"));
    // The picture loaded earlier is gone as well: a failed load leaves the image empty instead of
    // keeping the old texture.
    EXPECT_EQ(image.TextureCount(), 0);
}

TEST_F(ImageTest, StoredPixelsReachTheTextureConvertedWhenAsked)
{
    RawImage r;
    r.textureWidth = 2;
    r.textureHeight = 1;
    TGfxImage same;
    ASSERT_TRUE(Load(same, r));
    auto* texture = static_cast<platform::TNullLockableTexture*>(same.Texture(0));
    ASSERT_NE(texture, nullptr);
    const auto bytes = r.Bytes();
    // Without a preset format, the texture's bytes are those that follow the header in the record,
    // unchanged.
    EXPECT_TRUE(std::equal(bytes.begin() + ImageRecordHeaderSize, bytes.end(), texture->Pixels().begin()));

    TGfxImage converted;
    converted.SetPixelFormat(platform::apf_R5G6B5);
    converted.SetMipMapping(true);
    ASSERT_TRUE(Load(converted, r));
    auto* small = static_cast<platform::TNullLockableTexture*>(converted.Texture(0));
    EXPECT_EQ(small->Format(), platform::apf_R5G6B5);
    uint32_t argb[2];
    // The expected pixels take the same way through ARGB with the platform's row converters. This
    // checks that the loader agrees with them, not that their arithmetic is right.
    platform::ConvertRowToArgb(bytes.data() + ImageRecordHeaderSize, argb, platform::apf_A8R8G8B8, 2);
    uint16_t expected[2];
    platform::ConvertRowFromArgb(argb, expected, platform::apf_R5G6B5, 2);
    // Two pixels of two bytes each make the 4 bytes compared.
    EXPECT_EQ(std::memcmp(small->Pixels().data(), expected, 4), 0);
    EXPECT_EQ(small->MipmapUpdates(), 1);
}

TEST_F(ImageTest, HostileHeadersFailWithoutMakingTextures)
{
    std::vector<RawImage> cases(5);
    cases[0].format = 200; // no such pixel format
    cases[1].format = 0;   // unknown format with pixels
    cases[2].textureWidth = cases[2].textureHeight = cases[2].textureCount = 65535;
    cases[2].pixelBytesOverride = 16; // claims 1.1 PB of pixels
    cases[3].textureWidth = 0;        // the device refuses an empty texture
    cases[4].pixelBytesOverride = 0;
    for (size_t i = 0; i < cases.size(); ++i) {
        TGfxImage image;
        EXPECT_FALSE(Load(image, cases[i])) << i;
        EXPECT_EQ(image.TextureCount(), 0) << i;
    }
    const auto header = RawImage{}.Bytes();
    // Each length from 0 up to one byte less than the header is tried, so a cut inside any header
    // field has to be noticed.
    for (size_t length = 0; length < size_t(ImageRecordHeaderSize); ++length) {
        TMemoryStream cut(std::vector<uint8_t>(header.begin(), header.begin() + std::ptrdiff_t(length)));
        TGfxImage image;
        EXPECT_FALSE(image.LoadFromStream(cut)) << length;
    }
    // A record without textures is valid: it loads with success and yields an empty image, unlike
    // the cases above.
    RawImage none;
    none.textureCount = 0;
    TGfxImage empty;
    EXPECT_TRUE(Load(empty, none));
    EXPECT_EQ(empty.TextureCount(), 0);
}

// Many records read ahead on worker threads: every good one arrives under its name with the
// pixels an image loaded on its own has; damaged ones are left out.
TEST_F(ImageTest, ReadAheadImagesMatchImagesLoadedOneByOne)
{
    RawArchive raw;
    std::vector<RawImage> shapes;
    for (int i = 0; i < 40; ++i) {
        RawImage image;
        // Each image gets its own size, from 16 x 8 for the first to 172 x 47 for the last, so a
        // result stored under another image's name would fail the size checks.
        image.textureWidth = uint16_t(16 + 4 * i);
        image.textureHeight = uint16_t(8 + i);
        image.patternWidth = uint16_t(image.textureWidth / 2);
        image.patternHeight = uint16_t(image.textureHeight);
        image.patternCount = 2;
        shapes.push_back(image);
        raw.records.push_back(RawRecord::Of("img" + std::to_string(i), image.Bytes(), 1));
        if (i == 7) {
            RawRecord bad = RawRecord::Of("bad-crc", image.Bytes(), 1);
            // One flipped bit makes the stored checksum disagree with data that is itself intact.
            // The record after it has too few pixels for its header instead, and the third holds
            // no image at all.
            bad.checksum ^= 1;
            raw.records.push_back(bad);
            RawImage cut = image;
            cut.pixelBytesOverride = 10;
            raw.records.push_back(RawRecord::Of("cut", cut.Bytes(), 1));
            raw.records.push_back(RawRecord::Of("notes.txt", {'a', 'b'}, 0));
        }
    }
    TempFolder folder("readahead");
    WriteBytes(folder / "Many.asvf", raw.Bytes());
    TGfxArchive archive;
    archive.SetOpenMode(aomReadOnly);
    archive.SetFileName(folder / "Many.asvf");
    ASSERT_TRUE(archive.Ready());

    TGfxImages ahead;
    // 43 records go in, and the three odd ones after "img7" give no image and do not stop those
    // that follow.
    EXPECT_EQ(AddArchiveImages(ahead, archive, "Many.asvf"), 40);
    EXPECT_EQ(ahead.GetImage("Many.asvfbad-crc"), nullptr);
    EXPECT_EQ(ahead.GetImage("Many.asvfcut"), nullptr);
    for (int i = 0; i < 40; ++i) {
        const std::string key = "img" + std::to_string(i);
        TGfxImage* image = ahead.GetImage("Many.asvf" + key);
        ASSERT_NE(image, nullptr) << key;
        EXPECT_EQ(image->PatternSize().x, shapes[i].patternWidth);
        EXPECT_EQ(image->PatternSize().y, shapes[i].patternHeight);
        EXPECT_EQ(image->PatternCount(), 2);
        if (i == 3) {
            image->SetVisibleSize({5, 6}); // set before the textures exist, kept after
        }
        TGfxImage single;
        ASSERT_TRUE(single.LoadFromArchive(key, archive));
        // Asking for the texture count makes the textures of a listed image. The pattern checks
        // above come first, as they need just the header's values.
        ASSERT_EQ(image->TextureCount(), 1) << key;
        const auto* made = static_cast<platform::TNullLockableTexture*>(image->Texture(0));
        const auto* alone = static_cast<platform::TNullLockableTexture*>(single.Texture(0));
        EXPECT_EQ(made->Width(), shapes[i].textureWidth);
        EXPECT_EQ(made->Pixels(), alone->Pixels()) << key;
        if (i == 3) {
            EXPECT_EQ(image->VisibleSize().x, 5);
        }
    }
}

// Records read ahead before their archive is opened are used only where the archive opened
// later holds the same record; a file changed meanwhile is read again where it changed.
TEST_F(ImageTest, RecordsReadBeforeTheArchiveOpensAreUsedWhereTheyStillMatch)
{
    // Both versions of the archive share an identical first record and differ in the second, so
    // one record can still match while the other does not.
    auto archiveOf = [](uint16_t secondWidth) {
        RawArchive raw;
        raw.records.push_back(RawRecord::Of("first", RawImage{}.Bytes(), 1));
        RawImage second;
        second.textureWidth = secondWidth;
        raw.records.push_back(RawRecord::Of("second", second.Bytes(), 1));
        return raw.Bytes();
    };
    TempFolder folder("readbefore");
    const std::string path = folder / "Early.asvf";
    WriteBytes(path, archiveOf(64));
    ArchiveSource =
        kArchiveFromProgramFolder; // as while start-up waits: the read-ahead still reads the file at its path
    TImageReadAhead ahead({path, folder / "absent.asvf"});
    // Set back before the archive is opened, since the archive below has to be found at its path.
    // The absent second file in the read-ahead's list must not disturb the first.
    ArchiveSource = kArchiveFromPath;
    TGfxArchive archive;
    archive.SetOpenMode(aomReadOnly);
    archive.SetFileName(path);
    TGfxImages images;
    EXPECT_EQ(AddArchiveImages(images, {TImageArchive{&archive, "Early.asvf"}}, &ahead), 2);
    ASSERT_NE(images.GetImage("Early.asvfsecond"), nullptr);
    EXPECT_EQ(images.GetImage("Early.asvfsecond")->Texture(0)->Width(), 64);
    TPrefetchedRecord taken;
    EXPECT_FALSE(ahead.Take(archive, 0, taken)); // handed over once, to the images

    // Read on this thread when taken, so that the file changes before anything of it is read.
    ArchiveSource = kArchiveFromProgramFolder;
    TImageReadAhead lazy({path}, 1);
    ArchiveSource = kArchiveFromPath;
    WriteBytes(path, archiveOf(32));
    TGfxArchive changed;
    changed.SetOpenMode(aomReadOnly);
    changed.SetFileName(path);
    // Taking record 0 here also uses it up. With record 1 changed, the read-ahead has nothing left
    // for the list below, which must read both records from the archive itself and so gets the new
    // width of 32.
    EXPECT_TRUE(lazy.Take(changed, 0, taken)); // the same record still
    EXPECT_EQ(taken.Head.size(), size_t(ImageRecordHeaderSize));
    EXPECT_FALSE(lazy.Take(changed, 1, taken)); // another record now
    TGfxImages reread;
    EXPECT_EQ(AddArchiveImages(reread, {TImageArchive{&changed, "Early.asvf"}}, &lazy), 2);
    EXPECT_EQ(reread.GetImage("Early.asvfsecond")->Texture(0)->Width(), 32);
}

// The order of the members matters: path is built from dir, and archive is destroyed before the
// folder that holds its file.
struct ImageListTest : ImageTest {
    TempFolder dir{"images"};
    std::string path = dir / "Gui.asvf";
    TGfxArchive archive;

    void SetUp() override
    {
        TGfxArchive w;
        w.SetOpenMode(aomOverwrite);
        w.SetFileName(path);
        const auto image = RawImage{}.Bytes();
        w.WriteRecord("tahoma9b.image", image.data(), image.size(), artImage);
        w.WriteRecord("sub/marker_64x32", image.data(), image.size(), artImage);
        // Just the first 30 bytes of a valid record are stored, so the archive can read it back
        // but no image can be made from it.
        w.WriteRecord("broken", image.data(), 30, artImage);
        w.WriteRecord("plants.txt", "[PLANT]", 7, artFile);
        archive.SetOpenMode(aomReadOnly);
        archive.SetFileName(path);
        ASSERT_TRUE(archive.Ready());
    }
};

TEST_F(ImageListTest, FindsImagesIgnoringCaseAndRefillsEmptySlots)
{
    TGfxImages images;
    EXPECT_EQ(images.AddFromArchive("tahoma9b.image", archive, false), 0);
    EXPECT_EQ(images.AddFromArchive("sub/marker_64x32", archive, false, "Map.asvfmarker_64x32"), 1);
    EXPECT_EQ(images.AddFromArchive("broken", archive, false), -1);
    EXPECT_EQ(images.AddFromArchive("absent", archive, false), -1);
    // The two failed additions took no slot.
    EXPECT_EQ(images.ItemCount(), 2);
    ASSERT_NE(images.GetImage("TAHOMA9B.IMAGE"), nullptr);
    EXPECT_EQ(images.GetImage("TAHOMA9B.IMAGE")->Name(), "tahoma9b.image");
    EXPECT_EQ(images.Image("map.ASVFmarker_64x32"), images.Items(1));
    EXPECT_EQ(images.GetImage("unknown"), nullptr);
    EXPECT_EQ(images.IndexOf(images.Items(1)), 1);
    // The cast chooses the overload that takes an image, beside the one that takes a name.
    EXPECT_EQ(images.IndexOf(static_cast<const TGfxImage*>(nullptr)), -1);

    // A name just found is found no more once its image goes.
    ASSERT_NE(images.GetImage("tahoma9b.image"), nullptr);
    // Removing empties the slot without moving the others, so the numbers of the remaining images
    // stay valid. The next addition fills slot 0 again, and the one after that gets 2.
    images.Remove(0);
    EXPECT_EQ(images.Items(0), nullptr);
    EXPECT_EQ(images.GetImage("tahoma9b.image"), nullptr);
    EXPECT_EQ(images.AddFromArchive("sub/marker_64x32", archive, false, "again"), 0);
    EXPECT_EQ(images.IndexOf("AGAIN"), 0);

    std::string failed;
    images.OnItemFail = [&failed](const std::string& name) { failed = name; };
    EXPECT_EQ(images.Resolve("nowhere"), -1);
    EXPECT_EQ(failed, "nowhere");
    auto* own = new TGfxImage;
    own->SetName("own");
    EXPECT_EQ(images.Include(own), 2);
    // Including an image that is already listed gives its existing number and no second slot.
    EXPECT_EQ(images.Include(own), 2);
}

TEST_F(ImageListTest, StartUpNamesCarryTheArchiveExceptForTheTwoGuiArchives)
{
    EXPECT_EQ(ArchiveImageName("Map.asvf", "marker_64x32"), "Map.asvfmarker_64x32");
    EXPECT_EQ(ArchiveImageName("Fonts.asvf", "fonts\\tahoma9b.image"), "Fonts.asvftahoma9b.image");
    EXPECT_EQ(ArchiveImageName("MainMenu.asvf", "gui/mainbg"), "mainbg");
    EXPECT_EQ(ArchiveImageName("MissionGUI.asvf", "hint_01"), "hint_01");
    // The two exempt archive names are compared with their exact case, unlike image names in the
    // list, so this spelling keeps its prefix. What stands before the last slash or backslash of a
    // record's name is dropped either way.
    EXPECT_EQ(ArchiveImageName("mainmenu.asvf", "mainbg"), "mainmenu.asvfmainbg");

    TGfxImages images;
    EXPECT_EQ(AddArchiveImages(images, archive, "Gui.asvf"), 2);
    EXPECT_NE(images.GetImage("Gui.asvfmarker_64x32"), nullptr);
    EXPECT_NE(images.GetImage("Gui.asvftahoma9b.image"), nullptr);
    EXPECT_EQ(images.GetImage("Gui.asvfplants.txt"), nullptr);
}

// A listed image gives its textures back and makes the same ones on its next use; one that has
// no record to go back to, or cannot read it, keeps them.
TEST_F(ImageListTest, AListedImageReleasesItsTexturesAndMakesThemAgain)
{
    auto pixelsOf = [](const TGfxImage& image) {
        return static_cast<const platform::TNullLockableTexture*>(image.Texture(0))->Pixels();
    };
    TGfxImages images;
    ASSERT_EQ(AddArchiveImages(images, archive, "Gui.asvf"), 2);
    TGfxImage* image = images.GetImage("Gui.asvfmarker_64x32");
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(image->ReleaseTextures()) << "none made yet";
    ASSERT_EQ(image->TextureCount(), 1);
    // A copy, because the texture that holds these bytes goes away with the release below.
    const std::vector<uint8_t> pixels = pixelsOf(*image);
    ASSERT_EQ(pixels.size(), 64u * 32u * 4u);
    image->SetVisibleSize({50, 20});
    EXPECT_TRUE(image->ReleaseTextures());
    EXPECT_FALSE(image->TexturesMade());
    // The pattern size is still known without textures, and asking for it does not need them made
    // again; the texture count on the next line does.
    EXPECT_EQ(image->PatternSize().x, 64);
    ASSERT_EQ(image->TextureCount(), 1);
    EXPECT_EQ(image->Texture(0)->Width(), 64);
    EXPECT_EQ(pixelsOf(*image), pixels);
    EXPECT_EQ(image->VisibleSize().x, 50) << "what was set on the image stays";

    TGfxImage whole;
    ASSERT_TRUE(whole.LoadFromArchive("sub/marker_64x32", archive));
    // An image loaded directly, outside a list, has no record to return to, so it refuses and
    // stays usable.
    EXPECT_FALSE(whole.ReleaseTextures());
    EXPECT_TRUE(whole.TexturesMade());
    std::filesystem::remove(path);
    // The refusal has to come before anything is dropped: with the file gone, the textures could
    // not be made again.
    EXPECT_FALSE(image->ReleaseTextures()) << "the archive's file is gone";
    EXPECT_TRUE(image->TexturesMade());
    EXPECT_EQ(pixelsOf(*image), pixels);
}

TEST_F(ImageListTest, DestroyingTheDeviceEmptiesTheList)
{
    TGfxImages images;
    ASSERT_EQ(images.AddFromArchive("tahoma9b.image", archive, false), 0);
    gfx.device->Disconnect();
    // The list itself shrinks to nothing here, whereas Remove leaves an empty slot behind.
    EXPECT_EQ(images.ItemCount(), 0);
    EXPECT_EQ(images.GetImage("tahoma9b.image"), nullptr);
}

} // namespace
