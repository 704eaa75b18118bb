#pragma once
#include "Engine/Ecs/IEcsSystem.h"

namespace Engine::Ecs {

class Systems;

// Runs once when the group is destroyed, from the last added system to the first.
class IEcsDestroySystem : public virtual IEcsSystem {
public:
    virtual void Destroy(Systems& systems) = 0;
};

}  // namespace Engine::Ecs
