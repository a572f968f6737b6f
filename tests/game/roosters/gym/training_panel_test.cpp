/*
 * Chooses training slots on the gym's panel, reads back its totals, labels and buttons, and sends
 * the train and room build requests to a scripted server. The panel is built from shared state:
 * the rooster, the current room with its experience, the player's gold and a running discount, so
 * a test sets these and scripts the reply before it calls open(). Slots are then chosen through
 * the row entities, a tap sends the request or asks in a message box first, and settle() runs the
 * frames in which the reply arrives. What the reply changed is read from the rooster, the player,
 * the room or the host's recorded calls.
 */
#include "game/roosters/gym/training_panel.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/host/host_link.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/menu.h"
#include "game/core/data/game_helpers.h"
#include "game/core/ui/message_box_popup.h"
#include "game/roosters/gym/gym_test.h"
#include "game/roosters/gym/training_levelup_popup.h"
#include "game/roosters/rooster_data.h"

namespace {

using engine::HostValue;
using Galdora::TrainingPanel;
using Galdora::TrainingPanelEntity;

class TrainingPanelTest : public gym_test::GymTest {
  protected:
    // The base sets up the stores and loads rooms and roosters, so it has to run before the room
    // is chosen and the rooster looked up. A failed assertion here keeps GoogleTest from running
    // the test body, so the tests can use the rooster without a check.
    void SetUp() override {
        GymTest::SetUp();
        // Room 2 sets the numbers used below: 250, 200 and 300 gold and 600, 900 and 1800 seconds
        // for a slot of the first, second and third row. With no experience in the room, a test
        // that wants the level-up button has to add some.
        training()->setCurrentRoomId(2);
        training()->setTrainingRoomXp(0);
        rooster = roosters()->getRoosterDataByRace(1);
        ASSERT_NE(rooster, nullptr);
    }
    // The panel of the race 1 rooster with the tickets, pushed on the root screen and opened.
    TrainingPanel* open(int tickets, bool inTraining = false) {
        TrainingPanel* panel =
            TrainingPanel::create(rooster, rooster->getId(), tickets, inTraining);
        // An ASSERT macro returns without a value and so cannot stand in a function that returns a
        // pointer. The check is an EXPECT, and a null panel is passed on to the caller without
        // being pushed.
        EXPECT_NE(panel, nullptr);
        if (panel) {
            root->pushPopup(panel);
            settle();
        }
        return panel;
    }
    // The times are attempts, not a promised result: a step that the tickets or the row's size
    // forbid is refused without an error, so three attempts may add a single slot.
    static void choose(TrainingPanel* panel, int row, int times) {
        for (int i = 0; i < times; ++i) {
            panel->getTrainingPanelEntity(static_cast<unsigned>(row))->changeSelectedSlots(true);
        }
    }
    // The rows come in the order attack, defence, chance. The panel has to be in its main view,
    // because the info view has no row entities and gives null for them.
    static std::vector<int> chosen(const TrainingPanel* panel) {
        std::vector<int> slots;
        for (unsigned row = 0; row < 3; ++row) {
            slots.push_back(panel->getTrainingPanelEntity(row)->getSelectedSlots());
        }
        return slots;
    }
    // A running gym discount of the percent.
    static void discount(int percent) {
        auto* liveOps = Galdora::LiveOpsSystem::getInstance();
        // The window begins ten seconds before the test clock's time and ends an hour after it, so
        // the offer is running. GymTest's TearDown destroys the system, which keeps the discount
        // out of the next test.
        ASSERT_TRUE(liveOps->setLiveOpsData(Galdora::LiveOpsType::GymDiscount, percent, kNow - 10,
                                            kNow + 3600));
        liveOps->oneSecondUpdate(1);
    }

