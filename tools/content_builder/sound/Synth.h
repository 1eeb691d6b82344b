#pragma once

#include "platform/audio/AudioFiles.h"

#include <cstdint>
#include <vector>

// A small additive synthesizer for the content pack's sounds and music. Everything renders
// into a stereo buffer at 44100 Hz; a looping buffer wraps what runs past its end back to
// its start, so that the loop point is seamless.
namespace quorvane::content::synth {

inline constexpr double kRate = 44100.0;
inline constexpr double kPi = 3.14159265358979323846;

double MidiToHz(double note);

// Deterministic noise and choices, so that every build writes the same files.
class TRandom {
public:
    explicit TRandom(uint32_t seed) : state_(seed * 2654435761u + 1) {}
    uint32_t Next();
    double Uniform() { return (Next() >> 8) / double(1 << 24); } // 0..1
    double Signed() { return Uniform() * 2.0 - 1.0; }            // -1..1
    int Below(int n) { return n <= 0 ? 0 : int(Next() % uint32_t(n)); }

private:
    uint32_t state_;
};

class TBuffer {
public:
    TBuffer(size_t frames, bool loop) : loop_(loop), left_(frames), right_(frames) {}
    size_t Frames() const { return left_.size(); }
    // Adds a sample at a frame; past the end it wraps when looping, else the buffer grows.
    void Add(int64_t frame, double l, double r)
    {
        if (frame < 0)
            return;
        size_t i = size_t(frame);
        if (i >= left_.size()) {
            if (loop_ && !left_.empty()) {
                i %= left_.size();
            } else {
                left_.resize(i + 1);
                right_.resize(i + 1);
            }
        }
        left_[i] += l;
        right_[i] += r;
    }
    double Left(size_t i) const { return left_[i]; }
    double Right(size_t i) const { return right_[i]; }
    // Scales so that the loudest sample reaches `peak`.
    void Normalize(double peak);
    // Fades the first and last `ms` milliseconds (for sounds that do not loop).
    void FadeEdges(double inMs, double outMs);
    // Echo taps read circularly when looping, so the tails wrap like the notes.
    void Echo(double delayMs, double feedback, int taps, double width);
    // Adds another buffer of the same kind, scaled.
    void Mix(const TBuffer& other, double gain);
    platform::TAudioData ToAudio(bool stereo) const;

private:
    bool loop_;
    std::vector<double> left_, right_;
};

// Pan -1..1 to the two gains of an equal-power law.
void PanGains(double pan, double& l, double& r);

enum class TVoice { Pluck, Flute, Pad, Bass, Bell, Marimba, Organ };

// A pitched note: start and length in frames, velocity 0..1.
void Note(TBuffer& out, TVoice voice, int64_t start, int64_t length, double midi, double velocity, double pan);

enum class TDrum { Kick, Snare, Hat, Shaker, Rim };
void Drum(TBuffer& out, TDrum drum, int64_t start, double velocity, double pan, TRandom& rnd);

// A tone whose pitch glides from f0 to f1 over its length, with an attack/decay shape.
void Chirp(TBuffer& out, int64_t start, int64_t length, double f0, double f1, double velocity, double pan,
           double attackMs, double harmonics);

// Band-limited noise: one-pole low-pass at `cutoff` Hz after a high-pass at `lowCut` Hz,
// shaped by attack and release in ms; `amplitude` may follow an LFO (rate Hz, depth 0..1).
void Noise(TBuffer& out, int64_t start, int64_t length, double lowCut, double cutoff, double velocity, double pan,
           double attackMs, double releaseMs, double lfoRate, double lfoDepth, TRandom& rnd);

} // namespace quorvane::content::synth
