#pragma once

namespace Engine {

// The device's haptics. Presets and types are plain integers here; the game
// gives them names. Nothing here may fail: a device without haptics ignores
// the calls.
class IHaptics {
public:
    virtual ~IHaptics() = default;
    // Whether the device can play presets as advanced (authored) patterns.
    virtual bool SupportsAdvanced() const = 0;
    // An authored pattern, on a device that supports them.
    virtual void PlayPreset(int preset) = 0;
    // One of the device's basic feedback types.
    virtual void PlayType(int type) = 0;
};

}  // namespace Engine
