// Encodes mono 44.1 kHz sample buffers as Ogg Vorbis files (libvorbis).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace synth {

// Encodes samples (range -1..1) at the given VBR quality (-0.1..1.0) into an
// Ogg Vorbis stream. The stream serial number is fixed by the caller so the
// output is reproducible. Returns an empty vector when the encoder refuses.
std::vector<unsigned char> encodeVorbis(const std::vector<float>& samples, float quality,
                                        int serial);

// Writes bytes to a temporary file beside `path` and renames it into place.
bool writeFileAtomically(const std::string& path, const std::vector<unsigned char>& bytes);

}  // namespace synth
