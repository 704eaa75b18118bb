/*
 * Watches the running wave through counters in the session and, once spawning has finished and no
 * zombie is left, moves the game on: to Build when another wave follows, otherwise to Win. Winning
 * applies the rewards, advances and saves the progress, requests the phase and then shows the
 * results. The saved choice of location and level is read afresh at each step, so steps that need
 * the level just played must run before progress advances. On the way the system also keeps the
 * wave label, the zombie counter and the progress bar up to date.
 */
#include "Code/ECS/Systems/WaveEndWatcherSystem.h"

#include <algorithm>
#include <exception>

#include "Code/Configs/LevelsConfig.h"
#include "Code/Data/GameEvents.h"
#include "Code/Data/SavedData.h"
#include "Code/Data/SavingExtension.h"
#include "Code/Data/SessionData.h"
#include "Code/ECS/Components/ZombieComponent.h"
#include "Code/Enums/HapticPreset.h"
#include "Code/Other/RewardService.h"
#include "Code/Other/VibrationManager.h"
#include "Code/Views/UI/GameContainerUI.h"
#include "Code/Views/UI/GameUI.h"
#include "Code/Views/UI/ResultsWindow.h"
#include "Code/Views/ZombieBehaviour.h"
#include "Engine/Core/Format.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/MathUtil.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Di/Injector.h"
#include "Engine/Ecs/Filter.h"
#include "Engine/Ecs/Systems.h"
#include "Engine/Ecs/World.h"
#include "Engine/Platform/IAnalytics.h"
#include "Engine/Platform/PlatformServices.h"
#include "Engine/Tween/ValueTweens.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/Text.h"

namespace {

constexpr int FilterCapacity = 512;
constexpr float ProgressTweenSeconds = 0.5f;

GameContainerUI* Container(GameUI* ui) { return ui ? ui->GameContainerUI.Get() : nullptr; }

}  // namespace

void WaveEndWatcherSystem::InjectFields(Engine::Injector& in) {
    in(_sessionData).Optional(_gameUI)(_gameEvents)(_savedData)(_savingExtension)(_levelsConfig)(_vibrationManager)(
        _rewardService);
}

void WaveEndWatcherSystem::Init(Engine::Ecs::Systems& systems) {
    Engine::Ecs::World& world = systems.GetWorld();
    _zombieFilter = &world.Filter<ZombieComponent>().End(FilterCapacity);
    _zombiePool = &world.GetPool<ZombieComponent>();

    // Null without a config or a chosen level; the bar and the label then start from zero counts.
    const LevelData* level = _levelsConfig ? _levelsConfig->SavedChoice(_savedData).Level : nullptr;
    int allZombies = 0;
    int waveCount = 0;
    if (level) {
        waveCount = static_cast<int>(level->Waves().size());
        for (const auto& wave : level->Waves())
            if (wave)
                for (const auto& entry : wave->Entries())
                    if (entry) allZombies = Engine::Math::AddSaturated(allZombies, entry->Count);
    }
    if (auto* container = Container(_gameUI)) {
        if (auto* slider = container->WavesProgressSlider.Get()) {
            // The bar spans the zombies of the whole level, not of one wave, because it is later
            // moved to the level's total kills. Waves of 10 and 15 zombies give a maximum of 25.
            slider->SetRange(slider->MinValue(), static_cast<float>(allZombies));
            slider->SetValue(0.0f);
        }
    }
    WriteWaveLabel(_sessionData->CurrentWaveIndex + 1, waveCount);
    Engine::Log::Info("[WaveEndWatcher] Init OK");
}

void WaveEndWatcherSystem::WriteWaveLabel(int waveNumber, int waveCount) {
    auto* container = Container(_gameUI);
    if (!container || !container->WavesProgressText) return;
    container->WavesProgressText->SetText(Engine::Format("Wave: {0}/{1}", waveNumber, waveCount));
}

void WaveEndWatcherSystem::Run(Engine::Ecs::Systems&) {
    if (!_sessionData->WaveActive) {
        _sessionData->ZombiesRemainingInWave = 0;
        // Re-arms the end handling while no wave runs, so the next wave can end in its turn.
        _endHandledThisWave = false;
        // A level without waves has nothing to fight: once the spawner has found no
        // wave to start, combat ends as after a last wave, or it would never end.
        if (_sessionData->TotalWaves <= 0 && _sessionData->SpawningFinished &&
            _sessionData->Phase == GamePhase::Combat)
            EndCurrentWave();
        return;
    }
    const int alive = CountAliveZombies();
    // Zombies still to be spawned count as remaining: 20 in the wave, 12 spawned and 5 alive give
    // 5 + 8 = 13. The lower bound of 0 keeps a spawn count above the total from hiding living
    // zombies.
    _sessionData->ZombiesRemainingInWave =
        alive + std::max(_sessionData->ZombiesTotalInWave - _sessionData->ZombiesSpawnedInWave, 0);
    auto* container = Container(_gameUI);
    if (container && container->ZombiesCount)
        container->ZombiesCount->SetText(Engine::ToPlainInt(_sessionData->ZombiesRemainingInWave));

    // While zombies are still to come, an empty field does not end the wave.
    if (!_sessionData->SpawningFinished) {
        _endHandledThisWave = false;
        return;
    }
    if (container && container->WavesProgressSlider) {
        // A fresh tween each frame from where the bar stands; the newest writes last.
        Engine::Slider* slider = container->WavesProgressSlider.Get();
        Engine::TweenFloat(
            slider, [slider] { return slider->Value(); }, [slider](float v) { slider->SetValue(v); },
            static_cast<float>(_sessionData->TotalLevelKills), ProgressTweenSeconds);
    }
    if (alive == 0 && !_endHandledThisWave) {
        // Set before the call, so the end is handled once even if something reacting to it brings
        // control back here.
        _endHandledThisWave = true;
        EndCurrentWave();
    }
}

