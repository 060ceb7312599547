// The saved work of one colouring page in app storage: its paint and its stickers.
#include "colouring/SavedWork.h"

#include <pugixml.hpp>

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/Files.h"
#include "core/App.h"

namespace {

// Turns the stickers of a page into XML text and back, and stores that text beside the paint.
// Saving builds each file's full content in memory before handing it to the file layer; reading
// works on text the caller has already loaded. Reading meets bad input at two levels: text that
// does not parse gives no list, while a single bad entry is logged and skipped and the rest are
// kept.
void say(const std::string& line) { App::Log(line); }

std::string shortest(double v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    // 32 bytes are enough for the shortest form of any double, so "0" is only a fallback.
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

// The whole text of a child element as a number; nothing when missing or not a number.
std::optional<double> number(const pugi::xml_node& parent, const char* name) {
    const pugi::xml_node n = parent.child(name);
    if (!n) return std::nullopt;
    const std::string text = n.text().as_string();
    const char* s = text.c_str();
    char* end = nullptr;
    const double v = std::strtod(s, &end);
    // Refuses an empty text, trailing characters and the non-finite words strtod accepts: "12.5"
    // passes, while "12px", "4 " and "nan" do not.
    if (end == s || *end != '\0' || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace

std::string SavedWork::stickerText(const std::vector<Sticker>& stickers) {
    std::string t = "<Stickers>\n";
    for (const auto& s : stickers) {
        t += "<ThisSticker>\n";
        t += "<IdIndex>" + std::to_string(s.position) + "</IdIndex>\n";
        t += "<pX>" + shortest(s.x) + "</pX>\n";
        t += "<pY>" + shortest(s.y) + "</pY>\n";
        t += "<cS>" + shortest(s.scale) + "</cS>\n";
        t += "</ThisSticker>\n";
    }
    t += "</Stickers>";
    return t;
}

std::optional<std::vector<SavedWork::Sticker>> SavedWork::parseStickers(const std::string& text, int firstPosition,
                                                                        int lastPosition, const std::string& fileName,
                                                                        int* skipped) {
    if (skipped) *skipped = 0;
    pugi::xml_document doc;
    const pugi::xml_parse_result ok = doc.load_buffer(text.data(), text.size());
    if (!ok || !doc.document_element()) {
        say("Coloring_Book: '" + fileName + "' is not well-formed XML (" + ok.description() +
            "); the page shows no stickers");
        return std::nullopt;
    }
    std::vector<Sticker> out;
    int index = 0;
    for (pugi::xml_node n : doc.document_element().children("ThisSticker")) {
        // Counted before the checks, so a log line gives the entry's place in the file even after
        // earlier ones were left out.
        ++index;
        const auto id = number(n, "IdIndex"), x = number(n, "pX"), y = number(n, "pY"), s = number(n, "cS");
        if (!id || !x || !y || !s || *id != std::floor(*id)) {
            say("Coloring_Book: sticker " + std::to_string(index) + " of '" + fileName +
                "' has a missing or bad value; it is left out");
            if (skipped) ++*skipped;
            continue;
        }
        // Compared as doubles before the cast to int below, so a value too large for an int is
        // dropped here.
        if (*id < firstPosition || *id > lastPosition) {
            say("Coloring_Book: sticker " + std::to_string(index) + " of '" + fileName + "' names picture " +
                shortest(*id) + ", which the sticker sheet does not have; it is left out");
            if (skipped) ++*skipped;
            continue;
        }
        out.push_back({int(*id), std::trunc(*x), std::trunc(*y), *s});
    }
    return out;
}

bool SavedWork::save(int page, const pb::BitmapData& canvas, const std::vector<Sticker>& stickers) {
    const std::vector<uint8_t> png = canvas.encodePng();
    // An empty encoding ends the && before the write, so it cannot replace the stored paint.
    bool ok = !png.empty() && pb::Files::writeBytes(canvasFile(page), png);
    if (!ok) say("Coloring_Book: could not save '" + canvasFile(page) + "'; the file saved before is kept");
    // Tried even when the paint failed; true is returned only if both writes succeeded.
    if (!pb::Files::writeText(stickerFile(page), stickerText(stickers))) {
        say("Coloring_Book: could not save '" + stickerFile(page) + "'; the file saved before is kept");
        ok = false;
    }
    return ok;
}
