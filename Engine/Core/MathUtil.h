#pragma once
#define GLM_FORCE_XYZW_ONLY
#include <cmath>
#include <cstring>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// RGBA colour, components 0..1.
struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    bool operator==(const Color&) const = default;
    static Color White() { return {1, 1, 1, 1}; }
    static Color Black() { return {0, 0, 0, 1}; }
    static Color Clear() { return {0, 0, 0, 0}; }
};

// Our conventions: left-handed, Y up, +Z forward, +X right. A positive yaw turns
// +Z towards +X; a positive pitch turns +Z towards -Y. Euler angles are degrees,
// applied Z first, then X, then Y.
namespace Math {

constexpr float Epsilon = 1e-5f;          // normalising a vector this short or shorter gives zero
constexpr float SqrEpsilon = 1e-6f;       // a squared length below this counts as none
constexpr float Deg2Rad = 0.017453292519943295f;
constexpr float Rad2Deg = 57.29577951308232f;

inline Vec3 Up() { return {0, 1, 0}; }
inline Vec3 Forward() { return {0, 0, 1}; }
inline Vec3 Right() { return {1, 0, 0}; }

// Bit for bit, so that -0 replacing 0 still counts as a change.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// The small ones are inline: rays, casts and turns call them many times a frame.
inline float SqrLength(const Vec3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }
inline float Length(const Vec3& v) { return std::sqrt(SqrLength(v)); }
// Unit vector, or zero when the length is 1e-5 or less.
inline Vec3 Normalized(const Vec3& v) {
    float len = Length(v);
    if (len <= Epsilon) return Vec3(0.0f);
    return v / len;
}
// The vector with its height set to 0.
inline Vec3 Flat(const Vec3& v) { return {v.x, 0.0f, v.z}; }
inline bool IsNone(const Vec3& v) { return SqrLength(v) < SqrEpsilon; }  // squared length below 1e-6
float Distance(const Vec3& a, const Vec3& b);
inline float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(const Vec3& a, const Vec3& b) { return glm::cross(a, b); }
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);  // t clamped to [0, 1]
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);
// Unsigned angle between two vectors in degrees, 0 when either is none.
float Angle(const Vec3& a, const Vec3& b);
// Signed angle from a to b around axis, in degrees.
float SignedAngle(const Vec3& a, const Vec3& b, const Vec3& axis);

Quat Identity();
Quat Euler(float xDeg, float yDeg, float zDeg);
Quat Euler(const Vec3& deg);
// Euler angles in degrees, each in [0, 360), for the Z-X-Y order.
Vec3 ToEuler(const Quat& q);
Quat AngleAxis(float deg, const Vec3& axis);
// Rotation whose +Z is forward and +Y is as close to up as possible; identity for a none forward.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
// Turns `from` towards `to` by at most maxDegrees.
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
float Angle(const Quat& a, const Quat& b);
Quat Slerp(const Quat& a, const Quat& b, float t);
Vec3 Rotate(const Quat& q, const Vec3& v);

float Clamp(float v, float lo, float hi);
float Clamp01(float v);
int Clamp(int v, int lo, int hi);
float LerpF(float a, float b, float t);
float InverseLerp(float a, float b, float v);
float MoveTowards(float current, float target, float maxDelta);
// Float remainder keeping the sign of x.
float Repeat(float x, float m);
float Fmod(float x, float m);
float DeltaAngle(float current, float target);
// |a - b| below a millionth of the larger magnitude, or below 8 smallest positive floats.
bool Approximately(float a, float b);

Mat4 TRS(const Vec3& position, const Quat& rotation, const Vec3& scale);

// a + b, held at the ends of int instead of wrapping: coin balances and counts that
// authored or saved values push past them stop there.
constexpr int AddSaturated(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    if (sum > 2147483647LL) return 2147483647;
    if (sum < -2147483647LL - 1) return -2147483647 - 1;
    return static_cast<int>(sum);
}

}  // namespace Math
}  // namespace Engine
