// The purchase confirmation popup: which buy buttons it shows, what a buy button does in each
// lock state and currency, the replies, and the purchase repeated after a shortfall.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/sprite_frame.h"
#include "engine/testing/node_query.h"
#include "game/shop/confirm_purchase_popup.h"
#include "game/shop/custom_shop_cell.h"
#include "game/shop/please_buy_popup.h"
#include "game/shop/purchase_test.h"

namespace {

using Galdora::ConfirmPurchasePopup;
using Galdora::Currency;
using Galdora::PleaseBuyPopup;
using purchase_test::ShopPurchaseTest;
using screen_test::Reply;
using screen_test::Type;
using TouchType = engine::ui::Widget::TouchEventType;

// Opens the popup for an item, presses its buy buttons and finds out what is in the scene
// afterwards. Tests built on it script the server replies themselves, before the press that sends
// the request.
class ConfirmPurchaseTest : public ShopPurchaseTest {
  protected:
    void TearDown() override {
        // The last reference goes before the base class tears down, so the popup is not kept alive
        // beyond the environment it was built in.
        kept = nullptr;
        ShopPurchaseTest::TearDown();
    }
    // Gives null when create() does, and then leaves the kept popup as it was. The 40 frames let
    // the popup finish opening before a test presses anything.
    ConfirmPurchasePopup* open(int itemId, int mode = ConfirmPurchasePopup::AllCurrencies) {
        ConfirmPurchasePopup* popup = ConfirmPurchasePopup::create(item(itemId), mode);
        if (popup) {
            // Taken before the push, so the returned raw pointer stays valid after the popup
            // closes, until the next open() replaces it.
            kept = popup;
            root->pushPopup(popup);
            frames.runFrames(40);
        }
        return popup;
    }
    // Passes the touch straight to the callback. A missing button fails the test but returns from
    // this helper only, so the caller goes on.
    static void press(ConfirmPurchasePopup* popup, Currency currency) {
        engine::ui::Button* button = popup->getBuyButton(currency);
        ASSERT_NE(button, nullptr);
        popup->buttonCallback(button, TouchType::ENDED);
    }
    // Searches the scene anew on each call, so a popup that has closed and left the scene is no
    // longer counted.
    std::vector<PleaseBuyPopup*> shortfallPopups() const {
        return engine::NodeQuery::findAllOf<PleaseBuyPopup>(scene);
    }
    // The popup opened last, alive after it closed.
    engine::RefPtr<ConfirmPurchasePopup> kept;

