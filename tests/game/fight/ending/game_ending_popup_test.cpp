/*
 * Feeds fight commit replies, written as JSON text, to the ending popup and checks what they
 * change in the wallet, chests, campaign and rooster, and what the popup then shows. A reply
 * usually comes from reply() and goes through open(), which pushes the popup on a fight scene
 * stacked over the fixture's own scene. The rewards row is read back as frame names and offsets,
 * and taps then lead to a level-up, a chest or the scene below. Errors, messages and opener calls
 * are recorded in lists, so a test clears openerCalls before the tap it wants to check.
 */
#include "game/fight/ending/game_ending_popup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/director.h"
#include "game/core/data/core_hooks.h"
#include "game/core/services/service_hooks.h"
#include "game/fight/fight_screens_test.h"
#include "game/fight/rules/game_type.h"
#include "game/roosters/drawing/rooster_skeleton.h"

namespace {

using Galdora::CampaignSystem;
using Galdora::ChestSystem;
using Galdora::GameEndingPopup;
using Galdora::GameType;

// A server chest object that reads.
const std::string kChest = R"({"id": 41, "type": 6, "level": 2, "breakTime": 0, "totalCard": 8,
    "playerXp": 30, "secToOpen": 3600, "gemRange": [1, 4], "goldRange": [50, 90],
    "rarityFixed": []})";

// A commit reply: the rooster stays at level 7 with 150 xp (5 of the 40 gold came with the
// level), 3 gems and 40 gold won, the wallet now 13 gems and 540 gold, score 1200 (shown 25).
std::string reply(const std::string& extra = "",
                  const std::string& walletChange = "[3, 40, 0, 0, 0]",
                  const std::string& levelUp = "[false, false]") {
    // The arguments are pasted in as raw JSON, so a test can pass a wrong length or type, such as
    // "[3]" for the wallet change. The extra members come without a leading comma: one is added
    // here when there are any, and an empty string adds nothing, which keeps the text valid JSON.
    return R"({"roosterLevelInfo": [[7, 150, 0], [0, 5]], "walletChange": )" + walletChange +
           R"(, "wallet": [13, 540, 0, 0, 0], "score": [1200, 25], "levelUp": )" + levelUp +
           (extra.empty() ? "" : ", " + extra) + "}";
}

// The ending pushed on a fight screen in a scene of its own over the first one, as the fight
// does through its opener.
class GameEndingPopupTest : public fight_test::FightScreensTest {
  protected:
    void SetUp() override {
        FightScreensTest::SetUp();
        // Error texts land in a list that the malformed-reply test compares as a whole, so a
        // second message for one reply would fail it as well as a missing one.
        Galdora::CoreHooks::get().showError = [this](const std::string& text) {
            errors.push_back(text);
        };
        // The fixture campaign with nothing passed yet: level 1 is current.
        campaign()->initCampaignProgress(parse("{}"));
        rapidjson::Document reply = parse(R"({"campaignProgress": {}})");
        rapidjson::Document world = fixture("world/campaign/campaign_data.json");
        // The world was parsed into a document with an allocator of its own, so it is deep-copied
        // with the reply's allocator first. Added without that copy, its values would still point
        // into memory owned by the other document.
        reply.AddMember("world", rapidjson::Value(world, reply.GetAllocator()),
                        reply.GetAllocator());
        ASSERT_TRUE(campaign()->init(reply));
        campaign()->updateCurrentCampaignProgress();
        // The campaign tests rest on this level: a reply whose "next" is 1 must leave the campaign
        // where it is, and one with 3 must move it on.
        ASSERT_EQ(campaign()->getCurrentLevelId(), 1);
        fightScene = engine::Scene::create();
        fight = Galdora::LayerExtension::create();
        fightScene->addChild(fight);
        keptScene = fightScene;
        keptFight = fight;
        // Pushing, not replacing, keeps the fixture's scene underneath, so leaving the fight shows
        // as that scene running again.
        engine::Director::getInstance()->pushScene(fightScene);
        frames.tick();
    }
    void TearDown() override {
        // Both references are dropped before the base teardown, so this fixture no longer holds
        // the scene or the fight while the rest is taken down.
        keptFight = nullptr;
        keptScene = nullptr;
        FightScreensTest::TearDown();
    }

