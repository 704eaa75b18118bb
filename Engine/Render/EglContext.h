#pragma once
#include <memory>
#include <string>

#include "Engine/Render/IGlContext.h"

namespace Engine {

// A display-less EGL context: Mesa's surfaceless platform first, then each EGL
// device, then the default display; made current without a surface where the
// driver allows it, else with a 1 x 1 pbuffer.
class EglContext : public IGlContext {
public:
    // Null with `error` listing every attempt when none gives a 3.3 core context.
    static std::unique_ptr<EglContext> Create(std::string& error);
    ~EglContext() override;

    bool MakeCurrent() override;
    void* ProcAddress(const char* name) const override;
    std::string Kind() const override { return _kind; }

private:
    EglContext() = default;
    bool TryDisplay(void* display, const std::string& kind, std::string& error);
    void Release();

    void* _display = nullptr;
    void* _context = nullptr;
    void* _surface = nullptr;
    std::string _kind;
};

}  // namespace Engine
