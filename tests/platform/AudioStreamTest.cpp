#include "platform/audio/AudioFiles.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioStream.h"
#include "support/AudioFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

namespace qp = quorvane::platform;
using quorvane::fixtures::WriteNonSilentSound;
using Format = qp::TAudioFileFormat;

namespace {

// Long enough to be decoded on the stream's own thread.
constexpr uint32_t kLongFrames = 44100 * 7;

void CountEnd(uint32_t, uint32_t, uint32_t, void* user)
{
    ++*static_cast<int*>(user);
}

qp::TAudioData WholeDecode(const std::filesystem::path& file)
{
    qp::TAudioData data;
    std::string error;
    EXPECT_TRUE(qp::ReadAudioFile(file.string(), data, error)) << error;
    return qp::ToMixFormat(data);
}

class AudioStreaming : public quorvane::fixtures::AudioManualClockTest {
protected:
    // Mixes until the channel has given `want` frames or has stopped, and returns what it gave.
    // Blocks in which it waited for its decoder are exact silence and are left out.
    std::vector<float> Drain(uint32_t h, size_t want)
    {
        std::vector<float> got, block;
        constexpr uint32_t kBlock = 1024;
        for (int idle = 0; got.size() < want * 2 && idle < 20000;) {
            qp::AudioAdvance(kBlock, &block);
            bool gave = false;
            for (uint32_t f = 0; f < kBlock && got.size() < want * 2; ++f) {
                if (block[f * 2] == 0.0f && block[f * 2 + 1] == 0.0f)
                    continue;
                got.insert(got.end(), {block[f * 2], block[f * 2 + 1]});
                gave = true;
            }
            if (gave)
                continue;
            if (qp::BASS_ChannelIsActive(h) != qp::kActivePlaying)
                break;
            ++idle;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return got;
    }
};

TEST_F(AudioStreaming, LongStreamPlaysTheWholeFileDecodeAndKeepsItsLengthAndLoop)
{
    struct Case {
        const char* name;
        uint32_t channels;
        Format format;
        bool loop;
    };
    const Case cases[] = {
        {"stereo.ogg", 2, Format::OggVorbis, false},
        {"mono.wav", 1, Format::Wav16, false},
        {"looped.ogg", 2, Format::OggVorbis, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteNonSilentSound(dir / c.name, kLongFrames, c.channels, c.format);
        const std::vector<float> whole = WholeDecode(dir / c.name).samples;
        ASSERT_EQ(whole.size(), size_t(kLongFrames) * 2);
        const uint32_t h = Open(c.name, c.loop ? qp::kStreamLoop : 0);
        ASSERT_NE(h, 0u);
        int ends = 0;
        qp::BASS_ChannelSetSync(h, qp::kSyncEnd | qp::kSyncOnetime, 0, CountEnd, &ends);
        ASSERT_TRUE(qp::BASS_ChannelPlay(h, true));
        // Played past its length: a looped stream starts over at its first frame, and its second
        // pass is decoded again past its first second.
        const size_t extra = c.loop ? kLongFrames + 3000 : 3000;
        const std::vector<float> got = Drain(h, kLongFrames + extra);
        const size_t wantSize = (c.loop ? kLongFrames + extra : kLongFrames) * 2;
        ASSERT_EQ(got.size(), wantSize);
        const auto diff = std::mismatch(whole.begin(), whole.end(), got.begin());
        EXPECT_EQ(diff.first, whole.end()) << "first difference at frame " << (diff.first - whole.begin()) / 2;
        if (c.loop) {
            EXPECT_TRUE(std::equal(got.begin() + whole.size(), got.begin() + 2 * whole.size(), whole.begin()));
            EXPECT_TRUE(std::equal(got.begin() + 2 * whole.size(), got.end(), whole.begin()));
            EXPECT_EQ(ends, 0);
            EXPECT_EQ(qp::BASS_ChannelIsActive(h), qp::kActivePlaying);
        } else {
            EXPECT_EQ(ends, 1);
            EXPECT_EQ(qp::BASS_ChannelIsActive(h), qp::kActiveStopped);
        }
        ASSERT_TRUE(qp::BASS_StreamFree(h));
    }
}

// Streams freed while their decoders run, with the mixer on a thread of its own; the sanitizer
// builds turn any use of a freed buffer into a failure. The ones left running are stopped by
// the shutdown at the end of the test.
TEST_F(AudioStreaming, FreeingAStreamWhileItDecodesStopsItsDecoder)
{
    WriteNonSilentSound(dir / "long.ogg", kLongFrames * 3, 2, Format::OggVorbis);
    std::atomic<bool> done{false};
    std::thread mixer([&] {
        while (!done.load())
            qp::AudioAdvance(256);
    });
    for (int i = 0; i < 30; ++i) {
        const uint32_t h = Open("long.ogg");
        ASSERT_NE(h, 0u);
        if (i % 2)
            qp::BASS_ChannelPlay(h, true);
        if (i % 3 == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ASSERT_TRUE(qp::BASS_StreamFree(h));
    }
    for (int i = 0; i < 3; ++i)
        qp::BASS_ChannelPlay(Open("long.ogg"), true);
    done.store(true);
    mixer.join();
}

// Streams of one short sound open at the same time hold its samples once; a long one streams
// into a buffer of its own, and a file no stream holds any more is read afresh.
TEST_F(AudioStreaming, StreamsOfAShortSoundOpenAtOnceShareItsSamples)
{
    const std::string path = (dir / "short.wav").string();
    WriteNonSilentSound(path, 44100, 1, Format::Wav16);
    auto first = std::make_unique<qp::TAudioStream>();
    auto second = std::make_unique<qp::TAudioStream>();
    ASSERT_EQ(first->Open(path), qp::kAudioOk);
    ASSERT_EQ(second->Open(path), qp::kAudioOk);
    EXPECT_EQ(second->Samples(), first->Samples());
    EXPECT_EQ(second->Frames(), 44100u);
    EXPECT_EQ(second->FileChannels(), 1u);
    EXPECT_EQ(second->FileRate(), 44100u);
    EXPECT_TRUE(second->Progress().done);
    EXPECT_EQ(second->Progress().decoded, 44100u);
    const std::vector<float> whole = WholeDecode(path).samples;
    ASSERT_EQ(whole.size(), 2u * 44100u);
    EXPECT_TRUE(std::equal(whole.begin(), whole.end(), second->Samples()));
    first.reset();
    EXPECT_TRUE(std::equal(whole.begin(), whole.end(), second->Samples())) << "the last stream keeps them";
    second.reset();

    WriteNonSilentSound(path, 22050, 2, Format::Wav16);
    qp::TAudioStream again;
    ASSERT_EQ(again.Open(path), qp::kAudioOk);
    EXPECT_EQ(again.Frames(), 22050u);
    EXPECT_EQ(again.FileChannels(), 2u);

    const std::string longPath = (dir / "long.ogg").string();
    WriteNonSilentSound(longPath, kLongFrames, 2, Format::OggVorbis);
    qp::TAudioStream longFirst, longSecond;
    ASSERT_EQ(longFirst.Open(longPath), qp::kAudioOk);
    ASSERT_EQ(longSecond.Open(longPath), qp::kAudioOk);
    bool missing = false;
    EXPECT_NE(longFirst.Frame(0, 0, missing), longSecond.Frame(0, 0, missing));
    EXPECT_EQ(longFirst.Samples(), nullptr);
}

// A long sound holds its first second and a ring of a few seconds however long it is. On the
// manual clock it plays without a gap, opened at once or in the background, and a restart
// part-way plays it from its first frame again.
TEST_F(AudioStreaming, ALongStreamHoldsAFewSecondsAndARestartPlaysItFromTheStart)
{
    WriteNonSilentSound(dir / "long.ogg", kLongFrames * 3, 2, Format::OggVorbis);
    const std::vector<float> whole = WholeDecode(dir / "long.ogg").samples;
    ASSERT_EQ(whole.size(), size_t(kLongFrames) * 3 * 2);
    qp::TAudioStream stream;
    ASSERT_EQ(stream.Open((dir / "long.ogg").string()), qp::kAudioOk);
    EXPECT_EQ(stream.Frames(), uint64_t(kLongFrames) * 3);
    EXPECT_EQ(stream.HeldFrames(), qp::TAudioStream::kHeadFrames + qp::TAudioStream::kRingFrames);

    const uint32_t played = qp::TAudioStream::kHeadFrames + qp::TAudioStream::kRingFrames + 44100 / 2;
    for (const uint32_t flags : {0u, qp::kStreamBackground}) {
        SCOPED_TRACE(flags);
        const uint32_t h = Open("long.ogg", flags);
        ASSERT_NE(h, 0u);
        for (int start = 0; start < 2; ++start) {
            ASSERT_TRUE(qp::BASS_ChannelPlay(h, true));
            std::vector<float> got;
            ASSERT_TRUE(qp::AudioAdvance(played, &got));
            ASSERT_EQ(got.size(), size_t(played) * 2);
            const auto diff = std::mismatch(got.begin(), got.end(), whole.begin());
            EXPECT_EQ(diff.first, got.end())
                << "start " << start << ": first difference at frame " << (diff.first - got.begin()) / 2;
        }
        ASSERT_TRUE(qp::BASS_StreamFree(h));
    }
}

// On a device's own clock a channel whose stream is still opening holds, silent, with its
// slide, and starts from its first frame once it has opened.
TEST(AudioMixer, AChannelWaitsForItsStreamToOpen)
{
    quorvane::fixtures::TempFolder folder{"mixer"};
    const std::string path = (folder.path / "ramp.ogg").string();
    WriteNonSilentSound(path, kLongFrames, 2, Format::OggVorbis);
    const qp::TAudioData whole = WholeDecode(path);
    ASSERT_EQ(whole.samples.size(), size_t(kLongFrames) * 2);
    qp::TAudioMixer mixer;
    auto stream = std::make_shared<qp::TAudioStream>();
    uint32_t h = 0;
    ASSERT_EQ(mixer.AddStream(stream, 0, {}, h), qp::kAudioOk);
    int ends = 0;
    uint32_t sync = 0;
    mixer.SetSync(h, qp::kSyncEnd, CountEnd, &ends, sync);
    mixer.SlideAttribute(h, qp::kAttribVolume, 0.0f, 100);
    mixer.Play(h, true);
    std::vector<float> out(1024 * 2, 1.0f);
    mixer.Render(out.data(), 1024);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return v == 0.0f; }));
    uint32_t state = 0;
    mixer.IsActive(h, state);
    EXPECT_EQ(state, qp::kActivePlaying);
    EXPECT_EQ(ends, 0);
    bool sliding = false;
    mixer.IsSliding(h, qp::kAttribVolume, sliding);
    EXPECT_TRUE(sliding);

