/*
 * Loads the player's options from the config file over defaults, so any missing element or
 * attribute keeps its default, and writes every field back as a new document.
 */
#include "core/Settings.h"

#include <tinyxml.h>

#include <string>

#include "core/PersistenceStore.h"
#include "core/PlayerFile.h"
#include "core/PlayerFileWriter.h"
#include "core/XmlAttributes.h"
#include "core/XmlDocument.h"
#include "platform/s3eDebug.h"
#include "platform/s3eDevice.h"
#include "platform/s3eFile.h"

namespace {

bool isDesktop(int32_t osId) {
    return osId == 3 || osId == 5 || osId == 13 || osId == 25;
}

} // namespace

Settings::Settings(PlayerFileWriter* files) : files_(files) {
    load();
}

Settings::~Settings() {
    save();
}

void Settings::setInputMethod(int32_t method) {
    input_method = method;
}

void Settings::load() {
    bgm_muted = false;
    sfx_muted = false;
    vibration_enabled = true;
    bgm_volume = 100;
    // Desktop systems default to the keyboard method 0, all others to the game pad method 4.
    input_method = isDesktop(s3eDeviceGetInt(S3E_DEVICE_OS)) ? 0 : 4;

    // Reads wait for the writer's queued saves before the file is opened.
    settlePlayerFiles(files_);
    TiXmlDocument document;
    // An unreadable file is reported and leaves every field at its default.
    if (!loadPlayerXmlDocument(document, kFileName)) {
        reportUnreadablePlayerFile(kFileName, unreadableXmlLine().c_str());
        return;
    }
    const TiXmlElement* root = document.FirstChildElement("QuorbleConfig");
    // A parsed document without the root element also leaves the defaults.
    if (!root) {
        keepDamagedCopy(kFileName);   // the defaults will be saved over it
        return;
    }
    if (const TiXmlElement* general = root->FirstChildElement("General")) {
        const Attributes at(*general);
        // Each read passes the current value as its fallback, so only attributes that are present
        // override it.
        input_method = at.a("input_method", input_method);
        vibration_enabled = at.flag("vibration_enabled", vibration_enabled);
    }
    if (const TiXmlElement* sound = root->FirstChildElement("Sound")) {
        const Attributes at(*sound);
        sfx_muted = at.flag("sfx_muted", sfx_muted);
        bgm_muted = at.flag("bgm_muted", bgm_muted);
        bgm_volume = at.a("bgm_volume", bgm_volume);
    }
}

void Settings::save() const {
    TiXmlDocument document;
    document.LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
    auto* root = new TiXmlElement("QuorbleConfig");
    document.LinkEndChild(root);
    auto* general = new TiXmlElement("General");
    general->SetAttribute("input_method", input_method);
    general->SetAttribute("vibration_enabled", vibration_enabled ? 1 : 0);
    root->LinkEndChild(general);
    auto* sound = new TiXmlElement("Sound");
    sound->SetAttribute("sfx_muted", sfx_muted ? 1 : 0);
    sound->SetAttribute("bgm_muted", bgm_muted ? 1 : 0);
    sound->SetAttribute("bgm_volume", bgm_volume);
    root->LinkEndChild(sound);
    // With a writer, a failed save stays queued and is retried at later saves; without one, the
    // file is written directly.
    savePlayerXml(files_, document, kFileName);
}
