#pragma once

namespace Engine {
class ComponentRegistry;
}

// Makes the turret behaviours (shooters, bullets, displays) authorable in content.
void RegisterTurretViews(Engine::ComponentRegistry& registry);
