// Main-menu constants: their values, the shared palette colours, the glow's own point, the
// button places, the help spacing from the language data and the release of the button styles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "asData/clsGlobalConstants.h"
#include "asData/clsMainMenuConstants.h"
#include "core/App.h"
#include "platform/Log.h"

namespace {

// Takes the expected colour as a pointer and the leading as a parameter, since the read-to-me
// label has a leading of 10. Centred text and an opaque black stroke are fixed inside, as the
// three menu labels share them.
void expectLabel(const clsTextData& t, const clsGradientPtr& color, double size, clsSize box, pb::Point offset,
                 int stroke, int leading, double letterSpacing) {
    EXPECT_EQ(t.color, color) << "colour is not the palette object itself";
    // Leaves only this helper when the font is missing; the calling test goes on with its next
    // label.
    ASSERT_TRUE(t.font);
    EXPECT_EQ(t.font->fontName, "fontKLWComic");
    EXPECT_EQ(t.fontSize, size);
    EXPECT_EQ(t.alignment, "center");
    EXPECT_EQ(t.bounds, box);
    EXPECT_EQ(t.offset, offset);
    EXPECT_EQ(t.stroke, stroke);
    EXPECT_EQ(t.strokeColor, 0x000000u);
    EXPECT_EQ(t.strokeAlpha, 1);
    EXPECT_EQ(t.leading, leading);
    EXPECT_EQ(t.letterSpacing, letterSpacing);
}

class clsMainMenuConstantsTest : public ::testing::Test {
protected:
    // The fixture's members already exist when this runs. What the constants logged while they
    // were built therefore does not reach `trace`, which starts empty in each test.
    void SetUp() override {
        App::Reset();
        pb::setTraceQuiet(true);
        // The hook keeps a pointer to the fixture, so TearDown has to remove it before the fixture
        // goes away.
        pb::setTraceHook([this](const std::string& line) { trace.push_back(line); });
    }
    void TearDown() override {
        // Removed before the reset, so lines written during the reset are no longer recorded.
        pb::setTraceHook({});
        pb::setTraceQuiet(false);
        App::Reset();
    }
    // True if at least one recorded line contains the text; the rest of the line and the order of
    // the lines do not matter.
    bool tracedWith(const std::string& part) const {
        for (const auto& l : trace)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    // Built anew for each test, because googletest creates a new fixture object each time. The
    // tests compare colours with this object's palette by pointer, so the menu constants must be
    // made from this one.
    clsGlobalConstants gc;
    std::vector<std::string> trace;
};

}  // namespace

TEST_F(clsMainMenuConstantsTest, EveryFieldHasItsValue) {
    clsMainMenuConstants d(gc);
    EXPECT_EQ(d.ReadToMe_Loc, (pb::Point{790, 500}));
    EXPECT_FALSE(d.ReadToMe_Mirrored);
    // Equal to ReadToMe_Loc at the start, but a separate point; a test below moves them apart.
    EXPECT_EQ(d.ReadToMe_Glow, (pb::Point{790, 500}));
    EXPECT_TRUE(d.ReadToMe_Centered);
    EXPECT_EQ(d.ReadToMe_OpenOffset, (pb::Point{-51, -8}));
    EXPECT_EQ(d.Help_Loc, (pb::Point{958, 707}));
    EXPECT_EQ(d.Language_Buttons, (pb::Rect{1014, 0, 68, 48}));

    struct Label {
        const char* name;
        // A reference into `d`, which outlives the table.
        const clsTextData& text;
        clsGradientPtr color;
        double size;
        clsSize box;
        pb::Point offset;
        int stroke, leading;
        double letterSpacing;
    };
    const Label labels[] = {
        {"ReadToMe_Button", *d.ReadToMe_Button->textInfo, gc.gradient_FLAT_RED, 40, {0, -20}, {29, 5}, 2, 10, 1},
        {"Help_Button", *d.Help_Button->textInfo, gc.gradient_FLAT_WHITE, 42, {0, 0}, {2, 35}, 3, 0, 5},
        {"Shop_Text", *d.Shop_Text, gc.gradient_FLAT_WHITE, 42, {200, 50}, {2, 35}, 3, 0, 1},
    };
    for (const auto& l : labels) {
        SCOPED_TRACE(l.name);
        expectLabel(l.text, l.color, l.size, l.box, l.offset, l.stroke, l.leading, l.letterSpacing);
    }
    EXPECT_EQ(d.ReadToMe_Button->hitAreaRect, (pb::Rect{0, 0, 0, 0}));
    EXPECT_EQ(d.Help_Button->hitAreaRect, (pb::Rect{0, 0, 0, 0}));
    // The palette entries keep their colours: the menu did not change the shared objects.
    EXPECT_EQ(gc.gradient_FLAT_RED->colors, (std::vector<uint32_t>{0xCA2127}));
    EXPECT_EQ(gc.gradient_FLAT_WHITE->colors, (std::vector<uint32_t>{0xFFFFFF}));
}

TEST_F(clsMainMenuConstantsTest, EachMenuGetsStylesOfItsOwnButSharesThePalette) {
    clsMainMenuConstants a(gc), b(gc);
    EXPECT_NE(a.Help_Button, b.Help_Button);
    EXPECT_NE(a.Help_Button->textInfo, b.Help_Button->textInfo);
    EXPECT_NE(a.Shop_Text, b.Shop_Text);
    // The colour is the exception: both menus point to the one palette object.
    EXPECT_EQ(a.Shop_Text->color, b.Shop_Text->color);
    // Writing 9 into one menu must leave 5 in the other, which proves separate records by effect
    // and not just by address.
    a.Help_Button->textInfo->letterSpacing = 9;
    EXPECT_EQ(b.Help_Button->textInfo->letterSpacing, 5);
}

TEST_F(clsMainMenuConstantsTest, GlowIsAPointOfItsOwn) {
    clsMainMenuConstants d(gc);
    // Changed in both directions: first the glow, then the button place. Each time the other point
    // has to keep its own value.
    d.ReadToMe_Glow.x = 10;
    EXPECT_EQ(d.ReadToMe_Loc, (pb::Point{790, 500}));
    d.ReadToMe_Loc.y = 20;
    EXPECT_EQ(d.ReadToMe_Glow, (pb::Point{10, 500}));
}

TEST_F(clsMainMenuConstantsTest, LanguageButtonsRunLeftwardsFromTheRightEnd) {
    clsMainMenuConstants d(gc);
    // The rectangle's x is the right end of the row. Each button takes its width of 68 and a gap
    // of 2: button 0 stands at 1014 - 68 = 946, button 1 at 946 - 70 = 876, and button 5 at 946 -
    // 350 = 596.
    const std::pair<int, double> cases[] = {{0, 946}, {1, 876}, {2, 806}, {5, 596}};
    for (const auto& [k, x] : cases) {
        EXPECT_EQ(d.languageButtonPosition(k), (pb::Point{x, 0})) << k;
    }
    // The places follow the rectangle, not fixed numbers.
    d.Language_Buttons = {1000, 4, 50, 40};
    // Two widths of 50 and one gap of 2 from the right end give 898, and y is taken from the
    // rectangle as well.
    EXPECT_EQ(d.languageButtonPosition(1), (pb::Point{1000 - 100 - 2, 4}));
}

TEST_F(clsMainMenuConstantsTest, MoreAppsButtonStandsItsWidthPlus125LeftOfHelp) {
    clsMainMenuConstants d(gc);
    // 958 - 125 - 200 = 633, with y taken from the help button's place. A width of 0 leaves 833.
    EXPECT_EQ(d.moreAppsButtonPosition(200), (pb::Point{633, 707}));
    EXPECT_EQ(d.moreAppsButtonPosition(0), (pb::Point{833, 707}));
}

TEST_F(clsMainMenuConstantsTest, HelpSpacingComesFromTheLanguageData) {
    struct Case {
        const char* name;
        const char* xml;
        // The expected return value. When it is false, the spacing must still be 5, the value set
        // at construction.
        bool taken;
        double spacing;
        const char* logged;  // part of the log line, or null for none
    };
    // Blanks around the number are accepted, and 0 counts as a real value, not as a missing one.
    // Text after the number and "inf" are refused, although a plain strtod would read a number
    // from both. A missing element and an unreadable one are logged with different texts.
    const Case cases[] = {
        {"two", "<App><MainMenu><HelpSpacing>2</HelpSpacing></MainMenu></App>", true, 2, nullptr},
        {"fraction", "<App><MainMenu><HelpSpacing> 1.5 </HelpSpacing></MainMenu></App>", true, 1.5, nullptr},
        {"zero", "<App><MainMenu><HelpSpacing>0</HelpSpacing></MainMenu></App>", true, 0, nullptr},
        {"missing", "<App><MainMenu/></App>", false, 5, "has no MainMenu/HelpSpacing"},
        {"empty", "<App><MainMenu><HelpSpacing/></MainMenu></App>", false, 5, "is not a number"},
        {"word", "<App><MainMenu><HelpSpacing>wide</HelpSpacing></MainMenu></App>", false, 5, "\"wide\" is not a number"},
        {"trailing", "<App><MainMenu><HelpSpacing>3px</HelpSpacing></MainMenu></App>", false, 5, "is not a number"},
        {"infinite", "<App><MainMenu><HelpSpacing>inf</HelpSpacing></MainMenu></App>", false, 5, "is not a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Lines from the case before would otherwise satisfy or spoil the log checks below.
        trace.clear();
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(c.xml));
        // A new object for each case, so that a spacing taken by an earlier case cannot pass for
        // the default of 5.
        clsMainMenuConstants d(gc);
        EXPECT_EQ(d.applyHelpSpacing(doc.document_element()), c.taken);
        EXPECT_EQ(d.Help_Button->textInfo->letterSpacing, c.spacing);
        if (c.logged) {
            // The message asks whether the trace is empty before using back(), which must not be
            // called on an empty vector.
            EXPECT_TRUE(tracedWith(c.logged)) << (trace.empty() ? "no log line" : trace.back());
        } else {
            // An accepted value must not log anything.
            EXPECT_TRUE(trace.empty()) << trace.front();
        }
        // Only the help label changes.
        EXPECT_EQ(d.Shop_Text->letterSpacing, 1);
        EXPECT_EQ(d.ReadToMe_Button->textInfo->letterSpacing, 1);
    }
}

TEST_F(clsMainMenuConstantsTest, ShippedEnglishDataKeepsTheSpacingAtFive) {
    const char* root = std::getenv("PB_SOURCE_DIR");
    ASSERT_TRUE(root) << "PB_SOURCE_DIR is set by the test wrapper";
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((std::string(root) + "/_data/languages/en/local.xml").c_str()));
    clsMainMenuConstants d(gc);
    d.Help_Button->textInfo->letterSpacing = 0;  // so the file's value is seen to arrive
    EXPECT_TRUE(d.applyHelpSpacing(doc));        // the document itself serves as well as its root
    EXPECT_EQ(d.Help_Button->textInfo->letterSpacing, 5);
}