    // The popup the opener pushed on the fight screen, or null.
    GameEndingPopup* open(const std::string& json, bool win, GameType gameType) {
        // With earlier popups gone, front() below can only return the one pushed by this call. A
        // refused reply then gives an empty list and null, not a popup left from the call before.
        for (GameEndingPopup* earlier : engine::NodeQuery::findAllOf<GameEndingPopup>(fight)) {
            earlier->removeFromParent();
        }
        // The parsed reply is destroyed when this method returns, while the popup lives on through
        // later frames and taps. What the popup needs after opening therefore has to be taken out
        // of the document during the opener's call.
        const rapidjson::Document data = parse(json);
        Galdora::ScreenOpeners::get().gameEndingPopup(fight, data, win, gameType);
        frames.runFrames(2);
        auto popups = engine::NodeQuery::findAllOf<GameEndingPopup>(fight);
        return popups.empty() ? nullptr : popups.front();
    }
    // Frame names of the rewards row's icons, left to right, and their offsets from its centre.
    static std::vector<std::string> rowIcons(const GameEndingPopup* popup) {
        std::vector<std::string> icons;
        // Each child of the row gives one entry, so an extra icon or a changed order fails the
        // comparison, not just a missing icon.
        for (engine::Node* child : popup->getRewardsRow()->getChildren()) {
            icons.push_back(frameOf(child));
        }
        return icons;
    }
    static std::vector<float> rowOffsets(const GameEndingPopup* popup) {
        std::vector<float> offsets;
        // Subtracting half the row's width makes 0 the middle, whatever the width is. A lone icon
        // is expected at 0, while a pair stands at -40 and 20 or at -50 and 20, depending on which
        // icons they are.
        const float middle = popup->getRewardsRow()->getContentSize().width / 2;
        for (engine::Node* child : popup->getRewardsRow()->getChildren()) {
            offsets.push_back(child->getPosition().x - middle);
        }
        return offsets;
    }
    // Fills the chest slots.
    static void fillChests(int count) {
        // The ids run from 1 to count, so no two chests share one. A failed ASSERT in this helper
        // marks the test as failed but returns only from the helper: the calling test goes on.
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(
                ChestSystem::getInstance()->addNewChest(i + 1, Galdora::ChestType{1}, 1, 0));
        }
    }
    bool fightSceneRunning() const {
        return engine::Director::getInstance()->getRunningScene() == fightScene;
    }

    // Bare pointers for use in the tests. The two references below keep the objects alive until
    // TearDown, so comparing with them or pushing the scene again stays valid after a pop.
    engine::Scene* fightScene = nullptr;
    Galdora::LayerExtension* fight = nullptr;
    // The fight outlives its scene's pops, so that it can be pushed again.
    engine::RefPtr<engine::Scene> keptScene;
    engine::RefPtr<Galdora::LayerExtension> keptFight;
    static CampaignSystem* campaign() { return CampaignSystem::getInstance(); }

    std::vector<std::string> errors;
};

// The player starts with 10 gems and 500 gold, so the wallet of 13 and 540 agrees with the 3 gems
// and 40 gold won. With all 8 slots taken the count stays at 8, and the row says so with the
// unavailable chest's icon.
TEST_F(GameEndingPopupTest, ArenaWinWithFullSlotsShowsGoldTheFullChestAndTheScore) {
    fillChests(8);
    GameEndingPopup* popup = open(reply(), true, GameType::Arena);
    ASSERT_NE(popup, nullptr);

    EXPECT_EQ(user()->gems, 13);
    EXPECT_EQ(user()->gold, 540);
    EXPECT_EQ(user()->score, 1200);
    EXPECT_EQ(ChestSystem::getInstance()->getCurrentChestsCount(), 8);
    EXPECT_EQ(rowIcons(popup),
              (std::vector<std::string>{"CA_Gold.png", "CA_ChestUnAvailable.png", "CA_Score.png"}));
    EXPECT_EQ(rowOffsets(popup), (std::vector<float>{-70, 0, 50}));
    // The level's share of the gold is not shown as won; the full chest has no number.
    EXPECT_EQ(textOf(popup->getRewardsRow(), "goldLogo"), "");
    auto* gold = popup->getRewardsRow()->getChildByName(GameEndingPopup::kGoldIconName);
    // 40 gold won less the 5 that came with the level leaves 35. The wallet still receives the
    // full 40; only the number in the row leaves the level's share out.
    EXPECT_EQ(gold->getChildByName("amount")->getDisplayText(), " 35 ");
    EXPECT_EQ(popup->getRewardsRow()
                  ->getChildByName(GameEndingPopup::kChestIconName)
                  ->getChildByName("amount"),
              nullptr);
    EXPECT_EQ(popup->getRewardsRow()
                  ->getChildByName(GameEndingPopup::kThirdIconName)
                  ->getChildByName("amount")
                  ->getDisplayText(),
              " 25 ");
    EXPECT_NE(engine::NodeQuery::findByName(popup, GameEndingPopup::kAddFriendName), nullptr);
}

