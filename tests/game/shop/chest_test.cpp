/*
 * Checks a single chest without the list around it: reading it from JSON or plain values, its shop
 * price, its state against the clock, and copying. The read helper takes JSON through init and
 * checks the result, while the price and state cases set fields or call the short init directly.
 * State and skip price both follow from the break time and the current time, and the shop price
 * from the chest's own percentage and the chest-sale live event.
 */
#include "game/shop/chest.h"

#include <gtest/gtest.h>

#include "game/shop/shop_test.h"

namespace {

using Galdora::Chest;
using Galdora::ChestState;
using Galdora::ChestType;
using Galdora::LiveOpsType;

class ChestTest : public shop_test::ShopTest {
  protected:
    static Chest read(const std::string& json, bool expectValid = true) {
        Chest chest;
        // The 5 is the slot index, which has to come back as slotIndex. A failed check does not
        // stop the helper, so callers can also look at the chest of a refused read.
        EXPECT_EQ(chest.init(parse(json), 5), expectValid) << json;
        return chest;
    }
};

TEST_F(ChestTest, ReadsEveryFieldOfAServerChest) {
    const Chest chest = read(R"({"id": 41, "type": 6, "level": 2, "breakTime": 1500090,
        "totalCard": 8, "playerXp": 30, "secToOpen": 3600, "gemRange": [1, 4, 9],
        "goldRange": [50, 90], "rarityFixed": [0, 2, 1]})");
    EXPECT_TRUE(chest.isValid);
    EXPECT_EQ(chest.id, 41);
    EXPECT_EQ(static_cast<int>(chest.type), 6);
    EXPECT_EQ(chest.level, 2);
    EXPECT_EQ(chest.breakTime, kNow + 90);
    EXPECT_EQ(chest.totalCard, 8);
    EXPECT_EQ(chest.playerXp, 30);
    EXPECT_EQ(chest.secToOpen, 3600);
    // Only the first two numbers form the range: [1, 4, 9] gives 1 to 4 and the 9 is ignored.
    EXPECT_EQ(chest.gemRange, std::make_pair(1.0f, 4.0f));
    EXPECT_EQ(chest.goldRange, std::make_pair(50.0f, 90.0f));
    // Two cards of rarity 2 and one of rarity 4.
    EXPECT_EQ(chest.getRarityList(), (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(chest.slotIndex, 5);
    // The state is not in the JSON. It follows from the break time, 90 s ahead of the clock.
    EXPECT_EQ(chest.state, ChestState::Opening);
    EXPECT_FALSE(chest.getIsForShop());
}

TEST_F(ChestTest, AMissingOrMistypedRequiredKeyFailsTheRead) {
    // In turn: no id, a type given as text, no rarityFixed, and an array in place of the object.
    for (const char* broken : {R"({"type": 1, "level": 1, "breakTime": 0, "totalCard": 1,
                                  "playerXp": 1, "secToOpen": 1, "gemRange": [], "goldRange": [],
                                  "rarityFixed": []})",
                               R"({"id": 1, "type": "rare", "level": 1, "breakTime": 0,
                                  "totalCard": 1, "playerXp": 1, "secToOpen": 1, "gemRange": [],
                                  "goldRange": [], "rarityFixed": []})",
                               R"({"id": 1, "type": 1, "level": 1, "breakTime": 0, "totalCard": 1,
                                  "playerXp": 1, "secToOpen": 1, "gemRange": [],
                                  "goldRange": []})",
                               R"([1, 2, 3])"}) {
        const Chest chest = read(broken, false);
        EXPECT_FALSE(chest.isValid) << broken;
    }
}

TEST_F(ChestTest, ListPriceAndSaleComeFromPriceInGemInfo) {
    // The four numbers are the list price, the percentage off, and the start and end of the sale.
    const Chest onSale = read(chestJson(1, 8, 0, R"("priceInGemInfo": [300, 20, 1000, 2000])"));
    EXPECT_EQ(onSale.priceInGem, 300);
    EXPECT_EQ(onSale.offPercent, 20);
    EXPECT_EQ(onSale.offStart, 1000);
    EXPECT_EQ(onSale.offEnd, 2000);
    EXPECT_TRUE(onSale.getIsForShop());
    // The percentage is stored but has no effect while the live event is off.
    EXPECT_EQ(onSale.getPriceInGemForShop(), 300);
    // The chest-sale live event only switches the chest's own percentage on.
    ASSERT_TRUE(liveOps()->setLiveOpsData(LiveOpsType::ChestSale, 50, kNow - 1, kNow + 100));
    // 300 less the chest's own 20 percent is 240; the event's 50 would have given 150. The chest's
    // window from 1000 to 2000 is long past at this clock, so it does not decide the price.
    EXPECT_EQ(onSale.getPriceInGemForShop(), 240);

    const Chest listOnly = read(chestJson(2, 8, 0, R"("priceInGemInfo": [300])"));
    EXPECT_EQ(listOnly.offPercent, 0);
    // The event is still running, but a chest without a percentage keeps its list price.
    EXPECT_EQ(listOnly.getPriceInGemForShop(), 300);
    const Chest plainPrice = read(chestJson(3, 8, 0, R"("priceInGem": "many")"));
    // A price of the wrong type becomes 0 and the read still succeeds, unlike a wrong type in a
    // required key.
    EXPECT_EQ(plainPrice.priceInGem, 0);
}

