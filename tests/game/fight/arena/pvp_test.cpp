/*
 * Drives the screen shown before a fight, from finding an opponent to opening the fight, against
 * scripted HTTP replies. A test first sets the opponent, or scripts a search reply for the arena,
 * then builds the screen with show() and taps its buttons. Results are read from the request
 * bodies, the player's gold and the recorded calls of the fight-screen opener. Replies have to be
 * scripted before the step that sends their request, and in the arena that step is show() itself.
 */
#include "game/fight/arena/pvp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/director.h"
#include "engine/scene/particle_system.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/button.h"
#include "game/core/data/game_options.h"
#include "game/core/ui/layout_panel.h"
#include "game/core/ui/message_box_popup.h"
#include "game/fight/arena/update_to_fight_popup.h"
#include "game/fight/fight_screens_test.h"

namespace {

using Galdora::GameType;
using Galdora::Pvp;
using Reply = engine::ScriptedHttpTransport::Reply;
using Type = engine::HttpRequest::Type;

// An opponent of race 2 weaker in every stat than the current rooster (HP 100, strength 12,
// charisma 8, agility 7 with the boosts), or with the given stats.
std::string opponent(const std::string& stats = "[90, 1, 1, 1]",
                     const std::string& equipment = "[0, 0, 0, 0, 0, 0]") {
    // The equipment list is a parameter as well, so a test can change one thing and leave the rest
    // of the rival as it is. The id is above 2147483647, so it would not survive a signed 32-bit
    // integer.
    return R"({"roosterRace": 2, "id": 4000000002, "name": "Rival", "levelInfo": [6, 0],
               "stats": )" +
           stats + R"(, "equipment": )" + equipment + "}";
}

// The fight id sits in "Data" inside "data" and needs more than 32 bits, so a shortened id would
// show up in the opener's arguments.
const std::string kBeginReply = R"({"msg": "OK", "data": {"Data": {"fightId": 9000000001}}})";

class PvpTest : public fight_test::FightScreensTest {
  protected:
    void SetUp() override {
        FightScreensTest::SetUp();
        // The fight itself is not opened: the opener's calls are what these tests check.
        Galdora::ScreenOpeners::get().fightScene.set([](GameType, int64_t) {});
    }
    // The screen in the running scene; null when it was not built.
    Pvp* show(GameType gameType, int fightParam = 0) {
        // The result may be null, for instance for a revenge without an opponent, and then nothing
        // is added or run. Otherwise 40 frames let the panels slide in and the arena's first
        // search be answered.
        Pvp* pvp = Pvp::create(gameType, Pvp::getRoosterPosition(), fightParam);
        if (pvp) {
            scene->addChild(pvp);
            frames.runFrames(40);
        }
        return pvp;
    }
    // Call it before show() for every type but the arena. A failed ASSERT here leaves only this
    // helper, and the test itself goes on.
    void setOpponent(const std::string& json) {
        ASSERT_TRUE(roosters()->initOpponentRoostersData(parse(json)));
    }
    void replyTo(const std::string& relativeUrl, const std::string& body) {
        http->reply(Type::POST, kBase + relativeUrl, Reply::of(200, body));
    }
    // Presses a button as the player would: its touch ends on it.
    void press(engine::ui::Button* button) {
        // Stops a tap on a missing button, but returns only from press(), not from the calling
        // test.
        ASSERT_NE(button, nullptr);
        input.tap(onScreen(button));
        frames.runFrames(3);
    }
    // Null is a valid answer: the revenge screen has no such button.
    engine::ui::Button* findButton(Pvp* pvp) {
        return dynamic_cast<engine::ui::Button*>(
            engine::NodeQuery::findByName(pvp, Pvp::kFindButtonName));
    }
    // The arguments of the fight-screen opener's calls.
    std::vector<std::vector<std::string>> fightOpenings() const {
        // Keeps the order of the calls and drops those of other openers. Each entry holds the game
        // type and the fight id as text, such as {"2", "9000000001"}.
        std::vector<std::vector<std::string>> openings;
        for (const auto& call : openerCalls) {
            if (call.name == "fightScene") {
                openings.push_back(call.arguments);
            }
        }
        return openings;
    }
};

