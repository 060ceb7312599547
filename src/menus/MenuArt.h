// The editor-made art of the screens around the book: symbols of the clip libraries under
// "scenes/menus/" (made by the sample-data generator), and the page texts the menus read.
#pragma once
#include <memory>
#include <string>

#include <pugixml.hpp>

#include "platform/DisplayObjectContainer.h"
#include "platform/MovieClip.h"

namespace MenuArt {

/// The navigation bar and its thumbnail menus, and the main menu's scene and library clips.
inline constexpr const char* NAVBAR_FILE = "scenes/menus/NavBar.xml";
inline constexpr const char* MAINMENU_FILE = "scenes/menus/MainMenu.xml";

/// A new clip of `symbol` from the library `file` (libraries are read once per run); null, logged,
/// when the file or the symbol is missing.
std::shared_ptr<pb::MovieClip> create(const std::string& file, const std::string& symbol);
/// Moves the children of a new clip of `symbol` into `into`, in their order; false (logged) when
/// there is no such symbol.
bool adopt(pb::DisplayObjectContainer& into, const std::string& file, const std::string& symbol);

/// The `Page` element of page_strings.xml whose pageName is `name` (empty node when none).
pugi::xml_node pageEntry(const std::string& name);
/// Its ButtonText (empty when there is none).
std::string buttonText(const std::string& name);

}  // namespace MenuArt
