// The music titles: a small sequencer that turns each title of content/music/titles.txt into
// chords, bass, drums, an arpeggio and a melody, and writes it as OGG Vorbis.
#include "../BuildStep.h"
#include "Recipes.h"
#include "Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <future>
#include <stdexcept>

namespace quorvane::content {

namespace {

using namespace synth;

// One title in the units Compose works with. TitleOf fills it and refuses an empty progression or
// empty phrases, which Compose relies on when it takes a bar number modulo the progression's
// length.
struct TTitle {
    std::string file;
    int tempo = 100;
    // A MIDI note number; 60 is middle C.
    int root = 60;
    // Semitones above the root for the seven scale steps; this is the major scale, kept for any
    // mode but minor and dorian.
    std::array<int, 7> scale{0, 2, 4, 5, 7, 9, 11};
    // Scale degrees counted from 0, one per bar, repeated from the start when the title has more
    // bars.
    std::vector<int> progression;
    // One character per four bars: A to Z pick a phrase, any other leaves the melody out.
    std::string phrases;
    TVoice lead = TVoice::Pluck;
    bool hasArp = false;
    TVoice arp = TVoice::Marimba;
    std::string drums, bass;
    bool loop = true;
    uint32_t seed = 1;
};

TVoice VoiceByName(const std::string& name)
{
    static const std::pair<const char*, TVoice> voices[] = {{"pluck", TVoice::Pluck}, {"flute", TVoice::Flute},
                                                            {"bell", TVoice::Bell},   {"marimba", TVoice::Marimba},
                                                            {"organ", TVoice::Organ}, {"pad", TVoice::Pad}};
    for (const auto& [n, v] : voices)
        if (name == n)
            return v;
    throw std::runtime_error("unknown voice " + name);
}

TTitle TitleOf(const TRecipe& r)
{
    TTitle t;
    t.file = r.Text("file");
    t.tempo = int(r.Number("tempo"));
    const auto key = r.Words("key");
    if (key.size() != 2)
        throw std::runtime_error(t.file + ": key needs a root and a mode");
    t.root = std::stoi(key[0]);
    if (key[1] == "minor")
        t.scale = {0, 2, 3, 5, 7, 8, 10};
    else if (key[1] == "dorian")
        t.scale = {0, 2, 3, 5, 7, 9, 10};
    // The file counts chords from 1, the scale table from 0.
    for (const auto& w : r.Words("progression"))
        t.progression.push_back(std::stoi(w) - 1);
    // Blanks just group the letters: "AB AC" becomes ABAC.
    for (const auto& w : r.Words("phrases"))
        t.phrases += w;
    t.lead = VoiceByName(r.Text("lead"));
    t.hasArp = r.Text("arp") != "none";
    if (t.hasArp)
        t.arp = VoiceByName(r.Text("arp"));
    t.drums = r.Text("drums");
    t.bass = r.Text("bass");
    t.loop = r.Text("loop") == "yes";
    t.seed = uint32_t(r.Number("seed"));
    // A minute has 2646000 samples. Tempo 100 gives beats of 26460, while 110 would give 24054.5
    // and is refused, so Compose can divide without a remainder.
    if (t.progression.empty() || t.phrases.empty() || (44100 * 60) % t.tempo != 0)
        throw std::runtime_error(t.file + ": needs a progression, phrases and a tempo of whole-sample beats");
    return t;
}

// Degrees count scale steps from the key's root; 7 is the octave.
double MidiOf(const TTitle& t, int degree, int octave)
{
    // Rounds down for negative degrees too, where plain division would leave a negative index:
    // degree -1 gives octave -1 and step 6. Degree 9 in major on root 60 gives 60 + 12 + 4 = 76.
    const int o = degree >= 0 ? degree / 7 : (degree - 6) / 7;
    return t.root + 12 * (o + octave) + t.scale[size_t(degree - 7 * o)];
}

struct TMelodyNote {
    int onset, length; // in eighths within the phrase
    int step;          // scale steps from the previous note
};

// A phrase is a contour: rhythms and steps; the chords it meets decide its pitches.
std::vector<TMelodyNote> ComposePhrase(TRandom& rnd)
{
    // Each rhythm adds up to eight eighths, one bar. A phrase's last bar chooses between entries 4
    // and 5, so a rhythm inserted before them changes how phrases end.
    static const std::vector<std::vector<int>> rhythms = {{2, 2, 2, 2}, {3, 1, 2, 2}, {2, 1, 1, 4}, {1, 1, 2, 2, 2},
                                                          {4, 2, 2},    {2, 2, 4},    {3, 3, 2},    {2, 4, 2}};
    // Six of the eleven entries move by one step and the sum is 0, so a melody goes mostly
    // stepwise and has no drift up or down.
    static const int steps[] = {-2, -1, -1, 0, 1, 1, 2, 1, -1, 3, -3};
    std::vector<TMelodyNote> notes;
    for (int bar = 0; bar < 4; ++bar) {
        const auto& rhythm =
            bar == 3 ? rhythms[size_t(4 + rnd.Below(2))] : rhythms[size_t(rnd.Below(int(rhythms.size())))];
        int at = bar * 8;
        for (int len : rhythm) {
            notes.push_back({at, len, steps[rnd.Below(int(std::size(steps)))]});
            at += len;
        }
    }
    // The phrase breathes at its end: its last note is held and then rests.
    notes.back().length = std::max(2, notes.back().length - 1);
    return notes;
}

// The triad lies 0, 2 and 4 steps above the chord's root in every octave, so a chord tone is at
// most one step away and the search finds one. On a tie the lower wins, as it is tried first:
// degree 1 over chord 0 gives 0.
int NearestChordTone(int degree, int chord)
{
    int best = degree, dist = 99;
    for (int d = degree - 3; d <= degree + 3; ++d) {
        const int rel = ((d - chord) % 7 + 7) % 7;
        if ((rel == 0 || rel == 2 || rel == 4) && std::abs(d - degree) < dist) {
            best = d;
            dist = std::abs(d - degree);
        }
    }
    return best;
}

void RenderDrums(const TTitle& t, TBuffer& out, int64_t barStart, int64_t beat, int bar, TRandom& rnd)
{
    const int64_t eighth = beat / 2, sixteenth = beat / 4;
    if (t.drums == "soft") {
        Drum(out, TDrum::Kick, barStart, 0.40, 0.0, rnd);
        Drum(out, TDrum::Kick, barStart + 2 * beat, 0.32, 0.0, rnd);
        Drum(out, TDrum::Rim, barStart + beat, 0.10, 0.2, rnd);
        Drum(out, TDrum::Rim, barStart + 3 * beat, 0.10, 0.2, rnd);
        for (int e = 0; e < 8; ++e)
            Drum(out, TDrum::Shaker, barStart + e * eighth, e % 2 ? 0.05 : 0.08, -0.4, rnd);
    } else if (t.drums == "full") {
        Drum(out, TDrum::Kick, barStart, 0.50, 0.0, rnd);
        Drum(out, TDrum::Kick, barStart + 2 * beat, 0.45, 0.0, rnd);
        // Every second bar gets an extra kick half a beat after its third beat.
        if (bar % 2)
            Drum(out, TDrum::Kick, barStart + 2 * beat + eighth, 0.30, 0.0, rnd);
        Drum(out, TDrum::Snare, barStart + beat, 0.24, 0.1, rnd);
        Drum(out, TDrum::Snare, barStart + 3 * beat, 0.24, 0.1, rnd);
        for (int e = 0; e < 8; ++e)
            Drum(out, TDrum::Hat, barStart + e * eighth, e % 2 ? 0.05 : 0.08, -0.35, rnd);
    } else if (t.drums == "fast") {
        for (int b = 0; b < 4; ++b)
            Drum(out, TDrum::Kick, barStart + b * beat, b % 2 ? 0.36 : 0.48, 0.0, rnd);
        Drum(out, TDrum::Snare, barStart + beat, 0.22, 0.1, rnd);
        Drum(out, TDrum::Snare, barStart + 3 * beat, 0.22, 0.1, rnd);
        // The louder hats are 2, 6, 10 and 14, halfway between the kicks.
        for (int s = 0; s < 16; ++s)
            Drum(out, TDrum::Hat, barStart + s * sixteenth, s % 4 == 2 ? 0.08 : 0.04, -0.35, rnd);
    } else if (t.drums == "none") {
        if (bar % 2)
            Drum(out, TDrum::Shaker, barStart + 3 * beat, 0.04, -0.3, rnd);
    } else {
        throw std::runtime_error(t.file + ": unknown drums " + t.drums);
    }
}

void RenderBass(const TTitle& t, TBuffer& out, int64_t barStart, int64_t beat, int chord)
{
    const double root = MidiOf(t, chord, -2), fifth = MidiOf(t, chord + 4, -2);
    if (t.bass == "half") {
        Note(out, TVoice::Bass, barStart, beat * 2 - beat / 8, root, 0.36, 0.0);
        Note(out, TVoice::Bass, barStart + 2 * beat, beat - beat / 8, fifth, 0.30, 0.0);
        Note(out, TVoice::Bass, barStart + 3 * beat, beat - beat / 8, root, 0.30, 0.0);
    } else if (t.bass == "walk") {
        const double line[] = {root, root + 12, fifth, root + 12, root, fifth, MidiOf(t, chord + 2, -2), fifth};
        // Multiplying before halving keeps odd beats from drifting: at tempo 112 a beat has 23625
        // samples and the last eighth starts at 82687, not at 7 * 11812 = 82684.
        for (int e = 0; e < 8; ++e)
            Note(out, TVoice::Bass, barStart + e * beat / 2, beat / 2 - beat / 10, line[e], e % 2 ? 0.26 : 0.34, 0.0);
    } else if (t.bass == "whole") {
        Note(out, TVoice::Bass, barStart, beat * 4 - beat / 4, root, 0.32, 0.0);
    } else {
        throw std::runtime_error(t.file + ": unknown bass " + t.bass);
    }
}

TBuffer Compose(const TTitle& t)
{
    const int64_t beat = 44100 * 60 / t.tempo;
    const int bars = int(t.phrases.size()) * 4;
    const int64_t barLen = beat * 4;
    TBuffer mix(size_t(barLen * bars), t.loop);
    // The melody has its own buffer so that the echo is applied to it alone before it joins the
    // mix.
    TBuffer lead(mix.Frames(), t.loop);
    TRandom rnd(t.seed);

    // One phrase per letter, each from its own generator, so a letter sounds the same contour
    // wherever it returns and does not depend on the random numbers the drums use.
    std::array<std::vector<TMelodyNote>, 26> phraseBank;
    for (size_t i = 0; i < phraseBank.size(); ++i) {
        TRandom r(t.seed * 131 + uint32_t(i));
        phraseBank[i] = ComposePhrase(r);
    }

    for (int bar = 0; bar < bars; ++bar) {
        const int64_t at = barLen * bar;
        const int chord = t.progression[size_t(bar) % t.progression.size()];
        // Chords: a soft pad of the triad around middle C.
        for (int k : {0, 2, 4})
            Note(mix, TVoice::Pad, at, barLen - beat / 4, MidiOf(t, chord + k, -1), 0.085, k == 2 ? -0.2 : 0.2);
        RenderBass(t, mix, at, beat, chord);
        RenderDrums(t, mix, at, beat, bar, rnd);
        // The arpeggio waits for the second phrase, so a title with a single phrase has none.
        if (t.hasArp && bar >= 4) {
            static const int up[] = {0, 2, 4, 7, 4, 2, 0, 2};
            for (int e = 0; e < 8; ++e)
                Note(mix, t.arp, at + e * beat / 2, beat / 2, MidiOf(t, chord + up[e], 0), 0.09, 0.45);
        }
    }

    // The melody: each phrase's contour realized over the chords it meets.
    const double leadGain = t.lead == TVoice::Bell ? 0.20 : t.lead == TVoice::Organ ? 0.16 : 0.26;
    for (size_t p = 0; p < t.phrases.size(); ++p) {
        const char letter = t.phrases[p];
        if (letter < 'A' || letter > 'Z')
            continue;
        int degree = 7 + 2; // starts on the third above the root
        for (const TMelodyNote& n : phraseBank[size_t(letter - 'A')]) {
            const int bar = int(p) * 4 + n.onset / 8;
            const int chord = t.progression[size_t(bar) % t.progression.size()];
            // Keeps the line between the fifth above the root and two octaves above it. The snap
            // to a chord tone comes after and can move it one step further, to 3 or 15.
            degree = std::clamp(degree + n.step, 4, 14);
            if (n.onset % 4 == 0)
                degree = NearestChordTone(degree, chord);
            // Compares addresses, which works because n refers into the bank itself. The phrase's
            // last note becomes the chord's own root in the second octave: chord 4 gives degree
            // 11.
            if (&n == &phraseBank[size_t(letter - 'A')].back())
                degree = NearestChordTone(7 + chord % 7, chord);
            const int64_t start = barLen * int64_t(p) * 4 + n.onset * beat / 2;
            const double vel = leadGain * (n.onset % 8 == 0 ? 1.0 : 0.85);
            Note(lead, t.lead, start, n.length * beat / 2 - beat / 16, MidiOf(t, degree, 0), vel, 0.15);
        }
    }
    // Three quarters of a beat in milliseconds, 450 at tempo 100, so the echo falls in time with
    // the music.
    lead.Echo(60000.0 / t.tempo * 0.75, 0.3, 3, 0.8);
    mix.Mix(lead, 1.0);

    if (!t.loop) {
        // Closing: the tonic held with a bell on top, then the whole fades out.
        const int64_t end = barLen * bars;
        for (int k : {0, 2, 4, 7})
            Note(mix, TVoice::Pad, end, barLen * 2, MidiOf(t, k, -1), 0.09, k == 2 ? -0.2 : 0.2);
        Note(mix, TVoice::Bass, end, barLen * 2, MidiOf(t, 0, -2), 0.34, 0.0);
        Note(mix, TVoice::Bell, end, barLen, MidiOf(t, 7, 0), 0.22, 0.1);
        mix.FadeEdges(5, 2500);
    }
    mix.Normalize(0.85);
    return mix;
}

void BuildMusic(const BuildContext& ctx)
{
    const auto dir = ctx.dataDir / "music";
    std::filesystem::create_directories(dir);
    std::vector<TTitle> titles;
    // All titles are read before the first job starts, so a bad block stops the step before any
    // music is written.
    for (const TRecipe& r : ReadRecipes(ctx.contentDir / "music" / "titles.txt"))
        titles.push_back(TitleOf(r));
    // The titles are independent, so they are composed and encoded side by side.
    std::vector<std::future<void>> jobs;
    // The jobs hold references to dir and to the elements of titles, so titles must not change
    // from here on. If get throws, the remaining futures still wait for their jobs when they are
    // destroyed, before titles and dir go.
    for (const TTitle& t : titles)
        jobs.push_back(std::async(std::launch::async, [&dir, &t] {
            platform::WriteAudioFile((dir / t.file).string(), Compose(t).ToAudio(true),
                                     platform::TAudioFileFormat::OggVorbis, 0.4);
        }));
    for (auto& job : jobs)
        job.get();
}

const StepRegistrar reg("music", 60, BuildMusic);

} // namespace

} // namespace quorvane::content
