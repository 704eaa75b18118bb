#pragma once
#include "Engine/Core/Object.h"

namespace Engine {

// What a tween drives, as far as the tween module cares: a key that
// TweenManager::KillTweensOf matches and, for engine objects, a weak handle.
// A tween whose object is destroyed ends quietly at its next advance, without
// touching the object or calling back. A plain key (any pointer) only names
// the target; its lifetime is the caller's business.
class TweenTarget {
public:
    TweenTarget() = default;
    TweenTarget(const Object* object);
    TweenTarget(const RefBase& handle);
    TweenTarget(const void* key);

    const void* Key() const { return _key; }
    // Tracked and destroyed: the tween must not write to it any more.
    bool IsMissing() const { return _tracked && _handle.RawObject() == nullptr; }

private:
    RefBase _handle;
    const void* _key = nullptr;
    bool _tracked = false;
};

}  // namespace Engine
