/*
 * Builds small worlds, adds and removes components through their pools, and compares what a walk
 * of a filter visits with the expected entity ids. Entities enter a filter when a component change
 * makes them match its mask and leave when one stops that, so the order of pool calls sets the
 * order of a walk. The later tests change membership while a walk is running, first with fixed
 * cases and then with random operations checked against a separate model. The literal ids rely on
 * a fresh World numbering its entities from 0.
 */
#include "Engine/Ecs/Filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <stdexcept>
#include <vector>

#include "Engine/Ecs/World.h"

namespace Engine::Ecs {
namespace {

struct A {
    int Value = 0;
};
struct B {};
struct C {};

// Copies the ids out through the filter's own begin and end, so a whole walk can be compared with
// a literal list, order included.
std::vector<int> Walk(Filter& filter) {
    std::vector<int> visited;
    for (int e : filter) visited.push_back(e);
    return visited;
}

TEST(FilterTest, IterationFollowsJoinOrder) {
    World world;
    auto& a = world.GetPool<A>();
    auto& b = world.GetPool<B>();
    // Made before there are entities, so it is filled by the component changes below and not by a
    // scan of existing ones.
    auto& filter = world.Filter<A>().Inc<B>().End();
    std::vector<int> ids;
    for (int i = 0; i < 5; ++i) {
        ids.push_back(world.NewEntity());
        a.Add(ids.back());
    }
    // Each entity already has A, so adding B is the moment it joins. The shuffled order tells join
    // order apart from id order.
    for (std::size_t i : {3u, 0u, 4u, 1u, 2u}) b.Add(ids[i]);
    EXPECT_EQ(Walk(filter), (std::vector<int>{3, 0, 4, 1, 2}));
    EXPECT_EQ(filter.GetFirst(), 3);

    // Leaving keeps the others in their order; joining again goes to the back.
    b.Del(0);
    EXPECT_EQ(Walk(filter), (std::vector<int>{3, 4, 1, 2}));
    // Entity 0 rejoins before 3 leaves: 3,4,1,2 becomes 3,4,1,2,0 and then 4,1,2,0.
    b.Add(0);
    b.Del(3);
    EXPECT_EQ(Walk(filter), (std::vector<int>{4, 1, 2, 0}));
    EXPECT_EQ(filter.GetFirst(), 4);
    EXPECT_EQ(filter.GetEntitiesCount(), 4);
}

TEST(FilterTest, FilterMadeLaterTakesMatchingEntitiesInIdOrder) {
    World world;
    auto& a = world.GetPool<A>();
    auto& c = world.GetPool<C>();
    for (int i = 0; i < 6; ++i) a.Add(world.NewEntity());
    // Of ids 0 to 5, entity 2 now has the excluded C and 4 is deleted next, which leaves 0, 1, 3
    // and 5 for the filter made afterwards.
    c.Add(2);
    world.DelEntity(4);
    auto& filter = world.Filter<A>().Exc<C>().End();
    EXPECT_EQ(Walk(filter), (std::vector<int>{0, 1, 3, 5}));
}

TEST(FilterTest, SameMaskGivesTheSameFilter) {
    World world;
    Filter& ab = world.Filter<A>().Inc<B>().End();
    // Addresses are compared, because equal masks must share one filter object. The order of the
    // types does not matter, and naming A twice below adds nothing to the mask.
    EXPECT_EQ(&world.Filter<B>().Inc<A>().End(), &ab);
    EXPECT_EQ(&world.Filter<A>().Inc<B>().Inc<A>().End(1024), &ab) << "capacity is only a hint";
    EXPECT_NE(&world.Filter<A>().End(), &ab);
    EXPECT_NE(&world.Filter<A>().Exc<B>().End(), &world.Filter<A>().End());
    EXPECT_EQ(&world.Filter<A>().Exc<B>().Exc<C>().End(), &world.Filter<A>().Exc<C>().Exc<B>().End());
    EXPECT_EQ(&ab.GetWorld(), &world);

    // Which side a type is on is part of the mask.
    Filter& aNotB = world.Filter<A>().Exc<B>().End();
    Filter& bNotA = world.Filter<B>().Exc<A>().End();
    EXPECT_NE(&aNotB, &ab);
    EXPECT_NE(&aNotB, &bNotA);
    EXPECT_NE(&world.Filter<A>().Inc<B>().Exc<C>().End(), &world.Filter<A>().Exc<B>().Exc<C>().End());
    EXPECT_EQ(&world.Filter<B>().Exc<A>().End(), &bNotA);
}

// Each N makes a distinct component type, which gives the sixteen types needed to fill both sides
// of a mask.
template <int N>
struct Tag {};

TEST(FilterTest, MaskTakesEightTypesPerSide) {
    World world;
    // The type given to Filter counts as the first included one, so seven Inc calls fill that side
    // and eight Exc calls fill the other.
    Filter& eight = world.Filter<Tag<1>>()
                        .Inc<Tag<2>>().Inc<Tag<3>>().Inc<Tag<4>>().Inc<Tag<5>>().Inc<Tag<6>>().Inc<Tag<7>>()
                        .Inc<Tag<8>>()
                        .Exc<Tag<9>>().Exc<Tag<10>>().Exc<Tag<11>>().Exc<Tag<12>>().Exc<Tag<13>>().Exc<Tag<14>>()
                        .Exc<Tag<15>>().Exc<Tag<16>>()
                        .End();
    const int e = world.NewEntity();
    world.GetPool<Tag<1>>().Add(e);
    world.GetPool<Tag<2>>().Add(e);
    world.GetPool<Tag<3>>().Add(e);
    world.GetPool<Tag<4>>().Add(e);
    world.GetPool<Tag<5>>().Add(e);
    world.GetPool<Tag<6>>().Add(e);
    world.GetPool<Tag<7>>().Add(e);
    // Seven of the eight included types are present, so one missing type must still keep the
    // entity out.
    EXPECT_FALSE(eight.Contains(e));
    world.GetPool<Tag<8>>().Add(e);
    EXPECT_TRUE(eight.Contains(e));
    // The last excluded type is used, to show that the exclusion check reaches the end of a full
    // side.
    world.GetPool<Tag<16>>().Add(e);
    EXPECT_FALSE(eight.Contains(e));

    // Holds eight included types and is not ended. The ninth must throw in Inc itself, before a
    // filter is asked for.
    auto nine = world.Filter<Tag<1>>().Inc<Tag<2>>().Inc<Tag<3>>().Inc<Tag<4>>().Inc<Tag<5>>().Inc<Tag<6>>()
                    .Inc<Tag<7>>().Inc<Tag<8>>();
    EXPECT_THROW(nine.Inc<Tag<9>>(), std::length_error);
}

TEST(FilterTest, ExcludedComponentsKeepEntitiesOut) {
    World world;
    auto& a = world.GetPool<A>();
    auto& b = world.GetPool<B>();
    auto& c = world.GetPool<C>();
    auto& withoutB = world.Filter<A>().Exc<B>().End();
    auto& withBNotC = world.Filter<A>().Inc<B>().Exc<C>().End();
    for (int i = 0; i < 4; ++i) a.Add(world.NewEntity());
    b.Add(1);
    b.Add(2);
    // Entity 2 joined withBNotC when it got B and leaves it again here, so only 1 remains there.
    c.Add(2);
    EXPECT_EQ(Walk(withoutB), (std::vector<int>{0, 3}));
    EXPECT_EQ(Walk(withBNotC), (std::vector<int>{1}));

    b.Add(0);  // 0 leaves one filter and joins the other
    EXPECT_EQ(Walk(withoutB), (std::vector<int>{3}));
    EXPECT_EQ(Walk(withBNotC), (std::vector<int>{1, 0}));

    c.Del(2);  // removing an excluded component lets 2 in
    // Entity 1 still has A, so it moves to the back of withoutB, giving 3,1. The other filter goes
    // from 1,0 to 1,0,2 and then to 0,2.
    b.Del(1);
    EXPECT_EQ(Walk(withoutB), (std::vector<int>{3, 1}));
    EXPECT_EQ(Walk(withBNotC), (std::vector<int>{0, 2}));

    a.Del(3);  // 3 had only A: it is deleted and leaves
    EXPECT_FALSE(world.IsAlive(3));
    EXPECT_EQ(Walk(withoutB), (std::vector<int>{1}));
}

TEST(FilterTest, EmptyFilter) {
    World world;
    auto& filter = world.Filter<A>().End();
    EXPECT_TRUE(filter.IsEmpty());
    // Entity 0 is a valid id, so -1 is what says there is no first entity.
    EXPECT_EQ(filter.GetFirst(), -1);
    EXPECT_TRUE(Walk(filter).empty());
    const int e = world.NewEntity();
    world.GetPool<A>().Add(e);
    EXPECT_FALSE(filter.IsEmpty());
    world.DelEntity(e);
    EXPECT_TRUE(filter.IsEmpty());
    EXPECT_EQ(filter.GetFirst(), -1);
}

// Changes made while a filter over A and B is being walked. Entities 0..4 have
// A and B and joined in that order; the action runs when `at` is visited.
struct ChangeWhileIterating {
    const char* Name;
    // An entity id, not a position in the walk. The two agree at the start because entities 0 to 4
    // join in id order.
    int At;
    std::function<void(World&, int current)> Action;
    // What the walk that is being changed must visit, in order.
    std::vector<int> Visited;
    std::vector<int> After;  // the next walk
};

// The entity joins on the second Add, since the filter needs both components.
void AddAB(World& world, int e) {
    world.GetPool<A>().Add(e);
    world.GetPool<B>().Add(e);
}

const ChangeWhileIterating kChangeCases[] = {
    {"delete current", 1, [](World& w, int current) { w.DelEntity(current); }, {0, 1, 2, 3, 4}, {0, 2, 3, 4}},
    {"delete a later one", 1, [](World& w, int) { w.DelEntity(3); }, {0, 1, 2, 4}, {0, 1, 2, 4}},
    {"delete an earlier one", 2, [](World& w, int) { w.DelEntity(0); }, {0, 1, 2, 3, 4}, {1, 2, 3, 4}},
    {"delete current and the next", 2,
     [](World& w, int current) {
         w.DelEntity(current);
         w.DelEntity(current + 1);
     },
     {0, 1, 2, 4}, {0, 1, 4}},
    {"delete everything", 0,
     [](World& w, int) {
         // The four entities not yet reached are gone as well, so the walk must end after visiting
         // 0.
         for (int e = 0; e < 5; ++e) w.DelEntity(e);
     },
     {0}, {}},
    {"a new entity joins", 1, [](World& w, int) { AddAB(w, w.NewEntity()); }, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4, 5}},
    {"a later one leaves by losing a component", 1, [](World& w, int) { w.GetPool<B>().Del(3); }, {0, 1, 2, 4},
     {0, 1, 2, 4}},
    {"a later one leaves and joins again", 1,
     [](World& w, int) {
         // Entity 3 keeps A, so it stays alive between the two calls. Its new membership is a
         // later join, which the running walk must not visit although the id was due.
         w.GetPool<B>().Del(3);
         w.GetPool<B>().Add(3);
     },
     {0, 1, 2, 4}, {0, 1, 2, 4, 3}},
    {"current leaves and joins again", 1,
     [](World& w, int current) {
         // Entity 1 was already visited. Rejoining puts it behind 4, where the running walk must
         // not meet it a second time.
         w.GetPool<B>().Del(current);
         w.GetPool<B>().Add(current);
     },
     {0, 1, 2, 3, 4}, {0, 2, 3, 4, 1}},
    {"a deleted later id is reused and joins", 1,
     [](World& w, int) {
         w.DelEntity(3);
         // The freed id comes straight back, so an id alone cannot tell the walk whether this is
         // the member it started with. The check confirms that the reuse this case depends on took
         // place.
         const int reused = w.NewEntity();
         EXPECT_EQ(reused, 3);
         AddAB(w, reused);
     },
     {0, 1, 2, 4}, {0, 1, 2, 4, 3}},
    {"a nested walk deletes a later one", 1,
     [](World& w, int) {
         // The same mask gives the same filter object, so this is a second walk inside the first.
         // The outer walk stands at 1 and must then skip 2.
         for (int e : w.Filter<A>().Inc<B>().End())
             if (e == 2) w.DelEntity(e);
     },
     {0, 1, 3, 4}, {0, 1, 3, 4}},
};

TEST(FilterTest, ChangesWhileIteratingSkipNoneAndVisitNoneTwice) {
    for (const auto& change : kChangeCases) {
        SCOPED_TRACE(change.Name);
        // A new world for each case restarts the ids at 0, which the ids in the table depend on.
        World world;
        auto& filter = world.Filter<A>().Inc<B>().End();
        for (int i = 0; i < 5; ++i) AddAB(world, world.NewEntity());

        std::vector<int> visited;
        for (int e : filter) {
            visited.push_back(e);
            // A walk that revisits joiners would never end; fail instead of hanging.
            if (visited.size() > 20) break;
            if (e == change.At) change.Action(world, e);
        }
        EXPECT_EQ(visited, change.Visited);
        EXPECT_EQ(Walk(filter), change.After);
        EXPECT_EQ(filter.GetEntitiesCount(), static_cast<int>(change.After.size()));
        EXPECT_EQ(filter.GetFirst(), change.After.empty() ? -1 : change.After.front());
    }
}

// Random joins, leaves and deletions, partly during walks, against a model that
// numbers every join: a walk must visit exactly the members that joined before
// it began and are still in when reached, in join order.
TEST(FilterTest, RandomChurnMatchesJoinOrderModel) {
    World world;
    auto& a = world.GetPool<A>();
    auto& c = world.GetPool<C>();
    auto& filter = world.Filter<A>().Exc<C>().End();
    // The fixed seed repeats the same sequence of operations on each run, so a failure can be
    // reproduced.
    std::mt19937 random(12345);

    struct Member {
        int Entity;
        // Grows with each join and is not reused, so an entity that leaves and returns gets a
        // higher number than before.
        long Serial;
    };
    std::vector<Member> model;  // in join order
    long nextSerial = 0;
    // Works out membership anew from the world and appends or erases to match. Each operation
    // touches one entity, so syncing that one keeps the model current; a member that stays one
    // keeps its serial.
    auto sync = [&](int e) {
        const bool member = world.IsAlive(e) && a.Has(e) && !c.Has(e);
        auto found = std::find_if(model.begin(), model.end(), [e](const Member& m) { return m.Entity == e; });
        if (member && found == model.end()) model.push_back({e, nextSerial++});
        if (!member && found != model.end()) model.erase(found);
    };
    std::vector<int> alive;
    int highestId = -1;
    auto refreshAlive = [&] {
        alive.clear();
        for (int e = 0; e <= highestId; ++e)
            if (world.IsAlive(e)) alive.push_back(e);
    };
    // Also runs in the middle of walks. With nothing alive it must create an entity, since the
    // pick below would otherwise take a remainder by zero.
    auto randomOp = [&] {
        refreshAlive();
        const int op = static_cast<int>(random() % 6);
        if (op == 0 || alive.empty()) {
            const int e = world.NewEntity();
            highestId = std::max(highestId, e);
            if (random() % 2) a.Add(e).Value = e;
            else c.Add(e);
            sync(e);
            return;
        }
        const int e = alive[random() % alive.size()];
        switch (op) {
            case 1: if (!a.Has(e)) a.Add(e); break;
            case 2: a.Del(e); break;
            case 3: if (!c.Has(e)) c.Add(e); break;
            case 4: c.Del(e); break;
            default: world.DelEntity(e); break;
        }
        sync(e);
    };

    for (int round = 0; round < 300; ++round) {
        for (int i = 0; i < 20; ++i) randomOp();
        // Splits the members: serials below this joined before the walk and are due, the others
        // joined during it and must not be visited.
        const long beginSerial = nextSerial;
        long lastSerial = -1;
        for (int e : filter) {
            auto found = std::find_if(model.begin(), model.end(), [e](const Member& m) { return m.Entity == e; });
            ASSERT_NE(found, model.end()) << "visited an entity that is not a member";
            ASSERT_GT(found->Serial, lastSerial) << "out of join order or visited twice";
            ASSERT_LT(found->Serial, beginSerial) << "joined during this walk";
            const long serial = found->Serial;
            // With 4 visited last and 7 now, a member numbered 5 was skipped. If 5 has left, it is
            // no longer in the model and the gap is allowed.
            ASSERT_TRUE(std::none_of(model.begin(), model.end(),
                                     [&](const Member& m) { return m.Serial > lastSerial && m.Serial < serial; }))
                << "skipped a member";
            // Must come before the random operation, which may add to or erase from the model and
            // so invalidate found.
            lastSerial = found->Serial;
            if (random() % 3 == 0) randomOp();
        }
        ASSERT_TRUE(std::none_of(model.begin(), model.end(),
                                 [&](const Member& m) { return m.Serial > lastSerial && m.Serial < beginSerial; }))
            << "skipped members at the end";
        ASSERT_EQ(filter.GetEntitiesCount(), static_cast<int>(model.size()));
        ASSERT_EQ(filter.GetFirst(), model.empty() ? -1 : model.front().Entity);
    }
}

}  // namespace
}  // namespace Engine::Ecs
