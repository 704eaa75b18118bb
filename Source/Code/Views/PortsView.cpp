/*
 * Maps the low four mask bits onto four optional stub objects, in the order up, right, down, left.
 */
#include "Code/Views/PortsView.h"

void PortsView::OnCreate() {
    for (auto* stub : {&Up, &Right, &Down, &Left})
        if (Engine::SceneObject* object = stub->Get()) object->SetActive(false);
    // Matches the stubs just hidden, so a first mask of 0 returns early.
    _lastMask = 0;
}

void PortsView::ApplyMask(int mask) {
    if (mask == _lastMask) return;
    _lastMask = mask;
    int bit = 1;
    for (auto* stub : {&Up, &Right, &Down, &Left}) {
        if (Engine::SceneObject* object = stub->Get()) object->SetActive((mask & bit) != 0);
        bit <<= 1;
    }
}
