#pragma once
#include <memory>

#include "Code/Data/SavedData.h"
#include "Engine/Di/Injector.h"
#include "Engine/Tasks/Task.h"

namespace Engine {
class PreferenceStore;
}

// Keeps the shared profile as one JSON text under the preference key "SavedData".
class SavingExtension {
public:
    // Uses the running app's preference store, looked up at each call.
    SavingExtension() = default;
    // Uses the given store, which must outlive this object.
    explicit SavingExtension(Engine::PreferenceStore& store) : _store(&store) {}

    void InjectFields(Engine::Injector& in) { in(_savedData); }

    // The stored profile, or a fresh one when nothing is stored; never null, and
    // shared because the application scope binds it as the run's one profile.
    // Members the text lacks keep their fresh values; members it has beyond the
    // profile's are ignored. A damaged text gives whatever could be read soundly,
    // one warning, and a copy of the text kept aside under "SavedData.damaged"
    // (".2", ".3"... when that key already holds a different text).
    std::shared_ptr<SavedData> Load();
    // Replaces the stored text with the shared profile.
    void Save();
    // Removes the stored profile.
    void Delete();

    // There is no cloud back end: both complete at once without doing anything.
    Engine::Task CloudSave(bool trySingIn);
    Engine::Task CloudLoad();

private:
    Engine::PreferenceStore* Store() const;

    static constexpr const char* _savedDataKey = "SavedData";

    SavedData* _savedData = nullptr;
    Engine::PreferenceStore* _store = nullptr;
};
