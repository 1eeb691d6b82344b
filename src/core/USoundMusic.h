#pragma once

#include <atomic>
#include <cstdint>
#include <string>

// All sound of the game: effects on a ring of five channels, sounds on channels their owner
// keeps, the looped ambience, the menu title and the game music with their volume slides.
namespace quorvane {

// A channel handle that the audio thread clears when its one-shot sound ends. Reading it is
// always safe; it is changed only through the functions below.
using TSoundCell = std::atomic<uint32_t>;

inline constexpr uint32_t kSoundLoop = 4;

// The program-wide channels.
extern TSoundCell SoundEffectChannels[5];
extern uint8_t SoundEffectIndex; // 1..5, the ring slot the next effect takes
extern uint32_t AmbienceChannel;
extern uint32_t MenuMusicChannel, MenuMusicSync;
extern uint32_t GameMusicChannel[2], GameMusicSync[2];

uint8_t PlaySoundEffect(const std::string& name, float pan, float volume);
bool PauseEffects();
bool ResumeSoundEffects();
bool PlaySoundOnChannel(TSoundCell& cell, const std::string& name, uint32_t flags, float pan, float volume);
// Stops and frees the cell's sound; an owner calls it before the cell goes away.
void StopSoundOnChannel(TSoundCell& cell);
bool IsSoundOnChannelPlaying(const TSoundCell& cell);
// The channel's volume as set, without the sound-volume setting applied again.
float SoundOnChannelVolume(const TSoundCell& cell);
void SetSoundOnChannelVolume(TSoundCell& cell, float volume);
// Pauses a playing sound; resuming plays a paused one on from where it stood.
void PauseSoundOnChannel(TSoundCell& cell);
void ResumeSoundOnChannel(TSoundCell& cell);

void StartAmbience();
void StopAmbience();
void UpdateAmbienceVolume();

void StartMenuMusic();
void StartGameMusic();
void StopGameMusic();
bool CheckNightMusic();
bool CheckFastForwardMusic();

// Night is from 19:00 to 5:00 of the game date.
bool IsNightHour(double gameDate);

// The handler the audio library calls on its own thread when a sound or a slide ends: an ended
// sound is freed and its cell cleared, a music title whose fade-out ends is freed.
void SoundSyncProc(uint32_t sync, uint32_t channel, uint32_t data, void* user);

} // namespace quorvane
