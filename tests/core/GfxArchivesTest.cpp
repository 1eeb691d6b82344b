/*
 * Writes small archives, reads them back and checks what happens when their bytes or sizes are
 * false. Sound archives come from TGfxArchive itself; damaged ones from RawArchive, which lets a
 * test set header and record fields that do not agree. An archive opens when its name is set, so
 * the mode must be set before, and Ready tells whether it worked. Records are then read by key, or
 * through the read-ahead, which unpacks a list of them on worker threads. ArchiveSource is a
 * global setting that decides where the named file is looked for.
 */
#include "core/GfxArchives.h"
#include "core/ArchivePrefetch.h"
#include "support/ArchiveFixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

using namespace quorvane;
using namespace quorvane::fixtures;

namespace {

std::vector<uint8_t> Bytes(const std::string& s)
{
    return {s.begin(), s.end()};
}

// Each test works in its own temporary folder. dir has to stand before path, because members are
// initialised in order and path is built from it.
struct ArchiveTest : ::testing::Test {
    TempFolder dir{"archive"};
    std::string path = dir / "test.asvf";

    // The setting is global, so one test's choice would otherwise send the next test to the wrong
    // place.
    void TearDown() override { ArchiveSource = kArchiveFromPath; }

    // The mode comes first because SetFileName opens the file at once, in the mode set by then.
    TGfxArchive& OpenReadOnly(TGfxArchive& a, const std::string& file)
    {
        a.SetOpenMode(aomReadOnly);
        a.SetFileName(file);
        return a;
    }

