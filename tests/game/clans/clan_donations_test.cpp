// Card donations: the request popup with its picker and the received-cards popup.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/clans/clan_screens_test.h"
#include "game/clans/clan_services.h"
#include "game/clans/donations/gd_clan_arsenal_panel.h"
#include "game/clans/donations/gd_clan_donated_cards_panel.h"
#include "game/core/screens/screen_openers.h"

namespace {

using clans_test::ClanScreensTest;
using clans_test::Reply;
using clans_test::Role;
using clans_test::Type;
using Galdora::GDClanArsenalPanel;
using Galdora::GDClanDonatedCardsPanel;

// The donation request goes to this path as a POST; the tests script the reply for it and also
// compare it with the start of the logged request.
constexpr const char* kRequestUrl = "/gdclan/donate/request";
// A rare card of the fixture catalogue.
constexpr int kClanDonationsRareCard = 101;

// Replaces the card picker with a stub that only records its arguments. No real picker opens, so a
// test plays the player's choice by calling pick(id) itself after the popup is open.
class ClanDonationsTest : public ClanScreensTest {
  protected:
    void SetUp() override {
        ClanScreensTest::SetUp();
        Galdora::ScreenOpeners::get().arsenalPicker.set(
            [this](engine::Node* holder, std::function<void(int)> pick) {
                // Both arguments are kept: the node lets a test check where the picker would be
                // placed, and the callback is the popup's own handler for a chosen card.
                pickerHolder = holder;
                this->pick = std::move(pick);
            });
    }
    // The request popup, pushed and open.
    GDClanArsenalPanel* openRequest() {
        // EXPECT is used because the fatal ASSERT macros only compile in functions that return
        // void. A failed push is therefore reported here while the test goes on, and callers check
        // the pointer themselves.
        GDClanArsenalPanel* panel = GDClanArsenalPanel::create();
        EXPECT_TRUE(push(panel));
        return panel;
    }

