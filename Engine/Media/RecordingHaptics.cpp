/*
 * Both calls append an entry to the public Calls list, which nothing here trims.
 */
#include "Engine/Media/RecordingHaptics.h"

namespace Engine {

void RecordingHaptics::PlayPreset(int preset) { Calls.push_back({HapticCall::Kind::Preset, preset}); }

void RecordingHaptics::PlayType(int type) { Calls.push_back({HapticCall::Kind::Type, type}); }

}  // namespace Engine
