/*
 * Runs the end-of-level window as a coroutine. Show copies the rewards and starts ShowSequence,
 * which locks the restart button, shows the window, then makes, fills and pops in the cards in
 * turn before unlocking the button. A click then reaches Restart through the handler added in
 * OnCreate. The sequence spans many frames, so it holds Ref handles and tests them after waiting.
 */
#include "Code/Views/UI/ResultsWindow.h"

#include <algorithm>

#include "Code/Configs/TurretUpgradesConfig.h"
#include "Code/Statics/SceneTransition.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Di/DiContainer.h"
#include "Engine/Di/Injector.h"
#include "Engine/Tasks/TaskWait.h"

void ResultsWindow::Describe(Engine::Fields& f) {
    f("_restartButton", _restartButton)("_tapToContinue", _tapToContinue)("_rewardContent", _rewardContent)(
        "_rewardCardUI", _rewardCardUI)("_feedback", _feedback)("_coinsIcon", _coinsIcon);
}

void ResultsWindow::InjectFields(Engine::Injector& in) {
    in.Optional(_turretsConfig);
    in(_container);
}

void ResultsWindow::OnCreate() {
    if (_restartButton) _restartHandler = _restartButton->OnClick.Add([this] { Restart(); });
}

void ResultsWindow::OnDestroy() {
    // The handler captures this window, so it must leave the button before the window is gone.
    if (_restartButton) _restartButton->OnClick.Remove(_restartHandler);
}

void ResultsWindow::Show(const std::vector<RewardService::RewardItem>* rewards) {
    // The list is passed by value, so the caller's vector may go away while cards are still
    // appearing. Null becomes an empty list; the window then goes straight to the closing delay.
    ShowSequence(rewards ? *rewards : std::vector<RewardService::RewardItem>{}, rewards != nullptr);
}

void ResultsWindow::Hide() { Owner().SetActive(false); }

void ResultsWindow::Restart() { SceneTransition::LoadSingleWithFade(1, 0.5f); }

Engine::Task ResultsWindow::ShowSequence(std::vector<RewardService::RewardItem> rewards, bool hasList) {
    // The window may be destroyed while the sequence waits (a scene load); every step after a wait checks.
    Engine::Ref<ResultsWindow> self = this;
    if (_restartButton) _restartButton->SetInteractable(false);
    if (_tapToContinue) _tapToContinue->SetActive(false);
    Owner().SetActive(true);
    if (_feedback) _feedback->Play();

    if (_rewardCardUI && _rewardContent && hasList) {
        for (const RewardService::RewardItem& item : rewards) {
            if (!self || !_rewardCardUI || !_rewardContent) break;
            Engine::InstantiateOptions options;
            options.Parent = _rewardContent.Get();
            // RewardCardUI gets its template library by injection and leaves the icon alone for a
            // turret unlock without it, hence the container makes the copy when there is one.
            Engine::SceneObject* copy =
                _container ? _container->InstantiateInjected(_rewardCardUI->Owner(), options)
                           : Engine::Instantiate(_rewardCardUI->Owner(), options);
            if (!copy) continue;
            copy->GetTransform().SetLocalScale(Engine::Vec3(0.6f));
            copy->SetActive(true);
            Engine::Ref<RewardCardUI> card = copy->GetComponent<RewardCardUI>();
            if (card) card->SetReward(&item, _coinsIcon, _turretsConfig);
            co_await PopIn(copy->GetTransform(), 0.18f);
            co_await Engine::Delay(120, Engine::TimeKind::Game);
        }
    }
    // At normal game speed a card takes about 0.18 s of pop-in plus 0.12 s of waiting, so three
    // cards and this delay hold the button for roughly 1.4 s.
    co_await Engine::Delay(500, Engine::TimeKind::Game);
    if (!self) co_return;
    if (_tapToContinue) _tapToContinue->SetActive(true);
    if (_restartButton) _restartButton->SetInteractable(true);
}

Engine::Task ResultsWindow::PopIn(Engine::Transform& t, float duration) {
    Engine::Ref<Engine::Transform> target = &t;
    // The floor keeps the division below valid for a zero or negative duration.
    const float d = std::max(duration, 0.01f);
    float elapsed = 0.0f;
    constexpr float from = 0.6f, to = 1.0f;
    while (elapsed < d) {
        elapsed += Engine::Time::UnscaledDeltaTime();
        const float k = std::clamp(elapsed / d, 0.0f, 1.0f);
        // Halfway, k = 0.5 gives eased = 0.75 and a scale of 0.6 + 0.4 * 0.75 = 0.9.
        const float eased = 1.0f - (1.0f - k) * (1.0f - k);
        if (!target) co_return;
        target->SetLocalScale(Engine::Vec3(from + (to - from) * eased));
        co_await Engine::NextFrame();
    }
    if (target) target->SetLocalScale(Engine::Vec3(to));
}