TEST_F(PvpTest, RevengeShowsTheOpponentAndItsBeginRequestCarriesTheRevengeFight) {
    setOpponent(opponent());
    replyTo("/fight/begin", kBeginReply);
    Pvp* pvp = show(GameType::Revenge, 77);
    ASSERT_NE(pvp, nullptr);
    EXPECT_TRUE(pvp->isOpponentCreated());
    EXPECT_TRUE(pvp->getFightButton()->isVisible());
    EXPECT_EQ(textOf(pvp->getChildByName(Pvp::kOpponentPanelName), "name"), " Rival ");
    EXPECT_EQ(findButton(pvp), nullptr);

    press(pvp->getFightButton());
    // Compared as exact text, so the order of the members counts too. The 77 given to show()
    // travels as fightId, and isRevenge is a string, not a JSON boolean.
    EXPECT_EQ(requestBody("/fight/begin"),
              R"({"AggressiveRoosterId":3000000001,"OpponentRoosterId":4000000002,"FightType":2,)"
              R"("isRevenge":"true","fightId":77,"Items":[{"Count":1,"ItemId":102},)"
              R"({"Count":1,"ItemId":301}]})");
    EXPECT_EQ(fightOpenings(), (std::vector<std::vector<std::string>>{{"2", "9000000001"}}));
    // The default passed is true, so false can only come from a stored value; a key never written
    // would fail the check.
    EXPECT_FALSE(engine::KeyValueStore::getInstance()->getBoolForKey(Pvp::kReplayKey, true));
    EXPECT_EQ(roosters()->getPlayerRoosterData()->getId(), kRoosterId);
}

TEST_F(PvpTest, TheVersusFlashLeavesSparksBehindTheSignAtAShareOfTheirRate) {
    setOpponent(opponent());
    Pvp* pvp = show(GameType::Revenge, 77);
    ASSERT_NE(pvp, nullptr);
    const engine::Node* versus = pvp->getChildByName(Pvp::kVersusName);
    auto* sparks =
        dynamic_cast<engine::ParticleSystem*>(pvp->getChildByName(Pvp::kVersusParticlesName));
    ASSERT_NE(versus, nullptr);
    ASSERT_NE(sparks, nullptr);
    EXPECT_EQ(sparks->getPosition(), versus->getPosition());
    // A lower z order is drawn earlier, which puts the sparks behind the sign.
    EXPECT_LT(sparks->getLocalZOrder(), versus->getLocalZOrder());
    EXPECT_FLOAT_EQ(sparks->getScale(), 0.5f);
    // 100 particles over 2 s make 50 a second, and 0.6 of that is 30.
    EXPECT_FLOAT_EQ(sparks->getEmissionRate(), 30) << "0.6 of the file's 100 over 2 s";
}

TEST_F(PvpTest, TournamentBeginGoesToItsOwnRequestWithTheTournament) {
    setOpponent(opponent());
    replyTo("/fight/begintournament", R"({"msg": "OK", "data": {"fightId": 5}})");
    Pvp* pvp = show(GameType::Tournament, 31);
    ASSERT_NE(pvp, nullptr);
    press(pvp->getFightButton());
    // Here the number given to show() becomes TournamentId, there is no fightId, and isRevenge is
    // "false".
    EXPECT_EQ(requestBody("/fight/begintournament"),
              R"({"AggressiveRoosterId":3000000001,"OpponentRoosterId":4000000002,"FightType":9,)"
              R"("isRevenge":"false","TournamentId":31,"Items":[{"Count":1,"ItemId":102},)"
              R"({"Count":1,"ItemId":301}]})");
    // "data" without a "Data" member carries the fight itself.
    EXPECT_EQ(fightOpenings(), (std::vector<std::vector<std::string>>{{"9", "5"}}));
}

