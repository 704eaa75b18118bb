/*
 * Holds layer names in a fixed array whose index is the layer number, so lookup by name is a
 * linear scan and lookup by number a bounds-checked read. Loading fills the array entry by entry
 * and uses the same name lookup to detect duplicates. A bad entry is logged and skipped without
 * shifting those after it.
 */
#include "Engine/Physics/LayerTable.h"

#include <nlohmann/json.hpp>

#include "Engine/Content/AssetDatabase.h"
#include "Engine/Content/JsonFieldReader.h"
#include "Engine/Core/Log.h"

namespace Engine {

LayerTable::LayerTable() { Reset(); }

void LayerTable::Reset() {
    for (auto& n : _names) n.clear();
    _names[0] = "Default";
}

bool LayerTable::Load(AssetDatabase& assets, const std::string& relativePath) {
    Reset();
    nlohmann::json doc;
    if (!JsonFieldReader::ParseFile(assets, relativePath, doc)) return false;
    // Left in place, the preset name would make the duplicate check below report the file's own
    // "Default" at index 0.
    _names[0].clear();  // the file names layer 0 too
    const std::string file = AssetDatabase::DisplayPath(relativePath);
    if (!doc.is_array()) {
        Log::Error(file + ": $: expected an array of layer names, got " + doc.type_name());
        return false;
    }
    if (doc.size() > static_cast<std::size_t>(Count))
        Log::Error(file + ": $: at most 32 layers, got " + std::to_string(doc.size()));
    for (std::size_t i = 0; i < doc.size() && i < static_cast<std::size_t>(Count); ++i) {
        const std::string where = file + ": $[" + std::to_string(i) + "]: ";
        const auto& entry = doc[i];
        if (!entry.is_string()) {
            Log::Error(where + "expected a string, got " + entry.type_name());
            continue;
        }
        std::string name = entry.get<std::string>();
        if (name.empty()) continue;
        // The first use wins: ["Default", "Water", "Water"] leaves layer 2 unnamed.
        if (NameToLayer(name) >= 0) {
            Log::Error(where + "layer name '" + name + "' is already used by layer " +
                       std::to_string(NameToLayer(name)));
            continue;
        }
        _names[i] = std::move(name);
    }
    if (_names[0] != "Default") {
        Log::Error(file + ": $[0]: layer 0 must be \"Default\"");
        // Clears "Default" from any other layer first, so ["Ground", "Default"] ends with layer 0
        // as "Default" and layer 1 unnamed.
        for (auto& n : _names)
            if (n == "Default") n.clear();
        _names[0] = "Default";
    }
    return true;
}

int LayerTable::NameToLayer(std::string_view name) const {
    // Unnamed layers hold "", so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    for (int i = 0; i < Count; ++i)
        if (_names[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

const std::string& LayerTable::LayerToName(int layer) const {
    // Static, because the caller receives a reference that must outlive this call.
    static const std::string none;
    if (layer < 0 || layer >= Count) return none;
    return _names[static_cast<std::size_t>(layer)];
}

void LayerTable::SetName(int layer, std::string name) {
    if (layer < 0 || layer >= Count) return;
    _names[static_cast<std::size_t>(layer)] = std::move(name);
}

}  // namespace Engine
