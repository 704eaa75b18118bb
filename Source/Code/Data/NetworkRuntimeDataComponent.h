#pragma once

// Bookkeeping of one energy network as the last rebuild numbered it.
struct NetworkRuntimeDataComponent {
    float ProductionSum = 0.0f;
    float Multiplier = 0.0f;
    float Pool = 0.0f;
};