    // Borrowed from the rooster store, which SetUp fills anew for each test.
    Galdora::RoosterData* rooster = nullptr;
};

TEST_F(TrainingPanelTest, DiscountTruncatesTowardZero) {
    const struct {
        int total;
        int percent;
        int expected;
    } cases[] = {{1000, 15, 850}, {999, 15, 849}, {1000, 100, 0}, {1000, 0, 1000}, {7, 50, 3}};
    for (const auto& c : cases) {
        EXPECT_EQ(TrainingPanel::applyDiscount(c.total, c.percent), c.expected)
            << c.total << " at " << c.percent;
    }
}

TEST_F(TrainingPanelTest, TotalsOfTheChosenSlotsWithTheGymDiscount) {
    // The discount has to run before the panel is made for the badge to be there.
    discount(15);
    TrainingPanel* panel = open(5);
    ASSERT_NE(panel->getLiveOpsBadge(), nullptr);
    EXPECT_FALSE(panel->getTrainButton()->isEnabled());
    // The plus of the first row through its button, then the rest by hand.
    tap(panel->getTrainingPanelEntity(0)->getPlusButton());
    choose(panel, 0, 1);
    choose(panel, 1, 1);
    choose(panel, 2, 1);
    EXPECT_EQ(chosen(panel), (std::vector<int>{2, 1, 1}));
    // 2 x 250 + 200 + 300 gold less 15 %; 2 x 600 + 900 + 1800 s.
    EXPECT_EQ(panel->getTotalGoldValue(), 850);
    EXPECT_EQ(text(panel->getGoldLabel()), "850");
    // The discount lowers the gold only: the time is the full 1200 + 900 + 1800 seconds.
    EXPECT_EQ(panel->getTotalTime(), 3900);
    EXPECT_EQ(text(panel->getTicketsLabel()), "4/5");
    EXPECT_TRUE(panel->getTrainButton()->isEnabled());
    // Two slots at 6 points each in this room.
    EXPECT_EQ(text(panel->getTrainingPanelEntity(0)->getValueLabel()), std::to_string(2 * 6));
}

TEST_F(TrainingPanelTest, GoldOfTheServersExtremeRoomsIsSummedWithoutOverflow) {
    // These rooms replace the fixture's while room 2 stays the current one, so the panel takes its
    // costs and limits from "room_2" here.
    training()->initTrainingRooms(parse(
        R"({"room_1": {"id": 1}, "room_2": {"id": 2, "buffCount": 2147483647, "attack": 2147483647,)"
        R"( "attackMaxSlot": 1000000, "attackCostInGold": 2000000000, "defense": 7,)"
        R"( "defenseMaxSlot": 3, "defenseCostInGold": 2000000000, "chanceMaxSlot": 2}})"));
    TrainingPanel* panel = open(5);
    ASSERT_NE(panel, nullptr);
    // One mark per slot, as many as the strip holds.
    EXPECT_EQ(panel->getTrainingPanelEntity(0)->getSlotCount(), 12);
    choose(panel, 0, 2);
    choose(panel, 1, 1);
    // Two attack slots and one defence slot at 2000000000 each. The first two alone pass the
    // 32-bit limit of 2147483647, so the sum has to be made in 64 bits.
    EXPECT_EQ(panel->getTotalGoldValue(), 6000000000);
    EXPECT_EQ(text(panel->getGoldLabel()), "6000000000");
    // Two times 2147483647, the largest 32-bit value, which the label has to show without wrapping
    // round.
    EXPECT_EQ(text(panel->getTrainingPanelEntity(0)->getValueLabel()), "4294967294");
}

TEST_F(TrainingPanelTest, ATrainReplyEndTimeBeyondRangeSaturates) {
    constexpr int64_t kLast = std::numeric_limits<int64_t>::max();
    constexpr int64_t kFirst = std::numeric_limits<int64_t>::min();
    // 18446744073709551615 fits an unsigned 64-bit number but not a signed one, and 1e300 fits
    // neither. In C++ a plain cast of such a double to an integer is undefined, so the value has
    // to be bounded before it is converted. A fraction is cut off.
    const std::vector<std::pair<const char*, int64_t>> cases = {
        {"1e300", kLast}, {"-1e300", kFirst}, {"18446744073709551615", kLast}, {"2500.9", 2500}};
    for (const auto& [time, end] : cases) {
        TrainingPanel* panel = open(5);
        ASSERT_NE(panel, nullptr);
        // The reply goes straight to the panel's handler without a request. The number is pasted
        // in as text so that the parser meets exactly this spelling.
        panel->sendRequestSuccedded(
            TrainingPanel::kTrainApi,
            parse(std::string(R"({"msg": "OK", "data": {"time": )") + time + "}}"));
        EXPECT_EQ(rooster->getEndTrainTime(), end) << time;
        settle();
    }
}

TEST_F(TrainingPanelTest, TicketsAndRowSizesLimitTheSlots) {
    TrainingPanel* panel = open(3);
    // Two slots in the second row and one in the first use up the three tickets, so the two
    // attempts after them change nothing.
    choose(panel, 1, 2);
    choose(panel, 0, 1);
    // The fourth slot anywhere is refused; the row's own count stops it too.
    choose(panel, 0, 1);
    choose(panel, 2, 1);
    EXPECT_EQ(chosen(panel), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(text(panel->getTicketsLabel()), "3/3");
    // Giving one slot back frees one ticket. Of the next three attempts on the third row, the
    // first takes it and the others are refused.
    panel->getTrainingPanelEntity(1)->changeSelectedSlots(false);
    choose(panel, 2, 3);
    EXPECT_EQ(chosen(panel), (std::vector<int>{1, 1, 1}));

    // With no tickets even the first slot is refused, so the total stays 0 and the button stays
    // off.
    TrainingPanel* none = TrainingPanel::create(rooster, rooster->getId(), 0, false);
    ASSERT_NE(none, nullptr);
    choose(none, 0, 1);
    EXPECT_EQ(none->getTotalSelectedSlots(), 0);
    EXPECT_FALSE(none->getTrainButton()->isEnabled());
    // A rooster in training cannot train again whatever is chosen.
    TrainingPanel* busy = TrainingPanel::create(rooster, rooster->getId(), 3, true);
    choose(busy, 0, 1);
    EXPECT_FALSE(busy->getTrainButton()->isEnabled());
}

TEST_F(TrainingPanelTest, TrainSendsTheWholeRoosterIdAndSchedulesTheNotification) {
    // A rooster without durability trains without a confirmation.
    rooster->setDurability(0);
    // The wallet's second entry is the gold, which the player has afterwards.
    scriptOk("/train",
             R"({"time": )" + std::to_string(kNow + 3600) + R"(, "wallet": [50, 400, 0, 0, 0]})");
    TrainingPanel* panel = open(5);
    choose(panel, 0, 2);
    choose(panel, 2, 1);
    tap(panel->getTrainButton());
    settle();
    ASSERT_EQ(sentBodies().size(), 1u);
    // 3000000001 does not fit 32 bits.
    EXPECT_EQ(sentBodies()[0], R"({"RoosterId":3000000001,"Attack":2,"Defense":0,"Chance":1})");
    EXPECT_EQ(rooster->getEndTrainTime(), kNow + 3600);
    EXPECT_EQ(user()->gold, 400);
    const auto scheduled = host->getCalls("SetNotification");
    ASSERT_EQ(scheduled.size(), 1u);
    // The reminder's id is kept under a key ending in the race, here 1. The same id must go to the
    // host, since a later cancel can only find the reminder by it.
    const int32_t id =
        engine::KeyValueStore::getInstance()->getIntegerForKey("TRAINING_PUSHNOTI_1");
    EXPECT_NE(id, 0);
    const std::string race = Galdora::GameHelpers::getLocalString("CLAN_RACE_1");
    // An empty race name would let the text comparison below pass without showing that the string
    // was found.
    ASSERT_FALSE(race.empty());
    // The last argument is a delay and not a time: the end at kNow + 3600 less the present kNow.
    EXPECT_EQ(scheduled[0].arguments,
              (std::vector<HostValue>{std::string("Galdora"),
                                      "Your " + race + " rooster has finished training.", id,
                                      int64_t(3600)}));
    EXPECT_EQ(host->getCalls("CancelNotification").size(), 1u);
    // The panel closed itself.
    for (const engine::Node* child : root->getChildren()) {
        EXPECT_EQ(dynamic_cast<const TrainingPanel*>(child), nullptr);
    }
}

TEST_F(TrainingPanelTest, TrainRepliesThatChangeNoEndTime) {
    const struct {
        const char* data;
        int64_t end;
        size_t notifications;
    } cases[] = {
        {R"({"time": "soon"})", 77, 0},
        {"null", 77, 0},
        // An end already passed is stored, with nothing to remind of.
        {R"({"time": 1400000})", 1400000, 0},
    };
    for (const auto& c : cases) {
        // The cases share one rooster and one host, so durability, end time and recorded calls are
        // reset each round. With durability 0 the tap sends at once, without a question.
        rooster->setDurability(0);
        rooster->setEndTrainTime(77);
        host->clearCalls();
        scriptOk("/train", c.data);
        TrainingPanel* panel = open(2);
        choose(panel, 0, 1);
        tap(panel->getTrainButton());
        settle();
        EXPECT_EQ(rooster->getEndTrainTime(), c.end) << c.data;
        EXPECT_EQ(host->getCalls("SetNotification").size(), c.notifications) << c.data;
    }
}

TEST_F(TrainingPanelTest, TrainingAgainOverAnActiveBoostAsksFirst) {
    rooster->setDurability(2);
    scriptOk("/train", R"({"time": )" + std::to_string(kNow + 60) + "}");
    TrainingPanel* panel = open(2);
    choose(panel, 0, 1);
    tap(panel->getTrainButton());
    // The question is a child of the panel, found by its tag. Until its first button is pressed no
    // request leaves, although the train button was tapped.
    auto* box = dynamic_cast<Galdora::MessageBoxPopup*>(
        panel->getChildByTag(TrainingPanel::kConfirmBoxTag));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(sentBodies().empty());
    box->getFirstItem()->activate();
    settle();
    EXPECT_EQ(sentBodies().size(), 1u);
}

TEST_F(TrainingPanelTest, RoomBuildRepliesOfBothShapes) {
    const struct {
        const char* data;
        int room;
        bool levelupPopup;
    } cases[] = {
        {R"({"trainingRoomId": 3, "wallet": [50, 0, 0, 0, 0]})", 3, true},
        {"3", 3, true},
        {R"({"trainingRoomId": 1})", 1, false},
        {R"({"trainingRoomId": "three"})", 2, false},
        {R"(["x"])", 2, false},
    };
    for (const auto& c : cases) {
        // A reply changes the room, its experience and the gold, so each case starts again from
        // room 2 with the 200 experience its level-up needs and more than the 1500 gold it costs.
        training()->setCurrentRoomId(2);
        training()->setTrainingRoomXp(200);
        user()->gold = 2000;
        scriptOk("/train/build", c.data);
        TrainingPanel* panel = open(2);
        ASSERT_NE(panel->getLevelupButton(), nullptr) << c.data;
        tap(panel->getLevelupButton());
        auto* box = dynamic_cast<Galdora::MessageBoxPopup*>(
            panel->getChildByTag(TrainingPanel::kConfirmBoxTag));
        ASSERT_NE(box, nullptr) << c.data;
        box->getFirstItem()->activate();
        settle();
        EXPECT_EQ(training()->getCurrentRoomId(), c.room) << c.data;
        // A reply with a usable room sets the experience back to 0, even for the lower room 1. An
        // unusable one leaves the 200 in place.
        EXPECT_EQ(training()->getTrainingRoomXp(), c.room == 2 ? 200 : 0) << c.data;
        bool popup = false;
        for (const engine::Node* child : panel->getChildren()) {
            popup = popup || dynamic_cast<const Galdora::TrainingLevelupPopup*>(child) != nullptr;
        }
        EXPECT_EQ(popup, c.levelupPopup) << c.data;
        EXPECT_EQ(panel->getChildByTag(TrainingPanel::kConfirmBoxTag), nullptr) << c.data;
        // This panel stays open after a build, so it is removed by hand before the next case opens
        // another.
        panel->removeFromParent();
        settle(2);
    }
}

TEST_F(TrainingPanelTest, LevelUpNeedsTheRoomsExperienceAndANextRoomAndEnoughGold) {
    // One point short of the 200 that room 2 asks for means no button. Room 10 is the last of the
    // ten, so no amount of experience brings one there.
    training()->setTrainingRoomXp(199);
    EXPECT_EQ(open(2)->getLevelupButton(), nullptr);
    training()->setCurrentRoomId(10);
    training()->setTrainingRoomXp(5000);
    EXPECT_EQ(open(2)->getLevelupButton(), nullptr);

    training()->setCurrentRoomId(2);
    training()->setTrainingRoomXp(200);
    // A lack of gold does not hide the button. The gold is compared with the cost on the tap,
    // which then opens the offer to buy gold in place of the question.
    user()->gold = 100;
    std::vector<int> shortfalls;
    Galdora::ScreenOpeners::get().pleaseBuyPopup.set(
        [&shortfalls](Galdora::LayerExtension*, int type, std::function<void(engine::Ref*)>,
                      engine::Ref*) { shortfalls.push_back(type); });
    TrainingPanel* panel = open(2);
    ASSERT_NE(panel->getLevelupCostLabel(), nullptr);
    EXPECT_EQ(text(panel->getLevelupCostLabel()), "1500");
    tap(panel->getLevelupButton());
    EXPECT_EQ(shortfalls, std::vector<int>{TrainingPanel::kGoldShortfall});
    EXPECT_EQ(panel->getChildByTag(TrainingPanel::kConfirmBoxTag), nullptr);
    EXPECT_TRUE(sentBodies().empty());
}

TEST_F(TrainingPanelTest, TheInfoViewKeepsTheChoiceAndAClosedPopupResetsIt) {
    TrainingPanel* panel = open(5);
    choose(panel, 0, 2);
    choose(panel, 1, 1);
    panel->changePanelType(Galdora::TrainingPanelInfo);
    EXPECT_EQ(panel->getPanelType(), Galdora::TrainingPanelInfo);
    EXPECT_EQ(panel->getTrainingPanelEntity(0), nullptr);
    // The back key returns to the choice.
    panel->keyBack();
    // Asserted because chosen() reads the row entities, which exist in the main view only.
    ASSERT_EQ(panel->getPanelType(), Galdora::TrainingPanelMain);
    EXPECT_EQ(chosen(panel), (std::vector<int>{2, 1, 0}));
    // Refreshing drops the choice, unlike the change of view before it.
    panel->refreshPopup();
    EXPECT_EQ(chosen(panel), (std::vector<int>{0, 0, 0}));
}

}  // namespace
