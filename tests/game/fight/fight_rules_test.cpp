#include "game/fight/rules/fight_rules.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "fight_test.h"
#include "game/roosters/weapon_shop_item.h"

namespace {

using Galdora::DrawChanceHolder;
using Galdora::FightAction;
using Galdora::FightRules;
using Galdora::FightSide;
using Galdora::RoosterItemSlot;
using Galdora::ShopItemType;

using FightRulesTest = fight_test::FightTest;

constexpr int kNoDraw = -1;

struct DamageRow {
    const char* name;
    FightRules::DamageInput input;
    // The dodge and critical draws queued; kNoDraw for none.
    int dodgeDraw;
    int criticalDraw;
    FightRules::DamageResult expected;
    // Draws the calculation must leave unused.
    size_t drawsLeft;
};

FightRules::DamageInput input(FightRules::Attacker attacker, FightRules::Defender defender,
                              FightRules::Item item, FightAction action, float attackGrade,
                              float defenseGrade) {
    FightRules::DamageInput in;
    in.attacker = attacker;
    in.defender = defender;
    in.item = item;
    in.action = action;
    in.attackGrade = attackGrade;
    in.defenseGrade = defenseGrade;
    return in;
}

FightRules::DamageInput potion(int hp, int totalHp) {
    FightRules::DamageInput in =
        input({1, 5, 10, 40, false}, {1, 5, 12, 0}, {ShopItemType::Consumable, 31, 0, 0},
              FightAction::Consumable, 1, 1);
    in.attackerHp = hp;
    in.attackerTotalHp = totalHp;
    return in;
}

// Every row's attacker has agility 40, so with the fixture's parameters:
//   dodge h = int(ln 40 / ln 10 = 1.60 -> 1) + 2 + 40 / 20.0 = 5,
//   critical E = (40 / 20 + 1 + int(1.60)) x g = 4 x g, capped at 30.
//
// "left punch", by hand: h = 5 (g < 1 keeps it), draw 50 is not below 5: not dodged;
//   E = 4 x 0.75 = 3, draw 90: not critical;
//   G = int(0.75 x (2 x 10)) = 15;
//   defence base = int(0.5 x 12) = 6, value = int(6 + 0 x 2) x 1 = 6, R = 6 x 1 / 100 = 0.06;
//   damage = int(15 x 0.94 = 14.1) = 14.
// "right sword critical", by hand: h = 5 (d = 1 changes nothing), draw 10: not dodged;
//   E = 4 x 0.55 = 2.2, draw 0: critical;
//   G = int(int((10 + 15) / 2 = 12 x 2) = 24 x 0.55 = 13.2) = 13;
//   critical int(13 x 1.5 = 19.5) = 19, then the opponent factor int(19 x 1.1 = 20.9) = 20
//   (the other order would give int(int(14.3) x 1.5) = 21);
//   defender two levels up: base = int(6 + 2 x 2) = 10, value = int(10 + 11 x 2) = 32,
//   R = 0.32, damage = int(20 x 0.68 = 13.6) = 13.
// "left bomb", by hand: h = 0 (left side with g >= 1); E = 4, draw 4 is not below 4;
//   G = int((8 + 12) / 2 + 9 ^ 0.5) = 13, x 1 = 13;
//   base = int(0.5 x 20) = 10, value = int(10 x 0.55 = 5.5) = 5, R = 5 x 2 / 100 = 0.1;
//   damage = int(13 x 0.9 = 11.7) = 11.
const std::vector<DamageRow> kDamageRows = {
    {"left punch",
     input({1, 5, 10, 40, false}, {1, 5, 12, 0}, {ShopItemType::Weapon, 0, 0, 0},
           FightAction::Punch, 0.75f, 1),
     50,
     90,
     {14, false, false, {}},
     0},
    {"right sword critical",
     input({2, 3, 7, 40, true}, {1, 5, 12, 11}, {ShopItemType::Weapon, 1, 10, 15},
           FightAction::FirstWeapon, 0.55f, 1),
     10,
     0,
     {13, true, false, {}},
     0},
    {"left bomb",
     input({1, 9, 10, 40, false}, {2, 9, 20, 0}, {ShopItemType::Consumable, 30, 8, 12},
           FightAction::Consumable, 1, 0.55f),
     0,
     4,
     {11, false, false, {}},
     0},
    // G = int((20 + 25) / 2 x 1) = 22; value = 20 + 10 x 2 = 40, R = 40 x 2 / 100 = 0.8 -> 0.5.
    {"defence removes at most half",
     input({3, 5, 10, 40, false}, {2, 5, 40, 10}, {ShopItemType::Weapon, 2, 20, 25},
           FightAction::SecondWeapon, 1, 1),
     0,
     50,
     {11, false, false, {}},
     0},
    // R = 6 x -1 / 100 < 0: the whole punch of int(1 x 9) = 9 passes.
    {"negative defence removes nothing",
     input({3, 5, 9, 40, false}, {4, 5, 12, 0}, {ShopItemType::Weapon, 0, 0, 0}, FightAction::Punch,
           1, 1),
     0,
     50,
     {9, false, false, {}},
     0},
    {"zero damage still hits for one",
     input({1, 5, 0, 40, false}, {1, 5, 12, 0}, {ShopItemType::Weapon, 0, 0, 0}, FightAction::Punch,
           1, 1),
     0,
     50,
     {1, false, false, {}},
     0},
    // d > 1 adds the bonus: h = 5 + 15 = 20; a dodge draws no critical hit.
    {"good defence grade dodges",
     input({2, 3, 7, 40, true}, {1, 3, 12, 0}, {ShopItemType::Weapon, 1, 10, 15},
           FightAction::FirstWeapon, 1, 1.2f),
     19,
     0,
     {0, false, true, {}},
     1},
    // d <= 0.7 takes the dodge away; G = int(24 x 1.1) = 26; value = int(6 x 0.7) = 4;
    // damage = int(26 x 0.96 = 24.96) = 24.
    {"weak defence grade cannot dodge",
     input({2, 3, 7, 40, true}, {1, 3, 12, 0}, {ShopItemType::Weapon, 1, 10, 15},
           FightAction::FirstWeapon, 1, 0.7f),
     0,
     99,
     {24, false, false, {}},
     0},
    // Both draws happen, then the rage damage is the grade, never critical or dodged.
    {"rage deals its grade",
     input({1, 5, 10, 40, false}, {1, 5, 12, 0}, {ShopItemType::Weapon, 3, 0, 0}, FightAction::Rage,
           37, 1),
     0,
     0,
     {37, false, false, {}},
     0},
    {"potion heals half the total", potion(30, 100), 0, 0, {0, false, false, 80}, 2},
    {"potion never heals past the total", potion(70, 100), 0, 0, {0, false, false, 100}, 2},
};

TEST_F(FightRulesTest, DamageGoldenTable) {
    for (const DamageRow& row : kDamageRows) {
        SCOPED_TRACE(row.name);
        engine::ScriptedRandomSource random;
        for (int draw : {row.dodgeDraw, row.criticalDraw}) {
            if (draw != kNoDraw) {
                random.push(draw);
            }
        }
        const FightRules::DamageResult result =
            FightRules::calculateDamage(row.input, params(), random);
        EXPECT_EQ(result.damage, row.expected.damage);
        EXPECT_EQ(result.critical, row.expected.critical);
        EXPECT_EQ(result.dodged, row.expected.dodged);
        EXPECT_EQ(result.healedHp, row.expected.healedHp);
        EXPECT_EQ(random.pending(), row.drawsLeft);
    }
}

TEST_F(FightRulesTest, ServerValuesThatWouldBreakTheArithmeticGiveNumbers) {
    // Zero divisors and logarithm bases of 1, and values beyond the float range: every
    // conversion saturates instead of being undefined (the sanitizers watch this test).
    Galdora::FightRuleParams zero = params();
    zero.dodgeChance = {1, 0, 0, 0};
    zero.criticalChance = {1, 0, 0, 0};
    Galdora::FightRuleParams huge = params();
    huge.dodgeChance = {1.0000001, 1e300, 1e-300, 1e300};
    huge.criticalChance = {1.0000001, 1e300, 0, 1e300};
    huge.punchDamage = {1e300, 1e300, 1e300, 1e300};
    huge.defense = {1e300, 1e300, 1e300, 1e300};
    huge.defenseRation = {1e300, 1e300};
    for (const Galdora::FightRuleParams& broken : {zero, huge}) {
        for (bool rightSide : {false, true}) {
            engine::ScriptedRandomSource random;
            random.push(100);
            random.push(0);
            const auto in = input({1, 5, 10, 40, rightSide}, {1, 5, 12, 3},
                                  {ShopItemType::Weapon, 0, 0, 0}, FightAction::Punch, 1, 1.2f);
            const FightRules::DamageResult result = FightRules::calculateDamage(in, broken, random);
            EXPECT_GE(result.damage, result.dodged ? 0 : 1);
        }
    }
}

TEST_F(FightRulesTest, StartValuesFromAgilityAndItems) {
    // Agility 10: (10 / 200 + 1) x 30 = 31.5 -> 31 and x 20 = 21.
    const auto left = rooster(1, 5, "[100, 10, 12, 10]", "[101, 0, 0, 211, 212, 303]");
    FightSide side = FightRules::makeSide(left.get(), false, true, params());
    EXPECT_EQ(side.hp, 100);
    EXPECT_EQ(side.chances.punch, 50);
    EXPECT_EQ(side.chances.firstWeapon, 31);
    EXPECT_EQ(side.chances.secondWeapon, 21);
    EXPECT_EQ(side.chances.consumable, 25);
    EXPECT_EQ(side.chances.initialPunch, 50);
    EXPECT_EQ(side.chances.initialFirstWeapon, 31);
    EXPECT_EQ(side.chances.initialSecondWeapon, 21);
    EXPECT_EQ(side.chances.initialConsumable, 25);
    EXPECT_TRUE(side.consumableDrawable);
    EXPECT_EQ(side.consumableId, 303);
    EXPECT_EQ(side.shield.current, 3);
    EXPECT_EQ(side.shield.maximum, 3);
    EXPECT_EQ(side.firstWeapon.maximum, 0);

    // The right side's weapons recover one action sooner; without a punch item no punch.
    side = FightRules::makeSide(left.get(), true, false, params());
    EXPECT_EQ(side.firstWeapon.maximum, -1);
    EXPECT_EQ(side.secondWeapon.current, -1);
    EXPECT_EQ(side.chances.punch, 0);

    // The healing potion waits for half HP.
    const auto withPotion = rooster(2, 5, "[100, 10, 12, 10]", "[0, 0, 0, 0, 0, 301]");
    side = FightRules::makeSide(withPotion.get(), false, true, params());
    EXPECT_EQ(side.chances.punch, 40);
    EXPECT_EQ(side.chances.consumable, 0);
    EXPECT_FALSE(side.consumableDrawable);
    EXPECT_EQ(side.consumableId, 0);
}

TEST_F(FightRulesTest, HealingPotionJoinsTheDrawOnceBelowHalf) {
    const auto withPotion = rooster(1, 5, "[100, 10, 12, 10]", "[0, 0, 0, 0, 0, 301]");
    FightSide side = FightRules::makeSide(withPotion.get(), false, true, params());
    side.hp = 50;
    EXPECT_FALSE(FightRules::unlockConsumable(side));
    side.hp = 49;
    EXPECT_TRUE(FightRules::unlockConsumable(side));
    EXPECT_EQ(side.chances.consumable, 40);
    EXPECT_EQ(side.chances.initialConsumable, 40);
    EXPECT_EQ(side.consumableId, 301);
    side.chances.consumable = 0;
    EXPECT_FALSE(FightRules::unlockConsumable(side));
    EXPECT_EQ(side.chances.consumable, 0);

    // Without a consumable the side is still marked, chances unchanged.
    const auto bare = rooster(1, 5, "[100, 10, 12, 10]", "[]");
    side = FightRules::makeSide(bare.get(), false, true, params());
    side.hp = 10;
    EXPECT_TRUE(FightRules::unlockConsumable(side));
    EXPECT_EQ(side.chances.consumable, 0);
    EXPECT_EQ(side.consumableId, 0);

    // A rooster without base HP counts as below half, with no division.
    const auto noHp = rooster(1, 5, "[0, 10, 12, 10]", "[0, 0, 0, 0, 0, 301]");
    side = FightRules::makeSide(noHp.get(), false, true, params());
    EXPECT_TRUE(FightRules::unlockConsumable(side));
}

struct AvailabilityRow {
    const char* equipment;
    int hp;
    int variety;
    FightAction action;
    bool available;
};

TEST_F(FightRulesTest, AvailabilityTable) {
    const std::vector<AvailabilityRow> rows = {
        {"[]", 100, 2, FightAction::Punch, true},
        {"[0, 0, 0, 211, 0, 0]", 100, 2, FightAction::FirstWeapon, true},
        {"[0, 0, 0, 211, 0, 0]", 100, 2, FightAction::SecondWeapon, false},
        {"[0, 0, 0, 0, 212, 0]", 100, 2, FightAction::SecondWeapon, true},
        {"[]", 100, 0, FightAction::Shield, true},
        {"[]", 100, 1, FightAction::Shield, true},
        {"[]", 100, 2, FightAction::Shield, false},
        {"[0, 0, 0, 0, 0, 303]", 100, 2, FightAction::Consumable, true},
        {"[0, 0, 0, 0, 0, 302]", 10, 2, FightAction::Consumable, false},
        {"[0, 0, 0, 0, 0, 301]", 49, 2, FightAction::Consumable, true},
        {"[0, 0, 0, 0, 0, 301]", 50, 2, FightAction::Consumable, false},
        {"[]", 100, 2, FightAction::Consumable, false},
        {"[0, 0, 0, 211, 212, 303]", 100, 2, FightAction::NoItem, false},
        {"[0, 0, 0, 211, 212, 303]", 100, 2, FightAction::Rage, false},
    };
    for (const AvailabilityRow& row : rows) {
        SCOPED_TRACE(std::string(row.equipment) + " action " +
                     std::to_string(static_cast<int>(row.action)));
        const auto data = rooster(1, 5, "[100, 10, 12, 10]", row.equipment);
        FightSide side = FightRules::makeSide(data.get(), false, true, params());
        side.hp = row.hp;
        EXPECT_EQ(FightRules::isActionAvailable(side, row.action, row.variety), row.available);
    }
}

TEST_F(FightRulesTest, AutomaticChoiceOfVarietiesZeroAndOne) {
    using Actions = std::vector<FightAction>;
    const auto armed = rooster(1, 5, "[100, 10, 12, 10]", "[0, 0, 0, 211, 212, 303]");
    const auto bare = rooster(1, 5, "[100, 10, 12, 10]", "[]");
    const FightSide armedSide = FightRules::makeSide(armed.get(), false, true, params());
    const FightSide bareSide = FightRules::makeSide(bare.get(), false, true, params());
    const Actions all = {FightAction::FirstWeapon, FightAction::SecondWeapon, FightAction::Shield,
                         FightAction::Consumable};
    EXPECT_EQ(FightRules::automaticCandidates(armedSide, false, 1), all);
    // A raised shield leaves only the consumable, or the punch.
    EXPECT_EQ(FightRules::automaticCandidates(armedSide, true, 0),
              Actions{FightAction::Consumable});
    EXPECT_EQ(FightRules::automaticCandidates(bareSide, true, 0), Actions{FightAction::Punch});
    // A rooster with nothing but its shield punches too, or the fight could never end.
    EXPECT_EQ(FightRules::automaticCandidates(bareSide, false, 0),
              (Actions{FightAction::Shield, FightAction::Punch}));
    // A shield still cooling down is no choice, as the player's shield button is disabled.
    FightSide cooling = armedSide;
    FightRules::applyCooldowns(cooling, FightAction::Shield);
    EXPECT_EQ(
        FightRules::automaticCandidates(cooling, false, 1),
        (Actions{FightAction::FirstWeapon, FightAction::SecondWeapon, FightAction::Consumable}));
    FightSide bareCooling = bareSide;
    FightRules::applyCooldowns(bareCooling, FightAction::Shield);
    EXPECT_EQ(FightRules::automaticCandidates(bareCooling, false, 0), Actions{FightAction::Punch});

    // The pick is lrand48 modulo the count: 6 mod 4 picks the third; no engine draw is used.
    draws.push(0);
    const FightAction picked =
        FightRules::decideAction(armedSide, false, 1, true, draws, [] { return 6L; });
    EXPECT_EQ(picked, FightAction::Shield);
    EXPECT_EQ(draws.pending(), 1u);
}

struct RollRow {
    DrawChanceHolder chances;
    int draw;
    FightAction expected;
    bool drawn;
};

DrawChanceHolder chances(int punch, int first, int second, int consumable) {
    DrawChanceHolder holder;
    holder.punch = punch;
    holder.firstWeapon = first;
    holder.secondWeapon = second;
    holder.consumable = consumable;
    return holder;
}

TEST_F(FightRulesTest, RollOverTheDrawChances) {
    const std::vector<RollRow> rows = {
        {chances(50, 30, 20, 0), 49, FightAction::Punch, true},
        {chances(50, 30, 20, 0), 50, FightAction::FirstWeapon, true},
        {chances(50, 30, 20, 0), 79, FightAction::FirstWeapon, true},
        {chances(50, 30, 20, 0), 80, FightAction::SecondWeapon, true},
        {chances(10, 10, 10, 10), 35, FightAction::Consumable, true},
        // -2 to 0 count as 1: a total of 1 punches without a draw.
        {chances(0, 0, 0, 0), 0, FightAction::Punch, false},
        {chances(-2, 5, 0, 0), 0, FightAction::Punch, true},
        // -9 after a punch from 1 lowers the weapon bands: the total 11 is all weapon.
        {chances(-9, 20, 0, 0), 0, FightAction::FirstWeapon, true},
        {chances(-9, 20, 0, 0), 10, FightAction::FirstWeapon, true},
    };
    for (const RollRow& row : rows) {
        SCOPED_TRACE(testing::Message() << row.chances.punch << " " << row.chances.firstWeapon
                                        << " draw " << row.draw);
        engine::ScriptedRandomSource random;
        random.push(row.draw);
        EXPECT_EQ(FightRules::rollAction(row.chances, random), row.expected);
        EXPECT_EQ(random.pending(), row.drawn ? 0u : 1u);
    }
}

TEST_F(FightRulesTest, RageComesFirstOutsideVarietiesZeroAndOne) {
    const auto armed = rooster(1, 5, "[100, 10, 12, 10]", "[0, 0, 0, 211, 212, 303]");
    const FightSide side = FightRules::makeSide(armed.get(), false, true, params());
    const auto noPick = [] { return 0L; };
    EXPECT_EQ(FightRules::decideAction(side, false, 2, true, draws, noPick), FightAction::Rage);
    EXPECT_EQ(draws.pending(), 0u);
    // Punch 50, first 31, second 21, consumable 25: 81 falls into the second weapon's band.
    draws.push(81);
    EXPECT_EQ(FightRules::decideAction(side, false, 4, false, draws, noPick),
              FightAction::SecondWeapon);
}

TEST_F(FightRulesTest, AttackGradeTable) {
    struct Row {
        int attackerHp;
        int defenderHp;
        float grade;
    };
    const std::vector<Row> rows = {
        {100, 100, 0.5f}, {90, 100, 0.65625f}, {100, 80, 0.1875f}, {100, 50, 0.0f}, {50, 100, 1.0f},
    };
    for (const Row& row : rows) {
        EXPECT_FLOAT_EQ(FightRules::attackGrade(row.attackerHp, row.defenderHp), row.grade)
            << row.attackerHp << " vs " << row.defenderHp;
    }
}

TEST_F(FightRulesTest, DrawChanceUpdateTable) {
    struct Row {
        const char* name;
        const char* equipment;
        int startPunch;
        FightAction action;
        // punch, first, second, consumable and the initial consumable afterwards.
        std::vector<int> expected;
    };
    // Every side starts at punch startPunch, first weapon 5 (initially 31), second 21 and
    // consumable 25.
    const std::vector<Row> rows = {
        {"punch", "[0, 0, 0, 211, 212, 303]", 50, FightAction::Punch, {40, 31, 21, 35, 25}},
        {"punch from 1", "[0, 0, 0, 211, 212, 303]", 1, FightAction::Punch, {-9, 31, 21, 35, 25}},
        {"punch from 0 counts 1",
         "[0, 0, 0, 211, 212, 303]",
         0,
         FightAction::Punch,
         {-9, 31, 21, 35, 25}},
        {"weapon", "[0, 0, 0, 211, 212, 303]", 20, FightAction::FirstWeapon, {50, -5, 11, 35, 25}},
        {"consumable", "[0, 0, 0, 211, 212, 303]", 50, FightAction::Consumable, {50, 5, 21, 0, 0}},
        {"shield", "[0, 0, 0, 211, 212, 303]", 50, FightAction::Shield, {50, 5, 21, 25, 25}},
        {"no second weapon", "[0, 0, 0, 211, 0, 303]", 50, FightAction::Punch, {40, 31, 0, 35, 25}},
        {"potion above half",
         "[0, 0, 0, 211, 212, 301]",
         50,
         FightAction::Punch,
         {40, 31, 21, 0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto data = rooster(1, 5, "[100, 10, 12, 10]", row.equipment);
        FightSide side = FightRules::makeSide(data.get(), false, true, params());
        side.chances.punch = row.startPunch;
        side.chances.firstWeapon = 5;
        FightRules::updateDrawChances(side, row.action);
        const DrawChanceHolder& c = side.chances;
        EXPECT_EQ((std::vector<int>{c.punch, c.firstWeapon, c.secondWeapon, c.consumable,
                                    c.initialConsumable}),
                  row.expected);
    }
}

TEST_F(FightRulesTest, CooldownsClimbBackAfterUse) {
    const auto data = rooster(1, 5, "[100, 10, 12, 10]", "[0, 0, 0, 211, 0, 0]");
    FightSide left = FightRules::makeSide(data.get(), false, true, params());
    FightRules::applyCooldowns(left, FightAction::Shield);
    EXPECT_EQ(left.shield.current, 0);
    FightRules::applyCooldowns(left, FightAction::Punch);
    FightRules::applyCooldowns(left, FightAction::Punch);
    EXPECT_EQ(left.shield.current, 2);
    FightRules::applyCooldowns(left, FightAction::FirstWeapon);
    EXPECT_EQ(left.firstWeapon.current, 0);
    EXPECT_EQ(left.shield.current, 3);

    FightSide right = FightRules::makeSide(data.get(), true, true, params());
    FightRules::applyCooldowns(right, FightAction::FirstWeapon);
    EXPECT_EQ(right.firstWeapon.current, -1);
    // No second weapon: using it sets nothing.
    FightRules::applyCooldowns(right, FightAction::SecondWeapon);
    EXPECT_EQ(right.secondWeapon.current, -1);
}

TEST_F(FightRulesTest, RageGainTable) {
    struct Row {
        const char* name;
        FightRules::RageInput input;
        int gain;
    };
    const auto rage = [](bool leftActs, bool critical, bool dodged) {
        FightRules::RageInput in;
        in.leftActs = leftActs;
        in.critical = critical;
        in.dodged = dodged;
        return in;
    };
    auto tutorial = rage(true, true, false);
    tutorial.tutorial = true;
    auto rightTutorial = rage(false, false, false);
    rightTutorial.tutorial = true;
    auto rightTutorialDone = rightTutorial;
    rightTutorialDone.rageTutorialFinished = true;
    auto shield = rage(false, false, false);
    shield.shieldBlocked = true;
    auto off = rage(true, true, false);
    off.rageEnabled = false;
    auto potion = rage(true, false, false);
    potion.healingPotion = true;
    const std::vector<Row> rows = {
        {"left critical", rage(true, true, false), 36},
        {"left hit", rage(true, false, false), 24},
        {"left dodged", rage(true, false, true), 0},
        {"right critical", rage(false, true, false), 36},
        {"right hit", rage(false, false, false), 24},
        {"left in the tutorial", tutorial, 2},
        {"right before the rage tutorial", rightTutorial, 41},
        {"right after the rage tutorial", rightTutorialDone, 24},
        {"shield", shield, 0},
        {"rage off", off, 0},
        {"healing potion", potion, 0},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(FightRules::rageGain(row.input), row.gain) << row.name;
    }
}

TEST_F(FightRulesTest, HealsAndBars) {
    EXPECT_EQ(FightRules::ankhReviveHp(101, params()), 30);
    EXPECT_EQ(FightRules::healingPotionHp(49, 99, params()), 98);
    struct Row {
        int hp;
        int baseHp;
        float percent;
        int mask;
    };
    const std::vector<Row> rows = {
        {100, 100, 100, 0}, {60, 100, 60, 155}, {2, 100, 5, 155}, {0, 100, 0, 155},
        {0, 0, 0, 0},       {5, 0, 0, 0},       {3, -4, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.hp << " of " << row.baseHp);
        EXPECT_FLOAT_EQ(FightRules::hpBarPercent(row.hp, row.baseHp), row.percent);
        EXPECT_EQ(FightRules::lowHealthMaskOpacity(row.hp, row.baseHp), row.mask);
    }
}

TEST_F(FightRulesTest, PunchAndRageItemsAreTheFirstOfTheirSubtype) {
    ASSERT_NE(FightRules::getPunchItem(), nullptr);
    EXPECT_EQ(FightRules::getPunchItem()->getId(), 201);
    ASSERT_NE(FightRules::getRageItem(), nullptr);
    EXPECT_EQ(FightRules::getRageItem()->getId(), 202);
}

}  // namespace
