#pragma once
#include <stdexcept>
#include <string>

#include "Engine/Core/Runtime.h"
#include "Engine/Ecs/World.h"

namespace Engine {

class ConvertToEntity;

// Thrown when a template that must become an entity has no authoring container.
class ConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Turns authoring containers into entities of a world.
class EntityConverter {
public:
    // Converts one object's container: creates an entity and lets each provider on
    // the object, in its order there, add its component. Returns the entity, or -1
    // when the object has no container or was converted before.
    static int ConvertObject(SceneObject& object, Ecs::World& world);

    // Every container of the scene, inactive objects included, in hierarchy order.
    // Returns how many objects became entities.
    static int ConvertScene(const Scene& scene, Ecs::World& world);

    // Instantiates a template and converts the container on the copy's root at once.
    // Throws ConversionError (and instantiates nothing) when the template's root has
    // no container. The entity is not returned: callers find it by comparing entity sets.
    static SceneObject* InstantiateAndConvert(const SceneObject& original, Ecs::World& world,
                                              const InstantiateOptions& options = {});
};

}  // namespace Engine
