// The card shop: an offer's arithmetic, the cards it shows, buying one or all (with the gold
// shortfall road), the buy reply, and the next offer fetched at the deadline.
#include "game/shop/shops/shop_items_scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/core/services/attribution_service.h"
#include "game/shop/shop_item_card.h"
#include "game/shop/shops/shop_items_scene_data.h"
#include "game/shop/shops/shops_test.h"

namespace {

using Galdora::ShopItemCard;
using Galdora::ShopItemsScene;
using Galdora::ShopItemsSceneData;

// open() scripts the offer and pushes the screen, catchPleaseBuy() takes the place of the
// shortfall popup so that a test decides when the gold has been bought, and tracked() reads the
// purchase events as the difference since its last call.
class ShopItemsSceneTest : public shops_test::ShopsTest {
  protected:
    // The query is part of the path, and offerRequests() compares the whole text, so a request for
    // another level would not be counted.
    static constexpr const char* kOfferPath = "/shop?level=10";
    static constexpr const char* kBuyPath = "/shop/buy/tb";

    void SetUp() override {
        ShopsTest::SetUp();
        Galdora::AttributionService::getInstance()->start();
        for (const char* name : {"buy_item", "newItem_purchase", "bulk_purchase", "single_purchase",
                                 "shop_items_page_view"}) {
            // Gives each event its own name as token, so that tracked() can compare readable
            // names.
            Galdora::AnalyticsWrapper::eventTokenTable[name] = name;
        }
        // Covers the dearest purchase made with this balance; a test that wants a shortfall lowers
        // the gold itself.
        user()->gold = 1000;
    }
    // The stored action and the counted reference to the button are let go before the base class
    // takes the setting down, so that neither outlives the screen it came from.
    void TearDown() override {
        pleaseBuyDone = nullptr;
        pleaseBuySender = nullptr;
        ShopsTest::TearDown();
    }
    // Armour 101 is owned at level 2 (catalogue item 102, 7 cards); weapon 202 is not owned.
    static std::string offerReply(const std::string& cards, const std::string& deadline) {
        // The cards are the members without their braces, and the deadline is the number as text.
        // An empty deadline leaves the member out altogether, which is a different case from a
        // deadline of 0.
        return R"({"msg": "OK", "data": {"cards": {)" + cards + "}" +
               (deadline.empty() ? "" : R"(, "deadline": )" + deadline) + "}}";
    }
    // The reply must be in place before the push, because the screen asks for its offer on
    // opening; two frames let the answer build the cards.
    ShopItemsScene* open(const std::string& reply) {
        answer(engine::HttpRequest::Type::GET, kOfferPath, reply);
        ShopItemsScene* screen = push<ShopItemsScene>(ShopItemsScene::createScene());
        frames.runFrames(2);
        return screen;
    }
    // Records the shortfall popup's done action and sender instead of opening it.
    void catchPleaseBuy() {
        Galdora::ScreenOpeners::get().pleaseBuyPopup.set(
            [this](Galdora::LayerExtension*, int type, std::function<void(engine::Ref*)> done,
                   engine::Ref* sender) {
                pleaseBuyType = type;
                pleaseBuyDone = std::move(done);
                pleaseBuySender = sender;
            });
    }
    // The events tracked since the last call, but the page views.
    std::vector<std::string> tracked() {
        // The service's list keeps growing, so eventsSeen remembers how far the last call read.
        // Page views are skipped but still count as read.
        const auto& events = Galdora::AttributionService::getInstance()->getEvents();
        std::vector<std::string> names;
        for (size_t i = eventsSeen; i < events.size(); ++i) {
            if (events[i].token != "shop_items_page_view") {
                names.push_back(events[i].token);
            }
        }
        eventsSeen = events.size();
        return names;
    }
    size_t offerRequests() const {
        size_t count = 0;
        for (const std::string& sent : sentRequests()) {
            count += sent == kOfferPath ? 1 : 0;
        }
        return count;
    }
    // A missing pair becomes a text of its own, so an expectation fails with a readable message
    // instead of a crash on null.
    static std::string pairText(const Galdora::IconLabelPair* pair) {
        return pair ? text(pair->getMainLabel()) : "<none>";
    }

