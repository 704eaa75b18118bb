/*
 * Checks how a world creates, deletes and recycles entities, and how it ties them to pools and
 * filters. Deleted ids go to a free list and come back with a new generation, which lets a packed
 * entity be told apart from a later one with the same id. An entity goes away through DelEntity or
 * when Del takes its last component, and its components and filter memberships go with it. The
 * last tests cover the separation of pools and the end of the world itself.
 */
#include "Engine/Ecs/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Engine::Ecs {
namespace {

struct Health {
    int Value = 10;
};
struct Speed {
    float Value = 0;
};
// Holds a shared resource so that its use count reveals when components are freed.
struct Owned {
    std::shared_ptr<int> Resource;
};

TEST(WorldTest, DeletedIdsAreReusedMostRecentlyDeletedFirst) {
    World world;
    std::vector<int> ids;
    for (int i = 0; i < 5; ++i) ids.push_back(world.NewEntity());
    EXPECT_EQ(ids, (std::vector<int>{0, 1, 2, 3, 4}));

    world.DelEntity(1);
    world.GetPool<Health>().Add(3);
    world.GetPool<Health>().Del(3);  // last component gone: deleted too
    world.DelEntity(4);
    EXPECT_EQ(world.GetEntitiesCount(), 2);

    // The ids were freed in the order 1, 3, 4, so they come back as 4, 3, 1. With the free list
    // empty, the next id is the new number 5.
    EXPECT_EQ(world.NewEntity(), 4);
    EXPECT_EQ(world.NewEntity(), 3);
    EXPECT_EQ(world.NewEntity(), 1);
    EXPECT_EQ(world.NewEntity(), 5);
    EXPECT_EQ(world.GetEntitiesCount(), 6);
}

TEST(WorldTest, PackedEntityTellsAReusedIdFromTheOldEntity) {
    World world;
    const int old = world.NewEntity();
    world.GetPool<Health>().Add(old);
    const PackedEntity packedOld = world.PackEntity(old);

    int unpacked = -1;
    ASSERT_TRUE(world.Unpack(packedOld, unpacked));
    EXPECT_EQ(unpacked, old);

    world.DelEntity(old);
    // Reset to a known value, so the check after the failed Unpack shows that the output is left
    // alone on failure.
    unpacked = -1;
    EXPECT_FALSE(world.Unpack(packedOld, unpacked)) << "deleted, not yet reused";
    EXPECT_EQ(unpacked, -1);

    const int reused = world.NewEntity();
    ASSERT_EQ(reused, old);
    // Only the generation separates the two entities, as the id is the same.
    EXPECT_NE(world.GetEntityGen(reused), packedOld.Gen);
    EXPECT_FALSE(world.Unpack(packedOld, unpacked)) << "same id, different entity";

    const PackedEntity packedNew = world.PackEntity(reused);
    EXPECT_NE(packedNew, packedOld);
    ASSERT_TRUE(world.Unpack(packedNew, unpacked));
    EXPECT_EQ(unpacked, reused);

    // Neither a default packed value nor an id that was never created may resolve to an entity.
    EXPECT_FALSE(world.Unpack(PackedEntity{}, unpacked));
    EXPECT_FALSE(world.Unpack(PackedEntity{99, 1}, unpacked));
}

TEST(WorldTest, RemovingTheLastComponentDeletesTheEntity) {
    World world;
    auto& health = world.GetPool<Health>();
    auto& speed = world.GetPool<Speed>();
    const int e = world.NewEntity();
    health.Add(e);
    speed.Add(e);
    EXPECT_EQ(world.GetComponentsCount(e), 2);

    health.Del(e);
    EXPECT_TRUE(world.IsAlive(e)) << "still has a speed";
    // A repeated Del must not lower the component count again, or the entity would be deleted
    // while it still has a speed.
    health.Del(e);  // no component: nothing happens
    EXPECT_TRUE(world.IsAlive(e));

    speed.Del(e);
    EXPECT_FALSE(world.IsAlive(e));
    EXPECT_EQ(world.GetEntitiesCount(), 0);
    EXPECT_EQ(world.NewEntity(), e) << "the id went back to the free list";
}

// Having no components is not itself a reason for deletion; only removing the last one is. Without
// this difference a new entity would vanish before anything could be added.
TEST(WorldTest, EntityWithoutComponentsStaysAliveUntilDeleted) {
    World world;
    const int e = world.NewEntity();
    EXPECT_TRUE(world.IsAlive(e));
    EXPECT_EQ(world.GetComponentsCount(e), 0);
    EXPECT_EQ(world.GetEntitiesCount(), 1);

    world.DelEntity(e);
    EXPECT_FALSE(world.IsAlive(e));
    EXPECT_EQ(world.GetEntitiesCount(), 0);
    EXPECT_EQ(world.NewEntity(), e);
}

TEST(WorldTest, DelEntityRemovesEveryComponentAndFilterMembership) {
    World world;
    auto& health = world.GetPool<Health>();
    auto& speed = world.GetPool<Speed>();
    auto& filter = world.Filter<Health>().Inc<Speed>().End();
    // A second entity with the same components shows that the deletion takes only what belongs to
    // `doomed`.
    const int keep = world.NewEntity();
    health.Add(keep);
    speed.Add(keep);
    const int doomed = world.NewEntity();
    // Differs from the default of 10, so a value left over in the slot would show when the id is
    // used again.
    health.Add(doomed).Value = 77;
    speed.Add(doomed);

    world.DelEntity(doomed);
    EXPECT_FALSE(world.IsAlive(doomed));
    EXPECT_FALSE(health.Has(doomed));
    EXPECT_FALSE(speed.Has(doomed));
    EXPECT_EQ(health.GetCount(), 1);
    EXPECT_FALSE(filter.Contains(doomed));
    EXPECT_EQ(filter.GetEntitiesCount(), 1);

    const int reused = world.NewEntity();
    ASSERT_EQ(reused, doomed);
    EXPECT_FALSE(health.Has(reused)) << "a reused id starts without components";
    EXPECT_EQ(health.Add(reused).Value, 10);
}

TEST(WorldTest, PoolsArePerTypeAndPerWorld) {
    World a;
    World b;
    EXPECT_EQ(&a.GetPool<Health>(), &a.GetPool<Health>());
    // Pools of different component types are unrelated pointer types, so they are compared through
    // their common base.
    EXPECT_NE(static_cast<PoolBase*>(&a.GetPool<Health>()), static_cast<PoolBase*>(&a.GetPool<Speed>()));
    EXPECT_NE(&a.GetPool<Health>(), &b.GetPool<Health>());

    const int e = a.NewEntity();
    a.GetPool<Health>().Add(e);
    // Gives world b an entity with the same id as the one in a, so the check below tests separate
    // storage and not just an unknown id.
    b.NewEntity();
    EXPECT_FALSE(b.GetPool<Health>().Has(e));
    EXPECT_EQ(&a.GetPool<Health>().GetWorld(), &a);
}

TEST(WorldTest, DestroyReleasesComponentsAndMarksTheWorldDead) {
    auto resource = std::make_shared<int>(1);
    {
        World world;
        for (int i = 0; i < 3; ++i) world.GetPool<Owned>().Add(world.NewEntity()).Resource = resource;
        // The local pointer plus one copy in each of the three components.
        EXPECT_EQ(resource.use_count(), 4);
        EXPECT_TRUE(world.IsAlive());

        world.Destroy();
        // Called without an id, IsAlive asks about the world itself.
        EXPECT_FALSE(world.IsAlive());
        // Destroy frees the components at once, while the world object is still in scope.
        EXPECT_EQ(resource.use_count(), 1);
        EXPECT_EQ(world.GetEntitiesCount(), 0);
        world.Destroy();  // a second time is harmless
    }
    {
        // Without an explicit Destroy the destructor frees everything.
        World world;
        world.GetPool<Owned>().Add(world.NewEntity()).Resource = resource;
        EXPECT_EQ(resource.use_count(), 2);
    }
    EXPECT_EQ(resource.use_count(), 1);
}

}  // namespace
}  // namespace Engine::Ecs
