/*
 * Opens the gym screen over the test's own scene and follows a rooster's training from idle
 * through running to finished, with a scripted server and a clock that starts at kNow. The
 * rooster's end time, set before open(), decides which state the screen starts in. Taps or direct
 * calls then lead to build, claim and skip requests, and the replies are written back to the
 * rooster, the room and the player, where the tests read them. The race chooser and the opening of
 * other screens are replaced by recorders in the fixture, so a test can play the player's choice
 * itself.
 */
#include "game/roosters/gym/training_scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/host/host_link.h"
#include "engine/runtime/clock.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/menu.h"
#include "game/core/data/game_helpers.h"
#include "game/core/ui/message_box_popup.h"
#include "game/roosters/drawing/rooster_skeleton.h"
#include "game/roosters/gym/gym_test.h"
#include "game/roosters/gym/training_levelup_popup.h"
#include "game/roosters/gym/training_panel.h"
#include "game/roosters/rooster_data.h"

namespace {

using Galdora::TrainingScene;
using Galdora::TrainingState;

class TrainingSceneTest : public gym_test::GymTest {
  protected:
    void SetUp() override {
        GymTest::SetUp();
        training()->setCurrentRoomId(2);
        rooster = roosters()->getRoosterDataByRace(1);
        ASSERT_NE(rooster, nullptr);
        roosters()->setCurrentRooster(rooster->getId());
        Galdora::ScreenOpeners::get().simpleRoosterChooser.set(
            [this](engine::Node*, int race, std::function<void(int)> choose) {
                chooserRace = race;
                chooseRace = std::move(choose);
            });
        Galdora::ScreenOpenerLog::setRecorder(
            [this](const Galdora::ScreenOpenerCall& call) { openerCalls.push_back(call); });
    }
    // The gym and the callback it handed out are let go while the engine and the stores still
    // exist, since the base's TearDown takes those down. The recorder refers to this fixture and
    // must not outlive it.
    void TearDown() override {
        held = nullptr;
        chooseRace = nullptr;
        Galdora::ScreenOpenerLog::setRecorder({});
        GymTest::TearDown();
    }
    // The gym in a scene of its own over the test's scene.
    TrainingScene* open() {
        engine::Scene* gym = TrainingScene::createScene();
        EXPECT_NE(gym, nullptr);
        if (!gym) {
            return nullptr;
        }
        // The gym is the first child of its scene. It is held here before the scene is pushed, so
        // the pointer returned stays valid even if the gym leaves during the frames that follow.
        held = dynamic_cast<TrainingScene*>(gym->getChildren().front());
        engine::Director::getInstance()->pushScene(gym);
        settle();
        return held.get();
    }
    bool openerCalled(const std::string& name) const {
        for (const auto& call : openerCalls) {
            if (call.name == name) {
                return true;
            }
        }
        return false;
    }
    // Reads the animation that plays on the skeleton's track 0, apart from the name the gym keeps
    // for itself. An idle track has no entry and gives an empty text.
    static std::string roosterAnimation(const TrainingScene* gym) {
        const engine::TrackEntry* entry = gym->getRoosterSkeleton()->getSkeleton()->getCurrent(0);
        return entry ? entry->getAnimation().name : "";
    }

