#pragma once
#include <string>

#include "Engine/Core/Fields.h"

// One kind of zombie: its template and what killing one pays.
struct ZombiesData {
    std::string ZombiePrefab{};  // the zombie template's name; empty when none
    int Income = 0;              // combat coins per kill

    void Describe(Engine::Fields& f) { f("ZombiePrefab", ZombiePrefab)("Income", Income); }
};
