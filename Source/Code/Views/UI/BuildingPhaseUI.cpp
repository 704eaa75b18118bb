/*
 * Runs the build screen: a panel that slides in and out, a row of item cards, and the play and
 * refresh buttons. OnCreate connects the buttons and works out the shown and hidden heights,
 * between which Show and Hide tween the panel. RefreshItems replaces the cards with those of a
 * given hand. A click plays a sound and raises an event; the class itself neither changes the
 * phase nor chooses the hand.
 */
#include "Code/Views/UI/BuildingPhaseUI.h"

#include "Code/Data/GameEvents.h"
#include "Code/Data/SessionData.h"
#include "Code/Other/SoundControl.h"
#include "Code/Views/UI/PlaceableItemUI.h"
#include "Engine/Core/Format.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Di/DiContainer.h"
#include "Engine/Di/Injector.h"
#include "Engine/Tween/TransformTweens.h"
#include "Engine/Tween/TweenManager.h"
#include "Engine/Tween/ValueTweens.h"

namespace {
constexpr float SlideSeconds = 1.0f;
}  // namespace

void BuildingPhaseUI::Describe(Engine::Fields& f) {
    f("_refreshButton", _refreshButton)("_playButton", _playButton)("ObjectBackground", ObjectBackground)(
        "_itemsRoot", _itemsRoot)("_itemPrefab", _itemPrefab)("_dragCamera", _dragCamera)("_refreshPriceText",
                                                                                          _refreshPriceText);
}

void BuildingPhaseUI::InjectFields(Engine::Injector& in) { in(_events)(_soundControl)(_session)(_container); }

void BuildingPhaseUI::OnCreate() {
    // A second run would add the click handlers twice and take the already lowered panel for the
    // shown position.
    if (_isInit) return;
    if (_playButton) _playHandler = _playButton->OnClick.Add([this] { OnPlayClicked(); });
    if (_refreshButton) _refreshHandler = _refreshButton->OnClick.Add([this] { OnRefreshClicked(); });
    if (!ObjectBackground) {
        // A content fault: the screen still works, it just does not slide.
        Engine::Log::Error("[BuildingPhaseUI] ObjectBackground is not set on '" + Owner().Name() + "'.");
        _isInit = true;
        return;
    }
    Engine::RectTransform& panel = *ObjectBackground;
    _startPositionY = panel.AnchoredPosition().y;
    // One canvas height lower: a panel authored at y 100 on a canvas 1080 high hides at -980.
    _endPositionY = _startPositionY - panel.CanvasRect().Height;
    // Hidden at first, so the first Show slides it in from below.
    panel.SetAnchoredPosition({panel.AnchoredPosition().x, _endPositionY});
    _isInit = true;
}

void BuildingPhaseUI::OnDestroy() {
    // The handlers capture this, so they must not stay on a button that outlives the screen.
    if (_playButton) _playButton->OnClick.Remove(_playHandler);
    if (_refreshButton) _refreshButton->OnClick.Remove(_refreshHandler);
}

namespace {
// The panel's anchored y, tweened on its own (x stays where it is).
Engine::TweenHandle SlideTo(Engine::RectTransform& panel, float y) {
    Engine::Ref<Engine::RectTransform> ref(&panel);
    // The panel is passed as the tween's target, which lets Show and Hide cancel a running slide
    // through KillTweensOf.
    return Engine::TweenFloat(
        &panel, [ref] { return ref->AnchoredPosition().y; },
        [ref](float v) { ref->SetAnchoredPosition({ref->AnchoredPosition().x, v}); }, y, SlideSeconds);
}
}  // namespace

void BuildingPhaseUI::Show() {
    if (ObjectBackground) Engine::KillTweensOf(ObjectBackground.Get());
    Owner().SetActive(true);
    // Before OnCreate has measured the panel there is no known height to slide to, so the screen
    // is only activated.
    if (_isInit && ObjectBackground) SlideTo(*ObjectBackground, _startPositionY);
}

void BuildingPhaseUI::Hide() {
    // The completion callback runs after Hide has returned, so it holds a reference it can test
    // rather than this.
    Engine::Ref<Engine::SceneObject> self(&Owner());
    if (!ObjectBackground) {
        Owner().SetActive(false);
        return;
    }
    Engine::KillTweensOf(ObjectBackground.Get());
    // A Show before the slide ends kills this tween, and with it the deactivation.
    SlideTo(*ObjectBackground, _endPositionY)->OnComplete([self] {
        if (self) self->SetActive(false);
    });
}

void BuildingPhaseUI::RefreshItems(const Hand* handItems) {
    // The old cards go before the hand is looked at, so a null or empty hand clears the row.
    for (auto& card : _spawned)
        if (card) Engine::Destroy(&card->Owner());
    _spawned.clear();
    if (!handItems || handItems->empty()) return;
    if (!_itemPrefab || !_itemsRoot) {
        Engine::Log::Error("[BuildingPhaseUI] _itemPrefab or _itemsRoot is not set on '" + Owner().Name() +
                           "'; the hand is not shown.");
        return;
    }
    for (const PlaceableItemData* record : *handItems) {
        Engine::InstantiateOptions options;
        options.Parent = _itemsRoot.Get();
        // Through the scene's container: a card resolves its icon and its item's template by name.
        Engine::SceneObject* copy = _container ? _container->InstantiateInjected(_itemPrefab->Owner(), options)
                                               : Engine::Instantiate(_itemPrefab->Owner(), options);
        auto* card = copy ? copy->GetComponent<PlaceableItemUI>() : nullptr;
        if (!card) continue;
        // The record pointer is handed on as it is, together with the drag camera and session,
        // which may each be null.
        card->Setup(record, _dragCamera.Get(), _session);
        _spawned.emplace_back(card);
    }
}

void BuildingPhaseUI::SetRefreshPrice(int cost) {
    if (_refreshPriceText) _refreshPriceText->SetText(Engine::ToPlainInt(cost));
}

void BuildingPhaseUI::SetRefreshInteractable(bool interactable) {
    if (_refreshButton) _refreshButton->SetInteractable(interactable);
}

void BuildingPhaseUI::PlayRefreshDeniedFeedback() {
    if (!_refreshButton) return;
    Engine::Transform& button = _refreshButton->Owner().GetTransform();
    // A second denial may come while the button still shakes. Stopping that shake and restoring
    // scale 1 keeps the new one from starting at a distorted size and settling there.
    Engine::KillTweensOf(&button);
    button.SetLocalScale({1.0f, 1.0f, 1.0f});
    Engine::TweenShake(button, Engine::ShakeProperty::Scale, 0.25f, Engine::Vec3(0.15f), 18, 90.0f, true);
}

void BuildingPhaseUI::OnPlayClicked() {
    if (_soundControl) _soundControl->UIClickFeedback();
    // Only a request: the screen is not hidden here, so that is left to a call of Hide.
    if (_events) _events->PhaseRequested(GamePhase::Combat);
}

void BuildingPhaseUI::OnRefreshClicked() {
    if (_soundControl) _soundControl->UIClickFeedback();
    if (_events) _events->RefreshBuildHandRequested();
}
