#pragma once

namespace Engine {

class PreferenceStore;
class IAnalytics;
class IUrlOpener;

// Where gameplay code finds the platform services of the running app. The app
// host (or a test) installs them at start; each may be missing in a bare test.
class PlatformServices {
public:
    static PreferenceStore* Preferences();
    static IAnalytics* Analytics();
    static IUrlOpener* UrlOpener();

    static void SetPreferences(PreferenceStore* store);
    static void SetAnalytics(IAnalytics* analytics);
    static void SetUrlOpener(IUrlOpener* opener);
};

}  // namespace Engine
