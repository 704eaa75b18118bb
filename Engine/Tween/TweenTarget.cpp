#include "Engine/Tween/TweenTarget.h"

namespace Engine {

// Keys of objects are always their Object address, so a component reached
// through another base class still matches.
TweenTarget::TweenTarget(const Object* object) : _key(object), _tracked(object != nullptr) {
    _handle.ResetRaw(const_cast<Object*>(object));
}

TweenTarget::TweenTarget(const RefBase& handle) : _handle(handle), _key(handle.RawObject()), _tracked(true) {}

TweenTarget::TweenTarget(const void* key) : _key(key) {}

}  // namespace Engine
