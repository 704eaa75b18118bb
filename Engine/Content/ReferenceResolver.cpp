/*
 * Turns one JSON reference value into a pointer to a scene object or component. Resolve sorts the
 * value by its JSON type: null succeeds with no target, an object goes through the template
 * library, and a string is walked from the roots by FindPath. SplitTarget cuts the text of both
 * written forms into a path and a component type, and both end in Pick, which checks the target
 * against the field's type.
 */
#include "Engine/Content/ReferenceResolver.h"

#include <nlohmann/json.hpp>

#include "Engine/Content/JsonFieldReader.h"
#include "Engine/Content/TemplateLibrary.h"
#include "Engine/Core/SceneObject.h"

namespace Engine {

namespace {
// "Body/Muzzle#Shooter" -> ("Body/Muzzle", "Shooter").
void SplitTarget(const std::string& text, std::string& path, std::string& componentType) {
    // The last '#' splits, so "A#B#C" gives path "A#B" and type "C". Without one, substr(0, npos)
    // keeps the whole text.
    auto hash = text.rfind('#');
    path = text.substr(0, hash);
    componentType = hash == std::string::npos ? std::string() : text.substr(hash + 1);
    // An empty path stands for the starting object: "." and "#Shooter" both give one, and "./Body"
    // becomes "Body".
    if (path == ".")
        path.clear();
    else if (path.rfind("./", 0) == 0)
        path = path.substr(2);
}
}  // namespace

ReferenceResolver::ReferenceResolver(Scope scope, TemplateLibrary* templates, std::vector<SceneObject*> roots)
    : _scope(scope), _templates(templates), _roots(std::move(roots)) {}

SceneObject* ReferenceResolver::FindPath(const std::string& path) const {
    if (_scope == Scope::Template) {
        if (_roots.empty()) return nullptr;
        return path.empty() ? _roots.front() : _roots.front()->FindChild(path);
    }
    // A scene has no single root to start from, so "." or "#Shooter" finds nothing here.
    if (path.empty()) return nullptr;
    auto slash = path.find('/');
    const std::string first = path.substr(0, slash);
    // Roots may share a name: for "Canvas/Panel" the search goes on to the next "Canvas" when the
    // first has no "Panel". A bare "Canvas" takes the first.
    for (auto* root : _roots) {
        if (root->Name() != first) continue;
        if (slash == std::string::npos) return root;
        if (auto* found = root->FindChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

bool ReferenceResolver::Pick(SceneObject& object, const std::string& componentType, const RefTypeInfo& type,
                             Object*& out, std::string& error) {
    // Without a named type the field decides: the object itself, or the component its FindOn
    // returns.
    if (componentType.empty()) {
        if (type.IsSceneObject) {
            out = &object;
            return true;
        }
        Component* found = type.FindOn ? type.FindOn(object) : nullptr;
        if (!found) {
            error = "object '" + object.Name() + "' has no " + type.TypeName + " component";
            return false;
        }
        out = found;
        return true;
    }
    // The first exact match wins, so a second component of the same type cannot be reached by
    // text.
    Component* named = nullptr;
    for (auto& c : object.Components())
        if (componentType == c->TypeName()) {
            named = c.get();
            break;
        }
    if (!named) {
        error = "object '" + object.Name() + "' has no " + componentType + " component";
        return false;
    }
    // Even an existing component is refused when the field wants a scene object or its type has no
    // Accepts check.
    if (type.IsSceneObject || !type.Accepts || !type.Accepts(named)) {
        error = componentType + " on object '" + object.Name() + "' is not a " + type.TypeName;
        return false;
    }
    out = named;
    return true;
}

bool ReferenceResolver::Resolve(const nlohmann::json& value, const RefTypeInfo& type, Object*& out,
                                std::string& error) const {
    // Cleared first, so a failure leaves null. A JSON null also gives null but returns true, so
    // only the result tells them apart.
    out = nullptr;
    if (value.is_null()) return true;
    std::string path, componentType;
    if (value.is_object()) {
        auto name = value.find("template");
        if (name == value.end() || !name->is_string()) {
            error = "expected {\"template\": \"Name\"}";
            return false;
        }
        if (!_templates) {
            error = "this file cannot reference templates";
            return false;
        }
        const std::string templateName = name->get<std::string>();
        std::string why;
        // A template that is still being read can be referenced: templates may name each other.
        const SceneObject* root = _templates->Find(templateName, why, false);
        if (!root) {
            error = why;
            return false;
        }
        auto inner = value.find("path");
        if (inner != value.end()) {
            if (!inner->is_string()) {
                error = "expected the path inside template '" + templateName + "' as a string";
                return false;
            }
            SplitTarget(inner->get<std::string>(), path, componentType);
        }
        auto* object = const_cast<SceneObject*>(root);
        // A missing "path", "" and "." all keep the root here, unlike the plain string form, which
        // refuses "".
        if (!path.empty()) object = object->FindChild(path);
        if (!object) {
            error = "template '" + templateName + "' has no object at path '" + path + "'";
            return false;
        }
        return Pick(*object, componentType, type, out, error);
    }
    if (!value.is_string()) {
        error = std::string("expected a path or {\"template\": \"Name\"}, got ") + JsonFieldReader::KindOf(value);
        return false;
    }
    if (_scope == Scope::Record) {
        error = "a record can only reference templates, as {\"template\": \"Name\"}";
        return false;
    }
    const std::string text = value.get<std::string>();
    // An empty text is most often a path left out: the root itself is written ".".
    if (text.empty()) {
        error = _scope == Scope::Template ? "an empty path names no object (\".\" names the template's root)"
                                          : "an empty path names no object";
        return false;
    }
    SplitTarget(text, path, componentType);
    SceneObject* object = FindPath(path);
    if (!object) {
        // Text such as "#Shooter" is not empty but its path is, hence the separate message.
        error = path.empty() ? "a reference in a scene needs a path from a root object"
                             : "no object at path '" + path + "'";
        return false;
    }
    return Pick(*object, componentType, type, out, error);
}

}  // namespace Engine
