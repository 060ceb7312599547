// Main-menu layout values, the help spacing read from the language data, and the button places.
#include "asData/clsMainMenuConstants.h"

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>

#include "asData/clsGlobalConstants.h"
#include "core/App.h"

namespace {

std::string numberText(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

}  // namespace

// The body writes straight through each button's textInfo, so it relies on
// clsStandardButtonSettings creating that record itself. The colours are copied as pointers:
// altering a gradient in place changes these labels along with whatever else holds it.
clsMainMenuConstants::clsMainMenuConstants(const clsGlobalConstants& gc)
    : ReadToMe_Button(std::make_shared<clsStandardButtonSettings>()),
      Help_Button(std::make_shared<clsStandardButtonSettings>()),
      Shop_Text(std::make_shared<clsTextData>()) {
    // One font object serves all three labels.
    const auto font = EmbeddedFont::create("fontKLWComic");

    ReadToMe_Loc = {790, 500};
    {
        auto& t = *ReadToMe_Button->textInfo;
        t.color = gc.gradient_FLAT_RED;
        t.font = font;
        t.fontSize = 40;
        t.alignment = "center";
        t.bounds = {0, -20};  // the label box is 20 higher than the picture
        t.offset = {29, 5};
        t.stroke = 2;
        t.strokeColor = 0x000000;
        t.strokeAlpha = 1;
        t.leading = 10;
        t.letterSpacing = 1;
        ReadToMe_Button->hitAreaRect = {0, 0, 0, 0};
    }
    ReadToMe_Mirrored = false;
    // Copied by value, so a later change to ReadToMe_Loc does not move the glow.
    ReadToMe_Glow = ReadToMe_Loc;
    ReadToMe_Centered = true;
    ReadToMe_OpenOffset = {-51, -8};

    Help_Loc = {958, 707};
    {
        auto& t = *Help_Button->textInfo;
        t.color = gc.gradient_FLAT_WHITE;
        t.font = font;
        t.fontSize = 42;
        t.alignment = "center";
        t.bounds = {0, 0};
        t.offset = {2, 35};
        t.stroke = 3;
        t.strokeColor = 0x000000;
        t.strokeAlpha = 1;
        t.leading = 0;
        t.letterSpacing = 5;
        Help_Button->hitAreaRect = {0, 0, 0, 0};
    }
    {
        auto& t = *Shop_Text;
        t.color = gc.gradient_FLAT_WHITE;
        t.font = font;
        t.fontSize = 42;
        t.alignment = "center";
        t.bounds = {200, 50};
        t.offset = {2, 35};
        t.stroke = 3;
        t.strokeColor = 0x000000;
        t.strokeAlpha = 1;
        t.leading = 0;
        t.letterSpacing = 1;
    }
    Language_Buttons = {1014, 0, 68, 48};
}

// Each pointer is tested first, so a second call does nothing. Shop_Text is kept.
void clsMainMenuConstants::destroy() {
    if (Help_Button) Help_Button->destroy();
    if (ReadToMe_Button) ReadToMe_Button->destroy();
    Help_Button.reset();
    ReadToMe_Button.reset();
}

bool clsMainMenuConstants::applyHelpSpacing(const pugi::xml_node& localXML) {
    // After destroy() there is no record to write to, so the call ends here without logging.
    if (!Help_Button || !Help_Button->textInfo) return false;
    const double current = Help_Button->textInfo->letterSpacing;
    pugi::xml_node root = localXML;
    // Given a document, step to its first element, passing over a declaration or comments. The
    // path below starts under that element, whose own name is not checked.
    if (root.type() == pugi::node_document)
        root = root.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
    pugi::xml_node node = root.first_element_by_path("MainMenu/HelpSpacing");
    if (!node) {
        App::Log("Main menu: local.xml has no MainMenu/HelpSpacing; help letter spacing stays " +
                 numberText(current));
        return false;
    }
    // The whole text must be one finite number; a language pack may carry anything here.
    std::string text = node.text().get();
    // strtod skips leading blanks and the loop below skips trailing ones, so " 5 " gives 5, while
    // "5px" leaves end on 'p' and is refused.
    const char* begin = text.c_str();
    char* end = nullptr;
    double value = std::strtod(begin, &end);
    while (end && (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r')) ++end;
    // strtod also accepts "inf" and "nan" and turns 1e999 into infinity, hence the isfinite test.
    if (end == begin || !end || *end != '\0' || !std::isfinite(value)) {
        App::Log("Main menu: MainMenu/HelpSpacing \"" + text + "\" is not a number; help letter spacing stays " +
                 numberText(current));
        return false;
    }
    Help_Button->textInfo->letterSpacing = value;
    return true;
}

pb::Point clsMainMenuConstants::languageButtonPosition(int k) const {
    // The result is a left edge: button 0 is at 1014 - 68 = 946, button 1 at 1014 - 136 - 2 = 876,
    // so the step is 70.
    return {Language_Buttons.x - Language_Buttons.width * (k + 1) - 2.0 * k, Language_Buttons.y};
}

pb::Point clsMainMenuConstants::moreAppsButtonPosition(double width) const {
    // A width of 100 gives x = 958 - 100 - 125 = 733.
    return {Help_Loc.x - width - 125, Help_Loc.y};
}
