// Sending from the chat panel: the wire form of global, clan and invitation lines, the length
// limit of the input box, and when the invite button may be used.
#include <gtest/gtest.h>

#include "engine/runtime/clock.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/analytics_wrapper.h"
#include "game/core/services/attribution_service.h"
#include "game/social/chat_test.h"

namespace {

using chat_test::ChatTest;
using Galdora::GlobalChat;

// Drives an opened chat panel by typing into its box and calling its callbacks, then compares what
// the recording socket caught with the exact text expected. SetUp fixes the clock, names the
// player and opens both chat switches before a test opens the panel. openChat answers the
// histories with empty lists, so the rows seen later come from the test's own lines. Time has two
// sources: this constant is stamped into sent lines, while the invite button's wait passes only as
// frames run.
constexpr int64_t kNow = 1'800'000'000;

class ChatSendingTest : public ChatTest {
  protected:
    void SetUp() override {
        // The base comes first: it builds the socket and sets the player id that the sent lines
        // carry.
        ChatTest::SetUp();
        engine::Clock::setFixedSeconds(kNow);
        user()->name = "Me";
        setChatSwitches(true, true);
    }
    // Types the text into the panel's box as the player would.
    static void type(GlobalChat* chat, const std::string& text) {
        // Typing replaces what the box held instead of adding to it, so tests can call this
        // repeatedly without clearing the box.
        chat->getInputBox()->beginEditing();
        chat->getInputBox()->typeText(text);
        chat->getInputBox()->endEditing(false);
    }
    // Calls the callback only if the button could really be tapped. A missing, hidden or disabled
    // button makes this do nothing, so tests judge a tap by the number of lines sent.
    static void tapInvite(GlobalChat* chat) {
        auto* invite = chat->getInviteButton();
        if (invite && invite->isVisible() && invite->isEnabled()) {
            chat->inviteButtonCallback();
        }
    }
};

TEST_F(ChatSendingTest, EachLineGoesOutInItsExactWireForm) {
    Galdora::AttributionService::getInstance()->start();
    // Gives the clan event a token to be recorded under. The check further down expects exactly
    // one event, so the two global lines sent first must not add one.
    Galdora::AnalyticsWrapper::eventTokenTable = {{GlobalChat::kClanSendEvent, "ccs"}};
    joinNamedClan(2, "Owls");
    GlobalChat* chat = openChat();
    ASSERT_NE(chat, nullptr);

    // The quotes and the backslash are there to exercise the JSON escaping; the row on screen must
    // show them unescaped.
    type(chat, R"(Hi "all" \ o/)");
    chat->sendMessageCallback();
    // The player is in a clan, yet a plain global line goes out with an empty clan name and -1;
    // only the invitation carries "Owls" and 7001. The user id and the time are text, the clan id
    // a number.
    EXPECT_EQ(sent("global_chat_send_msg"),
              std::vector<std::string>{
                  R"({"type":1,"mt":0,"msg":{"ms":"Hi \"all\" \\ o/","userName":"Me",)"
                  R"("userId":"4200000000123","time":"1800000000","clanName":"","clanId":-1}})"});
    EXPECT_EQ(chat->getInputBox()->getText(), "") << "the box is emptied";
    frames.runFrames(2);
    EXPECT_EQ(rowTexts(chat), std::vector<std::string>{R"(Hi "all" \ o/)"}) << "shown at once";

    tapInvite(chat);
    ASSERT_EQ(sent("global_chat_send_msg").size(), 2u);
    EXPECT_EQ(sent("global_chat_send_msg")[1],
              R"({"type":1,"mt":0,"msg":{"ms":"Join our clan Owls!","userName":"Me",)"
              R"("userId":"4200000000123","time":"1800000000","clanName":"Owls","clanId":7001}})");

    // The tab must change before the send, because the same callback picks the socket event and
    // the wire form by the current tab.
    chat->tabCallback(GlobalChat::kClanTab);
    frames.runFrames(3);
    type(chat, "gg");
    chat->sendMessageCallback();
    EXPECT_EQ(sent("send_message_to_clan"),
              std::vector<std::string>{R"({"type":1,"mt":1,"msg":{"message":"gg","ms":"gg",)"
                                       R"("un":"Me","clanId":7001,"lid":1,"t":"1800000000"}})"});
    ASSERT_EQ(Galdora::AttributionService::getInstance()->getEvents().size(), 1u);
    EXPECT_EQ(Galdora::AttributionService::getInstance()->getEvents()[0].token, "ccs");
    frames.runFrames(3);
    EXPECT_TRUE(rowTexts(chat).empty()) << "the clan line waits for the server's copy";
}

