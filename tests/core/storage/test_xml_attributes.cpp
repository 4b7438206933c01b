// One attribute read the same way in every data file: what each kind of read
// makes of a missing, damaged or odd value.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <climits>
#include <string>

#include "core/storage/XmlAttributes.h"
#include "core/storage/XmlDocument.h"

namespace {

// Each row reads attribute v five ways. A missing or wrongly cased v gives every fallback. i and a
// take the leading decimal digits ("12abc" gives 12, " 2.9" gives 2, "0x1" gives 0) and clamp
// overflow to INT_MAX or INT_MIN. When no digit starts the text, i gives its fallback and a gives
// 0.
TEST(Attributes, EachKindOfReadTreatsMissingAndDamagedValuesInItsOwnWay)
{
    // Fallbacks: 7 for the integers, true for the flag, 7.5 for the number.
    const struct {
        const char* element;
        int32_t i, a, within;
        bool flag;
        double d;
    } cases[] = {
        {"<E/>", 7, 7, 7, true, 7.5},
        {"<E v=\"12abc\"/>", 12, 12, 12, true, 12.0},
        {"<E v=\" 2.9\"/>", 2, 2, 2, true, 2.9},
        {"<E v=\"-3\"/>", -3, -3, 7, true, -3.0},
        {"<E v=\"abc\"/>", 7, 0, 0, false, 7.5},
        {"<E v=\"\"/>", 7, 0, 0, false, 7.5},
        {"<E v=\"0x1\"/>", 0, 0, 0, false, 1.0},
        {"<E v=\"101\"/>", 101, 101, 7, true, 101.0},
        {"<E v=\"99999999999\"/>", INT_MAX, INT_MAX, 7, true, 99999999999.0},
        {"<E v=\"-99999999999\"/>", INT_MIN, INT_MIN, 7, true, -99999999999.0},
        {"<E v=\"nan\"/>", 7, 0, 0, false, 7.5},
        {"<E v=\"inf\"/>", 7, 0, 0, false, 7.5},
        {"<E v=\"1e999\"/>", 1, 1, 1, true, 7.5},
        {"<E V=\"3\"/>", 7, 7, 7, true, 7.5},   // names are case-sensitive
        {"<E w=\"3\" vv=\"3\"/>", 7, 7, 7, true, 7.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        TiXmlDocument doc;
        ASSERT_TRUE(parseXmlText(c.element, doc));
        const Attributes at(*doc.RootElement());
        EXPECT_EQ(at.i("v", 7), c.i);
        EXPECT_EQ(at.a("v", 7), c.a);
        // Values outside 0..100 give the fallback, so -3, 101 and both overflows read as 7. Text
        // with no digits reads as 0, as with a.
        EXPECT_EQ(at.within("v", 0, 100, 7), c.within);
        // In every row flag is false exactly where a reads 0, including "0x1".
        EXPECT_EQ(at.flag("v", true), c.flag);
        // "nan", "inf" and the overflowing "1e999" give the fallback 7.5, while "0x1" is read as
        // hexadecimal 1.0.
        EXPECT_DOUBLE_EQ(at.d("v", 7.5), c.d);
    }
}

// s keeps surrounding spaces and decodes the &amp; entity. A present empty value stays empty, and
// has matches names case-sensitively.
TEST(Attributes, TextIsTakenAsWrittenAndOnlyAMissingAttributeGivesTheFallback)
{
    TiXmlDocument doc;
    ASSERT_TRUE(parseXmlText("<E empty=\"\" name=\" Hill &amp; Dale \" other=\"x\"/>", doc));
    const Attributes at(*doc.RootElement());
    EXPECT_EQ(at.s("name", "NoName"), " Hill & Dale ");
    EXPECT_EQ(at.s("empty", "NoName"), "");
    EXPECT_EQ(at.s("missing", "NoName"), "NoName");
    EXPECT_EQ(at.s("missing"), "");
    EXPECT_TRUE(at.has("empty"));
    EXPECT_FALSE(at.has("Name"));
    EXPECT_EQ(at.text("missing"), nullptr);
    EXPECT_STREQ(at.text("other"), "x");
}

// parseXmlText returns false here, so an Attributes is never built over two values for v.
TEST(Attributes, AnElementRepeatingAnAttributeIsRefusedSoNoReadHasToChoose)
{
    TiXmlDocument doc;
    EXPECT_FALSE(parseXmlText("<E v=\"1\" v=\"2\"/>", doc));
}

} // namespace
