#include "game/shop/piggy_bank_manager.h"

#include <gtest/gtest.h>

#include "engine/host/host_classes.h"
#include "engine/runtime/random.h"
#include "game/shop/shop_test.h"

namespace {

using engine::HostValue;
using Galdora::PiggyBankManager;

class PiggyBankManagerTest : public shop_test::ShopTest {
  protected:
    void SetUp() override {
        ShopTest::SetUp();
        auto source = std::make_unique<engine::ScriptedRandomSource>();
        random = source.get();
        engine::Random::setSource(std::move(source));
    }
    // Level 1 holds 50 gems and breaks for 10 hours, level 2 holds 100 for a day.
    void load(const std::string& bank) {
        ASSERT_TRUE(piggyBank()->initConfig(shopFixture("base_info.json")["data"]));
        ASSERT_TRUE(piggyBank()->initFromServer(parse(R"({"piggyBank": )" + bank + "}")));
        ASSERT_TRUE(piggyBank()->getPiggyBankValid());
    }
    static bool brokenFlag() {
        return engine::KeyValueStore::getInstance()->getBoolForKey(PiggyBankManager::kBrokenKey);
    }
    // The reminders scheduled: text, id and delay.
    std::vector<std::vector<HostValue>> scheduled() const {
        std::vector<std::vector<HostValue>> calls;
        for (const auto& call : host->getCalls("SetNotification")) {
            calls.push_back(call.arguments);
        }
        return calls;
    }
    size_t cancels() const { return host->getCalls("CancelNotification").size(); }

