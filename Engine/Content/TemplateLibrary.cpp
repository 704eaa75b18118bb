/*
 * Reads template files on first request and remembers the outcome by name, failures included, so a
 * file is tried only once. An entry is Building while its objects are made and Filling while its
 * fields are read, and ends as Ready or Failed. Find starts Load and answers by that state, which
 * also keeps nested requests for the same name from recursing.
 */
#include "Engine/Content/TemplateLibrary.h"

#include <nlohmann/json.hpp>

#include "Engine/Content/AssetDatabase.h"
#include "Engine/Content/HierarchyBuilder.h"
#include "Engine/Content/JsonFieldReader.h"
#include "Engine/Content/ReferenceResolver.h"
#include "Engine/Core/Log.h"

namespace Engine {

TemplateLibrary::TemplateLibrary(AssetDatabase& assets, ComponentRegistry& registry)
    : _assets(assets), _registry(registry), _holder(std::make_unique<Scene>("Templates", -1)) {
    _assets.SetTemplateLibrary(this);
}

TemplateLibrary::~TemplateLibrary() {
    // Another library may have registered itself since, and its registration must stay.
    if (_assets.Templates() == this) _assets.SetTemplateLibrary(nullptr);
}

const SceneObject* TemplateLibrary::Get(const std::string& name) {
    std::string error;
    // Taken before Find, which may itself add the Failed entry: otherwise the first failure would
    // already look known and go unlogged.
    bool known = _entries.count(name) != 0 && _entries[name].Status == State::Failed;
    const SceneObject* root = Find(name, error, true);
    if (!root && !known) Log::Error(error);
    return root;
}

const SceneObject* TemplateLibrary::Find(const std::string& name, std::string& error, bool complete) {
    if (_entries.find(name) == _entries.end()) Load(name);
    const Entry& entry = _entries[name];
    switch (entry.Status) {
        case State::Ready:
            return entry.Root;
        case State::Filling:
            // The hierarchy exists but its field values may be unread: enough to point at, not
            // enough for a caller that needs a complete template.
            if (!complete) return entry.Root;
            error = "template '" + name + "' is still loading (it contains a copy of a template that references it)";
            return nullptr;
        case State::Building:
            error = "template '" + name + "' contains a copy of itself";
            return nullptr;
        case State::Failed:
            break;
    }
    error = "no template named '" + name + "'";
    return nullptr;
}

std::string TemplateLibrary::InstanceName(const std::string& name) {
    // "UI/Button" gives "Button"; with no slash, npos + 1 wraps to 0 and the whole name stays.
    return name.substr(name.rfind('/') + 1);
}

bool TemplateLibrary::IsLoaded(const std::string& name) const {
    auto it = _entries.find(name);
    return it != _entries.end() && it->second.Status == State::Ready;
}

const SceneObject* TemplateLibrary::Register(const std::string& name, std::unique_ptr<SceneObject> root) {
    if (!root) return nullptr;
    // A name whose load failed counts as taken too. On refusal the passed hierarchy is destroyed
    // with the parameter.
    if (_entries.count(name)) {
        Log::Error("A template named '" + name + "' already exists.");
        return nullptr;
    }
    SceneObject* raw = _holder->AddRoot(std::move(root));
    _entries[name] = Entry{State::Ready, raw};
    return raw;
}

void TemplateLibrary::Load(const std::string& name) {
    // Entries are looked up again after each step: loading one template may load others.
    _entries[name] = Entry{State::Building, nullptr};
    const std::string relative = "Templates/" + name + ".json";
    nlohmann::json doc;
    if (name.empty() || !JsonFieldReader::ParseFile(_assets, relative, doc)) {
        _entries[name].Status = State::Failed;
        return;
    }
    JsonReadContext context;
    context.File = AssetDatabase::DisplayPath(relative);
    context.Assets = &_assets;
    HierarchyBuilder builder(context, _registry, this);
    auto root = builder.BuildObject(doc, "$");
    if (!root) {
        _entries[name].Status = State::Failed;
        return;
    }
    root->SetName(InstanceName(name));
    SceneObject* raw = _holder->AddRoot(std::move(root));
    // Must come before the fields are filled: if A references B and B references A, the inner
    // lookup finds A as Filling and takes its root.
    _entries[name] = Entry{State::Filling, raw};
    ReferenceResolver references(ReferenceResolver::Scope::Template, this, {raw});
    builder.FillFields(references);
    _entries[name].Status = State::Ready;
}

}  // namespace Engine
