/*
 * Plays waves on real wire and port pieces and checks where their spheres are after a given time.
 * A test builds a piece in a live scene, calls PlayWave with in and out directions, a start delay
 * and a segment length, then steps the runtime, which advances the attached tweens. Wires send one
 * sphere per pair of in and out direction from end to end through the centre; port pieces move one
 * sphere per lane between edge and centre. Positions follow from elapsed time over segment length,
 * so the step counts and the coordinates in the expectations belong together.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Code/Views/PortsWavePlayable.h"
#include "Code/Views/WireWavePlayable.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Tween/TweenManager.h"

namespace {

using Engine::SceneObject;
using Engine::Vec3;

constexpr float Eps = 1e-3f;

// A live scene with tweens, stepped in real time in quarter seconds.
class Pulses : public ::testing::Test {
protected:
    // The tween manager attaches to this runtime and is declared after it, so it is also destroyed
    // before it. The destructor detaches it while both still exist.
    Engine::Runtime runtime;
    Engine::TweenManager tweens;
    Engine::Scene* scene = nullptr;

    // Done in the constructor and not in SetUp, so a derived fixture can override SetUp without
    // calling a base version and still find the scene ready.
    Pulses() {
        tweens.Attach(runtime);
        scene = &runtime.CreateScene("Pulses", 1);
        scene->SetLive(true);
        runtime.SetActiveScene(scene);
    }
    ~Pulses() override { tweens.Detach(); }

    // Elapsed time is n * dt and adds up over several calls, so Steps(1) followed by Steps(2)
    // stands at 0.75 s.
    void Steps(int n, float dt = 0.25f) {
        for (int i = 0; i < n; ++i) runtime.Step(dt);
    }
    // The parent owns the child; the returned pointer is valid as long as the parent keeps it.
    static SceneObject* Child(SceneObject& parent, const std::string& name, Vec3 local = Vec3(0.0f)) {
        SceneObject* child = parent.AddChild(std::make_unique<SceneObject>(name));
        child->GetTransform().SetLocalPosition(local);
        return child;
    }
};

// A wire with one variant live: ends as named ("NESW"), a centre, and a pool of spheres.
class WirePulse : public Pulses {
protected:
    SceneObject* root = nullptr;
    WireWavePlayable* wire = nullptr;

    // The member pointer picks which variant of the wire gets filled, and each letter in ends adds
    // one end half a unit from the centre. Spheres start at (3, 3, 3), away from the centre, so a
    // test can tell that the wire has moved them there. The scene keeps the piece; root and wire
    // point at the latest one made.
    void Make(WireWavePlayable::Variant WireWavePlayable::*which, const std::string& ends, int spheres) {
        root = scene->CreateObject("Wire");
        SceneObject* container = Child(*root, "Model");
        WireWavePlayable::Variant v;
        v.Container = container;
        v.Center = &Child(*container, "Center", Vec3(0, 0.1f, 0))->GetTransform();
        if (ends.find('N') != std::string::npos) v.EndN = &Child(*container, "N", Vec3(0, 0.1f, 0.5f))->GetTransform();
        if (ends.find('E') != std::string::npos) v.EndE = &Child(*container, "E", Vec3(0.5f, 0.1f, 0))->GetTransform();
        if (ends.find('S') != std::string::npos) v.EndS = &Child(*container, "S", Vec3(0, 0.1f, -0.5f))->GetTransform();
        if (ends.find('W') != std::string::npos) v.EndW = &Child(*container, "W", Vec3(-0.5f, 0.1f, 0))->GetTransform();
        for (int i = 0; i < spheres; ++i)
            v.Spheres.push_back(&Child(*container, "Sphere" + std::to_string(i), Vec3(3, 3, 3))->GetTransform());
        // The component is added while the root is inactive, so the variant is in place before it
        // first becomes enabled. Otherwise it would come up with no ends or spheres to prepare.
        root->SetActive(false);
        wire = root->AddComponent<WireWavePlayable>();
        wire->*which = v;
        root->SetActive(true);
    }
    // Needs a variant whose container is active, as the pointer is not checked. Tests that switch
    // the container off or look at a fresh wire go through wire->Straight instead.
    const WireWavePlayable::Variant& Live() { return *wire->ActiveVariant(); }
    Engine::Transform& Sphere(int i) { return *Live().Spheres[static_cast<std::size_t>(i)]; }
    bool Shown(int i) { return Sphere(i).Owner().ActiveSelf(); }
    // The root stays at the origin, so without a rotation these world positions equal the local
    // ones the ends were built with.
    Vec3 World(int i) { return Sphere(i).Position(); }
};

void ExpectNear(const Vec3& a, const Vec3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, Eps) << what;
    EXPECT_NEAR(a.y, b.y, Eps) << what;
    EXPECT_NEAR(a.z, b.z, Eps) << what;
}

TEST_F(WirePulse, SpheresStartHiddenAtTheCentre) {
    Make(&WireWavePlayable::Straight, "NS", 1);
    EXPECT_FALSE(wire->Straight.Spheres[0]->Owner().ActiveSelf());
    ExpectNear(wire->Straight.Spheres[0]->LocalPosition(), Vec3(0, 0.1f, 0), "hidden at the centre on creation");
}

// Half of the 1.5 s segment goes to each leg, 0.75 s per half unit. After 0.25 s the sphere has
// done a third of the first leg; after 1.25 s it is 0.5 / 0.75 = two thirds along the second. At
// 1.75 s it is 0.25 s into the next pass, so it matches the first check again.
TEST_F(WirePulse, AStraightPieceCarriesItsSphereFromTheInEndThroughTheCentreToTheOutEnd) {
    Make(&WireWavePlayable::Straight, "EW", 1);
    wire->PlayWave(Direction4::Left, Direction4::Right, 0.0f, 1.5f, 1.5f);
    EXPECT_FALSE(Shown(0)) << "nothing shows before the first frame";
    Steps(1);
    EXPECT_TRUE(Shown(0));
    ExpectNear(World(0), Vec3(-0.5f + 0.5f / 3.0f, 0.1f, 0), "a third of the way to the centre");
    Steps(2);
    ExpectNear(World(0), Vec3(0, 0.1f, 0), "the centre after 0.75 s");
    Steps(2);
    ExpectNear(World(0), Vec3(0.5f / 1.5f, 0.1f, 0), "two thirds of the way to the +X end");
    Steps(2);
    EXPECT_TRUE(Shown(0));
    ExpectNear(World(0), Vec3(-0.5f + 0.5f / 3.0f, 0.1f, 0), "the next pass began at once");
}

// The split is the share of the segment spent reaching the centre. With 0.25 of 2 s, the first leg
// takes 0.5 s and the second 1.5 s, so 1.25 s puts the sphere halfway along the second, at 0.25. A
// share of 1 leaves no time for a second leg: after 1.75 s it is at -0.5 + 0.5 * 0.875 = -0.0625.
TEST_F(WirePulse, TheCentreSplitSharesTheSegmentBetweenItsTwoLegs) {
    // Straight from the -X end (-0.5) to the +X end (0.5) through the centre (0), seg 2.
    const struct {
        float Split;
        int Steps;  // quarter seconds
        float X;
    } cases[] = {
        {0.25f, 1, -0.25f},   // 0.5 s to the centre
        {0.25f, 2, 0.0f},
        {0.25f, 5, 0.25f},    // 1.5 s on to the out-end
        {0.0f, 2, -0.25f},    // no first leg: straight across in 2 s
        {0.0f, 6, 0.25f},
        {1.0f, 4, -0.25f},    // the whole segment to the centre, and no second leg
        {1.0f, 7, -0.0625f},
        {1.5f, 4, -0.25f},    // held to 0..1
        {-1.0f, 2, -0.25f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "centerSplit " << c.Split << " after " << c.Steps << " quarter seconds");
        // Every case gets a wire of its own, so no earlier pulse or split value carries over into
        // the next. The split is set before PlayWave, which uses it to time the legs.
        Make(&WireWavePlayable::Straight, "EW", 1);
        wire->centerSplit = c.Split;
        wire->PlayWave(Direction4::Left, Direction4::Right, 0.0f, 2.0f, 2.0f);
        Steps(c.Steps);
        EXPECT_TRUE(Shown(0));
        ExpectNear(World(0), Vec3(c.X, 0.1f, 0), "");
    }
}

// One in-direction and two outs make two pairs, each with its own sphere. They overlap on the way
// in and part at the centre after 1 s; the fifth step is a quarter of the second leg, 0.125 from
// the centre.
TEST_F(WirePulse, ATJunctionSplitsOneInDirectionIntoEveryOut) {
    Make(&WireWavePlayable::TJunction, "ESW", 2);
    wire->PlayWave(Direction4::Down, Direction4::Left | Direction4::Right, 0.0f, 2.0f, 2.0f);
    Steps(2);
    ExpectNear(World(0), Vec3(0, 0.1f, -0.25f), "from the -Z end");
    ExpectNear(World(1), Vec3(0, 0.1f, -0.25f), "both together");
    Steps(2);
    ExpectNear(World(0), Vec3(0, 0.1f, 0), "at the centre together");
    Steps(1);
    ExpectNear(World(0), Vec3(0.125f, 0.1f, 0), "Down-Right goes to +X");
    ExpectNear(World(1), Vec3(-0.125f, 0.1f, 0), "Down-Left goes to -X");
}

// With two pairs but one sphere, the surplus pair is dropped. Right comes before Left in direction
// order, however the mask is written, so the sphere ends up on the +X side.
TEST_F(WirePulse, WithOneSphereOnlyTheFirstPairShows) {
    Make(&WireWavePlayable::TJunction, "ESW", 1);
    wire->PlayWave(Direction4::Down, Direction4::Left | Direction4::Right, 0.0f, 2.0f, 2.0f);
    Steps(5);
    ExpectNear(World(0), Vec3(0.125f, 0.1f, 0), "out-directions in the order Up, Right, Down, Left");
}

// The in-direction is the outer loop and the out-direction the inner one. That gives (Up, Right),
// (Up, Down), (Left, Right) and (Left, Down); three spheres serve the first three and the last
// pair is left out.
TEST_F(WirePulse, PairsAreTakenInDirectionMajorUpToThePoolSize) {
    Make(&WireWavePlayable::Cross, "NESW", 3);
    wire->PlayWave(Direction4::Up | Direction4::Left, Direction4::Right | Direction4::Down, 0.0f, 2.0f, 2.0f);
    Steps(5);  // 0.25 s past the centre
    ExpectNear(World(0), Vec3(0.125f, 0.1f, 0), "(Up, Right)");
    ExpectNear(World(1), Vec3(0, 0.1f, -0.125f), "(Up, Down)");
    ExpectNear(World(2), Vec3(0.125f, 0.1f, 0), "(Left, Right)");
    Steps(1);
    ExpectNear(World(2), Vec3(0.25f, 0.1f, 0), "");
}

// With no out-direction the wire still plays a whole pass. The sphere enters at -X, reaches the
// centre after 1 s and at 1.25 s is 0.125 beyond it.
TEST_F(WirePulse, AtTheEndOfABranchTheSphereCrossesToTheOppositeEnd) {
    Make(&WireWavePlayable::Straight, "EW", 1);
    wire->PlayWave(Direction4::Left, Direction4::None, 0.0f, 2.0f, 2.0f);
    Steps(5);
    ExpectNear(World(0), Vec3(0.125f, 0.1f, 0), "on to the +X end, not back to the in-end");
}

TEST_F(WirePulse, EndsAreMatchedToDirectionsByTheirWorldPositions) {
    Make(&WireWavePlayable::Straight, "NS", 1);
    // Turned after creation and before PlayWave, so the ends have to be matched when the wave
    // starts. A wire that trusted the names N and S would find no end for Left or Right here.
    root->GetTransform().SetEulerAngles({0, 90, 0});  // its N end now lies towards +X
    wire->PlayWave(Direction4::Left, Direction4::Right, 0.0f, 2.0f, 2.0f);
    Steps(2);
    ExpectNear(World(0), Vec3(-0.25f, 0.1f, 0), "from the end lying towards -X");
    Steps(3);
    ExpectNear(World(0), Vec3(0.125f, 0.1f, 0), "to the end lying towards +X");
}

// Two separate reasons to play nothing: first the only filled variant has an inactive container,
// then the container is back but its pool is empty. Neither may leave a tween running.
TEST_F(WirePulse, WithoutALiveVariantOrSpheresNothingPlays) {
    Make(&WireWavePlayable::Straight, "EW", 1);
    wire->Straight.Container->SetActive(false);
    wire->PlayWave(Direction4::Left, Direction4::Right, 0.0f, 2.0f, 2.0f);
    EXPECT_EQ(wire->RunningCount(), 0);
    wire->Straight.Container->SetActive(true);
    wire->Straight.Spheres.clear();
    wire->PlayWave(Direction4::Left, Direction4::Right, 0.0f, 2.0f, 2.0f);
    EXPECT_EQ(wire->RunningCount(), 0);
}

TEST_F(WirePulse, AStartDelayHoldsThePulseBackAndATinyOneCountsAsNone) {
    Make(&WireWavePlayable::Straight, "EW", 1);
    wire->PlayWave(Direction4::Left, Direction4::Right, 0.00005f, 2.0f, 2.0f);
    Steps(1);
    ExpectNear(World(0), Vec3(-0.375f, 0.1f, 0), "no delay");
    // Played over a running pulse, the new wave replaces the old one and its sphere goes back into
    // hiding at once. At 0.75 s it still waits; at 1.25 s it is 0.25 s into the first leg, at -0.5
    // + 0.5 * 0.25 = -0.375.
    wire->PlayWave(Direction4::Left, Direction4::Right, 1.0f, 2.0f, 2.0f);
    Steps(3);
    EXPECT_FALSE(Shown(0)) << "hidden at the centre while the delay runs";
    ExpectNear(World(0), Vec3(0, 0.1f, 0), "");
    Steps(2);
    ExpectNear(World(0), Vec3(-0.375f, 0.1f, 0), "a quarter second into the first pass");
}

TEST_F(WirePulse, StoppingOrDisablingHidesEverySphereAtItsCentre) {
    Make(&WireWavePlayable::Straight, "EW", 1);
    wire->PlayWave(Direction4::Left, Direction4::Right, 0.0f, 2.0f, 2.0f);
    Steps(2);
    wire->StopWaveImmediate();
    EXPECT_EQ(wire->RunningCount(), 0);
    EXPECT_FALSE(Shown(0));
    ExpectNear(World(0), Vec3(0, 0.1f, 0), "");
    wire->PlayWave(Direction4::Left, Direction4::Right, 0.0f, 2.0f, 2.0f);
    Steps(2);
    // Disabling has to end the pulse for good. The piece is enabled again and stepped to show that
    // no tween is left to wake up; a new PlayWave is needed to start it.
    root->SetActive(false);
    root->SetActive(true);
    Steps(2);
    EXPECT_FALSE(Shown(0)) << "enabling again does not restart";
}

// A piece with four lanes between edge points and a common centre.
class PortPulse : public Pulses {
protected:
    PortsWavePlayable* ports = nullptr;
    // Built like the wire: the root is inactive until the centre and the four lanes are assigned.
    // The centre lies at height 0.3 and the edges at 0.1, so a moving sphere changes height as
    // well as distance and both can be checked.
    void SetUp() override {
        SceneObject* root = scene->CreateObject("Piece");
        root->SetActive(false);
        ports = root->AddComponent<PortsWavePlayable>();
        ports->WaypointCenter = &Child(*root, "Centre", Vec3(0, 0.3f, 0))->GetTransform();
        const std::pair<PortsWavePlayable::PortLane*, Vec3> lanes[] = {{&ports->Up, {0, 0.1f, 0.5f}},
                                                                      {&ports->Right, {0.5f, 0.1f, 0}},
                                                                      {&ports->Down, {0, 0.1f, -0.5f}},
                                                                      {&ports->Left, {-0.5f, 0.1f, 0}}};
        for (auto [lane, edge] : lanes) {
            lane->WaypointEdge = &Child(*root, "Edge", edge)->GetTransform();
            lane->Sphere = &Child(*root, "Sphere", Vec3(0, 0.3f, 0))->GetTransform();
            lane->Sphere->Owner().SetActive(false);
        }
        root->SetActive(true);
    }
    Vec3 At(const PortsWavePlayable::PortLane& lane) { return lane.Sphere->LocalPosition(); }
    bool Shown(const PortsWavePlayable::PortLane& lane) { return lane.Sphere->Owner().ActiveSelf(); }
};

// With no in-direction, only the lanes named as outs run, from centre to edge. After 0.5 s of 2 s
// they are a quarter out: 0.5 * 0.25 = 0.125 sideways and 0.3 - 0.2 * 0.25 = 0.25 in height. At
// 2.25 s the second pass has begun, so the sphere is near the centre again.
TEST_F(PortPulse, AGeneratorSendsItsSpheresOutwardOnTheOutLanesOnly) {
    ports->PlayWave(Direction4::None, Direction4::Up | Direction4::Right, 0.0f, 2.0f, 2.0f);
    Steps(2);
    ExpectNear(At(ports->Up), Vec3(0, 0.25f, 0.125f), "a quarter of the way out");
    ExpectNear(At(ports->Right), Vec3(0.125f, 0.25f, 0), "");
    EXPECT_FALSE(Shown(ports->Down));
    EXPECT_FALSE(Shown(ports->Left));
    ExpectNear(At(ports->Down), Vec3(0, 0.3f, 0), "hidden at the centre");
    Steps(5);
    ExpectNear(At(ports->Up), Vec3(0, 0.125f, 0.4375f), "nearly at the edge after 1.75 s");
    Steps(2);
    EXPECT_TRUE(Shown(ports->Up)) << "stays shown and starts over";
    EXPECT_LT(At(ports->Up).z, 0.2f);
}

// Each step of 0.25 s spans more than two passes, so the time left over from one pass must flow
// into the next. If it were dropped at the end of a step, the sphere would lag far more than the
// waits explain.
TEST_F(PortPulse, EachPassEndsWithATenThousandthOfASecondsWait) {
    // Passes of 0.1 s plus the wait: after 10.25 s, 102 passes (10.2102 s) are done and
    // the sphere is 0.398 of the way out; without the wait it would be halfway.
    ports->PlayWave(Direction4::None, Direction4::Right, 0.0f, 0.1f, 0.1f);
    Steps(41);
    EXPECT_TRUE(Shown(ports->Right));
    ExpectNear(At(ports->Right), Vec3(0.5f * 0.398f, 0.3f - 0.2f * 0.398f, 0), "behind by 0.0001 s a pass");
}

// Only the lane named as in takes part. A port piece has no crossing to the opposite side as a
// wire does, so the other three lanes stay hidden when there is no out-direction.
TEST_F(PortPulse, TheLastPieceOfABranchTakesItsSphereInward) {
    ports->PlayWave(Direction4::Left, Direction4::None, 0.0f, 2.0f, 2.0f);
    Steps(4);
    ExpectNear(At(ports->Left), Vec3(-0.25f, 0.2f, 0), "halfway from the left edge to the centre");
    for (auto* other : {&ports->Up, &ports->Right, &ports->Down}) EXPECT_FALSE(Shown(*other));
}

TEST_F(PortPulse, ALaneNamedBothWaysRunsInward) {
    ports->PlayWave(Direction4::Up, Direction4::Up, 0.0f, 2.0f, 2.0f);
    Steps(4);
    ExpectNear(At(ports->Up), Vec3(0, 0.2f, 0.25f), "");
}

// The pass length is held at 0.01, so 0.005 s is exactly half a pass. With the 0.004 asked for,
// the sphere would already be in its second pass.
TEST_F(PortPulse, ATinySegmentPlaysPassesOfAHundredth) {
    ports->PlayWave(Direction4::None, Direction4::Right, 0.0f, 0.004f, 0.004f);
    Steps(1, 0.005f);
    ExpectNear(At(ports->Right), Vec3(0.25f, 0.2f, 0), "halfway after 0.005 s");
}

TEST_F(PortPulse, StopHidesEveryLaneAndWithoutACentreNothingPlays) {
    // After the four steps the 0.5 s delay is over and both lanes have been moving for half a
    // second, so the stop has real motion to undo. It must bring back the idle lanes' state too:
    // hidden, at the centre.
    ports->PlayWave(Direction4::Left, Direction4::Right, 0.5f, 2.0f, 2.0f);
    Steps(4);
    ports->StopWaveImmediate();
    EXPECT_EQ(ports->RunningCount(), 0);
    for (auto* lane : {&ports->Up, &ports->Right, &ports->Down, &ports->Left}) {
        EXPECT_FALSE(Shown(*lane));
        ExpectNear(At(*lane), Vec3(0, 0.3f, 0), "");
    }
    // Lane paths run to or from the centre, so without one there is no path to build and PlayWave
    // must start no tween.
    ports->WaypointCenter.Reset();
    ports->PlayWave(Direction4::Left, Direction4::Right, 0.0f, 2.0f, 2.0f);
    EXPECT_EQ(ports->RunningCount(), 0);
}

}  // namespace
