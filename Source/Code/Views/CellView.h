#pragma once
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/MathUtil.h"
#include "Engine/Core/Object.h"
#include "Engine/Render/SpriteRenderer.h"

class GridConfig;

// Tints one cell of the board: free, blocked, or under a drag. The tint goes
// into the colour of the cell's sprite renderer; a cell without one keeps its
// flags and paints nothing.
class CellView : public Engine::Behaviour {
    ENGINE_COMPONENT(CellView)
public:
    // Finds the renderer (the authored one, else the first on the object, else
    // the first among its active children), takes the grid's colours and the
    // blocked flag, clears the drag and occupation flags, and paints the base
    // colour. Called once per cell.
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
    // The renderer that is tinted; null until one is authored or found.
    Engine::SpriteRenderer* Renderer() const { return _spriteRenderer.Get(); }
    // What the cell shows: its renderer's colour; white, a sprite's untinted
    // colour, while it has no renderer.
    Engine::Color CurrentColor() const;

    void Describe(Engine::Fields& f) override { f("_spriteRenderer", _spriteRenderer); }

private:
    void Paint(const Engine::Color& color);
    Engine::SpriteRenderer* FindRenderer() const;

    Engine::Ref<Engine::SpriteRenderer> _spriteRenderer;
    Engine::Color _availableColor{0.23f, 0.2f, 0.25f, 0.3f};
    Engine::Color _blockedColor{1.0f, 0.0f, 0.0f, 1.0f};
    Engine::Color _highlightColor{1.0f, 1.0f, 0.2f, 0.8f};
    bool _isBlocked = false;
    bool _highlighted = false;
    bool _occupied = false;
};
