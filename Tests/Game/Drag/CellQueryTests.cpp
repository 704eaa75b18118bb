/*
 * Checks how the static queries of PlaceableDraggable find their answers among members registered
 * by name and shape. A table row builds its target through Make, and a parameterized test compares
 * the query results with the values in the row. Rows that need special members register them on a
 * numbered type of their own, so that one row's members do not show up in another's. The first
 * suite passes plain engine objects as well as cell views; the second passes cell views and also
 * covers the caller's default.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "Code/Views/CellView.h"
#include "Code/Views/PlaceableDraggable.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"

namespace DragTests {
namespace {

using Engine::SceneObject;
using Engine::Vec3;
using Members = PlaceableDraggable::CellMembers;
using Shape = Members::Shape;

// Cell views of other kinds, each type answering its own set of members.
template <int N>
class OtherCell : public Engine::Behaviour {
    ENGINE_COMPONENT(OtherCell)
};
// Being a CellView, such a target keeps the inherited flags and position while its own registered
// members compete with them. The number serves just to make distinct types.
template <int N>
class RicherCellView : public CellView {
    ENGINE_COMPONENT(RicherCellView)
};

struct QueryFixture : ::testing::Test {
    Engine::Runtime runtime;
    Engine::Scene* scene = nullptr;
    void SetUp() override {
        scene = &runtime.CreateScene("Game", 0);
        scene->SetLive(true);
        runtime.SetActiveScene(scene);
    }
    // The object sits at the origin unless a position is passed. The pointer belongs to the
    // fixture's scene, so it must not be kept beyond the test that made it.
    template <class T>
    T* Make(const Vec3& at = Vec3(0.0f)) {
        SceneObject* o = scene->CreateObject("Cell");
        o->GetTransform().SetPosition(at);
        return o->AddComponent<T>();
    }
};

// Registers the members once per type, whatever the order the cases run in.
template <class T>
void Once(const std::function<void()>& registerMembers) {
    // There is one flag per T, so a second row reusing the same T would have its registrations
    // skipped without notice. Give a new row an unused number.
    static bool done = false;
    if (done) return;
    done = true;
    registerMembers();
}

// ---- Blocked and occupied: any object ----

struct FlagCase {
    const char* Name;
    // A function and not a ready object, because the table is initialised before a fixture with
    // its runtime and scene exists.
    std::function<const Engine::Object*(QueryFixture&)> Make;
    bool Blocked;
    bool Occupied;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in failure messages
// instead of the raw bytes.
void PrintTo(const FlagCase& c, std::ostream* os) { *os << c.Name; }

class FlagQueries : public QueryFixture, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(FlagQueries, TakeTheFirstOfferedMemberInListOrderElseFalse) {
    const FlagCase& c = GetParam();
    const Engine::Object* target = c.Make(*this);
    // The pointer goes in unchecked: the NoCell row passes null and expects false from both
    // queries.
    EXPECT_EQ(PlaceableDraggable::IsCellViewBlocked(target), c.Blocked);
    EXPECT_EQ(PlaceableDraggable::IsCellViewOccupied(target), c.Occupied);
}

const FlagCase flagCases[] = {
    {"NoCell", [](QueryFixture&) -> const Engine::Object* { return nullptr; }, false, false},
    {"NothingOffered", [](QueryFixture& f) -> const Engine::Object* { return f.Make<OtherCell<0>>(); }, false, false},
    {"TheBoardsCellViewAnswersWithItsFlags",
     [](QueryFixture& f) -> const Engine::Object* {
         auto* cell = f.Make<CellView>();
         cell->SetBlocked(true);
         cell->SetOccupied(true);
         return cell;
     },
     true, true},
    {"PropertiesBeforeMethods",
     [](QueryFixture& f) -> const Engine::Object* {
         using T = OtherCell<1>;
         Once<T>([] {
             // The methods are registered first and say the opposite of the properties. Blocked
             // comes out true from the property although the method IsBlocked says false, and
             // occupied comes out false from HasOccupant although IsOccuped says true.
             Members::AddBool<T>(Shape::BoolMethod, "IsBlocked", [](const T&) { return false; });
             Members::AddBool<T>(Shape::BoolProperty, "Blocked", [](const T&) { return true; });
             Members::AddBool<T>(Shape::BoolMethod, "IsOccuped", [](const T&) { return true; });
             Members::AddBool<T>(Shape::BoolProperty, "HasOccupant", [](const T&) { return false; });
         });
         return f.Make<T>();
     },
     true, false},
    {"EarlierNamesWin",
     [](QueryFixture& f) -> const Engine::Object* {
         using T = OtherCell<2>;
         Once<T>([] {
             // Both names of a pair share one shape, so the name decides. IsBlocked (false) beats
             // Blocked (true), and IsOccupied (true) beats Occupied (false), though the losers are
             // registered first; registration order therefore has no say.
             Members::AddBool<T>(Shape::BoolProperty, "Blocked", [](const T&) { return true; });
             Members::AddBool<T>(Shape::BoolProperty, "IsBlocked", [](const T&) { return false; });
             Members::AddBool<T>(Shape::BoolMethod, "Occupied", [](const T&) { return false; });
             Members::AddBool<T>(Shape::BoolMethod, "IsOccupied", [](const T&) { return true; });
         });
         return f.Make<T>();
     },
     false, true},
    {"LastResorts",
     [](QueryFixture& f) -> const Engine::Object* {
         using T = OtherCell<3>;
         Once<T>([] {
             // No property is registered, so the search has to go on to the methods before it
             // finds an answer.
             Members::AddBool<T>(Shape::BoolMethod, "IsBlocked", [](const T&) { return true; });
             Members::AddBool<T>(Shape::BoolMethod, "HasAnyOccupant", [](const T&) { return true; });
         });
         return f.Make<T>();
     },
     true, true},
    {"MembersOfAnotherShapeDoNotCount",
     [](QueryFixture& f) -> const Engine::Object* {
         using T = OtherCell<4>;
         Once<T>([] {
             // The names are known to the lists but the shapes are not the ones asked for: a
             // vector, a bool that needs an int, and HasAnyOccupant as a property, where the row
             // above has it as a method. Both queries fall through to false.
             Members::AddVec3<T>(Shape::Vec3Property, "IsBlocked", [](const T&) { return Vec3(1.0f); });
             Members::AddBoolOfInt<T>("IsOccupied", [](const T&, int) { return true; });
             Members::AddBool<T>(Shape::BoolProperty, "HasAnyOccupant", [](const T&) { return true; });
         });
         return f.Make<T>();
     },
     false, false},
    // The misspelt name comes first, and a derived type's own members before the inherited ones.
    {"ADerivedCellViewOverridesTheInheritedOccupiedFlag",
     [](QueryFixture& f) -> const Engine::Object* {
         using T = RicherCellView<1>;
         // SetOccupied is not called here, so the true result comes from the registered property,
         // while blocked is still read from the inherited flag.
         Once<T>([] { Members::AddBool<T>(Shape::BoolProperty, "IsOccuped", [](const T&) { return true; }); });
         auto* cell = f.Make<T>();
         cell->SetBlocked(true);
         return cell;
     },
     true, true},
};

// The case name becomes part of the test name, so it must be unique in its table and use just
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Drag, FlagQueries, ::testing::ValuesIn(flagCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.Name); });

// ---- Free for an item, and the centre: cell views ----

constexpr int AskingEntity = 7;
// Away from the origin, so that a centre taken from the cell's position differs from the zero
// vector expected for a null cell.
const Vec3 CellAt{4.0f, 0.5f, -2.0f};

struct CellCase {
    const char* Name;
    std::function<CellView*(QueryFixture&)> Make;
    // Read the two as a pair: true then false means the caller's default came back, equal values
    // mean something else decided.
    bool FreeWhenUnknownIsFree;   // with the default true
    bool FreeWhenUnknownIsTaken;  // with the default false
    Vec3 Center;
};
void PrintTo(const CellCase& c, std::ostream* os) { *os << c.Name; }

class CellQueries : public QueryFixture, public ::testing::WithParamInterface<CellCase> {};

TEST_P(CellQueries, FreeForAndCentreFollowTheirListsAndDefaults) {
    const CellCase& c = GetParam();
    const CellView* cell = c.Make(*this);
    EXPECT_EQ(PlaceableDraggable::ResolveCellIsFreeFor(cell, AskingEntity, true), c.FreeWhenUnknownIsFree);
    EXPECT_EQ(PlaceableDraggable::ResolveCellIsFreeFor(cell, AskingEntity, false), c.FreeWhenUnknownIsTaken);
    EXPECT_EQ(PlaceableDraggable::ResolveCellCenter(cell), c.Center);
}

// For a null cell the default is not used: the answer is false even when the caller passes true.
const CellCase cellCases[] = {
    {"NoCell", [](QueryFixture&) -> CellView* { return nullptr; }, false, false, Vec3(0.0f)},
    // The board's cell view answers neither: the default, and its own position.
    {"TheBoardsCellView",
     [](QueryFixture& f) -> CellView* {
         auto* cell = f.Make<CellView>(CellAt);
         // Setting this flag does not alter the free answer, which still follows the default, so
         // occupancy of such a cell has to be asked for separately.
         cell->SetOccupied(true);
         return cell;
     },
     true, false, CellAt},
    {"IsFreeForIsAskedWithTheEntityFirst",
     [](QueryFixture& f) -> CellView* {
         using T = RicherCellView<2>;
         Once<T>([] {
             // True for entity 7 alone, which also proves that the id is passed through. Had
             // IsFree been asked first, the result would be false. GetCenter wins over the
             // position CellAt.
             Members::AddBoolOfInt<T>("IsFreeFor", [](const T&, int entity) { return entity == AskingEntity; });
             Members::AddBool<T>(Shape::BoolMethod, "IsFree", [](const T&) { return false; });
             Members::AddVec3<T>(Shape::Vec3Method, "GetCenter", [](const T&) { return Vec3(1, 2, 3); });
         });
         return f.Make<T>(CellAt);
     },
     true, true, Vec3(1, 2, 3)},
    {"MethodBeforeProperty",
     [](QueryFixture& f) -> CellView* {
         using T = RicherCellView<3>;
         Once<T>([] {
             // For IsFree the method beats the property, the reverse of the blocked and occupied
             // queries. The centre keeps properties first: Center gives (6, 0, 6) ahead of
             // GetCenterWorld.
             Members::AddBool<T>(Shape::BoolProperty, "IsFree", [](const T&) { return false; });
             Members::AddBool<T>(Shape::BoolMethod, "IsFree", [](const T&) { return true; });
             Members::AddVec3<T>(Shape::Vec3Method, "GetCenterWorld", [](const T&) { return Vec3(5, 0, 5); });
             Members::AddVec3<T>(Shape::Vec3Property, "Center", [](const T&) { return Vec3(6, 0, 6); });
         });
         return f.Make<T>(CellAt);
     },
     true, true, Vec3(6, 0, 6)},
    {"OccupiedIsNegated",
     [](QueryFixture& f) -> CellView* {
         using T = RicherCellView<4>;
         Once<T>([] {
             // Occupied being true turns into not free, whatever the default. CenterWorld is
             // registered after Center and still supplies the result, (8, 1, 8).
             Members::AddBool<T>(Shape::BoolProperty, "Occupied", [](const T&) { return true; });
             Members::AddVec3<T>(Shape::Vec3Property, "Center", [](const T&) { return Vec3(6, 0, 6); });
             Members::AddVec3<T>(Shape::Vec3Property, "CenterWorld", [](const T&) { return Vec3(8, 1, 8); });
         });
         return f.Make<T>(CellAt);
     },
     false, false, Vec3(8, 1, 8)},
};

INSTANTIATE_TEST_SUITE_P(Drag, CellQueries, ::testing::ValuesIn(cellCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.Name); });

}  // namespace
}  // namespace DragTests
