// The clan screen: its states driven by taps, the back key, every request against the scripted
// server and what the replies leave in GDClanSystem, the clan socket messages, the entering
// rules (map info, the donated-cards popup) and the public clan panel of the chat.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/events/event_dispatcher.h"
#include "engine/runtime/clock.h"
#include "engine/storage/key_value_store.h"
#include "game/clans/clan_screens_test.h"
#include "game/clans/clan_services.h"
#include "game/clans/create/gd_clan_create_panel.h"
#include "game/clans/donations/gd_clan_donated_cards_panel.h"
#include "game/clans/gd_clan_scene.h"
#include "game/clans/gd_join_clan_panel.h"
#include "game/clans/info/gd_clan_info_node.h"
#include "game/clans/lists/gd_clan_leaderboard_node.h"
#include "game/clans/lists/gd_clan_my_panel.h"
#include "game/clans/lists/gd_clan_search_node.h"
#include "game/clans/map/gd_clan_map.h"
#include "game/clans/members/member_control_panel.h"
#include "game/clans/war/gd_clan_war_log.h"
#include "game/clans/war/gd_clan_war_scene.h"
#include "game/core/data/core_hooks.h"
#include "game/core/screens/request_hooks.h"
#include "game/core/services/service_hooks.h"
#include "game/core/services/socket_connection.h"
#include "game/core/ui/custom_list_view.h"
#include "game/core/ui/layout_panel.h"
#include "game/core/ui/message_box_popup.h"
#include "game/roosters/inventory_system.h"
#include "game/social/global_chat.h"

namespace {

using clans_test::ClanScreensTest;
using clans_test::Flag;
using clans_test::Reply;
using clans_test::Role;
using clans_test::Type;
using Galdora::GDClanScene;
using ClanSceneState = Galdora::GDClanScene::GDClanSceneState;

// The socket as the scene reaches it: what it was asked to do, in order.
class ClanSceneSocket : public Galdora::SocketConnection {
  public:
    // No test hands this object to a scene, so registering itself here is what lets the scene's
    // calls reach it. It has to exist before the first scene is created, which SetUp takes care
    // of.
    ClanSceneSocket() { registerConnection(); }
    void emitSocketMessage(const std::string&, const std::string&) override {}
    bool getIsSocketRegistered() const override { return true; }
    // The two reconnecting calls are told apart by the word they append, so a test can check both
    // which one came and in what order. The overrides with empty bodies leave no trace in calls.
    void reconnectSocket() override { calls.push_back("reconnect"); }
    void clanStatusChange() override {}
    void forceReconnectSocket() override { calls.push_back("force"); }
    void resetWatchdogTimer() override {}
    void setFightFinished() override {}
    std::vector<std::string> calls;
};

// Fixture for the clan screen and, through a subclass, for the chat's clan panel. Each test first
// puts a clan into GDClanSystem or scripts a map info reply, then pushes the scene, then drives it
// by taps, direct calls or socket events and reads the state back.
class ClanSceneTest : public ClanScreensTest {
  protected:
    static constexpr const char* kMapInfo = "/gdclan/mapinfo";
    // A clan that takes players without asking.
    static constexpr const char* kOpenClan = R"(,"permission":0)";

    void SetUp() override {
        ClanScreensTest::SetUp();
        // The list names the switches that are turned off, so an empty list leaves them on. A test
        // that needs one off calls setSwitches again before it creates the scene or sends the
        // message.
        setSwitches({});
        socket = std::make_unique<ClanSceneSocket>();
        // Toasts and errors arrive through two different hooks and are kept in two lists, so a
        // test can tell whether a refusal was shown as a message or as an error.
        Galdora::RequestHooks::get().showMessage = [this](const std::string& text) {
            toasts.push_back(text);
        };
        Galdora::CoreHooks::get().showError = [this](const std::string& text) {
            errors.push_back(text);
        };
        // Marks the donated-cards popup as already shown, so it does not open over the scene in
        // tests about other things. TheDonatedCardsPopupShowsOncePerRequest sets the key back to
        // false.
        engine::KeyValueStore::getInstance()->setBoolForKey(GDClanScene::kDonateCompleteKey, true);
        // A faction period with time left: the faction map asks for nothing of itself.
        clans()->setFactionTime(kNow + 86400);
    }
    void TearDown() override {
        // The order matters: the pushed scenes are popped and two frames run while the socket
        // still exists, then the socket goes, and the base fixture is torn down last.
        engine::Director::getInstance()->popToRootScene();
        frames.runFrames(2);
        socket.reset();
        ClanScreensTest::TearDown();
    }

    // The own clan's data as GDClanSystem holds it, or null when it holds none. Many tests
    // dereference the result directly, so they must have cached an own clan first. It is looked up
    // anew at each use, because a reply may replace the data.
    static Galdora::GDClanDetail* ownClan() {
        Galdora::GDClanSystem::Holder* own = clans()->getClanDetail(Flag::ownClan);
        return own ? own->getData() : nullptr;
    }
    // A reply envelope with the data (JSON text).
    static Reply ok(const std::string& data) {
        // The data is pasted in unquoted and must itself be valid JSON: ok("[]") gives
        // {"msg":"OK","data":[]}. A reply with no data key at all has to be written out with
        // Reply::of instead.
        return Reply::of(200, R"({"msg":"OK","data":)" + data + "}");
    }
    // Map info of the own clan 5 with the player in the role, or of no clan for an empty
    // detail.
    static std::string mapInfo(const std::string& clanDetail) {
        // The third number of factionsInfo is the end of the faction period, here one day ahead.
        // With an empty clanDetail the key is left out altogether, which the scene reads as having
        // no clan. The rewards are 0 for the war and 3 for the faction.
        return R"({"factionsInfo":[3,1,)" + std::to_string(kNow + 86400) + "]" +
               (clanDetail.empty() ? "" : R"(,"clanDetail":)" + clanDetail) +
               R"(,"rewards":[0,3]})";
    }
    // Clan 5 with three members: the player in the given role, Ana (21) and Bo (22). The extra
    // text lands after the members and before the closing brace, so it has to begin with a comma,
    // as in ,"warTimes":[0,0,0].
    static std::string ownClanJson(Role role, const std::string& extra = "") {
        const std::string me = std::to_string(kMe);
        return R"({"id":5,"name":"Red Combs","faction":1,"flag":3,"permission":0,"members":[)"
               R"({"id":)" +
               me + R"(,"name":"Me","role":)" + std::to_string(static_cast<int>(role)) +
               R"(,"warInclude":true},{"id":21,"name":"Ana","role":2},)"
               R"({"id":22,"name":"Bo","role":1}])" +
               extra + "}";
    }
    // The clan screen pushed as a scene and on the stage, its entering requests answered.
    GDClanScene* pushScene() {
        // Replies for the entering requests must be scripted before this call, since they are
        // answered during the frames run here. The returned pointer is not owned by the test and
        // is good only while the scene lives.
        engine::Scene* scene = GDClanScene::createScene();
        EXPECT_NE(scene, nullptr);
        if (!scene) {
            return nullptr;
        }
        engine::Director::getInstance()->pushScene(scene);
        frames.runFrames(30);
        // createScene returns the wrapping engine scene, so the GDClanScene is searched for inside
        // it. Null comes back when there is none, and callers check for that with ASSERT_NE.
        const auto screens = engine::NodeQuery::findAllOf<GDClanScene>(scene);
        return screens.empty() ? nullptr : screens.front();
    }
    // The bottom button with the tag, or null.
    static engine::Node* bottomButton(const GDClanScene* scene, int tag) {
        // A missing row and a missing button both give null, which tapAndSettle then reports as a
        // failure.
        return scene->getButtonRow() ? scene->getButtonRow()->getChildByTag(tag) : nullptr;
    }
    // The tags in child order, so the comparisons also check the order of the buttons. The row
    // itself must exist: unlike bottomButton, this does not check for null.
    static std::vector<int> bottomTags(const GDClanScene* scene) {
        std::vector<int> tags;
        for (const engine::Node* child : scene->getButtonRow()->getChildren()) {
            tags.push_back(child->getTag());
        }
        return tags;
    }
    void tapAndSettle(const engine::Node* node) {
        // An ASSERT in a helper returns from the helper only, so after a null node the test goes
        // on without the tap and its next expectations fail as well.
        ASSERT_NE(node, nullptr);
        tapNode(node);
        // Thirty frames cover the reply to a request the tap may have sent and the rebuild of the
        // view. A state change can replace the button row, so tests look buttons up again for
        // every tap.
        frames.runFrames(30);
    }
    // The confirmation's second button (the action).
    void confirmBox(Galdora::MessageBoxPopup* box) {
        ASSERT_NE(box, nullptr);
        // Activating the item runs the confirmed action and can close the box, so the pointer
        // passed in should not be used afterwards.
        box->getSecondItem()->activate();
        frames.runFrames(30);
    }
    // Delivers a socket message as the custom event that scenes listen for. Dispatching is
    // synchronous and the event lives on the stack, so listeners are done with it when this
    // returns. Requests they send in answer still need frames to complete.
    static void hear(Galdora::SocketEventType type, const std::string& message) {
        Galdora::CustomSocketEvent event(message, type);
        engine::Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
    }
    std::vector<std::string> sentPaths() const {
        std::vector<std::string> paths;
        for (const std::string& line : sent()) {
            // A sent line is the path, a space and the body, so the cut at the first space turns
            // /gdclan/search {"query":"Comb"} into /gdclan/search. A query string such as
            // ?clanId=42 has no space before it and stays part of the path.
            paths.push_back(line.substr(0, line.find(' ')));
        }
        return paths;
    }
    // Compares whole paths, so /gdclan/war/map does not count as /gdclan/war.
    size_t countSent(const std::string& path) const {
        const auto paths = sentPaths();
        return static_cast<size_t>(std::count(paths.begin(), paths.end(), path));
    }

