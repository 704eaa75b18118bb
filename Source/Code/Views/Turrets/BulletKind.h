#pragma once
#include <cstdint>

// Kinds of bullet a template may be tagged with.
enum class BulletKind : std::uint8_t { Default = 0, Flame = 1, Rocket = 2 };
