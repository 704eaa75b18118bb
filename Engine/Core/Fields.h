#pragma once
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "Engine/Core/MathUtil.h"
#include "Engine/Core/Object.h"

namespace Engine {

class SceneObject;
class Component;
class Fields;

// Names of an enum's values, for content files that spell values by name.
struct EnumNames {
    EnumNames(std::vector<std::pair<std::string, int>> values, bool acceptsOtherNumbers = false)
        : Values(std::move(values)), AcceptsOtherNumbers(acceptsOtherNumbers) {}

    std::vector<std::pair<std::string, int>> Values;
    // An enum whose unnamed numbers still mean something (one that falls back to a
    // behaviour of its own) reads them as they stand; the others refuse them.
    bool AcceptsOtherNumbers = false;
    const std::string* NameOf(int value) const;
    bool ValueOf(std::string_view name, int& out) const;
};

// Specialise to give an enum its names: template <> const EnumNames* EnumNamesOf<MyEnum>() { ... }
template <class E>
const EnumNames* EnumNamesOf() {
    return nullptr;
}

// The value's name, or its decimal number when it has none.
template <class E>
std::string EnumName(E value) {
    const int number = static_cast<int>(value);
    if (const EnumNames* names = EnumNamesOf<E>())
        if (const std::string* name = names->NameOf(number)) return *name;
    return std::to_string(number);
}

// What a reference field may point at.
struct RefTypeInfo {
    std::string TypeName;
    bool IsSceneObject = false;  // true: the field names an object; false: a component on one
    bool (*Accepts)(Object*) = nullptr;
    Component* (*FindOn)(SceneObject&) = nullptr;  // the first component of the type, for components
};

namespace detail {
bool IsSceneObject(Object* o);
// The first component on the object that `accepts` takes, or null.
Component* FindComponentOn(SceneObject& object, bool (*accepts)(Object*));
}  // namespace detail

// What a reference field of type Ref<T> may point at.
template <class T>
const RefTypeInfo& RefTypeOf() {
    static const RefTypeInfo info = [] {
        RefTypeInfo i;
        if constexpr (std::is_same_v<T, SceneObject>) {
            i.TypeName = "SceneObject";
            i.IsSceneObject = true;
            i.Accepts = [](Object* o) { return detail::IsSceneObject(o); };
        } else {
            if constexpr (requires { T::StaticTypeName; }) i.TypeName = T::StaticTypeName;
            else i.TypeName = typeid(T).name();
            i.Accepts = [](Object* o) { return dynamic_cast<T*>(o) != nullptr; };
            i.FindOn = [](SceneObject& so) { return detail::FindComponentOn(so, RefTypeOf<T>().Accepts); };
        }
        return i;
    }();
    return info;
}

// A reference to a named asset (sprite, sound, configuration record, font...).
class AssetRefBase {
public:
    virtual ~AssetRefBase() = default;
    virtual std::type_index AssetType() const = 0;
    const std::string& Name() const { return _name; }
    const std::shared_ptr<void>& Erased() const { return _ptr; }
    void SetErased(std::string name, std::shared_ptr<void> ptr) {
        _name = std::move(name);
        _ptr = std::move(ptr);
    }
    bool IsSet() const { return _ptr != nullptr; }

protected:
    std::string _name;
    std::shared_ptr<void> _ptr;
};

template <class T>
class AssetRef : public AssetRefBase {
public:
    AssetRef() = default;
    AssetRef(std::string name, std::shared_ptr<T> ptr) { SetErased(std::move(name), std::move(ptr)); }
    std::type_index AssetType() const override { return std::type_index(typeid(T)); }
    T* Get() const { return static_cast<T*>(_ptr.get()); }
    std::shared_ptr<T> Shared() const { return std::static_pointer_cast<T>(_ptr); }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return _ptr != nullptr; }
};

// Access to a list field without knowing its element type.
class ListAccess {
public:
    virtual ~ListAccess() = default;
    virtual std::size_t Size() const = 0;
    virtual void Resize(std::size_t size) = 0;
    virtual void VisitElement(std::size_t index, Fields& fields) = 0;
};

// Access to a nested record with its own field declaration.
class StructAccess {
public:
    virtual ~StructAccess() = default;
    virtual void Describe(Fields& fields) = 0;
};

