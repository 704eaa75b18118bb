/*
 * Turns JSON object entries into a detached tree of scene objects and fills in component fields in
 * a later pass. BuildObject recurses through Build, which gets the object from MakeObject, new or
 * cloned from a template, and then applies name, layer, pose, components and children on top.
 * Components made from the registry are queued in _pending with their JSON node and path.
 * FillFields drains that queue once the caller can resolve references, so it has to run after the
 * BuildObject calls whose components it should fill. Problems are logged to the shared read
 * context, and mostly cost just the bad part rather than the whole tree.
 */
#include "Engine/Content/HierarchyBuilder.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "Engine/Content/AssetDatabase.h"
#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/JsonFieldReader.h"
#include "Engine/Content/JsonParser.h"
#include "Engine/Content/ReferenceResolver.h"
#include "Engine/Content/TemplateLibrary.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"

namespace Engine {

using json = nlohmann::json;

HierarchyBuilder::HierarchyBuilder(JsonReadContext& context, ComponentRegistry& registry, TemplateLibrary* templates)
    : _context(context), _registry(registry), _templates(templates) {}

HierarchyBuilder::~HierarchyBuilder() = default;

namespace {
// Levels of objects from `root` down, the root counting as one; without recursion.
int Height(const SceneObject& root) {
    int height = 0;
    // Depth first with an explicit stack, each object paired with its level: a root with one child
    // and one grandchild pops levels 1, 2 and 3, so the height is 3.
    std::vector<std::pair<const SceneObject*, int>> stack{{&root, 1}};
    while (!stack.empty()) {
        auto [object, level] = stack.back();
        stack.pop_back();
        height = std::max(height, level);
        for (auto& child : object->Children()) stack.emplace_back(child.get(), level + 1);
    }
    return height;
}
}  // namespace

std::unique_ptr<SceneObject> HierarchyBuilder::MakeObject(const json& node, const std::string& path, int depth) {
    auto placed = node.find("template");
    if (placed != node.end()) {
        if (!placed->is_string()) {
            _context.Error(path + ".template",
                           std::string("expected a template name, got ") + JsonFieldReader::KindOf(*placed));
            return nullptr;
        }
        if (!_templates) {
            _context.Error(path + ".template", "this file cannot place templates");
            return nullptr;
        }
        std::string error;
        const SceneObject* original = _templates->Find(placed->get<std::string>(), error, true);
        if (!original) {
            _context.Error(path + ".template", error);
            return nullptr;
        }
        // The copy's root stands at `depth`, so its deepest object lands at depth - 1 + height: at
        // depth 99 a template of height 2 reaches 100 and fits, one of height 3 reaches 101 and is
        // refused.
        if (depth - 1 + Height(*original) > MaxDepth) {
            _context.Error(path + ".template", "template '" + placed->get<std::string>() +
                                                   "' placed here nests objects deeper than " +
                                                   std::to_string(MaxDepth) + " levels");
            return nullptr;
        }
        // Logged but not fatal: the copy is still made and the entry's transform is ignored.
        if (node.contains("transform"))
            _context.Error(path + ".transform", "a copy of a template keeps the template's transform");
        return CloneHierarchy(*original);
    }

    std::unique_ptr<Transform> transform;
    auto transformEntry = node.find("transform");
    if (transformEntry != node.end()) {
        if (!transformEntry->is_object()) {
            _context.Error(path + ".transform",
                           std::string("expected an object, got ") + JsonFieldReader::KindOf(*transformEntry));
        } else {
            // Stays "Transform" when the entry names no type, or gives one that isn't a string.
            std::string type = "Transform";
            JsonFieldReader reader(*transformEntry, path + ".transform", _context);
            reader.Value("type", type);
            auto made = _registry.Create(type);
            if (!made) {
                _context.Error(path + ".transform.type", "unknown component type '" + type + "'");
            } else if (!dynamic_cast<Transform*>(made.get())) {
                _context.Error(path + ".transform.type", "'" + type + "' is not a transform");
            } else {
                // Ownership moves from the Component pointer to the Transform one; the
                // dynamic_cast above has proved the type.
                transform.reset(static_cast<Transform*>(made.release()));
            }
        }
    }
    // Taken before the move below empties `transform`. After a bad entry it is false, so the
    // object is still made but the entry's fields are not read.
    bool readTransformFields = transform != nullptr;
    auto object = std::make_unique<SceneObject>("Object", std::move(transform));
    if (readTransformFields)
        _pending.push_back({Ref<Component>(&object->GetTransform()), &*transformEntry, path + ".transform", true});
    return object;
}

std::unique_ptr<SceneObject> HierarchyBuilder::BuildObject(const json& node, const std::string& path) {
    return Build(node, path, 1);
}

std::unique_ptr<SceneObject> HierarchyBuilder::Build(const json& node, const std::string& path, int depth) {
    if (!node.is_object()) {
        _context.Error(path, std::string("expected an object, got ") + JsonFieldReader::KindOf(node));
        return nullptr;
    }
    if (depth > MaxDepth) {
        _context.Error(JsonParser::ShortPath(path),
                       "objects nest deeper than " + std::to_string(MaxDepth) + " levels; this one and its children are left out");
        return nullptr;
    }
    auto object = MakeObject(node, path, depth);
    if (!object) return nullptr;

    JsonFieldReader own(node, path, _context);
    // The current value seeds the read, here and for the members below, so a missing or bad entry
    // keeps what the new object or the template's copy already had.
    std::string name = object->Name();
    own.Value("name", name);
    object->SetName(name);
    bool active = object->ActiveSelf();
    own.Value("active", active);
    object->SetActive(active);  // detached: no lifecycle runs
    ReadLayer(node, path, *object);

    Transform& t = object->GetTransform();
    // Nothing the world can hold lies beyond its reach, nor is scaled past a thousand times.
    Vec3 position = t.LocalPosition();
    // Range arms a bound for the next read of the same name, so it must come before Value. One
    // coordinate outside it rejects the whole vector and the old position stays.
    own.Range("position", -WorldReach, WorldReach, false);
    own.Value("position", position);
    t.SetLocalPosition(position);
    Quat rotation = t.LocalRotation();
    own.Value("rotation", rotation);
    t.SetLocalRotation(rotation);
    Vec3 scale = t.LocalScale();
    own.Range("scale", -MaxScale, MaxScale, false);
    own.Value("scale", scale);
    t.SetLocalScale(scale);

    auto components = node.find("components");
    if (components != node.end()) AddComponents(*components, path + ".components", *object);

    // These are looked up on the node directly, so the reader hasn't seen them asked for and would
    // report them as unknown.
    own.ReportUnknownMembers({"layer", "components", "children", "template", "transform"});

    auto children = node.find("children");
    if (children != node.end()) {
        if (!children->is_array()) {
            _context.Error(path + ".children",
                           std::string("expected an array, got ") + JsonFieldReader::KindOf(*children));
        } else {
            // A child that can't be built is left out and its siblings still go in.
            for (std::size_t i = 0; i < children->size(); ++i)
                if (auto child = Build((*children)[i], path + ".children[" + std::to_string(i) + "]", depth + 1))
                    object->AddChild(std::move(child));
        }
    }
    return object;
}

void HierarchyBuilder::ReadLayer(const json& node, const std::string& path, SceneObject& object) {
    auto layer = node.find("layer");
    if (layer == node.end()) return;
    const std::string where = path + ".layer";
    if (layer->is_string()) {
        const std::string name = layer->get<std::string>();
        // Without an asset database no layer name can be known, so it ends in the same error.
        int index = _context.Assets ? _context.Assets->NameToLayer(name) : -1;
        if (index < 0)
            _context.Error(where, "unknown layer '" + name + "'");
        else
            object.SetLayer(index);
        return;
    }
    if (!layer->is_number()) {
        _context.Error(where, std::string("expected a layer name or number, got ") + JsonFieldReader::KindOf(*layer));
        return;
    }
    int index = -1;
    // Value returns nothing, so a change in the error count shows that it failed. Without this
    // test a layer of 2.5 would be reported twice, the second time as -1 out of range.
    int errorsBefore = _context.Errors;
    JsonFieldReader(node, path, _context).Value("layer", index);
    if (_context.Errors != errorsBefore) return;
    if (index < 0 || index >= SceneObject::LayerCount)
        _context.Error(where, "layer out of range 0..31: " + std::to_string(index));
    else
        object.SetLayer(index);
}

void HierarchyBuilder::AddComponents(const json& list, const std::string& path, SceneObject& object) {
    if (!list.is_array()) {
        _context.Error(path, std::string("expected an array, got ") + JsonFieldReader::KindOf(list));
        return;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& entry = list[i];
        const std::string where = path + "[" + std::to_string(i) + "]";
        if (!entry.is_object()) {
            _context.Error(where, std::string("expected an object, got ") + JsonFieldReader::KindOf(entry));
            continue;
        }
        auto typeMember = entry.find("type");
        if (typeMember == entry.end() || !typeMember->is_string()) {
            _context.Error(where + ".type", "expected a component type name");
            continue;
        }
        const std::string type = typeMember->get<std::string>();
        auto component = _registry.Create(type);
        if (!component) {
            _context.Error(where + ".type", "unknown component type '" + type + "'");
            continue;
        }
        if (dynamic_cast<Transform*>(component.get())) {
            _context.Error(where + ".type",
                           "'" + type + "' is a transform; an object's transform goes in its \"transform\" member");
            continue;
        }
        auto enabled = entry.find("enabled");
        if (enabled != entry.end()) {
            // The flag is set before the component joins the object, and is read here rather than
            // by FillFields, which merely lists it as known.
            if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) {
                bool on = behaviour->Enabled();
                JsonFieldReader(entry, where, _context).Value("enabled", on);
                behaviour->SetEnabled(on);
            } else {
                _context.Error(where + ".enabled", "'" + type + "' has no enabled flag");
            }
        }
        Component* added = object.AddComponent(std::move(component));
        // Keeps a pointer into the JSON, not a copy, which is why the nodes have to outlive the
        // builder.
        _pending.push_back({Ref<Component>(added), &entry, where});
    }
}

void HierarchyBuilder::FillFields(const ReferenceResolver& references) {
    // Put back at the end, so the resolver is in place just while the fields are read.
    const ReferenceResolver* before = _context.References;
    _context.References = &references;
    // Taken out of the member first, so a second call reads the components made since and not
    // these again.
    auto pending = std::move(_pending);
    _pending.clear();
    for (auto& p : pending) {
        Component* target = p.Target.Get();
        if (!target) continue;
        JsonFieldReader reader(*p.Node, p.Path, _context);
        Fields fields(reader);
        target->Describe(fields);
        // "enabled" isn't listed for a transform, so it is reported as unknown there unless the
        // transform's own Describe asks for it.
        if (p.IsTransform)
            reader.ReportUnknownMembers({"type"});
        else
            reader.ReportUnknownMembers({"type", "enabled"});
    }
    _context.References = before;
}

}  // namespace Engine
