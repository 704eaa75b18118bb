#pragma once
#include <functional>
#include <string>

#include "Code/Enums/PlaceableObjectType.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Object.h"
#include "Engine/Di/IInjectable.h"
#include "Engine/Render/Sprite.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UiImage.h"

class SoundControl;

// One turret's card on the equipment screen: name, icon and lock state. A press
// on an unlocked card is passed to the screen with the card's turret.
class UpgradeCardUI : public Engine::Behaviour, public Engine::IInjectable {
    ENGINE_COMPONENT(UpgradeCardUI)
public:
    using ClickHandler = std::function<void(PlaceableObjectType)>;

    void Describe(Engine::Fields& f) override;
    void InjectFields(Engine::Injector& in) override;

    void Bind(PlaceableObjectType type, const std::string& title, Engine::AssetRef<Engine::Sprite> iconUnlocked,
              Engine::AssetRef<Engine::Sprite> iconLocked, bool unlocked, int unlockChapterIndex, ClickHandler onClick);
    // The same without a locked icon.
    void Bind(PlaceableObjectType type, const std::string& title, Engine::AssetRef<Engine::Sprite> iconUnlocked,
              bool unlocked, int unlockChapterIndex, ClickHandler onClick);
    // Switches the lock state alone: icons shown, overlays, button and an empty lock text.
    void SetUnlocked(bool unlocked);
    // The press without its click cue.
    void OnCardClicked();

    PlaceableObjectType Type() const { return _type; }
    bool Unlocked() const { return _unlocked; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void ApplyLockState(bool showLockedIcon);

    Engine::Ref<Engine::UiImage> _icon;
    Engine::Ref<Engine::UiImage> _lockedIcon;
    Engine::Ref<Engine::Text> _title;
    Engine::Ref<Engine::Button> _button;
    Engine::Ref<Engine::SceneObject> _unlockOverlay;
    Engine::Ref<Engine::SceneObject> _lockOverlay;
    Engine::Ref<Engine::Text> _lockText;
    SoundControl* _soundControl = nullptr;
    PlaceableObjectType _type = PlaceableObjectType::Turret1;
    ClickHandler _onClick;
    bool _unlocked = false;
    Engine::EventHandle _pressHandler;
};