    size_t eventsSeen = 0;
    // -1 says that no popup was asked for, since 0 is a real type.
    int pleaseBuyType = -1;
    std::function<void(engine::Ref*)> pleaseBuyDone;
    // Counted, because a later reply can replace the cards while the popup is open, and the button
    // has to live until the done action is called with it.
    engine::RefPtr<engine::Ref> pleaseBuySender;
};

TEST_F(ShopItemsSceneTest, AnOfferCountsTheCardsLeftAndTheirPrices) {
    // An offer is the number already bought, then the prices in buying order, then a last element
    // that is not read as a price. For [2, 100, 150, 200, 250, 0] two of four are bought, so two
    // are left, the next costs prices[2] = 200 and the bulk price is 200 + 250 = 450.
    struct OfferCase {
        const char* offer;
        std::vector<int> prices;
        int bought;
        int left;
        int next;
        // Wider than a single price: two prices of 2000000000 fit an int each, but their sum of
        // 4000000000 does not.
        int64_t bulk;
    };
    const OfferCase cases[] = {
        {"[2, 100, 150, 200, 250, 0]", {100, 150, 200, 250}, 2, 2, 200, 450},
        {"[4, 100, 150, 200, 250, 0]", {100, 150, 200, 250}, 4, 0, 0, 0},
        // The last element is never a price, and reading stops at the first non-integer.
        {"[0, 100, 150]", {100}, 0, 1, 100, 100},
        {"[0, 100, \"x\", 200, 0]", {100}, 0, 1, 100, 100},
        {"[\"2\", 100, 0]", {}, 0, 0, 0, 0},
        {"[]", {}, 0, 0, 0, 0},
        {"{}", {}, 0, 0, 0, 0},
        // A count outside the offer stays inside it.
        {"[-1, 100, 150, 0]", {100, 150}, 0, 2, 100, 250},
        {"[9, 100, 150, 0]", {100, 150}, 2, 0, 0, 0},
        {"[0, 2000000000, 2000000000, 0]", {2000000000, 2000000000}, 0, 2, 2000000000, 4000000000},
    };
    for (const OfferCase& c : cases) {
        SCOPED_TRACE(c.offer);
        ShopItemsSceneData data;
        // init() reports success even for an empty list or for something that is no list; such an
        // offer has no prices and nothing left, so the other getters give 0. A count that is not
        // an integer ends the same way, and the prices after it are not read.
        EXPECT_TRUE(data.init(202, parse(c.offer)));
        EXPECT_EQ(data.getPrices(), c.prices);
        EXPECT_EQ(data.getBought(), c.bought);
        EXPECT_EQ(data.getNumberOfAvailableCards(), c.left);
        EXPECT_EQ(data.getPriceForCurrentIndex(), c.next);
        EXPECT_EQ(data.getBulkPrice(), c.bulk);
    }
}

TEST_F(ShopItemsSceneTest, BuyingPutsTheCardsIntoTheInventoryUntilNoneIsLeft) {
    ShopItemsSceneData data;
    // Armour 102 starts with 7 cards, and one of the three offered is already bought. buyOne()
    // makes it 8, and buyBulk() takes the single one left, which makes 9.
    data.init(102, parse("[1, 100, 150, 200, 0]"));
    data.buyOne();
    EXPECT_EQ(inventory()->getInvetoryItemData(102)->getCards(), 8);
    EXPECT_EQ(data.getBought(), 2);
    data.buyBulk();
    EXPECT_EQ(inventory()->getInvetoryItemData(102)->getCards(), 9);
    EXPECT_EQ(data.getNumberOfAvailableCards(), 0);
    // With nothing left, both calls must do nothing rather than read a price past the end or add a
    // card.
    data.buyOne();
    data.buyBulk();
    EXPECT_EQ(inventory()->getInvetoryItemData(102)->getCards(), 9) << "nothing is left to buy";
}

TEST_F(ShopItemsSceneTest, TheOfferShowsACardPerItemWithItsPricesOrTheSoldMark) {
    ShopItemsScene* screen =
        open(offerReply(R"("101": [2, 100, 150, 200, 250, 0], "202": [4, 100, 150, 200, 250, 0])",
                        std::to_string(kNow + 3725)));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(sentRequests(), (std::vector<std::string>{kOfferPath}));
    ASSERT_EQ(screen->getItems().size(), 2u);
    // The player's own level of armour 101 is shown and bought.
    EXPECT_EQ(screen->getItems()[0]->getItemId(), 102);
    EXPECT_EQ(screen->getItems()[1]->getItemId(), 202);
    EXPECT_EQ(screen->getDeadline(), kNow + 3725);
    // 3725 seconds are one hour (3600), two minutes (120) and five seconds.
    EXPECT_EQ(text(screen->getDeadlineLabel()), "01:02:05");
    ASSERT_EQ(screen->getCards().size(), 2u);

    // Two of the four cards are bought, so one more costs 200 and both together 450.
    const ShopItemCard* helmet = screen->getCards()[0];
    EXPECT_EQ(text(helmet->getBuyCountLabel(ShopItemCard::kBuyOneTag)), "+1");
    EXPECT_EQ(pairText(helmet->getBuyPricePair(ShopItemCard::kBuyOneTag)), "200");
    EXPECT_EQ(text(helmet->getBuyCountLabel(ShopItemCard::kBuyAllTag)), "+2");
    EXPECT_EQ(pairText(helmet->getBuyPricePair(ShopItemCard::kBuyAllTag)), "450");
    EXPECT_EQ(pairText(helmet->getAvailablePair()), "x2");
    EXPECT_FALSE(helmet->getSoldMark()->isVisible());
    EXPECT_TRUE(helmet->getBuyButton(ShopItemCard::kBuyAllTag)->isEnabled());

    // All four are bought: the card stays in the list with its sold mark, and its buttons are both
    // untouchable and dimmed, which are two separate states.
    const ShopItemCard* sword = screen->getCards()[1];
    EXPECT_TRUE(sword->getSoldMark()->isVisible());
    for (int tag : {ShopItemCard::kBuyOneTag, ShopItemCard::kBuyAllTag}) {
        EXPECT_EQ(text(sword->getBuyCountLabel(tag)), "+0");
        EXPECT_FALSE(sword->getBuyButton(tag)->isEnabled());
        EXPECT_FALSE(sword->getBuyButton(tag)->isBright());
    }
}

TEST_F(ShopItemsSceneTest, ABuyPriceTurnsRedWhileTheGoldIsShort) {
    ShopItemsScene* screen =
        open(offerReply(R"("101": [2, 100, 150, 200, 250, 0])", std::to_string(kNow + 600)));
    ASSERT_NE(screen, nullptr);
    const ShopItemCard* card = screen->getCards().at(0);
    // Enough for one card at 200 but one short of the 450 for both, so the two prices of the same
    // card must differ in colour.
    user()->gold = 449;
    // The balance is changed behind the screen's back; a second has to pass for the prices to be
    // coloured anew.
    runSeconds(1);
    EXPECT_EQ(colour(card->getBuyPricePair(ShopItemCard::kBuyOneTag)->getMainLabel()),
              engine::Color3B::WHITE);
    EXPECT_EQ(colour(card->getBuyPricePair(ShopItemCard::kBuyAllTag)->getMainLabel()),
              engine::Color3B::RED);
}

TEST_F(ShopItemsSceneTest, ShortOfGoldTheShortfallPopupOpensAndTheSameButtonBuysAfterwards) {
    catchPleaseBuy();
    ShopItemsScene* screen =
        open(offerReply(R"("101": [2, 100, 150, 200, 250, 0])", std::to_string(kNow + 600)));
    ASSERT_NE(screen, nullptr);
    engine::ui::Button* all = screen->getCards().at(0)->getBuyButton(ShopItemCard::kBuyAllTag);
    // One gold short of the bulk price of 450.
    user()->gold = 449;
    tap(all);
    EXPECT_EQ(pleaseBuyType, 0) << "gold is missing";
    EXPECT_EQ(pleaseBuySender.get(), all);
    EXPECT_EQ(sentRequests().size(), 1u) << "nothing bought yet";

    // Exactly the price, so having just enough counts as enough.
    user()->gold = 450;
    ASSERT_TRUE(pleaseBuyDone);
    // The done action gets the button back and repeats its purchase; which card and whether one or
    // all comes from that button, so the sender must be passed on unchanged.
    pleaseBuyDone(pleaseBuySender.get());
    frames.runFrames(2);
    ASSERT_EQ(sentRequests().size(), 2u);
    // The request names the item as the offer did, 101, and not the owned level 102 that the card
    // shows. The bulk flag travels as text, not as a JSON boolean.
    EXPECT_EQ(sentRequests()[1],
              std::string(kBuyPath) + R"( {"itemId":101,"currency":3,"bulk":"true"})");
}

TEST_F(ShopItemsSceneTest, TheBuyReplyAddsTheCardsAndReadsTheOfferAgain) {
    struct BuyCase {
        const char* name;
        int tag;
        std::string reply;
        int itemId;
        int cardsAfter;
        std::vector<std::string> events;
        int64_t deadline;
    };
    // Two helmet cards are left at 200 and 250, and two sword cards at 80 and 90. The helmet goes
    // from 7 to 9 cards; the sword is not owned before, which is why its purchase also tracks
    // "newItem_purchase".
    const std::string helmet = R"("101": [2, 100, 150, 200, 250, 0], "202": [0, 80, 90, 0])";
    const BuyCase cases[] = {
        // All helmet cards: the reply's offer has none left; without a deadline it keeps the
        // old one.
        {"helmet, all",
         ShopItemCard::kBuyAllTag,
         offerReply(R"("101": [4, 100, 150, 200, 250, 0], "202": [0, 80, 90, 0])", ""),
         102,
         9,
         {"buy_item", "bulk_purchase"},
         kNow + 600},
        {"sword, one",
         ShopItemCard::kBuyOneTag,
         offerReply(R"("101": [2, 100, 150, 200, 250, 0], "202": [1, 80, 90, 0])",
                    std::to_string(kNow + 900)),
         202,
         1,
         {"buy_item", "newItem_purchase", "single_purchase"},
         kNow + 900},
    };
    for (const BuyCase& c : cases) {
        SCOPED_TRACE(c.name);
        ShopItemsScene* screen = open(offerReply(helmet, std::to_string(kNow + 600)));
        ASSERT_NE(screen, nullptr);
        // Throws away what was tracked before the purchase, so that the comparison below sees the
        // events of the purchase alone.
        tracked();
        answerPost(kBuyPath, c.reply);
        // Looked up by the id the screen shows, 102 for the offer's 101.
        const int index = screen->getShopItemDataIndexById(c.itemId);
        ASSERT_GE(index, 0);
        // The cards of a row overlap at the test's content scale: the button goes straight in.
        screen->buyCallback(screen->getCards().at(static_cast<size_t>(index))->getBuyButton(c.tag));
        frames.runFrames(2);
        ASSERT_NE(inventory()->getInvetoryItemData(c.itemId), nullptr);
        EXPECT_EQ(inventory()->getInvetoryItemData(c.itemId)->getCards(), c.cardsAfter);
        EXPECT_EQ(tracked(), c.events);
        EXPECT_EQ(screen->getDeadline(), c.deadline);
        // The count left comes from the reply's offer: one of two sword cards bought leaves 1. If
        // the local purchase were counted on top of the reply, it would be 0.
        const int left = c.tag == ShopItemCard::kBuyAllTag ? 0 : 1;
        EXPECT_EQ(screen->getItems()[static_cast<size_t>(index)]->getNumberOfAvailableCards(),
                  left);
        EXPECT_EQ(text(screen->getCards()[static_cast<size_t>(index)]->getBuyCountLabel(
                      ShopItemCard::kBuyAllTag)),
                  "+" + std::to_string(left));
        engine::Director::getInstance()->popScene();
        frames.runFrames(2);
    }
}

TEST_F(ShopItemsSceneTest, AtTheDeadlineTheListEmptiesAndTheNextOfferIsFetched) {
    ShopItemsScene* screen =
        open(offerReply(R"("101": [2, 100, 150, 200, 250, 0])", std::to_string(kNow + 3)));
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->getCards().size(), 1u);
    // The next offer is held.
    http->reply(engine::HttpRequest::Type::GET, std::string(kBase) + kOfferPath,
                engine::ScriptedHttpTransport::Reply::held());
    // One second before the deadline, so nothing is asked yet.
    runSeconds(2);
    EXPECT_EQ(offerRequests(), 1u);
    runSeconds(1);
    EXPECT_EQ(offerRequests(), 2u);
    // A deadline of 0 stands for none. Because the next offer is held back, the emptied state can
    // be seen here, and the following ticks find no deadline that would send another request.
    EXPECT_EQ(screen->getDeadline(), 0);
    EXPECT_TRUE(screen->getCards().empty());
    EXPECT_TRUE(screen->getList()->getItems().empty());
    runSeconds(3);
    EXPECT_EQ(offerRequests(), 2u) << "one request per deadline";
}

