#pragma once
// The map-download page: the downloaded packs (listed by the map-pack page's
// builder) and a button that asks for a web address or a short pack code and
// hands it to the map-pack downloader. Also the "Downloading" line that every
// menu page shows while a batch runs.
#include <cstdint>
#include <string>

class Menu;

namespace DownloadPage {
// Appends the add button to the page's navigable buttons (after the preselection,
// so it is the last one reached with the keys).
void addButton(Menu& menu);
// The add button's action: asks for one line of text and queues it.
void promptForMapPack();
// The progress line for queued of batchSize downloads left: "Downloading 75%";
// empty when nothing is queued or the batch is done (100 %).
std::string progressLine(size_t queued, int32_t batchSize);
}
