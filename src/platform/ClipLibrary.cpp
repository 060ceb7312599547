// Clip-library loading: XML symbols parsed into shared timelines and child contents; instances are
// built from them on demand, with decoded pictures and atlas frames cached per library.
#include "platform/ClipLibrary.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <nlohmann/json.hpp>

#include "platform/Bitmap.h"
#include "platform/BitmapData.h"
#include "platform/Files.h"
#include "platform/Graphics.h"
#include "platform/Log.h"
#include "platform/Shape.h"
#include "platform/TextField.h"
#include "platform/XmlNesting.h"

namespace pb {

namespace {

// How a text field of the file looks; copied into every instance.
struct TextSpec {
    std::string text;
    TextFormat format;
    // These sizes stand when the element gives none: textSpec() passes them as fallbacks and
    // raises a negative value from the file to 0.
    double width = 100, height = 100;
    bool wordWrap = false, multiline = false;
    TextField::AutoSize autoSize = TextField::AutoSize::None;
    bool background = false, border = false;
    uint32_t backgroundColor = 0xFFFFFF, borderColor = 0x000000;
};

// What one child of a timeline shows. make() switches on kind and reads just the fields that go
// with it. None is the default and also what the parser sets for an element it cannot use; the
// span then stays in its timeline but make() returns null for it.
struct Content {
    enum Kind { None, Picture, AtlasFrame, Instance, Drawing, Text } kind = None;
    std::string path;    // Picture: the file; AtlasFrame: the atlas path without extension (absolute)
    std::string frame;   // AtlasFrame: the frame's name
    bool smoothing = true;
    std::string symbol;  // Instance
    std::string className;  // Instance: a registered display class, or empty for a plain clip
    std::shared_ptr<const Graphics> drawing;  // Drawing: copied into each new shape
    std::shared_ptr<const TextSpec> text;     // Text
};

// One atlas as atlasFrame() builds it on first use: the sheet, the rectangles from the JSON, and
// the frames cut out so far. Instances of the library that name the same atlas path share it.
struct Atlas {
    bool ok = false;  // the JSON was read; a broken one is reported once, not per frame
    BitmapDataPtr sheet;
    // Holds entries with x and y of at least 0 and a positive size. Whether a rectangle fits the
    // sheet is checked when it is cut out, not when it is read.
    std::map<std::string, Rect> frames;
    std::map<std::string, BitmapDataPtr> cut;  // frames copied out so far (null: traced failure)
};

}  // namespace

namespace {
// A static inside a function is built on the first call, so a class may be registered from another
// file's static initialiser whatever order those run in. The one map serves every library.
std::map<std::string, ClipLibrary::ClassFactory>& classRegistry() {
    static std::map<std::string, ClipLibrary::ClassFactory> registry;
    return registry;
}
}  // namespace

// Registering a name again replaces its factory, and an empty factory removes the name. Clips
// already built are not touched, because the registry is read at the moment an instance is made.
void ClipLibrary::registerClass(const std::string& className, ClassFactory factory) {
    if (factory) classRegistry()[className] = std::move(factory);
    else classRegistry().erase(className);
}

bool ClipLibrary::hasClass(const std::string& className) { return classRegistry().count(className) > 0; }

// What a loaded library knows, shared by the library object and the clips made from it. It must be
// owned by a shared_ptr, as load() does, since create() calls shared_from_this(). Parsing fills
// symbols and contents; afterwards only the two caches change, which is why they are mutable in
// const methods.
struct ClipLibrary::Data : std::enable_shared_from_this<ClipLibrary::Data> {
    std::string file;
    // Says that the top element was accepted. Symbols or children with problems are traced one by
    // one and do not clear it.
    bool loaded = false;
    std::map<std::string, std::shared_ptr<MovieClip::Timeline>> symbols;
    // Span::content is an index into this list. An entry found unusable later is set to None
    // rather than erased, because erasing would shift the indexes of the spans after it.
    std::vector<Content> contents;
    mutable std::map<std::string, BitmapDataPtr> pictures;  // by path; null: failed, traced once
    mutable std::map<std::string, std::shared_ptr<Atlas>> atlases;

    std::shared_ptr<MovieClip> create(const std::string& name) const;
    std::shared_ptr<MovieClip> create(const std::string& name, const std::string& className) const;
    DisplayObjectPtr make(int content) const;
    BitmapDataPtr picture(const std::string& path) const;
    BitmapDataPtr atlasFrame(const std::string& base, const std::string& frame) const;
};

namespace {

namespace fs = std::filesystem;

// Reads one file's XML into a library's data, tracing each problem with the file and line.
class Parser {
public:
    Parser(ClipLibrary::Data& data, const std::string& text, std::string folder)
        : d_(data), text_(text), folder_(std::move(folder)) {}

