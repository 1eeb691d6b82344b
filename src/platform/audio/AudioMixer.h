#pragma once

#include "platform/audio/AudioLibrary.h"
#include "platform/audio/AudioStream.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace quorvane::platform {

// The channels of the audio library and the mixing of them. Every method is safe to call from
// any thread, including from inside a sync procedure. Syncs are called by Render after the
// mix, on Render's thread, without the state lock held. Once FreeStream or RemoveSync has
// returned on another thread, no procedure of the removed syncs runs or will run, so the
// user data a sync carries may be freed right afterwards.
class TAudioMixer {
public:
    // Methods return kAudioOk or an error code.
    TAudioError AddStream(std::shared_ptr<const TAudioStream> stream, uint32_t flags, TChannelInfo info,
                          uint32_t& handle);
    TAudioError FreeStream(uint32_t handle);
    TAudioError Play(uint32_t handle, bool restart);
    TAudioError Stop(uint32_t handle);
    TAudioError Pause(uint32_t handle);
    TAudioError IsActive(uint32_t handle, uint32_t& state);
    TAudioError GetInfo(uint32_t handle, TChannelInfo& info);
    TAudioError SetAttribute(uint32_t handle, uint32_t attrib, float value);
    TAudioError GetAttribute(uint32_t handle, uint32_t attrib, float& value);
    TAudioError SlideAttribute(uint32_t handle, uint32_t attrib, float value, uint32_t timeMs);
    TAudioError IsSliding(uint32_t handle, uint32_t attrib, bool& sliding);
    TAudioError SetSync(uint32_t handle, uint32_t type, TSyncProc proc, void* user, uint32_t& sync);
    TAudioError RemoveSync(uint32_t handle, uint32_t sync);

    // Mixes `frames` stereo frames into `out` (overwritten, clipped to -1..1), then calls the
    // syncs that fired in them. A channel that has caught up with its stream's decoder waits
    // there, silent, with its position and slides held, until more is decoded; so does one
    // whose stream is still being opened. With `waitForDecoders` Render waits for the frames
    // instead, so that what it mixes does not depend on how fast the decoders run.
    void Render(float* out, uint32_t frames, bool waitForDecoders = false);
    // Returns once every stream added so far is opened.
    void WaitForOpenings();

    // Frees every stream, waiting for their decoders to stop.
    void Clear();

private:
    struct Slide {
        bool active = false;
        float from = 0, to = 0;
        uint64_t total = 0, done = 0;
    };
    struct Sync {
        uint32_t handle;
        uint32_t kind;
        bool onetime;
        TSyncProc proc;
        void* user;
    };
    struct Channel {
        std::shared_ptr<const TAudioStream> stream;
        TChannelInfo info;
        bool loop = false;
        uint32_t state = kActiveStopped;
        uint64_t pos = 0;
        uint32_t pass = 0;              // the stream's pass the position is in
        float attrib[2] = {1.0f, 0.0f}; // volume, pan
        Slide slide[2];
        std::vector<Sync> syncs;

        void Halt();
        // Back to the first frame, in a new pass of the stream once the position had left its head.
        void Rewind();
    };
    struct Fired {
        uint32_t sync;
        uint32_t channel;
        TSyncProc proc;
        void* user;
    };

    Channel* Find(uint32_t handle);
    void MixChannel(uint32_t handle, Channel& ch, float* out, uint32_t frames, bool waitForDecoder,
                    std::vector<Fired>& fired);
    void Fire(uint32_t handle, Channel& ch, uint32_t kind, std::vector<Fired>& fired);
    // Stops a channel at the end of its data and fires its end syncs.
    void End(uint32_t handle, Channel& ch, std::vector<Fired>& fired);
    // Runs `use(channel, attribute slot)` under the state lock for a known handle and attribute.
    template <typename Use>
    TAudioError WithAttribute(uint32_t handle, uint32_t attrib, Use use);
    void WaitForDispatch();

    std::mutex state_;
    std::map<uint32_t, Channel> channels_;
    std::map<uint32_t, uint32_t> pending_; // fired syncs not yet called -> their channel
    uint32_t nextHandle_ = 0;
    uint32_t nextSync_ = 0;

    std::mutex dispatch_;
    std::atomic<std::thread::id> dispatchThread_{};
};

} // namespace quorvane::platform