TEST_F(clsMainMenuConstantsTest, DestroyReleasesTheButtonStylesOnly) {
    clsMainMenuConstants d(gc);
    // These copies keep the button and its label alive after the menu has let go of them, so the
    // test can look inside and see what destroy() did to them.
    auto help = d.Help_Button;
    auto helpText = help->textInfo;
    d.destroy();
    EXPECT_EQ(d.Help_Button, nullptr);
    EXPECT_EQ(d.ReadToMe_Button, nullptr);
    EXPECT_EQ(help->textInfo, nullptr);  // destroyed, not only dropped
    EXPECT_EQ(helpText->color, nullptr);
    // The shop text is not a button style and stays in place.
    EXPECT_TRUE(d.Shop_Text);
    // The shared palette entry survives the menu.
    EXPECT_EQ(gc.gradient_FLAT_WHITE->colors, (std::vector<uint32_t>{0xFFFFFF}));
    // A destroyed object no longer takes a spacing and does not fail on it.
    pugi::xml_document doc;
    doc.load_string("<App><MainMenu><HelpSpacing>2</HelpSpacing></MainMenu></App>");
    // Help_Button is null by now, so there is no label to write to; the valid number in the data
    // is refused and the call returns false.
    EXPECT_FALSE(d.applyHelpSpacing(doc));
}
