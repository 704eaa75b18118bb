/*
 * Checks how a pool stores components of one type: what a new component contains, when it is
 * destroyed, and whether its address stays the same. Entities come from a World, which also hands
 * out the pool. Because an entity is deleted with its last component, some tests give it a second
 * one to keep it alive between Del and Add. The component types differ in what they stress:
 * initialisers, plain memory, no data, shared ownership and wide alignment.
 */
#include "Engine/Ecs/Pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Ecs/World.h"

namespace Engine::Ecs {
namespace {

struct Position {
    // The initialisers are not zero, so cleared memory can't pass for a properly constructed
    // component.
    float X = 1.5f;
    float Y = -2;
    std::string Name = "start";
};
struct Counter {
    int Value;  // no initialiser: Add must still give zero
};
struct Tag {};
// The use count of the shared pointer shows from outside whether a component was really destroyed.
struct Owned {
    std::shared_ptr<int> Resource;
};
// Asks for more alignment than ordinary allocation usually promises, so the pool must respect it
// when it reserves storage.
struct alignas(64) Wide {
    double Values[3] = {};
};

TEST(PoolTest, AddGivesDefaultsAndGetReadsAndWritesTheSameComponent) {
    World world;
    auto& positions = world.GetPool<Position>();
    const int e = world.NewEntity();
    EXPECT_FALSE(positions.Has(e));

    Position& added = positions.Add(e);
    EXPECT_TRUE(positions.Has(e));
    EXPECT_EQ(added.X, 1.5f);
    EXPECT_EQ(added.Name, "start");
    // Add and Get must give the same object, not equal copies.
    EXPECT_EQ(&positions.Get(e), &added);

    positions.Get(e).X = 9;
    EXPECT_EQ(added.X, 9);
    const auto& constPositions = positions;
    EXPECT_EQ(constPositions.Get(e).X, 9);
    EXPECT_EQ(positions.GetCount(), 1);
    EXPECT_FALSE(positions.Has(-1));
    // An id beyond any created entity is answered with false, like a negative one.
    EXPECT_FALSE(positions.Has(1000));
}

TEST(PoolTest, ReferencesStayValidWhileOtherComponentsAreAdded) {
    World world;
    auto& positions = world.GetPool<Position>();
    auto& counters = world.GetPool<Counter>();
    const int first = world.NewEntity();
    Position& kept = positions.Add(first);
    kept.X = 42;
    kept.Name = "kept";
    Counter& keptCounter = counters.Add(first);
    keptCounter.Value = 7;

    // Enough additions to make the storage grow many times. A pool that moved its components while
    // growing would leave `kept` and `keptCounter` dangling.
    for (int i = 0; i < 10000; ++i) {
        const int e = world.NewEntity();
        positions.Add(e).X = static_cast<float>(i);
        counters.Add(e).Value = i;
        world.GetPool<Tag>().Add(e);
        if (i % 3 == 0) world.DelEntity(e);  // freeing slots must not move others either
    }

    EXPECT_EQ(&positions.Get(first), &kept);
    EXPECT_EQ(kept.X, 42);
    EXPECT_EQ(kept.Name, "kept");
    EXPECT_EQ(&counters.Get(first), &keptCounter);
    EXPECT_EQ(keptCounter.Value, 7);
}

TEST(PoolTest, ReaddedComponentStartsFromDefaults) {
    World world;
    auto& positions = world.GetPool<Position>();
    auto& counters = world.GetPool<Counter>();
    const int e = world.NewEntity();
    world.GetPool<Tag>().Add(e);  // keeps the entity alive in between

    // This reference is good only until the Del below; the component is then read through a new
    // one.
    Position& p = positions.Add(e);
    p.X = 5;
    p.Name = "moved";
    counters.Add(e).Value = 123;
    positions.Del(e);
    counters.Del(e);
    EXPECT_FALSE(positions.Has(e));

    // The freed slot is the one handed out again, so stale values would show.
    const Position& again = positions.Add(e);
    EXPECT_EQ(again.X, 1.5f);
    EXPECT_EQ(again.Y, -2);
    EXPECT_EQ(again.Name, "start");
    // The slot held 123 before, and Counter has no initialiser, so zero must come from Add itself.
    EXPECT_EQ(counters.Add(e).Value, 0);
}

TEST(PoolTest, DelDestroysTheComponent) {
    World world;
    auto resource = std::make_shared<int>(3);
    auto& owned = world.GetPool<Owned>();
    const int e = world.NewEntity();
    owned.Add(e).Resource = resource;
    EXPECT_EQ(resource.use_count(), 2);
    owned.Del(e);
    // The world still exists here, so the release comes from Del and not from tearing down the
    // pool.
    EXPECT_EQ(resource.use_count(), 1);
}

TEST(PoolTest, TagAndOverAlignedComponents) {
    World world;
    auto& tags = world.GetPool<Tag>();
    auto& wides = world.GetPool<Wide>();
    std::vector<int> entities;
    for (int i = 0; i < 100; ++i) {
        const int e = world.NewEntity();
        tags.Add(e);
        Wide& wide = wides.Add(e);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&wide) % alignof(Wide), 0u);
        wide.Values[2] = i;
        entities.push_back(e);
    }
    for (int e : entities) {
        EXPECT_TRUE(tags.Has(e));
        // Ids run from 0 in a new world, so the loop index stored in the component equals the
        // entity id.
        EXPECT_EQ(wides.Get(e).Values[2], e);
    }
    tags.Del(entities[0]);
    EXPECT_FALSE(tags.Has(entities[0]));
    // The entity still has its Wide component, so losing the tag doesn't delete it.
    EXPECT_TRUE(world.IsAlive(entities[0]));
}

TEST(PoolDeathTest, AddingAComponentTwiceIsAProgrammerError) {
    // In this style the death test starts the program again for the checked statement instead of
    // continuing in a forked copy.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    World world;
    auto& positions = world.GetPool<Position>();
    const int e = world.NewEntity();
    positions.Add(e).X = 3;
    // In debug builds the statement must die with this text, in a child process. With NDEBUG it
    // simply runs here, so the second Add has really happened when the value is checked below.
    EXPECT_DEBUG_DEATH(positions.Add(e), "already has this component");
#ifdef NDEBUG
    // Without assertions the existing component is kept.
    EXPECT_EQ(positions.Get(e).X, 3);
#endif
}

}  // namespace
}  // namespace Engine::Ecs
