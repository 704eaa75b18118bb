// The saved profile: whatever text is stored, loading gives a profile and keeps a
// damaged text aside; saving it and loading again gives the same text.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "Code/Data/SavedData.h"
#include "Code/Data/SavingExtension.h"
#include "Engine/Di/DiContainer.h"
#include "Engine/Platform/PreferenceStore.h"
#include "FuzzKit.h"

namespace {

// Loads the stored profile, saves it back the way the game does, and returns what was stored.
std::string LoadAndSave(Engine::PreferenceStore& store) {
    std::shared_ptr<SavedData> profile = SavingExtension(store).Load();
    if (!profile) FuzzKit::Fail("Load gave no profile");
    Engine::DiContainer container;
    container.BindInstance(profile);
    container.Build();
    SavingExtension extension(store);
    container.Inject(extension);
    extension.Save();
    return store.GetString("SavedData");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzKit::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Engine::PreferenceStore store;  // in memory
    store.SetString("SavedData", text);
    const bool stored = store.HasKey("SavedData");
    const std::string first = LoadAndSave(store);
    // A text found damaged is kept aside whole, never lost.
    if (stored && store.HasKey("SavedData.damaged") && store.GetString("SavedData.damaged") != text)
        FuzzKit::Fail("the damaged text was not kept aside as it was");
    const std::string second = LoadAndSave(store);
    if (first != second) FuzzKit::Fail("load, save, load again gave another text:\n" + first + "\n" + second);
    return 0;
}