    Galdora::RoosterData* rooster = nullptr;
    // A counted reference to the gym opened last. A second open() replaces it, so a pointer from
    // an earlier call is not to be used after that.
    engine::RefPtr<TrainingScene> held;
    int chooserRace = 0;
    std::function<void(int)> chooseRace;
    std::vector<Galdora::ScreenOpenerCall> openerCalls;
};

TEST_F(TrainingSceneTest, TrainingStatesOnTheServerClock) {
    const struct {
        int64_t end;
        TrainingState state;
    } cases[] = {{0, TrainingState::Idle},
                 {kNow, TrainingState::Running},
                 {kNow + 1, TrainingState::Running},
                 {kNow - 1, TrainingState::Finished}};
    for (const auto& c : cases) {
        rooster->setEndTrainTime(c.end);
        EXPECT_EQ(TrainingScene::getTrainingState(rooster), c.state) << c.end;
        // A finished training that is not yet claimed still counts as in training.
        EXPECT_EQ(TrainingScene::isRoosterInTraining(rooster), c.state != TrainingState::Idle);
    }
}

TEST_F(TrainingSceneTest, RoomNumbersInDigitSprites) {
    const struct {
        int number;
        std::vector<std::string> frames;
    } cases[] = {{0, {"TR_0.png"}},
                 {7, {"TR_7.png"}},
                 {10, {"TR_1.png", "TR_0.png"}},
                 {23, {"TR_2.png", "TR_3.png"}},
                 {30, {}},
                 {-1, {}}};
    // The digits are found by frame name, so their sheet has to be loaded before the first number
    // is drawn.
    Galdora::GameHelpers::addLocalizedSpriteFrames("Training");
    for (const auto& c : cases) {
        auto* node = engine::Node::create();
        Galdora::TrainingScene::setNumberOnNode(node, c.number, engine::Vec2(5, 5));
        std::vector<std::string> frames;
        for (const engine::Node* child : node->getChildren()) {
            frames.push_back(
                static_cast<const engine::Sprite*>(child)->getSpriteFrame()->getName());
        }
        EXPECT_EQ(frames, c.frames) << c.number;
    }
}

TEST_F(TrainingSceneTest, FurnitureByRoomLevel) {
    TrainingScene* gym = open();
    ASSERT_NE(gym, nullptr);
    // Redraws the room for a level and lists the filled slots as "slot=attachment" in the
    // skeleton's slot order. Empty slots are left out, so a piece that a level lacks is simply
    // missing from the list. The level is passed in directly, and the player's current room does
    // not change.
    const auto dump = [gym](int level) {
        gym->updateBackground(level);
        std::vector<std::string> shown;
        for (const engine::SkeletonSlot& slot : gym->getBackground()->getSlots()) {
            if (!slot.getAttachmentName().empty()) {
                shown.push_back(slot.getName() + "=" + slot.getAttachmentName());
            }
        }
        return shown;
    };
    EXPECT_EQ(dump(1),
              (std::vector<std::string>{
                  "left=left", "candle_1=candle_1", "hanging=hanging", "catalog_1=catalog_1",
                  "barrel_1=barrel_1", "barrel_2=barrel_2", "carpet=carpet", "box=box",
                  "curtain=curtain", "catalog_2=catalog_2", "tool_boxing=tool_boxing_1"}));
    EXPECT_EQ(dump(5).size(), 22u);
    EXPECT_EQ(dump(9), (std::vector<std::string>{"left=left",
                                                 "candle_1=candle_1",
                                                 "hanging=hanging",
                                                 "catalog_2=catalog_2",
                                                 "tool_boxing=tool_boxing_3",
                                                 "arrow_1=arrow01",
                                                 "arrow_2=arrow02",
                                                 "arrow_3=arrow02",
                                                 "tool_archery=tool_archery_3",
                                                 "bow=bow",
                                                 "archery=archery",
                                                 "tool_yoga=tool_yoga_3",
                                                 "candle_2=candle_2",
                                                 "small_dumbbell=dumbbell_3",
                                                 "dumbbell=dumbbell",
                                                 "tool_sword_toy=tool_sword_toy_3",
                                                 "sword-1=sword-1",
                                                 "sword_hammer=sword_hammer",
                                                 "ax=ax",
                                                 "left_2=left_2",
                                                 "tool_bullet_stand_1=tool_bullet_stand_3",
                                                 "shield=shields",
                                                 "left_3=left_3",
                                                 "swords_stand=swords_stand"}));
    // The candle's flicker plays on track 1, apart from track 0, and is looked at while level 9 is
    // still drawn, before the next line clears the room.
    EXPECT_EQ(gym->getBackground()->getCurrent(1)->getAnimation().name, "candle_2");
    EXPECT_TRUE(dump(10).empty());
}

TEST_F(TrainingSceneTest, ARoomlessPlayerBuildsTheFirstRoomOnEntering) {
    // Room 0 stands for a player without a room. Entering alone sends the build request, with an
    // empty body and without a tap, and the bare 1 in the reply is taken as the new room.
    training()->setCurrentRoomId(0);
    scriptOk("/train/build", "1");
    TrainingScene* gym = open();
    ASSERT_NE(gym, nullptr);
    ASSERT_EQ(sentBodies(), std::vector<std::string>{"{}"});
    EXPECT_EQ(training()->getCurrentRoomId(), 1);
    EXPECT_EQ(training()->getTrainingRoomXp(), 0);
    // The first room is no level-up.
    for (const engine::Node* child : gym->getChildren()) {
        EXPECT_EQ(dynamic_cast<const Galdora::TrainingLevelupPopup*>(child), nullptr);
    }
    EXPECT_TRUE(gym->getTrainButton()->isVisible());
}

TEST_F(TrainingSceneTest, AFailedFirstRoomLeavesTheGym) {
    training()->setCurrentRoomId(0);
    // The HTTP status is 200, so the failure shows only in the message.
    script("/train/build", Reply::of(200, R"({"msg": "SERVER_ERROR"})"));
    // The pointer is not null although the gym has already left, because the fixture holds a
    // reference. That the gym is gone shows in the running scene, which is the test's own again.
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), scene);
}

