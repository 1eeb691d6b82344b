/*
 * Loads the built font from its archive and checks its letters, its drawing, the rules for adding
 * fonts and a rendered line. Open builds a chain of provider, device, canvas, image list and font
 * list, where the later links need the earlier ones, and TearDown takes it apart from the other
 * end. Most tests use the null device, which keeps the quads drawn on it so they can be counted.
 * The last one renders through OpenGL into a target and reads the pixels back.
 */
#include "core/GfxArchives.h"
#include "core/GfxFonts.h"
#include "core/GfxImages.h"
#include "core/UTranslate.h"
#include "platform/gfx/EglSurface.h"
#include "platform/gfx/GfxFactory.h"
#include "platform/gfx/GfxRenderTargets.h"
#include "platform/gfx/GfxScreenshot.h"
#include "platform/gfx/NullDevice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace quorvane {
namespace {

using namespace platform;

const std::string FontArchive = std::string(QV_BUILD_DIR) + "/DATA/graphics/Fonts.asvf";
// Links are relative to the program's folder, and the tests run in build/<dir>/tests/.
constexpr const char* FontLink = "../DATA/graphics/Fonts.asvf | tahoma9b.xml";

// The built font on a device the factory made, loaded as start-up loads it.
class FontPack : public ::testing::Test {
protected:
    // Each test calls this first. Target is null for the null provider and the EGL surface for
    // OpenGL.
    void Open(TGfxProviderKind Kind, GLSurface* Target, TPoint2i Size)
    {
        Factory().UseProvider(Kind);
        Device = Factory().CreateDevice();
        ASSERT_NE(Device, nullptr);
        Device->AddSwapChain(Target, Size);
        ASSERT_TRUE(Device->Connect());
        Canvas = Factory().CreateCanvas();
        Images = std::make_unique<TGfxImages>();
        Fonts = std::make_unique<TGfxFonts>();
        Fonts->SetCanvas(Canvas.get());

        // This archive serves only to load the image. Insert below gets a link with the archive's
        // path, not this object, which is gone when Open returns.
        TGfxArchive archive;
        archive.SetOpenMode(aomReadOnly);
        archive.SetFileName(FontArchive);
        ASSERT_TRUE(archive.Ready()) << FontArchive;
        ASSERT_GE(Images->AddFromArchive("tahoma9b.image", archive, false, "tahoma9b.image"), 0);
        // Has to come before Insert, which looks the image up by name in this list and returns -1
        // without it.
        Fonts->SetImages(Images.get());
        const int32_t index = Fonts->Insert(FontLink, "tahoma9b.image");
        ASSERT_GE(index, 0);
        Font = Fonts->Items(index);
        Font->SetKerning(0.0f);
    }

    void TearDown() override
    {
        // Fonts, images and canvas go while the device still exists, and the surface goes after
        // the device that draws on it. Device is null if Open did not get that far. The provider
        // is reset because the factory is shared with the tests that follow.
        Fonts.reset();
        Images.reset();
        Canvas.reset();
        if (Device)
            Device->Disconnect();
        Device.reset();
        Surface.reset();
        Factory().UseProvider(TGfxProviderKind::None);
    }

