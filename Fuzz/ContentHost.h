#pragma once
// The game's content set-up for the content targets: a host over a private copy
// of Assets with every game component, record type and asset loader registered.
#include <memory>
#include <string>

#include "Code/Composition/GameSetup.h"
#include "Engine/Host/GameHost.h"
#include "FuzzKit.h"

namespace FuzzKit {

inline Engine::GameHost& ContentHost(const char* name, const std::string& buildList = "") {
    static std::unique_ptr<Engine::GameHost> host;
    if (!host) {
        SilenceLog();
        Engine::HostOptions options;
        options.AssetsDir = CopyOfAssets(name);
        if (!buildList.empty()) WriteFile(options.AssetsDir / "Scenes" / "BuildList.json", buildList);
        options.DataDir = MakeTempFolder("data");
        options.RecordAnalytics = true;
        options.RecordUrls = true;
        options.SilentAudio = true;
        host = std::make_unique<Engine::GameHost>(options);
        GameSetup::Register(*host);
    }
    return *host;
}

}  // namespace FuzzKit