    void run();

private:
    void warn(const pugi::xml_node& at, const std::string& message) const {
        size_t offset = std::min(size_t(std::max<ptrdiff_t>(at.offset_debug(), 0)), text_.size());
        long line = 1 + long(std::count(text_.begin(), text_.begin() + long(offset), '\n'));
        trace(d_.file + ":" + std::to_string(line) + ": " + message);
    }
    double number(const pugi::xml_node& n, const char* attr, double fallback) const;
    int integer(const pugi::xml_node& n, const char* attr, int fallback) const;
    bool flag(const pugi::xml_node& n, const char* attr, bool fallback) const;
    uint32_t colour(const pugi::xml_node& n, const char* attr, uint32_t fallback) const;
    std::vector<double> numbers(const pugi::xml_node& n, const char* attr) const;
    std::shared_ptr<Graphics> drawing(const pugi::xml_node& shape, const std::string& where) const;
    bool path(const pugi::xml_node& n, Graphics& g) const;
    std::shared_ptr<TextSpec> textSpec(const pugi::xml_node& n, const std::string& where) const;
    int frameCount(const pugi::xml_node& symbol) const;
    void symbol(const pugi::xml_node& n);
    bool child(const pugi::xml_node& n, MovieClip::Timeline& tl, const std::string& where);
    MovieClip::ChildState state(const pugi::xml_node& n, MovieClip::ChildState s) const;
    std::optional<std::string> dataPath(const pugi::xml_node& n, const std::string& relative) const;
    void checkInstances();

    ClipLibrary::Data& d_;
    // A reference, so the text has to outlive the parser. It is kept for warn(), which counts
    // newlines in it.
    const std::string& text_;
    std::string folder_;  // the library file's folder, relative to the application folder
    // Keyed by index into contents. A node is a handle into the document that run() holds as a
    // local, so these are usable only until run() returns.
    std::map<int, pugi::xml_node> contentNodes_;  // for messages after parsing
};

// An absent attribute gives the fallback silently, an unreadable one with a trace line. from_chars
// ignores the locale and stops at the first character it cannot use, so "12px" reads 12 but leaves
// end short of the text and is refused. It also accepts "inf" and "nan", which the isfinite test
// keeps out of the geometry.
double Parser::number(const pugi::xml_node& n, const char* attr, double fallback) const {
    auto a = n.attribute(attr);
    if (!a) return fallback;
    std::string_view s = a.value();
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) {
        warn(n, std::string("<") + n.name() + "> " + attr + "=\"" + a.value() + "\" is not a number");
        return fallback;
    }
    return v;
}

// The whole text must be used up, as in number(): "3.5" stops at the dot and gives the fallback,
// and so does a value too large for an int.
int Parser::integer(const pugi::xml_node& n, const char* attr, int fallback) const {
    auto a = n.attribute(attr);
    if (!a) return fallback;
    std::string_view s = a.value();
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) {
        warn(n, std::string("<") + n.name() + "> " + attr + "=\"" + a.value() + "\" is not a whole number");
        return fallback;
    }
    return v;
}

// The comparison is exact, so "True" or "yes" is traced and the fallback used.
bool Parser::flag(const pugi::xml_node& n, const char* attr, bool fallback) const {
    auto a = n.attribute(attr);
    if (!a) return fallback;
    std::string s = a.value();
    if (s == "true" || s == "1") return true;
    if (s == "false" || s == "0") return false;
    warn(n, std::string("<") + n.name() + "> " + attr + "=\"" + s + "\" is not true or false");
    return fallback;
}

// "#RRGGBB" or "0xRRGGBB".
std::optional<uint32_t> parseColour(std::string_view s) {
    if (s.starts_with("#")) s.remove_prefix(1);
    else if (s.starts_with("0x") || s.starts_with("0X")) s.remove_prefix(2);
    uint32_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 16);
    // Exactly six digits must remain after the prefix: "#FF8000" gives 0xFF8000, "#F80" fails on
    // its length and "#12345G" because parsing ends before the G.
    if (s.size() != 6 || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

uint32_t Parser::colour(const pugi::xml_node& n, const char* attr, uint32_t fallback) const {
    auto a = n.attribute(attr);
    if (!a) return fallback;
    auto v = parseColour(a.value());
    if (!v) warn(n, std::string("<") + n.name() + "> " + attr + "=\"" + a.value() + "\" is not a colour like #RRGGBB");
    return v.value_or(fallback);
}

// A list of numbers separated by spaces or commas; empty (with a trace line) when one is not a number.
std::vector<double> Parser::numbers(const pugi::xml_node& n, const char* attr) const {
    std::vector<double> out;
    std::string s = n.attribute(attr).value();
    // With commas turned into spaces, "0,128 255" splits into three numbers and "0,,255" into two;
    // a gap between commas is no error. An absent attribute arrives as an empty string and gives
    // an empty list without a trace.
    std::replace(s.begin(), s.end(), ',', ' ');
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r') { ++i; continue; }
        size_t j = s.find_first_of(" \t\n\r", i);
        if (j == std::string::npos) j = s.size();
        double v = 0;
        auto [end, ec] = std::from_chars(s.data() + i, s.data() + j, v);
        if (ec != std::errc() || end != s.data() + j || !std::isfinite(v)) {
            warn(n, std::string("<") + n.name() + "> " + attr + "=\"" + n.attribute(attr).value() +
                        "\" is not a list of numbers");
            return {};
        }
        out.push_back(v);
        i = j;
    }
    return out;
}

