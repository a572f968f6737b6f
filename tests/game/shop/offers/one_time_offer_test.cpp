/*
 * Checks the popup that sells one package for a limited time, from the login reply that announces
 * it to the purchase or the expiry that closes it. A login stores the offer and marks its popup as
 * due; showing the popup clears the mark, and the next login sets it again. The popup takes its
 * contents from the catalogue package that the offer names, and its buy button needs the store's
 * price. Time has two parts here: the clock decides how long the offer lasts, and running frames
 * lets the popup notice it.
 */
#include "game/shop/offers/one_time_offer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/clock.h"
#include "game/roosters/package_shop_item.h"
#include "game/shop/offers/offers_test.h"
#include "game/shop/purchase_manager.h"

namespace {

using Galdora::Currency;
using Galdora::OneTimeOffer;

class OneTimeOfferTest : public offers_test::OffersTest {
  protected:
    void SetUp() override {
        // The base goes first, because the scene and the frame runner used below come from it.
        OffersTest::SetUp();
        screen = Galdora::LayerExtension::create();
        scene->addChild(screen);
        frames.runFrames(1);
    }
    void TearDown() override {
        // The pointer does not own the screen, so it is cleared before the base takes its setting
        // down.
        screen = nullptr;
        OffersTest::TearDown();
    }
    // The login data's offer of the package, expiring in an hour.
    static void login(int packageId, int64_t expiry = kNow + 3600) {
        // The package id and the expiry, in absolute seconds, are spliced into the JSON, and the
        // last two braces close the offer and the reply. Calling this again in a test acts as a
        // new login.
        chests()->initSpecialOfferChest(parse(R"({"offer": {"chest": )" + chestJson(90, 2, 0) +
                                              R"(, "expiry": )" + std::to_string(expiry) +
                                              R"(, "id": )" + std::to_string(packageId) + "}}"));
    }
    // What the map does: the offer while its marking is due.
    OneTimeOffer* mapShowsOffer() {
        // Both must hold: the mark says that the popup has not been shown since the last login,
        // and the other that the offer still stands.
        if (!chests()->getOfferPopupPending() || !chests()->getOfferAvailable()) {
            return nullptr;
        }
        Galdora::ScreenOpeners::get().oneTimeOffer(screen);
        frames.runFrames(30);
        const auto shown = all<OneTimeOffer>(screen);
        // The search may find several popups; the last one is taken as the newest. Null means that
        // the opener showed nothing.
        return shown.empty() ? nullptr : shown.back();
    }
    // The package's contents as laid out: "x title" for each title, left to right, and the
    // pictures' files.
    static std::vector<std::string> contents(const OneTimeOffer* offer) {
        std::vector<std::string> shown;
        for (const engine::Node* child : offer->getPanel()->getChildren()) {
            // The panel also holds its buttons and other texts. Only the children named as content
            // belong to the package.
            if (child->getName() != OneTimeOffer::kContentName) {
                continue;
            }
            const std::string x = std::to_string(static_cast<int>(child->getPosition().x));
            if (const auto* label = dynamic_cast<const engine::Label*>(child)) {
                shown.push_back(x + " " + text(label));
            } else if (const auto* sprite = dynamic_cast<const engine::Sprite*>(child)) {
                shown.push_back(x + " " + sprite->getTexture()->getFileName());
            } else {
                // A node that is neither a label nor a sprite is listed by its type, as the
                // animated chest is: "70 SkeletonAnimation".
                shown.push_back(x + " " + child->getTypeName());
            }
        }
        return shown;
    }
    // Null counts as not shown. A popup that may have left must be held by a RefPtr before it is
    // passed here, since its parent is read.
    bool isShown(const engine::Node* popup) const { return popup && popup->getParent() == screen; }

