#pragma once
#include <utility>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Fields.h"
#include "Engine/Core/MathUtil.h"
#include "Engine/Core/Transform.h"
#include "Engine/Physics/Collider.h"

// The building the survivors stand on, authored on its template and read-only
// afterwards: level set-up and the zombie systems only read it.
struct BuildingComponent {
    struct Values {
        Engine::Ref<Engine::Transform> Transform;  // the building's root
        float GridYOffset = 0.0f;                  // height of the grid above the root
        float GroundY = 0.0f;                      // height of the ground around the building
        Engine::Vec3 HalfSize{0.0f, 0.0f, 0.0f};   // half extents, in the building's axes
        float SpawnRadius = 0.0f;                  // half side of the square zombies spawn on
        float StepLength = 0.0f;                   // how far a zombie steps in over the edge
        int BuildingMask = 0;                      // layer mask of the building's colliders
        std::vector<Engine::Ref<Engine::Collider>> Blocks;  // the building's block colliders, convex
    };

    BuildingComponent() = default;
    explicit BuildingComponent(Values values) : _values(std::move(values)) {}

    const Engine::Ref<Engine::Transform>& Transform() const { return _values.Transform; }
    float GridYOffset() const { return _values.GridYOffset; }
    float GroundY() const { return _values.GroundY; }
    const Engine::Vec3& HalfSize() const { return _values.HalfSize; }
    float SpawnRadius() const { return _values.SpawnRadius; }
    float StepLength() const { return _values.StepLength; }
    int BuildingMask() const { return _values.BuildingMask; }
    const std::vector<Engine::Ref<Engine::Collider>>& Blocks() const { return _values.Blocks; }

    void Describe(Engine::Fields& f) {
        // Heights and distances within the world's reach; a spawn radius below 0.1 counts as 0.1.
        using Engine::WorldReach;
        f("Transform", _values.Transform)
            .Within("GridYOffset", _values.GridYOffset, -WorldReach, WorldReach)
            .Within("GroundY", _values.GroundY, -WorldReach, WorldReach)
            .Within("HalfSize", _values.HalfSize, 0.0, WorldReach)
            .Within("SpawnRadius", _values.SpawnRadius, -Engine::Unbounded, WorldReach)
            .Within("StepLength", _values.StepLength, -WorldReach, WorldReach)("BuildingMask", _values.BuildingMask)(
                "Blocks", _values.Blocks);
    }

private:
    Values _values;
};
