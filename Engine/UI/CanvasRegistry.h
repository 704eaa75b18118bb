#pragma once
#include <cstdint>
#include <vector>

namespace Engine {

class Canvas;
class Graphic;
class Runtime;

// The user interface as the event system and the renderer see it, kept instead
// of walking every scene per pointer event or per frame. Canvases enter while
// enabled and active in the hierarchy. Each outermost such canvas heads a batch
// with its live graphics (active and enabled) in hierarchy order, nested
// canvases' included; batches follow hierarchy order of their canvases. The
// batches are rebuilt only when the hierarchy's structure version moved on
// (see SceneObject::StructureVersion), which every change of parents, children,
// components, active and enabled flags, canvas modes and orders does.
class CanvasRegistry {
public:
    struct Batch {
        Canvas* Outer = nullptr;       // the outermost enabled canvas
        const Canvas* Root = nullptr;  // its root canvas (enabled or not), which gives mode and order
        std::vector<Graphic*> Graphics;
    };

    // The batches of the runtime's loaded scenes.
    static const std::vector<Batch>& Batches(Runtime& runtime);

    static void Add(Canvas& canvas);
    static void Remove(Canvas& canvas);
};

}  // namespace Engine
