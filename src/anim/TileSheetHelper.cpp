// Atlas reading: the "frames" members, checked one by one, then the frame order.
#include "anim/TileSheetHelper.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstdlib>
#include <tuple>

#include "core/App.h"
#include "platform/Limits.h"

namespace {
using Json = nlohmann::ordered_json;

// A whole number of pixels (the JSON number may be written 3 or 3.0).
bool pixels(const Json& obj, const char* key, double& out) {
    // The result goes to out as soon as a number is found, so out may hold a refused value when
    // the answer is false. Callers use it only after true.
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_number()) return false;
    out = it->get<double>();
    // 3.0 passes while 3.5 fails, because floor changes it. The bound of 1e9 keeps the later sums
    // of position and size exact in a double.
    return std::isfinite(out) && out == std::floor(out) && std::fabs(out) < 1e9;
}

// Whether the text's objects and lists nest deeper than the readers accept (strings skipped).
bool nestsTooDeep(const std::string& text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // A backslash skips the character after it, so an escaped quote does not end the
            // string and brackets behind it are still taken as text.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            // The depth is raised before the test, so text exactly kMaxNestingDepth levels deep is
            // accepted and the next opening bracket refuses it.
            if (++depth > pb::kMaxNestingDepth) return true;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return false;
}

// One entry of "frames"; false when it cannot be used.
bool readEntry(const std::string& key, const Json& entry, int imageWidth, int imageHeight,
               AnimTextureSheet::Entry& out, bool& tooLarge) {
    if (!entry.is_object()) return false;
    auto frame = entry.find("frame");
    auto source = entry.find("sourceSize");
    if (frame == entry.end() || !frame->is_object() || source == entry.end() || !source->is_object()) return false;
    // The output is filled while it is being checked, so after a false return it may be half
    // written; readFrames then drops the entry.
    pb::Rect& r = out.region;
    if (!pixels(*frame, "x", r.x) || !pixels(*frame, "y", r.y) || !pixels(*frame, "w", r.width) ||
        !pixels(*frame, "h", r.height))
        return false;
    if (r.x < 0 || r.y < 0 || r.width < 0 || r.height < 0) return false;
    // A flag that is present but not a boolean refuses the whole entry, while a missing one leaves
    // the variable as it was.
    auto flag = [&](const char* name, bool& value) {
        auto it = entry.find(name);
        if (it == entry.end()) return true;  // a missing flag counts as false
        if (!it->is_boolean()) return false;
        value = it->get<bool>();
        return true;
    };
    bool trimmed = false;
    if (!flag("trimmed", trimmed) || !flag("rotated", out.rotated)) return false;
    // A rotated frame takes its turned area in the picture: "h" wide and "w" high.
    const double areaW = out.rotated ? r.height : r.width, areaH = out.rotated ? r.width : r.height;
    // A frame may touch the picture's edge but not cross it. With w 30 and h 50 at x 480 in a
    // picture 512 wide, the upright frame ends at 510 and fits; the rotated one would end at 530
    // and is refused.
    if (r.x + areaW > imageWidth || r.y + areaH > imageHeight) return false;
    out.offset = {0, 0};
    if (trimmed) {
        // The offset is read only for trimmed frames; otherwise it stays at zero even when the
        // entry has a "spriteSourceSize".
        auto sss = entry.find("spriteSourceSize");
        if (sss == entry.end() || !sss->is_object() || !pixels(*sss, "x", out.offset.x) ||
            !pixels(*sss, "y", out.offset.y) || out.offset.x < 0 || out.offset.y < 0)
            return false;
    }
    double w = 0, h = 0;
    if (!pixels(*source, "w", w) || !pixels(*source, "h", h) || w < 0 || h < 0) return false;
    // An oversized frame is still well formed, so it is reported through this flag and not by
    // returning false; readFrames lists the two kinds separately.
    tooLarge = w > pb::kMaxPictureSide || h > pb::kMaxPictureSide;
    out.sourceSize = {0, 0, w, h};
    out.name = TileSheetHelper::frameName(key);
    return true;
}
}  // namespace

std::string TileSheetHelper::frameName(const std::string& key) {
    // "hero.png" gives "hero" and "a.png.b" gives "a". The search is case-sensitive, so "hero.PNG"
    // stays whole.
    const auto cut = key.rfind(".png");
    return cut == std::string::npos ? key : key.substr(0, cut);
}

