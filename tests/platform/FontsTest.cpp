// Typeface names resolve to their files through the private font set, and fall back with a log line.
#include <gtest/gtest.h>
#include <pango/pangofc-font.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Fonts.h"
#include "platform/Log.h"
#include "support/TraceCapture.h"

using pb::Fonts;
using pb::TextFormat;

namespace {

std::string base(const std::string& path) { return std::filesystem::path(path).filename().string(); }

TextFormat fmt(const std::string& font, bool bold = false, bool italic = false) {
    TextFormat f;
    f.font = font;
    f.size = 20;
    f.bold = bold;
    f.italic = italic;
    return f;
}

}  // namespace

TEST(Fonts, EachTypefaceNameDrawsWithItsMappedFile) {
    struct Case {
        const char* name;
        bool bold, italic;
        const char* family;
        const char* file;
    } cases[] = {
        {"fontKLWComic", false, false, "Comic Neue", "ComicNeue-Regular.otf"},
        {"fontKLWComic", true, false, "Comic Neue", "ComicNeue-Bold.otf"},
        {"fontKLWComic", false, true, "Comic Neue", "ComicNeue-Italic.otf"},
        {"fontHouseHoliday", false, false, "Comic Neue", "ComicNeue-Bold.otf"},
        {"fontTWCenMT", false, false, "DejaVu Sans", "DejaVuSansCondensed.ttf"},
        {"fontTWCenMT", true, true, "DejaVu Sans", "DejaVuSansCondensed-BoldOblique.ttf"},
        {"fontVAGRoundedBlack", false, false, "Andika", "Andika-Bold.ttf"},
    };
    Fonts& fonts = Fonts::shared();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.bold ? " bold" : "") + (c.italic ? " italic" : ""));
        EXPECT_EQ(fonts.lookup(c.name).family, c.family);
        EXPECT_EQ(base(fonts.fileFor(fmt(c.name, c.bold, c.italic))), c.file);
    }
}

TEST(Fonts, UnknownNameFallsBackWithOneLogLine) {
    // A set of its own: the shared set reports a name once per process, so whether it would log
    // here would depend on which tests ran before (or on a repeated run).
    TraceCapture log;
    Fonts fonts(Fonts::defaultTable());
    EXPECT_EQ(fonts.lookup("fontNoSuchFace").family, "DejaVu Sans");
    EXPECT_EQ(base(fonts.fileFor(fmt("fontNoSuchFace"))), "DejaVuSans.ttf");
    EXPECT_EQ(base(fonts.fileFor(fmt("fontNoSuchFace", true))), "DejaVuSans-Bold.ttf");
    EXPECT_EQ(log.count("Fonts: unknown typeface 'fontNoSuchFace', using DejaVu Sans"), 1)
        << "reported once, not at every layout";
    EXPECT_EQ(log.count("Fonts:"), 1) << "the default table's files are all there";
}

TEST(Fonts, MissingFileFallsBackWithLogLine) {
    TraceCapture log;
    Fonts fonts({{"fontGone", "Comic Neue", false, false, "/nonexistent/Gone-Regular.otf", {}},
                 {"fontKLWComic", "Comic Neue", false, false,
                  "/usr/share/fonts/opentype/comic-neue/ComicNeue-Regular.otf", {}}});
    EXPECT_EQ(log.count("/nonexistent/Gone-Regular.otf"), 1);
    EXPECT_EQ(log.count("fontGone"), 1);
    EXPECT_EQ(fonts.lookup("fontGone").family, "DejaVu Sans");
    EXPECT_EQ(base(fonts.fileFor(fmt("fontGone"))), "DejaVuSans.ttf");
    // The other entry is unaffected, and Comic Neue Bold was never loaded into this set, so a
    // bold request is synthesised from the regular file rather than taken from the system.
    EXPECT_EQ(base(fonts.fileFor(fmt("fontKLWComic"))), "ComicNeue-Regular.otf");
    EXPECT_EQ(base(fonts.fileFor(fmt("fontKLWComic", true))), "ComicNeue-Regular.otf");
}

TEST(Fonts, SystemFontsAreInvisible) {
    Fonts& fonts = Fonts::shared();
    std::vector<std::string> loaded = fonts.loadedFiles();
    ASSERT_FALSE(loaded.empty());
    std::vector<std::string> mapped;
    auto addFace = [&](const pb::Typeface& t) {
        mapped.push_back(t.file);
        mapped.insert(mapped.end(), t.styleFiles.begin(), t.styleFiles.end());
    };
    addFace(Fonts::fallback());
    for (auto& t : Fonts::defaultTable()) addFace(t);
    for (auto& f : loaded) EXPECT_NE(std::find(mapped.begin(), mapped.end(), f), mapped.end()) << f;

    // Families installed on the machine but not in the table must not be found through our map.
    for (const char* family : {"DejaVu Serif", "DejaVu Sans Mono", "Comic Neue Light"}) {
        PangoFontDescription* desc = pango_font_description_from_string(family);
        PangoFont* font = pango_context_load_font(fonts.context(Fonts::AntiAlias::Normal), desc);
        pango_font_description_free(desc);
        ASSERT_TRUE(font && PANGO_IS_FC_FONT(font)) << family;
        FcChar8* path = nullptr;
        FcPatternGetString(pango_fc_font_get_pattern(PANGO_FC_FONT(font)), FC_FILE, 0, &path);
        std::string file = path ? reinterpret_cast<const char*>(path) : "";
        g_object_unref(font);
        EXPECT_NE(std::find(loaded.begin(), loaded.end(), file), loaded.end()) << family << " came from " << file;
    }
}
