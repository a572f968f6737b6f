// The secret shop: the offer read from "secretshop_getItems" with its feathers, the places and
// their buttons, the countdown, the requests after the expiry (three in the screen's life), the
// first-visit panel and the plus buttons.
#include "game/shop/shops/secret_shop_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/sprite_frame.h"
#include "game/shop/confirm_purchase_popup.h"
#include "game/shop/shops/shops_test.h"

namespace {

using Galdora::Currency;
using Galdora::SecretShopScene;
using Reply = engine::ScriptedHttpTransport::Reply;

// Weapons 211, 212 and 213 cost 5 gold, 7 silver and 9 bronze feathers; 214 is free.
class SecretShopSceneTest : public shops_test::ShopsTest {
  protected:
    // Written as sentRequests() reports it, without the host; open() puts kBase in front when it
    // scripts the reply.
    static constexpr const char* kItemsPath = "/secretshop/getitems";

    // Each test starts with the catalogue loaded but no offer and no expiry, so whatever the
    // screen shows comes from the scripted reply or from what the test itself puts in. The three
    // balances differ so that a label reading the wrong feather shows the wrong number.
    void SetUp() override {
        ShopsTest::SetUp();
        ASSERT_TRUE(shop()->initFromServer(shopFixture("shops/catalogue.json")));
        shop()->clearSecretShopItemsId();
        shop()->setSecretShopExpiryDate(0);
        user()->goldFeathers = 11;
        user()->silverFeathers = 12;
        user()->bronzeFeathers = 13;
    }
    // The items text goes in as raw JSON, so a caller can pass malformed entries on purpose.
    // nextTime is an absolute time in seconds, as kNow is, not a duration.
    static std::string offer(const std::string& items, int64_t nextTime) {
        return R"({"msg": "OK", "Data": {"Items": )" + items + R"(, "NextTime": )" +
               std::to_string(nextTime) + "}}";
    }
    // The reply has to be scripted before the push, because the screen sends its request on
    // opening. Two frames are enough for the answer to arrive and fill the places. The result is
    // null when no screen was made, hence the ASSERT_NE in the callers.
    SecretShopScene* open(const Reply& reply) {
        http->reply(engine::HttpRequest::Type::GET, std::string(kBase) + kItemsPath, reply);
        SecretShopScene* screen = push<SecretShopScene>(SecretShopScene::scene());
        frames.runFrames(2);
        return screen;
    }
    size_t itemRequests() const {
        size_t count = 0;
        for (const std::string& sent : sentRequests()) {
            count += sent == kItemsPath ? 1 : 0;
        }
        return count;
    }
    // Finds the closed covers by their sprite frame name. The first half of the condition skips
    // sprites that have no frame.
    static size_t covers(const SecretShopScene* screen) {
        size_t count = 0;
        for (const engine::Sprite* sprite : all<engine::Sprite>(screen->getItemContainer())) {
            count += sprite->getSpriteFrame() &&
                             sprite->getSpriteFrame()->getName() == "SSS_ItemBackB.png"
                         ? 1
                         : 0;
        }
        return count;
    }
    // Per place: "-" for an empty one, else the item id and whether its button takes touches.
    static std::vector<std::string> places(const SecretShopScene* screen) {
        std::vector<std::string> shown;
        for (int place = 0; place < SecretShopScene::kPlaces; ++place) {
            // A place without an item has no button at all, while an item that cannot be bought
            // keeps a disabled one; the button's tag carries the item id.
            const engine::ui::Button* button = screen->getItemButton(place);
            shown.push_back(button ? std::to_string(button->getTag()) +
                                         (button->isEnabled() ? "" : " off")
                                   : "-");
        }
        return shown;
    }
};

TEST_F(SecretShopSceneTest, FeatherCodesStandForTheGoldSilverAndBronzeFeathers) {
    EXPECT_EQ(SecretShopScene::featherCurrency(1), Currency::GoldFeather);
    EXPECT_EQ(SecretShopScene::featherCurrency(2), Currency::SilverFeather);
    EXPECT_EQ(SecretShopScene::featherCurrency(4), Currency::BronzeFeather);
    // 3 lies between two valid codes and still names no feather, so the codes are not a plain 1 to
    // 3 count.
    for (int other : {0, 3, 5, 6, -1}) {
        EXPECT_EQ(SecretShopScene::featherCurrency(other), std::nullopt) << other;
    }
}

TEST_F(SecretShopSceneTest, TheOfferFillsItsPlacesAndATouchSellsForTheItemsFeather) {
    // Seven entries go in: the one with a text id and the one with a single element drop out,
    // which leaves five for six places. Item 212 comes twice and fills two places, so equal ids
    // are not merged.
    SecretShopScene* screen = open(Reply::of(
        200, offer("[[211, 1], [212, 2], [213, 4], [214, 1], [212, 3], [\"x\", 1], [201]]",
                   kNow + 3 * 3600)));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(sentRequests(), (std::vector<std::string>{kItemsPath}));
    EXPECT_EQ(shop()->getSecretShopItemsCount(), 5u) << "entries that are no pair are left out";
    EXPECT_EQ(shop()->getSecretShopExpiryDate(), kNow + 3 * 3600);
    // Free, and a code of no feather: shown, but not for sale.
    EXPECT_EQ(places(screen),
              (std::vector<std::string>{"211", "212", "213", "214 off", "212 off", "-"}));
    // SetUp gave 11 gold, 12 silver and 13 bronze feathers, so the labels 0 to 2 read 11, 12 and
    // 13: what the player holds, not the prices 5, 7 and 9.
    for (int place = 0; place < 3; ++place) {
        EXPECT_EQ(text(screen->getFeatherLabel(place)), std::to_string(11 + place));
    }
    // The covers slide away one after another; the empty place keeps its closed cover.
    EXPECT_EQ(covers(screen), 6u);
    runSeconds(3);
    EXPECT_EQ(covers(screen), 1u);

    struct TouchCase {
        int place;
        int mode;
    };
    // Each place asks for the popup mode of its own feather: code 1 for item 211, 2 for 212 and 4
    // for 213.
    const TouchCase cases[] = {
        {0, Galdora::ConfirmPurchasePopup::GoldFeatherOnly},
        {1, Galdora::ConfirmPurchasePopup::SilverFeatherOnly},
        {2, Galdora::ConfirmPurchasePopup::BronzeFeatherOnly},
    };
    for (const TouchCase& c : cases) {
        SCOPED_TRACE(c.place);
        tap(screen->getItemButton(c.place));
        const auto popups = all<Galdora::ConfirmPurchasePopup>(screen);
        ASSERT_EQ(popups.size(), 1u);
        EXPECT_EQ(popups[0]->getMode(), c.mode);
        EXPECT_EQ(screen->getKeeper()->getCurrent(1)->getAnimationName(), "charakter_wake");
        // The popup must be gone before the next round, which expects to find exactly one. Closing
        // it is also what puts the keeper back to sleep.
        popups[0]->pop();
        frames.runFrames(2);
        EXPECT_EQ(screen->getKeeper()->getCurrent(1)->getAnimationName(), "charakter_sleep")
            << "asleep again once the popup closed";
    }
}

TEST_F(SecretShopSceneTest, TheCountdownShowsDaysAboveADayAndTheClockBelow) {
    struct TimeCase {
        int64_t left;
        std::string shown;
    };
    // The change lies just above 86400 seconds: 86401 already counts as one day, while exactly
    // 86400 still shows as 24 hours on the clock. 25 hours give "1 days" because the rest of a day
    // is dropped.
    const TimeCase cases[] = {
        {25 * 3600, "in 1 days"},
        {86401, "in 1 days"},
        {86400, "24:00:00"},
        {3 * 3600, "03:00:00"},
    };
    // Thirty hours leave room for the first case, which sets the clock to five hours less a second
    // after kNow. As the cases shrink, the clock moves forward from one to the next.
    const int64_t expiry = kNow + 30 * 3600;
    SecretShopScene* screen = open(Reply::of(200, offer("[[211, 1]]", expiry)));
    ASSERT_NE(screen, nullptr);
    for (const TimeCase& c : cases) {
        SCOPED_TRACE(c.left);
        // One second before, so that the next tick sees exactly `left`.
        engine::Clock::setFixedSeconds(expiry - c.left - 1);
        runSeconds(1);
        EXPECT_EQ(text(screen->getTimerLabel()), c.shown);
    }
}

TEST_F(SecretShopSceneTest, EveryFiveSecondsPastTheExpiryItAsksAgainThreeRequestsInAll) {
    // The server keeps answering with the same expiry.
    SecretShopScene* screen = open(Reply::of(200, offer("[[211, 1]]", kNow + 1)));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(itemRequests(), 1u);
    // The expiry is at kNow + 1, so five seconds bring the clock four seconds past it. The sixth
    // makes the full five and sends the second request, and the eleventh sends the third.
    runSeconds(5);
    EXPECT_EQ(itemRequests(), 1u) << "four seconds past the expiry";
    runSeconds(1);
    EXPECT_EQ(itemRequests(), 2u);
    EXPECT_EQ(text(screen->getTimerLabel()), "");
    runSeconds(5);
    EXPECT_EQ(itemRequests(), 3u);
    // Twenty seconds would hold four more intervals; the limit of three, which counts the request
    // made on opening, stops them.
    runSeconds(20);
    EXPECT_EQ(itemRequests(), 3u);
    EXPECT_EQ(screen->getFetchCount(), 3);
}

TEST_F(SecretShopSceneTest, FailuresAreRetriedUntilThreeRequestsThenThePlacesShowEmpty) {
    // An offer from before, so that the empty places below prove that the failure cleared it.
    shop()->addSecretShopItemsId(211, Currency::GoldFeather);
    SecretShopScene* screen = open(Reply::of(500, R"({"msg": "INTERNAL_ERROR"})"));
    ASSERT_NE(screen, nullptr);
    // The retries after a failure follow within a few frames; they do not wait for the five
    // seconds used after an expiry.
    frames.runFrames(6);
    EXPECT_EQ(itemRequests(), 3u);
    EXPECT_EQ(shop()->getSecretShopItemsCount(), 0u) << "a failure clears the offer";
    EXPECT_EQ(places(screen), std::vector<std::string>(6, "-"));
    EXPECT_EQ(screen->getPendingRequestCount(), 0u);
    runSeconds(30);
    EXPECT_EQ(itemRequests(), 3u);
}

TEST_F(SecretShopSceneTest, AReplyWithoutItemsLeavesTheOfferAsItWas) {
    shop()->addSecretShopItemsId(212, Currency::SilverFeather);
    shop()->setSecretShopExpiryDate(kNow + 50);
    // The first reply has a usable NextTime but null items, and the expiry is kept too, so the two
    // are taken together or not at all. The second holds a good item list under "data", while this
    // screen reads "Data" with a capital letter.
    for (const char* reply : {R"({"msg": "OK", "Data": {"Items": null, "NextTime": 9}})",
                              R"({"msg": "OK", "data": {"Items": [[211, 1]]}})"}) {
        SCOPED_TRACE(reply);
        SecretShopScene* screen = open(Reply::of(200, reply));
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(shop()->getSecretShopItemsId(0), 212);
        EXPECT_EQ(shop()->getSecretShopExpiryDate(), kNow + 50);
        EXPECT_EQ(places(screen)[0], "212");
        // Leaves the screen so that the next reply is read by a newly opened one.
        engine::Director::getInstance()->popScene();
        frames.runFrames(2);
    }
}

TEST_F(SecretShopSceneTest, TheFirstVisitPanelShowsOncePerPlayer) {
    struct VisitCase {
        const char* player;
        bool shown;
    };
    // The same player comes twice and sees the panel once; another player then sees it again, so
    // the mark is kept per player id and not for the whole device.
    const VisitCase cases[] = {{"4200000000123", true}, {"4200000000123", false}, {"77", true}};
    const Reply reply = Reply::of(200, offer("[[211, 1]]", kNow + 600));
    for (const VisitCase& c : cases) {
        SCOPED_TRACE(c.player);
        user()->playerIdText = c.player;
        // Drops the calls recorded so far, so that the count below covers this opening alone.
        takeOpenerCalls();
        ASSERT_NE(open(reply), nullptr);
        const std::vector<std::string> calls = takeOpenerCalls();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "tutorialPanel object TUT_SECRET_SHOP_01"),
                  c.shown ? 1 : 0);
        engine::Director::getInstance()->popScene();
        frames.runFrames(2);
    }
}

