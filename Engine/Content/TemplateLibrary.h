#pragma once
#include <map>
#include <memory>
#include <string>

#include "Engine/Core/Scene.h"

namespace Engine {

class AssetDatabase;
class ComponentRegistry;

// The templates: prototype hierarchies read on first use from
// Assets/Templates/<Name>.json (or made in code), kept in a scene that never
// goes live, so no lifecycle step ever runs on them. Instantiating one is
// Runtime::Instantiate on the returned root. A template's root takes the
// template's name, so copies are called "<Name>(Clone)".
class TemplateLibrary {
public:
    // Sets itself as the asset database's template source for record files.
    TemplateLibrary(AssetDatabase& assets, ComponentRegistry& registry);
    ~TemplateLibrary();
    TemplateLibrary(const TemplateLibrary&) = delete;
    TemplateLibrary& operator=(const TemplateLibrary&) = delete;

    // The template's root; nullptr with the error logged (once per name) when it
    // is missing or its file cannot be read.
    const SceneObject* Get(const std::string& name);
    // As Get, with the reason in `error` instead of the log. With `complete`
    // false, a template whose fields are still being read is returned too, so
    // templates that reference each other can load.
    const SceneObject* Find(const std::string& name, std::string& error, bool complete = true);
    // A template made in code. Takes the hierarchy; nullptr (logged) when the
    // name is already taken.
    const SceneObject* Register(const std::string& name, std::unique_ptr<SceneObject> root);
    bool IsLoaded(const std::string& name) const;
    // The name a template's root (and so every copy's name before "(Clone)")
    // takes: the template's own name without its folders.
    static std::string InstanceName(const std::string& name);

    const Scene& Holder() const { return *_holder; }
    AssetDatabase& Assets() const { return _assets; }
    ComponentRegistry& Registry() const { return _registry; }

private:
    enum class State { Building, Filling, Ready, Failed };
    struct Entry {
        State Status = State::Building;
        SceneObject* Root = nullptr;
    };
    void Load(const std::string& name);

    AssetDatabase& _assets;
    ComponentRegistry& _registry;
    std::unique_ptr<Scene> _holder;
    std::map<std::string, Entry> _entries;
};

}  // namespace Engine