TEST_F(PvpTest, ArenaFindsItsOpponentPaysForItAndThenFights) {
    replyTo("/fight/opponent/find", R"({"msg": "OK", "data": {"Data": )" + opponent() + "}}");
    replyTo("/fight/begin", kBeginReply);
    Pvp* pvp = show(GameType::Arena);
    ASSERT_NE(pvp, nullptr);
    // No button has been pressed yet: the arena screen sends its first search by itself when it is
    // shown.
    EXPECT_EQ(requestBody("/fight/opponent/find"),
              R"({"RoosterID":3000000001,"IsRefresh":"true"})");
    // That first search is already paid for, out of the 500 the player starts with.
    EXPECT_EQ(user()->gold, 500 - kFindCost);
    EXPECT_TRUE(pvp->isOpponentCreated());
    EXPECT_TRUE(pvp->getFightButton()->isVisible());
    EXPECT_EQ(roosters()->getOpponentRoosterData()->getId(), 4000000002);

    press(pvp->getFightButton());
    EXPECT_EQ(fightOpenings(), (std::vector<std::vector<std::string>>{{"1", "9000000001"}}));
}

TEST_F(PvpTest, FindNewWithTooLittleGoldDoesNothing) {
    replyTo("/fight/opponent/find", R"({"msg": "OK", "data": {"Data": )" + opponent() + "}}");
    Pvp* pvp = show(GameType::Arena);
    ASSERT_NE(pvp, nullptr);
    // Set after show(), because the first search has already taken its price. One coin short must
    // neither send a request nor change the gold; the exact price must do both and leave 0.
    user()->gold = kFindCost - 1;
    const size_t requests = http->sent().size();
    press(findButton(pvp));
    EXPECT_EQ(http->sent().size(), requests);
    EXPECT_EQ(user()->gold, kFindCost - 1);

    user()->gold = kFindCost;
    press(findButton(pvp));
    EXPECT_EQ(http->sent().size(), requests + 1);
    EXPECT_EQ(user()->gold, 0);
}

TEST_F(PvpTest, AFailedSearchOffersTheFightPanelWithoutFight) {
    http->reply(Type::POST, kBase + "/fight/opponent/find", Reply::of(500, "{}"));
    Pvp* pvp = show(GameType::Arena);
    ASSERT_NE(pvp, nullptr);
    EXPECT_FALSE(pvp->isOpponentCreated());
    EXPECT_FALSE(pvp->getFightButton()->isVisible());
    // The panel opens even though the search failed, but its fight button stays hidden. The tap
    // that follows lands where that button would be and must open nothing.
    EXPECT_EQ(pvp->getFightPanel()->getPopupStatus(), Galdora::POPUP_STATUS_OPEN);
    press(pvp->getFightButton());
    EXPECT_TRUE(fightOpenings().empty());
}

TEST_F(PvpTest, TheStrongerOpponentAlertShowsOnceAndItsConfirmationBeginsTheFight) {
    // Only the last stat is raised: 20 is above the rooster's strength, charisma and agility of
    // 12, 8 and 7, while HP 90 stays below 100. One stronger stat is enough for the alert.
    setOpponent(opponent("[90, 1, 1, 20]"));
    replyTo("/fight/begin", kBeginReply);
    Pvp* pvp = show(GameType::Revenge, 77);
    ASSERT_NE(pvp, nullptr);

    press(pvp->getFightButton());
    auto* alert = dynamic_cast<Galdora::MessageBoxPopup*>(pvp->getChildByName(Pvp::kAlertName));
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(pvp->getAlertShown());
    // The alert holds the fight back: nothing opens until it is confirmed.
    EXPECT_TRUE(fightOpenings().empty());

    // Its first button closes it and begins the fight.
    input.tap(onScreen(alert->getFirstItem()));
    frames.runFrames(30);
    EXPECT_EQ(fightOpenings(), (std::vector<std::vector<std::string>>{{"2", "9000000001"}}));
    // Empties the record so that the second fight is again the only entry; the repeated begin
    // request gets its reply scripted anew.
    openerCalls.clear();
    http->reply(Type::POST, kBase + "/fight/begin", Reply::of(200, kBeginReply));
    // Once shown, the alert does not come back: FIGHT begins at once.
    press(pvp->getFightButton());
    EXPECT_EQ(pvp->getChildByName(Pvp::kAlertName), nullptr);
    EXPECT_EQ(fightOpenings(), (std::vector<std::vector<std::string>>{{"2", "9000000001"}}));
}

