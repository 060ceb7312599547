// The registry of page and game classes.
#include "book/PageClasses.h"

std::map<std::string, PageClasses::PageClass>& PageClasses::registry() {
    // Built on the first call, so an add() during another file's static initialisation goes into
    // the filled map and is not overwritten later.
    static std::map<std::string, PageClass> classes = builtIn();
    return classes;
}

void PageClasses::add(const std::string& name, PageClass pageClass) { registry()[name] = std::move(pageClass); }

void PageClasses::remove(const std::string& name) { registry().erase(name); }

// Looks only in the built-in table; add() and remove() do not change the answer.
std::string PageClasses::className(const std::string& name) {
    static const std::map<std::string, std::string> names = builtInClassNames();
    auto it = names.find(name);
    return it == names.end() ? std::string() : it->second;
}

PageClasses::PageClass PageClasses::find(const std::string& name) {
    auto it = registry().find(name);
    // Returns a copy, so a caller's maker stays usable after remove() or a replacing add().
    return it == registry().end() ? nullptr : it->second;
}
