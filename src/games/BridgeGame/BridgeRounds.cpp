// The round table of the bridge game.
#include "games/BridgeGame/BridgeRounds.h"

#include <algorithm>

namespace BridgeRounds {
namespace {

constexpr const char* SQ = "Shapes/square.png";
constexpr const char* UP = "Shapes/triangleUp.png";
constexpr const char* DOWN = "Shapes/triangleDown.png";
constexpr const char* R1 = "Shapes/rightTri1.png";
constexpr const char* R2 = "Shapes/rightTri2.png";
constexpr const char* R3 = "Shapes/rightTri3.png";
constexpr const char* R4 = "Shapes/rightTri4.png";
constexpr const char* GAP_SQ = "Shapes/Dotted_Square.png";
constexpr const char* GAP_UP = "Shapes/Dotted_Triangle.png";
constexpr const char* GAP_DOWN = "Shapes/Dotted_Triangle2.png";
constexpr const char* GAP_R1 = "Shapes/Dotted_RightTri_1.png";
constexpr const char* GAP_R2 = "Shapes/Dotted_RightTri_2.png";
constexpr const char* GAP_R3 = "Shapes/Dotted_RightTri_3.png";

const Round kRounds[ROUND_COUNT] = {
    // Round 1: the square's gap sits in the list named for up-pointing triangles; the list
    // names do not constrain what they hold.
    {"LV1_OL.png", 382, "Pokkel3", 564, 297,
     {{1, DOWN, 556, 410}, {2, GAP_UP, 623, 413}, {3, DOWN, 689, 410}, {4, GAP_SQ, 623, 527}},
     {{1, SQ, 492, CODE_SQUARE, TRI_UP}, {2, UP, 646, CODE_TRIANGLE, TRI_DOWN},
      {3, R1, 792, CODE_RIGHT_TRIANGLE, NONE}},
     {{TRI_UP, {4}}, {TRI_DOWN, {2}}},
     2},
    {"LV2_OL.png", 358, "Pokkel1", 450, 280,
     {{1, R3, 440, 410}, {2, R1, 573, 410}, {3, GAP_R3, 573, 413}, {4, R4, 705, 410}, {5, GAP_R2, 706, 412},
      {6, GAP_R1, 839, 412}},
     {{1, R1, 400, CODE_RIGHT_TRIANGLE, RTRI_2}, {2, DOWN, 525, CODE_TRIANGLE, NONE},
      {3, R2, 650, CODE_RIGHT_TRIANGLE, RTRI_3}, {4, UP, 775, CODE_TRIANGLE, NONE},
      {5, R3, 900, CODE_RIGHT_TRIANGLE, RTRI_1}},
     {{RTRI_3, {3}}, {RTRI_1, {5}}, {RTRI_2, {6}}},
     3},
    {"LV3_OL.png", 246, "Pokkel3", 500, 265,
     {{1, DOWN, 382, 378}, {2, UP, 447, 378}, {3, GAP_DOWN, 516, 381}, {4, GAP_UP, 580, 381},
      {5, GAP_DOWN, 647, 381}, {6, UP, 712, 378}, {7, DOWN, 779, 378}, {8, GAP_UP, 846, 381},
      {9, DOWN, 912, 378}, {10, SQ, 447, 493}, {11, GAP_SQ, 846, 494}, {12, GAP_DOWN, 447, 630},
      {13, DOWN, 846, 626}},
     {{1, UP, 180, CODE_TRIANGLE, TRI_UP}, {2, SQ, 305, CODE_SQUARE, SQUARE},
      {3, DOWN, 430, CODE_TRIANGLE, TRI_DOWN}, {4, DOWN, 555, CODE_TRIANGLE, TRI_DOWN},
      {5, R1, 680, CODE_RIGHT_TRIANGLE, NONE}, {6, DOWN, 805, CODE_TRIANGLE, TRI_DOWN},
      {7, R4, 930, CODE_RIGHT_TRIANGLE, NONE}, {8, UP, 930 + 125, CODE_TRIANGLE, TRI_UP}},
     {{TRI_UP, {4, 8}}, {TRI_DOWN, {3, 5, 12}}, {SQUARE, {11}}},
     6},
    // Round 4: the third shape stands 100 after the second, not 125.
    {"LV4_OL.png", 356, "Pokkel2", 260, 455,
     {{1, R2, 344, 415}, {2, R4, 477, 415}, {3, GAP_R2, 478, 417}, {4, SQ, 610, 412}, {5, GAP_R1, 744, 417},
      {6, GAP_R3, 742, 416}, {7, R1, 874, 415}, {8, R2, 744, 282}, {9, GAP_SQ, 877, 283}, {10, R4, 1008, 281}},
     {{1, SQ, 380, CODE_SQUARE, SQUARE}, {2, R1, 505, CODE_RIGHT_TRIANGLE, RTRI_2},
      {3, R2, 605, CODE_RIGHT_TRIANGLE, RTRI_3}, {4, UP, 730, CODE_TRIANGLE, NONE},
      {5, R3, 855, CODE_RIGHT_TRIANGLE, RTRI_1}, {6, R4, 980, CODE_RIGHT_TRIANGLE, NONE}},
     {{RTRI_1, {3}}, {RTRI_2, {5}}, {RTRI_3, {6}}, {SQUARE, {9}}},
     4},
};

}  // namespace

const Round& round(int n) { return kRounds[std::clamp(n, 1, ROUND_COUNT) - 1]; }

}  // namespace BridgeRounds