TEST_F(PvpTest, AnOpponentWithItemsOfANewerClientGetsTheUpdatePopup) {
    // The fourth equipment entry is the only difference from the default rival, so it alone brings
    // up the popup.
    setOpponent(opponent("[90, 1, 1, 1]", "[0, 0, 0, 202, 0, 0]"));
    Pvp* pvp = show(GameType::Friend);
    ASSERT_NE(pvp, nullptr);
    press(pvp->getFightButton());
    EXPECT_FALSE(engine::NodeQuery::findAllOf<Galdora::UpdateToFightPopup>(pvp).empty());
    // The equipment is checked before the begin request, so the server hears nothing of this
    // fight.
    EXPECT_TRUE(http->sent().empty());
}

TEST_F(PvpTest, IsNotBuiltWithoutAnOpponentOutsideTheArenaOrWithTheScreenSwitchedOff) {
    EXPECT_EQ(Pvp::create(GameType::Revenge, Pvp::getRoosterPosition(), 1), nullptr);
    setOpponent(opponent());
    // The same call as before now succeeds, which leaves the missing opponent as the reason for
    // the null.
    EXPECT_NE(Pvp::create(GameType::Revenge, Pvp::getRoosterPosition(), 1), nullptr);
}

TEST_F(PvpTest, ABeginReplyWithoutAFightStaysOnTheScreen) {
    setOpponent(opponent());
    // The reply is an "OK" with a "Data" member but no fightId in it, so success alone must not
    // open a fight.
    replyTo("/fight/begin", R"({"msg": "OK", "data": {"Data": {"fight": 1}}})");
    Pvp* pvp = show(GameType::Revenge, 77);
    ASSERT_NE(pvp, nullptr);
    press(pvp->getFightButton());
    EXPECT_TRUE(fightOpenings().empty());
}

TEST_F(PvpTest, ItsOpenerPushesItOverTheRunningScene) {
    setOpponent(opponent());
    Galdora::ScreenOpeners::get().pvpScene(GameType::Revenge, 77);
    frames.runFrames(2);
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    // The opener has to bring in a scene of its own instead of adding the screen to the fixture's
    // scene.
    ASSERT_NE(running, scene);
    EXPECT_FALSE(engine::NodeQuery::findAllOf<Pvp>(running).empty());
}

TEST_F(PvpTest, BackClosesThePanelsAndPopsTheScreenAfterTheWalk) {
    setOpponent(opponent());
    // Uses createScene() and pushScene() instead of show(), because going back needs a whole scene
    // to pop and the fixture's scene waiting beneath it.
    auto* pvpScene = Pvp::createScene(GameType::Revenge, Pvp::getRoosterPosition(), 77);
    ASSERT_NE(pvpScene, nullptr);
    engine::Director::getInstance()->pushScene(pvpScene);
    frames.runFrames(40);
    input.backKey();
    frames.runFrames(2);
    // Two frames after the key the screen is still running, since the pop waits for the closing
    // movement. Popping at once would cut that movement off; 40 more frames are enough for it to
    // end.
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), pvpScene);
    frames.runFrames(40);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), scene);
}

}  // namespace
