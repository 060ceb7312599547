// Detection of hidden tap sequences: taps arrive as letters, and a registered sequence fires
// when the letters tapped since the last match contain it.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/Sequence.h"

class SequenceTracker {
public:
    /// Registers a sequence (duplicates allowed), checked after those registered before it.
    static void AddSequence(const std::string& letters, std::function<void(Sequence&)> callback,
                            const std::string& name = {});
    /// Appends a tapped letter, then fires the first registered sequence that the taps contain
    /// (at most one per letter) and empties the taps. Taps that match nothing accumulate.
    static void CheckSequence(const std::string& letter);
    /// Forgets every sequence and the taps.
    static void Clear();
    /// Forgets the taps only.
    static void ClearSequence();

    /// The letters tapped since the last match or clear.
    static const std::string& taps() { return _sequence; }
    static size_t count() { return sequences.size(); }

private:
    static std::string _sequence;
    static std::vector<std::shared_ptr<Sequence>> sequences;
};
