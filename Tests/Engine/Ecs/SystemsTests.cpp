/*
 * Checks in which order a Systems group calls the init, run and destroy steps of its systems, and
 * what it ignores before Init and after Destroy. The test systems write a line per step into a
 * shared log, which is then compared as a whole and cleared between phases. Steps run in the order
 * of adding, except destroy, which goes backwards. Further tests cover destroyed listeners, access
 * to the world and a shared object, destruction from within a run step, and ownership of the
 * systems.
 */
#include "Engine/Ecs/Systems.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Ecs/World.h"

namespace Engine::Ecs {
namespace {

using Log = std::vector<std::string>;

class AllSteps final : public IEcsInitSystem, public IEcsRunSystem, public IEcsDestroySystem {
public:
    AllSteps(Log& log, std::string name) : _log(&log), _name(std::move(name)) {}
    void Init(Systems&) override { _log->push_back(_name + ".init"); }
    void Run(Systems&) override { _log->push_back(_name + ".run"); }
    void Destroy(Systems&) override { _log->push_back(_name + ".destroy"); }

private:
    // Not owned. The tests declare the log before the group, so it outlives the systems that point
    // to it.
    Log* _log;
    std::string _name;
};

// Implements the run step alone, so the group has to pass over it during init and destroy.
class RunOnly final : public IEcsRunSystem {
public:
    RunOnly(Log& log, std::string name) : _log(&log), _name(std::move(name)) {}
    void Run(Systems&) override { _log->push_back(_name + ".run"); }

private:
    Log* _log;
    std::string _name;
};

// The counterpart without a run step: it must be missing from the log of a run.
class InitAndDestroy final : public IEcsInitSystem, public IEcsDestroySystem {
public:
    InitAndDestroy(Log& log, std::string name) : _log(&log), _name(std::move(name)) {}
    void Init(Systems&) override { _log->push_back(_name + ".init"); }
    void Destroy(Systems&) override { _log->push_back(_name + ".destroy"); }

private:
    Log* _log;
    std::string _name;
};

TEST(SystemsTest, StepsRunInAddedOrderAndDestroyInReverse) {
    World world;
    Log log;
    Systems systems(world);
    systems.Add(std::make_unique<AllSteps>(log, "a"))
        .Add(std::make_unique<RunOnly>(log, "b"))
        .Add(std::make_unique<InitAndDestroy>(log, "c"))
        .Add(std::make_unique<AllSteps>(log, "d"));
    EXPECT_EQ(systems.GetAllSystems().size(), 4u);

    systems.Run();
    EXPECT_TRUE(log.empty()) << "run before init does nothing";

    systems.Init();
    EXPECT_EQ(log, (Log{"a.init", "c.init", "d.init"}));
    log.clear();

    systems.Run();
    systems.Run();
    // Two full rounds, a, b, d each time; c has no run step and leaves no gap.
    EXPECT_EQ(log, (Log{"a.run", "b.run", "d.run", "a.run", "b.run", "d.run"}));
    log.clear();

    systems.Destroy();
    EXPECT_EQ(log, (Log{"d.destroy", "c.destroy", "a.destroy"}));
    EXPECT_TRUE(systems.IsDestroyed());
    log.clear();

    systems.Run();
    systems.Destroy();
    EXPECT_TRUE(log.empty()) << "a destroyed group ignores run and a second destroy";
}

TEST(SystemsTest, DestroyedListenersRunOnceAfterTheDestroySteps) {
    World world;
    Log log;
    Systems systems(world);
    systems.Add(std::make_unique<InitAndDestroy>(log, "a"));
    systems.AddDestroyedListener([&] { log.push_back("destroyed 1"); });
    systems.AddDestroyedListener([&] { log.push_back("destroyed 2"); });
    systems.Init();
    // Drops the line from Init, so only what Destroy causes is compared.
    log.clear();
    systems.Destroy();
    // Repeats the call on purpose: the log below must still hold each listener once, in the order
    // they were added.
    systems.Destroy();
    EXPECT_EQ(log, (Log{"a.destroy", "destroyed 1", "destroyed 2"}));

    Systems never(world);
    bool told = false;
    never.AddDestroyedListener([&] { told = true; });
    never.Destroy();
    EXPECT_TRUE(told) << "a group that never ran its init steps is still destroyed";
}

struct Score {
    int Value = 0;
};

// Uses the world and the shared object the way game systems do.
class Scorer final : public IEcsInitSystem, public IEcsRunSystem {
public:
    void Init(Systems& systems) override {
        World& world = systems.GetWorld();
        // Made in Init and kept for the later runs; until then the id is -1, which is no entity,
        // so Run relies on Init having come first.
        _entity = world.NewEntity();
        world.GetPool<Score>().Add(_entity);
    }
    void Run(Systems& systems) override {
        // Asks for the shared object anew at each run, so a value changed between runs takes
        // effect.
        systems.GetWorld().GetPool<Score>().Get(_entity).Value += *systems.GetShared<int>();
    }

private:
    int _entity = -1;
};

TEST(SystemsTest, SystemsReachTheWorldAndTheSharedObject) {
    World world;
    int step = 5;
    // The group gets only a pointer; the integer stays with the test, which must keep it alive
    // while systems run.
    Systems systems(world, &step);
    EXPECT_EQ(&systems.GetWorld(), &world);
    systems.Add(std::make_unique<Scorer>());
    systems.Init();
    systems.Run();
    step = 2;
    systems.Run();
    auto& filter = world.Filter<Score>().End();
    ASSERT_EQ(filter.GetEntitiesCount(), 1);
    // The first run adds 5 and the second adds 2 after the change, giving 7.
    EXPECT_EQ(world.GetPool<Score>().Get(filter.GetFirst()).Value, 7);
}

class Quitter final : public IEcsRunSystem {
public:
    // Ends the group while the group's own loop over run steps is still in progress.
    void Run(Systems& systems) override { systems.Destroy(); }
};

TEST(SystemsTest, RunStepThatDestroysTheGroupStopsTheRemainingSteps) {
    World world;
    Log log;
    Systems systems(world);
    systems.Add(std::make_unique<AllSteps>(log, "a"))
        .Add(std::make_unique<Quitter>())
        .Add(std::make_unique<AllSteps>(log, "b"));
    systems.Init();
    log.clear();
    systems.Run();
    // The run of b is never reached, but its destroy step is, since its init step had run. The
    // destroy steps go backwards, and Quitter has none to call.
    EXPECT_EQ(log, (Log{"a.run", "b.destroy", "a.destroy"}));
}

TEST(SystemsTest, DestroyBeforeInitRunsNoDestroySteps) {
    World world;
    Log log;
    Systems systems(world);
    systems.Add(std::make_unique<AllSteps>(log, "a"));
    systems.Destroy();
    // The group is already destroyed, so this Init must do nothing either; otherwise "a.init"
    // would be in the log.
    systems.Init();
    systems.Run();
    EXPECT_TRUE(log.empty());
}

class Tracked final : public IEcsRunSystem {
public:
    // Counts living objects: up on construction, down in the destructor.
    explicit Tracked(int& alive) : _alive(&alive) { ++*_alive; }
    ~Tracked() override { --*_alive; }
    void Run(Systems&) override {}

private:
    int* _alive;
};

TEST(SystemsTest, GroupOwnsItsSystems) {
    World world;
    int alive = 0;
    {
        Systems systems(world);
        systems.Add(std::make_unique<Tracked>(alive)).Add(std::make_unique<Tracked>(alive));
        systems.Init();
        systems.Destroy();
        EXPECT_EQ(alive, 2) << "destroy steps done, systems still there";
    }
    // The systems go when the group itself goes out of scope, not at Destroy. Pointers to them
    // therefore stay usable between the two.
    EXPECT_EQ(alive, 0);
}

}  // namespace
}  // namespace Engine::Ecs
