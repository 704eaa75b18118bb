/*
 * Exercises the layered animation state machine, first on its own and then inside a component
 * copied from a template object. States are registered under enum keys, Init sizes the layers, a
 * change puts a state on one layer, and Animate then runs the layers in ascending order. The test
 * states record the layer they ran on and play a named clip, so a test can see both who ran where
 * and whose clip was played last.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Code/Enums/StandardStates.h"
#include "Code/FSM/AnimationFsm.h"
#include "Code/FSM/AnimationState.h"
#include "Code/FSM/EnumKey.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Media/Animator.h"

namespace {

// Aim has to stay 1, the number StandardStates::Run also has, or the first test no longer compares
// keys that differ only by enumeration.
enum class WeaponStates { Holster = 0, Aim = 1 };

// Plays its clip on the animator it is handed and remembers the layer.
class ClipState : public AnimationState {
public:
    explicit ClipState(std::string clip) : _clip(std::move(clip)) {}
    // Each call adds one entry to Layers, so comparing it with a one-element vector checks the
    // number of calls as well as the layer.
    void Animate(Engine::Animator& animator, int layer) override {
        animator.Play(_clip);
        Layers.push_back(layer);
    }
    std::vector<int> Layers;

private:
    std::string _clip;
};

// A minimal character animation: one state per layer, animated in layer order.
class CharacterAnimation : public AnimationFsm {
    ENGINE_COMPONENT(CharacterAnimation)
public:
    void Init(Engine::Animator& animator) override {
        Animator = &animator;
        Fsm.Init(2);
    }
    // Only the animator is swapped; the layers keep their states, and the next Animate plays them
    // on the new one.
    void ChangeSkin(Engine::Animator& animator) override { Animator = &animator; }
    // The unnamed time argument is ignored, so the 1.0f passed by the test has no effect.
    void SetState(EnumKey stateType, int stateLayer, float) override { Fsm.ChangeState(stateType, stateLayer); }
    std::shared_ptr<AnimationState> GetState(int stateLayer) override { return Fsm.GetState(stateLayer); }
    // Looks up the machine's single current key, not one per layer. A key without an entry in
    // Times gives 0.
    float GetClipTime() override {
        auto it = Times.find(Fsm.GetKey());
        return it == Times.end() ? 0.0f : it->second;
    }
    void Animate() override {
        // The size is cast because layers are signed ints here. Layers without a state are
        // skipped.
        for (int layer = 0; layer < static_cast<int>(Fsm.State().size()); ++layer)
            if (auto state = Fsm.GetState(layer)) state->Animate(*Animator, layer);
    }
};

TEST(AnimationStateMachine, KeysOfDifferentEnumerationsWithEqualValuesAreDistinct) {
    AnimationStateMachine machine;
    auto run = std::make_shared<ClipState>("Run");
    auto aim = std::make_shared<ClipState>("Aim");
    machine.AddState(StandardStates::Run, run);
    ASSERT_NO_THROW(machine.AddState(WeaponStates::Aim, aim)) << "both are 1, but of different enumerations";
    run->Init(machine);
    aim->Init(machine);
    EXPECT_EQ(run->FSMMachine, &machine);

    machine.Init(1);
    machine.ChangeState(WeaponStates::Aim, 0);
    EXPECT_EQ(machine.GetState(0), aim);
    EXPECT_TRUE(machine.GetKey().Is<WeaponStates>());
    EXPECT_FALSE(machine.GetKey().Is<StandardStates>());
    EXPECT_EQ(machine.GetKey().As<WeaponStates>(), WeaponStates::Aim);
    // Idle was never registered, and having Run from the same enumeration is not enough to find
    // it.
    EXPECT_THROW(machine.ChangeState(StandardStates::Idle, 0), std::out_of_range);
}

TEST(AnimationFsm, TheAuthoredAnimatorFollowsTheCopyAndDrivesItsLayers) {
    Engine::Runtime runtime;
    Engine::Scene& game = runtime.CreateScene("Game", 1);
    game.SetLive(true);
    runtime.SetActiveScene(&game);
    Engine::Scene templates("Templates", -1);

    Engine::SceneObject* tmpl = templates.CreateObject("Survivor");
    auto* tmplAnimator = tmpl->AddComponent<Engine::Animator>();
    // The template's component refers to the template's own animator, so a plain copy of the
    // reference would point outside the new object.
    tmpl->AddComponent<CharacterAnimation>()->Animator = tmplAnimator;

    Engine::SceneObject* copy = runtime.Instantiate(*tmpl);
    ASSERT_NE(copy, nullptr);
    auto* animation = copy->GetComponent<CharacterAnimation>();
    auto* animator = copy->GetComponent<Engine::Animator>();
    ASSERT_NE(animation, nullptr);
    // Must be checked before Init below, which overwrites the reference and would hide a wrong
    // one.
    EXPECT_EQ(animation->Animator.Get(), animator) << "the copy's own animator, not the template's";

    auto run = std::make_shared<ClipState>("Run");
    auto aim = std::make_shared<ClipState>("Aim");
    animation->Fsm.AddState(StandardStates::Run, run);
    animation->Fsm.AddState(WeaponStates::Aim, aim);
    animation->Times[StandardStates::Run] = 0.8f;
    animation->Init(*animator);
    animation->SetState(StandardStates::Run, 0, 1.0f);
    EXPECT_FLOAT_EQ(animation->GetClipTime(), 0.8f);
    animation->SetState(WeaponStates::Aim, 1, 1.0f);
    // Aim on layer 1 is now the current key and has no time, hence 0, although Run still occupies
    // layer 0.
    EXPECT_FLOAT_EQ(animation->GetClipTime(), 0.0f);

    animation->Animate();
    EXPECT_EQ(run->Layers, std::vector<int>{0});
    EXPECT_EQ(aim->Layers, std::vector<int>{1});
    EXPECT_EQ(animator->CurrentState(), "Aim") << "layers animate in order";
}

}  // namespace
