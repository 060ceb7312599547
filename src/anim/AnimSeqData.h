// One named sequence of frame indices with its time per step and loop flag.
#pragma once
#include <string>
#include <vector>

class AnimSeqData {
public:
    /// `rate` in steps per second; 0 or less makes a sequence that never steps.
    AnimSeqData(std::string name, std::vector<int> frames, double rate = 0, bool loop = true)
        : seqName(std::move(name)), delay(rate > 0 ? 1.0 / rate : 0.0), loop(loop), arFrames(std::move(frames)) {}

    std::string seqName;
    double delay = 0;  ///< seconds per step
    bool loop = true;  ///< start again from the first position after the last
    std::vector<int> arFrames;  ///< frame indices in playing order; an index may repeat
};
