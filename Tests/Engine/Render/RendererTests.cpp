/*
 * Draws small scenes through the offscreen renderer and compares single pixels with colours worked
 * out on the CPU. Lit and Over stand for the lighting and the blending; Lit reads the renderer's
 * own light settings, so expectations follow when those are tuned. A test places objects at known
 * world points, renders, and samples where those points project. Mesh colours are compared through
 * Lit, sprite colours directly, since sprites are unlit. The later tests turn to overlays,
 * resizing, backends and two renderers living side by side.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "Engine/Render/Renderer.h"
#include "Engine/Render/Sprite.h"
#include "RenderTestKit.h"

using namespace Engine;
using namespace Engine::RenderTest;

namespace {

// What the lit shader gives a face with this normal: hemisphere ambient plus wrapped diffuse.
Color Lit(const Color& c, const Vec3& normal) {
    Vec3 n = glm::normalize(normal);
    // A face towards the camera has n.y = 0, so its ambient is an even mix of ground and sky tint;
    // straight up gives pure sky, straight down pure ground.
    Vec3 ambient =
        glm::mix(Renderer::GroundTint(), Renderer::SkyTint(), n.y * 0.5f + 0.5f) * Renderer::AmbientStrength();
    float wrap = Renderer::LightWrap();
    // Wrapping lets light reach past the edge: the term is 1 facing the light and falls to 0 at a
    // dot product of -wrap. With a wrap of 0.5, say, a face side-on to the light would still get
    // 0.5 / 1.5 = 0.33.
    float diffuse = Math::Clamp01((glm::dot(n, Renderer::LightDirection()) + wrap) / (1.0f + wrap));
    Vec3 light = ambient + Renderer::LightColor() * diffuse;
    // Clamped because the stored colour cannot exceed 1. Alpha is not lit and goes on to the
    // blending unchanged.
    return {Math::Clamp01(c.r * light.x), Math::Clamp01(c.g * light.y), Math::Clamp01(c.b * light.z), c.a};
}

// Source-over blending on an opaque backdrop, which is why the result's alpha is 1. Pure red at
// alpha 0.5 over Blue gives a red channel of 0.5 + 0.1 * 0.5 = 0.55.
Color Over(const Color& dst, const Color& src) {
    float a = src.a;
    return {src.r * a + dst.r * (1 - a), src.g * a + dst.g * (1 - a), src.b * a + dst.b * (1 - a), 1.0f};
}

using RendererTest = RenderFixture;

TEST_F(RendererTest, RedCubeOverTheCameraBackground) {
    const Vec3 centre(1.0f, 0.8f, 0.0f);  // upper right, so a flipped image would show
    AddMesh("Cube", PrimitiveMesh::Cube, centre, Red);
    Image image = Render();
    ASSERT_EQ(image.Width, Width);
    ASSERT_EQ(image.Height, Height);

    Vec2 p = ScreenOf(centre);
    // Guards the test itself: with the cube at the centre, the mirrored sample below would prove
    // nothing.
    ASSERT_GT(p.x, Width * 0.5f);
    ASSERT_GT(p.y, Height * 0.5f);
    // The camera sees the face towards -Z.
    EXPECT_TRUE(ColorNear(image.At(p), Lit(Red, {0, 0, -1}), 3.0f / 255));
    EXPECT_TRUE(ColorNear(image.At(Vec2(p.x, Height - p.y)), Blue)) << "rows are bottom-up";
    EXPECT_TRUE(ColorNear(image.At(0, 0), Blue));
    EXPECT_TRUE(ColorNear(image.At(Width - 1, Height - 1), Blue));
    EXPECT_EQ(offscreen->GetRenderer().LastFrame().Meshes, 1);
}

TEST_F(RendererTest, NearerMeshesHideFartherOnesWhateverTheSceneOrder) {
    // If draw order rather than depth decided what is visible, one of the two passes would fail.
    for (bool nearFirst : {true, false}) {
        SCOPED_TRACE(nearFirst ? "near one added first" : "far one added first");
        // Both lookups finish before anything is destroyed. On the first pass they find nothing;
        // on the second the old pair must go at once, or it would be drawn along with the new one.
        for (auto& root : std::vector<SceneObject*>{scene->Find("Near"), scene->Find("Far")})
            if (root) runtime.DestroyImmediate(root);
        // The near cube's front face is 3.25 from the camera with a half width of 0.25. Projected
        // onto the far cube's face, 4.5 away, it covers 0.25 * 4.5 / 3.25 = 0.35. The sample at
        // 0.4 therefore clears it, yet stays on the far face, which ends at 0.5.
        auto addNear = [&] { AddMesh("Near", PrimitiveMesh::Cube, {0, 0, -1.5f}, Green)->SetScale(Vec3(0.5f)); };
        auto addFar = [&] { AddMesh("Far", PrimitiveMesh::Cube, {0, 0, 0}, Red); };
        if (nearFirst) {
            addNear();
            addFar();
        } else {
            addFar();
            addNear();
        }
        Image image = Render();
        EXPECT_TRUE(ColorNear(image.At(ScreenOf({0, 0, 0})), Lit(Green, {0, 0, -1}), 3.0f / 255));
        // Beside the small near cube the far one shows.
        EXPECT_TRUE(ColorNear(image.At(ScreenOf({0.4f, 0, -0.5f})), Lit(Red, {0, 0, -1}), 3.0f / 255));
    }
}

TEST_F(RendererTest, FacesTurnedAwayAreNotDrawn) {
    // From inside a closed cube every face points away.
    AddMesh("Box", PrimitiveMesh::Cube, {0, 0, -5}, Red)->SetScale(Vec3(3.0f));
    // The box is 3 wide and centred on the camera, so its walls stand 1.5 away in all directions
    // and would fill the picture if back faces were drawn.
    Image image = Render();
    EXPECT_TRUE(ColorNear(image.At(Width / 2, Height / 2), Blue));
    EXPECT_TRUE(ColorNear(image.At(5, 5), Blue));
}

TEST_F(RendererTest, OffsetAndScaleApplyInsideTheTransform) {
    MeshRenderer* mesh = AddMesh("Turned", PrimitiveMesh::Cube, {0, 0, 0}, Red);
    Transform& t = mesh->GetTransform();
    // A turn about z leaves the front face looking towards -Z, so the expected lit colour does not
    // change.
    t.SetEulerAngles({0, 0, 90});
    t.SetLocalScale(Vec3(2.0f));
    mesh->SetOffset({0.6f, 0, 0});
    mesh->SetScale(Vec3(0.25f));
    // Offset and scale are in the object's space, so the world sees them turned and doubled.
    Vec3 moved = t.TransformPoint({0.6f, 0, 0});
    // An offset of 0.6 doubled by the transform is 1.2 units. The mesh is 0.25 * 2 = 0.5 wide in
    // the world, so it stays well clear of the origin sampled below.
    ASSERT_GT(Math::Length(moved), 1.0f);
    Image image = Render();
    EXPECT_TRUE(ColorNear(image.At(ScreenOf(moved)), Lit(Red, {0, 0, -1}), 3.0f / 255));
    EXPECT_TRUE(ColorNear(image.At(ScreenOf({0, 0, 0})), Blue)) << "nothing left at the object's origin";
    // The scaled mesh reaches only 0.125 from its centre in object space, so 0.2 is outside. At
    // full size it would reach 0.5 and cover this point.
    EXPECT_TRUE(ColorNear(image.At(ScreenOf(t.TransformPoint({0.6f + 0.2f, 0, 0}))), Blue))
        << "the mesh is a quarter of a unit across in the object's space";
}

TEST_F(RendererTest, DisabledRenderersAndInactiveObjectsAreSkipped) {
    struct Case {
        bool RendererEnabled, ObjectActive, Drawn;
    };
    const Case cases[] = {{true, true, true}, {false, true, false}, {true, false, false}, {false, false, false}};
    MeshRenderer* mesh = AddMesh("Cube", PrimitiveMesh::Cube, {0, 0, 0}, Red);
    for (const Case& c : cases) {
        // Both flags are set on each pass, so no case inherits a state from the one before.
        mesh->SetEnabled(c.RendererEnabled);
        mesh->Owner().SetActive(c.ObjectActive);
        Image image = Render();
        bool drawn = !ColorNear(image.At(Width / 2, Height / 2), Blue);
        EXPECT_EQ(drawn, c.Drawn) << "enabled " << c.RendererEnabled << ", active " << c.ObjectActive;
    }
}

TEST_F(RendererTest, EveryPrimitiveHasItsUnitSize) {
    struct Case {
        PrimitiveMesh Mesh;
        Vec3 Euler;
        std::vector<Vec3> Inside, Outside;  // points on the object's centre plane z = 0
    };
    // The points keep some distance from the outline, because the nearer parts of a solid spread
    // in perspective: the cube's front face, 4.5 from the camera, covers 0.5 * 5 / 4.5 = 0.56 at z
    // = 0, hence outside points at 0.65. The sphere's (0.4, 0.4) lies 0.57 from the centre, beyond
    // the radius but inside a cube. The capsule's (0.4, 0.9) is just as far from its cap's centre
    // at (0, 0.5). The plane is turned by 90 degrees to face the camera.
    const Case cases[] = {
        {PrimitiveMesh::Cube, {0, 0, 0}, {{0.45f, 0.45f, 0}}, {{0.65f, 0, 0}, {0, 0.65f, 0}}},
        {PrimitiveMesh::Sphere, {0, 0, 0}, {{0.45f, 0, 0}, {0, -0.45f, 0}}, {{0.6f, 0, 0}, {0.4f, 0.4f, 0}}},
        {PrimitiveMesh::Cylinder, {0, 0, 0}, {{0.4f, 0.9f, 0}, {0, -0.9f, 0}}, {{0, 1.15f, 0}, {0.6f, 0, 0}}},
        {PrimitiveMesh::Capsule, {0, 0, 0}, {{0.45f, 0.4f, 0}, {0, 0.9f, 0}}, {{0, 1.15f, 0}, {0.4f, 0.9f, 0}}},
        {PrimitiveMesh::Cone, {0, 0, 0}, {{0, 0.3f, 0}, {0.4f, -0.45f, 0}}, {{0, 0.65f, 0}, {0.4f, 0.3f, 0}}},
        {PrimitiveMesh::Plane, {90, 0, 0}, {{0.4f, 0.4f, 0}}, {{0.6f, 0, 0}, {0, 0.6f, 0}}},
        {PrimitiveMesh::Quad, {0, 0, 0}, {{0.4f, -0.4f, 0}}, {{0.6f, 0, 0}, {0, -0.6f, 0}}},
    };
    // One renderer serves the whole table, so swapping the mesh after it has been drawn is covered
    // too.
    MeshRenderer* mesh = AddMesh("Shape", PrimitiveMesh::Cube, {0, 0, 0}, Red);
    for (const Case& c : cases) {
        SCOPED_TRACE(*EnumNamesOf<PrimitiveMesh>()->NameOf(static_cast<int>(c.Mesh)));
        mesh->SetMesh(c.Mesh);
        mesh->GetTransform().SetEulerAngles(c.Euler);
        Image image = Render();
        for (const Vec3& p : c.Inside)
            EXPECT_FALSE(ColorNear(image.At(ScreenOf(p)), Blue)) << "inside at " << p.x << ", " << p.y;
        for (const Vec3& p : c.Outside)
            EXPECT_TRUE(ColorNear(image.At(ScreenOf(p)), Blue)) << "outside at " << p.x << ", " << p.y;
    }
}

TEST_F(RendererTest, SpriteWithoutAnImageIsAPlainTintedQuad) {
    SpriteRenderer* sprite = AddSprite("Tile", {0, 0, 0}, Green);
    // The edges are at x = 1 and y = 0.5; the samples lie just inside and just outside them.
    sprite->SetSize({2.0f, 1.0f});
    Image image = Render();
    // Sprites are not lit: the tint shows as it is.
    EXPECT_TRUE(ColorNear(image.At(ScreenOf({0.9f, 0, 0})), Green));
    EXPECT_TRUE(ColorNear(image.At(ScreenOf({0, 0.45f, 0})), Green));
    EXPECT_TRUE(ColorNear(image.At(ScreenOf({1.1f, 0, 0})), Blue));
    EXPECT_TRUE(ColorNear(image.At(ScreenOf({0, 0.6f, 0})), Blue));
    EXPECT_EQ(offscreen->GetRenderer().LastFrame().Sprites, 1);
}

// A 4 x 4 image, one colour per quarter, top row first.
std::shared_ptr<Sprite> Quarters() {
    const std::uint8_t q[4][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    std::vector<std::uint8_t> rgba;
    // A quarter is two pixels wide, so a sample at its centre falls between pixels of the same
    // colour.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            // The row half picks 0 or 2 and the column half adds 0 or 1: x = 3, y = 0 gives entry
            // 1, the green at the top right.
            const std::uint8_t* c = q[(y < 2 ? 0 : 2) + (x < 2 ? 0 : 1)];
            rgba.insert(rgba.end(), c, c + 4);
        }
    return std::make_shared<Sprite>("Quarters", 4, 4, std::move(rgba));
}

TEST_F(RendererTest, SpriteImagesKeepTheirOrientationUprightAndFlat) {
    struct Case {
        const char* Name;
        bool Flat;
        Vec3 CameraPosition, CameraEuler;
        Vec3 TopLeft, TopRight, BottomLeft, BottomRight;  // world points of the image's quarters
    };
    // The image's top points along +Y when upright and along +Z when flat, which is up in the
    // picture for a camera looking straight down.
    const Case cases[] = {
        {"upright, seen from the front",
         false,
         {0, 0, -5},
         {0, 0, 0},
         {-0.25f, 0.25f, 0},
         {0.25f, 0.25f, 0},
         {-0.25f, -0.25f, 0},
         {0.25f, -0.25f, 0}},
        {"flat, seen from above",
         true,
         {0, 5, 0},
         {90, 0, 0},
         {-0.25f, 0, 0.25f},
         {0.25f, 0, 0.25f},
         {-0.25f, 0, -0.25f},
         {0.25f, 0, -0.25f}},
    };
    // Held here as well, so the texture id set by drawing can be read from the same object at the
    // end.
    auto image = Quarters();
    SpriteRenderer* sprite = AddSprite("Picture", {0, 0, 0}, Color::White());
    sprite->SetSprite(AssetRef<Sprite>("Quarters", image));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        sprite->SetFlat(c.Flat);
        camera->GetTransform().SetPosition(c.CameraPosition);
        camera->GetTransform().SetEulerAngles(c.CameraEuler);
        Image shot = Render();
        EXPECT_TRUE(ColorNear(shot.At(ScreenOf(c.TopLeft)), {1, 0, 0, 1}));
        EXPECT_TRUE(ColorNear(shot.At(ScreenOf(c.TopRight)), {0, 1, 0, 1}));
        EXPECT_TRUE(ColorNear(shot.At(ScreenOf(c.BottomLeft)), {0, 0, 1, 1}));
        EXPECT_TRUE(ColorNear(shot.At(ScreenOf(c.BottomRight)), {1, 1, 1, 1}));
        // Checks the projection on its own: if it were mirrored in the same way as the picture,
        // the colour samples above would still pass.
        Vec2 topLeft = ScreenOf(c.TopLeft);
        EXPECT_LT(topLeft.x, Width / 2.0f);
        EXPECT_GT(topLeft.y, Height / 2.0f);
    }
    EXPECT_NE(image->TextureId, 0u) << "the image is on the GPU";
}

TEST_F(RendererTest, TintMultipliesTheImage) {
    auto image = Quarters();
    SpriteRenderer* sprite = AddSprite("Picture", {0, 0, 0}, {0.5f, 1.0f, 0.25f, 1.0f});
    sprite->SetSprite(AssetRef<Sprite>("Quarters", image));
    Image shot = Render();
    // White gives back the tint itself, and its three different factors would expose swapped
    // channels. The red quarter keeps only 1 * 0.5 in red.
    EXPECT_TRUE(ColorNear(shot.At(ScreenOf({0.25f, -0.25f, 0})), {0.5f, 1.0f, 0.25f, 1.0f}));  // white quarter
    EXPECT_TRUE(ColorNear(shot.At(ScreenOf({-0.25f, 0.25f, 0})), {0.5f, 0, 0, 1}));            // red quarter
}

TEST_F(RendererTest, TranslucentSpritesBlendBackToFrontThenBySortingOrder) {
    struct Case {
        const char* Name;
        float RedZ, GreenZ;
        int RedOrder, GreenOrder;
        bool GreenOnTop;
    };
    // The first two cases share a depth, so the sorting order decides. In the last two depth must
    // win over an order that says the opposite: at z = -1 a sprite is 4 units from the camera
    // against 5 for the other.
    const Case cases[] = {
        {"same depth, green sorted higher", 0, 0, 0, 1, true},
        {"same depth, red sorted higher", 0, 0, 1, 0, false},
        {"green nearer despite a lower order", 0, -1, 5, -5, true},
        {"red nearer despite a lower order", -1, 0, -5, 5, false},
    };
    // Half alpha makes the order visible. Over Blue, green on top gives about (0.28, 0.55, 0.23)
    // and red on top about (0.53, 0.30, 0.23).
    const Color red{1, 0, 0, 0.5f}, green{0, 1, 0, 0.5f};
    SpriteRenderer* r = AddSprite("Red", {0, 0, 0}, red);
    SpriteRenderer* g = AddSprite("Green", {0, 0, 0}, green);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        r->GetTransform().SetPosition({0, 0, c.RedZ});
        g->GetTransform().SetPosition({0, 0, c.GreenZ});
        r->SetSortingOrder(c.RedOrder);
        g->SetSortingOrder(c.GreenOrder);
        Image shot = Render();
        Color expected = c.GreenOnTop ? Over(Over(Blue, red), green) : Over(Over(Blue, green), red);
        EXPECT_TRUE(ColorNear(shot.At(Width / 2, Height / 2), expected, 3.0f / 255));
    }
}

TEST_F(RendererTest, SpritesBehindAnOpaqueMeshAreHidden) {
    AddMesh("Wall", PrimitiveMesh::Cube, {0, 0, -1}, Red);
    // The high sorting order must not lift the sprite over the wall: order ranks sprites among
    // themselves, while the wall hides by depth.
    AddSprite("Behind", {0, 0, 1}, Green)->SetSortingOrder(100);
    Image shot = Render();
    EXPECT_TRUE(ColorNear(shot.At(Width / 2, Height / 2), Lit(Red, {0, 0, -1}), 3.0f / 255));
}

TEST_F(RendererTest, TranslucentMeshesBlendOverOpaqueOnes) {
    AddMesh("Back", PrimitiveMesh::Quad, {0, 0, 1}, Red)->SetScale(Vec3(4.0f));
    AddMesh("Glass", PrimitiveMesh::Quad, {0, 0, 0}, {0, 1, 0, 0.5f});
    Image shot = Render();
    // The glass is lit before it is blended, and Lit keeps its alpha of 0.5 for Over. Both quads
    // show their -Z side to the camera.
    Color expected = Over(Lit(Red, {0, 0, -1}), Lit({0, 1, 0, 0.5f}, {0, 0, -1}));
    EXPECT_TRUE(ColorNear(shot.At(Width / 2, Height / 2), expected, 3.0f / 255));
}

TEST_F(RendererTest, OverlayPassesDrawAfterTheSceneUntilRemoved) {
    AddMesh("Cube", PrimitiveMesh::Cube, {0, 0, 0}, Red);
    Renderer& renderer = offscreen->GetRenderer();
    std::vector<std::string> calls;
    // Both callbacks capture the local list by reference, while the renderer belongs to the
    // fixture and outlives this test body. They have to be removed before the list goes away.
    EventHandle world = renderer.AddOverlay(OverlayPass::World, [&](Renderer& r) {
        calls.push_back("world");
        // A small quad in the world, 3 units to the left, through the camera's projection.
        Mat4 model = glm::translate(Mat4(1.0f), Vec3(-3, 0, 0));
        // The model matrix applies first and moves the quad in the world; the pass's projection
        // then takes it to the screen.
        r.DrawQuad(r.PassProjection() * model, Green);
    });
    EventHandle screen = renderer.AddOverlay(OverlayPass::Screen, [&](Renderer& r) {
        calls.push_back("screen");
        // Pixels from the bottom-left, over the cube and with no depth test.
        Vec2 centre(Width / 2.0f, Height / 2.0f);
        // An 8 x 8 pixel square from (76, 56) to (84, 64).
        r.DrawScreenRect(centre - Vec2(4), centre + Vec2(4), {1, 1, 0, 1});
    });
    Image shot = Render();
    EXPECT_EQ(calls, (std::vector<std::string>{"world", "screen"}));
    EXPECT_TRUE(ColorNear(shot.At(Width / 2, Height / 2), {1, 1, 0, 1}));
    // Seven pixels right of the centre is past the square, which ends at four, but still on the
    // cube.
    EXPECT_TRUE(ColorNear(shot.At(Width / 2 + 7, Height / 2), Lit(Red, {0, 0, -1}), 3.0f / 255));
    EXPECT_TRUE(ColorNear(shot.At(ScreenOf({-3, 0, 0})), Green));

    renderer.RemoveOverlay(OverlayPass::World, world);
    renderer.RemoveOverlay(OverlayPass::Screen, screen);
    // With the overlays gone, the two places they covered must show the cube and the background
    // again.
    shot = Render();
    EXPECT_TRUE(ColorNear(shot.At(Width / 2, Height / 2), Lit(Red, {0, 0, -1}), 3.0f / 255));
    EXPECT_TRUE(ColorNear(shot.At(ScreenOf({-3, 0, 0})), Blue));
}

TEST_F(RendererTest, WithoutACameraTheFrameIsBlack) {
    AddMesh("Cube", PrimitiveMesh::Cube, {0, 0, 0}, Red);
    // This is the scene's only camera, so there is none left to draw with.
    camera->SetEnabled(false);
    Image shot = Render();
    EXPECT_FALSE(offscreen->GetRenderer().LastFrame().HadCamera);
    // Black rather than Blue: the disabled camera's background colour must not be used either.
    EXPECT_TRUE(ColorNear(shot.At(Width / 2, Height / 2), Color::Black()));
    EXPECT_EQ(offscreen->GetRenderer().LastFrame().Meshes, 0);
}

TEST_F(RendererTest, ResizingChangesTheTargetAndTheScreen) {
    const Vec3 centre(1.0f, -0.5f, 0.0f);
    AddMesh("Cube", PrimitiveMesh::Cube, centre, Red);
    std::string error;
    // The target goes from landscape to portrait, so a projection that kept the old aspect ratio
    // would put the cube elsewhere. ScreenOf below already works with the new size.
    ASSERT_TRUE(offscreen->Resize(90, 200, error)) << error;
    EXPECT_EQ(Screen::Width(), 90);
    EXPECT_EQ(Screen::Height(), 200);
    Image shot = Render();
    ASSERT_EQ(shot.Width, 90);
    ASSERT_EQ(shot.Height, 200);
    EXPECT_TRUE(ColorNear(shot.At(ScreenOf(centre)), Lit(Red, {0, 0, -1}), 3.0f / 255));
}

// Mesa's EGL and OSMesa paths run the same rasteriser: the fallback draws what EGL draws.
TEST_F(RendererTest, OsMesaDrawsTheSamePixelsAsEgl) {
    AddMesh("Cube", PrimitiveMesh::Cube, {1.0f, 0.8f, 0.0f}, Red)->GetTransform().SetEulerAngles({20, 30, 0});
    AddMesh("Ball", PrimitiveMesh::Sphere, {-1.0f, -0.5f, 0.5f}, Green);
    AddSprite("Glass", {0, 0, -1}, {1, 1, 0, 0.4f});
    // The fixture's target is released first, and the EGL one again before OSMesa starts, so only
    // one of them exists at a time.
    offscreen.reset();
    std::string error;
    auto egl = OffscreenRenderer::Create(Width, Height, error, OffscreenBackend::Egl);
    ASSERT_NE(egl, nullptr) << error;
    // Searching backwards from position 0 can match only at the start, which makes this a test for
    // a prefix.
    EXPECT_EQ(egl->Describe().rfind("EGL", 0), 0u) << egl->Describe();
    egl->RenderFrame(runtime);
    Image a = egl->ReadPixels();
    egl.reset();
    auto osmesa = OffscreenRenderer::Create(Width, Height, error, OffscreenBackend::OsMesa);
    ASSERT_NE(osmesa, nullptr) << error;
    EXPECT_EQ(osmesa->Describe().rfind("OSMesa", 0), 0u) << osmesa->Describe();
    osmesa->RenderFrame(runtime);
    Image b = osmesa->ReadPixels();
    // Must hold before the loop, which indexes both buffers by the first one's length.
    ASSERT_EQ(a.Rgba.size(), b.Rgba.size());
    int worst = 0;
    // The bytes are promoted to int before the subtraction, so a negative difference does not wrap
    // around.
    for (std::size_t i = 0; i < a.Rgba.size(); ++i) worst = std::max(worst, std::abs(a.Rgba[i] - b.Rgba[i]));
    // One step of 255 is allowed for rounding; anything larger is a difference in drawing.
    EXPECT_LE(worst, 1);
}

TEST_F(RendererTest, TwoRenderersDrawTheirOwnScenesSideBySide) {
    AddMesh("Cube", PrimitiveMesh::Cube, {0, 0, 0}, Red);
    std::string error;
    auto second = OffscreenRenderer::Create(32, 32, error);
    ASSERT_NE(second, nullptr) << error;
    Runtime other;
    Scene& otherScene = other.CreateScene("Other", 0);
    otherScene.SetLive(true);
    // Nothing else is in this scene, so the whole picture is the background colour.
    otherScene.CreateObject("Camera")->AddComponent<Camera>()->SetBackgroundColor(Green);

    // The calls are interleaved on purpose: the second renderer draws, the first draws and is
    // read, and only then is the second read. A renderer that relied on its context still being
    // current would pick up the other's picture.
    second->RenderFrame(other);
    Image first = Render();
    Image plain = second->ReadPixels();
    EXPECT_TRUE(ColorNear(first.At(Width / 2, Height / 2), Lit(Red, {0, 0, -1}), 3.0f / 255));
    EXPECT_TRUE(ColorNear(plain.At(16, 16), Green));
    EXPECT_EQ(plain.Width, 32);
}

}  // namespace
