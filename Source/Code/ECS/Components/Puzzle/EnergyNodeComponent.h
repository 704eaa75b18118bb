#pragma once
#include "Code/Enums/Direction4.h"
#include "Engine/Core/Fields.h"
#include "Engine/Core/Object.h"

class PortsView;

// A conducting piece of an energy network and its place in the running pulse.
struct EnergyNodeComponent {
    int NetworkId = 0;
    bool HasPorts = false;
    // Run-time only for now; authored once the ports view exists.
    Engine::Ref<::PortsView> PortsView;

    // Written by the pulse router each cycle.
    int Generation = 0;
    int Depth = 0;
    Direction4 InDir = Direction4::None;
    Direction4 OutMask = Direction4::None;

    void Describe(Engine::Fields& f) { f("NetworkId", NetworkId)("HasPorts", HasPorts); }
};
