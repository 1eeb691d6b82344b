#include "platform/audio/AudioLibrary.h"

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioStream.h"
#include "platform/text/Utf16.h"

#include <SDL.h>
#include <alsa/error.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <mutex>
#include <utility>

namespace quorvane::platform {

namespace {

// Output state; changed only by BASS_Init and AudioShutdown, on the main thread.
struct TOutput {
    bool manualClock = false;
    bool initialized = false;
    bool driverUp = false; // SDL_AudioInit succeeded for the driver the device runs on
    SDL_AudioDeviceID device = 0;
    std::string driver;
};

// An output opened, or not, by OpenOutput.
struct TOpenedOutput {
    bool driverUp = false;
    SDL_AudioDeviceID device = 0;
};

TOutput& Output()
{
    static TOutput output;
    return output;
}

TAudioMixer& Mixer()
{
    static TAudioMixer mixer;
    return mixer;
}

std::mutex& ManualClockLock()
{
    static std::mutex lock;
    return lock;
}

thread_local int32_t lastError = kAudioOk;

bool Result(TAudioError e)
{
    lastError = e;
    return e == kAudioOk;
}

void SDLCALL FeedDevice(void*, Uint8* stream, int len)
{
    Mixer().Render(reinterpret_cast<float*>(stream), uint32_t(len) / (sizeof(float) * kMixChannels));
}

SDL_AudioDeviceID OpenDevice()
{
    SDL_AudioSpec want{};
    want.freq = int(kMixRate);
    want.format = AUDIO_F32SYS;
    want.channels = uint8_t(kMixChannels);
    want.samples = 1024;
    want.callback = FeedDevice;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts our float stereo to whatever the device takes.
    return SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
}

// ALSA's library writes each failed step of opening a device to stderr, eight lines on a
// machine without a sound card; the dummy driver then takes over, and the game says so once.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// The default driver's device, else the dummy driver's; the device starts paused. A driver
// that was brought up and then could not open its device is quit again. Touches only the
// audio part of SDL, so it may run on a worker while the main thread uses the video part.
TOpenedOutput OpenOutput()
{
    TOpenedOutput out;
    snd_lib_error_set_handler(IgnoreAlsaError);
    if (SDL_AudioInit(nullptr) == 0) {
        out.driverUp = true;
        out.device = OpenDevice();
    }
    // Without a sound card the real-time dummy driver keeps the clock and the syncs going;
    // bringing it up quits the driver that failed.
    if (out.device == 0) {
        out.driverUp = SDL_AudioInit("dummy") == 0;
        if (out.driverUp)
            out.device = OpenDevice();
    }
    if (out.device == 0 && out.driverUp) {
        SDL_AudioQuit();
        out.driverUp = false;
    }
    // A device that opened reports its later troubles as ALSA always does.
    snd_lib_error_set_handler(nullptr);
    return out;
}

void CloseOutput(const TOpenedOutput& out)
{
    // Closing waits for a running callback, so no lock of ours may be held here.
    if (out.device != 0)
        SDL_CloseAudioDevice(out.device);
    if (out.driverUp)
        SDL_AudioQuit();
}

// The output AudioPrepareOutput is opening; BASS_Init or AudioShutdown collects it.
struct TPreparedOutput {
    SDL_Thread* thread = nullptr;
    TOpenedOutput result;
};

TPreparedOutput& Prepared()
{
    static TPreparedOutput prepared;
    return prepared;
}

int SDLCALL OpenPreparedOutput(void* prepared)
{
    static_cast<TPreparedOutput*>(prepared)->result = OpenOutput();
    return 0;
}

TOpenedOutput TakePreparedOutput()
{
    TPreparedOutput& prepared = Prepared();
    if (!prepared.thread)
        return {};
    SDL_WaitThread(prepared.thread, nullptr);
    prepared.thread = nullptr;
    return std::exchange(prepared.result, {});
}

bool Initialized()
{
    return Output().initialized;
}

// An exit() that skips the shut-down (a library giving up on the process) runs the static
// destructors while the device's thread may still be mixing: the mixer would free its streams
// under it. A handler registered after the output state and the mixer exist runs before their
// destructors and closes the output first.
void CloseOutputBeforeStaticDestructors()
{
    static const bool registered = [] {
        Output();
        Prepared();
        Mixer();
        ManualClockLock();
        return std::atexit(AudioShutdown) == 0;
    }();
    (void)registered;
}

} // namespace

void AudioUseManualClock(bool manual)
{
    Output().manualClock = manual;
}

void AudioPrepareOutput()
{
    const TOutput& out = Output();
    if (out.initialized || out.manualClock || Prepared().thread)
        return;
    CloseOutputBeforeStaticDestructors();
    // An SDL thread, so that SDL frees what it keeps for the thread (its error text) when it
    // ends. Without one BASS_Init opens the output itself.
    Prepared().thread = SDL_CreateThread(OpenPreparedOutput, "quorvane-audio-open", &Prepared());
}

bool BASS_Init(int32_t device, uint32_t, uint32_t, void*, const void*)
{
    TOutput& out = Output();
    if (out.initialized)
        return Result(kAudioErrorAlready);
    if (device != -1 && device != 1)
        return Result(kAudioErrorDevice);
    if (out.manualClock) {
        CloseOutput(TakePreparedOutput());
        out.initialized = true;
        out.driver = "manual";
        return Result(kAudioOk);
    }
    CloseOutputBeforeStaticDestructors();
    const TOpenedOutput opened = Prepared().thread ? TakePreparedOutput() : OpenOutput();
    if (opened.device == 0)
        return Result(kAudioErrorDriver);
    out.driverUp = opened.driverUp;
    out.device = opened.device;
    const char* name = SDL_GetCurrentAudioDriver();
    out.driver = name ? name : "";
    out.initialized = true;
    SDL_PauseAudioDevice(out.device, 0);
    return Result(kAudioOk);
}

bool BASS_Start()
{
    if (!Initialized())
        return Result(kAudioErrorInit);
    if (Output().device != 0)
        SDL_PauseAudioDevice(Output().device, 0);
    return Result(kAudioOk);
}

int32_t BASS_ErrorGetCode()
{
    return lastError;
}

uint32_t BASS_StreamCreateFile(bool fromMemory, const void* file, uint64_t offset, uint64_t length, uint32_t flags)
{
    if (!Initialized()) {
        Result(kAudioErrorInit);
        return 0;
    }
    if (fromMemory || offset != 0 || length != 0) {
        Result(kAudioErrorNotAvailable);
        return 0;
    }
    if (!file) {
        Result(kAudioErrorParam);
        return 0;
    }
    TChannelInfo info;
    std::string path;
    if (flags & kStreamUnicode) {
        info.filename = static_cast<const char16_t*>(file);
        path = Utf16ToUtf8(info.filename);
    } else {
        path = static_cast<const char*>(file);
        info.filename = Utf8ToUtf16(path);
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        Result(kAudioErrorFileOpen);
        return 0;
    }
    // Decoding happens before the mixer is touched, so a long file never stalls the output.
    std::shared_ptr<TAudioStream> stream;
    try {
        stream = std::make_shared<TAudioStream>();
        if (flags & kStreamBackground) {
            stream->OpenInBackground(path);
        } else if (const TAudioError opened = stream->Open(path); opened != kAudioOk) {
            Result(opened);
            return 0;
        }
    } catch (const std::bad_alloc&) {
        Result(kAudioErrorMem);
        return 0;
    }
    uint32_t handle = 0;
    Result(Mixer().AddStream(std::move(stream), flags, std::move(info), handle));
    return handle;
}

bool BASS_StreamFree(uint32_t handle)
{
    if (handle == 0)
        return Result(kAudioOk);
    return Result(Mixer().FreeStream(handle));
}

bool BASS_ChannelPlay(uint32_t handle, bool restart)
{
    return Result(Mixer().Play(handle, restart));
}

bool BASS_ChannelStop(uint32_t handle)
{
    return Result(Mixer().Stop(handle));
}

bool BASS_ChannelPause(uint32_t handle)
{
    return Result(Mixer().Pause(handle));
}

uint32_t BASS_ChannelIsActive(uint32_t handle)
{
    uint32_t state = kActiveStopped;
    Result(Mixer().IsActive(handle, state));
    return state;
}

bool BASS_ChannelGetInfo(uint32_t handle, TChannelInfo* info)
{
    if (!info)
        return Result(kAudioErrorParam);
    return Result(Mixer().GetInfo(handle, *info));
}

bool BASS_ChannelSetAttribute(uint32_t handle, uint32_t attrib, float value)
{
    return Result(Mixer().SetAttribute(handle, attrib, value));
}

bool BASS_ChannelGetAttribute(uint32_t handle, uint32_t attrib, float* value)
{
    if (!value)
        return Result(kAudioErrorParam);
    return Result(Mixer().GetAttribute(handle, attrib, *value));
}

bool BASS_ChannelSlideAttribute(uint32_t handle, uint32_t attrib, float value, uint32_t timeMs)
{
    return Result(Mixer().SlideAttribute(handle, attrib, value, timeMs));
}

bool BASS_ChannelIsSliding(uint32_t handle, uint32_t attrib)
{
    bool sliding = false;
    Result(Mixer().IsSliding(handle, attrib, sliding));
    return sliding;
}

uint32_t BASS_ChannelSetSync(uint32_t handle, uint32_t type, uint64_t, TSyncProc proc, void* user)
{
    uint32_t sync = 0;
    Result(Mixer().SetSync(handle, type, proc, user, sync));
    return sync;
}

bool BASS_ChannelRemoveSync(uint32_t handle, uint32_t sync)
{
    return Result(Mixer().RemoveSync(handle, sync));
}

bool AudioAdvance(uint32_t frames, std::vector<float>* mixed)
{
    if (!Initialized() || !Output().manualClock)
        return Result(kAudioErrorNotAvailable);
    std::lock_guard clock(ManualClockLock());
    Mixer().WaitForOpenings();
    std::vector<float> local;
    std::vector<float>& buffer = mixed ? *mixed : local;
    buffer.assign(size_t(frames) * kMixChannels, 0.0f);
    // Mixing in device-sized blocks keeps a sync's procedure acting on the blocks after it.
    constexpr uint32_t kBlock = 1024;
    for (uint32_t done = 0; done < frames;) {
        const uint32_t n = std::min(kBlock, frames - done);
        Mixer().Render(buffer.data() + size_t(done) * kMixChannels, n, true);
        done += n;
    }
    return Result(kAudioOk);
}

void AudioShutdown()
{
    TOutput& out = Output();
    CloseOutput(TakePreparedOutput());
    CloseOutput({out.driverUp, out.device});
    Mixer().Clear();
    const bool manual = out.manualClock;
    out = TOutput{};
    out.manualClock = manual;
}

std::string AudioDriverName()
{
    return Output().driver;
}

} // namespace quorvane::platform
