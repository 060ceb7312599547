// One of the app's embedded typefaces as an object that text styles hold and share.
#pragma once
#include <memory>
#include <string>

class EmbeddedFont {
public:
    explicit EmbeddedFont(std::string name) : fontName(std::move(name)) {}
    /// A new typeface object for a typeface name ("fontKLWComic", "fontHouseHoliday", ...).
    static std::shared_ptr<EmbeddedFont> create(std::string name) {
        return std::make_shared<EmbeddedFont>(std::move(name));
    }

    /// The typeface name text formats take; the runtime's font table maps it to its family.
    std::string fontName;
};

using EmbeddedFontPtr = std::shared_ptr<EmbeddedFont>;
