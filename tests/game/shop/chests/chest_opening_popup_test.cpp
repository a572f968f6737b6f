#include "game/shop/chests/chest_opening_popup.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/runtime/random.h"

#include "game/roosters/inventory_system.h"
#include "game/shop/chests/chest_screens_test.h"
#include "game/shop/shop_item_card.h"

namespace {

using Galdora::ChestOpeningPopup;
using Galdora::ChestType;
using Galdora::ShopItemCard;

// The catalogue with a gold package (404) besides the gem package (401): the currency cards.
class ChestOpeningPopupTest : public chest_test::ChestScreensTest {
  protected:
    void SetUp() override {
        ChestScreensTest::SetUp();
        rapidjson::Document catalogue = roosterFixture("base_info.json");
        rapidjson::Value gold(rapidjson::kObjectType);
        rapidjson::Document package =
            parse(R"({"id": 404, "t": [7, 50], "n": "Gold Pack", "p": [0, 0, 0, 0, 0, 0],)"
                  R"( "o": [0, 0, 0, 0, 0, 0], "od": [0, 0], "cur": [0, 0, 0, 0, 0, 0]})");
        gold.CopyFrom(package, catalogue.GetAllocator());
        catalogue["data"]["packages"].PushBack(gold, catalogue.GetAllocator());
        ASSERT_TRUE(shop()->initFromServer(catalogue));
        base = Galdora::LayerExtension::create();
        scene->addChild(base.get());
    }
    void TearDown() override {
        base = nullptr;
        ChestOpeningPopup::setOpeningState(ChestOpeningPopup::ChestAnimation);
        ChestScreensTest::TearDown();
    }
    // The popup of the reply's data, pushed on the base screen; null when it was not built.
    ChestOpeningPopup* open(const std::string& data, int chestId = -1) {
        const rapidjson::Document json = parse(data);
        ChestOpeningPopup* popup = ChestOpeningPopup::create(json, ChestType{2}, chestId);
        if (popup) {
            base->pushPopup(popup);
            frames.runFrames(1);
        }
        return popup;
    }
    static int cards(int itemId) {
        const Galdora::InventoryItemData* record = inventory()->getInvetoryItemData(itemId);
        return record ? record->getCards() : -1;
    }
    void touch() {
        input.tap(engine::Vec2(240, 160));
        frames.runFrames(1);
    }
    // Frames until the chest's own animation ("1", one second) has played.
    void playChest() { frames.runFrames(65); }
    static int state() { return ChestOpeningPopup::getOpeningState(); }

    engine::RefPtr<Galdora::LayerExtension> base;
};

TEST_F(ChestOpeningPopupTest, TheReplysCardsGoIntoTheInventoryAndTheCurrencyBecomesCards) {
    ASSERT_EQ(cards(201), 3);
    ASSERT_EQ(cards(202), -1);
    ChestOpeningPopup* popup =
        open(R"({"cards": [[201, 2], [999, 5], [202, 4], "bad", [201]], "currency": [0, 120]})");
    ASSERT_NE(popup, nullptr);
    // Added when the popup is built, before any card shows; the unknown item adds nothing.
    EXPECT_EQ(cards(201), 5);
    EXPECT_EQ(cards(202), 4);
    EXPECT_EQ(inventory()->getInvetoryItemData(999), nullptr);
    const auto& records = popup->getCards();
    ASSERT_EQ(records.size(), 3u);
    std::vector<std::string> described;
    for (const auto& record : records) {
        described.push_back(std::to_string(record.itemId) + ":" +
                            std::to_string(record.countBefore) + "+" +
                            std::to_string(record.countAdded));
    }
    EXPECT_EQ(described, (std::vector<std::string>{"201:3+2", "202:0+4", "404:0+120"}));

    // The counter counts the cards still in the chest.
    std::vector<std::string> counter{text(popup->getCounter()->getMainLabel())};
    playChest();
    for (int i = 0; i < 3; ++i) {
        counter.push_back(text(popup->getCounter()->getMainLabel()));
        touch();  // finishes the card in flight
        touch();  // the next card
    }
    EXPECT_EQ(counter, (std::vector<std::string>{"x3", "x2", "x1", "x0"}));
    // The last card is the gold card of 120.
    ShopItemCard* gold = records.back().card.get();
    ASSERT_NE(gold, nullptr);
    ASSERT_NE(gold->getNamePair(), nullptr);
    EXPECT_EQ(text(gold->getNamePair()->getMainLabel()), "120");
}

TEST_F(ChestOpeningPopupTest, GemsBecomeAGemCard) {
    ChestOpeningPopup* popup = open(R"({"currency": [7, 0]})");
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->getCards().size(), 1u);
    EXPECT_EQ(popup->getCards()[0].itemId, 401);
    playChest();
    ShopItemCard* card = popup->getCards()[0].card.get();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getPricePair()->getIconName(), "CA_Gem.png");
    EXPECT_EQ(text(card->getPricePair()->getMainLabel()), "7");
    EXPECT_EQ(text(card->getNamePair()->getMainLabel()), "Gems");
}

