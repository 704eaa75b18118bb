#include "Code/Composition/GameSetup.h"

#include "Engine/Host/GameHost.h"

void GameSetup::Register(Engine::GameHost& host) { (void)host; }
