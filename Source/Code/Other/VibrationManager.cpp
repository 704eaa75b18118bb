/*
 * Plays a preset through the haptics facility if the saved switch allows it. The constructor asks
 * once whether advanced haptics are supported, and Vibrate uses that answer to send either the
 * preset's own number or that of the mapped basic type.
 */
#include "Code/Other/VibrationManager.h"

#include "Code/Data/SavedData.h"
#include "Engine/Di/Injector.h"
#include "Engine/Media/IHaptics.h"
#include "Engine/Media/MediaServices.h"

// Delegates to the other constructor, so the support check is made in one place.
VibrationManager::VibrationManager() : VibrationManager(Engine::MediaServices::Haptics()) {}

VibrationManager::VibrationManager(Engine::IHaptics& haptics)
    : _haptics(&haptics), _useNewHaptics(haptics.SupportsAdvanced()) {}

void VibrationManager::InjectFields(Engine::Injector& in) { in(_savedData); }

void VibrationManager::Vibrate(HapticPreset preset) {
    // Until InjectFields has supplied the profile, nothing plays.
    if (!_savedData || !_savedData->IsVibration) return;
    // No plain-vibration fallback and no controller rumble: a basic type or nothing.
    if (_useNewHaptics)
        _haptics->PlayPreset(static_cast<int>(preset));
    else
        _haptics->PlayType(static_cast<int>(MapPresetToHapticType(preset)));
}

HapticType VibrationManager::MapPresetToHapticType(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::Success:
            return HapticType::Success;
        case HapticPreset::Warning:
            return HapticType::Warning;
        case HapticPreset::Failure:
            return HapticType::Selection;
        case HapticPreset::LightImpact:
            return HapticType::LightImpact;
        case HapticPreset::MediumImpact:
            return HapticType::MediumImpact;
        case HapticPreset::HeavyImpact:
            return HapticType::HeavyImpact;
        // Selection itself lands here, as do presets without a case of their own, such as
        // RigidImpact and SoftImpact.
        default:
            return HapticType::Selection;
    }
}
