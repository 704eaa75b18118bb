#pragma once
// Internal to the content module: include it from .cpp files only.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "Engine/Core/Fields.h"

namespace Engine {

class SceneObject;
class TemplateLibrary;

// Turns what a content file writes for a reference into its target:
//   "Body/Muzzle"            an object by names (a template: from its root, "." is the root
//                            itself; a scene: from its root objects, "Canvas/Panel"); an
//                            empty text is refused: it is most often a path left out
//   "Body/Muzzle#Shooter"    a component of that type on the object
//   {"template": "Name"}     another template's root ({"path": "..."} picks inside it)
//   null                     no target
// The target's type is checked against the field's.
class ReferenceResolver {
public:
    enum class Scope {
        Template,  // paths start at the single root
        Scene,     // paths start with the name of a root object
        Record,    // configuration records: only other templates
    };

    ReferenceResolver(Scope scope, TemplateLibrary* templates, std::vector<SceneObject*> roots = {});

    // False with `error` set when nothing suitable is named.
    bool Resolve(const nlohmann::json& value, const RefTypeInfo& type, Object*& out, std::string& error) const;

private:
    SceneObject* FindPath(const std::string& path) const;
    static bool Pick(SceneObject& object, const std::string& componentType, const RefTypeInfo& type, Object*& out,
                     std::string& error);

    Scope _scope;
    TemplateLibrary* _templates;
    std::vector<SceneObject*> _roots;
};

}  // namespace Engine
