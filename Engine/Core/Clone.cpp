/*
 * Copies an object hierarchy in two passes. CopyStructure first creates all objects and components
 * and records which copy belongs to which original. CloneHierarchy then runs each component's
 * Describe twice, once on the source to capture its fields and once on the copy to write them
 * back. Values are matched by position and not by name, so Describe must visit the same fields in
 * the same order both times.
 */
#include <unordered_map>
#include <variant>

#include "Engine/Core/Runtime.h"

namespace Engine {

namespace {

// One captured field. A plain value uses Value alone; a list or a record keeps its parts in Items,
// nested as deep as the data goes.
struct Captured {
    using AssetValue = std::pair<std::string, std::shared_ptr<void>>;
    // Take asks for the exact alternative, so a field must be pushed and taken as the same type.
    // Enums travel as int.
    std::variant<bool, int, float, std::string, Vec2, Vec3, Quat, Color, Object*, AssetValue> Value;
    std::vector<Captured> Items;  // list elements or a record's fields
};

// Reads every serialized field of a source component, in declaration order.
class CaptureVisitor : public FieldVisitor {
public:
    std::vector<Captured> Out;
    void Value(const char*, bool& v) override { Push(v); }
    void Value(const char*, int& v) override { Push(v); }
    void Value(const char*, float& v) override { Push(v); }
    void Value(const char*, std::string& v) override { Push(v); }
    void Value(const char*, Vec2& v) override { Push(v); }
    void Value(const char*, Vec3& v) override { Push(v); }
    void Value(const char*, Quat& v) override { Push(v); }
    void Value(const char*, Color& v) override { Push(v); }
    void Enum(const char*, int& v, const EnumNames*) override { Push(v); }
    void Reference(const char*, RefBase& ref, const RefTypeInfo&) override { Push(ref.RawObject()); }
    void Asset(const char*, AssetRefBase& a) override { Push(Captured::AssetValue{a.Name(), a.Erased()}); }
    // The elements go to an inner visitor, so the whole list fills one slot of Out. A list of two
    // numbers followed by a float gives two entries, not three.
    void List(const char*, ListAccess& list) override {
        CaptureVisitor inner;
        Fields f(inner);
        for (std::size_t i = 0; i < list.Size(); ++i) list.VisitElement(i, f);
        Captured c;
        c.Value = static_cast<int>(list.Size());
        c.Items = std::move(inner.Out);
        Out.push_back(std::move(c));
    }
    void Struct(const char*, StructAccess& record) override {
        CaptureVisitor inner;
        Fields f(inner);
        record.Describe(f);
        Captured c;
        c.Items = std::move(inner.Out);
        Out.push_back(std::move(c));
    }

private:
    template <class T>
    void Push(T v) {
        Captured c;
        c.Value = v;
        Out.push_back(std::move(c));
    }
};

using RemapTable = std::unordered_map<const Object*, Object*>;

// Writes captured values into the copy, pointing references that lead into the
// original hierarchy at the matching part of the copy.
class ApplyVisitor : public FieldVisitor {
public:
    // Keeps references to both arguments, which must outlive the visitor.
    ApplyVisitor(const std::vector<Captured>& in, const RemapTable& remap) : _in(in), _remap(remap) {}
    void Value(const char*, bool& v) override { Take(v); }
    void Value(const char*, int& v) override { Take(v); }
    void Value(const char*, float& v) override { Take(v); }
    void Value(const char*, std::string& v) override { Take(v); }
    void Value(const char*, Vec2& v) override { Take(v); }
    void Value(const char*, Vec3& v) override { Take(v); }
    void Value(const char*, Quat& v) override { Take(v); }
    void Value(const char*, Color& v) override { Take(v); }
    void Enum(const char*, int& v, const EnumNames*) override { Take(v); }
    // A target inside the original is found in the table and swapped for its copy. Anything else,
    // null included, is not in the table and is kept as it is.
    void Reference(const char*, RefBase& ref, const RefTypeInfo&) override {
        Object* target = nullptr;
        Take(target);
        auto it = _remap.find(target);
        ref.ResetRaw(it != _remap.end() ? it->second : target);
    }
    void Asset(const char*, AssetRefBase& a) override {
        Captured::AssetValue v;
        Take(v);
        a.SetErased(v.first, v.second);
    }
    void List(const char*, ListAccess& list) override {
        const Captured* c = Next();
        if (!c) return;
        // Resized first, so that there is an element to visit for each captured item.
        list.Resize(c->Items.size());
        ApplyVisitor inner(c->Items, _remap);
        Fields f(inner);
        for (std::size_t i = 0; i < list.Size(); ++i) list.VisitElement(i, f);
    }
    void Struct(const char*, StructAccess& record) override {
        const Captured* c = Next();
        if (!c) return;
        ApplyVisitor inner(c->Items, _remap);
        Fields f(inner);
        record.Describe(f);
    }

private:
    // Gives null once the captured values run out, and the field being visited then keeps the
    // value it has.
    const Captured* Next() { return _pos < _in.size() ? &_in[_pos++] : nullptr; }
    template <class T>
    void Take(T& out) {
        // The position moves on even when the type does not match, so one mismatch does not shift
        // the fields after it.
        const Captured* c = Next();
        if (!c) return;
        if (auto* v = std::get_if<T>(&c->Value)) out = *v;
    }
    const std::vector<Captured>& _in;
    const RemapTable& _remap;
    std::size_t _pos = 0;
};

// Builds the bare hierarchy, depth first, and fills remap and pairs on the way. Of the component
// data only the pose and the enabled flags are set here; described fields wait for the second
// pass.
std::unique_ptr<SceneObject> CopyStructure(const SceneObject& src, RemapTable& remap,
                                           std::vector<std::pair<const Component*, Component*>>& pairs) {
    // The transform is made first because the new object takes it in its constructor. NewInstance
    // keeps the source's own transform type.
    auto transform = std::unique_ptr<Transform>(static_cast<Transform*>(src.GetTransform().NewInstance().release()));
    transform->CopyPoseFrom(src.GetTransform());
    auto copy = std::make_unique<SceneObject>(src.Name(), std::move(transform));
    copy->SetLayer(src.Layer());
    copy->SetActive(src.ActiveSelf());
    remap[&src] = copy.get();
    remap[&src.GetTransform()] = &copy->GetTransform();
    // A transform type with serialized fields of its own (rectangles) copies them too.
    pairs.emplace_back(&src.GetTransform(), &copy->GetTransform());
    const auto& components = src.Components();
    // Starts at 1 because slot 0 is the transform, handled above.
    for (std::size_t i = 1; i < components.size(); ++i) {
        const Component* c = components[i].get();
        Component* added = copy->AddComponent(c->NewInstance());
        // The cast holds because the new component is an instance of the same type as its source.
        if (auto* b = dynamic_cast<const Behaviour*>(c)) static_cast<Behaviour*>(added)->SetEnabled(b->Enabled());
        remap[c] = added;
        pairs.emplace_back(c, added);
    }
    for (auto& child : src.Children()) copy->AddChild(CopyStructure(*child, remap, pairs));
    return copy;
}

}  // namespace

std::unique_ptr<SceneObject> CloneHierarchy(const SceneObject& original) {
    RemapTable remap;
    std::vector<std::pair<const Component*, Component*>> pairs;
    auto copy = CopyStructure(original, remap, pairs);
    // Starts only when the table is complete, so a field on the root can refer to the last child's
    // copy.
    for (auto& [src, dst] : pairs) {
        CaptureVisitor capture;
        Fields readFields(capture);
        // Describe is not const because it also serves for writing; the capturing visitor only
        // reads through it.
        const_cast<Component*>(src)->Describe(readFields);
        ApplyVisitor apply(capture.Out, remap);
        Fields writeFields(apply);
        dst->Describe(writeFields);
    }
    return copy;
}

}  // namespace Engine
