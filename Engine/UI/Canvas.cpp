/*
 * Resolves a canvas to its outermost ancestor and converts screen points into canvas or world
 * space by that root's mode, camera and plane distance. On a world-space panel ScreenToWorldPoint
 * goes through ScreenToCanvasPoint, and both cast their ray from EventCamera. Enabling and
 * disabling keep CanvasRegistry current, while mode and order changes are reported as structure
 * changes, so results cached against the structure version are redone.
 */
#include "Engine/UI/Canvas.h"

#include <cmath>

#include "Engine/Cameras/Camera.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Screen.h"
#include "Engine/UI/CanvasRegistry.h"
#include "Engine/UI/CanvasScaler.h"

namespace Engine {

template <>
const EnumNames* EnumNamesOf<CanvasRenderMode>() {
    static const EnumNames names{{{"ScreenSpaceOverlay", 0}, {"ScreenSpaceCamera", 1}, {"WorldSpace", 2}}};
    return &names;
}

namespace {
// Where a ray meets the plane through `point` with normal `normal`; none when it
// runs parallel to it or the plane is behind the ray's origin.
std::optional<Vec3> RayPlane(const Ray& ray, const Vec3& point, const Vec3& normal) {
    // The normal's sign cancels out in the division, so the plane is hit from either side. With
    // origin (0, 0, 0), direction (0, 0, 1) and point (0, 0, 100), facing is 1 and distance 100.
    float facing = glm::dot(ray.Direction, normal);
    if (std::fabs(facing) < 1e-6f) return std::nullopt;
    float distance = glm::dot(point - ray.Origin, normal) / facing;
    if (distance < 0.0f) return std::nullopt;
    return ray.GetPoint(distance);
}
}  // namespace

void Canvas::Reordered() { SceneObject::StructureChanged(); }

// Also here: an object freed without its destroy steps must not leave the canvas registered.
Canvas::~Canvas() { CanvasRegistry::Remove(*this); }
void Canvas::OnEnable() { CanvasRegistry::Add(*this); }
void Canvas::OnDisable() { CanvasRegistry::Remove(*this); }

// The cast to const selects the other overload; without it this would call itself endlessly.
Canvas* Canvas::RootCanvas() { return const_cast<Canvas*>(static_cast<const Canvas*>(this)->RootCanvas()); }

const Canvas* Canvas::RootCanvas() const {
    // The climb goes on past the first match, so the topmost canvas wins, enabled or not; with
    // none above, the result is this canvas, never null.
    const Canvas* root = this;
    for (SceneObject* o = Owner().Parent(); o; o = o->Parent())
        if (auto* c = o->GetComponent<Canvas>()) root = c;
    return root;
}

Camera* Canvas::EventCamera() const {
    const Canvas* root = RootCanvas();
    if (root->_renderMode == CanvasRenderMode::ScreenSpaceOverlay) return nullptr;
    if (Camera* own = root->_worldCamera.Get()) return own;
    if (root->_renderMode == CanvasRenderMode::WorldSpace) return Camera::Main();
    return nullptr;  // a camera canvas without a camera acts as an overlay
}

float Canvas::ScaleFactor() const {
    const Canvas* root = RootCanvas();
    if (root->_renderMode == CanvasRenderMode::WorldSpace) return 1.0f;
    // Only the root's object is searched, so a scaler beside a nested canvas has no effect.
    for (auto& c : root->Owner().Components())
        if (auto* scaler = dynamic_cast<const CanvasScaler*>(c.get()); scaler && scaler->Enabled())
            return scaler->ScaleFactor();
    return 1.0f;
}

Rect Canvas::ScreenArea() const {
    const float s = ScaleFactor();
    // A 1440 x 1280 screen at factor 2 gives an area of 720 x 640 units.
    return {0.0f, 0.0f, static_cast<float>(Screen::Width()) / s, static_cast<float>(Screen::Height()) / s};
}

std::optional<Vec2> Canvas::ScreenToCanvasPoint(Vec2 screen) const {
    const Canvas* root = RootCanvas();
    if (root->_renderMode != CanvasRenderMode::WorldSpace) return screen / ScaleFactor();
    Camera* camera = EventCamera();
    if (!camera) return std::nullopt;
    const Transform& t = root->Owner().GetTransform();
    auto hit = RayPlane(camera->ScreenPointToRay(screen), t.Position(), t.Forward());
    if (!hit) return std::nullopt;
    // The plane runs through the transform's position, so local z is about 0 and can be dropped.
    Vec3 local = t.InverseTransformPoint(*hit);
    return Vec2(local.x, local.y);
}

std::optional<Vec3> Canvas::ScreenToWorldPoint(Vec2 screen) const {
    const Canvas* root = RootCanvas();
    Camera* camera = EventCamera();
    switch (root->_renderMode) {
        case CanvasRenderMode::WorldSpace: {
            auto p = ScreenToCanvasPoint(screen);
            if (!p) return std::nullopt;
            return root->Owner().GetTransform().TransformPoint(Vec3(p->x, p->y, 0.0f));
        }
        case CanvasRenderMode::ScreenSpaceCamera:
            if (camera) {
                const Transform& ct = camera->Owner().GetTransform();
                Vec3 forward = camera->Forward();
                // Depth is measured along the camera's forward axis, not along the ray: at plane
                // distance 100, a ray 60 degrees off axis has facing 0.5 and travels 200.
                return RayPlane(camera->ScreenPointToRay(screen), ct.Position() + forward * root->_planeDistance,
                                forward);
            }
            [[fallthrough]];
        case CanvasRenderMode::ScreenSpaceOverlay:
            break;
    }
    return Vec3(screen.x, screen.y, 0.0f);
}

}  // namespace Engine