TEST_F(ChestOpeningPopupTest, TheTouchMachineSkipsFinishesAndClosesOnlyAtTheEnd) {
    ChestOpeningPopup* popup = open(R"({"cards": [[201, 2], [202, 4]]})");
    ASSERT_NE(popup, nullptr);
    engine::RefPtr<ChestOpeningPopup> held(popup);
    // While the chest opens a touch does nothing and the back key cannot close the show.
    EXPECT_EQ(state(), ChestOpeningPopup::ChestAnimation);
    touch();
    input.backKey();
    frames.runFrames(1);
    EXPECT_EQ(popup->getCurrentIndex(), -1);
    EXPECT_EQ(popup->getParent(), base.get());

    // The chest opened: the first card flies out by itself.
    playChest();
    EXPECT_EQ(popup->getCurrentIndex(), 0);
    EXPECT_EQ(state(), ChestOpeningPopup::CardFlying);
    // A touch while it flies finishes it at once with its full count.
    touch();
    EXPECT_EQ(state(), ChestOpeningPopup::WaitingForTouch);
    EXPECT_EQ(popup->getCards()[0].progress, 5);
    EXPECT_EQ(popup->getCurrentIndex(), 0);

    // The next touch brings the next card; left alone it lands, flips and fills its count one
    // card a tenth of a second.
    touch();
    EXPECT_EQ(popup->getCurrentIndex(), 1);
    EXPECT_EQ(state(), ChestOpeningPopup::CardFlying);
    frames.runFrames(40);
    EXPECT_EQ(state(), ChestOpeningPopup::BarFilling);
    frames.runFrames(60);
    EXPECT_EQ(popup->getCards()[1].progress, 4);
    EXPECT_EQ(state(), ChestOpeningPopup::WaitingForTouch);

    // No card left: every card shown; only now do the back key and a touch close the show.
    touch();
    EXPECT_EQ(state(), ChestOpeningPopup::AllShown);
    // The first card sits in the row of revealed cards.
    EXPECT_EQ(popup->getCards()[0].card->getPosition(), popup->getRowOrigin());
    EXPECT_EQ(popup->getCards()[1].card->getPosition(),
              popup->getRowOrigin() + engine::Vec2(ChestOpeningPopup::kRowStep, 0));
    touch();
    frames.runFrames(30);
    EXPECT_EQ(popup->getParent(), nullptr);
}

