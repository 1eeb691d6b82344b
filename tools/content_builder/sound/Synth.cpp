/*
 * Renders notes, drums, gliding tones and filtered noise one sample at a time, adding each into a
 * TBuffer so that sounds layer freely. Note looks up the voice's shape, turns the MIDI number into
 * hertz and lets RenderCopy sum a sine per partial under an envelope. Every generator splits its
 * signal with PanGains and writes through Add, which handles wrapping and growth. Drum and Noise
 * draw from the caller's generator, so the order of calls decides which noise each gets. Levelling
 * and fading work on the finished mix, and ToAudio then converts it to float samples.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace quorvane::content::synth {

// Note 69 is 440 Hz and 12 steps double the frequency, so 57 gives 220. Fractional notes work too.
double MidiToHz(double note)
{
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// Zero maps to itself under these shifts, so a zero state would never leave zero; the
// constructor's + 1 starts seed 0 from state 1.
uint32_t TRandom::Next()
{
    // xorshift32: small, fast and the same on every machine.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

// One gain serves both channels, which keeps the stereo balance. A silent or empty buffer is left
// alone, as there is no peak to divide by.
void TBuffer::Normalize(double peak)
{
    double m = 0;
    for (size_t i = 0; i < left_.size(); ++i)
        m = std::max({m, std::abs(left_[i]), std::abs(right_[i])});
    if (m <= 0)
        return;
    const double g = peak / m;
    for (size_t i = 0; i < left_.size(); ++i) {
        left_[i] *= g;
        right_[i] *= g;
    }
}

void TBuffer::FadeEdges(double inMs, double outMs)
{
    const size_t n = left_.size();
    // Each fade is cut to the buffer's length. In a very short sound the two overlap and their
    // gains multiply. The first and the last frame end up at exactly zero.
    const size_t fin = std::min(n, size_t(inMs * kRate / 1000.0));
    const size_t fout = std::min(n, size_t(outMs * kRate / 1000.0));
    for (size_t i = 0; i < fin; ++i) {
        const double g = double(i) / double(fin);
        left_[i] *= g;
        right_[i] *= g;
    }
    for (size_t i = 0; i < fout; ++i) {
        const double g = double(i) / double(fout);
        left_[n - 1 - i] *= g;
        right_[n - 1 - i] *= g;
    }
}

// Every tap reads the untouched copy of the signal, so taps do not echo one another; tap t has
// gain feedback to the power t, such as 0.5 then 0.25. Width 0 keeps both sides equal, width 1
// puts each tap on one side only. Without looping the length stays the same and echoes past the
// end are dropped.
void TBuffer::Echo(double delayMs, double feedback, int taps, double width)
{
    const size_t n = left_.size();
    const size_t d = size_t(delayMs * kRate / 1000.0);
    if (d == 0 || n == 0)
        return;
    const std::vector<double> dryL = left_, dryR = right_;
    double gain = 1.0;
    for (int t = 1; t <= taps; ++t) {
        gain *= feedback;
        // Taps alternate sides, so the echo moves across the stereo field.
        const double toL = (t % 2 ? 1.0 - width : 1.0) * gain;
        const double toR = (t % 2 ? 1.0 : 1.0 - width) * gain;
        const size_t shift = d * size_t(t);
        for (size_t i = 0; i < n; ++i) {
            // Adding whole buffer lengths before subtracting keeps the unsigned index from going
            // below zero: with n = 100, shift = 250 and i = 30, 30 + 300 - 250 gives 80.
            size_t src;
            if (i >= shift)
                src = i - shift;
            else if (loop_)
                src = (i + n * (shift / n + 1) - shift) % n;
            else
                continue;
            const double m = 0.5 * (dryL[src] + dryR[src]);
            left_[i] += m * toL;
            right_[i] += m * toR;
        }
    }
}

// Going through Add lets a longer source wrap in a loop or extend a one-shot.
void TBuffer::Mix(const TBuffer& other, double gain)
{
    for (size_t i = 0; i < other.Frames(); ++i)
        Add(int64_t(i), other.left_[i] * gain, other.right_[i] * gain);
}

// Stereo frames are interleaved left then right; mono takes the average of both. Samples are not
// limited here, so their range is whatever Normalize left.
platform::TAudioData TBuffer::ToAudio(bool stereo) const
{
    platform::TAudioData a;
    a.rate = uint32_t(kRate);
    a.channels = stereo ? 2 : 1;
    a.samples.reserve(left_.size() * a.channels);
    for (size_t i = 0; i < left_.size(); ++i) {
        if (stereo) {
            a.samples.push_back(float(left_[i]));
            a.samples.push_back(float(right_[i]));
        } else {
            a.samples.push_back(float(0.5 * (left_[i] + right_[i])));
        }
    }
    return a;
}

void PanGains(double pan, double& l, double& r)
{
    // Maps the pan to an angle from 0 to 90 degrees, so the squares of the gains sum to 1: the
    // centre gives about 0.707 each. The clamp matters because Note may push the pan beyond 1 for
    // detuned copies.
    const double a = (std::clamp(pan, -1.0, 1.0) + 1.0) * kPi / 4.0;
    l = std::cos(a);
    r = std::sin(a);
}

namespace {

struct TPartial {
    double ratio, amp, decay; // decay: seconds to 1/e, 0 = none
};

// ShapeOf fills this by position, so reordering fields would silently change the voices.
struct TShape {
    double attack, decay, sustain, release; // seconds; decay towards sustain
    std::vector<TPartial> partials;
    double detuneCents = 0; // a second copy detuned by this much, panned apart
    // Depth in cents, rate in Hz and delay in seconds before the vibrato sets in.
    double vibratoCents = 0, vibratoRate = 0, vibratoDelay = 0;
};

// Voices with a sustain of 0 die away even while held; the others settle at their level until
// release. A value outside the enum gets a shape without partials, which renders nothing.
TShape ShapeOf(TVoice v)
{
    switch (v) {
    case TVoice::Pluck:
        return {0.004, 0.6, 0.0, 0.07, {{1, 1, 0.9}, {2, 0.5, 0.35}, {3, 0.25, 0.2}, {4, 0.12, 0.12}, {5, 0.06, 0.08}}};
    case TVoice::Flute: return {0.06, 0.3, 0.8, 0.16, {{1, 1, 0}, {2, 0.18, 0}, {3, 0.05, 0}}, 0, 12, 5.0, 0.18};
    case TVoice::Pad:
        return {0.45, 1.0, 0.8, 0.8, {{1, 1, 0}, {2, 0.35, 0}, {3, 0.18, 0}, {4, 0.08, 0}, {5, 0.04, 0}}, 7};
    case TVoice::Bass: return {0.006, 0.25, 0.65, 0.08, {{1, 1, 0}, {2, 0.3, 0.4}, {3, 0.12, 0.2}}};
    case TVoice::Bell:
        return {0.002,
                3.0,
                0.0,
                0.4,
                {{1, 1, 1.8}, {2, 0.35, 1.2}, {2.76, 0.45, 0.8}, {4.07, 0.2, 0.5}, {5.4, 0.12, 0.35}}};
    case TVoice::Marimba: return {0.002, 0.5, 0.0, 0.05, {{1, 1, 0.45}, {4, 0.25, 0.12}, {10, 0.08, 0.04}}};
    case TVoice::Organ:
        return {0.02, 0.2, 0.85, 0.09, {{1, 1, 0}, {2, 0.55, 0}, {3, 0.3, 0}, {4, 0.15, 0}, {6, 0.06, 0}}, 4};
    }
    return {};
}

// The note's amplitude shape, stepped sample by sample.
class TEnvelope {
public:
    // The decay's time constant is a third of `decay`, so after that many seconds about 5% of the
    // distance to sustain is left. The lower bounds avoid dividing by zero. The shape is kept by
    // reference and must outlive the envelope.
    TEnvelope(const TShape& s, double held)
        : s_(s), attack_(std::max<int64_t>(1, int64_t(s.attack * kRate))), held_(int64_t(held * kRate)),
          fall_(std::exp(-1.0 / (std::max(1e-3, s.decay / 3.0) * kRate))), release_(std::max(1.0, s.release * kRate))
    {
    }
    // Call once per sample, in order. Release multiplies whatever stage is running, so a note
    // shorter than its attack still fades out; halfway through the release the factor is 0.25.
    double Next()
    {
        double e;
        if (i_ < attack_) {
            e = double(i_) / double(attack_);
        } else {
            e = s_.sustain + (1.0 - s_.sustain) * g_;
            g_ *= fall_;
        }
        if (i_ > held_) {
            const double r = double(i_ - held_) / release_;
            e *= r >= 1.0 ? 0.0 : (1.0 - r) * (1.0 - r);
        }
        ++i_;
        return e;
    }

private:
    const TShape& s_;
    int64_t attack_, held_;
    double fall_, release_;
    int64_t i_ = 0;
    double g_ = 1.0;
};

void RenderCopy(TBuffer& out, const TShape& s, int64_t start, double held, double hz, double velocity, double gl,
                double gr)
{
    // The release is added after the held time, so a note sounds longer than the length asked for.
    const int64_t frames = int64_t((held + s.release) * kRate);
    const double nyquist = kRate * 0.45;
    for (const TPartial& p : s.partials) {
        const double f = hz * p.ratio;
        // A partial above half the sample rate would fold back as a false lower tone. The limit
        // here is 19845 Hz.
        if (f >= nyquist)
            continue;
        const double perSample = p.decay > 0 ? std::exp(-1.0 / (p.decay * kRate)) : 1.0;
        TEnvelope env(s, held);
        if (s.vibratoCents > 0) {
            // Vibrato changes the frequency at every sample, which rules out the fixed rotation
            // used below, so the phase is added up instead. The depth takes a third of a second to
            // grow in after the delay.
            double phase = 0, decay = 1;
            for (int64_t i = 0; i < frames; ++i) {
                const double t = double(i) / kRate;
                const double depth = t > s.vibratoDelay ? std::min(1.0, (t - s.vibratoDelay) * 3.0) : 0.0;
                const double cents = depth * s.vibratoCents * std::sin(2 * kPi * s.vibratoRate * t);
                phase += 2 * kPi * f * std::pow(2.0, cents / 1200.0) / kRate;
                const double v = std::sin(phase) * p.amp * decay * env.Next() * velocity;
                out.Add(start + i, v * gl, v * gr);
                decay *= perSample;
            }
            continue;
        }
        // A rotating phasor is much cheaper than a sine per sample.
        const std::complex<double> step = std::polar(1.0, 2 * kPi * f / kRate);
        // The wave starts at its crest, yet without a click, because the envelope's first value is
        // 0.
        std::complex<double> z(0.0, 1.0);
        double decay = 1;
        for (int64_t i = 0; i < frames; ++i) {
            const double v = z.imag() * p.amp * decay * env.Next() * velocity;
            out.Add(start + i, v * gl, v * gr);
            z *= step;
            // Repeated multiplication lets rounding errors change the phasor's length, which would
            // drift the volume; rescaling it to 1 now and then is enough to hold it.
            if ((i & 1023) == 0)
                z /= std::abs(z);
            decay *= perSample;
        }
    }
}

} // namespace

void Note(TBuffer& out, TVoice voice, int64_t start, int64_t length, double midi, double velocity, double pan)
{
    const TShape s = ShapeOf(voice);
    const double held = double(length) / kRate;
    const double hz = MidiToHz(midi);
    double gl, gr;
    if (s.detuneCents > 0) {
        // The two copies lie the same distance below and above the true pitch, at half velocity
        // each: 7 cents of detune puts them 14 cents apart.
        const double c = std::pow(2.0, s.detuneCents / 1200.0);
        PanGains(pan - 0.35, gl, gr);
        RenderCopy(out, s, start, held, hz / c, velocity * 0.5, gl, gr);
        PanGains(pan + 0.35, gl, gr);
        RenderCopy(out, s, start, held, hz * c, velocity * 0.5, gl, gr);
        return;
    }
    PanGains(pan, gl, gr);
    RenderCopy(out, s, start, held, hz, velocity, gl, gr);
}

void Drum(TBuffer& out, TDrum drum, int64_t start, double velocity, double pan, TRandom& rnd)
{
    double gl, gr;
    PanGains(pan, gl, gr);
    double phase = 0, hp = 0, prev = 0, lp = 0;
    const double length = drum == TDrum::Kick ? 0.45 : drum == TDrum::Snare ? 0.3 : 0.12;
    const int64_t frames = int64_t(length * kRate);
    for (int64_t i = 0; i < frames; ++i) {
        const double t = double(i) / kRate;
        const double n = rnd.Signed();
        // A high-pass takes the rumble out of the noise. Hat, snare and shaker use this result,
        // while the kick's click uses the raw noise.
        hp = 0.92 * (hp + n - prev);
        prev = n;
        double v = 0;
        switch (drum) {
        case TDrum::Kick:
            // The pitch drops from 128 Hz towards 48 Hz within a few hundredths of a second, which
            // makes the thump.
            phase += 2 * kPi * (48.0 + 80.0 * std::exp(-t / 0.035)) / kRate;
            v = std::sin(phase) * std::exp(-t / 0.16) + n * 0.08 * std::exp(-t / 0.003);
            break;
        case TDrum::Snare:
            phase += 2 * kPi * 185.0 / kRate;
            lp += 0.5 * (hp - lp);
            v = lp * 0.55 * std::exp(-t / 0.07) + std::sin(phase) * 0.35 * std::exp(-t / 0.045);
            break;
        case TDrum::Hat: v = hp * 0.5 * std::exp(-t / 0.022); break;
        case TDrum::Shaker:
            lp += 0.35 * (hp - lp);
            v = lp * 0.5 * std::min(1.0, t / 0.012) * std::exp(-t / 0.05);
            break;
        case TDrum::Rim:
            v = (std::sin(2 * kPi * 820 * t) + 0.5 * std::sin(2 * kPi * 1730 * t)) * 0.5 * std::exp(-t / 0.012);
            break;
        }
        // The exponential tails have not quite reached zero when the frames run out, so the last
        // 64 samples ramp down to avoid a click.
        const double fade = i + 64 > frames ? double(frames - i) / 64.0 : 1.0;
        out.Add(start + i, v * velocity * gl * fade, v * velocity * gr * fade);
    }
}

void Chirp(TBuffer& out, int64_t start, int64_t length, double f0, double f1, double velocity, double pan,
           double attackMs, double harmonics)
{
    double gl, gr;
    PanGains(pan, gl, gr);
    const double attack = std::max(1.0, attackMs * kRate / 1000.0);
    double phase = 0;
    for (int64_t i = 0; i < length; ++i) {
        const double x = double(i) / double(length);
        // The glide moves by equal ratios: halfway from 100 to 400 Hz it is at 200. Both pitches
        // must therefore be above zero.
        const double f = f0 * std::pow(f1 / f0, x);
        phase += 2 * kPi * f / kRate;
        double v = 0, norm = 0;
        for (int k = 1; k <= int(harmonics); ++k) {
            if (f * k > kRate * 0.45)
                break;
            v += std::sin(phase * k) / k;
            norm += 1.0 / k;
        }
        // Dividing by the sum of the weights keeps the level bounded however many harmonics are
        // used; for three that sum is about 1.83. The lower bound of 1 covers the case where none
        // fits under the limit.
        v /= std::max(1.0, norm);
        // The decay runs from the very start, beneath the attack, so a long attack peaks below
        // full velocity.
        const double env = std::min(1.0, double(i) / attack) * std::pow(1.0 - x, 1.5);
        out.Add(start + i, v * env * velocity * gl, v * env * velocity * gr);
    }
}

void Noise(TBuffer& out, int64_t start, int64_t length, double lowCut, double cutoff, double velocity, double pan,
           double attackMs, double releaseMs, double lfoRate, double lfoDepth, TRandom& rnd)
{
    double gl, gr;
    PanGains(pan, gl, gr);
    const double a = 1.0 / (1.0 + 2 * kPi * lowCut / kRate);
    const double b = 1.0 - std::exp(-2 * kPi * cutoff / kRate);
    const double attack = std::max(1.0, attackMs * kRate / 1000.0);
    const double release = std::max(1.0, releaseMs * kRate / 1000.0);
    double hp = 0, prev = 0, lp = 0, lp2 = 0;
    for (int64_t i = 0; i < length; ++i) {
        const double n = rnd.Signed();
        hp = a * (hp + n - prev);
        prev = n;
        lp += b * (hp - lp);
        // Running the low-pass a second time makes the cut above `cutoff` steeper.
        lp2 += b * (lp - lp2);
        double env = std::min(1.0, double(i) / attack) * std::min(1.0, double(length - i) / release);
        // The gain swings between 1 - lfoDepth and 1. Its phase counts from the sound's start, so
        // a loop needs a whole number of cycles to join up.
        if (lfoDepth > 0)
            env *= 1.0 - lfoDepth * 0.5 * (1.0 + std::sin(2 * kPi * lfoRate * double(i) / kRate));
        const double v = lp2 * env * velocity;
        out.Add(start + i, v * gl, v * gr);
    }
}

} // namespace quorvane::content::synth
