// The leaderboards panel, its rows, banner and reward side bar, the league card and the
// promotion panel, on a scripted server.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/ref_ptr.h"
#include "engine/testing/input_injector.h"
#include "engine/testing/node_query.h"
#include "game/core/data/core_hooks.h"
#include "game/core/data/game_configs.h"
#include "game/core/data/game_helpers.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/ui/layout_panel.h"
#include "game/legacy_clans/clan_system.h"
#include "game/roosters/rooster_system.h"
#include "game/social/chat_panel.h"
#include "game/social/league_info_panel.h"
#include "game/social/league_panel.h"
#include "game/social/league_promotion_panel.h"
#include "game/social/league_system.h"
#include "game/social/social_services.h"
#include "game/world/map/world_map_test.h"

namespace {

using Galdora::LeagueInfoPanel;
using Galdora::LeaguePanel;
using Galdora::LeaguePromotionPanel;
using Galdora::LeagueSystem;
using Reply = engine::ScriptedHttpTransport::Reply;
using Type = engine::HttpRequest::Type;
using TouchType = engine::ui::Widget::TouchEventType;

// The league screens on a running scene: the signed-in player with his roosters, the fixture
// server table of tests/fixtures/game/leagues, the leagues' sheet and a screen to push on.
class LeagueScreensTest : public world_test::WorldMapTest {
  protected:
    // The base set-up comes first because the server, the sprite sheets and the screen build on
    // it. The switches are opened after it so that the league tab can be created.
    void SetUp() override {
        WorldMapTest::SetUp();
        useScriptedServer("../leagues");
        engine::FileUtils::getInstance()->addSearchPath(
            testing_support::fixturePath("gallery/leagues"), true);
        engine::FileUtils::getInstance()->addSearchPath("legacy_clans", true);
        Galdora::GameHelpers::addLocalizedSpriteFrames("LegacyClansArt");
        Galdora::GameHelpers::addLocalizedSpriteFrames("LeaguesArt");
        // The league and crown boards send no request for a player without roosters, so most tests
        // here depend on this line.
        giveRoosters();
        openSwitches();
        // The league and clan systems are singletons that outlive a test. Clearing them here and
        // in TearDown keeps one test's league, result or clan id out of the next.
        LeagueSystem::destroyInstance();
        Galdora::ClanSystem::getInstance()->purge();
        addPopupScreen();
    }
    void TearDown() override {
        LeagueSystem::destroyInstance();
        Galdora::ClanSystem::getInstance()->purge();
        WorldMapTest::TearDown();
    }
    // The fixture configuration with the leaderboards' switches (48 to 51) open.
    static void openSwitches() {
        // The array starts at switch 48, so switch n sits at index n - 48: the loop covers indices
        // 0 to 3, and the chat switch 63 is at 15. The value 1 opens a switch, while 99 closes it
        // in the chat test below.
        rapidjson::Document reply = fixture("base_info_config.json");
        rapidjson::Value& access = reply["config"]["gameAccessVersion"];
        for (unsigned i = 0; i < 4; ++i) {
            access[i] = 1;
        }
        ASSERT_TRUE(Galdora::GameConfigs::getInstance()->initFromServer(reply));
    }
    // Returns null and pushes nothing when the tab's switch is closed, so callers check the
    // pointer first. The 30 frames let the popup come in and an immediate reply be handled; a held
    // reply is still pending on return.
    LeaguePanel* open(Galdora::LeagueLeftTab leftTab) {
        LeaguePanel* panel = LeaguePanel::create(leftTab);
        if (panel) {
            screen->pushPopup(panel);
            frames.runFrames(30);
        }
        return panel;
    }
    // "METHOD /path body" of every request sent since the last clearSent.
    std::vector<std::string> sentRequests() const {
        std::vector<std::string> sent;
        for (size_t i = _mark; i < http->sent().size(); ++i) {
            const auto& request = http->sent()[i];
            const auto at = request.url.find("/v1/");
            // The search text is four characters long and three are skipped, which keeps the
            // slash: ".../v1/clan/top" becomes "GET /clan/top". An address without it is kept
            // whole.
            std::string text = (request.method == Type::GET ? "GET " : "POST ") +
                               request.url.substr(at == std::string::npos ? 0 : at + 3);
            // The body is part of the text for POST, so comparing one string checks the method,
            // the path and the parameters together.
            if (request.method != Type::GET) {
                text += " " + request.body;
            }
            sent.push_back(text);
        }
        return sent;
    }
    // Moves the mark and leaves the transport's own log alone, so sentRequests starts at the next
    // request.
    void clearSent() { _mark = http->sent().size(); }
    // The league is the first entry and the result the third: setLeague(3, 2) gives [3, 0, 2, 5,
    // 300, 2]. The other entries are fixed fillers for these tests.
    void setLeague(int league, int result = 0) {
        rapidjson::Document info;
        info.Parse(("{\"leagueInfo\": [" + std::to_string(league) + ", 0, " +
                    std::to_string(result) + ", 5, 300, 2]}")
                       .c_str());
        // The values go through the same init that takes a server reply, and a refused one fails
        // the test here and not later in a confusing place.
        ASSERT_TRUE(LeagueSystem::getInstance()->init(info));
    }
    // The frame names of the sprites under node, in tree order.
    static std::vector<std::string> framesUnder(engine::Node* node) {
        std::vector<std::string> names;
        for (auto* sprite : engine::NodeQuery::findAllOf<engine::Sprite>(node)) {
            // A sprite without a frame has no name to report and is skipped, so the list can be
            // shorter than the number of sprites.
            if (sprite->getSpriteFrame()) {
                names.push_back(sprite->getSpriteFrame()->getName());
            }
        }
        return names;
    }
    static bool has(const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    }

