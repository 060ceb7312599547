// The strings converter: leaf rules as a table, then the dictionary structure.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/App.h"
#include "kit/clsXMLtoDict.h"
#include "platform/Files.h"
#include "platform/LoaderQueue.h"
#include "platform/Log.h"

using nlohmann::json;

namespace {

// Parses with the loader's own options, so white space and entities are treated as they are for
// files loaded by the app. The root element itself does not appear in the result; its children are
// the top-level keys. When the converter gives nothing, this returns a null value.
json convert(const std::string& xml) {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(xml.c_str(), pb::LoaderQueue::xmlParseOptions)) << xml;
    auto result = clsXMLtoDict().Convert(doc.document_element());
    return result ? *result : json();
}

// The leaf's value as converted from <root><v>TEXT</v></root>.
json leaf(const std::string& text) { return convert("<root><v>" + text + "</v></root>")["v"]; }

TEST(StringsConverter, LeafTexts) {
    const double nan = std::nan("");
    struct Case {
        const char* text;
        json expected;  // NaN is compared by isnan
    };
    // A leading * asks for a number and a leading # for a hexadecimal one, and brackets on both
    // ends make an array split at commas. Unreadable text differs by mark: * gives NaN, # gives 0,
    // while nothing after either mark gives 0. Array parts are neither trimmed nor unescaped, and
    // an opening bracket without its partner stays plain text.
    const std::vector<Case> cases = {
        {"Ok", "Ok"},
        {"{GAMENAME}\\nCompleted!", "{GAMENAME}\nCompleted!"},
        {"a\\sb", "a b"},
        {"\\sleading and trailing\\s", " leading and trailing "},
        {"\\\\n", "\\\n"},  // backslash, then the escape
        {"\\t stays", "\\t stays"},
        {"  padded  ", "padded"},
        {"Tom &amp; Jerry", "Tom & Jerry"},
        {"", ""},
        {"*42", 42.0},
        {"* -1.5e2 ", -150.0},
        {"*", 0.0},
        {"*abc", nan},
        {"*0x10", nan},
        {"#FF8800", 16746496u},
        {"#ff", 255u},
        {"#1FFFFFFFF", 4294967295u},  // more than 32 bits: modulo 2^32
        {"#", 0u},
        {"#xyz", 0u},
        {"*#10", 10.0},  // both marks: the number wins
        {"*[1, 2, 3]", json::array({1.0, 2.0, 3.0})},
        {"#[ff, 10]", json::array({255u, 16u})},
        {"[a, b]", json::array({"a", " b"})},
        {"[a\\sb,c\\n]", json::array({"a\\sb", "c\\n"})},  // array parts are not unescaped
        {"[]", json::array({""})},
        {"*[]", json::array({0.0})},
        {"*[1,x]", json::array({1.0, nan})},
        {"[open", "[open"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        json got = leaf(c.text);
        // NaN never equals itself, so it needs its own test. The type is compared too because the
        // JSON library treats 42 and 42.0 as equal, which would hide an integer where a float is
        // expected.
        auto same = [](const json& a, const json& b) {
            if (a.is_number_float() && b.is_number_float() && std::isnan(b.get<double>()))
                return std::isnan(a.get<double>());
            return a == b && a.type() == b.type();
        };
        // Arrays are compared part by part, since a NaN inside would make a whole-array comparison
        // fail.
        if (c.expected.is_array()) {
            ASSERT_TRUE(got.is_array()) << got.dump();
            ASSERT_EQ(got.size(), c.expected.size());
            for (size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(same(got[i], c.expected[i])) << i << ": " << got[i];
        } else {
            EXPECT_TRUE(same(got, c.expected)) << got.dump() << " (" << got.type_name() << ")";
        }
    }
}

TEST(StringsConverter, NestedGroupsNumberedKeysAndLastKeyWins) {
    // A name ending in _append loses that ending and gets a running number, counted per parent and
    // shared by the different names: Line1, Line2, Note3. Loose text and the XML comment do not
    // advance it, and the next group starts again at 1 with A1 and B2.
    json d = convert(
        "<root xmlns:x='urn:x'>"
        "  <Messages><Msgbox_App_Close><Title>Close?</Title><Prompt>Sure?</Prompt></Msgbox_App_Close></Messages>"
        "  <MainMenu><ReadToMe/><Help lang='en'/></MainMenu>"
        "  <Lines>loose text<Line_append>one</Line_append><!-- note --><Line_append>two</Line_append>"
        "    <Note_append>three</Note_append><Line2>plain</Line2></Lines>"
        "  <Other><A_append>a</A_append><B_append>b</B_append><x:Named>n</x:Named><Dup>1</Dup><Dup>2</Dup></Other>"
        "</root>");
    EXPECT_EQ(d["Messages"]["Msgbox_App_Close"]["Title"], "Close?");
    EXPECT_EQ(d["MainMenu"]["ReadToMe"], "");
    EXPECT_EQ(d["MainMenu"]["Help"], "") << "attributes are ignored";
    EXPECT_EQ(d["Lines"], json({{"Line1", "one"}, {"Line2", "plain"}, {"Note3", "three"}}))
        << "the running number is shared; the later plain Line2 replaces the numbered one";
    EXPECT_EQ(d["Other"]["A1"], "a");
    EXPECT_EQ(d["Other"]["B2"], "b");
    EXPECT_EQ(d["Other"]["Named"], "n") << "the local name, without the prefix";
    // Repeated plain names do not become a list; the later value replaces the earlier one.
    EXPECT_EQ(d["Other"]["Dup"], "2");
    EXPECT_EQ(d.size(), 4u);
}

TEST(StringsConverter, TheShippedStringsFileGivesItsSevenGroups) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((pb::Files::appFolder() + "/languages/en/strings.xml").c_str(),
                              pb::LoaderQueue::xmlParseOptions));
    auto table = clsXMLtoDict().Convert(doc.document_element());
    ASSERT_TRUE(table);
    // This reads the real file, so adding or removing a top-level group there means changing the
    // count and the list below as well.
    EXPECT_EQ(table->size(), 7u);
    for (const char* group : {"General", "Languages", "Messages", "OptionsDialog", "MainMenu", "Navbar", "Pages"})
        EXPECT_TRUE(table->contains(group)) << group;
    EXPECT_EQ((*table)["Messages"]["Msgbox_App_Close"]["Title"], "Close?");
    EXPECT_EQ((*table)["MainMenu"]["ReadToMe"], "");
    EXPECT_EQ((*table)["Languages"]["es"], "Espa\xC3\xB1ol");
}