    engine::ScriptedRandomSource* random = nullptr;
};

TEST_F(PiggyBankManagerTest, ReadsTheBankAndItsLevels) {
    load("[2, 30, 0]");
    EXPECT_EQ(piggyBank()->getLevel(), 2);
    EXPECT_EQ(piggyBank()->getGems(), 30);
    EXPECT_FALSE(piggyBank()->isBreaking());
    EXPECT_EQ(piggyBank()->getCurrentLevelCap(), 100);
    EXPECT_EQ(piggyBank()->getCurrentLevelBreakTime(), 86400);
}

TEST_F(PiggyBankManagerTest, MalformedDataBlocksFillingUntilItReads) {
    ASSERT_TRUE(piggyBank()->initConfig(shopFixture("base_info.json")["data"]));
    EXPECT_FALSE(piggyBank()->initFromServer(parse(R"({"piggyBank": [1, "lots", 0]})")));
    EXPECT_FALSE(piggyBank()->getPiggyBankValid());
    piggyBank()->addGemToPiggyBank(10);
    EXPECT_EQ(piggyBank()->getGems(), 0);

    EXPECT_FALSE(piggyBank()->initConfig(parse(R"({"piggyBankInfo": {"1": [50]}})")));
    EXPECT_EQ(piggyBank()->getCurrentLevelCap(), 0);
    EXPECT_FALSE(piggyBank()->initConfig(parse(R"({"piggyBankInfo": [1, 2]})")));
    // Without "piggyBank" the bank is empty but readable.
    ASSERT_TRUE(piggyBank()->initConfig(shopFixture("base_info.json")["data"]));
    EXPECT_TRUE(piggyBank()->initFromServer(parse("{}")));
    EXPECT_TRUE(piggyBank()->getPiggyBankValid());
}

TEST_F(PiggyBankManagerTest, ExtremeGemsSaturateInsteadOfOverflowing) {
    // A bank the server filled to the int bound: more gems fill it to its cap, never past it.
    load("[2, 2147483647, 0]");
    random->push(1);
    piggyBank()->addGemToPiggyBank(2147483647);
    EXPECT_EQ(piggyBank()->getGems(), 100);
    EXPECT_TRUE(piggyBank()->isBreaking());

    load("[1, -2147483648, 0]");
    piggyBank()->addGemToPiggyBank(-5);
    EXPECT_EQ(piggyBank()->getGems(), -2147483647 - 1);
    EXPECT_FALSE(piggyBank()->isBreaking());
}

TEST_F(PiggyBankManagerTest, BreakAndBuyCycle) {
    load("[2, 90, 0]");
    random->push(4242);
    piggyBank()->addGemToPiggyBank(25);
    // Cut to the cap; the break starts and the reminder comes 12 hours before its end.
    EXPECT_EQ(piggyBank()->getGems(), 100);
    EXPECT_EQ(piggyBank()->getBreakEnd(), kNow + 86400);
    EXPECT_TRUE(brokenFlag());
    EXPECT_EQ(cancels(), 1u);
    EXPECT_EQ(scheduled(), (std::vector<std::vector<HostValue>>{
                               {std::string("Galdora"), std::string("Your piggy bank breaks soon"),
                                int32_t(4242), int64_t(43200)}}));
    // Breaking: more gems are ignored, the offer is due once.
    piggyBank()->addGemToPiggyBank(5);
    EXPECT_EQ(piggyBank()->getGems(), 100);
    EXPECT_TRUE(piggyBank()->getShowPiggyBankPopup());
    EXPECT_FALSE(piggyBank()->getShowPiggyBankPopup());
    EXPECT_FALSE(piggyBank()->getShowPiggyBankBrokenPopup());
    piggyBank()->countFight();
    EXPECT_TRUE(piggyBank()->getFoughtWhileBreaking());

    // Bought while breaking, at the highest configured level: empty, the level stays.
    piggyBank()->piggyBankPurchased();
    EXPECT_EQ(piggyBank()->getLevel(), 2);
    EXPECT_EQ(piggyBank()->getGems(), 0);
    EXPECT_FALSE(piggyBank()->isBreaking());
    EXPECT_FALSE(brokenFlag());
    EXPECT_FALSE(piggyBank()->getShowPiggyBankPopup());
}

TEST_F(PiggyBankManagerTest, BuyingRaisesTheLevelOnlyWhileBreaking) {
    load("[1, 20, 0]");
    piggyBank()->piggyBankPurchased();
    EXPECT_EQ(piggyBank()->getLevel(), 1);
    EXPECT_EQ(piggyBank()->getGems(), 0);
    piggyBank()->addGemToPiggyBank(50);
    ASSERT_TRUE(piggyBank()->isBreaking());
    piggyBank()->piggyBankPurchased();
    EXPECT_EQ(piggyBank()->getLevel(), 2);
    EXPECT_EQ(piggyBank()->getCurrentLevelCap(), 100);
}

// Paid for during the break, consumed after it ended: still the level up the player paid for.
TEST_F(PiggyBankManagerTest, ABankPaidForDuringItsBreakLevelsUpWhenItsReportComesLater) {
    load("[1, 49, 0]");
    piggyBank()->addGemToPiggyBank(1);
    ASSERT_TRUE(piggyBank()->isBreaking());
    piggyBank()->piggyBankPurchaseStarted();
    piggyBank()->breakPiggyBank();
    ASSERT_FALSE(piggyBank()->isBreaking());
    piggyBank()->piggyBankPurchased();
    EXPECT_EQ(piggyBank()->getLevel(), 2);

    // A start outside a break raises nothing, even after a start during a break that the
    // player left unpaid.
    load("[1, 49, 0]");
    piggyBank()->addGemToPiggyBank(1);
    piggyBank()->piggyBankPurchaseStarted();
    piggyBank()->breakPiggyBank();
    piggyBank()->piggyBankPurchaseStarted();
    piggyBank()->piggyBankPurchased();
    EXPECT_EQ(piggyBank()->getLevel(), 1);
}

TEST_F(PiggyBankManagerTest, AShortBreakOnlyCancelsTheOldReminder) {
    load("[1, 45, 0]");
    piggyBank()->addGemToPiggyBank(5);
    ASSERT_EQ(piggyBank()->getBreakEnd(), kNow + 36000);
    EXPECT_EQ(cancels(), 1u);
    EXPECT_TRUE(scheduled().empty());
}

TEST_F(PiggyBankManagerTest, AnUnboughtBreakLosesTheGemsAndIsOfferedUntilAnswered) {
    load("[1, 49, 0]");
    piggyBank()->addGemToPiggyBank(1);
    ASSERT_TRUE(piggyBank()->getShowPiggyBankPopup());
    engine::Clock::setFixedSeconds(kNow + 35999);
    engine::Director::getInstance()->mainLoop(1.0f);
    EXPECT_TRUE(piggyBank()->isBreaking());
    engine::Clock::setFixedSeconds(kNow + 36000);
    engine::Director::getInstance()->mainLoop(1.0f);
    EXPECT_FALSE(piggyBank()->isBreaking());
    EXPECT_EQ(piggyBank()->getGems(), 0);
    EXPECT_EQ(piggyBank()->getLevel(), 1);
    // Broken and not bought: shown until the offer popup or a purchase answers it.
    EXPECT_TRUE(piggyBank()->getShowPiggyBankBrokenPopup());
    EXPECT_TRUE(piggyBank()->getShowPiggyBankPopup());
    EXPECT_TRUE(piggyBank()->getShowPiggyBankPopup());
    engine::KeyValueStore::getInstance()->setBoolForKey(PiggyBankManager::kBrokenKey, false);
    EXPECT_FALSE(piggyBank()->getShowPiggyBankPopup());
}

TEST_F(PiggyBankManagerTest, LogoutKeepsOnlyThePendingLevelUpGems) {
    load("[1, 10, 0]");
    piggyBank()->setPendingLevelUpGems(7);
    user()->resetUserSystem();
    EXPECT_FALSE(piggyBank()->getPiggyBankValid());
    EXPECT_EQ(piggyBank()->getGems(), 0);
    EXPECT_EQ(piggyBank()->getCurrentLevelCap(), 0);
    EXPECT_EQ(piggyBank()->getPendingLevelUpGems(), 7);
}

}  // namespace
