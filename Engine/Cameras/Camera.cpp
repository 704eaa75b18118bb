#include "Engine/Cameras/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Screen.h"

namespace Engine {

Vec3 Camera::Forward() const { return GetTransform().Forward(); }

Mat4 Camera::ViewMatrix() const {
    // The camera's pose without scale, inverted.
    const Transform& t = GetTransform();
    Mat4 pose = Math::TRS(t.Position(), t.Rotation(), Vec3(1.0f));
    return glm::inverse(pose);
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    // View space looks along +Z (left-handed); clip depth in [-1, 1].
    return glm::perspectiveLH_NO(_fieldOfView * Math::Deg2Rad, aspect, _near, _far);
}

float Camera::TanHalf() const {
    if (_fieldOfView != _tanHalfFor) {
        _tanHalf = std::tan(_fieldOfView * 0.5f * Math::Deg2Rad);
        _tanHalfFor = _fieldOfView;
    }
    return _tanHalf;
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
    float w = static_cast<float>(Screen::Width());
    float h = static_cast<float>(Screen::Height());
    float ndcX = 2.0f * screen.x / w - 1.0f;
    float ndcY = 2.0f * screen.y / h - 1.0f;
    float tanHalf = TanHalf();
    Vec3 local(ndcX * tanHalf * (w / h), ndcY * tanHalf, 1.0f);
    const Transform& t = GetTransform();
    // A rotation is linear: the point on the near plane is the turned direction, scaled.
    const Vec3 turned = t.Rotation() * local;
    return Ray(t.Position() + turned * _near, turned);  // the ray makes its direction unit
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    float w = static_cast<float>(Screen::Width());
    float h = static_cast<float>(Screen::Height());
    Vec3 local = glm::inverse(GetTransform().Rotation()) * (world - GetTransform().Position());
    float tanHalf = TanHalf();
    if (std::fabs(local.z) < 1e-6f) return {0.0f, 0.0f, local.z};
    float ndcX = local.x / (local.z * tanHalf * (w / h));
    float ndcY = local.y / (local.z * tanHalf);
    return {(ndcX + 1.0f) * 0.5f * w, (ndcY + 1.0f) * 0.5f * h, local.z};
}

Camera* Camera::Main() {
    auto* rt = Runtime::Current();
    return rt ? Main(*rt) : nullptr;
}

namespace {
// The last answer of Main, valid while the hierarchy's structure version (which
// enabled flags and the main flag are part of) stays where it was.
struct MainCache {
    const Runtime* For = nullptr;
    std::uint64_t Version = 0;
    Camera* Main = nullptr;
} g_mainCache;
}  // namespace

void Camera::SetIsMain(bool isMain) {
    if (_isMain == isMain) return;
    _isMain = isMain;
    MainMayHaveChanged();
}

void Camera::MainMayHaveChanged() { SceneObject::StructureChanged(); }

Camera* Camera::Main(const Runtime& runtime) {
    const std::uint64_t version = SceneObject::StructureVersion();
    if (g_mainCache.For == &runtime && g_mainCache.Version == version) return g_mainCache.Main;
    Camera* first = nullptr;
    Camera* main = nullptr;
    for (auto* c : runtime.FindObjectsOfType<Camera>()) {
        if (!c->Enabled()) continue;
        if (c->_isMain) {
            main = c;
            break;
        }
        if (!first) first = c;
    }
    g_mainCache = {&runtime, version, main ? main : first};
    return g_mainCache.Main;
}

}  // namespace Engine
