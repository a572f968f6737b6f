// The online fight's screen and overlay on the game's fight system: what the screen builds,
// the commit and the order in which the ending opens, the commit's retries, and the overlay's
// combo, rope, feedback and team boxes.
#include "game/fight/online/fight_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/media/skeleton_animation.h"
#include "engine/scene/sprite_frame_cache.h"
#include "game/core/data/core_hooks.h"
#include "game/core/data/game_helpers.h"
#include "game/fight/classic/fight_scene.h"
#include "game/fight/ending/game_ending_popup.h"
#include "game/fight/fight_screens_test.h"
#include "game/fight/online/fight_background.h"
#include "game/fight/online/fight_real_time_hud.h"
#include "game/fight/online/fight_session.h"
#include "game/fight/online/fight_system.h"
#include "game/fight/online/fight_ui.h"
#include "game/fight/online/fighter.h"

namespace {

using engine::ScriptedHttpTransport;
using Galdora::FightSystem;
using Galdora::FightUI;
using Galdora::FightView;

// Joined to kBase both where the reply is scripted and where sent requests are counted, so the two
// cannot drift apart.
constexpr const char* kCommitPath = "/fight/online/commit";

// The fight screens' setting with the online art, seven backgrounds and a disconnection grace
// long enough that no test sees it end: the game's fight system holds fight 77, hosted here,
// of the local pair (races 1 and 2) against races 3 and 4.
class FightViewTest : public fight_test::FightScreensTest {
  protected:
    void SetUp() override {
        FightScreensTest::SetUp();
        engine::FileUtils::getInstance()->addSearchPath("shop");
        loadConfig({{"findOpponentCost", kFindCost},
                    {"fightMaxBackgrounds", 7},
                    {"onlineFightDCCommitTime", 1000}});
        // Messages meant for the player land in errors instead of on the screen. A test can then
        // compare the last text shown, as the failed commit's test does.
        Galdora::CoreHooks::get().showError = [this](const std::string& text) {
            errors.push_back(text);
        };
        // The same id is passed to initiateFight as the host, which is why a commit from this
        // setting carries "host": true.
        user()->playerId = kLocalPlayer;
        for (const char* frame :
             {"FIGHTSCENE_Combo.png", "FIGHTSCENE_Perfect.png", "FIGHTSCENE_Critical.png"}) {
            engine::SpriteFrameCache::getInstance()->registerFrame(frame, engine::Size(60, 30));
        }
    }
    void TearDown() override {
        // The fight screens leave first (a screen that leaves ends its fight), then the fight
        // system goes while the dispatcher it listens on is still there.
        engine::Director::getInstance()->popToRootScene();
        // The pop is followed by frames so that the scene change is carried out, and the leaving
        // screen has ended its fight, while the fight system still exists.
        frames.runFrames(2);
        FightSystem::destroyInstance();
        FightScreensTest::TearDown();
    }

