#pragma once
#include <cstddef>
#include <memory>
#include <type_traits>

namespace Engine {

namespace detail {
// Shared by an object and every handle to it; cleared when the object is destroyed.
struct Life {
    bool Alive = true;
};
}  // namespace detail

// Base of everything a handle can point at: scene objects and their components.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<detail::Life>& LifeBlock() const { return _life; }
    bool IsDestroyed() const { return !_life->Alive; }

protected:
    // Handles read as missing from here on; the memory may still be alive for a moment.
    void MarkDestroyed() { _life->Alive = false; }
    friend class Runtime;
    friend class SceneObject;
    friend class Lifecycle;

private:
    std::shared_ptr<detail::Life> _life;
};

// Untyped weak handle: reads as missing once its target is destroyed.
class RefBase {
public:
    Object* RawObject() const { return _life && _life->Alive ? _ptr : nullptr; }
    void ResetRaw(Object* target) {
        _ptr = target;
        _life = target ? target->LifeBlock() : nullptr;
    }
    // Identity: two handles to one object compare equal; two missing handles compare equal.
    bool SameTarget(const RefBase& other) const { return RawObject() == other.RawObject(); }

protected:
    std::shared_ptr<detail::Life> _life;
    Object* _ptr = nullptr;
};

// Typed weak handle to a scene object or component.
template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { ResetRaw(ToObject(target)); }
    template <class U, std::enable_if_t<std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>, int> = 0>
    Ref(const Ref<U>& other) {
        ResetRaw(ToObject(static_cast<T*>(other.Get())));
    }

    T* Get() const {
        Object* o = RawObject();
        return o ? FromObject(o) : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    void Reset() { ResetRaw(nullptr); }

private:
    static Object* ToObject(T* p) {
        if constexpr (std::is_base_of_v<Object, T>) return p;
        else return p ? dynamic_cast<Object*>(p) : nullptr;
    }
    static T* FromObject(Object* o) {
        if constexpr (std::is_base_of_v<Object, T>) return static_cast<T*>(o);
        else return dynamic_cast<T*>(o);
    }
};

}  // namespace Engine