    stream->OpenInBackground(path);
    mixer.WaitForOpenings();
    mixer.Render(out.data(), 1);
    EXPECT_FLOAT_EQ(out[0], whole.samples[0] * (1.0f - 1.0f / float(qp::AudioFramesOf(100))));
    mixer.Render(out.data(), 2);
    EXPECT_FLOAT_EQ(out[2], whole.samples[4] * (1.0f - 3.0f / float(qp::AudioFramesOf(100))));
    ASSERT_EQ(mixer.FreeStream(h), qp::kAudioOk);
}

void CutInHalf(const std::filesystem::path& file)
{
    std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
}

// Bytes of noise in the middle of the file: the pages there fail their checks and are dropped,
// so the file delivers fewer frames than its header gives.
void Damage(const std::filesystem::path& file)
{
    const auto size = std::filesystem::file_size(file);
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(std::streamoff(size / 2));
    for (int i = 0; i < 20000; ++i)
        f.put(char(i * 37 + 11));
}

TEST_F(AudioStreaming, FilesCutShortOrDamagedPartWayPlayToTheirEnd)
{
    struct Case {
        const char* name;
        Format format;
        void (*spoil)(const std::filesystem::path&);
        bool opens;
    };
    const Case cases[] = {
        {"damaged.ogg", Format::OggVorbis, Damage, true},
        {"cut.wav", Format::Wav16, CutInHalf, true},
        // Cut short, an OGG file no longer tells its length, and is refused.
        {"cut.ogg", Format::OggVorbis, CutInHalf, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteNonSilentSound(dir / c.name, kLongFrames, 2, c.format);
        c.spoil(dir / c.name);
        const uint32_t h = Open(c.name);
        if (!c.opens) {
            EXPECT_EQ(h, 0u);
            EXPECT_EQ(qp::BASS_ErrorGetCode(), qp::kAudioErrorFormat);
            continue;
        }
        ASSERT_NE(h, 0u);
        const std::vector<float> whole = WholeDecode(dir / c.name).samples;
        ASSERT_LT(whole.size(), size_t(kLongFrames) * 2);
        int ends = 0;
        qp::BASS_ChannelSetSync(h, qp::kSyncEnd | qp::kSyncOnetime, 0, CountEnd, &ends);
        ASSERT_TRUE(qp::BASS_ChannelPlay(h, true));
        const std::vector<float> got = Drain(h, size_t(kLongFrames) * 2);
        EXPECT_TRUE(got == whole) << "gave " << got.size() / 2 << " of " << whole.size() / 2 << " frames";
        EXPECT_EQ(qp::BASS_ChannelIsActive(h), qp::kActiveStopped);
        EXPECT_EQ(ends, 1);
        ASSERT_TRUE(qp::BASS_StreamFree(h));
    }
}

} // namespace
