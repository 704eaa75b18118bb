/*
 * Checks the cached world values of transforms against values computed afresh from the hierarchy.
 * Moving, turning, scaling or reparenting an object makes the cached values below it stale, and a
 * read brings them up to date, so the tests mix changes and reads in different orders. They also
 * cover the signals by which others notice a change: a world version, a hierarchy version and
 * watchers. The tree changes from step to step within a test, so later checks depend on the
 * earlier ones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Core/Runtime.h"

using namespace Engine;

namespace {

// The world matrix the way it is defined: every local TRS from the root down.
Mat4 WalkedLocalToWorld(const Transform& t) {
    Mat4 local = Math::TRS(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
    // The parent's matrix goes on the left, so a point is taken through its own local values first
    // and the root's last; the recursion ends at a transform without a parent.
    if (auto* p = t.Parent()) return WalkedLocalToWorld(*p) * local;
    return local;
}

// Counts each call under one of two heads, picked by the hierarchy flag, so a test can tell a
// reparent from a mere move.
struct Counter : TransformWatcher {
    int poses = 0;
    int hierarchies = 0;
    void OnTransformChanged(Transform&, bool hierarchy) override { ++(hierarchy ? hierarchies : poses); }
};

struct TransformCache : ::testing::Test {
    Runtime runtime;
    Scene* scene = nullptr;
    SceneObject *root = nullptr, *middle = nullptr, *leaf = nullptr, *other = nullptr;
    void SetUp() override {
        scene = &runtime.CreateScene("Test", 0);
        scene->SetLive(true);
        root = scene->CreateObject("Root");
        middle = root->AddChild(std::make_unique<SceneObject>("Middle"));
        leaf = middle->AddChild(std::make_unique<SceneObject>("Leaf"));
        other = scene->CreateObject("Other");
        // Leaf's world position from these values is (3, 2, 3): local (0, 0, 1) scaled by 2 is (0,
        // 0, 2), the yaw turns it to (2, 0, 0), and the root adds (1, 2, 3).
        root->GetTransform().SetPosition({1, 2, 3});
        middle->GetTransform().SetLocalEulerAngles({0, 90, 0});
        middle->GetTransform().SetLocalScale({2, 2, 2});
        leaf->GetTransform().SetLocalPosition({0, 0, 1});
        other->GetTransform().SetPosition({-5, 0, 0});
    }
};

TEST_F(TransformCache, CachedWorldValuesFollowEveryKindOfChange) {
    Transform& t = leaf->GetTransform();
    auto expectFresh = [&](const std::string& after) {
        // Read first, while the leaf may still be stale: the parent gives the leaf's own position.
        const Vec3 fromParent = t.Parent()->ChildPosition(t.LocalPosition());
        Mat4 walked = WalkedLocalToWorld(t);
        // Compared exactly and not within a tolerance, so a cache that multiplied in another
        // grouping than the walk could fail on rounding alone.
        EXPECT_EQ(t.LocalToWorld(), walked) << after;
        Vec3 parentPoint = Vec3(WalkedLocalToWorld(*t.Parent()) * Vec4(t.LocalPosition(), 1.0f));
        EXPECT_EQ(t.Position(), parentPoint) << after;
        EXPECT_TRUE(Math::SameBits(fromParent, t.Position())) << after;
        EXPECT_EQ(t.WorldToLocal(), glm::inverse(walked)) << after;
    };
    expectFresh("set up");
    EXPECT_NEAR(t.Position().x, 3.0f, 1e-5f) << "a yaw of 90 turns local +Z towards +X, scaled by 2";

    root->GetTransform().SetPosition({10, 0, 0});
    expectFresh("moving the root");
    middle->GetTransform().SetLocalRotation(Math::Euler({0, -90, 0}));
    expectFresh("turning the middle");
    middle->GetTransform().SetLocalScale({1, 3, 1});
    expectFresh("scaling the middle");
    t.SetLocalPosition({1, 1, 1});
    expectFresh("moving the leaf itself");
    root->GetTransform().CopyPoseFrom(other->GetTransform());
    expectFresh("copying a pose onto the root");

    // Reparenting keeps the world pose by default, and then follows the new parent.
    Vec3 before = t.Position();
    leaf->SetParent(other);
    EXPECT_NEAR(glm::length(t.Position() - before), 0.0f, 1e-4f);
    other->GetTransform().SetPosition({0, 7, 0});
    expectFresh("moving the new parent");
    leaf->SetParent(middle, false);
    expectFresh("back under the middle, keeping local values");
}

TEST_F(TransformCache, VersionMovesWhenTheWorldPoseDoes) {
    Transform& t = leaf->GetTransform();
    auto v = t.WorldVersion();
    EXPECT_EQ(t.WorldVersion(), v) << "reading changes nothing";
    (void)t.Position();
    EXPECT_EQ(t.WorldVersion(), v);

    struct Case {
        const char* what;
        std::function<void()> change;
        bool moves;
    };
    // The cases run in order on one tree, and each starts from what the last one left. After the
    // reparent the leaf hangs under other, so moving root no longer counts and moving other does.
    // The local position of (0, 0, 2) survives that reparent, which makes the final case differ in
    // the sign bit of x alone: the values compare equal, yet the version must move.
    std::vector<Case> cases = {
        {"own local position", [&] { t.SetLocalPosition({0, 0, 2}); }, true},
        {"grandparent position", [&] { root->GetTransform().SetPosition({4, 4, 4}); }, true},
        {"parent rotation", [&] { middle->GetTransform().SetEulerAngles({0, 30, 0}); }, true},
        {"parent scale", [&] { middle->GetTransform().SetLocalScale({1, 1, 1}); }, true},
        {"reparent", [&] { leaf->SetParent(other, false); }, true},
        {"an unrelated object", [&] { root->GetTransform().SetPosition({0, 0, 0}); }, false},
        {"a sibling order change", [&] { other->GetTransform().SetAsFirstSibling(); }, false},
        {"the new parent moves", [&] { other->GetTransform().Translate({1, 0, 0}); }, true},
        {"the values it already has",
         [&] {
             t.SetLocalPosition(t.LocalPosition());
             t.SetLocalRotation(t.LocalRotation());
             t.SetLocalScale(t.LocalScale());
             other->GetTransform().SetPosition(other->GetTransform().Position());
             other->GetTransform().SetRotation(other->GetTransform().Rotation());
         },
         false},
        {"a negative zero for a zero", [&] { t.SetLocalPosition({-0.0f, 0, 2}); }, true},
    };
    for (auto& c : cases) {
        auto before = t.WorldVersion();
        c.change();
        EXPECT_EQ(t.WorldVersion() != before, c.moves) << c.what;
    }

    // Two changes in a row without a read between still leave a new version.
    auto before = t.WorldVersion();
    other->GetTransform().Translate({1, 0, 0});
    other->GetTransform().Translate({1, 0, 0});
    EXPECT_NE(t.WorldVersion(), before);
    EXPECT_NE(other->GetTransform().WorldVersion(), t.WorldVersion()) << "versions are unique across transforms";
}

TEST_F(TransformCache, WatchersHearOncePerStalePoseAndEveryHierarchyChange) {
    Counter watcher;
    Transform& t = leaf->GetTransform();
    (void)t.Position();
    // Added while the leaf is up to date; the read above makes the next move the one that turns it
    // stale and so is reported.
    t.AddWatcher(watcher);
    EXPECT_EQ(watcher.Watched(), &t);

    root->GetTransform().SetPosition({0, 1, 0});
    root->GetTransform().SetPosition({0, 2, 0});
    EXPECT_EQ(watcher.poses, 1) << "stale until read: one call";
    (void)t.Position();
    middle->GetTransform().SetLocalPosition({1, 0, 0});
    EXPECT_EQ(watcher.poses, 2) << "read, then moved again";
    other->GetTransform().SetPosition({9, 9, 9});
    EXPECT_EQ(watcher.poses, 2) << "another tree";
    (void)t.Position();
    middle->GetTransform().SetLocalPosition({1, 0, 0});
    middle->GetTransform().SetLocalRotation(middle->GetTransform().LocalRotation());
    EXPECT_EQ(watcher.poses, 2) << "set to what it was: nothing moved";

    // Reported once, with the hierarchy flag set, and not as a pose change as well: poses is still
    // 2 at the end of this part.
    middle->SetParent(other);
    EXPECT_EQ(watcher.hierarchies, 1) << "an ancestor's reparent reaches the leaf even while stale";

    t.RemoveWatcher(watcher);
    root->GetTransform().SetPosition({0, 3, 0});
    (void)t.Position();
    middle->GetTransform().SetLocalPosition({2, 0, 0});
    EXPECT_EQ(watcher.poses, 2);
    EXPECT_EQ(watcher.Watched(), nullptr);

    // A watcher outliving its transform is let go when the object is destroyed.
    Counter outlives;
    other->GetTransform().AddWatcher(outlives);
    // Middle, and the leaf under it, were moved below other, so they are destroyed with it and t
    // must not be used from here on.
    runtime.DestroyImmediate(other);
    EXPECT_EQ(outlives.Watched(), nullptr);
    {
        Counter shortLived;
        // Goes out of scope while still attached, so its destructor has to take it off the root's
        // list before the next move walks that list.
        root->GetTransform().AddWatcher(shortLived);
    }
    root->GetTransform().SetPosition({5, 5, 5});  // the destroyed watcher left the list (sanitizer build)
}

}  // namespace

TEST_F(TransformCache, AMoveReachesEveryChildThatWasReadWhicheverWayItCameThere) {
    // Many children, few of them read: a move of their parent must still reach each
    // one that was read, also after read children were moved away or destroyed.
    std::vector<SceneObject*> kids;
    for (int i = 0; i < 8; ++i) {
        kids.push_back(root->AddChild(std::make_unique<SceneObject>("Kid" + std::to_string(i))));
        kids.back()->GetTransform().SetLocalPosition({static_cast<float>(i), 0, 0});
    }
    // Sits one level deeper, so a move of the root has to reach it through kids[5], which this
    // test has not read directly by then.
    SceneObject* grandchild = kids[5]->AddChild(std::make_unique<SceneObject>("Grandchild"));
    auto expectFollows = [&](SceneObject* o, const std::string& after) {
        EXPECT_EQ(o->GetTransform().LocalToWorld(), WalkedLocalToWorld(o->GetTransform())) << o->Name() << ", " << after;
    };
    Transform& r = root->GetTransform();

    (void)kids[6]->GetTransform().Position();
    r.Translate({1, 0, 0});
    expectFollows(kids[6], "the one read child");

    (void)kids[1]->GetTransform().Position();
    (void)grandchild->GetTransform().Position();
    (void)kids[7]->GetTransform().Position();
    r.Translate({0, 1, 0});
    for (SceneObject* o : {kids[1], kids[7], grandchild, kids[5]}) expectFollows(o, "three read, one of them nested");

    // A read child moved to another parent leaves this one's account with it.
    (void)kids[2]->GetTransform().Position();
    (void)kids[3]->GetTransform().Position();
    kids[2]->SetParent(other);
    (void)kids[2]->GetTransform().Position();
    r.Translate({0, 0, 1});
    expectFollows(kids[3], "after a sibling left");
    other->GetTransform().Translate({0, 2, 0});
    expectFollows(kids[2], "under its new parent");

    // A read child destroyed while up to date, then a read sibling.
    (void)kids[4]->GetTransform().Position();
    // The pointer left in kids[4] dangles from here on and is not used again.
    runtime.DestroyImmediate(kids[4]);
    (void)kids[0]->GetTransform().Position();
    r.SetLocalEulerAngles({0, 45, 0});
    expectFollows(kids[0], "after a read sibling was destroyed");

    // Back and forth between two parents, read under each.
    for (int i = 0; i < 3; ++i) {
        // Goes to other, back to root, then to other again; both parents move in every round, so
        // whichever one holds the child has moved after it was read.
        kids[3]->SetParent(i % 2 == 0 ? other : root);
        (void)kids[3]->GetTransform().Position();
        (void)kids[0]->GetTransform().Position();
        r.Translate({1, 0, 0});
        other->GetTransform().Translate({-1, 0, 0});
        expectFollows(kids[3], "moved " + std::to_string(i + 1) + " times");
        expectFollows(kids[0], "its old sibling, round " + std::to_string(i + 1));
    }
}

TEST_F(TransformCache, HierarchyVersionMovesWhenTheChainOfParentsDoes) {
    const Transform& t = leaf->GetTransform();
    struct Case {
        const char* what;
        std::function<void()> change;
        bool moves;
    };
    // These cases also build on each other: other goes under root, middle under other, and the
    // leaf leaves middle and returns. The version follows the chain of parents and not the pose,
    // so a move leaves it alone and the last case changes it even though the world pose is kept.
    std::vector<Case> cases = {
        {"a move of its parent", [&] { middle->GetTransform().Translate({1, 0, 0}); }, false},
        {"a move of its own", [&] { leaf->GetTransform().SetLocalPosition({0, 3, 0}); }, false},
        {"an unrelated reparent", [&] { other->SetParent(root); }, false},
        {"its parent moved to another parent", [&] { middle->SetParent(other); }, true},
        {"itself moved to another parent", [&] { leaf->SetParent(root, false); }, true},
        {"back, keeping its world pose", [&] { leaf->SetParent(middle); }, true},
    };
    for (auto& c : cases) {
        const auto before = t.HierarchyVersion();
        c.change();
        EXPECT_EQ(t.HierarchyVersion() != before, c.moves) << c.what;
    }
}
