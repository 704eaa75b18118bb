/*
 * Converts pulse segment times into energy factors and combines them with a turret's base rate
 * into shots per second. Nothing is stored between calls. Rate does not look at power, so a caller
 * has to ask IsPowered first.
 */
#include "Code/ECS/Systems/TurretRateRule.h"

#include <algorithm>

#include "Code/ECS/Components/Puzzle/EnergyAvailableComponent.h"
#include "Code/ECS/Components/Puzzle/EnergyConsumerComponent.h"
#include "Code/ECS/Components/Puzzle/EnergyWaveRuntime.h"

TurretRateRule::EnergyFactors TurretRateRule::FromRuntime(const EnergyWaveRuntime* runtime) {
    if (!runtime) return {};
    // The floors keep both divisions finite. BaseSeg 2, Seg 1 and SpeedK 0.5 give speed 2 and
    // production 2; a Seg above BaseSeg gives production 0.
    const float b = std::max(runtime->BaseSeg, 0.0001f);
    const float s = std::max(runtime->Seg, 0.0001f);
    const float k = std::max(runtime->SpeedK, 0.0001f);
    return {b / s, std::max((b - s) / k, 0.0f)};
}

bool TurretRateRule::IsPowered(const EnergyConsumerComponent* consumer, const EnergyAvailableComponent* available) {
    if (!consumer || consumer->NeedPerSec <= 0.0f) return true;
    return available && available->Factor >= 1.0f;
}

float TurretRateRule::Rate(const EnergyFactors& energy, float baseFireRate, const EnergyConsumerComponent* consumer) {
    float rate = std::max(energy.Speed, 1.0f) * std::max(baseFireRate, 0.01f);
    if (consumer && consumer->NeedPerShot > 0.0f)
        rate = std::min(rate, energy.Production / std::max(consumer->NeedPerShot, 0.0001f));
    return rate;
}
