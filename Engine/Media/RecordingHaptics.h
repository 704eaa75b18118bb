#pragma once
#include <vector>

#include "Engine/Media/IHaptics.h"

namespace Engine {

// One call the recorder received.
struct HapticCall {
    enum class Kind { Preset, Type };

    Kind Type = Kind::Preset;
    int Value = 0;

    bool operator==(const HapticCall&) const = default;
};

// The desktop's haptics: a desk has no motor, so calls are kept in order (for
// tests and diagnostics) and never fail. Whether the pretend device supports
// advanced patterns is a setting, off unless asked for.
class RecordingHaptics : public IHaptics {
public:
    explicit RecordingHaptics(bool supportsAdvanced = false) : _supportsAdvanced(supportsAdvanced) {}

    bool SupportsAdvanced() const override { return _supportsAdvanced; }
    void SetSupportsAdvanced(bool supported) { _supportsAdvanced = supported; }
    void PlayPreset(int preset) override;
    void PlayType(int type) override;

    std::vector<HapticCall> Calls;

private:
    bool _supportsAdvanced = false;
};

}  // namespace Engine