TEST_F(GameEndingPopupTest, ArenaGoldBonusOfARunningLiveOpIsAddedToTheShownGold) {
    ASSERT_TRUE(Galdora::LiveOpsSystem::getInstance()->setLiveOpsData(
        Galdora::LiveOpsType::ArenaGoldBonus, 30, kNow - 10, kNow + 100));
    // The bonus is stored with a time window from 10 seconds before to 100 seconds after the
    // test's now, and one update is run before the popup opens, so that it counts as running when
    // the gold is worked out.
    Galdora::LiveOpsSystem::getInstance()->oneSecondUpdate(1);
    GameEndingPopup* popup = open(reply(), true, GameType::Arena);
    ASSERT_NE(popup, nullptr);
    auto* gold = popup->getRewardsRow()->getChildByName(GameEndingPopup::kGoldIconName);
    // 35 + whole part of 35 x 30 / 100.
    EXPECT_EQ(gold->getChildByName("amount")->getDisplayText(), " 45 ");
    EXPECT_NE(engine::NodeQuery::findFirst(
                  gold, [](const engine::Node* n) { return frameOf(n) == "GE_LiveOps.png"; }),
              nullptr);
}

// Checks that the shown gold is worked out in more than 32 bits at each step. The difference alone
// is 4294967295, and the bonus then adds 1288490188, the whole part of 1288490188.5.
TEST_F(GameEndingPopupTest, ExtremeGoldOfTheReplyIsShownWithoutOverflow) {
    ASSERT_TRUE(Galdora::LiveOpsSystem::getInstance()->setLiveOpsData(
        Galdora::LiveOpsType::ArenaGoldBonus, 30, kNow - 10, kNow + 100));
    Galdora::LiveOpsSystem::getInstance()->oneSecondUpdate(1);
    const std::string extreme =
        R"({"roosterLevelInfo": [[7, 150, 0], [-2147483648, -2147483648]],)"
        R"( "walletChange": [2147483647, 2147483647, 0, 0, 0], "wallet": [13, 540, 0, 0, 0],)"
        R"( "score": [1200, 25], "levelUp": [false, false]})";
    GameEndingPopup* popup = open(extreme, true, GameType::Arena);
    ASSERT_NE(popup, nullptr);
    auto* gold = popup->getRewardsRow()->getChildByName(GameEndingPopup::kGoldIconName);
    ASSERT_NE(gold, nullptr);
    // 2147483647 + 2147483648, and the bonus's 30 % of it.
    EXPECT_EQ(gold->getChildByName("amount")->getDisplayText(), " 5583457483 ");
}

TEST_F(GameEndingPopupTest, CampaignLossWithoutRewardsShowsThePulsingObjectiveInstead) {
    // The level's share in this reply is still 5 while the wallet change is 0, so gold less share
    // comes to -5. That must count as no reward, not as a negative amount in the row.
    GameEndingPopup* popup =
        open(reply(R"("next": 1)", "[0, 0, 0, 0, 0]"), false, GameType::Campaign);
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->getHasRewards());
    EXPECT_TRUE(rowIcons(popup).empty());
    const engine::Node* objective =
        engine::NodeQuery::findByName(popup, GameEndingPopup::kObjectiveName);
    ASSERT_NE(objective, nullptr);
    EXPECT_EQ(objective->getDisplayText(),
              " " + campaign()->getCurrentLevelData()->getObjectiveString() + " ");
    EXPECT_GT(objective->getNumberOfRunningActions(), 0u);
    // "next" is the current level: the campaign does not move on.
    EXPECT_EQ(campaign()->advancePending, false);
}

