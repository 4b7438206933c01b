#pragma once
// The line every menu page shows along its bottom edge while a batch of pack
// files downloads: the share of the batch already fetched, or that every file
// left waits for its retry. The menu draws it over whatever page is up.
#include <cstddef>
#include <cstdint>
#include <string>

class MapDownloader;

// For queued of batchSize downloads left: "Downloading 75%"; "Waiting to retry"
// while every queued file waits for a retry; empty when nothing is queued or
// the batch is done (100 %).
std::string downloadProgressLine(size_t queued, int32_t batchSize, bool waiting = false);

// Draws the line for downloads in window pixels, on a veil along the bottom
// edge; draws nothing while the line is empty.
void drawDownloadLine(const MapDownloader& downloads);
