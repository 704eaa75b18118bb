#pragma once

// What a consumer's network covers, rewritten by the energy network.
struct EnergyAvailableComponent {
    float Factor = 0.0f;  // 0 to 1: the share of the need that is covered
    float ProvidedPerSec = 0.0f;
};
