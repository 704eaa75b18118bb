#pragma once

namespace Engine {

// Which clock a wait runs on: game time follows the time scale, real time does not.
enum class TimeKind { Game, Real };

}  // namespace Engine
