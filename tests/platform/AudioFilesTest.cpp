#include "platform/audio/AudioFiles.h"
#include "support/AudioFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace qp = quorvane::platform;

namespace {

std::string FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The content pack is rebuilt to the same bytes only when the encoder's serial number does not
// change from file to file; the pages must still read back whole, checksums and all.
TEST(AudioFiles, TheSameSoundWrittenTwiceAsOggVorbisGivesTheSameBytes)
{
    const auto dir = std::filesystem::temp_directory_path() / "ogg-twice";
    constexpr uint32_t kFrames = 30000;
    quorvane::fixtures::WriteToneSound(dir / "a.ogg", kFrames, qp::TAudioFileFormat::OggVorbis);
    quorvane::fixtures::WriteToneSound(dir / "b.ogg", kFrames, qp::TAudioFileFormat::OggVorbis);
    const std::string a = FileBytes(dir / "a.ogg");
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, FileBytes(dir / "b.ogg"));

    qp::TAudioData data;
    std::string error;
    ASSERT_TRUE(qp::ReadAudioFile((dir / "a.ogg").string(), data, error)) << error;
    EXPECT_EQ(data.Frames(), kFrames);
}

} // namespace
