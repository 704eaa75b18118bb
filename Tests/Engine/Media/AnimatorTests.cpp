/*
 * Drives an Animator through creation, plain switches and cross-fades, and checks its current
 * state, blend progress and change events. Make builds the object inactive, sets the states and an
 * optional entry, adds a listener and only then activates it. Time moves only through the
 * fixture's stepping, so progress and state time can be compared with small tolerances.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Core/Log.h"
#include "Engine/Media/Animator.h"
#include "Tests/Engine/Media/MediaTestKit.h"

using namespace Engine;
using MediaTestKit::MediaFixture;

namespace {

struct AnimatorTest : MediaFixture {
    Animator* animator = nullptr;
    std::vector<std::string> changes;

    // Built inactive so the states are authored before the create step.
    Animator* Make(std::vector<std::string> states, const std::string& entry = {}) {
        auto* o = scene->CreateObject("Zombie");
        o->SetActive(false);
        animator = o->AddComponent<Animator>();
        animator->SetStates(std::move(states));
        // Played before the listener below is added, so a chosen entry state leaves no record in
        // changes.
        if (!entry.empty()) animator->Play(entry);
        // Added before activation, so that entering the first state during creation is recorded.
        animator->StateChanged.Add([this](std::string s) { changes.push_back(std::move(s)); });
        o->SetActive(true);
        return animator;
    }
};

TEST_F(AnimatorTest, EntersTheFirstStateOnCreation) {
    Make({"Idle", "Walk", "Attack"});
    EXPECT_EQ(animator->CurrentState(), "Idle");
    EXPECT_EQ(changes, (std::vector<std::string>{"Idle"}));
    EXPECT_FALSE(animator->IsInTransition());
}

TEST_F(AnimatorTest, StateChosenBeforeCreationIsKept) {
    Make({"Idle", "Walk"}, "Walk");
    EXPECT_EQ(animator->CurrentState(), "Walk");
    EXPECT_TRUE(changes.empty()) << "the change happened before anyone listened";
}

TEST_F(AnimatorTest, CrossFadeSwitchesAtOnceAndBlendsOverTheNormalisedLength) {
    Make({"Idle", "Walk", "Attack"});
    // Drops the "Idle" recorded on creation, leaving only what the test itself causes.
    changes.clear();
    animator->CrossFade("Walk", 0.5f);  // half of the 1 s state length
    EXPECT_EQ(animator->CurrentState(), "Walk");
    EXPECT_EQ(animator->PreviousState(), "Idle");
    EXPECT_EQ(changes, (std::vector<std::string>{"Walk"}));
    EXPECT_FLOAT_EQ(animator->TransitionProgress(), 0.0f);

    StepSeconds(0.25f);
    EXPECT_TRUE(animator->IsInTransition());
    // A quarter second of a half-second fade is halfway; the tolerance leaves room for whole
    // steps.
    EXPECT_NEAR(animator->TransitionProgress(), 0.5f, 0.05f);
    StepSeconds(0.3f);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_EQ(animator->PreviousState(), "");
    EXPECT_FLOAT_EQ(animator->TransitionProgress(), 1.0f);
    // State time counts from the start of the fade, not from its end: 0.25 and 0.3 seconds make
    // about 0.55, within the tolerance.
    EXPECT_NEAR(animator->StateTime(), 0.56f, 0.02f);
}

TEST_F(AnimatorTest, FadingToTheCurrentStateOrAnUnknownOneChangesNothing) {
    Make({"Idle", "Walk"});
    changes.clear();
    animator->CrossFade("Walk", 0.2f);
    StepSeconds(0.1f);
    // About half of the 0.2 s fade has passed here, so a restart would show as a drop back to
    // zero.
    const float progress = animator->TransitionProgress();
    animator->CrossFade("Walk", 0.2f);
    EXPECT_FLOAT_EQ(animator->TransitionProgress(), progress) << "a fade to the same state does not restart";

    LogCapture log;
    // An unknown name, the empty one included, logs a warning and leaves the state and the
    // listeners alone.
    animator->CrossFade("Fly", 0.2f);
    animator->Play("");
    EXPECT_EQ(animator->CurrentState(), "Walk");
    EXPECT_EQ(changes, (std::vector<std::string>{"Walk"}));
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              (std::vector<std::string>{"Animator on 'Zombie': no state 'Fly'", "Animator on 'Zombie': no state ''"}));
}

TEST_F(AnimatorTest, PlaySwitchesWithoutBlendAndReplayingRestartsTheStateQuietly) {
    Make({"Idle", "Walk"});
    changes.clear();
    // Lets Idle run first, so that the zero state time after Play proves a restart.
    StepSeconds(0.5f);
    animator->Play("Walk");
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_FLOAT_EQ(animator->StateTime(), 0.0f);
    StepSeconds(0.5f);
    // Replaying the current state sets its time back but raises no change event, which is why
    // "Walk" appears only once in the list below.
    animator->Play("Walk");
    EXPECT_FLOAT_EQ(animator->StateTime(), 0.0f);
    animator->CrossFade("Idle", 0.0f);
    EXPECT_FALSE(animator->IsInTransition()) << "a zero-length fade is a plain switch";
    EXPECT_EQ(changes, (std::vector<std::string>{"Walk", "Idle"}));
}

TEST_F(AnimatorTest, WithoutAuthoredStatesAnyNameIsAccepted) {
    // With an empty list there is nothing to check names against, so "Run" is accepted below where
    // the earlier test refused "Fly".
    Make({});
    EXPECT_EQ(animator->CurrentState(), "") << "nothing to enter";
    animator->CrossFade("Run", 0.1f);
    EXPECT_EQ(animator->CurrentState(), "Run");
    EXPECT_FALSE(animator->IsInTransition()) << "no state to fade out of";
    EXPECT_EQ(changes, (std::vector<std::string>{"Run"}));
}

}  // namespace
