#pragma once
// Saving the player's files so that no progress is lost silently. A save that
// fails (the disk is full, the folder read-only, any other error) keeps the text
// it could not write and tries it again, in the order of each file's last save,
// at every later save and when the writer goes (at exit); the reporter is told once
// per run of failures, with the reason, and every failure is a debug line naming
// the file. Each XML save keeps what the stored file holds that the game does not
// know (XmlMerge.h).
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TiXmlDocument;

// Who tells the player that progress could not be saved (the game's banner).
class SaveReporter {
public:
    virtual ~SaveReporter() = default;
    // text: "Progress could not be saved: " and the reason.
    virtual void saveFailed(const std::string& text) = 0;
};

class PlayerFileWriter {
public:
    explicit PlayerFileWriter(SaveReporter* reporter = nullptr) : reporter_(reporter) {}
    // Tries what is still waiting once more; tells no one.
    ~PlayerFileWriter();
    PlayerFileWriter(const PlayerFileWriter&) = delete;
    PlayerFileWriter& operator=(const PlayerFileWriter&) = delete;

    void setReporter(SaveReporter* reporter) { reporter_ = reporter; }

    // Saves text as the file at gamePath, after the saves still waiting. True when
    // it is on the disk; false when it waits for the next save.
    bool save(const std::string& gamePath, const std::string& text);
    // Saves doc with what the stored file holds that the game does not know (XmlMerge.h).
    bool saveXml(const TiXmlDocument& doc, const std::string& gamePath);
    // Writes what is waiting; true when nothing waits any more.
    bool writePending();
    // Files whose newest content is not on the disk yet, oldest save first.
    std::vector<std::string> pendingFiles() const;

    // The reason a player reads for a system error number: "no space",
    // "read-only" or the system's own text.
    static std::string reasonText(int systemError);

private:
    bool writeQueue(bool tell);

    std::vector<std::pair<std::string, std::string>> pending_;   // path, text
    SaveReporter* reporter_;
    bool failing_ = false;   // the reporter was told and no save has worked since
};

// doc with the stored file's unknowns, saved through files, or saved atomically
// on its own without a writer (tools and tests).
bool savePlayerXml(PlayerFileWriter* files, const TiXmlDocument& doc, const std::string& gamePath);
// doc as it is (a document read from the file and changed), saved the same way.
bool savePlayerXmlAsIs(PlayerFileWriter* files, const TiXmlDocument& doc, const std::string& gamePath);
