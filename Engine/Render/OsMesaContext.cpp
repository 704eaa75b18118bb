/*
 * Loads libOSMesa at run time and uses it to make an off-screen OpenGL 3.3 core context. The first
 * call to Library() opens the shared object and looks up five functions; Create, MakeCurrent,
 * ProcAddress and the destructor then go through those pointers. Create refuses to continue when
 * the library recorded an error, so an existing OsMesaContext implies that all five pointers are
 * set. Which context is current is tracked twice, by OSMesa itself and by the LastMadeCurrent
 * record, and both have to be kept in step.
 */
#include "Engine/Render/OsMesaContext.h"

#include <GL/osmesa.h>
#include <dlfcn.h>

namespace Engine {

namespace {

// The library stays loaded for the process: unloading Mesa while its threads
// may still run is not safe.
struct OsMesaLibrary {
    using CreateFn = OSMesaContext (*)(const int*, OSMesaContext);
    using DestroyFn = void (*)(OSMesaContext);
    using MakeCurrentFn = GLboolean (*)(OSMesaContext, void*, GLenum, GLsizei, GLsizei);
    using GetCurrentFn = OSMesaContext (*)();
    using ProcFn = OSMESAproc (*)(const char*);

    CreateFn Create = nullptr;
    DestroyFn Destroy = nullptr;
    MakeCurrentFn MakeCurrent = nullptr;
    GetCurrentFn GetCurrent = nullptr;
    ProcFn GetProc = nullptr;
    std::string Error;

    OsMesaLibrary() {
        void* handle = nullptr;
        for (const char* name : {"libOSMesa.so.8", "libOSMesa.so.6", "libOSMesa.so"}) {
            handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
            if (handle) break;
        }
        if (!handle) {
            Error = "libOSMesa is not installed";
            return;
        }
        Create = reinterpret_cast<CreateFn>(dlsym(handle, "OSMesaCreateContextAttribs"));
        Destroy = reinterpret_cast<DestroyFn>(dlsym(handle, "OSMesaDestroyContext"));
        MakeCurrent = reinterpret_cast<MakeCurrentFn>(dlsym(handle, "OSMesaMakeCurrent"));
        GetCurrent = reinterpret_cast<GetCurrentFn>(dlsym(handle, "OSMesaGetCurrentContext"));
        GetProc = reinterpret_cast<ProcFn>(dlsym(handle, "OSMesaGetProcAddress"));
        if (!Create || !Destroy || !MakeCurrent || !GetCurrent || !GetProc)
            Error = "libOSMesa lacks OSMesaCreateContextAttribs";
    }
};

// The local static is built on the first call, and C++ guarantees that happens once even with
// several threads. A failed load is remembered too: later calls see the same Error and do not try
// dlopen again.
OsMesaLibrary& Library() {
    static OsMesaLibrary library;
    return library;
}

}  // namespace

std::unique_ptr<OsMesaContext> OsMesaContext::Create(std::string& error) {
    OsMesaLibrary& lib = Library();
    if (!lib.Error.empty()) {
        error = "OSMesa: " + lib.Error;
        return nullptr;
    }
    // Pairs of key and value, ended by the single 0. No depth bits are asked for, because the
    // renderer draws into a framebuffer object and not into this context's own buffer.
    const int attributes[] = {OSMESA_FORMAT,
                              OSMESA_RGBA,
                              OSMESA_DEPTH_BITS,
                              0,
                              OSMESA_PROFILE,
                              OSMESA_CORE_PROFILE,
                              OSMESA_CONTEXT_MAJOR_VERSION,
                              3,
                              OSMESA_CONTEXT_MINOR_VERSION,
                              3,
                              0};
    OSMesaContext raw = lib.Create(attributes, nullptr);
    if (!raw) {
        error = "OSMesa: no OpenGL 3.3 core context";
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it. Once _context is set the
    // destructor owns raw, which is how the failure return below still destroys it.
    std::unique_ptr<OsMesaContext> context(new OsMesaContext());
    context->_context = raw;
    if (!context->MakeCurrent()) {
        error = "OSMesa: OSMesaMakeCurrent failed";
        return nullptr;
    }
    return context;
}

OsMesaContext::~OsMesaContext() {
    if (!_context) return;
    OsMesaLibrary& lib = Library();
    OSMesaContext raw = static_cast<OSMesaContext>(_context);
    // Release the context before destroying it, and clear the shared record so that a later object
    // at this same address is not taken for the current one.
    if (lib.GetCurrent() == raw) lib.MakeCurrent(nullptr, nullptr, GL_UNSIGNED_BYTE, 0, 0);
    if (LastMadeCurrent() == this) SetLastMadeCurrent(nullptr);
    lib.Destroy(raw);
}

bool OsMesaContext::MakeCurrent() {
    OsMesaLibrary& lib = Library();
    OSMesaContext raw = static_cast<OSMesaContext>(_context);
    // Skip the call only when both records agree; if another object was made current since, OSMesa
    // may still report raw and the bind has to be repeated.
    if (lib.GetCurrent() == raw && LastMadeCurrent() == this) return true;
    if (lib.MakeCurrent(raw, _pixel, GL_UNSIGNED_BYTE, 1, 1) != GL_TRUE) return false;
    SetLastMadeCurrent(this);
    return true;
}

void* OsMesaContext::ProcAddress(const char* name) const { return reinterpret_cast<void*>(Library().GetProc(name)); }

}  // namespace Engine
