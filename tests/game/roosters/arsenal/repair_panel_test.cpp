/*
 * Drives a real RepairPanel through what it shows, repairs, upgrades and closing, against a
 * scripted server and a clock the tests move by hand. A test first fills the inventory and scripts
 * the reply, then opens the panel, taps and runs frames, because the panel reads the owned item
 * when it is created and replies arrive over later frames. The fixture swaps the shortfall popup
 * for a recorder and logs opener calls and change events into its members, so a test can check
 * what the panel asked of the rest of the game. Small readers turn node trees into strings, which
 * lets whole rows be compared at once.
 */
#include "game/roosters/arsenal/repair_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/events/event_dispatcher.h"
#include "engine/media/audio_engine.h"
#include "engine/ui/menu.h"
#include "game/core/data/game_configs.h"
#include "game/core/data/game_helpers.h"
#include "game/core/services/analytics_service.h"
#include "game/core/services/sound_manager.h"
#include "game/core/ui/full_upgrade_badge.h"
#include "game/core/ui/message_box_popup.h"
#include "game/roosters/arsenal/arsenal_test.h"
#include "game/roosters/drawing/rooster_skeleton.h"
#include "game/roosters/rooster_shop_item.h"
#include "game/shop/purchase_button.h"

namespace {

using Galdora::GameHelpers;
using Galdora::PurchaseButton;
using Galdora::RepairPanel;
using Galdora::RepairState;

// The spear: 20 uses, 10 gold and 30 s a use to repair; 5 cards to upgrade for 100 gold to
// the Spear II (24 uses, damage 8 to 12).
constexpr const char* kWornSpear = "[201, 1, 14, 5, 0]";

// One recorded call of the shortfall popup.
struct PleaseBuyCall {
    // Compared with kGoldShortfall or kGemShortfall to tell which currency was missing.
    int type;
    // Calling this with the recorded sender plays the part of a finished purchase: the panel then
    // handles the tap again.
    std::function<void(engine::Ref*)> done;
    engine::Ref* sender;
};

// Its callbacks capture the fixture itself, so the listener and the recorder must not outlive a
// test.
class RepairPanelTest : public arsenal_test::ArsenalTest {
  protected:
    // The base comes first: it loads the catalogue and starts the session that the panel works
    // with.
    void SetUp() override {
        ArsenalTest::SetUp();
        Galdora::SoundManager::initialize();
        // No popup opens in these tests. The call is kept with its callback, so a test decides
        // when, and whether, the purchase succeeds.
        Galdora::ScreenOpeners::get().pleaseBuyPopup.set(
            [this](Galdora::LayerExtension*, int type, std::function<void(engine::Ref*)> done,
                   engine::Ref* sender) {
                pleaseBuy.push_back({type, std::move(done), sender});
            });
        // Opener calls are logged as a name and argument strings, the form that openerCalled()
        // compares.
        Galdora::ScreenOpenerLog::setRecorder(
            [this](const Galdora::ScreenOpenerCall& call) { openerCalls.push_back(call); });
        // The returned pointer is kept because the dispatcher needs it to remove the listener
        // again.
        changed = engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            RepairPanel::kChangedEvent, [this](engine::EventCustom*) { ++changes; });
    }
    // The listener and the recorder go before the base tears down. Left in place, a later event
    // would write to the members of a destroyed fixture.
    void TearDown() override {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(changed);
        Galdora::ScreenOpenerLog::setRecorder({});
        ArsenalTest::TearDown();
    }