TEST_F(SecretShopSceneTest, APlusButtonOpensTheShopsResourcesWhenFeathersAreSold) {
    SecretShopScene* screen = open(Reply::of(200, offer("[]", kNow + 600)));
    ASSERT_NE(screen, nullptr);
    // Opening the screen may already have recorded calls, such as the first-visit panel; they are
    // dropped so that the button's own call stands alone.
    takeOpenerCalls();
    screen->plusButtonCallback(screen, engine::ui::Widget::TouchEventType::ENDED);
    EXPECT_EQ(takeOpenerCalls(), (std::vector<std::string>{"shopScene -1 4"}));

    // Without feather packages in the catalogue, nothing.
    loadCatalogue();
    screen->plusButtonCallback(screen, engine::ui::Widget::TouchEventType::ENDED);
    EXPECT_TRUE(takeOpenerCalls().empty());
}

TEST_F(SecretShopSceneTest, WithTheSecretShopSwitchClosedNoScreenIsMade) {
    // The switch has to be closed before scene() is called, since scene() itself checks it and
    // returns null. Callers must be ready for that null.
    setSwitches({{SecretShopScene::kEnabledConfig, false}});
    EXPECT_EQ(SecretShopScene::scene(), nullptr);
    EXPECT_TRUE(sentRequests().empty());
}

}  // namespace
