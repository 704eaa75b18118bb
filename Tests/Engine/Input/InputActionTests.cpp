/*
 * Feeds raw key and stick events into the shared Input and checks what an action map parsed from
 * JSON makes of them. Each test sends its events, runs a frame and then compares the recorded
 * callbacks and the value the action reads. The recorder listens before the asset is enabled, so
 * nothing the action reports from then on is missed. Since the Input is one instance for the whole
 * process, it is reset before and after each test. The last test needs no input and covers parse
 * errors and lookups.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Engine/Input/Input.h"
#include "Engine/Input/InputActions.h"

using namespace Engine;

namespace {

// Two bindings drive the one action: a composite of four keys, then a stick with a dead zone.
// Their order matters, because the tie in the stick test goes to the one listed first.
const char* MapText = R"json({
  "name": "Test",
  "maps": [{
    "name": "Player",
    "actions": [{"name": "Movement", "type": "Value", "expectedControlType": "Vector2", "initialStateCheck": true}],
    "bindings": [
      {"name": "WASD", "path": "2DVector", "action": "Movement", "isComposite": true},
      {"name": "up", "path": "<Keyboard>/w", "groups": "Keyboard", "action": "Movement", "isPartOfComposite": true},
      {"name": "down", "path": "<Keyboard>/s", "groups": "Keyboard", "action": "Movement", "isPartOfComposite": true},
      {"name": "left", "path": "<Keyboard>/a", "groups": "Keyboard", "action": "Movement", "isPartOfComposite": true},
      {"name": "right", "path": "<Keyboard>/d", "groups": "Keyboard", "action": "Movement", "isPartOfComposite": true},
      {"path": "<Gamepad>/leftStick", "processors": "StickDeadzone(min=0.2,max=0.8)", "groups": "Gamepad", "action": "Movement"}
    ]
  }],
  "controlSchemes": [{"name": "Keyboard", "bindingGroup": "Keyboard", "devices": [{"devicePath": "<Keyboard>"}]}]
})json";

struct Recorder {
    std::vector<std::string> Calls;
    Vec2 Last{0.0f};
    void Attach(InputAction& a) {
        // The callbacks capture this, so the recorder must stay at its address for as long as the
        // action can still fire.
        a.Started.Add([this](const InputActionContext& c) { Record("started", c); });
        a.Performed.Add([this](const InputActionContext& c) { Record("performed", c); });
        a.Canceled.Add([this](const InputActionContext& c) { Record("canceled", c); });
    }
    void Record(const char* what, const InputActionContext& c) {
        Calls.push_back(what);
        // Only the newest value is kept, so a test has to look at Last before the next callback
        // replaces it.
        Last = c.ReadVec2();
    }
};

struct Actions : ::testing::Test {
    Input& input = Input::Instance();
    std::unique_ptr<InputActionAsset> asset;
    InputAction* movement = nullptr;
    Recorder rec;
    void SetUp() override {
        input.Reset();
        asset = InputActionAsset::FromJson(MapText);
        movement = asset->FindAction("Player/Movement", true);
        // Attached before Enable, so that a callback raised by enabling would be recorded too.
        rec.Attach(*movement);
        asset->Enable();
    }
    void TearDown() override {
        // Dropped by hand because members are destroyed in reverse order: left to that, rec would
        // go first while the action still held callbacks into it.
        asset.reset();
        input.Reset();
    }
    void Frame() { input.BeginFrame(); }
};

TEST_F(Actions, KeysStartChangeAndCancelTheMovementValue) {
    input.KeyDown("W");
    Frame();
    // The first press raises both callbacks within one frame, in this order.
    EXPECT_EQ(rec.Calls, (std::vector<std::string>{"started", "performed"}));
    EXPECT_EQ(rec.Last, Vec2(0, 1));

    input.KeyDown("D");
    Frame();
    ASSERT_EQ(rec.Calls.size(), 3u);
    EXPECT_EQ(rec.Calls.back(), "performed");
    // W and D together give (1, 1), which is scaled to length 1, so each part is the root of 0.5,
    // about 0.707.
    EXPECT_NEAR(rec.Last.x, std::sqrt(0.5f), 1e-5f) << "a diagonal is as long as a straight press";
    EXPECT_NEAR(rec.Last.y, std::sqrt(0.5f), 1e-5f);

    Frame();
    EXPECT_EQ(rec.Calls.size(), 3u) << "no change, no callback";

    // Both keys go up before the frame runs, so the action sees one change from the diagonal to
    // zero.
    input.KeyUp("W");
    input.KeyUp("D");
    Frame();
    EXPECT_EQ(rec.Calls.back(), "canceled");
    EXPECT_EQ(rec.Last, Vec2(0, 0));
    EXPECT_EQ(movement->ReadVec2(), Vec2(0, 0));
}

TEST_F(Actions, AResetLetsGoOfWhatWasHeldAndAnotherInputStateIsReadAfresh) {
    input.KeyDown("W");
    Frame();
    ASSERT_EQ(movement->ReadVec2(), Vec2(0, 1));
    // The keys are gone without a release event: the action must not keep its last reading.
    input.Reset();
    Frame();
    EXPECT_EQ(rec.Calls.back(), "canceled");
    EXPECT_EQ(movement->ReadVec2(), Vec2(0, 0));

    // Evaluating against another input state reads that state, not the last one seen.
    Input other;
    other.KeyDown("D");
    other.BeginFrame();
    EXPECT_EQ(movement->Evaluate(other), Vec2(1, 0));
    // Going back to the shared input must read zero again, so nothing from the other state is
    // carried over.
    EXPECT_EQ(movement->Evaluate(input), Vec2(0, 0));
}

TEST_F(Actions, TheStickGoesThroughItsDeadZoneAndTheLargestControlWins) {
    const struct {
        Vec2 Stick;
        Vec2 Expected;
    } cases[] = {
        {{0.1f, 0.1f}, {0, 0}},        // inside the dead zone
        {{0.5f, 0.0f}, {0.5f, 0.0f}},  // (0.5 - 0.2) / (0.8 - 0.2)
        {{0.0f, -1.0f}, {0, -1}},      // beyond the outer edge counts as full
    };
    // The cases share one stick that stays where it was last put. The final case leaves it at (0,
    // -1), and the checks after the loop rely on that.
    for (const auto& c : cases) {
        input.StickMoved("Gamepad/leftStick", c.Stick);
        Frame();
        EXPECT_NEAR(movement->ReadVec2().x, c.Expected.x, 1e-5f);
        EXPECT_NEAR(movement->ReadVec2().y, c.Expected.y, 1e-5f);
    }
    // A gives (-1, 0), of length 1, and the stick is still held at length 1, so neither control is
    // larger.
    input.KeyDown("A");
    Frame();
    EXPECT_EQ(movement->ReadVec2(), Vec2(-1, 0)) << "a tie goes to the first binding, the keys";
    input.KeyUp("A");
    Frame();
    EXPECT_EQ(movement->ReadVec2(), Vec2(0, -1)) << "the stick alone";
}

TEST_F(Actions, DisablingCancelsAndADisabledActionHearsNothing) {
    input.KeyDown("S");
    Frame();
    asset->Disable();
    // No frame runs between Disable and this check: the cancel has to come from Disable itself.
    EXPECT_EQ(rec.Calls.back(), "canceled");
    const std::size_t calls = rec.Calls.size();
    // S goes up and W goes down while the action is disabled, so W is already held when it is
    // enabled again.
    input.KeyUp("S");
    input.KeyDown("W");
    Frame();
    EXPECT_EQ(rec.Calls.size(), calls);
    asset->Enable();
    Frame();
    EXPECT_EQ(rec.Calls.back(), "performed") << "the initial state check reports a key already held";
    EXPECT_EQ(rec.Last, Vec2(0, 1));
}

TEST(InputActionAsset, BadTextsNameWhatIsWrong) {
    const struct {
        const char* Text;
        const char* Expected;
    } cases[] = {
        {"{", "not JSON"},
        {R"({"maps": [{"name": "P", "actions": [], "bindings": [{"path": "<Keyboard>/w", "action": "Jump"}]}]})",
         "$.maps[0].bindings[0].action: map 'P' has no action 'Jump'"},
        {R"({"maps": [{"name": 3}]})", "$.maps[0].name must be a string"},
    };
    for (const auto& c : cases) {
        try {
            // A text that parses without throwing falls through to ADD_FAILURE, so each case has
            // to throw.
            InputActionAsset::FromJson(c.Text);
            ADD_FAILURE() << c.Text;
        } catch (const InputActionError& e) {
            // Looks for the expected text inside the message, so the message may say more around
            // it.
            EXPECT_NE(std::string(e.what()).find(c.Expected), std::string::npos) << e.what();
        }
    }
    auto asset = InputActionAsset::FromJson(MapText);
    // A missing map gives null by default and throws only when the second argument asks for it.
    EXPECT_EQ(asset->FindActionMap("UI"), nullptr);
    EXPECT_THROW(asset->FindActionMap("UI", true), InputActionError);
    EXPECT_THROW(asset->FindAction("Player/Jump", true), InputActionError);
    ASSERT_NE(asset->FindControlScheme("Keyboard"), nullptr);
    EXPECT_EQ(asset->FindControlScheme("Keyboard")->Devices, (std::vector<std::string>{"<Keyboard>"}));
}

}  // namespace