// Walks serialized fields. Loading, cloning and writing are visitors.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void Value(const char* name, bool& v) = 0;
    virtual void Value(const char* name, int& v) = 0;
    virtual void Value(const char* name, float& v) = 0;
    virtual void Value(const char* name, std::string& v) = 0;
    virtual void Value(const char* name, Vec2& v) = 0;
    virtual void Value(const char* name, Vec3& v) = 0;
    virtual void Value(const char* name, Quat& v) = 0;  // authored as Euler degrees
    virtual void Value(const char* name, Color& v) = 0;
    virtual void Enum(const char* name, int& v, const EnumNames* names) = 0;
    virtual void Reference(const char* name, RefBase& ref, const RefTypeInfo& type) = 0;
    virtual void Asset(const char* name, AssetRefBase& asset) = 0;
    virtual void List(const char* name, ListAccess& list) = 0;
    virtual void Struct(const char* name, StructAccess& record) = 0;
    // The next field, `name`, is one the record cannot do without: a reader of authored
    // content reports it when absent. Other visitors have nothing to do.
    virtual void Required(const char* name) { (void)name; }
    // The next field, `name`, a number or a vector of numbers, holds only authored values
    // within [min, max] (each component of a vector): a reader of authored content refuses
    // others, naming the range, and the field keeps its value. With `warnOnly` the value is
    // taken and the reader only warns: outside the range the world holds it, but the level
    // can hardly be played. Other visitors have nothing to do.
    virtual void Range(const char* name, double min, double max, bool warnOnly) {
        (void)name;
        (void)min;
        (void)max;
        (void)warnOnly;
    }
};

// Bounds for Fields::Within, in the units of the field; no bound on a side is infinite.
inline constexpr double Unbounded = std::numeric_limits<double>::infinity();
// What the world can hold: a position or distance beyond it loses the precision that
// contacts and navigation need, and a box from such values overflows the collision tree.
inline constexpr double WorldReach = 100000.0;

template <class T>
struct IsAssetRef : std::false_type {};
template <class T>
struct IsAssetRef<AssetRef<T>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
concept DescribedRecord = requires(T& t, Fields& f) { t.Describe(f); };

// The front end of a field declaration: `f("_speed", _speed)("_target", _target);`
// Each authorable type lists its serialized fields once, in declaration order;
// the defaults are the members' initial values.
class Fields {
public:
    explicit Fields(FieldVisitor& visitor) : _visitor(visitor) {}
    FieldVisitor& Visitor() { return _visitor; }

    template <class T>
    Fields& operator()(const char* name, T& value);
    // A field the record needs: the same, and a content file without the member is reported.
    template <class T>
    Fields& Required(const char* name, T& value) {
        _visitor.Required(name);
        return (*this)(name, value);
    }
    // A number field whose authored value must lie within [min, max] (see FieldVisitor::Range).
    template <class T>
    Fields& Within(const char* name, T& value, double min, double max) {
        _visitor.Range(name, min, max, false);
        return (*this)(name, value);
    }
    // A number field whose authored value is taken anywhere, with a warning outside the
    // range within which a level stays playable.
    template <class T>
    Fields& Playable(const char* name, T& value, double min, double max) {
        _visitor.Range(name, min, max, true);
        return (*this)(name, value);
    }

private:
    FieldVisitor& _visitor;
};

namespace detail {
template <class T>
class VectorAccess : public ListAccess {
public:
    explicit VectorAccess(std::vector<T>& v) : _v(v) {}
    std::size_t Size() const override { return _v.size(); }
    void Resize(std::size_t size) override { _v.resize(size); }
    void VisitElement(std::size_t index, Fields& fields) override {
        if constexpr (std::is_same_v<T, bool>) {
            bool b = _v[index];
            fields("", b);
            _v[index] = b;
        } else {
            fields("", _v[index]);
        }
    }

private:
    std::vector<T>& _v;
};

template <class T>
class RecordAccess : public StructAccess {
public:
    explicit RecordAccess(T& r) : _r(r) {}
    void Describe(Fields& fields) override { _r.Describe(fields); }

private:
    T& _r;
};
}  // namespace detail

template <class T>
Fields& Fields::operator()(const char* name, T& value) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float> ||
                  std::is_same_v<T, std::string> || std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> ||
                  std::is_same_v<T, Quat> || std::is_same_v<T, Color>) {
        _visitor.Value(name, value);
    } else if constexpr (std::is_enum_v<T>) {
        int v = static_cast<int>(value);
        _visitor.Enum(name, v, EnumNamesOf<T>());
        value = static_cast<T>(v);
    } else if constexpr (IsRef<T>::value) {
        using Target = std::remove_cv_t<std::remove_reference_t<decltype(*value.Get())>>;
        _visitor.Reference(name, value, RefTypeOf<Target>());
    } else if constexpr (IsAssetRef<T>::value) {
        _visitor.Asset(name, value);
    } else if constexpr (IsVector<T>::value) {
        detail::VectorAccess<typename T::value_type> access(value);
        _visitor.List(name, access);
    } else if constexpr (DescribedRecord<T>) {
        detail::RecordAccess<T> access(value);
        _visitor.Struct(name, access);
    } else {
        static_assert(sizeof(T) == 0, "field type has no serialized form");
    }
    return *this;
}

}  // namespace Engine
