// The four fixed rounds of the bridge game as data: the pictures and places of the outlines and
// tray shapes, the shapes' name codes and target lists, the overlay and the crossing vehicle.
#pragma once
#include <vector>

namespace BridgeRounds {

/// The six shared target lists (HitboxTriUp ... HitboxRTri3); NONE marks a distractor.
enum List { TRI_UP, TRI_DOWN, SQUARE, RTRI_1, RTRI_2, RTRI_3, LIST_COUNT, NONE = -1 };

/// Name codes of the spoken shape names.
constexpr int CODE_TRIANGLE = 1, CODE_RIGHT_TRIANGLE = 3, CODE_SQUARE = 4;

/// An outline holder ("Outline_<index>") in use: its picture and scene position. A gap is an
/// outline that a target list holds; the others are solid pieces of the bridge.
struct Outline {
    int index;
    const char* picture;
    double x, y;
};

/// A tray shape ("shape<index>") in use: its picture, x (y is TRAY_Y), name code and list.
struct Shape {
    int index;
    const char* picture;
    double x;
    int code;
    List list;
};

/// A target list's gaps, in list order (outline indices).
struct Targets {
    List list;
    std::vector<int> outlines;
};

struct Round {
    const char* overlay;
    double overlayY;
    const char* vehicle;  ///< the one vehicle shown; the other two are off
    double vehicleX, vehicleY;
    std::vector<Outline> outlines;  ///< every outline not listed is off
    std::vector<Shape> shapes;      ///< every shape not listed is off
    std::vector<Targets> targets;
    int gaps;                       ///< gaps to fill
};

constexpr int OUTLINE_COUNT = 13, SHAPE_COUNT = 8, ROUND_COUNT = 4;
constexpr double TRAY_Y = 75, TRAY_SCALE = 0.8, OFF_Y = 1000;

/// Round n (1 to 4).
const Round& round(int n);

}  // namespace BridgeRounds
