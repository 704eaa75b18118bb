// Configuration records: any text as Assets/Config/Fuzz.json is read as every
// record type of the game; a bad member keeps its default, nothing is refused
// by crashing.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Code/Configs/GridConfig.h"
#include "Code/Configs/LevelsConfig.h"
#include "Code/Configs/LinksConfig.h"
#include "Code/Configs/PlaceableItemsConfig.h"
#include "Code/Configs/PuzzleConfig.h"
#include "Code/Configs/TurretUpgradesConfig.h"
#include "Code/Configs/ZombiesConfig.h"
#include "ContentHost.h"
#include "Engine/Content/AssetDatabase.h"

namespace {
template <class T>
void Load(Engine::AssetDatabase& assets) {
    if (!assets.LoadRecord<T>("Config/Fuzz.json")) FuzzKit::Fail("a record load gave nothing");
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzKit::ContentHost("records");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Engine::GameHost& host = FuzzKit::ContentHost("records");
    Engine::AssetDatabase& assets = host.Assets();
    FuzzKit::WriteFile(assets.Root() / "Config" / "Fuzz.json", std::string(reinterpret_cast<const char*>(data), size));
    Load<GridConfig>(assets);
    Load<LevelsConfig>(assets);
    Load<TurretUpgradesConfig>(assets);
    Load<LinksConfig>(assets);
    Load<ZombiesConfig>(assets);
    Load<PuzzleConfig>(assets);
    Load<PlaceableItemsConfig>(assets);
    return 0;
}
