#pragma once
#include "Engine/Core/Fields.h"

// A multiplier item scaling its network's production.
struct TransformerComponent {
    float Multiplier = 0.0f;

    void Describe(Engine::Fields& f) { f("Multiplier", Multiplier); }
};