TEST_F(TrainingSceneTest, TheEndOfATrainingTurnsTheCaptionToClaim) {
    // Three seconds from the end the training still runs, so the button offers to skip, with the
    // remaining time and the gem price shown.
    rooster->setEndTrainTime(kNow + 3);
    TrainingScene* gym = open();
    ASSERT_NE(gym, nullptr);
    EXPECT_EQ(gym->getClaimKey(), TrainingScene::kSkipKey);
    EXPECT_TRUE(gym->getTimeBox()->isVisible());
    EXPECT_TRUE(gym->getGemIcon()->isVisible());
    EXPECT_NE(gym->getCurrentAnimation(), TrainingScene::kIdleAnimation);
    // The rooster wears the gym's armour while it trains.
    EXPECT_EQ(training()->getPlayerArmorItems().size(), 6u);

    // Five seconds carry the clock past the end at three, and past the end second, which still
    // counts as running. The screen has to turn over by its own timer, as nothing is tapped.
    runSeconds(5);
    EXPECT_EQ(gym->getClaimKey(), TrainingScene::kClaimKey);
    EXPECT_EQ(gym->getCurrentAnimation(), TrainingScene::kEndAnimation);
    // The gym's own record and the skeleton's track are both checked, since the one could change
    // without the other.
    EXPECT_EQ(roosterAnimation(gym), TrainingScene::kEndAnimation);
    EXPECT_FALSE(gym->getTimeBox()->isVisible());
    EXPECT_FALSE(gym->getGemIcon()->isVisible());
}

TEST_F(TrainingSceneTest, ClaimingAFinishedTraining) {
    rooster->setEndTrainTime(kNow - 10);
    // Set to 3 so that the 0 found afterwards shows that a missing entry clears the old durability
    // and does not keep it.
    rooster->setDurability(3);
    // Four entries: the boosts and the end, no durability or tickets.
    scriptOk("/train/claim", R"({"roosterTrainInfo": [4, 5, 6, 99], "xp": 40})");
    TrainingScene* gym = open();
    ASSERT_NE(gym, nullptr);
    // The flash is looked for a few frames after the tap, while it still fades. The forty frames
    // of settle() are enough for it to end and be cleared away.
    tap(gym->getClaimButton());
    frames.runFrames(3);
    // The white flash of the claim fades out.
    EXPECT_NE(gym->getFlash(), nullptr);
    settle();
    EXPECT_EQ(gym->getFlash(), nullptr);
    // The id needs more than 32 bits and is sent whole. The instant flag travels as a text, not as
    // a JSON boolean.
    ASSERT_EQ(sentBodies(),
              std::vector<std::string>{R"({"roosterId":3000000001,"instant":"false"})"});
    // The end is cleared by the claim itself: the 99 in the reply's fourth place is not stored.
    EXPECT_EQ(rooster->getEndTrainTime(), 0);
    EXPECT_EQ(rooster->getDurability(), 0);
    EXPECT_EQ(rooster->getTickets(), 0);
    EXPECT_EQ(training()->getTrainingRoomXp(), 40);
    EXPECT_EQ(gym->getCurrentAnimation(), TrainingScene::kIdleAnimation);
    EXPECT_FALSE(gym->getClaimButton()->isVisible());
}

