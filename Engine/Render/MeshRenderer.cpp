/*
 * Gives each PrimitiveMesh value its name; the numbers must match the enum's.
 */
#include "Engine/Render/MeshRenderer.h"

namespace Engine {

template <>
const EnumNames* EnumNamesOf<PrimitiveMesh>() {
    static const EnumNames names{{{"Cube", 0}, {"Sphere", 1}, {"Cylinder", 2}, {"Capsule", 3}, {"Plane", 4},
                                  {"Quad", 5}, {"Cone", 6}}};
    return &names;
}

}  // namespace Engine
