// Scenes: any text as the only scene of the build list is read, built and has
// its references resolved, or is refused with a message.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ContentHost.h"
#include "Engine/Content/AssetDatabase.h"
#include "Engine/Content/SceneManager.h"

namespace {
Engine::GameHost& Host() { return FuzzKit::ContentHost("scenes", R"(["Scenes/Fuzz.json"])"); }
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Host();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Engine::GameHost& host = Host();
    FuzzKit::WriteFile(host.Assets().Root() / "Scenes" / "Fuzz.json",
                       std::string(reinterpret_cast<const char*>(data), size));
    // Prepared whole but not activated; the next load replaces it, which unloads it.
    host.Scenes().LoadScene(0);
    return 0;
}
