#pragma once
#include "Engine/Ecs/IEcsSystem.h"

namespace Engine::Ecs {

class Systems;

// Runs every time the group runs, in the order systems were added.
class IEcsRunSystem : public virtual IEcsSystem {
public:
    virtual void Run(Systems& systems) = 0;
};

}  // namespace Engine::Ecs
