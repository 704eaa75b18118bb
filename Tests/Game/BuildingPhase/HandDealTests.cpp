/*
 * Checks which cards the building phase system deals and how its weighted pick draws. Each row of
 * a table sets configuration, location, wave and the session's flag; one parametrised test then
 * raises a Build request under 40 seeds and compares the hand's types, the flag and the log lines
 * with the row. Further tests cover what one deal leaves for the next and how other phases empty
 * the hand. The last ones call WeightedPick directly and compare counted draws with the expected
 * shares.
 */
#include <cctype>
#include <map>
#include <set>
#include <string>

#include "BuildingPhaseFixture.h"

namespace BuildingPhaseTests {
namespace {

using Slot = std::set<Type>;
// The sets and strings here must stand above the table: globals in one file are initialised in
// order of definition, and the table copies them.
const Slot Others{Type::SolarPanel, Type::Wire, Type::Multiplier};

const std::string NoItems = "[BuildingPhaseSystem] PlaceableItemsConfig.Items is empty. Hand will be empty.";
const std::string NothingToDeal = "[BuildingPhaseSystem] No available items to deal (all are locked or list is empty).";
const std::string NoTurretForOne =
    "[BuildingPhaseSystem] First deal expected at least 1 unlocked turret, but none are unlocked.";
const std::string NoTurrets =
    "[BuildingPhaseSystem] First deal expected unlocked turrets, but none are unlocked. Filling with non-turrets.";

// One deal situation and its expected outcome. The first-deal rule applies only when WaveIndex is
// 0 and DealtBefore is false; otherwise the later rule deals from one pool.
struct DealCase {
    const char* Name;
    std::optional<std::vector<std::optional<PlaceableItemData>>> Items;  // none: no item configuration
    std::optional<int> HandSize;                                         // none: no puzzle configuration
    int Location;  // Turret2 unlocks at 1; Turret3 has no upgrade entry
    int WaveIndex;
    bool DealtBefore;
    // The types each card may have; over many seeds each slot shows every one of them.
    std::vector<Slot> Slots;
    // The system's log lines for one deal, in order and in full wording; an empty list demands
    // silence.
    std::vector<std::pair<Engine::LogLevel, std::string>> Logs;
    // The session flag after the deal. The first-deal rule sets it even when the hand comes out
    // empty, but not when there are no item records or the hand size is 0 or less.
    bool DealtAfter;
};

const std::vector<std::optional<PlaceableItemData>> AllKinds{
    Item(Type::Turret1), Item(Type::Turret2), Item(Type::SolarPanel), Item(Type::Wire), Item(Type::Multiplier)};

using L = Engine::LogLevel;

// In these rows a first hand of 4 takes one turret card per unlocked turret, then the others. With
// all kinds, location 1 unlocks Turret1 and Turret2, giving two turret cards and two others;
// location 0 unlocks only Turret1, giving one and three. Where there are no others, the turret
// fills the remaining cards too.
const DealCase DealCases[] = {
    {"first hand, two unlocked turrets: two turret picks, then the others",
     AllKinds,
     4,
     1,
     0,
     false,
     {{Type::Turret1, Type::Turret2}, {Type::Turret1, Type::Turret2}, Others, Others},
     {},
     true},
    {"first hand, one unlocked turret: it once, the rest from the others",
     AllKinds,
     4,
     0,
     0,
     false,
     {{Type::Turret1}, Others, Others, Others},
     {},
     true},
    {"first hand, one turret and no others: the turret fills the hand",
     {{Item(Type::Turret1)}},
     4,
     0,
     0,
     false,
     {{Type::Turret1}, {Type::Turret1}, {Type::Turret1}, {Type::Turret1}},
     {},
     true},
    {"a turret type without upgrade entry is never dealt, wherever the player is",
     {{Item(Type::Turret3), Item(Type::Turret1), Item(Type::SolarPanel)}},
     3,
     9,
     0,
     false,
     {{Type::Turret1}, {Type::SolarPanel}, {Type::SolarPanel}},
     {},
     true},
    {"first hand without unlocked turret: error, filled from the others",
     {{Item(Type::Turret2), Item(Type::SolarPanel), Item(Type::Wire)}},
     4,
     0,
     0,
     false,
     {{Type::SolarPanel, Type::Wire},
      {Type::SolarPanel, Type::Wire},
      {Type::SolarPanel, Type::Wire},
      {Type::SolarPanel, Type::Wire}},
     {{L::Error, NoTurrets}},
     true},
    {"first hand with records but none eligible: empty, the flag is still set",
     {{Item(Type::Turret2), Item(Type::SolarPanel, 1, false), std::nullopt, Item(Type::Turret1, 1, false)}},
     4,
     0,
     0,
     false,
     {},
     {{L::Error, NoTurrets}},
     true},
    {"first hand of one: one turret",
     {{Item(Type::SolarPanel), Item(Type::Turret1)}},
     1,
     0,
     0,
     false,
     {{Type::Turret1}},
     {},
     true},
    {"first hand of one without turret: error, one of the others",
     {{Item(Type::Turret2), Item(Type::Wire), Item(Type::SolarPanel)}},
     1,
     0,
     0,
     false,
     {{Type::Wire, Type::SolarPanel}},
     {{L::Error, NoTurretForOne}},
     true},
    {"first hand of one with nothing eligible: error, empty",
     {{Item(Type::Turret2)}},
     1,
     0,
     0,
     false,
     {},
     {{L::Error, NoTurretForOne}},
     true},
    {"later wave: one pool of unlocked turrets and others, no guarantee",
     {{Item(Type::Turret1), Item(Type::Turret2), Item(Type::SolarPanel), Item(Type::Wire)}},
     3,
     0,
     1,
     false,
     {{Type::Turret1, Type::SolarPanel, Type::Wire},
      {Type::Turret1, Type::SolarPanel, Type::Wire},
      {Type::Turret1, Type::SolarPanel, Type::Wire}},
     {},
     false},
    {"second hand of the first wave: the later rule, the flag stays",
     {{Item(Type::Turret1), Item(Type::Turret2), Item(Type::SolarPanel), Item(Type::Wire)}},
     3,
     0,
     0,
     true,
     {{Type::Turret1, Type::SolarPanel, Type::Wire},
      {Type::Turret1, Type::SolarPanel, Type::Wire},
      {Type::Turret1, Type::SolarPanel, Type::Wire}},
     {},
     true},
    {"later hand with nothing eligible: warning, empty",
     {{Item(Type::Turret2), Item(Type::Wire, 1, false)}},
     3,
     0,
     2,
     false,
     {},
     {{L::Warning, NothingToDeal}},
     false},
    {"empty item list: warning, the flag stays unset for the next deal",
     std::vector<std::optional<PlaceableItemData>>{},
     4,
     0,
     0,
     false,
     {},
     {{L::Warning, NoItems}},
     false},
    {"no item configuration: warning, empty", std::nullopt, 4, 0, 0, false, {}, {{L::Warning, NoItems}}, false},
    {"hand size 0: empty, silent, the flag stays unset", AllKinds, 0, 0, 0, false, {}, {}, false},
    {"negative hand size: empty, silent", AllKinds, -2, 0, 0, false, {}, {}, false},
    {"no puzzle configuration: empty, silent", AllKinds, std::nullopt, 0, 0, false, {}, {}, false},
};

class HandDeal : public BuildingPhaseFixture, public ::testing::WithParamInterface<DealCase> {};

TEST_P(HandDeal, FollowsTheDealRules) {
    const DealCase& c = GetParam();
    SCOPED_TRACE(c.Name);
    if (c.Items)
        Items = PlaceableItemsConfig::Values{.Items = *c.Items};
    else
        Items.reset();
    if (c.HandSize)
        Puzzle = PuzzleConfig::Values{.ItemsPerBuildRound = *c.HandSize};
    else
        Puzzle.reset();
    Saved.Location = c.Location;
    Start();
    ASSERT_TRUE(system->CurrentHand().empty()) << "no hand before the first Build request";

    std::vector<Slot> seen(c.Slots.size());
    // Fixed seeds keep the run repeatable, and 40 are enough to see every type: with three equally
    // weighted types, a given one stays away from a card with a chance of (2/3)^40, below one in
    // ten million.
    for (int seed = 1; seed <= 40; ++seed) {
        Engine::Random::Seed(static_cast<std::uint64_t>(seed));
        session->CurrentWaveIndex = c.WaveIndex;
        // Written for every seed, since the round before may have set the flag; otherwise only the
        // first seed would test the first-deal rule.
        session->InitialBuildHandDealt = c.DealtBefore;
        log.Clear();
        // The deal runs inside this call, so the hand is read straight away without updating the
        // group.
        events->PhaseRequested.Invoke(GamePhase::Build);

        const auto hand = HandTypes();
        ASSERT_EQ(hand.size(), c.Slots.size()) << "seed " << seed;
        for (std::size_t i = 0; i < hand.size(); ++i) {
            EXPECT_TRUE(c.Slots[i].count(hand[i])) << "seed " << seed << " card " << i << ": " << ToString(hand[i]);
            seen[i].insert(hand[i]);
        }
        if (c.Items) {
            EXPECT_TRUE(HandPointsIntoConfig());
        }
        EXPECT_EQ(session->InitialBuildHandDealt, c.DealtAfter);

        const auto lines = SystemLog();
        ASSERT_EQ(lines.size(), c.Logs.size()) << (lines.empty() ? std::string() : lines.front().Text);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].Level, c.Logs[i].first);
            EXPECT_EQ(lines[i].Text, c.Logs[i].second);
        }
    }
    // The check above rejects a type that is not allowed; this one also catches an allowed type
    // that is never dealt.
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], c.Slots[i]) << "card " << i << " over all seeds";
}

