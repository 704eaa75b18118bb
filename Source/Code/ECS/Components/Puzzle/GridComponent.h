#pragma once
#include <memory>
#include <vector>

// The board, on its single grid entity.
struct GridComponent {
    int Width = 0;
    int Height = 0;
    // The cell entity of each grid index (x + y * Width), -1 where there is none.
    // Shared: every copy of the component sees the same array as the grid entity.
    std::shared_ptr<std::vector<int>> CellEntities = std::make_shared<std::vector<int>>();
    int CenterIndex = 0;  // never set; the centre is known by CellComponent::IsCenter
    float CellSize = 0.0f;
    // The board changed since the last network rebuild.
    bool DirtyTopology = false;
};
