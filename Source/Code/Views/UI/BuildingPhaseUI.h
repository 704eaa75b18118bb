#pragma once
#include <vector>

#include "Engine/Cameras/Camera.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Object.h"
#include "Engine/Core/Transform.h"
#include "Engine/Di/IInjectable.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"

class GameEvents;
namespace Engine {
class DiContainer;
}
class PlaceableItemData;
class PlaceableItemUI;
class SessionData;
class SoundControl;

// The build phase's bottom panel: the hand's cards, the play control that
// starts combat and the refresh control with its price. It owns no rules: its
// controls raise requests on the hub, and the hand dealer fills it.
class BuildingPhaseUI : public Engine::Behaviour, public Engine::IInjectable {
    ENGINE_COMPONENT(BuildingPhaseUI)
public:
    using Hand = std::vector<const PlaceableItemData*>;

    void Describe(Engine::Fields& f) override;
    void InjectFields(Engine::Injector& in) override;

    // Activates the screen and slides the panel up to its shown height.
    void Show();
    // Slides the panel down one panel height, then deactivates the screen.
    void Hide();
    // Replaces the cards by one per record of the hand, in hand order.
    void RefreshItems(const Hand* handItems);
    void SetRefreshPrice(int cost);
    void SetRefreshInteractable(bool interactable);
    // Shakes the refresh control when the coins do not cover a refresh.
    void PlayRefreshDeniedFeedback();
    void OnPlayClicked();
    void OnRefreshClicked();

    // The cards shown, in hand order; destroyed ones stay until the next refresh.
    const std::vector<Engine::Ref<PlaceableItemUI>>& Spawned() const { return _spawned; }
    float ShownY() const { return _startPositionY; }
    float HiddenY() const { return _endPositionY; }

    Engine::Ref<Engine::RectTransform> ObjectBackground;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Engine::Ref<Engine::Button> _refreshButton;
    Engine::Ref<Engine::Button> _playButton;
    Engine::Ref<Engine::Transform> _itemsRoot;
    Engine::Ref<PlaceableItemUI> _itemPrefab;
    Engine::Ref<Engine::Camera> _dragCamera;
    Engine::Ref<Engine::Text> _refreshPriceText;
    GameEvents* _events = nullptr;
    SoundControl* _soundControl = nullptr;
    SessionData* _session = nullptr;
    Engine::DiContainer* _container = nullptr;
    float _startPositionY = 0.0f;
    float _endPositionY = 0.0f;
    bool _isInit = false;
    std::vector<Engine::Ref<PlaceableItemUI>> _spawned;
    Engine::EventHandle _playHandler;
    Engine::EventHandle _refreshHandler;
};
