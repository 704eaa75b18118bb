/*
 * Linear lookups over an enum's name pairs, where the first match wins.
 */
#include "Engine/Core/Fields.h"

namespace Engine {

const std::string* EnumNames::NameOf(int value) const {
    for (auto& [name, v] : Values)
        if (v == value) return &name;
    return nullptr;
}

bool EnumNames::ValueOf(std::string_view name, int& out) const {
    for (auto& [n, v] : Values)
        if (n == name) {
            out = v;
            return true;
        }
    // No name matched, so out keeps its previous value.
    return false;
}

}  // namespace Engine
