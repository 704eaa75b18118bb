/*
 * Chooses a cell's tint from its blocked, highlighted and occupied flags. Each setter stores one
 * flag and repaints through ApplyColor, so the result depends on the flags and not on the order of
 * the calls. Initialize resets the flags and brings in the configured colours, so it has to come
 * before the setters.
 */
#include "Code/Views/CellView.h"

#include "Code/Configs/GridConfig.h"
#include "Engine/Core/SceneObject.h"

void CellView::Initialize(const GridConfig& config, bool isBlocked) {
    if (!_spriteRenderer) _spriteRenderer = FindRenderer();
    _availableColor = config.CellAvailableColor();
    _blockedColor = config.CellBlockedColor();
    _highlightColor = config.CellHighlightColor();
    _isBlocked = isBlocked;
    _highlighted = false;
    _occupied = false;
    // The base colour is enough here because the highlight flag was just cleared.
    ApplyBaseColor();
}

Engine::SpriteRenderer* CellView::FindRenderer() const {
    const Engine::SceneObject* owner = OwnerPtr();
    if (!owner) return nullptr;
    if (auto* own = owner->GetComponent<Engine::SpriteRenderer>()) return own;
    for (const auto& child : owner->Children())
        if (auto* found = child->GetComponentInChildren<Engine::SpriteRenderer>(false)) return found;
    return nullptr;
}

void CellView::SetHighlight(bool on) {
    _highlighted = on;
    ApplyColor();
}

void CellView::SetBlocked(bool blocked) {
    _isBlocked = blocked;
    ApplyColor();
}

void CellView::SetOccupied(bool on) {
    _occupied = on;
    ApplyColor();
}

void CellView::ApplyColor() {
    // The highlight flag is kept while the cell is blocked or occupied, so the highlight reappears
    // once both are cleared.
    if (_highlighted && !_isBlocked && !_occupied)
        Paint(_highlightColor);
    else
        ApplyBaseColor();
}

void CellView::ApplyBaseColor() { Paint(_isBlocked ? _blockedColor : _availableColor); }

void CellView::Paint(const Engine::Color& color) {
    if (auto* renderer = _spriteRenderer.Get()) renderer->SetColor(color);
}

Engine::Color CellView::CurrentColor() const {
    if (auto* renderer = _spriteRenderer.Get()) return renderer->GetColor();
    return Engine::Color::White();
}
