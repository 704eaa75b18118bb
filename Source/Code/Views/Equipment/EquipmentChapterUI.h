#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Code/Enums/PlaceableObjectType.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Object.h"
#include "Engine/Core/Transform.h"
#include "Engine/Di/IInjectable.h"
#include "Engine/Render/Sprite.h"

class UpgradeCardUI;
namespace Engine {
class DiContainer;
}

// One chapter of the equipment screen: the cards of the turrets that unlock at
// one location, made anew from the card template on every build.
class EquipmentChapterUI : public Engine::Behaviour, public Engine::IInjectable {
    ENGINE_COMPONENT(EquipmentChapterUI)
public:
    // What one card shows and calls.
    class CardData {
    public:
        CardData(PlaceableObjectType type, std::string displayName, Engine::AssetRef<Engine::Sprite> iconUnlocked,
                 Engine::AssetRef<Engine::Sprite> iconLocked, bool unlocked, int unlockAtLocationIndex,
                 std::function<void(PlaceableObjectType)> onClick)
            : Type(type),
              DisplayName(std::move(displayName)),
              IconUnlocked(std::move(iconUnlocked)),
              IconLocked(std::move(iconLocked)),
              Unlocked(unlocked),
              UnlockAtLocationIndex(unlockAtLocationIndex),
              OnClick(std::move(onClick)) {}

        const PlaceableObjectType Type;
        const std::string DisplayName;
        const Engine::AssetRef<Engine::Sprite> IconUnlocked;
        const Engine::AssetRef<Engine::Sprite> IconLocked;
        const bool Unlocked;
        const int UnlockAtLocationIndex;
        const std::function<void(PlaceableObjectType)> OnClick;
    };

    void Describe(Engine::Fields& f) override;
    void InjectFields(Engine::Injector& in) override;

    // Destroys the cards shown now and makes one card per record, in order.
    void BuildCards(const std::vector<CardData>* cards, const UpgradeCardUI* cardTemplate);

    Engine::Transform* Content() const { return _content.Get(); }

private:
    Engine::Ref<Engine::Transform> _content;
    Engine::DiContainer* _container = nullptr;
    bool _reportedOwnContent = false;  // said once, not at every opening
};
