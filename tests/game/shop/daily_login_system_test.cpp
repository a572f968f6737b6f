/*
 * Checks how daily login rewards are read from JSON, how chain rewards grow by a factor, and how
 * the login system fills and empties. Single rewards are built directly from text, while the two
 * reward lists arrive through the shop's initFromServer(). The player's place comes separately
 * through setDailyLoginInfo(), which merges into what is already held. The system keeps its state
 * between calls, so several tests send a second reply to see what it replaces and what it leaves.
 */
#include "game/shop/daily_login_system.h"

#include <gtest/gtest.h>

#include "game/shop/shop_test.h"

namespace {

using Galdora::DailyLoginSystem;
using Galdora::DailyRewardType;
using Reward = Galdora::DailyLoginSystem::DailyRewardBase;

class DailyLoginSystemTest : public shop_test::ShopTest {
  protected:
    // Builds a reward straight from JSON text, without going through the shop or the login system.
    static Reward reward(const std::string& json) {
        Reward reward;
        reward.initData(parse(json));
        return reward;
    }
};

// Several fields may be set at once, and a fixed order decides: with itemId 999 and gem 2 the kind
// is Item, and a chest wins over gold.
TEST_F(DailyLoginSystemTest, RewardKindIsTheFirstFieldAboveZero) {
    // A null icon means that getRewardFileName() must return false. Fractions are cut, not
    // rounded: 3.7 feathers count as 3.
    const struct {
        const char* json;
        DailyRewardType kind;
        int value;
        const char* icon;
    } cases[] = {
        {R"({"gem": 5})", DailyRewardType::Gem, 5, "CA_Gem.png"},
        {R"({"itemId": 999, "gem": 2})", DailyRewardType::Item, 999, nullptr},
        {R"({"chest": 6, "gold": 20})", DailyRewardType::Chest, 6, nullptr},
        {R"({"gold": 120})", DailyRewardType::Gold, 120, "CA_Gold.png"},
        {R"({"goldFeather": 1})", DailyRewardType::GoldFeather, 1, "DL_goldIcon.png"},
        {R"({"silverFeather": 2})", DailyRewardType::SilverFeather, 2, "DL_silverIcon.png"},
        {R"({"bronzeFeather": 3.7})", DailyRewardType::BronzeFeather, 3, "DL_bronzeIcon.png"},
        // A text is no number, and unknown keys are ignored.
        {R"({"gold": "50", "gems": 4})", DailyRewardType::Nothing, 0, nullptr},
        {R"({"iteration": 3, "gem": -1})", DailyRewardType::Nothing, 0, nullptr},
        {R"([5])", DailyRewardType::Nothing, 0, nullptr},
    };
    for (const auto& c : cases) {
        const Reward r = reward(c.json);
        EXPECT_EQ(r.getRewardType(), c.kind) << c.json;
        EXPECT_EQ(r.getReward(), c.value) << c.json;
        std::string icon;
        EXPECT_EQ(r.getRewardFileName(icon), c.icon != nullptr) << c.json;
        if (c.icon) {
            EXPECT_EQ(icon, c.icon) << c.json;
        }
    }
}

TEST_F(DailyLoginSystemTest, AnItemRewardShowsTheCataloguesIcon) {
    // The catalogue has to be loaded first, since the expected icon is looked up there by item id.
    loadCatalogue();
    const Reward spear = reward(R"({"itemId": 201})");
    std::string icon;
    ASSERT_TRUE(spear.getRewardFileName(icon));
    EXPECT_EQ(icon,
              "item_icons/" + Galdora::ShopSystem::getInstance()->getItemById(201)->getIcon());
}

// An amount becomes amount × (1 + factor). For 30 gold, 0.1 gives 33 and 0.75 gives 52.5, which
// becomes 53. For 2000000000 gold, 0.5 would give 3000000000, so it stops at 2147483647.
TEST_F(DailyLoginSystemTest, ChainAmountsGrowInSinglePrecision) {
    const struct {
        float factor;
        int gold;
        int expected;
    } cases[] = {{0.1f, 30, 33},
                 {0.25f * 2, 30, 45},
                 {0.25f * 3, 30, 53},
                 {0, 30, 30},
                 // A growth beyond the int range saturates.
                 {1e30f, 30, 2147483647},
                 {0.5f, 2000000000, 2147483647}};
    for (const auto& c : cases) {
        Reward r = reward(R"({"gold": )" + std::to_string(c.gold) + R"(, "iteration": 4})");
        r.setFactorMultiplier(c.factor);
        EXPECT_EQ(r.gold, c.expected) << c.factor;
        EXPECT_EQ(r.iteration, 4);
    }
    // Chest and itemId name a thing and are no amounts, so a factor of 1 leaves them alone while
    // 10 gems become 20.
    Reward chest = reward(R"({"chest": 7, "itemId": 3, "gem": 10})");
    chest.setFactorMultiplier(1.0f);
    EXPECT_EQ(chest.chest, 7);
    EXPECT_EQ(chest.itemId, 3);
    EXPECT_EQ(chest.gem, 20);
}

TEST_F(DailyLoginSystemTest, TheBaseInfoDispatchFillsBothLists) {
    ASSERT_TRUE(shop()->initFromServer(shopFixture("base_info.json")));
    ASSERT_EQ(dailyLogin()->getRewardSize(), 4);
    EXPECT_EQ(dailyLogin()->getReward(0).getRewardType(), DailyRewardType::Gem);
    EXPECT_EQ(dailyLogin()->getReward(1).getRewardType(), DailyRewardType::Item);
    // The fields that lose to the item are still kept: this reward is an Item and holds 2 gems
    // besides.
    EXPECT_EQ(dailyLogin()->getReward(1).gem, 2);
    EXPECT_EQ(dailyLogin()->getReward(2).getRewardType(), DailyRewardType::Nothing);
    ASSERT_EQ(dailyLogin()->getChainRewardSize(), 2);
    EXPECT_EQ(dailyLogin()->getChainReward(1).iteration, 5);
    EXPECT_FLOAT_EQ(dailyLogin()->getFactor(), 0.25f);
    // A reply whose "secretShop" lacks the factor reads it as 0; a list that is absent stays.
    ASSERT_TRUE(shop()->initFromServer(parse(R"({"data": {"secretShop": {"dailyChainInfos":
        {"1": {"gold": 30}}}, "armors": [], "weapons": [], "consumable": [], "packages": []}})")));
    EXPECT_EQ(dailyLogin()->getFactor(), 0.0f);
    EXPECT_EQ(dailyLogin()->getRewardSize(), 4);
    // The new chain list replaces the old one: one entry is left, not three.
    EXPECT_EQ(dailyLogin()->getChainRewardSize(), 1);
}

