#pragma once
#include "Code/Enums/Direction4.h"
#include "Code/Views/PortsView.h"
#include "Engine/Core/Fields.h"
#include "Engine/Core/Object.h"

// A conducting piece of an energy network and its place in the running pulse.
struct EnergyNodeComponent {
    int NetworkId = 0;
    bool HasPorts = false;
    // The item's stubs; used only when HasPorts is set.
    Engine::Ref<::PortsView> PortsView;

    // Written by the pulse router each cycle.
    int Generation = 0;
    int Depth = 0;
    Direction4 InDir = Direction4::None;
    Direction4 OutMask = Direction4::None;

    void Describe(Engine::Fields& f) { f("NetworkId", NetworkId)("HasPorts", HasPorts)("PortsView", PortsView); }
};
