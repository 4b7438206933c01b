// Reading the game's XML files: what every settings, progress, pack and level
// reader gets from the shared loader.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <string>

#include "core/PersistenceStore.h"
#include "core/SecureStore.h"
#include "core/Settings.h"
#include "core/XmlDocument.h"
#include "progress/PlayerProgress.h"
#include "support/TempGameRoots.h"

namespace {

std::string nested(int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    for (int i = 0; i < depth; ++i)
        text += "</a>";
    return text;
}

TEST(XmlDocument, TextIsTakenAsWrittenUpToAZeroByteWithPlainLineEnds)
{
    TiXmlDocument doc;
    static const char kText[] = "<R v=\"a\r\nb  c\"/>\0<junk";
    ASSERT_TRUE(parseXmlText(std::string(kText, sizeof kText - 1), doc));
    EXPECT_STREQ(doc.RootElement()->Attribute("v"), "a\nb  c");
    EXPECT_FALSE(parseXmlText("", doc));
    EXPECT_FALSE(parseXmlText("<R><S></R>", doc));
}

TEST(XmlDocument, DocumentsNestedDeeperThanTheParserCanTakeAreRefused)
{
    TiXmlDocument doc;
    EXPECT_TRUE(parseXmlText(nested(kMaxXmlDepth), doc));
    EXPECT_FALSE(parseXmlText(nested(kMaxXmlDepth + 1), doc));
    EXPECT_FALSE(parseXmlText(nested(200000), doc));   // would overflow the stack
}

TEST(XmlDocument, DeeplyNestedPlayerFilesGiveDefaultsInsteadOfACrash)
{
    TempGameRoots roots;
    const std::string deep = nested(200000);
    roots.writeUser("xml/persistence/config.xml", deep);
    roots.writeUser("xml/persistence/persistence.xml", deep);
    roots.writeUser("xq_persistence/menu.xml", deep);

    Settings settings;
    EXPECT_EQ(settings.bgm_volume, 100);
    gSecureStore = new SecureStore();
    PersistenceStore store;
    EXPECT_FALSE(store.loadSection("menu"));
    delete gSecureStore;
    gSecureStore = nullptr;
    PlayerProgress progress;
    EXPECT_TRUE(progress.first_start);

    TiXmlDocument doc;
    EXPECT_FALSE(loadXmlDocument(doc, "xml/persistence/missing.xml"));
}

} // namespace
