#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "Engine/UI/CanvasScaler.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/FontAtlas.h"
#include "Engine/UI/IDragHandler.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UiImage.h"
#include "Engine/UI/UiMask.h"
#include "Engine/UI/UiRenderer.h"
#include "Tests/Engine/UI/UiTestScene.h"

using namespace Engine;
using UiTest::RectSetup;

namespace {

TEST(CanvasScaler, ScaleFactorFollowsTheMatchModeAndTheScreen) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        ScreenMatchMode Mode;
        float Match;
        Vec2 Reference, Screen;
        float Expected;
    } cases[] = {
        // By width: the same aspect at every size, then a taller and a wider screen.
        {ScreenMatchMode::MatchWidthOrHeight, 0, {720, 1280}, {360, 640}, 0.5f},
        {ScreenMatchMode::MatchWidthOrHeight, 0, {720, 1280}, {720, 1280}, 1},
        {ScreenMatchMode::MatchWidthOrHeight, 0, {720, 1280}, {1440, 2560}, 2},
        {ScreenMatchMode::MatchWidthOrHeight, 0, {720, 1280}, {720, 1600}, 1},
        {ScreenMatchMode::MatchWidthOrHeight, 1, {720, 1280}, {720, 1600}, 1.25f},
        // A blend is halfway on a logarithmic scale: twice as wide, as high -> sqrt 2.
        {ScreenMatchMode::MatchWidthOrHeight, 0.5f, {720, 1280}, {1440, 1280}, std::sqrt(2.0f)},
        {ScreenMatchMode::MatchWidthOrHeight, 0.5f, {720, 1280}, {360, 640}, 0.5f},
        // The smaller or the larger ratio.
        {ScreenMatchMode::Expand, 0, {720, 1280}, {720, 1600}, 1},
        {ScreenMatchMode::Expand, 0, {720, 1280}, {1080, 1280}, 1},
        {ScreenMatchMode::Expand, 0, {720, 1280}, {1080, 1920}, 1.5f},
        {ScreenMatchMode::Shrink, 0, {720, 1280}, {720, 1600}, 1.25f},
        {ScreenMatchMode::Shrink, 0, {720, 1280}, {1080, 1280}, 1.5f},
        // Content out of range: the match factor is held to 0..1, an unusable side counts as a ratio of 1.
        {ScreenMatchMode::MatchWidthOrHeight, 3, {720, 1280}, {720, 1600}, 1.25f},
        {ScreenMatchMode::MatchWidthOrHeight, -2, {720, 1280}, {720, 1600}, 1},
        {ScreenMatchMode::MatchWidthOrHeight, nan, {720, 1280}, {1440, 1600}, 2},
        {ScreenMatchMode::MatchWidthOrHeight, 0, {0, 1280}, {1440, 2560}, 1},
        {ScreenMatchMode::MatchWidthOrHeight, 1, {720, -5}, {1440, 2560}, 1},
        {ScreenMatchMode::Expand, 0, {720, 1280}, {0, 0}, 1},
    };
    for (const Case& c : cases) {
        CanvasScaler scaler;
        scaler.SetMatchMode(c.Mode);
        scaler.SetMatchWidthOrHeight(c.Match);
        scaler.SetReferenceResolution(c.Reference);
        EXPECT_NEAR(scaler.ScaleFactorFor(c.Screen), c.Expected, 1e-5f)
            << "mode " << static_cast<int>(c.Mode) << " match " << c.Match << " reference " << c.Reference.x << "x"
            << c.Reference.y << " screen " << c.Screen.x << "x" << c.Screen.y;
    }
}

// A canvas scaled for 720 x 1280 on a screen half that size: rectangles stay in
// reference units, hits and drawing go through the factor.
class ScaledCanvas : public ::testing::Test {
protected:
    ScaledCanvas() {
        Screen::SetSize(360, 640);
        scaler = ui.CanvasObject->AddComponent<CanvasScaler>();
        // 100 x 50 in the top-right corner, 10 units in from both edges.
        button = ui.Make(ui.CanvasObject, "Button", RectSetup{{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}});
        button->AddComponent<UiImage>();
    }
    ~ScaledCanvas() override { Screen::SetSize(800, 600); }
    RectTransform& Rt(SceneObject* o) { return UiTest::UiScene::Rt(o); }