// Path data: commands M x y, L x y, Q cx cy x y, C c1x c1y c2x c2y x y and Z (back to the
// subpath's start), letters and numbers separated by spaces or commas.
bool Parser::path(const pugi::xml_node& n, Graphics& g) const {
    std::string d = n.attribute("d").value();
    std::vector<std::string> tokens;
    std::string cur;
    // Ends the token being gathered. Nothing is added when it is empty, so runs of separators
    // leave no empty tokens.
    auto flush = [&] { if (!cur.empty()) tokens.push_back(cur), cur.clear(); };
    for (char ch : d) {
        if (ch == ' ' || ch == ',' || ch == '\t' || ch == '\n' || ch == '\r') flush();
        else if (std::string_view("MLQCZmlqcz").find(ch) != std::string_view::npos) {
            // A command letter ends the number before it and becomes a token itself, so "M10,20L30
            // 40" splits into M, 10, 20, L, 30, 40 without spaces around the letters.
            flush();
            tokens.push_back(std::string(1, ch));
        } else cur += ch;
    }
    flush();
    // Commands before the bad token have already gone to g and stay there; only what follows is
    // lost.
    auto bad = [&](const std::string& why) {
        warn(n, "<path> d=\"" + d + "\": " + why + "; the rest of the path is skipped");
        return false;
    };
    double startX = 0, startY = 0;
    bool started = false;
    for (size_t i = 0; i < tokens.size();) {
        // Each command needs its own letter. After a valid M, "L 1 2 3 4" draws one line, then
        // takes the 3 for a command and ends the path.
        std::string cmd = tokens[i++];
        // 99 marks anything that is not a known command, including the lower-case letters that
        // were split off above.
        size_t count = cmd == "M" || cmd == "L" ? 2 : cmd == "Q" ? 4 : cmd == "C" ? 6 : cmd == "Z" ? 0 : 99;
        if (count == 99) return bad("\"" + cmd + "\" is not one of M, L, Q, C, Z");
        double v[6] = {};
        for (size_t k = 0; k < count; ++k, ++i) {
            if (i >= tokens.size()) return bad(cmd + " needs " + std::to_string(count) + " numbers");
            auto& t = tokens[i];
            auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v[k]);
            if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v[k]))
                return bad("\"" + t + "\" is not a number");
        }
        if (cmd != "M" && !started) return bad("it must start with M");
        // The start point is remembered because Z is drawn as a plain line back to it: M 0 0 L 10
        // 0 L 10 10 Z ends with a line to 0, 0. A later M begins a new subpath with its own start.
        if (cmd == "M") g.moveTo(v[0], v[1]), startX = v[0], startY = v[1], started = true;
        else if (cmd == "L") g.lineTo(v[0], v[1]);
        else if (cmd == "Q") g.curveTo(v[0], v[1], v[2], v[3]);
        else if (cmd == "C") g.cubicCurveTo(v[0], v[1], v[2], v[3], v[4], v[5]);
        else g.lineTo(startX, startY);
    }
    return true;
}

// A vector drawing from the shape's elements in order: fills and line styles apply to the
// figures after them, as on Graphics.
std::shared_ptr<Graphics> Parser::drawing(const pugi::xml_node& shape, const std::string& where) const {
    auto g = std::make_shared<Graphics>();
    for (auto e : shape.children()) {
        if (e.type() != pugi::node_element) continue;
        std::string kind = e.name();
        // Key elements belong to the span, not to the drawing; child() reads them, so they must
        // not be reported here as unknown.
        if (kind == "key") continue;
        if (kind == "fill") {
            g->beginFill(colour(e, "color", 0x000000), number(e, "alpha", 1));
        } else if (kind == "gradient") {
            std::string type = e.attribute("type").as_string("linear");
            if (type != "linear" && type != "radial")
                warn(e, where + ": <gradient> type=\"" + type + "\" is not linear or radial; linear is used");
            std::vector<uint32_t> colors;
            std::string list = e.attribute("colors").value();
            std::replace(list.begin(), list.end(), ',', ' ');
            for (size_t i = 0; i < list.size();) {
                size_t j = list.find(' ', i);
                if (j == std::string::npos) j = list.size();
                if (j > i) {
                    auto v = parseColour(std::string_view(list).substr(i, j - i));
                    if (!v) {
                        warn(e, where + ": <gradient> colour \"" + list.substr(i, j - i) + "\" is not like #RRGGBB");
                        // An empty list makes the count test below refuse the whole gradient,
                        // instead of one with a colour missing from the middle.
                        colors.clear();
                        break;
                    }
                    colors.push_back(*v);
                }
                i = j + 1;
            }
            std::vector<double> alphas = e.attribute("alphas") ? numbers(e, "alphas") : std::vector<double>();
            std::vector<double> ratios = e.attribute("ratios") ? numbers(e, "ratios") : std::vector<double>();
            if (!e.attribute("alphas")) alphas.assign(colors.size(), 1.0);
            // Ratios left out are spread evenly over 0 to 255: three colours get 0, 127.5 and 255.
            // The case of a single colour avoids a division by zero; that gradient is refused just
            // below.
            if (!e.attribute("ratios"))
                for (size_t i = 0; i < colors.size(); ++i)
                    ratios.push_back(colors.size() == 1 ? 0 : 255.0 * double(i) / double(colors.size() - 1));
            // Colours, alphas and ratios are matched by position, so the three lists must be
            // equally long. A list with an unreadable number came back empty from numbers() and is
            // caught here as well.
            if (colors.size() < 2 || alphas.size() != colors.size() || ratios.size() != colors.size()) {
                warn(e, where + ": <gradient> needs two or more colours and as many alphas and ratios; "
                                "the figures after it are not filled");
                // Without this the figures after the refused gradient would be filled with
                // whatever fill came before it.
                g->endFill();
                continue;
            }
            // The file gives the rotation in degrees and the matrix is built from radians: 90
            // becomes about 1.571.
            Matrix m = Graphics::gradientBox(number(e, "width", 100), number(e, "height", 100),
                                             number(e, "rotation", 0) * M_PI / 180, number(e, "x", 0),
                                             number(e, "y", 0));
            g->beginGradientFill(type == "radial" ? GradientType::Radial : GradientType::Linear, colors, alphas,
                                 ratios, &m);
        } else if (kind == "nofill") {
            g->endFill();
        } else if (kind == "line") {
            // NaN stands for an absent thickness, which keeps it distinct from a thickness of 0.
            // number() lets no NaN through from the file itself.
            double thickness = number(e, "thickness", std::numeric_limits<double>::quiet_NaN());
            g->lineStyle(thickness, colour(e, "color", 0x000000), number(e, "alpha", 1));
        } else if (kind == "rect") {
            double x = number(e, "x", 0), y = number(e, "y", 0), w = number(e, "width", 0), h = number(e, "height", 0);
            // The value is doubled for drawRoundRect(), so corner="8" passes 16. Zero or less
            // draws a plain rectangle.
            double corner = number(e, "corner", 0);
            if (corner > 0) g->drawRoundRect(x, y, w, h, corner * 2);
            else g->drawRect(x, y, w, h);
        } else if (kind == "circle") {
            g->drawCircle(number(e, "x", 0), number(e, "y", 0), number(e, "radius", 0));
        } else if (kind == "ellipse") {
            g->drawEllipse(number(e, "x", 0), number(e, "y", 0), number(e, "width", 0), number(e, "height", 0));
        } else if (kind == "path") {
            // The result is not needed: path() has traced the problem, and the shape goes on with
            // its next element.
            path(e, *g);
        } else {
            warn(e, where + ": unknown drawing element <" + kind + "> in <shape>");
        }
    }
    g->endFill();
    return g;
}

