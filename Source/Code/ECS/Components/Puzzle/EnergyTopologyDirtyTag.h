#pragma once

// One entity per successful placement; the energy network rebuilds and deletes them.
struct EnergyTopologyDirtyTag {};
