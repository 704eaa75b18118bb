#pragma once
#include "Engine/TestKit/TempFolder.h"

namespace EngineTests {
using TempFolder = Engine::TempFolder;
}  // namespace EngineTests
