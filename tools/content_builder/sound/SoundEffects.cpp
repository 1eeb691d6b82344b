// The sound effects and ambience: each line of content/sound/sounds.txt names a file and the
// recipe that synthesizes it.
#include "../BuildStep.h"
#include "Recipes.h"
#include "Synth.h"

#include <cmath>
#include <filesystem>
#include <sstream>
#include <stdexcept>

namespace quorvane::content {

namespace {

using namespace synth;

// Converts milliseconds to frames at kRate, dropping the fraction: 35 ms is 1543.5 frames and
// becomes 1543. Starts and lengths handed to the synth calls are in frames, while attack and
// release arguments stay in ms.
int64_t Ms(double ms)
{
    return int64_t(ms * kRate / 1000.0);
}

// Splits a comma-separated value such as "60,64,67" into numbers. std::stod skips leading blanks,
// and throws on an empty or non-numeric item.
std::vector<double> NumberList(const TRecipe& r, const std::string& key)
{
    std::vector<double> out;
    std::stringstream in(r.Text(key));
    for (std::string item; std::getline(in, item, ',');)
        out.push_back(std::stod(item));
    return out;
}

// Only four of the synth's voices can be picked from a recipe. A recipe without the key gets the
// marimba, while a misspelled voice stops the build.
TVoice VoiceOf(const TRecipe& r)
{
    const std::string v = r.Has("voice") ? r.Text("voice") : "marimba";
    if (v == "bell")
        return TVoice::Bell;
    if (v == "pluck")
        return TVoice::Pluck;
    if (v == "flute")
        return TVoice::Flute;
    if (v == "marimba")
        return TVoice::Marimba;
    throw std::runtime_error(r.where + ": unknown voice " + v);
}

// Notes one after another, each ringing on; the last is held for `hold` ms.
void Arpeggio(TBuffer& out, const TRecipe& r, int64_t at, double velocity)
{
    // Notes are MIDI numbers. With the default step of 80 ms each one but the last is held for 120
    // ms, so it overlaps the next by half a step. The pan drifts rightwards from -0.2: four notes
    // land at -0.2, -0.1, 0 and 0.1.
    const auto notes = NumberList(r, "notes");
    const double step = r.Number("step", 80);
    const TVoice voice = VoiceOf(r);
    for (size_t i = 0; i < notes.size(); ++i) {
        const bool last = i + 1 == notes.size();
        const double len = last ? r.Number("hold", 250) : step * 1.5;
        Note(out, voice, at + Ms(step * double(i)), Ms(len), notes[i], velocity,
             (double(i) / notes.size() - 0.5) * 0.4);
    }
}

// A voiced call: harmonics of a gliding pitch shaped by formants, with vibrato.
void Voiced(TBuffer& out, int64_t at, double seconds, double f0, double f1, double f2, std::vector<double> formants,
            double vibratoHz, double vibratoDepth, double breath, double pan, TRandom& rnd)
{
    // Time runs on two scales here: x is the fraction of the call already played and drives the
    // glide and the envelope, t is in seconds and drives the vibrato.
    const int64_t n = int64_t(seconds * kRate);
    double phase = 0, gl, gr, noise = 0;
    std::vector<double> gains;
    PanGains(pan, gl, gr);
    for (int64_t i = 0; i < n; ++i) {
        const double x = double(i) / double(n);
        const double t = double(i) / kRate;
        // Pitch: f0 to f1 in the first half, f1 to f2 in the second.
        const double f = x < 0.5 ? f0 + (f1 - f0) * x * 2 : f1 + (f2 - f1) * (x - 0.5) * 2;
        // One wobble serves twice: a quarter of its depth bends the pitch, and the full depth
        // moves the loudness through env. Adding up phase, rather than computing it from t, keeps
        // the wave continuous while f changes.
        const double vib = 1.0 + vibratoDepth * std::sin(2 * kPi * vibratoHz * t);
        phase += 2 * kPi * f * (1.0 + 0.25 * (vib - 1.0)) / kRate;
        // The formant weights follow the slowly moving pitch, so they are renewed every 32 samples.
        if (i % 32 == 0) {
            // Each harmonic below 6000 Hz gets a small floor weight plus a bell curve around every
            // formant, 35% of the formant's frequency wide, and is then divided by k again so that
            // higher ones fade. At 100 Hz with a formant at 900, the ninth harmonic sits on the
            // centre and gains a full 1.0 before that division.
            gains.clear();
            for (int k = 1; k * f < 6000; ++k) {
                double g = 0.15 / k;
                for (double fm : formants) {
                    const double d = (k * f - fm) / (fm * 0.35);
                    g += std::exp(-d * d);
                }
                gains.push_back(g / k);
            }
        }
        double v = 0;
        for (size_t k = 0; k < gains.size(); ++k)
            v += std::sin(phase * double(k + 1)) * gains[k];
        // A one-pole low-pass softens the white noise into breath. It takes one draw from rnd per
        // frame, so changing a call's length alters the noise of whatever renders after it.
        noise += 0.3 * (rnd.Signed() - noise);
        v += noise * breath;
        // The call rises over its first 12% and falls over its last 30%, so both ends are near
        // zero whatever its duration.
        const double env = std::min(1.0, x / 0.12) * std::min(1.0, (1.0 - x) / 0.3) * vib;
        out.Add(at + i, v * env * gl * 0.3, v * env * gr * 0.3);
    }
}

// A short tone falling to 60% of its pitch gives the body, and 4 ms of bright noise gives the tick
// at the front.
void Click(TBuffer& b, const TRecipe& r, TRandom& rnd)
{
    const double f = r.Number("freq");
    const double ms = r.Number("ms");
    Chirp(b, 0, Ms(ms), f, f * 0.6, 0.7, 0.0, 1.0, 3);
    Noise(b, 0, Ms(4), 2000, 9000, 0.25, 0.0, 0.2, 3, 0, 0, rnd);
}

// The second, quieter chirp enters at 40% and lasts the full `ms`, so the sound runs to 1.4 times
// that value. It starts at the pitch the first one is heading for and climbs half as high again.
void Pop(TBuffer& b, const TRecipe& r, TRandom&)
{
    const double ms = r.Number("ms");
    Chirp(b, 0, Ms(ms), r.Number("from"), r.Number("to"), 0.7, 0.0, 6, 2);
    Chirp(b, Ms(ms * 0.4), Ms(ms), r.Number("to"), r.Number("to") * 1.5, 0.25, 0.0, 6, 1);
}

void Thud(TBuffer& b, const TRecipe& r, TRandom& rnd)
{
    const double f = r.Number("freq");
    Chirp(b, 0, Ms(180), f, f * 0.5, 0.8, 0.0, 2, 2);
    Noise(b, 0, Ms(60), 80, 900, 0.4, 0.0, 1, 40, 0, 0, rnd);
    Note(b, TVoice::Marimba, Ms(10), Ms(120), 69, 0.3, 0.0);
}

void ChimeRecipe(TBuffer& b, const TRecipe& r, TRandom&)
{
    Arpeggio(b, r, 0, 0.5);
}

// Bell notes alternate sides, even ones left and odd ones right, over a high hiss that lasts 150
// ms beyond the final step.
void Sparkle(TBuffer& b, const TRecipe& r, TRandom& rnd)
{
    const auto notes = NumberList(r, "notes");
    const double step = r.Number("step");
    for (size_t i = 0; i < notes.size(); ++i)
        Note(b, TVoice::Bell, Ms(step * double(i)), Ms(200), notes[i], 0.35, i % 2 ? 0.3 : -0.3);
    Noise(b, 0, Ms(step * double(notes.size()) + 150), 6000, 14000, 0.12, 0.0, 20, 150, 0, 0, rnd);
}

void Coins(TBuffer& b, const TRecipe& r, TRandom&)
{
    // The pattern comes from the recipe's own seed, not from the generator seeded by the file
    // name, so a recipe can choose its rhythm and pitches independently of what the file is
    // called.
    TRandom pick(uint32_t(r.Number("seed")));
    int64_t at = 0;
    for (int i = 0; i < int(r.Number("count")); ++i) {
        Note(b, TVoice::Bell, at, Ms(90), 93 + pick.Below(9), 0.28, pick.Signed() * 0.5);
        // Starts lie 35 to 79 ms apart while each bell is held for 90 ms, so neighbours overlap.
        // The closing marimba note uses `at` after the last gap.
        at += Ms(35 + pick.Below(45));
    }
    Note(b, TVoice::Marimba, at, Ms(150), 84, 0.3, 0.0);
}

// The noise swells for 40% of its time and dies over the final 50%. Notes are optional and enter
// at 35%, just before the swell peaks.
void Whoosh(TBuffer& b, const TRecipe& r, TRandom& rnd)
{
    const double ms = r.Number("ms");
    Noise(b, 0, Ms(ms), r.Number("low"), r.Number("high"), 0.9, -0.2, ms * 0.4, ms * 0.5, 0, 0, rnd);
    if (r.Has("notes"))
        Arpeggio(b, r, Ms(ms * 0.35), 0.35);
}

void Rustle(TBuffer& b, const TRecipe& r, TRandom& rnd)
{
    TRandom pick(uint32_t(r.Number("seed")));
    // Bursts last 50 to 89 ms and start 45 to 74 ms apart, so some overlap and others leave a tiny
    // gap. `at` ends one gap after the last burst starts, where the optional notes begin.
    int64_t at = 0;
    for (int i = 0; i < int(r.Number("count")); ++i) {
        Noise(b, at, Ms(50 + pick.Below(40)), 1500, 7000, 0.5, pick.Signed() * 0.4, 5, 30, 0, 0, rnd);
        at += Ms(45 + pick.Below(30));
    }
    if (r.Has("notes"))
        Arpeggio(b, r, at, 0.4);
}

// Engines: harmonics of the firing rate under a low rumble; a propeller adds its blade buzz.
void Engine(TBuffer& b, const TRecipe& r, TRandom& rnd)
{
    const std::string mode = r.Text("mode");
    const bool prop = r.Number("prop", 0) != 0;
    const bool loops = mode == "loop" || mode == "work" || mode == "spray";
    // A loop holds whole cycles of every periodic part, so its end meets its start.
    const double base = loops ? std::round(r.Number("base") * 2.0) / 2.0 : r.Number("base");
    // The engine fills exactly the length the buffer already has, so LengthOf must have sized it;
    // an empty buffer would leave the tone loop with nothing to render.
    const int64_t n = int64_t(b.Frames());
    double phase = 0;
    for (int64_t i = 0; i < n; ++i) {
        const double x = double(i) / double(n);
        double speed = 1.0, level = 1.0;
        // Cranking takes the first 30%: slow speed, with about two swells of loudness, since 7
        // cycles span the whole sound. Speed then climbs from 0.35 to 1 by x = 0.8 and level from
        // 0.5 to 1 by x = 0.55, before the last 15% fades out.
        if (mode == "start") {
            speed = x < 0.3 ? 0.35 : 0.35 + 0.65 * std::min(1.0, (x - 0.3) / 0.5);
            level = x < 0.3 ? 0.5 * (0.5 + 0.5 * std::sin(2 * kPi * 7 * x)) : std::min(1.0, 0.5 + (x - 0.3) * 2);
            level *= std::min(1.0, (1.0 - x) / 0.15);
        } else if (mode == "stop") {
            // Running down, the speed falls to 0.4 while the level drops with the square of the
            // time left, so the engine goes quiet before its pitch gets very low.
            speed = 1.0 - 0.6 * x;
            level = (1.0 - x) * (1.0 - x);
        } else if (mode == "work" || mode == "spray") {
            speed = 1.1;
        }
        const double f = base * speed * (prop ? 1.0 : 1.0);
        phase += 2 * kPi * f / kRate;
        double v = 0;
        // Up to 14 harmonics below 5000 Hz, the even ones weakened. The offset k * 0.7 staggers
        // them, so that they do not all cross zero together and pile up into one sharp spike.
        for (int k = 1; k <= 14 && k * f < 5000; ++k)
            v += std::sin(phase * k + k * 0.7) * (1.0 / k) * (k % 2 ? 1.0 : 0.6);
        // Each revolution fires once: the loudness pulses at the base rate.
        v *= 0.65 + 0.35 * std::pow(0.5 + 0.5 * std::sin(phase), 3);
        if (prop)
            v = 0.6 * v + 0.4 * std::sin(phase * 3) * (0.5 + 0.5 * std::sin(phase * 0.5));
        b.Add(i, v * level * 0.16, v * level * 0.16);
    }
    // For a loop the noise runs 100 ms past the end and Add wraps that tail onto the start. There
    // the 100 ms fade-out lies over the equally long fade-in and the two gains sum to 1, which
    // hides the seam. The pad and both ramps have to stay equal.
    const int64_t pad = loops ? Ms(100) : 0;
    Noise(b, 0, n + pad, 40, prop ? 1800 : 500, 0.35, 0.0, loops ? 100 : 30, loops ? 100 : 200, 0, 0, rnd);
    if (mode == "work") {
        // The implement: a soft clank every half second and the soil's rush.
        for (int64_t at = 0; at < n; at += Ms(500))
            Note(b, TVoice::Marimba, at, Ms(60), 55, 0.12, 0.1);
        // The 2 Hz swell has the same half-second period as the clanks, and a two-second loop
        // holds four whole cycles of it.
        Noise(b, 0, n + pad, 300, 2500, 0.18, 0.1, 100, 100, 2.0, 0.4, rnd);
    } else if (mode == "spray") {
        Noise(b, 0, n + pad, 3000, 9000, 0.22, -0.1, 100, 100, 0, 0, rnd);
    }
}

// Every animal in the herd gets its own pitch within 8% of the recipe's, a start about 450 ms
// after the one before, and its own place in the stereo field; a single animal stays in the
// centre. The recipe's pitch is a factor, not hertz: it scales the glide but leaves the formants
// where they are.
void Animal(TBuffer& b, const TRecipe& r, TRandom& rnd)
{
    const std::string kind = r.Text("kind");
    const double p = r.Number("pitch");
    const int herd = int(r.Number("herd", 1));
    for (int h = 0; h < herd; ++h) {
        const double q = p * (1.0 + 0.08 * rnd.Signed());
        const int64_t at = Ms(h * 450.0 + rnd.Below(120));
        const double pan = herd > 1 ? rnd.Signed() * 0.6 : 0.0;
        if (kind == "moo") {
            Voiced(b, at, 1.2, 105 * q, 128 * q, 92 * q, {450, 900}, 4, 0.01, 0.05, pan, rnd);
        } else if (kind == "baa") {
            Voiced(b, at, 0.75, 280 * q, 300 * q, 250 * q, {800, 1900}, 7, 0.08, 0.08, pan, rnd);
        } else if (kind == "oink") {
            // Two short grunts; the 30 Hz wobble is fast enough to be heard as roughness instead
            // of vibrato, and the breath share is high.
            for (int g = 0; g < 2; ++g)
                Voiced(b, at + Ms(g * 170.0), 0.13, 150 * q, 175 * q, 120 * q, {420, 1100}, 30, 0.15, 0.45, pan, rnd);
        } else if (kind == "cluck") {
            // Two clipped notes and a longer third, with no vibrato.
            for (int c = 0; c < 3; ++c)
                Voiced(b, at + Ms(c * 120.0), c == 2 ? 0.18 : 0.07, 520 * q, 600 * q, 430 * q, {1200, 2600}, 0, 0, 0.2,
                       pan, rnd);
        } else {
            throw std::runtime_error(r.where + ": unknown animal " + kind);
        }
    }
}

void Building(TBuffer& b, const TRecipe& r, TRandom& rnd)
{
    const std::string kind = r.Text("kind");
    if (kind == "door") {
        // A creak rises for 450 ms, and after a pause of 30 ms the low chirp and the noise strike
        // together as the thump.
        Chirp(b, 0, Ms(450), 180, 260, 0.18, -0.2, 60, 6);
        Chirp(b, Ms(480), Ms(160), 110, 60, 0.6, 0.0, 2, 2);
        Noise(b, Ms(480), Ms(80), 60, 700, 0.4, 0.0, 1, 60, 0, 0, rnd);
    } else if (kind == "pour") {
        Noise(b, 0, Ms(1100), 500, 5000, 0.5, 0.0, 150, 500, 9.0, 0.5, rnd);
    } else if (kind == "hum") {
        // Four steady partials at 100, 200, 300 and 400 Hz: equal start and end pitches turn Chirp
        // into a plain tone with an envelope.
        for (int k = 1; k <= 4; ++k)
            Chirp(b, 0, Ms(1100), 100.0 * k, 100.0 * k, 0.3 / k, 0.0, 200, 1);
        Noise(b, 0, Ms(1100), 200, 1500, 0.15, 0.0, 200, 400, 0, 0, rnd);
        if (r.Has("notes"))
            Arpeggio(b, r, Ms(200), 0.3);
    } else if (kind == "clank") {
        Note(b, TVoice::Bell, 0, Ms(150), 62, 0.35, -0.2);
        Note(b, TVoice::Bell, Ms(180), Ms(150), 57, 0.3, 0.2);
        Noise(b, 0, Ms(60), 800, 6000, 0.3, 0.0, 1, 50, 0, 0, rnd);
    } else if (kind == "wind") {
        Noise(b, 0, Ms(1200), 150, 1200, 0.6, 0.0, 400, 600, 1.0, 0.5, rnd);
    } else if (kind == "spray") {
        Noise(b, 0, Ms(1000), 2500, 10000, 0.45, 0.0, 60, 300, 0, 0, rnd);
        Note(b, TVoice::Marimba, 0, Ms(100), 79, 0.2, 0.0);
    } else if (kind == "machine") {
        const double rate = r.Number("rate");
        // `rate` is in strikes per second. At 4 the beat is 11025 frames and strikes begin at 0 to
        // 1000 ms, five in all, because the next at 1250 ms is past the 1200 ms limit.
        const int64_t beat = Ms(1000.0 / rate);
        for (int i = 0; i * beat < Ms(1200); ++i) {
            Note(b, TVoice::Marimba, i * beat, Ms(70), i % 2 ? 50 : 45, 0.3, 0.0);
            Noise(b, i * beat, Ms(50), 1000, 6000, 0.2, 0.1, 1, 40, 0, 0, rnd);
        }
        Noise(b, 0, Ms(1300), 40, 400, 0.25, 0.0, 100, 300, 0, 0, rnd);
    } else {
        throw std::runtime_error(r.where + ": unknown building sound " + kind);
    }
}

// Birdsong by day over a soft breeze; every periodic part fits the loop a whole number of times.
void Birds(TBuffer& b, const TRecipe& r, TRandom& rnd)
{
    // `seconds` also sets the buffer length through LengthOf. The breeze depends on that: its
    // swell makes two cycles in `seconds`, and its 200 ms overhang wraps onto the fade-in of the
    // same length.
    const double seconds = r.Number("seconds");
    const int64_t n = int64_t(b.Frames());
    Noise(b, 0, n + Ms(200), 80, 700, 0.25, -0.2, 200, 200, 2.0 / seconds, 0.6, rnd);
    TRandom pick(uint32_t(r.Number("seed")));
    // Phrases start 0.8 to 2.4 s apart, each with one pan, one base pitch and 2 to 6 notes. A
    // phrase near the end simply wraps into the start of the loop.
    for (double t = 0.3; t < seconds; t += 0.8 + pick.Uniform() * 1.6) {
        const double pan = pick.Signed() * 0.8;
        const double base = 2200 + pick.Uniform() * 2200;
        const int notes = 2 + pick.Below(5);
        for (int k = 0; k < notes; ++k) {
            // A note's offset within the phrase follows from its own length: with len at 70 ms,
            // the note k = 2 starts 200 ms after t.
            const double len = 40 + pick.Uniform() * 70;
            const double up = pick.Uniform() < 0.5 ? 1.25 : 0.8;
            Chirp(b, Ms((t + k * (len + 30) / 1000.0) * 1000.0), Ms(len), base, base * up, 0.18, pan, 8, 2);
        }
    }
}

// Night: crickets in pulse trains, a far owl and a quiet breeze.
void Night(TBuffer& b, const TRecipe& r, TRandom& rnd)
{
    const double seconds = r.Number("seconds");
    const int64_t n = int64_t(b.Frames());
    Noise(b, 0, n + Ms(200), 60, 400, 0.2, 0.2, 200, 200, 1.0 / seconds, 0.5, rnd);
    TRandom pick(uint32_t(r.Number("seed")));
    // Three crickets at 4200, 4700 and 5200 Hz sit left, centre and right, each chirping in trains
    // of four pulses 55 ms apart. They share `pick` with the owl, so changing how often one draws
    // shifts everything drawn later.
    for (int c = 0; c < 3; ++c) {
        const double pitch = 4200 + 500 * c;
        const double pan = -0.6 + 0.6 * c;
        for (double t = pick.Uniform(); t < seconds; t += 1.2 + pick.Uniform() * 1.5)
            for (int p = 0; p < 4; ++p)
                Chirp(b, Ms((t + p * 0.055) * 1000.0), Ms(30), pitch, pitch * 0.98, 0.06, pan, 3, 1);
    }
    // The first owl call comes at 5 s, so a loop of 5 s or less has none. Each call is two falling
    // hoots, the second starting 500 ms after the first.
    for (double t = 5.0; t < seconds; t += 9.0 + pick.Uniform() * 3.0) {
        Chirp(b, Ms(t * 1000.0), Ms(350), 410, 380, 0.12, 0.5, 40, 2);
        Chirp(b, Ms(t * 1000.0 + 500), Ms(600), 400, 360, 0.12, 0.5, 40, 2);
    }
}

// Ties a recipe name to its renderer. The shared signature lets BuildSounds call any of them
// alike, even those that ignore the generator.
struct TKind {
    const char* name;
    void (*fn)(TBuffer&, const TRecipe&, TRandom&);
    bool loop;
};

// The engine is marked as not looping because that depends on its mode, which BuildSounds checks
// itself. A new renderer becomes usable in sounds.txt once it has a row here.
const TKind kKinds[] = {
    {"click", Click, false},       {"pop", Pop, false},           {"thud", Thud, false},
    {"chime", ChimeRecipe, false}, {"sparkle", Sparkle, false},   {"coins", Coins, false},
    {"whoosh", Whoosh, false},     {"rustle", Rustle, false},     {"engine", Engine, false},
    {"animal", Animal, false},     {"building", Building, false}, {"birds", Birds, true},
    {"night", Night, true},
};

// FNV-1a of the file name: every sound has its own noise, the same on every machine.
uint32_t NameSeed(const std::string& name)
{
    uint32_t h = 2166136261u;
    // Reading bytes as unsigned keeps the hash the same where plain char is signed, and the 32-bit
    // multiplication wraps by definition.
    for (unsigned char c : name)
        h = (h ^ c) * 16777619u;
    return h;
}

// Gives the frames to allocate before rendering. An explicit "seconds" wins; otherwise an engine
// gets 1.3 s to start, 1.1 s to stop and 2 s (88200 frames) in its other modes. Zero suits
// one-shots, whose buffer grows as samples arrive, but not a loop, which needs a length to wrap
// around.
size_t LengthOf(const TRecipe& r)
{
    if (r.Has("seconds"))
        return size_t(r.Number("seconds") * kRate);
    if (r.Text("recipe") == "engine") {
        const std::string mode = r.Text("mode");
        return size_t((mode == "start" ? 1.3 : mode == "stop" ? 1.1 : 2.0) * kRate);
    }
    return 0;
}

// Takes each recipe line through lookup, rendering, levelling, fading and writing before the next
// one starts. An exception ends the step, leaving the files already written in place.
void BuildSounds(const BuildContext& ctx)
{
    const auto root = ctx.dataDir / "sound";
    for (const TRecipe& r : ReadRecipeLines(ctx.contentDir / "sound" / "sounds.txt")) {
        const std::string& recipe = r.Text("recipe");
        const TKind* kind = nullptr;
        for (const TKind& k : kKinds)
            if (recipe == k.name)
                kind = &k;
        if (!kind)
            throw std::runtime_error(r.where + ": unknown recipe " + recipe);
        const bool engineLoop = recipe == "engine" && r.Text("mode") != "start" && r.Text("mode") != "stop";
        const bool loop = kind->loop || engineLoop;
        TBuffer b(LengthOf(r), loop);
        TRandom rnd(NameSeed(r.Text("file")));
        kind->fn(b, r, rnd);
        b.Normalize(recipe == "birds" || recipe == "night" ? 0.5 : 0.7);
        // Fading comes after levelling and only for one-shots: on a loop it would cut an audible
        // dip at the seam.
        if (!loop)
            b.FadeEdges(1, 8);
        const auto path = root / r.Text("file");
        std::filesystem::create_directories(path.parent_path());
        // Only birds and night are written in stereo. Everything else is averaged to mono, where a
        // pan in a renderer changes a part's loudness instead of its position.
        platform::WriteAudioFile(path.string(), b.ToAudio(loop && !engineLoop), platform::TAudioFileFormat::Wav16);
    }
}

// Constructing this object during static initialization hands BuildSounds to the registrar, so
// nothing here calls the function directly.
const StepRegistrar reg("sounds", 60, BuildSounds);

} // namespace

} // namespace quorvane::content
