#pragma once

// The player's current pick on the board.
struct PlayerSelectionComponent {
    int SelectedObjectEntity = -1;  // -1: nothing selected
    bool IsPlacing = false;
};