TEST_F(TrainingSceneTest, ExtremeClaimNumbersSaturateAtTheirFieldsBounds) {
    using Galdora::RoosterStat;
    struct Case {
        const char* info;
        std::vector<int> boosts;  // strength, charisma, agility
        int durability;
    };
    // The first three entries are the boosts, the fifth is the durability. Numbers beyond an int
    // stop at its nearest bound, so 1e300 gives 2147483647. Entries that are no numbers count as
    // 0, and 2.9 is cut to 2. The lowest int is written as a difference because 2147483648 does
    // not fit an int as a literal.
    const std::vector<Case> cases = {
        {"[1e300, -1e300, 7, 0, 1e300, 2]", {2147483647, -2147483647 - 1, 7}, 2147483647},
        {"[9223372036854775807, 18446744073709551615, -9223372036854775808, 0, -5, 1]",
         {2147483647, 2147483647, -2147483647 - 1},
         -5},
        {R"(["x", null, 3, 0, 2.9, 1])", {0, 0, 3}, 2},
    };
    for (const Case& c : cases) {
        // The claim of the previous case cleared the end time, so it is set again. Without it the
        // rooster would be idle and there would be nothing to claim.
        rooster->setEndTrainTime(kNow - 10);
        scriptOk("/train/claim", std::string(R"({"roosterTrainInfo": )") + c.info + "}");
        TrainingScene* gym = open();
        ASSERT_NE(gym, nullptr);
        tap(gym->getClaimButton());
        settle();
        EXPECT_EQ((std::vector<int>{rooster->getRoosterTrainingStat(RoosterStat::Strength),
                                    rooster->getRoosterTrainingStat(RoosterStat::Charisma),
                                    rooster->getRoosterTrainingStat(RoosterStat::Agility)}),
                  c.boosts)
            << c.info;
        EXPECT_EQ(rooster->getDurability(), c.durability) << c.info;
        // The gym is popped, given frames to leave and only then released, so the next case opens
        // its own over the test's scene once more.
        engine::Director::getInstance()->popScene();
        settle();
        held = nullptr;
    }
}

TEST_F(TrainingSceneTest, ALogOutReplyPurgesTheStoresOnlyOnceTheGymHasLeft) {
    prepareLogOut();
    // In training, so the gym dresses the rooster in its armor and puts it back on leaving.
    rooster->setEndTrainTime(kNow + 600);
    script("/train/claim", Reply::of(200, R"({"msg": "LOGOUT"})"));
    TrainingScene* gym = open();
    ASSERT_NE(gym, nullptr);
    // The one-second timer must be running for the test to mean anything: the 1.1 seconds below
    // are long enough for it to fire after the log-out.
    ASSERT_TRUE(gym->isScheduled(TrainingScene::kOneSecondKey));
    rapidjson::Document body(rapidjson::kObjectType);
    gym->sendRequest("train_claim", body, true);
    // The reply ends the session; the gym leaves at the end of that frame, its timer running.
    frames.runSeconds(1.1f);
    // The log-out purges the rooster store that owns this data, so the pointer is dropped before
    // anything can read through it.
    rooster = nullptr;
    expectLoggedOut();
}

TEST_F(TrainingSceneTest, SkippingForGemsCancelsTheReminder) {
    rooster->setEndTrainTime(kNow + 600);
    // A known id is put where the reminder's id is kept, so that the cancel call can be checked to
    // carry exactly this one.
    engine::KeyValueStore::getInstance()->setIntegerForKey("TRAINING_PUSHNOTI_1", 4242);
    scriptOk("/train/claim", R"({"wallet": [40, 1000, 0, 0, 0]})");
    TrainingScene* gym = open();
    ASSERT_NE(gym, nullptr);
    const int64_t price = gym->getSkipPriceInGem();
    // The price has to be above 0, as a tap on a free skip does nothing, and within the player's
    // gems, as a tap would otherwise open the offer to buy gems and not the question.
    ASSERT_GT(price, 0);
    ASSERT_LE(price, 50);
    EXPECT_EQ(text(gym->getPriceLabel()), std::to_string(price));
    tap(gym->getClaimButton());
    auto* box =
        dynamic_cast<Galdora::MessageBoxPopup*>(gym->getChildByTag(TrainingScene::kSkipBoxTag));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(sentBodies().empty());
    // Only the first button of the box sends the request, now with the instant flag "true". The
    // tap alone sent nothing.
    box->getFirstItem()->activate();
    settle();
    ASSERT_EQ(sentBodies(),
              std::vector<std::string>{R"({"roosterId":3000000001,"instant":"true"})"});
    const auto cancelled = host->getCalls("CancelNotification");
    ASSERT_EQ(cancelled.size(), 1u);
    EXPECT_EQ(cancelled[0].arguments, std::vector<engine::HostValue>{int32_t(4242)});
    // The reply carries a wallet and no training entries, yet the end time is cleared. The
    // wallet's first entry becomes the gems.
    EXPECT_EQ(rooster->getEndTrainTime(), 0);
    EXPECT_EQ(user()->gems, 40);
    EXPECT_EQ(gym->getChildByTag(TrainingScene::kSkipBoxTag), nullptr);
}

