#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "Engine/Render/IGlContext.h"

namespace Engine {

// Mesa's off-screen library, loaded at run time (libOSMesa.so.8) so that it is
// only needed when EGL gives no context. It must draw into a buffer of ours to be
// current; a 1 x 1 one is enough since the renderer draws into a framebuffer object.
class OsMesaContext : public IGlContext {
public:
    static std::unique_ptr<OsMesaContext> Create(std::string& error);
    ~OsMesaContext() override;

    bool MakeCurrent() override;
    void* ProcAddress(const char* name) const override;
    std::string Kind() const override { return "OSMesa"; }

private:
    OsMesaContext() = default;

    void* _context = nullptr;
    std::uint8_t _pixel[4] = {0, 0, 0, 0};
};

}  // namespace Engine
