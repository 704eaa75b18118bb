#pragma once
#include "Engine/Core/Event.h"

namespace Engine {

// The handle of a scene loading in the background. Progress rises while the
// scene is prepared and stops at 0.9 while activation is held back; it is 1 once
// the scene is live and active.
class AsyncLoad {
public:
    explicit AsyncLoad(int buildIndex) : _buildIndex(buildIndex) {}

    int BuildIndex() const { return _buildIndex; }
    float Progress() const { return _progress; }
    bool IsDone() const { return _done; }
    // Done and the scene went live; false when it failed or a later load replaced it.
    bool Succeeded() const { return _succeeded; }
    bool AllowActivation() const { return _allowActivation; }
    void SetAllowActivation(bool allow) { _allowActivation = allow; }

    // Raised once when the load is done, whatever the outcome.
    Event<> Completed;

private:
    friend class SceneManager;
    void Finish(bool succeeded) {
        if (_done) return;
        _done = true;
        _succeeded = succeeded;
        if (succeeded) _progress = 1.0f;
        Completed.Invoke();
    }

    int _buildIndex;
    float _progress = 0.0f;
    bool _done = false;
    bool _succeeded = false;
    bool _allowActivation = true;
};

}  // namespace Engine
