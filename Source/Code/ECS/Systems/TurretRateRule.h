#pragma once

struct EnergyAvailableComponent;
struct EnergyConsumerComponent;
struct EnergyWaveRuntime;

// How production reaches turret fire: the pulse runtime's segment time gives
// the first generator's measured production and a speed factor; a turret's
// base rate is sped up by the factor (never slowed) and, when each shot has an
// energy cost, capped by what the production pays for. Shared by turret fire
// and the rate display so both show and do the same.
struct TurretRateRule {
    struct EnergyFactors {
        float Speed = 1.0f;       // BaseSeg / Seg
        float Production = 0.0f;  // energy per second, as the router last measured it
    };

    // Speed 1 and production 0 without a runtime.
    static EnergyFactors FromRuntime(const EnergyWaveRuntime* runtime);

    // A turret without a consumer, or one that needs nothing per second, is
    // always powered; else its network must cover the whole need.
    static bool IsPowered(const EnergyConsumerComponent* consumer, const EnergyAvailableComponent* available);

    // Shots per second of a powered turret with that base rate.
    static float Rate(const EnergyFactors& energy, float baseFireRate, const EnergyConsumerComponent* consumer);
};