    // Builds a rooster from JSON at level entry 7 with no equipment. The first of the four stats
    // is its full hit points, so each fighter starts at 100. Team 0 is the local side, and the
    // last argument of init is true for that team alone. A failed init is reported, but the
    // fighter is still returned.
    std::unique_ptr<Galdora::Fighter> fighter(int race, int64_t id, int team) {
        auto made = std::make_unique<Galdora::Fighter>();
        EXPECT_TRUE(
            made->init(rooster(R"({"roosterRace": )" + std::to_string(race) + R"(, "id": )" +
                               std::to_string(id) +
                               R"(, "name": "R", "levelInfo": [7, 100], "stats": [100, 10, 10, 10],
                    "equipment": [0, 0, 0, 0, 0, 0]})"),
                       team, team == 0));
        return made;
    }
    // The fight of the given teams handed to the game's fight system.
    void startFight(int localFighters = 2, int opponentFighters = 2) {
        auto fight = std::make_unique<Galdora::FightSession>();
        // A failed assertion here returns from this helper and not from the calling test, which
        // then goes on without a fight.
        ASSERT_TRUE(fight->init(Galdora::GameType::Online, 77));
        for (int i = 0; i < localFighters; ++i) {
            // The ids count up from 3000000001 for the local team and 4000000001 for the
            // opponents. Both lie above the signed 32-bit limit of 2147483647, so an id narrowed
            // to int on its way into the commit would show.
            fight->addFighter(fighter(1 + i, 3000000001 + i, 0));
        }
        for (int i = 0; i < opponentFighters; ++i) {
            fight->addFighter(fighter(3 + i, 4000000001 + i, 1));
        }
        // Ownership moves to the fight system here. Tests reach the session afterwards through
        // getFight(), and that pointer is good only until the fight ends.
        FightSystem::getInstance()->initiateFight(std::move(fight), kLocalPlayer);
    }
    // The screen pushed in a scene of its own over the test's scene.
    FightView* openView(int background = 3) {
        // The scene has to be made after startFight, because a view without a running fight is
        // refused. The null is passed on so that the test can assert on it.
        engine::Scene* viewScene = FightView::createScene(background);
        if (viewScene == nullptr) {
            return nullptr;
        }
        engine::Director::getInstance()->pushScene(viewScene);
        frames.runFrames(2);
        // front() relies on the scene holding a FightView, so the null check above has to come
        // first.
        return engine::NodeQuery::findAllOf<FightView>(viewScene).front();
    }
    void scriptCommit(ScriptedHttpTransport::Reply reply) {
        http->reply(engine::HttpRequest::Type::POST, kBase + kCommitPath, std::move(reply));
    }
    // Counts by address, so requests of another kind in the transport's log do not disturb the
    // number.
    size_t commitsSent() const {
        size_t count = 0;
        for (const auto& request : http->sent()) {
            count += request.url == kBase + kCommitPath ? 1 : 0;
        }
        return count;
    }
    // Looks for the popup anywhere below the view and gives null while none is open, which lets
    // tests assert both its absence and its arrival.
    static Galdora::GameEndingPopup* ending(const FightView* view) {
        auto popups = engine::NodeQuery::findAllOf<Galdora::GameEndingPopup>(view);
        return popups.empty() ? nullptr : popups.front();
    }

    static constexpr int64_t kLocalPlayer = 4200000000123;
    std::vector<std::string> errors;
};

TEST_F(FightViewTest, TheScreenBuildsTheRingAndTheOverlayForTheRunningFight) {
    startFight();
    FightView* view = openView(3);
    ASSERT_NE(view, nullptr);
    Galdora::FightSession* fight = FightSystem::getInstance()->getFight();
    ASSERT_EQ(view->getFight(), fight);
    // The session and the screen must refer to the same overlay, or changes made through the fight
    // would not reach the one on display.
    EXPECT_EQ(fight->getUI(), view->getOverlay());
    EXPECT_EQ(view->getOverlay()->getParent(), view);
    ASSERT_NE(view->getBackground(), nullptr);
    EXPECT_EQ(view->getBackground()->getBackgroundNumber(), 3);
    EXPECT_FALSE(view->getDarkLayer()->isVisible());
    // Turn notices are hidden by an opacity of 0 and not by visibility, so opacity is what the
    // tests read.
    EXPECT_EQ(view->getTurnSprite(true)->getOpacity(), 0);

    // The local pair stands left in front, the opponents right and mirrored; one of each shows.
    const std::vector<Galdora::Fighter*> local = fight->getFighters(0);
    const std::vector<Galdora::Fighter*> opponents = fight->getFighters(1);
    EXPECT_EQ(local[0]->getSkeleton()->getParent(), view->getRing());
    EXPECT_EQ(local[0]->getSkeleton()->getLocalZOrder(), FightView::kLocalZOrder);
    EXPECT_EQ(opponents[0]->getSkeleton()->getLocalZOrder(), FightView::kOpponentZOrder);
    EXPECT_LT(local[0]->getPosition().x, opponents[0]->getPosition().x);
    EXPECT_TRUE(local[0]->getSkeleton()->isVisible());
    EXPECT_FALSE(local[1]->getSkeleton()->isVisible());

    // One box per team, the opponent's mirrored.
    ASSERT_NE(view->getOverlay()->getHud(0), nullptr);
    ASSERT_NE(view->getOverlay()->getHud(1), nullptr);
    EXPECT_FLOAT_EQ(view->getOverlay()->getHud(1)->getScaleX(), -1);
    EXPECT_LT(view->getOverlay()->getHud(0)->getPosition().x,
              view->getOverlay()->getHud(1)->getPosition().x);
}

