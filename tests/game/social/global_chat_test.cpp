// The chat host's keep-alive and listener, and the chat panel's tabs, history and live lines.
#include <gtest/gtest.h>

#include "game/social/chat_test.h"

namespace {

using chat_test::ChatHost;
using chat_test::ChatTest;
using Galdora::GlobalChat;
using Galdora::SocketEventType;
using screen_test::Reply;
using screen_test::Type;

// With the first ping on entry, pings fall near 0 and 16 s and their watchdogs run out near 10 and
// 26 s. Stopping at 26.5 s catches both reconnections before the third ping at 32 s.
TEST_F(ChatTest, EnteringPingsEverySixteenSecondsAndAMissingPongForcesOneReconnection) {
    giveRooster();
    enter();
    advance(26.5f);
    ASSERT_EQ(socket->pings.size(), 2u);
    EXPECT_NEAR(socket->pings[1] - socket->pings[0], 16.0f, 0.1f);
    EXPECT_EQ(socket->emitted[0],
              std::make_pair(std::string("ping"), std::string(R"({"type":100})")));
    ASSERT_EQ(socket->reconnections.size(), 2u);
    // The watchdog is measured from its own ping, not from entry, so each difference is 10 s even
    // though the pings are 16 s apart.
    EXPECT_NEAR(socket->reconnections[0] - socket->pings[0], 10.0f, 0.1f);
    EXPECT_NEAR(socket->reconnections[1] - socket->pings[1], 10.0f, 0.1f);
}

// A new player has no chat panel, but the pong must still be heard.
TEST_F(ChatTest, APongWithinTenSecondsStopsTheWatchdogAlsoWithoutRoosters) {
    for (const bool roosters : {true, false}) {
        SCOPED_TRACE(roosters ? "with a rooster" : "without roosters");
        if (roosters) {
            giveRooster();
        }
        // Both passes share the fixture's socket, so reconnections left from the first pass would
        // spoil the second.
        socket->reconnections.clear();
        ChatHost* host = enter();
        EXPECT_EQ(host->getGlobalChat() != nullptr, roosters);
        advance(5.0f);
        post(SocketEventType::Pong, R"({"type":100})");
        // The total is 16.5 s, well past the first ping's 10 s limit. The second ping, at 16 s,
        // has its own limit at 26 s and cannot interfere.
        advance(11.5f);
        EXPECT_TRUE(socket->reconnections.empty());
        host->removeFromParent();
        frames.tick();
        // Drops the rooster given in the first pass, so that the second one really enters without
        // any.
        Galdora::RoosterSystem::destroyInstance();
    }
}

TEST_F(ChatTest, LeavingAndEnteringAgainKeepsOneKeepAlive) {
    ChatHost* host = enter();
    // Leaving the scene gives up the parent's reference. This extra one keeps the host alive until
    // addChild takes a new one, and the release then balances it.
    host->retain();
    host->removeFromParent();
    frames.tick();
    scene->addChild(host);
    host->release();
    frames.tick();
    // Forgets the pings sent on entering, so the count below covers just the 33 s after the
    // return. A timer left over from the first stay would make it four instead of two.
    socket->pings.clear();
    advance(33.0f);
    EXPECT_EQ(socket->pings.size(), 2u) << "at 16 s and 32 s, not twice each";
    host->removeFromParent();
    frames.tick();
    socket->pings.clear();
    // 17 s is longer than one 16 s interval, so a timer still running would show itself.
    advance(17.0f);
    EXPECT_TRUE(socket->pings.empty()) << "no keep-alive off stage";
}

TEST_F(ChatTest, SocketMessagesReachTheHostAndTheOwnLineIsNotShownTwice) {
    giveRooster();
    ChatHost* host = enter();
    post(SocketEventType::JoinedClan, "");
    EXPECT_EQ(host->clanJoins, 1);

    GlobalChat* chat = host->getGlobalChat();
    ASSERT_NE(chat, nullptr);
    // The history is empty, so the rows checked later can come from live lines alone.
    http->reply(Type::GET, screen_test::kBase + "/chat/global/history",
                Reply::of(200, historyReply({})));
    chat->handleCallback();
    frames.runSeconds(1.0f);
    // Live lines make rows on an open panel, so the opening move has to be over before they are
    // posted.
    ASSERT_EQ(chat->getChatPanelStatus(), Galdora::POPUP_STATUS_OPEN);
    // This line carries an explicit sender id, too large for 32 bits, and must leave no row. The
    // next one keeps the helper's default sender and must appear.
    post(SocketEventType::ChatMessage, globalLine("mine", 4200000000123));
    post(SocketEventType::ChatMessage, globalLine("theirs"));
    // A line without a msg member is passed over and must not disturb the row before it.
    post(SocketEventType::ChatMessage, R"({"type":1,"mt":0})");
    frames.runFrames(3);
    EXPECT_EQ(rowTexts(chat), std::vector<std::string>{"theirs"});

    EXPECT_TRUE(host->closeChatPanel()) << "the first back press closes the chat";
    // No frame runs between the two calls, so the panel is still sliding shut and the host leaves
    // the back press to its caller.
    EXPECT_FALSE(host->closeChatPanel()) << "moving: the screen decides";
}

TEST_F(ChatTest, OpeningLoadsTheGlobalHistoryOnceAndShowsItOneRowPerFrame) {
    giveRooster();
    ChatHost* host = enter();
    GlobalChat* chat = host->getGlobalChat();
    ASSERT_NE(chat, nullptr);
    const std::string url = screen_test::kBase + "/chat/global/history";
    // Holding the reply keeps the request in flight, which makes both the waiting notice and the
    // refused second refresh visible.
    http->reply(Type::GET, url, Reply::held());
    chat->handleCallback();
    frames.tick();
    EXPECT_EQ(rowTexts(chat), std::vector<std::string>{"notice"}) << "PLEASE_WAIT";
    chat->refreshChat();
    frames.tick();
    EXPECT_EQ(sentPaths(), std::vector<std::string>{"/chat/global/history"})
        << "a second refresh while the reply is held sends nothing";

    // The second of the four entries is not JSON. It must be skipped without using up a frame: the
    // counts run 1, 2, 3, 3, where a wasted frame would give 1, 1, 2, 3.
    http->answerHeld(0, Reply::of(200, historyReply({globalLine("a"), "{broken", globalLine("b"),
                                                     globalLine("c")})));
    std::vector<size_t> counts;
    for (int i = 0; i < 4; ++i) {
        frames.tick();
        counts.push_back(chat->getMessageList()->getItems().size());
    }
    EXPECT_EQ(counts, (std::vector<size_t>{1, 2, 3, 3})) << "one row per frame";
    // Rows are put in above the earlier ones, so the history's last entry ends on top.
    EXPECT_EQ(rowTexts(chat), (std::vector<std::string>{"c", "b", "a"})) << "the last on top";
    EXPECT_TRUE(chat->isReady());
}

TEST_F(ChatTest, TheClanTabShowsTheNewestOnTopThenLeadersAskForJoinRequests) {
    giveRooster();
    joinClan(0);
    ChatHost* host = enter(/*mapHost=*/false);
    GlobalChat* chat = host->getGlobalChat();
    ASSERT_NE(chat, nullptr);
    // The times arrive as 20, 10, 30. Simply reversing the arrival order would give third, first,
    // second, so the expected order shows that rows are sorted by time. The type 6 entry makes no
    // row.
    http->reply(Type::GET, screen_test::kBase + "/gdclan/chathistory",
                Reply::of(200, historyReply({clanLine("second", 20), clanLine("first", 10),
                                             R"({"type":6,"msg":{"un":"x","t":"30"}})",
                                             clanLine("third", 30)})));
    http->reply(Type::GET, screen_test::kBase + "/gdclan/pending",
                Reply::of(200, R"({"msg":"OK","data":[]})"));
    chat->handleCallback();
    frames.runSeconds(0.5f);
    EXPECT_EQ(chat->getSelectedTab(), GlobalChat::kClanTab) << "a clan screen opens the clan tab";
    EXPECT_EQ(rowTexts(chat), (std::vector<std::string>{"third", "second", "first"}));
    // The order matters here: the join requests are asked for after the history, not beside it.
    EXPECT_EQ(sentPaths(), (std::vector<std::string>{"/gdclan/chathistory", "/gdclan/pending"}));
}

TEST_F(ChatTest, LiveLinesOnAClosedPanel) {
    giveRooster();
    joinClan(2);
    ChatHost* host = enter(/*mapHost=*/false);
    GlobalChat* chat = host->getGlobalChat();
    ASSERT_NE(chat, nullptr);
    chat->tabCallback(GlobalChat::kClanTab);
    chat->closeChatPanel();
    frames.runSeconds(1.0f);
    // The closing move must have ended, or the one running action counted below could be the slide
    // and not the flash.
    ASSERT_EQ(chat->getBackground()->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(chat->addMessage(parse(clanLine("x", 1)))) << "closed: only a flash";
    EXPECT_EQ(chat->getBackground()->getNumberOfRunningActions(), 1u) << "the flash";
    frames.runSeconds(1.0f);
    chat->tabCallback(GlobalChat::kGlobalTab);
    chat->closeChatPanel();
    frames.runSeconds(1.0f);
    // The two tabs differ when closed: a clan line is refused with a flash, a global line is
    // refused with no sign at all.
    EXPECT_FALSE(chat->addMessage(parse(globalLine("lost")))) << "closed global: dropped";
    EXPECT_EQ(chat->getBackground()->getNumberOfRunningActions(), 0u) << "not even a flash";
    // Rows are added over later frames, so a few must pass before an empty list proves that
    // nothing was queued.
    frames.runFrames(3);
    EXPECT_TRUE(rowTexts(chat).empty());
}

TEST_F(ChatTest, WithoutPermissionTheGlobalTabShowsTheBlockAndSendsNothing) {
    giveRooster();
    // The permission belongs to the player and is separate from the chat switches, so the panel
    // still exists and its global tab explains the block.
    user()->chatAllowed = false;
    ChatHost* host = enter();
    GlobalChat* chat = host->getGlobalChat();
    ASSERT_NE(chat, nullptr);
    chat->handleCallback();
    frames.runSeconds(0.5f);
    EXPECT_EQ(rowTexts(chat), std::vector<std::string>{"notice"}) << "GLOBAL_CHAT_BLOCK";
    EXPECT_TRUE(http->sent().empty());
}

TEST_F(ChatTest, TheSwitchesDecideWhetherThePanelExistsAndWhichTabsTakeTouches) {
    giveRooster();
    setChatSwitches(/*global=*/false, /*clan=*/true);
    // The clan switch is open, but without a clan that tab has no use either, and create returns
    // null when neither tab is left.
    EXPECT_EQ(GlobalChat::create(true), nullptr) << "no global chat and no clan";
    EXPECT_EQ(enter()->getGlobalChat(), nullptr);
    EXPECT_TRUE(errors.empty()) << "layout reads show no GAME_ACCESS";

    // Joining a clan is the one change since the null above, and it is enough for a panel that
    // starts on the clan tab.
    joinClan(2);
    GlobalChat* clanOnly = GlobalChat::create(true);
    ASSERT_NE(clanOnly, nullptr);
    EXPECT_EQ(clanOnly->getSelectedTab(), GlobalChat::kClanTab);
    EXPECT_FALSE(clanOnly->getTabArea(GlobalChat::kGlobalTab)->isTouchEnabled());

    setChatSwitches(/*global=*/true, /*clan=*/false);
    GlobalChat* globalOnly = GlobalChat::create(true);
    ASSERT_NE(globalOnly, nullptr);
    EXPECT_EQ(globalOnly->getSelectedTab(), GlobalChat::kGlobalTab);
    EXPECT_FALSE(globalOnly->getTabArea(GlobalChat::kClanTab)->isTouchEnabled());
    setChatSwitches(/*global=*/true, /*clan=*/true);
    // The panel keeps its tabs as they were until this call. It then enables the clan tab and also
    // moves the selection there from the global one.
    globalOnly->updateTabAccessibility();
    EXPECT_EQ(globalOnly->getSelectedTab(), GlobalChat::kClanTab);
    EXPECT_TRUE(globalOnly->getTabArea(GlobalChat::kClanTab)->isTouchEnabled());
    EXPECT_TRUE(errors.empty());
}

}  // namespace
