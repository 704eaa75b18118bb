/*
 * Gives the nine alignment anchors their names and converts an anchor to fractions of a width and
 * height.
 */
#include "Engine/UI/AlignmentAnchor.h"

namespace Engine {

template <>
const EnumNames* EnumNamesOf<AlignmentAnchor>() {
    // Static, so the returned pointer stays valid after the call.
    static const EnumNames names{{{"UpperLeft", 0},
                                  {"UpperCenter", 1},
                                  {"UpperRight", 2},
                                  {"MiddleLeft", 3},
                                  {"MiddleCenter", 4},
                                  {"MiddleRight", 5},
                                  {"LowerLeft", 6},
                                  {"LowerCenter", 7},
                                  {"LowerRight", 8}}};
    return &names;
}

Vec2 AlignmentFraction(AlignmentAnchor anchor) {
    int i = static_cast<int>(anchor);
    // Values outside the grid fall back to the middle.
    if (i < 0 || i > 8) i = 4;
    float x = static_cast<float>(i % 3) * 0.5f;
    // The row counts down from the top while y grows upward: anchor 8 is column 2, row 2, giving
    // (1, 0), and anchor 0 gives (0, 1).
    float y = 1.0f - static_cast<float>(i / 3) * 0.5f;
    return {x, y};
}

}  // namespace Engine