    // Index into the transport's log of the first request that sentRequests reports.
    size_t _mark = 0;
};

// --- Tabs and requests ------------------------------------------------------------------------

TEST_F(LeagueScreensTest, LeaguePanelEachTabSendsItsRequest) {
    // The clan id and token are set before a panel opens, since the POST boards put the token in
    // their body.
    Galdora::ClanSystem::getInstance()->clanId = 12;
    user()->accessToken = "tok";
    struct Case {
        Galdora::LeagueLeftTab leftTab;
        int touchedTab;  // -1: the tab the panel opens on
        const char* request;
    };
    const Case cases[] = {
        {Galdora::LeftTabLeague, -1, "GET /game/league/leaderboard"},
        {Galdora::LeftTabLeague, 1, "GET /game/crown/leaderboard"},
        {Galdora::LeftTabClan, -1, R"(POST /clan/leaderboard/score {"token":"tok"})"},
        {Galdora::LeftTabClan, 1, "GET /clan/top"},
        {Galdora::LeftTabTournament, -1, R"(POST /tournament/leaderboard {"token":"tok"})"},
    };
    for (const Case& c : cases) {
        clearSent();
        LeaguePanel* panel = open(c.leftTab);
        ASSERT_NE(panel, nullptr);
        if (c.touchedTab >= 0) {
            script(c.leftTab == Galdora::LeftTabLeague ? Type::GET : Type::POST,
                   c.leftTab == Galdora::LeftTabLeague ? "/game/league/leaderboard"
                                                       : "/clan/leaderboard/score",
                   Reply::of(500, "{}"));
            frames.runFrames(5);
            // Opening the panel already sent the first tab's request. Dropping it makes sure that
            // the last request below was caused by the touch.
            clearSent();
            panel->tabCallback(panel->getTopTab(c.touchedTab), TouchType::ENDED);
        }
        frames.runFrames(2);
        const auto sent = sentRequests();
        ASSERT_FALSE(sent.empty()) << c.request;
        // Only the last request is compared, so others sent before it do not matter.
        EXPECT_EQ(sent.back(), c.request);
        // Takes the panel away before the next case, so that no earlier board is left to send
        // requests.
        panel->removeFromParent();
        frames.runFrames(2);
    }
}

TEST_F(LeagueScreensTest, LeaguePanelLeagueBoardsNeedARooster) {
    // Undoes the roosters that SetUp gave.
    Galdora::RoosterSystem::getInstance()->purge();
    clearSent();
    LeaguePanel* panel = open(Galdora::LeftTabLeague);
    ASSERT_NE(panel, nullptr);
    panel->tabCallback(panel->getTopTab(1), TouchType::ENDED);
    frames.runFrames(3);
    EXPECT_TRUE(sentRequests().empty());
    // A request that is never sent gets no reply to unlock the panel, so skipping it must leave
    // the panel ready.
    EXPECT_TRUE(panel->isReady());
}

TEST_F(LeagueScreensTest, LeaguePanelIgnoresTabsWhileABoardLoads) {
    // A reply that never comes keeps the panel in its loading state through all the frames of
    // open.
    script(Type::GET, "/game/league/leaderboard", Reply::held());
    LeaguePanel* panel = open(Galdora::LeftTabLeague);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isReady());
    clearSent();
    panel->tabCallback(panel->getTopTab(1), TouchType::ENDED);
    frames.runFrames(3);
    EXPECT_TRUE(sentRequests().empty());
    // The touch must be dropped before the tab changes. A panel that switched without loading
    // would show one tab's name over another tab's rows.
    EXPECT_EQ(panel->getCurrentTab(), Galdora::TabMyLeague);
}

TEST_F(LeagueScreensTest, LeaguePanelTournamentBoardLeavesThePanelReady) {
    script(Type::POST, "/tournament/leaderboard", Reply::held());
    LeaguePanel* panel = open(Galdora::LeftTabTournament);
    ASSERT_NE(panel, nullptr);
    // The request is known to be pending, and still the panel counts as ready: unlike the league
    // board, this one does not lock the tabs.
    EXPECT_TRUE(panel->hasPendingRequest(LeaguePanel::kTournamentApi));
    EXPECT_TRUE(panel->isReady());
    // The clan event board may still be asked for while the tournament board loads.
    EXPECT_TRUE(panel->changeLeftTab(Galdora::LeftTabClan));
    EXPECT_EQ(panel->getCurrentTab(), Galdora::TabClanEvents);
}

