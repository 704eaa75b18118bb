/*
 * Checks the values that UI graphics derive from their settings: fill angle, draw colour and text
 * alignment. The last test covers the whole path from a JSON template to a working interface: it
 * loads the template, compares its fields, then instantiates it in a live scene, where one step
 * lays it out before rectangles and hits are checked.
 */
#include <gtest/gtest.h>

#include <limits>

#include "Engine/Content/TemplateLibrary.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/TestKit/TempFolder.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/HorizontalLayoutGroup.h"
#include "Engine/UI/LayoutElement.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UiImage.h"
#include "Tests/Engine/UI/UiTestScene.h"

using namespace Engine;

namespace {

// Amounts are kept within 0 to 1 and the angle is the amount times 360, so 0.25 gives 90 degrees
// and 1.75 ends as a full circle. NaN has to become 0 explicitly, because it compares false with
// both limits.
TEST(UiImage, ClampsTheFillAmountAndSweepsARadialFill) {
    struct Case {
        float Set;
        float Amount;
        float Degrees;
    } cases[] = {
        {0.25f, 0.25f, 90.0f}, {0.0f, 0.0f, 0.0f},    {1.0f, 1.0f, 360.0f},
        {-0.5f, 0.0f, 0.0f},   {1.75f, 1.0f, 360.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        UiImage image;
        image.SetFillMethod(FillMethod::Radial360);
        image.SetFillAmount(c.Set);
        EXPECT_FLOAT_EQ(image.FillAmount(), c.Amount) << c.Set;
        EXPECT_FLOAT_EQ(image.FilledDegrees(), c.Degrees) << c.Set;
        // The stored amount no longer matters once the method is None: even the rows with amount 0
        // give 360 degrees.
        image.SetFillMethod(FillMethod::None);
        EXPECT_FLOAT_EQ(image.FilledDegrees(), 360.0f) << "without a fill the whole image shows";
    }
}

TEST(Graphic, FoldsCanvasGroupAlphaIntoTheDrawColour) {
    UiTest::UiScene ui;
    auto* panel = ui.Make(ui.CanvasObject, "Panel", {});
    auto* icon = ui.Make(panel, "Icon", {});
    auto* image = icon->AddComponent<UiImage>();
    image->SetColor({1, 0.5f, 0.25f, 0.8f});
    ui.CanvasObject->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    panel->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Color c = image->DrawColor();
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_FLOAT_EQ(c.g, 0.5f);
    // The groups on the canvas and on the panel multiply: 0.5 * 0.5 = 0.25, so the alpha is 0.8 *
    // 0.25 = 0.2. Red and green stay as set.
    EXPECT_FLOAT_EQ(c.a, 0.8f * 0.25f);
    panel->GetComponent<CanvasGroup>()->SetAlpha(3.0f);
    // The panel's 3.0 counts as 1, which leaves the canvas group's 0.5: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(image->DrawColor().a, 0.8f * 0.5f) << "alpha is kept within 0..1";
}

// The vertical fraction grows upwards: upper anchors give 1 and lower ones 0. With 100 units of
// free width, a centred text starts 50 in.
TEST(Text, AlignmentMapsToFractionsOfTheFreeSpace) {
    struct Case {
        AlignmentAnchor Anchor;
        Vec2 Fraction;
    } cases[] = {
        {AlignmentAnchor::UpperLeft, {0, 1}},          {AlignmentAnchor::UpperCenter, {0.5f, 1}},
        {AlignmentAnchor::UpperRight, {1, 1}},         {AlignmentAnchor::MiddleLeft, {0, 0.5f}},
        {AlignmentAnchor::MiddleCenter, {0.5f, 0.5f}}, {AlignmentAnchor::MiddleRight, {1, 0.5f}},
        {AlignmentAnchor::LowerLeft, {0, 0}},          {AlignmentAnchor::LowerCenter, {0.5f, 0}},
        {AlignmentAnchor::LowerRight, {1, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(AlignmentFraction(c.Anchor), c.Fraction) << static_cast<int>(c.Anchor);
    Text label;
    label.SetFontSize(0);
    EXPECT_EQ(label.FontSize(), 1) << "a font size is at least one pixel";
}

TEST(UiContent, LoadsUserInterfaceComponentsFromTemplates) {
    TempFolder assets("roof-ui");
    assets.Write("Templates/Hud.json", R"({
      "name": "Hud",
      "transform": {"type": "RectTransform"},
      "components": [{"type": "Canvas", "_sortOrder": 3}, {"type": "CanvasGroup", "_alpha": 0.5, "_blocksRaycasts": false}],
      "children": [
        {"name": "Bar",
         "transform": {"type": "RectTransform", "_anchorMin": [0, 1], "_anchorMax": [1, 1], "_pivot": [0.5, 1],
                       "_anchoredPosition": [0, -4], "_sizeDelta": [-20, 60]},
         "components": [
           {"type": "UiImage", "_color": "#FF000080", "_raycastTarget": false, "_fillMethod": "Radial360", "_fillAmount": 0.4},
           {"type": "HorizontalLayoutGroup", "_spacing": 6, "_childAlignment": "MiddleCenter",
            "_padding": {"_left": 1, "_right": 2, "_top": 3, "_bottom": 4}}],
         "children": [
           {"name": "Play", "transform": {"type": "RectTransform", "_sizeDelta": [80, 40]},
            "components": [{"type": "Button", "_interactable": false},
                           {"type": "LayoutElement", "_preferredWidth": 90},
                           {"type": "Text", "_text": "Play", "_fontSize": 22, "_alignment": "LowerRight"}]}
         ]}
      ]
    })");
    TestHostOptions options;
    options.AssetsDir = assets.Path();
    options.ProjectContextTemplate = "";
    TestHost host(options);
    // Created after the host, so messages from the host's start do not count, and before the
    // template is first asked for here.
    LogCapture log;
    const SceneObject* hud = host.Host().Templates().Get("Hud");
    ASSERT_NE(hud, nullptr);
    // The message after the check is evaluated just on failure, so front() is not called on an
    // empty list when the check passes.
    EXPECT_TRUE(log.Entries().empty()) << log.Texts().front();

    EXPECT_EQ(hud->GetComponent<Canvas>()->SortOrder(), 3);
    EXPECT_FLOAT_EQ(hud->GetComponent<CanvasGroup>()->Alpha(), 0.5f);
    EXPECT_FALSE(hud->GetComponent<CanvasGroup>()->BlocksRaycasts());
    const SceneObject* bar = hud->FindChild("Bar");
    ASSERT_NE(bar, nullptr);
    auto* rt = dynamic_cast<RectTransform*>(&bar->GetTransform());
    // The template's transform type must yield a RectTransform, as the anchor and size checks
    // below need one.
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->AnchorMin(), Vec2(0, 1));
    EXPECT_EQ(rt->Pivot(), Vec2(0.5f, 1));
    EXPECT_EQ(rt->AnchoredPosition(), Vec2(0, -4));
    EXPECT_EQ(rt->SizeDelta(), Vec2(-20, 60));
    auto* image = bar->GetComponent<UiImage>();
    // The last two hex digits are the alpha: 80 is 128, so 128 / 255 or about 0.502.
    EXPECT_EQ(image->GetColor(), (Color{1, 0, 0, 128 / 255.0f}));
    EXPECT_FALSE(image->RaycastTarget());
    EXPECT_EQ(image->GetFillMethod(), FillMethod::Radial360);
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.4f);
    auto* layout = bar->GetComponent<HorizontalLayoutGroup>();
    EXPECT_FLOAT_EQ(layout->Spacing(), 6);
    EXPECT_EQ(layout->ChildAlignment(), AlignmentAnchor::MiddleCenter);
    EXPECT_EQ(layout->Padding(), (RectOffset{1, 2, 3, 4}));
    const SceneObject* play = bar->FindChild("Play");
    ASSERT_NE(play, nullptr);
    EXPECT_FALSE(play->GetComponent<Button>()->Interactable());
    EXPECT_FLOAT_EQ(play->GetComponent<LayoutElement>()->PreferredWidth(), 90);
    auto* text = play->GetComponent<Text>();
    EXPECT_EQ(text->GetText(), "Play");
    EXPECT_EQ(text->FontSize(), 22);
    EXPECT_EQ(text->Alignment(), AlignmentAnchor::LowerRight);

    // An instance in a live scene lays out and hit-tests through the copied fields.
    Screen::SetSize(800, 600);
    auto& scene = host.GetRuntime().CreateScene("UI", 0);
    scene.SetLive(true);
    host.GetRuntime().SetActiveScene(&scene);
    // Copies the loaded template into the active scene; the template itself is not laid out.
    SceneObject* copy = host.GetRuntime().Instantiate(*hud);
    auto& copyPlay = static_cast<RectTransform&>(copy->FindChild("Bar/Play")->GetTransform());
    host.Step();
    // Bar: (10, 536) 780 x 60; the row of one 90-wide button is centred in the padded area.
    EXPECT_EQ(copyPlay.CanvasRect(), (Rect{10 + 1 + (777 - 90) * 0.5f, 536 + 4 + (53 - 40) * 0.5f, 90, 40}));
    // The group sits on the root, two levels above the button, so its setting has to reach all the
    // way down.
    EXPECT_EQ(host.Host().UiEvents().RaycastTopmost(copyPlay.CanvasRect().Center()), nullptr)
        << "the hud's group lets raycasts through";
}

}  // namespace