// The chest object is added to the player's slots, which start empty, so the count becomes 1 and
// the icon is the available chest with a number. In a campaign fight the gems take the third
// place, where an arena fight shows the score.
TEST_F(GameEndingPopupTest, CampaignWinAddsTheChestShowsTheGemsAndMovesTheCampaignOn) {
    GameEndingPopup* popup =
        open(reply(R"("next": 3, "chests": )" + kChest), true, GameType::Campaign);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(ChestSystem::getInstance()->getCurrentChestsCount(), 1);
    // The reply's "next" of 3 differs from the current level 1, which marks the campaign to
    // advance; the loss above sends 1 and leaves the flag unset.
    EXPECT_EQ(campaign()->advancePending, true);
    EXPECT_EQ(rowIcons(popup),
              (std::vector<std::string>{"CA_Gold.png", "CA_Chest.png", "CA_Gem.png"}));
    EXPECT_EQ(popup->getRewardsRow()
                  ->getChildByName(GameEndingPopup::kChestIconName)
                  ->getChildByName("amount")
                  ->getDisplayText(),
              " 1 ");
    EXPECT_EQ(engine::NodeQuery::findByName(popup, GameEndingPopup::kObjectiveName), nullptr);
    EXPECT_EQ(engine::NodeQuery::findByName(popup, GameEndingPopup::kAddFriendName), nullptr);
}

// Ties the popup to the JSON file the development server answers with: a change to that file's
// numbers has to be repeated in these expectations.
TEST_F(GameEndingPopupTest, TheDevServersCampaignCommitEndsTheDemoFight) {
    const std::string path =
        testing_support::fixturePath("../../tools/dev-server/data/fight_camp_commit.json");
    GameEndingPopup* popup =
        open(engine::FileUtils::getInstance()->getStringFromFile(path), true, GameType::Campaign);
    ASSERT_NE(popup, nullptr) << path;
    EXPECT_EQ(user()->gems, 152);
    // The wallet is taken as the reply's total, not added up from the change: 500 plus the 60 gold
    // shown below would only be 560.
    EXPECT_EQ(user()->gold, 5460);
    EXPECT_EQ(user()->score, 1215);
    EXPECT_EQ(campaign()->advancePending, true);
    EXPECT_EQ(roosters()->getCurrentRoosterData()->getXp(), 230);
    EXPECT_EQ(rowIcons(popup), (std::vector<std::string>{"CA_Gold.png", "CA_Gem.png"}));
    EXPECT_EQ(rowOffsets(popup), (std::vector<float>{-40, 20}));
    // No level-up in the demo's fight: the gold shown is all the wallet gained.
    auto* gold = popup->getRewardsRow()->getChildByName(GameEndingPopup::kGoldIconName);
    EXPECT_EQ(gold->getChildByName("amount")->getDisplayText(), " 60 ");
}

// The reply also carries 40 gold, 3 gems and an arena score, yet the row leaves them out for a
// clan fight. A single icon stands in the middle; a chest or a totem result joins the clan logo on
// its left, at the same pair of offsets.
TEST_F(GameEndingPopupTest, ClanFightWithoutATotemShowsOnlyTheClanScoreAndAChest) {
    struct Case {
        std::string extra;
        std::vector<std::string> icons;
        std::vector<float> offsets;
    };
    const std::vector<Case> cases = {
        {R"("clanMemberScore": [4, 17])", {"CA_Clan_logo.png"}, {0}},
        {R"("clanMemberScore": [4, 17], "chests": )" + kChest,
         {"CA_Chest.png", "CA_Clan_logo.png"},
         {-50, 20}},
        {R"("clanMemberScore": [4, 17], "hasTotem": true)",
         {"GDCS_totem_result.png", "CA_Clan_logo.png"},
         {-50, 20}},
    };
    for (const Case& c : cases) {
        GameEndingPopup* popup = open(reply(c.extra), true, GameType::Clan);
        ASSERT_NE(popup, nullptr) << c.extra;
        EXPECT_EQ(rowIcons(popup), c.icons) << c.extra;
        EXPECT_EQ(rowOffsets(popup), c.offsets) << c.extra;
        popup->removeFromParent();
    }
}

// The wallet change and the score in the same reply add no icon here, so the lone HP icon sits at
// the middle of the row.
TEST_F(GameEndingPopupTest, TournamentRowHoldsOnlyTheRemainingHp) {
    GameEndingPopup* popup = open(reply(R"("RemainingHp": 37)"), true, GameType::Tournament);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(rowIcons(popup), (std::vector<std::string>{"CA_HpIcon.png"}));
    EXPECT_EQ(rowOffsets(popup), (std::vector<float>{0}));
}