// The preview without a reply: the first six armour and weapon cards of ids 1001 to 1199 (a
// potion between them and a weapon past 1199 are left out), drawn counts, the faster count.
TEST_F(ChestOpeningPopupTest, ThePreviewShowsSixGearCardsOfDrawnCountsFromTheSlotsChest) {
    rapidjson::Document catalogue = roosterFixture("base_info.json");
    auto& allocator = catalogue.GetAllocator();
    const auto addItem = [&](const char* list, int id, const char* type) {
        const std::string n = std::to_string(id);
        rapidjson::Document item =
            parse(std::string(R"({"id": )") + n + R"(, "t": )" + type +
                  R"(, "n": "Gear", "ic": ["spear.png"], "p": [0, 100, 0, 0, 0, 0],)"
                  R"( "o": [0, 0, 0, 0, 0, 0], "od": [0, 0], "upi": [)" +
                  n + R"(, 1, 40, 100]})");
        rapidjson::Value copy;
        copy.CopyFrom(item, allocator);
        catalogue["data"][list].PushBack(copy, allocator);
    };
    for (int id : {1001, 1002, 1004, 1005, 1200}) {
        addItem("weapons", id, "[1, 0]");
    }
    for (int id : {1006, 1007, 1008}) {
        addItem("armors", id, "[2, 20]");
    }
    addItem("consumable", 1003, "[3, 31]");
    ASSERT_TRUE(shop()->initFromServer(catalogue));
    holdChests({chestJson(1, 2, 0), chestJson(2, 2, 0)});
    auto drawn = std::make_unique<engine::ScriptedRandomSource>();
    for (int count : {60, 10, 11, 12, 13, 99}) {
        drawn->push(count);
    }
    engine::Random::setSource(std::move(drawn));

    ChestOpeningPopup* popup = ChestOpeningPopup::createMock(2);
    engine::Random::setSource(nullptr);
    ASSERT_NE(popup, nullptr);
    base->pushPopup(popup);
    std::vector<std::string> described;
    for (const auto& record : popup->getCards()) {
        described.push_back(std::to_string(record.itemId) + ":" +
                            std::to_string(record.countBefore) + "+" +
                            std::to_string(record.countAdded));
    }
    EXPECT_EQ(described, (std::vector<std::string>{"1001:0+60", "1002:0+10", "1004:0+11",
                                                   "1005:0+12", "1006:0+13", "1007:0+60"}))
        << "a draw past 60 is held to it";
    EXPECT_EQ(cards(1001), 60);
    EXPECT_EQ(cards(1008), -1);
    EXPECT_EQ(slotIds(), (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0}));

    // The count climbs a card every twentieth of a second.
    playChest();
    frames.runFrames(40);
    ASSERT_EQ(state(), ChestOpeningPopup::BarFilling);
    const int start = popup->getCards()[0].progress;
    frames.runFrames(30);
    EXPECT_GE(popup->getCards()[0].progress - start, 9);
}

TEST_F(ChestOpeningPopupTest, AMalformedReplyBuildsNothingAndChangesNothing) {
    for (const char* data :
         {R"({"cards": [[201, 2]], "wallet": [1, "x", 3, 4, 5]})", R"({"cards": {"201": 2}})",
          R"({"cards": [[201, 2]], "currency": 5})",
          R"({"cards": [[201, 2]], "currency": [1e300, 5]})",
          R"({"cards": [[201, 2]], "currency": [5, -2147483649]})", R"([1, 2])"}) {
        SCOPED_TRACE(data);
        EXPECT_EQ(open(data), nullptr);
        EXPECT_EQ(cards(201), 3);
    }
}

TEST_F(ChestOpeningPopupTest, OnlyAChestFromASlotEmptiesItsSlot) {
    holdChests({chestJson(1, 2, 0), chestJson(2, 2, 0)});
    ASSERT_NE(open(R"({"cards": []})", -1), nullptr);
    EXPECT_EQ(slotIds(), (std::vector<int>{1, 2, 0, 0, 0, 0, 0, 0}));
    ASSERT_NE(open(R"({"cards": []})", 1), nullptr);
    EXPECT_EQ(slotIds(), (std::vector<int>{2, 0, 0, 0, 0, 0, 0, 0}));
}

// Without the chest's skeleton (a broken asset update) the show cannot wait for the chest
// animation: the chest counts as opened and the first card comes out at once.
TEST_F(ChestOpeningPopupTest, WithoutTheChestSkeletonTheFirstCardComesOutAtOnce) {
    engine::FileUtils::getInstance()->setSearchPaths({"screens"});
    ChestOpeningPopup* popup = open(R"({"cards": [[201, 2]]})");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getChestSkeleton(), nullptr);
    EXPECT_EQ(popup->getCurrentIndex(), 0);
    EXPECT_EQ(state(), ChestOpeningPopup::CardFlying);
}

}  // namespace
