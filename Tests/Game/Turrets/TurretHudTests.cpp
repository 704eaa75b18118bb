/*
 * Tests the display above a turret: which parts show in which phase, the rate text, the cooldown
 * fill and the pivot that faces the camera. HudFixture builds the object tree and hands its parts
 * to the display through the engine's field visitor. After Start() the display system runs behind
 * combat and supplies the rate and what is visible. After Start(false) a test calls SetRate and
 * NotifyShotFired itself, and the display's own frame updates move the fill and turn the pivot.
 */
#include "Engine/Cameras/Camera.h"
#include "TurretFixture.h"

namespace TurretTests {
namespace {

// A turret with its display as the template lays it out: a pivot with the
// label and its background, and the fill with its background.
struct HudTurret {
    Turret T;
    TurretHudUI* Hud = nullptr;
    SceneObject* Pivot = nullptr;
    SceneObject* TextBackground = nullptr;
    Engine::Text* Label = nullptr;
    SceneObject* FillBackground = nullptr;
    Engine::UiImage* Fill = nullptr;
};

class HudFixture : public TurretFixture {
public:
    HudTurret MakeHudTurret(const TurretSetup& setup = {}) {
        HudTurret h;
        h.T = MakeTurret(setup);
        // The pivot is a child of the turret object, so it inherits the turret's turns and has to
        // undo them to keep facing the camera.
        h.Pivot = h.T.Object->AddChild(std::make_unique<SceneObject>("HudPivot"));
        h.Pivot->GetTransform().SetLocalPosition({0.0f, 1.2f, 0.0f});
        h.TextBackground = h.Pivot->AddChild(std::make_unique<SceneObject>("RateBackground"));
        h.Label = h.TextBackground->AddChild(std::make_unique<SceneObject>("Rate"))->AddComponent<Engine::Text>();
        // This text and the fill of 0.3 below differ from the display's starting values, so a test
        // can see that joining the scene overwrites them.
        h.Label->SetText("template text");
        h.FillBackground = h.Pivot->AddChild(std::make_unique<SceneObject>("FillBackground"));
        h.Fill = h.FillBackground->AddChild(std::make_unique<SceneObject>("Fill"))->AddComponent<Engine::UiImage>();
        h.Fill->SetFillAmount(0.3f);
        // The behaviour joins last, as on the template: its creation step sees its references.
        auto hud = std::make_unique<TurretHudUI>();
        // Taken before the move below, which passes ownership to the pivot.
        h.Hud = hud.get();
        SetRefs(*h.Hud, h);
        h.Pivot->AddComponent(std::move(hud));
        h.T.Shooter->SetHud(h.Hud);
        return h;
    }

