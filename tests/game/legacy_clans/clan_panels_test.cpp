/*
 * Drives the clan information, join and creation panels through their own callbacks and checks the
 * requests sent, the boxes shown and the state left behind. A test usually builds a ClanDetails,
 * pushes a panel, runs frames, marks the request log, triggers a callback and activates the first
 * item of the confirmation box. The base fixture supplies the HTTP layer with scripted replies,
 * the frame runner and the screen; a recording home stands in for the clan home screen.
 * ClanSystem, CoreHooks and ScreenOpeners are shared by the whole process, so a test sets the clan
 * id it needs and clears the hook or opener it replaced.
 */
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/scene/sprite.h"
#include "engine/scene/sprite_frame.h"
#include "engine/testing/node_query.h"
#include "engine/ui/menu.h"
#include "game/core/data/core_hooks.h"
#include "game/core/data/game_configs.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/ui/message_box_popup.h"
#include "game/legacy_clans/clan_create_panel.h"
#include "game/legacy_clans/clan_info_panel.h"
#include "game/legacy_clans/clan_join_panel.h"
#include "game/legacy_clans/legacy_clan_services.h"
#include "game/legacy_clans/legacy_screens_test.h"
#include "game/roosters/rooster_data.h"
#include "support/temp_dir.h"

namespace {

using Galdora::ClanCreatePanel;
using Galdora::ClanDetails;
using Galdora::ClanInfoPanel;
using Galdora::ClanJoinPanel;
using Galdora::ClanSystem;
using Galdora::MessageBoxPopup;
using legacy_clans_test::Reply;
using legacy_clans_test::Type;
using Role = ClanDetails::RoosterRole;
using JoinState = ClanDetails::RoosterJoinState;
using TouchType = engine::ui::Widget::TouchEventType;

constexpr int kNone = Galdora::ClanMember::kNoAction;
// Above 2147483647, so an id squeezed into a signed 32-bit integer would show up in the URLs. The
// scripted replies spell out the same number and must change with it.
constexpr int64_t kClanPanelsOwnClan = 3000000000;

// The clan home screen as the panels see it: what they asked of it.
struct RecordingHome : Galdora::IClanHome {
    // Each call becomes one "clan rooster role" string, for example "5000000001 12 1", so a test
    // can compare the whole history at once. Only a negative clan id is answered with false.
    bool joinClan(int64_t clanId, int64_t roosterId, Role role) override {
        joins.push_back(std::to_string(clanId) + " " + std::to_string(roosterId) + " " +
                        std::to_string(static_cast<int>(role)));
        return clanId >= 0;
    }
    void leaveClan() override { ++leaves; }
    void setJoinState(JoinState state) override { joinState = state; }
    void updateTopBarUI() override { ++topBarUpdates; }
    void fetchMyClan() override {}
    Galdora::LayerExtension* getHomeScreen() override { return screen; }

