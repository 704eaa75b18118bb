#pragma once
#include "Engine/Core/Fields.h"

// A wire piece; wire shapes pick their pieces by level.
struct WireComponent {
    int Level = 0;

    void Describe(Engine::Fields& f) { f("Level", Level); }
};
