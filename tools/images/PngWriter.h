// Writes a cairo image surface as an 8-bit RGBA PNG with straight alpha,
// favouring speed over the smallest file.
#pragma once

#include <cairo.h>

#include <string>

namespace images {

// Returns an empty string on success, else what went wrong.
std::string writePng(cairo_surface_t* surface, const std::string& path);

}  // namespace images