int WaveEndWatcherSystem::CountAliveZombies() {
    int alive = 0;
    for (int e : *_zombieFilter) {
        ZombieBehaviour* behaviour = _zombiePool->Get(e).ZombieBehaviour().Get();
        // A zombie counts as alive as long as its object is active in the scene; its state and
        // health are not consulted.
        if (behaviour && behaviour->OwnerPtr() && behaviour->Owner().ActiveInHierarchy()) ++alive;
    }
    return alive;
}

void WaveEndWatcherSystem::EndCurrentWave() {
    const int i = _sessionData->CurrentWaveIndex;
    // The wave's state is cleared before any phase is requested, so listeners already see it as
    // over. Clearing SpawningFinished also keeps a level without waves from ending again on the
    // next frame.
    _sessionData->WaveActive = false;
    _sessionData->SpawningFinished = false;
    _sessionData->ZombiesRemainingInWave = 0;

    // With 3 waves, index 0 moves on to index 1 and the label reads 2/3; at index 2 the test 3 < 3
    // fails and the level is won.
    if (i + 1 < _sessionData->TotalWaves) {
        _sessionData->CurrentWaveIndex = i + 1;
        WriteWaveLabel(i + 2, _sessionData->TotalWaves);
        _gameEvents->PhaseRequested.Invoke(GamePhase::Build);
        // The index has already been raised, so it equals the finished wave's number counted from
        // 1.
        Engine::Log::Info(Engine::Format("[WaveEndWatcher] Wave {0} / {1} finished -> Build",
                                         _sessionData->CurrentWaveIndex, _sessionData->TotalWaves));
        return;
    }

    // Location and last-level flag must be taken before progress advances; afterwards the saved
    // choice may point to the next level or location, and the rewards would be worked out for that
    // one.
    const int location = _levelsConfig ? std::max(_levelsConfig->SavedChoice(_savedData).LocationIndex, 0) : 0;
    const bool last = IsLastLevelInCurrentLocation();
    std::vector<RewardService::RewardItem> rewards;
    if (_rewardService) rewards = _rewardService->BuildAndApplyRewards(true, location, last);
    // Comes after the rewards and before Win is requested, so listeners to Win find the progress
    // already moved on.
    AdvanceProgressToNextLevelOrLocation();
    _gameEvents->PhaseRequested.Invoke(GamePhase::Win);
    Engine::Log::Info("[WaveEndWatcher] Level complete -> Win");
    // The level is won and saved already; a failing haptic must not undo that.
    try {
        if (_vibrationManager) _vibrationManager->Vibrate(HapticPreset::Success);
        if (_gameUI && _gameUI->VictoryWindow) _gameUI->VictoryWindow->Show(rewards);
    } catch (const std::exception&) {
    }
}

bool WaveEndWatcherSystem::IsLastLevelInCurrentLocation() const {
    if (!_levelsConfig) return false;
    const LevelsConfig::Choice choice = _levelsConfig->SavedChoice(_savedData);
    // With 5 levels only index 4 qualifies; a negative index, meaning no level was chosen, never
    // does.
    return choice.LevelIndex >= 0 && choice.LevelIndex == choice.LevelCount() - 1;
}

void WaveEndWatcherSystem::AdvanceProgressToNextLevelOrLocation() {
    if (!_levelsConfig) return;
    const LevelsConfig::Choice choice = _levelsConfig->SavedChoice(_savedData);
    if (choice.LevelIndex < 0) return;
    const int locations = static_cast<int>(_levelsConfig->Locations().size());
    const int L = choice.LocationIndex;

    // Reported before the save data changes, and also when the last level is won again.
    if (auto* analytics = Engine::PlatformServices::Analytics())
        analytics->LevelFinished(_sessionData->LocationNLevelString, true, 1);

    const int levels = choice.LevelCount();
    const int l = choice.LevelIndex;
    // With 2 locations of 5 levels each, level 3 of location 0 leads to level 4, level 4 of
    // location 0 to level 0 of location 1, and level 4 of location 1 stays where it is.
    if (l + 1 < levels) {
        _savedData->Level = l + 1;
        if (_savingExtension) _savingExtension->Save();
        Engine::Log::Info(Engine::Format("[WaveEndWatcher] Progress -> Location={0}, Level={1}", L, _savedData->Level));
    } else if (L + 1 >= locations) {
        // Nothing follows, so the level just played is written back and remains the one to play.
        _savedData->Location = L;
        _savedData->Level = l;
        if (_savingExtension) _savingExtension->Save();
        Engine::Log::Info("[WaveEndWatcher] Progress at max (last location & level).");
    } else {
        _savedData->Location = L + 1;
        _savedData->Level = 0;
        if (_savingExtension) _savingExtension->Save();
        Engine::Log::Info(
            Engine::Format("[WaveEndWatcher] Progress -> Next Location={0}, Level=0", _savedData->Location));
    }
}
