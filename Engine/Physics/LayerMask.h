#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// A layer mask has bit n set for layer n.
inline constexpr int AllLayers = ~0;

// Layer names and masks, through the layer table of the current PhysicsWorld
// (a table naming only "Default" when there is no world or it has no assets).
class LayerMask {
public:
    // The mask of the named layers; names no layer has add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    static int GetMask(const std::vector<std::string>& names);
    // The layer's number, or -1 when no layer has the name.
    static int NameToLayer(std::string_view name);
    // "" for an unnamed layer or a number outside 0..31.
    static const std::string& LayerToName(int layer);
    // Whether `mask` has the bit of `layer` (false outside 0..31).
    static bool Contains(int mask, int layer) {
        if (layer < 0 || layer >= 32) return false;
        return ((static_cast<unsigned>(mask) >> layer) & 1u) != 0;
    }
};

}  // namespace Engine