    std::unique_ptr<ClanSceneSocket> socket;
    // Texts shown through RequestHooks::showMessage, oldest first. Entering the scene may add to
    // them too, so some tests clear the list before the step they check.
    std::vector<std::string> toasts;
    // Texts shown through CoreHooks::showError, kept apart from the toasts.
    std::vector<std::string> errors;
};

TEST_F(ClanSceneTest, WithTheClanSwitchOffThereIsNoScreen) {
    // Replaces the empty list from SetUp, so the clan switch is off before createScene looks at
    // it.
    setSwitches({GDClanScene::kClanSwitchConfig});
    EXPECT_EQ(GDClanScene::createScene(), nullptr);
}

TEST_F(ClanSceneTest, ALeaderTapsThroughEveryState) {
    // The replies are scripted up front because the map info is requested as soon as the scene
    // enters, and the others are fetched by taps later on.
    script(Type::POST, kMapInfo, ok(mapInfo(ownClanJson(Role::leader))));
    script(Type::POST, "/gdclan/leaderboard/score",
           ok(R"({"records":[{"id":42,"name":"Blue Wings","score":900,"memberCount":9}]})"));
    script(Type::POST, "/gdclan/detail?clanId=42",
           ok(R"({"id":42,"name":"Blue Wings","faction":0,"members":[{"id":61,"name":"Kian"}]})"));
    script(Type::POST, "/gdclan/search", ok(R"({"records":[]})"));
    GDClanScene* scene = pushScene();
    ASSERT_NE(scene, nullptr);
    // Comparing the whole list, not just the last entry, shows that entering sends map info and
    // nothing else.
    EXPECT_EQ(sentPaths(), std::vector<std::string>{kMapInfo}) << "map info on entering";
    EXPECT_EQ(clans()->getClanId(), 5);
    EXPECT_EQ(scene->getState(), ClanSceneState::factionMap);
    // On the map the row holds 0 for the leaderboard, 1 for the search and 2 for the own clan. The
    // taps below rely on these tags.
    EXPECT_EQ(bottomTags(scene), (std::vector<int>{0, 1, 2}));
    ASSERT_NE(scene->getInfoNode(), nullptr);
    EXPECT_EQ(scene->getInfoNode()->getState(), Galdora::GDClanInfoNode::claimInfo);
    // The map stands at x 203.39 when the clan card is beside it and at 240.21 when there is no
    // card, as the test without a clan checks.
    EXPECT_FLOAT_EQ(scene->getMainView()->getPositionX(), 203.39f) << "slid beside the card";
    // The base fixture writes calls to the screen openers into opened as text, so finding this
    // line means the top bar was requested with exactly these arguments.
    EXPECT_NE(std::find(opened.begin(), opened.end(), "topBar object false false false"),
              opened.end());
    EXPECT_NE(std::find(opened.begin(), opened.end(), "hintButton object object 42 1"),
              opened.end());

    // Leaderboard, a clan's public view, back to the leaderboard, back to the map.
    tapAndSettle(bottomButton(scene, 0));
    EXPECT_EQ(scene->getState(), ClanSceneState::leaderboard);
    auto* board = dynamic_cast<Galdora::GDClanLeaderboardNode*>(scene->getMainView());
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(scene->getInfoNode(), nullptr) << "no card beside the leaderboard";
    // The scripted leaderboard has one record, so item 0 is clan 42 and the tap asks for its
    // detail.
    tapAndSettle(board->getList()->getItem(0));
    EXPECT_EQ(sent().back(), "/gdclan/detail?clanId=42 {}");
    EXPECT_EQ(scene->getState(), ClanSceneState::publicClan);
    // The leaderboard is hidden under the public view, not destroyed. The test goes on using the
    // same pointer after popThis and expects it to be visible again.
    EXPECT_FALSE(board->isVisible());
    ASSERT_NE(scene->getInfoNode(), nullptr);
    EXPECT_EQ(scene->getInfoNode()->getState(), Galdora::GDClanInfoNode::publicClanInfo);
    scene->popThis();
    EXPECT_EQ(scene->getState(), ClanSceneState::leaderboard);
    EXPECT_TRUE(board->isVisible());
    EXPECT_EQ(scene->getOverlayView(), nullptr);
    scene->popThis();
    EXPECT_EQ(scene->getState(), ClanSceneState::factionMap);

    // Search, with an empty query first.
    tapAndSettle(bottomButton(scene, 1));
    EXPECT_EQ(scene->getState(), ClanSceneState::search);
    // Opening the search sends a request by itself with an empty query, so the list can be filled
    // before anything is typed.
    EXPECT_EQ(sent().back(), R"(/gdclan/search {"query":""})");
    EXPECT_EQ(scene->getMainView()->getName(), "search");
    // A typed search refills the same view, the typed text kept.
    auto* searchView = dynamic_cast<Galdora::GDClanSearchNode*>(scene->getMainView());
    ASSERT_NE(searchView, nullptr);
    searchView->getSearchBox()->typeText("Comb");
    tapAndSettle(searchView->getSearchButton());
    EXPECT_EQ(sent().back(), R"(/gdclan/search {"query":"Comb"})");
    // The pointer comparison is the point here: were the view rebuilt for the reply, the search
    // box would be new and the typed text lost.
    EXPECT_EQ(scene->getMainView(), searchView);
    EXPECT_EQ(searchView->getSearchBox()->getText(), "Comb");
    // Back to the map is needed before the next tap, because button 2 belongs to the map's row.
    scene->popThis();

    // The own clan with the leader's settings, which open the editing panel.
    tapAndSettle(bottomButton(scene, 2));
    EXPECT_EQ(scene->getState(), ClanSceneState::myClan);
    // In the own clan the row is replaced by the settings button, tag 3, which is there for the
    // leader.
    EXPECT_EQ(bottomTags(scene), std::vector<int>{3});
    EXPECT_NE(dynamic_cast<Galdora::GDClanMyPanel*>(scene->getMainView()), nullptr);
    tapAndSettle(bottomButton(scene, 3));
    EXPECT_FALSE(engine::NodeQuery::findAllOf<Galdora::GDClanCreatePanel>(scene).empty());
}

TEST_F(ClanSceneTest, WithoutAClanTheMapStaysAndButtonTwoFoundsAClan) {
    // An empty clan detail leaves the clanDetail key out of the reply, and that is how the scene
    // learns that the player has no clan.
    script(Type::POST, kMapInfo, ok(mapInfo("")));
    GDClanScene* scene = pushScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getInfoNode(), nullptr);
    EXPECT_FLOAT_EQ(scene->getMainView()->getPositionX(), 240.21f) << "no room made for a card";
    const auto labels = engine::NodeQuery::findAllOf<Galdora::gdLabel>(bottomButton(scene, 2));
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(text(labels.front()), "Found a clan");
    tapAndSettle(bottomButton(scene, 2));
    // Founding a clan opens the create panel over the map and is not a state of its own, so the
    // state must not have moved.
    EXPECT_EQ(scene->getState(), ClanSceneState::factionMap);
    EXPECT_FALSE(engine::NodeQuery::findAllOf<Galdora::GDClanCreatePanel>(scene).empty());
}