TEST_F(LeagueScreensTest, LeaguePanelRefreshReloadsTheCurrentTab) {
    // Both boards need a reply: opening loads the league board first, and the second tab can be
    // touched only once that has finished.
    script(Type::GET, "/game/crown/leaderboard",
           Reply::of(200, R"({"msg": "OK", "data": {"records": []}})"));
    script(Type::GET, "/game/league/leaderboard",
           Reply::of(200, R"({"msg": "OK", "data": {"records": []}})"));
    LeaguePanel* panel = open(Galdora::LeftTabLeague);
    ASSERT_NE(panel, nullptr);
    panel->tabCallback(panel->getTopTab(1), TouchType::ENDED);
    frames.runFrames(5);
    clearSent();
    // The refresh must follow the selected tab. Sending the league request here would mean that it
    // had gone back to the tab the panel opened on.
    panel->refreshData();
    frames.runFrames(5);
    EXPECT_EQ(sentRequests(), (std::vector<std::string>{"GET /game/crown/leaderboard"}));
    EXPECT_EQ(panel->getCurrentTab(), Galdora::TabTopRoosters);
}

// --- Replies ----------------------------------------------------------------------------------

TEST_F(LeagueScreensTest, LeaguePanelNullLeagueShowsTheUnrankedBannerAndStaysUsable) {
    // The request succeeds but data is null, so there is no object to read members from. With the
    // league system fresh from SetUp, the banner falls back to the unranked badge.
    script(Type::GET, "/game/league/leaderboard", Reply::of(200, R"({"msg": "OK", "data": null})"));
    LeaguePanel* panel = open(Galdora::LeftTabLeague);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->getBanner(), nullptr);
    EXPECT_TRUE(has(framesUnder(panel->getBanner()), "LEAGUE_UnrangedBadge.png"));
    EXPECT_EQ(panel->getPendingRequestCount(), 0u) << "no wait layer stays";
    EXPECT_TRUE(panel->isReady());
    engine::InputInjector input;
    // Leaves by the back key to show that the panel still takes input after the null reply. The 40
    // frames cover the closing move.
    input.keyPressed(engine::EventKeyboard::KeyCode::KEY_BACK);
    input.keyReleased(engine::EventKeyboard::KeyCode::KEY_BACK);
    frames.runFrames(40);
    EXPECT_FALSE(isShown(panel));
}

TEST_F(LeagueScreensTest, LeaguePanelUnrankedFailureBuildsTheBanner) {
    // The server reports an unranked player as a failed request, so this banner has to be built on
    // the failure path and not from a board.
    script(Type::GET, "/game/league/leaderboard", Reply::of(400, R"({"msg": "UN_LEAGUE"})"));
    LeaguePanel* panel = open(Galdora::LeftTabLeague);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->getBanner(), nullptr);
    EXPECT_TRUE(panel->getBanner()->isVisible());
    EXPECT_TRUE(panel->isReady());
}

TEST_F(LeagueScreensTest, LeaguePanelBannerByLeague) {
    struct Case {
        int league;
        const char* badge;
        bool up;
        bool rewards;
        bool clock;
    };
    // League 0 has neither the arrow nor rewards, 3 has both, and 6 has rewards but no arrow.
    // Below 0 just the banner's own picture is left, without even the clock.
    const Case cases[] = {
        {0, "LEAGUE_UnrangedBadge.png", false, false, true},
        {3, "LEAGUE_Badge3.png", true, true, true},
        {6, "LEAGUE_Badge6.png", false, true, true},
        {-1, "", false, false, false},
    };
    // With the reply held, nothing but setLeague changes the league between the cases.
    script(Type::GET, "/game/league/leaderboard", Reply::held());
    LeaguePanel* panel = open(Galdora::LeftTabLeague);
    ASSERT_NE(panel, nullptr);
    for (const Case& c : cases) {
        setLeague(c.league);
        // The same panel is redrawn four times, so old sprites have to go. Otherwise the last case
        // would still find the badge of league 6.
        panel->setBannerDetails();
        const auto names = framesUnder(panel->getBanner());
        if (*c.badge) {
            EXPECT_TRUE(has(names, c.badge)) << c.league;
        } else {
            EXPECT_EQ(names, std::vector<std::string>{"LEAGUE_Banner.png"}) << "below 0: no badge";
        }
        EXPECT_EQ(has(names, "LEAGUE_Up.png"), c.up) << c.league;
        EXPECT_EQ(has(names, "CA_Gold.png"), c.rewards) << c.league;
        EXPECT_EQ(has(names, "Clock-Ba.png"), c.clock) << c.league;
    }
}

