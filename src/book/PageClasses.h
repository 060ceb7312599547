// The page and game classes by the names of the page order, which the page registry makes pages of.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "book/ZND_BookPage.h"

/// Filled once, on first use, from builtIn(): the one list of the app's own page and game classes,
/// in book/BookClasses.cpp. Add a new story page, game, upsell page or colouring book there (an
/// include and one line); tests and tools add more with add().
class PageClasses {
public:
    /// Makes a new page object without arguments.
    using PageClass = std::function<std::shared_ptr<ZND_BookPage>()>;
    template <class T>
    static PageClass classOf() {
        return [] { return std::static_pointer_cast<ZND_BookPage>(ZND_BookPage::create<T>()); };
    }

    /// Registers (or replaces) the class made for a page-order name.
    static void add(const std::string& name, PageClass pageClass);
    static void remove(const std::string& name);
    /// The class registered for `name`, or null.
    static PageClass find(const std::string& name);
    /// The class name a page-order name is made as, where it differs from the name ("Page04" is
    /// made as the upsell page "Freemium"); empty otherwise.
    static std::string className(const std::string& name);

private:
    /// The app's own classes (defined in BookClasses.cpp).
    static std::map<std::string, PageClass> builtIn();
    /// Names of the built-in classes made under another page-order name (BookClasses.cpp).
    static std::map<std::string, std::string> builtInClassNames();
    static std::map<std::string, PageClass>& registry();
};