    // Compares addresses with the popups in the scene. Because kept still holds the last popup,
    // its address cannot have been given to a newer one.
    bool isOpen(ConfirmPurchasePopup* popup) const {
        for (auto* open : engine::NodeQuery::findAllOf<ConfirmPurchasePopup>(scene)) {
            if (open == popup) {
                return true;
            }
        }
        return false;
    }
};

// The buttons a mode gives an item, in order, and where they stand.
struct ButtonsCase {
    const char* name;
    int itemId;
    int mode;
    std::vector<Currency> currencies;
    // Narrow popups centre their pair of buttons; the others have it 80 further left.
    bool narrow;
};

class ConfirmButtonsTest : public ConfirmPurchaseTest,
                           public ::testing::WithParamInterface<ButtonsCase> {};

TEST_P(ConfirmButtonsTest, ShowsTheButtonsOfItsModeWithAPrice) {
    const ButtonsCase& c = GetParam();
    // A real money button needs the store's details for its price, so they are in place before the
    // popup opens.
    storeDetails("gems_2");
    ConfirmPurchasePopup* popup = open(c.itemId, c.mode);
    ASSERT_NE(popup, nullptr);
    std::vector<Currency> shown;
    for (engine::ui::Button* button : popup->getBuyButtons()) {
        // Each button carries its currency in its tag, which makes the order of the buttons
        // comparable with the expected list.
        shown.push_back(static_cast<Currency>(button->getTag()));
    }
    EXPECT_EQ(shown, c.currencies);
    EXPECT_EQ(popup->isNarrow(), c.narrow);
    const auto& buttons = popup->getBuyButtons();
    if (buttons.size() == 2) {
        EXPECT_FLOAT_EQ(buttons[1]->getPositionX() - buttons[0]->getPositionX(), 70);
        const float centre = popup->getPanel()->getContentSize().width / 2;
        // The midpoint of the pair is checked, not each button. In a panel 400 wide, a narrow
        // popup would have them at 165 and 235, a wide one at 85 and 155.
        EXPECT_FLOAT_EQ((buttons[0]->getPositionX() + buttons[1]->getPositionX()) / 2,
                        c.narrow ? centre : centre - 80);
    }
}

// A button needs both a mode that allows the currency and a price in it. Item 203 shows this: no
// button in mode 0, the feather button in mode 3, and none in mode 4, where it has no price.
INSTANTIATE_TEST_SUITE_P(
    Modes, ConfirmButtonsTest,
    ::testing::Values(
        ButtonsCase{"ConsumableForGemsAndGold", 30200, 0, {Currency::Gem, Currency::Gold}, true},
        ButtonsCase{"WeaponForGemsAndGold", 201, 0, {Currency::Gem, Currency::Gold}, false},
        ButtonsCase{"WeaponInTheGoldMode", 201, 1, {Currency::Gold}, false},
        ButtonsCase{"GemPackageForRealMoney", 30002, 0, {Currency::RealMoney}, true},
        ButtonsCase{"FeatherItemInTheShopHasNoButton", 203, 0, {}, false},
        ButtonsCase{"FeatherItemInItsFeatherMode", 203, 3, {Currency::GoldFeather}, false},
        ButtonsCase{"NoSilverPriceNoButton", 203, 4, {}, false}),
    [](const ::testing::TestParamInfo<ButtonsCase>& info) { return info.param.name; });

// What a buy button does: the request it sends, the error it shows or the popup it opens.
struct BuyCase {
    const char* name;
    int itemId;
    int mode;
    // The button that is pressed, which has to be among those the mode shows.
    Currency currency;
    int level;
    bool owned;
    // The path and body of the one request sent; none when empty.
    std::string path;
    std::string body;
    std::string error;
    // True where the player holds too little gold or gems, which opens another popup instead of
    // showing an error.
    bool shortfallPopup;
};

class ConfirmBuyTest : public ConfirmPurchaseTest, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(ConfirmBuyTest, ActsOnTheLockStateAndTheWallet) {
    const BuyCase& c = GetParam();
    user()->level = c.level;
    // Covers the feather price of 5 in the table, so that case reaches the request.
    user()->goldFeathers = 7;
    storeDetails("gems_2");
    // Ownership is set before the popup is opened and its button pressed.
    if (c.owned) {
        Galdora::InventorySystem::getInstance()->addItemCount(c.itemId, 1);
    }
    // Held replies leave a sent request unanswered, so the checks below see the state between the
    // press and the server's answer.
    script(Type::POST, kCheckPath, Reply::held());
    script(Type::POST, kBuyPath, Reply::held());
    script(Type::POST, kFeatherBuyPath, Reply::held());
    ConfirmPurchasePopup* popup = open(c.itemId, c.mode);
    ASSERT_NE(popup, nullptr);
    press(popup, c.currency);
    deliver();

    const std::vector<std::string> bodies =
        c.path.empty() ? std::vector<std::string>{} : sentTo(c.path);
    // Counts requests to all paths, so a request sent to the wrong one fails here even when the
    // expected body is found.
    EXPECT_EQ(http->sent().size(), c.path.empty() ? 0u : 1u);
    if (!c.path.empty()) {
        EXPECT_EQ(bodies, std::vector<std::string>{c.body});
    }
    EXPECT_EQ(shownErrors,
              c.error.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.error});
    EXPECT_EQ(shortfallPopups().size(), c.shortfallPopup ? 1u : 0u);
    EXPECT_TRUE(isOpen(popup)) << "nothing is bought before the server says so";
    // The fixture's starting wallet of 50 gems and 100 gold must be untouched while the request is
    // pending.
    EXPECT_EQ(user()->gems, 50);
    EXPECT_EQ(user()->gold, 100);
}