    // Members are destroyed in reverse order of declaration, so standing first makes it the last
    // to go even without TearDown.
    std::unique_ptr<TEglSurface> Surface; // outlives the device and every texture made on it
    std::unique_ptr<TGfxDevice> Device;
    std::unique_ptr<TGfxCanvas> Canvas;
    std::unique_ptr<TGfxImages> Images;
    std::unique_ptr<TGfxFonts> Fonts;
    // Borrowed from Fonts. Not to be used once the font is removed or the device disconnected, as
    // both take it off the list.
    TGfxFont* Font = nullptr;
};

TEST_F(FontPack, CoversEveryLetterOfTheEnglishTexts)
{
    Open(TGfxProviderKind::Null, nullptr, {320, 200});
    // A line of about 15 pixels plus the 5 pixels of room that wrapped lines overlap.
    EXPECT_GE(Font->FontSize().y, 17);
    EXPECT_LE(Font->FontSize().y, 22);

    TTranslate english(QV_BUILD_DIR "/DATA/text");
    english.Init();
    english.LoadDictionary(english.GetLangID("eng"));
    // With no lines the loop below would pass without checking a single letter.
    ASSERT_FALSE(english.Flines.empty());
    for (const std::string& text : english.Flines) {
        // Entries are looked up by UTF-16 unit, so the UTF-8 text is converted first. The space is
        // left out because it needs no picture.
        for (const char16_t code : Utf8ToUtf16(text)) {
            if (code != u' ') {
                EXPECT_TRUE(Font->Entry(code).Present()) << "U+" << std::hex << int(code) << " in \"" << text << "\"";
            }
        }
    }
    // Euro sign, curly quotes, ellipsis, dashes and some accented letters must be there even if no
    // English text uses them yet.
    for (const char16_t code : std::u16string(u"\u20AC\u2019\u201C\u201D\u2026\u2013\u2014\u00E9\u00FC\u00DF\u00C5"))
        EXPECT_TRUE(Font->Entry(code).Present()) << std::hex << int(code);
}

TEST_F(FontPack, DrawsFromTheFontImageAndGoesWithTheDevice)
{
    Open(TGfxProviderKind::Null, nullptr, {320, 200});
    // The cast holds because Open was asked for the null provider.
    auto& device = static_cast<TNullDevice&>(*Device);
    const TGfxTexture* atlas = Images->Items(Font->ImageIndex())->Texture(0);
    ASSERT_NE(atlas, nullptr);

    ASSERT_TRUE(device.Render(0xFF000000, [&] { Font->TextOut({10, 20}, "Hi there", cColor2(0xFFFFFFFF), 1.0f); }));
    // Eight characters less the space make seven quads.
    ASSERT_EQ(device.Quads().size(), 7u); // the space is no letter
    for (const auto& quad : device.Quads()) {
        EXPECT_EQ(quad.Texture, atlas);
        EXPECT_EQ(quad.Effect, beNormal);
    }
    // The width of the text counts the gap after its last letter, but the quad of that letter ends
    // before it. So the right edge of the last quad, measured from the start at x = 10, falls
    // short of the width by the trailing space of "e".
    EXPECT_FLOAT_EQ(device.Quads().back().Points[1].x - 10.0f,
                    Font->TextWidth("Hi there") - static_cast<float>(Font->Entry(u'e').Trailing));

    // Without a canvas, or with an image index that names no image, nothing is drawn.
    device.ClearQuads();
    Fonts->SetCanvas(nullptr);
    ASSERT_TRUE(device.Render(0xFF000000, [&] { Font->TextOut({0, 0}, "Hi", cColor2(0xFFFFFFFF), 1.0f); }));
    // The canvas is put back before the index is spoilt, so that the second draw can fail for the
    // index alone.
    Fonts->SetCanvas(Canvas.get());
    Font->SetImageIndex(99);
    ASSERT_TRUE(device.Render(0xFF000000, [&] { Font->TextOut({0, 0}, "Hi", cColor2(0xFFFFFFFF), 1.0f); }));
    EXPECT_TRUE(device.Quads().empty());

    Device->Disconnect();
    // Disconnecting empties the font list, and an index that was good a moment ago now gives null.
    EXPECT_EQ(Fonts->Count(), 0);
    EXPECT_EQ(Fonts->Items(0), nullptr);
}

TEST_F(FontPack, InsertNeedsTheImageListTheImageAndTheDescription)
{
    Open(TGfxProviderKind::Null, nullptr, {320, 200});
    // Each of the three calls lacks one thing: the image, the description record, and a record
    // that is a font description and not a picture. The count stays at the one font Open added.
    EXPECT_EQ(Fonts->Insert(FontLink, "no such image"), -1);
    EXPECT_EQ(Fonts->Insert("../DATA/graphics/Fonts.asvf | no such.xml", "tahoma9b.image"), -1);
    EXPECT_EQ(Fonts->Insert("../DATA/graphics/Fonts.asvf | tahoma9b.image", "tahoma9b.image"), -1);
    EXPECT_EQ(Fonts->Count(), 1);
    // Image names match in any case, and a link already loaded gives a second font at the next
    // index, not the first one again.
    EXPECT_EQ(Fonts->Insert(FontLink, "TAHOMA9B.IMAGE"), 1);
    Fonts->RemoveFont(0);
    // An index past the end is ignored, so only the removal above counts.
    Fonts->RemoveFont(5);
    EXPECT_EQ(Fonts->Count(), 1);
    Fonts->SetImages(nullptr);
    EXPECT_EQ(Fonts->Insert(FontLink, "tahoma9b.image"), -1);
    EXPECT_EQ(Fonts->Items(-1), nullptr);
}

// A line of English in the built font, drawn by OpenGL without a display and written as a
// picture beside the build for a look.
TEST_F(FontPack, ScreenshotOfALineOfText)
{
    const TPoint2i size{360, 56};
    std::string error;
    // Made before Open, which needs its pointer for the swap chain.
    Surface = TEglSurface::Create(size, &error);
    ASSERT_NE(Surface, nullptr) << error;
    Open(TGfxProviderKind::OpenGL, Surface.get(), size);
    TGfxRenderTargets targets(Device.get());
    ASSERT_EQ(targets.Add(1, size.x, size.y), 0);
    TGfxRenderTargetTexture* target = targets.GetTexture(0);

    const std::string line = "Welcome to Quorvane! Rent a field and sow.";
    ASSERT_TRUE(Device->RenderTo(0xFF2F4A34, true, target, [&] {
        Font->TextOut({8, 8}, line, cColor2(0xFFFFFFFF), 1.0f);
        // Neither colour here is pure white, so the white pixels counted below can come only from
        // the first line.
        Font->TextOut({8, 30}, "Money: 12,500 \xE2\x82\xAC  Stars: 7", {0xFFFFF2A0u, 0xFFE0A020u}, 1.0f);
    }));
    std::vector<uint32_t> pixels;
    TPoint2i read;
    ASSERT_TRUE(Device->ReadPixels(target, pixels, read));
    ASSERT_EQ(read.x, size.x);

    // Ink only where the text is: white pixels within the first line's box, none right of it.
    const int32_t lineEnd = 8 + static_cast<int32_t>(Font->TextWidth(line));
    int white = 0;
    for (int32_t y = 0; y < size.y; ++y) {
        for (int32_t x = 0; x < size.x; ++x) {
            // Pixels lie row by row from the top, size.x to a row.
            const uint32_t p = pixels[static_cast<std::size_t>(y) * size.x + x];
            if (p == 0xFFFFFFFFu) {
                ++white;
                EXPECT_TRUE(x >= 8 && x < lineEnd && y >= 8 && y < 8 + Font->FontSize().y) << x << "," << y;
            }
        }
    }
    // The loop above finds nothing wrong in an empty picture, so some ink is asked for as well.
    EXPECT_GT(white, 200);
    // The bottom right corner, index 55 * 360 + 359, still has the background colour.
    EXPECT_EQ(pixels[static_cast<std::size_t>(size.y - 1) * size.x + size.x - 1], 0xFF2F4A34u);

    const std::filesystem::path shot = std::filesystem::path(QV_BUILD_DIR) / "screenshots" / "font-line.png";
    std::filesystem::create_directories(shot.parent_path());
    EXPECT_TRUE(SavePngScreenshot(shot.string(), pixels, size));
    // The targets go while their device is still connected; TearDown disconnects it later.
    targets.RemoveAll();
}

} // namespace
} // namespace quorvane
