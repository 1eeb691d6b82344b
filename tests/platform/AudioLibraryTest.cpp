/*
 * Exercises stream handles, syncs, slides and attributes of the audio library on a manual clock,
 * where AudioAdvance mixes a given number of frames and so lets a test check an ending or a slide
 * to the exact frame. A ramp file makes the position readable: its left sample rises steadily, so
 * one mixed sample tells which frame was played. Sync callbacks write into structures owned by the
 * test, which have to outlive the sync. The last test moves the mixing to a second thread to check
 * that freeing a stream ends its callbacks.
 */
#include "platform/audio/AudioLibrary.h"
#include "platform/text/Utf16.h"
#include "support/AudioFixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace qp = quorvane::platform;
using quorvane::fixtures::WriteRampSound;

namespace {

constexpr uint32_t kLen = 4410; // 100 ms

struct SyncLog {
    int calls = 0;
    uint32_t sync = 0, channel = 0;
    void* user = nullptr;
};

void RecordSync(uint32_t sync, uint32_t channel, uint32_t, void* user)
{
    auto* log = static_cast<SyncLog*>(user);
    ++log->calls;
    log->sync = sync;
    log->channel = channel;
    log->user = user;
}

// Writes a ramp whose left sample in frame n is about 0.5 * n / kLen, so a sample read back gives
// the position; the right sample stays at 0.25.
class AudioManualClock : public quorvane::fixtures::AudioManualClockTest {
protected:
    void SetUp() override
    {
        AudioManualClockTest::SetUp();
        WriteRampSound(dir / "ramp.wav", kLen);
    }
    // The left sample of the next mixed frame.
    float NextLeft()
    {
        // The frame is really played: on a playing stream, a later read finds it one frame further
        // on.
        std::vector<float> out;
        qp::AudioAdvance(1, &out);
        return out[0];
    }
};

TEST_F(AudioManualClock, StreamEndsAndItsOneTimeSyncFiresAtItsLength)
{
    const uint32_t h = Open("ramp.wav");
    ASSERT_NE(h, 0u);
    SyncLog log;
    const uint32_t sync = qp::BASS_ChannelSetSync(h, qp::kSyncEnd | qp::kSyncOnetime, 0, RecordSync, &log);
    ASSERT_NE(sync, 0u);
    ASSERT_TRUE(qp::BASS_ChannelPlay(h, true));
    // One frame short of the end must neither stop the stream nor fire the sync.
    qp::AudioAdvance(kLen - 1);
    EXPECT_EQ(qp::BASS_ChannelIsActive(h), qp::kActivePlaying);
    EXPECT_EQ(log.calls, 0);
    qp::AudioAdvance(1);
    EXPECT_EQ(qp::BASS_ChannelIsActive(h), qp::kActiveStopped);
    EXPECT_EQ(log.calls, 1);
    EXPECT_EQ(log.sync, sync);
    EXPECT_EQ(log.channel, h);
    EXPECT_EQ(log.user, &log);
    // Played again, the stream starts over, and the one-time sync is gone.
    ASSERT_TRUE(qp::BASS_ChannelPlay(h, false));
    qp::AudioAdvance(kLen * 2);
    EXPECT_EQ(log.calls, 1);
}

TEST_F(AudioManualClock, LoopedStreamNeverEnds)
{
    const uint32_t h = Open("ramp.wav", qp::kStreamLoop);
    SyncLog log;
    qp::BASS_ChannelSetSync(h, qp::kSyncEnd | qp::kSyncOnetime, 0, RecordSync, &log);
    qp::BASS_ChannelPlay(h, true);
    qp::AudioAdvance(kLen * 10 + 7);
    EXPECT_EQ(qp::BASS_ChannelIsActive(h), qp::kActivePlaying);
    // The loop has passed its end ten times by now without the end sync firing.
    EXPECT_EQ(log.calls, 0);
    // The loop runs on sample by sample: after 10 whole lengths and 7 frames comes frame 7.
    EXPECT_NEAR(NextLeft(), 0.5f * 7 / kLen, 0.5f / kLen);
}

TEST_F(AudioManualClock, SlideReachesItsTargetAtItsTimeAndFiresOnce)
{
    const uint32_t h = Open("ramp.wav", qp::kStreamLoop);
    SyncLog log;
    qp::BASS_ChannelSetSync(h, qp::kSyncSlide | qp::kSyncOnetime, 0, RecordSync, &log);
    qp::BASS_ChannelPlay(h, true);
    ASSERT_TRUE(qp::BASS_ChannelSlideAttribute(h, qp::kAttribVolume, 0.2f, 1000));
    qp::AudioAdvance(qp::AudioFramesOf(500));
    float v = 0;
    ASSERT_TRUE(qp::BASS_ChannelGetAttribute(h, qp::kAttribVolume, &v));
    // Halfway from 1.0 to 0.2 in 1000 ms: 1 - 0.8 / 2 = 0.6.
    EXPECT_NEAR(v, 0.6f, 0.001f);
    // Stops one frame before the target, so that the next single frame has to finish the slide and
    // fire the sync.
    qp::AudioAdvance(qp::AudioFramesOf(500) - 1);
    EXPECT_TRUE(qp::BASS_ChannelIsSliding(h, qp::kAttribVolume));
    EXPECT_EQ(log.calls, 0);
    qp::AudioAdvance(1);
    EXPECT_FALSE(qp::BASS_ChannelIsSliding(h, qp::kAttribVolume));
    qp::BASS_ChannelGetAttribute(h, qp::kAttribVolume, &v);
    EXPECT_FLOAT_EQ(v, 0.2f);
    EXPECT_EQ(log.calls, 1);
    // A second slide shows that the one-time sync was used up by the first.
    qp::BASS_ChannelSlideAttribute(h, qp::kAttribVolume, 1.0f, 1000);
    qp::AudioAdvance(qp::AudioFramesOf(2000));
    EXPECT_EQ(log.calls, 1);
}

TEST_F(AudioManualClock, StopEndsASlideWithoutItsSyncAndPauseHoldsIt)
{
    const uint32_t h = Open("ramp.wav", qp::kStreamLoop);
    SyncLog log;
    // Set without kSyncOnetime, so a missing call can't be explained by the sync having been
    // spent.
    qp::BASS_ChannelSetSync(h, qp::kSyncSlide, 0, RecordSync, &log);
    qp::BASS_ChannelPlay(h, true);
    qp::BASS_ChannelSlideAttribute(h, qp::kAttribVolume, 0.0f, 1000);
    qp::AudioAdvance(100);
    ASSERT_TRUE(qp::BASS_ChannelPause(h));
    // Twice the slide's length passes, but a paused channel's slide doesn't move on.
    qp::AudioAdvance(qp::AudioFramesOf(2000));
    EXPECT_TRUE(qp::BASS_ChannelIsSliding(h, qp::kAttribVolume));
    qp::BASS_ChannelStop(h);
    EXPECT_FALSE(qp::BASS_ChannelIsSliding(h, qp::kAttribVolume));
    qp::BASS_ChannelPlay(h, false);
    qp::AudioAdvance(qp::AudioFramesOf(2000));
    EXPECT_EQ(log.calls, 0);
}

TEST_F(AudioManualClock, PauseAndResumeKeepThePosition)
{
    const uint32_t h = Open("ramp.wav");
    qp::BASS_ChannelPlay(h, true);
    qp::AudioAdvance(1000);
    ASSERT_TRUE(qp::BASS_ChannelPause(h));
    EXPECT_EQ(qp::BASS_ChannelIsActive(h), qp::kActivePaused);
    EXPECT_FALSE(qp::BASS_ChannelPause(h)) << "a paused channel cannot be paused again";
    EXPECT_EQ(qp::BASS_ErrorGetCode(), qp::kAudioErrorNotPlaying);
    // A paused stream mixes as silence and doesn't move.
    EXPECT_EQ(NextLeft(), 0.0f);
    qp::AudioAdvance(3000);
    ASSERT_TRUE(qp::BASS_ChannelPlay(h, false));
    // Frame 1000 comes next, as if the 3001 frames mixed during the pause hadn't happened. This
    // read uses it up, which is why the next one expects 1001.
    EXPECT_NEAR(NextLeft(), 0.5f * 1000 / kLen, 0.5f / kLen);
    qp::BASS_ChannelStop(h);
    qp::BASS_ChannelPlay(h, false);
    EXPECT_NEAR(NextLeft(), 0.5f * 1001 / kLen, 0.5f / kLen) << "stop keeps the position too";
    qp::BASS_ChannelPlay(h, true);
    EXPECT_NEAR(NextLeft(), 0.0f, 0.5f / kLen);
}

TEST_F(AudioManualClock, VolumeAndPanShapeTheOutputAndAreClamped)
{
    const uint32_t h = Open("ramp.wav", qp::kStreamLoop);
    qp::BASS_ChannelPlay(h, true);
    // Volume is held to 0 to 1 and pan to -1 to 1, with NaN taken as 0. Pan turns down the far
    // side: at 0.5 the left factor is 1 - 0.5 = 0.5 and the right stays 1. left and right hold
    // volume and pan combined.
    struct Case {
        float volume, pan, wantVolume, wantPan, left, right;
    };
    const Case cases[] = {
        {0.5f, 0.0f, 0.5f, 0.0f, 0.5f, 0.5f}, {1.0f, -1.0f, 1.0f, -1.0f, 1.0f, 0.0f},
        {1.0f, 0.5f, 1.0f, 0.5f, 0.5f, 1.0f}, {-1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
        {2.5f, 3.0f, 1.0f, 1.0f, 0.0f, 1.0f}, {std::nanf(""), std::nanf(""), 0.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(qp::BASS_ChannelSetAttribute(h, qp::kAttribVolume, c.volume));
        ASSERT_TRUE(qp::BASS_ChannelSetAttribute(h, qp::kAttribPan, c.pan));
        // Outside both ranges, so a getter that writes nothing is noticed.
        float v = -9, p = -9;
        qp::BASS_ChannelGetAttribute(h, qp::kAttribVolume, &v);
        qp::BASS_ChannelGetAttribute(h, qp::kAttribPan, &p);
        EXPECT_EQ(v, c.wantVolume) << c.volume;
        EXPECT_EQ(p, c.wantPan) << c.pan;
        std::vector<float> out;
        qp::AudioAdvance(1, &out);
        // The right sample is a constant 0.25 and can be checked closely; the left one climbs with
        // the ramp, so it just gets an upper bound.
        EXPECT_NEAR(out[1], 0.25f * c.right, 1e-4f) << c.volume << " " << c.pan;
        EXPECT_LE(out[0], 0.5f * c.left + 1e-4f);
    }
    EXPECT_FALSE(qp::BASS_ChannelSetAttribute(h, 7, 1.0f));
    EXPECT_EQ(qp::BASS_ErrorGetCode(), qp::kAudioErrorType);
}

TEST_F(AudioManualClock, OtherRatesAndMonoKeepTheirWholeLength)
{
    struct Case {
        uint32_t rate, frames, mixFrames;
    };
    // The length is frames * 44100 / rate, rounded up so that no tail is lost: 3 * 44100 / 8000 =
    // 16.5 becomes 17.
    const Case cases[] = {{22050, 1000, 2000}, {48000, 480, 441}, {8000, 3, 17}, {11025, 1, 4}};
    for (const Case& c : cases) {
        const std::string name = "rate" + std::to_string(c.rate) + ".wav";
        quorvane::fixtures::WriteToneSound(dir / name, c.frames);
        qp::TAudioData data;
        std::string error;
        ASSERT_TRUE(qp::ReadAudioFile((dir / name).string(), data, error)) << error;
        data.rate = c.rate;
        EXPECT_EQ(qp::ToMixFormat(data).Frames(), c.mixFrames) << c.rate;
    }
    // A 22050 Hz mono file ends after twice its frames at the mixing rate.
    WriteRampSound(dir / "half.wav", 1000, 22050);
    const uint32_t h = Open("half.wav");
    qp::TChannelInfo info;
    ASSERT_TRUE(qp::BASS_ChannelGetInfo(h, &info));
    // The stream reports the file's own rate, although it is mixed at 44100.
    EXPECT_EQ(info.freq, 22050u);
    SyncLog log;
    qp::BASS_ChannelSetSync(h, qp::kSyncEnd | qp::kSyncOnetime, 0, RecordSync, &log);
    qp::BASS_ChannelPlay(h, true);
    qp::AudioAdvance(1999);
    EXPECT_EQ(log.calls, 0);
    qp::AudioAdvance(1);
    EXPECT_EQ(log.calls, 1);
}

TEST_F(AudioManualClock, InfoGivesTheFileNameAsCreated)
{
    WriteRampSound(dir / "buttons" / "Grüße.wav", 10);
    // kStreamUnicode makes the call take UTF-16, and the info must give that same name back,
    // non-ASCII letters included.
    const std::u16string file = qp::Utf8ToUtf16((dir / "buttons" / "Grüße.wav").string());
    const uint32_t h = qp::BASS_StreamCreateFile(false, file.c_str(), 0, 0, qp::kStreamUnicode);
    ASSERT_NE(h, 0u);
    qp::TChannelInfo info;
    ASSERT_TRUE(qp::BASS_ChannelGetInfo(h, &info));
    EXPECT_EQ(info.filename, file);
    EXPECT_EQ(info.chans, 2u);
    EXPECT_EQ(info.flags, qp::kStreamUnicode);
}

TEST_F(AudioManualClock, BadFilesAndHandlesFailCleanly)
{
    EXPECT_EQ(Open("missing.wav"), 0u);
    EXPECT_EQ(qp::BASS_ErrorGetCode(), qp::kAudioErrorFileOpen);
    EXPECT_EQ(Open(""), 0u);
    std::ofstream(dir / "noise.wav") << "RIFF\x10\0\0\0WAVEfmt garbage";
    EXPECT_EQ(Open("noise.wav"), 0u);
    EXPECT_EQ(qp::BASS_ErrorGetCode(), qp::kAudioErrorFormat);
    EXPECT_EQ(qp::BASS_StreamCreateFile(true, "x", 0, 1, 0), 0u);
    // A small file whose rate would make it days long at the mixing rate.
    WriteRampSound(dir / "slow.wav", 40000, 1);
    EXPECT_EQ(Open("slow.wav"), 0u);
    EXPECT_EQ(qp::BASS_ErrorGetCode(), qp::kAudioErrorFormat);

    const uint32_t h = Open("ramp.wav");
    ASSERT_TRUE(qp::BASS_StreamFree(h));
    // Handle 0 is accepted as nothing to free, while a handle freed before is an error.
    EXPECT_TRUE(qp::BASS_StreamFree(0));
    EXPECT_FALSE(qp::BASS_StreamFree(h));
    EXPECT_EQ(qp::BASS_ErrorGetCode(), qp::kAudioErrorHandle);
    float v = 0;
    qp::TChannelInfo info;
    // Calls on the freed handle have to fail; asking whether it is active says stopped.
    EXPECT_FALSE(qp::BASS_ChannelPlay(h, true));
    EXPECT_FALSE(qp::BASS_ChannelStop(h));
    EXPECT_FALSE(qp::BASS_ChannelGetAttribute(h, qp::kAttribVolume, &v));
    EXPECT_FALSE(qp::BASS_ChannelGetInfo(h, &info));
    EXPECT_EQ(qp::BASS_ChannelIsActive(h), qp::kActiveStopped);
    EXPECT_EQ(qp::BASS_ChannelSetSync(h, qp::kSyncEnd, 0, RecordSync, nullptr), 0u);
    const uint32_t again = Open("ramp.wav");
    EXPECT_NE(again, h) << "a freed handle is not given out again";
    EXPECT_EQ(qp::BASS_ChannelSetSync(again, 99, 0, RecordSync, nullptr), 0u);
    EXPECT_FALSE(qp::BASS_ChannelRemoveSync(again, 12345));
    // The fixture has already initialised the library, so a second Init is refused.
    EXPECT_FALSE(qp::BASS_Init(-1, 44100, 0, nullptr, nullptr));
    EXPECT_EQ(qp::BASS_ErrorGetCode(), qp::kAudioErrorAlready);
}

// Opened in the background, a stream mixes from the first call on what one opened on the
// caller's thread mixes: the manual clock lets it open first.
TEST_F(AudioManualClock, StreamsOpenedInTheBackgroundMixAsThoseOpenedAtOnce)
{
    struct Case {
        const char* name;
        uint32_t frames, rate;
        qp::TAudioFileFormat format;
    };
    const Case cases[] = {
        {"short.wav", kLen, 44100, qp::TAudioFileFormat::Wav16},
        {"long.ogg", 44100 * 7, 44100, qp::TAudioFileFormat::OggVorbis},
        {"half.wav", 22050, 22050, qp::TAudioFileFormat::Wav16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteRampSound(dir / c.name, c.frames, c.rate, c.format);
        std::vector<float> mixed[2];
        for (const uint32_t flags : {qp::kStreamLoop, qp::kStreamLoop | qp::kStreamBackground}) {
            const uint32_t h = Open(c.name, flags);
            ASSERT_NE(h, 0u);
            // At this point just the name is checked; channels and rate are read after mixing,
            // when the file has been opened.
            qp::TChannelInfo info;
            ASSERT_TRUE(qp::BASS_ChannelGetInfo(h, &info));
            EXPECT_NE(qp::Utf16ToUtf8(info.filename).find(c.name), std::string::npos);
            qp::BASS_ChannelPlay(h, true);
            std::vector<float>& got = mixed[flags == qp::kStreamLoop ? 0 : 1];
            std::vector<float> block;
            // Three blocks of kLen play short.wav three times over, so its loop points are
            // compared too.
            for (int i = 0; i < 3; ++i) {
                qp::AudioAdvance(kLen, &block);
                got.insert(got.end(), block.begin(), block.end());
            }
            ASSERT_TRUE(qp::BASS_ChannelGetInfo(h, &info));
            EXPECT_EQ(info.chans, 2u);
            EXPECT_EQ(info.freq, c.rate);
            qp::BASS_StreamFree(h);
        }
        EXPECT_EQ(mixed[0], mixed[1]);
        // Index 2 is the left sample of frame 1, past the ramp's zero start, so two silent mixes
        // can't pass as equal.
        EXPECT_NE(mixed[1][2], 0.0f);
    }
}

TEST_F(AudioManualClock, BackgroundOpeningsFailAtOnceOnlyForMissingFiles)
{
    EXPECT_EQ(Open("missing.ogg", qp::kStreamBackground), 0u);
    EXPECT_EQ(qp::BASS_ErrorGetCode(), qp::kAudioErrorFileOpen);
    // Not a sound: an empty stream, which ends as soon as it plays.
    std::ofstream(dir / "noise.ogg") << "OggS garbage";
    const uint32_t h = Open("noise.ogg", qp::kStreamBackground);
    // Opening in the background checks that the file exists but not what is in it, so a handle is
    // given out.
    ASSERT_NE(h, 0u);
    SyncLog log;
    qp::BASS_ChannelSetSync(h, qp::kSyncEnd | qp::kSyncOnetime, 0, RecordSync, &log);
    ASSERT_TRUE(qp::BASS_ChannelPlay(h, true));
    EXPECT_EQ(NextLeft(), 0.0f);
    EXPECT_EQ(qp::BASS_ChannelIsActive(h), qp::kActiveStopped);
    EXPECT_EQ(log.calls, 1);
}

// Runs without the fixture, as the library must not be initialised yet, and therefore has to
// choose the manual clock itself.
TEST(AudioLibrary, NothingWorksBeforeInit)
{
    qp::AudioUseManualClock(true);
    EXPECT_FALSE(qp::BASS_Start());
    EXPECT_EQ(qp::BASS_ErrorGetCode(), qp::kAudioErrorInit);
    EXPECT_EQ(qp::BASS_StreamCreateFile(false, "x.wav", 0, 0, 0), 0u);
    EXPECT_FALSE(qp::BASS_Init(5, 44100, 0, nullptr, nullptr));
    EXPECT_EQ(qp::BASS_ErrorGetCode(), qp::kAudioErrorDevice);
}

struct FreeingSync {
    int calls = 0;
};

// Frees the stream while the library is still delivering that stream's end sync.
void FreeOwnStream(uint32_t, uint32_t channel, uint32_t, void* user)
{
    ++static_cast<FreeingSync*>(user)->calls;
    qp::BASS_StreamFree(channel);
}

TEST_F(AudioManualClock, SyncMayFreeItsOwnStreamAndRemovedSyncsNeverFire)
{
    FreeingSync freeing;
    const uint32_t a = Open("ramp.wav");
    qp::BASS_ChannelSetSync(a, qp::kSyncEnd | qp::kSyncOnetime, 0, FreeOwnStream, &freeing);
    SyncLog removed;
    const uint32_t b = Open("ramp.wav");
    const uint32_t sb = qp::BASS_ChannelSetSync(b, qp::kSyncEnd, 0, RecordSync, &removed);
    // Removed before playing, so b runs past its end without a call.
    ASSERT_TRUE(qp::BASS_ChannelRemoveSync(b, sb));
    qp::BASS_ChannelPlay(a, true);
    qp::BASS_ChannelPlay(b, true);
    qp::AudioAdvance(kLen * 2);
    EXPECT_EQ(freeing.calls, 1);
    EXPECT_FALSE(qp::BASS_ChannelPlay(a, true)) << "the procedure freed its stream";
    EXPECT_EQ(removed.calls, 0);
}

// The mixer runs on its own thread while this one frees streams and the memory their syncs
// point at; the sanitizer builds turn any use of freed user data or race into a failure.
TEST_F(AudioManualClock, FreedStreamsNeverCallIntoFreedUserData)
{
    std::atomic<bool> done{false};
    // Blocks of 64 frames end a 100-frame stream in its second block, so its end sync can fall
    // close to the free below.
    std::thread mixer([&] {
        while (!done.load())
            qp::AudioAdvance(64);
    });
    WriteRampSound(dir / "tiny.wav", 100);
    for (int i = 0; i < 300; ++i) {
        auto* log = new SyncLog;
        const uint32_t h = Open("tiny.wav");
        ASSERT_NE(h, 0u);
        qp::BASS_ChannelSetSync(h, qp::kSyncEnd | qp::kSyncOnetime, 0, RecordSync, log);
        qp::BASS_ChannelPlay(h, true);
        // Two rounds in three give the mixer a chance to run first; the others go straight on to
        // the free.
        if (i % 3)
            std::this_thread::yield();
        // Has to come before the delete: once it returns, no sync may still be running or start
        // with log.
        qp::BASS_StreamFree(h);
        delete log;
    }
    done.store(true);
    // Joined before the fixture is torn down, and because destroying a joinable thread ends the
    // program.
    mixer.join();
}

} // namespace
