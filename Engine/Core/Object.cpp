/*
 * Clears the shared life flag on destruction, so remaining handles read as missing.
 */
#include "Engine/Core/Object.h"

namespace Engine {

Object::Object() : _life(std::make_shared<detail::Life>()) {}

Object::~Object() { _life->Alive = false; }

}  // namespace Engine