TEST_F(FightViewTest, WithoutAFightOrATeamThereIsNoScreen) {
    // The fixture destroys the fight system after each test, so no fight is left over here and the
    // first create meets an empty system.
    EXPECT_EQ(FightView::create(1), nullptr) << "no fight";
    startFight(2, 0);
    EXPECT_EQ(FightView::create(1), nullptr) << "no opponent";
}

TEST_F(FightViewTest, CommitCarriesTheFightAndTheLocalPair) {
    struct Row {
        int localFighters;
        int64_t first;
        int64_t second;
    };
    // The second row is the edge case: with one local fighter the commit carries 0 for both ids,
    // and not the id of the single rooster.
    for (const Row& row : {Row{2, 3000000001, 3000000002}, Row{1, 0, 0}}) {
        SCOPED_TRACE(row.localFighters);
        startFight(row.localFighters, 2);
        // The transport's log keeps growing across rows, so the new commit is measured against the
        // length before it.
        const size_t before = http->sent().size();
        FightView* view = FightView::create(1);
        ASSERT_NE(view, nullptr);
        scene->addChild(view);
        // The reply is held back, so neither an ending nor a retry can follow and the row sees
        // exactly one request.
        scriptCommit(ScriptedHttpTransport::Reply::held());
        ASSERT_TRUE(view->commitFight(false));
        frames.tick();
        ASSERT_EQ(http->sent().size(), before + 1);
        const rapidjson::Document body = parse(http->sent().back().body);
        EXPECT_EQ(body["fightId"].GetInt64(), 77);
        EXPECT_EQ(body["firstRoosterId"].GetInt64(), row.first);
        EXPECT_EQ(body["secondRoosterId"].GetInt64(), row.second);
        EXPECT_FALSE(body["winner"].GetBool());
        EXPECT_TRUE(body["host"].GetBool());
        // A screen that leaves ends its fight, so this clears the way for the next row's
        // startFight.
        view->removeFromParent();
        frames.tick();
    }
}

TEST_F(FightViewTest, TheEndingOpensWhenBothTheReplyAndTheWinAnimationAreIn) {
    // The ending needs two things, the server's reply and the end of the win animation, and they
    // may come in either order. Each pass lets a different one arrive first.
    for (const bool replyFirst : {true, false}) {
        SCOPED_TRACE(replyFirst);
        startFight();
        FightView* view = openView();
        ASSERT_NE(view, nullptr);
        // The second pass starts with the first pass's commit already in the log, so the count is
        // taken relative to this value.
        const size_t before = commitsSent();
        scriptCommit(ScriptedHttpTransport::Reply::of(200, R"({"msg": "OK", "data": {}})"));
        ASSERT_TRUE(view->commitFight(true));
        EXPECT_FALSE(view->commitFight(false)) << "one commit at a time";
        if (replyFirst) {
            // These frames bring the reply in. The fight is stopped at that point, but the popup
            // still waits for the animation.
            frames.runFrames(3);
            EXPECT_TRUE(FightSystem::getInstance()->getStopped());
            EXPECT_EQ(ending(view), nullptr) << "the winner still celebrates";
            view->createEndingPopup();
        } else {
            // Called before any frame has run, so the reply cannot have arrived. The request is
            // remembered as pending, and the reply then opens the popup without a second call.
            view->createEndingPopup();
            EXPECT_TRUE(view->getEndingPending());
            EXPECT_EQ(ending(view), nullptr) << "the result is not in yet";
            frames.runFrames(3);
        }
        frames.runFrames(2);
        Galdora::GameEndingPopup* popup = ending(view);
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(popup->getWin());
        EXPECT_EQ(popup->getGameType(), Galdora::GameType::Online);
        EXPECT_EQ(popup->getXpBars().size(), 2u) << "the local pair";

        // A second end (a disconnection win after the normal one) changes nothing.
        EXPECT_FALSE(view->commitFight(true));
        view->createEndingPopup();
        frames.runFrames(2);
        EXPECT_EQ(commitsSent(), before + 1);
        EXPECT_EQ(engine::NodeQuery::findAllOf<Galdora::GameEndingPopup>(view).size(), 1u);

        // Leaving the screen ends the fight.
        engine::Director::getInstance()->popScene();
        frames.runFrames(2);
        EXPECT_EQ(FightSystem::getInstance()->getFight(), nullptr);
    }
}

