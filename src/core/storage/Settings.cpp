/*
 * Holds the player's options: readFile fills them with defaults and then with whatever the config
 * file holds, and the destructor writes them back through save. Every setter, and load for all
 * five options, ends in notify, which calls each listener registered with listen. The listeners
 * live in one shared Listeners block that Settings owns and each Subscription sees only through a
 * weak pointer, so either side may be destroyed first. readFile runs before any notification, so
 * listeners only ever see the file's values, never the defaults.
 */
#include "core/storage/Settings.h"

#include <tinyxml.h>

#include <string>
#include <utility>
#include <vector>

#include "core/storage/PersistenceStore.h"
#include "core/storage/PlayerFile.h"
#include "core/storage/PlayerFileWriter.h"
#include "core/storage/XmlAttributes.h"
#include "core/storage/XmlDocument.h"
#include "platform/s3eDebug.h"
#include "platform/s3eDevice.h"
#include "platform/s3eFile.h"

namespace {

// Decides only the default input method in readFile: these four OS ids get 0, and every other id
// gets 4.
bool isDesktop(int32_t osId) {
    return osId == 3 || osId == 5 || osId == 13 || osId == 25;
}

} // namespace

// nextId starts at 1 and only grows, so no two listeners of one Settings share an id, and a
// default-constructed Subscription's id 0 matches no entry.
struct Settings::Subscription::Listeners {
    int nextId = 1;
    std::vector<std::pair<int, Listener>> entries;
};

Settings::Subscription::~Subscription() {
    end();
}

// Emptying other means its destructor erases nothing, so the listener stays registered under this
// object alone.
Settings::Subscription::Subscription(Subscription&& other) noexcept
    : listeners_(std::move(other.listeners_)), id_(other.id_) {
    other.listeners_.reset();
}

// This object's own listener is removed before it takes over other's; the self check keeps a
// self-move from removing the listener it would keep.
Settings::Subscription& Settings::Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        end();
        listeners_ = std::move(other.listeners_);
        id_ = other.id_;
        other.listeners_.reset();
    }
    return *this;
}

// lock fails once Settings and its block are gone, so nothing is erased; otherwise the entry with
// this id is removed, and ids are unique, so at most one goes.
void Settings::Subscription::end() {
    if (const std::shared_ptr<Listeners> listeners = listeners_.lock())
        std::erase_if(listeners->entries, [this](const auto& entry) { return entry.first == id_; });
    listeners_.reset();
}

// The block must exist before load(), since load notifies; at this point no listener can have
// subscribed yet, so these first notifications reach no one.
Settings::Settings(PlayerFileWriter* files)
    : files_(files), listeners_(std::make_shared<Subscription::Listeners>()) {
    load();
}

// Destroying Settings also drops the block, after which every live Subscription's end() finds
// nothing to lock.
Settings::~Settings() {
    save();
}

// For example, the first two calls get ids 1 and 2; ending the first leaves only id 2 in entries.
Settings::Subscription Settings::listen(Listener listener) {
    const int id = listeners_->nextId++;
    listeners_->entries.emplace_back(id, std::move(listener));
    return Subscription(listeners_, id);
}

// Because entries is copied, a listener added during the loop is not told this option, and one
// ended during it is still told this time.
void Settings::notify(Option option) const {
    // A copy: a listener may end its own or another's subscription.
    const std::vector<std::pair<int, Listener>> entries = listeners_->entries;
    for (const auto& entry : entries)
        entry.second(option);
}

// Each setter stores the value before notifying, so a listener that reads the getters sees the new
// value.
void Settings::setMusicMuted(bool muted) {
    bgm_muted_ = muted;
    notify(Option::MusicMuted);
}

void Settings::setEffectsMuted(bool muted) {
    sfx_muted_ = muted;
    notify(Option::EffectsMuted);
}

void Settings::setVibrationEnabled(bool enabled) {
    vibration_enabled_ = enabled;
    notify(Option::Vibration);
}

void Settings::setMusicVolume(int32_t volume) {
    bgm_volume_ = volume;
    notify(Option::MusicVolume);
}

void Settings::setInputMethod(int32_t method) {
    input_method_ = method;
    notify(Option::InputMethod);
}

void Settings::load() {
    readFile();
    for (Option option : {Option::MusicMuted, Option::EffectsMuted, Option::Vibration, Option::MusicVolume,
                          Option::InputMethod})
        notify(option);
}

// Defaults come first so that a missing file, element or attribute leaves that option at its
// default. For example, a file holding only <Sound bgm_volume="40"/> gives volume 40, with every
// other option at its default.
void Settings::readFile() {
    bgm_muted_ = false;
    sfx_muted_ = false;
    vibration_enabled_ = true;
    bgm_volume_ = 100;
    input_method_ = isDesktop(s3eDeviceGetInt(S3E_DEVICE_OS)) ? 0 : 4;

    settlePlayerFiles(files_);
    TiXmlDocument document;
    if (!loadPlayerXmlDocument(document, kFileName)) {
        reportUnreadablePlayerFile(kFileName, unreadableXmlLine().c_str());
        return;
    }
    const TiXmlElement* root = document.FirstChildElement("QuorbleConfig");
    if (!root) {
        keepDamagedCopy(kFileName);   // the defaults will be saved over it
        return;
    }
    if (const TiXmlElement* general = root->FirstChildElement("General")) {
        const Attributes at(*general);
        // Taken as read, with no range check: "7" stays 7, and text with no leading digit such as
        // "x" becomes 0 instead of keeping the default.
        input_method_ = at.a("input_method", input_method_);
        // "0" reads as false and any other number as true; "yes" has no digit, reads as 0, and so
        // gives false.
        vibration_enabled_ = at.flag("vibration_enabled", vibration_enabled_);
    }
    if (const TiXmlElement* sound = root->FirstChildElement("Sound")) {
        const Attributes at(*sound);
        sfx_muted_ = at.flag("sfx_muted", sfx_muted_);
        bgm_muted_ = at.flag("bgm_muted", bgm_muted_);
        bgm_volume_ = at.a("bgm_volume", bgm_volume_);
    }
}

// A fresh document is built on each save, with the same element and attribute names that readFile
// looks for; booleans are written as 1 or 0, which flag reads back unchanged.
void Settings::save() const {
    TiXmlDocument document;
    document.LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
    auto* root = new TiXmlElement("QuorbleConfig");
    document.LinkEndChild(root);
    auto* general = new TiXmlElement("General");
    general->SetAttribute("input_method", input_method_);
    general->SetAttribute("vibration_enabled", vibration_enabled_ ? 1 : 0);
    root->LinkEndChild(general);
    auto* sound = new TiXmlElement("Sound");
    sound->SetAttribute("sfx_muted", sfx_muted_ ? 1 : 0);
    sound->SetAttribute("bgm_muted", bgm_muted_ ? 1 : 0);
    sound->SetAttribute("bgm_volume", bgm_volume_);
    root->LinkEndChild(sound);
    savePlayerXml(files_, document, kFileName);
}
