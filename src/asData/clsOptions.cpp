// Loading and saving "Options.xml".
#include "asData/clsOptions.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>

#include "core/App.h"
#include "kit/NumberText.h"
#include "kit/Utils.h"
#include "platform/BackgroundWriter.h"
#include "platform/Files.h"
#include "platform/LoaderQueue.h"

double clsOptions::soundVolume = 0.5;
double clsOptions::musicVolume = 0.125;
double clsOptions::voiceVolume = 1;
bool clsOptions::bookCompleted = false;
bool clsOptions::interactive = true;
std::string clsOptions::language = "en";
int32_t clsOptions::lastPage = 0;
int32_t clsOptions::lastStaticPage = 0;
bool clsOptions::readToMe = true;
bool clsOptions::reviewHit = false;
int32_t clsOptions::reviewPrompts = 0;
int32_t clsOptions::moreAppsVersion = 0;
int32_t clsOptions::moreAppsShown = 0;
bool clsOptions::showMoreApps = true;
bool clsOptions::pixelPostback = false;
bool clsOptions::deviceTracked = false;
bool clsOptions::firstRun = false;

namespace {
std::string escapeText(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else out += c;
    }
    return out;
}

std::string element(const char* name, const std::string& value) {
    return std::string("\t<") + name + ">" + escapeText(value) + "</" + name + ">";
}
std::string flag(bool b) { return b ? "1" : "0"; }

// The element's text with the blanks around it dropped, as the app-wide reader gives it.
std::string textOf(const pugi::xml_node& node) {
    std::string s;
    for (auto child : node.children())
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) s += child.value();
    return std::string(NumberText::trim(s));
}

constexpr double kDefaultSoundVolume = 0.5;
constexpr double kDefaultMusicVolume = 0.125;
constexpr double kDefaultVoiceVolume = 1;

// Volumes: a value that is not a number takes the default (a NaN would silence the bus and
// break the sliders); the rest is cut to [0, max].
void readVolume(const pugi::xml_node& root, const char* name, double& field, double fallback, double max) {
    if (auto n = root.child(name)) {
        double v = NumberText::toNumber(textOf(n));
        if (std::isnan(v))
            App::Log(std::string("Options: '") + name + "' is not a number, using " + NumberText::format(fallback));
        field = std::isnan(v) ? fallback : v;
    }
    field = std::clamp(field, 0.0, max);
}
void readInt(const pugi::xml_node& root, const char* name, int32_t& field) {
    if (auto n = root.child(name)) field = NumberText::toInt(textOf(n));
}
void readBool(const pugi::xml_node& root, const char* name, bool& field) {
    if (auto n = root.child(name)) field = textOf(n) == "1";
}
}  // namespace

std::string clsOptions::ToXmlText() {
    std::string s = "<Options>";
    s += element("Version", std::to_string(version)) + "\n";
    s += element("soundVolume", NumberText::format(soundVolume)) + "\n";
    s += element("musicVolume", NumberText::format(musicVolume)) + "\n";
    s += element("voiceVolume", NumberText::format(voiceVolume)) + "\n";
    s += element("bookCompleted", flag(bookCompleted)) + "\n";
    s += element("interactive", flag(interactive)) + "\n";
    s += element("language", language) + "\n";
    s += element("lastPage", std::to_string(lastPage)) + "\n";
    s += element("lastStaticPage", std::to_string(lastStaticPage)) + "\n";
    s += element("readToMe", flag(readToMe)) + "\n";
    s += element("reviewHit", flag(reviewHit)) + "\n";
    s += element("reviewPrompts", std::to_string(reviewPrompts)) + "\n";
    s += element("moreAppsVersion", std::to_string(moreAppsVersion)) + "\n";
    s += element("moreAppsShown", std::to_string(moreAppsShown));
    s += element("showMoreApps", flag(showMoreApps));
    s += element("pixelPostback", flag(pixelPostback));
    s += element("deviceTracked", flag(deviceTracked));
    s += "</Options>\n";
    return s;
}

bool clsOptions::Save() {
    // The fields are read here, on the frame thread; only the text goes to the writer thread,
    // which writes it through a temporary file renamed over the old one, so a failed or
    // interrupted save leaves the previous options whole (and is logged).
    return Utils::queueStringFile(ToXmlText(), fileName);
}

bool clsOptions::flush() { return pb::BackgroundWriter::shared().flush(); }

void clsOptions::Load() {
    flush();  // the file read back is the last one saved
    const bool present = Utils::fileExists(fileName);
    const std::string text = Utils::loadStringFile(fileName);  // logs when missing or unreadable
    const bool unreadable = present && text.empty() && !pb::Files::readText(pb::Files::Root::Storage, fileName);

    if (unreadable) {
        // There but unreadable: run on the current values and leave the file to the next save,
        // which replaces it. Not a first run: the install was counted before.
        return;
    }
    if (NumberText::trim(text).empty()) {
        // No file, or an empty one: the first run of this install.
        Save();
        firstRun = true;
        return;
    }

    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_string(text.c_str(), pb::LoaderQueue::xmlParseOptions);
    if (!parsed || !doc.document_element()) {
        // Not the first run either: a later install event must not be counted again.
        App::Log(std::string("The options file is not valid XML (") +
                 (parsed ? "no root element" : parsed.description()) + "); default options have been saved");
        Save();
        return;
    }

    pugi::xml_node root = doc.document_element();
    int stored = 0;
    if (auto v = root.child("Version")) stored = NumberText::toInt(textOf(v));

    readVolume(root, "soundVolume", soundVolume, kDefaultSoundVolume, maxSoundVolume);
    readVolume(root, "musicVolume", musicVolume, kDefaultMusicVolume, maxMusicVolume);
    readVolume(root, "voiceVolume", voiceVolume, kDefaultVoiceVolume, maxVoiceVolume);
    readBool(root, "bookCompleted", bookCompleted);
    readBool(root, "interactive", interactive);
    if (auto n = root.child("language")) language = textOf(n);
    readInt(root, "lastPage", lastPage);
    readInt(root, "lastStaticPage", lastStaticPage);
    readBool(root, "readToMe", readToMe);
    readBool(root, "reviewHit", reviewHit);
    readInt(root, "reviewPrompts", reviewPrompts);
    readInt(root, "moreAppsVersion", moreAppsVersion);
    readInt(root, "moreAppsShown", moreAppsShown);
    readBool(root, "showMoreApps", showMoreApps);
    readBool(root, "pixelPostback", pixelPostback);
    readBool(root, "deviceTracked", deviceTracked);

    if (stored != version) {
        App::Log("Version in the options file (" + std::to_string(stored) +
                 ") does not match the current version (" + std::to_string(version) +
                 "), options have been saved");
        Save();
    }
}

void clsOptions::ResetToDefaults() {
    soundVolume = 0.5;
    musicVolume = 0.125;
    voiceVolume = 1;
    bookCompleted = false;
    interactive = true;
    language = "en";
    lastPage = 0;
    lastStaticPage = 0;
    readToMe = true;
    reviewHit = false;
    reviewPrompts = 0;
    moreAppsVersion = 0;
    moreAppsShown = 0;
    showMoreApps = true;
    pixelPostback = false;
    deviceTracked = false;
    firstRun = false;
}
