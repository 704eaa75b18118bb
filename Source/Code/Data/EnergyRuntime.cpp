/*
 * Resets the records in place: the map object itself survives.
 */
#include "Code/Data/EnergyRuntime.h"

void EnergyRuntime::Clear() {
    Networks.clear();
    NextNetworkId = 1;
}
