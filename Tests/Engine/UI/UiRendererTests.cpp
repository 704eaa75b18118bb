/*
 * Checks text layout and drawing of the user interface at two levels. The FontAtlas and UiRenderer
 * tests work on numbers: glyph boxes from the atlas, and the draw list a renderer builds from the
 * scene's canvases. The UiRendererDrawing tests go on to pixels: they attach a UiRenderer to an
 * offscreen renderer, hand that target to the host, step one frame and read the image back.
 * Expected text positions come from the font's own metrics, so they do not depend on the face.
 * Coordinates have y pointing up, with a rectangle given by its lower left corner and its size.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "Engine/Cameras/Camera.h"
#include "Engine/Render/OffscreenRenderer.h"
#include "Engine/Render/Renderer.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/FontAtlas.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UiImage.h"
#include "Engine/UI/UiMask.h"
#include "Engine/UI/UiRenderer.h"
#include "Tests/Engine/UI/UiTestScene.h"

using namespace Engine;
using UiTest::RectSetup;

namespace {

// A failed load is only recorded here and the null pointer is still returned, so callers assert on
// the result before they use it.
std::shared_ptr<FontAtlas> DefaultFont() {
    std::string error;
    auto font = FontAtlas::Load(FontAtlas::DefaultFontPath(), error);
    EXPECT_NE(font, nullptr) << error;
    return font;
}

// With all anchors and the pivot at zero, min is the offset of the lower left corner from the
// parent's lower left corner. A child at {50, 0} in a panel at {100, 100} therefore starts at
// {150, 100}.
RectSetup At(Vec2 min, Vec2 size) { return {{0, 0}, {0, 0}, {0, 0}, min, size}; }

TEST(FontAtlas, LaysOutGlyphsOnTheBaselineAndScalesWithTheSize) {
    auto font = DefaultFont();
    ASSERT_NE(font, nullptr);
    EXPECT_GT(font->AtlasSprite()->Width(), 0);
    // The width of a pair has to equal the sum of its letters, which a kerning adjustment between
    // the two would break.
    EXPECT_FLOAT_EQ(font->LineWidth("ab", 20), font->LineWidth("a", 20) + font->LineWidth("b", 20));
    EXPECT_NEAR(font->LineWidth("Play", 40), 2 * font->LineWidth("Play", 20), 1e-3f);
    // The two escaped bytes form one accented letter in UTF-8; neither of them may add to the
    // width.
    EXPECT_FLOAT_EQ(font->LineWidth("a\xC3\xA9", 20), font->LineWidth("a", 20)) << "bytes outside ASCII are skipped";

    // The pen starts at x = 10 on a baseline at y = 100. The limits below are loose because the
    // exact boxes depend on the face.
    auto quads = font->LayoutLine("Ty", 32, {10, 100});
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_NEAR(quads[0].Min.y, 100, 1.5f) << "a capital sits on the baseline";
    EXPECT_GT(quads[0].Max.y, 120) << "and rises above it";
    EXPECT_LT(quads[1].Min.y, 95) << "a descender goes below it";
    EXPECT_LT(quads[0].Max.x, quads[1].Max.x);
    EXPECT_TRUE(font->LayoutLine(" ", 32, {0, 0}).empty()) << "a space advances without a quad";

    // A failed load has two results to keep: a null pointer, and a message that names the path.
    std::string error;
    EXPECT_EQ(FontAtlas::Load("/nonexistent/font.ttf", error), nullptr);
    EXPECT_EQ(error, "cannot read font '/nonexistent/font.ttf'");
}

TEST(UiRenderer, DrawsCanvasesBySortOrderWithAlphaAndMasks) {
    UiTest::UiScene ui;
    // This canvas is made before the panel below, so creation order would draw its image first.
    // Only sorting puts it last.
    auto* top = ui.MakeCanvas("Top", 2);
    auto* topImage = ui.Make(top, "TopImage", At({0, 0}, {10, 10}))->AddComponent<UiImage>();
    topImage->SetColor({0, 0, 1, 1});
    auto* panel = ui.Make(ui.CanvasObject, "Panel", At({100, 100}, {100, 100}));
    panel->AddComponent<UiImage>()->SetColor({1, 0, 0, 1});
    panel->AddComponent<UiMask>();
    // The group's alpha multiplies the tint of the graphics under it: the panel's own alpha of 1
    // becomes 0.5 in the list.
    panel->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    // Half of this child sticks out to the right of the panel.
    ui.Make(panel, "Wide", At({50, 0}, {100, 20}))->AddComponent<UiImage>()->SetColor({0, 1, 0, 1});
    // An image with a clear colour would be skipped for that alone, so this one keeps its default
    // colour and tests the fill amount by itself.
    auto* empty = ui.Make(panel, "Empty", At({0, 0}, {10, 10}))->AddComponent<UiImage>();
    empty->SetFillMethod(FillMethod::Radial360);
    empty->SetFillAmount(0);
    ui.Make(panel, "Invisible", At({0, 0}, {10, 10}))->AddComponent<UiImage>()->SetColor({1, 1, 1, 0});

    // No font is needed, as the scene holds no text.
    UiRenderer renderer(ui.Host->GetRuntime(), nullptr);
    auto items = renderer.BuildDrawList();
    // Five images are in the scene; Panel, Wide and TopImage remain. The assertion also guards the
    // indexing below.
    ASSERT_EQ(items.size(), 3u) << "empty fills and clear colours draw nothing";
    EXPECT_EQ(items[0].Area, (Rect{100, 100, 100, 100}));
    EXPECT_FLOAT_EQ(items[0].Tint.a, 0.5f);
    // Wide covers x from 150 to 250 and the mask ends at 200, so 50 of its 100 units remain. The
    // texture range must shrink by the same half, or the picture would be squeezed instead of cut.
    EXPECT_EQ(items[1].Area, (Rect{150, 100, 50, 20})) << "clipped to the mask";
    EXPECT_EQ(items[1].Uv, Vec4(0, 0, 0.5f, 1));
    EXPECT_EQ(items[2].Tint, (Color{0, 0, 1, 1})) << "the higher sort order comes last";
}

TEST(UiRenderer, AlignsTextInItsRectangle) {
    UiTest::UiScene ui;
    auto font = DefaultFont();
    ASSERT_NE(font, nullptr);
    auto* text = ui.Make(ui.CanvasObject, "Label", At({100, 100}, {300, 100}))->AddComponent<Text>();
    text->SetText("Go");
    text->SetFontSize(30);
    UiRenderer renderer(ui.Host->GetRuntime(), font);
    // The label spans x from 100 to 400 and y from 100 to 200. Top is the upper edge of the line,
    // so the baseline handed to LayoutLine lies one ascent below it.
    struct Case {
        AlignmentAnchor Anchor;
        float Left, Top;  // where the line's box starts
    } cases[] = {
        {AlignmentAnchor::UpperLeft, 100, 200},
        {AlignmentAnchor::MiddleCenter, 100 + (300 - font->LineWidth("Go", 30)) / 2, 150 + font->LineHeight(30) / 2},
        {AlignmentAnchor::LowerRight, 400 - font->LineWidth("Go", 30), 100 + font->LineHeight(30)},
    };
    for (const auto& c : cases) {
        // One renderer serves all the anchors, so a new alignment has to show in the very next
        // draw list.
        text->SetAlignment(c.Anchor);
        auto items = renderer.BuildDrawList();
        auto expected = font->LayoutLine("Go", 30, {c.Left, c.Top - font->Ascent(30)});
        ASSERT_EQ(items.size(), expected.size()) << static_cast<int>(c.Anchor);
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_NEAR(items[i].Area.X, expected[i].Min.x, 1e-3f) << static_cast<int>(c.Anchor);
            EXPECT_NEAR(items[i].Area.Y, expected[i].Min.y, 1e-3f) << static_cast<int>(c.Anchor);
            EXPECT_EQ(items[i].Texture, font->AtlasSprite());
        }
    }
}

// A label is laid out once and kept; every change of what the layout reads
// must lay it out again before the next draw.
TEST(UiRenderer, LaysTextOutAgainAfterEachChange) {
    UiTest::UiScene ui;
    auto font = DefaultFont();
    auto other = DefaultFont();
    ASSERT_TRUE(font && other);
    auto* object = ui.Make(ui.CanvasObject, "Label", At({100, 100}, {300, 100}));
    auto* text = object->AddComponent<Text>();
    text->SetFontSize(20);
    UiRenderer renderer(ui.Host->GetRuntime(), font);
    // The glyph boxes of the label's lines as the layout should place them.
    auto expected = [&](const std::vector<std::string>& lines, Rect area, int size) {
        // The first baseline lies one ascent below the top of the area, and each further line one
        // line height lower. For the area {100, 100, 300, 100} the top is 200.
        std::vector<GlyphQuad> out;
        const float s = static_cast<float>(size);
        for (std::size_t i = 0; i < lines.size(); ++i)
            for (const GlyphQuad& q : font->LayoutLine(
                     lines[i], s, {area.X, area.Y + area.Height - font->Ascent(s) - font->LineHeight(s) * float(i)}))
                out.push_back(q);
        return out;
    };
    auto check = [&](const std::vector<GlyphQuad>& want, const char* label) {
        auto items = renderer.BuildDrawList();
        // This assertion leaves only the lambda, so the later checks in the test still run after a
        // mismatch.
        ASSERT_EQ(items.size(), want.size()) << label;
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_NEAR(items[i].Area.X, want[i].Min.x, 1e-3f) << label << " glyph " << i;
            EXPECT_NEAR(items[i].Area.Y, want[i].Min.y, 1e-3f) << label << " glyph " << i;
        }
    };
    text->SetText("Ab");
    check(expected({"Ab"}, {100, 100, 300, 100}, 20), "first layout");
    check(expected({"Ab"}, {100, 100, 300, 100}, 20), "unchanged");
    text->SetText("Abc\nd\n");  // a final line break adds no line
    check(expected({"Abc", "d"}, {100, 100, 300, 100}, 20), "new text");
    text->SetFontSize(28);
    check(expected({"Abc", "d"}, {100, 100, 300, 100}, 28), "new size");
    // Anchors and pivot are zero, so the anchored position is directly the new lower left corner
    // within the canvas.
    UiTest::UiScene::Rt(object).SetAnchoredPosition({50, 60});
    check(expected({"Abc", "d"}, {50, 60, 300, 100}, 28), "moved");
    // Child 0 is the label itself. Its height drops from 100 to 80 above y = 60, so the top moves
    // from 160 to 140 and the glyphs move down with it, though the position has not changed.
    UiTest::UiScene::Rt(ui.CanvasObject->Child(0)).SetSizeDelta({200, 80});
    check(expected({"Abc", "d"}, {50, 60, 200, 80}, 28), "resized");
    text->SetText("");
    check({}, "empty");
    // Another font of the same face: laid out with it, the same boxes.
    text->SetText("Ab");
    // Only the number of glyph boxes is compared.
    EXPECT_EQ(text->Layout(*other, {0, 0, 100, 100}).size(), text->Layout(*font, {0, 0, 100, 100}).size());
}

// A user-interface scene and a 200 x 100 offscreen target to draw it into.
struct UiRendererDrawing : ::testing::Test {
    UiTest::UiScene ui;
    // Members are destroyed in reverse order, so this target goes before the scene. The host is
    // given it as a raw pointer, which is why the tests attach a null renderer before they end.
    std::unique_ptr<OffscreenRenderer> offscreen;
    void SetUp() override {
        std::string error;
        offscreen = OffscreenRenderer::Create(200, 100, error);
        // A fatal failure in SetUp keeps the test body from running, so the tests use the target
        // without checking it again.
        ASSERT_NE(offscreen, nullptr) << error;
    }
};

TEST_F(UiRendererDrawing, DrawsThroughTheScreenOverlayPass) {
    auto font = DefaultFont();
    ASSERT_NE(font, nullptr);
    ui.Make(ui.CanvasObject, "Red", At({10, 10}, {40, 40}))->AddComponent<UiImage>()->SetColor({1, 0, 0, 1});
    auto* label = ui.Make(ui.CanvasObject, "Label", At({100, 10}, {100, 80}))->AddComponent<Text>();
    label->SetText("I");
    label->SetFontSize(60);
    label->SetAlignment(AlignmentAnchor::MiddleCenter);

    UiRenderer uiRenderer(ui.Host->GetRuntime(), font);
    // Attaching hooks the user interface into the renderer, while the next call gives the host its
    // target. Both must be in place before the step that draws the frame.
    uiRenderer.Attach(offscreen->GetRenderer());
    ui.Host->Host().AttachRenderer(offscreen.get());
    ui.Host->Step();
    Image shot = offscreen->ReadPixels();
    Color red = shot.At(Vec2(30, 30));
    EXPECT_GT(red.r, 0.9f);
    EXPECT_LT(red.g, 0.1f);
    EXPECT_LT(shot.At(Vec2(70, 30)).r, 0.1f) << "nothing beside the image";
    // The stroke of the "I" crosses the label's centre.
    EXPECT_GT(shot.At(Vec2(150, 50)).g, 0.5f);
    // This point is inside the label's rectangle but left of the centred letter, so it shows that
    // text fills its strokes and not its box.
    EXPECT_LT(shot.At(Vec2(110, 50)).g, 0.1f);

    // The host keeps its target here, so the next frame is still drawn, just without the user
    // interface.
    uiRenderer.Detach();
    ui.Host->Step();
    EXPECT_LT(offscreen->ReadPixels().At(Vec2(30, 30)).r, 0.1f) << "detached: the user interface is gone";
    ui.Host->Host().AttachRenderer(nullptr);
}

TEST_F(UiRendererDrawing, DrawsRunsOfOneTextureAsOneBatchInTheirOrder) {
    auto font = DefaultFont();
    ASSERT_NE(font, nullptr);
    auto label = [&](const char* name, Vec2 min, const char* text, Color colour) {
        auto* t = ui.Make(ui.CanvasObject, name, At(min, {100, 100}))->AddComponent<Text>();
        t->SetText(text);
        t->SetFontSize(90);
        t->SetColor(colour);
        t->SetAlignment(AlignmentAnchor::MiddleCenter);
        return t;
    };
    label("Left", {0, 0}, "II", {0, 1, 0, 1});
    label("Right", {100, 0}, "II", {0, 1, 0, 1});
    UiRenderer uiRenderer(ui.Host->GetRuntime(), font);
    uiRenderer.Attach(offscreen->GetRenderer());
    ui.Host->Host().AttachRenderer(offscreen.get());
    ui.Host->Step();
    EXPECT_EQ(offscreen->GetRenderer().LastFrame().QuadBatches, 1) << "four glyphs of one atlas";
    // A point of the left label's strokes away from the centre, where the last label will draw.
    Image before = offscreen->ReadPixels();
    // A negative x means that no stroke has been found yet; it ends the scan below once replaced
    // and is what the assertion tests.
    Vec2 stroke{-1, -1};
    // Scans the row at mid height and skips columns 38 to 62, which the later "I" may cover. The
    // half added to a hit gives the pixel's centre: column 20 would become (20.5, 50.5).
    for (int x = 0; x < 100 && stroke.x < 0; ++x)
        if (std::abs(x - 50) > 12 && before.At(Vec2(static_cast<float>(x), 50)).g > 0.5f)
            stroke = {static_cast<float>(x) + 0.5f, 50.5f};
    ASSERT_GE(stroke.x, 0.0f) << "no stroke of the left label found";

    // A plain image over the left label, then a label over the image: three runs, drawn in order.
    ui.Make(ui.CanvasObject, "Cover", At({0, 0}, {100, 100}))->AddComponent<UiImage>()->SetColor({1, 0, 0, 1});
    // This label uses the atlas again but cannot join the first two: one merged batch would put it
    // under the image or lift them above it.
    label("Over", {0, 0}, "I", {0, 0, 1, 1});
    ui.Host->Step();
    EXPECT_EQ(offscreen->GetRenderer().LastFrame().QuadBatches, 3);
    Image shot = offscreen->ReadPixels();
    const Color centre = shot.At(Vec2(50, 50)), covered = shot.At(stroke);
    EXPECT_GT(centre.b, 0.5f) << "the last label is over the image";
    EXPECT_GT(covered.r, 0.9f) << "the image is over the first label";
    EXPECT_LT(covered.g, 0.1f);
    ui.Host->Host().AttachRenderer(nullptr);
}

TEST_F(UiRendererDrawing, ARadialFillDrawsTheSweepClockwiseFromTheTopOfTheWholeImage) {
    // An 80 px square at (10, 10), and the same square half hidden by a mask over its left half.
    auto* whole = ui.Make(ui.CanvasObject, "Whole", At({10, 10}, {80, 80}))->AddComponent<UiImage>();
    // The mask spans x from 110 to 150 and its child 110 to 190, so just the child's left half can
    // show.
    auto* maskObject = ui.Make(ui.CanvasObject, "Mask", At({110, 10}, {40, 80}));
    maskObject->AddComponent<UiMask>();
    auto* clipped = ui.Make(maskObject, "Clipped", At({0, 0}, {80, 80}))->AddComponent<UiImage>();
    for (UiImage* image : {whole, clipped}) {
        image->SetColor({1, 0, 0, 1});
        image->SetFillMethod(FillMethod::Radial360);
    }
    UiRenderer uiRenderer(ui.Host->GetRuntime(), nullptr);
    uiRenderer.Attach(offscreen->GetRenderer());
    ui.Host->Host().AttachRenderer(offscreen.get());

    // Quadrant centres of the whole square, clockwise from the top right.
    const Vec2 topRight{70, 70}, bottomRight{70, 30}, bottomLeft{30, 30}, topLeft{30, 70};
    // Each quarter of the amount adds one quadrant, clockwise. At 0.5 the right half is lit and
    // the left half dark.
    struct Case {
        float Amount;
        bool TopRight, BottomRight, BottomLeft, TopLeft;
    } cases[] = {{0.25f, true, false, false, false},
                 {0.5f, true, true, false, false},
                 {0.75f, true, true, true, false},
                 {1.0f, true, true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Amount);
        whole->SetFillAmount(c.Amount);
        clipped->SetFillAmount(c.Amount);
        ui.Host->Step();
        Image shot = offscreen->ReadPixels();
        auto lit = [&](Vec2 p) { return shot.At(p).r > 0.5f; };
        EXPECT_EQ(lit(topRight), c.TopRight);
        EXPECT_EQ(lit(bottomRight), c.BottomRight);
        EXPECT_EQ(lit(bottomLeft), c.BottomLeft);
        EXPECT_EQ(lit(topLeft), c.TopLeft);
        // The masked copy shows only its left half, swept around the whole square's centre.
        EXPECT_EQ(lit(bottomLeft + Vec2(100, 0)), c.BottomLeft);
        // The masked copy lies 100 to the right, so this samples (130, 70), inside the mask. The
        // point checked next is (170, 70), beyond its edge at 150.
        EXPECT_EQ(lit(topLeft + Vec2(100, 0)), c.TopLeft);
        EXPECT_FALSE(lit(topRight + Vec2(100, 0))) << "outside the mask";
    }
    ui.Host->Host().AttachRenderer(nullptr);
}

TEST_F(UiRendererDrawing, DrawsWorldSpacePanelsInTheWorldPass) {
    ui.CanvasObject->SetActive(false);
    auto* camera = ui.Host->GetRuntime().ActiveScene()->CreateObject("Camera")->AddComponent<Camera>();
    camera->SetBackgroundColor(Color::Black());
    // A 200 x 200 panel 10 units ahead, 100 canvas units to a world unit, shifted right.
    auto* panel = ui.MakeCanvas("Panel", 0);
    // The render mode decides which of the two draw lists a canvas goes into, as the checks before
    // attaching show.
    panel->GetComponent<Canvas>()->SetRenderMode(CanvasRenderMode::WorldSpace);
    auto& prt = UiTest::UiScene::Rt(panel);
    prt.SetSizeDelta({200, 200});
    prt.SetLocalPosition({2, 0, 10});
    // At this scale the 200 units of the panel become 2 world units a side.
    prt.SetLocalScale(Vec3(0.01f));
    // Anchors from corner to corner with a zero size delta stretch the image over the whole panel.
    ui.Make(panel, "Green", RectSetup{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}})
        ->AddComponent<UiImage>()
        ->SetColor({0, 1, 0, 1});

    UiRenderer uiRenderer(ui.Host->GetRuntime(), nullptr);
    EXPECT_TRUE(uiRenderer.BuildDrawList().empty()) << "world-space panels stay out of the screen pass";
    ASSERT_EQ(uiRenderer.BuildWorldDrawList().size(), 1u);
    uiRenderer.Attach(offscreen->GetRenderer());
    ui.Host->Host().AttachRenderer(offscreen.get());
    ui.Host->Step();
    Image shot = offscreen->ReadPixels();
    // Both sample points go through the camera's own projection, so the test assumes nothing about
    // its field of view. The second one mirrors the panel's x of 2 to -2, out of reach of a panel
    // 2 units wide.
    Vec3 onPanel = camera->WorldToScreenPoint(prt.TransformPoint({0, 0, 0}));
    Vec3 offPanel = camera->WorldToScreenPoint({-2, 0, 10});
    EXPECT_GT(shot.At(Vec2(onPanel.x, onPanel.y)).g, 0.9f);
    EXPECT_LT(shot.At(Vec2(offPanel.x, offPanel.y)).g, 0.1f);
    ui.Host->Host().AttachRenderer(nullptr);
}

}  // namespace