// The limit counts UTF-16 units, not bytes or characters. The emoji takes two units: after 69
// letters it would reach 71 and is dropped whole, never cut in half, while after 68 it fits
// exactly. Seventy two-byte letters make 140 bytes but only 70 units, so they all stay.
TEST_F(ChatSendingTest, TheBoxKeepsSeventyUtf16UnitsAndAnEmptyBoxSendsNothing) {
    GlobalChat* chat = openChat();
    ASSERT_NE(chat, nullptr);
    const std::string emoji = "\xF0\x9F\x90\x93";
    const std::string twoBytes = "\xD8\xB3";
    std::string seventyTwoByte;
    for (int i = 0; i < 70; ++i) {
        seventyTwoByte += twoBytes;
    }
    const struct {
        std::string typed;
        std::string kept;
    } cases[] = {
        {std::string(71, 'a'), std::string(70, 'a')},
        {std::string(69, 'a') + emoji, std::string(69, 'a')},
        {std::string(68, 'a') + emoji, std::string(68, 'a') + emoji},
        {seventyTwoByte, seventyTwoByte},
    };
    for (const auto& c : cases) {
        type(chat, c.typed);
        EXPECT_EQ(chat->getTypedText(), c.kept);
        EXPECT_EQ(chat->getInputBox()->getText(), c.kept) << "the cut text goes back into the box";
    }
    type(chat, "");
    chat->sendMessageCallback();
    EXPECT_TRUE(sent("global_chat_send_msg").empty());
}

// The wait starts at the first tap. The taps at 29 seconds, before and after the tab change, send
// nothing; the one at 30.5 seconds sends the second line.
TEST_F(ChatSendingTest, TheInviteButtonWorksOnceEveryThirtySeconds) {
    joinNamedClan(2, "Owls");
    GlobalChat* chat = openChat();
    ASSERT_NE(chat, nullptr);
    ASSERT_TRUE(chat->getInviteButton()->isVisible());
    tapInvite(chat);
    advance(29.0f);
    tapInvite(chat);
    chat->tabCallback(GlobalChat::kClanTab);
    chat->tabCallback(GlobalChat::kGlobalTab);
    tapInvite(chat);
    EXPECT_EQ(sent("global_chat_send_msg").size(), 1u) << "a tab change does not end the wait";
    advance(1.5f);
    tapInvite(chat);
    EXPECT_EQ(sent("global_chat_send_msg").size(), 2u);
}

TEST_F(ChatSendingTest, TheInviteButtonShowsOnlyOnTheMapsGlobalTabForANamedClan) {
    const struct {
        const char* what;
        bool clan;
        // An empty name with clan set to true still joins clan 7001, which separates having a clan
        // from having one that can be named in an invitation.
        const char* name;
        bool mapHost;
        int tab;
        bool shown;
    } cases[] = {
        {"a named clan on the map", true, "Owls", true, GlobalChat::kGlobalTab, true},
        {"no clan", false, "", true, GlobalChat::kGlobalTab, false},
        {"a clan without a name yet", true, "", true, GlobalChat::kGlobalTab, false},
        {"the clan tab", true, "Owls", true, GlobalChat::kClanTab, false},
        {"a clan screen", true, "Owls", false, GlobalChat::kGlobalTab, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the clan of the case before; without this the "no clan" case would still see
        // Owls.
        Galdora::GDClanSystem::destroyInstance();
        if (c.clan) {
            joinNamedClan(2, c.name);
        }
        GlobalChat* chat = openChat(c.mapHost);
        ASSERT_NE(chat, nullptr);
        chat->tabCallback(c.tab);
        // The button exists in each case and only its visibility changes, so a null pointer here
        // means the switch, not the tab or the clan.
        ASSERT_NE(chat->getInviteButton(), nullptr) << "switch 88 is on";
        EXPECT_EQ(chat->getInviteButton()->isVisible(), c.shown);
        // The bar's picture must follow the button: the small bar leaves room for it, the big one
        // is used when it is hidden.
        EXPECT_EQ(chat->getBackground()->getSpriteFrame()->getName(),
                  c.shown ? "GC_Back_SmallBar.png" : "GC_Back_BigBar.png");
        // The old host goes, and a frame runs, before the next pass enters a new one. The rooster
        // system is dropped too, as openChat hands over the same rooster again.
        host->removeFromParent();
        frames.tick();
        Galdora::RoosterSystem::destroyInstance();
    }
}

TEST_F(ChatSendingTest, AnInvitationRowOpensTheClansPublicPanel) {
    std::vector<Galdora::ScreenOpenerCall> calls;
    Galdora::ScreenOpenerLog::setRecorder(
        [&calls](const Galdora::ScreenOpenerCall& call) { calls.push_back(call); });
    GlobalChat* chat = openChat();
    ASSERT_NE(chat, nullptr);
    // Handed straight to the panel, with a clan other than the 7001 used elsewhere, so the id
    // checked below can only come from this line.
    chat->addMessage(parse(
        R"({"type":1,"mt":0,"msg":{"ms":"Join us","userName":"Ilse","userId":"93","time":"1",)"
        R"("clanName":"Dawn Crows","clanId":7002}})"));
    frames.runFrames(2);
    ASSERT_EQ(chat->getMessageList()->getItems().size(), 1u);
    auto* row = chat->getMessageList()->getItem(0);
    EXPECT_TRUE(row->isTouchEnabled());
    // The point is a fraction of the row's own size, turned into world coordinates, so the tap
    // lands on the row wherever the list places it.
    input.tap(row->convertToWorldSpace(
        engine::Vec2(row->getContentSize().width * 0.3f, row->getContentSize().height * 0.3f)));
    // The recorder writes into calls, a local of this test, so it must not outlive it.
    Galdora::ScreenOpenerLog::setRecorder({});
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, "joinClanPanel");
    // The clan id is the opener's last argument and is recorded as text.
    EXPECT_EQ(calls[0].arguments.back(), "7002");
}

}  // namespace
