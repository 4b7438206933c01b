// Reading the game's XML files: what every settings, progress, pack and level
// reader gets from the shared loader.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <tinyxml.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <string_view>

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

// A file that ends inside a multi-byte character after an XML declaration: the
// parser steps over the character's whole length, past the end of the text.
constexpr char kCutCharacter[] = "<?xml version=\"1.0\" ?><a>\xE5";

// Bytes placed at the very end of a readable page, the next page unreadable: any
// read past their end stops the test with a fault.
class PageEndBytes {
public:
    explicit PageEndBytes(std::string_view bytes)
    {
        page_ = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        void* mem = mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mem == MAP_FAILED || bytes.size() > page_)
            return;
        memory_ = static_cast<char*>(mem);
        mprotect(memory_ + page_, page_, PROT_NONE);
        char* start = memory_ + page_ - bytes.size();
        std::memcpy(start, bytes.data(), bytes.size());
        view_ = std::string_view(start, bytes.size());
    }
    ~PageEndBytes()
    {
        if (memory_)
            munmap(memory_, 2 * page_);
    }
    std::string_view view() const { return view_; }

private:
    char* memory_ = nullptr;
    size_t page_ = 0;
    std::string_view view_;
};

TEST(XmlDocument, ATextEndingInsideACharacterIsDamagedAndNothingAfterItIsRead)
{
    const std::string_view cut(kCutCharacter, sizeof kCutCharacter - 1);
    ASSERT_EQ(cut.size(), 26u);
    TiXmlDocument doc;
    {
        PageEndBytes bytes(cut);   // not even a terminating zero after it
        ASSERT_EQ(bytes.view().size(), cut.size());
        EXPECT_FALSE(parseXmlText(bytes.view(), doc));
    }
    // The same bytes as a player file, through the loader every reader uses.
    TempGameRoots roots;
    roots.writeUser("xml/persistence/config.xml", std::string(cut));
    EXPECT_FALSE(loadXmlDocument(doc, "xml/persistence/config.xml"));
    // The loader's padding is enough for the library itself: the cut text and its
    // zero padding at a page end, parsed in place.
    {
        PageEndBytes bytes(std::string(cut) + std::string(kXmlZeroPadding, '\0'));
        TiXmlDocument direct;
        direct.Parse(bytes.view().data(), nullptr, TIXML_ENCODING_UNKNOWN);
        EXPECT_TRUE(direct.Error());
    }
    // Characters of two, three and four bytes cut short, in element text, in an
    // attribute value and in a name.
    for (const char* tail : {"\xC3", "\xE5\x80", "\xF0", "\xF0\x9F\x98"}) {
        for (const char* head : {"<?xml version=\"1.0\" ?><a>", "<?xml version=\"1.0\" ?><a b=\"",
                                 "<?xml version=\"1.0\" ?><a"}) {
            const std::string text = std::string(head) + tail;
            PageEndBytes bytes(text);
            EXPECT_FALSE(parseXmlText(bytes.view(), doc)) << head << tail;
        }
    }
}

} // namespace
