/*
 * Checks the action records a fighter keeps for its punch, weapons, consumable and rage: which are
 * usable, which item and animation they carry, and the damage they work out. The fixture draws up
 * one attacker, and aimed() gives it a fresh target with chosen stats and armour. Damage starts
 * from the attacker's numbers and the attack factor, is lowered by the target's defence, and can
 * then be divided over several hits. Factors, target and hit count stay on the record between
 * calls, so a test sets them before it asks for a result.
 */
#include "game/fight/online/fight_action_data.h"

#include <gtest/gtest.h>

#include "fight_test.h"
#include "game/fight/online/fight_event.h"
#include "game/fight/online/fighter.h"
#include "game/roosters/weapon_shop_item.h"

namespace {

using Galdora::FightAction;
using Galdora::FightActionData;
using Galdora::Fighter;

// A level-9 fighter of race 1 with strength 10: the sword (211) in slot 3, no second weapon,
// the bomb (303) in slot 5; its target's charisma and armour vary per test.
class FightActionDataTest : public fight_test::FightTest {
  protected:
    void SetUp() override {
        FightTest::SetUp();
        // A fighter is drawn: the fight art's race skeleton.
        engine::FileUtils::getInstance()->addSearchPath(
            testing_support::fixturePath("game/fight/art"), true);
        // The order matters: the rooster data is initialised first, then the skeleton of race 1 is
        // loaded, and only then is a fighter of that race set up, since it is drawn from that
        // skeleton.
        ASSERT_TRUE(roosters()->init());
        ASSERT_TRUE(roosters()->loadSkeletonData(1));
        ASSERT_TRUE(
            attacker.init(rooster(1, 9, "[100, 10, 12, 10]", "[0, 0, 0, 211, 0, 303]"), 0, true));
    }
    void TearDown() override {
        // The drawings go while the engine still runs.
        attacker.finalize();
        target.reset();
        FightTest::TearDown();
    }
    // An action record of the attacker aimed at a target with the given stats and armour.
    FightActionData* aimed(FightAction action, const std::string& targetStats,
                           const std::string& targetEquipment = "[]") {
        // Each call destroys the target made before it, so a record aimed earlier must be aimed
        // again before it is used.
        target = std::make_unique<Fighter>();
        // An EXPECT and not an ASSERT, because a failing ASSERT returns without a value and so
        // cannot stand in a function that returns a pointer.
        EXPECT_TRUE(
            target->init(rooster(1, 9, targetStats, targetEquipment, 4000000002), 1, false));
        FightActionData* data = attacker.getActionData(action);
        data->setTarget(target.get());
        data->setAttackFactor(1);
        data->setDefenseFactor(1);
        return data;
    }

    Fighter attacker;
    std::unique_ptr<Fighter> target;
};

// Being usable and having an item are separate: the punch is valid with an item although no slot
// holds one, and rage is valid with none. An empty weapon slot gives a record that exists but is
// not valid, so callers must ask isValid() and not test for null.
TEST_F(FightActionDataTest, ActionsOfAFighter) {
    struct Row {
        FightAction action;
        bool valid;
        bool hasItem;
        int itemValue;
    };
    // The weapons' item value is their draw chance; the punch reads configuration 98, empty here.
    const std::vector<Row> rows = {
        {FightAction::Punch, true, true, 0},          {FightAction::FirstWeapon, true, true, 30},
        {FightAction::SecondWeapon, false, false, 0}, {FightAction::NoItem, false, false, 0},
        {FightAction::Shield, false, false, 0},       {FightAction::Consumable, true, true, 25},
        {FightAction::Rage, true, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.action));
        const FightActionData* data = attacker.getActionData(row.action);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->isValid(), row.valid);
        EXPECT_EQ(data->hasItem(), row.hasItem);
        EXPECT_EQ(data->getItemValue(), row.itemValue);
        EXPECT_EQ(data->getAttacker(), &attacker);
    }
    FightActionData outside;
    // An action value outside the known ones and a missing attacker both make init fail. The
    // fighter itself answers such a value with null, the only null among these lookups.
    EXPECT_FALSE(outside.init(&attacker, static_cast<FightAction>(7)));
    EXPECT_FALSE(outside.init(nullptr, FightAction::Punch));
    EXPECT_EQ(attacker.getActionData(static_cast<FightAction>(7)), nullptr);
    EXPECT_EQ(attacker.getHitPoints(), 100);
}

TEST_F(FightActionDataTest, ItemsAndTheirAnimations) {
    const FightActionData* punch = attacker.getActionData(FightAction::Punch);
    ASSERT_NE(punch->getActionWeaponItem(), nullptr);
    EXPECT_EQ(punch->getActionWeaponItem()->getId(), 201);
    EXPECT_EQ(punch->getActionHitAnimation(), "PunchHit");
    EXPECT_EQ(punch->getActionAttackAnimation(), "Punch");
    EXPECT_EQ(punch->getActionWeaponNumber(), 1);
    const FightActionData* sword = attacker.getActionData(FightAction::FirstWeapon);
    EXPECT_EQ(sword->getActionWeaponItem()->getId(), 211);
    // The number matches the sword's equipment slot, 3.
    EXPECT_EQ(sword->getActionWeaponNumber(), 3);
    // Rage carries no item of its own.
    const FightActionData* rage = attacker.getActionData(FightAction::Rage);
    EXPECT_EQ(rage->getActionWeaponItem(), nullptr);
    EXPECT_EQ(rage->getActionAttackAnimation(), "");
    EXPECT_EQ(rage->getActionWeaponNumber(), 0);
    EXPECT_EQ(attacker.getActionData(FightAction::SecondWeapon)->getActionWeaponItem(), nullptr);
}

