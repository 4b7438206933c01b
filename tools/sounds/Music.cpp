/*
 * Composes and renders one looping song from a Song description. render first draws three four-bar
 * melody phrases from a generator seeded by the song: A, A with a tonic ending, and B. It then
 * lays the phrases out in an A, A', B, A' cycle, while Renderer adds chord, bass and drum tones
 * bar by bar into separate melody, backing and drum buffers. Renderer turns beats into seconds
 * with swing applied, so all parts share one grid. The buffers are then filtered and mixed, folded
 * to loopSamples length so notes ringing past the end sound at the start, and normalised.
 */
#include "Music.h"

#include <array>
#include <cmath>
#include <cstdlib>

namespace music {

using synth::Buffer;
using synth::Tone;
using synth::Wave;

namespace {

// Semitone offsets of each scale degree from the tonic; degreeToMidi indexes them with a step in
// 0..6.
constexpr std::array<int, 7> kMajor = {0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> kMinor = {0, 2, 3, 5, 7, 8, 10};

// Rhythms of one bar in eighth notes (each sums to 8).
const std::vector<std::vector<int>> kRhythms = {
    {2, 2, 2, 2}, {1, 1, 2, 2, 2}, {3, 1, 2, 2}, {2, 1, 1, 4},
    {4, 2, 2},    {1, 1, 1, 1, 2, 2}, {2, 2, 4}, {3, 3, 2},
};

// One melody note on the beat grid, before swing and tempo are applied.
struct Note {
    double beat;    // start in beats from the song's start
    double beats;   // length in beats
    int midi;
};

// MIDI note of a scale degree (any integer; 7 is the tonic an octave up).
int degreeToMidi(const Song& song, int degree)
{
    const auto& scale = song.minor ? kMinor : kMajor;
    // The octave is floored rather than truncated, so negative degrees fall into lower octaves.
    // For example, degree -1 gives octave -1 and step 6, which in major is root - 12 + 11, one
    // semitone under the tonic.
    const int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    const int step = degree - octave * 7;
    return song.root + octave * 12 + scale[static_cast<size_t>(step)];
}

// True when the degree is the root, third or fifth of the triad built on `chord`. The double
// modulo keeps rel in 0..6 for negative differences; for example, degree 9 over chord 0 gives rel
// 2.
bool isChordTone(int degree, int chord)
{
    const int rel = ((degree - chord) % 7 + 7) % 7;
    return rel == 0 || rel == 2 || rel == 4;
}

// Melody of one four-bar phrase. `ending` makes the last note land on the tonic.
std::vector<Note> makePhrase(const Song& song, const std::vector<int>& chords, double firstBeat,
                             synth::Noise& rng, bool ending)
{
    std::vector<Note> notes;
    // Every call consumes values from rng, so the order of makePhrase calls in render fixes which
    // melody each phrase gets.
    int degree = 7 + chords[0];  // start on the chord's root, an octave up
    for (size_t bar = 0; bar < chords.size(); ++bar) {
        const int chord = chords[bar];
        // Picks one of the eight rhythms per bar, so a bar holds 3 to 6 notes.
        const auto& rhythm = kRhythms[static_cast<size_t>(rng.below(static_cast<int>(kRhythms.size())))];
        int eighth = 0;
        for (size_t i = 0; i < rhythm.size(); ++i) {
            // Strong positions are eighths 0 and 4, beats one and three. A rhythm such as {3, 3,
            // 2} starts notes at eighths 0, 3 and 6, so only its first note is strong.
            const bool strong = eighth % 4 == 0;
            int step = rng.below(5) - 2;  // -2..2 scale steps
            // Half of the zero steps become a move by one step, downward once the line is above
            // degree 9, so the melody repeats notes less often.
            if (step == 0 && rng.below(2) == 0)
                step = degree > 9 ? -1 : 1;
            int next = degree + step;
            if (strong && !isChordTone(next, chord)) {
                // Pull strong beats onto the nearest chord tone.
                next += isChordTone(next + 1, chord) ? 1 : -1;
            }
            // Keeps the line roughly within degrees 4..13. This runs after the chord-tone pull and
            // can move a note that was just pulled onto the chord.
            if (next < 4)
                next += 2;
            if (next > 13)
                next -= 3;
            degree = next;
            const bool lastOfPhrase = bar + 1 == chords.size() && i + 1 == rhythm.size();
            if (lastOfPhrase && ending)
                degree = 7;
            // Each bar spans four beats and each eighth half a beat. For example, rhythm {2, 1, 1,
            // 4} in bar 0 gives notes at beats 0, 1, 1.5 and 2, lasting 1, 0.5, 0.5 and 2 beats.
            const double beat = firstBeat + static_cast<double>(bar) * 4.0 + eighth * 0.5;
            notes.push_back({beat, rhythm[i] * 0.5, degreeToMidi(song, degree)});
            eighth += rhythm[i];
        }
    }
    return notes;
}

// Holds the song and its tempo so every part converts beats to seconds the same way; it only adds
// into the buffers it is given.
struct Renderer {
    const Song& song;
    double secondsPerBeat;

    double at(double beat) const
    {
        // Swing delays every off-beat eighth.
        const double eighths = beat * 2.0;
        // The epsilons absorb rounding, so a beat such as 1.5 counts as exactly three eighths. Odd
        // eighth counts are the off-beats.
        const double whole = std::floor(eighths + 1e-9);
        double shift = 0.0;
        if (std::fabs(eighths - whole) < 1e-6 && static_cast<long>(whole) % 2 == 1)
            shift = song.swing * 0.5;
        return (beat + shift) * secondsPerBeat;
    }

    void lead(Buffer& out, const Note& n) const
    {
        const double f = synth::midiToHz(n.midi);
        // Shortened to 92% of its length so repeated notes stay separate.
        const double length = n.beats * secondsPerBeat * 0.92;
        Tone t;
        t.start = at(n.beat);
        t.length = length;
        t.freqStart = t.freqEnd = f;
        t.wave = song.lead;
        t.gain = 0.24;
        // The decay time grows with the note's length, so long notes fade more slowly than short
        // ones.
        t.env = {0.008, 0.35 + length * 0.5, 0.04};
        // Only notes of at least a dotted quarter get vibrato.
        if (n.beats >= 1.5) {
            t.vibratoRate = 5.5;
            t.vibratoDepth = 0.008;
        }
        synth::addTone(out, t);
    }

    void bassNote(Buffer& out, double beat, double beats, int midi) const
    {
        const double f = synth::midiToHz(midi);
        Tone t;
        t.start = at(beat);
        t.length = beats * secondsPerBeat * 0.9;
        t.freqStart = t.freqEnd = f;
        t.wave = song.bass;
        t.gain = 0.36;
        t.env = {0.005, 0.5, 0.03};
        synth::addTone(out, t);
    }

    // Fills one four-beat bar with the triad on `chord`, either as eight half-beat arpeggio notes
    // or as three sustained pad tones.
    void chordBar(Buffer& out, int bar, int chord) const
    {
        const double first = bar * 4.0;
        const std::array<int, 3> tones = {degreeToMidi(song, chord), degreeToMidi(song, chord + 2),
                                          degreeToMidi(song, chord + 4)};
        if (song.arpeggio) {
            static constexpr std::array<int, 8> kOrder = {0, 1, 2, 1, 0, 1, 2, 1};
            for (int i = 0; i < 8; ++i) {
                // The pattern climbs root, third, fifth, third. In the second half the root is
                // raised an octave, giving the bar an upward lift.
                const double f = synth::midiToHz(tones[static_cast<size_t>(kOrder[static_cast<size_t>(i)])] +
                                                 (i >= 4 && kOrder[static_cast<size_t>(i)] == 0 ? 12 : 0));
                Tone t;
                t.start = at(first + i * 0.5);
                t.length = secondsPerBeat * 0.5;
                t.freqStart = t.freqEnd = f;
                t.wave = Wave::Triangle;
                t.gain = 0.09;
                t.env = {0.004, 0.12, 0.03};
                synth::addTone(out, t);
            }
        } else {
            for (int midi : tones) {
                const double f = synth::midiToHz(midi);
                Tone t;
                t.start = at(first);
                t.length = 4.0 * secondsPerBeat;
                t.freqStart = t.freqEnd = f;
                t.wave = Wave::Triangle;
                t.gain = 0.07;
                // The slow attack and long release, together with the slow tremolo, make the three
                // tones swell and blend instead of striking.
                t.env = {0.25, 0.0, 0.6};
                t.tremoloRate = 0.7;
                t.tremoloDepth = 0.25;
                synth::addTone(out, t);
            }
        }
    }

    void kick(Buffer& out, double beat) const
    {
        Tone t;
        t.start = at(beat);
        t.length = 0.2;
        // The pitch falls from 125 Hz to 42 Hz in 0.2 s, which gives the kick its thump.
        t.freqStart = 125.0;
        t.freqEnd = 42.0;
        t.gain = 0.55;
        t.env = {0.001, 0.07, 0.03};
        synth::addTone(out, t);
    }

    void snare(Buffer& out, double beat, uint32_t seed) const
    {
        synth::NoiseBurst n;
        n.start = at(beat);
        n.length = 0.16;
        n.gain = 0.26;
        n.env = {0.001, 0.05, 0.04};
        n.highPass = 1100.0;
        n.seed = seed;
        synth::addNoise(out, n);
        // A short pitched body, started together with the noise, adds weight under the high-passed
        // hiss.
        Tone body;
        body.start = n.start;
        body.length = 0.08;
        body.freqStart = 210.0;
        body.freqEnd = 170.0;
        body.gain = 0.12;
        body.env = {0.001, 0.03, 0.02};
        synth::addTone(out, body);
    }

    void hat(Buffer& out, double beat, double gain, uint32_t seed) const
    {
        synth::NoiseBurst n;
        n.start = at(beat);
        n.length = 0.045;
        n.gain = gain;
        n.env = {0.0005, 0.012, 0.01};
        n.highPass = 6500.0;
        n.seed = seed;
        synth::addNoise(out, n);
    }
};

}  // namespace

int loopSamples(const Song& song)
{
    // The loop spans bars × 4 beats at 60 / bpm seconds each. For example, 16 bars at 120 bpm is
    // 32 s, or 1,411,200 samples.
    return synth::samplesFor(song.bars * 4.0 * 60.0 / song.bpm);
}

Buffer render(const Song& song)
{
    const Renderer r{song, 60.0 / song.bpm};
    synth::Noise rng(song.seed);
    // Each phrase covers four bars. A 12-bar song, for example, plays A, A', B.
    const int phrases = song.bars / 4;

    // Phrase plan: A, A' (ending on the tonic), B, A'; longer songs repeat it.
    const std::vector<Note> phraseA = makePhrase(song, song.progressionA, 0.0, rng, false);
    // phraseAEnd is drawn after phraseA from the same generator, so only its last bar is used, for
    // the tonic ending.
    const std::vector<Note> phraseAEnd = makePhrase(song, song.progressionA, 0.0, rng, true);
    const std::vector<Note> phraseB = makePhrase(song, song.progressionB, 0.0, rng, false);

    Buffer melody;
    Buffer backing;
    Buffer drums;
    for (int p = 0; p < phrases; ++p) {
        const int kind = p % 4;  // 0 A, 1 A', 2 B, 3 A'
        const bool isB = kind == 2;
        const std::vector<int>& chords = isB ? song.progressionB : song.progressionA;
        // Phrases are generated from beat 0 and moved here, sixteen beats per phrase.
        const double offset = p * 16.0;

        // A' keeps the first three bars of A and ends on the tonic.
        for (const Note& n : isB ? phraseB : phraseA) {
            // In A' phrases, notes of A from beat 12 on are skipped; the last bar comes from
            // phraseAEnd instead.
            if (kind != 0 && !isB && n.beat >= 12.0)
                continue;
            r.lead(melody, {n.beat + offset, n.beats, n.midi});
        }
        if (kind != 0 && !isB) {
            for (const Note& n : phraseAEnd) {
                if (n.beat >= 12.0)
                    r.lead(melody, {n.beat + offset, n.beats, n.midi});
            }
        }

        for (int b = 0; b < 4; ++b) {
            const int bar = p * 4 + b;
            // Progressions shorter than four entries repeat, and entries past the fourth are
            // unused.
            const int chord = chords[static_cast<size_t>(b) % chords.size()];
            r.chordBar(backing, bar, chord);
            // The bass plays two octaves below the chord root: root for a dotted quarter, root for
            // an eighth, the fifth on beat three, then on beat four the root an octave up in even
            // bars.
            const int rootNote = degreeToMidi(song, chord) - 24;
            const int fifth = degreeToMidi(song, chord + 4) - 24;
            const double first = bar * 4.0;
            r.bassNote(backing, first, 1.5, rootNote);
            r.bassNote(backing, first + 1.5, 0.5, rootNote);
            r.bassNote(backing, first + 2.0, 1.0, fifth);
            r.bassNote(backing, first + 3.0, 1.0, b % 2 == 0 ? rootNote + 12 : rootNote);

            if (song.drums > 0) {
                // The drum noise is seeded per bar, so bars differ from each other while the
                // output stays reproducible.
                const uint32_t seed = song.seed * 131u + static_cast<uint32_t>(bar);
                r.kick(drums, first);
                r.kick(drums, first + 2.0);
                if (song.drums > 1)
                    r.kick(drums, first + 2.5);
                r.snare(drums, first + 1.0, seed);
                r.snare(drums, first + 3.0, seed + 7);
                for (int e = 0; e < 8; ++e) {
                    // Busy drums hit the hat on every eighth; light drums hit it only on the
                    // beats. On-beat hats are louder.
                    if (song.drums > 1 || e % 2 == 0)
                        r.hat(drums, first + e * 0.5, e % 2 == 0 ? 0.12 : 0.07, seed * 3 + static_cast<uint32_t>(e));
                }
            }
        }
    }

    // Two passes give the melody a softer top; the backing loses only its fizz.
    synth::lowPass(melody, song.leadCutoff);
    synth::lowPass(melody, song.leadCutoff);
    // The backing gets one pass at a high cutoff, which removes only the top end.
    synth::lowPass(backing, 7000.0);
    Buffer mix;
    synth::mixInto(mix, melody, 0.0, 1.0);
    synth::mixInto(mix, backing, 0.0, 1.0);
    // Drums are mixed at 0.8 when present and muted otherwise.
    synth::mixInto(mix, drums, 0.0, song.drums > 0 ? 0.8 : 0.0);
    // Folds note tails that ring past the final bar back onto the start, so the loop joins without
    // a cut.
    synth::wrapTail(mix, loopSamples(song));
    // Normalising after the fold means the overlapping start is included when the peak is
    // measured.
    synth::normalise(mix, 0.75f);
    return mix;
}

}  // namespace music
