// Small additive synthesiser for the game's generated sounds: oscillators with
// pitch glides and envelopes, a noise source with its own generator, one-pole
// filters and a few buffer helpers. Everything is deterministic.
#pragma once

#include <cstdint>
#include <vector>

namespace synth {

constexpr int kRate = 44100;

using Buffer = std::vector<float>;

// Linear congruential noise, independent of any library generator.
class Noise {
public:
    explicit Noise(uint32_t seed) : state(seed) {}
    // Uniform value in [-1, 1).
    float next();
    // Uniform value in [0, 1).
    double unit();
    // Integer in [0, n).
    int below(int n);

private:
    uint32_t state;
};

enum class Wave { Sine, Triangle, Square, Saw, Pulse25 };

// Value of a wave at a phase given in cycles.
double waveAt(Wave wave, double phase);

// Amplitude shape of one note: linear attack, then exponential decay with time
// constant `decay` seconds (0 keeps full level), and a linear release over the
// note's last `release` seconds.
struct Envelope {
    double attack = 0.005;
    double decay = 0.0;
    double release = 0.01;
};

struct Tone {
    double start = 0.0;    // seconds
    double length = 0.1;   // seconds
    double freqStart = 440.0;
    double freqEnd = 440.0;  // exponential glide from start to end frequency
    Wave wave = Wave::Sine;
    double gain = 0.5;
    Envelope env;
    double vibratoRate = 0.0;   // Hz
    double vibratoDepth = 0.0;  // fraction of the frequency
    double tremoloRate = 0.0;   // Hz
    double tremoloDepth = 0.0;  // 0..1
};

// Adds a tone into the buffer, growing it when needed.
void addTone(Buffer& out, const Tone& tone);

struct NoiseBurst {
    double start = 0.0;
    double length = 0.1;
    double gain = 0.5;
    Envelope env;
    // One-pole low-pass cutoff moving from start to end (Hz); 0 means unfiltered.
    double cutoffStart = 0.0;
    double cutoffEnd = 0.0;
    // High-pass cutoff (Hz), 0 for none.
    double highPass = 0.0;
    uint32_t seed = 1;
};

void addNoise(Buffer& out, const NoiseBurst& burst);

// Envelope gain at time t (seconds) of a note of the given length.
double envelopeAt(const Envelope& env, double t, double length);

int samplesFor(double seconds);

// Mixes src into out starting at `offset` seconds, scaled by gain.
void mixInto(Buffer& out, const Buffer& src, double offset, double gain);

// Scales the buffer so its peak is `peak` (no-op for silence).
void normalise(Buffer& buf, float peak);

// Gentle saturation that keeps the signal inside [-1, 1].
void softClip(Buffer& buf);

// Folds everything past `length` seconds back onto the start, so the buffer
// loops without a seam, and cuts it to exactly that length.
void wrapTail(Buffer& buf, int lengthSamples);

// Short fades at both ends to avoid clicks.
void fadeEdges(Buffer& buf, double fadeIn, double fadeOut);

// One-pole low-pass filter over the whole buffer.
void lowPass(Buffer& buf, double cutoff);

double midiToHz(double note);

}  // namespace synth