// This reply has no "wallet" member and is still accepted, so that member is optional. When it is
// present it must be complete: the malformed-reply test sends one with two entries and expects a
// refusal.
TEST_F(GameEndingPopupTest, RoosterLevelUpShowsTheLevelUpOnTheFirstTapAndLeavesOnTheSecond) {
    GameEndingPopup* popup = open(
        R"({"roosterLevelInfo": [[8, 20, 0], [0, 0]], "walletChange": [0, 10, 0, 0, 0],
            "score": [1200, 25], "levelUp": [false, true]})",
        true, GameType::Arena);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(roosters()->getCurrentRoosterData()->getLevel(), 8);
    EXPECT_EQ(roosters()->getCurrentRoosterData()->getXp(), 20);
    const engine::Vec2 centre(240, 160);

    // While the bar runs to 100 % a tap does nothing.
    EXPECT_FALSE(popup->getTapAllowed());
    // An early tap must be neither acted on nor remembered: the level-up is still pending
    // afterwards, and the label keeps the old level 7 until the bar is full.
    input.tap(centre);
    frames.runFrames(1);
    EXPECT_TRUE(popup->getLevelUpPending());
    EXPECT_EQ(textOf(popup, GameEndingPopup::kLevelLabelName), " 7 ");

    frames.runFrames(40);
    EXPECT_TRUE(popup->getTapAllowed());
    EXPECT_EQ(textOf(popup, GameEndingPopup::kLevelLabelName), " 8 ");
    // Opening the ending popup itself went through an opener, so the list is emptied here and
    // holds only what the tap causes.
    openerCalls.clear();
    input.tap(centre);
    frames.runFrames(1);
    EXPECT_EQ(openerNames(), (std::vector<std::string>{"roosterLevelupPopup"}));
    EXPECT_TRUE(fightSceneRunning());

    // The pending level-up was used up by the first tap, so this one leaves the fight and the
    // fixture's scene below runs again.
    input.tap(centre);
    frames.runFrames(2);
    EXPECT_FALSE(fightSceneRunning());
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), scene);
}

// The bar goes from 120 / 200 = 60 % to 150 / 200 = 75 %. The frames run first because the bar is
// animated and taps are allowed once it has stopped.
TEST_F(GameEndingPopupTest, ExperienceBarRunsFromTheOldShareToTheNewOne) {
    // 120 of 200 before, 150 of 200 after.
    GameEndingPopup* popup = open(reply(), true, GameType::Arena);
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->getXpBar(), nullptr);
    frames.runFrames(60);
    EXPECT_FLOAT_EQ(popup->getXpBar()->getPercent(), 75);
    EXPECT_TRUE(popup->getTapAllowed());
}

// The replies are broken in different places: not an object, members absent, arrays too short,
// numbers where booleans belong, an incomplete chest. Several carry a good wallet and rooster
// level beside the one bad member, and still nothing may change. A reply therefore has to be
// checked in full before any part of it is applied.
TEST_F(GameEndingPopupTest, MalformedRepliesChangeNothingAndLeaveTheFightWithAMessage) {
    const std::vector<std::string> replies = {
        "[]",
        "{}",
        R"({"walletChange": [3, 40, 0, 0, 0], "score": [1200, 25], "levelUp": [false, false]})",
        reply("", "[3]"),
        reply("", "\"40\""),
        R"({"roosterLevelInfo": [[7]], "walletChange": [3, 40, 0, 0, 0], "score": [1200, 25],
            "levelUp": [false, false]})",
        R"({"roosterLevelInfo": [[7, 150], []], "walletChange": [3, 40, 0, 0, 0],
            "score": [1200, 25], "levelUp": [false, false]})",
        R"({"roosterLevelInfo": [[7, 150, 0], [0, 5]], "walletChange": [3, 40, 0, 0, 0],
            "score": [1200], "levelUp": [false, false]})",
        reply("", "[3, 40, 0, 0, 0]", "[true]"),
        reply("", "[3, 40, 0, 0, 0]", "[1, 0]"),
        reply(R"("chests": {"id": 41})"),
        reply(R"("chests": 7)"),
        reply(R"("piggyBankGem": [5])"),
        R"({"roosterLevelInfo": [[7, 150, 0], [0, 5]], "walletChange": [3, 40, 0, 0, 0],
            "wallet": [13, 540], "score": [1200, 25], "levelUp": [false, false]})",
    };
    for (const std::string& json : replies) {
        // Cleared for each reply, so the comparison below sees only the message this one caused.
        errors.clear();
        EXPECT_EQ(open(json, true, GameType::Campaign), nullptr) << json;
        EXPECT_EQ(user()->gems, 10) << json;
        EXPECT_EQ(user()->gold, 500) << json;
        EXPECT_EQ(user()->score, 0) << json;
        EXPECT_EQ(roosters()->getCurrentRoosterData()->getXp(), 120) << json;
        EXPECT_EQ(ChestSystem::getInstance()->getCurrentChestsCount(), 0) << json;
        EXPECT_EQ(campaign()->advancePending, false) << json;
        EXPECT_EQ(errors, (std::vector<std::string>{"The fight's result could not be read"}))
            << json;
        EXPECT_FALSE(fightSceneRunning()) << json;
        // The fight again for the next reply.
        engine::Director::getInstance()->pushScene(fightScene);
        frames.runFrames(1);
    }
    // A clan fight needs its member score.
    EXPECT_EQ(open(reply(), true, GameType::Clan), nullptr);
}

