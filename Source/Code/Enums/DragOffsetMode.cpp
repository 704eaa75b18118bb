/*
 * Gives DragOffsetMode its name table, which must be kept in step with the enum.
 */
#include "Code/Enums/DragOffsetMode.h"

std::string ToString(DragOffsetMode mode) { return Engine::EnumName(mode); }

namespace Engine {
template <>
const EnumNames* EnumNamesOf<::DragOffsetMode>() {
    static const EnumNames names{{{"CameraForwardProjected", 0}, {"World", 1}}};
    return &names;
}
}  // namespace Engine
