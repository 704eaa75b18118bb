#pragma once

#include "Code/Configs/ZombiesData.h"
#include "Engine/Core/Fields.h"

// One line of a wave: which zombie and how many of it.
struct WaveEntry {
    ZombiesData Zombie{};  // held inside the entry
    int Count = 0;         // minimum 0

    // A negative count spawns none; past the ceiling the wave outlasts any player.
    static constexpr int PlayableCount = 1000;
    void Describe(Engine::Fields& f) {
        f("Zombie", Zombie).Playable("Count", Count, -Engine::Unbounded, PlayableCount);
    }
};
