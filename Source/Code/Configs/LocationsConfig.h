#pragma once
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Object.h"
#include "Engine/Core/SceneObject.h"

// Scene-side list of the locations' objects and their buildings, kept for the
// scene's authors; the game reads its locations from LevelsConfig.
class LocationsConfig : public Engine::Component {
    ENGINE_COMPONENT(LocationsConfig)
public:
    std::vector<Engine::Ref<Engine::SceneObject>> Locations{};
    std::vector<Engine::Ref<Engine::SceneObject>> Buildings{};

    void Describe(Engine::Fields& f) override { f("Locations", Locations)("Buildings", Buildings); }
};
