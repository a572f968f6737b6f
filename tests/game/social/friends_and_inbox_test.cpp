// The friends panel and the inbox: what each tab asks the server, the rows one per frame, the
// row actions and the message order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/ref_ptr.h"
#include "engine/scene/label.h"
#include "game/core/services/analytics_wrapper.h"
#include "game/core/services/attribution_service.h"
#include "game/core/services/notification_system.h"
#include "game/core/ui/message_box_popup.h"
#include "game/social/friend_panel.h"
#include "game/social/inbox_panel.h"
#include "game/social/public_profile_scene_new.h"
#include "game/social/send_message_popup.h"
#include "game/social/social_screen_test.h"

namespace {

using Galdora::FriendPanel;
using Galdora::InboxPanel;
using screen_test::Reply;
using screen_test::Type;

// Runs the friends panel and the inbox against scripted server replies and compares the requests
// sent, the rows drawn and the order of messages. This helper wraps a data fragment in a
// successful reply, script ties a reply to a path, and running frames lets replies arrive and rows
// be built. Tests that look at one action note the number of requests beforehand and read from
// there on, which leaves out those made by opening the panel. The inherited messages list holds
// the notices shown to the player.
std::string ok(const std::string& data) {
    return R"({"msg":"OK","data":)" + data + "}";
}

// Every text of the node's labels, trimmed, in tree order.
std::vector<std::string> textsOf(engine::Node* node) {
    std::vector<std::string> texts;
    for (auto* label : engine::NodeQuery::findAllOf<engine::Label>(node)) {
        std::string text = label->getString();
        const size_t first = text.find_first_not_of(' ');
        // A label that is empty or all spaces still gives an entry, an empty one, so the result
        // has one text per label.
        texts.push_back(first == std::string::npos
                            ? ""
                            : text.substr(first, text.find_last_not_of(' ') - first + 1));
    }
    return texts;
}

// Compares whole trimmed texts: "Owls" does not match a label reading "Owls (clan)".
bool hasText(engine::Node* node, const std::string& text) {
    const auto texts = textsOf(node);
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

class FriendPanelTest : public social_test::SocialScreenTest {
  protected:
    void SetUp() override {
        SocialScreenTest::SetUp();
        // With no arguments no switch is closed. This has to precede open, since create returns
        // null behind a closed switch.
        openSwitches();
    }
    // Runs no frames, unlike the inbox's open, so a test can count the rows as they appear one by
    // one. Callers must run frames themselves before they look for rows or replies.
    FriendPanel* open() {
        FriendPanel* panel = FriendPanel::create();
        EXPECT_NE(panel, nullptr);
        root->pushPopup(panel);
        return panel;
    }
    // Gives each request as its path, followed by a space and the body if there is one, so a GET
    // reads as the bare path. Requests before from are skipped.
    std::vector<std::string> paths(size_t from = 0) const {
        std::vector<std::string> result;
        const auto requests = sentRequests();
        for (size_t i = from; i < requests.size(); ++i) {
            const std::string& body = requests[i].second;
            result.push_back(requests[i].first + (body.empty() ? "" : " " + body));
        }
        return result;
    }
};

// Covers the requests of each tab and the pace of the list. The friends tab is the one shown on
// opening, which is why its request goes out without a changeTab.
TEST_F(FriendPanelTest, EachTabAsksOnceAndRowsComeOnePerFrame) {
    script(Type::GET, "/user/friends",
           Reply::of(200, ok(R"([{"friendId":100051,"friendName":"Rhea"},
                                 {"friendId":"100077","friendName":"Tomas"},
                                 {"friendId":100093,"friendName":"Ilse"}])")));
    script(Type::GET, "/social/friend/pending", Reply::of(200, ok("[]")));
    FriendPanel* panel = open();
    frames.tick();
    std::vector<size_t> counts;
    // Five frames for three rows leave some to spare, so the last count is the settled one.
    for (int i = 0; i < 5; ++i) {
        frames.tick();
        counts.push_back(panel->getMainList()->getItems().size());
    }
    EXPECT_EQ(counts.back(), 3u);
    // Looks for a neighbouring pair that grows by more than one. Counts such as 0, 1, 2, 3, 3 have
    // none and pass; a step from 1 to 3 would be found and fail.
    EXPECT_TRUE(std::adjacent_find(counts.begin(), counts.end(),
                                   [](size_t a, size_t b) { return b > a + 1; }) == counts.end())
        << "never two rows in one frame";
    EXPECT_TRUE(hasText(panel->getMainList()->getItems()[1], "Tomas"))
        << "a string id still gets its row";

    // Already the current tab, so this must not ask again.
    panel->changeTab(Galdora::FRIEND_TAB_FRIENDS);
    panel->changeTab(Galdora::FRIEND_TAB_REQUESTS);
    frames.runFrames(4);
    // An empty reply still leaves one row in the list, told apart by its tag. Code that counts
    // items must not take it for a request.
    ASSERT_EQ(panel->getMainList()->getItems().size(), 1u) << "the empty-list row";
    EXPECT_EQ(panel->getMainList()->getItems()[0]->getTag(),
              Galdora::LayerExtension::kEmptyListItemTag);
    panel->changeTab(Galdora::FRIEND_TAB_SEARCH);
    frames.runFrames(2);
    EXPECT_EQ(paths(), (std::vector<std::string>{"/user/friends", "/social/friend/pending"}))
        << "the chosen tab again and the search tab send nothing";
}

// Follows the search from an empty box to a found player and on to the friend request, including
// when the results are fetched again.
TEST_F(FriendPanelTest, SearchingAndAskingAFoundPlayer) {
    script(Type::GET, "/user/friends", Reply::of(200, ok("[]")));
    script(Type::POST, "/friend/search", Reply::of(200, ok(R"([{"id":100051,"name":"Rhea"}])")));
    script(Type::POST, "/friend/request", Reply::of(200, ok("{}")));
    FriendPanel* panel = open();
    panel->changeTab(Galdora::FRIEND_TAB_SEARCH);
    ASSERT_NE(panel->getSearchBox(), nullptr);
    // Taken after the tab change, so the friends request made on opening is not counted.
    const size_t start = sentRequests().size();
    panel->searchCallback();
    frames.runFrames(2);
    EXPECT_EQ(sentRequests().size(), start) << "no search without text";

    panel->getSearchBox()->beginEditing();
    // The space and the ampersand must reach the server unchanged: the text goes into a JSON body
    // and is not encoded as in an address.
    panel->getSearchBox()->typeText("Rhe a&b");
    panel->searchCallback();
    frames.runFrames(4);
    ASSERT_EQ(panel->getSearchList()->getItems().size(), 1u);
    EXPECT_TRUE(panel->getSearchList()->isVisible());
    // A successful request repeats the search with the text still in the box, hence the second
    // identical search in the list below.
    panel->sendFriendRequest(100051);
    frames.runFrames(4);
    EXPECT_EQ(paths(start), (std::vector<std::string>{R"(/friend/search {"query":"Rhe a&b"})",
                                                      R"(/friend/request {"FriendId":100051})",
                                                      R"(/friend/search {"query":"Rhe a&b"})"}));
    EXPECT_EQ(messages, std::vector<std::string>{"Friend request sent"});

    // With nothing in the box there is nothing to search for again, so the friend request itself
    // stays the last one sent.
    panel->getSearchBox()->typeText("");
    panel->sendFriendRequest(100051);
    frames.runFrames(4);
    EXPECT_EQ(paths(start).back(), R"(/friend/request {"FriendId":100051})")
        << "no new search with the text emptied";
    EXPECT_EQ(messages.size(), 1u);
}

// Player ids here need 64 bits: 4200000000999 must come through the row, the profile and the
// request body unshortened.
TEST_F(FriendPanelTest, RowsOpenTheProfileAndTheMessageAndActionsReload) {
    script(Type::GET, "/user/friends",
           Reply::of(200, ok(R"([{"friendId":4200000000999,"friendName":"Rhea"}])")));
    script(Type::POST, "/friend/remove", Reply::of(200, ok("{}")));
    script(Type::POST, "/friend/accept", Reply::of(200, ok("{}")));
    script(Type::GET, "/social/friend/pending", Reply::of(200, ok("[]")));
    FriendPanel* panel = open();
    frames.runFrames(4);
    // The name may be empty; the profile is opened by the id.
    panel->openProfile(4200000000999, "");
    panel->openMessage(4200000000999, "Rhea");
    const auto profiles = engine::NodeQuery::findAllOf<Galdora::PublicProfileSceneNew>(panel);
    ASSERT_EQ(profiles.size(), 1u);
    EXPECT_EQ(profiles[0]->getGameType(), Galdora::GameType::Campaign);
    EXPECT_EQ(profiles[0]->getPlayerId(), 4200000000999);
    EXPECT_EQ(engine::NodeQuery::findAllOf<Galdora::SendMessagePopup>(panel).size(), 1u);

    // From here each action should give two requests, first the action and then the reload of the
    // list it changed.
    const size_t start = sentRequests().size();
    panel->removeFriend(4200000000999);
    frames.runFrames(4);
    // The friends tab is still the one shown, yet answering a request reloads the pending list:
    // the reload follows the action, not the tab.
    panel->answerRequest(100093, true);
    frames.runFrames(4);
    const auto sent = paths(start);
    EXPECT_EQ(sent[0], R"(/friend/remove {"FriendId":4200000000999})");
    EXPECT_EQ(sent[2], R"(/friend/accept {"FriendId":100093})");
    EXPECT_EQ(sent[1], "/user/friends");
    EXPECT_EQ(sent[3], "/social/friend/pending");
}

// Both panels refuse to be built, not merely to be shown, so whoever calls create must check for
// null before pushing the result.
TEST_F(FriendPanelTest, AClosedSwitchBuildsNoPanel) {
    openSwitches({FriendPanel::kAccessSwitch, InboxPanel::kAccessSwitch});
    EXPECT_EQ(FriendPanel::create(), nullptr);
    EXPECT_EQ(InboxPanel::create(), nullptr);
}

class InboxPanelTest : public social_test::SocialScreenTest {
  protected:
    void SetUp() override {
        SocialScreenTest::SetUp();
        openSwitches();
        auto* notifications = Galdora::NotificationSystem::getInstance();
        // The flags are set before the panel exists so that its tab dots start lit, and a test can
        // tell which of them the panel turned off.
        notifications->initUINotifications(parse(R"({"notifications":[true,true,true]})"));
        // The two counts differ from each other and from 0, so the closing test can see which one
        // was cleared.
        notifications->setGeneralNotificationCount(0, 3);
        notifications->setGeneralNotificationCount(1, 4);
    }
    InboxPanel* open() {
        InboxPanel* panel = InboxPanel::create();
        EXPECT_NE(panel, nullptr);
        root->pushPopup(panel);
        // The private messages are asked for first and the clan's after that reply; the frames
        // cover both fetches and the rows that follow.
        frames.runFrames(12);
        return panel;
    }
    // Builds one private message as a JSON object. The id is repeated in the body, so message 1
    // reads "m1"; the type decides which buttons its row gets.
    static std::string message(int id, int64_t date, int type = 1, const std::string& name = "P") {
        return R"({"id":)" + std::to_string(id) +
               R"(,"senderPlayerId":4200000000999,"senderName":")" + name + R"(","creationDate":)" +
               std::to_string(date) + R"(,"type":)" + std::to_string(type) + R"(,"message":"m)" +
               std::to_string(id) + R"("})";
    }
    // Reads the panel's stored messages, not the rows on screen, so the order of the data can be
    // checked apart from that of the list.
    static std::vector<int64_t> ids(const InboxPanel* panel) {
        std::vector<int64_t> result;
        for (const auto& m : panel->getMessages()) {
            result.push_back(m.messageId);
        }
        return result;
    }
};