    // Replaces the file at path. The fixed date lets a test read it back exactly, and the writer
    // is gone before a test opens the file.
    void Write(const std::vector<std::pair<std::string, std::string>>& records)
    {
        TGfxArchive w;
        w.SetOpenMode(aomOverwrite);
        w.SetFileName(path);
        ASSERT_TRUE(w.Ready());
        for (const auto& [key, text] : records)
            ASSERT_TRUE(w.WriteRecord(key, text.data(), text.size(), artFile, 43000.5));
    }
};

TEST_F(ArchiveTest, WrittenRecordsReadBackAndAreFoundIgnoringCase)
{
    // 5000 equal letters shrink to under 100 bytes, which shows that records are stored packed.
    Write({{"tahoma9b.image", "pixels"}, {"b.txt", "[PLANT]\nline"}, {"a", std::string(5000, 'x')}});
    TGfxArchive a;
    OpenReadOnly(a, path);
    ASSERT_TRUE(a.Ready());
    EXPECT_EQ(a.RecordCount(), 3);
    EXPECT_EQ(a.RecordKey(0), "tahoma9b.image");
    EXPECT_EQ(a.IndexOf("TAHOMA9B.IMAGE"), 0);
    EXPECT_EQ(a.IndexOf("a"), 2);
    EXPECT_EQ(a.IndexOf("missing"), -1);
    EXPECT_EQ(a.RecordOrigSize(2), 5000u);
    EXPECT_LT(a.RecordPhysSize(2), 100u);
    EXPECT_DOUBLE_EQ(a.RecordDate(1), 43000.5);
    // The checksum is taken over the unpacked bytes, not over the packed ones in the file.
    EXPECT_EQ(a.RecordChecksum(0), Crc(Bytes("pixels")));
    EXPECT_EQ(a.FileSize(), int64_t(std::filesystem::file_size(path)));

    std::vector<uint8_t> data;
    ASSERT_TRUE(a.ReadRecord("B.TXT", data));
    EXPECT_EQ(data, Bytes("[PLANT]\nline"));

    // Out-of-range indices give the neutral values.
    EXPECT_EQ(a.RecordKey(-1), "");
    // An index equal to the count is the first one out of range.
    EXPECT_EQ(a.RecordType(a.RecordCount()), artFile);
    EXPECT_EQ(a.RecordOrigSize(99), 0u);
    EXPECT_FALSE(a.RecordSecure(-5));
    EXPECT_EQ(a.RecordChecksum(3), 0u);
}

TEST_F(ArchiveTest, SameNameInOtherCaseNeitherClosesNorReopens)
{
    Write({{"one", "1"}});
    TGfxArchive a;
    OpenReadOnly(a, path);
    ASSERT_TRUE(a.Ready());
    const std::string upper = dir / "TEST.ASVF";
    std::filesystem::remove(path); // a reopen would now fail
    a.SetFileName(upper);
    EXPECT_TRUE(a.Ready());
    EXPECT_EQ(a.RecordCount(), 1);
    EXPECT_TRUE(a.OpenFile(upper));
    // An empty name closes the archive and drops its table.
    a.SetFileName("");
    EXPECT_FALSE(a.Ready());
    EXPECT_EQ(a.RecordCount(), 0);
    EXPECT_EQ(a.FileName(), "");
}

TEST_F(ArchiveTest, BadHeadersRefuseToOpenAndEmptyTheName)
{
    RawArchive good;
    // One sound record. Each case copies this archive and spoils one thing in the copy.
    good.records.push_back(RawRecord::Of("k", Bytes("data")));
    struct Case {
        const char* what;
        RawArchive archive;
    };
    std::vector<Case> cases;
    cases.push_back({"bad magic", good});
    cases.back().archive.magic = 0x46565342;
    cases.push_back({"table offset below 16", good});
    // The header takes 16 bytes, so a table at 15 would lie partly inside it.
    cases.back().archive.tableOffsetOverride = 15;
    cases.push_back({"table offset past the end", good});
    cases.back().archive.tableOffsetOverride = 1 << 20;
    cases.push_back({"count the table cannot hold", good});
    cases.back().archive.countOverride = 0x7FFFFFFF;
    cases.push_back({"count one more than the table holds", good});
    // The table holds one entry, so 2 is the smallest count that is too large.
    cases.back().archive.countOverride = 2;
    cases.push_back({"block offset past the end", good});
    cases.back().archive.records[0].key = "k";
    for (auto& c : cases) {
        std::vector<uint8_t> bytes = c.archive.Bytes();
        // This field has no override, so the finished bytes are changed instead. 0x7F keeps the
        // offset positive even when read as signed, so a check for negative values would not catch
        // it.
        if (std::string(c.what) == "block offset past the end")
            bytes[bytes.size() - 1] = 0x7F; // top byte of the only block offset
        WriteBytes(path, bytes);
        TGfxArchive a;
        OpenReadOnly(a, path);
        EXPECT_FALSE(a.Ready()) << c.what;
        // Setting the name drops it again on failure, whereas OpenFile, in the next test, keeps
        // it.
        EXPECT_EQ(a.FileName(), "") << c.what;
        EXPECT_EQ(a.RecordCount(), 0) << c.what;
    }
}

TEST_F(ArchiveTest, FailedOpenFileKeepsTheNameButNeverReportsSuccessForIt)
{
    WriteBytes(path, {'N', 'O', 'P', 'E'});
    TGfxArchive a;
    a.SetOpenMode(aomReadOnly);
    EXPECT_FALSE(a.OpenFile(path));
    EXPECT_EQ(a.FileName(), path);
    // The name now equals the one kept from the failed call. Equal names must not count as already
    // open, or this call would report success for a file that never opened.
    EXPECT_FALSE(a.OpenFile(path));
    EXPECT_FALSE(a.Ready());
    // The same name is tried again, so a repaired file opens.
    RawArchive good;
    WriteBytes(path, good.Bytes());
    EXPECT_TRUE(a.OpenFile(path));
    // Opening the empty name succeeds as a plain close.
    EXPECT_TRUE(a.OpenFile(""));
    EXPECT_FALSE(a.Ready());
}

TEST_F(ArchiveTest, CountZeroOpensWithoutRecords)
{
    RawArchive empty;
    WriteBytes(path, empty.Bytes());
    TGfxArchive a;
    OpenReadOnly(a, path);
    EXPECT_TRUE(a.Ready());
    EXPECT_EQ(a.RecordCount(), 0);
    EXPECT_EQ(a.IndexOf(""), -1);
    EXPECT_EQ(a.IndexOf("x"), -1);

    RawArchive negative;
    // A negative count is treated like zero: the archive opens, with no records.
    negative.countOverride = -3;
    WriteBytes(path, negative.Bytes());
    TGfxArchive b;
    OpenReadOnly(b, path);
    EXPECT_TRUE(b.Ready());
    EXPECT_EQ(b.RecordCount(), 0);
}

TEST_F(ArchiveTest, RecordReadsCheckSizeAndChecksum)
{
    const auto plain = Bytes("0123456789abcdef");
    const auto prefix = Bytes("0123456789");
    RawArchive raw;
    raw.records.push_back(RawRecord::Of("good", plain));
    // Inflates to 16 bytes, but claims 10: cut to 10, and the CRC of those 10 matches.
    raw.records.push_back({"longer", 0, 10, Crc(prefix), Deflate(plain)});
    // Cut to 10 bytes like the one above, but the checksum belongs to all 16, so it does not match
    // what is kept.
    raw.records.push_back({"longer-bad-crc", 0, 10, Crc(plain), Deflate(plain)});
    // Claims 20 bytes where only 16 come out. Too little is refused, while too much is cut.
    raw.records.push_back({"shorter", 0, 20, Crc(plain), Deflate(plain)});
    raw.records.push_back({"orig-zero", 0, 0, 0, Deflate({})});
    // The third argument marks the record as secure; its type still reads as artFile below, so the
    // mark does not disturb the type.
    auto secure = RawRecord::Of("secure", plain, 0xF0);
    raw.records.push_back(secure);
    auto wrongCrc = RawRecord::Of("wrong-crc", plain);
    // One flipped bit is enough to make the checksum wrong.
    wrongCrc.checksum ^= 1;
    raw.records.push_back(wrongCrc);
    auto garbage = RawRecord::Of("not-zlib", plain);
    garbage.payload = Bytes("this is not a zlib stream");
    raw.records.push_back(garbage);
    auto huge = RawRecord::Of("huge", plain);
    // Claims nearly 4 GiB for 16 bytes of text.
    huge.origSize = 0xFFFFFFF0u;
    raw.records.push_back(huge);
    auto cut = RawRecord::Of("cut-short", plain);
    // Claims 1 GiB of packed bytes, far more than the file has. The archive still opens; only
    // reading this record fails.
    cut.physSizeOverride = 1 << 30;
    raw.records.push_back(cut);
    WriteBytes(path, raw.Bytes());

    TGfxArchive a;
    OpenReadOnly(a, path);
    ASSERT_TRUE(a.Ready());
    EXPECT_TRUE(a.RecordSecure(a.IndexOf("secure")));
    EXPECT_EQ(a.RecordType(a.IndexOf("secure")), artFile);

    std::vector<uint8_t> data;
    ASSERT_TRUE(a.ReadRecord("longer", data));
    EXPECT_EQ(data, prefix);
    for (const char* key :
         {"longer-bad-crc", "shorter", "orig-zero", "secure", "wrong-crc", "not-zlib", "huge", "cut-short", "absent"}) {
        // The 42 shows that a failed read leaves the caller's buffer as it was.
        std::vector<uint8_t> untouched{42};
        EXPECT_FALSE(a.ReadRecord(key, untouched)) << key;
        EXPECT_EQ(untouched, std::vector<uint8_t>{42}) << key;
    }
    // A failed read changes nothing: the table stays and good records still read.
    EXPECT_EQ(a.RecordCount(), 10);
    ASSERT_TRUE(a.ReadRecord("good", data));
    EXPECT_EQ(data, plain);
}

TEST_F(ArchiveTest, ReadAheadHandsOutEveryRecordInListOrderWhateverTheThreads)
{
    RawArchive raw;
    // Sizes run from 100 to 1173 bytes so that the workers finish at different times. Records 3,
    // 10, 17 and 24 get a wrong checksum.
    for (int i = 0; i < 30; ++i) {
        auto record =
            RawRecord::Of("r" + std::to_string(i), Bytes(std::string(size_t(100 + i * 37), char('a' + i % 26))));
        if (i % 7 == 3)
            record.checksum ^= 1;
        raw.records.push_back(record);
    }
    WriteBytes(path, raw.Bytes());
    TGfxArchive a;
    OpenReadOnly(a, path);
    ASSERT_TRUE(a.Ready());
    // Out of table order and with an index the archive does not have.
    std::vector<int> list{29, 0, 5, 3, 99};
    for (int i = 6; i < 29; ++i)
        list.push_back(i);

    // The items hold bare pointers, so the archive has to outlive the read-ahead.
    std::vector<TPrefetchItem> items;
    for (const int index : list)
        items.push_back({&a, index});
    for (const unsigned threads : {1u, 4u, 0u}) {
        // Whole records kept, to compare them with reading one by one.
        TArchivePrefetch ahead(items, SIZE_MAX, threads);
        TPrefetchedRecord record;
        for (const int index : list) {
            std::vector<uint8_t> expected;
            // Reading directly gives the expected result. Index 99 is past the table, and the
            // spoiled records fail here just as they must in the read-ahead.
            const bool readable = index < a.RecordCount() && a.ReadRecord(a.RecordKey(index), expected);
            ASSERT_EQ(ahead.Next(record), readable) << index << " with " << threads;
            if (readable) {
                EXPECT_EQ(record.Head, expected) << index;
                EXPECT_EQ(record.Packed.OrigSize, expected.size());
            }
        }
        // False also stands for a record that could not be read, as for 99 and 3 above, so it does
        // not mark the end of the list. A caller has to count its own items.
        EXPECT_FALSE(ahead.Next(record));
    }
    // Only the head of each record is kept when asked; leaving early stops the workers.
    TArchivePrefetch early(items, 5, 4);
    TPrefetchedRecord record;
    ASSERT_TRUE(early.Next(record));
    // Record 29 comes first in the list. 29 % 26 = 3, so its letter is "d" and the head is five of
    // them.
    EXPECT_EQ(record.Head, Bytes(std::string(5, char('a' + 29 % 26))));
}

TEST_F(ArchiveTest, UnpackingGrowsWithTheOutputSoFalseSizesFailSmall)
{
    std::vector<uint8_t> zeros(3u << 20, 0);
    // An honest record of 3 MiB, much larger than its packed form, must still come out whole.
    TPackedRecord big{Deflate(zeros), uint32_t(zeros.size()), Crc(zeros)};
    std::vector<uint8_t> buffer;
    ASSERT_TRUE(UnpackRecord(big, buffer));
    EXPECT_EQ(buffer, zeros);

    // A zlib header, then garbage, claiming 500 MB: refused before that much is taken.
    TPackedRecord liar{{0x78, 0x9C}, 500u << 20, 0};
    // Deflate can grow data about a thousandfold, so 600 KiB could just hold the 500 MB claimed.
    // Comparing the two sizes would not be enough to refuse it; the unpacking itself has to
    // notice.
    liar.Bytes.resize(600 * 1024, 0xA5);
    std::vector<uint8_t> small;
    EXPECT_FALSE(UnpackRecord(liar, small));
    // The buffer may grow only with what really comes out, so it stays far below the claimed size.
    EXPECT_LT(small.capacity(), size_t(16) << 20);
}

TEST_F(ArchiveTest, BlockCutShortByTheEndOfTheFileFailsToRead)
{
    RawArchive raw;
    raw.records.push_back(RawRecord::Of("k", Bytes(std::string(300, 'q') + "tail")));
    WriteBytes(path, raw.Bytes());
    TGfxArchive a;
    OpenReadOnly(a, path);
    ASSERT_TRUE(a.Ready());
    // The table was read when the archive opened, so the record is still listed and only the read
    // of its block can fail.
    std::filesystem::resize_file(path, 16 + 21 + 3); // cut inside the block after the open
    std::vector<uint8_t> data;
    EXPECT_FALSE(a.ReadRecord("k", data));
}

TEST_F(ArchiveTest, StreamReadsKeepOrAdvanceThePosition)
{
    Write({{"k", "hello"}});
    TGfxArchive a;
    OpenReadOnly(a, path);
    TMemoryStream mem;
    mem.Write("abc", 3);
    mem.SetPosition(2);
    ASSERT_TRUE(a.ReadMemStream("k", mem));
    // The old "abc" is replaced, not added to: 5 bytes, with the position still at 2 where the
    // caller had left it.
    EXPECT_EQ(mem.Size(), 5);
    EXPECT_EQ(mem.Position(), 2);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(mem.Memory()), 5), "hello");

    TMemoryStream out;
    out.Write("<<", 2);
    ASSERT_TRUE(a.ReadStream("K", out));
    // A plain stream is written from its position onwards: 2 bytes already there and 5 new ones
    // make 7.
    EXPECT_EQ(out.Size(), 7);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out.Memory()), 7), "<<hello");
    EXPECT_FALSE(a.ReadStream("none", out));
}

