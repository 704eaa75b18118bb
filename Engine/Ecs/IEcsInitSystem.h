#pragma once
#include "Engine/Ecs/IEcsSystem.h"

namespace Engine::Ecs {

class Systems;

// Runs once when the group is initialised, in the order systems were added.
class IEcsInitSystem : public virtual IEcsSystem {
public:
    virtual void Init(Systems& systems) = 0;
};

}  // namespace Engine::Ecs
