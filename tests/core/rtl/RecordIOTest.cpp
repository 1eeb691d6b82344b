#include "core/rtl/RecordIO.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace quorvane {
namespace {

enum tKind : std::uint8_t { kdNone, kdField, kdRoad };

// One field of every kind the descriptions use, at offsets that show a drift at once.
struct tSample {
    std::int16_t small = 0;
    long double real = 0;
    TFixedString<5> name;
    std::int32_t wide = 0; // stored in one byte
    tKind kind = kdNone;
    bool flag = false;
    std::array<std::uint16_t, 2> pair{};
    void* owner = nullptr; // rebuilt by the reader
};

constexpr std::int64_t kSampleSize = 36;

void Transfer(TRecordIO& io, tSample& r)
{
    io.At(0);
    Transfer(io, r.small);
    Transfer(io, r.real);
    io.At(12);
    Transfer(io, r.name);
    io.At(18);
    TransferAs<std::uint8_t>(io, r.wide);
    TransferEnum<2>(io, r.kind);
    Transfer(io, r.flag);
    io.Padding(3);
    io.At(25);
    Transfer(io, r.pair);
    io.Pointer();
    io.At(33);
    io.Padding(3);
    io.At(kSampleSize);
}

// A description whose second field is one byte off.
struct tDrifted {
    std::int32_t a = 0;
};

void Transfer(TRecordIO& io, tDrifted& r)
{
    io.At(0);
    Transfer(io, r.a);
    io.At(5);
}

TEST(RecordIO, OneDescriptionWritesAndReadsTheSameBytes)
{
    tSample out;
    out.small = -2;
    out.real = 1.5L;
    out.name = "hay";
    out.wide = 300; // a byte keeps its low eight bits
    out.kind = kdRoad;
    out.flag = true;
    out.pair = {7, 0xBEEF};
    int owner = 0;
    out.owner = &owner;
    TMemoryStream s;
    WriteRecord(s, out);
    ASSERT_EQ(s.Size(), kSampleSize);
    const auto* b = s.Memory();
    EXPECT_EQ(b[0], 0xFE);
    EXPECT_EQ(b[1], 0xFF);
    EXPECT_EQ(b[12], 3); // the length byte of the fixed string
    EXPECT_EQ(b[18], 300 % 256);
    EXPECT_EQ(b[19], kdRoad);
    EXPECT_EQ(b[20], 0); // the enum's second byte
    EXPECT_EQ(b[21], 1);
    for (int i : {22, 23, 24, 29, 30, 31, 32, 33, 34, 35})
        EXPECT_EQ(b[i], 0) << "offset " << i;

    s.Memory()[22] = 0x55; // reserved bytes are skipped on reading, whatever they hold
    s.Memory()[21] = 9;    // any non-zero byte is true
    s.SetPosition(0);
    const tSample in = ReadRecord<tSample>(s);
    EXPECT_EQ(in.small, -2);
    EXPECT_EQ(in.real, 1.5L);
    EXPECT_EQ(in.name.Str(), "hay");
    EXPECT_EQ(in.wide, 300 % 256);
    EXPECT_EQ(in.kind, kdRoad);
    EXPECT_TRUE(in.flag);
    EXPECT_EQ(in.pair[1], 0xBEEF);
    EXPECT_EQ(in.owner, nullptr);
    EXPECT_EQ(s.Position(), kSampleSize);
}

TEST(RecordIO, ShortStreamsAndDriftedDescriptionsThrow)
{
    TMemoryStream s;
    WriteRecord(s, tSample{});
    // Cut inside a field and inside the trailing reserved bytes.
    for (const std::int64_t size : {std::int64_t{5}, kSampleSize - 1}) {
        s.SetSize(size);
        s.SetPosition(0);
        EXPECT_THROW(ReadRecord<tSample>(s), EStreamError) << size;
    }

    TMemoryStream d;
    EXPECT_THROW(WriteRecord(d, tDrifted{}), std::logic_error);
    d.SetPosition(0);
    EXPECT_THROW(ReadRecord<tDrifted>(d), std::logic_error);
}

// A record written into room claimed for its size gives the bytes the stream's writer gives,
// wherever in the stream it lands (past the end, over older bytes, after a grown buffer); a size
// that the description does not end at throws rather than leave a gap or overrun.
TEST(RecordIO, RecordsOfAKnownSizeWriteStraightIntoMemory)
{
    tSample sample;
    sample.small = 513;
    sample.real = -0.25L;
    sample.name = "straw";
    sample.kind = kdField;
    sample.pair = {1, 2};
    TMemoryStream plain;
    WriteRecord(plain, sample);
    const std::vector<std::uint8_t> one = plain.Bytes();

    TMemoryStream claimed;
    claimed.WriteInt32(-1);
    for (int i = 0; i < 500; ++i)
        WriteRecord(claimed, sample, kSampleSize);
    ASSERT_EQ(claimed.Size(), 4 + 500 * kSampleSize);
    EXPECT_EQ(claimed.Position(), claimed.Size());
    for (int i = 0; i < 500; ++i) {
        const std::uint8_t* at = claimed.Memory() + 4 + i * kSampleSize;
        ASSERT_EQ(std::vector<std::uint8_t>(at, at + kSampleSize), one) << "record " << i;
    }
    // Over older bytes, the reserved ones included, and followed by more.
    TMemoryStream over(std::vector<std::uint8_t>(2 * kSampleSize, 0xAA));
    WriteRecord(over, sample, kSampleSize);
    EXPECT_EQ(over.Size(), 2 * kSampleSize);
    EXPECT_EQ(std::vector<std::uint8_t>(over.Memory(), over.Memory() + kSampleSize), one);
    EXPECT_EQ(over.Memory()[kSampleSize], 0xAA);

    for (const std::int64_t size : {kSampleSize - 1, kSampleSize + 1}) {
        TMemoryStream wrong;
        EXPECT_THROW(WriteRecord(wrong, sample, size), std::logic_error) << size;
    }
}

// Records read out of bytes taken from the stream whole read as the stream's reader reads them,
// reserved bytes skipped whatever they hold; a stream too short for the bytes throws a stream
// error, a description that does not end at their size a logic error.
TEST(RecordIO, RecordsOfAKnownSizeReadStraightFromMemory)
{
    tSample sample;
    sample.small = -7;
    sample.real = 3.75L;
    sample.name = "oats";
    sample.wide = 200;
    sample.kind = kdField;
    sample.flag = true;
    sample.pair = {9, 0xCAFE};
    TMemoryStream s;
    s.WriteInt32(5);
    WriteRecord(s, sample);
    WriteRecord(s, sample);
    s.Memory()[4 + 22] = 0x77;
    s.SetPosition(4);
    tSample in;
    ReadRecordFrom(s, s.ReadInPlace(kSampleSize), in);
    EXPECT_EQ(s.Position(), 4 + kSampleSize);
    EXPECT_EQ(in.small, -7);
    EXPECT_EQ(in.real, 3.75L);
    EXPECT_EQ(in.name.Str(), "oats");
    EXPECT_EQ(in.wide, 200);
    EXPECT_EQ(in.kind, kdField);
    EXPECT_TRUE(in.flag);
    EXPECT_EQ(in.pair[1], 0xCAFE);

    EXPECT_THROW(s.ReadInPlace(kSampleSize + 1), EStreamError);
    EXPECT_EQ(s.Position(), 4 + kSampleSize);
    const std::span<const std::uint8_t> rest = s.ReadInPlace(kSampleSize);
    for (const std::size_t size : {std::size_t{kSampleSize - 1}, std::size_t{5}})
        EXPECT_THROW(ReadRecordFrom(s, rest.first(size), in), std::logic_error) << size;
    TMemoryStream longer(std::vector<std::uint8_t>(kSampleSize + 1));
    EXPECT_THROW(ReadRecordFrom(longer, longer.ReadInPlace(kSampleSize + 1), in), std::logic_error);
}

} // namespace
} // namespace quorvane
