// A clip-library file (XML, described in docs/clip-library.md): named symbols made of pictures,
// atlas frames, vector shapes, text fields and nested symbols on a timeline, instantiated by name.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/MovieClip.h"

namespace pb {

class ClipLibrary {
public:
    /// Reads a library file (path relative to the application folder). Never null: problems are
    /// traced with the file's name and line, and the library keeps every symbol it could read.
    static std::shared_ptr<ClipLibrary> load(const std::string& path);

    /// Whether the file was read and parsed as XML (its symbols may still have had problems).
    bool loaded() const;
    /// The library file's path as given to load.
    const std::string& path() const;
    bool has(const std::string& symbol) const;
    /// Symbol names, sorted.
    std::vector<std::string> symbolNames() const;
    /// A fresh display tree of the symbol, always a MovieClip (one frame when it has no timeline);
    /// null with a trace line for an unknown name.
    std::shared_ptr<MovieClip> create(const std::string& symbol) const;

    /// Makes the clip of an `<instance class="...">`: a subclass of MovieClip built from the
    /// symbol's timeline and child factory (the app registers its display classes, e.g. scene markers).
    using ClassFactory = std::function<std::shared_ptr<MovieClip>(std::shared_ptr<const MovieClip::Timeline>,
                                                                  MovieClip::ChildFactory)>;
    /// Registers (or, with an empty factory, removes) a display class for the files read later.
    /// An instance naming a class that is not registered is traced and made as a plain clip.
    static void registerClass(const std::string& className, ClassFactory factory);
    static bool hasClass(const std::string& className);

    struct Data;
    explicit ClipLibrary(std::shared_ptr<Data> data) : data_(std::move(data)) {}

private:
    std::shared_ptr<Data> data_;  // shared with the clips it made, which build children from it
};

using ClipLibraryPtr = std::shared_ptr<ClipLibrary>;

}  // namespace pb
