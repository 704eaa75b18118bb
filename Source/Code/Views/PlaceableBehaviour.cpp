/*
 * Stores the entity id and component data a placed item is given.
 */
#include "Code/Views/PlaceableBehaviour.h"

#include <utility>

void PlaceableBehaviour::Initialize(int entity, PlaceableObjectComponent data) {
    _entity = entity;
    _data = std::move(data);
}
