#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The audio library the game plays all its sound through: streams decoded from WAV or OGG
// Vorbis files (a long one on a thread of its own while it already plays), mixed at 44100 Hz
// stereo on an audio thread. Handles are 32-bit values,
// 0 meaning none; a handle is never given out twice in a run.
namespace quorvane::platform {

// Stream flags.
inline constexpr uint32_t kStreamLoop = 4;             // play again from the start at the end
inline constexpr uint32_t kStreamPrescan = 0x20000;    // accepted; a stream's length is always known
inline constexpr uint32_t kStreamUnicode = 0x80000000; // the file name is a UTF-16 string
// Opened on the stream's own thread: the call returns the handle at once, a missing file still
// fails it, and the channel holds, silent, until the head is decoded. A file that turns out not
// to be a sound plays as an empty stream, which ends at once.
inline constexpr uint32_t kStreamBackground = 0x40000000;

// Channel attributes.
inline constexpr uint32_t kAttribVolume = 2; // 0..1
inline constexpr uint32_t kAttribPan = 3;    // -1 (left) .. 1 (right)

// Sync kinds; kSyncOnetime may be added to either, and removes the sync once it has fired.
inline constexpr uint32_t kSyncEnd = 2;   // a stream that does not loop reached its end
inline constexpr uint32_t kSyncSlide = 5; // an attribute slide reached its target
inline constexpr uint32_t kSyncOnetime = 0x80000000;

// Results of BASS_ChannelIsActive.
inline constexpr uint32_t kActiveStopped = 0;
inline constexpr uint32_t kActivePlaying = 1;
inline constexpr uint32_t kActivePaused = 3;

// Codes of BASS_ErrorGetCode.
enum TAudioError : int32_t {
    kAudioOk = 0,
    kAudioErrorMem = 1,         // not enough memory for the decoded sound
    kAudioErrorFileOpen = 2,    // the file is missing or cannot be read
    kAudioErrorDriver = 3,      // no output device could be opened
    kAudioErrorHandle = 5,      // no such channel
    kAudioErrorFormat = 6,      // the file is not a sound
    kAudioErrorInit = 8,        // BASS_Init has not run
    kAudioErrorAlready = 14,    // BASS_Init ran already
    kAudioErrorParam = 20,      // an argument is out of range
    kAudioErrorType = 21,       // unknown attribute or sync kind
    kAudioErrorDevice = 23,     // no such device
    kAudioErrorNotPlaying = 24, // the channel is not playing
    kAudioErrorNotAvailable = 37,
};

// What BASS_ChannelGetInfo reports of a stream.
struct TChannelInfo {
    uint32_t freq = 0;       // the file's own sample rate
    uint32_t chans = 0;      // the file's own channel count
    uint32_t flags = 0;      // the flags the stream was created with
    std::u16string filename; // the file name as it was given
};

// Called on the audio thread when a sync fires; it may call every function below.
using TSyncProc = void (*)(uint32_t sync, uint32_t channel, uint32_t data, void* user);

// Starts opening the default output on a worker, which BASS_Init then takes over instead of
// opening it itself: finding that there is no sound card and falling back to the dummy
// driver takes a noticeable time. Call it on the main thread once the video subsystem is up,
// and keep that up until BASS_Init or AudioShutdown has collected the output.
void AudioPrepareOutput();

bool BASS_Init(int32_t device, uint32_t freq, uint32_t flags, void* window, const void* deviceId);
bool BASS_Start();
int32_t BASS_ErrorGetCode();
uint32_t BASS_StreamCreateFile(bool fromMemory, const void* file, uint64_t offset, uint64_t length, uint32_t flags);
bool BASS_StreamFree(uint32_t handle);
bool BASS_ChannelPlay(uint32_t handle, bool restart);
bool BASS_ChannelStop(uint32_t handle);
bool BASS_ChannelPause(uint32_t handle);
uint32_t BASS_ChannelIsActive(uint32_t handle);
bool BASS_ChannelGetInfo(uint32_t handle, TChannelInfo* info);
bool BASS_ChannelSetAttribute(uint32_t handle, uint32_t attrib, float value);
bool BASS_ChannelGetAttribute(uint32_t handle, uint32_t attrib, float* value);
bool BASS_ChannelSlideAttribute(uint32_t handle, uint32_t attrib, float value, uint32_t timeMs);
bool BASS_ChannelIsSliding(uint32_t handle, uint32_t attrib);
uint32_t BASS_ChannelSetSync(uint32_t handle, uint32_t type, uint64_t param, TSyncProc proc, void* user);
bool BASS_ChannelRemoveSync(uint32_t handle, uint32_t sync);

// The headless twin: with the manual clock chosen before BASS_Init no device is opened, and
// time moves only through AudioAdvance, which mixes on the caller's thread and calls the
// syncs that fire there; it lets every stream opened in the background open first, and waits
// for the frames a streamed sound's decoder has yet to decode. `mixed`,
// when given, receives the interleaved stereo output.
void AudioUseManualClock(bool manual);
bool AudioAdvance(uint32_t frames, std::vector<float>* mixed = nullptr);
inline uint32_t AudioFramesOf(uint32_t ms)
{
    return uint32_t(uint64_t(ms) * 44100 / 1000);
}

// Closes the output and frees every stream; BASS_Init may run again afterwards.
void AudioShutdown();

// The SDL driver the output runs on ("manual" for the twin, "" before BASS_Init).
std::string AudioDriverName();

} // namespace quorvane::platform
