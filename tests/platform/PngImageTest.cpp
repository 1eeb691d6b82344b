/*
 * Saves and loads RGBA pictures through real files in a temporary folder. Good input comes from
 * SavePngRgba or is assembled by the fixture: Picture packs its rows with zlib and puts the
 * header, data and end chunks together, each built by Chunk. Broken input is made by cutting those
 * bytes short or by declaring sizes that must be refused, and the loader has to return nothing and
 * fill in a reason.
 */
#include "platform/window/PngImage.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <zlib.h>

namespace quorvane::platform {
namespace {

struct PngFixture : ::testing::Test {
    fixtures::TempFolder tempFolder{"png"};
    // Initialised from tempFolder, so it has to stay declared after it.
    std::filesystem::path dir = tempFolder.path;

    std::filesystem::path Write(const std::string& name, const std::string& bytes)
    {
        const auto path = dir / name;
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a caller loads it.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // The length counts the data alone, while the checksum covers type and data. The empty IEND
    // chunk thus has length 0 but still a checksum over its four type letters.
    static std::string Chunk(const std::string& type, const std::string& data)
    {
        auto be32 = [](uint32_t v) {
            return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                               static_cast<char>(v)};
        };
        const std::string body = type + data;
        const uint32_t crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
        return be32(static_cast<uint32_t>(data.size())) + body + be32(crc);
    }
    // A PNG signature and header of the given size and colour type, 8 bits per sample.
    static std::string Header(uint32_t width, uint32_t height, char colourType)
    {
        std::string ihdr;
        for (const uint32_t v : {width, height})
            for (int shift = 24; shift >= 0; shift -= 8)
                ihdr.push_back(static_cast<char>(v >> shift));
        // Bit depth 8 and the colour type, then zeros for compression, filter and interlace
        // method.
        ihdr += std::string{8, colourType, 0, 0, 0};
        return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", ihdr);
    }
    // Image data of one grey-and-alpha or RGB picture, rows with filter byte 0.
    static std::string Picture(uint32_t width, uint32_t height, char colourType, const std::string& row)
    {
        std::string raw;
        // Each line repeats the same row, which must hold width times bytes per pixel: 6 bytes for
        // two RGB pixels.
        for (uint32_t y = 0; y < height; ++y)
            raw += '\0' + row;
        // compressBound gives the worst case; compress then overwrites size with the real length,
        // and the resize below cuts off the rest.
        uLongf size = compressBound(static_cast<uLong>(raw.size()));
        std::string packed(size, '\0');
        compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
                 static_cast<uLong>(raw.size()));
        packed.resize(size);
        return Header(width, height, colourType) + Chunk("IDAT", packed) + Chunk("IEND", "");
    }
};

TEST_F(PngFixture, RoundTripsRgba)
{
    TRgbaImage image(3, 2);
    // The 24 bytes run from 0 to 23 * 11 = 253, all different and without wrapping, so a swapped
    // channel or row would show.
    for (std::size_t i = 0; i < image.Pixels.size(); ++i)
        image.Pixels[i] = static_cast<uint8_t>(i * 11);
    ASSERT_TRUE(SavePngRgba(dir / "a.png", image));
    const auto loaded = LoadPngRgba(dir / "a.png");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Width, 3);
    EXPECT_EQ(loaded->Height, 2);
    EXPECT_EQ(loaded->Pixels, image.Pixels);
}

TEST_F(PngFixture, PicturesWithoutAlphaReadOpaque)
{
    const auto loaded = LoadPngRgba(Write("rgb.png", Picture(2, 2, 2, "\x10\x20\x30\x40\x50\x60")));
    ASSERT_TRUE(loaded);
    const uint8_t first[4] = {0x10, 0x20, 0x30, 0xFF};
    // Pixel takes x before y: this is the left pixel of the lower row, which repeats the first
    // triple.
    EXPECT_TRUE(std::equal(first, first + 4, loaded->Pixel(0, 1)));
    EXPECT_EQ(loaded->Pixel(1, 0)[3], 0xFF);
}

TEST_F(PngFixture, BadFilesGiveNoPictureAndAReason)
{
    const std::string good = Picture(4, 4, 6, std::string(16, '\x7f'));
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Cutting 20 bytes removes the 12-byte IEND chunk and the last 8 bytes of IDAT, its checksum
    // among them.
    const Case cases[] = {
        {"empty", ""},
        {"text", "this is not a picture"},
        {"signature only", good.substr(0, 8)},
        {"cut in the data", good.substr(0, good.size() - 20)},
        {"too wide", Header(100000, 1, 6) + Chunk("IEND", "")},
        {"huge", Header(8193, 8193, 6) + Chunk("IEND", "")},
        {"zero size", Header(0, 5, 6) + Chunk("IEND", "")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared anew for each case, so a reason left by the previous one cannot pass the check.
        std::string error;
        EXPECT_FALSE(LoadPngRgba(Write("bad.png", c.bytes), &error));
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    EXPECT_FALSE(LoadPngRgba(dir / "missing.png", &error));
    EXPECT_NE(error.find("missing.png"), std::string::npos);
    EXPECT_FALSE(LoadPngRgba(dir));
    // The uncut bytes load, so the failures above come from the damage and not from the way
    // Picture builds a file.
    EXPECT_TRUE(LoadPngRgba(Write("good.png", good)));
}

TEST_F(PngFixture, SavingToAnUnwritablePlaceFailsCleanly)
{
    EXPECT_FALSE(SavePngRgba(dir / "no" / "such" / "folder.png", TRgbaImage(2, 2)));
    EXPECT_FALSE(SavePngRgba(dir / "empty.png", TRgbaImage()));
    // A refused picture must not leave a file behind either.
    EXPECT_FALSE(std::filesystem::exists(dir / "empty.png"));
}

} // namespace
} // namespace quorvane::platform
