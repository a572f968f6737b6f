/*
 * Checks which of three faces the piggy bank popup shows, and what the buy button and the
 * countdown do on them. A test first puts the bank in a state through login data, then opens the
 * popup, which takes its face from that state. The bank outlives the popups, so a change made
 * while none is open shows in the next one created. Time moves in two ways: jumps of engine::Clock
 * decide when a break ends, and frames let an open popup notice it and play its closing.
 */
#include "game/shop/offers/piggy_bank_offer_popup.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/runtime/clock.h"
#include "engine/storage/key_value_store.h"
#include "game/shop/offers/offers_test.h"
#include "game/shop/purchase_manager.h"

namespace {

using Galdora::PiggyBankFace;
using Galdora::PiggyBankManager;
using Galdora::PiggyBankOfferPopup;

// Level 1 holds 10 gems and breaks for 60 minutes, level 2 holds 20.
constexpr const char* kOfferLevels = R"({"piggyBankInfo": {"1": [10, 60], "2": [20, 60]}})";

class PiggyBankOfferPopupTest : public offers_test::OffersTest {
  protected:
    void SetUp() override {
        OffersTest::SetUp();
        screen = Galdora::LayerExtension::create();
        scene->addChild(screen);
        frames.runFrames(1);
    }
    void TearDown() override {
        // The scene holds the layer as its child; this raw pointer is dropped first because it
        // must not outlive the base teardown.
        screen = nullptr;
        OffersTest::TearDown();
    }
    // The bank of the login data: level 1 with these gems, not breaking.
    static void holdBank(int gems) {
        // gtest's ASSERT macros return from the function they stand in, so this helper has to be
        // void. A failure ends the helper and marks the test failed, but the calling test runs on.
        ASSERT_TRUE(piggyBank()->initConfig(parse(kOfferLevels)));
        ASSERT_TRUE(piggyBank()->initFromServer(
            parse(R"({"piggyBank": [1, )" + std::to_string(gems) + ", 0]}")));
    }
    // A popup built and pushed on the screen, its zoom done; null when none was built.
    PiggyBankOfferPopup* open() {
        PiggyBankOfferPopup* popup = PiggyBankOfferPopup::create();
        if (popup) {
            screen->pushPopup(popup);
            frames.runFrames(30);
        }
        return popup;
    }
    // A closed popup has lost its parent and counts as not shown. The pointer is read to find that
    // out, so a test that expects the popup to close must hold a RefPtr to it.
    bool isShown(const engine::Node* popup) const { return popup && popup->getParent() == screen; }
    static bool brokenStored() {
        return engine::KeyValueStore::getInstance()->getBoolForKey(PiggyBankManager::kBrokenKey,
                                                                   false);
    }

    Galdora::LayerExtension* screen = nullptr;
};

TEST_F(PiggyBankOfferPopupTest, TheFacesFollowTheBankThroughABreakThatRunsOutUnbought) {
    holdBank(4);
    storeDetails("piggy_bank");
    PiggyBankOfferPopup* popup = open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getFace(), PiggyBankFace::Filling);
    EXPECT_TRUE(showsText(popup, "lvl 1"));
    EXPECT_TRUE(showsText(popup, "4/10"));
    EXPECT_TRUE(showsText(popup, "Only $4.99"));
    EXPECT_TRUE(popup->getBuyButton()->isEnabled());
    EXPECT_EQ(popup->getCountdown(), nullptr);
    popup->popThis();
    frames.runFrames(30);

