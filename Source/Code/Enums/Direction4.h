#pragma once
#include <cstdint>

#include "Engine/Core/Fields.h"

// The four board directions as bit flags. Every four-bit mask of the board
// (port stubs, wire neighbours, pulse in- and out-directions) uses this order.
enum class Direction4 : std::int32_t {
    None = 0,
    Up = 1,     // grid y + 1, world +Z
    Right = 2,  // grid x + 1, world +X
    Down = 4,   // grid y - 1, world -Z
    Left = 8,   // grid x - 1, world -X
};

constexpr Direction4 operator|(Direction4 a, Direction4 b) {
    return static_cast<Direction4>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr Direction4 operator&(Direction4 a, Direction4 b) {
    return static_cast<Direction4>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
}
constexpr Direction4 operator^(Direction4 a, Direction4 b) {
    return static_cast<Direction4>(static_cast<std::int32_t>(a) ^ static_cast<std::int32_t>(b));
}
// Complements all 32 bits, so `mask & ~d` clears d and keeps everything else.
constexpr Direction4 operator~(Direction4 a) { return static_cast<Direction4>(~static_cast<std::int32_t>(a)); }
constexpr Direction4& operator|=(Direction4& a, Direction4 b) { return a = a | b; }
constexpr Direction4& operator&=(Direction4& a, Direction4 b) { return a = a & b; }
constexpr Direction4& operator^=(Direction4& a, Direction4 b) { return a = a ^ b; }

namespace Engine {
// The single directions by name; a mask of several bits is authored as its number.
template <>
const EnumNames* EnumNamesOf<::Direction4>();
}  // namespace Engine
