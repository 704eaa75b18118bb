/*
 * Checks the camera's conversions between world, screen and clip space, and the choice of the main
 * camera. The parameterized tests run once for each entry of Poses, with the fixture placing a
 * camera and setting the screen size before each run. They compare the conversions with one
 * another and with the camera's transform, so few expected numbers are written out. The last test
 * stands apart from the fixture and follows Camera::Main as cameras are added, disabled and
 * deactivated.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "Engine/Cameras/Camera.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Screen.h"

using namespace Engine;

namespace {

struct CameraPose {
    const char* Name;
    Vec3 Position;
    Vec3 Euler;  // degrees
    float FieldOfView;
    int ScreenWidth, ScreenHeight;
};

// Upright and tilted, portrait and landscape, narrow and wide.
const CameraPose Poses[] = {
    {"identity", {0, 0, 0}, {0, 0, 0}, 60.0f, 720, 1280},
    {"board view", {0, 14, -9}, {55, 0, 0}, 40.0f, 720, 1280},
    {"turned and rolled", {3, 2, 5}, {-20, 135, 10}, 75.0f, 1280, 720},
    {"looking straight down", {0, 10, 0}, {90, 0, 0}, 30.0f, 400, 400},
};

// A fresh runtime and camera for each test and pose; camera belongs to its scene object and is not
// deleted here.
struct CameraTest : ::testing::TestWithParam<CameraPose> {
    Runtime runtime;
    Camera* camera = nullptr;

    void SetUp() override {
        const CameraPose& pose = GetParam();
        Screen::SetSize(pose.ScreenWidth, pose.ScreenHeight);
        Scene& scene = runtime.CreateScene("Test", 0);
        scene.SetLive(true);
        runtime.SetActiveScene(&scene);
        SceneObject* object = scene.CreateObject("Camera");
        object->GetTransform().SetPosition(pose.Position);
        object->GetTransform().SetEulerAngles(pose.Euler);
        camera = object->AddComponent<Camera>();
        camera->SetFieldOfView(pose.FieldOfView);
    }
    // The screen size is static and outlives the test, so without this the 400 by 400 pose would
    // leak into whatever runs next.
    void TearDown() override { Screen::SetSize(720, 1280); }
};

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

TEST_P(CameraTest, CentreRayStartsOnTheNearPlaneAlongForward) {
    // For a 720 by 1280 screen this is (360, 640), the one point whose ray runs exactly along
    // forward.
    Vec2 centre(static_cast<float>(Screen::Width()) * 0.5f, static_cast<float>(Screen::Height()) * 0.5f);
    Ray ray = camera->ScreenPointToRay(centre);
    Vec3 forward = camera->GetTransform().Forward();
    ExpectNear(ray.Direction, forward, 1e-5f, "direction");
    // The ray begins on the near plane, not at the camera's position, so distances along it are
    // counted from there.
    ExpectNear(ray.Origin, GetParam().Position + forward * camera->NearClip(), 1e-4f, "origin");
    ExpectNear(camera->Forward(), forward, 1e-6f, "camera forward");
}

TEST_P(CameraTest, ScreenPointsSurviveARayAndBack) {
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    // Two opposite corners, two uneven inner points and one a pixel in from the edges. The uneven
    // ones, such as (180, 1024) on a 720 by 1280 screen, would show swapped or mirrored axes,
    // which the centre would hide.
    const Vec2 points[] = {{0, 0}, {w, h}, {w * 0.25f, h * 0.8f}, {w * 0.9f, h * 0.1f}, {1, h - 1}};
    for (Vec2 p : points) {
        Ray ray = camera->ScreenPointToRay(p);
        // Distance 0 is the ray's own origin, the closest point that still has to project
        // correctly.
        for (float distance : {0.0f, 1.0f, 25.0f}) {
            Vec3 world = ray.GetPoint(distance);
            Vec3 back = camera->WorldToScreenPoint(world);
            std::string where = "point (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") at distance " +
                                std::to_string(distance);
            EXPECT_NEAR(back.x, p.x, 2e-2f) << where;
            EXPECT_NEAR(back.y, p.y, 2e-2f) << where;
            // z is the depth along forward: the near plane plus the ray's share of the distance.
            float depth = glm::dot(world - GetParam().Position, camera->Forward());
            // Depth and distance differ away from the centre: a slanted ray gains less than 25
            // units of depth over a distance of 25.
            EXPECT_NEAR(back.z, depth, 1e-3f) << where;
            EXPECT_GT(back.z, 0.0f) << where;
        }
    }
}

// The renderer draws with the matrices; hit tests use WorldToScreenPoint. They must agree.
TEST_P(CameraTest, MatricesProjectWhereWorldToScreenPointDoes) {
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    // The view matrix is applied first, so it stands on the right. The aspect ratio is width over
    // height, 0.5625 for 720 by 1280.
    Mat4 clipFromWorld = camera->ProjectionMatrix(w / h) * camera->ViewMatrix();
    // Offsets in the camera's own space, where positive z lies in front, so the same three points
    // suit each pose.
    const Vec3 offsets[] = {{0.5f, -0.3f, 6.0f}, {-2.0f, 1.0f, 12.0f}, {0.0f, 0.0f, 3.0f}};
    for (const Vec3& local : offsets) {
        Vec3 world = camera->GetTransform().TransformPoint(local);
        Vec4 clip = clipFromWorld * Vec4(world, 1.0f);
        // Fatal on failure, because the lines below divide by w.
        ASSERT_GT(clip.w, 0.0f);
        // Maps -1..1 to pixels: 0 becomes (0 + 1) * 0.5 * 720 = 360 on a 720 wide screen. The y
        // axis is not flipped, so both ways of projecting count rows from the same edge.
        Vec2 pixels((clip.x / clip.w + 1.0f) * 0.5f * w, (clip.y / clip.w + 1.0f) * 0.5f * h);
        Vec3 screen = camera->WorldToScreenPoint(world);
        EXPECT_NEAR(pixels.x, screen.x, 1e-2f);
        EXPECT_NEAR(pixels.y, screen.y, 1e-2f);
        float ndcDepth = clip.z / clip.w;
        // Strictly inside -1..1 means that the point lies between the near and far planes and
        // would not be clipped.
        EXPECT_GT(ndcDepth, -1.0f);
        EXPECT_LT(ndcDepth, 1.0f);
    }
}

TEST_P(CameraTest, PointsBehindTheCameraHaveNegativeDepth) {
    Vec3 behind = GetParam().Position - camera->Forward() * 4.0f;
    // The depth is signed: 4 units behind gives -4, which lets a caller tell such a point from a
    // visible one.
    EXPECT_NEAR(camera->WorldToScreenPoint(behind).z, -4.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Poses, CameraTest, ::testing::ValuesIn(Poses),
                         [](const ::testing::TestParamInfo<CameraPose>& testInfo) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "board view" becomes "board_view". Pose names must still
                             // differ after the replacement.
                             std::string name = testInfo.param.Name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

TEST(CameraMain, PrefersAnEnabledMainCameraOnALiveObject) {
    Runtime runtime;
    Scene& scene = runtime.CreateScene("Test", 0);
    scene.SetLive(true);
    runtime.SetActiveScene(&scene);
    EXPECT_EQ(Camera::Main(), nullptr);

    Camera* side = scene.CreateObject("Side")->AddComponent<Camera>();
    side->SetIsMain(false);
    EXPECT_EQ(Camera::Main(), side) << "without a main one, the first enabled camera";

    SceneObject* mainObject = scene.CreateObject("Main");
    // Never marked as main here, so the expectations below rest on a new camera being a main one
    // by default; that is also why the side camera had to be unmarked.
    Camera* main = mainObject->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), main);
    EXPECT_EQ(Camera::Main(runtime), main);

    main->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), side);
    // Enabled again so that the next check depends on the inactive object alone.
    main->SetEnabled(true);
    mainObject->SetActive(false);
    EXPECT_EQ(Camera::Main(), side);
    // One camera is now disabled and the other sits on an inactive object, so neither qualifies.
    side->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

}  // namespace