// The private messages arrive as 1, 2 and 3 with dates 5, 3 and 5. Newest first puts 2 last, and
// of the two with equal dates the one read later goes ahead, which gives 3, 1, 2. The clan's
// message 12 has date 1, older than them all, and still stands before them: the group counts
// before the date.
TEST_F(InboxPanelTest, ClanMessagesComeFirstThenPrivateOnesNewestFirstEachOnce) {
    // A(5), B(3), C(5) and the clan's X, Y.
    script(
        Type::GET, "/player/messages",
        Reply::of(200, ok("[" + message(1, 5) + "," + message(2, 3) + "," + message(3, 5) + "]")));
    script(Type::GET, "/gdclan/message",
           Reply::of(200, ok(R"([{"id":11,"sender":"Owls","creationDate":9,"type":1},
                                 {"id":12,"sender":"Owls","creationDate":1,"type":1}])")));
    InboxPanel* panel = open();
    EXPECT_EQ(ids(panel), (std::vector<int64_t>{11, 12, 3, 1, 2}));
    ASSERT_EQ(panel->getList()->getItems().size(), 5u);
    // A row's tag is its message id, so the tags show that the rows were drawn in the stored
    // order.
    std::vector<int> rowTags;
    for (auto* row : panel->getList()->getItems()) {
        rowTags.push_back(row->getTag());
    }
    EXPECT_EQ(rowTags, (std::vector<int>{11, 12, 3, 1, 2}));
}

// The reply fails by its "msg" text although the HTTP status is 200. The clan's request is chained
// to the private one, so a failure that ended the chain would leave the inbox without clan
// messages too.
TEST_F(InboxPanelTest, AFailedPrivateFetchStillAsksForTheClansMessages) {
    script(Type::GET, "/player/messages", Reply::of(200, R"({"msg":"FAILED"})"));
    // This message has no date and no type, and it is listed all the same.
    script(Type::GET, "/gdclan/message", Reply::of(200, ok(R"([{"id":11,"sender":"Owls"}])")));
    InboxPanel* panel = open();
    EXPECT_EQ(ids(panel), (std::vector<int64_t>{11}));
    EXPECT_EQ(sentRequests().back().first, "/gdclan/message");
}

// The buttons depend on where the message comes from as well as on its type, so the clan's message
// and a private one of the same type 1 differ.
TEST_F(InboxPanelTest, WhichButtonsEachKindOfMessageHas) {
    script(Type::GET, "/player/messages",
           Reply::of(200, ok("[" + message(1, 5, 1) + "," + message(2, 4, 2) + "]")));
    script(Type::GET, "/gdclan/message",
           Reply::of(200, ok(R"([{"id":11,"senderName":"","sender":"Owls","type":1}])")));
    InboxPanel* panel = open();
    const auto rows = panel->getList()->getItems();
    ASSERT_EQ(rows.size(), 3u);
    struct Expect {
        bool reply;
        bool report;
        bool remove;
    };
    // In row order, which puts the clan's message first although it is fetched last. It cannot be
    // removed; the private one of type 1 has all three buttons; the one of type 2 can only be
    // removed.
    const Expect expected[] = {{true, true, false}, {true, true, true}, {false, false, true}};
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        const auto texts = textsOf(rows[i]);
        // Finds the button by its caption and reports whether it is visible. A button that was
        // never built gives the same false as a hidden one, so the test accepts either way of
        // leaving it out.
        const auto shows = [&](const std::string& caption) {
            for (auto* button : engine::NodeQuery::findAllOf<engine::ui::Button>(rows[i])) {
                if (hasText(button, caption)) {
                    return button->isVisible();
                }
            }
            return false;
        };
        EXPECT_EQ(shows("Reply"), expected[i].reply);
        EXPECT_EQ(shows("Report"), expected[i].report);
        EXPECT_EQ(shows("Remove"), expected[i].remove);
    }
    // The sender's name is empty in this message, so the row falls back on "sender" and marks it
    // as a clan.
    EXPECT_TRUE(hasText(rows[0], "Owls (clan)"));
    // The search goes in tree order, so the first sprite found is the one checked for the clan's
    // tint.
    const auto backgrounds = engine::NodeQuery::findAllOf<engine::Scale9Sprite>(rows[0]);
    ASSERT_FALSE(backgrounds.empty());
    EXPECT_EQ(backgrounds[0]->getColor(), engine::Color3B(204, 160, 207)) << "tinted";
}