// The case's own words, as an identifier.
std::string CaseName(const ::testing::TestParamInfo<DealCase>& info) {
    // For example, "first hand of one: one turret" becomes FirstHandOfOneOneTurret. The test
    // framework needs each name to be unique, so two rows must not differ in punctuation alone.
    std::string name;
    bool upper = true;
    for (const char* p = info.param.Name; *p; ++p) {
        if (std::isalnum(static_cast<unsigned char>(*p))) {
            name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*p))) : *p;
            upper = false;
        } else {
            upper = true;
        }
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, HandDeal, ::testing::ValuesIn(DealCases), CaseName);

TEST_F(BuildingPhaseFixture, AnEmptyItemListLeavesTheFirstDealRuleForTheNextDeal) {
    Items = PlaceableItemsConfig::Values{};
    Start();
    events->PhaseRequested.Invoke(GamePhase::Build);
    ASSERT_FALSE(session->InitialBuildHandDealt);

    // A weight-0 turret last in the later deal's pool is never drawn there; only
    // the first-deal rule brings it.
    *itemsConfig = PlaceableItemsConfig({.Items = {Item(Type::Turret1, 0), Item(Type::SolarPanel), Item(Type::Wire)}});
    // The new list was assigned into the object the container is bound to, so the system sees it
    // without another Start.
    events->PhaseRequested.Invoke(GamePhase::Build);
    ASSERT_EQ(system->CurrentHand().size(), 4u);
    // The only unlocked turret has the turret pick to itself, so it is dealt in spite of its
    // weight of 0.
    EXPECT_EQ(HandTypes().front(), Type::Turret1);
    EXPECT_TRUE(session->InitialBuildHandDealt);
}

