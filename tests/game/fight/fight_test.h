#pragma once

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <memory>
#include <string>

#include "engine/runtime/random.h"
#include "engine/storage/file_utils.h"
#include "game/fight/rules/fight_rule_params.h"
#include "game/roosters/rooster_data.h"
#include "game/roosters/roosters_test.h"

namespace fight_test {

// The rooster fixture world with the fight catalogue (tests/fixtures/game/fight): the punch
// (201) and rage (202) weapons, a sword (211, and 213 its second level), an axe (212), three
// armour pieces (101 to 103: defences 5, 6 and 10), the healing potion (301), the ankh (302)
// and a bomb (303, subtype 30). Draws come from a scripted source.
class FightTest : public roosters_test::RoostersTest {
  protected:
    void SetUp() override {
        RoostersTest::SetUp();
        engine::FileUtils::getInstance()->addSearchPath(testing_support::fixturePath("game/fight"),
                                                        true);
        ASSERT_TRUE(shop()->initFromServer(fixture("fight/base_info.json")));
    }

    // A rooster of the race with stats [HP, strength, charisma, agility] and items in slots 0
    // to 5 (0 for empty).
    static std::unique_ptr<Galdora::RoosterData> rooster(Galdora::Race race, int level,
                                                         const std::string& stats,
                                                         const std::string& equipment,
                                                         int64_t id = 3000000001) {
        auto data = std::make_unique<Galdora::RoosterData>();
        const rapidjson::Document json =
            parse("{\"roosterRace\": " + std::to_string(race) + ", \"id\": " + std::to_string(id) +
                  ", \"name\": \"R\", \"levelInfo\": [" + std::to_string(level) +
                  ", 0], \"stats\": " + stats + ", \"equipment\": " + equipment + "}");
        EXPECT_TRUE(data->initWithJson(json));
        return data;
    }

    // Server values chosen so that every truncation point of the formulas shows.
    static Galdora::FightRuleParams params() {
        Galdora::FightRuleParams p;
        p.defenseCooldown = 3;
        p.punchDrawChance = {50, 40, 30, 20};
        p.dodgeChance = {10, 2, 20, 15};
        p.criticalChance = {10, 1, 0, 30};
        p.punchDamage = {2, 1.5, 1, 3};
        p.itemDamage = {1.5, 2, 1, 1};
        p.consumableDamage = {0.5, 1, 1, 1};
        p.defense = {1, 2, 1, -1};
        p.defenseRation = {0.5, 2};
        p.ankhRestorePercentage = 0.3f;
        p.healthPotionRestorePercentage = 0.5f;
        p.defenseLevelBoost = 2;
        p.criticalMult = 1.5f;
        p.opponentDamageFactor = 1.1f;
        return p;
    }

    engine::ScriptedRandomSource draws;
};

}  // namespace fight_test
