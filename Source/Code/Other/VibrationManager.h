#pragma once
#include "Code/Enums/HapticPreset.h"
#include "Code/Enums/HapticType.h"

class SavedData;

namespace Engine {
class IHaptics;
class Injector;
}  // namespace Engine

// Plays a haptic when the player has vibration on. A device with advanced
// haptics plays the preset as its authored pattern; any other device plays
// the basic type the preset maps to. Which of the two is decided once, when
// the service is made, and kept for the run.
class VibrationManager {
public:
    // Uses the app's haptics facility.
    VibrationManager();
    explicit VibrationManager(Engine::IHaptics& haptics);

    void InjectFields(Engine::Injector& in);

    // Nothing when SavedData.IsVibration is off.
    void Vibrate(HapticPreset preset);
    static HapticType MapPresetToHapticType(HapticPreset preset);

    bool UsesNewHaptics() const { return _useNewHaptics; }

private:
    SavedData* _savedData = nullptr;
    Engine::IHaptics* _haptics = nullptr;
    bool _useNewHaptics = false;
};
