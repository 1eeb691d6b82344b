#include "core/rtl/PackedString.h"
#include "core/rtl/RecordIO.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane {
namespace {

using tBlock = TPackedString<8>::tBlock;

struct tBlockCase {
    const char* what;
    tBlock block;
};

// Saved blocks as they may come: written by the game, or by an older writer that left bytes
// behind its text, or damaged.
const tBlockCase kBlocks[] = {
    {"all zeros", {}},
    {"a text", {3, 'h', 'a', 'y'}},
    {"a full text", {8, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}},
    {"bytes left after a shorter text", {2, 'o', 'x', 0, 0, 'l', 'd', 0, 0}},
    {"a byte in the last place", {1, 'a', 0, 0, 0, 0, 0, 0, 7}},
    {"zeros inside the text", {4, 'a', 0, 0, 0}},
    {"an empty text with bytes after it", {0, 'z'}},
    {"a length beyond the block", {200, 'a', 'b'}},
};

// Packed or not, a block read gives the same text and is written back byte for byte; the
// packed form keeps what follows the text, so an old save survives a load and a save.
TEST(PackedString, AReadBlockGivesTheFixedStringsTextAndWritesBackTheSameBytes)
{
    for (const tBlockCase& c : kBlocks) {
        TMemoryStream in;
        in.WriteBuffer(c.block.data(), c.block.size());
        in.SetPosition(0);
        TPackedString<8> packed;
        TRecordIO reader(in, TRecordIO::TDirection::dRead);
        Transfer(reader, packed);

        TFixedString<8> fixed;
        fixed.Bytes() = c.block;
        EXPECT_EQ(packed.Raw(), fixed.Raw()) << c.what;
        EXPECT_EQ(packed.Length(), fixed.Length()) << c.what;
        EXPECT_TRUE(packed == fixed) << c.what;

        TMemoryStream out;
        TRecordIO writer(out, TRecordIO::TDirection::dWrite);
        Transfer(writer, packed);
        ASSERT_EQ(out.Size(), static_cast<std::int64_t>(c.block.size())) << c.what;
        EXPECT_EQ(std::vector<std::uint8_t>(out.Memory(), out.Memory() + out.Size()),
                  std::vector<std::uint8_t>(c.block.begin(), c.block.end()))
            << c.what;
    }
}

// Text set by the game gives the block a fixed string of the same text gives: cut to the
// length, Windows-1252, zeros after it, and nothing at all for an empty text.
TEST(PackedString, AssignedTextGivesTheFixedStringsBlock)
{
    for (const std::string text : {"", "hay", "abcdefgh", "a text too long for it", "Gr\u00fcn"}) {
        const TPackedString<8> packed(text);
        const TFixedString<8> fixed(text);
        EXPECT_EQ(packed.Block(), fixed.Bytes()) << text;
        EXPECT_EQ(packed.Str(), fixed.Str()) << text;
        EXPECT_EQ(packed.Empty(), text.empty()) << text;
    }
    TPackedString<8> cleared(std::string_view("hay"));
    cleared.Clear();
    EXPECT_EQ(cleared.Block(), tBlock{});
    const TPackedString<8> fromFixed(TFixedString<8>("oats"));
    EXPECT_EQ(fromFixed.Str(), "oats");
}

} // namespace
} // namespace quorvane