// The deadline passes while a purchase is on its way: the offers go, the paid card still
// reaches the inventory when the reply comes.
TEST_F(ShopItemsSceneTest, ACardBoughtAtTheDeadlineReachesTheInventory) {
    ShopItemsScene* screen = open(offerReply(R"("202": [0, 80, 90, 0])", std::to_string(kNow + 2)));
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->getCards().size(), 1u);
    using Reply = engine::ScriptedHttpTransport::Reply;
    // Both answers are held, so that the deadline at kNow + 2 falls between the purchase and its
    // reply.
    http->reply(engine::HttpRequest::Type::POST, std::string(kBase) + kBuyPath, Reply::held());
    http->reply(engine::HttpRequest::Type::GET, std::string(kBase) + kOfferPath, Reply::held());
    // The purchase must go out before the deadline's request, as this order makes it the held
    // request 0 that is answered below.
    screen->buyCallback(screen->getCards()[0]->getBuyButton(ShopItemCard::kBuyOneTag));
    frames.runFrames(2);
    runSeconds(3);
    ASSERT_EQ(offerRequests(), 2u);
    ASSERT_TRUE(screen->getItems().empty()) << "the deadline emptied the offers";

    // The second wallet number becomes the gold: 1000 - 80 = 920. The reply names no card and the
    // offers are gone by now, so the card added below has to be known from the purchase itself.
    http->answerHeld(0, Reply::of(200, R"({"msg":"OK","data":{"wallet":[50,920,0,0,0]}})"));
    frames.runFrames(2);
    ASSERT_NE(inventory()->getInvetoryItemData(202), nullptr);
    EXPECT_EQ(inventory()->getInvetoryItemData(202)->getCards(), 1);
    EXPECT_EQ(user()->gold, 920);
}

