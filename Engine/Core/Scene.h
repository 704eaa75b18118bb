#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/SceneObject.h"

namespace Engine {

// A set of root objects. A live scene's objects take part in the frame; a scene
// that is not live (being loaded, or a template holder) keeps its objects inert.
class Scene {
public:
    Scene(std::string name, int buildIndex) : _name(std::move(name)), _buildIndex(buildIndex) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    int BuildIndex() const { return _buildIndex; }
    bool IsLive() const { return _live; }
    // Going live runs the create and enable steps of every active object.
    void SetLive(bool live);

    SceneObject* AddRoot(std::unique_ptr<SceneObject> object, int index = -1);
    SceneObject* CreateObject(const std::string& name);
    const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return _roots; }
    // A root or descendant by '/'-separated names.
    SceneObject* Find(const std::string& path) const;

    template <class F>
    void ForEachObject(F&& fn) const {
        for (std::size_t i = 0; i < _roots.size(); ++i) _roots[i]->ForEachInHierarchy(fn);
    }

private:
    friend class SceneObject;
    friend class Runtime;
    std::string _name;
    int _buildIndex = -1;
    bool _live = false;
    std::vector<std::unique_ptr<SceneObject>> _roots;
};

}  // namespace Engine
