#pragma once
#include "Engine/Core/Fields.h"

// Produces energy into its network: the generator and solar panels.
struct EnergyProducerComponent {
    float RatePerSec = 0.0f;  // energy units per second

    void Describe(Engine::Fields& f) { f("RatePerSec", RatePerSec); }
};
