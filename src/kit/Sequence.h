// One hidden tap sequence: the letters to match and what to call when they are tapped.
#pragma once
#include <functional>
#include <string>

struct Sequence {
    std::string name;
    /// The letters to match, in order.
    std::string sequence;
    /// Called with the record itself when the taps contain `sequence`.
    std::function<void(Sequence&)> callback;
};
