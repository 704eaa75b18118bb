// The preference file: whatever bytes are in prefs.json, opening the store never
// loses them (they load, or stay where they are, or are kept aside whole), and a
// store that opened on the file keeps every value through a write and a reopen.
#include <cstddef>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>

#include "Engine/Platform/PreferenceStore.h"
#include "FuzzKit.h"

namespace {
namespace fs = std::filesystem;
fs::path g_folder;

bool SomeDamagedCopyHolds(const std::string& text) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(g_folder, ec))
        if (entry.path().filename().string().rfind("prefs.json.damaged-", 0) == 0 &&
            FuzzKit::ReadFile(entry.path()) == text)
            return true;
    return false;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzKit::SilenceLog();
    g_folder = FuzzKit::MakeTempFolder("prefs");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(g_folder, ec)) fs::remove_all(entry.path(), ec);
    const fs::path file = g_folder / Engine::PreferenceStore::FileName;
    FuzzKit::WriteFile(file, text);

    Engine::PreferenceStore store(g_folder);
    const bool stillThere = fs::exists(file) && FuzzKit::ReadFile(file) == text;
    if (!stillThere && !SomeDamagedCopyHolds(text)) FuzzKit::Fail("the file was neither kept nor kept aside");
    if (!store.IsPersistent()) return 0;
    // What the store should hold: the file's members when it loaded, nothing when it was kept aside.
    std::map<std::string, std::string> expected;
    if (stillThere) {
        const auto doc = nlohmann::json::parse(text, nullptr, false);
        if (!doc.is_object()) FuzzKit::Fail("a file that is not an object was loaded");
        for (auto& [key, value] : doc.items()) expected[key] = value.get<std::string>();
    }
    for (auto& [key, value] : expected)
        if (store.GetString(key, "\x02 absent") != value) FuzzKit::Fail("member '" + key + "' was not loaded");
    // A write keeps every value.
    store.SetString("\x01 fuzz", "written");
    expected["\x01 fuzz"] = "written";
    if (!store.Save()) return 0;
    Engine::PreferenceStore again(g_folder);
    for (auto& [key, value] : expected)
        if (again.GetString(key, "\x02 absent") != value) FuzzKit::Fail("member '" + key + "' was lost by a write");
    return 0;
}
