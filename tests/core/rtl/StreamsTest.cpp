/*
 * Checks typed reads and writes on memory and file streams: the exact bytes laid down, the values
 * read back, and the errors raised when bytes run out or a file is refused. The stream keeps one
 * position that reads and writes both move, so a typical test writes, sets the position back to 0
 * and reads in the same order, since the expected sizes leave no room for type tags. Every test
 * builds its own streams and depends on no other. The file tests need a POSIX system with
 * /dev/zero and /dev/full.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "core/rtl/Streams.h"
#include "support/TempFolder.h"

namespace quorvane {
namespace {

TEST(Streams, IntegersAreLittleEndianAndRoundTrip)
{
    TMemoryStream s;
    s.WriteInt8(-2);
    s.WriteUInt16(0xBEEF);
    s.WriteInt32(-123456789);
    s.WriteUInt32(0xDEADBEEF);
    s.WriteInt64(std::numeric_limits<std::int64_t>::min());
    s.WriteSingle(0.8f);
    s.WriteDouble(-2.5);
    s.WriteBool(true);
    // The fields lie end to end without alignment, 32 bytes in all. The two-byte value starts at
    // offset 1 and the 0xDEADBEEF value at 1 + 2 + 4 = 7, so its low byte EF is at 7 and its high
    // byte DE at 10.
    ASSERT_EQ(s.Size(), 1 + 2 + 4 + 4 + 8 + 4 + 8 + 1);
    EXPECT_EQ(s.Memory()[1], 0xEF);
    EXPECT_EQ(s.Memory()[2], 0xBE);
    EXPECT_EQ(s.Memory()[7], 0xEF);
    EXPECT_EQ(s.Memory()[10], 0xDE);

    s.SetPosition(0);
    EXPECT_EQ(s.ReadInt8(), -2);
    EXPECT_EQ(s.ReadUInt16(), 0xBEEF);
    EXPECT_EQ(s.ReadInt32(), -123456789);
    EXPECT_EQ(s.ReadUInt32(), 0xDEADBEEFu);
    EXPECT_EQ(s.ReadInt64(), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(s.ReadSingle(), 0.8f);
    EXPECT_EQ(s.ReadDouble(), -2.5);
    EXPECT_TRUE(s.ReadBool());
    EXPECT_EQ(s.Remaining(), 0);
}

TEST(Streams, ExtendedKnownBytes)
{
    // 1.0 is mantissa 0x8000000000000000 with exponent 0x3FFF.
    TMemoryStream s;
    s.WriteExtended(-1.0L);
    // The sign is the top bit of the exponent word: 0x3FFF with 0x8000 set is 0xBFFF, stored low
    // byte first as FF BF after the eight mantissa bytes.
    const std::uint8_t expected[10] = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xBF};
    ASSERT_EQ(s.Size(), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(s.Memory()[i], expected[i]) << "byte " << i;
    }
}

TEST(Streams, ExtendedRoundTrip)
{
    // 1e-4940 is subnormal in the 80-bit format and 1e4930 is near its upper end. Both lie outside
    // the range of a double, so a detour through double on either side would turn them into 0 or
    // infinity.
    const long double values[] = {-1.0L,
                                  0.1L,
                                  1e300L,
                                  0.0L,
                                  -0.0L,
                                  0.8L,
                                  1.2L,
                                  1e-4940L,
                                  1e4930L,
                                  std::numeric_limits<long double>::infinity(),
                                  -std::numeric_limits<long double>::infinity()};
    for (long double v : values) {
        TMemoryStream s;
        s.WriteExtended(v);
        s.SetPosition(0);
        const long double back = s.ReadExtended();
        EXPECT_EQ(back, v) << static_cast<double>(v);
        // Equality alone would miss a lost sign on zero, because -0.0 == 0.0.
        EXPECT_EQ(std::signbit(back), std::signbit(v));
    }
    // A NaN is unequal even to itself, so it can't go through the equality check of the loop.
    TMemoryStream s;
    s.WriteExtended(std::numeric_limits<long double>::quiet_NaN());
    s.SetPosition(0);
    EXPECT_TRUE(std::isnan(s.ReadExtended()));
}

TEST(Streams, ReadPastEndThrowsAndNamesThePosition)
{
    TMemoryStream s;
    s.WriteUInt16(7);
    s.SetPosition(0);
    try {
        s.ReadInt32();
        FAIL() << "no error";
    } catch (const EStreamError& e) {
        // The message gives the position where the read began and the bytes it asked for, not the
        // two bytes that were there.
        EXPECT_NE(std::string(e.what()).find("4 bytes wanted at position 0"), std::string::npos) << e.what();
    }
    // Position 2 is the end of the content: a legal place to stand, but even a one-byte read fails
    // there. A negative position is refused by the seek itself.
    s.SetPosition(2);
    EXPECT_THROW(s.ReadUInt8(), EStreamError);
    EXPECT_THROW(s.ReadExtended(), EStreamError);
    EXPECT_THROW(s.ReadFixedString(), EStreamError);
    EXPECT_THROW(s.SetPosition(-1), EStreamError);
}

TEST(Streams, SeekPastEndThenWriteGrowsWithZeros)
{
    TMemoryStream s;
    // Seeking past the end of the empty stream only moves the position to 3. The write there makes
    // the size 4 and fills offsets 0 to 2 with zeros.
    s.Seek(3, TSeekOrigin::soEnd);
    s.WriteUInt8(9);
    ASSERT_EQ(s.Size(), 4);
    EXPECT_EQ(s.Memory()[0], 0);
    EXPECT_EQ(s.Memory()[3], 9);
    EXPECT_EQ(s.Seek(-1, TSeekOrigin::soCurrent), 3);
    // The position was 3, beyond the new size, so shrinking pulls it back to 2.
    s.SetSize(2);
    EXPECT_EQ(s.Position(), 2);
}

// The buffer runs ahead of the content: reads, sizes and the bytes handed out end at the
// content, and bytes cut off by a smaller size come back as zeros when the stream grows again.
TEST(Streams, MemoryStreamContentEndsAtItsSize)
{
    TMemoryStream s;
    for (int i = 0; i < 3; ++i)
        s.WriteInt32(-1);
    EXPECT_EQ(s.Size(), 12);
    EXPECT_EQ(s.Bytes().size(), 12u);
    s.SetPosition(8);
    std::uint8_t buffer[8] = {};
    // Read reports a short count, here 12 - 8 = 4 of 8 bytes, where the typed reads throw.
    EXPECT_EQ(s.Read(buffer, 8), 4) << "a read stops at the content's end";
    // Offsets 4 to 7 held 0xFF before the cut. The write lands at 4 + 4 = 8 and must clear them,
    // or the old bytes would show up again in the gap.
    s.SetSize(4);
    s.Seek(4, TSeekOrigin::soEnd);
    s.WriteUInt8(5);
    const std::vector<std::uint8_t> expected = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 5};
    EXPECT_EQ(s.Bytes(), expected);
    s.WriteUInt8(6);
    EXPECT_EQ(s.Size(), 10) << "writing after the bytes were looked at goes on at the end";
    // Taking the bytes empties the stream, so a later read finds no content.
    const std::vector<std::uint8_t> taken = s.TakeBytes();
    EXPECT_EQ(taken.size(), 10u);
    EXPECT_EQ(taken.back(), 6);
    EXPECT_EQ(s.Size(), 0);
    EXPECT_THROW(s.ReadUInt8(), EStreamError);

    TMemoryStream from;
    from.WriteInt32(3);
    TMemoryStream to(std::move(from));
    EXPECT_EQ(to.Size(), 4);
    EXPECT_EQ(from.Size(), 0) << "a stream moved from is empty";
    from.SetPosition(0);
    EXPECT_THROW(from.ReadUInt8(), EStreamError);
    // A stream moved from can still be written to, and the move assignment then replaces that one
    // byte with the four of the other stream.
    from.WriteUInt8(1);
    from = std::move(to);
    EXPECT_EQ(from.Size(), 4);
    EXPECT_EQ(to.Size(), 0);
}

TEST(Streams, FixedStringsKeepTheirWholeBlock)
{
    FixedString50 name("Feld \xC3\xA4"); // UTF-8 a-umlaut becomes one byte
    EXPECT_EQ(name.Length(), 6u);
    TMemoryStream s;
    s.WriteFixedString50(name);
    s.WriteFixedString(FixedString(std::string(300, 'x')));
    // A block is one length byte plus the full capacity: 1 + 50 and 1 + 255. The 300 characters
    // are cut to 255, and the second block's length byte is at offset 51.
    ASSERT_EQ(s.Size(), 51 + 256);
    EXPECT_EQ(s.Memory()[0], 6);
    EXPECT_EQ(s.Memory()[6], 0xE4);
    EXPECT_EQ(s.Memory()[51], 255);

    // Bytes after the text survive a read and a write unchanged.
    s.Memory()[40] = 0x77;
    s.SetPosition(0);
    const FixedString50 back = s.ReadFixedString50();
    EXPECT_EQ(back.Str(), "Feld \xC3\xA4");
    EXPECT_EQ(s.ReadFixedString().Length(), 255u);
    TMemoryStream again;
    again.WriteFixedString50(back);
    EXPECT_EQ(again.Memory()[40], 0x77);
}

TEST(Streams, CorruptLengthByteIsCappedAtTheCapacity)
{
    TMemoryStream s;
    s.WriteUInt8(200);
    // Fifty bytes complete the 51-byte block, so only the length of 200 is wrong. It is lowered to
    // 50 and doesn't throw.
    s.WriteZeros(50);
    s.SetPosition(0);
    EXPECT_EQ(s.ReadFixedString50().Length(), 50u);
}

TEST(Streams, FileStreamModes)
{
    const fixtures::TempFolder folder("streams");
    const std::string path = folder / "modes.bin";
    {
        TFileStream f(path, TFileMode::fmCreate);
        f.WriteInt32(42);
        f.WriteInt32(43);
        f.SetPosition(0);
        EXPECT_EQ(f.ReadInt32(), 42);
        // The read left the position at 4, so 44 replaces 43 and the size stays 8.
        f.WriteInt32(44); // a write straight after a read
        EXPECT_EQ(f.Size(), 8);
    }
    {
        // This mode keeps the existing content: the byte goes in at the end and makes 9. The scope
        // closes the file before it is loaded below.
        TFileStream f(path, TFileMode::fmOpenReadWrite);
        f.Seek(0, TSeekOrigin::soEnd);
        f.WriteUInt8(1);
    }
    TMemoryStream m;
    m.LoadFromFile(path);
    ASSERT_EQ(m.Size(), 9);
    // Loading leaves the position at 0, so no seek is needed before this read.
    EXPECT_EQ(m.ReadInt32(), 42);
    EXPECT_EQ(m.ReadInt32(), 44);
    {
        TFileStream f(path, TFileMode::fmOpenRead);
        // Only 9 - 6 = 3 bytes are left for a four-byte read.
        f.SetPosition(6);
        EXPECT_THROW(f.ReadInt32(), EStreamError);
        EXPECT_THROW(f.Write("x", 1), EStreamError) << "a stream opened for reading takes no bytes";
    }
    std::filesystem::remove(path);
    EXPECT_THROW(TFileStream(path, TFileMode::fmOpenRead), EStreamError);
    EXPECT_THROW(m.LoadFromFile(path), EStreamError);
    EXPECT_EQ(m.Size(), 9) << "a failed load leaves the contents";
    EXPECT_THROW(m.SaveToFile("/nonexistent-folder/x.bin"), EStreamError);
}

// What is no regular file is refused at once (a named pipe would wait for a writer), and a
// failed write names the system's reason rather than the count of bytes it wrote.
TEST(Streams, FileStreamRefusesWhatIsNoFileAndNamesTheSystemsReason)
{
    const fixtures::TempFolder folder("streams");
    const std::string pipe = folder / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::pair<std::string, std::string> refused[] = {{folder.path.string(), "it is a folder"},
                                                           {pipe, "it is not a regular file"},
                                                           {"/dev/zero", "it is not a regular file"}};
    for (const auto& [path, reason] : refused) {
        SCOPED_TRACE(path);
        try {
            TFileStream f(path, TFileMode::fmOpenRead);
            // ADD_FAILURE doesn't return, unlike FAIL, so the remaining paths are still tried.
            ADD_FAILURE() << "opened";
        } catch (const EStreamError& e) {
            EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
        }
    }
    // Opening this device for reading and writing has to succeed, as it happens outside the try
    // block. Linux then answers writes to it with a disk-full error.
    TFileStream full("/dev/full", TFileMode::fmOpenReadWrite);
    const std::vector<std::uint8_t> bytes(1 << 20, 7);
    try {
        full.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
        // A buffered write may reach the device only at the flush, so both calls are inside the
        // try block and either may throw.
        full.Flush();
        ADD_FAILURE() << "written";
    } catch (const EStreamError& e) {
        EXPECT_NE(std::string(e.what()).find("No space left on device"), std::string::npos) << e.what();
    }
}

TEST(Streams, CopyFrom)
{
    TMemoryStream a;
    a.WriteUInt32(0x01020304);
    TMemoryStream b;
    // A count of 0 copies the whole source from its start, even though writing left its position
    // at the end. Any other count starts at the current position, so from 2 only two of the three
    // bytes wanted are there.
    EXPECT_EQ(b.CopyFrom(a, 0), 4);
    EXPECT_EQ(b.Bytes(), a.Bytes());
    a.SetPosition(2);
    EXPECT_THROW(b.CopyFrom(a, 3), EStreamError);
}

} // namespace
TEST(Streams, ClampsNarrowWritesAndCutsUtf8StringsOnCharacterBoundaries)
{
    TMemoryStream s;
    s.WriteUInt8Clamped(300);
    s.WriteUInt8Clamped(-4);
    s.WriteUInt16Clamped(70000);
    s.WriteUtf8String("h\xC3\xA9llo", 2); // "hé" would split the é: only "h" is kept
    // Without a limit given, the text is cut at 65535 bytes, the largest value of 16 bits. Each z
    // is one byte, so the cut splits no character.
    s.WriteUtf8String(std::string(70000, 'z'));
    s.WriteDouble(-1.25);
    s.WriteInt64(-2);
    s.SetPosition(0);
    EXPECT_EQ(s.ReadUInt8(), 255);
    EXPECT_EQ(s.ReadUInt8(), 0);
    EXPECT_EQ(s.ReadUInt16(), 65535);
    EXPECT_EQ(s.ReadUtf8String(), "h");
    EXPECT_EQ(s.ReadUtf8String().size(), 65535u);
    EXPECT_EQ(s.ReadDouble(), -1.25);
    EXPECT_EQ(s.ReadInt64(), -2);
    EXPECT_THROW(s.ReadUInt32(), EStreamError);
}

} // namespace quorvane
