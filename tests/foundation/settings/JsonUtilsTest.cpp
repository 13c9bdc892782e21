/*
 * Pins down how settings JSON is parsed, looked up, changed and written. Parsing is more lenient
 * than standard JSON in some points, and member names match without regard to case, while the
 * spelling and order first seen are kept. Lookups that return an object or array create it when
 * needed, whereas the typed reads leave the document as it was. The file tests go through bytes,
 * covering line ends, number form and text encoding.
 */
#include <gtest/gtest.h>

#include "foundation/settings/JsonUtils.h"
#include "foundation/core/VantException.h"

namespace {

std::string MemberNames(const TJson& object)
{
    std::string out;
    for (auto it = object.begin(); it != object.end(); ++it)
        out += it.key() + ";";
    return out;
}

} // namespace

TEST(JsonDocument, MemberNamesMatchIgnoringCaseAndKeepTheirSpelling)
{
    TJson doc = ParseJsonText(R"({"isShowStartupForm": false, "b": 1})");
    ASSERT_NE(JsonFind(doc, "IsShowStartupForm"), nullptr);
    EXPECT_FALSE(JsonReadBool(doc, "ISSHOWSTARTUPFORM"));

    JsonSet(doc, "IsShowStartupForm", true);
    JsonSet(doc, "New", "x");
    // Setting an existing member changes its value in place, and a new one goes to the end. Sorted
    // storage would give "New;b;isShowStartupForm;" instead.
    EXPECT_EQ(MemberNames(doc), "isShowStartupForm;b;New;");
    EXPECT_TRUE(doc["isShowStartupForm"].get<bool>());

    EXPECT_TRUE(JsonRemove(doc, "NEW"));
    EXPECT_FALSE(JsonRemove(doc, "NEW"));
    EXPECT_EQ(MemberNames(doc), "isShowStartupForm;b;");
}

TEST(JsonDocument, DuplicateMembersKeepTheFirstPlaceAndTheLaterValue)
{
    // "A" and the last "a" both land in the first "a", which goes 1, 2, 5; "b" replaces the value
    // of "B". Three members remain of six.
    const TJson doc = ParseJsonText(R"({"a": 1, "B": {"x": 1}, "A": 2, "c": 3, "b": [4], "a": 5})");
    EXPECT_EQ(MemberNames(doc), "a;B;c;");
    EXPECT_EQ(doc["a"], 5);
    EXPECT_EQ(doc["B"], TJson::parse("[4]")) << "the later value replaces the whole member";
}

TEST(JsonDocument, CommaBeforeClosingBracketIsAccepted)
{
    const TJson doc = ParseJsonText("{\"a\": [1, 2, ], \"s\": \"x,}\", \"o\": {\"k\": 1,\r\n },\n}");
    EXPECT_EQ(doc["a"].size(), 2u);
    EXPECT_EQ(doc["s"], "x,}") << "commas inside strings are left alone";
    EXPECT_EQ(doc["o"]["k"], 1);
    EXPECT_THROW(ParseJsonText("{\"a\": 1,, }"), EFormatError);
    EXPECT_THROW(ParseJsonText("{\"a\": 1"), EFormatError);
    EXPECT_THROW(ParseJsonText("{} trailing"), EFormatError);
}

TEST(JsonDocument, LookingUpObjectsAndArraysCreatesThem)
{
    TJson doc = TJson::object();
    // The result refers into the document, so writing through it changes doc; the next line finds
    // the same object under another case.
    JsonObjectMember(doc, "Section")["k"] = 1;
    EXPECT_EQ(JsonObjectMember(doc, "section")["k"], 1);
    EXPECT_TRUE(JsonArrayMember(doc, "list").is_array());
    JsonSet(doc, "wrong", "text");
    EXPECT_TRUE(JsonObjectMember(doc, "wrong").is_object()) << "a member of another kind is replaced";

    // Plain reads of missing members give the zero values and add nothing.
    const std::string before = doc.dump();
    EXPECT_FALSE(JsonReadBool(doc, "none"));
    EXPECT_EQ(JsonReadInt(doc, "none"), 0);
    EXPECT_EQ(JsonReadFloat(doc, "none"), 0.0);
    EXPECT_EQ(JsonReadText(doc, "none"), QString());
    EXPECT_EQ(doc.dump(), before);
}

TEST(JsonDocument, NumbersConvertLeniently)
{
    const TJson doc = ParseJsonText(R"({"i": 7, "f": 2.5, "g": 3.5, "t": "1,25", "u": 4293651435, "s": "x"})");
    // The two halves are needed together: truncating would give 2 and 3, rounding away from zero 3
    // and 4, and only half to even gives 2 and 4.
    EXPECT_EQ(JsonReadInt(doc, "f"), 2) << "half to even";
    EXPECT_EQ(JsonReadInt(doc, "g"), 4);
    EXPECT_DOUBLE_EQ(JsonReadFloat(doc, "t"), 1.25);
    // This value is above the signed 32-bit maximum of 2147483647, so the result must be wider
    // than that or it would come out negative.
    EXPECT_EQ(JsonReadInt(doc, "u"), 4293651435LL);
    EXPECT_EQ(JsonReadInt(doc, "s"), 0);
    EXPECT_TRUE(JsonReadBool(doc, "i"));
}

TEST(JsonDocument, FileTextIsIndentedWithCrlfAndNumbersInShortForm)
{
    TJson doc = TJson::object();
    JsonObjectMember(doc, "app")["n"] = JsonNumber(180.0);
    doc["app"]["h"] = JsonNumber(0.5);
    // Widened to double, 0.1f is about 0.10000000149; the file must show the short form 0.1 all
    // the same.
    doc["app"]["f"] = JsonNumber(0.1f);
    doc["app"]["c"] = 4293651435u;
    doc["app"]["t"] = JsonText(QStringLiteral("页面\n"));
    const QByteArray text = JsonToFileText(doc);
    EXPECT_EQ(text,
              QByteArray("{\r\n  \"app\": {\r\n    \"n\": 180,\r\n    \"h\": 0.5,\r\n    \"f\": 0.1,\r\n"
                         "    \"c\": 4293651435,\r\n    \"t\": \"") +
                  QStringLiteral("页面").toUtf8() + QByteArray("\\n\"\r\n  }\r\n}"));
    EXPECT_EQ(ParseJsonFile(text), doc);
}

TEST(JsonDocument, FilesHonourByteOrderMarks)
{
    const QString json = QStringLiteral("{\"名\": \"值\"}");
    QByteArray utf16le("\xFF\xFE");
    QByteArray utf16be("\xFE\xFF");
    for (QChar c : json) {
        // Low byte first here, high byte first in the other: "{" becomes 7B 00 and 00 7B.
        utf16le.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        utf16be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    }
    for (const QByteArray& bytes : {QByteArray("\xEF\xBB\xBF") + json.toUtf8(), json.toUtf8(), utf16le, utf16be}) {
        const TJson doc = ParseJsonFile(bytes);
        EXPECT_EQ(JsonReadText(doc, QStringLiteral("名").toStdString()), QStringLiteral("值"));
    }
    EXPECT_THROW(ParseJsonFile("[1, 2]"), EFormatError) << "a settings document is an object";
}
