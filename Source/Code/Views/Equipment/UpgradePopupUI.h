#pragma once
#include <string>

#include "Code/Enums/PlaceableObjectType.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/Object.h"
#include "Engine/Di/IInjectable.h"
#include "Engine/Render/Sprite.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UiImage.h"

class GameEvents;
class SavedData;
class SavingExtension;
class SoundControl;
class TurretUpgradesConfig;

// The equipment screen's purchase popup: one turret's current damage, the gain
// and price of its next level, and the buy button that pays permanent coins.
class UpgradePopupUI : public Engine::Behaviour, public Engine::IInjectable {
    ENGINE_COMPONENT(UpgradePopupUI)
public:
    void Describe(Engine::Fields& f) override;
    void InjectFields(Engine::Injector& in) override;

    void Open(PlaceableObjectType type, const std::string& displayName, Engine::AssetRef<Engine::Sprite> displayIcon);
    void Buy();
    void Close();
    // The saved level of `type`, negative values and a missing state read as 0.
    int GetTurretLevel(PlaceableObjectType type) const;
    void SetTurretLevel(PlaceableObjectType type, int newLevel);

    // Raised after each purchase, before the profile is saved.
    Engine::Event<> OnPurchased;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Engine::Ref<Engine::UiImage> _icon;
    Engine::Ref<Engine::Text> _title;
    Engine::Ref<Engine::Text> _currentDamageAddText;
    Engine::Ref<Engine::Text> _nextDamageAddText;
    Engine::Ref<Engine::Text> _priceText;
    Engine::Ref<Engine::Button> _buyButton;
    Engine::Ref<Engine::Button> _closeButton;
    SavedData* _saved = nullptr;
    SavingExtension* _savingExtension = nullptr;
    GameEvents* _gameEvents = nullptr;
    TurretUpgradesConfig* _config = nullptr;
    SoundControl* _soundControl = nullptr;
    PlaceableObjectType _type = PlaceableObjectType::Turret1;
    std::string _displayName;
    Engine::AssetRef<Engine::Sprite> _displayIcon;
    Engine::EventHandle _buyHandler;
    Engine::EventHandle _closeHandler;
};
