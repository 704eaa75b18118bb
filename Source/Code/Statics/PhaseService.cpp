/*
 * Keeps the phase, the wave counters and the zombie flag in one static record reached through
 * State(). ConfigureLevel and NextWaveOrGameOver update the counters first and change the phase
 * last through SetPhase, so listeners already see the new wave values.
 */
#include "Code/Statics/PhaseService.h"

#include <algorithm>

namespace {
struct PhaseServiceState {
    GamePhase Current = GamePhase::Build;
    int CurrentWaveIndex = 0;
    int TotalWaves = 6;
    bool HadZombiesThisWave = false;
    Engine::Event<GamePhase> OnPhaseChanged;
};
PhaseServiceState& State() {
    static PhaseServiceState state;
    return state;
}
}  // namespace

GamePhase PhaseService::Current() { return State().Current; }
// Writes the phase silently; listeners hear only of changes made through SetPhase.
void PhaseService::SetCurrent(GamePhase value) { State().Current = value; }
int PhaseService::CurrentWaveIndex() { return State().CurrentWaveIndex; }
void PhaseService::SetCurrentWaveIndex(int value) { State().CurrentWaveIndex = value; }
int PhaseService::TotalWaves() { return State().TotalWaves; }
void PhaseService::SetTotalWaves(int value) { State().TotalWaves = value; }
bool PhaseService::HadZombiesThisWave() { return State().HadZombiesThisWave; }
void PhaseService::SetHadZombiesThisWave(bool value) { State().HadZombiesThisWave = value; }
Engine::Event<GamePhase>& PhaseService::OnPhaseChanged() { return State().OnPhaseChanged; }

void PhaseService::SetPhase(GamePhase phase) {
    auto& s = State();
    if (phase == s.Current) return;
    // Stored before the event is raised, so a listener that reads Current() gets the new phase.
    s.Current = phase;
    s.OnPhaseChanged.Invoke(phase);
}

void PhaseService::ConfigureLevel(int totalWaves) {
    auto& s = State();
    s.TotalWaves = std::clamp(totalWaves, 1, 64);
    s.CurrentWaveIndex = 0;
    s.HadZombiesThisWave = false;
    // Raises no event when the phase is already Build, even though the counters were just reset.
    SetPhase(GamePhase::Build);
}

void PhaseService::NextWaveOrGameOver() {
    auto& s = State();
    s.CurrentWaveIndex += 1;
    // With 6 waves the indices run from 0 to 5; the step from 5 to 6 ends the game and leaves
    // HadZombiesThisWave as it was.
    if (s.CurrentWaveIndex >= s.TotalWaves) {
        SetPhase(GamePhase::GameOver);
        return;
    }
    s.HadZombiesThisWave = false;
    SetPhase(GamePhase::Build);
}

void PhaseService::ResetForTests() {
    auto& s = State();
    s.Current = GamePhase::Build;
    s.CurrentWaveIndex = 0;
    s.TotalWaves = 6;
    s.HadZombiesThisWave = false;
    s.OnPhaseChanged.Clear();
}