    // Not owned. Panels created with this home put their confirmation boxes on this node, while
    // panels created with a null home put them on themselves.
    Galdora::LayerExtension* screen = nullptr;
    std::vector<std::string> joins;
    int leaves = 0;
    int topBarUpdates = 0;
    JoinState joinState = JoinState::Initial;
};

class LegacyClanPanelsTest : public legacy_clans_test::LegacyScreensTest {
  protected:
    // The base SetUp has to run first because the home borrows its screen. The roosters are needed
    // by roosterId() and by the request bodies, and the empty JSON object makes the options fall
    // back to their defaults.
    void SetUp() override {
        LegacyScreensTest::SetUp();
        giveRoosters();
        // The server options' defaults: 40 members, the special level 135, unlock level 12.
        ASSERT_TRUE(Galdora::GameOptions::getInstance()->initServerConfig(parse("{}")));
        home.screen = screen;
    }
    // Dereferences the current rooster without a check, so call it only while the fixture's
    // roosters are loaded.
    static int64_t roosterId() { return roosters()->getCurrentRoosterData()->getId(); }
    // A viewed clan of `members` plain members (ids 1 to n, levels 10 to n + 9).
    static ClanDetails viewedClan(int members) {
        // The member count and the member list agree, and levels stay far below the special level:
        // 40 members reach level 49. Join state, war status and race keep their defaults until a
        // test sets them.
        ClanDetails details;
        details.clanId = 77;
        details.name = "Blue Spurs";
        details.memberCount = members;
        for (int i = 1; i <= members; ++i) {
            Galdora::ClanMember member;
            member.roosterId = i;
            member.roosterLevel = i + 9;
            member.role = 4;
            member.userName = "user " + std::to_string(i);
            details.members.push_back(member);
        }
        return details;
    }
    ClanDetails ownClan() {
        ClanDetails details;
        rapidjson::Document reply = fixture("legacy_clans/own_clan.json");
        // EXPECT, because gtest's ASSERT macros return without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(details.create(reply, kClanPanelsOwnClan));
        return details;
    }
    static std::string trimmed(std::string text) {
        const auto first = text.find_first_not_of(' ');
        const auto last = text.find_last_not_of(' ');
        // Text made only of spaces gives npos, and substr(npos) would throw, hence the separate
        // empty result. For "  ab " first is 2 and last is 3, which gives a length of 2.
        return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
    }
    // The first node under root showing the localized key, or null.
    static engine::Node* showing(const engine::Node* root, const std::string& key) {
        // The whole trimmed text must be equal, so a longer label that merely contains the word
        // does not count. The localized string itself is not trimmed.
        const std::string text = Galdora::GameHelpers::getLocalString(key.c_str());
        return engine::NodeQuery::findFirst(root, [&](const engine::Node* node) {
            return trimmed(node->getDisplayText()) == text;
        });
    }
    // The confirmation boxes pushed on the node.
    static std::vector<MessageBoxPopup*> boxes(const engine::Node* host) {
        return engine::NodeQuery::findAllOf<MessageBoxPopup>(host);
    }
    static std::string message(const MessageBoxPopup* box) {
        return trimmed(box->getMessageLabel()->getString());
    }
    // The rows of the information panel once every member row is shown.
    void showRows() { frames.runSeconds(2); }
    // Later requests only.
    void clearSent() { _mark = http->sent().size(); }
    // Until the first clearSent the mark is 0, so the requests a panel makes while being pushed
    // are counted too.
    size_t sentCount() const { return http->sent().size() - _mark; }
    // The URLs after "/v1" of the requests sent since clearSent.
    std::vector<std::string> urls() const {
        // Relies on sentUrls() having one entry per logged request in the same order, since the
        // mark is an index into that log.
        const std::vector<std::string> all = sentUrls();
        return {all.begin() + static_cast<std::ptrdiff_t>(_mark), all.end()};
    }
    // "url body" of each request sent since clearSent.
    std::vector<std::string> sent() const {
        std::vector<std::string> lines;
        const std::vector<std::string> all = urls();
        for (size_t i = 0; i < all.size(); ++i) {
            // urls() already starts at the mark, so the mark is added back to find the matching
            // body. A request without a body yields its URL and a trailing space.
            lines.push_back(all[i] + " " + http->sent()[_mark + i].body);
        }
        return lines;
    }
    bool pushed(Galdora::LayerExtension* popup) { return push(popup); }
    static std::string fixtureText(const std::string& name) {
        // A file that cannot be opened yields an empty string and no error here; the failure shows
        // up later in the test that uses the text.
        std::ifstream file(testing_support::fixturePath("game/" + name));
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    RecordingHome home;

  private:
    // Size of the request log at the last clearSent. The log may only grow: if it shrank below the
    // mark, the subtraction in sentCount would wrap around.
    size_t _mark = 0;
};

// --- Information panel ----------------------------------------------------------------------

TEST_F(LegacyClanPanelsTest, WhoMayDoWhatToWhom) {
    struct Case {
        const char* name;
        Role viewer;
        int member;
        bool own;
        bool myClan;
        std::array<int, 3> actions;
        bool button;
    };
    // Member roles are the plain numbers found in the server's "Role" field, while the viewer's
    // role is the enum.
    const int leader = 1, coLeader = 2, member = 4;
    using A = ClanInfoPanel::MemberAction;
    // The three actions are the control panel's slots from left to right. A co-leader may act only
    // on plain members and cannot hand over leadership; the own row and a foreign clan leave every
    // slot empty. The leader facing another leader shows that the two functions decide separately:
    // two slots are filled, yet the row has no button.
    for (const Case& c : {
             Case{"leader on a co-leader", Role::Leader, coLeader, false, true,
                  {A::AssignLeader, A::DemoteCoLeader, A::Kick}, true},
             Case{"leader on a member", Role::Leader, member, false, true,
                  {A::AssignLeader, A::AssignCoLeader, A::Kick}, true},
             Case{"leader on another leader", Role::Leader, leader, false, true,
                  {A::AssignLeader, A::AssignCoLeader, kNone}, false},
             Case{"co-leader on a member", Role::CoLeader, member, false, true,
                  {kNone, A::AssignCoLeader, A::Kick}, true},
             Case{"co-leader on a co-leader", Role::CoLeader, coLeader, false, true,
                  {kNone, kNone, kNone}, false},
             Case{"co-leader on the leader", Role::CoLeader, leader, false, true,
                  {kNone, kNone, kNone}, false},
             Case{"member on a member", Role::None, member, false, true, {kNone, kNone, kNone},
                  false},
             Case{"leader on the own rooster", Role::Leader, leader, true, true,
                  {kNone, kNone, kNone}, false},
             Case{"leader viewing another clan", Role::Leader, member, false, false,
                  {kNone, kNone, kNone}, false},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ClanInfoPanel::actionsFor(c.viewer, c.member, c.own, c.myClan), c.actions);
        EXPECT_EQ(ClanInfoPanel::hasActionButton(c.viewer, c.member, c.own, c.myClan), c.button);
    }
}

TEST_F(LegacyClanPanelsTest, TheOwnClanLoadsItsRecordAndAKickDuringAWarSendsNothing) {
    ClanSystem::getInstance()->clanId = kClanPanelsOwnClan;
    // Scripted before the panel is pushed, because showing the own clan fetches it at once.
    // WarStatus 4 is the value that later makes the kick fail.
    script(Type::GET, "/clan/myclan/4200000000123/3000000000",
           Reply::of(200, R"({"msg": "OK", "Data": )" +
                              std::string(R"({"Id": 3000000000, "UserClanInfo": {"WarStatus": 4,)"
                                          R"( "UserRole": 1, "UserStats": 2}, "MemberCount": 2,)"
                                          R"( "Members": [{"RoosterId": 4294967301, "Role": 1},)"
                                          R"( {"RoosterId": 12, "Role": 4}]}})")));
    std::vector<std::string> errors;
    // The hook captures a local vector by reference, so it is replaced at the end of the test,
    // before the vector is destroyed.
    Galdora::CoreHooks::get().showError = [&](const std::string& text) { errors.push_back(text); };
    ClanDetails details = ownClan();
    auto* panel = ClanInfoPanel::create(&home, details, false, true, Role::Leader);
    ASSERT_TRUE(pushed(panel));
    showRows();
    EXPECT_EQ(urls(), (std::vector<std::string>{"/clan/myclan/4200000000123/3000000000"}));
    EXPECT_EQ(panel->getViewerRole(), Role::Leader) << "the reply's role";
    // The rows come from the scripted reply with its two members, which is why the count can be
    // relied on for the row index used below.
    ASSERT_EQ(panel->getListView()->getItems().size(), 2u);

    // The plain member's row has the control panel: leader, co-leader, kick.
    panel->popupButtonCallback(1);
    ASSERT_TRUE(panel->isControlPanelShown());
    const auto& controls = panel->getControlButtons();
    EXPECT_TRUE(controls[0]->isVisible() && controls[1]->isVisible() && controls[2]->isVisible());
    // Slot 2 is the kick. The refusal closes the control panel and reports an error without asking
    // for confirmation.
    panel->viewCallback(controls[2], TouchType::ENDED);
    EXPECT_FALSE(panel->isControlPanelShown());
    EXPECT_EQ(errors, (std::vector<std::string>{
                          Galdora::GameHelpers::getLocalString("CLAN_LEAVE_WAR")}));
    EXPECT_TRUE(boxes(screen).empty());
    // The mark was never moved here, so the single request is the fetch made when the panel
    // opened.
    EXPECT_EQ(sentCount(), 1u) << "nothing sent for the kick";
    Galdora::CoreHooks::get().showError = [](const std::string&) {};
}

TEST_F(LegacyClanPanelsTest, AConfirmedMemberActionSendsTheServersNumberAndTheMembersFullId) {
    ClanSystem::getInstance()->clanId = kClanPanelsOwnClan;
    // The own clan with its plain member's rooster id above 32 bits.
    script(Type::GET, "/clan/myclan/4200000000123/3000000000",
           Reply::of(200, R"({"msg": "OK", "Data": {"Id": 3000000000,)"
                          R"( "UserClanInfo": {"WarStatus": 1, "UserRole": 1, "UserStats": 2},)"
                          R"( "MemberCount": 2, "Members": [{"RoosterId": 4294967301, "Role": 1},)"
                          R"( {"RoosterId": 4294967302, "Role": 4}]}})"));
    ClanDetails details = ownClan();
    auto* panel = ClanInfoPanel::create(&home, details, false, true, Role::Leader);
    ASSERT_TRUE(pushed(panel));
    showRows();
    ASSERT_EQ(panel->getListView()->getItems().size(), 2u);
    // Drops the opening fetch from the count, leaving only what the confirmed action sends.
    clearSent();
    // Rows count from 0, so 1 is the second member, 4294967302. That is 2^32 + 6, and a 32-bit id
    // would be sent as 6.
    panel->popupButtonCallback(1);
    const auto& controls = panel->getControlButtons();
    panel->viewCallback(controls[1], TouchType::ENDED);
    const auto shown = boxes(screen);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(message(shown[0]), Galdora::GameHelpers::getLocalString("CLAN_ASSIGN_COLEADER"));
    EXPECT_EQ(shown[0]->getParent(), screen) << "the box is on the home screen";
    // Nothing is sent until the box's first item, the confirmation, is activated.
    shown[0]->getFirstItem()->activate();
    ASSERT_EQ(sentCount(), 1u);
    // The action goes out as the server's number 5, not as the slot index 1. The user id is a
    // quoted string, while the rooster id is a bare number.
    EXPECT_EQ(sent().back(), R"(/clan/action {"UserId":"4200000000123","RoosterId":4294967302,)"
                             R"("Action":5})");
}

TEST_F(LegacyClanPanelsTest, LeavingAsksTheRightQuestionAndAFounderCannotLeaveDuringAWar) {
    struct Case {
        const char* name;
        int members;
        JoinState state;
        int warStatus;
        const char* question;  // null: refused with "CLAN_LEAVE_WAR"
    };
    // The last-member question needs both a single member and a joined state; a pending request in
    // a clan of one gets the ordinary question. War status 4 refuses only the viewer whose state
    // is still Initial, while a joined member may leave during the same war.
    for (const Case& c : {
             Case{"the last member", 1, JoinState::Joined, 1, "CLAN_LAST_MEMBER_LEAVE"},
             Case{"a pending request", 1, JoinState::Pending, 1, "CLAN_LEAVE_CONFIRMATION"},
             Case{"a member of several", 5, JoinState::Joined, 1, "CLAN_LEAVE_CONFIRMATION"},
             Case{"a joined member during a war", 5, JoinState::Joined, 4,
                  "CLAN_LEAVE_CONFIRMATION"},
             Case{"the founder during a war", 5, JoinState::Initial, 4, nullptr},
         }) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> errors;
        Galdora::CoreHooks::get().showError = [&](const std::string& text) {
            errors.push_back(text);
        };
        ClanDetails details = viewedClan(c.members);
        details.userStats = c.state;
        details.warStatus = c.warStatus;
        // With no home the panel hosts its own box, so the boxes are looked up under the panel and
        // not under the screen.
        auto* panel = ClanInfoPanel::create(nullptr, details, false, false, Role::None);
        ASSERT_TRUE(pushed(panel));
        clearSent();
        panel->leaveClanCallback(nullptr, TouchType::ENDED);
        const auto shown = boxes(panel);
        if (!c.question) {
            EXPECT_TRUE(shown.empty());
            EXPECT_EQ(errors.size(), 1u);
        } else {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(message(shown[0]), Galdora::GameHelpers::getLocalString(c.question));
            shown[0]->getFirstItem()->activate();
            ASSERT_EQ(sentCount(), 1u);
            EXPECT_EQ(sent()[0], "/clan/leave {\"RoosterId\":" + std::to_string(roosterId()) +
                                     "}");
        }
        // Closes the panel and lets the closing finish, so the next case does not start with this
        // one still on the screen.
        panel->popThis();
        frames.runFrames(30);
    }
    // The last hook still refers to the errors vector of a finished loop pass, so it must be
    // replaced before anything reports an error.
    Galdora::CoreHooks::get().showError = [](const std::string&) {};
}

TEST_F(LegacyClanPanelsTest, TheOwnClanIsFetchedWhole_OtherwiseByItsId) {
    struct Case {
        const char* name;
        int64_t legacyClan;
        JoinState state;
        const char* url;
    };
    // The full record is requested only when a clan id is stored and the viewer has joined. That
    // URL carries the stored id 3000000000, not the 77 of the details; a pending request or a
    // stored id of -1 falls back to the details' id.
    for (const Case& c : {
             Case{"a member", kClanPanelsOwnClan, JoinState::Joined,
                  "/clan/myclan/4200000000123/3000000000"},
             Case{"a pending request", kClanPanelsOwnClan, JoinState::Pending, "/clan/info/77"},
             Case{"no legacy clan", -1, JoinState::Joined, "/clan/info/77"},
         }) {
        SCOPED_TRACE(c.name);
        ClanSystem::getInstance()->clanId = c.legacyClan;
        ClanDetails details = viewedClan(1);
        details.userStats = c.state;
        auto* panel = ClanInfoPanel::create(nullptr, details, false, false, Role::None);
        ASSERT_TRUE(pushed(panel));
        clearSent();
        panel->fetchMyClan();
        frames.runFrames(2);
        EXPECT_EQ(urls(), (std::vector<std::string>{c.url}));
    }
}

TEST_F(LegacyClanPanelsTest, RowsComeOneEveryOtherFrameNumberedFromOneAfterEachRefresh) {
    auto* panel = ClanInfoPanel::create(nullptr, viewedClan(3), false, false, Role::None);
    ASSERT_TRUE(pushed(panel));
    frames.runSeconds(0.4f);  // with the half second of the push
    EXPECT_TRUE(panel->getListView()->getItems().empty()) << "a second before the first row";
    showRows();
    ASSERT_EQ(panel->getListView()->getItems().size(), 3u);
    // A refresh must empty the list and restart the numbering. Without that the new rows would be
    // numbered 4 to 6 and the next position would be 7.
    panel->refreshClanInfoPanel(Role::None);
    showRows();
    const auto& rows = panel->getListView()->getItems();
    ASSERT_EQ(rows.size(), 3u);
    for (size_t i = 0; i < rows.size(); ++i) {
        // The match cannot come from another label of the row: levels run from 10 to 12, and a
        // name such as "user 1" is not equal to "1" as a whole.
        EXPECT_NE(engine::NodeQuery::findFirst(
                      rows[i], [&](const engine::Node* node) {
                          return trimmed(node->getDisplayText()) == std::to_string(i + 1);
                      }),
                  nullptr)
            << "row " << i;
    }
    EXPECT_EQ(panel->getNextPosition(), 4);
}

TEST_F(LegacyClanPanelsTest, AFullClanOffersNoJoinAndTheSpecialLevelHasItsBadge) {
    // 39 and 40 lie on either side of the default limit of 40 members. Joining is allowed by the
    // third argument here, unlike in the other tests that create this panel, so the member count
    // alone decides.
    for (int members : {39, 40}) {
        auto* panel = ClanInfoPanel::create(nullptr, viewedClan(members), true, false, Role::None);
        ASSERT_TRUE(pushed(panel));
        EXPECT_EQ(showing(panel, "JOIN") != nullptr, members < 40) << members << " members";
        panel->popThis();
        frames.runFrames(30);
    }

    ClanDetails details = viewedClan(2);
    // Only the first member gets the special level; the second keeps level 11 and shows the
    // ordinary badge for comparison.
    details.members[0].roosterLevel = 135;
    auto* panel = ClanInfoPanel::create(nullptr, details, false, false, Role::None);
    ASSERT_TRUE(pushed(panel));
    showRows();
    std::vector<std::string> badges;
    for (engine::Node* row : panel->getListView()->getItems()) {
        for (auto* sprite : engine::NodeQuery::findAllOf<engine::Sprite>(row)) {
            // A sprite may have no frame, and asking a null frame for its name would crash.
            const std::string name =
                sprite->getSpriteFrame() ? sprite->getSpriteFrame()->getName() : "";
            if (name.find("Badge") != std::string::npos) {
                badges.push_back(name);
            }
        }
    }
    // The names are gathered row by row, so the exact list also proves the row order and that each
    // row has just one badge sprite.
    EXPECT_EQ(badges, (std::vector<std::string>{"CLAN_MemberSpecialLevel1Badge.png",
                                                "LEAGUE_UnrangedBadge.png"}));
}

TEST_F(LegacyClanPanelsTest, TheLeadersMessageButtonOpensTheComposePopup) {
    ClanSystem::getInstance()->clanId = kClanPanelsOwnClan;
    script(Type::GET, "/clan/myclan/4200000000123/3000000000",
           Reply::of(200, fixtureText("legacy_clans/own_clan.json")));
    // The own clan's banner: settings, message, leave and war log.
    auto* own = ClanInfoPanel::create(&home, ownClan(), false, true, Role::Leader);
    ASSERT_TRUE(pushed(own));
    // The fixture logs opener calls as text; clearing the log leaves only the one made by the
    // message button.
    opened.clear();
    own->messageCallback(nullptr, TouchType::ENDED);
    EXPECT_EQ(opened, (std::vector<std::string>{"sendMessagePopup object 0  true"}));
    EXPECT_NE(showing(own, "LEAVE"), nullptr);
    EXPECT_NE(showing(own, "WAR_LOG"), nullptr);
}

TEST_F(LegacyClanPanelsTest, AViewedClansRowOpensThePanelThroughItsOpener) {
    Galdora::LegacyClanServices::install();
    Galdora::ScreenOpeners::get().clanInfoPanel(screen, viewedClan(2));
    frames.runFrames(30);
    const auto panels = engine::NodeQuery::findAllOf<ClanInfoPanel>(screen);
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_FALSE(panels[0]->isMyClanMode());
    EXPECT_EQ(panels[0]->getViewerRole(), Role::None);
    EXPECT_EQ(showing(panels[0], "JOIN"), nullptr) << "no joining from the leaderboards";
    // The opener would outlive this test, so it is emptied again.
    Galdora::ScreenOpeners::get().clanInfoPanel.set({});
}

// --- Join list ------------------------------------------------------------------------------

TEST_F(LegacyClanPanelsTest, TheSearchSendsTheTrimmedEncodedTextAndOneClanRequestAtATime) {
    auto* panel = ClanJoinPanel::create(&home, true);
    ASSERT_TRUE(pushed(panel));
    struct Case {
        const char* typed;
        const char* url;
    };
    // Outer spaces are dropped and the rest is percent-encoded, including the slash, which would
    // otherwise split the path: "  a b/c  " becomes "a%20b%2fc". An empty search is still sent,
    // with nothing after the last slash.
    for (const Case& c : {Case{"  a b/c  ", "/clan/search/a%20b%2fc"}, Case{"", "/clan/search/"}}) {
        clearSent();
        panel->getSearchBox()->setText(c.typed);
        panel->searchCallback(nullptr, TouchType::ENDED);
        frames.runFrames(5);
        EXPECT_EQ(urls(), (std::vector<std::string>{c.url})) << "typed \"" << c.typed << "\"";
    }

    // The delayed reply keeps the first request open while the second clan is asked for.
    script(Type::GET, "/clan/info/77", Reply::of(200, R"({"msg": "OK", "Data": {"Id": 77}})").after(10));
    clearSent();
    panel->fetchClanDesc(77);
    panel->fetchClanDesc(78);
    EXPECT_EQ(urls(), (std::vector<std::string>{"/clan/info/77"})) << "the second waits";
    frames.runFrames(40);
    // The information panel is opened on top of the join panel, so it is searched for there, and
    // exactly one may appear.
    const auto panels = engine::NodeQuery::findAllOf<ClanInfoPanel>(panel);
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_FALSE(panels[0]->isMyClanMode());
    EXPECT_EQ(panels[0]->getViewerRole(), Role::None);
    EXPECT_NE(showing(panels[0], "JOIN"), nullptr) << "a player without a clan may join";
}

// --- Creation and editing -------------------------------------------------------------------

class LegacyClanCreatePanelTest : public LegacyClanPanelsTest {
  protected:
    void SetUp() override {
        LegacyClanPanelsTest::SetUp();
        const rapidjson::Document baseInfo = roosterFixture("base_info.json");
        ASSERT_TRUE(Galdora::GameConfigs::getInstance()->initFromServer(baseInfo["data"]));
        // The configuration must be loaded before the cost can be read. Gold is set to exactly the
        // cost, so creating a clan is just affordable and leaves 0.
        cost = Galdora::GameConfigs::getInstance()->getConfigQuietly(129).asInt();
        // With a cost of 0, the later case with one gold too few would start from a negative
        // amount.
        ASSERT_GT(cost, 0);
        user()->gold = cost;
    }
    ClanCreatePanel* form() {
        // Null details select creation; passing details opens the same panel in edit mode. A
        // failed push is reported here, and callers check for null themselves.
        auto* panel = ClanCreatePanel::create(&home, nullptr, nullptr);
        EXPECT_TRUE(pushed(panel));
        return panel;
    }
    static void type(ClanCreatePanel* panel, const std::string& name, const std::string& sig) {
        // Emptied first so that the typed text does not join what the box already held.
        panel->getNameBox()->setText("");
        panel->getNameBox()->typeText(name);
        panel->getSignatureBox()->setText("");
        panel->getSignatureBox()->typeText(sig);
    }
    int cost = 0;
};

TEST_F(LegacyClanCreatePanelTest, TheArrowsWrapAround) {
    auto* panel = form();
    ASSERT_NE(panel, nullptr);
    const int unlock = panel->getMinLevel();
    EXPECT_EQ(unlock, 12) << "the default unlock level";
    struct Step {
        int tag;
        int permission, level, race;
    };
    // Tags work in pairs: 1 and 2 change the permission, 3 and 4 the level, 5 and 6 the race, with
    // the odd tag stepping up and the even one down. The steps share one panel, so each starts
    // from the previous result. Level 12 steps down to 100, and race 0 steps down to 4.
    for (const Step& s : {Step{1, 1, 12, 0}, Step{1, 2, 12, 0}, Step{2, 1, 12, 0},
                          Step{2, 2, 12, 0}, Step{4, 2, 100, 0}, Step{3, 2, 12, 0},
                          Step{3, 2, 13, 0}, Step{6, 2, 13, 4}, Step{5, 2, 13, 0},
                          Step{5, 2, 13, 1}}) {
        panel->changeFieldValCallback(s.tag);
        EXPECT_EQ(panel->getPermission(), s.permission) << "after arrow " << s.tag;
        EXPECT_EQ(panel->getMinLevel(), s.level) << "after arrow " << s.tag;
        EXPECT_EQ(panel->getRace(), s.race) << "after arrow " << s.tag;
    }
    // The steps above end at level 13, so 87 more reach exactly 100, and the next one wraps.
    for (int i = 0; i < 87; ++i) {
        panel->changeFieldValCallback(3);
    }
    EXPECT_EQ(panel->getMinLevel(), 100);
    panel->changeFieldValCallback(3);
    EXPECT_EQ(panel->getMinLevel(), 12) << "past 100 to the unlock level";
}

TEST_F(LegacyClanCreatePanelTest, TheButtonWaitsForTheGoldANameAndASignatureOfThreeLetters) {
    struct Case {
        int gold;
        const char* name;
        const char* signature;
        bool enabled;
    };
    // Gold is an offset from the cost, so -1 means one short and 0 just enough. The Persian name
    // is three letters in six UTF-8 bytes and must be accepted, while two letters in either field
    // keep the button disabled.
    for (const Case& c : {Case{-1, "Red", "Bold", false},
                          Case{0, "Re", "Bold", false}, Case{0, "Red", "Bo", false},
                          Case{0, "شیر", "Bold", true}, Case{0, "Red", "Bold", true}}) {
        const bool below = c.gold < 0;
        // Set before the form is created, so the panel sees this amount from the start.
        user()->gold = cost + c.gold;
        auto* panel = form();
        ASSERT_NE(panel, nullptr);
        type(panel, c.name, c.signature);
        EXPECT_EQ(panel->getConfirmButton()->isEnabled(), c.enabled)
            << c.name << " / " << c.signature << (below ? " with too little gold" : "");
        panel->popThis();
        frames.runFrames(30);
    }
}

TEST_F(LegacyClanCreatePanelTest, ConfirmingSendsTheFormAndTheReplyFoundsTheClan) {
    auto* panel = form();
    ASSERT_NE(panel, nullptr);
    type(panel, "Red Combs", "We never sleep");
    panel->flagCallback(7);
    panel->createClanCallback(nullptr, TouchType::ENDED);
    auto shown = boxes(screen);
    ASSERT_EQ(shown.size(), 1u) << "the box is on the home screen";
    EXPECT_EQ(message(shown[0]), Galdora::GameHelpers::getLocalString("ARE_YOU_SURE_CREATE_CLAN"));
    // Scripted before the confirmation, since activating the item sends the request.
    script(Type::POST, "/clan/create", Reply::of(200, R"({"msg": "OK", "Data": {"Id": 5000000001}})"));
    clearSent();
    shown[0]->getFirstItem()->activate();
    frames.runFrames(30);
    const std::string rooster = std::to_string(roosterId());
    ASSERT_EQ(sent().size(), 1u);
    // The body is compared as exact text, so key order and spelling count. Permission 2 and level
    // 12 are the untouched defaults, and the icon is the flag picked above.
    EXPECT_EQ(sent()[0], "/clan/create {\"RoosterId\":" + rooster +
                             R"(,"Signiture":"We never sleep","Permission":2,"MinLevel":12,)"
                             R"("ClanName":"Red Combs","Icon":7,"CityId":120})");
    // This id is above 4294967295, so it has to survive the reply and the stored clan id as a
    // 64-bit number.
    EXPECT_EQ(ClanSystem::getInstance()->clanId, 5000000001);
    EXPECT_EQ(user()->gold, 0) << "the cost taken at once";
    // The founder joins through the home with role 1, using the id from the reply.
    EXPECT_EQ(home.joins, (std::vector<std::string>{"5000000001 " + rooster + " 1"}));
    EXPECT_TRUE(boxes(screen).empty());
    EXPECT_TRUE(engine::NodeQuery::findAllOf<ClanCreatePanel>(screen).empty()) << "closed";
}

TEST_F(LegacyClanCreatePanelTest, TheEditFormSendsItsFiveKeysAndRaceOnlyWhenChosen) {
    // Race 0 means none chosen and leaves the key out; any other value is appended last. The name
    // and the icon are not part of an edit.
    for (int race : {0, 3}) {
        ClanDetails details = ownClan();
        details.race = race;
        // The details are passed by address and stay alive here until the panel has been closed.
        auto* panel = ClanCreatePanel::create(&home, &details, nullptr);
        ASSERT_TRUE(pushed(panel));
        EXPECT_TRUE(panel->isEditMode());
        clearSent();
        // True sends the edit request and false the creation request; calling it directly skips
        // the confirmation box.
        panel->sendCreateClanData(true);
        const std::string raceKey = race ? ",\"Race\":3" : "";
        ASSERT_EQ(sent().size(), 1u);
        EXPECT_EQ(sent()[0], "/clan/edit {\"RoosterId\":" + std::to_string(roosterId()) +
                                 R"(,"Signiture":"We never sleep","Permission":2,"MinLevel":10)" +
                                 raceKey + "}");
        panel->popThis();
        frames.runFrames(30);
    }
}

TEST_F(LegacyClanCreatePanelTest, WithoutARoosterNothingIsSentAndBackLeavesTheFlagPageFirst) {
    auto* panel = form();
    ASSERT_NE(panel, nullptr);
    panel->changeCallback(1);
    EXPECT_TRUE(panel->isFlagPageShown());
    // While the flag page is open, going back closes only that page; the form itself stays on the
    // screen.
    panel->popThis();
    frames.runFrames(30);
    EXPECT_FALSE(panel->isFlagPageShown());
    EXPECT_FALSE(engine::NodeQuery::findAllOf<ClanCreatePanel>(screen).empty()) << "still open";

    // Removes the roosters after the form is open, so the send finds no rooster to name in the
    // request and gives up before reaching the network.
    roosters()->purge();
    clearSent();
    panel->sendCreateClanData(false);
    EXPECT_TRUE(sentCount() == 0);
}

}  // namespace
