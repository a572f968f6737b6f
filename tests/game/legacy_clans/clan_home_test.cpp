/*
 * Drives the clan home screen against a scripted server and checks what it asks, shows and opens.
 * A test sets the membership in ClanSystem, scripts the replies and opens the home; the membership
 * decides which record is requested, and the record decides the war button and panels. Callbacks
 * are called directly, and frames have to run before replies and slides take effect. Messages,
 * errors and opened screens are caught through global hooks that SetUp installs and TearDown
 * replaces. Time stands still at one chosen second, so the cooldown and war-end limits can be
 * tested exactly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/events/event_dispatcher.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/director.h"
#include "engine/scene/scene.h"
#include "engine/storage/key_value_store.h"
#include "engine/testing/node_query.h"
#include "engine/ui/button.h"
#include "game/core/data/core_hooks.h"
#include "game/core/data/custom_socket_event.h"
#include "game/core/data/game_configs.h"
#include "game/core/data/game_helpers.h"
#include "game/core/screens/request_hooks.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/ui/message_box_popup.h"
#include "game/legacy_clans/clan.h"
#include "game/legacy_clans/clan_war.h"
#include "game/legacy_clans/legacy_screens_test.h"
#include "game/roosters/rooster_data.h"
#include "game/social/global_chat.h"
#include "game/social/league_panel.h"
#include "game/social/social_services.h"

namespace {

using Galdora::Clan;
using Galdora::ClanDetails;
using Galdora::ClanSystem;
using Galdora::CustomSocketEvent;
using Galdora::SocketEventType;
using legacy_clans_test::Reply;
using legacy_clans_test::Type;
using Role = ClanDetails::RoosterRole;
using JoinState = ClanDetails::RoosterJoinState;
using TouchType = engine::ui::Widget::TouchEventType;

// Above the signed 32-bit range, so it also checks that the id survives in addresses. The text in
// myClan spells the same number out and has to change with it.
constexpr int64_t kOwnClan = 3000000000;
constexpr int64_t kClanHomeNow = 1800000000;

// The player's clan as "clan_myclan" answers it.
std::string myClan(int warStatus, int role, int stats, int members = 5, int64_t coolDown = 0,
                   int64_t end = kClanHomeNow + 3600) {
    // Varies just what the tests need. By default the cooldown is over, the war started 60 seconds
    // ago and it ends in an hour. The member list stays empty although the count says 5, so the
    // count alone must decide whether a war can start.
    return R"({"msg": "OK", "Data": {"Id": 3000000000, "XpBar": [4, 150, 100, 200],
      "PermissionState": 1, "UserClanInfo": {"WarStatus": )" +
           std::to_string(warStatus) + R"(, "UserRole": )" + std::to_string(role) +
           R"(, "UserStats": )" + std::to_string(stats) + R"(}, "TimeToCoolDown": )" +
           std::to_string(coolDown) + R"(, "TimeToStartWar": )" +
           std::to_string(kClanHomeNow - 60) + R"(, "TimeToEndWar": )" + std::to_string(end) +
           R"(, "TotalScore": 9100, "MemberCount": )" + std::to_string(members) +
           R"(, "Name": "Red Combs", "Icon": 5, "Members": []}})";
}

// Sets up a player with roosters, the older clans switched on and a recorder behind each hook, and
// offers helpers to open the home, press its buttons and post socket messages.
class LegacyClanHomeTest : public legacy_clans_test::LegacyScreensTest {
  protected:
    void SetUp() override {
        LegacyScreensTest::SetUp();
        giveRoosters();
        engine::FileUtils::getInstance()->addSearchPath("fight", true);
        // The chat panel's sheet, behind every other fixture folder.
        engine::FileUtils::getInstance()->addSearchPath("social");
        setSwitch(true);
        // The clock does not advance with the frames, so a time one second before or after
        // kClanHomeNow stays so for the whole test.
        engine::Clock::setFixedSeconds(kClanHomeNow);
        // The server's clock is the device's.
        user()->setGameStartTime(kClanHomeNow);
        // Marks the first-visit tutorial as seen; the tutorial test turns this back.
        engine::KeyValueStore::getInstance()->setBoolForKey(tutorialKey(), true);
        // The hooks are global and these functions capture the fixture, so TearDown has to replace
        // them before the fixture is gone.
        Galdora::CoreHooks::get().showError = [this](const std::string& t) { errors.push_back(t); };
        Galdora::RequestHooks::get().showMessage = [this](const std::string& t) {
            messages.push_back(t);
        };
        Galdora::ScreenOpenerLog::setRecorder(
            [this](const Galdora::ScreenOpenerCall& call) { openers.push_back(call); });
    }
    void TearDown() override {
        // Drops the recorder and the two hooks that point at this fixture before the base fixture
        // is torn down.
        Galdora::ScreenOpenerLog::setRecorder({});
        Galdora::CoreHooks::get().showError = [](const std::string&) {};
        Galdora::RequestHooks::get().showMessage = [](const std::string&) {};
        LegacyScreensTest::TearDown();
    }
    static std::string tutorialKey() {
        // The key includes the player's id, so the tutorial counts as seen per player and not per
        // device.
        return std::string(Clan::kTutorialKey) + user()->playerIdText;
    }
    // The configuration with the older clans switched on or off and 5 members for a war.
    static void setSwitch(bool on) {
        rapidjson::Document reply = fixture("base_info_config.json");
        rapidjson::Value& versions = reply["config"]["gameAccessVersion"];
        versions.SetArray();
        // The array is rebuilt from empty, so the entry for number i sits at position i - 48. Each
        // is 1 except, when switched off, that of kSwitchConfig, whose value is far too high to be
        // reached.
        for (int i = 48; i <= 88; ++i) {
            versions.PushBack(i == Clan::kSwitchConfig && !on ? 999999 : 1, reply.GetAllocator());
        }
        // AddMember does not replace a member of the same name but adds a second one, so the old
        // one has to go first.
        reply["config"].RemoveMember("clanWarUnlockCount");
        reply["config"].AddMember("clanWarUnlockCount", 5, reply.GetAllocator());
        ASSERT_TRUE(Galdora::GameConfigs::getInstance()->initFromServer(reply));
    }
    // Sets the membership that the home reads when it opens, so this comes before open().
    void joinState(int64_t clanId, JoinState state) {
        ClanSystem::getInstance()->clanId = clanId;
        ClanSystem::getInstance()->joinState = state;
    }
    // The address a member's own record is asked at: player id, then clan id.
    std::string myClanUrl() const {
        return "/clan/myclan/" + user()->playerIdText + "/" + std::to_string(kOwnClan);
    }
    // The home on the running scene, its panels in.
    Clan* open() {
        Clan* clan = Clan::create(engine::Vec2(100, 60));
        // EXPECT and not ASSERT, which cannot be used in a function that returns a value; callers
        // check the pointer themselves.
        EXPECT_NE(clan, nullptr);
        if (clan) {
            screen->addChild(clan);
            // Long enough for scripted replies to arrive and the panels to slide in, so the tests
            // see the home at rest.
            frames.runSeconds(1.5f);
        }
        return clan;
    }
    // The addresses sent after a mark, which is the number of requests sent when it was taken.
    std::vector<std::string> urlsSince(size_t mark) const {
        // Kept in a variable because both iterators below have to come from the same vector.
        const std::vector<std::string> all = sentUrls();
        return {all.begin() + static_cast<std::ptrdiff_t>(mark), all.end()};
    }
    // Calls the handler the way a finished tap would. War button and clan buttons have different
    // handlers, so the caller says which one is meant.
    static void press(engine::ui::Button* button, Clan* clan, bool war) {
        if (war) {
            clan->warButtonCallback(button, TouchType::ENDED);
        } else {
            clan->clanButtonsCallback(button, TouchType::ENDED);
        }
    }
    static void post(SocketEventType type, const std::string& message = "{}") {
        // The event lives on the stack, as it is needed just for the dispatch call.
        CustomSocketEvent event(message, type);
        engine::Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
    }

    std::vector<std::string> errors;
    std::vector<std::string> messages;
    std::vector<Galdora::ScreenOpenerCall> openers;
};

// The switch is read at each create, so turning it back on works without a restart.
TEST_F(LegacyClanHomeTest, TheOlderClansSwitchedOffMakeNoScreen) {
    setSwitch(false);
    EXPECT_EQ(Clan::create(engine::Vec2(100, 60)), nullptr);
    setSwitch(true);
    EXPECT_NE(Clan::create(engine::Vec2(100, 60)), nullptr);
}

// A player without a clan asks for nothing and is offered to join or create one. With a clan id, a
// pending player asks for the public record and a member for the own record, and the buttons turn
// to search and info.
TEST_F(LegacyClanHomeTest, TheClanRecordIsAskedByMembership) {
    struct Case {
        const char* name;
        int64_t clanId;
        JoinState state;
        std::vector<std::string> urls;
        const char* left;
        const char* right;
    };
    const std::string own = std::to_string(kOwnClan);
    const Case cases[] = {
        {"no clan", -1, JoinState::Initial, {}, "JOIN_CLAN", "CREATE_CLAN"},
        {"a pending request", kOwnClan, JoinState::Pending, {"/clan/info/" + own}, "SEARCH_CLAN",
         "CLAN_INFO"},
        {"a member", kOwnClan, JoinState::Joined, {myClanUrl()}, "SEARCH_CLAN", "CLAN_INFO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        joinState(c.clanId, c.state);
        // Taken just before the home opens, so that requests of earlier rows are not counted.
        const size_t mark = http->sent().size();
        Clan* clan = open();
        ASSERT_NE(clan, nullptr);
        // Nothing is scripted for these addresses: the row is about what is asked, not about the
        // answer.
        EXPECT_EQ(urlsSince(mark), c.urls);
        EXPECT_EQ(clan->getLeftButton()->getTag(), c.clanId > 0 ? Clan::kSearch : Clan::kJoin);
        // The buttons pad their text with a space on each side, so the search has to include them.
        EXPECT_NE(engine::NodeQuery::findByText(
                      clan->getLeftButton(),
                      std::string(" ") + Galdora::GameHelpers::getLocalString(c.left) + " "),
                  nullptr);
        EXPECT_EQ(clan->getRightButton()->getTag(), c.clanId > 0 ? Clan::kInfo : Clan::kCreate);
        // Takes the row's home away before the next row opens its own.
        clan->removeFromParent();
        frames.runFrames(2);
    }

    // Another clan's record: "clan_info" of that clan.
    joinState(kOwnClan, JoinState::Joined);
    script(Type::GET, myClanUrl(), Reply::of(200, myClan(1, 4, 2)));
    Clan* clan = open();
    ASSERT_NE(clan, nullptr);
    const size_t mark = http->sent().size();
    // Even for a member, a clan other than the own one is asked by the public address.
    clan->fetchClanDesc(77);
    EXPECT_EQ(urlsSince(mark), std::vector<std::string>{"/clan/info/77"});
}

// Each row is one record and the look it gives. Status 1 offers the start of a war to roles 1 and
// 2, status 2 adds a spinner, and status 3 turns the button to the war itself. Role 4 gets no
// button in the rows it has, and the last row shows that join state 3 hides the panel although the
// button is set.
TEST_F(LegacyClanHomeTest, TheWarButtonFollowsTheWarRoleAndMembership) {
    struct Case {
        int warStatus;
        int role;
        int stats;
        int tag;            // -1: never set
        const char* label;  // null: not checked
        bool spinner;
        bool panel;
    };
    const Case cases[] = {
        {1, 1, 2, 2, "START_WAR", false, true}, {1, 2, 1, 2, "START_WAR", false, true},
        {1, 4, 2, -1, nullptr, false, false},   {2, 1, 2, 2, "START_WAR", true, true},
        {2, 4, 2, -1, nullptr, false, false},   {3, 1, 1, 1, "WAR", false, true},
        {4, 4, 2, -1, nullptr, false, false},   {1, 1, 3, 2, "START_WAR", false, false},
    };
    joinState(kOwnClan, JoinState::Joined);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.warStatus) + " " + std::to_string(c.role) + " " +
                     std::to_string(c.stats));
        script(Type::GET, myClanUrl(), Reply::of(200, myClan(c.warStatus, c.role, c.stats)));
        // Both addresses answer with the row's record, so the row does not depend on which of them
        // the home asks.
        script(Type::GET, "/clan/info/" + std::to_string(kOwnClan),
               Reply::of(200, myClan(c.warStatus, c.role, c.stats)));
        Clan* clan = open();
        ASSERT_NE(clan, nullptr);
        EXPECT_EQ(clan->getWarButton()->getTag(), c.tag);
        if (c.label) {
            EXPECT_EQ(clan->getWarLabel()->getString(),
                      std::string(" ") + Galdora::GameHelpers::getLocalString(c.label) + " ");
        }
        // The spinner is a child of the button, found by tag, and exists just while a match is
        // being searched for.
        EXPECT_EQ(clan->getWarButton()->getChildByTag(Clan::kSpinnerTag) != nullptr, c.spinner);
        EXPECT_EQ(clan->getPanel(Clan::kWarPanel)->isVisible(), c.panel);
        clan->removeFromParent();
        frames.runFrames(2);
    }
}

// The limits are inclusive: a cooldown that ends at this very second and exactly the 5 members of
// the configuration are enough. One second more or one member less sends nothing.
TEST_F(LegacyClanHomeTest, AWarStartsAfterTheCooldownWithEnoughMembers) {
    struct Case {
        const char* name;
        int members;
        int64_t coolDown;
        bool sent;
    };
    const Case cases[] = {
        {"at the end of the cooldown", 5, kClanHomeNow, true},
        {"during the cooldown", 5, kClanHomeNow + 1, false},
        {"one member short", 4, kClanHomeNow, false},
    };
    joinState(kOwnClan, JoinState::Joined);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        script(Type::GET, myClanUrl(), Reply::of(200, myClan(1, 1, 2, c.members, c.coolDown)));
        Clan* clan = open();
        ASSERT_NE(clan, nullptr);
        // Drops what opening the home may have reported, so that the counts below belong to the
        // press.
        errors.clear();
        messages.clear();
        const size_t mark = http->sent().size();
        press(clan->getWarButton(), clan, true);
        if (c.sent) {
            ASSERT_EQ(urlsSince(mark), std::vector<std::string>{"/clan/war"});
            // The request names the player's current rooster, and the body is compared as text, so
            // its spacing counts too.
            EXPECT_EQ(http->sent().back().body,
                      R"({"RoosterId":)" + std::to_string(roosters()->getCurrentRoosterData()->getId()) + "}");
        } else {
            EXPECT_TRUE(urlsSince(mark).empty());
            // A refused press gives one explanation, whichever of the two hooks it goes through.
            EXPECT_EQ(errors.size() + messages.size(), 1u);
        }
        if (c.members < 5) {
            // The text for too few members carries the configured 5, not the clan's 4.
            EXPECT_EQ(errors, std::vector<std::string>{Galdora::GameHelpers::formatLocalized(
                                  Galdora::GameHelpers::getLocalString("CLAN_WAR_LOCKED"), 5)});
        }
        clan->removeFromParent();
        frames.runFrames(30);
    }
}

// While a match is searched for, pressing the button tells both roles to wait, but just role 1 is
// offered the box for leaving the queue.
TEST_F(LegacyClanHomeTest, TheSearchShowsItsWaitAndTheLeaveQueueBoxOnlyToLeaders) {
    joinState(kOwnClan, JoinState::Joined);
    for (const int role : {1, 4}) {
        SCOPED_TRACE(role);
        script(Type::GET, myClanUrl(), Reply::of(200, myClan(2, role, 2)));
        Clan* clan = open();
        ASSERT_NE(clan, nullptr);
        messages.clear();
        // In status 2 the home leaves role 4's button without a tag, as the table above shows, so
        // the test calls this itself before the press.
        clan->sendWarButton(2);
        press(clan->getWarButton(), clan, true);
        EXPECT_EQ(messages, std::vector<std::string>{
                                Galdora::GameHelpers::getLocalString("CLAN_WAR_WAIT_MATCH")});
        EXPECT_EQ(engine::NodeQuery::findAllOf<Galdora::MessageBoxPopup>(clan).size(),
                  role == 1 ? 1u : 0u);
        clan->removeFromParent();
        frames.runFrames(2);
    }
}

TEST_F(LegacyClanHomeTest, TheWarButtonAfterTheEndOfTheWarTurnsToStartWar) {
    joinState(kOwnClan, JoinState::Joined);
    // The war ended one second ago, while the record still says status 3.
    script(Type::GET, myClanUrl(), Reply::of(200, myClan(3, 1, 1, 5, 0, kClanHomeNow - 1)));
    Clan* clan = open();
    ASSERT_NE(clan, nullptr);
    // Opening the home does not notice that the war is over; the button still stands for the war
    // until it is pressed.
    ASSERT_EQ(clan->getWarButton()->getTag(), 1);
    const size_t mark = http->sent().size();
    press(clan->getWarButton(), clan, true);
    frames.runSeconds(1);
    // The press compares the end time with the clock and changes the button on the spot, without a
    // request and without opening the war screen.
    EXPECT_EQ(clan->getWarButton()->getTag(), 2);
    EXPECT_TRUE(urlsSince(mark).empty());
    EXPECT_EQ(clan->getClanWar(), nullptr);
}

// The end time from myClan's default lies an hour ahead, so the press opens the war screen. The
// home slides its panels out meanwhile and back in once the war screen is gone.
TEST_F(LegacyClanHomeTest, TheWarButtonDuringTheWarOpensTheWarScreenAndItReturns) {
    joinState(kOwnClan, JoinState::Joined);
    script(Type::GET, myClanUrl(), Reply::of(200, myClan(3, 1, 1)));
    // The map request is held unanswered, so the war screen has to open and close without its
    // data.
    script(Type::GET, "/clan/map/" + std::to_string(roosters()->getCurrentRoosterData()->getId()),
           Reply::held());
    Clan* clan = open();
    ASSERT_NE(clan, nullptr);
    press(clan->getWarButton(), clan, true);
    frames.runSeconds(1.5f);
    ASSERT_NE(clan->getClanWar(), nullptr);
    EXPECT_EQ(clan->getPanel(Clan::kLeftPanel)->getPopupStatus(), Galdora::POPUP_STATUS_CLOSED);
    // Returning takes time as well: the war screen has to slide out before the home lets go of it.
    clan->getClanWar()->backToClan();
    frames.runSeconds(1.5f);
    EXPECT_EQ(clan->getClanWar(), nullptr);
    EXPECT_EQ(clan->getPanel(Clan::kLeftPanel)->getPopupStatus(), Galdora::POPUP_STATUS_OPEN);
}

TEST_F(LegacyClanHomeTest, AtTheEndOfTheWarTheWarScreenLeavesWhileTheRecordIsAsked) {
    joinState(kOwnClan, JoinState::Joined);
    script(Type::GET, myClanUrl(), Reply::of(200, myClan(3, 1, 1)));
    script(Type::GET, "/clan/map/" + std::to_string(roosters()->getCurrentRoosterData()->getId()),
           Reply::held());
    Clan* clan = open();
    ASSERT_NE(clan, nullptr);
    press(clan->getWarButton(), clan, true);
    frames.runSeconds(1.5f);
    ASSERT_NE(clan->getClanWar(), nullptr);
    // The record is still being asked when the war screen has slid out.
    script(Type::GET, myClanUrl(), Reply::held());
    // Leaves the war screen and asks for the clan record anew; that second request is the one held
    // above.
    clan->backToClanTimeEnd();
    frames.runSeconds(2);
    // Shows that the answer is still outstanding, so the checks below cannot depend on it: the war
    // screen is gone, the button is back to starting a war and the panels are in.
    EXPECT_FALSE(clan->isReady());
    EXPECT_EQ(clan->getClanWar(), nullptr);
    EXPECT_EQ(clan->getWarButton()->getTag(), 2);
    EXPECT_EQ(clan->getPanel(Clan::kLeftPanel)->getPopupStatus(), Galdora::POPUP_STATUS_OPEN);
}

TEST_F(LegacyClanHomeTest, TheFirstVisitTutorialShowsOnce) {
    // Undoes the mark from SetUp, so that the player counts as a first visitor.
    engine::KeyValueStore::getInstance()->setBoolForKey(tutorialKey(), false);
    joinState(-1, JoinState::Initial);
    // Creating the home is enough for the tutorial, without adding it to a scene. The first create
    // has to store the mark, or the second would show the tutorial again.
    for (int i = 0; i < 2; ++i) {
        ASSERT_NE(Clan::create(engine::Vec2(100, 60)), nullptr);
    }
    int shown = 0;
    // Other screens may be recorded too, so the calls are counted by name.
    for (const auto& call : openers) {
        if (call.name == "tutorialPanelWithOption") {
            ++shown;
            EXPECT_EQ(call.arguments, (std::vector<std::string>{"object", "TUT_CLAN_FIRST", "3"}));
        }
    }
    EXPECT_EQ(shown, 1);
}

// Here the leaderboard is really built instead of just recorded, which is why its services and art
// have to be in place before the button is used.
TEST_F(LegacyClanHomeTest, TheLeaderboardButtonOpensTheLeaderboardsOnTheClanTab) {
    // The leaderboards as the game installs them, with their art.
    Galdora::SocialServices::install();
    engine::FileUtils::getInstance()->addSearchPath(
        testing_support::fixturePath("gallery/leagues"));
    Galdora::GameHelpers::addLocalizedSpriteFrames("LeaguesArt");
    joinState(-1, JoinState::Initial);
    Clan* clan = open();
    ASSERT_NE(clan, nullptr);
    // The handler is called without a button, so it must not rely on its sender.
    clan->leagueButtonCallback(nullptr, TouchType::ENDED);
    frames.runSeconds(1);
    const auto panels = engine::NodeQuery::findAllOf<Galdora::LeaguePanel>(clan);
    // One panel, attached below the home, and already on the clan tab.
    ASSERT_EQ(panels.size(), 1U);
    EXPECT_EQ(panels[0]->getLeftTab(), Galdora::LeftTabClan);
}

// The player starts with a pending request and is accepted by message 2. After that each message
// type is posted in two rounds with a scene pushed over the home in between, so the second round
// proves that the home listens again after it comes back.
TEST_F(LegacyClanHomeTest, SocketMessagesRefreshTheClanAndTheChatAlsoAfterAPushedScene) {
    joinState(kOwnClan, JoinState::Pending);
    script(Type::GET, "/clan/info/" + std::to_string(kOwnClan), Reply::of(200, myClan(1, 4, 3)));
    script(Type::GET, myClanUrl(), Reply::of(200, myClan(1, 4, 2)));
    script(Type::GET, "/chat/global/history", Reply::of(200, R"({"msg": "OK", "data": []})"));
    Clan* clan = open();
    ASSERT_NE(clan, nullptr);
    ASSERT_NE(clan->getGlobalChat(), nullptr);

    // Accepted: a member before the record is asked again.
    size_t mark = http->sent().size();
    post(SocketEventType{2});
    // Checked before any frame has run, so the state is changed by the message itself and not by a
    // reply. That is also why the next request goes to the member's address.
    EXPECT_EQ(clan->getDetails().userStats, JoinState::Joined);
    EXPECT_EQ(urlsSince(mark), std::vector<std::string>{myClanUrl()});
    // Lets the reply arrive before the next message asks for more.
    frames.runSeconds(0.5f);

    // What each message asks of the server; a chat line is only remembered.
    const struct {
        int type;
        std::vector<std::string> urls;
    } cases[] = {
        {1, {}},
        {2, {myClanUrl()}},
        {3, {myClanUrl()}},
        {4, {myClanUrl()}},
        {5, {myClanUrl()}},
        {7, {"/chat/global/history"}},
        {6, {}},
    };
    // In both rounds the expected requests are the same.
    for (int round = 0; round < 2; ++round) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(round) + " " + std::to_string(c.type));
            // Differs between the rounds, so in round 1 the time stored in round 0 would not pass
            // for the new one.
            const std::string time = std::to_string(kClanHomeNow + 100 + round);
            mark = http->sent().size();
            // The same body goes with each type; it matters for type 1, whose time is stored.
            post(SocketEventType{c.type},
                 R"({"msg": {"t": ")" + time + R"(", "m": "hi", "uid": "4200000000999"}})");
            EXPECT_EQ(urlsSince(mark), c.urls);
            if (c.type == 1) {
                // The time is stored as text, exactly as it came in "t".
                EXPECT_EQ(
                    engine::KeyValueStore::getInstance()->getStringForKey(Clan::kLastMessageKey),
                    time);
            }
            // Leaves time for the reply, so a request still open cannot get in the way of the next
            // message.
            frames.runSeconds(0.5f);
        }
        // A fight over the home and back: the home hears again.
        engine::Director::getInstance()->pushScene(engine::Scene::create());
        frames.runSeconds(0.5f);
        mark = http->sent().size();
        // Types 3 and 7 each send a request in the table above, so silence here means that the
        // covered home is not listening.
        post(SocketEventType{3});
        post(SocketEventType{7});
        EXPECT_TRUE(urlsSince(mark).empty());
        // Brings the home back; the next round, or the end of the test, starts from there.
        engine::Director::getInstance()->popScene();
        frames.runSeconds(0.5f);
    }
}

// The back key closes the topmost thing first: an open chat, then the war screen. The same order
// holds on the home and on the war screen, which share one chat panel.
TEST_F(LegacyClanHomeTest, TheBackKeyWithTheChatOpenClosesOnlyTheChat) {
    joinState(kOwnClan, JoinState::Joined);
    script(Type::GET, myClanUrl(), Reply::of(200, myClan(3, 1, 1)));
    script(Type::GET, "/chat/global/history", Reply::of(200, R"({"msg": "OK", "data": []})"));
    script(Type::GET, "/clan/map/" + std::to_string(roosters()->getCurrentRoosterData()->getId()),
           Reply::held());
    Clan* clan = open();
    ASSERT_NE(clan, nullptr);
    ASSERT_NE(clan->getGlobalChat(), nullptr);
    // An ASSERT inside a lambda leaves the lambda and not the test, so after a failure here the
    // steps below still run.
    const auto openChat = [&] {
        clan->getGlobalChat()->handleCallback();
        frames.runSeconds(1);
        ASSERT_EQ(clan->getChatHolder()->getPopupStatus(), Galdora::POPUP_STATUS_OPEN);
    };
    // With the chat closed there is nothing to close, and the false return says so.
    EXPECT_FALSE(clan->closeChatPanel());

    openChat();
    // The key is used up by the chat: the home keeps its parent, so it has not been removed.
    clan->popThis();
    frames.runSeconds(1);
    EXPECT_EQ(clan->getChatHolder()->getPopupStatus(), Galdora::POPUP_STATUS_CLOSED);
    EXPECT_NE(clan->getParent(), nullptr);

    // Opening the war screen slides the chat shut; on the war screen the back key closes an
    // open chat and stays.
    openChat();
    // The chat is open at this point and the press goes to the war button, so its closing is part
    // of the change to the war screen.
    press(clan->getWarButton(), clan, true);
    frames.runSeconds(1.5f);
    EXPECT_EQ(clan->getChatHolder()->getPopupStatus(), Galdora::POPUP_STATUS_CLOSED);
    ASSERT_NE(clan->getClanWar(), nullptr);
    openChat();
    // The first back key on the war screen closes just the chat; the second one, with the chat
    // closed, leaves for the home.
    clan->getClanWar()->popThis();
    frames.runSeconds(1.5f);
    EXPECT_EQ(clan->getChatHolder()->getPopupStatus(), Galdora::POPUP_STATUS_CLOSED);
    EXPECT_NE(clan->getClanWar(), nullptr);
    clan->getClanWar()->popThis();
    frames.runSeconds(1.5f);
    EXPECT_EQ(clan->getClanWar(), nullptr);
}

}  // namespace