TEST_F(LeagueScreensTest, LeaguePanelLeagueReplyFillsTheBoard) {
    // One reply feeds several places: the league goes to LeagueSystem, the crowns to the player,
    // the records to the list and the deadline to the countdown.
    script(Type::GET, "/game/league/leaderboard", Reply::of(200, R"({"msg": "OK", "data": {
        "leagueInfo": [3, 0, 0, 0, 0], "crown": 44, "deadline": 1500100,
        "records": [{"userId": 1, "username": "Ana", "score": 900, "level": 7},
                    {"userId": 2, "username": "Bo", "score": 800, "level": 5}]}})"));
    LeaguePanel* panel = open(Galdora::LeftTabLeague);
    ASSERT_NE(panel, nullptr);
    // The rows are given more frames than open runs before they are counted.
    frames.runFrames(10);
    EXPECT_EQ(LeagueSystem::getInstance()->getCurrentLeague(), 3);
    EXPECT_EQ(user()->crowns, 44);
    EXPECT_EQ(panel->getListView()->getItems().size(), 2u);
    EXPECT_TRUE(panel->isCountdownRunning());
    ASSERT_NE(panel->getCountdownLabel(), nullptr);
    EXPECT_FALSE(panel->getCountdownLabel()->getString().empty());
}

TEST_F(LeagueScreensTest, LeaguePanelCountdownFormsAndReload) {
    struct Case {
        int64_t remaining;
        bool days;
    };
    // The two cases sit on either side of one day. Exactly 86400 s still uses the short clock
    // form, and one second more changes to the form with days.
    for (const Case& c : {Case{86400, false}, Case{86401, true}}) {
        const std::string reply =
            R"({"msg": "OK", "data": {"leagueInfo": [2, 0, 0, 0, 0], "deadline": )" +
            std::to_string(kNow + c.remaining) + "}}";
        // The reply is scripted again for each case, before the panel opens, because the countdown
        // is built while that reply is handled.
        script(Type::GET, "/game/league/leaderboard", Reply::of(200, reply));
        LeaguePanel* panel = open(Galdora::LeftTabLeague);
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(panel->getCountdownLabel(), nullptr);
        const std::string expected = c.days
                                         ? Galdora::GameHelpers::getFutureDaysString(c.remaining)
                                         : Galdora::GameHelpers::GetTimeFormattedShort(c.remaining);
        // The expected time is looked for inside the label, so other words around it are allowed.
        EXPECT_NE(panel->getCountdownLabel()->getString().find(expected), std::string::npos)
            << panel->getCountdownLabel()->getString();
        panel->removeFromParent();
        frames.runFrames(2);
    }
    // A deadline of now counts down at once and reloads on the next second.
    script(Type::GET, "/game/league/leaderboard",
           Reply::of(200, R"({"msg": "OK", "data": {"deadline": )" + std::to_string(kNow) + "}}"));
    LeaguePanel* panel = open(Galdora::LeftTabLeague);
    ASSERT_NE(panel, nullptr);
    // Zero seconds left still starts the countdown. Without it nothing would notice that the
    // deadline had passed.
    EXPECT_TRUE(panel->isCountdownRunning());
    clearSent();
    // The clock is fixed and moves only when told, so the deadline passes here while the frames
    // below just let the panel see it.
    engine::Clock::setFixedSeconds(kNow + 1);
    frames.runFrames(70);
    // The reloaded reply carries the same deadline, now one second old, yet one request is all
    // that may go out in these 70 frames.
    EXPECT_EQ(sentRequests(), (std::vector<std::string>{"GET /game/league/leaderboard"}));
}

// --- Clan boards ------------------------------------------------------------------------------

TEST_F(LeagueScreensTest, LeaguePanelRewardBadges) {
    LeaguePanel* panel = open(Galdora::LeftTabClan);
    ASSERT_NE(panel, nullptr);
    rapidjson::Document ranges;
    // The first two numbers of a row are its first and last rank, and the others are its rewards.
    // The ranges join without gaps: 1 to 3, 4 to 10 and 11 to 50.
    ranges.Parse("[[1, 3, 10, 20, 30], [4, 10, 5, 10, 15], [11, 50, 1, 2, 3]]");
    std::vector<Galdora::ClanReward> rewards;
    for (const auto& range : ranges.GetArray()) {
        rewards.emplace_back(range);
    }
    panel->setRewards(rewards);
    // Inside the first range the badge follows the rank itself, so ranks 1 and 3 differ. Later
    // ranges share one badge: rank 12 lies in the third range and gets number 2, and rank 51, past
    // the last range, gets number 3.
    EXPECT_EQ(panel->getRewardBadgeByRank(1), "LB_eventBadgeR1.png");
    EXPECT_EQ(panel->getRewardBadgeByRank(3), "LB_eventBadgeR3.png");
    EXPECT_EQ(panel->getRewardBadgeByRank(12), "LB_eventBadge2.png");
    EXPECT_EQ(panel->getRewardBadgeByRank(51), "LB_eventBadge3.png");

    std::vector<std::string> badges;
    panel->setCurrentClanRewardStanding(1);
    // Standing first, the clan gets the six badges that follow its own; R1 itself is left out.
    panel->getClanPreviousRewardBadges(1, badges);
    EXPECT_EQ(badges, (std::vector<std::string>{"LB_eventBadgeR2.png", "LB_eventBadgeR3.png",
                                                "LB_eventBadge1.png", "LB_eventBadge2.png",
                                                "LB_eventBadge3.png", "LB_eventBadge4.png"}));
    panel->setCurrentClanRewardStanding(101);
    // The vector still holds the six badges from the call above, so an empty result means that the
    // call clears its output before filling it.
    panel->getClanPreviousRewardBadges(101, badges);
    EXPECT_TRUE(badges.empty()) << "no range, no badges";
}