TEST_F(GameEndingPopupTest, AddFriendSendsTheOpponentAndReportsTheSentRequest) {
    // The id 4000000002 is larger than a signed 32-bit number can hold, so the request body
    // checked below also proves that it is not cut short on its way.
    ASSERT_TRUE(roosters()->initOpponentRoostersData(
        parse(R"({"roosterRace": 2, "id": 4000000002, "name": "Rival", "levelInfo": [6, 0],
                  "stats": [90, 8, 10, 12], "equipment": [0, 0, 0, 0, 0, 0]})")));
    // The scripted answer is registered before the request goes out, and the frames after the call
    // give it time to arrive and be reported.
    http->reply(engine::HttpRequest::Type::POST, kBase + "/friend/request",
                engine::ScriptedHttpTransport::Reply::of(200, R"({"msg": "OK", "data": {}})"));
    GameEndingPopup* popup = open(reply(), true, GameType::Arena);
    ASSERT_NE(popup, nullptr);
    popup->sendAddFriend(roosters()->getOpponentRoosterData()->getId());
    frames.runFrames(3);
    EXPECT_EQ(requestBody("/friend/request"), R"({"FriendId":4000000002})");
    EXPECT_EQ(messages, (std::vector<std::string>{"Friend request sent"}));
}

TEST_F(GameEndingPopupTest, TutorialLiftsTheRowThenTheMarkerAndItsTapOpensTheChests) {
    user()->setTutorialStep(14);
    std::vector<std::pair<int, std::vector<engine::Node*>>> steps;
    Galdora::ServiceHooks::TutorialCloseCallback closeStep;
    Galdora::ServiceHooks::get().startTutorialStep =
        [&steps](int step, Galdora::LayerExtension*, const std::vector<engine::Node*>& nodes) {
            steps.emplace_back(step, nodes);
            return true;
        };
    Galdora::ServiceHooks::get().setTutorialCloseCallback =
        [&closeStep](Galdora::ServiceHooks::TutorialCloseCallback callback) {
            closeStep = std::move(callback);
        };
    GameEndingPopup* popup = open(reply(), true, GameType::Campaign);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].first, GameEndingPopup::kTutorialRewardsStep);
    EXPECT_EQ(steps[0].second, (std::vector<engine::Node*>{popup->getRewardsRow()}));

    ASSERT_TRUE(closeStep);
    // Reporting the rewards step as closed must make the popup start the next one, this time with
    // the marker node lifted instead of the row.
    closeStep(GameEndingPopup::kTutorialRewardsStep, steps[0].second);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[1].first, GameEndingPopup::kTutorialChestStep);
    EXPECT_EQ(
        steps[1].second,
        (std::vector<engine::Node*>{popup->getChildByName(GameEndingPopup::kTutorialMarkerName)}));

    // The recording hook does not move the user's tutorial on, so the step is set by hand. The tap
    // then closes the tutorial before it opens the chest scene, and the list below checks that
    // order.
    user()->setTutorialStep(GameEndingPopup::kTutorialChestStep);
    openerCalls.clear();
    input.tap(engine::Vec2(240, 160));
    frames.runFrames(2);
    EXPECT_EQ(openerNames(), (std::vector<std::string>{"closeTutorialNow", "chestScene"}));
    EXPECT_FALSE(fightSceneRunning());
}