    // The panel of the owned member of an item, pushed on the root screen and opened.
    RepairPanel* open(int itemId, Galdora::LayerExtension* on = nullptr) {
        // own() must have run before this. The id names the member owned now: a record of item 101
        // at level 2 is opened as 102.
        RepairPanel* panel = RepairPanel::create(inventory()->getUserItem(itemId));
        // ASSERT_NE cannot be used in a function that returns a value, so a test that has to stop
        // on a missing panel asserts on the result itself.
        EXPECT_NE(panel, nullptr);
        (on ? on : root)->pushPopup(panel);
        // Gives the pushed popup time to enter and settle before a test reads or taps it.
        frames.runFrames(40);
        return panel;
    }
    // The info rows as "left | right".
    static std::vector<std::string> rows(const RepairPanel* panel) {
        // Looks at direct gdLabel children, in child order: the first is the left text, the second
        // the right. Text nested deeper stays out, which is why the level row of a spear with 5 of
        // 5 cards still reads "Level 1".
        std::vector<std::string> lines;
        for (const engine::Node* row : panel->getRowsNode()->getChildren()) {
            std::vector<std::string> texts;
            for (const engine::Node* child : row->getChildren()) {
                if (const auto* label = dynamic_cast<const Galdora::gdLabel*>(child)) {
                    texts.push_back(text(label));
                }
            }
            // A row without labels still yields an empty line, so the indices of the rows after it
            // do not shift.
            lines.push_back(texts.empty() ? ""
                                          : texts[0] + (texts.size() > 1 ? " | " + texts[1] : ""));
        }
        return lines;
    }
    // A missing hints node and one without signs both give an empty list, so a test for "no hints"
    // holds in either case. The labels sit two levels down, inside the signs.
    static std::vector<std::string> hints(const RepairPanel* panel) {
        std::vector<std::string> texts;
        if (!panel->getHintsNode()) {
            return texts;
        }
        for (const engine::Node* sign : panel->getHintsNode()->getChildren()) {
            for (const engine::Node* child : sign->getChildren()) {
                if (const auto* label = dynamic_cast<const Galdora::gdLabel*>(child)) {
                    texts.push_back(text(label));
                }
            }
        }
        return texts;
    }
    // Walks up through the parents, since a node that is itself visible is still hidden when its
    // box is not. A null node skips the loop and counts as shown, so a pointer that may be null
    // needs its own check first.
    static bool shown(const engine::Node* node) {
        for (; node; node = node->getParent()) {
            if (!node->isVisible()) {
                return false;
            }
        }
        return true;
    }
    static int price(const PurchaseButton* button) { return button->getPrice(); }
    static std::string priceText(const PurchaseButton* button) {
        return text(button->getPriceLabel());
    }
    // Null means that no box is open. The box is looked up among the panel's direct children, so
    // it must be read again after it closes.
    static Galdora::MessageBoxPopup* confirmBox(const RepairPanel* panel) {
        return dynamic_cast<Galdora::MessageBoxPopup*>(
            panel->getChildByTag(RepairPanel::kConfirmBoxTag));
    }
    // Both the name and the complete argument list must match. An object argument is logged as the
    // word "object", so this tells that one was passed, not which one.
    bool openerCalled(const std::string& name, const std::vector<std::string>& arguments) const {
        for (const auto& call : openerCalls) {
            if (call.name == name && call.arguments == arguments) {
                return true;
            }
        }
        return false;
    }
    // The server configuration with the damage factors of the attack patterns replaced.
    static void setAttackPatternBonus(const std::vector<double>& factors) {
        // Parsed afresh on each call, so the factors of one case do not carry over to the next.
        rapidjson::Document reply = fixture("base_info_config.json");
        rapidjson::Value list(rapidjson::kArrayType);
        for (const double factor : factors) {
            // The array ends up inside the reply, so its memory has to come from the reply's own
            // allocator.
            list.PushBack(factor, reply.GetAllocator());
        }
        // Assigning a rapidjson value moves it and leaves the list null afterwards. The key must
        // already be in the fixture, as operator[] does not add a missing member.
        reply["config"]["attackPatternBonus"] = list;
        ASSERT_TRUE(Galdora::GameConfigs::getInstance()->initFromServer(reply));
    }
    // Every "shop_upgrade" is accepted and leaves the player this much gold.
    void scriptUpgrade(int goldLeft) {
        // The wallet holds balances, gems first and gold second, not the amount spent: with 900
        // here the player has 900 gold after the upgrade.
        script("/shop/upgrade", Reply::of(200, R"({"msg": "OK", "data": {"wallet": [50, )" +
                                                   std::to_string(goldLeft) + ", 0, 0, 0]}}"));
    }
    // The panel of an item with enough cards, its upgrade accepted; none without the button.
    RepairPanel* openUpgradable(const std::string& entries, int itemId) {
        // The inventory and the reply are set before the panel opens, so the button exists and a
        // tap on it is answered.
        own(entries);
        scriptUpgrade(900);
        RepairPanel* panel = open(itemId);
        EXPECT_TRUE(panel && panel->getUpgradeButton());
        // Null for a missing button too, so the caller's single ASSERT_NE covers both and the
        // button can be used without another check.
        return panel && panel->getUpgradeButton() ? panel : nullptr;
    }
    // Matches part of a recorded audio call, so a bare sound name is enough without its path or
    // the call's other details. It searches the calls recorded so far, not just those since the
    // last tap.
    static bool soundPlayed(const std::string& name) {
        for (const std::string& call : engine::AudioEngine::getInstance()->getCalls()) {
            if (call.find(name) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    std::vector<PleaseBuyCall> pleaseBuy;
    std::vector<Galdora::ScreenOpenerCall> openerCalls;
    engine::EventListenerCustom* changed = nullptr;
    // Counts over the whole test, so a test that cares about one step compares it with the value
    // before that step.
    int changes = 0;
};

// ---- what the panel shows -------------------------------------------------------------------

TEST_F(RepairPanelTest, RowsShowLevelRarityStatDrawChanceDurabilityAndRace) {
    // One inventory serves all cases below. The spear, with 14 of 20 uses, and armour 101, with 7
    // of 10, are worn, so their durability rows show two different numbers.
    own("[201, 1, 14, 5, 0], [202, 1, 10, 0, 0], [203, 1, 8, 0, 0], [204, 1, 8, 0, 0],"
        "[205, 1, 8, 0, 0], [101, 1, 7, 0, 0], [105, 1, 20, 0, 0]");
    struct Case {
        int itemId;
        std::vector<double> bonus;
        std::vector<std::string> rows;
    };
    // Fractions are dropped: 7 x 0.5 = 3.5 shows as 3 and 7 x 1.5 = 10.5 as 10. With two factors
    // the row falls back to the plain average of 7.
    const Case cases[] = {
        // Damage 5 to 9: an average of 7; with three factors or more, a range of 7 x the first
        // and 7 x the third.
        {201,
         {0.5, 1, 1.5},
         {"Level 1", "Rarity | Common", "Damage | 3 - 10", "Draw chance | Medium",
          "Durability | 14 / 20", "Race | Every race"}},
        {201,
         {1, 2},
         {"Level 1", "Rarity | Common", "Damage | 7", "Draw chance | Medium",
          "Durability | 14 / 20", "Race | Every race"}},
        // Factors beyond any damage saturate at the int bounds.
        {201,
         {1e300, 1, -1e300},
         {"Level 1", "Rarity | Common", "Damage | 2147483647 - -2147483648", "Draw chance | Medium",
          "Durability | 14 / 20", "Race | Every race"}},
        {202,
         {1, 2},
         {"Level 1", "Rarity | Rare", "Damage | 3", "Draw chance | High", "Durability | 10 / 10",
          "Race | Every race"}},
        {203,
         {1, 2},
         {"Level 1", "Rarity | Epic", "Damage | 7", "Draw chance | High", "Durability | 8 / 8",
          "Race | Every race"}},
        {204,
         {1, 2},
         {"Level 1", "Rarity | Legendary", "Damage | 7", "Draw chance | Low", "Durability | 8 / 8",
          "Race | Every race"}},
        {205,
         {1, 2},
         {"Level 1", "Rarity | Common", "Damage | 7", "Draw chance | Medium", "Durability | 8 / 8",
          "Race | Every race"}},
        // Armour has no draw-chance row.
        {101,
         {1, 2},
         {"Level 1", "Rarity | Rare", "Defence | 5", "Durability | 7 / 10", "Race | Every race"}},
        {105,
         {1, 2},
         {"Level 1", "Rarity | Epic", "Defence | 9", "Durability | 20 / 20", "Race | Green race"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.itemId);
        // Set before the panel is built, so that its damage row is worked out from this case's
        // factors.
        setAttackPatternBonus(c.bonus);
        RepairPanel* panel = open(c.itemId);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(text(panel->getTitleLabel()), panel->getItem()->getName());
        EXPECT_EQ(rows(panel), c.rows);
        // Takes the panel off directly, without going through its closing, and the tick lets the
        // removal settle before the next case opens another.
        panel->removeFromParent();
        frames.tick();
    }
}

TEST_F(RepairPanelTest, TheLevelRowShowsCardProgressOrTheFullUpgradeBadge) {
    struct Case {
        const char* what;
        const char* inventory;
        int itemId;
        bool badge;
        bool upgradeButton;
        std::vector<std::string> hints;
    };
    // The first three cases differ in whether the cards reach the cost of the next member. The
    // last two have nothing to collect cards for, so they expect the badge, however many cards are
    // held.
    const Case cases[] = {
        {"one card short", "[201, 1, 20, 4, 0]", 201, false, false, {}},
        // Damage 7 to 10 (+3) and 20 to 24 uses (+4).
        {"enough cards", "[201, 1, 20, 5, 0]", 201, false, true, {"+3", "+4"}},
        // Defence 5 to 7 and 10 to 12 uses.
        {"enough cards for armour", "[101, 1, 10, 10, 0]", 101, false, true, {"+2", "+2"}},
        {"the top of the class", "[101, 2, 12, 30, 0]", 102, true, false, {}},
        {"no cards needed", "[202, 1, 10, 3, 0]", 202, true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        own(c.inventory);
        RepairPanel* panel = open(c.itemId);
        ASSERT_NE(panel, nullptr);
        const engine::Node* levelRow = panel->getRowsNode()->getChildren().at(0);
        EXPECT_EQ(engine::NodeQuery::findAllOf<Galdora::FullUpgradeBadge>(levelRow).size(),
                  c.badge ? 1u : 0u);
        // The spear needs 5 cards, so this text is expected in the second case alone. At one card
        // short the count differs, and the armour needs 10.
        EXPECT_EQ(engine::NodeQuery::findByText(levelRow, " 5/5 ") != nullptr,
                  c.upgradeButton && c.itemId == 201);
        // The panel may leave the button out or merely hide it; both count as no button, and the
        // null check must come first for shown().
        EXPECT_EQ(panel->getUpgradeButton() && shown(panel->getUpgradeButton()), c.upgradeButton);
        EXPECT_EQ(hints(panel), c.hints);
        panel->removeFromParent();
        frames.tick();
    }
}

TEST_F(RepairPanelTest, AnItemOfAnotherRaceShowsTheStampInsteadOfTheRooster) {
    own("[201, 1, 20, 0, 0], [105, 1, 20, 0, 0]");
    const Galdora::RoosterData* current = roosters()->getCurrentRoosterData();
    ASSERT_NE(current, nullptr);
    // The shield fits race 3 alone. Were the current rooster of that race, no stamp would be due
    // and the checks below would mean nothing.
    ASSERT_NE(current->getRace(), 3);

    RepairPanel* shield = open(105);
    ASSERT_NE(shield, nullptr);
    EXPECT_EQ(shield->getPreview(), nullptr);
    ASSERT_NE(shield->getRaceStamp(), nullptr);
    EXPECT_NE(engine::NodeQuery::findByText(shield->getRaceStamp(), " Not for this race "),
              nullptr);

    RepairPanel* spear = open(201);
    ASSERT_NE(spear, nullptr);
    EXPECT_EQ(spear->getRaceStamp(), nullptr);
    ASSERT_NE(spear->getPreview(), nullptr);
    EXPECT_EQ(spear->getPreview()->attackNumber, 7);
    // The preview wears the item; the player's rooster does not change.
    const Galdora::RoosterData* preview = spear->getPreviewRooster();
    bool wears = false;
    // The test does not care which slot the spear takes, so it looks through all six; a slot may
    // be empty.
    for (int slot = 0; slot < 6; ++slot) {
        const auto* item = preview->getAllocatedItem(static_cast<Galdora::RoosterItemSlot>(slot));
        wears |= item && item->getId() == 201;
    }
    EXPECT_TRUE(wears);
    // The spear is put on a separate rooster object, so trying it on cannot alter the player's
    // own.
    EXPECT_NE(preview, current);
}

// ---- repairs --------------------------------------------------------------------------------

TEST_F(RepairPanelTest, AGoldRepairIsConfirmedSentAndRunsOnATimerWhoseSkipPriceFalls) {
    // A gem for every second left.
    loadConfig({{"repairSkipTime", 1}});
    own(kWornSpear);
    script("/shop/repair",
           Reply::of(200, R"({"msg": "OK", "data": {"wallet": [50, 940, 0, 0, 0]}})"));
    RepairPanel* panel = open(201);
    ASSERT_NE(panel, nullptr);
    PurchaseButton* repair = panel->getRepairButton();
    ASSERT_NE(repair, nullptr);
    // The spear has 14 of 20 uses left: 6 missing uses at 10 gold each make 60, and at 30 s each
    // they make the 180 s used below.
    EXPECT_EQ(price(repair), 60);
    EXPECT_EQ(panel->getSkipButton(), nullptr);
    // The spear is worn and also has its 5 cards, so one button offers both.
    EXPECT_EQ(text(panel->getUpgradeButton()->getTopTitleLabel()), "Upgrade and repair");

    tap(repair);
    Galdora::MessageBoxPopup* box = confirmBox(panel);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(text(box->getMessageLabel()),
              "The repair takes " + GameHelpers::GetTimeFormattedShort(180) + ".");
    EXPECT_TRUE(http->sent().empty()) << "nothing is sent before the player confirms";
    // The back key leaves the box alone.
    panel->keyBack();
    EXPECT_EQ(panel->getParent(), root);

    // The box's first item is the confirming one; activating it closes the box and sends the
    // request.
    box->getFirstItem()->activate();
    EXPECT_EQ(confirmBox(panel), nullptr);
    EXPECT_EQ(sentBodies(), std::vector<std::string>{R"({"itemId":201,"instant":"false"})"});
    // Lets the scripted reply reach the panel; the record, the wallet and the buttons are checked
    // after it.
    frames.runFrames(3);

    const Galdora::InventoryItemData* record = inventory()->getInvetoryItemData(201);
    // The uses are full as soon as the repair starts. From here on it is the end time, not the
    // count of uses, that marks the item as still under repair.
    EXPECT_EQ(record->getRemainingUses(), 20);
    EXPECT_EQ(record->getRepairEndTime(), kNow + 180);
    EXPECT_EQ(user()->gold, 940);
    EXPECT_EQ(panel->getBoxState(), RepairState::Repairing);
    PurchaseButton* skip = panel->getSkipButton();
    ASSERT_NE(skip, nullptr);
    EXPECT_TRUE(shown(skip));
    EXPECT_FALSE(shown(repair));
    // 180 s left at one gem a second.
    EXPECT_EQ(price(skip), 180);
    EXPECT_EQ(text(panel->getTimeLabel()), GameHelpers::GetTimeFormattedShort(180));
    EXPECT_EQ(text(panel->getUpgradeButton()->getTopTitleLabel()), "Upgrade and repair");

    // The price, the cost remembered for the spend report and the time label must fall together,
    // one step for each second of the panel's timer.
    for (const int left : {179, 178, 177}) {
        runSeconds(1);
        EXPECT_EQ(price(panel->getSkipButton()), left);
        EXPECT_EQ(panel->getLastSkipGemCost(), left);
        EXPECT_EQ(text(panel->getTimeLabel()), GameHelpers::GetTimeFormattedShort(left));
    }

    // Past the end of the repair, the next tick hides the box.
    engine::Clock::advanceSeconds(200);
    // Moving the clock does not touch the panel; the box stays up until the timer next runs.
    EXPECT_TRUE(shown(panel->getRepairBox()));
    // A frame one second long is enough to fire the one-second timer once.
    engine::Director::getInstance()->mainLoop(1.0f);
    EXPECT_EQ(panel->getBoxState(), RepairState::Ready);
    EXPECT_FALSE(shown(panel->getRepairBox()));
    // The repair ends on the panel's own clock reading: the one request is still the one that
    // started it.
    EXPECT_EQ(sentBodies().size(), 1u);
}

TEST_F(RepairPanelTest, ALogOutReplyDuringARepairPurgesTheItemsOnlyOnceThePanelHasLeft) {
    prepareLogOut();
    own(kWornSpear);
    script("/shop/repair",
           Reply::of(200, R"({"msg": "OK", "data": {"wallet": [50, 940, 0, 0, 0]}})"));
    RepairPanel* panel = open(201);
    ASSERT_NE(panel, nullptr);
    tap(panel->getRepairButton());
    ASSERT_NE(confirmBox(panel), nullptr);
    confirmBox(panel)->getFirstItem()->activate();
    frames.runFrames(3);
    ASSERT_EQ(panel->getBoxState(), RepairState::Repairing);
    // Its one-second timer reads the item while the log-out reply lands.
    script("/shop/upgrade", Reply::of(200, R"({"msg": "LOGOUT"})"));
    rapidjson::Document body(rapidjson::kObjectType);
    // Sent through the panel directly rather than by a tap, so the log-out reply arrives while the
    // repair timer is running.
    panel->sendRequest(RepairPanel::kUpgradeApi, body, true);
    // Two seconds let the timer tick around the arrival of the reply. Items purged too early would
    // be read by the panel after they were gone.
    runSeconds(2);
    expectLoggedOut();
    EXPECT_EQ(inventory()->getUserItem(201), nullptr);
}

TEST_F(RepairPanelTest, ShortOfGoldOrGemsSendsNothingAndAPurchaseRepeatsTheTap) {
    own(kWornSpear);
    // One gold below the repair price of 60, the closest balance that must still be refused.
    user()->gold = 59;
    RepairPanel* panel = open(201);
    ASSERT_NE(panel, nullptr);
    PurchaseButton* repair = panel->getRepairButton();
    ASSERT_NE(repair, nullptr);
    EXPECT_EQ(repair->getPriceLabel()->getColor(), engine::Color3B::RED);

    tap(repair);
    EXPECT_EQ(confirmBox(panel), nullptr);
    ASSERT_EQ(pleaseBuy.size(), 1u);
    EXPECT_EQ(pleaseBuy[0].type, RepairPanel::kGoldShortfall);
    EXPECT_EQ(pleaseBuy[0].sender, repair);
    // The player buys gold; the popup hands its sender back.
    user()->gold = 500;
    // With 500 gold the repeated tap passes the price check and gets as far as the confirm box,
    // still without a request.
    pleaseBuy[0].done(pleaseBuy[0].sender);
    EXPECT_NE(confirmBox(panel), nullptr);

    // The upgrade costs 100 gold.
    panel->removeChildByTag(RepairPanel::kConfirmBoxTag);
    // Again one short, this time of the upgrade's 100 gold. The box from the repair was taken away
    // first, so the tap meets a panel without it.
    user()->gold = 99;
    ASSERT_NE(panel->getUpgradeButton(), nullptr);
    tap(panel->getUpgradeButton());
    ASSERT_EQ(pleaseBuy.size(), 2u);
    EXPECT_EQ(pleaseBuy[1].type, RepairPanel::kGoldShortfall);
    EXPECT_EQ(pleaseBuy[1].sender, panel->getUpgradeButton());
    EXPECT_TRUE(http->sent().empty());

    // A running repair of 120 s costs 2 gems at 60 s a gem.
    panel->removeFromParent();
    frames.tick();
    loadConfig({{"repairSkipTime", 60}});
    // Full uses with an end time in the future: a repair under way, so the panel opens with the
    // skip button.
    own("[201, 1, 20, 0, " + std::to_string(kNow + 120) + "]");
    user()->gems = 1;
    panel = open(201);
    ASSERT_NE(panel->getSkipButton(), nullptr);
    // 120 s / 60 s a gem = 2 gems, one more than the player has.
    EXPECT_EQ(price(panel->getSkipButton()), 2);
    tap(panel->getSkipButton());
    ASSERT_EQ(pleaseBuy.size(), 3u);
    EXPECT_EQ(pleaseBuy[2].type, RepairPanel::kGemShortfall);
    EXPECT_TRUE(http->sent().empty());
    // The repair sound belongs to a skip that is paid for, so a refused tap must stay silent.
    EXPECT_FALSE(soundPlayed("repair_item"));
}

TEST_F(RepairPanelTest, ASkipWithGemsRepairsAtOnce) {
    loadConfig({{"repairSkipTime", 60}});
    own("[201, 1, 20, 0, " + std::to_string(kNow + 120) + "]");
    script("/shop/repair",
           Reply::of(200, R"({"msg": "OK", "data": {"wallet": [48, 1000, 0, 0, 0]}})"));
    RepairPanel* panel = open(201);
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->getBoxState(), RepairState::Repairing);
    tap(panel->getSkipButton());
    // Unlike the gold repair, the skip sends its request straight from the tap, with no confirm
    // box between. The flag travels as the string "true", not as a JSON boolean.
    EXPECT_EQ(sentBodies(), std::vector<std::string>{R"({"itemId":201,"instant":"true"})"});
    EXPECT_TRUE(soundPlayed("repair_item"));
    frames.runFrames(3);
    const Galdora::InventoryItemData* record = inventory()->getInvetoryItemData(201);
    EXPECT_EQ(record->computeRepairState(), RepairState::Ready);
    // The balance comes from the reply's wallet: 50 gems less the 2 spent.
    EXPECT_EQ(user()->gems, 48);
    // The spend reported is the price of the tap, also before the first one-second update.
    const Galdora::ResourceEvent spend{Galdora::ResourceFlowType::Sink, "GEM", -2, "skipTIME",
                                       "itemRepair"};
    const auto& events = Galdora::AnalyticsService::getInstance()->getResourceEvents();
    EXPECT_NE(std::find(events.begin(), events.end(), spend), events.end());
    EXPECT_EQ(panel->getBoxState(), RepairState::Ready);
    // The box was built when the panel opened on a running repair, so it still exists and is now
    // hidden.
    EXPECT_FALSE(shown(panel->getRepairBox()));
}

TEST_F(RepairPanelTest, NothingToRepairMakesTheGoldTapDoNothing) {
    own("[201, 1, 20, 0, 0]");
    RepairPanel* panel = open(201);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getBoxState(), RepairState::Ready);
    // An item that is ready when the panel opens gets no box at all, unlike one whose repair ends
    // while the panel is open. Code that reads the box has to allow for null.
    EXPECT_EQ(panel->getRepairBox(), nullptr);
    // A stale gold button of a record that was repaired meanwhile.
    auto* stale =
        PurchaseButton::create(Galdora::Currency::Gold, 60, "", RepairPanel::kRepairTag, true);
    ASSERT_NE(stale, nullptr);
    // The stale button is not part of the panel, so the callback is called by hand with ENDED, the
    // event of a finished touch.
    panel->repairCallback(stale, engine::ui::Widget::TouchEventType::ENDED);
    EXPECT_EQ(confirmBox(panel), nullptr);
    EXPECT_TRUE(pleaseBuy.empty());
    EXPECT_TRUE(http->sent().empty());
}

TEST_F(RepairPanelTest, AFailedRepairLeavesThePanelAsItWas) {
    own(kWornSpear);
    script("/shop/repair", Reply::of(500));
    RepairPanel* panel = open(201);
    ASSERT_NE(panel, nullptr);
    tap(panel->getRepairButton());
    confirmBox(panel)->getFirstItem()->activate();
    frames.runFrames(3);
    // The record changes on an accepted reply, not on sending: after the failure the 14 uses and
    // the repair button remain, and the player can try again.
    EXPECT_EQ(inventory()->getInvetoryItemData(201)->getRemainingUses(), 14);
    EXPECT_EQ(panel->getBoxState(), RepairState::Worn);
    EXPECT_TRUE(shown(panel->getRepairButton()));
    EXPECT_EQ(panel->getParent(), root);
}

// ---- upgrades -------------------------------------------------------------------------------

TEST_F(RepairPanelTest, AnUpgradeReplyShowsTheNextMemberOfTheClass) {
    RepairPanel* panel = openUpgradable("[201, 1, 20, 5, 0]", 201);
    ASSERT_NE(panel, nullptr);
    // All 20 uses are left, so the title does not mention a repair.
    EXPECT_EQ(text(panel->getUpgradeButton()->getTopTitleLabel()), "Ready to upgrade");
    EXPECT_EQ(price(panel->getUpgradeButton()), 100);

    tap(panel->getUpgradeButton());
    EXPECT_EQ(sentBodies(), std::vector<std::string>{R"({"itemId":201})"});
    frames.runFrames(3);

    // The panel moves on to member 211, while the inventory record is still found under 201, the
    // id that the request carried.
    EXPECT_EQ(panel->getItem()->getId(), 211);
    EXPECT_EQ(text(panel->getTitleLabel()), "Spear II");
    const Galdora::InventoryItemData* record = inventory()->getInvetoryItemData(201);
    EXPECT_EQ(record->getLevel(), 2);
    // The 5 cards paid for the upgrade are taken off the record: 5 - 5 = 0.
    EXPECT_EQ(record->getCards(), 0);
    EXPECT_EQ(rows(panel)[0], "Level 2");
    // The uses are refilled to the new member's maximum, 24, rather than staying at the old 20.
    EXPECT_EQ(rows(panel)[4], "Durability | 24 / 24");
    EXPECT_EQ(user()->gold, 900);
    EXPECT_TRUE(soundPlayed("item_upgrade"));
    // Spear II has no next member: the badge, no button.
    EXPECT_FALSE(shown(panel->getUpgradeButton()));
    EXPECT_TRUE(hints(panel).empty());
    EXPECT_EQ(panel->getParent(), root);
}

TEST_F(RepairPanelTest, AnUpgradeToAMemberWithoutCardCostsHidesTheUpgradeButton) {
    // The flail's second member needs no cards; a third member follows it.
    RepairPanel* panel = openUpgradable("[206, 1, 20, 4, 0]", 206);
    ASSERT_NE(panel, nullptr);
    tap(panel->getUpgradeButton());
    frames.runFrames(3);
    EXPECT_EQ(panel->getItem()->getId(), 216);
    // Shows that the button is hidden for lack of a card cost and not because the class has ended.
    ASSERT_NE(panel->getNextItem(), nullptr);
    EXPECT_FALSE(shown(panel->getUpgradeButton()));
    EXPECT_TRUE(hints(panel).empty());
    const engine::Node* levelRow = panel->getRowsNode()->getChildren().at(0);
    EXPECT_EQ(engine::NodeQuery::findAllOf<Galdora::FullUpgradeBadge>(levelRow).size(), 1u);
}

TEST_F(RepairPanelTest, AnUpgradeReplyWithoutANextMemberChangesNothingAndCloses) {
    // The server upgraded the axe, but this catalogue knows no second member of its class.
    own("[203, 1, 20, 4, 0]");
    RepairPanel* panel = open(203);
    ASSERT_NE(panel, nullptr);
    const int before = changes;
    // The reply is handed straight to the handler. With no next member in the catalogue there is
    // no button to tap.
    panel->sendRequestSuccedded("shop_upgrade",
                                parse(R"({"msg": "OK", "data": {"wallet": [50, 920, 0, 0, 0]}})"));
    frames.runFrames(30);
    const Galdora::InventoryItemData* record = inventory()->getInvetoryItemData(203);
    EXPECT_EQ(record->getLevel(), 1);
    EXPECT_EQ(record->getCards(), 4);
    EXPECT_EQ(inventory()->getUserItem(203)->getId(), 203) << "the item stays owned";
    EXPECT_TRUE(engine::NodeQuery::findAllOf<RepairPanel>(scene).empty());
    // Closing announces one change even though the record stayed as it was.
    EXPECT_EQ(changes, before + 1);
}

TEST_F(RepairPanelTest, AnUpgradeInTheTutorialLeavesThePanelForTheRootScene) {
    own("[201, 1, 20, 5, 0]");
    scriptUpgrade(900);
    auto* second = engine::Scene::create();
    auto* screen = Galdora::LayerExtension::create();
    second->addChild(screen);
    // A second scene on top of the root one makes the panel's return to the root scene visible.
    engine::Director::getInstance()->pushScene(second);
    frames.tick();
    // Set before the panel opens, because entering it is what starts the tutorial step.
    user()->setTutorialStep(RepairPanel::kTutorialStep);
    // The panel leaves its parent during the test; this reference keeps it alive so that
    // getParent() can still be asked afterwards.
    engine::RefPtr<RepairPanel> panel = open(201, screen);
    ASSERT_NE(panel, nullptr);
    // Entering started the repair step with the upgrade button highlighted.
    EXPECT_TRUE(openerCalled("closeTutorialNow", {}));
    EXPECT_TRUE(openerCalled("tutorialStep", {"object", "31", "object"}));

    tap(panel->getUpgradeButton());
    frames.runFrames(3);
    EXPECT_EQ(inventory()->getInvetoryItemData(201)->getLevel(), 2);
    EXPECT_EQ(panel->getParent(), nullptr);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), scene);
}

// ---- life -----------------------------------------------------------------------------------

TEST_F(RepairPanelTest, TheFirstPanelShowsTheRepairHintOnceAndClosingAnnouncesTheChange) {
    own(kWornSpear);
    RepairPanel* panel = open(201);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(openerCalled("tutorialPanel", {"object", "TUT_REPAIR_FIRST"}));
    EXPECT_FALSE(openerCalled("tutorialStep", {"object", "31", "object"})) << "not in the tutorial";
    // The stored flag is what keeps the hint from coming back on the second opening below.
    EXPECT_TRUE(
        engine::KeyValueStore::getInstance()->getBoolForKey(RepairPanel::kTutorialFirstKey, false));
    panel->keyBack();
    frames.runFrames(30);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(engine::NodeQuery::findAllOf<RepairPanel>(scene).empty());

    // Drops the first opening's calls, so that the check below sees the second opening alone.
    openerCalls.clear();
    ASSERT_NE(open(201), nullptr);
    EXPECT_FALSE(openerCalled("tutorialPanel", {"object", "TUT_REPAIR_FIRST"}));
}

TEST_F(RepairPanelTest, TheOpenerFindsTheOwnedMemberAndIgnoresAnItemNotOwned) {
    own("[101, 2, 12, 0, 0]");
    // Here the game's own openers are installed, so the lookup of the owned item is tested as well
    // as the panel.
    Galdora::RoosterServices::installScreenOpeners();
    Galdora::ScreenOpeners::get().repairPanel(root, 221);
    EXPECT_TRUE(engine::NodeQuery::findAllOf<RepairPanel>(root).empty());
    // Asked for 101, the opener follows the record to level 2 and shows member 102.
    Galdora::ScreenOpeners::get().repairPanel(root, 101);
    const auto panels = engine::NodeQuery::findAllOf<RepairPanel>(root);
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0]->getItem()->getId(), 102);
}

}  // namespace
