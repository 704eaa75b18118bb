#pragma once
#include <map>

#include "Code/Data/NetworkRuntimeDataComponent.h"

// Per-network records of the last network rebuild, keyed by network id. The map
// is made once with the record and only ever emptied, so holders may keep it.
class EnergyRuntime {
public:
    std::map<int, NetworkRuntimeDataComponent> Networks;
    int NextNetworkId = 1;

    // Forgets every network and starts numbering again at 1.
    void Clear();
};
