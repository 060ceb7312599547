// The registry of page and game classes.
#include "book/PageClasses.h"

std::map<std::string, PageClasses::PageClass>& PageClasses::registry() {
    static std::map<std::string, PageClass> classes = builtIn();
    return classes;
}

void PageClasses::add(const std::string& name, PageClass pageClass) { registry()[name] = std::move(pageClass); }

void PageClasses::remove(const std::string& name) { registry().erase(name); }

PageClasses::PageClass PageClasses::find(const std::string& name) {
    auto it = registry().find(name);
    return it == registry().end() ? nullptr : it->second;
}
