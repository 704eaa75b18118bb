#pragma once

namespace Engine::Ecs {

// Common base of every system, so a group can own systems of any kind. The
// step interfaces derive from it virtually: one class may implement several
// steps and still be a single IEcsSystem.
class IEcsSystem {
public:
    virtual ~IEcsSystem() = default;
};

}  // namespace Engine::Ecs