TEST_F(LeagueScreensTest, LeaguePanelClanEventBoard) {
    user()->accessToken = "tok";
    struct Case {
        int64_t ownClan;
        int standing;
        bool rewardFields;
    };
    // Clan 502 is second on the board and gets standing 2 with the reward fields. Clan 999 is not
    // on it and gets 101, the same standing that has no badges in the test above.
    for (const Case& c : {Case{502, 2, true}, Case{999, 101, false}}) {
        Galdora::ClanSystem::getInstance()->clanId = c.ownClan;
        // Clan replies carry their content under Data with a capital, where the league replies use
        // data.
        script(Type::POST, "/clan/leaderboard/score", Reply::of(200, R"({"msg": "OK", "Data": {
            "Board": [{"Id": 501, "Name": "Red Combs", "Score": 900},
                      {"Id": 502, "Name": "Blue Spurs", "Score": 800}],
            "Reward": [[1, 3, 10, 20, 30], [4, 10, 5, 10, 15]]}})"));
        script(Type::POST, "/clan/event",
               Reply::of(200, R"({"msg": "OK", "Data": {"RemainingTime": 90}})"));
        // Called before the panel opens, so the log below holds the board's request as well as the
        // event's.
        clearSent();
        LeaguePanel* panel = open(Galdora::LeftTabClan);
        ASSERT_NE(panel, nullptr);
        frames.runFrames(10);
        EXPECT_EQ(panel->getClanStanding(), c.standing);
        EXPECT_EQ(panel->getListView()->getItems().size(), 2u);
        const auto names = framesUnder(panel->getFlagLayout());
        EXPECT_EQ(has(names, "flagFieldLong.png"), c.rewardFields) << c.ownClan;
        const auto sent = sentRequests();
        // The board comes first and the event second. The event is asked for with the player's own
        // clan id even when that clan is not on the board.
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(sent[1], "POST /clan/event {\"token\":\"tok\",\"clanId\":" +
                               std::to_string(c.ownClan) + "}");
        EXPECT_TRUE(panel->getClanClock()->isVisible());
        // The 90 seconds come from the event reply, so this also shows that the second request
        // reached the clock.
        EXPECT_NE(panel->getClanClockLabel()->getString().find(
                      Galdora::GameHelpers::GetTimeFormattedShort(90)),
                  std::string::npos);
        panel->removeFromParent();
        frames.runFrames(2);
    }
}