// Weapon 201 costs more than the 50 gems, yet at level 1 the level error appears and no shortfall
// popup, so the lock is checked before the wallet. Only gems_2 has store details: 30002 goes on to
// the check request, while 30003 is refused without one. The feather purchase is sent to its own
// path and states its count and amount.
INSTANTIATE_TEST_SUITE_P(
    Decisions, ConfirmBuyTest,
    ::testing::Values(
        BuyCase{"GemsHeld", 30200, 0, Currency::Gem, 10, false, ShopPurchaseTest::kBuyPath,
                R"({"itemID":30200,"currency":2})", "", false},
        BuyCase{"GoldShort", 30200, 0, Currency::Gold, 10, false, "", "", "", true},
        BuyCase{"GemsShort", 201, 0, Currency::Gem, 10, false, "", "", "", true},
        BuyCase{"LevelTooLow", 201, 0, Currency::Gem, 1, false, "", "", "Your level is too low",
                false},
        BuyCase{"Owned", 101, 0, Currency::Gold, 10, true, "", "", "You own this item", false},
        BuyCase{"StorePriceUnknown", 30003, 0, Currency::RealMoney, 10, false, "", "",
                "This item cannot be bought yet", false},
        BuyCase{"RealMoneyStartsTheStoreRoad", 30002, 0, Currency::RealMoney, 10, false,
                ShopPurchaseTest::kCheckPath, R"({"ItemId":30002,"Market":128,"ClientVersion":7})",
                "", false},
        BuyCase{"FeatherBelowTheLevelRequirement", 203, 3, Currency::GoldFeather, 10, false,
                ShopPurchaseTest::kFeatherBuyPath,
                R"({"ItemID":203,"Count":1,"Currency":4,"Amount":5})", "", false}),
    [](const ::testing::TestParamInfo<BuyCase>& info) { return info.param.name; });

TEST_F(ConfirmPurchaseTest, TooFewFeathersSendNothing) {
    // One feather less than the price of 5, so the purchase is refused before a request is made.
    user()->goldFeathers = 4;
    ConfirmPurchasePopup* popup = open(203, ConfirmPurchasePopup::GoldFeatherOnly);
    ASSERT_NE(popup, nullptr);
    press(popup, Currency::GoldFeather);
    deliver();
    EXPECT_TRUE(http->sent().empty());
    EXPECT_EQ(shownErrors, std::vector<std::string>{"Not enough feathers"});
    EXPECT_EQ(user()->goldFeathers, 4);
}

TEST_F(ConfirmPurchaseTest, AGoldPackageBoughtWithGemsGivesItsGoldAndCloses) {
    // From 50 gems and 100 gold, this reply means 10 gems paid and 1000 gold gained.
    script(Type::POST, ShopPurchaseTest::kBuyPath, Reply::of(200, walletReply(40, 1100)));
    ConfirmPurchasePopup* popup = open(30006);
    ASSERT_NE(popup, nullptr);
    press(popup, Currency::Gem);
    deliver();
    EXPECT_EQ(sentTo(kBuyPath), std::vector<std::string>{R"({"itemID":30006,"currency":2})"});
    EXPECT_EQ(user()->gems, 40);
    EXPECT_EQ(user()->gold, 1100);
    // Tracking and the collect request are checked right after the reply, before the frames that
    // bring the toast and close the popup.
    EXPECT_EQ(trackedNames(), std::vector<std::string>{"purchase_gold1"});
    EXPECT_TRUE(user()->resourceCollectRequested);
    frames.runFrames(60);
    EXPECT_EQ(toasts(), std::vector<std::string>{"info: Item bought"});
    EXPECT_FALSE(isOpen(popup));
}

