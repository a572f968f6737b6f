// Another player's global line: its control panel with the profile, a report and the block
// list, which the device keeps in "globalChat.json".
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/storage/file_utils.h"
#include "game/core/screens/screen_openers.h"
#include "game/social/chat_block_list.h"
#include "game/social/chat_test.h"

namespace {

using chat_test::ChatTest;
using Galdora::ChatBlockList;
using Galdora::GlobalChat;
using screen_test::Reply;
using screen_test::Type;

class ChatLineControlTest : public ChatTest {
  protected:
    // The two parts are joined without a separator, so the writable path has to end with one.
    std::string blockFile() const {
        return engine::FileUtils::getInstance()->getWritablePath() + ChatBlockList::kFileName;
    }
    std::string blockFileText() const {
        return engine::FileUtils::getInstance()->getStringFromFile(blockFile());
    }
    // A fresh host whose panel opens on a history of lines from players 77 and 51.
    GlobalChat* openWithHistory() {
        // On a second call the previous panel is taken down first and its system destroyed.
        // Whatever the next panel knows about blocked players must then come from the file, not
        // from memory.
        if (host) {
            host->removeFromParent();
            frames.tick();
            Galdora::RoosterSystem::destroyInstance();
        }
        GlobalChat* chat = openChat();
        if (chat) {
            // The history is set between opening and refreshing, so the refresh is what brings in
            // these two lines.
            http->reply(Type::GET, screen_test::kBase + "/chat/global/history",
                        Reply::of(200, historyReply({globalLine("from 77", 77),
                                                     globalLine("from 51", 51)})));
            chat->refreshChat();
            frames.runSeconds(0.5f);
        }
        return chat;
    }
    // Touches the option button of the row with the text.
    void openOptionsOf(GlobalChat* chat, const std::string& text) {
        for (engine::ui::Widget* row : chat->getMessageList()->getItems()) {
            const auto labels = engine::NodeQuery::findAllOf<engine::Label>(row);
            // The last label found in a row is taken as the line's text; labels before it, such as
            // a name, must not be matched by mistake.
            if (!labels.empty() && trim(labels.back()->getString()) == text) {
                engine::Node* option =
                    engine::NodeQuery::findByName(row, GlobalChat::kOptionButtonName);
                ASSERT_NE(option, nullptr) << text;
                const engine::Size size = option->getContentSize();
                // The touch goes through the input system at the middle of the button, in world
                // coordinates, so it also proves that the button can be reached and that nothing
                // covers it.
                input.tap(
                    option->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
                frames.tick();
                return;
            }
        }
        FAIL() << "no row " << text;
    }
};

TEST_F(ChatLineControlTest, BlockingTwiceStoresThePlayerOnceWithOneToastAndHidesTheLines) {
    GlobalChat* chat = openWithHistory();
    ASSERT_NE(chat, nullptr);
    ASSERT_EQ(rowTexts(chat), (std::vector<std::string>{"from 51", "from 77"}));
    openOptionsOf(chat, "from 77");
    ASSERT_TRUE(chat->getControlLayer()->isVisible());
    // The touched line's player is remembered here, and controlCallback() takes no player of its
    // own but acts on this one.
    EXPECT_EQ(chat->getSelectedUserId(), 77);
    EXPECT_FALSE(chat->getSendButton()->isTouchEnabled()) << "the panel rests while it is open";
    EXPECT_FALSE(chat->getInputBox()->isEnabled());

    // The server still sends the line of 77 after the block, so its absence from the list proves
    // that the panel does the filtering.
    http->reply(
        Type::GET, screen_test::kBase + "/chat/global/history",
        Reply::of(200, historyReply({globalLine("from 77", 77), globalLine("from 51", 51)})));
    chat->controlCallback(GlobalChat::BlockControl);
    frames.runSeconds(0.5f);
    EXPECT_FALSE(chat->getControlLayer()->isVisible());
    EXPECT_TRUE(chat->getSendButton()->isTouchEnabled());
    EXPECT_EQ(rowTexts(chat), std::vector<std::string>{"from 51"}) << "reloaded without 77";
    // The selection is still 77, so this is a second block of the same player. It must change
    // neither the file nor the list of messages, and the single toast below depends on that.
    chat->controlCallback(GlobalChat::BlockControl);
    frames.runSeconds(0.5f);
    EXPECT_EQ(blockFileText(), R"({"blockList":[77]})");
    EXPECT_EQ(messages, std::vector<std::string>{"U is blocked"});
}

TEST_F(ChatLineControlTest, TheFileKeepsTheBlockAcrossPanelsAndItsRemovalUnblocks) {
    GlobalChat* chat = openWithHistory();
    ASSERT_NE(chat, nullptr);
    openOptionsOf(chat, "from 77");
    chat->controlCallback(GlobalChat::BlockControl);

    // This panel receives both lines again, and just the stored list can make it drop one.
    chat = openWithHistory();
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(rowTexts(chat), std::vector<std::string>{"from 51"}) << "a new panel reads the file";

    // Clan lines are never filtered.
    joinClan(2);
    chat = openWithHistory();
    ASSERT_NE(chat, nullptr);
    // The clan history has to be ready before the tab is touched, because the touch is what asks
    // for it.
    http->reply(Type::GET, screen_test::kBase + "/gdclan/chathistory",
                Reply::of(200, historyReply({clanLine("clan words", 5)})));
    chat->tabCallback(GlobalChat::kClanTab);
    frames.runSeconds(0.5f);
    EXPECT_EQ(rowTexts(chat), std::vector<std::string>{"clan words"});

    // With the file gone, a new panel starts with nobody blocked and shows both lines, which
    // proves that no other copy of the list outlives a panel.
    std::filesystem::remove(blockFile());
    chat = openWithHistory();
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(rowTexts(chat), (std::vector<std::string>{"from 51", "from 77"}));
}

TEST_F(ChatLineControlTest, AReportAlsoBlocksAndAFailedOneBlocksNobody) {
    GlobalChat* chat = openWithHistory();
    ASSERT_NE(chat, nullptr);
    // The first report gets an error reply. Blocking waits for the server's success, so player 51
    // stays visible, no toast appears, and the panel becomes ready for the next action.
    http->reply(Type::POST, screen_test::kBase + "/user/report",
                Reply::of(500, R"({"msg":"ERROR"})"));
    openOptionsOf(chat, "from 51");
    chat->controlCallback(GlobalChat::ReportControl);
    frames.runSeconds(0.5f);
    EXPECT_FALSE(chat->isBlockUserId(51));
    EXPECT_TRUE(chat->isReady());
    EXPECT_TRUE(messages.empty());

    http->reply(Type::POST, screen_test::kBase + "/user/report",
                Reply::of(200, R"({"msg":"OK","data":{}})"));
    openOptionsOf(chat, "from 77");
    chat->controlCallback(GlobalChat::ReportControl);
    // No frame has run since the callback, so the control panel closes with the choice itself and
    // does not wait for the reply.
    EXPECT_FALSE(chat->getControlLayer()->isVisible());
    frames.runSeconds(0.5f);
    std::vector<std::string> reports;
    for (const auto& request : http->sent()) {
        if (request.url == screen_test::kBase + "/user/report") {
            reports.push_back(request.body);
        }
    }
    // Both reports were sent, the failed one included, and each names the player of the line it
    // was opened from. The file and the toast below follow from the second one alone.
    EXPECT_EQ(reports, (std::vector<std::string>{R"({"playerId":51})", R"({"playerId":77})"}));
    EXPECT_EQ(blockFileText(), R"({"blockList":[77]})");
    EXPECT_EQ(messages, std::vector<std::string>{"You reported U"});
    EXPECT_EQ(rowTexts(chat), std::vector<std::string>{"from 51"});
}

TEST_F(ChatLineControlTest, TheProfileOpensOverTheOpenControlPanelAndOwnLinesHaveNoOptions) {
    std::vector<Galdora::ScreenOpenerCall> calls;
    Galdora::ScreenOpenerLog::setRecorder(
        [&calls](const Galdora::ScreenOpenerCall& call) { calls.push_back(call); });
    GlobalChat* chat = openWithHistory();
    ASSERT_NE(chat, nullptr);
    openOptionsOf(chat, "from 51");
    chat->controlCallback(GlobalChat::ProfileControl);
    Galdora::ScreenOpenerLog::setRecorder({});
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, "publicProfileSceneNew");
    // The recorder keeps arguments as text, and the third one is the player whose profile opens.
    EXPECT_EQ(calls[0].arguments[2], "51");
    EXPECT_TRUE(chat->getControlLayer()->isVisible()) << "the control panel stays beneath";

