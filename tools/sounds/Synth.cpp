/*
 * Implements the synthesis primitives: a seeded noise generator, oscillator shapes, an envelope,
 * and functions that add tones and noise bursts into a buffer, plus whole-buffer mixing, scaling,
 * filtering and loop folding. addTone, addNoise and mixInto convert times to sample counts, grow
 * the buffer with zeros as needed, and add into it, so overlapping sounds sum. Randomness comes
 * only from Noise's own state, so the output depends only on the arguments.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace synth {

namespace {
constexpr double kTwoPi = 6.283185307179586;

// Only grows the buffer, padding it with silence; it never shrinks it.
void ensureSize(Buffer& out, size_t size)
{
    if (out.size() < size)
        out.resize(size, 0.0f);
}
}  // namespace

float Noise::next()
{
    return static_cast<float>(unit() * 2.0 - 1.0);
}

double Noise::unit()
{
    state = state * 1664525u + 1013904223u;
    // Keeps the top 24 bits of the state and scales them into [0, 1).
    return (state >> 8) / 16777216.0;
}

int Noise::below(int n)
{
    // For n <= 0, returns 0 without advancing the state.
    return n <= 0 ? 0 : static_cast<int>(unit() * n) % n;
}

double waveAt(Wave wave, double phase)
{
    // Wraps any phase, including negative ones, into [0, 1).
    const double p = phase - std::floor(phase);
    switch (wave) {
    case Wave::Sine:
        return std::sin(kTwoPi * p);
    case Wave::Triangle:
        // Rises from -1 at phase 0 to 1 at phase 0.5, then falls back; at p = 0.25 it is 0.
        return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
    case Wave::Square:
        return p < 0.5 ? 1.0 : -1.0;
    case Wave::Pulse25:
        return p < 0.25 ? 1.0 : -1.0;
    case Wave::Saw:
        return 2.0 * p - 1.0;
    }
    return 0.0;
}

int samplesFor(double seconds)
{
    // Rounds to the nearest sample and clamps negatives to zero; for example, 0.1 s is 4410
    // samples.
    return std::max(0, static_cast<int>(std::lround(seconds * kRate)));
}

double envelopeAt(const Envelope& env, double t, double length)
{
    if (t < 0.0 || t >= length)
        return 0.0;
    double g = 1.0;
    // The attack, decay and release factors multiply, and the decay counts from the note's start.
    // For a kick ({0.001, 0.07, 0.03}, length 0.2) at t = 0.1, this gives exp(-0.1 / 0.07) ≈ 0.24.
    if (env.attack > 0.0 && t < env.attack)
        g *= t / env.attack;
    if (env.decay > 0.0)
        g *= std::exp(-t / env.decay);
    const double left = length - t;
    if (env.release > 0.0 && left < env.release)
        g *= left / env.release;
    return g;
}

void addTone(Buffer& out, const Tone& tone)
{
    const int first = samplesFor(tone.start);
    const int count = samplesFor(tone.length);
    if (count <= 0)
        return;
    ensureSize(out, static_cast<size_t>(first + count));
    // The pitch glides exponentially. For example, 125 → 42 Hz is about 72.5 Hz halfway, at 125 ·
    // (42 / 125)^0.5.
    const double ratio = tone.freqEnd / tone.freqStart;
    const bool glides = ratio != 1.0;
    double phase = 0.0;
    // Phase accumulates per sample instead of being computed from time, so glides and vibrato stay
    // continuous.
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double frac = t / tone.length;
        double freq = glides ? tone.freqStart * std::pow(ratio, frac) : tone.freqStart;
        if (tone.vibratoDepth > 0.0)
            freq *= 1.0 + tone.vibratoDepth * std::sin(kTwoPi * tone.vibratoRate * t);
        double v = waveAt(tone.wave, phase);
        // Blend the harsher waves towards a sine as the pitch rises, so high
        // chirps do not turn brittle.
        if (tone.wave != Wave::Sine && freq > 1500.0) {
            // The blend starts at 1500 Hz and is pure sine from 4500 Hz; at 3000 Hz it is half and
            // half.
            const double mix = std::min(1.0, (freq - 1500.0) / 3000.0);
            v = v * (1.0 - mix) + std::sin(kTwoPi * phase) * mix;
        }
        double g = tone.gain * envelopeAt(tone.env, t, tone.length);
        if (tone.tremoloDepth > 0.0)
            g *= 1.0 - tone.tremoloDepth * 0.5 * (1.0 + std::sin(kTwoPi * tone.tremoloRate * t));
        out[static_cast<size_t>(first + i)] += static_cast<float>(v * g);
        phase += freq / kRate;
        if (phase >= 1.0)
            phase -= std::floor(phase);
    }
}

void addNoise(Buffer& out, const NoiseBurst& burst)
{
    const int first = samplesFor(burst.start);
    const int count = samplesFor(burst.length);
    if (count <= 0)
        return;
    ensureSize(out, static_cast<size_t>(first + count));
    // Each burst gets a new generator seeded from burst.seed, so equal bursts produce identical
    // samples.
    Noise noise(burst.seed);
    double low = 0.0;
    double highState = 0.0;
    double prevIn = 0.0;
    const double hpCoef = burst.highPass > 0.0 ? std::exp(-kTwoPi * burst.highPass / kRate) : 0.0;
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        double v = noise.next();
        if (burst.cutoffStart > 0.0) {
            const double cut = burst.cutoffEnd > 0.0
                ? burst.cutoffStart * std::pow(burst.cutoffEnd / burst.cutoffStart, t / burst.length)
                : burst.cutoffStart;
            // The coefficient is recomputed per sample because the cutoff may sweep during the
            // burst.
            const double a = 1.0 - std::exp(-kTwoPi * cut / kRate);
            low += a * (v - low);
            v = low;
        }
        if (burst.highPass > 0.0) {
            // One-pole high-pass in difference form, applied after the low-pass.
            highState = hpCoef * (highState + v - prevIn);
            prevIn = v;
            v = highState;
        }
        out[static_cast<size_t>(first + i)] +=
            static_cast<float>(v * burst.gain * envelopeAt(burst.env, t, burst.length));
    }
}

void mixInto(Buffer& out, const Buffer& src, double offset, double gain)
{
    const int first = samplesFor(offset);
    ensureSize(out, static_cast<size_t>(first) + src.size());
    for (size_t i = 0; i < src.size(); ++i)
        out[first + i] += static_cast<float>(src[i] * gain);
}

void normalise(Buffer& buf, float peak)
{
    float maxAbs = 0.0f;
    for (float v : buf)
        maxAbs = std::max(maxAbs, std::fabs(v));
    // Silence is left unchanged, which also avoids dividing by zero.
    if (maxAbs <= 0.0f)
        return;
    const float k = peak / maxAbs;
    for (float& v : buf)
        v *= k;
}

void softClip(Buffer& buf)
{
    for (float& v : buf)
        v = static_cast<float>(std::tanh(v));
}

void wrapTail(Buffer& buf, int lengthSamples)
{
    if (lengthSamples <= 0)
        return;
    // Shorter buffers are padded to the loop length first. Each later sample is added at i mod
    // length, so tails longer than one loop wrap more than once.
    if (buf.size() < static_cast<size_t>(lengthSamples))
        buf.resize(static_cast<size_t>(lengthSamples), 0.0f);
    for (size_t i = static_cast<size_t>(lengthSamples); i < buf.size(); ++i)
        buf[i % static_cast<size_t>(lengthSamples)] += buf[i];
    buf.resize(static_cast<size_t>(lengthSamples));
}

void fadeEdges(Buffer& buf, double fadeIn, double fadeOut)
{
    const size_t in = std::min(buf.size(), static_cast<size_t>(samplesFor(fadeIn)));
    for (size_t i = 0; i < in; ++i)
        buf[i] *= static_cast<float>(i) / static_cast<float>(in);
    const size_t out = std::min(buf.size(), static_cast<size_t>(samplesFor(fadeOut)));
    for (size_t i = 0; i < out; ++i)
        buf[buf.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

void lowPass(Buffer& buf, double cutoff)
{
    const double a = 1.0 - std::exp(-kTwoPi * cutoff / kRate);
    // The filter starts from zero, so the first samples ramp up from silence.
    double state = 0.0;
    for (float& v : buf) {
        state += a * (v - state);
        v = static_cast<float>(state);
    }
}

double midiToHz(double note)
{
    // Note 69 is 440 Hz, and each semitone multiplies by 2^(1/12); note 60 is about 261.63 Hz.
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

}  // namespace synth
