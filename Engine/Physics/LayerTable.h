#pragma once
#include <array>
#include <string>
#include <string_view>

#include "Engine/Core/SceneObject.h"

namespace Engine {

class AssetDatabase;

// Names of the 32 object layers. Layer 0 is always "Default"; content names
// layers, code and masks use their numbers. The physics world keeps the game's
// table and hands its names to content.
class LayerTable {
public:
    static constexpr int Count = SceneObject::LayerCount;

    LayerTable();

    // Reads a JSON array of up to 32 names (index = layer; "" leaves a layer
    // unnamed) from a file inside Assets. Errors are logged; on a failure the
    // table keeps only "Default". Returns whether the file was read.
    bool Load(AssetDatabase& assets, const std::string& relativePath = "Layers.json");

    // -1 when no layer has this name.
    int NameToLayer(std::string_view name) const;
    // "" for an unnamed layer or a number outside 0..31.
    const std::string& LayerToName(int layer) const;
    void SetName(int layer, std::string name);
    void Reset();

private:
    std::array<std::string, Count> _names;
};

}  // namespace Engine
