#pragma once
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/MathUtil.h"

class GridConfig;

// Tints one cell of the board: free, blocked, or under a drag. The tint is
// kept in CurrentColor() for the renderer to draw the cell's sprite with.
class CellView : public Engine::Behaviour {
    ENGINE_COMPONENT(CellView)
public:
    // Takes the grid's colours and the blocked flag, clears the drag and
    // occupation flags, and paints the base colour. Called once per cell.
    void Initialize(const GridConfig& config, bool isBlocked);

    void SetHighlight(bool on);
    void SetBlocked(bool blocked);
    void SetOccupied(bool on);

    // Highlight only on a cell that is neither blocked nor occupied; otherwise the base colour.
    void ApplyColor();
    // The blocked colour when blocked, else the available colour.
    void ApplyBaseColor();

    bool IsBlocked() const { return _isBlocked; }
    bool IsOccupied() const { return _occupied; }
    // White, a sprite's untinted colour, until the cell is first painted.
    const Engine::Color& CurrentColor() const { return _currentColor; }

private:
    void Paint(const Engine::Color& color) { _currentColor = color; }

    // The sprite renderer becomes the first serialized field once rendering exists.
    Engine::Color _availableColor{0.23f, 0.2f, 0.25f, 0.3f};
    Engine::Color _blockedColor{1.0f, 0.0f, 0.0f, 1.0f};
    Engine::Color _highlightColor{1.0f, 1.0f, 0.2f, 0.8f};
    bool _isBlocked = false;
    bool _highlighted = false;
    bool _occupied = false;

    Engine::Color _currentColor = Engine::Color::White();
};