    // Stays null until the popup asks for a picker, so a non-null value proves that the opener was
    // called.
    engine::Node* pickerHolder = nullptr;
    std::function<void(int)> pick;
};

TEST_F(ClanDonationsTest, APickedCardIsAskedForOnceConfirmed) {
    cacheOwnClan(Role::soldier);
    script(Type::POST, kRequestUrl,
           Reply::of(200, R"({"msg":"OK","data":{"shopItemId":101,"expireDate":9000000000,)"
                          R"("count":null}})"));
    GDClanArsenalPanel* panel = openRequest();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(pickerHolder, nullptr);
    EXPECT_EQ(pickerHolder, panel->getPickerHolder()) << "the picker sits in the clipping layout";

    // Card ids of zero and below count as no choice, so neither may bring up the confirmation.
    for (int id : {0, -3}) {
        pick(id);
        EXPECT_EQ(panel->getConfirmPopup(), nullptr) << id;
    }
    pick(kClanDonationsRareCard);
    frames.runFrames(30);
    ASSERT_NE(panel->getConfirmPopup(), nullptr);
    // The confirmation popup carries the chosen card id as its tag.
    EXPECT_EQ(panel->getConfirmPopup()->getTag(), kClanDonationsRareCard);
    EXPECT_TRUE(http->sent().empty()) << "nothing before the confirmation";
    panel->itemRequest(nullptr);
    frames.runFrames(30);
    // Each logged entry is the path, a space and the JSON body. Comparing the whole vector also
    // proves that exactly one request went out.
    EXPECT_EQ(sent(),
              std::vector<std::string>{std::string(kRequestUrl) + R"( {"shopItemId":101})"});

    const Galdora::GDClanUserData me =
        clans()->getClanDetail(clans_test::Flag::ownClan)->getData()->getUserDataById(kMe);
    EXPECT_EQ(me.donateShopItemId, kClanDonationsRareCard);
    // 9000000000 does not fit in 32 bits, so this also guards the width of the expiry date from
    // parsing to storage.
    EXPECT_EQ(me.donateExpireDate, 9000000000);
    EXPECT_EQ(me.donateCount, 0) << "a null count leaves the count";
    EXPECT_FALSE(isShown(panel)) << "closed after the reply";
}

// Covers the two ways a request can come to nothing: the player cancels, which sends nothing, and
// the server answers 500, which must leave the member record as it was. The second pick also shows
// that the popup can be used again after a cancel.
TEST_F(ClanDonationsTest, CancelAndFailureKeepThePanel) {
    cacheOwnClan(Role::soldier);
    script(Type::POST, kRequestUrl, Reply::of(500, ""));
    GDClanArsenalPanel* panel = openRequest();
    ASSERT_NE(panel, nullptr);
    pick(kClanDonationsRareCard);
    frames.runFrames(30);
    panel->closeMessageBoxPopUp(nullptr);
    frames.runFrames(30);
    EXPECT_EQ(panel->getConfirmPopup(), nullptr);
    EXPECT_TRUE(http->sent().empty());

    pick(kClanDonationsRareCard);
    frames.runFrames(30);
    panel->itemRequest(nullptr);
    frames.runFrames(60);
    EXPECT_EQ(http->sent().size(), 1u);
    EXPECT_TRUE(isShown(panel)) << "a failure leaves the panel open";
    // -1 marks a member with no requested card; a failed request must not store the id 101 that
    // was sent.
    EXPECT_EQ(clans()
                  ->getClanDetail(clans_test::Flag::ownClan)
                  ->getData()
                  ->getUserDataById(kMe)
                  .donateShopItemId,
              -1);
}

TEST_F(ClanDonationsTest, ReceivedCardsAgainstTheRaritysLimit) {
    // The limit is looked up by the card's rarity, so the card has to be known before the panels
    // are built.
    loadCatalogue();
    struct Case {
        const char* table;
        int shopItemId;
        int count;
        const char* text;
        float percent;
    };
    const Case cases[] = {
        {R"({"clanDonation":{"2":[10,3]}})", kClanDonationsRareCard, 3, "3 / 10", 30},
        {R"({"clanDonation":{"2":[10,3]}})", kClanDonationsRareCard, 12, "12 / 10", 100},
        {R"({"clanDonation":{"4":[20]}})", kClanDonationsRareCard, 3, "3 / 0", 0},
        {R"({"clanDonation":{"2":[10]}})", 999, 3, "3 / 0", 0},
    };
    // The first number of a rarity's row is the limit: 3 of 10 gives 30 %, and 12 of 10 keeps its
    // text but stops the bar at 100 %. Without a row for the rarity, or with unknown card 999, the
    // limit is 0 and the bar stays at 0 instead of dividing by zero.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Every case loads its own table. The third expects limit 0 although the one before had a
        // row for "2", so loading must replace the old rows and not merge into them.
        ASSERT_TRUE(clans()->initClanDonationDetail(parse(c.table)));
        Galdora::GDClanDonationData donation;
        donation.init(21, "Ana", c.shopItemId, kNow + 100, c.count, 0);
        GDClanDonatedCardsPanel* panel = GDClanDonatedCardsPanel::create(donation);
        ASSERT_NE(panel, nullptr);
        EXPECT_NE(panel->getProgressLabel()->getDisplayText().find(c.text), std::string::npos)
            << panel->getProgressLabel()->getDisplayText();
        EXPECT_FLOAT_EQ(panel->getProgressBar()->getPercent(), c.percent);
    }
    // An unknown card still yields a node, so callers can add the result without a null check.
    engine::Node* unknown = GDClanDonatedCardsPanel::getItemIcon(999);
    ASSERT_NE(unknown, nullptr);
    EXPECT_TRUE(unknown->getChildren().empty()) << "the empty card";
}

}  // namespace

namespace {

// Other subsystems' screens (the chat) open the request popup through its opener.
TEST_F(ClanDonationsTest, TheArsenalOpenerPushesTheRequestPopupAndTellsWhenItCloses) {
    cacheOwnClan(Role::soldier);
    Galdora::ClanServices::install();
    int closed = 0;
    // The callback is the opener's only sign to the caller that the popup is gone, so it must stay
    // silent while the popup is open and then run exactly once.
    Galdora::ScreenOpeners::get().clanArsenalPanel(screen, [&closed] { ++closed; });
    frames.runFrames(30);
    const auto panels = engine::NodeQuery::findAllOf<GDClanArsenalPanel>(screen);
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(closed, 0);
    panels[0]->popThis();
    frames.runFrames(30);
    EXPECT_TRUE(engine::NodeQuery::findAllOf<GDClanArsenalPanel>(screen).empty());
    EXPECT_EQ(closed, 1);
}

}  // namespace
