#pragma once

namespace Engine {
class GameHost;
}

// Makes the game's component types and assets known to the engine before boot.
class GameSetup {
public:
    static void Register(Engine::GameHost& host);
};
