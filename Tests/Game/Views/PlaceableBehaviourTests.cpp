/*
 * Checks that a placeable behaviour stores its entity and its own copy of the component data, and
 * that components compare by which behaviour they point to.
 */
#include <gtest/gtest.h>

#include "Code/Views/PlaceableBehaviour.h"

namespace {

TEST(PlaceableBehaviour, InitializeKeepsTheEntityAndACopyOfTheComponent) {
    PlaceableBehaviour behaviour;
    PlaceableBehaviour other;
    PlaceableObjectComponent data;
    data.ObjectType = PlaceableObjectType::SolarPanel;
    data.PlaceableBehaviour = &behaviour;
    data.GridIndex = 12;
    data.Level = 3;
    data.Entity = 7;

    behaviour.Initialize(7, data);
    EXPECT_EQ(behaviour.Entity(), 7);
    EXPECT_EQ(behaviour.Data(), data);

    data.Level = 4;  // a copy: later changes to the caller's value do not reach it
    EXPECT_EQ(behaviour.Data().Level, 3);

    // Called directly on the base class, these hooks leave the stored state unchanged.
    behaviour.UpdateBehaviour();
    behaviour.OnPlace();
    behaviour.OnRemove();
    EXPECT_EQ(behaviour.Entity(), 7);
    EXPECT_EQ(behaviour.Data().Level, 3);
    EXPECT_EQ(behaviour.Data().PlaceableBehaviour.Get(), &behaviour);

    // Restoring the level leaves the behaviour pointer as the only difference.
    data.Level = 3;
    data.PlaceableBehaviour = &other;
    EXPECT_FALSE(behaviour.Data() == data) << "behaviours compare by identity";
}

}  // namespace