std::shared_ptr<TextSpec> Parser::textSpec(const pugi::xml_node& n, const std::string& where) const {
    auto t = std::make_shared<TextSpec>();
    // The element's own text, without the indentation around it; <key> children may sit beside it.
    for (auto c : n.children())
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) t->text += c.value();
    auto first = t->text.find_first_not_of(" \t\r\n");
    auto last = t->text.find_last_not_of(" \t\r\n");
    // Only the ends are trimmed; line breaks inside the text stay. When the text is all blank both
    // searches give npos, and substr() from there would throw, hence the separate case.
    t->text = first == std::string::npos ? std::string() : t->text.substr(first, last - first + 1);
    TextFormat& f = t->format;
    f.font = n.attribute("font").value();
    f.size = number(n, "size", f.size);
    f.color = colour(n, "color", f.color);
    f.bold = flag(n, "bold", false);
    f.italic = flag(n, "italic", false);
    if (auto a = n.attribute("align")) {
        std::string v = a.value();
        if (v != "left" && v != "center" && v != "right" && v != "justify")
            warn(n, where + ": <text> align=\"" + v + "\" is not left, center, right or justify");
        f.align = TextFormat::alignFromName(v);
    }
    f.leading = number(n, "leading", 0);
    f.letterSpacing = number(n, "letterSpacing", 0);
    t->width = std::max(0.0, number(n, "width", t->width));
    t->height = std::max(0.0, number(n, "height", t->height));
    t->wordWrap = flag(n, "wordWrap", false);
    // Multiline follows wordWrap unless the file sets it, so wordWrap="true" alone turns both on.
    t->multiline = flag(n, "multiline", t->wordWrap);
    if (auto a = n.attribute("autoSize")) {
        std::string v = a.value();
        if (v == "left") t->autoSize = TextField::AutoSize::Left;
        else if (v == "center") t->autoSize = TextField::AutoSize::Center;
        else if (v == "right") t->autoSize = TextField::AutoSize::Right;
        else if (v != "none") warn(n, where + ": <text> autoSize=\"" + v + "\" is not none, left, center or right");
    }
    // One attribute is both switch and colour: its presence turns the background on. An unreadable
    // colour still does so, with the default colour and a trace line. The border works the same
    // way.
    t->background = n.attribute("background") != nullptr;
    t->backgroundColor = colour(n, "background", t->backgroundColor);
    t->border = n.attribute("border") != nullptr;
    t->borderColor = colour(n, "border", t->borderColor);
    return t;
}

// A count given in the file wins even when its contents run longer; child() and symbol() then trim
// or drop what lies past it. A count below 1, or one that is not a whole number, is traced and the
// frames are counted instead.
int Parser::frameCount(const pugi::xml_node& sym) const {
    if (sym.attribute("frames")) {
        int f = integer(sym, "frames", 0);
        if (f >= 1) return f;
        warn(sym, "symbol frames must be a whole number of at least 1; counting them from its contents");
    }
    // Without a count the timeline is as long as the last frame anything mentions.
    int n = 1;
    // A span up to frame 40 with a key at frame 55 makes a timeline of 55 frames. Starting from 1
    // keeps the result at 1 or more, even for a symbol with no children or with odd values in
    // them.
    for (auto c : sym.children()) {
        n = std::max({n, c.attribute("frame").as_int(1), c.attribute("from").as_int(1), c.attribute("to").as_int(1)});
        for (auto k : c.children("key")) n = std::max(n, k.attribute("frame").as_int(1));
    }
    return n;
}

