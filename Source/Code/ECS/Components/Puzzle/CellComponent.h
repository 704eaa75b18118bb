#pragma once
#include <utility>

#include "Code/Configs/GridCell.h"
#include "Code/Views/CellView.h"
#include "Engine/Core/Fields.h"
#include "Engine/Core/Object.h"
#include "Engine/Core/SceneObject.h"

// One cell of the board. Only the view is authored (on the cell template);
// grid creation fills the rest.
struct CellComponent {
    CellComponent() = default;
    explicit CellComponent(Engine::Ref<::CellView> cellView) : _cellView(std::move(cellView)) {}

    const Engine::Ref<::CellView>& CellView() const { return _cellView; }

private:
    Engine::Ref<::CellView> _cellView;

public:
    int GridIndex = -1;  // x + y * Width once on the board
    GridCell Position{};
    bool Blocked = false;
    bool IsCenter = false;
    int OccupantEntity = -1;  // main entity of the item standing here; -1 when free
    Engine::Ref<Engine::SceneObject> View;

    void Describe(Engine::Fields& f) { f("CellView", _cellView); }
};
