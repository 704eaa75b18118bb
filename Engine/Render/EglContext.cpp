/*
 * Creates an OpenGL 3.3 core context without a window. Create walks the candidate displays in a
 * fixed order and hands each to TryDisplay, which either fills the object and leaves its context
 * current, or says why not. MakeCurrent and Release consult both EGL's current context and the
 * LastMadeCurrent record, because contexts made through another library can take over the thread
 * without EGL calls from here.
 */
#include "Engine/Render/EglContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace Engine {

namespace {

// Matches whole space-separated names, as a plain strstr would also find a name that is only the
// start of a longer one: "EGL_EXT_foo" must not match "EGL_EXT_foo_bar". A null list, which
// eglQueryString returns on failure, counts as empty.
bool HasExtension(const char* list, const char* name) {
    if (!list) return false;
    const std::size_t length = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += length) {
        bool startOk = p == list || p[-1] == ' ';
        bool endOk = p[length] == ' ' || p[length] == '\0';
        if (startOk && endOk) return true;
    }
    return false;
}

// eglGetError reports on the latest EGL call of this thread and resets the code, so call this
// straight after the failure and only once.
std::string EglErrorText(const char* what) {
    char buffer[96];
    std::snprintf(buffer, sizeof(buffer), "%s failed (EGL error 0x%04X)", what, static_cast<unsigned>(eglGetError()));
    return buffer;
}

}  // namespace

// One object serves all attempts, since a failed TryDisplay leaves its members unset. Each failure
// adds a line to `failures`; they reach the caller only when no display works.
std::unique_ptr<EglContext> EglContext::Create(std::string& error) {
    std::unique_ptr<EglContext> context(new EglContext());
    std::vector<std::string> failures;
    auto attempt = [&](EGLDisplay display, const std::string& kind) {
        std::string why;
        if (display == EGL_NO_DISPLAY)
            why = "no display";
        else if (context->TryDisplay(display, kind, why))
            return true;
        failures.push_back(kind + ": " + why);
        return false;
    };

    // Asking without a display gives the client extensions, which must be known before any
    // platform display is requested. The result may be null, which HasExtension accepts.
    const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay && HasExtension(client, "EGL_MESA_platform_surfaceless")) {
        if (attempt(getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr),
                    "EGL (surfaceless)"))
            return context;
    } else {
        failures.push_back("EGL (surfaceless): not offered");
    }
    auto queryDevices = reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
    if (getPlatformDisplay && queryDevices && HasExtension(client, "EGL_EXT_platform_device")) {
        // At most eight devices are tried; queryDevices writes no more than that and sets count to
        // the number written.
        EGLDeviceEXT devices[8];
        EGLint count = 0;
        if (queryDevices(8, devices, &count)) {
            for (EGLint i = 0; i < count; ++i) {
                if (attempt(getPlatformDisplay(EGL_PLATFORM_DEVICE_EXT, devices[i], nullptr),
                            "EGL (device " + std::to_string(i) + ")"))
                    return context;
            }
        }
        if (count == 0) failures.push_back("EGL (device): no devices");
    }
    if (attempt(eglGetDisplay(EGL_DEFAULT_DISPLAY), "EGL (default display)")) return context;

    // Joins the reasons in the order tried, with "; " between them and none in front. This also
    // drops whatever text the caller's string held before.
    error.clear();
    for (const auto& f : failures) error += (error.empty() ? "" : "; ") + f;
    return nullptr;
}

// The members are assigned only at the end, after every step has worked, so each earlier exit must
// destroy what it created itself.
bool EglContext::TryDisplay(void* displayHandle, const std::string& kind, std::string& error) {
    EGLDisplay display = static_cast<EGLDisplay>(displayHandle);
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) {
        error = EglErrorText("eglInitialize");
        return false;
    }
    // The display stays initialised for the process: eglTerminate would end every
    // other context on it, and unloading the driver leaves its memory unaccounted.
    auto fail = [&](std::string why) {
        error = std::move(why);
        return false;
    };
    // The bound API is per thread and starts as OpenGL ES, so it has to be set before
    // eglCreateContext.
    if (!eglBindAPI(EGL_OPENGL_API)) return fail(EglErrorText("eglBindAPI(OpenGL)"));

    const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
    const bool surfaceless = HasExtension(extensions, "EGL_KHR_surfaceless_context");
    const bool configless = HasExtension(extensions, "EGL_KHR_no_config_context") ||
                            HasExtension(extensions, "EGL_MESA_configless_context");

    const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_ALPHA_SIZE,
                                       8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    // A driver may offer no pbuffer configuration and still create contexts without one. That path
    // works only together with surfaceless, because a pbuffer needs a real config.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &configs) || configs == 0) {
        if (!configless) return fail("no pbuffer configuration with OpenGL");
        config = EGL_NO_CONFIG_KHR;
    }

    const EGLint contextAttributes[] = {
        EGL_CONTEXT_MAJOR_VERSION,           3,       EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) return fail(EglErrorText("eglCreateContext(OpenGL 3.3 core)"));

    EGLSurface surface = EGL_NO_SURFACE;
    if (!surfaceless) {
        const EGLint pbufferAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        surface = config ? eglCreatePbufferSurface(display, config, pbufferAttributes) : EGL_NO_SURFACE;
        if (surface == EGL_NO_SURFACE) {
            eglDestroyContext(display, context);
            return fail(EglErrorText("eglCreatePbufferSurface"));
        }
    }
    if (!eglMakeCurrent(display, surface, surface, context)) {
        // The text is taken before the clean-up, whose EGL calls would replace the error code.
        std::string why = EglErrorText("eglMakeCurrent");
        if (surface != EGL_NO_SURFACE) eglDestroySurface(display, surface);
        eglDestroyContext(display, context);
        return fail(why);
    }
    _display = display;
    _context = context;
    _surface = surface;
    _kind = kind;
    SetLastMadeCurrent(this);
    return true;
}

EglContext::~EglContext() { Release(); }

void EglContext::Release() {
    if (!_display) return;
    EGLDisplay display = static_cast<EGLDisplay>(_display);
    // EGL only marks a context for deletion while it is current, so it is unbound first. A
    // different current context is left alone.
    if (eglGetCurrentContext() == static_cast<EGLContext>(_context))
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    // Clears the record so that no later context is compared with a dangling pointer.
    if (LastMadeCurrent() == this) SetLastMadeCurrent(nullptr);
    if (_surface) eglDestroySurface(display, static_cast<EGLSurface>(_surface));
    eglDestroyContext(display, static_cast<EGLContext>(_context));
    _display = _context = _surface = nullptr;
}

bool EglContext::MakeCurrent() {
    if (!_display) return false;
    EGLDisplay display = static_cast<EGLDisplay>(_display);
    EGLContext context = static_cast<EGLContext>(_context);
    // EGL's answer alone is not enough: both this context and the LastMadeCurrent record must
    // agree before the rebinding can be skipped.
    if (eglGetCurrentContext() == context) {
        if (LastMadeCurrent() == this) return true;
        // Another kind of context took the thread over since; bind ours afresh.
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    EGLSurface surface = static_cast<EGLSurface>(_surface);
    if (eglMakeCurrent(display, surface, surface, context) != EGL_TRUE) return false;
    SetLastMadeCurrent(this);
    return true;
}

void* EglContext::ProcAddress(const char* name) const { return reinterpret_cast<void*>(eglGetProcAddress(name)); }

}  // namespace Engine
