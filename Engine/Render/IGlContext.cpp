/*
 * Remembers, separately for each thread, which context was made current last; null at first.
 */
#include "Engine/Render/IGlContext.h"

namespace Engine {

namespace {
thread_local const void* t_lastMadeCurrent = nullptr;
}

const void* IGlContext::LastMadeCurrent() { return t_lastMadeCurrent; }
void IGlContext::SetLastMadeCurrent(const void* owner) { t_lastMadeCurrent = owner; }

}  // namespace Engine
