/*
 * Builds the small scene that the user interface tests share: a host, one live active scene and a
 * canvas filling the screen. Tests describe rectangles with a RectSetup, add objects with Make and
 * read them back through Rt. The scene owns the objects, and the pointers handed out stay usable
 * only while the host and the object's place in the scene last.
 */
#pragma once
#include <memory>
#include <string>

#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Screen.h"
#include "Engine/TestKit/TestHost.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/RectTransform.h"

namespace UiTest {

// Tests fill this with nested braces, so the order of the members matters: swapping two of them
// would still compile, as they share one type. An empty list means a 100 x 100 square centred in
// its parent.
struct RectSetup {
    Engine::Vec2 AnchorMin{0.5f, 0.5f};
    Engine::Vec2 AnchorMax{0.5f, 0.5f};
    Engine::Vec2 Pivot{0.5f, 0.5f};
    Engine::Vec2 Position{0.0f, 0.0f};
    Engine::Vec2 Size{100.0f, 100.0f};
};

// A headless host with one empty scene, an 800 x 600 screen and a canvas root.
class UiScene {
public:
    UiScene() {
        Engine::TestHostOptions options;
        options.ProjectContextTemplate = "";
        Host = std::make_unique<Engine::TestHost>(options);
        // The screen size is static and some tests change it, so it is set anew for each scene.
        Engine::Screen::SetSize(800, 600);
        auto& scene = Host->GetRuntime().CreateScene("UI", 0);
        scene.SetLive(true);
        Host->GetRuntime().SetActiveScene(&scene);
        // Must come last: MakeCanvas adds its root to the active scene, which has to exist and be
        // set by then.
        CanvasObject = MakeCanvas("Canvas", 0);
    }

    Engine::SceneObject* MakeCanvas(const std::string& name, int sortOrder) {
        auto object = std::make_unique<Engine::SceneObject>(name, std::make_unique<Engine::RectTransform>());
        object->AddComponent<Engine::Canvas>()->SetSortOrder(sortOrder);
        return Host->GetRuntime().ActiveScene()->AddRoot(std::move(object));
    }

    // The rectangle is filled in before the object joins its parent, so the parent receives a
    // finished child. Ownership passes to the parent.
    Engine::SceneObject* Make(Engine::SceneObject* parent, const std::string& name, const RectSetup& r) {
        auto object = std::make_unique<Engine::SceneObject>(name, std::make_unique<Engine::RectTransform>());
        auto& rt = static_cast<Engine::RectTransform&>(object->GetTransform());
        rt.SetAnchors(r.AnchorMin, r.AnchorMax);
        rt.SetPivot(r.Pivot);
        rt.SetAnchoredPosition(r.Position);
        rt.SetSizeDelta(r.Size);
        return parent->AddChild(std::move(object));
    }

    // The cast is unchecked: it holds for objects created here, which are built with a
    // RectTransform, and must not be used on one with a plain transform.
    static Engine::RectTransform& Rt(Engine::SceneObject* o) {
        return static_cast<Engine::RectTransform&>(o->GetTransform());
    }

    std::unique_ptr<Engine::TestHost> Host;
    Engine::SceneObject* CanvasObject = nullptr;
};

}  // namespace UiTest
