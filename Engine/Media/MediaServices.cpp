/*
 * Keeps one plain, non-owning pointer per service and hands out a built-in object while that
 * pointer is null. The built-in objects are function-local statics, made on first use and then
 * kept, so haptic calls recorded by one remain there across later installs and removals.
 */
#include "Engine/Media/MediaServices.h"

#include "Engine/Media/RecordingHaptics.h"
#include "Engine/Media/SilentAudioBackend.h"

namespace Engine {

namespace {
IAudioBackend* g_audio = nullptr;
IHaptics* g_haptics = nullptr;

IAudioBackend& StandInAudio() {
    static SilentAudioBackend silent;
    return silent;
}
IHaptics& StandInHaptics() {
    static RecordingHaptics recorder;
    return recorder;
}
}  // namespace

IAudioBackend& MediaServices::Audio() { return g_audio ? *g_audio : StandInAudio(); }
IHaptics& MediaServices::Haptics() { return g_haptics ? *g_haptics : StandInHaptics(); }
void MediaServices::SetAudio(IAudioBackend* backend) { g_audio = backend; }
void MediaServices::SetHaptics(IHaptics* haptics) { g_haptics = haptics; }

}  // namespace Engine