// The state passed in supplies the value of each attribute the element leaves out. It is taken by
// value, so the keyframe it came from is not altered: a key with only x="50" moves the child and
// keeps the earlier y, scale and alpha.
MovieClip::ChildState Parser::state(const pugi::xml_node& n, MovieClip::ChildState s) const {
    s.x = number(n, "x", s.x);
    s.y = number(n, "y", s.y);
    s.scaleX = number(n, "scaleX", s.scaleX);
    s.scaleY = number(n, "scaleY", s.scaleY);
    s.rotation = number(n, "rotation", s.rotation);
    s.alpha = number(n, "alpha", s.alpha);
    s.visible = flag(n, "visible", s.visible);
    return s;
}

std::optional<std::string> Parser::dataPath(const pugi::xml_node& n, const std::string& relative) const {
    // Joining as paths keeps an absolute name absolute (plain "folder/" + "/x" would hide it), so
    // resolve() refuses it along with backslashes and ".." that climb out of the data folder.
    std::string joined = (fs::path(folder_) / relative).generic_string();
    // An empty name is refused first, since joining it would give the library's own folder instead
    // of a file.
    auto p = relative.empty() ? std::nullopt : Files::resolve(Files::Root::App, joined);
    if (!p) warn(n, "picture path \"" + relative + "\" is not a path inside the data folder");
    return p;
}

// Parses the text, then fills the library's data. Each early return leaves loaded false. The
// document lives only as long as this call, so everything that needs a node, checkInstances()
// included, has to happen before it ends.
void Parser::run() {
    pugi::xml_document doc;
    // load_buffer() parses a copy, so text_ keeps its newlines for the line numbers in later
    // messages.
    auto res = doc.load_buffer(text_.data(), text_.size());
    if (!res) {
        size_t offset = std::min(size_t(std::max<ptrdiff_t>(res.offset, 0)), text_.size());
        long line = 1 + long(std::count(text_.begin(), text_.begin() + long(offset), '\n'));
        trace(d_.file + ":" + std::to_string(line) + ": not readable XML: " + res.description());
        return;
    }
    if (!xmlNestingAllowed(doc)) {
        trace(d_.file + ": not a clip library: its elements nest deeper than " + std::to_string(kMaxNestingDepth) +
              " levels");
        return;
    }
    auto root = doc.child("library");
    if (!root) {
        trace(d_.file + ": not a clip library (the top element must be <library>)");
        return;
    }
    d_.loaded = true;
    for (auto n : root.children()) {
        if (n.type() != pugi::node_element) continue;
        if (std::string(n.name()) == "symbol") symbol(n);
        else warn(n, std::string("unknown element <") + n.name() + "> in <library>");
    }
    // Has to wait until all symbols are read, because an instance may name a symbol that is
    // defined further down.
    checkInstances();
}

void Parser::symbol(const pugi::xml_node& n) {
    std::string name = n.attribute("name").value();
    if (name.empty()) {
        warn(n, "<symbol> without a name is skipped");
        return;
    }
    // Tested before any child is read, so a repeated symbol adds nothing to the contents list.
    if (d_.symbols.count(name)) {
        warn(n, "symbol \"" + name + "\" is defined again; the first definition is kept");
        return;
    }
    auto tl = std::make_shared<MovieClip::Timeline>();
    // Set before the children are read: frameIn() and child() check frame numbers against it.
    tl->totalFrames = frameCount(n);
    const std::string where = "symbol \"" + name + "\"";
    // Gives a frame within the timeline, or 0 after a trace line. An absent frame attribute reads
    // as 0 and is refused too, so callers need only test for nonzero.
    auto frameIn = [&](const pugi::xml_node& e) -> int {
        int f = integer(e, "frame", 0);
        if (f < 1 || f > tl->totalFrames) {
            warn(e, where + ": <" + e.name() + "> frame must be within 1.." + std::to_string(tl->totalFrames));
            return 0;
        }
        return f;
    };
    for (auto e : n.children()) {
        if (e.type() != pugi::node_element) continue;
        std::string kind = e.name();
        if (kind == "label") {
            std::string label = e.attribute("name").value();
            int f = frameIn(e);
            if (label.empty()) warn(e, where + ": <label> without a name is skipped");
            else if (f) tl->labels.push_back({label, f});
        } else if (kind == "stop") {
            if (int f = frameIn(e)) tl->stopFrames.push_back(f);
        } else if (!child(e, *tl, where)) {
            warn(e, where + ": unknown element <" + kind + ">");
        }
    }
    // A stable sort, so labels on the same frame keep their order in the file.
    std::stable_sort(tl->labels.begin(), tl->labels.end(),
                     [](const auto& a, const auto& b) { return a.frame < b.frame; });
    d_.symbols[name] = std::move(tl);
}

