/*
 * Checks how VibrationManager turns a preset into a call on the haptics device. Devices with
 * advanced support receive the preset's own number, others the basic type it maps to, and nothing
 * is sent while the profile's vibration switch is off. A recording device stands in the global
 * slot while the service is constructed, and the tests compare the calls it collected.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Code/Data/SavedData.h"
#include "Code/Other/VibrationManager.h"
#include "Engine/Di/DiContainer.h"
#include "Engine/Media/MediaServices.h"
#include "Engine/Media/RecordingHaptics.h"

using Engine::HapticCall;
using Engine::RecordingHaptics;

namespace {

TEST(VibrationManagerTest, PresetsMapToBasicTypes) {
    // Failure maps to Selection even though HapticType has a Failure of its own. The casts of 42
    // and -7 lie outside the named values and must reach the same fallback.
    const struct {
        HapticPreset Preset;
        HapticType Type;
    } table[] = {
        {HapticPreset::Success, HapticType::Success},           {HapticPreset::Warning, HapticType::Warning},
        {HapticPreset::Failure, HapticType::Selection},         {HapticPreset::LightImpact, HapticType::LightImpact},
        {HapticPreset::MediumImpact, HapticType::MediumImpact}, {HapticPreset::HeavyImpact, HapticType::HeavyImpact},
        {HapticPreset::Selection, HapticType::Selection},       {HapticPreset::RigidImpact, HapticType::Selection},
        {HapticPreset::SoftImpact, HapticType::Selection},      {HapticPreset::None, HapticType::Selection},
        {static_cast<HapticPreset>(42), HapticType::Selection}, {static_cast<HapticPreset>(-7), HapticType::Selection},
    };
    for (auto& row : table)
        EXPECT_EQ(VibrationManager::MapPresetToHapticType(row.Preset), row.Type) << ToString(row.Preset);
}

TEST(VibrationManagerTest, EnumerationValuesAreTheHapticsFacilitysNumbers) {
    // None is where the two enumerations part: -1 for presets, 9 for types. From 0 to 8 they share
    // numbers and names.
    EXPECT_EQ(static_cast<int>(HapticPreset::None), -1);
    EXPECT_EQ(static_cast<int>(HapticType::None), 9);
    // The position in this array is the numeric value, so the order matters.
    const char* names[] = {"Selection",    "Success",     "Warning",     "Failure",   "LightImpact",
                           "MediumImpact", "HeavyImpact", "RigidImpact", "SoftImpact"};
    for (int v = 0; v < 9; ++v) {
        EXPECT_EQ(ToString(static_cast<HapticPreset>(v)), names[v]);
        EXPECT_EQ(ToString(static_cast<HapticType>(v)), names[v]);
    }
}

// The service is declared last and so destroyed first, before the container, device and profile it
// was made with.
struct Injected {
    SavedData Profile;
    RecordingHaptics Haptics;
    Engine::DiContainer Container;
    std::unique_ptr<VibrationManager> Vibration;

    Injected(bool advanced, bool vibrationOn) : Haptics(advanced) {
        Profile.IsVibration = vibrationOn;
        Container.BindInstance(&Profile);
        Container.Build();
        // The global slot is filled just for the construction and emptied right after. Calls made
        // later still reach the recorder, so the service must take its device while it is being
        // created.
        Engine::MediaServices::SetHaptics(&Haptics);
        Vibration = Container.Create<VibrationManager>();
        Engine::MediaServices::SetHaptics(nullptr);
    }
};

TEST(VibrationManagerTest, VibratePlaysThePresetOrItsBasicTypeOnlyWhenVibrationIsOn) {
    using Kind = HapticCall::Kind;
    // The number in an expected call is the enumeration value. RigidImpact arrives as preset 7 on
    // an advanced device; on a basic one LightImpact arrives as type 4, and Failure as type 0,
    // which is Selection.
    const struct {
        const char* Label;
        bool Advanced;
        bool VibrationOn;
        HapticPreset Preset;
        std::vector<HapticCall> Expected;
    } cases[] = {
        {"advanced device", true, true, HapticPreset::Success, {{Kind::Preset, 1}}},
        {"advanced device, preset without a basic twin", true, true, HapticPreset::RigidImpact, {{Kind::Preset, 7}}},
        {"basic device", false, true, HapticPreset::LightImpact, {{Kind::Type, 4}}},
        {"basic device given Failure", false, true, HapticPreset::Failure, {{Kind::Type, 0}}},
        {"vibration off, advanced device", true, false, HapticPreset::Success, {}},
        {"vibration off, basic device", false, false, HapticPreset::LightImpact, {}},
    };
    for (auto& c : cases) {
        Injected setup(c.Advanced, c.VibrationOn);
        setup.Vibration->Vibrate(c.Preset);
        EXPECT_EQ(setup.Haptics.Calls, c.Expected) << c.Label;
    }
}

TEST(VibrationManagerTest, SwitchIsReadAtEachCallButTheDeviceOnlyAtConstruction) {
    Injected setup(false, true);
    setup.Haptics.SetSupportsAdvanced(true);  // too late: the service has decided
    setup.Vibration->Vibrate(HapticPreset::Success);
    setup.Profile.IsVibration = false;
    setup.Vibration->Vibrate(HapticPreset::Success);
    setup.Profile.IsVibration = true;
    setup.Vibration->Vibrate(HapticPreset::Warning);
    EXPECT_FALSE(setup.Vibration->UsesNewHaptics());
    // Three calls leave two records, Success (1) and Warning (2), because the middle one fell
    // while the switch was off. Both are basic types despite the later change to the device.
    EXPECT_EQ(setup.Haptics.Calls, (std::vector<HapticCall>{{HapticCall::Kind::Type, 1}, {HapticCall::Kind::Type, 2}}));
}

}  // namespace
