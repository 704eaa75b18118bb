#pragma once

class PuzzleConfig;
namespace Engine::Ecs {
class World;
}

// Merging two wires of one level into one wire of the next level.
class WireMergeUtility {
public:
    // Raises the destination wire's level (and its production, when it produces),
    // frees the source's cell and deletes the source entity. False, changing
    // nothing, unless both are wires of the same level and the configuration
    // gives the energy per level.
    static bool TryMerge(Engine::Ecs::World& world, int dstEntity, int srcEntity, const PuzzleConfig* cfg);
};