TEST_F(ClanSceneTest, ACoLeaderGetsNoSettingsButton) {
    script(Type::POST, kMapInfo, ok(mapInfo(ownClanJson(Role::coLeader))));
    GDClanScene* scene = pushScene();
    ASSERT_NE(scene, nullptr);
    // Goes to the state directly instead of through button 2, since the tap itself is covered by
    // the leader's test. The row still exists for a co-leader and is merely empty.
    scene->updateScene(ClanSceneState::myClan);
    EXPECT_TRUE(bottomTags(scene).empty());
}

// One popThis undoes one layer at a time: the control panel, then the war log, then the own clan,
// then the map and with it the screen.
TEST_F(ClanSceneTest, BackClosesTheControlPanelThenTheViewsThenTheScreen) {
    script(Type::POST, kMapInfo, ok(mapInfo(ownClanJson(Role::leader))));
    script(Type::POST, "/gdclan/war/log", ok("[]"));
    GDClanScene* scene = pushScene();
    ASSERT_NE(scene, nullptr);
    scene->updateScene(ClanSceneState::myClan);
    // Opens the panel for member 21 at a fixed point. It is not a state, so getState still says
    // myClan while the panel is open.
    scene->createControlPanelCallback(engine::Vec2(300, 150), 21, Role::soldier);
    ASSERT_NE(scene->getControlPanel(), nullptr);
    scene->popThis();
    EXPECT_EQ(scene->getControlPanel(), nullptr);
    EXPECT_EQ(scene->getState(), ClanSceneState::myClan) << "the panel went first";

    // The war log from the own clan's card, and back to the own clan.
    scene->callbackManager(Galdora::GDClanInfoNode::warLogTag, 5);
    frames.runFrames(2);
    EXPECT_EQ(scene->getState(), ClanSceneState::warLog);
    EXPECT_NE(dynamic_cast<Galdora::GDClanWarLog*>(scene->getOverlayView()), nullptr);
    // While the log is open its button on the card is disabled, so the log cannot be opened a
    // second time over itself.
    EXPECT_FALSE(scene->getInfoNode()->getWarLogButton()->isEnabled());
    // A rebuild can happen at any moment through a socket message or a reply, so it must not throw
    // away the overlay the player is looking at.
    scene->updateSceneByCurrentState();
    EXPECT_NE(scene->getOverlayView(), nullptr) << "a rebuild keeps the war log";
    scene->popThis();
    EXPECT_EQ(scene->getState(), ClanSceneState::myClan);
    EXPECT_EQ(bottomTags(scene), std::vector<int>{3}) << "the leader's settings are back";
    ASSERT_NE(scene->getInfoNode(), nullptr);
    EXPECT_EQ(scene->getInfoNode()->getState(), Galdora::GDClanInfoNode::myClanInfo);
    scene->popThis();
    EXPECT_EQ(scene->getState(), ClanSceneState::factionMap);
    scene->popThis();
    // Leaving the screen pops a scene, so more frames are run here than after a change of state
    // before the running scene is searched.
    frames.runFrames(60);
    EXPECT_TRUE(engine::NodeQuery::findAllOf<GDClanScene>(
                    engine::Director::getInstance()->getRunningScene())
                    .empty())
        << "back from the map leaves the screen";
}

TEST_F(ClanSceneTest, BackClosesTheControlPanelBeforeTheOpenChat) {
    // The chat needs the resources of the social fixtures, so their path is added before the scene
    // creates it.
    engine::FileUtils::getInstance()->addSearchPath(testing_support::fixturePath("game/social"));
    // The chat is there for a player who owns roosters. Without this call getGlobalChat could not
    // be relied on below.
    giveRoosters();
    script(Type::POST, kMapInfo, ok(mapInfo(ownClanJson(Role::leader))));
    GDClanScene* scene = pushScene();
    ASSERT_NE(scene, nullptr);
    Galdora::GlobalChat* chat = scene->getGlobalChat();
    ASSERT_NE(chat, nullptr) << "a player with roosters has the chat";
    scene->updateScene(ClanSceneState::myClan);
    // Toggles the chat panel open. The status reaches POPUP_STATUS_OPEN only after the opening has
    // run, hence the 60 frames before it is checked.
    chat->handleCallback();
    frames.runFrames(60);
    ASSERT_EQ(chat->getChatPanelStatus(), Galdora::POPUP_STATUS_OPEN);
    scene->createControlPanelCallback(engine::Vec2(300, 150), 21, Role::soldier);
    ASSERT_NE(scene->getControlPanel(), nullptr);

    // Three layers are open now, and each popThis must take away exactly one: first the control
    // panel, then the chat, then the own clan state. The checks between the calls make sure no
    // call takes two.
    scene->popThis();
    EXPECT_EQ(scene->getControlPanel(), nullptr) << "the control panel first";
    EXPECT_EQ(chat->getChatPanelStatus(), Galdora::POPUP_STATUS_OPEN);
    scene->popThis();
    frames.runFrames(60);
    // Tests for not being open instead of for one closed status, so the check does not depend on
    // which status the panel has once it leaves the open one.
    EXPECT_NE(chat->getChatPanelStatus(), Galdora::POPUP_STATUS_OPEN) << "then the chat";
    EXPECT_EQ(scene->getState(), ClanSceneState::myClan);
    scene->popThis();
    EXPECT_EQ(scene->getState(), ClanSceneState::factionMap) << "then the state";
}

TEST_F(ClanSceneTest, BackFromAPublicViewAfterTheClanChangedLandsOnTheMap) {
    script(Type::POST, kMapInfo, ok(mapInfo(ownClanJson(Role::soldier))));
    script(Type::POST, "/gdclan/detail?clanId=42",
           ok(R"({"id":42,"name":"Blue Wings","members":[{"id":61,"name":"Kian"}]})"));
    GDClanScene* scene = pushScene();
    ASSERT_NE(scene, nullptr);
    // The public view is opened over the search, so a plain back would land there. The kick has to
    // win over that and end in the map.
    scene->updateScene(ClanSceneState::search);
    scene->clanPublicViewCallback(42);
    frames.runFrames(2);
    ASSERT_EQ(scene->getState(), ClanSceneState::publicClan);
    // The kicked player is the player himself, so the whole clan goes. With another id only that
    // member would be removed, as the socket message test shows. No frames are needed before the
    // checks because the event is handled during the dispatch.
    hear(Galdora::SocketEventType::KickedFromClan,
         R"({"type":12,"content":{"playerId":)" + std::to_string(kMe) + "}}");
    EXPECT_EQ(scene->getState(), ClanSceneState::factionMap) << "a kick ends in the faction map";
    EXPECT_EQ(scene->getInfoNode(), nullptr);
    EXPECT_EQ(clans()->getClanId(), -1);

    // Viewed before leaving: back finds another clan id than the view was opened with.
    script(Type::POST, kMapInfo, ok(mapInfo(ownClanJson(Role::soldier))));
    // Brings clan 5 back through a map info reply, since the kick above left the system with clan
    // id -1.
    scene->sendClanMapInfo();
    frames.runFrames(2);
    scene->updateScene(ClanSceneState::leaderboard);
    scene->clanPublicViewCallback(42);
    frames.runFrames(2);
    // Changes GDClanSystem behind the scene's back, without an event or a reply. The view was
    // opened with own clan 5 and back now finds -1, so it goes to the map and not to the
    // leaderboard it was opened from.
    clans()->leaveClan();
    scene->popThis();
    EXPECT_EQ(scene->getState(), ClanSceneState::factionMap);
}