TEST_F(LeagueScreensTest, LeaguePanelClanRowOpensTheClanInformation) {
    script(Type::GET, "/clan/top",
           Reply::of(200, R"({"msg": "OK", "Data": [{"Id": 77, "Name": "Red"}]})"));
    // The panel opens on the clan event board, which needs its own reply before the top clans can
    // be chosen.
    script(Type::POST, "/clan/leaderboard/score", Reply::of(200, R"({"msg": "OK", "Data": {}})"));
    script(Type::GET, "/clan/info/77", Reply::of(200, R"({"msg": "OK", "Data": {"Id": 77}})"));
    LeaguePanel* panel = open(Galdora::LeftTabClan);
    ASSERT_NE(panel, nullptr);
    panel->tabCallback(panel->getTopTab(1), TouchType::ENDED);
    frames.runFrames(10);
    ASSERT_EQ(panel->getListView()->getItems().size(), 1u);
    // Forgets anything opened so far, so that the count below belongs to the touched row.
    opened.clear();
    // The row is passed as the sender, and the clan to open has to be found from it: the
    // information is scripted for clan 77 alone.
    panel->clanInfoCallback(panel->getListView()->getItems()[0], TouchType::ENDED);
    frames.runFrames(10);
    ASSERT_EQ(opened.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this checks the prefix
    // and ignores what follows.
    EXPECT_EQ(opened[0].rfind("clanInfoPanel", 0), 0u) << opened[0];
}

// --- League card ------------------------------------------------------------------------------

TEST_F(LeagueScreensTest, LeagueInfoPanelBackKeepsThePanelCloseLeavesBoth) {
    enum Leave { BackButton, BackKey, Close };
    for (Leave leave : {BackButton, BackKey, Close}) {
        const bool close = leave == Close;
        script(Type::GET, "/game/league/leaderboard",
               Reply::of(200, R"({"msg": "OK", "data": {"leagueInfo": [2, 0, 0, 0, 0]}})"));
        // Close takes the panel off the screen, and the checks after it still use the pointer.
        // This reference keeps the panel alive until the end of the pass.
        engine::RefPtr<LeaguePanel> panel(open(Galdora::LeftTabLeague));
        ASSERT_NE(panel, nullptr);
        // Both info buttons share one callback, which tells them apart by the sender. The banner's
        // button is found by its tag.
        auto* info = dynamic_cast<engine::Node*>(
            panel->getBanner()->getChildByTag(LeaguePanel::kBannerInfoTag));
        ASSERT_NE(info, nullptr);
        panel->infoButtonCallback(panel->getInfoButton(), TouchType::ENDED);
        EXPECT_TRUE(engine::NodeQuery::findAllOf<LeagueInfoPanel>(panel.get()).empty())
            << "the clan event's info button opens nothing";
        panel->infoButtonCallback(info, TouchType::ENDED);
        auto cards = engine::NodeQuery::findAllOf<LeagueInfoPanel>(panel.get());
        ASSERT_EQ(cards.size(), 1u);
        if (leave == Close) {
            cards[0]->closeCallback(nullptr, TouchType::ENDED);
        } else if (leave == BackButton) {
            cards[0]->backButtonCallback(nullptr, TouchType::ENDED);
        } else {
            // The key goes through real input dispatch. It must reach the card on top and stop
            // there, or the panel beneath would close as well.
            engine::InputInjector input;
            input.keyPressed(engine::EventKeyboard::KeyCode::KEY_BACK);
            input.keyReleased(engine::EventKeyboard::KeyCode::KEY_BACK);
        }
        frames.runFrames(40);
        EXPECT_TRUE(engine::NodeQuery::findAllOf<LeagueInfoPanel>(panel.get()).empty());
        // Both ways back end with the panel still shown; Close removes the card and the panel
        // together.
        EXPECT_EQ(isShown(panel.get()), !close) << "leave " << leave;
        panel->removeFromParent();
        frames.runFrames(2);
    }
}

// --- Promotion --------------------------------------------------------------------------------

TEST_F(LeagueScreensTest, LeaguePromotionPanelClaimsOnlyAPromotion) {
    // The claim is never answered, so no reply can change the result or the panel during a pass.
    script(Type::POST, "/game/league/claim", Reply::held());
    for (int result : {1, 2, 3, 4}) {
        // Results 2 and 4 are the ones that send a claim; 1 and 3 show the panel but send nothing.
        setLeague(3, result);
        LeaguePromotionPanel* panel = LeaguePromotionPanel::create();
        ASSERT_NE(panel, nullptr);
        screen->pushPopup(panel);
        frames.runFrames(30);
        // The league system was filled directly and the panel has settled, so whatever is sent
        // from here on comes from the tap and the close.
        clearSent();
        engine::InputInjector input;
        input.tap(engine::Vec2(5, 5));
        // The tap and the close come one after the other, and the list below still allows a single
        // claim.
        panel->closeCallback(nullptr, TouchType::ENDED);
        frames.runFrames(3);
        const bool claims = result == 2 || result == 4;
        // The claim is a POST without parameters, and its body is the JSON text null.
        EXPECT_EQ(sentRequests(), claims ? std::vector<std::string>{"POST /game/league/claim null"}
                                         : std::vector<std::string>{})
            << "result " << result;
        panel->removeFromParent();
        frames.runFrames(2);
    }
}

TEST_F(LeagueScreensTest, LeaguePromotionPanelNeedsALeague) {
    // A result is waiting, but league 0 is unranked, so there is no promotion to show.
    setLeague(0, 2);
    EXPECT_EQ(LeaguePromotionPanel::create(), nullptr);
    // A refused create must not use up the result. It stays for a later try, as the town map test
    // below relies on.
    EXPECT_EQ(LeagueSystem::getInstance()->getResultState(), 2);
}

// --- Openers ----------------------------------------------------------------------------------

TEST_F(LeagueScreensTest, LeagueOpenersPushThePanels) {
    // The openers are called through a shared table, so the social ones have to be installed
    // before the first call.
    Galdora::SocialServices::install();
    script(Type::GET, "/game/league/leaderboard", Reply::held());
    Galdora::ScreenOpeners::get().leaguePanel(screen, 0);
    // The promotion opener needs a ranked player; with league 0 it would have no panel to push.
    setLeague(3, 2);
    Galdora::ScreenOpeners::get().leaguePromotionPanel(screen);
    frames.runFrames(5);
    auto panels = engine::NodeQuery::findAllOf<LeaguePanel>(screen);
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0]->getCurrentTab(), Galdora::TabMyLeague) << "the pre-fight badge";
    EXPECT_EQ(engine::NodeQuery::findAllOf<LeaguePromotionPanel>(screen).size(), 1u);
    // The tournament screen's button opens the panel on the tournament board.
    script(Type::POST, "/tournament/leaderboard", Reply::held());
    // The number selects the left tab: 0 above led to the player's league, and 2 leads to the
    // tournament board.
    Galdora::ScreenOpeners::get().leaguePanel(screen, 2);
    frames.runFrames(5);
    panels = engine::NodeQuery::findAllOf<LeaguePanel>(screen);
    // The first panel is still on the screen, so there are two now, and the newer one comes second
    // in tree order.
    ASSERT_EQ(panels.size(), 2u);
    EXPECT_EQ(panels[1]->getCurrentTab(), Galdora::TabTournamentTopUsers);
}

}  // namespace

