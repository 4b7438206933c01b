// Recipes for the game's sound effects.
#pragma once

#include "Synth.h"

#include <string>

namespace effects {

// The voice of one creature kind: the timbre of its jump chirps and cheer.
struct Voice {
    double pitch = 520.0;      // Hz at the start of a chirp
    synth::Wave wave = synth::Wave::Triangle;
    double glide = 1.9;        // end pitch / start pitch of a chirp
    double length = 0.13;      // seconds of one chirp
    double vibratoRate = 0.0;  // Hz
    double vibratoDepth = 0.0;
    double breath = 0.0;       // amount of airy noise
    double growl = 0.0;        // depth of a fast tremolo
    double brightness = 0.15;  // level of the octave overtone
    double lowPass = 0.0;      // Hz, 0 for none
};

// Voice of a kind family by its file prefix ("quorble", "quorbella", "fatquorble",
// "invertedquorble", "evilquorble", "ghostquorble").
Voice voiceFor(const std::string& family);

// Jump sound for a crowd of 1, 2 or 4 creatures jumping together.
synth::Buffer jump(const Voice& voice, int crowd, uint32_t seed);

// Cheer when a creature of the kind reaches the goal.
synth::Buffer cheer(const Voice& voice, uint32_t seed);

synth::Buffer pop();
synth::Buffer explosion();
synth::Buffer fireWhoosh();
synth::Buffer rocket();
synth::Buffer switchClick();
synth::Buffer lockClunk();
synth::Buffer portalWarble();
synth::Buffer spawnerBubbles();
synth::Buffer trampolineBoing();
synth::Buffer trophySparkle();
synth::Buffer collectableDing();
synth::Buffer powerupRise();
synth::Buffer levelComplete();
synth::Buffer levelLost();
synth::Buffer buttonBlip();

}  // namespace effects