    // The display's references, as content would author them.
    static void SetRefs(TurretHudUI& hud, const HudTurret& h) {
        // Describe reports the display's fields to this visitor by name. Only Reference acts; the
        // empty overrides leave the other kinds of field as they are. The names must match those
        // the display reports, because one that matches nothing leaves its reference unset without
        // an error.
        struct Setter : Engine::FieldVisitor {
            const HudTurret& H;
            explicit Setter(const HudTurret& h) : H(h) {}
            void Value(const char*, bool&) override {}
            void Value(const char*, int&) override {}
            void Value(const char*, float&) override {}
            void Value(const char*, std::string&) override {}
            void Value(const char*, Engine::Vec2&) override {}
            void Value(const char*, Engine::Vec3&) override {}
            void Value(const char*, Engine::Quat&) override {}
            void Value(const char*, Engine::Color&) override {}
            void Enum(const char*, int&, const Engine::EnumNames*) override {}
            void Asset(const char*, Engine::AssetRefBase&) override {}
            void List(const char*, Engine::ListAccess&) override {}
            void Struct(const char*, Engine::StructAccess&) override {}
            void Reference(const char* name, Engine::RefBase& ref, const Engine::RefTypeInfo&) override {
                const std::string n = name;
                if (n == "_hudPivot") ref.ResetRaw(&H.Pivot->GetTransform());
                if (n == "_rateTextBackground") ref.ResetRaw(H.TextBackground);
                if (n == "_worldRateText") ref.ResetRaw(H.Label);
                if (n == "_cooldownFillBackground") ref.ResetRaw(H.FillBackground);
                if (n == "_cooldownFill") ref.ResetRaw(H.Fill);
            }
        } setter(h);
        Engine::Fields f(setter);
        hud.Describe(f);
    }
};

using Hud = HudFixture;

// No system is started and no frame runs, so these values come from the display's creation step
// alone.
TEST_F(Hud, APlacedTurretShowsNothingUntilTheFirstUpdate) {
    HudTurret h = MakeHudTurret();
    EXPECT_EQ(h.Label->GetText(), "0.0/s");
    EXPECT_FALSE(h.TextBackground->ActiveSelf());
    EXPECT_FALSE(h.FillBackground->ActiveSelf());
    EXPECT_EQ(h.Fill->GetFillMethod(), Engine::FillMethod::Radial360);
    EXPECT_FLOAT_EQ(h.Fill->FillAmount(), 1.0f);
}

struct BuildCase {
    const char* Name;
    float Seg;  // BaseSeg 2
    // No value leaves out the available component, which shows as a rate of 0 just like too little
    // power.
    std::optional<float> Factor;
    float NeedPerShot;
    const char* Text;
};

class BuildText : public HudFixture, public ::testing::WithParamInterface<BuildCase> {};

TEST_P(BuildText, TheBuildPhaseShowsTheRateAsText) {
    const BuildCase& c = GetParam();
    Session.Phase = GamePhase::Build;
    // BaseSeg and SpeedK keep their defaults, 2 and 0.1, on which the expected texts rest.
    Pulse = EnergyWaveRuntime{.Seg = c.Seg};
    Start();
    HudTurret h = MakeHudTurret({.FireRate = 1.5f, .NeedPerSec = 1.5f, .NeedPerShot = c.NeedPerShot, .Factor = c.Factor});
    Frame();
    EXPECT_EQ(h.Label->GetText(), c.Text);
    EXPECT_TRUE(h.TextBackground->ActiveSelf());
    EXPECT_FALSE(h.FillBackground->ActiveSelf());
    EXPECT_FLOAT_EQ(h.Fill->FillAmount(), 0.0f);
}

// Too little power shows 0, not a reduced rate. SpeedFactor2 is 2 / 1 = 2 times 1.5. In
// CappedByProduction the speed alone would give 1.5 x 2 / 1.4 = 2.14, so the lower 1.5 that
// production allows is shown. NoProduction has (2 - 2) / 0.1 = 0 to pay for shots that cost 1.
INSTANTIATE_TEST_SUITE_P(Cases, BuildText,
                         ::testing::Values(BuildCase{"Unpowered", 1.0f, 0.5f, 0.0f, "0.0/s"},
                                           BuildCase{"NoAvailableComponent", 1.0f, std::nullopt, 0.0f, "0.0/s"},
                                           BuildCase{"SpeedFactor2", 1.0f, 1.0f, 0.0f, "3.0/s"},
                                           // production (2 - 1.4) / 0.1 = 6 per second over 4 per shot
                                           BuildCase{"CappedByProduction", 1.4f, 1.0f, 4.0f, "1.5/s"},
                                           BuildCase{"NoProduction", 2.0f, 1.0f, 1.0f, "0.0/s"}),
                         [](const auto& testInfo) { return std::string(testInfo.param.Name); });

TEST_F(Hud, InCombatTheFillEmptiesAtAShotAndRefillsOverTheCooldown) {
    Pulse = EnergyWaveRuntime{.Seg = 0.75f};  // speed factor 8/3: 1.5 x 8/3 = 4 shots a second
    // A step of 1/8 s is exact in binary, so the 0.5 s cooldown takes exactly 4 frames and the
    // fill can be checked at its half and its end.
    Delta = 1.0f / 8.0f;
    Start();
    HudTurret h = MakeHudTurret({.FireRate = 0.75f});  // 0.75 x 8/3 = 2 shots a second
    Frame();  // no target yet: full fill, text hidden
    EXPECT_FALSE(h.TextBackground->ActiveSelf());
    EXPECT_TRUE(h.FillBackground->ActiveSelf());
    EXPECT_FLOAT_EQ(h.Fill->FillAmount(), 1.0f);
    EXPECT_EQ(h.Label->GetText(), "2.0/s") << "the text follows the rate while hidden";

    Zombie z = MakeZombie({0.0f, 0.0f, 5.0f});
    Frame();
    ASSERT_EQ(h.T.Shooter->Shots.size(), 1u);
    EXPECT_FLOAT_EQ(h.Fill->FillAmount(), 0.0f) << "empty right after the shot";
    const float shotAt = h.T.Shooter->Shots[0].Time;
    world->DelEntity(z.Entity);  // no second shot
    Frame(2);                    // 0.25 s
    EXPECT_NEAR(h.Fill->FillAmount(), 0.5f, 1e-4f);
    Frame(2);  // 0.5 s
    EXPECT_FLOAT_EQ(h.Fill->FillAmount(), 1.0f);
    // When the refill is complete the shot time returns to a value far in the past, which marks
    // that no cooldown is running.
    EXPECT_LE(h.Hud->LastShotTime(), -100.0f) << "idle again";
    Frame(8);
    EXPECT_FLOAT_EQ(h.Fill->FillAmount(), 1.0f) << "stays full until the next shot";
    // Twelve frames have passed since the shot, three times the cooldown, so the full fill above
    // was not just the end of the refill.
    EXPECT_NEAR(Engine::Time::TimeSinceStart() - shotAt, 1.5f, 1e-4f);
}

TEST_F(Hud, ARateChangeWhileRefillingKeepsTheFillAndFinishesAtTheNewRate) {
    Delta = 1.0f / 8.0f;
    // No display system runs, so nothing but the calls below sets the rate, and the fill moves
    // through the display's own updates.
    Start(false);
    HudTurret h = MakeHudTurret();
    h.Hud->SetRate(2.0f, false, true);
    h.Hud->NotifyShotFired();
    Frame(2);  // 0.25 s of 0.5 s
    EXPECT_NEAR(h.Fill->FillAmount(), 0.5f, 1e-4f);

    // The shot time has to move along with the rate. After 0.25 s the fill is 0.5; with the old
    // shot time it would become 0.25 / 1 = 0.25 and jump back. Instead half of the new 1 s counts
    // as passed, and each frame adds 0.125.
    h.Hud->SetRate(1.0f, false, true);
    EXPECT_FLOAT_EQ(h.Hud->CooldownDuration(), 1.0f);
    Frame();
    EXPECT_NEAR(h.Fill->FillAmount(), 0.625f, 1e-4f) << "half of the remaining second passes at 1/8 a frame";
    Frame(3);
    EXPECT_FLOAT_EQ(h.Fill->FillAmount(), 1.0f) << "complete 0.5 s after the change";

    h.Hud->SetRate(1.0f, false, true);
    h.Hud->NotifyShotFired();
    const double before = h.Hud->LastShotTime();
    // Adding 1e-7 reaches the next float above 1, so the two rates do differ, and an exact
    // comparison would treat this as a change.
    h.Hud->SetRate(1.0f + 1e-7f, false, true);
    EXPECT_EQ(h.Hud->LastShotTime(), before) << "a rate that did not really change moves nothing";
}

// A turret that never fires has no cooldown running, so its fill rests at full, not at empty. The
// lack of power shows only in the rate text.
TEST_F(Hud, AnUnpoweredTurretInCombatShowsAFullFill) {
    Start();
    HudTurret h = MakeHudTurret({.NeedPerSec = 2.0f, .Factor = 0.0f});
    MakeZombie({0.0f, 0.0f, 5.0f});
    Frame(30);
    EXPECT_TRUE(h.T.Shooter->Shots.empty());
    EXPECT_TRUE(h.FillBackground->ActiveSelf());
    EXPECT_FLOAT_EQ(h.Fill->FillAmount(), 1.0f);
    EXPECT_EQ(h.Label->GetText(), "0.0/s");
}

class OtherPhase : public HudFixture, public ::testing::WithParamInterface<GamePhase> {};

TEST_P(OtherPhase, HidesTextAndFillAndShowsNoRate) {
    Session.Phase = GamePhase::Build;
    Start();
    HudTurret h = MakeHudTurret();
    // A frame in the build phase first gives the text a real rate, so the 0.0/s further down has
    // to come from the change of phase.
    Frame();
    ASSERT_EQ(h.Label->GetText(), "1.5/s");
    // Starts a cooldown by hand, so there is a shot time that hiding the display could wrongly
    // reset.
    h.Hud->NotifyShotFired();
    const double pending = h.Hud->LastShotTime();
    Session.Phase = GetParam();
    Frame();
    EXPECT_FALSE(h.TextBackground->ActiveSelf());
    EXPECT_FALSE(h.FillBackground->ActiveSelf());
    EXPECT_FLOAT_EQ(h.Fill->FillAmount(), 0.0f);
    EXPECT_EQ(h.Label->GetText(), "0.0/s");
    EXPECT_EQ(h.Hud->LastShotTime(), pending) << "the pending shot time stays";
}

INSTANTIATE_TEST_SUITE_P(Cases, OtherPhase, ::testing::Values(GamePhase::Menu, GamePhase::GameOver, GamePhase::Win),
                         [](const auto& testInfo) { return Engine::EnumName(testInfo.param); });

// 0.25 is exact in binary and therefore a true tie: a formatter that rounds ties to even would
// print 0.2.
TEST_F(Hud, RateTextFormat) {
    EXPECT_EQ(TurretHudUI::FormatRate(0.0f), "0.0/s");
    EXPECT_EQ(TurretHudUI::FormatRate(1.5f), "1.5/s");
    EXPECT_EQ(TurretHudUI::FormatRate(6.0f), "6.0/s");
    EXPECT_EQ(TurretHudUI::FormatRate(12.34f), "12.3/s");
    EXPECT_EQ(TurretHudUI::FormatRate(0.25f), "0.3/s") << "halves away from zero, as the pattern rounds";
}

TEST_F(Hud, ThePivotFacesTheCameraAfterTheFramesUpdates) {
    Start(false);
    HudTurret h = MakeHudTurret();
    SceneObject* cam = scene->CreateObject("Camera");
    cam->AddComponent<Engine::Camera>();
    // Seen from the pivot at height 1.2 the camera is 10 up and 10 back, so the pivot has to pitch
    // by 45 degrees as well as turn around.
    cam->GetTransform().SetPosition({0.0f, 11.2f, -10.0f});
    Frame();
    // Works from the current positions at each call. The angle is 0 when the pivot's forward axis
    // points at the camera and 180 when it points away.
    auto facesCamera = [&] {
        const Vec3 toCamera =
            Engine::Math::Normalized(cam->GetTransform().Position() - h.Pivot->GetTransform().Position());
        return Engine::Math::Angle(h.Pivot->GetTransform().Forward(), toCamera);
    };
    EXPECT_NEAR(facesCamera(), 0.0f, 0.01f);

    // It turns again after the camera moves, the turret moves, or something else turned it.
    cam->GetTransform().SetPosition({8.0f, 6.0f, 3.0f});
    Frame();
    EXPECT_NEAR(facesCamera(), 0.0f, 0.01f) << "camera moved";
    // The pivot moves along as a child, so the direction to the camera changes although its local
    // position does not.
    h.T.Object->GetTransform().SetPosition({-3.0f, 0.0f, 4.0f});
    Frame();
    EXPECT_NEAR(facesCamera(), 0.0f, 0.01f) << "turret moved";
    h.Pivot->GetTransform().SetRotation(Engine::Math::Identity());
    Frame();
    EXPECT_NEAR(facesCamera(), 0.0f, 0.01f) << "pivot turned away";
    // The display stays where it is while the turret turns beneath it.
    h.T.Object->GetTransform().SetEulerAngles({0.0f, 70.0f, 0.0f});
    // The pivot sits on the axis of the turn, so its position holds while the inherited rotation
    // swings it 70 degrees aside. Watching positions alone would miss this.
    Frame();
    EXPECT_NEAR(facesCamera(), 0.0f, 0.01f) << "turret turned in place";
    // Under another parent with the same local pose, somewhere else.
    SceneObject* stand = scene->CreateObject("Stand");
    stand->GetTransform().SetPosition({6.0f, 0.0f, -2.0f});
    stand->GetTransform().SetEulerAngles({0.0f, -40.0f, 0.0f});
    // Passing false keeps the local pose: the pivot stays 1.2 above its parent and lands at (6,
    // 1.2, -2). Only its world pose tells that it has moved.
    h.Pivot->SetParent(stand, false);
    Frame();
    EXPECT_NEAR(facesCamera(), 0.0f, 0.01f) << "moved to another parent";

    Engine::DestroyImmediate(cam);
    // Copied before the frame and compared exactly after it: without a camera the rotation must
    // not be written at all.
    const Engine::Quat kept = h.Pivot->GetTransform().Rotation();
    Frame();
    EXPECT_EQ(h.Pivot->GetTransform().Rotation(), kept) << "no camera: the last orientation stays";
}

}  // namespace
}  // namespace TurretTests