TEST_F(ClanSceneTest, RequestsCarryTheirNamesBodiesAndPaths) {
    cacheOwnClan(Role::leader);
    GDClanScene* scene = pushScene();
    ASSERT_NE(scene, nullptr);
    // One row of the table: a name for failure messages, the action to take and the full line,
    // path and body, that it must send.
    struct Case {
        const char* what;
        std::function<void()> act;
        std::string expected;
    };
    // The rows run in order on the same scene and later ones build on earlier ones: the remove row
    // moves to the own clan, and the co-leader row opens its panel there. Moving a row can
    // therefore change what the others meet.
    const std::vector<Case> cases = {
        {"viewed clan", [&] { scene->sendClanDetail(42, Flag::viewedClan); },
         "/gdclan/detail?clanId=42 {}"},
        {"own clan by 0", [&] { scene->sendClanDetail(0, Flag::ownClan); },
         "/gdclan/detail?clanId=5 {}"},
        {"search", [&] { scene->sendClanSearch("Comb & Co"); },
         R"(/gdclan/search {"query":"Comb & Co"})"},
        {"join", [&] { scene->callbackManager(Galdora::GDClanInfoNode::joinOrPendingTag, 42); },
         R"(/gdclan/join {"clanId":42})"},
        {"war", [&] { scene->sendWarRequest(); }, "/gdclan/war {}"},
        {"war map", [&] { scene->callbackManager(Galdora::GDClanInfoNode::inWarTag, 5); },
         "/gdclan/war/map {}"},
        {"war reward",
         [&] { scene->callbackManager(Galdora::GDClanInfoNode::claimWarRewardTag, 5); },
         "/gdclan/war/claim {}"},
        {"faction reward",
         [&] { scene->callbackManager(Galdora::GDClanInfoNode::claimFactionRewardTag, 5); },
         "/gdclan/faction/claim {}"},
        {"remove",
         [&] {
             // The control panel belongs to the own clan view, so that state is entered first.
             // Action 4 then removes the member the panel was opened for, which is why the body
             // carries 21 although the call does not mention it.
             scene->updateScene(ClanSceneState::myClan);
             scene->createControlPanelCallback(engine::Vec2(300, 150), 21, Role::soldier);
             scene->controlPanelCallback(4);
         },
         R"(/gdclan/reject {"clanId":5,"requesterId":21})"},
        {"co-leader",
         [&] {
             // The panel closed after the action before, so it is opened again. Action 2 sends
             // role 1, the co-leader: the action's number is not the role's number.
             scene->createControlPanelCallback(engine::Vec2(300, 150), 21, Role::soldier);
             scene->controlPanelCallback(2);
         },
         R"(/gdclan/changerole {"requesterId":21,"role":1})"},
    };
    for (const Case& c : cases) {
        const size_t before = http->sent().size();
        c.act();
        frames.runFrames(2);
        // Counts exactly one new request, so an action that sends a second one along the way fails
        // here even if its last line is right.
        ASSERT_EQ(http->sent().size(), before + 1) << c.what;
        EXPECT_EQ(sent().back(), c.expected) << c.what;
    }
    EXPECT_EQ(scene->getControlPanel(), nullptr) << "closed after its action";

    const size_t before = http->sent().size();
    // With no own clan, id 0 has nothing to stand for, and with the panel closed there is no
    // member for action 4. Both calls must return without sending anything.
    clans()->leaveClan();
    scene->sendClanDetail(0, Flag::ownClan);
    scene->controlPanelCallback(4);
    frames.runFrames(2);
    EXPECT_EQ(http->sent().size(), before) << "no own clan to ask for; no member to act on";
}

TEST_F(ClanSceneTest, ConfirmationsComeBeforeLeavingCancellingAndLeavingTheQueue) {
    cacheOwnClan(Role::leader);
    GDClanScene* scene = pushScene();
    ASSERT_NE(scene, nullptr);
    scene->callbackManager(Galdora::GDClanInfoNode::leaveTag, 5);
    frames.runFrames(30);
    ASSERT_NE(scene->getMessageBox(), nullptr);
    EXPECT_EQ(text(scene->getMessageBox()->getMessageLabel()),
              Galdora::GameHelpers::getLocalString("GD_CLAN_LEAVE"));
    // The count is taken while the box is open, so the check after the confirmation shows that the
    // leave request is sent by the confirmation.
    const size_t before = http->sent().size();
    confirmBox(scene->getMessageBox());
    ASSERT_EQ(http->sent().size(), before + 1) << ::testing::PrintToString(sent());
    EXPECT_EQ(sent().back(), R"(/gdclan/leave {"clanId":5})");
    EXPECT_EQ(scene->getMessageBox(), nullptr);

    // A request pending for clan 7: joining 42 asks to cancel the other request first.
    ASSERT_TRUE(
        clans()->setClanDetail(parse(R"({"id":7,"name":"Far","members":[]})"), Flag::ownClan));
    ASSERT_TRUE(clans()->isJoinPending());
    // The text depends on the clan asked for: for 42 the request to another clan is in the way,
    // for 7 it is the pending request itself that would be cancelled. The second round asks while
    // the first box is still unanswered, and getMessageBox must then return the newer one.
    for (const auto& [clan, key] : std::vector<std::pair<int64_t, std::string>>{
             {42, "GD_CLAN_CANCEL_PENDING"}, {7, "GD_CLAN_CANCEL_REQUESTED"}}) {
        scene->sendJoinClanRequest(clan);
        frames.runFrames(30);
        ASSERT_NE(scene->getMessageBox(), nullptr);
        EXPECT_EQ(text(scene->getMessageBox()->getMessageLabel()),
                  Galdora::GameHelpers::getLocalString(key.c_str()));
    }
    // Confirms the box for clan 7, left over from the last round. The request is a leave for the
    // pending clan, so cancelling a request and leaving a clan share one path.
    confirmBox(scene->getMessageBox());
    EXPECT_EQ(sent().back(), R"(/gdclan/leave {"clanId":7})");

    // War status true means the clan waits in the queue. The same sendWarRequest that would start
    // the search now asks whether to leave the queue.
    clans()->setWarStatus(true);
    scene->sendWarRequest();
    frames.runFrames(30);
    ASSERT_NE(scene->getMessageBox(), nullptr);
    EXPECT_EQ(text(scene->getMessageBox()->getMessageLabel()),
              Galdora::GameHelpers::getLocalString("GD_CLAN_LEAVE_QUEUE"));
    confirmBox(scene->getMessageBox());
    EXPECT_EQ(sent().back(), "/gdclan/queue/cancel {}") << "not a second war request";
}

TEST_F(ClanSceneTest, CardButtonsCheckLevelMembersAndRole) {
    cacheOwnClan(Role::soldier);
    // The minimum level of 30 is above the fixture player's level, so joining 42 must be refused
    // from the cached detail, without asking the server.
    ASSERT_TRUE(clans()->setClanDetail(parse(R"({"id":42,"name":"High","minLevel":30})"),
                                       Flag::viewedClan));
    GDClanScene* scene = pushScene();
    ASSERT_NE(scene, nullptr);
    // Drops whatever entering the scene reported, so the list below holds just the two refusals.
    errors.clear();
    const size_t before = http->sent().size();
    scene->callbackManager(Galdora::GDClanInfoNode::joinOrPendingTag, 42);
    scene->callbackManager(Galdora::GDClanInfoNode::startWarTag, 5);
    frames.runFrames(2);
    EXPECT_EQ(http->sent().size(), before) << "neither the join nor the war was sent";
    // Read from the configuration instead of written as a number, because the error text contains
    // it.
    const int needed =
        Galdora::GameConfigs::getInstance()->getConfig(GDClanScene::kWarMinMembersConfig).asInt();
    // The cached clan has three members, so the refusal happens only if the configured minimum is
    // larger than 3. This makes a changed fixture fail with a clear reason.
    ASSERT_GT(needed, 3) << "the fixture clan is too small for a war";
    EXPECT_EQ(errors,
              (std::vector<std::string>{
                  Galdora::GameHelpers::getLocalString("GD_CLAN_MIN_LEVEL_JOIN_NOT_REACHED"),
                  "A clan needs " + std::to_string(needed) + " members for a war"}));

    // The inactive war button explains itself with a toast, not with an error, so errors above
    // stays at two entries.
    scene->callbackManager(Galdora::GDClanInfoNode::inactiveWarTag, 5);
    EXPECT_EQ(toasts, std::vector<std::string>{Galdora::GameHelpers::getLocalString(
                          "GD_CLAN_MEMBER_IS_SOLDIER_TO_FIGHT")});
}

