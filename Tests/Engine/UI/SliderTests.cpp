/*
 * Checks a slider's value rules on their own, then the whole path from the pointer to the value,
 * its listeners and the two rectangles it drives. Pointer events go in through the test host, and
 * a step follows before the results are read. Setting a value from code, by contrast, moves the
 * fill and handle without a step.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/UiImage.h"
#include "Tests/Engine/UI/UiTestScene.h"

using namespace Engine;
using UiTest::RectSetup;

namespace {

TEST(Slider, ClampsAndRoundsValues) {
    struct Case {
        float Min, Max;
        bool Whole;
        float Set, Expected;
    } cases[] = {
        {0, 1, false, 0.25f, 0.25f}, {0, 1, false, -3, 0},   {0, 1, false, 7, 1},
        {0, 10, true, 2.4f, 2},      {0, 10, true, 2.5f, 2}, {0, 10, true, 3.5f, 4},  // halves to even
        {0, 10, true, 99, 10},       {-5, 5, false, -6, -5},
    };
    for (const auto& c : cases) {
        // A slider with no object, fill or handle is enough here. The range and the rounding are
        // set before the value, so that the value meets the case's own limits.
        Slider s;
        s.SetRange(c.Min, c.Max);
        s.SetWholeNumbers(c.Whole);
        s.SetValue(c.Set);
        EXPECT_FLOAT_EQ(s.Value(), c.Expected) << c.Set << " in " << c.Min << ".." << c.Max;
    }
}

TEST(Slider, FollowsThePointerAndMovesItsFillAndHandle) {
    UiTest::UiScene ui;
    // Track: 200 px wide from x = 100.
    auto* track = ui.Make(ui.CanvasObject, "Track", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 20}});
    track->AddComponent<UiImage>();
    // The fill starts with no width of its own, so the width read later comes from the slider; the
    // height is stretched to the track's 20.
    auto* fill = ui.Make(track, "Fill", {{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0}});
    auto* handle = ui.Make(track, "Handle", {{0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {10, 0}});
    auto* slider = track->AddComponent<Slider>();
    slider->SetRange(0, 100);
    slider->SetFillRect(&UiTest::UiScene::Rt(fill));
    slider->SetHandleRect(&UiTest::UiScene::Rt(handle));
    std::vector<float> seen;
    slider->OnValueChanged.Add([&](float v) { seen.push_back(v); });

    ui.Host->PointerDown({150, 110});  // a press sets the value at once
    ui.Host->Step();
    EXPECT_FLOAT_EQ(slider->Value(), 25);
    ui.Host->PointerMove({250, 110});
    ui.Host->PointerMove({500, 300});  // beyond the track: held at the maximum
    ui.Host->PointerUp({500, 300});
    ui.Host->Step();
    // The positions give (150 - 100) / 200 * 100 = 25, then 75, then the maximum. Both moves fall
    // within one step and are still reported separately, and the release at an unchanged value
    // adds no fourth entry.
    EXPECT_EQ(seen, (std::vector<float>{25, 75, 100}));
    EXPECT_EQ(UiTest::UiScene::Rt(fill).CanvasRect(), (Rect{100, 100, 200, 20}));

    slider->SetValueWithoutNotify(40);
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(UiTest::UiScene::Rt(fill).CanvasRect(), (Rect{100, 100, 80, 20}));
    // At 40 of 100 the handle's centre is at 100 + 0.4 * 200 = 180, and half its width of 10 puts
    // its left side at 175.
    EXPECT_EQ(UiTest::UiScene::Rt(handle).CanvasRect(), (Rect{175, 100, 10, 20}));

    // The group sits on the canvas, so its setting has to reach the slider through the parents. If
    // it did not, the press at x = 120 would set the value to 10.
    ui.CanvasObject->AddComponent<CanvasGroup>()->SetInteractable(false);
    ui.Host->PointerDown({120, 110});
    ui.Host->PointerUp({120, 110});
    ui.Host->Step();
    EXPECT_FLOAT_EQ(slider->Value(), 40) << "a slider that is not interactable ignores the pointer";
}

}  // namespace
