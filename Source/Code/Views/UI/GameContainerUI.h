#pragma once
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Object.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/Text.h"

// The battle display: labels, the wave slider and the trash drop zone that other
// code writes and reads. It holds no logic.
class GameContainerUI : public Engine::Behaviour {
    ENGINE_COMPONENT(GameContainerUI)
public:
    void Describe(Engine::Fields& f) override {
        f("SurvivorsHealth", SurvivorsHealth)("ZombiesCount", ZombiesCount)("WavesProgressSlider",
                                                                              WavesProgressSlider)(
            "WavesProgressText", WavesProgressText)("TrashDropZone", TrashDropZone)("TrashPriceContainer",
                                                                                   TrashPriceContainer)(
            "TrashPriceText", TrashPriceText);
    }

    Engine::Ref<Engine::Text> SurvivorsHealth;
    Engine::Ref<Engine::Text> ZombiesCount;
    Engine::Ref<Engine::Slider> WavesProgressSlider;
    Engine::Ref<Engine::Text> WavesProgressText;
    // Releasing a held board item over this rectangle sells it.
    Engine::Ref<Engine::RectTransform> TrashDropZone;
    // Shown while a held item is over the zone.
    Engine::Ref<Engine::SceneObject> TrashPriceContainer;
    Engine::Ref<Engine::Text> TrashPriceText;
};