TEST_F(ArchiveTest, UpdateModeReplacesRenamesAndRemovesRecords)
{
    TGfxArchive w;
    w.SetFileName(path); // aomUpdate creates the missing file
    ASSERT_TRUE(w.Ready());
    ASSERT_TRUE(w.WriteRecord("a", "first", 5, artFile));
    ASSERT_TRUE(w.WriteRecord("b", "second", 6, artImage));
    ASSERT_TRUE(w.WriteRecord("c", "third", 5, artFont));
    ASSERT_TRUE(w.WriteRecord("A", "again", 5, artFile)); // replaces "a"
    // "A" and "a" are the same key, so the fourth write replaces the first and the count stays at
    // 3.
    EXPECT_EQ(w.RecordCount(), 3);
    EXPECT_GT(w.RecordDate(w.IndexOf("a")), 40000.0); // 0 means now
    EXPECT_TRUE(w.RenameRecord("b", "bee"));
    // Refused because "c" is taken; a rename never replaces another record. "c" is still there for
    // the removal below.
    EXPECT_FALSE(w.RenameRecord("bee", "c"));
    EXPECT_FALSE(w.RenameRecord("gone", "x"));
    ASSERT_TRUE(w.RemoveRecord("c"));
    EXPECT_FALSE(w.RemoveRecord("c"));
    // The temporary file used for rewriting the archive must not be left behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "archive.temp.asvf"));

    // A second archive object reads the file afresh, so the changes are checked on disk and not
    // only in the writer's table.
    TGfxArchive r;
    OpenReadOnly(r, path);
    ASSERT_TRUE(r.Ready());
    ASSERT_EQ(r.RecordCount(), 2);
    std::vector<uint8_t> data;
    ASSERT_TRUE(r.ReadRecord("bee", data));
    EXPECT_EQ(data, Bytes("second"));
    EXPECT_EQ(r.RecordType(r.IndexOf("bee")), artImage);
    ASSERT_TRUE(r.ReadRecord("a", data));
    EXPECT_EQ(data, Bytes("again"));
    EXPECT_EQ(r.IndexOf("c"), -1);
    EXPECT_EQ(r.FileSize(), int64_t(std::filesystem::file_size(path)));
}