TEST(StringsConverter, ARootWithoutChildElementsGivesNothingAndALogLine) {
    App::Reset();
    std::vector<std::string> lines;
    pb::setTraceQuiet(true);
    // The hook refers to a local vector, so it has to be cleared before the test ends.
    pb::setTraceHook([&](const std::string& l) { lines.push_back(l); });
    pugi::xml_document doc;
    doc.load_string("<root>only text</root>");
    EXPECT_FALSE(clsXMLtoDict().Convert(doc.document_element()).has_value());
    // An empty node handle, such as the root of a document that failed to parse, is handled like a
    // root without children: no result and one log line.
    EXPECT_FALSE(clsXMLtoDict().Convert(pugi::xml_node()).has_value());
    pb::setTraceHook({});
    pb::setTraceQuiet(false);
    EXPECT_EQ(lines.size(), 2u);
}

}  // namespace

TEST(StringsConverter, ADeeplyNestedFileIsRefusedWithALogLineInsteadOfRecursingThroughIt) {
    // About the size that used to overflow the stack: 30000 levels in under 300 KB.
    const int levels = 30000;
    std::string xml;
    // Each level takes 7 characters for its two tags, so the text comes to about 210 KB.
    for (int i = 0; i < levels; ++i) xml += "<a>";
    xml += "x";
    for (int i = 0; i < levels; ++i) xml += "</a>";
    std::vector<std::string> lines;
    pb::setTraceQuiet(true);
    pb::setTraceHook([&](const std::string& l) { lines.push_back(l); });
    pugi::xml_document doc;
    // The parse itself has to succeed, so that the refusal below can only come from the converter.
    ASSERT_TRUE(doc.load_string(xml.c_str(), pb::LoaderQueue::xmlParseOptions));
    EXPECT_FALSE(clsXMLtoDict().Convert(doc.document_element()));
    pb::setTraceHook({});
    pb::setTraceQuiet(false);
    // One line for the whole document: the refusal is reported once and not again at each level on
    // the way out.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("clsXMLtoDict: element 'a' nests deeper than 256 levels, nothing converted"),
              std::string::npos) << lines[0];

    // At the limit it still converts: 256 levels below the root.
    std::string ok = "<root>";
    for (int i = 0; i < 256; ++i) ok += "<b>";
    ok += "y";
    for (int i = 0; i < 256; ++i) ok += "</b>";
    ok += "</root>";
    json v = convert(ok);
    // Each round steps one level down. The child lives inside v, so it is copied out before v is
    // overwritten. After 255 rounds one level is left, and its value is the text.
    for (int i = 0; i < 255; ++i) v = json(v["b"]);
    EXPECT_EQ(v["b"], "y");
}
