// A caller's sequence definition for a frame-sheet player, and the list maker createRange.
#pragma once
#include <string>
#include <vector>

class SpriteSheetSequence {
public:
    SpriteSheetSequence(std::string name, std::vector<int> frames, bool loop = false, int rate = 60)
        : name(std::move(name)), frames(std::move(frames)), loop(loop), rate(rate) {}

    std::string name;
    std::vector<int> frames;
    bool loop = false;
    int rate = 60;  ///< steps per second

    /// from, from+1, ..., to (nothing when from > to); with `pad`, padFrame once before and once after.
    static std::vector<int> createRange(int from, int to, bool pad = true, int padFrame = 0) {
        std::vector<int> out;
        if (pad) out.push_back(padFrame);
        for (int i = from; i <= to; ++i) out.push_back(i);
        if (pad) out.push_back(padFrame);
        return out;
    }
};