    UiTest::UiScene ui;
    CanvasScaler* scaler = nullptr;
    SceneObject* button = nullptr;
};

TEST_F(ScaledCanvas, RectanglesAreInReferenceUnitsAndHitsFollowTheScreen) {
    EXPECT_EQ(Rt(ui.CanvasObject).CanvasRect(), (Rect{0, 0, 720, 1280}));
    EXPECT_EQ(Rt(button).ParentRect(), (Rect{0, 0, 720, 1280}));
    EXPECT_EQ(Rt(button).CanvasRect(), (Rect{610, 1220, 100, 50}));
    EXPECT_EQ(Rt(button).ScreenRect(), (Rect{305, 610, 50, 25}));

    auto& events = ui.Host->Host().UiEvents();
    auto hits = [&](Vec2 screen) {
        Graphic* g = events.RaycastTopmost(screen);
        return g && &g->Owner() == button;
    };
    EXPECT_TRUE(hits({330, 622})) << "the middle of the drawn button";
    EXPECT_FALSE(hits({300, 622})) << "left of it on the screen";
    EXPECT_FALSE(hits({650, 1240})) << "where the reference layout would put it in pixels";
    EXPECT_TRUE(Rt(button).ContainsScreenPoint({354, 634}));
    auto local = Rt(button).ScreenToLocalPoint({330, 622});
    ASSERT_TRUE(local.has_value());
    EXPECT_EQ(*local, Vec2(-50, -26)) << "relative to the top-right pivot, in canvas units";

    // A bigger screen, a changed reference and a disabled scaler each lay the canvas out again.
    Screen::SetSize(1440, 2560);
    EXPECT_EQ(Rt(button).CanvasRect(), (Rect{610, 1220, 100, 50}));
    EXPECT_EQ(Rt(button).ScreenRect(), (Rect{1220, 2440, 200, 100}));
    EXPECT_TRUE(hits({1320, 2490}));
    scaler->SetReferenceResolution({1440, 2560});
    EXPECT_EQ(Rt(button).CanvasRect(), (Rect{1330, 2500, 100, 50}));
    EXPECT_TRUE(hits({1380, 2520}));
    scaler->SetEnabled(false);
    Screen::SetSize(360, 640);
    EXPECT_EQ(Rt(button).CanvasRect(), (Rect{250, 580, 100, 50})) << "unscaled: pixels";
    EXPECT_EQ(Rt(button).ScreenRect(), Rt(button).CanvasRect());
    EXPECT_TRUE(hits({300, 600}));
}

TEST_F(ScaledCanvas, TallerScreensMatchedByWidthGainHeight) {
    Screen::SetSize(720, 1600);
    EXPECT_EQ(Rt(ui.CanvasObject).CanvasRect(), (Rect{0, 0, 720, 1600}));
    EXPECT_EQ(Rt(button).ScreenRect(), (Rect{610, 1540, 100, 50}));
    scaler->SetMatchWidthOrHeight(1);
    EXPECT_EQ(Rt(ui.CanvasObject).CanvasRect(), (Rect{0, 0, 576, 1280}));
    EXPECT_EQ(Rt(button).ScreenRect(), (Rect{582.5f, 1525, 125, 62.5f}));
}

// Follows the pointer the way a dragged icon does: the pointer's screen position
// taken into the canvas.
class FollowPointer : public Behaviour, public IDragHandler {
    ENGINE_COMPONENT(FollowPointer)
public:
    void OnDrag(const PointerEventData& data) override {
        auto& rt = static_cast<RectTransform&>(Owner().GetTransform());
        if (auto p = rt.ScreenToCanvasPoint(data.Position)) rt.SetCanvasPosition(*p);
    }
};

