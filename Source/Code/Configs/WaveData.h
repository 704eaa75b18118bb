#pragma once
#include <optional>
#include <utility>
#include <vector>

#include "Code/Configs/WaveEntry.h"
#include "Engine/Core/Fields.h"

// One wave of a level: when its zombies come and which ones.
class WaveData {
public:
    // What a designer authors. Code makes a record the same way, naming only
    // what differs from a new record: WaveData({.Field = value}).
    struct Values {
        float StartDelay = 0.0f;                          // seconds before the first spawn; minimum 0
        float BetweenSpawns = 0.5f;                       // seconds between two spawns; minimum 0
        std::vector<std::optional<WaveEntry>> Entries{};  // elements may be missing
    };

    WaveData() = default;
    explicit WaveData(Values values) : _values(std::move(values)) {}

    float StartDelay() const { return _values.StartDelay; }
    float BetweenSpawns() const { return _values.BetweenSpawns; }
    const std::vector<std::optional<WaveEntry>>& Entries() const { return _values.Entries; }

    // How many zombies the wave holds: the counts of the present entries, a
    // negative count taken as none.
    int TotalCount() const;

    void Describe(Engine::Fields& f);

private:
    Values _values;
};