TEST_F(ConfirmPurchaseTest, AFeatherPurchaseTakesThePriceOffTheWallet) {
    user()->goldFeathers = 7;
    // The reply carries no wallet, so the new balance is worked out on the client: 7 - 5 = 2.
    script(Type::POST, kFeatherBuyPath, Reply::of(200, R"({"msg":"OK"})"));
    ConfirmPurchasePopup* popup = open(203, ConfirmPurchasePopup::GoldFeatherOnly);
    ASSERT_NE(popup, nullptr);
    press(popup, Currency::GoldFeather);
    deliver();
    EXPECT_EQ(user()->goldFeathers, 2);
    EXPECT_EQ(trackedNames(), std::vector<std::string>{"buy_weapon"});
    frames.runFrames(60);
    EXPECT_FALSE(isOpen(popup));
}

// A refused or cut purchase: the popup stays for another try and the player keeps what they had.
TEST_F(ConfirmPurchaseTest, AFailedPurchaseGivesNothingAndTakesNothing) {
    // Four ways to fail: an error status, a lost connection, status 200 with another msg, and a
    // body that is not JSON. Status 200 alone must therefore not count as a purchase.
    for (const Reply& failure :
         {Reply::of(500, R"({"msg":"NETWORK_INTERNAL"})"), Reply::failure("connection reset"),
          Reply::of(200, R"({"msg":"NETWORK_INTERNAL"})"), Reply::of(200, "not json")}) {
        script(Type::POST, ShopPurchaseTest::kBuyPath, failure);
        ConfirmPurchasePopup* popup = open(30200);
        ASSERT_NE(popup, nullptr);
        press(popup, Currency::Gem);
        deliver();
        frames.runFrames(60);
        EXPECT_EQ(user()->gems, 50);
        EXPECT_EQ(user()->gold, 100);
        EXPECT_FALSE(Galdora::InventorySystem::getInstance()->getUserHasItem(30200));
        // empty() is tested first because back() must not be called on an empty list. Other toasts
        // are allowed; the last one must not announce a purchase.
        EXPECT_TRUE(toasts().empty() || toasts().back() != "info: Item bought");
        // The popup is closed by hand, since a failure leaves it open and the next pass opens its
        // own.
        popup->popThis();
        frames.runFrames(60);
    }
    // Checked after the loop, so it covers all four failures at once.
    EXPECT_TRUE(trackedNames().empty());
}

// The reply takes off the price the request paid, never more than the wallet holds when it
// comes (another reply may have lowered it meanwhile).
TEST_F(ConfirmPurchaseTest, AFeatherReplyNeverTakesTheWalletBelowZero) {
    user()->goldFeathers = 7;
    script(Type::POST, kFeatherBuyPath, Reply::held());
    ConfirmPurchasePopup* popup = open(203, ConfirmPurchasePopup::GoldFeatherOnly);
    ASSERT_NE(popup, nullptr);
    press(popup, Currency::GoldFeather);
    deliver();
    // Lowers the wallet while the request is pending. Taking off the full 5 would leave -2, so the
    // balance stops at 0, and the item is still given because the server accepted the purchase.
    user()->goldFeathers = 3;
    http->answerHeld(0, Reply::of(200, R"({"msg":"OK"})"));
    deliver();
    EXPECT_EQ(user()->goldFeathers, 0);
    EXPECT_TRUE(Galdora::InventorySystem::getInstance()->getUserHasItem(203));
}

TEST_F(ConfirmPurchaseTest, AFailedFeatherPurchaseKeepsTheFeathers) {
    user()->goldFeathers = 7;
    // The feathers are taken off on success rather than when the request is sent, so a refusal
    // leaves all 7 without a refund.
    script(Type::POST, kFeatherBuyPath, Reply::of(500, R"({"msg":"NETWORK_INTERNAL"})"));
    ConfirmPurchasePopup* popup = open(203, ConfirmPurchasePopup::GoldFeatherOnly);
    ASSERT_NE(popup, nullptr);
    press(popup, Currency::GoldFeather);
    deliver();
    frames.runFrames(60);
    EXPECT_EQ(user()->goldFeathers, 7);
    EXPECT_FALSE(Galdora::InventorySystem::getInstance()->getUserHasItem(203));
    EXPECT_TRUE(isOpen(popup));
    EXPECT_TRUE(trackedNames().empty());
}

