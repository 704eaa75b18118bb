#include "Code/Views/CellView.h"

#include "Code/Configs/GridConfig.h"

void CellView::Initialize(const GridConfig& config, bool isBlocked) {
    _availableColor = config.CellAvailableColor();
    _blockedColor = config.CellBlockedColor();
    _highlightColor = config.CellHighlightColor();
    _isBlocked = isBlocked;
    _highlighted = false;
    _occupied = false;
    ApplyBaseColor();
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
    if (_highlighted && !_isBlocked && !_occupied)
        Paint(_highlightColor);
    else
        ApplyBaseColor();
}

void CellView::ApplyBaseColor() { Paint(_isBlocked ? _blockedColor : _availableColor); }
