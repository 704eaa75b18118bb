#pragma once

// Energy bookkeeping the energy network keeps per node.
struct EnergyReservoirComponent {
    float Current = 0.0f;
    float ProdPerSec = 0.0f;
};