TEST_F(ConfirmPurchaseTest, PricesTurnRedWhileThePlayerHoldsLess) {
    ConfirmPurchasePopup* popup = open(30200);
    ASSERT_NE(popup, nullptr);
    // Reads the first label found inside the button, which is its price. at(0) throws if there is
    // no label, where plain indexing would be undefined.
    const auto priceColour = [&](Currency currency) {
        const auto labels =
            engine::NodeQuery::findAllOf<Galdora::gdLabel>(popup->getBuyButton(currency));
        return labels.at(0)->getColor();
    };
    EXPECT_EQ(priceColour(Currency::Gem), engine::Color3B::WHITE);
    EXPECT_EQ(priceColour(Currency::Gold), engine::Color3B::RED);
    // Now enough for the gold price. A single tick must change the colour, so the popup compares
    // price and wallet while it is open and not just when it is built.
    user()->gold = 200;
    frames.tick();
    EXPECT_EQ(priceColour(Currency::Gold), engine::Color3B::WHITE);
}

TEST_F(ConfirmPurchaseTest, AWeaponForAnotherRaceShowsNoRooster) {
    ConfirmPurchasePopup* popup = open(202);
    ASSERT_NE(popup, nullptr);
    // There is no preview to show for this weapon; the panel has the unavailable picture instead,
    // which is looked for by frame name.
    EXPECT_EQ(popup->getPreview(), nullptr);
    const auto sprites = engine::NodeQuery::findAllOf<engine::Sprite>(popup->getPanel());
    bool unavailable = false;
    for (const engine::Sprite* sprite : sprites) {
        // A sprite may have no frame, so the pointer is tested before its name is read. A match
        // found earlier is kept through the rest of the loop.
        unavailable =
            unavailable || (sprite->getSpriteFrame() &&
                            sprite->getSpriteFrame()->getName() == "CPS_RaceUnavailable.png");
    }
    EXPECT_TRUE(unavailable);
}

// Gold short: the shortfall popup sells a gold package, then the same button buys by itself.
TEST_F(ConfirmPurchaseTest, AfterTheShortfallPopupBoughtGoldTheSameButtonBuysAgain) {
    // Scripted once, this reply answers both purchases: the gold package and then the item itself.
    script(Type::POST, ShopPurchaseTest::kBuyPath, Reply::of(200, walletReply(40, 1100)));
    ConfirmPurchasePopup* popup = open(30200);
    ASSERT_NE(popup, nullptr);
    press(popup, Currency::Gold);
    // Time for the shortfall popup to open; the 100 gold does not cover the item's price.
    frames.runFrames(40);
    ASSERT_EQ(shortfallPopups().size(), 1u);
    PleaseBuyPopup* shortfall = shortfallPopups()[0];
    ASSERT_FALSE(shortfall->getCells().empty());
    // Confirms the first cell, which the requests below show to be gold package 30006, paid with
    // gems.
    shortfall->confirmCallback(shortfall->getCells()[0]->getItemCard());
    deliver();
    // The first delivery brings the package's reply, which sets off the second purchase; this one
    // brings that purchase's reply.
    deliver();

    // The order matters: the gold arrives first, then item 30200 is bought with currency 3,
    // without another press.
    EXPECT_EQ(sentTo(kBuyPath), (std::vector<std::string>{R"({"itemID":30006,"currency":2})",
                                                          R"({"itemID":30200,"currency":3})"}));
    // The popup remembers the currency of the first press, which is how the repeated purchase
    // knows to pay in gold.
    EXPECT_EQ(popup->getChosenCurrency(), Currency::Gold);
    frames.runFrames(60);
    EXPECT_TRUE(shortfallPopups().empty());
    EXPECT_FALSE(isOpen(popup));
    // One use shows that the item was given once, although two purchases went through.
    EXPECT_EQ(
        Galdora::InventorySystem::getInstance()->getInvetoryItemData(30200)->getRemainingUses(), 1);
}

}  // namespace
