#pragma once
// Fetches map packs, their maps and pictures over HTTP into
// "xml/maps/downloads/", one transfer at a time from a queue, and registers every
// pack it receives in the list of downloaded packs. The HTTP client's callbacks
// only record what arrived; update(), once per game step, does all the file work.
//
// What a server sends is outside input: sizes are bounded per file and per batch,
// only 200 answers are stored (a 301 page names the next address), names are cut
// down to safe characters and kept inside the pack's folder, nothing is written
// through a symbolic link, pictures must be PNG of at most 4096 pixels a side, and
// every failure is counted, so a hopeless batch ends itself after more than ten. A
// failure that a retry would meet again (a client error status, a refused
// redirect, address or picture) drops its file; others are fetched again, after a
// wait that doubles with every failure of the batch (1 s, 2 s, 4 s ... at most
// 30 s). A cancelled batch removes the pack whose maps it was fetching (its list
// entry and the files it stored there) and the folders it made and left empty.
// The player is told of a file dropped, of the first failure of a file, and of a
// cancelled batch, in one line that starts with kFailedText.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CIwHTTP;
class MapPacks;

class MapDownloader {
public:
    struct Entry {
        std::string url;
        std::string folder;      // below "xml/maps/downloads/": "misc" or a pack's folder
        int32_t redirects = 0;   // 301 pages followed to reach this address
        uint64_t serial = 0;     // tells this entry from a later one of the same address
    };

    enum State { Idle = 0, Running = 1, Complete = 2, Failed = 3 };
    enum Kind { KindMap = 0, KindPack = 1, KindImage = 2, KindUnknown = 3 };

    static constexpr uint32_t kMaxFileBytes = 1u << 20;
    static constexpr uint32_t kMaxBatchBytes = 16u << 20;
    static constexpr int32_t kMaxMapsPerPack = 100;
    static constexpr int32_t kMaxRedirects = 5;
    static constexpr uint32_t kReadTimeoutMs = 30000;
    static constexpr size_t kMaxNameLength = 100;   // of a file or pack folder name
    static constexpr uint64_t kFirstRetryWaitMs = 1000;
    static constexpr uint64_t kLongestRetryWaitMs = 30000;
    static constexpr const char* kFailedText = "The map pack could not be downloaded: ";

    // downloadedPacks gives the list that received packs join (null: none yet);
    // tell shows the player a line about a failure (null: nobody is told).
    explicit MapDownloader(std::function<MapPacks*()> downloadedPacks = {},
                           std::function<void(const std::string&)> tell = {});
    ~MapDownloader();
    MapDownloader(const MapDownloader&) = delete;
    MapDownloader& operator=(const MapDownloader&) = delete;

    // Appends a download; a text that is not an address (no "." or no "/") is a
    // short pack code. False, with nothing queued, for a code with characters
    // other than letters, digits, "-" and "_".
    bool enqueue(std::string url, std::string folder, int32_t redirects = 0);
    // What the player typed, into the folder "misc".
    bool download(std::string text);
    // One step of the state machine.
    void update();

    static int32_t onHeaders(void* systemData, void* userData);
    static int32_t onData(void* systemData, void* userData);

    // Kind of a received file at a game path.
    int32_t classify(const std::string& path);
    // Makes a free folder for the pack file at path, queues its maps there and
    // returns the folder's name (empty when the file is not a pack).
    std::string readPack(const std::string& path);

    const std::deque<Entry>& queue() const { return queue_; }
    int32_t batchSize() const { return batchSize_; }
    int32_t errors() const { return errors_; }
    int32_t state() const { return state_; }
    const std::string& fileName() const { return fileName_; }

private:
    void cancelBatch();
    // One failed attempt at the head; a final one (the same request would fail the
    // same way) drops the head instead of fetching it again, another one makes the
    // head wait before it is fetched again.
    void failHead(bool final);
    // Tells the player that what follows kFailedText failed.
    void tell(const std::string& what) const;
    // Removes the files this batch stored in the pack folder it made, before the
    // folder itself goes.
    void removeStoredFiles(const std::string& folder);
    // At the end of a batch: its byte count and the folders it made are forgotten.
    void forgetBatchIfDone();
    // Makes a folder and remembers it, so a cancelled batch removes what it left empty.
    bool makeFolder(const std::string& gamePath);
    void makeDownloadFolders();
    void finishTransfer();
    void handleBody();
    void followRedirect(uint32_t received);
    void store(uint32_t received);
    bool writeTemporary(const std::string& tempPath, uint32_t received);
    uint32_t budget() const;

    std::function<MapPacks*()> downloadedPacks_;
    std::unique_ptr<CIwHTTP> client_;
    int32_t state_ = Idle;
    uint32_t capacity_ = 0;
    std::vector<char> buffer_;
    bool haveBuffer_ = false;
    std::deque<Entry> queue_;
    std::string fileName_;
    int32_t batchSize_ = 0;
    int32_t errors_ = 0;
    uint64_t batchBytes_ = 0;
    std::vector<std::string> madeFolders_;   // by this batch, oldest first
    std::vector<std::string> packFolders_;   // pack folders made by this batch
    std::vector<std::string> storedFiles_;   // game paths this batch stored in them
    std::function<void(const std::string&)> tell_;
    uint64_t nextSerial_ = 1;
    uint64_t toldSerial_ = 0;                // the entry whose failure was told
    uint64_t retryAt_ = 0;                   // platform clock: the head waits until then
};

namespace download {
// The file name part of an address: after its last "/" or "\", before a "?" after that.
std::string fileNameOf(const std::string& url);
// A name cut down to letters, digits, "-", "_" and "." (others become "_", at most
// MapDownloader::kMaxNameLength characters); empty when the result would be empty, "." or "..".
std::string safeName(const std::string& name);
// A short pack code: letters, digits, "-" and "_" only (the empty code too).
bool codeAllowed(const std::string& code);
// The short-link base address: "short_link_base" of the "links" settings.
std::string codeBase();
} // namespace download