TEST_F(ArchiveTest, WritesAreRefusedWhereTheModeOrSourceForbidsThem)
{
    Write({{"k", "v"}});
    TGfxArchive ro;
    OpenReadOnly(ro, path);
    EXPECT_FALSE(ro.WriteRecord("n", "x", 1, artFile));
    EXPECT_FALSE(ro.RemoveRecord("k"));

    TGfxArchive over;
    over.SetOpenMode(aomOverwrite);
    over.SetFileName(path);
    ASSERT_TRUE(over.Ready());
    EXPECT_EQ(over.RecordCount(), 0); // the old file was replaced
    std::vector<uint8_t> data;
    ASSERT_TRUE(over.WriteRecord("n", "x", 1, artFile));
    EXPECT_FALSE(over.ReadRecord("n", data));  // overwrite mode never reads
    EXPECT_FALSE(over.RenameRecord("n", "m")); // only in update mode

    TGfxArchive up;
    up.SetFileName(path);
    // Changed after the archive was opened, so the source has to be looked at on each write and
    // not only on opening.
    ArchiveSource = kArchiveFromProgramFolder;
    EXPECT_FALSE(up.WriteRecord("z", "x", 1, artFile));
}

TEST_F(ArchiveTest, ProgramFolderSourceReadsTheFileOfThatNameBesideTheExecutable)
{
    TGfxArchive a;
    // Set before the name, since the source is consulted when the file is opened.
    ArchiveSource = kArchiveFromProgramFolder;
    OpenReadOnly(a, path); // no such file beside the test program
    EXPECT_FALSE(a.Ready());
    ArchiveSource = kArchiveFromResource; // no resources on this platform
    OpenReadOnly(a, path);
    EXPECT_FALSE(a.Ready());
}

