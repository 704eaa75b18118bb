/*
 * Reads the position in OnCreate and writes it back in ResetPosition, unless SetOriginalPosition
 * replaced it.
 */
#include "Code/Views/DraggableObject.h"

#include "Engine/Core/Transform.h"

void DraggableObject::OnCreate() { _originalPosition = GetTransform().Position(); }

void DraggableObject::ResetPosition() { GetTransform().SetPosition(_originalPosition); }
