#pragma once

namespace Engine {

// The size of the screen (the window, or the offscreen target) in pixels.
// Screen points have their origin at the bottom-left corner.
class Screen {
public:
    static int Width();
    static int Height();
    static void SetSize(int width, int height);
};

}  // namespace Engine
