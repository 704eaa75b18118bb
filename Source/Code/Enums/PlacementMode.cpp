#include "Code/Enums/PlacementMode.h"

std::string ToString(PlacementMode mode) { return Engine::EnumName(mode); }

namespace Engine {
template <>
const EnumNames* EnumNamesOf<::PlacementMode>() {
    // Any other number places nothing, so it is read as it stands.
    static const EnumNames names{{{"Manual", 0}, {"Random", 1}}, true};
    return &names;
}
}  // namespace Engine