TEST_F(DailyLoginSystemTest, ThePlayersPlaceComesFromDailyInteractions) {
    // The first pair holds the position and the next claim time, the second the chain multiplier
    // and iteration.
    dailyLogin()->setDailyLoginInfo(parse(R"({"dailyInteractions": [[3, 1499000], [2, 1]]})"));
    EXPECT_EQ(dailyLogin()->getDailyLoginPosition(), 3);
    EXPECT_EQ(dailyLogin()->getNextClaimTime(), 1499000);
    EXPECT_EQ(dailyLogin()->getChainMultiplier(), 2);
    EXPECT_EQ(dailyLogin()->getChainIteration(), 1);
    EXPECT_TRUE(dailyLogin()->canClaim());
    // Partial lists change only what they hold; unusable ones change nothing.
    dailyLogin()->setDailyLoginInfo(parse(R"({"dailyInteractions": [[4]]})"));
    EXPECT_EQ(dailyLogin()->getDailyLoginPosition(), 4);
    EXPECT_EQ(dailyLogin()->getNextClaimTime(), 1499000);
    EXPECT_EQ(dailyLogin()->getChainMultiplier(), 2);
    for (const char* unusable :
         {R"({})", R"({"dailyInteractions": null})", R"({"dailyInteractions": []})",
          R"({"dailyInteractions": 5})", R"({"dailyInteractions": [["x", "y"], [9, 9, 9], []]})"}) {
        // Nothing is reset between the texts, so 4 and 2 must survive all of them. In the last
        // text neither the strings nor the nines may be taken over.
        dailyLogin()->setDailyLoginInfo(parse(unusable));
        EXPECT_EQ(dailyLogin()->getDailyLoginPosition(), 4) << unusable;
        EXPECT_EQ(dailyLogin()->getChainMultiplier(), 2) << unusable;
    }
    dailyLogin()->setDailyLoginInfo(parse(R"({"dailyInteractions": [[4, 1600000]]})"));
    // The first claim time, 1499000, had already passed on the test's clock; 1600000 has not.
    EXPECT_FALSE(dailyLogin()->canClaim());
}

TEST_F(DailyLoginSystemTest, LogoutEmptiesTheSystem) {
    ASSERT_TRUE(shop()->initFromServer(shopFixture("base_info.json")));
    dailyLogin()->setDailyLoginInfo(shopFixture("login.json")["data"]);
    // The reset goes through the user system, not the login system, so this also checks that a
    // logout reaches it.
    user()->resetUserSystem();
    EXPECT_EQ(dailyLogin()->getRewardSize(), 0);
    EXPECT_EQ(dailyLogin()->getChainRewardSize(), 0);
    EXPECT_EQ(dailyLogin()->getFactor(), 0.0f);
    EXPECT_EQ(dailyLogin()->getDailyLoginPosition(), 0);
    EXPECT_EQ(dailyLogin()->getNextClaimTime(), 0);
}

}  // namespace
