/*
 * Loads settings sections from XML files under xq_persistence/ into the map sections, and answers
 * key reads from that map. The constructor fixes platformFolder first, because sectionPath
 * resolves every file against it. loadSection checks a digest recorded in gSecureStore, then reads
 * and parses the file and stores the attributes of each top-level element as keys. The getters
 * only read the map, so a section must be loaded before its keys are read.
 */
#include "core/storage/PersistenceStore.h"

#include <tinyxml.h>

#include <cctype>
#include <climits>

#include "core/storage/SecureStore.h"
#include "core/storage/XmlDocument.h"
#include "platform/s3eDebug.h"
#include "platform/s3eDevice.h"
#include "platform/s3eFile.h"

PersistenceStore* gPersistenceStore = nullptr;

namespace {

const std::string kFolder = "xq_persistence/";
const std::string kOwnSection = "xq_persistence";
const std::string kDigestPrefix = "xq_persistence_";

} // namespace


std::string PersistenceStore::folderForOs(int32_t osId) {
    switch (osId) {
    case 3: return "windows";
    case 5: return "linux";
    case 11: return "wince";
    case 13: return "osx";
    case 14: return "ios";
    case 19: return "android";
    case 20: return "webos";
    case 24: return "qnx";
    case 25: return "roku";
    case 26: return "wp";
    case 27: return "tizen";
    default: return "";
    }
}

PersistenceStore::PersistenceStore() {
    s3eFileMakeDirectory(kFolder.c_str());
    // A global TinyXML setting: every later parse in the process keeps whitespace as written
    // instead of condensing it.
    TiXmlBase::SetCondenseWhiteSpace(false);
    platformFolder = folderForOs(s3eDeviceGetInt(S3E_DEVICE_OS));
    // The own section is read through the OS folder just picked, then unloaded, so a later load
    // resolves against the folder that "path" may have set.
    loadSection(kOwnSection);
    if (hasKey(kOwnSection, "path"))
        platformFolder = getString(kOwnSection, "path");
    unloadSection(kOwnSection);
}

std::string PersistenceStore::sectionPath(const std::string& section) const {
    // With an unknown OS id, platformFolder is empty and this path has an empty sub-folder; the
    // common file is the usual result then.
    const std::string platformPath = kFolder + platformFolder + "/" + section + ".xml";
    if (s3eFileCheckExists(platformPath.c_str()))
        return platformPath;
    return kFolder + section + ".xml";
}

bool PersistenceStore::loadSection(const std::string& section) {
    // An already loaded section is not read again, so a changed file shows only after
    // unloadSection.
    if (sections.count(section))
        return true;
    const std::string path = sectionPath(section);

    // The key holds the resolved path, so a section's platform file and common file are checked
    // separately.
    const std::string digestKey = kDigestPrefix + path;
    if (gSecureStore && gSecureStore->has(digestKey)) {
        // Until it is unloaded, a section that fails its check stays loaded
        // empty, so every key reads as its default.
        sections[section].secure = true;
        // fileDigestHex takes a null handle too, so a missing file still reaches the comparison;
        // only an opened file is closed.
        s3eFile* file = s3eFileOpen(path.c_str(), "r");
        const std::string digest = fileDigestHex(file);
        if (file)
            s3eFileClose(file);
        if (digest != gSecureStore->get(digestKey))
            return false;
    }

    std::string text;
    // A section with no recorded digest gets no entry when its file cannot be read, so the next
    // load tries again.
    if (!readGameFile(path, text))
        return false;
    TiXmlDocument document;
    if (!parseXmlText(text, document)) {
        s3eDebugTracePrintf("%s %s", kUnreadableXml, path.c_str());
        return false;
    }

    // Only attributes of top-level elements become keys; element names and nested elements play no
    // part.
    for (const TiXmlElement* element = document.FirstChildElement(); element;
         element = element->NextSiblingElement()) {
        for (const TiXmlAttribute* attribute = element->FirstAttribute(); attribute;
             attribute = attribute->Next()) {
            // emplace keeps the first value of a key given twice
            sections[section].keys.emplace(attribute->Name(), attribute->Value());
        }
    }
    return true;
}

void PersistenceStore::unloadSection(const std::string& section) {
    sections.erase(section);
}

bool PersistenceStore::hasKey(const std::string& section, const std::string& key) const {
    auto it = sections.find(section);
    return it != sections.end() && it->second.keys.count(key) != 0;
}

std::string PersistenceStore::getString(const std::string& section, const std::string& key) const {
    auto it = sections.find(section);
    if (it == sections.end())
        return std::string();
    auto value = it->second.keys.find(key);
    return value == it->second.keys.end() ? std::string() : value->second;
}

int32_t PersistenceStore::getInt(const std::string& section, const std::string& key) const {
    // An absent key gives 0 without reaching xmlInt.
    return hasKey(section, key) ? xmlInt(getString(section, key).c_str()) : 0;
}

bool PersistenceStore::getBool(const std::string& section, const std::string& key) const {
    return getInt(section, key) != 0;
}

bool PersistenceStore::getBoolOr(const std::string& section, const std::string& key,
                                 bool fallback) const {
    // The fallback applies only to an absent key; a present one goes through getInt.
    return hasKey(section, key) ? getBool(section, key) : fallback;
}

std::string PersistenceStore::getStringOr(const std::string& section, const std::string& key,
                                          const std::string& fallback) const {
    return hasKey(section, key) ? getString(section, key) : fallback;
}