// Both actions end the same way: the private messages are fetched again and then the clan's, so
// each leaves three requests.
TEST_F(InboxPanelTest, RemovingAndReportingReloadTheMessages) {
    script(Type::GET, "/player/messages", Reply::of(200, ok("[" + message(1, 5) + "]")));
    script(Type::GET, "/gdclan/message", Reply::of(200, ok("[]")));
    script(Type::POST, "/player/message/remove", Reply::of(200, ok("{}")));
    script(Type::POST, "/message/report", Reply::of(200, ok("{}")));
    InboxPanel* panel = open();
    const size_t start = sentRequests().size();
    panel->removeMessage(1);
    frames.runFrames(12);
    EXPECT_EQ(messages, std::vector<std::string>{"Message removed"});
    // Only opens the question box. Nothing is sent until confirmSpam, as the expected list shows:
    // the report comes directly after the reload that the removal caused.
    panel->askSpam(1);
    ASSERT_NE(panel->getSpamBox(), nullptr);
    panel->confirmSpam();
    frames.runFrames(12);
    // The pointer is cleared once the report is done, so null means that no question is open.
    EXPECT_EQ(panel->getSpamBox(), nullptr);
    const auto sent = sentRequests();
    std::vector<std::string> got;
    for (size_t i = start; i < sent.size(); ++i) {
        got.push_back(sent[i].first + (sent[i].second.empty() ? "" : " " + sent[i].second));
    }
    EXPECT_EQ(got,
              (std::vector<std::string>{R"(/player/message/remove {"Id":1})", "/player/messages",
                                        "/gdclan/message", R"(/message/report {"messageId":1})",
                                        "/player/messages", "/gdclan/message"}));
    // One row after two reloads: the list is rebuilt each time, not added to.
    EXPECT_EQ(panel->getList()->getItems().size(), 1u);
}

