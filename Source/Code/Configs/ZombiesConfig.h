#pragma once
#include <utility>
#include <vector>

#include "Code/Configs/ZombiesData.h"
#include "Engine/Core/Fields.h"

// The catalogue of zombie kinds.
class ZombiesConfig {
public:
    // What a designer authors. Code makes a record the same way, naming only
    // what differs from a new record: ZombiesConfig({.Field = value}).
    struct Values {
        std::vector<::ZombiesData> ZombiesData{};
    };

    ZombiesConfig() = default;
    explicit ZombiesConfig(Values values) : _values(std::move(values)) {}

    const std::vector<::ZombiesData>& ZombiesData() const { return _values.ZombiesData; }

    void Describe(Engine::Fields& f) { f("ZombiesData", _values.ZombiesData); }

private:
    Values _values;
};