// No target is set here: raw damage depends on the attacker, the item and the attack factor alone.
// The result is cut to a whole number, so the bomb's 14.3 becomes 14.
TEST_F(FightActionDataTest, DamageBySubtype) {
    struct Row {
        const char* name;
        FightAction action;
        float factor;
        int damage;
    };
    const std::vector<Row> rows = {
        // 2 x 10 x 0.8 = 16.
        {"punch", FightAction::Punch, 0.8f, 16},
        // (10 + 15) / 2 = 12, x 1.5 x 0.5 = 9.
        {"sword", FightAction::FirstWeapon, 0.5f, 9},
        // By the consumable type: (8 + 12) / 2 + 9 ^ 0.5 = 13, x 1.1 = 14.3.
        {"bomb", FightAction::Consumable, 1.1f, 14},
        {"rage without its item", FightAction::Rage, 1.0f, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FightActionData* data = attacker.getActionData(row.action);
        data->setAttackFactor(row.factor);
        EXPECT_EQ(data->getActionDamage(params()), row.damage);
    }
}

TEST_F(FightActionDataTest, HealingPotionDealsDamageByItsType) {
    // This fighter is local to the test, so it is destroyed before TearDown runs, while the engine
    // is still up.
    Fighter drinker;
    ASSERT_TRUE(drinker.init(rooster(1, 9, "[100, 10, 12, 10]", "[0, 0, 0, 0, 0, 301]"), 0, true));
    FightActionData* potion = drinker.getActionData(FightAction::Consumable);
    potion->setAttackFactor(1);
    // (0 + 0) / 2 + 9 ^ 0.5 = 3.
    EXPECT_EQ(potion->getActionDamage(params()), 3);
}

TEST_F(FightActionDataTest, DefenceAndFinalDamage) {
    // Charisma 140: int(0.5 x 140) = 70, x 1 / 100 = 0.7, capped at 0.5.
    FightActionData* punch = aimed(FightAction::Punch, "[100, 10, 140, 10]");
    EXPECT_FLOAT_EQ(punch->getActionDefense(params()), 0.5f);
    punch->setAttackFactor(0.5f);
    // The raw damage is 2 x 10 x 0.5 = 10, and a defence of 0.5 lets half of it through.
    EXPECT_EQ(punch->getActionFinalDamage(params()), 5);
    punch->setAttackFactor(0.05f);
    EXPECT_EQ(punch->getActionDamage(params()), 1);
    // Half of 1 would be 0.5, yet a hit that deals damage keeps at least 1 here. An attack factor
    // of 0 is different and stays at 0, as the next check shows.
    EXPECT_EQ(punch->getActionFinalDamage(params()), 1);
    punch->setAttackFactor(0);
    EXPECT_EQ(punch->getActionFinalDamage(params()), 0);

    // Armour 5 + 6 + 10 = 21: int(6 + 21 x 2) = 48 -> 0.48.
    punch = aimed(FightAction::Punch, "[100, 10, 12, 10]", "[101, 102, 103, 0, 0, 0]");
    EXPECT_FLOAT_EQ(punch->getActionDefense(params()), 0.48f);
    // A negative factor would turn 0.48 into -0.48 and so raise the damage; the defence stops at 0
    // instead. A record without a target also answers 0.
    punch->setDefenseFactor(-1);
    EXPECT_FLOAT_EQ(punch->getActionDefense(params()), 0.0f);
    punch->setTarget(nullptr);
    EXPECT_FLOAT_EQ(punch->getActionDefense(params()), 0.0f);
}

TEST_F(FightActionDataTest, DamagePerHit) {
    // 2 x 10 x 0.5 = 10 against no defence.
    FightActionData* punch = aimed(FightAction::Punch, "[100, 10, 0, 10]");
    punch->setAttackFactor(0.5f);
    punch->calculateAction(params());
    EXPECT_EQ(punch->getFinalDamage(), 10);
    punch->setHitCount(3);
    // Despite its name this returns the damage of one hit: 10 over 3 hits is 3.33, rounded up to
    // 4. A hit count of 0 gives the whole 10 and never divides by zero.
    EXPECT_EQ(punch->getActionFinalDamageDivisor(), 4);
    punch->setHitCount(0);
    EXPECT_EQ(punch->getActionFinalDamageDivisor(), 10);

    // A reset clears what belongs to one attack, the target, factors, damage and hits, but the
    // record stays valid and can be used for the next.
    punch->reset();
    EXPECT_EQ(punch->getTarget(), nullptr);
    EXPECT_EQ(punch->getFinalDamage(), 0);
    EXPECT_EQ(punch->getAttackFactor(), 0);
    EXPECT_EQ(punch->getHitCount(), 0);
    EXPECT_TRUE(punch->isValid());
}

TEST_F(FightActionDataTest, AHostileGradeDealsNoMoreThanAnHonestOne) {
    FightActionData* punch = aimed(FightAction::Punch, "[100, 10, 0, 10]");
    Galdora::FightEvent event;
    ASSERT_TRUE(event.init(
        R"({"FightId":5,"Type":2,"PayLoad":{"payloadType":2,"paramFloat":1000,"userId":8,)"
        R"("eventId":-1,"echoC":false,"echoH":false}})"));
    // The event claims a grade of 1000, which would mean 2 x 10 x 1000 = 20000 damage. The check
    // accepts the event but limits the grade to 1.1, so the record has to be given the checked
    // copy and not the event itself.
    const auto accepted = Galdora::FightEvent::checked(event, {5, 7, 8});
    ASSERT_TRUE(accepted.has_value());
    punch->setAttackFactor(accepted->paramFloat);
    // 2 x 10 x 1.1 = 22, as the best honest grade.
    EXPECT_EQ(punch->getActionFinalDamage(params()), 22);
}

}  // namespace
