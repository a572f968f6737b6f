// An older clan war's attack against the dev server binary: the war list (its requests through
// the game's request layer and libcurl) opens the real pre-fight screen, whose fight begins on
// the server; the fight's commit goes into the war map, and the list shows it on coming back.
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/clock.h"
#include "engine/runtime/director.h"
#include "engine/testing/node_query.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "game/core/data/game_helpers.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/screens/screen_test.h"
#include "game/fight/arena/pvp.h"
#include "game/fight/fight_screens_test.h"
#include "game/legacy_clans/clan_system.h"
#include "game/legacy_clans/clan_war_layer.h"
#include "game/legacy_clans/clan_war_list_panel.h"
#include "game/legacy_clans/i_clan_war_home.h"
#include "integration/dev_server_test_support.h"
#include "integration/net_test_support.h"

namespace {

using Galdora::ClanWarEntry;
using Galdora::ClanWarListPanel;
using Galdora::FightResult;
using Type = engine::HttpRequest::Type;

// The clan home below the list: only its screen is used.
struct PlainHome : Galdora::IClanWarHome {
    bool joinClan(int64_t, int64_t, Galdora::ClanDetails::RoosterRole) override { return true; }
    void leaveClan() override {}
    void setJoinState(Galdora::ClanDetails::RoosterJoinState) override {}
    void updateTopBarUI() override {}
    void fetchMyClan() override {}
    Galdora::LayerExtension* getHomeScreen() override { return screen; }
    void sendWarButton(int) override {}
    bool closeChatPanel() override { return false; }
    void changeBackgroundWithFlash(Galdora::ClanBackgroundType) override {}
    void backFromClanWar(bool) override {}

    // Set by the fixture, which also adds the screen to the scene; null until then. The home only
    // borrows it and does not release it.
    Galdora::LayerExtension* screen = nullptr;
};

// The game's own request layer and the direct calls of the test act as one player: both use the
// session obtained in SetUp. The direct calls prepare the clan and the war, and the game's screens
// do the rest.
class DevServerLegacyClanFightTest : public fight_test::FightScreensTest {
  protected:
    void SetUp() override {
        FightScreensTest::SetUp();
        server = dev_server_testing::startDevServer();
        engine::HttpClient::getInstance()->setTransport(nullptr);  // libcurl
        // The server has to be running by now, since the game is given its address. The login
        // further down needs it too.
        ASSERT_TRUE(dev_server_testing::pointGameAt(*server));
        auto* files = engine::FileUtils::getInstance();
        // The search path is added before the sheet is asked for, so that the older clans' art can
        // be found.
        files->addSearchPath("legacy_clans", true);
        Galdora::GameHelpers::addLocalizedSpriteFrames("LegacyClansArt");
        // The game's clock is the server's.
        const auto now = static_cast<int64_t>(std::time(nullptr));
        // The clock is fixed at the same second that is given to the user as the game's start, so
        // the two agree. It has to be near the real time because the server process dates the war
        // by its own clock.
        engine::Clock::setFixedSeconds(now);
        user()->setGameStartTime(now);
        session = dev_server_testing::logIn(*server, signer, "war-device");
        // The id is stored both as text and as a number. The token and id must match the
        // session's, or the game's requests would come from someone other than the founder of the
        // clan.
        user()->accessToken = session.accessToken;
        user()->playerIdText = session.playerId;
        user()->playerId = std::stoll(session.playerId);
        home.screen = Galdora::LayerExtension::create();
        scene->addChild(home.screen);
        frames.tick();
    }
    // Clan state goes first, then the client, and only then the server it talks to, so nothing is
    // still sending when the process ends.
    void TearDown() override {
        Galdora::ClanSystem::getInstance()->purge();
        engine::HttpClient::destroyInstance();
        server.reset();
        FightScreensTest::TearDown();
    }
    // A signed call of the session, as a second device of the player would make it.
    dev_server_testing::Reply call(Type type, const std::string& url, const std::string& body) {
        // Token and player id are filled in before the headers are made, since the signer builds
        // the headers from this structure. It holds the URL without the /api/v1 prefix that the
        // request itself carries.
        dev_server_testing::SignedCall made = dev_server_testing::unsignedCall(type, url, body);
        made.accessToken = session.accessToken;
        made.playerId = session.playerId;
        return dev_server_testing::sendRequest(type, server->url("/api/v1" + url), body,
                                               signer.headers(made));
    }
    // The war's list shows the map the server answered.
    bool loaded(ClanWarListPanel* list) {
        // The end of the fetch alone is not enough: the rows must also match the entries in
        // number, or a test could reach for a row not built yet. An empty column passes as 0 == 0,
        // so callers check the size they expect. False means that the wait ran out.
        return net_testing::pumpUntil([&] {
            return list->isLoaded() && !list->isFetching() &&
                   list->getOpponentColumn()->getListView()->getItems().size() ==
                       list->getOpponentColumn()->getEntries().size();
        });
    }
    // The pointer belongs to the column, so look entries up again after the list has reloaded.
    // Null means that no entry has this id.
    static const ClanWarEntry* entryOf(const Galdora::ClanWarLayer* column, int64_t id) {
        for (const auto& entry : column->getEntries()) {
            if (entry->id == id) {
                return entry.get();
            }
        }
        return nullptr;
    }

