#pragma once
// Internal to the content module: include it from .cpp files only.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "Engine/Content/JsonReadContext.h"
#include "Engine/Core/Object.h"

namespace Engine {

class Component;
class ComponentRegistry;
class ReferenceResolver;
class SceneObject;
class TemplateLibrary;

// Builds object hierarchies from content in two passes. The first makes the
// objects (name, layer, active flag, pose, components by type, children) so
// that every object and component exists; the second reads the components'
// fields, when references by path can find anything in the file. An object entry
// is
//   {"name": "Turret", "layer": "Default" or 0, "active": true,
//    "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//    "transform": {"type": "SomeTransform", ...fields},   (optional)
//    "components": [{"type": "TypeName", "enabled": true, ...fields}],
//    "children": [...]}
// or, to place a copy of a template, {"template": "Name", ...} with the same
// optional members overriding the copy's and adding to it.
class HierarchyBuilder {
public:
    // Objects nest at most this deep, copies of templates included; deeper
    // content is refused, so nothing that walks a hierarchy recurses without bound.
    static constexpr int MaxDepth = 100;
    static constexpr double MaxScale = 1000.0;  // of an object against its parent

    // The JSON nodes handed to BuildObject must outlive the builder.
    HierarchyBuilder(JsonReadContext& context, ComponentRegistry& registry, TemplateLibrary* templates);
    ~HierarchyBuilder();

    // First pass: a detached, inert hierarchy; nullptr (logged) when the entry is
    // not an object or names a template that cannot be had.
    std::unique_ptr<SceneObject> BuildObject(const nlohmann::json& node, const std::string& path);
    // Second pass: reads the fields of every component made so far.
    void FillFields(const ReferenceResolver& references);

private:
    struct PendingFields {
        Ref<Component> Target;
        const nlohmann::json* Node;
        std::string Path;
        bool IsTransform = false;
    };
    std::unique_ptr<SceneObject> Build(const nlohmann::json& node, const std::string& path, int depth);
    std::unique_ptr<SceneObject> MakeObject(const nlohmann::json& node, const std::string& path, int depth);
    void ReadLayer(const nlohmann::json& node, const std::string& path, SceneObject& object);
    void AddComponents(const nlohmann::json& list, const std::string& path, SceneObject& object);

    JsonReadContext& _context;
    ComponentRegistry& _registry;
    TemplateLibrary* _templates;
    std::vector<PendingFields> _pending;
};

}  // namespace Engine
