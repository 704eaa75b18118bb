#pragma once
#include <cstdint>

#include "Engine/Core/SceneObject.h"

namespace Engine {

// A component of an object looked up once and kept while the hierarchy's
// structure stays as it was (adding or removing a component changes it), for
// code that needs a sibling component every frame.
template <class T>
class CachedComponent {
public:
    T* Get(const SceneObject& owner) {
        const std::uint64_t version = SceneObject::StructureVersion();
        if (version != _version) {
            _component = owner.GetComponent<T>();
            _version = version;
        }
        return _component;
    }

private:
    T* _component = nullptr;
    std::uint64_t _version = 0;  // versions start at 1: nothing looked up yet
};

}  // namespace Engine