    std::unique_ptr<dev_server_testing::LoopbackProcess> server;
    dev_server_testing::Signer signer = dev_server_testing::Signer::fromSettings();
    dev_server_testing::SignedCall session;
    PlainHome home;
};

TEST_F(DevServerLegacyClanFightTest, AnAttackFromTheListRunsAClanFightAndTheListShowsItsResult) {
    // The player's clan, founded with the current rooster, at war with the Red Combs.
    const std::string rooster = std::to_string(kRoosterId);
    const auto founded = call(Type::POST, "/clan/create",
                              R"({"RoosterId":)" + rooster +
                                  R"(,"Signiture":"We never sleep","Permission":1,"MinLevel":1,)"
                                  R"("ClanName":"Dawn Callers","Icon":7,"CityId":120})");
    ASSERT_STREQ(founded.json["msg"].GetString(), "OK") << founded.body;
    const int64_t clanId = founded.json["Data"]["Id"].GetInt64();
    ASSERT_STREQ(
        call(Type::POST, "/clan/war", R"({"RoosterId":)" + rooster + "}").json["msg"].GetString(),
        "OK");
    // Read after the war was declared, because the panel below is created with this war's start
    // and end.
    const auto record =
        call(Type::GET, "/clan/myclan/" + session.playerId + "/" + std::to_string(clanId), "");
    const int64_t start = record.json["Data"]["TimeToStartWar"].GetInt64();
    const int64_t end = record.json["Data"]["TimeToEndWar"].GetInt64();
    // The clan was founded by a direct call that the game did not see, so its clan system has to
    // be told the id by hand.
    Galdora::ClanSystem::getInstance()->clanId = clanId;

    // The fight itself is not played here: its screen's opening is where it starts.
    std::optional<int64_t> fightId;
    // Replacing the opener captures the fight id instead of showing the fight. The optional stays
    // empty until the opener runs, which is what the later wait looks for.
    Galdora::ScreenOpeners::get().fightScene.set([&](Galdora::GameType type, int64_t id) {
        EXPECT_EQ(type, Galdora::GameType::Clan);
        fightId = id;
    });

    ClanWarListPanel* list = ClanWarListPanel::create(&home, clanId, start, end);
    ASSERT_NE(list, nullptr);
    home.screen->pushPopup(list);
    ASSERT_TRUE(loaded(list));
    // The second rooster of the Red Combs, matching row index 1 below. The id is above 32 bits, so
    // it also shows that the screens carry it whole.
    const int64_t target = 9100000002;
    engine::ui::ListView* rows = list->getOpponentColumn()->getListView();
    ASSERT_EQ(rows->getItems().size(), 2u);
    auto buttons = engine::NodeQuery::findAllOf<engine::ui::Button>(rows->getItems()[1]);
    ASSERT_EQ(buttons.size(), 1u);
    // The callback is invoked directly with ENDED, the event of a finished touch. The buttons of
    // the pre-fight screen are tapped through the input instead.
    list->getOpponentColumn()->attackCallback(buttons[0],
                                              engine::ui::Widget::TouchEventType::ENDED);

    // The pre-fight screen of the clan fight, with the attacked rooster.
    engine::Director* director = engine::Director::getInstance();
    Galdora::Pvp* pvp = nullptr;
    // The search starts from the running scene in each round, because that scene changes while the
    // wait goes on. The screen counts as ready only when its fight button is visible, since the
    // test taps that button next.
    ASSERT_TRUE(net_testing::pumpUntil([&] {
        const auto found = engine::NodeQuery::findAllOf<Galdora::Pvp>(director->getRunningScene());
        pvp = found.empty() ? nullptr : found[0];
        return pvp && pvp->getFightButton() && pvp->getFightButton()->isVisible();
    }));
    EXPECT_EQ(roosters()->getOpponentRoosterData()->getId(), target);
    net_testing::pumpFor(std::chrono::milliseconds(700));
    input.tap(onScreen(pvp->getFightButton()));
    // The opponent is stronger: the player fights anyway.
    net_testing::pumpFor(std::chrono::milliseconds(500));
    engine::Node* alert = engine::NodeQuery::findByName(pvp, "alert_popup");
    ASSERT_NE(alert, nullptr);
    const auto answers = engine::NodeQuery::findByType(alert, "MenuItemSprite");
    ASSERT_EQ(answers.size(), 2u);
    // The first of the two answers goes on with the fight. The wait that follows proves it, as the
    // fight id can only arrive once the fight has begun.
    input.tap(onScreen(answers[0]));
    ASSERT_TRUE(net_testing::pumpUntil([&] { return fightId.has_value(); }))
        << "the server began the fight";

    // The fight's end, as the fight screen commits it, and back to the list.
    rapidjson::Document commit = parse(R"({"playerItems": [], "opponentItems": [],
        "winner": true, "roosterId": )" +
                                       rooster + "}");
    // Added after parsing because the id is known only at run time. The allocator must be the
    // document's own.
    commit.AddMember("fightId", *fightId, commit.GetAllocator());
    auto* committer = screen_test::RecordingScreen::create();
    director->getRunningScene()->addChild(committer);
    // The commit goes through the game's request layer, not through the direct call, and the
    // recording screen keeps the reply. An empty cause means that the request succeeded.
    committer->sendRequest("gdfight_clan_commit", commit, false);
    ASSERT_TRUE(net_testing::pumpUntil([&] { return !committer->calls.empty(); }));
    ASSERT_FALSE(committer->calls[0].cause.has_value()) << committer->calls[0].reply;
    director->popScene();
    // The scene change takes effect in a later frame, so the test waits for the list's scene to
    // run and then for the list to load again. The entries are looked up only after that.
    ASSERT_TRUE(net_testing::pumpUntil([&] { return director->getRunningScene() == scene; }));
    ASSERT_TRUE(loaded(list));

    const ClanWarEntry* attacker = entryOf(list->getOwnColumn(), kRoosterId);
    const ClanWarEntry* beaten = entryOf(list->getOpponentColumn(), target);
    ASSERT_NE(attacker, nullptr);
    ASSERT_NE(beaten, nullptr);
    EXPECT_EQ(attacker->fightCount, 1);
    EXPECT_EQ(attacker->results, std::vector<FightResult>{FightResult::Won});
    EXPECT_EQ(beaten->beatenCount, 1);
    // Each opponent is worth three stars, so two make six, and the single win earns one.
    EXPECT_NE(list->getOwnColumn()->getStarLabel()->getString().find("1/6"), std::string::npos)
        << "one star of the two opponents' six";
}

}  // namespace