TEST_F(ShopItemsSceneTest, AReplyWithoutDataChangesNothing) {
    ShopItemsScene* screen =
        open(offerReply(R"("101": [2, 100, 150, 200, 250, 0])", std::to_string(kNow + 600)));
    ASSERT_NE(screen, nullptr);
    // Data missing, data null, and a reply that is a list instead of an object; each must leave
    // the cards and the deadline as they were. They go straight into updateDataFromServer(), one
    // after another on the same screen.
    for (const char* reply : {R"({"msg": "OK"})", R"({"msg": "OK", "data": null})", "[]"}) {
        screen->updateDataFromServer(parse(reply));
        EXPECT_EQ(screen->getItems().size(), 1u) << reply;
        EXPECT_EQ(screen->getCards().size(), 1u) << reply;
        EXPECT_EQ(screen->getDeadline(), kNow + 600) << reply;
    }
}

// A button of an offer that a later reply replaced buys nothing, even after the shortfall
// popup bought the gold.
TEST_F(ShopItemsSceneTest, AButtonOfAReplacedOfferBuysNothing) {
    catchPleaseBuy();
    ShopItemsScene* screen =
        open(offerReply(R"("101": [2, 100, 150, 200, 250, 0])", std::to_string(kNow + 600)));
    ASSERT_NE(screen, nullptr);
    // Too little for the next card at 200, so the tap opens the shortfall popup and its action is
    // kept for later.
    user()->gold = 10;
    tap(screen->getCards().at(0)->getBuyButton(ShopItemCard::kBuyOneTag));
    ASSERT_TRUE(pleaseBuyDone);
    // The new offer holds the same item with one more card bought. Matching the old button by item
    // id alone would therefore find an offer and buy at a price the player did not tap, 250
    // instead of 200.
    screen->updateDataFromServer(
        parse(offerReply(R"("101": [3, 100, 150, 200, 250, 0])", std::to_string(kNow + 600))));
    // Now the gold would be enough, so it cannot be the reason why no purchase is sent.
    user()->gold = 1000;
    pleaseBuyDone(pleaseBuySender.get());
    frames.runFrames(2);
    EXPECT_EQ(sentRequests(), (std::vector<std::string>{kOfferPath}));
}

TEST_F(ShopItemsSceneTest, CardsNamedByNoItemIdAreLeftOut) {
    // The keys that fall out are no number, have a letter after the digits, or exceed what a
    // 32-bit id can hold. "12x" must not be read as 12, and one bad key must not cost the good
    // one, 202, its place.
    ShopItemsScene* screen = open(offerReply(
        R"("abc": [0, 10, 0], "12x": [0, 10, 0], "": [0, 10, 0], "99999999999": [0, 10, 0],)"
        R"( "202": [0, 80, 0])",
        std::to_string(kNow + 600)));
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->getItems().size(), 1u);
    EXPECT_EQ(screen->getItems()[0]->getItemId(), 202);
}

}  // namespace
