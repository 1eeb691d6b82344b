/*
 * Plays effects, ambience and music as BASS streams and picks the title that suits the game's hour
 * and speed. A one-shot sound's handle is stored in its cell before playback starts; when the
 * sound ends, SoundSyncProc frees the stream and clears the cell on the audio thread, with
 * cellLock settling any contest with ReleaseCell. Music uses plain handles, and a finished
 * fade-out reaches the same handler with a null user pointer. CheckNightMusic and
 * CheckFastForwardMusic compare the present state with stored flags and restart the music on a
 * change.
 */
#include "core/USoundMusic.h"

#include "core/UGameVariables.h"
#include "core/rtl/DateUtils.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/text/Utf16.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace quorvane {

using namespace platform;

TSoundCell SoundEffectChannels[5];
uint8_t SoundEffectIndex = 1;
uint32_t AmbienceChannel = 0;
uint32_t MenuMusicChannel = 0, MenuMusicSync = 0;
uint32_t GameMusicChannel[2] = {0, 0}, GameMusicSync[2] = {0, 0};

namespace {

// Guards the cells against the audio thread's handler: the handler frees a stream only
// while its cell still holds the channel that ended.
std::mutex cellLock;

constexpr uint32_t kStandardFlags = kStreamUnicode | kStreamPrescan;
constexpr const char* kSoundFolder = "DATA/sound/";
constexpr const char* kMusicFolder = "DATA/music/";
// Music and ambience run for minutes: they are opened in the background, so that a tick which
// changes the title does not wait for its decoding.
constexpr uint32_t kLongSound = kStreamBackground;

float SoundFactor()
{
    return GameSettings.soundVolume / 100.0f;
}

float MusicFactor()
{
    return GameSettings.musicVolume / 100.0f;
}

// NaN would pass through std::clamp unchanged, so values that are not finite become silence first;
// infinity too gives 0, not 1.
float ClampVolume(float v)
{
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

float ClampPan(float p)
{
    return std::isfinite(p) ? std::clamp(p, -1.0f, 1.0f) : 0.0f;
}

uint32_t Open(const std::string& path, uint32_t flags)
{
    const std::u16string file = Utf8ToUtf16(path);
    return BASS_StreamCreateFile(false, file.c_str(), 0, 0, kStandardFlags | flags);
}

// Takes the cell's channel out under the lock; freeing happens outside it, because freeing
// waits for a running handler, which may itself be waiting for the lock.
void ReleaseCell(TSoundCell& cell)
{
    uint32_t old;
    {
        std::lock_guard guard(cellLock);
        // Swapping in 0 settles who frees the stream: a handler that gets the lock later finds no
        // match in the cell and leaves the channel to this function.
        old = cell.exchange(0);
    }
    if (old != 0) {
        BASS_ChannelStop(old);
        BASS_StreamFree(old);
    }
}

// Without the lock, a handler could match the old channel, have a new handle stored in between,
// and then clear the new one.
void StoreCell(TSoundCell& cell, uint32_t handle)
{
    std::lock_guard guard(cellLock);
    cell.store(handle);
}

bool Playing(uint32_t h)
{
    return h != 0 && BASS_ChannelIsActive(h) == kActivePlaying;
}

float VolumeOf(uint32_t h)
{
    float v = 0;
    BASS_ChannelGetAttribute(h, kAttribVolume, &v);
    return v;
}

bool Night()
{
    return IsNightHour(GameState.gameDate);
}

uint8_t Speed()
{
    return GameState.gameSpeed;
}

// Starts a fade to silence and registers a one-time sync with a null user pointer, on which
// SoundSyncProc stops and frees the stream. The sync handle is kept so that the fade can be called
// off.
void SlideOut(int i, uint32_t timeMs)
{
    BASS_ChannelSlideAttribute(GameMusicChannel[i], kAttribVolume, 0.0f, timeMs);
    GameMusicSync[i] = BASS_ChannelSetSync(GameMusicChannel[i], kSyncSlide | kSyncOnetime, 0, SoundSyncProc, nullptr);
}

} // namespace

bool IsNightHour(double gameDate)
{
    const int hour = HourOf(gameDate);
    // The range wraps around midnight, hence the "or": 23 meets the first test, 2 the second, 12
    // neither.
    return hour >= 19 || hour < 5;
}

// The result is the ring index after the step, so an effect placed in slot 5 returns 1. An empty
// name gives 0, and a failed open leaves the index where it was, though the slot's former sound is
// already gone.
uint8_t PlaySoundEffect(const std::string& name, float pan, float volume)
{
    if (name.empty())
        return 0;
    TSoundCell& slot = SoundEffectChannels[SoundEffectIndex - 1];
    ReleaseCell(slot);
    const uint32_t h = Open(kSoundFolder + name, 0);
    if (h != 0) {
        StoreCell(slot, h);
        BASS_ChannelSetAttribute(h, kAttribPan, ClampPan(pan));
        BASS_ChannelSetAttribute(h, kAttribVolume, ClampVolume(SoundFactor() * volume));
        BASS_ChannelSetSync(h, kSyncEnd | kSyncOnetime, 0, SoundSyncProc, &slot);
        BASS_ChannelPlay(h, false);
        SoundEffectIndex = SoundEffectIndex == 5 ? 1 : SoundEffectIndex + 1;
    }
    return SoundEffectIndex;
}

bool PauseEffects()
{
    for (TSoundCell& slot : SoundEffectChannels) {
        const uint32_t h = slot.load();
        if (h == 0)
            continue;
        TChannelInfo info;
        BASS_ChannelGetInfo(h, &info);
        if (Utf16ToUtf8(info.filename).find("buttons") != std::string::npos)
            continue;
        if (!BASS_ChannelPause(h))
            return false;
    }
    return true;
}

bool ResumeSoundEffects()
{
    for (TSoundCell& slot : SoundEffectChannels) {
        const uint32_t h = slot.load();
        if (h != 0 && !BASS_ChannelPlay(h, false))
            return false;
    }
    return true;
}

bool PlaySoundOnChannel(TSoundCell& cell, const std::string& name, uint32_t flags, float pan, float volume)
{
    if (name.empty())
        return false;
    ReleaseCell(cell);
    const uint32_t h = Open(kSoundFolder + name, flags);
    if (h != 0) {
        StoreCell(cell, h);
        BASS_ChannelSetAttribute(h, kAttribPan, ClampPan(pan));
        BASS_ChannelSetAttribute(h, kAttribVolume, ClampVolume(SoundFactor() * volume));
        // A looped sound has no end at which to free it, so it gets no sync and stays in its cell
        // until ReleaseCell takes it out.
        if ((flags & kSoundLoop) == 0)
            BASS_ChannelSetSync(h, kSyncEnd | kSyncOnetime, 0, SoundSyncProc, &cell);
        BASS_ChannelPlay(h, true);
    }
    return cell.load() != 0;
}

void StopSoundOnChannel(TSoundCell& cell)
{
    ReleaseCell(cell);
}

bool IsSoundOnChannelPlaying(const TSoundCell& cell)
{
    return Playing(cell.load());
}

float SoundOnChannelVolume(const TSoundCell& cell)
{
    return VolumeOf(cell.load());
}

// The value is applied without the sound setting, so a volume that was read can be written back:
// with soundVolume 50, a sound started at 0.8 reads 0.4, and setting 0.4 leaves it there.
void SetSoundOnChannelVolume(TSoundCell& cell, float volume)
{
    if (const uint32_t h = cell.load(); h != 0)
        BASS_ChannelSetAttribute(h, kAttribVolume, ClampVolume(volume));
}

void PauseSoundOnChannel(TSoundCell& cell)
{
    if (const uint32_t h = cell.load(); Playing(h))
        BASS_ChannelPause(h);
}

void ResumeSoundOnChannel(TSoundCell& cell)
{
    // Only a paused channel is played, so a running sound is not touched. The handle is read once
    // into h because the audio thread may clear the cell between two reads.
    if (const uint32_t h = cell.load(); h != 0 && BASS_ChannelIsActive(h) == kActivePaused)
        BASS_ChannelPlay(h, false);
}

void StartAmbience()
{
    const char* file = Night() ? "Ambience_night.wav" : "Ambience_birds.wav";
    StopAmbience();
    // StopAmbience leaves the handle in place, so the old stream has to be freed before the
    // variable is overwritten.
    BASS_StreamFree(AmbienceChannel);
    AmbienceChannel = Open(std::string(kSoundFolder) + file, kSoundLoop | kLongSound);
    if (AmbienceChannel != 0) {
        BASS_ChannelSetAttribute(AmbienceChannel, kAttribVolume, ClampVolume(SoundFactor()));
        BASS_ChannelPlay(AmbienceChannel, true);
    }
}

void StopAmbience()
{
    if (AmbienceChannel != 0)
        BASS_ChannelStop(AmbienceChannel);
}

void UpdateAmbienceVolume()
{
    if (AmbienceChannel != 0) {
        const double zoom = MapZoom;
        // With soundVolume 80, a zoom of 0.5 gives 0.4, while a zoom of 2 gives 1.6 and is capped
        // at 1.
        BASS_ChannelSetAttribute(AmbienceChannel, kAttribVolume, ClampVolume(float(SoundFactor() * zoom)));
    }
}

void StartMenuMusic()
{
    PauseEffects();
    StopAmbience();
    for (int i = 0; i < 2; ++i)
        if (Playing(GameMusicChannel[i]))
            SlideOut(i, 2000);
    if (Playing(MenuMusicChannel)) {
        // Catches a title that is still fading out. Its sync must go first, or the end of the
        // slide would make the handler stop and free the stream that is now being brought back.
        BASS_ChannelRemoveSync(MenuMusicChannel, MenuMusicSync);
        BASS_ChannelSlideAttribute(MenuMusicChannel, kAttribVolume, ClampVolume(MusicFactor()), 1000);
        return;
    }
    BASS_StreamFree(MenuMusicChannel);
    MenuMusicChannel = Open(std::string(kMusicFolder) + "01 Quorvane Menu Title.ogg", kLongSound);
    if (MenuMusicChannel != 0) {
        BASS_ChannelSetAttribute(MenuMusicChannel, kAttribVolume, ClampVolume(MusicFactor()));
        BASS_ChannelPlay(MenuMusicChannel, true);
    }
}

void StopGameMusic()
{
    for (int i = 0; i < 2; ++i) {
        BASS_ChannelRemoveSync(GameMusicChannel[i], GameMusicSync[i]);
        BASS_ChannelStop(GameMusicChannel[i]);
    }
}

void StartGameMusic()
{
    StartAmbience();
    StopGameMusic();
    if (Playing(MenuMusicChannel)) {
        BASS_ChannelSlideAttribute(MenuMusicChannel, kAttribVolume, 0.0f, 2000);
        MenuMusicSync = BASS_ChannelSetSync(MenuMusicChannel, kSyncSlide | kSyncOnetime, 0, SoundSyncProc, nullptr);
    }
    // The target counts from 1, and 0 means that both channels are playing. As both were stopped
    // above, the usual result is 1.
    int target = !Playing(GameMusicChannel[0]) ? 1 : !Playing(GameMusicChannel[1]) ? 2 : 0;
    // A stopped channel has no running slide, so after StopGameMusic this step never applies;
    // it is kept for a caller that starts the music without stopping it first.
    const bool gameSliding = BASS_ChannelIsSliding(GameMusicChannel[0], kAttribVolume) ||
                             BASS_ChannelIsSliding(GameMusicChannel[1], kAttribVolume);
    if (BASS_ChannelIsSliding(MenuMusicChannel, kAttribVolume) && gameSliding) {
        const int louder = VolumeOf(GameMusicChannel[0]) > VolumeOf(GameMusicChannel[1]) ? 0 : 1;
        BASS_ChannelRemoveSync(GameMusicChannel[louder], GameMusicSync[louder]);
        BASS_ChannelSlideAttribute(GameMusicChannel[louder], kAttribVolume, ClampVolume(MusicFactor()), 1000);
        return;
    }
    if (target == 1) {
        SlideOut(1, 2000);
    } else if (target == 2) {
        SlideOut(0, 2000);
    } else {
        const int quieter = VolumeOf(GameMusicChannel[0]) >= VolumeOf(GameMusicChannel[1]) ? 1 : 0;
        BASS_ChannelRemoveSync(GameMusicChannel[quieter], GameMusicSync[quieter]);
        BASS_ChannelStop(GameMusicChannel[quieter]);
        target = quieter + 1;
    }
    uint32_t& ch = GameMusicChannel[target - 1];
    BASS_StreamFree(ch);
    // Speed goes before the hour: at 23:00 and speed 20 the fast forward title plays, not the
    // night one.
    const char* title = Speed() == 20 ? "03 Fast Forward Gameplay.ogg"
                        : Night()     ? "04 At Night.ogg"
                                      : "02 Normal Gameplay.ogg";
    ch = Open(std::string(kMusicFolder) + title, kSoundLoop | kLongSound);
    if (ch != 0) {
        BASS_ChannelSetAttribute(ch, kAttribVolume, ClampVolume(MusicFactor()));
        BASS_ChannelPlay(ch, true);
    }
}

bool CheckNightMusic()
{
    bool& flag = NightMusicFlag;
    const bool night = Night();
    // The flag is left alone while the speed is 20, so a nightfall passed in fast forward is
    // noticed at the first check after the speed drops.
    if (Speed() == 20 || night == flag)
        return false;
    flag = night;
    StartGameMusic();
    return true;
}

bool CheckFastForwardMusic()
{
    bool& flag = FastForwardMusicFlag;
    const bool fast = Speed() == 20;
    if (fast == flag)
        return false;
    // Storing the new state keeps later checks from restarting the title until the speed reaches
    // or leaves 20 again.
    flag = fast;
    StartGameMusic();
    return true;
}

void SoundSyncProc(uint32_t, uint32_t channel, uint32_t, void* user)
{
    BASS_ChannelStop(channel);
    // A title faded out is opened afresh when it comes again: its samples, minutes of music,
    // are not held through the game the menu's title gave way to.
    if (!user) {
        BASS_StreamFree(channel);
        return;
    }
    auto* cell = static_cast<TSoundCell*>(user);
    std::lock_guard guard(cellLock);
    // If channel 7 ends while its cell is being refilled with 9, the values differ: ReleaseCell
    // has already taken 7 out and frees it, and 9 is left alone.
    if (cell->load() == channel) {
        BASS_StreamFree(channel);
        cell->store(0);
    }
}

} // namespace quorvane