TEST_F(ScaledCanvas, DragsAndSlidersReadThePointerInCanvasUnits) {
    button->AddComponent<FollowPointer>();
    ui.Host->Drag({330, 622}, {100, 200});
    // Its pivot, the top-right corner, ends under the pointer.
    EXPECT_EQ(Rt(button).ScreenRect().Max(), Vec2(100, 200));
    EXPECT_EQ(Rt(button).CanvasPosition(), Vec2(200, 400));

    // A 200-unit track from x = 100, drawn 100 pixels wide from x = 50.
    auto* track = ui.Make(ui.CanvasObject, "Track", RectSetup{{0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 20}});
    track->AddComponent<UiImage>();
    auto* slider = track->AddComponent<Slider>();
    slider->SetRange(0, 100);
    ui.Host->PointerDown({75, 55});
    ui.Host->Step();
    EXPECT_FLOAT_EQ(slider->Value(), 25);
    ui.Host->PointerMove({125, 55});
    ui.Host->PointerUp({125, 55});
    ui.Host->Step();
    EXPECT_FLOAT_EQ(slider->Value(), 75);
}

TEST_F(ScaledCanvas, DrawsInPixelsAndLeavesWorldSpacePanelsAlone) {
    std::string error;
    auto font = FontAtlas::Load(FontAtlas::DefaultFontPath(), error);
    ASSERT_NE(font, nullptr) << error;
    // A mask over the button's left half clips an image twice its width; the label fills the button.
    ui.Make(button, "Mask", RectSetup{{0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0}})->AddComponent<UiMask>();
    auto* label = ui.Make(button, "Label", RectSetup{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    auto* text = label->AddComponent<Text>();
    text->SetText("Go");
    text->SetFontSize(40);
    text->SetAlignment(AlignmentAnchor::MiddleCenter);
    auto* clipped = ui.Make(button->FindChild("Mask"), "Clipped", RectSetup{{0, 0}, {1, 1}, {0, 0}, {0, 0}, {50, 0}});
    clipped->AddComponent<UiImage>();

    UiRenderer renderer(ui.Host->GetRuntime(), font);
    auto items = renderer.BuildDrawList();
    ASSERT_GE(items.size(), 3u);
    EXPECT_EQ(items[0].Area, (Rect{305, 610, 50, 25}));
    // The label at the size it is drawn: 20 pixels, centred in the drawn button.
    auto glyphs = font->LayoutLine("Go", 20, {305 + (50 - font->LineWidth("Go", 20)) / 2,
                                              610 + 12.5f + font->LineHeight(20) / 2 - font->Ascent(20)});
    ASSERT_EQ(items.size(), 2 + glyphs.size());
    EXPECT_EQ(items[1].Area, (Rect{305, 610, 25, 25})) << "the mask clips in pixels too";
    EXPECT_EQ(items[1].Uv, Vec4(0, 0, 0.5f, 1));
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        EXPECT_NEAR(items[2 + i].Area.X, glyphs[i].Min.x, 1e-3f) << "glyph " << i;
        EXPECT_NEAR(items[2 + i].Area.Y, glyphs[i].Min.y, 1e-3f) << "glyph " << i;
        EXPECT_NEAR(items[2 + i].Area.Height, glyphs[i].Max.y - glyphs[i].Min.y, 1e-3f) << "glyph " << i;
    }

    // A scaler on a world-space panel changes nothing: its units are the panel's own.
    auto* panel = ui.MakeCanvas("Panel", 0);
    panel->GetComponent<Canvas>()->SetRenderMode(CanvasRenderMode::WorldSpace);
    panel->AddComponent<CanvasScaler>();
    Rt(panel).SetSizeDelta({400, 200});
    ui.Make(panel, "Dial", RectSetup{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 25}, {40, 40}})
        ->AddComponent<UiImage>();
    EXPECT_FLOAT_EQ(panel->GetComponent<Canvas>()->ScaleFactor(), 1);
    auto world = renderer.BuildWorldDrawList();
    ASSERT_EQ(world.size(), 1u);
    EXPECT_EQ(world[0].Area, (Rect{30, 5, 40, 40}));
}

}  // namespace