bool TileSheetHelper::readsAsNumber(const std::string& name, double& value) {
    // strtod skips leading white space by itself, so such names have to be refused before the
    // call.
    if (name.empty() || std::isspace(static_cast<unsigned char>(name.front()))) return false;
    const char* begin = name.c_str();
    char* end = nullptr;
    value = std::strtod(begin, &end);
    // The whole name must be consumed: "12a" stops after two characters and fails, "1e3" reads as
    // 1000, and "1e999" overflows to infinity and fails. The value may have been written even when
    // the answer is false.
    return end == begin + name.size() && std::isfinite(value) &&
           name.find_first_of("xXpPnN") == std::string::npos;  // no hex, inf or nan spellings
}

std::vector<AnimTextureSheet::Entry> TileSheetHelper::readFrames(const std::string& text, int imageWidth,
                                                                 int imageHeight, std::string& problem) {
    std::vector<AnimTextureSheet::Entry> frames;
    problem.clear();
    // The depth is measured on the raw text first, so text beyond the limit never reaches the
    // parser.
    if (nestsTooDeep(text)) {
        problem = "the atlas text nests deeper than " + std::to_string(pb::kMaxNestingDepth) + " levels";
        return frames;
    }
    // With exceptions switched off, malformed text comes back as a discarded value, which the next
    // test catches.
    Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        problem = "the atlas text is not a JSON object";
        return frames;
    }
    auto members = json.find("frames");
    if (members == json.end() || !members->is_object()) {
        problem = "the atlas text has no \"frames\" object";
        return frames;
    }
    if (members->empty()) {
        problem = "the atlas has no frames";
        return frames;
    }
    // Each entry ends up in the frame list, in bad or in large, so one unusable entry does not
    // cost the others. The messages give the full keys, not the shortened names.
    std::string bad, large;
    for (auto it = members->begin(); it != members->end(); ++it) {
        AnimTextureSheet::Entry entry;
        bool tooLarge = false;
        const bool ok = readEntry(it.key(), it.value(), imageWidth, imageHeight, entry, tooLarge);
        if (ok && !tooLarge) frames.push_back(std::move(entry));
        else if (ok) large += (large.empty() ? "" : ", ") + it.key();
        else bad += (bad.empty() ? "" : ", ") + it.key();
    }
    if (!bad.empty()) problem = "frames without a usable rectangle or size: " + bad;
    // Lookups copy a frame into a picture of its untrimmed size: refuse one that cannot be made.
    if (!large.empty())
        problem += (problem.empty() ? "" : "; ") + std::string("frames larger than the largest picture (") +
                   pb::BitmapData::sizeText(pb::kMaxPictureSide, pb::kMaxPictureSide) + "): " + large;
    // The sort below looks at the first frame, which an empty list does not have.
    if (frames.empty()) return frames;

    double first = 0;
    // The ordered JSON type keeps the members in text order, so this is the first usable frame as
    // written, and it alone picks the sort mode. Starting with "10", the names "10", "x", "9", "2"
    // become "2", "9", "10", "x".
    if (readsAsNumber(frames.front().name, first)) {
        // Names that are no number go after the numbers, in text order: a total order, so that
        // mixed atlases still sort the same on every run.
        auto key = [](const AnimTextureSheet::Entry& e) {
            double v = 0;
            bool number = readsAsNumber(e.name, v);
            // False sorts before true, so numbers come first: "2" gives (false, 2, "") and "x"
            // gives (true, 0, "x"). "1" and "01" compare equal, and the stable sort keeps them in
            // text order.
            return std::make_tuple(!number, number ? v : 0.0, number ? std::string() : e.name);
        };
        std::stable_sort(frames.begin(), frames.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
    } else {
        // Here digits are compared as characters, so "a10" comes before "a9".
        std::stable_sort(frames.begin(), frames.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    }
    return frames;
}

AnimTextureSheetPtr TileSheetHelper::prepareAnimTexture(const pb::BitmapDataPtr& pixels, const std::string& text,
                                                        const std::string& label, std::string* problem) {
    auto table = std::make_shared<AnimTextureSheet>();
    std::string why;
    std::vector<AnimTextureSheet::Entry> frames;
    // The picture's size is asked for only when there is a live picture, since readFrames needs it
    // to check the rectangles.
    if (!pixels || pixels->disposed()) why = "the atlas has no picture";
    else frames = readFrames(text, pixels->width(), pixels->height(), why);
    // The table is set up on the failure paths too, then with an empty frame list.
    table->init(pixels, frames);
    // A caller's string is overwritten even on success, with "". A non-empty text does not mean an
    // empty table, as the usable frames are kept.
    if (problem) *problem = why;
    else if (!why.empty()) App::Log("Atlas '" + label + "': " + why);
    return table;
}