TEST_F(TrainingSceneTest, ASkipShortOfGemsOpensTheGemShopAndSendsNothing) {
    // The long rest gives a price above 0, which a player with 0 gems cannot pay, so the tap
    // reports the shortfall and shows no question.
    rooster->setEndTrainTime(kNow + 100000);
    user()->gems = 0;
    std::vector<int> shortfalls;
    Galdora::ScreenOpeners::get().pleaseBuyPopup.set(
        [&shortfalls](Galdora::LayerExtension*, int type, std::function<void(engine::Ref*)>,
                      engine::Ref*) { shortfalls.push_back(type); });
    TrainingScene* gym = open();
    ASSERT_NE(gym, nullptr);
    tap(gym->getClaimButton());
    EXPECT_EQ(shortfalls, std::vector<int>{TrainingScene::kGemShortfall});
    EXPECT_EQ(gym->getChildByTag(TrainingScene::kSkipBoxTag), nullptr);
    // At the end second itself the skip is free, and a tap does nothing.
    rooster->setEndTrainTime(kNow);
    EXPECT_EQ(gym->getSkipPriceInGem(), 0);
    tap(gym->getClaimButton());
    EXPECT_EQ(shortfalls.size(), 1u);
    EXPECT_TRUE(sentBodies().empty());
}

TEST_F(TrainingSceneTest, ChoosingAnotherRace) {
    rooster->setEndTrainTime(kNow + 600);
    // A copy taken before the gym opens, since the gym changes the rooster's items as soon as it
    // shows it in training.
    const auto before = rooster->getAssignedItems();
    TrainingScene* gym = open();
    ASSERT_NE(gym, nullptr);
    // The gym hands the chooser the race of the rooster it shows, here the current rooster of race
    // 1.
    EXPECT_EQ(chooserRace, 1);
    ASSERT_TRUE(chooseRace);
    // In training, the rooster wears the room's armour.
    EXPECT_NE(rooster->getAssignedItems(), before);
    // A race without a rooster keeps the shown one, in its own armour again.
    chooseRace(3);
    EXPECT_EQ(gym->getShownRooster(), rooster);
    // A race with a rooster moves the whole screen over: the shown rooster, the store's current
    // one and the skeleton's data. The second rooster is idle, so the claim button goes and the
    // idle animation plays, although the first one's training still runs.
    chooseRace(2);
    Galdora::RoosterData* second = roosters()->getRoosterDataByRace(2);
    EXPECT_EQ(gym->getShownRooster(), second);
    EXPECT_EQ(roosters()->getCurrentRoosterId(), second->getId());
    EXPECT_EQ(gym->getRoosterSkeleton()->getRoosterData(), second);
    EXPECT_FALSE(gym->getClaimButton()->isVisible());
    EXPECT_EQ(gym->getCurrentAnimation(), TrainingScene::kIdleAnimation);
    // The first rooster has its own items back, although its training has not ended.
    EXPECT_EQ(rooster->getAssignedItems(), before);
}

TEST_F(TrainingSceneTest, TheTrainButtonOpensThePanelAndItsLevelUpRedrawsTheRoom) {
    rooster->setEndTrainTime(0);
    TrainingScene* gym = open();
    ASSERT_NE(gym, nullptr);
    tap(gym->getTrainButton());
    Galdora::TrainingPanel* panel = nullptr;
    for (engine::Node* child : gym->getChildren()) {
        // Keeps the first panel found and passes over the children after it.
        panel = panel ? panel : dynamic_cast<Galdora::TrainingPanel*>(child);
    }
    ASSERT_NE(panel, nullptr);
    // The room is raised directly, as a build reply would do it. The background does not follow by
    // itself, and refreshPopup() draws it again for the current room, where level 9 has the sword
    // stand.
    training()->setCurrentRoomId(9);
    gym->refreshPopup();
    EXPECT_EQ(gym->getBackground()->findSlot("swords_stand")->getAttachmentName(), "swords_stand");
}

}  // namespace