TEST_F(ArchiveTest, TruncatedAndMangledArchivesNeverCrash)
{
    RawArchive raw;
    raw.records.push_back(RawRecord::Of("first", Bytes(std::string(200, 'a'))));
    raw.records.push_back(RawRecord::Of("second", Bytes("short")));
    const auto bytes = raw.Bytes();
    std::vector<uint8_t> data;
    for (size_t length = 0; length < bytes.size(); ++length) {
        WriteBytes(path, {bytes.begin(), bytes.begin() + std::ptrdiff_t(length)});
        TGfxArchive a;
        OpenReadOnly(a, path);
        // The file is cut at each length short of the whole. One record may survive a cut, but not
        // both, as something is missing from the table or a block.
        EXPECT_FALSE(a.Ready() && a.ReadRecord("first", data) && a.ReadRecord("second", data)) << length;
    }
    // Each byte in turn becomes 0x00, 0xFF and 0x80, which gives sizes, counts and offsets that
    // are zero, huge or negative. The results are not checked, because a byte may already have had
    // that value; the calls only have to return.
    for (size_t at = 0; at < bytes.size(); ++at) {
        for (uint8_t value : {uint8_t(0x00), uint8_t(0xFF), uint8_t(0x80)}) {
            auto mangled = bytes;
            mangled[at] = value;
            WriteBytes(path, mangled);
            TGfxArchive a;
            OpenReadOnly(a, path);
            a.ReadRecord("first", data);
            a.ReadRecord("second", data);
        }
    }
}

} // namespace
