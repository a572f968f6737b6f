// The economy as the game fills it: the login reply through the session, the base-info reply
// through the catalogue's dispatch, then the server clock running.

#include <gtest/gtest.h>

#include <sstream>

#include "game/shop/shop_test.h"

namespace {

using Galdora::ChestType;
using Galdora::LiveOpsType;

// Each test starts from the same two recorded replies and checks several systems together, so a
// change in one system that disturbs another shows up here.
class EconomyRoadTest : public shop_test::ShopTest {
  protected:
    // The catalogue reply goes in first, then the "data" member of the login reply. ASSERT_TRUE
    // returns from the function it stands in, so the helper has to be void, and a failure here
    // ends the helper while the calling test goes on with its next line.
    void loginAndBaseInfo() {
        ASSERT_TRUE(shop()->initFromServer(shopFixture("base_info.json")));
        const rapidjson::Document login = shopFixture("login.json");
        ASSERT_TRUE(user()->init(login["data"]));
    }
    // Everything the economy holds, as text.
    static std::string state() {
        // One text for all systems lets two states be compared with a single string comparison,
        // and a mismatch prints both in full.
        std::ostringstream out;
        out << "slots";
        for (const Galdora::Chest* chest : chests()->getChests()) {
            out << ' ';
            // An empty slot is a null pointer in the list. It prints as a dash, so the chests
            // after it keep their place in the text.
            if (chest) {
                // The order is id/type/state/slot, with the enums as numbers: 12/5/1/1 is chest 12
                // of type 5, in state 1, in slot 1.
                out << chest->id << '/' << static_cast<int>(chest->type) << '/'
                    << static_cast<int>(chest->state) << '/' << chest->slotIndex;
            } else {
                out << '-';
            }
        }
        out << "\noffer " << chests()->getOfferAvailable() << ' ' << chests()->getOfferId() << ' '
            << chests()->getOfferExpiry() << ' ' << chests()->getOfferPopupPending();
        // Types without a record print nothing. A record kept under a number outside 1 to 9, such
        // as -1 for a missing type, does not appear in this text.
        for (int type = 1; type <= 9; ++type) {
            if (const auto* record = liveOps()->getLiveOpsData(LiveOpsType{type})) {
                out << "\nlive " << type << ' ' << record->value << ' ' << record->start << ' '
                    << record->end << ' ' << record->enabled;
            }
        }
        out << "\npiggy " << piggyBank()->getPiggyBankValid() << ' ' << piggyBank()->getLevel()
            << ' ' << piggyBank()->getGems() << ' ' << piggyBank()->getCurrentLevelCap();
        out << "\ndaily " << dailyLogin()->getRewardSize() << ' '
            << dailyLogin()->getChainRewardSize() << ' ' << dailyLogin()->getFactor() << ' '
            << dailyLogin()->getDailyLoginPosition() << ' ' << dailyLogin()->getNextClaimTime()
            << ' ' << dailyLogin()->getChainMultiplier() << ' '
            << dailyLogin()->getChainIteration();
        for (const auto& quest : quests()->getAllBaseQuests()) {
            out << "\nquest " << quest.type << ' ' << quest.thresholds.size();
        }
        return out.str();
    }
};

TEST_F(EconomyRoadTest, LoginAndBaseInfoFillEverySystem) {
    loginAndBaseInfo();
    // Nine chests from the server: eight kept, the counter warned.
    EXPECT_EQ(slotIds(), (std::vector<int>{11, 12, 13, 14, 15, 16, 17, 18}));
    EXPECT_EQ(fullWarnings, 1);
    EXPECT_TRUE(chests()->getOfferAvailable());
    // The sale is already applied at login: 240 is a fifth less than the list price of 300 that
    // returns once the sale ends.
    EXPECT_EQ(chests()->getOfferChest()->getPriceInGemForShop(), 240);
    EXPECT_EQ(liveOps()->getLiveOpsCount(), 2);
    EXPECT_TRUE(piggyBank()->getPiggyBankValid());
    EXPECT_EQ(piggyBank()->getGems(), 40);
    EXPECT_EQ(dailyLogin()->getDailyLoginPosition(), 4);
    EXPECT_TRUE(dailyLogin()->canClaim());
    EXPECT_EQ(quests()->getAllBaseQuests().size(), 2u);
}

TEST_F(EconomyRoadTest, TheServerClockDrivesChestsLiveEventsAndTheOffer) {
    loginAndBaseInfo();
    shop_test::LiveOpsLog log;
    std::vector<std::vector<std::string>> ticks;
    // The log is emptied after each second, so every row holds the posts of one tick, and both
    // their order and their second are checked.
    for (int second = 1; second <= 6; ++second) {
        runSeconds(1);
        ticks.push_back(log.take());
    }
    // Row one is login + 1: gym (2) runs and the chest sale (6) ends. In row two the chest time
    // (3) starts as the gym ends. Running events come before ended ones whatever their numbers,
    // and the general tick (100) closes the row.
    EXPECT_EQ(ticks, (std::vector<std::vector<std::string>>{{"2:run", "6:end", "100:run"},
                                                            {"3:run", "2:end", "100:run"},
                                                            {"3:run", "100:run"},
                                                            {"3:run", "100:run"},
                                                            {"3:run", "100:run"},
                                                            {"3:run", "100:run"}}));
    // Chest 12 (super rare) was ready at +3 and chest 14 (unknown type) at +5, each told once;
    // chest 13 was ready at login.
    EXPECT_EQ(messages, (std::vector<std::string>{"Super rare chest is ready to open",
                                                  "Very common chest is ready to open"}));
    // The sale ended, so the offer chest is back at its list price.
    EXPECT_EQ(chests()->getOfferChest()->getPriceInGemForShop(), 300);
    // With the six seconds above, the clock now stands 66 seconds after login, past the offer's
    // expiry.
    runSeconds(60);
    EXPECT_FALSE(chests()->getOfferAvailable());
}

TEST_F(EconomyRoadTest, FightGemsFillThePiggyBankToItsBreak) {
    loginAndBaseInfo();
    // 40 gems from login and 15 more would make 55, but the bank stops at 50 and the other 5 are
    // not kept.
    piggyBank()->addGemToPiggyBank(15);
    EXPECT_EQ(piggyBank()->getGems(), 50);
    EXPECT_TRUE(piggyBank()->isBreaking());
    EXPECT_TRUE(piggyBank()->getShowPiggyBankPopup());
}

TEST_F(EconomyRoadTest, ARestartFromTheSameRepliesGivesTheSameState) {
    loginAndBaseInfo();
    // The text is a copy, so it outlives the systems that are destroyed below.
    const std::string first = state();
    // Logout and a new process: every system starts again from the replies.
    user()->resetUserSystem();
    destroyEconomy();
    restart();
    Galdora::UserSystem::destroyInstance();
    loginAndBaseInfo();
    EXPECT_EQ(state(), first);
    // Two equally empty states would also compare equal. The literal slots prove that the text
    // holds real chests.
    EXPECT_NE(first.find("slots 11/1/0/0 12/5/1/1 13/21/2/2 14/30/1/3"), std::string::npos)
        << first;
}

TEST_F(EconomyRoadTest, ABoughtOfferPackageOpensItsChest) {
    loginAndBaseInfo();
    chests()->openOfferChestImmediately(parse("{}"), ChestType{8});
    // Stops the test before the index below if no opener was called.
    ASSERT_EQ(openerCalls.size(), 1u);
    EXPECT_EQ(openerCalls[0].arguments, (std::vector<std::string>{"value", "8", "90"}));
}

}  // namespace