    Galdora::LayerExtension* screen = nullptr;
};

TEST_F(OneTimeOfferTest, TheMapShowsTheOfferOncePerLoginMarking) {
    login(kChestOffer);
    OneTimeOffer* offer = mapShowsOffer();
    ASSERT_NE(offer, nullptr);
    // Keeps the popup alive after it is closed, so that the check below can still read its parent.
    engine::RefPtr<OneTimeOffer> kept(offer);
    EXPECT_FALSE(chests()->getOfferPopupPending());
    EXPECT_EQ(trackedNames(), std::vector<std::string>{"specialOffer_view"});
    tap(offer->getPanel()->getChildren().back());  // the close button
    frames.runFrames(30);
    EXPECT_FALSE(isShown(offer));
    // Closing it does not bring it back while the offer lasts.
    EXPECT_EQ(mapShowsOffer(), nullptr);
    EXPECT_TRUE(chests()->getOfferAvailable());
    // The next login marks it again.
    login(kChestOffer);
    EXPECT_NE(mapShowsOffer(), nullptr);
}

TEST_F(OneTimeOfferTest, ThePanelShowsThePackagesChestCurrenciesAndWorth) {
    login(kChestOffer);
    OneTimeOffer* offer = OneTimeOffer::create();
    ASSERT_NE(offer, nullptr);
    screen->pushPopup(offer);
    frames.runFrames(30);
    // The chest first, then gems, gold and silver feathers from x 138 in steps of 64; a
    // currency without a picture of its own shows only its title.
    EXPECT_EQ(contents(offer),
              (std::vector<std::string>{"70 SkeletonAnimation", "138 item_icons/SHS_Gem-4.pvr.ccz",
                                        "138 200 gems", "202 item_icons/SHS_Gold-4.pvr.ccz",
                                        "202 5000 gold", "266 3 silver feathers"}));
    EXPECT_TRUE(showsText(offer, "Common chest"));
    const auto* package = Galdora::ShopSystem::getInstance()->getItemById(kChestOffer);
    EXPECT_TRUE(showsText(offer, "Worth " + package->getOriginalRealPriceText()));
    EXPECT_TRUE(showsText(offer, "One-time offer"));
    // The expiry is 3600 seconds after the fixed clock. The 30 frames above do not move that
    // clock, so the full hour is still shown.
    EXPECT_EQ(text(offer->getCountdown()), "01:00:00");
}

TEST_F(OneTimeOfferTest, APackageWithoutAChestShowsOnlyItsCurrencies) {
    login(kGemOffer);
    OneTimeOffer* offer = OneTimeOffer::create();
    ASSERT_NE(offer, nullptr);
    // The currencies start at x 138 even without a chest, and the chest's place at x 70 stays
    // empty.
    EXPECT_EQ(contents(offer),
              (std::vector<std::string>{"138 item_icons/SHS_Gem-4.pvr.ccz", "138 100 gems"}));
}

TEST_F(OneTimeOfferTest, BuyingWaitsForTheStorePriceThenStartsThePurchaseAndLeavesAtOnce) {
    login(kChestOffer);
    OneTimeOffer* offer = mapShowsOffer();
    ASSERT_NE(offer, nullptr);
    // The store has not yet given a price for the product, so the offer can be seen but not
    // bought.
    EXPECT_FALSE(offer->getBuyButton()->isEnabled());
    offer->pop();
    frames.runFrames(2);

    storeDetails("offer_1");
    // The first popup used up the mark, so a second login is needed before the map shows the offer
    // again.
    login(kChestOffer);
    offer = mapShowsOffer();
    ASSERT_NE(offer, nullptr);
    engine::RefPtr<OneTimeOffer> kept(offer);
    EXPECT_TRUE(showsText(offer, "Only $4.99"));
    ASSERT_TRUE(offer->getBuyButton()->isEnabled());
    const engine::Size size = offer->getBuyButton()->getContentSize();
    // The tap goes in at world coordinates, so the centre of the button is converted from its own
    // space.
    input.tap(
        offer->getBuyButton()->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    // No frame runs between the tap and this check: the popup leaves within the tap itself,
    // without waiting for the store.
    EXPECT_FALSE(isShown(offer));
    EXPECT_EQ(Galdora::PurchaseManager::getInstance()->getPendingSku(), "offer_1");
}

TEST_F(OneTimeOfferTest, AnOfferThatExpiresWhileOpenClosesIt) {
    login(kChestOffer, kNow + 2);
    OneTimeOffer* offer = mapShowsOffer();
    ASSERT_NE(offer, nullptr);
    engine::RefPtr<OneTimeOffer> kept(offer);
    EXPECT_EQ(text(offer->getCountdown()), "00:00:02");
    // The clock and the frames move separately. Advancing the clock changes the time left, and the
    // label follows only when frames run, here for slightly more than a second.
    engine::Clock::advanceSeconds(1);
    frames.runSeconds(1.05f);
    EXPECT_EQ(text(offer->getCountdown()), "00:00:01");
    engine::Clock::advanceSeconds(1);
    frames.runSeconds(1.6f);
    EXPECT_FALSE(isShown(offer));
}

TEST_F(OneTimeOfferTest, NoOfferOrAnOfferOfNoPackageBuildsNothing) {
    EXPECT_EQ(OneTimeOffer::create(), nullptr);
    // The offer names a catalogue item that is not a package, so there is nothing to sell.
    login(kSpear);
    EXPECT_EQ(OneTimeOffer::create(), nullptr);
    // The package is valid this time, but an expiry of 0 lies before the clock.
    login(kChestOffer, 0);
    EXPECT_EQ(OneTimeOffer::create(), nullptr);
}

TEST_F(OneTimeOfferTest, TitlesAndPicturesOfTheCurrencies) {
    EXPECT_EQ(OneTimeOffer::getTitle(Currency::Gem, 200, 0), "200 gems");
    // A third argument of 1 takes precedence over the currency and the amount: the 7 gold are not
    // mentioned.
    EXPECT_EQ(OneTimeOffer::getTitle(Currency::Gold, 7, 1), "Chest");
    EXPECT_EQ(OneTimeOffer::getIconForCurrency(Currency::Gem), OneTimeOffer::kGemIcon);
    EXPECT_EQ(OneTimeOffer::getIconForCurrency(Currency::Gold), OneTimeOffer::kGoldIcon);
    // An empty name means no picture, which is why the silver feathers appear in the panel as a
    // title only.
    EXPECT_EQ(OneTimeOffer::getIconForCurrency(Currency::SilverFeather), "");
}

}  // namespace
