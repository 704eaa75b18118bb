/*
 * Drives a turret's rate label and cooldown fill from two inputs, the rate passed to SetRate and
 * the moment of the last shot. NotifyShotFired stamps that moment and derives the cooldown from
 * the rate last shown, so SetRate has to run before it for the refill to match. OnUpdate then
 * turns elapsed time into the fill amount and clears the stamp when the refill is done.
 * RotateToCamera works apart from this and skips its turn while the poses it depends on are
 * unchanged.
 */
#include "Code/Views/Turrets/TurretHudUI.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Engine/Core/Format.h"
#include "Engine/Core/Time.h"

namespace {
// Equal up to float noise: rescaling the fill for a rate that did not really
// change would only shift it by rounding.
bool NearlyEqual(float a, float b) {
    // The margin grows with the values: 0.5 and 0.5000001 differ by less than 0.0000005 and count
    // as equal. The tiny second term keeps two zeros equal, since the comparison is strict.
    const float tolerance =
        std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::min() * 8.0f);
    return std::fabs(a - b) < tolerance;
}
}  // namespace

std::string TurretHudUI::FormatRate(float ratePerSec) { return Engine::Format("{0:0.0}/s", ratePerSec); }

void TurretHudUI::OnCreate() {
    if (_rateTextBackground) _rateTextBackground->SetActive(false);
    if (_worldRateText) {
        _lastRateText = "0.0/s";
        _worldRateText->SetText(_lastRateText);
    }
    if (_cooldownFill) {
        MakeRadial();
        _cooldownFill->SetFillAmount(1.0f);
        if (_cooldownFillBackground) _cooldownFillBackground->SetActive(false);
    }
}

void TurretHudUI::MakeRadial() { _cooldownFill->SetFillMethod(Engine::FillMethod::Radial360); }

void TurretHudUI::SetRate(float ratePerSec, bool showRateText, bool showCooldown) {
    const float r = std::max(ratePerSec, 0.0f);
    _lastShownRate = r;

    if (_rateTextBackground && _rateTextBackground->ActiveSelf() != showRateText)
        _rateTextBackground->SetActive(showRateText);

    // The text follows the rate in every phase, also while its background is hidden.
    if (_worldRateText) {
        // Comparing the number first avoids building a string on each call. The stored rate starts
        // at -1 and r is never negative, so the first call always formats.
        if (r != _formattedRate) {
            _formattedRate = r;
            std::string text = FormatRate(r);
            // Different rates can share a text: 1.52 and 1.54 both read "1.5/s", and the label is
            // then left alone.
            if (text != _lastRateText) {
                _lastRateText = std::move(text);
                _worldRateText->SetText(_lastRateText);
            }
        }
    }

    _cooldownVisible = showCooldown;
    if (!_cooldownFill) return;
    MakeRadial();

    if (showCooldown) {
        if (_cooldownFillBackground && !_cooldownFillBackground->ActiveSelf()) _cooldownFillBackground->SetActive(true);
        if (ShotPending()) {
            // Keep the fill's progress and finish it at the new rate.
            const double now = Engine::Time::TimeSinceStart();
            const float p = std::clamp(static_cast<float>(now - _lastShotTime) / std::max(_cooldownDuration, 0.0001f),
                                       0.0f, 1.0f);
            // A rate of 0 has no duration of its own, so the running one is kept; rates under 0.01
            // are held to 100 seconds.
            const float d = r > 0.0f ? 1.0f / std::max(r, 0.01f) : _cooldownDuration;
            if (!NearlyEqual(d, _cooldownDuration)) {
                _cooldownDuration = d;
                // Moving the shot time back keeps the fill from jumping. At 0.4 s into a 1 s
                // cooldown p is 0.4; if the rate doubles, d is 0.5 and the shot is placed 0.2 s
                // ago, which again gives 0.4.
                _lastShotTime = now - static_cast<double>(p * d);
            }
        } else {
            _cooldownDuration = r > 0.0f ? 1.0f / std::max(r, 0.01f) : 1.0f;
            _cooldownFill->SetFillAmount(1.0f);
        }
    } else {
        if (_cooldownFillBackground && _cooldownFillBackground->ActiveSelf()) _cooldownFillBackground->SetActive(false);
        // The shot time is kept while hidden, so a cooldown shown again later resumes at the right
        // point, or completes if its time has passed.
        _cooldownFill->SetFillAmount(0.0f);
    }
}

void TurretHudUI::NotifyShotFired() {
    _cooldownDuration = std::max(1.0f / std::max(_lastShownRate, 0.01f), 0.0001f);
    _lastShotTime = Engine::Time::TimeSinceStart();
    if (_cooldownFill && _cooldownVisible) _cooldownFill->SetFillAmount(0.0f);
}

void TurretHudUI::OnUpdate() {
    if (!_cooldownVisible || !_cooldownFill) return;
    if (!ShotPending() || _cooldownDuration <= 0.0f) {
        _cooldownFill->SetFillAmount(1.0f);
        return;
    }
    const float t = static_cast<float>(Engine::Time::TimeSinceStart() - _lastShotTime) / _cooldownDuration;
    if (t >= 1.0f) {
        _cooldownFill->SetFillAmount(1.0f);
        // Clearing the stamp lets the next SetRate take the new duration directly instead of
        // rescaling a finished refill.
        _lastShotTime = NoShot;
    } else {
        _cooldownFill->SetFillAmount(std::clamp(t, 0.0f, 1.0f));
    }
}

void TurretHudUI::RotateToCamera() {
    if (!_hudPivot) return;
    if (!_cachedCamera) _cachedCamera = Engine::Camera::Main();
    Engine::Camera* camera = _cachedCamera.Get();
    if (!camera) return;
    Engine::Transform& pivot = *_hudPivot;
    const std::uint64_t cameraPose = camera->GetTransform().WorldVersion();
    const Engine::Transform* parent = pivot.Parent();
    const std::uint64_t parentPose = parent ? parent->WorldVersion() : 0;
    using Engine::Math::SameBits;
    if (camera == _turnedFor && cameraPose == _turnedForCameraPose && pivot.HierarchyVersion() == _turnedHierarchy &&
        parentPose == _turnedParentPose && SameBits(pivot.LocalPosition(), _turnedLocalPosition) &&
        SameBits(pivot.LocalRotation(), _turnedLocalRotation) && SameBits(pivot.LocalScale(), _turnedLocalScale))
        return;
    // The pivot's own pose is not brought up to date: the turn below makes it stale again.
    const Engine::Vec3 at = parent ? parent->ChildPosition(pivot.LocalPosition()) : pivot.LocalPosition();
    const Engine::Vec3 direction = camera->GetTransform().Position() - at;
    // With the camera on the pivot there is no direction to face. Nothing is recorded, so the next
    // frame tries again.
    if (Engine::Math::SqrLength(direction) < Engine::Math::SqrEpsilon) return;
    // The look rotation normalises the direction itself.
    pivot.SetRotation(Engine::Math::LookRotation(direction, Engine::Math::Up()));
    _turnedFor = camera;
    _turnedForCameraPose = cameraPose;
    _turnedHierarchy = pivot.HierarchyVersion();
    _turnedParentPose = parentPose;  // turning the pivot leaves its parent as it was
    _turnedLocalPosition = pivot.LocalPosition();
    // Read back after the turn, which changes the local rotation; keeping the earlier value would
    // make the next check fail and repeat the turn.
    _turnedLocalRotation = pivot.LocalRotation();
    _turnedLocalScale = pivot.LocalScale();
}