TEST_F(ClanSceneTest, RepliesChangeTheClanSystem) {
    cacheOwnClan(Role::leader);
    // Rewards are [war, faction], so the war has 0 and the faction 3 to claim. The claims further
    // down depend on these two numbers.
    ASSERT_TRUE(clans()->initClanMapInfo(parse(R"({"factionsInfo":[1,1,0],"rewards":[0,3]})")));
    GDClanScene* scene = pushScene();
    ASSERT_NE(scene, nullptr);
    // Scripts the reply, sends, and runs two frames so the reply is handled before the next check.
    // Empty data gives a reply without a data key, which is different from data that is null or
    // false.
    const auto answer = [&](Type method, const std::string& path, const std::string& data,
                            const std::function<void()>& send) {
        script(method, path, data.empty() ? Reply::of(200, R"({"msg":"OK"})") : ok(data));
        send();
        frames.runFrames(2);
    };

    // The war: queued without data, dates with data; the queue cancel only for true.
    answer(Type::POST, "/gdclan/war", "", [&] { scene->sendWarRequest(); });
    EXPECT_TRUE(clans()->getWarStatus());
    // The reply is a success with false as its data. That means the server did not take the clan
    // out of the queue, so the war status has to stay true.
    answer(Type::POST, "/gdclan/queue/cancel", "false", [&] { scene->leaveQueue(); });
    EXPECT_TRUE(clans()->getWarStatus());
    answer(Type::POST, "/gdclan/queue/cancel", "true", [&] { scene->leaveQueue(); });
    EXPECT_FALSE(clans()->getWarStatus());
    // Gives the own clan war times of zero, so the dates checked below can only come from the
    // reply.
    ASSERT_TRUE(clans()->setClanDetail(parse(ownClanJson(Role::leader, R"(,"warTimes":[0,0,0])")),
                                       Flag::ownClan));
    answer(Type::POST, "/gdclan/war", "{\"warTimes\":[" + std::to_string(kNow + 60) + ",1,2]}",
           [&] { scene->sendWarRequest(); });
    // Dates in the reply mean an opponent was found: the clan leaves the queue and the first of
    // the three times becomes the end of the preparation.
    EXPECT_FALSE(clans()->getWarStatus());
    EXPECT_EQ(ownClan()->getWarTime(Galdora::GDClanDetail::preparationEnd), kNow + 60);

    // Rewards [0, 3]: the war reward opens no chest and is still zeroed; the faction's opens.
    opened.clear();
    answer(Type::POST, "/gdclan/war/claim", "{}",
           [&] { scene->sendClaimClanReward(GDClanScene::warReward); });
    EXPECT_EQ(clans()->getRewards(), (std::vector<int>{0, 3}));
    EXPECT_TRUE(std::none_of(opened.begin(), opened.end(), [](const std::string& call) {
        return call.rfind("chestOpeningScene", 0) == 0;
    }));
    answer(Type::POST, "/gdclan/faction/claim", R"({"rewards":[]})",
           [&] { scene->sendClaimClanReward(GDClanScene::factionReward); });
    // The 3 in the text is the faction's reward from the list. It must be read before the list is
    // zeroed, or the chest would open with 0.
    EXPECT_NE(std::find(opened.begin(), opened.end(), "chestOpeningScene value 3 -1"),
              opened.end());
    EXPECT_EQ(clans()->getRewards(), (std::vector<int>{0, 0}));

    // Roles and removals replace the own members.
    const std::string me = std::to_string(kMe);
    // The reply is the new member list, not a clan detail. The player is in it with role 1, so the
    // player's own role has to be taken from it as well, and the leader becomes a co-leader.
    answer(Type::POST, "/gdclan/changerole",
           R"([{"id":)" + me + R"(,"name":"Me","role":1},{"id":21,"name":"Ana","role":0}])", [&] {
               scene->createControlPanelCallback(engine::Vec2(300, 150), 21, Role::soldier);
               scene->adminTask(1);
           });
    EXPECT_EQ(clans()->getRole(), Role::coLeader) << "the player's role refreshed";
    // The reply leaves just the player, so the list shrinks from two to one. This shows that the
    // list is replaced and not merged.
    answer(Type::POST, "/gdclan/reject", R"([{"id":)" + me + R"(,"name":"Me","role":0}])", [&] {
        scene->createControlPanelCallback(engine::Vec2(300, 150), 21, Role::soldier);
        scene->adminTask(4);
    });
    EXPECT_EQ(ownClan()->members.size(), 1u);

    // Map info without a clan detail: the player has no clan any more.
    socket->calls.clear();
    // The own clan that was there before must be dropped when the reply has no clan detail. The
    // socket is then forced to reconnect once, since the clan changed.
    answer(Type::POST, kMapInfo, mapInfo(""), [&] { scene->sendClanMapInfo(); });
    EXPECT_EQ(clans()->getClanId(), -1);
    EXPECT_EQ(clans()->getRole(), Role::soldier);
    EXPECT_EQ(scene->getInfoNode(), nullptr);
    EXPECT_EQ(socket->calls, std::vector<std::string>{"force"});
}

TEST_F(ClanSceneTest, JoiningAndLeavingReconnectTheSocket) {
    script(Type::POST, kMapInfo, ok(mapInfo("")));
    GDClanScene* scene = pushScene();
    ASSERT_NE(scene, nullptr);
    // Entering the scene may already have used the socket, so the record starts empty before the
    // join.
    socket->calls.clear();
    // The reply to a join is the detail of the clan. Here the player is among its members, so the
    // join took effect at once and is not pending, and the scene moves to the own clan.
    script(Type::POST, "/gdclan/join", ok(ownClanJson(Role::soldier)));
    scene->sendJoinClanRequest(5);
    frames.runFrames(30);
    EXPECT_EQ(clans()->getClanId(), 5);
    EXPECT_EQ(scene->getState(), ClanSceneState::myClan);
    // The order is checked too: the plain reconnect comes before the forced one. Leaving, further
    // down, uses the forced one alone.
    EXPECT_EQ(socket->calls, (std::vector<std::string>{"reconnect", "force"}));

    socket->calls.clear();
    script(Type::POST, "/gdclan/leave", Reply::of(200, R"({"msg":"OK"})"));
    // Leaving opens a confirmation, and the request goes out only after confirmBox. The 30 frames
    // in between let the box appear.
    scene->leaveClanPopup(5);
    frames.runFrames(30);
    confirmBox(scene->getMessageBox());
    EXPECT_EQ(clans()->getClanId(), -1) << "a leave needs no data";
    EXPECT_EQ(scene->getState(), ClanSceneState::factionMap);
    EXPECT_EQ(socket->calls, std::vector<std::string>{"force"});

    // A failed join changes nothing.
    script(Type::POST, "/gdclan/join", Reply::of(500, ""));
    scene->sendJoinClanRequest(5);
    frames.runFrames(30);
    EXPECT_EQ(clans()->getClanId(), -1);
    EXPECT_EQ(scene->getState(), ClanSceneState::factionMap);
}

