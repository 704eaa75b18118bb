#pragma once
#include "Code/Views/UI/HeaderContentUI.h"
#include "Engine/UI/Text.h"

// The header panel from the build phase on: the level's combat coins.
class BattleContentHeaderUI : public HeaderContentUI {
    ENGINE_COMPONENT(BattleContentHeaderUI)
public:
    void Describe(Engine::Fields& f) override {
        HeaderContentUI::Describe(f);
        f("GemsCout", GemsCout)("ScrewsCount", ScrewsCount);
    }

    Engine::Ref<Engine::Text> GemsCout;  // authored text only
    // SessionData::CombatCoins as a plain integer.
    Engine::Ref<Engine::Text> ScrewsCount;
};