namespace {

// The fixture configuration as it stands closes the league left tab (switch 49).
TEST_F(LeagueScreensTest, LeaguePanelClosedSwitchOpensNothing) {
    // Loads the fixture again and so takes back the switches that SetUp opened.
    loadConfig();
    EXPECT_EQ(LeaguePanel::create(Galdora::LeftTabLeague), nullptr);
    // The closed switch belongs to the league tab alone, so the same panel can still be created on
    // the clan tab.
    EXPECT_NE(LeaguePanel::create(Galdora::LeftTabClan), nullptr);
}

}  // namespace

namespace {

using Galdora::ChatPanel;

// The older clan chat in its drawer on the screen, with the chat switch (63) given.
class LeagueOlderClanChatTest : public LeagueScreensTest {
  protected:
    // The error hook is replaced so that messages are collected and can be counted, not shown.
    void SetUp() override {
        LeagueScreensTest::SetUp();
        Galdora::GameHelpers::addLocalizedSpriteFrames("OlderClanChatArt");
        Galdora::CoreHooks::get().showError = [this](const std::string& text) {
            errors.push_back(text);
        };
    }
    // The chat is created first because the drawer takes its size from it. It then goes into the
    // drawer's layout and is told which drawer it sits in, since opening and closing move the
    // drawer.
    ChatPanel* openChat() {
        ChatPanel* chat = ChatPanel::create(5, 0, Galdora::ClanDetails::RoosterRole::Leader);
        if (!chat) {
            return nullptr;
        }
        drawer = Galdora::LayoutPanel::create(0, chat->getBackgroundSize(), engine::Vec2(0, 100),
                                              nullptr, nullptr, Galdora::POPUP_CLOSE_LEFT, 0.3f,
                                              false, 0);
        drawer->addChildToLayout(chat);
        chat->setParentLayoutPanel(drawer);
        screen->addChild(drawer);
        frames.runFrames(5);
        return chat;
    }
    // A rapidjson document cannot be copied; returning the local one moves it out.
    static rapidjson::Document parse(const std::string& text) {
        rapidjson::Document document;
        document.Parse(text.c_str());
        return document;
    }

    // Not an owning pointer: the screen holds the drawer as its child, and the next openChat
    // overwrites this.
    Galdora::LayoutPanel* drawer = nullptr;
    std::vector<std::string> errors;
};

TEST_F(LeagueOlderClanChatTest, HistoryAndLiveLinesBecomeRows) {
    // Each message is a JSON string that holds an object of its own. Of the five entries, types 1
    // and 3 become rows; type 6, the text that is not JSON and the bare number 7 do not.
    script(Type::GET, "/clan/chathistory", Reply::of(200, R"({"msg": "OK", "Data": {
        "League": 3, "RoosterName": "Blaze", "Messages": [
          "{\"type\": 1, \"mt\": 1, \"msg\": {\"un\": \"Ana\", \"ms\": \"Hello\"}}",
          "{\"type\": 6, \"msg\": {\"un\": \"Bo\"}}",
          "{\"type\": 3, \"msg\": {\"un\": \"Bo\"}}",
          "not json", 7]}})"));
    ChatPanel* chat = openChat();
    ASSERT_NE(chat, nullptr);
    frames.runFrames(10);
    EXPECT_EQ(chat->getLeagueId(), 3);
    EXPECT_EQ(chat->getRoosterName(), "Blaze");
    EXPECT_EQ(chat->getListView()->getItems().size(), 2u)
        << "type 6 and the malformed are left out";

    // The return value tells whether the line was taken: type 1 is, type 7 is not, so the count
    // rises from two to three.
    EXPECT_TRUE(
        chat->addMessage(parse(R"({"type": 1, "mt": 1, "msg": {"un": "Cy", "ms": "Hi"}})")));
    EXPECT_FALSE(chat->addMessage(parse(R"({"type": 7, "msg": {"un": "Cy"}})")));
    frames.runFrames(5);
    EXPECT_EQ(chat->getListView()->getItems().size(), 3u);
}

