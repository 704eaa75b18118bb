#include "Code/Enums/DragOffsetMode.h"

std::string ToString(DragOffsetMode mode) {
    const int value = static_cast<int>(mode);
    if (const std::string* name = Engine::EnumNamesOf<DragOffsetMode>()->NameOf(value)) return *name;
    return std::to_string(value);
}

namespace Engine {
template <>
const EnumNames* EnumNamesOf<::DragOffsetMode>() {
    static const EnumNames names{{{"CameraForwardProjected", 0}, {"World", 1}}};
    return &names;
}
}  // namespace Engine
