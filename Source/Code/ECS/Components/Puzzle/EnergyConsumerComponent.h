#pragma once
#include "Engine/Core/Fields.h"

// What a turret needs from its network.
struct EnergyConsumerComponent {
    float NeedPerSec = 0.0f;
    float NeedPerShot = 0.0f;

    void Describe(Engine::Fields& f) { f("NeedPerSec", NeedPerSec)("NeedPerShot", NeedPerShot); }
};