    // Filling up starts the break: the full face counts down to its end.
    piggyBank()->addGemToPiggyBank(6);
    ASSERT_TRUE(piggyBank()->isBreaking());
    popup = open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getFace(), PiggyBankFace::Full);
    EXPECT_TRUE(showsText(popup, "10/10"));
    EXPECT_TRUE(showsText(popup, "One-time offer"));
    ASSERT_NE(popup->getCountdown(), nullptr);
    EXPECT_EQ(text(popup->getCountdown()), "01:00:00");
    frames.runFrames(1);
    // 3600 - 61 = 3539 seconds are left, which reads 00:58:59. The frames give the label time to
    // refresh and take nothing off the clock it counts by.
    engine::Clock::advanceSeconds(61);
    frames.runSeconds(1.05f);
    EXPECT_EQ(text(popup->getCountdown()), "00:58:59");
    // The full face does not answer the break.
    EXPECT_TRUE(brokenStored());
    popup->popThis();
    frames.runFrames(30);

    // The break runs out unbought: the broken face shows once, then the empty bank.
    engine::Clock::advanceSeconds(3600);
    // The break began 61 + 3600 = 3661 seconds ago, past its 3600. Calling the update by hand
    // makes the manager register the end without running frames.
    piggyBank()->oneSecondUpdate(1);
    ASSERT_FALSE(piggyBank()->isBreaking());
    popup = open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getFace(), PiggyBankFace::Broken);
    EXPECT_TRUE(showsText(popup, "Your piggy bank broke"));
    EXPECT_EQ(popup->getBuyButton(), nullptr);
    // Opening the broken face clears the stored flag, so the popup opened next is back to filling.
    EXPECT_FALSE(brokenStored());
    popup->popThis();
    frames.runFrames(30);

    popup = open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getFace(), PiggyBankFace::Filling);
    EXPECT_TRUE(showsText(popup, "0/10"));
    EXPECT_FALSE(popup->getBuyButton()->isEnabled());
}

TEST_F(PiggyBankOfferPopupTest, TheBuyButtonWaitsForTheStorePriceAndGems) {
    struct Case {
        const char* name;
        int gems;
        bool priceKnown;
        bool enabled;
    };
    const Case cases[] = {
        {"gems and a price", 3, true, true},
        {"no price yet", 3, false, false},
        {"an empty bank", 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case stores a price. Loading the catalogue afresh drops it, so the second case
        // really starts without one.
        ASSERT_TRUE(Galdora::ShopSystem::getInstance()->initFromServer(
            shopFixture("offers/catalogue.json")));
        holdBank(c.gems);
        if (c.priceKnown) {
            storeDetails("piggy_bank");
        }
        PiggyBankOfferPopup* popup = open();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getBuyButton()->isEnabled(), c.enabled);
        popup->pop();
        frames.runFrames(2);
    }
}

TEST_F(PiggyBankOfferPopupTest, BuyingStartsThePackagesPurchaseAndCloses) {
    holdBank(5);
    storeDetails("piggy_bank");
    PiggyBankOfferPopup* popup = open();
    ASSERT_NE(popup, nullptr);
    engine::RefPtr<PiggyBankOfferPopup> kept(popup);
    tap(popup->getBuyButton());
    frames.runFrames(30);
    EXPECT_EQ(Galdora::PurchaseManager::getInstance()->getPendingSku(), "piggy_bank");
    EXPECT_FALSE(isShown(popup));
}

TEST_F(PiggyBankOfferPopupTest, TheFullFaceClosesItselfWhenTheBreakEnds) {
    holdBank(9);
    piggyBank()->addGemToPiggyBank(1);
    PiggyBankOfferPopup* popup = open();
    ASSERT_NE(popup, nullptr);
    engine::RefPtr<PiggyBankOfferPopup> kept(popup);
    // One of the 3600 seconds is left, so the popup must stay; the single second added below lands
    // exactly on the end of the break.
    engine::Clock::advanceSeconds(3599);
    frames.runSeconds(1.05f);
    EXPECT_TRUE(isShown(popup));
    engine::Clock::advanceSeconds(1);
    frames.runSeconds(1.6f);
    EXPECT_FALSE(isShown(popup));
}

TEST_F(PiggyBankOfferPopupTest, WithoutThePackageOnlyTheBrokenFaceIsBuilt) {
    ASSERT_TRUE(Galdora::ShopSystem::getInstance()->initFromServer(
        parse(R"({"data": {"weapons": [], "armors": [], "consumable": [], "packages": []}})")));
    holdBank(4);
    EXPECT_EQ(PiggyBankOfferPopup::create(), nullptr);
    piggyBank()->addGemToPiggyBank(6);
    EXPECT_EQ(PiggyBankOfferPopup::create(), nullptr);
    // Ends the break without moving the clock. The broken face has no buy button, so it can be
    // built without a package to sell.
    piggyBank()->breakPiggyBank();
    EXPECT_NE(PiggyBankOfferPopup::create(), nullptr);
}

TEST_F(PiggyBankOfferPopupTest, TheOpenerPushesThePopupOnTheScreen) {
    holdBank(4);
    Galdora::ScreenOpeners::get().piggyBankOfferPopup(screen);
    const auto popups = all<PiggyBankOfferPopup>(screen);
    // No frame has run since the opener was called: the popup is on the screen as soon as the
    // opener returns.
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->getParent(), screen);
}

}  // namespace