TEST_F(BuildingPhaseFixture, OtherPhaseRequestsEmptyTheHand) {
    Start();
    events->PhaseRequested.Invoke(GamePhase::Build);
    ASSERT_EQ(system->CurrentHand().size(), 4u);
    for (GamePhase next : {GamePhase::Combat, GamePhase::Menu, GamePhase::Win, GamePhase::GameOver}) {
        // Each round deals again, because the request of the round before emptied the hand and the
        // check below would then prove nothing.
        events->PhaseRequested.Invoke(GamePhase::Build);
        ASSERT_FALSE(system->CurrentHand().empty());
        events->PhaseRequested.Invoke(next);
        EXPECT_TRUE(system->CurrentHand().empty()) << ToString(next);
    }
}

// ---- Weighted pick ----

struct PickCase {
    const char* Name;
    std::vector<int> Weights;
    // One share per entry of Weights, in the same order. A share of exactly 0.0 means never drawn,
    // with no tolerance.
    std::vector<double> Shares;  // expected share of the draws per record
};

// Weights of 0 or less count as nothing while a positive one exists: {0, 1, -5, 0, 3} totals 4, so
// the shares are 1/4 and 3/4 and the -5 takes nothing away.
const PickCase PickCases[] = {
    {"weights set the shares", {1, 3}, {0.25, 0.75}},
    {"zero and negative weights never win among positive ones", {0, 1, -5, 0, 3}, {0.0, 0.25, 0.0, 0.0, 0.75}},
    {"all weights zero or negative: every record equally likely", {0, -2, 0}, {1.0 / 3, 1.0 / 3, 1.0 / 3}},
};

TEST(WeightedPick, DrawsInProportionToTheWeights) {
    // For these shares one standard deviation over 12000 draws is about 0.004, so the tolerance of
    // 0.02 is near five of them.
    constexpr int Draws = 12000;
    for (const auto& c : PickCases) {
        std::vector<PlaceableItemData> records;
        for (int w : c.Weights) records.emplace_back(PlaceableItemData::Values{.Weight = w});
        // Pointers are taken only after the vector is full, as growing it could move the records.
        BuildingPhaseSystem::Hand pool;
        for (const auto& r : records) pool.push_back(&r);

        Engine::Random::Seed(3);
        std::map<const PlaceableItemData*, int> counts;
        for (int i = 0; i < Draws; ++i) {
            const auto* picked = BuildingPhaseSystem::WeightedPick(pool);
            ASSERT_NE(picked, nullptr) << c.Name;
            ++counts[picked];
        }
        for (std::size_t i = 0; i < records.size(); ++i) {
            const double share = static_cast<double>(counts[&records[i]]) / Draws;
            // Tested by count: a tolerance of 0.02 would let up to 240 of the 12000 draws go to a
            // record that must never win.
            if (c.Shares[i] == 0.0) {
                EXPECT_EQ(counts[&records[i]], 0) << c.Name << ", record " << i;
            } else {
                EXPECT_NEAR(share, c.Shares[i], 0.02) << c.Name << ", record " << i;
            }
        }
    }
}

TEST(WeightedPick, EmptyPoolGivesNoneAndASingleRecordNeedsNoDraw) {
    EXPECT_EQ(BuildingPhaseSystem::WeightedPick({}), nullptr);

    const PlaceableItemData only({.Weight = 0});
    Engine::Random::Seed(42);
    // The first value after seed 42 is kept and the generator is seeded again; if the pick drew a
    // number, the value read after it would be the second one and not this.
    const float expected = Engine::Random::Value();
    Engine::Random::Seed(42);
    EXPECT_EQ(BuildingPhaseSystem::WeightedPick({&only}), &only);
    EXPECT_EQ(Engine::Random::Value(), expected) << "the generator was not used";
}

}  // namespace
}  // namespace BuildingPhaseTests
