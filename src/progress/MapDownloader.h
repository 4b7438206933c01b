#pragma once
// Fetches map packs, their maps and pictures over HTTP into
// "xml/maps/downloads/", one transfer at a time from a queue, and registers every
// pack it receives in the list of downloaded packs. The HTTP client's callbacks
// only record what arrived; update(), once per game step, does all the file work.
//
// Each text the player hands over starts a batch: its file, and for a pack the
// maps and pictures the pack lists (an address a 301 page names stays in the
// batch of the page). A batch ends when it has nothing left to fetch, or is
// cancelled: after more than ten failures, or when it runs longer than
// kMaxBatchMs. A cancelled batch removes the pack it brought (its list entry and
// the files it stored there) and the folders it made and left empty.
//
// What a server sends is outside input: sizes are bounded per file and per batch,
// only 200 answers are stored (a 301 page names the next address), names are cut
// down to safe characters and kept inside the pack's folder, nothing is written
// through a symbolic link, pictures must be PNG of at most 4096 pixels a side.
// A failure that a retry would meet again (a client error status other than 408
// and 429, a body over the size limit, a body that is not XML, a refused
// redirect, address or picture) drops its file at once; others are fetched again,
// after a wait that doubles with every failure of the batch (1 s, 2 s, 4 s ... at
// most 30 s). A file that waits lets any other file that does not wait go first,
// so a failing address never holds up what was typed after it.
//
// A pack's folder holds a marker file (kUnfinishedFile) until its batch ends, so a
// batch stopped by quitting leaves no half pack: the next start removes such a
// pack as a cancel would (removeUnfinishedPacks).
//
// The player is told of a file dropped, of the first failure of a file, of a
// refused pack code and of a cancelled batch, in one line that starts with
// kFailedText.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CIwHTTP;
class MapPacks;
class TiXmlDocument;
class TiXmlElement;

class MapDownloader {
public:
    struct Entry {
        std::string url;
        std::string folder;      // below "xml/maps/downloads/": "misc" or a pack's folder
        int32_t redirects = 0;   // 301 pages followed to reach this address
        uint64_t serial = 0;     // tells this entry from a later one of the same address
        uint64_t batch = 0;      // the serial of the batch's first entry
        uint64_t retryAt = 0;    // platform clock: after a failure, not fetched before then
        bool told = false;       // its first failure was told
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
    static constexpr uint64_t kMaxBatchMs = 10 * 60 * 1000;   // from the batch's first request
    static constexpr int32_t kMaxBatchErrors = 10;             // one more cancels the batch
    static constexpr const char* kUnfinishedFile = "unfinished";
    static constexpr const char* kFailedText = "The map pack could not be downloaded: ";

    // downloadedPacks gives the list that received packs join (null: none yet);
    // tell shows the player a line about a failure (null: nobody is told).
    explicit MapDownloader(std::function<MapPacks*()> downloadedPacks = {},
                           std::function<void(const std::string&)> tell = {});
    ~MapDownloader();
    MapDownloader(const MapDownloader&) = delete;
    MapDownloader& operator=(const MapDownloader&) = delete;

    // Appends a download to batch (0: a new batch); a text that is not an address
    // (no "." or no "/") is a short pack code. False, with nothing queued, for a
    // code with characters other than letters, digits, "-" and "_".
    bool enqueue(std::string url, std::string folder, int32_t redirects = 0, uint64_t batch = 0);
    // What the player typed, into the folder "misc", as a batch of its own; a
    // refused pack code is told.
    bool download(std::string text);
    // Removes every downloaded pack whose batch never ended (the game quit during
    // it), as a cancel would: its list entry, its files and its folder. Called once
    // at start, before any download.
    void removeUnfinishedPacks();
    // One step of the state machine.
    void update();

    static int32_t onHeaders(void* systemData, void* userData);
    static int32_t onData(void* systemData, void* userData);

    // Kind of a received file at a game path.
    int32_t classify(const std::string& path);
    // Makes a free folder for the pack file at path, queues its maps there and
    // returns the folder's name (empty when the file is not a pack).
    std::string readPack(const std::string& path);

    // True while nothing is fetched because every queued file waits for its retry.
    bool waiting() const;

    const std::deque<Entry>& queue() const { return queue_; }
    int32_t batchSize() const { return batchSize_; }
    // Failures counted since the last cancelled batch.
    int32_t errors() const { return errors_; }
    int32_t state() const { return state_; }
    const std::string& fileName() const { return fileName_; }

private:
    // What one batch made and counted.
    struct Batch {
        uint64_t id = 0;
        int32_t errors = 0;
        uint64_t deadline = 0;                   // platform clock; 0 until its first request
        uint64_t bytes = 0;
        std::string lastFailed;                  // the address of its latest failure
        std::vector<std::string> madeFolders;    // oldest first
        std::vector<std::string> packFolders;    // pack folders it made
        std::vector<std::string> storedFiles;    // game paths it stored in them
    };

    Batch* batchOf(uint64_t id);
    Batch& headBatch();
    // Ends a batch before its time: its queued files, its transfer, the pack it
    // brought and the folders it left empty go; the player is told why.
    void cancelBatch(uint64_t id, const std::string& why);
    // One failed attempt at the head; a final one (the same request would fail the
    // same way) drops the head instead of fetching it again, another one makes the
    // head wait before it is fetched again.
    void failHead(bool final);
    // A failure of the head's batch that is no attempt of its own.
    void countFailure();
    // Tells the player that what follows kFailedText failed.
    void tell(const std::string& what) const;
    // Removes the files a batch stored in a pack folder it made, before the folder
    // itself goes.
    void removeStoredFiles(const Batch& batch, const std::string& folder);
    // At the end of a batch (none of its files queued): its pack folders lose their
    // unfinished mark and the batch is forgotten.
    void forgetBatchIfDone(uint64_t id);
    // Makes a folder and remembers it, so a cancelled batch removes what it left empty.
    bool makeFolder(const std::string& gamePath);
    void makeDownloadFolders();
    // Brings the first file that does not wait to the head; false when all wait.
    bool pickHead();
    void finishTransfer();
    void handleBody();
    void followRedirect(uint32_t received);
    void store(uint32_t received);
    bool writeTemporary(const std::string& tempPath, uint32_t received);
    uint32_t budget() const;
    // The kind of an XML document; KindUnknown when it is neither a map nor a pack.
    static int32_t kindOf(const TiXmlDocument& doc);
    // Makes the pack's folder and queues its maps (see readPack(path)).
    std::string readPack(const TiXmlElement& pack);

    std::function<MapPacks*()> downloadedPacks_;
    std::unique_ptr<CIwHTTP> client_;
    int32_t state_ = Idle;
    bool refused_ = false;                   // the running transfer failed for good
    uint32_t capacity_ = 0;
    std::vector<char> buffer_;
    bool haveBuffer_ = false;
    std::deque<Entry> queue_;
    std::vector<Batch> batches_;             // oldest first
    std::string fileName_;
    int32_t batchSize_ = 0;
    int32_t errors_ = 0;
    std::function<void(const std::string&)> tell_;
    uint64_t nextSerial_ = 1;
};

namespace download {
// Where downloads are stored, below the user root, and where a file waits while it arrives.
inline const std::string kRoot = "xml/maps/downloads/";
inline const std::string kTemp = kRoot + "temp/";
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
