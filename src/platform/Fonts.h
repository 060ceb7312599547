// The app's typefaces: names the app uses mapped to font files loaded into a private fontconfig
// set, so text is laid out and drawn the same on every machine whatever the system has installed.
#pragma once
#include <pango/pango.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/TextFormat.h"

typedef struct _FcConfig FcConfig;

namespace pb {

/// One typeface name of the app and the face that stands for it.
struct Typeface {
    std::string name;                     // the name formats use, e.g. "fontKLWComic"
    std::string family;                   // the family inside the files
    bool bold = false;                    // the face is the family's bold
    bool condensed = false;               // the face is the family's semi-condensed width
    std::string file;                     // the face itself; missing means the fallback is used
    std::vector<std::string> styleFiles;  // bold and italic companions (optional)
};

class Fonts {
public:
    /// Sizes are pixels: a format of size N lays text out with an N px em (absolute pango size).
    enum class AntiAlias { Normal, Advanced };

    /// The app's fonts with the built-in table; made on first use and kept for the process.
    static Fonts& shared();
    /// The built-in table of typeface names and their Debian font files.
    static const std::vector<Typeface>& defaultTable();
    /// The family every unknown name or missing file falls back to (DejaVu Sans).
    static const Typeface& fallback();

    /// Loads every existing file of `table` (and the fallback) into a private font set; a missing
    /// file is traced and its typeface falls back.
    explicit Fonts(const std::vector<Typeface>& table);
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    /// The face a typeface name stands for; an empty name gives the fallback, and so does an
    /// unknown name (traced once per name).
    const Typeface& lookup(const std::string& name) const;
    /// A new pango description of the format's face, weight, style and pixel size.
    PangoFontDescription* describe(const TextFormat& format) const;
    /// The shared pango context for an anti-aliasing mode (owned by this object).
    PangoContext* context(AntiAlias mode) const;
    /// The font file the format's text is drawn with, resolved through the private set.
    std::string fileFor(const TextFormat& format) const;
    /// The font files in the private set.
    std::vector<std::string> loadedFiles() const;

private:
    std::vector<Typeface> table_;
    FcConfig* config_ = nullptr;
    PangoFontMap* fontMap_ = nullptr;
    PangoContext* normal_ = nullptr;
    PangoContext* advanced_ = nullptr;
    mutable std::set<std::string> reportedUnknown_;
};

}  // namespace pb
