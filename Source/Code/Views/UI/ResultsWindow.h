#pragma once
#include <vector>

#include "Code/Other/RewardService.h"
#include "Code/Views/UI/RewardCardUI.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/Fields.h"
#include "Engine/Core/Object.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Di/IInjectable.h"
#include "Engine/Media/FeedbackPlayer.h"
#include "Engine/Render/Sprite.h"
#include "Engine/Tasks/Task.h"
#include "Engine/UI/Button.h"

class TurretUpgradesConfig;
namespace Engine {
class DiContainer;
class Transform;
}  // namespace Engine

// The end of a level, won or lost: pops in one card per reward, one after
// another, and only then lets the player restart (through the transition
// cover, into the saved location).
class ResultsWindow : public Engine::Behaviour, public Engine::IInjectable {
    ENGINE_COMPONENT(ResultsWindow)
public:
    void Describe(Engine::Fields& f) override;
    void InjectFields(Engine::Injector& in) override;

    // Starts the window's sequence and returns at once.
    void Show(const std::vector<RewardService::RewardItem>* rewards);
    void Show(const std::vector<RewardService::RewardItem>& rewards) { Show(&rewards); }
    void Hide();
    void Restart();
    // Scales `t` from 0.6 to 1 over `duration` seconds of real time (quadratic ease-out).
    static Engine::Task PopIn(Engine::Transform& t, float duration);

    Engine::Button* RestartButton() const { return _restartButton.Get(); }
    Engine::SceneObject* TapToContinue() const { return _tapToContinue.Get(); }
    Engine::Transform* RewardContent() const { return _rewardContent.Get(); }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Engine::Task ShowSequence(std::vector<RewardService::RewardItem> rewards, bool hasList);

    Engine::Ref<Engine::Button> _restartButton;
    Engine::Ref<Engine::SceneObject> _tapToContinue;
    Engine::Ref<Engine::Transform> _rewardContent;
    Engine::Ref<RewardCardUI> _rewardCardUI;
    Engine::Ref<Engine::FeedbackPlayer> _feedback;
    Engine::AssetRef<Engine::Sprite> _coinsIcon;
    TurretUpgradesConfig* _turretsConfig = nullptr;
    Engine::DiContainer* _container = nullptr;
    Engine::EventHandle _restartHandler;
};
