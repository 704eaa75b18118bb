#pragma once

namespace Engine {

class IAudioBackend;
class IHaptics;

// Where gameplay code finds the audio output and the haptics of the running
// app. The app host installs them at start (tests install a silent backend or a
// recorder). Until something is installed, and after it is removed, a built-in
// silent backend and recorder stand in, so callers never check for null.
// Whoever installs a service keeps it alive until it is removed again.
class MediaServices {
public:
    static IAudioBackend& Audio();
    static IHaptics& Haptics();

    // nullptr goes back to the built-in stand-in.
    static void SetAudio(IAudioBackend* backend);
    static void SetHaptics(IHaptics* haptics);
};

}  // namespace Engine