// Adds one content and one span that points to it. False means only that the element name is
// unknown, which the caller reports; a known element with faulty values has been traced here and
// still gives true.
bool Parser::child(const pugi::xml_node& e, MovieClip::Timeline& tl, const std::string& where) {
    std::string kind = e.name();
    Content c;
    if (kind == "bitmap") {
        c.smoothing = flag(e, "smoothing", true);
        std::string atlas = e.attribute("atlas").value();
        if (!atlas.empty()) {
            c.kind = Content::AtlasFrame;
            c.frame = e.attribute("frame").value();
            if (c.frame.empty()) warn(e, where + ": <bitmap atlas> without a frame shows nothing");
            // The path has no extension: atlasFrame() appends .png for the sheet and .json for the
            // rectangles.
            auto p = dataPath(e, atlas);
            if (!p || c.frame.empty()) c.kind = Content::None;
            else c.path = *p;
        } else {
            c.kind = Content::Picture;
            if (!e.attribute("src")) warn(e, where + ": <bitmap> needs src or atlas and frame");
            auto p = dataPath(e, e.attribute("src").value());
            if (!p) c.kind = Content::None;
            else c.path = *p;
        }
    } else if (kind == "shape") {
        c.kind = Content::Drawing;
        c.drawing = drawing(e, where);
    } else if (kind == "text") {
        c.kind = Content::Text;
        c.text = textSpec(e, where);
    } else if (kind == "instance") {
        c.kind = Content::Instance;
        c.symbol = e.attribute("symbol").value();
        c.className = e.attribute("class").value();
        // Only a message: the class name is kept and looked up again when the instance is built,
        // so a class registered after loading is still used.
        if (!c.className.empty() && !ClipLibrary::hasClass(c.className))
            warn(e, where + ": <instance> of unregistered class \"" + c.className + "\" is made as a plain clip");
        if (c.symbol.empty()) {
            warn(e, where + ": <instance> without a symbol shows nothing");
            c.kind = Content::None;
        }
    } else {
        return false;
    }

    MovieClip::Span s;
    s.name = e.attribute("name").value();
    s.firstFrame = integer(e, "from", 1);
    s.lastFrame = integer(e, "to", tl.totalFrames);
    // In a timeline of 10 frames, 0..15 is cut to 1..10 and kept. 12..15 becomes 12..10, which is
    // empty, so the element is dropped before any content is stored for it.
    if (s.firstFrame < 1 || s.lastFrame > tl.totalFrames || s.lastFrame < s.firstFrame) {
        warn(e, where + ": <" + kind + "> frames " + std::to_string(s.firstFrame) + ".." +
                    std::to_string(s.lastFrame) + " are outside 1.." + std::to_string(tl.totalFrames));
        s.firstFrame = std::max(s.firstFrame, 1);
        s.lastFrame = std::min(s.lastFrame, tl.totalFrames);
        if (s.lastFrame < s.firstFrame) return true;
    }
    // The element's own attributes form the first key, so the list is not empty and back() is
    // valid in the loop below.
    MovieClip::Keyframe first;
    first.frame = s.firstFrame;
    first.state = state(e, {});
    first.tween = flag(e, "tween", false);
    first.ease = number(e, "ease", 0);
    s.keys.push_back(first);
    for (auto k : e.children("key")) {
        int f = integer(k, "frame", 0);
        MovieClip::Keyframe key;
        key.frame = f;
        key.state = state(k, s.keys.back().state);  // unset values carry over from the key before
        key.tween = flag(k, "tween", false);
        key.ease = number(k, "ease", 0);
        // A key on the span's first frame takes the place of the key made from the element. Its
        // state started from that one, so attributes it leaves out survive, but tween and ease
        // come from the key alone.
        if (f == s.firstFrame && s.keys.size() == 1) {
            s.keys[0] = key;
        } else if (f <= s.keys.back().frame || f > s.lastFrame) {
            // Keys stay in strictly rising frame order. In a span 1..10 with keys at 5, 5 and 12,
            // the second 5 and the 12 are dropped, and a key without a frame reads as 0 and goes
            // too. A dropped key passes no values on: the next one continues from the last key
            // kept.
            warn(k, where + ": <key frame=\"" + k.attribute("frame").value() +
                        "\"> must come after the key before it and within the span " +
                        std::to_string(s.firstFrame) + ".." + std::to_string(s.lastFrame));
        } else {
            s.keys.push_back(key);
        }
    }
    for (auto& k : s.keys) k.ease = std::clamp(k.ease, -1.0, 1.0);
    // Taken before the push below, so it is the index this content is about to get.
    s.content = int(d_.contents.size());
    contentNodes_[s.content] = e;
    d_.contents.push_back(std::move(c));
    tl.spans.push_back(std::move(s));
    return true;
}

