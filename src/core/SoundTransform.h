// Playback settings handed to a sound channel: a volume and a pan.
#pragma once

/// Volume (0 upwards; above 1 amplifies) and pan (-1 left to 1 right; this app keeps it at 0).
struct SoundTransform {
    double volume = 1;
    double pan = 0;
};
