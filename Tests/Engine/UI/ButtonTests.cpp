/*
 * Checks the tint a button gives its image at two points: in the draw list handed to the renderer
 * and in the pixels that come out. The fixture puts two buttons on one canvas, so a change to one
 * can be compared with the other. Each test changes a state, steps the host to draw a new frame,
 * and then reads the colours.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Engine/Render/Image.h"
#include "Engine/Render/OffscreenRenderer.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/UiImage.h"
#include "Engine/UI/UiRenderer.h"
#include "Tests/Engine/UI/UiTestScene.h"

using namespace Engine;
using UiTest::RectSetup;

namespace {

// With anchors and pivot at zero, min is the corner nearest the canvas origin. Left at {10, 10}
// with size {80, 80} covers 10 to 90 on both axes, so its centre is (50, 50); Right's is (150,
// 50).
RectSetup At(Vec2 min, Vec2 size) { return {{0, 0}, {0, 0}, {0, 0}, min, size}; }

// Two white buttons side by side, drawn into a 200 x 100 offscreen target over black.
struct ButtonDrawing : ::testing::Test {
    UiTest::UiScene ui;
    std::unique_ptr<OffscreenRenderer> offscreen;
    std::unique_ptr<UiRenderer> uiRenderer;
    Button* left = nullptr;
    Button* right = nullptr;

    void SetUp() override {
        std::string error;
        offscreen = OffscreenRenderer::Create(200, 100, error);
        ASSERT_NE(offscreen, nullptr) << error;
        left = MakeButton("Left", {10, 10});
        right = MakeButton("Right", {110, 10});
        uiRenderer = std::make_unique<UiRenderer>(ui.Host->GetRuntime(), nullptr);
        uiRenderer->Attach(offscreen->GetRenderer());
        ui.Host->Host().AttachRenderer(offscreen.get());
    }
    void TearDown() override {
        // The interface renderer is detached while the offscreen one still exists. The host is
        // destroyed after both, so it must let go of its raw pointer here.
        uiRenderer->Detach();
        ui.Host->Host().AttachRenderer(nullptr);
    }
    Button* MakeButton(const char* name, Vec2 min) {
        SceneObject* o = ui.Make(ui.CanvasObject, name, At(min, {80, 80}));
        o->AddComponent<UiImage>();
        return o->AddComponent<Button>();
    }
    // What the renderer is handed for the button's image.
    Color Handed(const Button* b) {
        // The buttons do not overlap, so a centre lies in one button's image only. If no item
        // covers it, the clear colour makes the comparison fail.
        for (const UiRenderer::DrawItem& item : uiRenderer->BuildDrawList())
            if (item.Area.Contains(static_cast<RectTransform&>(b->Owner().GetTransform()).CanvasRect().Center()))
                return item.Tint;
        return Color::Clear();
    }
    // The drawn pixel at the button's centre.
    Color Drawn(const Button* b) {
        // Shows the last frame drawn, so a Step is needed after a change, whereas Handed builds a
        // new list on each call. The centres lie halfway up the target, so the direction of the y
        // axis does not matter.
        return offscreen->ReadPixels().At(static_cast<RectTransform&>(b->Owner().GetTransform()).CanvasRect().Center());
    }
};

// One step of an 8-bit channel is about 0.004, so the tolerance takes in rounding but not a wrong
// tint.
void ExpectColour(Color actual, Color expected, const std::string& what) {
    EXPECT_NEAR(actual.r, expected.r, 0.01f) << what;
    EXPECT_NEAR(actual.g, expected.g, 0.01f) << what;
    EXPECT_NEAR(actual.b, expected.b, 0.01f) << what;
    EXPECT_NEAR(actual.a, expected.a, 0.01f) << what;
}

// The disabled tint over black: 0.78 at half coverage.
constexpr Color DimmedPixel{0.39f, 0.39f, 0.39f, 1.0f};

}  // namespace

TEST_F(ButtonDrawing, ANonInteractableButtonIsDrawnDimmedAndAnInteractableOneInItsOwnColour) {
    right->SetInteractable(false);
    ui.Host->Step();
    ExpectColour(Handed(left), Color::White(), "interactable, handed");
    ExpectColour(Handed(right), Button::DefaultDisabledColor, "not interactable, handed");
    ExpectColour(Drawn(left), Color::White(), "interactable, drawn");
    ExpectColour(Drawn(right), DimmedPixel, "not interactable, drawn");

    right->SetInteractable(true);
    ui.Host->Step();
    ExpectColour(Drawn(right), Color::White(), "interactable again");
}

TEST_F(ButtonDrawing, TheTintFollowsACanvasGroupAndMultipliesTheImagesOwnColour) {
    auto* image = left->Owner().GetComponent<UiImage>();
    image->SetColor({1.0f, 0.5f, 0.0f, 1.0f});
    auto* group = left->Owner().AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    ui.Host->Step();
    // Tint times image colour, channel by channel: 1.0 x 0.78 = 0.78, 0.5 x 0.78 = 0.39, 0 stays
    // 0, and alpha is 1.0 x 0.5. The button's own flag was not touched; the group alone dims it.
    ExpectColour(Handed(left), {0.78f, 0.39f, 0.0f, 0.5f}, "dimmed through the group");
    EXPECT_EQ(image->GetColor(), (Color{1.0f, 0.5f, 0.0f, 1.0f})) << "the image keeps its own colour";
    group->SetInteractable(true);
    ui.Host->Step();
    ExpectColour(Handed(left), {1.0f, 0.5f, 0.0f, 1.0f}, "live again");
}

TEST_F(ButtonDrawing, APressShowsUntilTheReleaseAndAClickStillFollows) {
    const Vec2 centre = static_cast<RectTransform&>(left->Owner().GetTransform()).CanvasRect().Center();
    int clicks = 0;
    left->OnClick.Add([&] { ++clicks; });
    ui.Host->PointerDown(centre);
    ui.Host->Step();
    EXPECT_TRUE(left->IsPressed());
    ExpectColour(Drawn(left), Button::DefaultPressedColor, "held");
    ExpectColour(Drawn(right), Color::White(), "the other button");
    ui.Host->PointerUp(centre);
    ui.Host->Step();
    EXPECT_FALSE(left->IsPressed());
    EXPECT_EQ(clicks, 1);
    ExpectColour(Drawn(left), Color::White(), "released");

    // A press on a button that cannot be pressed shows no press.
    right->SetInteractable(false);
    const Vec2 other = static_cast<RectTransform&>(right->Owner().GetTransform()).CanvasRect().Center();
    ui.Host->PointerDown(other);
    ui.Host->Step();
    EXPECT_FALSE(right->IsPressed());
    ExpectColour(Handed(right), Button::DefaultDisabledColor, "disabled, pressed on");
    ui.Host->PointerUp(other);
    ui.Host->Step();

    // A disabled button component leaves its image untinted.
    right->SetEnabled(false);
    ui.Host->Step();
    // The button is still non-interactable here, so white shows that the disabled component takes
    // its tint away altogether.
    ExpectColour(Handed(right), Color::White(), "component disabled");
}
