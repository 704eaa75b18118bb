#pragma once

namespace Engine {

class Runtime;

// Something that draws a runtime's scene at the frame's render stage: a window or
// an offscreen target. The game host calls the one attached to it.
class IFrameRenderer {
public:
    virtual ~IFrameRenderer() = default;
    virtual void RenderFrame(Runtime& runtime) = 0;
};

}  // namespace Engine