// Follows the reports from drawing to closing. Drawing them turns off the tab's dot and flag, and
// closing the panel clears the count.
TEST_F(InboxPanelTest, ReportsDrawAlsoForARoosterNoLongerOwnedAndClosingZeroesOnlyTheirCount) {
    script(Type::GET, "/player/messages", Reply::of(200, ok("[]")));
    script(Type::GET, "/gdclan/message", Reply::of(200, ok("[]")));
    // Rooster 777 is never given to the player here, so the row has to be built from the names in
    // the report itself.
    script(Type::GET, "/fight/history",
           Reply::of(200, ok(R"([{"id":8001,"roosterId":777,"opponentId":5,"opponentName":"Tomas",
                                  "opponentRoosterName":"Gale","date":1,"status":2}])")));
    // Holds a reference of its own, because popThis takes the panel out of the tree that otherwise
    // keeps it.
    engine::RefPtr<InboxPanel> panel = open();
    panel->changeTab(Galdora::INBOX_TAB_REPORT);
    frames.runFrames(12);
    ASSERT_EQ(panel->getList()->getItems().size(), 1u);
    EXPECT_TRUE(hasText(panel->getList()->getItems()[0], "Gale of Tomas"));
    EXPECT_FALSE(panel->getTabs().getDot(Galdora::INBOX_TAB_REPORT)->isVisible());
    auto* badges = Galdora::NotificationSystem::getInstance();
    EXPECT_FALSE(badges->getUINotification(Galdora::INBOX_TAB_REPORT)) << "the one its dot reads";
    // The message tab was shown first but had no rows, so its flag stays lit: showing a tab is not
    // enough, something must be drawn.
    EXPECT_TRUE(badges->getUINotification(Galdora::INBOX_TAB_MESSAGES)) << "no message was drawn";
    panel->popThis();
    // Closing takes some frames, so the counts are read after them. The reports' count goes from 4
    // to 0, and the messages' stays at 3.
    frames.runFrames(30);
    auto* notifications = Galdora::NotificationSystem::getInstance();
    EXPECT_EQ(notifications->getGeneralNotificationCount(0), 3);
    EXPECT_EQ(notifications->getGeneralNotificationCount(1), 0);
}

}  // namespace

