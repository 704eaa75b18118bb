#include "Engine/Core/Screen.h"

namespace Engine {

namespace {
// A phone held upright, until the app says otherwise.
int g_width = 720;
int g_height = 1280;
}  // namespace

int Screen::Width() { return g_width; }
int Screen::Height() { return g_height; }
void Screen::SetSize(int width, int height) {
    g_width = width > 0 ? width : 1;
    g_height = height > 0 ? height : 1;
}

}  // namespace Engine