// A reply number that reads as infinity, which JSON text cannot hold, keeps the reply whole and
// the ending opens.
TEST_F(FightViewTest, AReplyWithAnInfiniteNumberStillOpensTheEnding) {
    startFight();
    FightView* view = openView();
    ASSERT_NE(view, nullptr);
    // The largest double is about 1.8e308, so 2e308 reads as infinity. Gold stands beside it to
    // show that the rest of the reply survives.
    scriptCommit(ScriptedHttpTransport::Reply::of(
        200, R"({"msg": "OK", "data": {"gold": 5, "experience": 2e308}})"));
    ASSERT_TRUE(view->commitFight(true));
    frames.runFrames(3);
    const rapidjson::Document& reply = view->getCommitReply();
    // Membership is tested first because rapidjson's operator[] asserts on a missing member. The
    // kept reply is the content of "data", so gold is read directly from it.
    ASSERT_TRUE(reply.IsObject() && reply.HasMember("gold") && reply.HasMember("experience"));
    EXPECT_EQ(reply["gold"].GetInt(), 5);
    EXPECT_TRUE(std::isinf(reply["experience"].GetDouble()));
    view->createEndingPopup();
    frames.runFrames(2);
    EXPECT_NE(ending(view), nullptr);
}

TEST_F(FightViewTest, AFailedCommitIsSentAgainFourTimesThenTheFightLeavesWithAMessage) {
    startFight();
    FightView* view = openView();
    ASSERT_NE(view, nullptr);
    // The failed fight pops its scene, which would release the view. This reference keeps it alive
    // for the checks on its failure count and its popup.
    engine::RefPtr<FightView> kept(view);
    scriptCommit(ScriptedHttpTransport::Reply::of(500));
    ASSERT_TRUE(view->commitFight(true));
    // Twenty frames are enough for the first commit and its four repeats, 1 + 4 = 5 requests, each
    // answered with status 500.
    frames.runFrames(20);
    const auto& sent = http->sent();
    EXPECT_EQ(commitsSent(), 5u);
    // Compares the last two requests of the whole log, which holds as long as nothing else is sent
    // after the commits.
    EXPECT_EQ(sent.back().body, sent[sent.size() - 2].body) << "the same commit each time";
    EXPECT_EQ(view->getCommitFailures(), 5);
    ASSERT_FALSE(errors.empty());
    // The message is looked up by the classic fight scene's key, so both kinds of fight tell the
    // player the same thing.
    EXPECT_EQ(errors.back(),
              Galdora::GameHelpers::getLocalString(Galdora::FightScene::kCommitFailedKey));
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), scene) << "the fight left";
    EXPECT_EQ(FightSystem::getInstance()->getFight(), nullptr);
    EXPECT_EQ(ending(view), nullptr);
}

