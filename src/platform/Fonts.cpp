// Typeface table, the private fontconfig set and the pango contexts text fields lay out with.
#include "platform/Fonts.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-font.h>
#include <pango/pangofc-fontmap.h>

#include <filesystem>

#include "platform/Log.h"

namespace pb {

namespace {

const std::string kComic = "/usr/share/fonts/opentype/comic-neue/ComicNeue-";
const std::string kAndika = "/usr/share/fonts/truetype/andika/Andika-";
const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans";

bool fileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

PangoContext* makeContext(PangoFontMap* map, Fonts::AntiAlias mode) {
    PangoContext* ctx = pango_font_map_create_context(map);
    cairo_font_options_t* opts = cairo_font_options_create();
    // Grey coverage only: subpixel colour fringes would show on a transparent picture. Metrics are
    // never hinted, so a layout measures the same at every drawn scale; the advanced mode only
    // snaps outlines lightly for small text.
    cairo_font_options_set_antialias(opts, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(opts, mode == Fonts::AntiAlias::Advanced ? CAIRO_HINT_STYLE_SLIGHT
                                                                               : CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(ctx, opts);
    cairo_font_options_destroy(opts);
    pango_cairo_context_set_resolution(ctx, 96);
    pango_context_set_round_glyph_positions(ctx, FALSE);
    // A fixed language keeps line breaking and font choice independent of the user's locale.
    pango_context_set_language(ctx, pango_language_from_string("en"));
    return ctx;
}

}  // namespace

const std::vector<Typeface>& Fonts::defaultTable() {
    // The one place where the app's typeface names meet real files.
    static const std::vector<Typeface> table = {
        {"fontKLWComic", "Comic Neue", false, false, kComic + "Regular.otf",
         {kComic + "Bold.otf", kComic + "Italic.otf", kComic + "BoldItalic.otf"}},
        {"fontHouseHoliday", "Comic Neue", true, false, kComic + "Bold.otf", {kComic + "BoldItalic.otf"}},
        {"fontTWCenMT", "DejaVu Sans", false, true, kDejaVu + "Condensed.ttf",
         {kDejaVu + "Condensed-Bold.ttf", kDejaVu + "Condensed-Oblique.ttf",
          kDejaVu + "Condensed-BoldOblique.ttf"}},
        {"fontVAGRoundedBlack", "Andika", true, false, kAndika + "Bold.ttf", {kAndika + "BoldItalic.ttf"}},
    };
    return table;
}

const Typeface& Fonts::fallback() {
    static const Typeface face = {"", "DejaVu Sans", false, false, kDejaVu + ".ttf",
                                  {kDejaVu + "-Bold.ttf", kDejaVu + "-Oblique.ttf", kDejaVu + "-BoldOblique.ttf"}};
    return face;
}

Fonts& Fonts::shared() {
    // Never destroyed: text fields held by statics may still use it while the process exits.
    static Fonts* fonts = new Fonts(defaultTable());
    return *fonts;
}

Fonts::Fonts(const std::vector<Typeface>& table) {
    // An empty configuration, not the system's: only our files are visible, with no rules or
    // aliases from the machine.
    config_ = FcConfigCreate();
    auto add = [this](const std::string& file) {
        if (!fileExists(file) || !FcConfigAppFontAddFile(config_, reinterpret_cast<const FcChar8*>(file.c_str()))) {
            trace("Fonts: cannot load font file " + file);
            return false;
        }
        return true;
    };
    const Typeface& fb = fallback();
    if (add(fb.file))
        for (auto& f : fb.styleFiles) add(f);
    for (const Typeface& t : table) {
        if (!add(t.file)) {
            trace("Fonts: typeface " + t.name + " falls back to " + fb.family);
            Typeface replaced = fb;
            replaced.name = t.name;
            table_.push_back(replaced);
            continue;
        }
        for (auto& f : t.styleFiles)
            if (fileExists(f)) add(f);
        table_.push_back(t);
    }
    fontMap_ = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap_), config_);
    normal_ = makeContext(fontMap_, AntiAlias::Normal);
    advanced_ = makeContext(fontMap_, AntiAlias::Advanced);
}

Fonts::~Fonts() {
    g_object_unref(normal_);
    g_object_unref(advanced_);
    g_object_unref(fontMap_);
    FcConfigDestroy(config_);
}

const Typeface& Fonts::lookup(const std::string& name) const {
    for (const Typeface& t : table_)
        if (t.name == name) return t;
    // No name asks for the fallback itself (it is the face named ""): nothing unknown to report.
    if (name.empty()) return fallback();
    if (reportedUnknown_.insert(name).second)
        trace("Fonts: unknown typeface '" + name + "', using " + fallback().family);
    return fallback();
}

PangoFontDescription* Fonts::describe(const TextFormat& format) const {
    const Typeface& face = lookup(format.font);
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, face.family.c_str());
    pango_font_description_set_weight(desc, face.bold || format.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(desc, format.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_font_description_set_stretch(desc, face.condensed ? PANGO_STRETCH_SEMI_CONDENSED : PANGO_STRETCH_NORMAL);
    double px = format.size;
    if (!(px >= 1)) px = 1;  // sizes below 1 px (or NaN) draw nothing useful; the caller traced or meant tiny
    pango_font_description_set_absolute_size(desc, px * PANGO_SCALE);
    return desc;
}

PangoContext* Fonts::context(AntiAlias mode) const { return mode == AntiAlias::Advanced ? advanced_ : normal_; }

std::string Fonts::fileFor(const TextFormat& format) const {
    PangoFontDescription* desc = describe(format);
    PangoFont* font = pango_font_map_load_font(fontMap_, normal_, desc);
    pango_font_description_free(desc);
    std::string file;
    if (font && PANGO_IS_FC_FONT(font)) {
        FcChar8* path = nullptr;
        if (FcPatternGetString(pango_fc_font_get_pattern(PANGO_FC_FONT(font)), FC_FILE, 0, &path) == FcResultMatch)
            file = reinterpret_cast<const char*>(path);
    }
    if (font) g_object_unref(font);
    return file;
}

std::vector<std::string> Fonts::loadedFiles() const {
    std::vector<std::string> files;
    FcFontSet* set = FcConfigGetFonts(config_, FcSetApplication);
    for (int i = 0; set && i < set->nfont; ++i) {
        FcChar8* path = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &path) == FcResultMatch)
            files.push_back(reinterpret_cast<const char*>(path));
    }
    FcFontSet* sys = FcConfigGetFonts(config_, FcSetSystem);
    for (int i = 0; sys && i < sys->nfont; ++i) {
        FcChar8* path = nullptr;
        if (FcPatternGetString(sys->fonts[i], FC_FILE, 0, &path) == FcResultMatch)
            files.push_back(reinterpret_cast<const char*>(path));
    }
    return files;
}

}  // namespace pb