void Parser::checkInstances() {
    // This pass must come before the walk. The walk looks symbols up with operator[], which would
    // insert a null timeline for an unknown name and then read through it.
    for (auto& [i, node] : contentNodes_) {
        Content& c = d_.contents[i];
        if (c.kind == Content::Instance && !d_.symbols.count(c.symbol)) {
            warn(node, "<instance> of unknown symbol \"" + c.symbol + "\" shows nothing");
            c.kind = Content::None;
        }
    }
    // A symbol inside itself would build forever, a long chain of symbols inside each other a
    // tree too deep to draw, and symbols holding several copies of the next a tree too large:
    // the instance that closes a loop, nests symbols deeper than kMaxNestingDepth or takes a
    // symbol past kMaxSymbolObjects is dropped. A depth-first walk with its own stack,
    // since the chain comes from the file.
    std::map<std::string, int> mark;   // 1 being visited, 2 done
    std::map<std::string, int> depth;  // levels of symbols a done symbol builds, itself included
    std::map<std::string, int64_t> objects;  // display objects a done symbol builds, itself included
    struct Visit {
        std::string name;
        size_t next = 0;  // the span to look at next
    };
    std::vector<Visit> stack;
    for (auto& [rootName, rootTl] : d_.symbols) {
        // A name not seen yet reads as 0. Symbols already reached through an earlier root are done
        // and skipped, so each one is walked once.
        if (mark[rootName] != 0) continue;
        mark[rootName] = 1;
        stack.push_back({rootName});
        while (!stack.empty()) {
            const std::string name = stack.back().name;
            auto& spans = d_.symbols[name]->spans;
            if (stack.back().next < spans.size()) {
                // The position moves on before the instance is followed, so when the walk comes
                // back to this symbol it continues with the next span.
                const auto& s = spans[stack.back().next++];
                Content& c = d_.contents[s.content];
                if (c.kind != Content::Instance) continue;
                // A mark of 1 means the symbol is still on the stack, so it contains the current
                // one. If A holds B and B holds A, the walk starts at A and drops the instance of
                // A inside B; B inside A stays. Roots come in name order, not file order.
                if (mark[c.symbol] == 1) {
                    warn(contentNodes_[s.content], "symbol \"" + name + "\" would contain itself through \"" +
                                                       c.symbol + "\"; that instance shows nothing");
                    c.kind = Content::None;
                } else if (mark[c.symbol] == 0) {
                    // The inner symbol is finished first, so its depth and object count are ready
                    // when this one adds up its own.
                    mark[c.symbol] = 1;
                    stack.push_back({c.symbol});
                }
                continue;
            }
            // All spans have been looked at, so every instance left here names a finished symbol
            // with final numbers. A symbol without instances has one level, and count starts at 1
            // for its own clip.
            int levels = 1;
            int64_t count = 1;
            for (const auto& s : spans) {
                Content& c = d_.contents[s.content];
                if (c.kind == Content::None) continue;
                if (c.kind != Content::Instance) {
                    ++count;
                    continue;
                }
                // Levels count the symbol itself: one that holds a symbol of depth 3 has depth 4.
                if (depth[c.symbol] + 1 > kMaxNestingDepth) {
                    warn(contentNodes_[s.content], "symbol \"" + name + "\" would nest symbols deeper than " +
                                                       std::to_string(kMaxNestingDepth) + " levels through \"" +
                                                       c.symbol + "\"; that instance shows nothing");
                    c.kind = Content::None;
                } else if (count + objects[c.symbol] > kMaxSymbolObjects) {
                    // The total covers all spans, even those that are not on the same frames. A
                    // dropped instance adds nothing to it, so a smaller one later in the same
                    // symbol may still fit.
                    warn(contentNodes_[s.content], "symbol \"" + name + "\" would build more than " +
                                                       std::to_string(kMaxSymbolObjects) + " objects through \"" +
                                                       c.symbol + "\"; that instance shows nothing");
                    c.kind = Content::None;
                } else {
                    levels = std::max(levels, depth[c.symbol] + 1);
                    // A symbol with one bitmap and two instances of a symbol of 5 objects counts 1
                    // + 1 + 5 + 5 = 12.
                    count += objects[c.symbol];
                }
            }
            depth[name] = levels;
            objects[name] = count;
            mark[name] = 2;
            stack.pop_back();
        }
    }
}

}  // namespace

std::shared_ptr<MovieClip> ClipLibrary::Data::create(const std::string& name) const {
    auto it = symbols.find(name);
    if (it == symbols.end()) {
        trace(file + ": no symbol \"" + name + "\"");
        return nullptr;
    }
    // The clip keeps the data alive to build the children its later frames bring.
    std::shared_ptr<const Data> self = shared_from_this();
    // The data holds timelines and pictures but no clips, so this reference from clip to data
    // closes no ownership cycle.
    return MovieClip::create(it->second, [self](const MovieClip::Span& s) { return self->make(s.content); });
}

// When the symbol or the class is unknown this falls back to the plain form, which traces an
// unknown symbol and returns null. For an unregistered class the result is an ordinary clip,
// without a second message.
std::shared_ptr<MovieClip> ClipLibrary::Data::create(const std::string& name, const std::string& className) const {
    auto it = symbols.find(name);
    auto cls = classRegistry().find(className);
    if (it == symbols.end() || cls == classRegistry().end()) return create(name);
    std::shared_ptr<const Data> self = shared_from_this();
    return cls->second(it->second, [self](const MovieClip::Span& s) { return self->make(s.content); });
}

// Builds a new object for one entry of contents; the clips call it through the function create()
// hands them. Null means there is nothing to show: an index out of range, a content set to None,
// or an instance that could not be made.
DisplayObjectPtr ClipLibrary::Data::make(int index) const {
    if (index < 0 || index >= int(contents.size())) return nullptr;
    const Content& c = contents[index];
    switch (c.kind) {
        case Content::Picture: return Bitmap::create(picture(c.path), c.smoothing);
        case Content::AtlasFrame: return Bitmap::create(atlasFrame(c.path, c.frame), c.smoothing);
        // May lead back into make() for the inner symbol's children. That descent ends because
        // checkInstances() has cut every loop between symbols.
        case Content::Instance: return c.className.empty() ? create(c.symbol) : create(c.symbol, c.className);
        case Content::Drawing: {
            auto shape = Shape::create();
            // A copy, so drawing on one instance's shape changes neither the library's drawing nor
            // other instances.
            shape->graphics() = *c.drawing;
            return shape;
        }
        case Content::Text: {
            const TextSpec& t = *c.text;
            auto field = TextField::create();
            field->setWidth(t.width);
            field->setHeight(t.height);
            field->setWordWrap(t.wordWrap);
            field->setMultiline(t.multiline);
            // Set before the text, so the format is in place when setText() runs.
            field->setDefaultTextFormat(t.format);
            field->setText(t.text);
            field->setAutoSize(t.autoSize);
            field->setBackground(t.background);
            field->setBackgroundColor(t.backgroundColor);
            field->setBorder(t.border);
            field->setBorderColor(t.borderColor);
            // Not taken from the file: fields built from a library start out unselectable.
            field->setSelectable(false);
            return field;
        }
        case Content::None: break;
    }
    return nullptr;
}

