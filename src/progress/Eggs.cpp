/*
 * Builds the egg records as trophies named by their number. It reads and writes their found flags
 * through the shared found-flag helpers, under the QuorbleEggs root with one Egg element per egg.
 */
#include "progress/Eggs.h"

#include "core/storage/PlayerFile.h"
#include "core/storage/PlayerFileWriter.h"
#include "core/storage/XmlDocument.h"

namespace {
const char* const kEggFile = "xml/persistence/eggs.xml";
}

std::unique_ptr<Trophy> makeEgg(int32_t number)
{
    auto egg = std::make_unique<Trophy>();
    egg->name = std::to_string(number);
    egg->description.clear();
    return egg;
}

EggList::EggList()
{
    eggs.reserve(kEggCount);
    for (int32_t n = 1; n <= kEggCount; ++n)
        eggs.push_back(makeEgg(n));
    // Runs in the constructor, where files is still null, so this first read does not wait on a
    // writer.
    loadProgress();
}

void EggList::loadProgress()
{
    settlePlayerFiles(files);
    // A file that cannot be read is reported, and the flags keep their defaults.
    if (!applyFoundFlags(eggs, kEggFile, "QuorbleEggs", "Egg"))
        reportUnreadablePlayerFile(kEggFile, unreadableXmlLine().c_str());
}

void EggList::save() const
{
    saveFoundFlags(eggs, kEggFile, "QuorbleEggs", "Egg", files);
}

int32_t EggList::foundCount() const
{
    int32_t count = 0;
    for (const auto& egg : eggs)
        count += egg->found ? 1 : 0;
    return count;
}
