/*
 * Drives the energy wave player one frame at a time against a small board and checks when it
 * starts, restarts or stops a piece's playable, and with which delay. The fixture owns a board and
 * one entity holding the epoch and segment length; a test places a piece, writes a plan into its
 * node, sets the clock and runs a frame. What reached the piece is then read back from a recording
 * playable, whose calls pile up over the whole test. Expected delays depend on absolute time, so
 * the clock is reset before and after each test. The last three tests need no board and pin the
 * rounding, key and float comparisons by themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Code/ECS/Components/Puzzle/EnergyWaveRuntime.h"
#include "Code/ECS/Systems/Energy/EnergyWavePlaySystem.h"
#include "Code/Interfaces/IEnergyWavePlayable.h"
#include "Engine/Core/Time.h"
#include "EnergyBoard.h"

namespace {

using namespace EnergyTests;

// Records what the player asks of a piece.
class RecordingPlayable : public Engine::Behaviour, public IEnergyWavePlayable {
    // Being both a component and a playable, it can be attached to a scene object and reached
    // through the interface the player talks to. It plays nothing itself, so a test sees just the
    // calls made and their arguments.
    ENGINE_COMPONENT(RecordingPlayable)
public:
    struct Call {
        Direction4 In, Out;
        float Delay, Seg, Cycle;
    };
    // Never cleared, so the size counts starts since the piece was created and back() is the
    // latest one. Check the size with ASSERT before indexing.
    std::vector<Call> Plays;
    int Stops = 0;
    void PlayWave(Direction4 in, Direction4 out, float delay, float seg, float cycle) override {
        Plays.push_back({in, out, delay, seg, cycle});
    }
    void StopWaveImmediate() override { ++Stops; }
};

class Player : public ::testing::Test {
protected:
    EnergyBoard board;
    int rt = -1;

    // The runtime entity is filled in before the system starts. With epoch 10 and segment 2 the
    // slot boundaries fall at 10, 12, 14 and so on, which is what the expected delays in the tests
    // are measured against.
    void SetUp() override {
        Engine::Time::Reset();
        board.Board(5);
        rt = board.world->NewEntity();
        EnergyWaveRuntime& runtime = board.world->GetPool<EnergyWaveRuntime>().Add(rt);
        runtime.EpochStart = 10.0f;
        runtime.Seg = 2.0f;
        board.Start<EnergyWavePlaySystem>();
    }
    void TearDown() override { Engine::Time::Reset(); }

    // Relies on the player being the first system in the group. The cast result is dereferenced
    // unchecked, so starting another system ahead of it in SetUp would break this accessor.
    EnergyWavePlaySystem& System() {
        return *dynamic_cast<EnergyWavePlaySystem*>(board.group->GetAllSystems()[0].get());
    }
    EnergyWaveRuntime& Runtime() { return board.Get<EnergyWaveRuntime>(rt); }

    // A piece whose playable sits where the player must look for it.
    enum class Where { Object, InactiveChild, Parent };
    // Returns the entity and its recorder. The behaviour stored in the entity's component is where
    // the search begins, and the recorder goes on the same object, on a deactivated child, or on
    // the parent of the object holding the behaviour. The scene object keeps the recorder; callers
    // merely borrow the pointer.
    std::pair<int, RecordingPlayable*> Piece(int x, int y, Where where = Where::Object) {
        const int e = board.Put(x, y, Wire());
        Engine::SceneObject* object = board.scene->CreateObject("Piece");
        Engine::SceneObject* holder = object;
        // The lambda picks the behaviour's object and, for the child case, also moves holder, so
        // it has to run before the recorder is added to holder below.
        auto* behaviour = [&]() -> PlaceableBehaviour* {
            if (where == Where::Object) return object->AddComponent<PlaceableBehaviour>();
            if (where == Where::InactiveChild) {
                holder = EnergyBoard::Model(*object, "Child");
                holder->SetActive(false);
                return object->AddComponent<PlaceableBehaviour>();
            }
            Engine::SceneObject* child = EnergyBoard::Model(*object, "Child");
            return child->AddComponent<PlaceableBehaviour>();
        }();
        auto* playable = holder->AddComponent<RecordingPlayable>();
        board.Get<PlaceableObjectComponent>(e).PlaceableBehaviour = behaviour;
        return {e, playable};
    }
    // Writes the plan straight into the node, so no network system has to run first. Both
    // directions None make an empty plan, which the player answers with a stop instead of a start.
    void Plan(int e, Direction4 in, Direction4 out, int depth) {
        EnergyNodeComponent& node = board.Get<EnergyNodeComponent>(e);
        node.InDir = in;
        node.OutMask = out;
        node.Depth = depth;
    }
    // Sets absolute game time, not a step, and then runs one frame. Calling it twice with the same
    // value gives two frames at the same instant, which the restart cases use.
    void At(float now) {
        Engine::Time::State().Time = now;
        board.Frame();
    }
};

// One row of the delay table: clock, depth, whether the piece is already playing, and the delay
// expected. Epoch and segment come from the fixture.
struct DelayCase {
    const char* Name;
    float Now;
    int Depth;
    bool Restart;
    float Delay;
};

class StartDelay : public Player, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(StartDelay, AlignsEveryPieceToTheSlotsFromTheEpoch) {
    const DelayCase& c = GetParam();
    auto [e, playable] = Piece(1, 1);
    // To get a restart, the piece is first started with another out-direction. The plan below then
    // differs from the applied one and causes a second start at the same clock value, so the one
    // difference from a first start is that the piece was already playing.
    if (c.Restart) {
        Plan(e, Direction4::Left, Direction4::Up, c.Depth);
        At(c.Now);
        ASSERT_EQ(playable->Plays.size(), 1u);
    }
    Plan(e, Direction4::Left, Direction4::Right, c.Depth);
    At(c.Now);
    ASSERT_EQ(playable->Plays.size(), c.Restart ? 2u : 1u);
    const auto& call = playable->Plays.back();
    EXPECT_NEAR(call.Delay, c.Delay, 1e-4f);
    EXPECT_FLOAT_EQ(call.Seg, 2.0f);
    EXPECT_FLOAT_EQ(call.Cycle, 2.0f);
    EXPECT_EQ(call.In, Direction4::Left);
    EXPECT_EQ(call.Out, Direction4::Right);
}

// The delay is the time to the next boundary. At 13.5 that is 14 - 13.5 = 0.5, and depth 0 or 2
// gives the same phase because depth shifts by whole segments. At 13.9 just 0.1 is left, so a
// first start takes 0.1 + 2 = 2.1 while a restart keeps 0.1. Before the epoch a full segment is
// expected: the value for phase 0 plus the extra segment of a first start.
INSTANTIATE_TEST_SUITE_P(Examples, StartDelay,
                         ::testing::Values(DelayCase{"HalfASegmentAhead", 13.5f, 2, false, 0.5f},
                                           DelayCase{"NearABoundaryAFirstStartWaitsOneMore", 13.9f, 2, false, 2.1f},
                                           DelayCase{"NearABoundaryARestartDoesNot", 13.9f, 2, true, 0.1f},
                                           DelayCase{"DepthZeroHasTheSamePhase", 13.5f, 0, false, 0.5f},
                                           DelayCase{"DepthZeroNearABoundary", 13.9f, 0, false, 2.1f},
                                           DelayCase{"BeforeTheEpoch", 5.0f, 1, false, 2.0f}),
                         [](const auto& testInfo) { return std::string(testInfo.param.Name); });

TEST_F(Player, ATinySegmentIsPlayedAsAHundredth) {
    auto [e, playable] = Piece(1, 1);
    // The length handed to the piece is held at 0.01 or more, while the length used for comparing
    // plans is rounded: 0.01 * 20 = 0.2 rounds to 0. The piece must still start although its
    // rounded segment is 0.
    Runtime().Seg = 0.004f;
    Plan(e, Direction4::None, Direction4::Up, 0);
    At(11.0f);
    ASSERT_EQ(playable->Plays.size(), 1u);
    EXPECT_FLOAT_EQ(playable->Plays[0].Seg, 0.01f);
    EXPECT_FLOAT_EQ(EnergyWavePlaySystem::RoundSeg(0.01f), 0.0f);
}

TEST_F(Player, OnlyAChangeOfTheRoundedSegmentRestarts) {
    auto [e, playable] = Piece(1, 1);
    Plan(e, Direction4::Left, Direction4::None, 1);
    // Lengths are compared in steps of 0.05: 1.71 * 20 = 34.2 and 1.72 * 20 = 34.4 both give 34,
    // but 1.74 * 20 = 34.8 gives 35. Small drift in the segment thus leaves a running wave alone.
    Runtime().Seg = 1.71f;
    At(11.0f);
    Runtime().Seg = 1.72f;
    At(11.5f);
    EXPECT_EQ(playable->Plays.size(), 1u) << "1.71 and 1.72 both round to 1.7";
    Runtime().Seg = 1.74f;
    At(12.0f);
    ASSERT_EQ(playable->Plays.size(), 2u) << "1.74 rounds to 1.75";
    EXPECT_FLOAT_EQ(playable->Plays[1].Seg, 1.74f) << "a restart takes the current segment";
}

TEST_F(Player, AnEmptyPlanStopsOnceAndANewPlanStartsAfresh) {
    auto [e, playable] = Piece(1, 1);
    Plan(e, Direction4::Left, Direction4::None, 1);
    At(11.0f);
    ASSERT_EQ(playable->Plays.size(), 1u);
    // Two frames with the empty plan must yield a single stop. The stop also drops the applied
    // state, so the same plan given again later counts as a first start: 0.05 to the boundary at
    // 14 plus 2 makes 2.05, where a restart would get 0.05.
    Plan(e, Direction4::None, Direction4::None, 1);
    At(11.5f);
    At(12.0f);
    EXPECT_EQ(playable->Stops, 1);
    EXPECT_FALSE(System().IsApplied(e));
    Plan(e, Direction4::Left, Direction4::None, 1);
    At(13.95f);  // 0.05 before a boundary: only a first start waits the extra segment
    ASSERT_EQ(playable->Plays.size(), 2u);
    EXPECT_NEAR(playable->Plays[1].Delay, 2.05f, 1e-4f);
}

TEST_F(Player, NothingPlaysBeforeThePlanOrWithoutARuntime) {
    auto [e, playable] = Piece(1, 1);
    At(11.0f);
    EXPECT_TRUE(playable->Plays.empty());
    // Takes away the sole holder of epoch and segment. The plan written next is a valid one, so
    // the missing runtime is all that keeps the piece silent.
    board.world->DelEntity(rt);
    Plan(e, Direction4::Left, Direction4::None, 1);
    At(12.0f);
    EXPECT_TRUE(playable->Plays.empty());
}

TEST_F(Player, FindsThePlayableOnTheObjectItsChildrenOrItsParents) {
    auto [a, onObject] = Piece(0, 0, Where::Object);
    auto [b, inChild] = Piece(1, 0, Where::InactiveChild);
    auto [c, inParent] = Piece(2, 0, Where::Parent);
    // One shared plan and one frame for the three pieces, so the place of the playable is all that
    // differs between them. The child case also shows that an inactive object is searched.
    for (int e : {a, b, c}) Plan(e, Direction4::Left, Direction4::None, 1);
    At(11.0f);
    EXPECT_EQ(onObject->Plays.size(), 1u);
    EXPECT_EQ(inChild->Plays.size(), 1u);
    EXPECT_EQ(inParent->Plays.size(), 1u);
}

TEST_F(Player, APieceWithoutPlayableIsTriedAgainEveryFrame) {
    const int e = board.Put(1, 1, Wire());
    Engine::SceneObject* object = board.scene->CreateObject("Late");
    board.Get<PlaceableObjectComponent>(e).PlaceableBehaviour = object->AddComponent<PlaceableBehaviour>();
    Plan(e, Direction4::Left, Direction4::None, 1);
    At(11.0f);
    // A failed search must not mark the plan as applied. The plan stays the same for the second
    // frame, so if it had been marked, the playable added below would never be started.
    EXPECT_FALSE(System().IsApplied(e));
    auto* playable = object->AddComponent<RecordingPlayable>();
    At(11.5f);
    EXPECT_EQ(playable->Plays.size(), 1u);
}

TEST_F(Player, AReusedEntityIdStartsWithItsOwnPlayableAsAFirstStart) {
    auto [sold, oldPlayable] = Piece(1, 1);
    Plan(sold, Direction4::Left, Direction4::None, 1);
    At(11.0f);
    ASSERT_EQ(oldPlayable->Plays.size(), 1u);

    // Sold and another piece placed before the player runs again: the id comes back.
    board.Sell(1, 1);
    auto [placed, newPlayable] = Piece(2, 2);
    // The test means nothing unless the world hands the same id out again, hence the ASSERT. State
    // kept under that id must not pass to the new piece: the old recorder gets no further call,
    // and the delay of 2.05 shows a first start, not a restart.
    ASSERT_EQ(placed, sold);
    Plan(placed, Direction4::Left, Direction4::None, 1);
    At(13.95f);
    EXPECT_EQ(oldPlayable->Plays.size(), 1u);
    ASSERT_EQ(newPlayable->Plays.size(), 1u);
    EXPECT_NEAR(newPlayable->Plays[0].Delay, 2.05f, 1e-4f) << "a first start";
}

TEST_F(Player, ADestroyedPlayableIsNotCached) {
    auto [e, playable] = Piece(1, 1);
    Plan(e, Direction4::Left, Direction4::None, 1);
    At(11.0f);
    // The owner is fetched while the playable still exists, since the pointer must not be used
    // after DestroyImmediate. The changed out-direction then forces a new start, which has to
    // reach the replacement.
    Engine::SceneObject& object = playable->Owner();
    board.runtime.DestroyImmediate(playable);
    auto* replacement = object.AddComponent<RecordingPlayable>();
    Plan(e, Direction4::Left, Direction4::Up, 1);
    At(11.5f);
    EXPECT_EQ(replacement->Plays.size(), 1u);
}

// Rounding goes through value * 20 with halves to the even neighbour: 0.625 gives 12.5, so 12 and
// 0.6; 0.675 gives 13.5, so 14 and 0.7. The modulo stays non-negative for a negative input, as
// needed when a slot start lies in the past, and yields 0 for a vanishing modulus.
TEST(PlayerMath, SegmentsRoundToTwentiethsHalvesToEven) {
    EXPECT_FLOAT_EQ(EnergyWavePlaySystem::RoundSeg(0.625f), 0.6f);
    EXPECT_FLOAT_EQ(EnergyWavePlaySystem::RoundSeg(0.675f), 0.7f);
    EXPECT_FLOAT_EQ(EnergyWavePlaySystem::RoundSeg(1.725f), 1.7f);
    EXPECT_FLOAT_EQ(EnergyWavePlaySystem::RoundSeg(1.74f), 1.75f);
    EXPECT_FLOAT_EQ(EnergyWavePlaySystem::PositiveModulo(-0.5f, 2.0f), 1.5f);
    EXPECT_FLOAT_EQ(EnergyWavePlaySystem::PositiveModulo(5.0f, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(EnergyWavePlaySystem::PositiveModulo(5.0f, 0.000001f), 0.0f);
}

TEST(PlayerMath, PlanKeysCompareTheirSegmentsApproximately) {
    using Key = EnergyWavePlaySystem::PlanKey;
    const Key a{Direction4::Left, Direction4::Up, 2, 1.7f};
    // 1.7f + 1e-7f lands on the next float above 1.7f, so an exact comparison would call these
    // keys different and restart the wave for nothing.
    EXPECT_TRUE(a.Equals(Key{Direction4::Left, Direction4::Up, 2, 1.7f + 1e-7f}));
    EXPECT_FALSE(a.Equals(Key{Direction4::Left, Direction4::Up, 2, 1.75f}));
    EXPECT_FALSE(a.Equals(Key{Direction4::Left, Direction4::Up, 3, 1.7f}));
    EXPECT_FALSE(a.Equals(Key{Direction4::Down, Direction4::Up, 2, 1.7f}));
    EXPECT_TRUE((Key{Direction4::None, Direction4::None, 0, 0.0f}.Equals(Key{Direction4::None, Direction4::None, 0, 0.0f})));
    const Key zero{Direction4::None, Direction4::None, 0, 0.0f};
    EXPECT_EQ(zero.GetHashCode(), 0);
    const Key one{Direction4::Up, Direction4::None, 0, 0.0f};
    // The in-direction is folded in first and multiplied by 397 once for each of the three fields
    // after it. With Up equal to 1 and the rest zero, 397 cubed = 62570773 remains, which still
    // fits an int.
    EXPECT_EQ(one.GetHashCode(), 397 * 397 * 397);
}

// The tolerance grows with the larger value: 0.0005 passes next to 1000, while 0.00001 fails next
// to 1. Near zero hardly any is left, so 0 and 1e-7 count as different.
TEST(EngineFloats, ApproximatelyIsRelativeWithATinyFloor) {
    EXPECT_TRUE(Engine::Math::Approximately(1.0f, 1.0f + 5e-7f));
    EXPECT_FALSE(Engine::Math::Approximately(1.0f, 1.00001f));
    EXPECT_TRUE(Engine::Math::Approximately(1000.0f, 1000.0005f));
    EXPECT_FALSE(Engine::Math::Approximately(0.0f, 1e-7f)) << "no absolute floor of a millionth";
    EXPECT_TRUE(Engine::Math::Approximately(0.0f, 0.0f));
}

}  // namespace