    // The point lies near the left edge, outside the panel's box, so the touch counts as a
    // dismissal.
    input.tap(engine::Vec2(5, 300));
    frames.tick();
    EXPECT_FALSE(chat->getControlLayer()->isVisible()) << "a touch beside the box closes it";

    // This line bears the player's own id. Three lines are now listed but just two get an option
    // button, since nobody can report or block themselves.
    chat->addMessage(parse(globalLine("mine", 4200000000123)));
    frames.runFrames(2);
    const auto options = engine::NodeQuery::findAll(
        chat->getMessageList(),
        [](const engine::Node* n) { return n->getName() == GlobalChat::kOptionButtonName; });
    EXPECT_EQ(options.size(), 2u) << "one per other player's line";
}

TEST(ChatBlockListTest, AnUnreadableFileGivesAnEmptyListAndOnlyNumbersAreRead) {
    testing_support::TempDir dir;
    // One good file shows the reading rules: a repeated 5 is kept once, the text "6" and null are
    // skipped, and 7.9 is cut to 7. The others fail as a whole, through broken JSON, a root that
    // is not an object, a list that is not an array, or no list at all, and leave the ids empty.
    const struct {
        const char* text;
        std::vector<int64_t> ids;
        bool read;
    } cases[] = {
        {R"({"blockList":[4200000000999,5,5,"6",null,7.9]})", {4200000000999, 5, 7}, true},
        {"{broken", {}, false},
        {"[]", {}, false},
        {R"({"blockList":{"a":1}})", {}, false},
        {R"({"other":[1]})", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile(
            c.text, dir.str() + ChatBlockList::kFileName));
        ChatBlockList list(dir.str());
        EXPECT_EQ(list.load(), c.read);
        EXPECT_EQ(list.ids(), c.ids);
    }
    // The file of the last case is removed, so the next list starts without one. load() then
    // reports false, but the list can still be added to.
    std::filesystem::remove(dir.str() + ChatBlockList::kFileName);
    ChatBlockList missing(dir.str());
    EXPECT_FALSE(missing.load());
    // add() tells whether the player was new: true the first time and false for the repeat, an
    // answer that lets a caller announce a block just once.
    EXPECT_TRUE(missing.add(4200000000999));
    EXPECT_FALSE(missing.add(4200000000999));
    // A second object on the same folder finds the id without any explicit save, so add() must
    // have written the file itself.
    ChatBlockList again(dir.str());
    EXPECT_TRUE(again.load());
    EXPECT_EQ(again.ids(), std::vector<int64_t>{4200000000999}) << "64-bit ids survive";
}

}  // namespace