// The cards come in the reply as id and count pairs. The one tap makes a single opener call, for
// the chest opening, and the fight scene no longer runs after it.
TEST_F(GameEndingPopupTest, ADungeonRewardOfCardsOpensTheChestInPlaceOfTheFight) {
    // No dungeon names its chest: the default dungeon chest.
    GameEndingPopup* popup = open(reply(R"("cards": [[211, 2]])"), true, GameType::Dungeon);
    ASSERT_NE(popup, nullptr);
    openerCalls.clear();
    input.tap(engine::Vec2(240, 160));
    frames.runFrames(2);
    ASSERT_EQ(openerNames(), (std::vector<std::string>{"chestOpeningScene"}));
    EXPECT_EQ(openerCalls[0].arguments, (std::vector<std::string>{"value", "10", "0"}));
    EXPECT_FALSE(fightSceneRunning());
}

TEST_F(GameEndingPopupTest, OnlineFightShowsBothTeamRoostersWithTheirOwnLevelAndExperience) {
    // Level 7 at 50 of 200 xp, level 8 at 150 of 300: each bar stands at its own share.
    auto first = rooster(R"({"roosterRace": 1, "id": 3000000101, "name": "A",
        "levelInfo": [7, 50], "stats": [90, 8, 10, 12], "equipment": [0, 0, 0, 0, 0, 0]})");
    auto second = rooster(R"({"roosterRace": 3, "id": 3000000102, "name": "B",
        "levelInfo": [8, 150], "stats": [90, 8, 10, 12], "equipment": [0, 0, 0, 0, 0, 0]})");
    const rapidjson::Document data = parse("{}");
    // The popup is created directly because open() has no way to pass the team. It receives bare
    // pointers, and the two roosters owned by this test outlive all the checks below.
    GameEndingPopup* popup =
        GameEndingPopup::create(data, false, GameType::Online, {first.get(), second.get()});
    ASSERT_NE(popup, nullptr);
    fight->pushPopup(popup);
    frames.runFrames(40);

    ASSERT_EQ(popup->getXpBars().size(), 2u);
    // 50 / 200 = 25 % and 150 / 300 = 50 %. A bar fed with the other rooster's experience or level
    // would miss its number.
    EXPECT_FLOAT_EQ(popup->getXpBars()[0]->getPercent(), 25);
    EXPECT_FLOAT_EQ(popup->getXpBars()[1]->getPercent(), 50);
    EXPECT_FLOAT_EQ(popup->getXpBars()[0]->getScaleX(), 0.4f);
    EXPECT_FLOAT_EQ(popup->getXpBars()[0]->getScaleY(), 0.6f);
    EXPECT_LT(popup->getXpBars()[0]->getPosition().x, popup->getXpBars()[1]->getPosition().x);
    std::vector<std::string> levels;
    for (engine::Node* label : engine::NodeQuery::findAll(popup, [](const engine::Node* node) {
             return node->getName() == GameEndingPopup::kLevelLabelName;
         })) {
        levels.push_back(label->getDisplayText());
    }
    EXPECT_EQ(levels, (std::vector<std::string>{" 7 ", " 8 "}));
    std::vector<int64_t> drawn;
    for (auto* skeleton : engine::NodeQuery::findAllOf<Galdora::RoosterSkeleton>(popup)) {
        drawn.push_back(skeleton->getRoosterData()->getId());
    }
    EXPECT_EQ(drawn, (std::vector<int64_t>{3000000101, 3000000102}));
    int leaves = 0;
    // Only direct children are counted. The fight was lost, so the losing leaf is expected, once
    // for each of the two roosters.
    for (engine::Node* child : popup->getChildren()) {
        leaves += frameOf(child) == "GE_LeafLose.png" ? 1 : 0;
    }
    EXPECT_EQ(leaves, 2);
    EXPECT_EQ(user()->gold, 500) << "the online reply is not applied";
    EXPECT_TRUE(popup->getTapAllowed());
}

// An empty object is enough for an online fight, whereas the malformed-reply test has the same
// text refused for a campaign fight. The row still gets its gold and score icons, though the
// wallet is left alone.
TEST_F(GameEndingPopupTest, OnlineFightReadsNothing) {
    GameEndingPopup* popup = open("{}", true, GameType::Online);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(user()->gold, 500);
    EXPECT_EQ(rowIcons(popup), (std::vector<std::string>{"CA_Gold.png", "CA_Score.png"}));
}

}  // namespace
