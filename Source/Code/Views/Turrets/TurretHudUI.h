#pragma once
#include <cstdint>
#include <string>

#include "Engine/Cameras/Camera.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Object.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UiImage.h"

// A turret's display on a world-space canvas above it: its fire rate as text
// in the build phase, a radial fill that empties at each shot and refills over
// the cooldown in combat. The pivot is turned to face the camera after each
// frame's updates. Every reference is optional; a fill needs its background.
class TurretHudUI : public Engine::Behaviour {
    ENGINE_COMPONENT(TurretHudUI)
public:
    void Describe(Engine::Fields& f) override {
        f("_hudPivot", _hudPivot)("_rateTextBackground", _rateTextBackground)("_worldRateText", _worldRateText)(
            "_cooldownFillBackground", _cooldownFillBackground)("_cooldownFill", _cooldownFill);
    }

    // Once per frame, from the turret's shooter.
    void SetRate(float ratePerSec, bool showRateText, bool showCooldown);
    // A shot left a bullet: the fill empties and refills at the shown rate.
    void NotifyShotFired();
    // Points the pivot's forward axis at the main camera.
    void RotateToCamera();

    // The text a rate is shown with: one decimal, a point, "/s".
    static std::string FormatRate(float ratePerSec);

    float LastShownRate() const { return _lastShownRate; }
    float CooldownDuration() const { return _cooldownDuration; }
    double LastShotTime() const { return _lastShotTime; }
    bool CooldownVisible() const { return _cooldownVisible; }

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnLateUpdate() override { RotateToCamera(); }

private:
    // Any shot time not above this means no shot is pending.
    static constexpr double NoShotBelow = -100.0;
    static constexpr double NoShot = -999.0;

    void MakeRadial();
    bool ShotPending() const { return _lastShotTime > NoShotBelow; }

    Engine::Ref<Engine::Transform> _hudPivot;
    Engine::Ref<Engine::SceneObject> _rateTextBackground;
    Engine::Ref<Engine::Text> _worldRateText;
    Engine::Ref<Engine::SceneObject> _cooldownFillBackground;
    Engine::Ref<Engine::UiImage> _cooldownFill;

    float _lastShownRate = 0.0f;
    std::string _lastRateText;
    bool _cooldownVisible = false;
    double _lastShotTime = NoShot;  // game time
    float _cooldownDuration = 1.0f;
    Engine::Ref<Engine::Camera> _cachedCamera;
    // The poses the display was last turned for: while neither the camera nor the
    // pivot moved since, the turn would come out the same. The pivot's world pose
    // follows from which parent it has, that parent's pose and its own local
    // values, which the turn itself sets: those are kept, so that nothing needs the
    // pivot's world pose again after the turn.
    const Engine::Camera* _turnedFor = nullptr;
    std::uint64_t _turnedForCameraPose = 0;
    std::uint64_t _turnedHierarchy = 0;
    std::uint64_t _turnedParentPose = 0;
    Engine::Vec3 _turnedLocalPosition{0.0f}, _turnedLocalScale{0.0f};
    Engine::Quat _turnedLocalRotation{0.0f, 0.0f, 0.0f, 0.0f};
    // The rate whose text was formatted last: the text only changes with it.
    float _formattedRate = -1.0f;
};