TEST_F(ClanSceneTest, TheWarMapReplyPushesTheWarScene) {
    // The preparation ended ten seconds ago and the war lasts another hour, so the card is in its
    // war phase when the war map is asked for.
    cacheOwnClan(Role::leader, ",\"warTimes\":[" + std::to_string(kNow - 10) + "," +
                                   std::to_string(kNow + 3600) + "," + std::to_string(kNow + 7200) +
                                   "]");
    GDClanScene* scene = pushScene();
    ASSERT_NE(scene, nullptr);
    script(
        Type::POST, "/gdclan/war/map",
        ok(R"({"opponentClan":{"id":6,"name":"Blue Wings","members":[{"id":31,"name":"Kian"}]},"fights":[]})"));
    scene->callbackManager(Galdora::GDClanInfoNode::inWarTag, 5);
    frames.runFrames(4);
    // The war opens as a scene of its own on top of the clan scene, so it is looked for in the
    // running scene and not inside scene.
    EXPECT_FALSE(engine::NodeQuery::findAllOf<Galdora::GDClanWarScene>(
                     engine::Director::getInstance()->getRunningScene())
                     .empty());
}

TEST_F(ClanSceneTest, SocketMessagesChangeMembersAndAskForMapInfo) {
    cacheOwnClan(Role::leader, kOpenClan);
    GDClanScene* scene = pushScene();
    ASSERT_NE(scene, nullptr);
    // Puts the member panel on screen, so the messages have to rebuild an open view and not just
    // change the data.
    scene->updateScene(ClanSceneState::myClan);
    const std::string me = std::to_string(kMe);
    using T = Galdora::SocketEventType;
    // members is the size of the list after the message, mapInfo says whether exactly one new map
    // info request follows, and an empty text means that no toast may appear.
    struct Case {
        const char* what;
        T type;
        std::string message;
        size_t members;
        bool mapInfo;
        std::string text;
    };
    // The counts build on each other, so the order of the rows is fixed: 3 at the start, 4 once Cy
    // joined, 3 after Cy left, 2 after Ana was kicked, and 2 from then on. Messages without a
    // player id or without content must change nothing.
    const std::vector<Case> cases = {
        {"accepted", T::ClanJoinAccepted, R"({"type":4,"content":{"playerId":21}})", 3, true, ""},
        {"accepted, no id", T::ClanJoinAccepted, R"({"type":4,"content":{}})", 3, false, ""},
        {"another joined", T::ClanMemberJoined,
         R"({"type":7,"content":{"playerId":23,"name":"Cy","role":2}})", 4, false,
         "Cy joined your clan"},
        {"another left", T::ClanMemberLeft, R"({"type":5,"content":{"playerId":23,"name":"Cy"}})",
         3, false, ""},
        {"another kicked", T::KickedFromClan, R"({"type":12,"content":{"playerId":21}})", 2, false,
         ""},
        {"map changed", T::ClanMapChanged, R"({"type":10})", 2, true, ""},
        {"role of another", T::ClanRoleChanged, R"({"type":13,"content":{"playerId":22}})", 2, true,
         ""},
        {"own role", T::ClanRoleChanged, R"({"type":13,"content":{"playerId":)" + me + "}}", 2,
         true, "Your role in the clan changed"},
        {"no content", T::ClanMemberLeft, R"({"type":5})", 2, false, ""},
    };
    for (const bool textsOn : {true, false}) {
        // Puts the three members back, since the first round ends with two and the second expects
        // the same counts.
        cacheOwnClan(Role::leader, kOpenClan);
        // Turns off the texts alone in the second round. Members and map info requests are checked
        // just the same, so the switch must not stop the messages from being applied.
        setSwitches(textsOn ? std::vector<int>{}
                            : std::vector<int>{GDClanScene::kSocketTextSwitchConfig});
        for (const Case& c : cases) {
            toasts.clear();
            const size_t before = countSent(kMapInfo);
            hear(c.type, c.message);
            frames.runFrames(2);
            EXPECT_EQ(ownClan()->members.size(), c.members) << c.what;
            EXPECT_EQ(countSent(kMapInfo), before + (c.mapInfo ? 1 : 0)) << c.what;
            EXPECT_EQ(toasts, textsOn && !c.text.empty() ? std::vector<std::string>{c.text}
                                                         : std::vector<std::string>{})
                << c.what << (textsOn ? " (texts on)" : " (texts off)");
        }
        EXPECT_NE(dynamic_cast<Galdora::GDClanMyPanel*>(scene->getMainView()), nullptr);
    }

    // A clan that asks for permission adds nobody from the socket.
    cacheOwnClan(Role::leader, R"(,"permission":1)");
    // The same join as in the table, for a clan with permission 1. The list stays at three,
    // although the table's open clan grew to four.
    hear(T::ClanMemberJoined, R"({"type":7,"content":{"playerId":23,"name":"Cy"}})");
    EXPECT_EQ(ownClan()->members.size(), 3u);

    // The player joined (from another device): map info, and the text.
    setSwitches({});
    toasts.clear();
    const size_t before = countSent(kMapInfo);
    // The id is the player's own, so nobody is added to the list by hand. The scene asks the
    // server for the map info instead, which brings the clan with it.
    hear(T::ClanMemberJoined, R"({"type":7,"content":{"playerId":)" + me + "}}");
    frames.runFrames(2);
    EXPECT_EQ(countSent(kMapInfo), before + 1);
    EXPECT_EQ(toasts, std::vector<std::string>{"You joined the clan"});
}

TEST_F(ClanSceneTest, TheWarDatesOfTheSocketAreAbsoluteTimes) {
    // Fixes the clock so the phase can be checked to the second at its border.
    engine::Clock::setFixedSeconds(1000);
    cacheOwnClan(Role::leader, R"(,"warTimes":[0,0,0])");
    clans()->setWarStatus(true);
    GDClanScene* scene = pushScene();
    ASSERT_NE(scene, nullptr);
    // Taken from UserSystem, as the game's time need not be the same number as the engine clock.
    // The two only have to advance together.
    const int64_t now = Galdora::UserSystem::getInstance()->getNowTime();
    // startDate ends the preparation and endDate ends the war. The values are points in time: were
    // they added to the current time, status 2 would not be reached at 4001 seconds.
    hear(Galdora::SocketEventType::ClanWarDatesChanged,
         R"({"type":3,"content":{"startDate":)" + std::to_string(now + 4000) + R"(,"endDate":)" +
             std::to_string(now + 8000) + "}}");
    EXPECT_FALSE(clans()->getWarStatus()) << "out of the queue";
    EXPECT_EQ(ownClan()->getClanWarStatus(), 1) << "the preparation runs until the start";
    engine::Clock::setFixedSeconds(1000 + 4000);
    // The border belongs to the preparation: at exactly 4000 seconds the status is still 1, and
    // one second later it is 2.
    EXPECT_EQ(ownClan()->getClanWarStatus(), 1);
    engine::Clock::setFixedSeconds(1000 + 4001);
    EXPECT_EQ(ownClan()->getClanWarStatus(), 2);
    // A start date of null, with no end date beside it, must be ignored. Reading it as 0 would
    // wipe out the war that is running.
    hear(Galdora::SocketEventType::ClanWarDatesChanged,
         R"({"type":3,"content":{"startDate":null}})");
    EXPECT_EQ(ownClan()->getWarTime(Galdora::GDClanDetail::warEnd), now + 8000) << "kept";
}

TEST_F(ClanSceneTest, DonationMessagesOfThePlayerApplyOnlyAsGifts) {
    cacheOwnClan(Role::leader);
    // Ana (21) has an open request for card 101 that runs for another hour. The messages below
    // name the same card and member, so they count towards this request.
    ownClan()->setUserDonateShopItemId(21, 101);
    ownClan()->setUserDonateExpireDate(21, kNow + 3600);
    GDClanScene* scene = pushScene();
    ASSERT_NE(scene, nullptr);
    const std::string me = std::to_string(kMe);
    // Sends a gift to Ana's request and returns her new count. The sender is playerId and the
    // receiver is responsePlayerId.
    const auto donation = [&](const std::string& sender, const std::string& count) {
        hear(Galdora::SocketEventType::ClanDonationGift,
             R"({"type":9,"content":{"playerId":)" + sender +
                 R"(,"responsePlayerId":21,"shopItemId":101,"expireDate":)" +
                 std::to_string(kNow + 3600) + R"(,"count":)" + count + "}}");
        return ownClan()->getUserDataById(21).donateCount;
    };
    // The count goes 0, 2, 1. The player's own gift of 2 is skipped, because the reply to the gift
    // already counted it and it would be added twice. Bo's 2 is added, and the player's -1 is
    // applied and brings it down to 1.
    EXPECT_EQ(donation(me, "2"), 0) << "the player's own gift came with its reply";
    EXPECT_EQ(donation("22", "2"), 2) << "another member's gift adds up";
    EXPECT_EQ(donation(me, "-1"), 1) << "a negative count from the player is applied";
}