BitmapDataPtr ClipLibrary::Data::picture(const std::string& path) const {
    // A page that is destroyed disposes its pictures; later instances then get a fresh decode.
    auto it = pictures.find(path);
    // A stored null is returned as well, so a missing file is neither read nor traced again for
    // each instance. Only a disposed picture leads to a new decode.
    if (it != pictures.end() && !(it->second && it->second->disposed())) return it->second;
    auto bd = BitmapData::load(path);
    if (!bd) trace(file + ": picture \"" + path + "\" is missing or not a picture");
    pictures[path] = bd;
    return bd;
}

// Gives one frame as a picture of its own, or null. The first request for an atlas reads its sheet
// and JSON, and the first request for a frame copies it out; later ones return that same copy.
BitmapDataPtr ClipLibrary::Data::atlasFrame(const std::string& base, const std::string& frame) const {
    auto& atlas = atlases[base];
    if (!atlas) {
        atlas = std::make_shared<Atlas>();
        atlas->sheet = picture(base + ".png");
        std::ifstream in(base + ".json", std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The false turns exceptions off, so broken text gives a discarded value. A file that
        // could not be opened leaves the text empty and ends in the same branch.
        auto json = nlohmann::ordered_json::parse(text, nullptr, false);
        if (!in.is_open() || json.is_discarded() || !json.is_object() || !json.contains("frames") ||
            !json["frames"].is_object()) {
            trace(file + ": atlas \"" + base + ".json\" is missing or has no frames object");
        } else {
            atlas->ok = true;
            for (auto& [name, entry] : json["frames"].items()) {
                if (!entry.is_object() || !entry.contains("frame") || !entry["frame"].is_object()) continue;
                auto& r = entry["frame"];
                // -1 stands for a value that is missing or not a number; the range test below then
                // skips the entry without a trace.
                auto get = [&](const char* k) { return r.contains(k) && r[k].is_number() ? r[k].get<double>() : -1.0; };
                double x = get("x"), y = get("y"), w = get("w"), h = get("h");
                if (x < 0 || y < 0 || w <= 0 || h <= 0) continue;
                atlas->frames[name] = {x, y, w, h};
            }
        }
    }
    auto cut = atlas->cut.find(frame);
    if (cut != atlas->cut.end() && !(cut->second && cut->second->disposed())) return cut->second;
    // The sheet may have been disposed since it was read. It is fetched again here, before a frame
    // is cut from it.
    if (atlas->sheet && atlas->sheet->disposed()) atlas->sheet = picture(base + ".png");
    BitmapDataPtr out;
    auto f = atlas->frames.find(frame);
    // Nothing to say here: the broken JSON was traced when it was read, and out stays null.
    if (!atlas->ok) {
    } else if (f == atlas->frames.end()) {
        trace(file + ": atlas \"" + base + "\" has no frame \"" + frame + "\"");
    } else if (atlas->sheet) {
        Rect r = f->second;
        // x and y are known to be at least 0, so the right and bottom edges are what can stick
        // out: on a sheet 256 wide, x 200 with width 64 ends at 264 and is refused.
        if (!atlas->sheet->rect().intersected(r).isEmpty() && r.right() <= atlas->sheet->width() &&
            r.bottom() <= atlas->sheet->height()) {
            out = BitmapData::create(int(r.width), int(r.height), true, 0);
            out->copyPixels(*atlas->sheet, r, {0, 0});
        } else {
            trace(file + ": atlas \"" + base + "\" frame \"" + frame + "\" lies outside its picture");
        }
    }
    // A null is stored too, so a frame that failed is traced once and not for each instance.
    atlas->cut[frame] = out;
    return out;
}

// Returns a library object even when the file is missing or unreadable; it then has no symbols and
// loaded() is false, which is what a caller should test.
std::shared_ptr<ClipLibrary> ClipLibrary::load(const std::string& path) {
    auto data = std::make_shared<Data>();
    data->file = path;
    auto text = Files::resolve(Files::Root::App, path) ? Files::readText(Files::Root::App, path) : std::nullopt;
    if (!text) {
        trace(path + ": clip library is missing or not a path inside the data folder");
    } else {
        // Picture paths in the file are relative to the library's own folder: for "clips/ui.xml"
        // the src "a.png" means "clips/a.png".
        std::string folder = fs::path(path).parent_path().generic_string();
        Parser(*data, *text, folder).run();
    }
    return std::make_shared<ClipLibrary>(std::move(data));
}

bool ClipLibrary::loaded() const { return data_->loaded; }
const std::string& ClipLibrary::path() const { return data_->file; }
bool ClipLibrary::has(const std::string& symbol) const { return data_->symbols.count(symbol) > 0; }

// The names come out sorted, as the map keeps them, not in file order.
std::vector<std::string> ClipLibrary::symbolNames() const {
    std::vector<std::string> out;
    for (auto& [name, tl] : data_->symbols) out.push_back(name);
    return out;
}

// Null, with a trace line, for an unknown symbol. The clip shares the data, so it may outlive this
// library object.
std::shared_ptr<MovieClip> ClipLibrary::create(const std::string& symbol) const { return data_->create(symbol); }

}  // namespace pb
