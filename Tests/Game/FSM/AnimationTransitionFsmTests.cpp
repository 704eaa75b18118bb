/*
 * Runs one set of typed tests against two animation state machines, which map registered keys to
 * shared clips and hold at most one clip per layer. The fixture registers three clips before each
 * test and leaves Init to the test body, because Init decides how many layers exist. The tests
 * then compare clip pointers and the current key after SetState and ChangeState, and check that
 * rejected calls leave both as they were.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "Code/FSM/AnimationTransitionFsm.h"
#include "Code/FSM/Player/PlayerAnimationTransitionFsm.h"

namespace {

enum class Key { A, B, C, Unregistered };

struct Clip {
    std::string Name;
};
using ClipPtr = std::shared_ptr<Clip>;

// Both machines share every operation; only the base one exposes the key as a property.
template <class Machine>
struct AnimationMachineTest : ::testing::Test {
    Machine fsm;
    // Each clip is its own allocation, so comparing pointers tells exactly which registration a
    // layer holds.
    ClipPtr a = std::make_shared<Clip>(Clip{"a"});
    ClipPtr b = std::make_shared<Clip>(Clip{"b"});
    ClipPtr c = std::make_shared<Clip>(Clip{"c"});

    // Registration comes before Init, so the tests also rely on Init keeping the registered states
    // while it sets up the layers.
    void SetUp() override {
        fsm.AddState(Key::A, a);
        fsm.AddState(Key::B, b);
        fsm.AddState(Key::C, c);
    }
    Key CurrentKey() const {
        // Decided at compile time for each machine type: where CurrentStateKey() exists it must
        // agree with GetKey(), elsewhere the branch is discarded. EXPECT_EQ works in this
        // value-returning method, while an ASSERT would not compile.
        if constexpr (requires { fsm.CurrentStateKey(); }) {
            EXPECT_EQ(fsm.CurrentStateKey(), fsm.GetKey());
        }
        return fsm.GetKey();
    }
};

using Machines = ::testing::Types<AnimationTransitionFsm<Key, ClipPtr>, PlayerAnimationTransitionFsm<Key, ClipPtr>>;
TYPED_TEST_SUITE(AnimationMachineTest, Machines);

TYPED_TEST(AnimationMachineTest, SetStateFillsOnlyAnEmptyLayerWhileChangeStateReplaces) {
    auto& machine = this->fsm;
    machine.Init(2);
    ASSERT_EQ(machine.State().size(), 2u);
    EXPECT_EQ(machine.GetState(0), nullptr);
    EXPECT_EQ(machine.GetState(1), nullptr);

    machine.SetState(Key::A, 0);
    EXPECT_EQ(machine.GetState(0), this->a);
    EXPECT_EQ(this->CurrentKey(), Key::A);

    machine.SetState(Key::B, 0);
    EXPECT_EQ(machine.GetState(0), this->a) << "an occupied layer keeps its state";
    EXPECT_EQ(this->CurrentKey(), Key::A);

    machine.ChangeState(Key::B, 0);
    EXPECT_EQ(machine.GetState(0), this->b);
    EXPECT_EQ(this->CurrentKey(), Key::B);
    EXPECT_EQ(machine.GetState(1), nullptr);
}

TYPED_TEST(AnimationMachineTest, TheCurrentKeyFollowsTheLatestLayerTouched) {
    auto& machine = this->fsm;
    machine.Init(2);
    machine.ChangeState(Key::A, 0);
    machine.ChangeState(Key::C, 1);
    EXPECT_EQ(this->CurrentKey(), Key::C);
    EXPECT_EQ(machine.GetState(0), this->a) << "layer 0 keeps its own state";
    EXPECT_EQ(machine.GetState(1), this->c);

    machine.SetState(Key::B, 1);  // layer 1 is taken: nothing changes, the key included
    EXPECT_EQ(this->CurrentKey(), Key::C);

    // A second Init starts afresh: layers 0 and 1 must lose a and c, not merely gain an empty
    // layer 2 beside them.
    machine.Init(3);
    EXPECT_EQ(machine.State().size(), 3u);
    for (int layer = 0; layer < 3; ++layer) EXPECT_EQ(machine.GetState(layer), nullptr);
}

TYPED_TEST(AnimationMachineTest, UnknownKeysAndLayersOutOfRangeThrowAndChangeNothing) {
    auto& machine = this->fsm;
    machine.Init(2);
    // With two layers, -1 and 2 are the nearest indices outside the valid 0 to 1. Layer 1 stays
    // empty so that SetState gets as far as looking up the unknown key.
    machine.ChangeState(Key::A, 0);

    const struct {
        const char* What;
        std::function<void()> Call;
    } cases[] = {
        {"ChangeState, unknown key", [&] { machine.ChangeState(Key::Unregistered, 1); }},
        {"SetState, unknown key on an empty layer", [&] { machine.SetState(Key::Unregistered, 1); }},
        {"ChangeState, layer -1", [&] { machine.ChangeState(Key::B, -1); }},
        {"ChangeState, layer 2", [&] { machine.ChangeState(Key::B, 2); }},
        {"SetState, layer -1", [&] { machine.SetState(Key::B, -1); }},
        {"SetState, layer 2", [&] { machine.SetState(Key::B, 2); }},
        {"GetState, layer -1", [&] { machine.GetState(-1); }},
        {"GetState, layer 2", [&] { machine.GetState(2); }},
    };
    // The cases share one machine with no reset between them, so a call that altered a layer
    // before throwing would fail here and could show in later cases too.
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.What);
        EXPECT_THROW(bad.Call(), std::out_of_range);
        EXPECT_EQ(this->CurrentKey(), Key::A);
        EXPECT_EQ(machine.GetState(0), this->a);
        EXPECT_EQ(machine.GetState(1), nullptr);
    }

    // An occupied layer is left alone before the key is ever looked up.
    EXPECT_NO_THROW(machine.SetState(Key::Unregistered, 0));
    EXPECT_EQ(machine.GetState(0), this->a);

    // The throw alone doesn't prove that the old clip survived, so key A is then applied to the
    // empty layer 1, which must receive a and not b.
    EXPECT_THROW(machine.AddState(Key::A, this->b), std::invalid_argument);
    machine.ChangeState(Key::A, 1);
    EXPECT_EQ(machine.GetState(1), this->a) << "the first registration stays";
}

TYPED_TEST(AnimationMachineTest, EveryLayerIsOutOfRangeBeforeInit) {
    EXPECT_TRUE(this->fsm.State().empty());
    EXPECT_THROW(this->fsm.ChangeState(Key::A, 0), std::out_of_range);
    EXPECT_THROW(this->fsm.SetState(Key::A, 0), std::out_of_range);
    EXPECT_THROW(this->fsm.GetState(0), std::out_of_range);
    // A negative layer count has its own exception type, distinct from the out_of_range used for a
    // bad layer index.
    EXPECT_THROW(this->fsm.Init(-1), std::invalid_argument);
}

}  // namespace