TEST_F(LeagueOlderClanChatTest, JoinRequestsAreAcceptedAndRefused) {
    script(Type::GET, "/clan/chathistory", Reply::of(200, R"({"msg": "OK", "Data": {}})"));
    // The delay keeps the first answer in flight while the second button is pressed; an immediate
    // reply would leave nothing to refuse.
    script(Type::POST, "/clan/action", Reply::of(200, R"({"msg": "OK"})").after(5));
    ChatPanel* chat = openChat();
    ASSERT_NE(chat, nullptr);
    // The reply is handed straight to the panel's success handler, so no pending request has to be
    // sent or scripted.
    chat->sendRequestSuccedded(ChatPanel::kPendingApi, parse(R"({"Data": [
        {"RoosterName": "Pip", "UserName": "Bo", "RoosterId": 41},
        {"RoosterName": "Dawn", "UserName": "Cy", "RoosterId": 42}]})"));
    frames.runFrames(10);
    ASSERT_EQ(chat->getListView()->getItems().size(), 2u);
    const auto buttonOf = [&](size_t row, bool accept) {
        auto buttons =
            engine::NodeQuery::findAllOf<engine::ui::Button>(chat->getListView()->getItem(row));
        // In tree order the accept button comes before the refuse button in a row. The call to at
        // throws when a button is missing.
        return buttons.at(accept ? 0 : 1);
    };
    clearSent();
    chat->acceptCallback(buttonOf(0, true), TouchType::ENDED);
    // A second answer while the first is pending is refused and keeps the first row's tag.
    chat->rejectCallback(buttonOf(1, false), TouchType::ENDED);
    EXPECT_EQ(chat->getPendingRowTag(), 41);
    // Ten frames outlast the reply's delay. The row leaves once the answer is confirmed, and the
    // request tagged 42 moves up to index 0.
    frames.runFrames(10);
    ASSERT_EQ(chat->getListView()->getItems().size(), 1u);
    EXPECT_EQ(chat->getListView()->getItem(0)->getTag(), 42);
    chat->rejectCallback(buttonOf(0, false), TouchType::ENDED);
    frames.runFrames(10);
    EXPECT_TRUE(chat->getListView()->getItems().empty());
    const std::string me = user()->playerIdText;
    // There were three touches but two requests, so the refused one sent nothing. Action 1 accepts
    // and 2 refuses, and UserId is the player who answers, not the one who asked.
    EXPECT_EQ(sentRequests(),
              (std::vector<std::string>{
                  "POST /clan/action {\"UserId\":\"" + me + "\",\"RoosterId\":41,\"Action\":1}",
                  "POST /clan/action {\"UserId\":\"" + me + "\",\"RoosterId\":42,\"Action\":2}"}));
}

TEST_F(LeagueOlderClanChatTest, ClosedChatSwitchNeverOpens) {
    script(Type::GET, "/clan/chathistory", Reply::of(200, R"({"msg": "OK", "Data": {}})"));
    for (bool open : {false, true}) {
        rapidjson::Document reply = fixture("base_info_config.json");
        rapidjson::Value& access = reply["config"]["gameAccessVersion"];
        // Switch 63 lies at index 15 of an array that starts at 48.
        access[63 - 48] = open ? 1 : 99;
        ASSERT_TRUE(Galdora::GameConfigs::getInstance()->initFromServer(reply));
        errors.clear();
        ChatPanel* chat = openChat();
        ASSERT_NE(chat, nullptr);
        // A closed switch does not prevent the chat from being created. It is checked when the
        // handle is touched, which then reports one error and leaves the drawer shut.
        chat->changeStatusCallback(chat->getHandle(), TouchType::ENDED);
        frames.runFrames(40);
        EXPECT_EQ(chat->getChatPanelStatus(),
                  open ? Galdora::POPUP_STATUS_OPEN : Galdora::POPUP_STATUS_CLOSED);
        EXPECT_EQ(errors.size(), open ? 0u : 1u);
        // The drawer is the screen's child, and removing it takes the chat along, so the next pass
        // starts with a single one.
        drawer->removeFromParent();
        frames.runFrames(2);
    }
}

}  // namespace

namespace {

// The town map after a login: a known league with a result pushes the promotion panel and
// clears the result; an unranked player gets nothing and the result waits.
TEST_F(LeagueScreensTest, LeaguePromotionFromTheTownMap) {
    struct Case {
        int league;
        size_t panels;
        int resultAfter;
    };
    for (const Case& c : {Case{3, 1, 0}, Case{0, 0, 2}}) {
        Galdora::SocialServices::install();
        // The result has to be set before the map opens, because the map looks at it while
        // opening.
        setLeague(c.league, 2);
        Galdora::MapScene* map = openMap();
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(engine::NodeQuery::findAllOf<LeaguePromotionPanel>(map).size(), c.panels)
            << "league " << c.league;
        // The result is cleared only together with a pushed panel: league 3 ends at 0, while
        // league 0 keeps its 2.
        EXPECT_EQ(LeagueSystem::getInstance()->getResultState(), c.resultAfter);
        map->removeFromParent();
        frames.runFrames(2);
    }
}

}  // namespace
