#pragma once
// A level of the real game played into combat through its build screen.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Code/ECS/Components/ZombieComponent.h"
#include "Code/Views/SurvivorsHealth.h"
#include "Code/Views/ZombieBehaviour.h"
#include "Engine/UI/Button.h"
#include "Tests/Game/BuildScreen/BuildGame.h"

namespace GameTests {

class ZombieGame : public BuildGame {
public:
    explicit ZombieGame(int location = 0, int level = 0) : BuildGame(location, level) {}

    Engine::Button* PlayButton() {
        for (Engine::Button* button : test.GetRuntime().FindObjectsOfType<Engine::Button>())
            if (button->Owner().Name() == "PlayButton") return button;
        return nullptr;
    }
    // What the player does to start a wave: the build screen's play control.
    void PressPlay() { Click(CentreOf(*PlayButton())); }

    SurvivorsHealth* Survivors() { return test.GetRuntime().FindObjectOfType<SurvivorsHealth>(); }

    std::vector<int> Zombies() { return EntitiesWith<ZombieComponent>(); }
    ZombieComponent& Zombie(int e) { return World().GetPool<ZombieComponent>().Get(e); }
};

}  // namespace GameTests