TEST_F(ClanSceneTest, ADonationHeardRebuildsTheOpenChatsDonationRows) {
    engine::FileUtils::getInstance()->addSearchPath(testing_support::fixturePath("game/social"));
    // Roosters give the player the chat. The chat has to be there and open on the clan tab, since
    // the rows counted below are in its message list.
    giveRoosters();
    loadCatalogue();
    // After the catalogue, whose reply brings a configuration of its own.
    setSwitches({});
    // Card 101 is rare: a request may collect 10.
    ASSERT_TRUE(clans()->initClanDonationDetail(parse(R"({"clanDonation":{"2":[10,3]}})")));
    script(Type::POST, kMapInfo, ok(mapInfo(ownClanJson(Role::soldier))));
    GDClanScene* scene = pushScene();
    ASSERT_NE(scene, nullptr);
    Galdora::GlobalChat* chat = scene->getGlobalChat();
    ASSERT_NE(chat, nullptr);
    scene->updateScene(ClanSceneState::myClan);
    chat->handleCallback();
    frames.runFrames(60);
    ASSERT_EQ(chat->getChatPanelStatus(), Galdora::POPUP_STATUS_OPEN);
    ASSERT_EQ(chat->getSelectedTab(), Galdora::GlobalChat::kClanTab);
    // Counts the rows by widget name, since donation requests share the list with other messages.
    // The list is read again on every call, because a rebuild may replace its rows.
    const auto donationRows = [chat] {
        const auto& rows = chat->getMessageList()->getItems();
        return std::count_if(rows.begin(), rows.end(), [](const engine::ui::Widget* row) {
            return row->getName() == Galdora::GlobalChat::kDonationRowName;
        });
    };
    ASSERT_EQ(donationRows(), 0);

    const std::string expiry = std::to_string(kNow + 3600);
    // A request with a count of 0 for card 101: it is new, so it must add a row while the chat is
    // open.
    hear(Galdora::SocketEventType::ClanDonationRequest,
         R"({"type":8,"content":{"playerId":21,"shopItemId":101,"expireDate":)" + expiry +
             R"(,"count":0}})");
    frames.runFrames(5);
    EXPECT_EQ(donationRows(), 1) << "Ana's request";
    // Another member's gift to it: the row is rebuilt, not added again.
    hear(Galdora::SocketEventType::ClanDonationGift,
         R"({"type":9,"content":{"playerId":22,"responsePlayerId":21,"shopItemId":101,)"
         R"("expireDate":)" +
             expiry + R"(,"count":1}})");
    frames.runFrames(5);
    EXPECT_EQ(donationRows(), 1);
}

TEST_F(ClanSceneTest, EnteringDuringTheCooldownSendsNoMapInfo) {
    // The preparation ended 20 seconds ago and the war 10 seconds ago, and the cooldown lasts two
    // more seconds, so the scene enters in the last of the three phases.
    cacheOwnClan(Role::leader, ",\"warTimes\":[" + std::to_string(kNow - 20) + "," +
                                   std::to_string(kNow - 10) + "," + std::to_string(kNow + 2) +
                                   "]");
    GDClanScene* scene = pushScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(countSent(kMapInfo), 0u);
    EXPECT_EQ(scene->getWarPhaseMark(), GDClanScene::cooldownMark);
    Galdora::GDClanInfoNode* card = scene->getInfoNode();
    ASSERT_NE(card, nullptr);
    for (int second = 1; second <= 2; ++second) {  // now + 1, now + 2: still the cooldown
        // Both steps are needed: the clock moves the time the phases are worked out from, and the
        // main loop with a step of one second lets the scene's own timer notice it.
        engine::Clock::advanceSeconds(1);
        engine::Director::getInstance()->mainLoop(1.0f);
    }
    EXPECT_EQ(scene->getInfoNode(), card) << "counting down";
    // This makes it now + 3, the first second after the end at now + 2. The end itself still
    // counts as cooldown, which the loop above has checked.
    engine::Clock::advanceSeconds(1);
    engine::Director::getInstance()->mainLoop(1.0f);
    // A new pointer means the card was built again. The old one is only compared here and must not
    // be dereferenced.
    EXPECT_NE(scene->getInfoNode(), card) << "rebuilt once the cooldown ended";
    EXPECT_EQ(scene->getWarPhaseMark(), GDClanScene::noWarMark);
    EXPECT_EQ(countSent(kMapInfo), 0u);
}

TEST_F(ClanSceneTest, TheEndOfTheWarAsksForMapInfoOnce) {
    // The war ends one second after entering and the cooldown lasts ten minutes, so the loop below
    // crosses the end of the war and no other border.
    cacheOwnClan(Role::leader, ",\"warTimes\":[" + std::to_string(kNow - 20) + "," +
                                   std::to_string(kNow + 1) + "," + std::to_string(kNow + 600) +
                                   "]");
    // Held replies stay open until the test answers them, so the requests can be counted and
    // failed one at a time.
    script(Type::POST, kMapInfo, Reply::held());
    GDClanScene* scene = pushScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(countSent(kMapInfo), 1u) << "entering during the war";
    // The failure leaves the cached war times as they are. A successful reply could replace them
    // and move the end of the war.
    http->answerHeld(0, Reply::of(500, ""));
    frames.runFrames(2);
    for (int second = 1; second <= 3; ++second) {
        engine::Clock::advanceSeconds(1);
        engine::Director::getInstance()->mainLoop(1.0f);
        frames.runFrames(2);
        // The request for the war's end is failed as well. The later seconds then have no open
        // request that could hold a second one back, so the count of 2 shows that the scene itself
        // remembers having asked.
        if (http->heldCount() > 0) {
            http->answerHeld(0, Reply::of(500, ""));
        }
    }
    EXPECT_EQ(countSent(kMapInfo), 2u) << "once when the war ended";
    EXPECT_EQ(scene->getWarPhaseMark(), GDClanScene::cooldownMark);
}

TEST_F(ClanSceneTest, AnEndedFactionPeriodAsksForMapInfoOnce) {
    // The server still answers with the period that ended.
    const std::string ended = R"({"factionsInfo":[3,1,)" + std::to_string(kNow - 5) + "]}";
    script(Type::POST, kMapInfo, ok(ended));
    // Overrides the day that SetUp left on the period, so it is over before the scene enters.
    clans()->setFactionTime(kNow - 5);
    GDClanScene* scene = pushScene();
    ASSERT_NE(scene, nullptr);
    for (int second = 1; second <= 4; ++second) {
        engine::Clock::advanceSeconds(1);
        engine::Director::getInstance()->mainLoop(1.0f);
        frames.runFrames(2);
    }
    // Every reply brings back the same ended period, so the condition for asking stays true in
    // each of the four seconds. Without a note that it has asked, the scene would send a request
    // every second.
    EXPECT_EQ(countSent(kMapInfo), 2u) << "on entering, and once for the period's end";
}