namespace {

// The unnamed namespaces of one source file are the same namespace, so the fixture and the helpers
// above can be used here.
TEST_F(InboxPanelTest, NewsRowsOpenTheirBoxAboveThePanelAndEachTabIsTracked) {
    // Tracking and its tokens are set up before the panel opens, because opening it already counts
    // as showing the messages tab.
    Galdora::AttributionService::getInstance()->start();
    Galdora::AnalyticsWrapper::eventTokenTable = {{"ui_inbox_messages", "im"},
                                                  {"ui_inbox_news", "in"}};
    script(Type::GET, "/player/messages", Reply::of(200, ok("[]")));
    script(Type::GET, "/gdclan/message", Reply::of(200, ok("[]")));
    script(Type::GET, "/game/message/history",
           Reply::of(200, ok(R"([{"id":7001,"isEnable":true,"content":"Opens Friday.",
                                  "title":"Winter tournament","image":"reporter","date":1}])")));
    InboxPanel* panel = open();
    panel->changeTab(Galdora::INBOX_TAB_NEWS);
    frames.runFrames(12);
    ASSERT_EQ(panel->getList()->getItems().size(), 1u);
    // No news has the id 7002, and the panel must ignore it instead of showing an empty box.
    panel->showNews(7002);
    EXPECT_TRUE(engine::NodeQuery::findAllOf<Galdora::MessageBoxPopup>(panel).empty())
        << "an unknown id opens nothing";
    panel->showNews(7001);
    const auto boxes = engine::NodeQuery::findAllOf<Galdora::MessageBoxPopup>(panel);
    ASSERT_EQ(boxes.size(), 1u);
    // The box is a child of the panel, so it needs this order to be drawn above the panel's own
    // content.
    EXPECT_EQ(boxes[0]->getLocalZOrder(), InboxPanel::kNewsBoxZOrder);
    // Searches within the label's text instead of comparing it whole, so padding around the title
    // does no harm.
    EXPECT_EQ(boxes[0]->getTitleLabel()->getString().find("Winter tournament") != std::string::npos,
              true);
    const auto& events = Galdora::AttributionService::getInstance()->getEvents();
    // One event for each tab shown, in that order; showing the news item adds no third.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].token, "im");
    EXPECT_EQ(events[1].token, "in");
    // The token table is a static member and outlives the test, hence the reset at the end.
    Galdora::AnalyticsWrapper::reset();
}

}  // namespace
