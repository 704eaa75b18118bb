// Templates: any text as Assets/Templates/Fuzz.json loads or is refused with a
// message, and a template that loads can be copied.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ContentHost.h"
#include "Engine/Content/AssetDatabase.h"
#include "Engine/Content/TemplateLibrary.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzKit::ContentHost("templates");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Engine::GameHost& host = FuzzKit::ContentHost("templates");
    FuzzKit::WriteFile(host.Assets().Root() / "Templates" / "Fuzz.json",
                       std::string(reinterpret_cast<const char*>(data), size));
    // A library of its own, so the file is read again; it may place or name the real templates.
    Engine::TemplateLibrary library(host.Assets(), host.Registry());
    if (const Engine::SceneObject* root = library.Get("Fuzz")) {
        auto copy = Engine::CloneHierarchy(*root);
        if (!copy) FuzzKit::Fail("a loaded template could not be copied");
    }
    host.Assets().SetTemplateLibrary(&host.Templates());
    return 0;
}
