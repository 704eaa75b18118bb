/*
 * Empties the hub event by event; a new event needs its own line here.
 */
#include "Code/Data/GameEvents.h"

void GameEvents::ClearAllEvents() {
    PhaseRequested.Clear();
    OnEnemyDied.Clear();
    OnPlaceRequest.Clear();
    RefreshBuildHandRequested.Clear();
    CoinsChanged.Clear();
}
