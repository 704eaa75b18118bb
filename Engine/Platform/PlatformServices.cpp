/*
 * Holds one process-wide pointer per service, null until its setter is given one. Setters just
 * store the pointer and delete nothing, so whoever installs a service must keep it alive while it
 * can be fetched.
 */
#include "Engine/Platform/PlatformServices.h"

namespace Engine {

namespace {
PreferenceStore* g_preferences = nullptr;
IAnalytics* g_analytics = nullptr;
IUrlOpener* g_urlOpener = nullptr;
}  // namespace

PreferenceStore* PlatformServices::Preferences() { return g_preferences; }
IAnalytics* PlatformServices::Analytics() { return g_analytics; }
IUrlOpener* PlatformServices::UrlOpener() { return g_urlOpener; }
void PlatformServices::SetPreferences(PreferenceStore* store) { g_preferences = store; }
void PlatformServices::SetAnalytics(IAnalytics* analytics) { g_analytics = analytics; }
void PlatformServices::SetUrlOpener(IUrlOpener* opener) { g_urlOpener = opener; }

}  // namespace Engine
