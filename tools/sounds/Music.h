// A tiny composer for the looping music tracks: chord progression, generated
// melody in phrases, bass line, arpeggio or pad, and simple drums.
#pragma once

#include "Synth.h"

#include <cstdint>
#include <vector>

namespace music {

struct Song {
    double bpm = 120.0;
    int bars = 16;                 // 4/4 bars; a multiple of 4
    int root = 60;                 // MIDI note of the key's tonic
    bool minor = false;
    std::vector<int> progressionA;  // scale degree (0..6) of each bar of an A phrase
    std::vector<int> progressionB;  // the same for a B phrase
    uint32_t seed = 1;
    synth::Wave lead = synth::Wave::Triangle;
    synth::Wave bass = synth::Wave::Sine;
    int drums = 1;                 // 0 none, 1 light, 2 busy
    bool arpeggio = true;          // arpeggiated chords, else a soft pad
    double swing = 0.0;            // delay of the off-beat eighths, fraction of an eighth
    double leadCutoff = 4000.0;    // low-pass on the melody (Hz)
};

// Length in samples of one pass of the song.
int loopSamples(const Song& song);

// Renders the song as one seamless loop of exactly loopSamples() samples.
synth::Buffer render(const Song& song);

}  // namespace music
