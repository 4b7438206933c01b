#pragma once
// Saving the player's files so that no progress is lost silently and no frame
// waits for the disk. A save hands its text to the writer's own thread, which
// writes the files one after the other, in the order of each file's last save,
// each synced before and after its rename (AtomicFile.h). A save that fails (the
// disk is full, the folder read-only, any other error) keeps the text it could
// not write and tries it again, in the same order, at every later save and when
// the writer goes (at exit); a failure of the whole disk holds back every later
// file too, so that no later save is on the disk ahead of an earlier one. The
// reporter is told on the game's thread (tellResults, flush) once per run of
// failures, with the reason, and every failure is a debug line naming the file.
// Each XML save keeps what the stored file holds that the game does not know
// (XmlMerge.h).
//
// Everything but the writing itself happens on the thread that owns the writer:
// a reader of a player file that may have been saved calls flush first, so it
// reads the newest save and not the one before it.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TiXmlDocument;

// What the player is told when there is no home folder to save in: at start,
// and instead of the reason when a save fails.
inline constexpr const char* kNoUserFolderText = "Progress cannot be saved: no home folder";

// Who tells the player that progress could not be saved (the game's banner).
class SaveReporter {
public:
    virtual ~SaveReporter() = default;
    // text: "Progress could not be saved: " and the reason, or kNoUserFolderText.
    virtual void saveFailed(const std::string& text) = 0;
};

class PlayerFileWriter {
public:
    explicit PlayerFileWriter(SaveReporter* reporter = nullptr);
    // Writes what is still waiting once more, tells no one, and ends the thread:
    // every save asked for before is on the disk, or failed, when it returns.
    ~PlayerFileWriter();
    PlayerFileWriter(const PlayerFileWriter&) = delete;
    PlayerFileWriter& operator=(const PlayerFileWriter&) = delete;

    void setReporter(SaveReporter* reporter) { reporter_ = reporter; }

    // Saves text as the file at gamePath, after the saves still waiting; returns
    // at once.
    void save(const std::string& gamePath, std::string text);
    // Saves doc with what the stored file holds that the game does not know
    // (XmlMerge.h; wholeList: the element name the game writes whole).
    void saveXml(const TiXmlDocument& doc, const std::string& gamePath, const char* wholeList = nullptr);
    // Waits until the thread has tried every save asked for (written, or failed
    // and waiting for the next save), then tellResults.
    void flush();
    // Tells the reporter of a run of failures the thread has found since the last
    // call; never waits for the disk. The game calls it at every step.
    void tellResults();
    // Files whose newest content is not on the disk yet, oldest save first.
    std::vector<std::string> pendingFiles() const;

    // The reason a player reads for a system error number: "no space",
    // "read-only" or the system's own text.
    static std::string reasonText(int systemError);

private:
    struct Waiting {
        std::string path;
        std::string text;
        uint64_t id;   // tells a newer save of the same file from the one being written
    };

    void run();
    // One pass over the queue (mutex_ held, released while a file is written);
    // true when nothing failed, else firstError is why the first file failed.
    bool writeQueue(std::unique_lock<std::mutex>& lock, int& firstError);

    SaveReporter* reporter_;             // used on the owner's thread only
    mutable std::mutex mutex_;           // guards everything below but thread_
    std::condition_variable wake_;       // a save was asked for, or the writer goes
    std::condition_variable idle_;       // a pass has ended
    std::vector<Waiting> pending_;       // oldest save first
    uint64_t nextId_ = 0;
    bool asked_ = false;                 // a save came since the last pass began
    bool writing_ = false;               // a pass runs
    bool stopping_ = false;
    bool failing_ = false;               // a failure was found and no pass has worked since
    std::string toTell_;                 // a new run of failures, for tellResults
    std::thread thread_;                 // last: started when the rest is ready
};

// doc with the stored file's unknowns, saved through files, or saved atomically
// on its own without a writer (tools and tests).
void savePlayerXml(PlayerFileWriter* files, const TiXmlDocument& doc, const std::string& gamePath,
                   const char* wholeList = nullptr);
// doc as it is (a document read from the file and changed), saved the same way.
void savePlayerXmlAsIs(PlayerFileWriter* files, const TiXmlDocument& doc, const std::string& gamePath);
// Waits for files (when there is one) before its owner reads a player file: see flush.
void settlePlayerFiles(PlayerFileWriter* files);