TEST_F(ChestTest, SalePriceIsCutTowardZero) {
    // The event starts at exactly kNow and already counts. Its value of 1 differs from the
    // percentages below, so using it by mistake would show.
    ASSERT_TRUE(liveOps()->setLiveOpsData(LiveOpsType::ChestSale, 1, kNow, kNow + 10));
    const struct {
        int price;
        int percent;
        int expected;
    } cases[] = {{200, 15, 170}, {99, 33, 66}, {300, 20, 240}, {1, 50, 0}};
    for (const auto& c : cases) {
        Chest chest;
        chest.priceInGem = c.price;
        chest.offPercent = c.percent;
        EXPECT_EQ(chest.getPriceInGemForShop(), c.expected) << c.price << " at " << c.percent;
    }
}

TEST_F(ChestTest, StateAndSkipPriceFollowTheServerClock) {
    Chest locked;
    locked.init(1, ChestType{2}, 1, 0, 0);
    EXPECT_EQ(locked.state, ChestState::Locked);
    EXPECT_EQ(locked.calculateGem(), 0);
    EXPECT_EQ(locked.getRemainingTimeString(), "");

    Chest opening;
    opening.init(2, ChestType{2}, 1, kNow + 1, 0);
    EXPECT_EQ(opening.state, ChestState::Opening);
    EXPECT_FALSE(opening.canOpenChest());
    EXPECT_EQ(opening.getRemainingTimeString(), "00:00:01");
    engine::Clock::advanceSeconds(1);
    // setState reads the clock again. The time now equals the break time, and that already counts
    // as Ready.
    opening.setState();
    EXPECT_EQ(opening.state, ChestState::Ready);
    EXPECT_TRUE(opening.canOpenChest());
    EXPECT_EQ(opening.calculateGem(), 0);

    // One gem per 600 s, rounded up.
    const int64_t now = user()->getNowTime();
    // 3600 / 600 is exactly 6, one second more starts a seventh gem, and a single second still
    // costs 1.
    for (const auto& [remaining, gems] : {std::pair<int64_t, int>{3600, 6}, {3601, 7}, {1, 1}}) {
        Chest chest;
        chest.init(3, ChestType{2}, 1, now + remaining, 0);
        EXPECT_EQ(chest.calculateGem(), gems) << remaining;
    }
}

TEST_F(ChestTest, BreakTimesKeepSixtyFourBits) {
    Chest chest;
    chest.init(4, ChestType{1}, 1, -5, 0);
    EXPECT_EQ(chest.breakTime, -5);
    // -5 lies before the current time, yet a negative break time does not make the chest ready to
    // open.
    EXPECT_FALSE(chest.canOpenChest());
    // Above 2147483647, the largest signed 32-bit value. Cut to 32 bits it would turn negative,
    // and the chest would no longer be Opening.
    chest.init(4, ChestType{1}, 1, int64_t{3000000000}, 0);
    EXPECT_EQ(chest.breakTime, 3000000000);
    EXPECT_EQ(chest.state, ChestState::Opening);
}

TEST_F(ChestTest, CopyLeavesGuaranteedCardsAndSaleBehind) {
    const Chest original = read(chestJson(7, 9, kNow - 1, R"("priceInGemInfo": [120, 10, 1, 2])"));
    Chest copy;
    copy.init(original);
    EXPECT_TRUE(copy.isValid);
    EXPECT_EQ(copy.id, 7);
    EXPECT_EQ(copy.priceInGem, 120);
    EXPECT_EQ(copy.state, ChestState::Ready);
    EXPECT_TRUE(copy.getRarityList().empty());
    // The list price is copied but the percentage is not, so a copy sells at the full 120 even
    // while the sale event runs.
    EXPECT_EQ(copy.offPercent, 0);
    EXPECT_EQ(copy.offEnd, 0);
}

}  // namespace