TEST_F(FightViewTest, TheDarkLayerLiftsTheDefenderAndTheTurnNoticeShowsOneSide) {
    startFight();
    FightView* view = openView();
    ASSERT_NE(view, nullptr);
    Galdora::FightSession* fight = view->getFight();
    // The fight has to be started before there is a defender. With true the defender comes from
    // the opponent team, as its later return to kOpponentZOrder shows.
    ASSERT_TRUE(fight->startFight(true));
    Galdora::Fighter* defender = fight->getDefender();
    ASSERT_NE(defender, nullptr);
    // Showing the layer also moves the defender to the layer's own z order. Hiding it must put the
    // fighter back at its team's order, or it would keep covering the others.
    view->setGrayLayerVisible(true, true);
    EXPECT_TRUE(view->getDarkLayer()->isVisible());
    EXPECT_EQ(defender->getSkeleton()->getLocalZOrder(), FightView::kDarkLayerZOrder);
    view->setGrayLayerVisible(false, false);
    EXPECT_FALSE(view->getDarkLayer()->isVisible());
    EXPECT_EQ(defender->getSkeleton()->getLocalZOrder(), FightView::kOpponentZOrder);

    // The shake also fades in the notice of one side. It is fully shown after 0.5 s and gone again
    // by 0.5 + 1.2 = 1.7 s, while the other side's notice stays at opacity 0.
    view->shakeScene(false);
    frames.runSeconds(0.5f);
    EXPECT_EQ(view->getTurnSprite(false)->getOpacity(), 255);
    EXPECT_EQ(view->getTurnSprite(true)->getOpacity(), 0);
    frames.runSeconds(1.2f);
    EXPECT_EQ(view->getTurnSprite(false)->getOpacity(), 0);
}

TEST_F(FightViewTest, OverlayShowsTheComboTheRopeAndTheFeedback) {
    startFight();
    FightView* view = openView();
    ASSERT_NE(view, nullptr);
    FightUI* overlay = view->getOverlay();

    // A count of 0 hides the combo sprite. The spaces around "x3" further down are part of the
    // label's text.
    overlay->updateComboPresentation(0, true);
    EXPECT_FALSE(overlay->getComboSprite()->isVisible());
    overlay->updateComboPresentation(3, true);
    EXPECT_TRUE(overlay->getComboSprite()->isVisible());
    EXPECT_EQ(overlay->getComboLabel()->getDisplayText(), " x3 ");

    // Hiding a rope never shown does nothing; a shown one calls back when it has run.
    overlay->setRopeVisible(false, nullptr);
    EXPECT_EQ(overlay->getRope(), nullptr);
    int ends = 0;
    overlay->setRopeVisible(true, [&ends] { ++ends; });
    ASSERT_TRUE(overlay->isRopeVisible());
    frames.runSeconds(3);
    // Showing the rope after 3 s restarts it. Another 3 s pass without a call, and the end comes
    // within 5.5 s of the second show. The total is 1 and not 2, so the first callback is dropped
    // with the run it belonged to.
    overlay->setRopeVisible(true, [&ends] { ++ends; });
    frames.runSeconds(3);
    EXPECT_EQ(ends, 0) << "shown again, the rope starts over";
    frames.runSeconds(2.5f);
    EXPECT_EQ(ends, 1);
    overlay->setRopeVisible(false, nullptr);
    EXPECT_FALSE(overlay->isRopeVisible());

    // Critical feedback shows in the middle whatever the point; unknown types show nothing.
    const size_t children = overlay->getChildrenCount();
    overlay->showFeedback(engine::Vec2(10, 10), 3);
    overlay->showFeedback(engine::Vec2(10, 10), 7);
    ASSERT_EQ(overlay->getChildrenCount(), children + 1);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    EXPECT_EQ(overlay->getChildren().back()->getPosition(),
              engine::Vec2(visible.width / 2, visible.height / 2));

    overlay->showTimeoutProcess(true);
    EXPECT_TRUE(overlay->getDisconnectedLabel()->isVisible());

    // The team boxes follow the fighters' hit points within the refresh time.
    Galdora::Fighter* hurt = view->getFight()->getFighter(1, 0);
    // The box keeps its own copy of the hit points and reads the fighter again at intervals. After
    // 0.2 s it still holds the old 100, and by 0.6 s it holds 25.
    hurt->setHitPoints(25);
    frames.runSeconds(0.2f);
    EXPECT_EQ(overlay->getHud(1)->getRecords()[0].hitPoints, 100) << "not refreshed yet";
    frames.runSeconds(0.4f);
    EXPECT_EQ(overlay->getHud(1)->getRecords()[0].hitPoints, 25);
}

}  // namespace