TEST_F(ClanSceneTest, TheDonatedCardsPopupShowsOncePerRequest) {
    cacheOwnClan(Role::leader);
    // The player's own request for card 101 ran out a second ago with 2 cards collected. That is
    // below the limit of 10, so it is the expiry and not a full request that brings up the popup.
    ownClan()->setUserDonateShopItemId(kMe, 101);
    ownClan()->setUserDonateExpireDate(kMe, kNow - 1);
    ownClan()->setUserDonateCount(kMe, 2);
    loadCatalogue();
    ASSERT_TRUE(clans()->initClanDonationDetail(parse(R"({"clanDonation":{"2":[10,3]}})")));
    // Makes sure the catalogue and the donation limits are in place, so that a missing popup
    // cannot be put down to an unknown card.
    ASSERT_EQ(Galdora::GDClanDonatedCardsPanel::getDonationLimit(101), 10);
    // Undoes the setting from SetUp, so the popup counts as not yet shown for this request.
    engine::KeyValueStore::getInstance()->setBoolForKey(GDClanScene::kDonateCompleteKey, false);
    const auto popups = [&] {
        const auto scenes = engine::NodeQuery::findAllOf<Galdora::GDClanDonatedCardsPanel>(
            engine::Director::getInstance()->getRunningScene());
        return scenes.size();
    };
    GDClanScene* scene = pushScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(popups(), 1u) << "the expired request's cards";
    // Showing the popup sets the key. It lives in the key-value store and not in the scene, so it
    // still holds when the screen is opened again.
    EXPECT_TRUE(
        engine::KeyValueStore::getInstance()->getBoolForKey(GDClanScene::kDonateCompleteKey));
    engine::Director::getInstance()->popScene();
    frames.runFrames(60);
    // A second scene with the same expired request still in GDClanSystem. Only the stored key
    // keeps the popup away this time.
    pushScene();
    EXPECT_EQ(popups(), 0u) << "not again for the same request";
}

TEST_F(ClanSceneTest, TheOpenersPushTheScreenAndThePanel) {
    // Sets the openers the other screens use to reach the clan screens. The calls below go through
    // them and not through the classes.
    Galdora::ClanServices::install();
    Galdora::ScreenOpeners::get().clanScene();
    frames.runFrames(2);
    EXPECT_FALSE(engine::NodeQuery::findAllOf<GDClanScene>(
                     engine::Director::getInstance()->getRunningScene())
                     .empty());
    engine::Director::getInstance()->popScene();
    frames.runFrames(2);
    // The detail reply is held back, so the panel for 42 stays open while it is counted. A failed
    // detail would close it.
    script(Type::POST, "/gdclan/detail?clanId=42", Reply::held());
    Galdora::ScreenOpeners::get().joinClanPanel(screen, 42);
    Galdora::ScreenOpeners::get().joinClanPanel(screen, 0);
    frames.runFrames(2);
    const auto panels = engine::NodeQuery::findAllOf<Galdora::GDJoinClanPanel>(screen);
    ASSERT_EQ(panels.size(), 1u) << "none for clan id 0";
    EXPECT_EQ(panels[0]->getClanId(), 42);
    // The install set the subsystem's hooks too; later tests start without them.
    Galdora::ServiceHooks::reset();
    Galdora::CoreHooks::reset();
}

// ---- The public clan panel of the chat ----

class JoinClanPanelTest : public ClanSceneTest {
  protected:
    static constexpr const char* kDetail42 = "/gdclan/detail?clanId=42";
    // The player is not among the members, so this is a clan to join. The default minimum level of
    // 1 lets the join through, and 30 is used for the refusal.
    static std::string clan42(int minLevel = 1) {
        return R"({"id":42,"name":"Blue Wings","minLevel":)" + std::to_string(minLevel) +
               R"(,"members":[{"id":61,"name":"Kian","role":0}]})";
    }
    // Pushes the panel onto the test's screen. The panel asks for the clan's detail as it opens,
    // so that reply has to be scripted first. Returns null when create refuses the clan id.
    Galdora::GDJoinClanPanel* open(int64_t clanId) {
        Galdora::GDJoinClanPanel* panel = Galdora::GDJoinClanPanel::create(clanId, nullptr);
        if (panel) {
            push(panel);
        }
        return panel;
    }
};

TEST_F(JoinClanPanelTest, ShowsTheClanAndJoinsIt) {
    EXPECT_EQ(Galdora::GDJoinClanPanel::create(0, nullptr), nullptr);
    script(Type::POST, kDetail42, ok(clan42()));
    Galdora::GDJoinClanPanel* panel = open(42);
    ASSERT_NE(panel, nullptr);
    // Opening the panel sends the detail request and nothing else.
    EXPECT_EQ(sent(), std::vector<std::string>{std::string(kDetail42) + " {}"});
    EXPECT_EQ(engine::NodeQuery::findAllOf<Galdora::GDClanMyPanel>(panel).size(), 1u);
    auto cards = engine::NodeQuery::findAllOf<Galdora::GDClanInfoNode>(panel);
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0]->getState(), Galdora::GDClanInfoNode::publicClanInfo);

    // Collects the types of the socket events the panel sends out itself. No real socket message
    // is involved in this test.
    std::vector<int> heard;
    engine::RefPtr<engine::EventListenerCustom> listener = engine::EventListenerCustom::create(
        Galdora::CustomSocketEvent::kName, [&heard](engine::EventCustom* event) {
            heard.push_back(
                static_cast<int>(static_cast<Galdora::CustomSocketEvent*>(event)->type));
        });
    // A listener with a fixed priority is not tied to a node, so it stays until it is removed by
    // hand. It refers to the local list heard, so it must be gone before the test returns, and no
    // ASSERT may stand between here and the removal.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
        listener.get(), 1);
    // The player is in the returned member list, so the join is complete and not pending.
    script(Type::POST, "/gdclan/join",
           ok(R"({"id":42,"name":"Blue Wings","members":[)"
              R"({"id":61,"name":"Kian"},{"id":)" +
              std::to_string(kMe) + R"(,"name":"Me"}]})"));
    panel->callbackManager(Galdora::GDClanInfoNode::joinOrPendingTag, 42);
    frames.runFrames(30);
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener.get());
    EXPECT_EQ(sent().back(), R"(/gdclan/join {"clanId":42})");
    EXPECT_EQ(clans()->getClanId(), 42);
    // The viewed clan is refreshed along with the own one: it had one member when the panel opened
    // and has two after the join.
    EXPECT_EQ(clans()->getClanDetail(Flag::viewedClan)->getData()->members.size(), 2u);
    EXPECT_EQ(heard, std::vector<int>{30}) << "the chat hosts hear the join";
    EXPECT_FALSE(isShown(panel));
}

TEST_F(JoinClanPanelTest, LevelPendingRequestsAndFailures) {
    script(Type::POST, kDetail42, ok(clan42(30)));
    Galdora::GDJoinClanPanel* panel = open(42);
    ASSERT_NE(panel, nullptr);
    panel->callbackManager(Galdora::GDClanInfoNode::joinOrPendingTag, 42);
    frames.runFrames(2);
    // The one request is the detail from opening the panel, so the join added none.
    EXPECT_EQ(http->sent().size(), 1u) << "too low a level sends nothing";
    EXPECT_EQ(errors, std::vector<std::string>{Galdora::GameHelpers::getLocalString(
                          "GD_CLAN_MIN_LEVEL_JOIN_NOT_REACHED")});

    // A request waits for clan 7: cancelling it leaves clan 7.
    clans()->getClanDetail(Flag::viewedClan)->getData()->minLevel = 1;
    ASSERT_TRUE(
        clans()->setClanDetail(parse(R"({"id":7,"name":"Far","members":[]})"), Flag::ownClan));
    // The panel shows 42 while the request waits for 7, so the box asks about the other request.
    // Confirming it leaves clan 7 and does not join 42 in the same step.
    panel->sendJoinRequest();
    frames.runFrames(30);
    ASSERT_NE(panel->getMessageBox(), nullptr);
    EXPECT_EQ(text(panel->getMessageBox()->getMessageLabel()),
              Galdora::GameHelpers::getLocalString("GD_CLAN_CANCEL_PENDING"));
    script(Type::POST, "/gdclan/leave", Reply::of(500, ""));
    confirmBox(panel->getMessageBox());
    EXPECT_EQ(sent().back(), R"(/gdclan/leave {"clanId":7})");
    EXPECT_FALSE(isShown(panel)) << "a failure closes the panel";
    // The clan is dropped only when the server agrees. After the failure the request for clan 7 is
    // still pending.
    EXPECT_EQ(clans()->getClanId(), 7) << "and changes nothing";

    script(Type::POST, kDetail42, Reply::of(500, ""));
    Galdora::GDJoinClanPanel* failed = open(42);
    // create succeeds, as the id is valid. The failure comes with the reply, and the panel then
    // closes without having shown a clan.
    ASSERT_NE(failed, nullptr);
    EXPECT_FALSE(isShown(failed)) << "a failed detail closes it at once";
}

}  // namespace
