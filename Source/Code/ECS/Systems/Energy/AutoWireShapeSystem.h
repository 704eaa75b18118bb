#pragma once
#include <vector>

#include "Engine/Ecs/IEcsRunSystem.h"

class WireBehaviour;
struct CellComponent;
namespace Engine::Ecs {
template <class T>
class Pool;
}

// Gives every wire the shape and turn that match the occupied cells around it,
// in each frame in which the board changed. Any item counts as a neighbour.
class AutoWireShapeSystem : public Engine::Ecs::IEcsRunSystem {
public:
    void Run(Engine::Ecs::Systems& systems) override;

    // The Direction4 bits of the occupied edge neighbours of the cell at `index`.
    static int BuildOccupancyMask(int index, int width, int height, const std::vector<int>& cellEntities,
                                  Engine::Ecs::Pool<CellComponent>& cellPool);
    static bool IsOccupiedCell(int cellIndex, const std::vector<int>& cellEntities,
                               Engine::Ecs::Pool<CellComponent>& cellPool);
    // Shows the shape the mask stands for and turns the wire to the mask's angle.
    static void ApplyToBehaviour(WireBehaviour& wb, int mask);
    static float SnapToRightAngle(float y);
};
