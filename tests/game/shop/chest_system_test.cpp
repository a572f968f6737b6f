/*
 * Drives the chest list through login, adding, removing and the timer, then the special offer, and
 * checks the list together with return values and recorded side effects. The list cases start from
 * initFromServer, which sets up the eight entries that later calls change, except for one that
 * starts with no entries at all. slotIds shows order and holes at once, with 0 for an empty entry.
 * The offer chest is kept apart from the list, with its own expiry, and is opened by type. Break
 * times are given relative to kNow, so the state of a chest follows from the fixed clock.
 */
#include "game/shop/chest_system.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "game/shop/shop_test.h"

namespace {

using Galdora::Chest;
using Galdora::ChestState;
using Galdora::ChestSystem;
using Galdora::ChestType;

class ChestSystemTest : public shop_test::ShopTest {
  protected:
    // A login with locked chests of these ids.
    void loginWithLocked(const std::vector<int>& ids) {
        std::vector<std::string> objects;
        for (int id : ids) {
            // The third argument is the break time. 0 means that opening was never started, so the
            // chest is Locked; a future time would make it Opening and a past one Ready.
            objects.push_back(chestJson(id, 2, 0));
        }
        chests()->initFromServer(loginWithChests(objects));
    }
};

TEST_F(ChestSystemTest, LoginFillsTheSlotsInReplyOrderAndPadsToEight) {
    loginWithLocked({31, 32, 33});
    EXPECT_EQ(slotIds(), (std::vector<int>{31, 32, 33, 0, 0, 0, 0, 0}));
    EXPECT_EQ(chests()->getCurrentChestsCount(), 3);
    // Slot indices count from zero, so the third chest of the reply has index 2.
    EXPECT_EQ(chests()->getChestById(33)->slotIndex, 2);
    EXPECT_EQ(fullWarnings, 0);
}

TEST_F(ChestSystemTest, NineChestsFromTheServerKeepEightAndWarn) {
    loginWithLocked({1, 2, 3, 4, 5, 6, 7, 8, 9});
    EXPECT_EQ(slotIds(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    // Chest 9 is dropped, and the login still succeeds with the first eight.
    EXPECT_EQ(fullWarnings, 1);
    // A fight reward finds no room either.
    EXPECT_FALSE(chests()->addNewChest(parse(chestJson(10, 1, 0))));
    EXPECT_FALSE(chests()->addNewChest(10, ChestType{1}, 1, 0));
    // The login accounts for one warning, so just one of the two refused adds raised another. Both
    // return false, and callers should rely on that rather than on a warning.
    EXPECT_EQ(fullWarnings, 2);
    EXPECT_EQ(chests()->getCurrentChestsCount(), 8);
}

TEST_F(ChestSystemTest, UnreadableChestsAreSkippedAndAMissingListFailsTheLogin) {
    // The second element lacks required keys and the third is not an object. Neither leaves a
    // hole: chest 3 moves up to entry 1.
    chests()->initFromServer(
        loginWithChests({chestJson(1, 2, 0), R"({"id": 2})", "7", chestJson(3, 2, 0)}));
    EXPECT_EQ(slotIds(), (std::vector<int>{1, 3, 0, 0, 0, 0, 0, 0}));
    // Skipping applies to single elements only. A missing list, or an object where the array
    // belongs, throws std::invalid_argument.
    EXPECT_THROW(chests()->initFromServer(parse(R"({"chest": []})")), std::invalid_argument);
    EXPECT_THROW(chests()->initFromServer(parse(R"({"chests": {}})")), std::invalid_argument);
    // The failed login left the slots whole.
    EXPECT_EQ(slotIds(), (std::vector<int>{1, 3, 0, 0, 0, 0, 0, 0}));
}

TEST_F(ChestSystemTest, ServerChestsAppendAfterTheLastEntryOtherFormsFillTheFirstHole) {
    loginWithLocked({1, 2, 3});
    ASSERT_TRUE(chests()->addNewChest(parse(chestJson(4, 5, 0))));
    // The server form ignores the holes at 3 to 7 and grows the list to nine entries, so code that
    // walks the list must use its size and not assume eight.
    EXPECT_EQ(slotIds(), (std::vector<int>{1, 2, 3, 0, 0, 0, 0, 0, 4}));
    EXPECT_EQ(chests()->getChestById(4)->slotIndex, 8);

    ASSERT_TRUE(chests()->addNewChest(5, ChestType{3}, 1, 0));
    Chest copy;
    copy.init(*chests()->getChestById(4));
    // The copy carries id 4 as well, and lookups go by id, so it needs an id of its own before it
    // is added.
    copy.id = 6;
    ASSERT_TRUE(chests()->addNewChest(copy));
    EXPECT_EQ(slotIds(), (std::vector<int>{1, 2, 3, 5, 6, 0, 0, 0, 4}));
    EXPECT_EQ(chests()->getChestById(5)->slotIndex, 3);
    // The stored chest takes the index of the hole it filled, 4, and not the 8 of the chest it was
    // copied from.
    EXPECT_EQ(chests()->getChestById(6)->slotIndex, 4);
}

TEST_F(ChestSystemTest, WithoutAnEmptyEntryAChestIsAppended) {
    // Before the first login the list has no entries at all.
    EXPECT_EQ(chests()->getFirstEmptyPlace(), -1);
    ASSERT_TRUE(chests()->addNewChest(1, ChestType{1}, 1, 0));
    EXPECT_EQ(slotIds(), (std::vector<int>{1}));
    chests()->manualInit();
    // manualInit keeps the chest already there and puts eight empty entries behind it: 1 + 8 = 9,
    // with the first hole at index 1.
    EXPECT_EQ(chests()->getFirstEmptyPlace(), 1);
    EXPECT_EQ(chests()->getChests().size(), 9u);
}

TEST_F(ChestSystemTest, RemovingAChestMovesTheOnesBehindItForward) {
    loginWithLocked({1, 2, 3});
    ASSERT_TRUE(chests()->removeChestById(1));
    // The list keeps its length: the chests behind the gap move up one entry and an empty one
    // closes the end. Their slotIndex values must follow, or they would point at the wrong
    // entries.
    EXPECT_EQ(slotIds(), (std::vector<int>{2, 3, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(chests()->getChestById(2)->slotIndex, 0);
    EXPECT_EQ(chests()->getChestById(3)->slotIndex, 1);
    // The removal raised this count, as a login with three chests leaves it at 0.
    EXPECT_EQ(fullWarnings, 1);
    EXPECT_FALSE(chests()->removeChestById(1));

    // Emptying an entry moves nothing; a later removal moves only the chests behind it.
    chests()->removeChestByListIndex(0);
    // An index past the end is accepted and changes nothing.
    chests()->removeChestByListIndex(40);
    EXPECT_EQ(slotIds(), (std::vector<int>{0, 3, 0, 0, 0, 0, 0, 0}));
    // This append goes to index 8, giving a list of nine with holes on both sides of chest 3.
    ASSERT_TRUE(chests()->addNewChest(parse(chestJson(9, 2, 0))));
    ASSERT_TRUE(chests()->removeChestById(3));
    // Chest 3 leaves index 1, so the entries from 2 on shift forward and chest 9 goes from 8 to 7.
    // The hole at index 0 lies before the removed entry and stays.
    EXPECT_EQ(slotIds(), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 9, 0}));
    EXPECT_EQ(chests()->getChestListIndexById(9), 7);
    EXPECT_EQ(chests()->getChestById(9)->slotIndex, 7);
}

TEST_F(ChestSystemTest, TheOpeningChestIsFoundAndPriced) {
    // One chest for each state: Locked, Opening with 1200 s left, and Ready since 5 s ago. Only
    // the second counts as in progress.
    chests()->initFromServer(loginWithChests(
        {chestJson(1, 2, 0), chestJson(2, 2, kNow + 1200), chestJson(3, 2, kNow - 5)}));
    EXPECT_TRUE(chests()->isAnyChestInProgress());
    EXPECT_EQ(chests()->getInProgressChestId(), 2);
    EXPECT_EQ(chests()->getInProgressChest(), chests()->getChestById(2));
    // The argument is a list index, not an id: index 1 holds chest 2, and 1200 s at 600 s a gem
    // cost 2. A locked entry, a negative index and one past the end give -1.
    EXPECT_EQ(chests()->getChestInProgressGemAmount(1), 2);
    EXPECT_EQ(chests()->getChestInProgressGemAmount(0), -1);
    EXPECT_EQ(chests()->getChestInProgressGemAmount(-1), -1);
    EXPECT_EQ(chests()->getChestInProgressGemAmount(99), -1);
    EXPECT_EQ(chests()->calculateGemCost(1), 2);
    // Here an empty entry or a bad index costs 0 instead of -1, so the two methods are not
    // interchangeable for callers that test the result.
    EXPECT_EQ(chests()->calculateGemCost(5), 0);
    EXPECT_EQ(chests()->calculateGemCost(-3), 0);
}

TEST_F(ChestSystemTest, EachChestThatTurnsReadyIsAnnouncedOnce) {
    chests()->initFromServer(loginWithChests({chestJson(1, 5, kNow + 2), chestJson(2, 2, kNow - 1),
                                              chestJson(3, 40, kNow + 3), chestJson(4, 1, 0)}));
    // The watcher has to exist before the seconds run, or it would miss the first ticks.
    engine::EventWatcher ticks({ChestSystem::kChestTimerEvent});
    runSeconds(10);
    // The chest already ready at login is not announced; an unknown type reads as very common.
    EXPECT_EQ(messages, (std::vector<std::string>{"Super rare chest is ready to open",
                                                  "Very common chest is ready to open"}));
    // One tick a second, still sent after the last running chest became ready at second 3. The
    // messages do not repeat during those later ticks.
    EXPECT_EQ(ticks.count(ChestSystem::kChestTimerEvent), 10u);
    EXPECT_EQ(chests()->getChestById(3)->state, ChestState::Ready);
    // A break time of 0 lies before the clock too, but it marks a chest not started, so the timer
    // must not turn it Ready.
    EXPECT_EQ(chests()->getChestById(4)->state, ChestState::Locked);
}

TEST_F(ChestSystemTest, TypeKeysAndTheFallbackLook) {
    // Several type numbers share a key: 1 with 11, and 4 with 14 and 21. The last three rows are
    // numbers without a key of their own.
    const std::pair<int, const char*> keys[] = {{1, "CHEST_VERY_COMMON"},
                                                {11, "CHEST_VERY_COMMON"},
                                                {4, "CHEST_RARE"},
                                                {14, "CHEST_RARE"},
                                                {21, "CHEST_RARE"},
                                                {17, "CHEST_SUPER_MAGICAL"},
                                                {20, "CHEST_SHOP3"},
                                                {0, ""},
                                                {22, ""},
                                                {-4, ""}};
    for (const auto& [type, key] : keys) {
        EXPECT_EQ(ChestSystem::getChestTypeString(ChestType{type}), key) << type;
        // The look string equals the key where there is one and otherwise falls back to
        // CHEST_VERY_COMMON, so an unknown type still has a look.
        EXPECT_EQ(ChestSystem::getChestLookString(ChestType{type}),
                  *key ? key : "CHEST_VERY_COMMON")
            << type;
    }
}

TEST_F(ChestSystemTest, TheOfferChestLastsUntilItsExpiry) {
    chests()->initSpecialOfferChest(parse(R"({"offer": {"chest": )" +
                                          chestJson(90, 8, 0, R"("priceInGem": 300)") +
                                          R"(, "expiry": 1500002, "id": 30010}})"));
    EXPECT_TRUE(chests()->getOfferAvailable());
    EXPECT_TRUE(chests()->getOfferPopupPending());
    EXPECT_EQ(chests()->getOfferId(), 30010);
    // The offer chest has index 0, the same as the first chest of the list, so slotIndex alone
    // does not tell them apart.
    EXPECT_EQ(chests()->getOfferChest()->slotIndex, 0);
    engine::Clock::advanceSeconds(1);
    EXPECT_TRUE(chests()->getOfferAvailable());
    engine::Clock::advanceSeconds(1);
    // The offer ends in the second of its expiry: at 1500001 it is still available, at 1500002 no
    // longer.
    EXPECT_FALSE(chests()->getOfferAvailable());

    // The clock goes back before the expiry so that the next false comes from resetOffer and not
    // from the time.
    engine::Clock::setFixedSeconds(kNow);
    chests()->resetOffer();
    EXPECT_FALSE(chests()->getOfferAvailable());
    EXPECT_EQ(chests()->getOfferChest(), nullptr);
}

TEST_F(ChestSystemTest, OfferReadingEdges) {
    // No offer: nothing to show.
    chests()->initSpecialOfferChest(parse(R"({"offer": null})"));
    EXPECT_FALSE(chests()->getOfferPopupPending());
    EXPECT_FALSE(chests()->getOfferAvailable());
    // An offer without a chest fails the login.
    EXPECT_THROW(chests()->initSpecialOfferChest(parse(R"({"offer": {"expiry": 1600000}})")),
                 std::invalid_argument);
    // An unreadable chest or expiry: the popup is still marked, but nothing is on offer.
    chests()->initSpecialOfferChest(parse(R"({"offer": {"chest": {"id": 5}, "expiry": "soon"}})"));
    EXPECT_TRUE(chests()->getOfferPopupPending());
    // The text "soon" and the missing id are both read as 0, where a missing chest key throws.
    EXPECT_EQ(chests()->getOfferExpiry(), 0);
    EXPECT_EQ(chests()->getOfferId(), 0);
    EXPECT_FALSE(chests()->getOfferAvailable());
}

TEST_F(ChestSystemTest, ABoughtOfferOpensOnlyTheChestOfItsType) {
    chests()->initSpecialOfferChest(parse(R"({"offer": {"chest": )" + chestJson(90, 8, 0) +
                                          R"(, "expiry": 1600000, "id": 30010}})"));
    const rapidjson::Document data = parse(R"({"cards": [[301, 2]]})");
    // The offer holds type 8, so type 9 opens nothing.
    chests()->openOfferChestImmediately(data, ChestType{9});
    EXPECT_TRUE(openerCalls.empty());
    chests()->openOfferChestImmediately(data, ChestType{8});
    ASSERT_EQ(openerCalls.size(), 1u);
    EXPECT_EQ(openerCalls[0].name, "chestOpeningScene");
    // The caller passes only the type; the id 90 comes from the stored offer chest.
    EXPECT_EQ(openerCalls[0].arguments, (std::vector<std::string>{"value", "8", "90"}));
    chests()->resetOffer();
    // The type is the same as before, but after the reset no offer chest is left to match it, so
    // the count stays at 1.
    chests()->openOfferChestImmediately(data, ChestType{8});
    EXPECT_EQ(openerCalls.size(), 1u);
}

TEST_F(ChestSystemTest, LogoutEmptiesTheSlotsAndTheOffer) {
    const rapidjson::Document login = shopFixture("login.json");
    ASSERT_TRUE(user()->init(login["data"]));
    // Makes sure the fixture brings an offer, as the check after the logout would otherwise prove
    // nothing.
    ASSERT_TRUE(chests()->getOfferAvailable());
    user()->resetUserSystem();
    EXPECT_EQ(chests()->getCurrentChestsCount(), 0);
    // A logout leaves eight empty entries, unlike the list before the first login, which has none.
    EXPECT_EQ(chests()->getChests().size(), 8u);
    EXPECT_FALSE(chests()->getOfferAvailable());
}

}  // namespace
