#pragma once
#include <memory>
#include <string>

#include "Engine/Core/Fields.h"
#include "Engine/Core/Object.h"

namespace Engine {

class SceneObject;
class Transform;

// Declares the type name and the factory every concrete component needs for
// content loading and cloning. Put it at the top of the class body.
#define ENGINE_COMPONENT(Type)                                                              \
public:                                                                                     \
    [[maybe_unused]] static constexpr const char* StaticTypeName = #Type;                   \
    const char* TypeName() const override { return #Type; }                                 \
    std::unique_ptr<::Engine::Component> NewInstance() const override {                     \
        return std::make_unique<Type>();                                                    \
    }                                                                                       \
                                                                                            \
private:

// Something attached to a scene object. The object owns its components.
class Component : public Object {
public:
    virtual const char* TypeName() const = 0;
    virtual std::unique_ptr<Component> NewInstance() const = 0;
    // The serialized fields, in declaration order. Loading from content and
    // cloning are derived from this one list.
    virtual void Describe(Fields&) {}

    SceneObject& Owner() const { return *_owner; }
    SceneObject* OwnerPtr() const { return _owner; }
    Transform& GetTransform() const;
    const std::string& Name() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

protected:
    // Right after the component joins an object, and just before it leaves one
    // (destroyed on its own; an object's destruction does not call it).
    virtual void OnAddedToObject() {}
    virtual void OnRemovingFromObject() {}

private:
    friend class SceneObject;
    SceneObject* _owner = nullptr;
};

}  // namespace Engine
