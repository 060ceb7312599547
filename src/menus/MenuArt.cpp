// Library clips of the menus' art and page_strings.xml lookups shared by the menus.
#include "menus/MenuArt.h"

#include <map>

#include "book/BookPage.h"
#include "platform/ClipLibrary.h"
#include "platform/Files.h"
#include "core/App.h"

namespace MenuArt {

namespace {
// Serves menu clips from libraries that are loaded on first use and then kept in a static map for
// the rest of the run. create and adopt both come through this lookup, while pageEntry and
// buttonText read the page strings instead.
std::shared_ptr<pb::ClipLibrary> library(const std::string& file) {
    static std::map<std::string, std::shared_ptr<pb::ClipLibrary>> loaded;
    auto it = loaded.find(file);
    if (it != loaded.end()) return it->second;
    std::shared_ptr<pb::ClipLibrary> lib;
    if (pb::Files::exists(pb::Files::Root::App, file)) lib = pb::ClipLibrary::load(file);
    else App::Log("Menu art '" + file + "' not found.");
    // A missing file is remembered as null, so it is logged once and not looked for again.
    loaded[file] = lib;
    return lib;
}
}  // namespace

std::shared_ptr<pb::MovieClip> create(const std::string& file, const std::string& symbol) {
    auto lib = library(file);
    if (!lib) return nullptr;
    if (!lib->has(symbol)) {
        App::Log("Menu art '" + file + "' has no symbol '" + symbol + "'.");
        return nullptr;
    }
    return lib->create(symbol);
}

bool adopt(pb::DisplayObjectContainer& into, const std::string& file, const std::string& symbol) {
    auto clip = create(file, symbol);
    if (!clip) return false;
    clip->stop();
    // Works on a copy of the list, because removeChild changes the clip's own list during the
    // loop.
    const auto children = clip->children();
    for (const auto& child : children) {
        clip->removeChild(child);
        into.addChild(child);
    }
    return true;
}

pugi::xml_node pageEntry(const std::string& name) {
    return BookPage::pageStrings().find_child_by_attribute("Page", "pageName", name.c_str());
}

// A missing page or element gives an empty node, whose text is an empty string.
std::string buttonText(const std::string& name) { return pageEntry(name).child("ButtonText").text().get(); }

}  // namespace MenuArt
