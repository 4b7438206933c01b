/*
 * Builds the game's sound effects as synth buffers. Each public function layers Tones and
 * NoiseBursts into a fresh Buffer through synth::addTone and synth::addNoise, then finishEffect
 * optionally low-passes, fades the edges and normalises to a target peak. Creature sounds start
 * from a Voice chosen by voiceFor, which addChirp turns into one chirp with optional octave,
 * tremolo and breath layers; jump and cheer stack several chirps. Most effects use fixed noise
 * seeds, while jump and cheer derive theirs from the caller's seed.
 */
#include "Effects.h"

#include <array>

namespace effects {

using synth::Buffer;
using synth::Envelope;
using synth::NoiseBurst;
using synth::Tone;
using synth::Wave;

namespace {

// Sets only the fields every effect uses; vibrato and tremolo keep whatever a default-built Tone
// holds until the caller sets them.
Tone tone(double start, double length, double f0, double f1, Wave wave, double gain,
          Envelope env)
{
    Tone t;
    t.start = start;
    t.length = length;
    t.freqStart = f0;
    t.freqEnd = f1;
    t.wave = wave;
    t.gain = gain;
    t.env = env;
    return t;
}

// Filter fields such as cutoffStart, cutoffEnd and highPass keep their defaults; callers set them
// on the returned burst.
NoiseBurst noise(double start, double length, double gain, Envelope env, uint32_t seed)
{
    NoiseBurst n;
    n.start = start;
    n.length = length;
    n.gain = gain;
    n.env = env;
    n.seed = seed;
    return n;
}

// A struck bell: a fundamental and two inharmonic partials that die away faster.
void addBell(Buffer& out, double start, double freq, double length, double gain)
{
    // The partials sit at 2.76 and 5.4 times the fundamental with shorter lengths and decays, so
    // the tone goes purer as it rings; for 1320 Hz they fall at 3643.2 and 7128 Hz.
    synth::addTone(out, tone(start, length, freq, freq, Wave::Sine, gain,
                             {0.002, length * 0.35, 0.02}));
    synth::addTone(out, tone(start, length * 0.6, freq * 2.76, freq * 2.76, Wave::Sine,
                             gain * 0.3, {0.001, length * 0.15, 0.02}));
    synth::addTone(out, tone(start, length * 0.4, freq * 5.4, freq * 5.4, Wave::Sine,
                             gain * 0.12, {0.001, length * 0.08, 0.02}));
}

// One chirp of a voice, starting at `start` with its pitch scaled by `shift`.
void addChirp(Buffer& out, const Voice& v, double start, double shift, double gain,
              uint32_t seed)
{
    // The pitch slides from pitch*shift to pitch*shift*glide; a quorbella at shift 1.13 goes from
    // 858.8 Hz up to about 1502.9 Hz, while glide below 1, as in invertedquorble, slides down.
    Tone t = tone(start, v.length, v.pitch * shift, v.pitch * shift * v.glide, v.wave, gain,
                  {0.004, v.length * 0.7, 0.03});
    t.vibratoRate = v.vibratoRate;
    t.vibratoDepth = v.vibratoDepth;
    // Growl becomes a fixed 38 Hz amplitude wobble; among the families in voiceFor only
    // evilquorble sets it.
    if (v.growl > 0.0) {
        t.tremoloRate = 38.0;
        t.tremoloDepth = v.growl;
    }
    synth::addTone(out, t);
    if (v.brightness > 0.0) {
        // The overtone copies t, vibrato and tremolo included, then doubles both frequencies and
        // halves the decay relative to the main layer's 0.7 of the length.
        Tone over = t;
        over.wave = Wave::Sine;
        over.freqStart *= 2.0;
        over.freqEnd *= 2.0;
        over.gain = gain * v.brightness;
        over.env.decay = v.length * 0.35;
        synth::addTone(out, over);
    }
    if (v.breath > 0.0) {
        // Breath adds noise under the chirp, band-limited between 700 Hz and 2500 Hz; its seed is
        // the one passed in, so each chirp of a crowd gets its own noise.
        NoiseBurst n = noise(start, v.length, gain * v.breath, {0.03, v.length * 0.6, 0.04}, seed);
        n.cutoffStart = 2500.0;
        n.highPass = 700.0;
        synth::addNoise(out, n);
    }
}

// Filtering and edge fades run before normalise, so the final peak is measured on the sound as it
// will play; lowPass of zero or less skips the filter.
void finishEffect(Buffer& buf, float peak, double lowPass = 0.0)
{
    if (lowPass > 0.0)
        synth::lowPass(buf, lowPass);
    synth::fadeEdges(buf, 0.0015, 0.01);
    synth::normalise(buf, peak);
}

}  // namespace

// Each branch overrides only the fields it lists; an unknown family returns the Voice exactly as
// default-built. fatquorble and evilquorble set brightness to zero explicitly so they never get
// the octave layer.
Voice voiceFor(const std::string& family)
{
    Voice v;
    if (family == "quorbella") {
        v.pitch = 760.0;
        v.wave = Wave::Sine;
        v.glide = 1.75;
        v.length = 0.12;
        v.vibratoRate = 11.0;
        v.vibratoDepth = 0.02;
        v.brightness = 0.25;
    } else if (family == "fatquorble") {
        v.pitch = 190.0;
        v.wave = Wave::Square;
        v.glide = 1.6;
        v.length = 0.2;
        v.brightness = 0.0;
        v.lowPass = 1400.0;
    } else if (family == "invertedquorble") {
        v.pitch = 840.0;
        v.wave = Wave::Sine;
        v.glide = 0.5;
        v.length = 0.15;
        v.vibratoRate = 7.0;
        v.vibratoDepth = 0.04;
        v.brightness = 0.2;
    } else if (family == "evilquorble") {
        v.pitch = 250.0;
        v.wave = Wave::Saw;
        v.glide = 1.45;
        v.length = 0.16;
        v.growl = 0.6;
        v.brightness = 0.0;
        v.lowPass = 2200.0;
    } else if (family == "ghostquorble") {
        v.pitch = 560.0;
        v.wave = Wave::Sine;
        v.glide = 1.35;
        v.length = 0.3;
        v.vibratoRate = 6.0;
        v.vibratoDepth = 0.05;
        v.breath = 0.35;
        v.brightness = 0.1;
    }
    return v;
}

Buffer jump(const Voice& voice, int crowd, uint32_t seed)
{
    // Start offsets (seconds) and pitch shifts of the creatures in the crowd.
    static constexpr std::array<double, 4> kOffsets = {0.0, 0.028, 0.047, 0.071};
    static constexpr std::array<double, 4> kShifts = {1.0, 1.13, 0.9, 1.21};
    synth::Noise jitter(seed);
    Buffer buf;
    // The crowd is clamped to the four slots of kOffsets and kShifts, so 0 plays one chirp and 7
    // plays four.
    const int n = crowd < 1 ? 1 : (crowd > 4 ? 4 : crowd);
    for (int i = 0; i < n; ++i) {
        // Each creature's pitch varies around its fixed shift by three percent of jitter.next(),
        // so repeated calls with different seeds do not sound identical.
        const double shift = kShifts[i] * (1.0 + 0.03 * jitter.next());
        // The first creature always starts at time zero; the others get up to 0.006 times
        // jitter.unit() of extra delay.
        const double start = kOffsets[i] + (i == 0 ? 0.0 : 0.006 * jitter.unit());
        // seed * 7 + i gives each chirp its own breath seed; the uint32_t product wraps on
        // overflow.
        addChirp(buf, voice, start, shift, 0.6, seed * 7 + static_cast<uint32_t>(i));
    }
    // Bigger crowds are normalised louder: 0.6 for one creature, 0.7 for two, 0.8 for three or
    // four.
    finishEffect(buf, n == 1 ? 0.6f : (n == 2 ? 0.7f : 0.8f), voice.lowPass);
    return buf;
}

Buffer cheer(const Voice& voice, uint32_t seed)
{
    Buffer buf;
    static constexpr std::array<double, 4> kSteps = {1.0, 1.26, 1.5, 2.0};
    // Low voices are lifted by 1.5 so the arpeggio stays bright; fatquorble's 190 Hz becomes a 285
    // Hz base, giving notes of 285, 359.1, 427.5 and 570 Hz.
    const double base = voice.pitch * (voice.pitch < 300.0 ? 1.5 : 1.0);
    for (size_t i = 0; i < kSteps.size(); ++i) {
        const bool last = i + 1 == kSteps.size();
        // Notes start 70 ms apart; the last is held 0.42 s and bends up six percent, the others
        // last 0.11 s.
        Tone t = tone(0.07 * static_cast<double>(i), last ? 0.42 : 0.11, base * kSteps[i],
                      base * kSteps[i] * (last ? 1.06 : 1.0), voice.wave, 0.5,
                      {0.005, last ? 0.25 : 0.08, 0.05});
        if (last) {
            t.vibratoRate = 9.0;
            t.vibratoDepth = 0.025;
        }
        if (voice.growl > 0.0) {
            t.tremoloRate = 38.0;
            // Growling voices get half their chirp tremolo depth on the arpeggio notes.
            t.tremoloDepth = voice.growl * 0.5;
        }
        synth::addTone(buf, t);
    }
    // The little crowd's "yay": two quick upward chirps under the arpeggio.
    addChirp(buf, voice, 0.2, 1.5, 0.35, seed);
    addChirp(buf, voice, 0.26, 1.8, 0.3, seed + 1);
    // A faint high-passed noise burst above 5000 Hz adds sparkle over the chirps.
    NoiseBurst sparkle = noise(0.2, 0.4, 0.08, {0.02, 0.12, 0.1}, seed + 2);
    sparkle.highPass = 5000.0;
    synth::addNoise(buf, sparkle);
    // The low-pass is opened to 1.5 times the voice's cutoff, so fatquorble's 1400 Hz becomes 2100
    // Hz; voices without one stay unfiltered.
    finishEffect(buf, 0.75f, voice.lowPass > 0.0 ? voice.lowPass * 1.5 : 0.0);
    return buf;
}

Buffer pop()
{
    Buffer buf;
    // A fast sine drop from 1000 Hz to 140 Hz in 120 ms carries the pop; the click and puff add
    // its attack and air.
    synth::addTone(buf, tone(0.0, 0.12, 1000.0, 140.0, Wave::Sine, 0.9, {0.001, 0.04, 0.02}));
    NoiseBurst click = noise(0.0, 0.014, 0.6, {0.0005, 0.004, 0.004}, 5);
    click.highPass = 1500.0;
    synth::addNoise(buf, click);
    NoiseBurst puff = noise(0.01, 0.18, 0.25, {0.005, 0.05, 0.05}, 6);
    puff.cutoffStart = 1200.0;
    synth::addNoise(buf, puff);
    finishEffect(buf, 0.8f);
    return buf;
}

Buffer explosion()
{
    Buffer buf;
    NoiseBurst body = noise(0.0, 1.3, 1.0, {0.003, 0.35, 0.2}, 11);
    // The body's cutoff closes from 4000 Hz to 250 Hz over 1.3 s, so the blast darkens as it
    // fades.
    body.cutoffStart = 4000.0;
    body.cutoffEnd = 250.0;
    synth::addNoise(buf, body);
    synth::addTone(buf, tone(0.0, 0.6, 95.0, 32.0, Wave::Sine, 1.0, {0.002, 0.16, 0.1}));
    synth::Noise when(12);
    // Nine short high-passed crackles land at times spread by when.unit() after 0.05 s, each with
    // its own seed from 20 upwards.
    for (int i = 0; i < 9; ++i) {
        NoiseBurst crackle = noise(0.05 + 0.5 * when.unit(), 0.03, 0.3 * when.unit() + 0.1,
                                   {0.001, 0.008, 0.01}, 20 + static_cast<uint32_t>(i));
        crackle.highPass = 2000.0;
        synth::addNoise(buf, crackle);
    }
    // Normalising to 1.4 first fixes the level fed into softClip however loudly the layers summed;
    // finishEffect then rescales to 0.85.
    synth::normalise(buf, 1.4f);
    synth::softClip(buf);
    finishEffect(buf, 0.85f);
    return buf;
}

Buffer fireWhoosh()
{
    Buffer buf;
    // Ignition: a soft thump the moment the flame bursts out, then the roar.
    NoiseBurst ignition = noise(0.0, 0.12, 0.8, {0.003, 0.04, 0.03}, 30);
    ignition.cutoffStart = 900.0;
    synth::addNoise(buf, ignition);
    synth::addTone(buf, tone(0.0, 0.12, 110.0, 60.0, Wave::Sine, 0.5, {0.002, 0.04, 0.03}));
    NoiseBurst whoosh = noise(0.0, 0.85, 0.9, {0.15, 0.5, 0.25}, 31);
    // Unlike the explosion, the whoosh's cutoff opens from 500 Hz to 3200 Hz, so it brightens as
    // the flame grows.
    whoosh.cutoffStart = 500.0;
    whoosh.cutoffEnd = 3200.0;
    whoosh.highPass = 120.0;
    synth::addNoise(buf, whoosh);
    synth::Noise when(32);
    for (int i = 0; i < 12; ++i) {
        NoiseBurst crackle = noise(0.1 + 0.6 * when.unit(), 0.02, 0.25 * when.unit() + 0.05,
                                   {0.001, 0.006, 0.008}, 40 + static_cast<uint32_t>(i));
        crackle.highPass = 2500.0;
        synth::addNoise(buf, crackle);
    }
    finishEffect(buf, 0.7f);
    return buf;
}

Buffer rocket()
{
    Buffer buf;
    NoiseBurst thrust = noise(0.0, 1.1, 0.8, {0.05, 0.0, 0.3}, 51);
    thrust.cutoffStart = 900.0;
    thrust.cutoffEnd = 2600.0;
    synth::addNoise(buf, thrust);
    // The saw rises from 110 Hz to 620 Hz over the same 1.1 s and envelope as the thrust noise,
    // and the 3000 Hz low-pass in finishEffect softens both.
    synth::addTone(buf, tone(0.0, 1.1, 110.0, 620.0, Wave::Saw, 0.35, {0.08, 0.0, 0.3}));
    finishEffect(buf, 0.7f, 3000.0);
    return buf;
}

Buffer switchClick()
{
    Buffer buf;
    for (int i = 0; i < 2; ++i) {
        const double at = 0.045 * i;
        NoiseBurst click = noise(at, 0.008, 0.8, {0.0003, 0.002, 0.003}, 61 + static_cast<uint32_t>(i));
        click.highPass = 2000.0;
        synth::addNoise(buf, click);
        // Each of the two clicks, 45 ms apart, gets a short falling square tone; the second is
        // pitched lower, 1500 to 1300 Hz against 1900 to 1700 Hz.
        synth::addTone(buf, tone(at, 0.03, i == 0 ? 1900.0 : 1500.0, i == 0 ? 1700.0 : 1300.0,
                                 Wave::Square, 0.25, {0.0005, 0.008, 0.01}));
    }
    // A faint 160 Hz sine under both clicks gives them body.
    synth::addTone(buf, tone(0.0, 0.11, 160.0, 160.0, Wave::Sine, 0.05, {0.001, 0.03, 0.02}));
    finishEffect(buf, 0.6f);
    return buf;
}

Buffer lockClunk()
{
    Buffer buf;
    synth::addTone(buf, tone(0.0, 0.14, 190.0, 110.0, Wave::Sine, 0.8, {0.001, 0.04, 0.03}));
    NoiseBurst click = noise(0.0, 0.02, 0.6, {0.0005, 0.006, 0.01}, 71);
    click.cutoffStart = 3500.0;
    synth::addNoise(buf, click);
    // Two bells 80 ms after the thud ring out the lock; the higher one is shorter and quieter.
    addBell(buf, 0.08, 1320.0, 0.45, 0.35);
    addBell(buf, 0.08, 1985.0, 0.35, 0.18);
    finishEffect(buf, 0.7f);
    return buf;
}

Buffer portalWarble()
{
    Buffer buf;
    Tone a = tone(0.0, 0.5, 300.0, 1200.0, Wave::Sine, 0.6, {0.02, 0.0, 0.15});
    a.vibratoRate = 18.0;
    a.vibratoDepth = 0.06;
    synth::addTone(buf, a);
    // The second layer is a fifth above the first throughout, 450 against 300 Hz rising to 1800
    // against 1200 Hz, with a deep 24 Hz tremolo.
    Tone b = tone(0.0, 0.5, 450.0, 1800.0, Wave::Triangle, 0.2, {0.04, 0.0, 0.15});
    b.tremoloRate = 24.0;
    b.tremoloDepth = 0.8;
    synth::addTone(buf, b);
    finishEffect(buf, 0.6f);
    return buf;
}

Buffer spawnerBubbles()
{
    Buffer buf;
    synth::Noise pick(81);
    for (int i = 0; i < 7; ++i) {
        // Each bubble is 380 Hz plus 520 times pick.unit() plus 40 Hz per step; a unit of 0.5 on
        // the third bubble gives 720 Hz, sliding up to 1368 Hz.
        const double f = 380.0 + 520.0 * pick.unit() + 40.0 * i;
        synth::addTone(buf, tone(0.055 * i, 0.07, f, f * 1.9, Wave::Sine, 0.7,
                                 {0.002, 0.03, 0.02}));
    }
    finishEffect(buf, 0.7f);
    return buf;
}

Buffer trampolineBoing()
{
    Buffer buf;
    Tone t = tone(0.0, 0.4, 140.0, 430.0, Wave::Sine, 0.9, {0.003, 0.18, 0.06});
    t.vibratoRate = 14.0;
    t.vibratoDepth = 0.08;
    synth::addTone(buf, t);
    // The overtone copies the boing, vibrato included, an octave up on a triangle wave with a
    // shorter decay.
    Tone over = t;
    over.wave = Wave::Triangle;
    over.freqStart *= 2.0;
    over.freqEnd *= 2.0;
    over.gain = 0.2;
    over.env.decay = 0.08;
    synth::addTone(buf, over);
    finishEffect(buf, 0.7f);
    return buf;
}

Buffer trophySparkle()
{
    Buffer buf;
    static constexpr std::array<double, 5> kNotes = {76, 80, 83, 88, 92};  // E6 G#6 B6 E7 G#7
    for (size_t i = 0; i < kNotes.size(); ++i)
        addBell(buf, 0.075 * static_cast<double>(i), synth::midiToHz(kNotes[i]), 0.7, 0.45);
    NoiseBurst shimmer = noise(0.05, 0.7, 0.06, {0.05, 0.25, 0.2}, 91);
    shimmer.highPass = 6000.0;
    synth::addNoise(buf, shimmer);
    finishEffect(buf, 0.7f);
    return buf;
}

Buffer collectableDing()
{
    Buffer buf;
    addBell(buf, 0.0, synth::midiToHz(83), 0.16, 0.5);   // B5
    addBell(buf, 0.075, synth::midiToHz(88), 0.4, 0.6);  // E6
    finishEffect(buf, 0.65f);
    return buf;
}

Buffer powerupRise()
{
    Buffer buf;
    static constexpr std::array<double, 8> kNotes = {72, 76, 79, 84, 88, 91, 96, 100};
    for (size_t i = 0; i < kNotes.size(); ++i) {
        // Eight notes start 45 ms apart but last 90 ms each, so neighbours overlap, and each bends
        // up three percent.
        const double f = synth::midiToHz(kNotes[i]);
        synth::addTone(buf, tone(0.045 * static_cast<double>(i), 0.09, f, f * 1.03,
                                 Wave::Triangle, 0.5, {0.003, 0.05, 0.02}));
    }
    finishEffect(buf, 0.65f);
    return buf;
}

Buffer levelComplete()
{
    Buffer buf;
    // Da-da-da daaa: three quick notes and a held major chord.
    struct Note { double at, length, midi; };
    static constexpr std::array<Note, 6> kLead = {{
        {0.0, 0.12, 72}, {0.14, 0.12, 76}, {0.28, 0.12, 79}, {0.42, 0.2, 84},
        {0.66, 0.14, 79}, {0.82, 0.9, 84},
    }};
    for (const Note& n : kLead) {
        const double f = synth::midiToHz(n.midi);
        Tone t = tone(n.at, n.length, f, f, Wave::Pulse25, 0.35, {0.006, n.length * 0.8, 0.05});
        // Only the final 0.9 s note is longer than 0.5 s, so only it gets vibrato.
        if (n.length > 0.5) {
            t.vibratoRate = 6.0;
            t.vibratoDepth = 0.012;
        }
        synth::addTone(buf, t);
    }
    // The held chord starts with the last lead note at 0.82 s, under a falling 110 Hz to 70 Hz
    // thump.
    for (double midi : {60.0, 64.0, 67.0, 72.0}) {
        const double f = synth::midiToHz(midi);
        synth::addTone(buf, tone(0.82, 0.95, f, f, Wave::Triangle, 0.18, {0.02, 0.6, 0.2}));
    }
    synth::addTone(buf, tone(0.82, 0.5, 110.0, 70.0, Wave::Sine, 0.6, {0.002, 0.15, 0.1}));
    for (double at : {0.0, 0.28, 0.42, 0.82}) {
        // Each snare's seed comes from its start time, so the one at 0.0 uses 101 and the others
        // differ.
        NoiseBurst snare = noise(at, 0.12, 0.18, {0.001, 0.04, 0.03}, 101 + static_cast<uint32_t>(at * 100));
        snare.highPass = 1200.0;
        synth::addNoise(buf, snare);
    }
    finishEffect(buf, 0.8f, 6000.0);
    return buf;
}

Buffer levelLost()
{
    Buffer buf;
    // Wah, wah, wah, waaah: a sad slide down.
    struct Note { double at, length, midi; };
    static constexpr std::array<Note, 4> kNotes = {{
        {0.0, 0.35, 67}, {0.4, 0.35, 66}, {0.8, 0.35, 65}, {1.2, 1.0, 64},
    }};
    for (const Note& n : kNotes) {
        // Every note is dropped an octave, so MIDI 67 plays as 55.
        const double f = synth::midiToHz(n.midi - 12);
        // Only the final 1.0 s note is longer than 0.5 s; it sags six percent and gets vibrato.
        const bool last = n.length > 0.5;
        Tone t = tone(n.at, n.length, f, last ? f * 0.94 : f, Wave::Saw, 0.45,
                      {0.04, last ? 0.6 : 0.3, 0.08});
        if (last) {
            t.vibratoRate = 5.0;
            t.vibratoDepth = 0.02;
        }
        synth::addTone(buf, t);
        // Each note gets a sine an octave below at a fixed 0.3 gain, and the 1400 Hz low-pass in
        // finishEffect keeps the saw dull.
        Tone sub = t;
        sub.wave = Wave::Sine;
        sub.freqStart *= 0.5;
        sub.freqEnd *= 0.5;
        sub.gain = 0.3;
        synth::addTone(buf, sub);
    }
    finishEffect(buf, 0.75f, 1400.0);
    return buf;
}

Buffer buttonBlip()
{
    Buffer buf;
    // A 45 ms square chirp with a sine an octave above; the 5000 Hz low-pass takes the edge off
    // the square.
    synth::addTone(buf, tone(0.0, 0.045, 1250.0, 1400.0, Wave::Square, 0.4, {0.001, 0.015, 0.01}));
    synth::addTone(buf, tone(0.0, 0.03, 2500.0, 2800.0, Wave::Sine, 0.2, {0.001, 0.01, 0.01}));
    finishEffect(buf, 0.5f, 5000.0);
    return buf;
}

}  // namespace effects
