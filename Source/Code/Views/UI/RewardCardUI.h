#pragma once
#include "Code/Other/RewardService.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Fields.h"
#include "Engine/Core/Object.h"
#include "Engine/Di/IInjectable.h"
#include "Engine/Render/Sprite.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UiImage.h"

class TurretUpgradesConfig;
namespace Engine {
class TemplateLibrary;
}

// One reward card of a results window: an icon and a count.
class RewardCardUI : public Engine::Behaviour, public Engine::IInjectable {
    ENGINE_COMPONENT(RewardCardUI)
public:
    void Describe(Engine::Fields& f) override { f("_icon", _icon)("_count", _count); }
    void InjectFields(Engine::Injector& in) override;

    // Coins: the coin icon and the amount. A turret unlock: the turret's
    // unlocked icon when its configuration has one, and no count. No item: the
    // card hides itself.
    void SetReward(const RewardService::RewardItem* item, const Engine::AssetRef<Engine::Sprite>& coinsIcon,
                   const TurretUpgradesConfig* turretsConfig);

    Engine::UiImage* Icon() const { return _icon.Get(); }
    Engine::Text* Count() const { return _count.Get(); }

private:
    Engine::Ref<Engine::UiImage> _icon;
    Engine::Ref<Engine::Text> _count;
    Engine::TemplateLibrary* _templates = nullptr;  // turns configured icon names into sprites
};
