// Reading the game's XML files: what every settings, progress, pack and level
// reader gets from the shared loader.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <tinyxml.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/storage/PersistenceStore.h"
#include "core/storage/SecureStore.h"
#include "core/storage/Settings.h"
#include "core/storage/XmlDocument.h"
#include "progress/PlayerProgress.h"
#include "support/TempGameRoots.h"
#include "support/XmlTexts.h"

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
    EXPECT_EQ(settings.musicVolume(), 100);
    gSecureStore = new SecureStore();
    PersistenceStore store;
    EXPECT_FALSE(store.loadSection("menu"));
    delete gSecureStore;
    gSecureStore = nullptr;
    PlayerProgress progress;
    EXPECT_TRUE(progress.statistics().first_start);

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

namespace {

using testsupport::manyAttributes;

// Most attributes on any element of a parsed document.
int mostAttributes(const TiXmlNode& node)
{
    int most = 0;
    if (const TiXmlElement* element = node.ToElement()) {
        for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next())
            ++most;
    }
    for (const TiXmlNode* child = node.FirstChild(); child; child = child->NextSibling())
        most = std::max(most, mostAttributes(*child));
    return most;
}

int deepest(const TiXmlNode& node)
{
    int below = 0;
    for (const TiXmlNode* child = node.FirstChild(); child; child = child->NextSibling())
        below = std::max(below, deepest(*child));
    return below + (node.ToElement() ? 1 : 0);
}

} // namespace

TEST(XmlDocument, ElementsWithMoreAttributesThanAnyGameFileAreRefused)
{
    TiXmlDocument doc;
    EXPECT_TRUE(parseXmlText("<R" + manyAttributes(kMaxXmlAttributes) + "/>", doc));
    EXPECT_FALSE(parseXmlText("<R" + manyAttributes(kMaxXmlAttributes + 1) + "/>", doc));
    EXPECT_FALSE(parseXmlText("<R><S/><S" + manyAttributes(kMaxXmlAttributes + 1) + "></S></R>", doc));
    // The bound is for one element: many elements each near it are a normal file.
    std::string many = "<R>";
    for (int i = 0; i < 100; ++i)
        many += "<S" + manyAttributes(kMaxXmlAttributes) + "/>";
    EXPECT_TRUE(parseXmlText(many + "</R>", doc));
    // Equals signs inside values, text, comments and CDATA are no attributes.
    const std::string equals(5000, '=');
    EXPECT_TRUE(parseXmlText("<R v=\"" + equals + "\" w='" + equals + "'>" + equals + "<!--" + equals
                                 + "--><![CDATA[" + equals + "]]></R>",
                             doc));
}

// Texts whose attributes, or nesting, a scan that took every quote and every '<'
// at face value would miss: the parser reads them differently (a '>' inside a
// declaration's quoted value, an unknown tag whose quote opens nothing, a UTF-8
// lead byte that swallows the quote or '<' after it). Each is read by the parser
// itself first, to show the trick is real, then refused.
TEST(XmlDocument, AttributesAndNestingAreCountedAsTheParserReadsThem)
{
    const std::string bomb = "<E" + manyAttributes(1000) + "/>";
    std::string deep;
    for (int i = 0; i < kMaxXmlDepth + 10; ++i)
        deep += "<d>";
    for (int i = 0; i < kMaxXmlDepth + 10; ++i)
        deep += "</d>";
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"quote inside a declaration's value", "<?xml version=\"x> <y z=' \"?>" + bomb},
        {"unknown tag holding a quote", "< x='>" + bomb},
        {"lead byte swallowing a value's quote",
         "<?xml version=\"1.0\"?><E a=\"\xC3\" b='\"" + manyAttributes(1000) + "/>"},
        {"lead byte swallowing a '<' in text", "<?xml version=\"1.0\"?><R>\xC3<x a='" + bomb + "</R>"},
        {"byte order mark, then a declaration with a mark inside",
         "\xEF\xBB\xBF<?xml \xEF\xBB\xBFversion=\"a>b <y z='\"?>" + bomb},
        {"UTF-8 declared only after the first element",
         "<a/><?xml version=\"1.0\"?><E a=\"\xC3\" b='\"" + manyAttributes(1000) + "/>"},
        {"nesting behind a swallowed quote", "<?xml version=\"1.0\"?><E a=\"\xC3\" b='\">" + deep + "</E>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<char> padded(c.text.begin(), c.text.end());
        padded.resize(c.text.size() + kXmlZeroPadding, '\0');
        TiXmlBase::SetCondenseWhiteSpace(false);
        TiXmlDocument direct;
        direct.Parse(padded.data(), nullptr, TIXML_ENCODING_UNKNOWN);
        ASSERT_FALSE(direct.Error()) << direct.ErrorDesc();
        const int attributes = mostAttributes(direct);
        const int depth = deepest(direct);
        ASSERT_TRUE(attributes > kMaxXmlAttributes || depth > kMaxXmlDepth) << "the parser read no bomb";
        const XmlShape shape = xmlShape(c.text);
        EXPECT_GE(shape.attributes, attributes);
        EXPECT_GE(shape.depth + 1, depth);   // the scan does not count a last, empty element
        TiXmlDocument doc;
        EXPECT_FALSE(parseXmlText(c.text, doc));
    }
}
