/*
 * Plays generated tones through SDL audio output in real time, once on the default device and once
 * on SDL's disk driver, whose output file is read back and measured. Playback is awaited with an
 * end sync that counts finished streams under a mutex. The disk driver is selected through an
 * environment variable, which TearDown removes after shutting audio down.
 */
#include "platform/audio/AudioLibrary.h"
#include "support/AudioFixtures.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <unistd.h>

namespace qp = quorvane::platform;

namespace {

// ended is written on the audio thread and read by the test, so both hold lock while touching it.
struct EndSignal {
    std::mutex lock;
    std::condition_variable cv;
    int ended = 0;
};

void SignalEnd(uint32_t, uint32_t, uint32_t, void* user)
{
    auto* s = static_cast<EndSignal*>(user);
    std::lock_guard g(s->lock);
    ++s->ended;
    s->cv.notify_all();
}

// Plays each file to its end on the real output; the end syncs come from SDL's audio thread.
void PlayToEnd(const std::vector<std::filesystem::path>& files)
{
    EndSignal signal;
    for (const auto& f : files) {
        const uint32_t h = qp::BASS_StreamCreateFile(false, f.c_str(), 0, 0, qp::kStreamPrescan);
        ASSERT_NE(h, 0u) << f << " error " << qp::BASS_ErrorGetCode();
        ASSERT_NE(qp::BASS_ChannelSetSync(h, qp::kSyncEnd | qp::kSyncOnetime, 0, SignalEnd, &signal), 0u);
        ASSERT_TRUE(qp::BASS_ChannelPlay(h, true));
    }
    std::unique_lock g(signal.lock);
    // The predicate also covers streams that ended before the wait began, whose notification would
    // otherwise be missed.
    const bool all = signal.cv.wait_for(g, std::chrono::seconds(10), [&] { return signal.ended == int(files.size()); });
    EXPECT_TRUE(all) << "ended " << signal.ended << " of " << files.size();
}

class AudioDevice : public ::testing::Test {
protected:
    void SetUp() override
    {
        quorvane::fixtures::WriteToneSound(dir / "tone.wav", 6000);
        quorvane::fixtures::WriteToneSound(dir / "tone.ogg", 6000, qp::TAudioFileFormat::OggVorbis);
        qp::AudioUseManualClock(false);
    }
    void TearDown() override
    {
        qp::AudioShutdown();
        ::unsetenv("SDL_AUDIODRIVER");
    }
    quorvane::fixtures::TempFolder tempFolder{"audio-dev"};
    std::filesystem::path dir = tempFolder.path;
};

TEST_F(AudioDevice, DefaultDeviceOrItsFallbackPlaysWavAndOgg)
{
    ASSERT_TRUE(qp::BASS_Init(-1, 44100, 0, nullptr, nullptr)) << qp::BASS_ErrorGetCode();
    ASSERT_TRUE(qp::BASS_Start());
    EXPECT_FALSE(qp::AudioDriverName().empty());
    PlayToEnd({dir / "tone.wav", dir / "tone.ogg"});
}

TEST_F(AudioDevice, DiskDriverWritesTheMixedSound)
{
    const auto raw = dir / "out.raw";
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    // SDL reads the driver's variables when audio is opened, so they have to be set before this.
    ASSERT_TRUE(qp::BASS_Init(-1, 44100, 0, nullptr, nullptr)) << qp::BASS_ErrorGetCode();
    EXPECT_EQ(qp::AudioDriverName(), "disk");
    PlayToEnd({dir / "tone.wav"});
    PlayToEnd({dir / "tone.ogg"});
    // Closes the output, so that the file is complete before it is read.
    qp::AudioShutdown();
    std::ifstream in(raw, std::ios::binary);
    std::vector<float> samples;
    float v;
    while (in.read(reinterpret_cast<char*>(&v), sizeof v))
        samples.push_back(v);
    float peak = 0;
    for (float s : samples)
        peak = std::max(peak, std::abs(s));
    // Two files of 6000 frames with 2 channels each; silence mixed around them may add more.
    EXPECT_GE(samples.size(), size_t(6000 * 2 * 2));
    EXPECT_NEAR(peak, 0.5f, 0.05f);
}

} // namespace
