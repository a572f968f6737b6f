// The chat's clan tab: join requests for leaders and co-leaders with their answers, the clan's
// open card donations with the give button, and the donation request button's countdown.
#include <gtest/gtest.h>

#include "engine/runtime/clock.h"
#include "game/core/data/game_helpers.h"
#include "game/core/screens/screen_openers.h"
#include "game/roosters/inventory_system.h"
#include "game/roosters/shop_system.h"
#include "game/social/chat_test.h"

namespace {

using chat_test::ChatTest;
using Galdora::GlobalChat;
using screen_test::Reply;
using screen_test::Type;

// The expiry times in these tests are counted from this fixed moment, so no result depends on the
// real time.
constexpr int64_t kChatClanTabNow = 1'800'000'000;
// This must stay equal to the id that ownClan() writes for the player. It is larger than 32 bits
// can hold, so ids have to be carried as 64-bit values.
constexpr int64_t kMe = 4200000000123;
// A rare card of the fixture catalogue: a request may collect 10, a member give 3.
constexpr int kRareCard = 101;
const char* const kDonationTable = R"({"clanDonation":{"2":[10,3]}})";

class ChatClanTabTest : public ChatTest {
  protected:
    void SetUp() override {
        ChatTest::SetUp();
        // The clock is fixed before any system takes in data, so whatever compares times sees
        // kChatClanTabNow from the start.
        engine::Clock::setFixedSeconds(kChatClanTabNow);
        ASSERT_TRUE(
            Galdora::ShopSystem::getInstance()->initFromServer(fixture("roosters/base_info.json")));
        // After the catalogue, whose reply brings a configuration of its own.
        setChatSwitches(true, true);
        ASSERT_TRUE(
            Galdora::GDClanSystem::getInstance()->initClanDonationDetail(parse(kDonationTable)));
        // Three cards are held by default; the gift test counts down from here.
        Galdora::InventorySystem::getInstance()->addItemCount(kRareCard, 3);
    }
    // The inventory and the catalogue are destroyed so that cards added in one test are not still
    // held in the next.
    void TearDown() override {
        Galdora::InventorySystem::destroyInstance();
        Galdora::ShopSystem::destroyInstance();
        ChatTest::TearDown();
    }
    // The own clan 7001: the player in the role, and the other members' JSON.
    static void ownClan(int role, const std::string& others = "",
                        const std::string& myDonation = "") {
        // Both optional texts are pasted into the JSON as they are, so a non-empty one has to
        // start with a comma: myDonation continues the player's own record after the role, and
        // others continues the member list after it. Roles 0 and 1 are the leader and co-leader, 2
        // a plain member. A second call sets the clan's details anew, which the tests use to
        // change them under an open chat.
        Galdora::GDClanSystem::getInstance()->setClanDetail(
            parse(R"({"id":7001,"name":"Owls","members":[{"id":4200000000123,"name":"Me",)"
                  R"("role":)" +
                  std::to_string(role) + myDonation + "}" + others + "]}"),
            Galdora::GDClanDataFlag::ownClan);
    }
    // The donation members of a request of the item.
    static std::string donationFields(int item, int64_t expiry, int count, int yours = 0) {
        // The text starts with a comma, since it is appended to a member's record. donateCount is
        // what the request has collected so far, and yourDonateCount is how much of that the
        // player gave.
        return R"(,"donateShopItemId":)" + std::to_string(item) + R"(,"donateExpireDate":)" +
               std::to_string(expiry) + R"(,"donateCount":)" + std::to_string(count) +
               R"(,"yourDonateCount":)" + std::to_string(yours);
    }
    // A member asking for cards of the item.
    static std::string asking(int64_t id, int item, int64_t expiry, int count, int yours = 0) {
        // A complete member record with a leading comma, ready to be passed as the others of
        // ownClan(). The name is built from the id, so member 21 is called M21.
        return R"(,{"id":)" + std::to_string(id) + R"(,"name":"M)" + std::to_string(id) +
               R"(","role":2)" + donationFields(item, expiry, count, yours) + "}";
    }
    // The clan screen's chat, open on the clan tab, with the pending reply given.
    GlobalChat* openClanTab(const std::string& pending = R"({"msg":"OK","data":[]})") {
        // The pending list is answered for the opening and once more for the refresh after it, so
        // the rows come from the same reply whichever request the panel is working on. The half
        // second of frames gives that reply time to arrive and the rows time to be built.
        http->reply(Type::GET, screen_test::kBase + "/gdclan/pending", Reply::of(200, pending));
        GlobalChat* chat = openChat(/*mapHost=*/false);
        if (chat) {
            http->reply(Type::GET, screen_test::kBase + "/gdclan/pending", Reply::of(200, pending));
            chat->refreshChat();
            frames.runSeconds(0.5f);
        }
        return chat;
    }
    static std::vector<engine::ui::Widget*> rowsNamed(const GlobalChat* chat,
                                                      const std::string& prefix) {
        std::vector<engine::ui::Widget*> rows;
        for (engine::ui::Widget* row : chat->getMessageList()->getItems()) {
            // Searching backwards from position 0 can match at the very start alone, which makes
            // this a prefix test. Join rows need it because their names end in the requester's id,
            // as in "join_request:31".
            if (row->getName().rfind(prefix, 0) == 0) {
                rows.push_back(row);
            }
        }
        return rows;
    }
    static std::vector<std::string> joinRows(const GlobalChat* chat) {
        std::vector<std::string> names;
        for (engine::ui::Widget* row : rowsNamed(chat, GlobalChat::kJoinRowName)) {
            names.push_back(row->getName());
        }
        return names;
    }
    std::vector<std::pair<std::string, std::string>> posts() const {
        std::vector<std::pair<std::string, std::string>> out;
        // The log also holds the GET requests that fill the tab. They are left out and the base
        // address is cut off, so a test compares just the actions sent, in the order of sending.
        for (const auto& request : http->sent()) {
            if (request.method == Type::POST) {
                out.emplace_back(request.url.substr(screen_test::kBase.size()), request.body);
            }
        }
        return out;
    }
};

// The third entry has the id 0 and must not get a row, so this reply of three entries yields two.
const char* const kTwoRequests =
    R"({"msg":"OK","data":[{"id":31,"name":"Ana","score":5,"level":3},{"id":32,"name":"Bo"},)"
    R"({"id":0,"name":"nobody"}]})";

TEST_F(ChatClanTabTest, OnlyLeadersAndCoLeadersSeeTheJoinRequests) {
    for (const int role : {0, 1, 2}) {
        SCOPED_TRACE(role);
        // Destroying the clan system drops the previous role's clan, but the donation table goes
        // with it and has to be given again before the chat opens.
        Galdora::GDClanSystem::destroyInstance();
        ASSERT_TRUE(
            Galdora::GDClanSystem::getInstance()->initClanDonationDetail(parse(kDonationTable)));
        ownClan(role);
        GlobalChat* chat = openClanTab(kTwoRequests);
        ASSERT_NE(chat, nullptr);
        EXPECT_EQ(joinRows(chat).size(), role <= 1 ? 2u : 0u);
        // The host must leave the scene and a frame must pass before the system behind the chat is
        // destroyed, so that no panel of this case is still running when the next one opens.
        host->removeFromParent();
        frames.tick();
        Galdora::RoosterSystem::destroyInstance();
    }
}

TEST_F(ChatClanTabTest, EachAnswerRemovesItsOwnRowWhateverReplyComesFirst) {
    ownClan(0);
    GlobalChat* chat = openClanTab(kTwoRequests);
    ASSERT_NE(chat, nullptr);
    // The rows stand in the reverse of the reply's order: 31 comes first in the data and 32 first
    // in the list.
    ASSERT_EQ(joinRows(chat), (std::vector<std::string>{"join_request:32", "join_request:31"}));
    // Both replies are held back, so the two requests are under way together and the test can
    // choose which one ends first.
    http->reply(Type::POST, screen_test::kBase + "/gdclan/accept", Reply::held());
    http->reply(Type::POST, screen_test::kBase + "/gdclan/reject", Reply::held());
    const size_t before = http->sent().size();
    chat->acceptCallback(31);
    chat->rejectCallback(32);
    frames.runFrames(2);
    EXPECT_EQ(posts(), (std::vector<std::pair<std::string, std::string>>{
                           {"/gdclan/accept", R"({"requesterId":31,"clanId":7001})"},
                           {"/gdclan/reject", R"({"requesterId":32,"clanId":7001})"}}));
    // Exactly two requests were added, so the held replies are numbered in the order sent: 0 is
    // the accept for 31, 1 the reject for 32.
    ASSERT_EQ(http->sent().size(), before + 2);

    // The later request is answered first. A panel that removed the first row or the last one
    // touched, instead of the row belonging to the request, would fail at one of the two steps.
    http->answerHeld(1, Reply::of(200, R"({"msg":"OK","data":{}})"));
    frames.runFrames(2);
    EXPECT_EQ(joinRows(chat), std::vector<std::string>{"join_request:31"}) << "the refused row";
    http->answerHeld(0, Reply::of(200, R"({"msg":"OK","data":{}})"));
    frames.runFrames(2);
    EXPECT_TRUE(joinRows(chat).empty());
}

TEST_F(ChatClanTabTest, TheGiveButtonFollowsTheCardsAndBothLimits) {
    // A row needs an item in the catalogue, an expiry later than now and a count below the
    // request's limit of 10; an expiry equal to now is already over. In a visible row the button
    // is enabled when the player holds the card and has given fewer than 3. The player's own
    // request keeps its row but hides the button.
    const struct {
        const char* what;
        int held;
        int count;
        int yours;
        int64_t requester;
        int item;
        int64_t expiry;
        bool row;
        bool enabled;
        bool shown;
    } cases[] = {
        {"cards to give", 3, 2, 0, 21, kRareCard, kChatClanTabNow + 100, true, true, true},
        {"no card of the item", 0, 2, 0, 21, kRareCard, kChatClanTabNow + 100, true, false, true},
        {"the player's own limit", 3, 2, 3, 21, kRareCard, kChatClanTabNow + 100, true, false,
         true},
        {"the request's limit", 3, 10, 0, 21, kRareCard, kChatClanTabNow + 100, false, false,
         false},
        {"expired", 3, 2, 0, 21, kRareCard, kChatClanTabNow, false, false, false},
        {"an item not in the catalogue", 3, 2, 0, 21, 999, kChatClanTabNow + 100, false, false,
         false},
        {"the player's own request", 3, 2, 0, kMe, kRareCard, kChatClanTabNow + 100, true, true,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // addItemCount() adds to what is there, so the three cards from SetUp() and those of
        // earlier cases have to go first. With held at 0 nothing is added and the player owns no
        // such card.
        Galdora::InventorySystem::destroyInstance();
        if (c.held > 0) {
            Galdora::InventorySystem::getInstance()->addItemCount(kRareCard, c.held);
        }
        // The player is already a member in ownClan(), so an own request goes into that record;
        // asking() would add a second member with the same id.
        if (c.requester == kMe) {
            ownClan(2, "", donationFields(c.item, c.expiry, c.count, c.yours));
        } else {
            ownClan(2, asking(c.requester, c.item, c.expiry, c.count, c.yours));
        }
        GlobalChat* chat = openClanTab();
        ASSERT_NE(chat, nullptr);
        const auto rows = rowsNamed(chat, GlobalChat::kDonationRowName);
        // This has to be fatal, since rows[0] is read below when a row is expected.
        ASSERT_EQ(rows.size(), c.row ? 1u : 0u);
        if (c.row) {
            auto* give = static_cast<engine::ui::Button*>(
                engine::NodeQuery::findByName(rows[0], GlobalChat::kGiveButtonName));
            ASSERT_NE(give, nullptr);
            EXPECT_EQ(give->isEnabled(), c.enabled);
            EXPECT_EQ(give->isVisible(), c.shown);
        }
        host->removeFromParent();
        frames.tick();
        Galdora::RoosterSystem::destroyInstance();
    }
}

TEST_F(ChatClanTabTest, ADonationRowLeavesWithinASecondOfItsExpiry) {
    ownClan(2, asking(21, kRareCard, kChatClanTabNow + 3, 2));
    GlobalChat* chat = openClanTab();
    ASSERT_NE(chat, nullptr);
    ASSERT_EQ(rowsNamed(chat, GlobalChat::kDonationRowName).size(), 1u);
    // One second before the expiry the row must survive a full second of updates, so it is not
    // taken away early.
    engine::Clock::setFixedSeconds(kChatClanTabNow + 2);
    advance(1.0f);
    EXPECT_EQ(rowsNamed(chat, GlobalChat::kDonationRowName).size(), 1u);
    engine::Clock::setFixedSeconds(kChatClanTabNow + 3);
    // Slightly more than a second of frames runs, so that a check made once a second has surely
    // happened after the expiry was reached.
    advance(1.05f);
    EXPECT_TRUE(rowsNamed(chat, GlobalChat::kDonationRowName).empty());
}

TEST_F(ChatClanTabTest, TheRequestCountdownShowsHoursUpToADayThenDays) {
    // Exactly a day, 86400 seconds, still reads as hours, and one second more switches to the text
    // in days. The expected days text comes from the game's own helper and is trimmed like the
    // label.
    const struct {
        int64_t left;
        std::string shown;
    } cases[] = {
        {86400, "24:00:00"},
        {86401, trim(Galdora::GameHelpers::getFutureDaysString(86401))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        // The request belongs to the player, which is what disables the request button and shows
        // the countdown in this test.
        ownClan(2, "", donationFields(kRareCard, kChatClanTabNow + c.left, 0));
        GlobalChat* chat = openClanTab();
        ASSERT_NE(chat, nullptr);
        ASSERT_NE(chat->getDonationButton(), nullptr);
        // The countdown is read after its once-a-second update. The clock itself stays fixed, so
        // the text still shows the whole time left.
        advance(1.05f);
        EXPECT_TRUE(chat->getDonationButton()->isVisible());
        EXPECT_FALSE(chat->getDonationButton()->isEnabled()) << "the player's request runs";
        EXPECT_TRUE(chat->getDonationTimer()->isVisible());
        EXPECT_EQ(trim(chat->getDonationTimer()->getString()), c.shown);
        host->removeFromParent();
        frames.tick();
        Galdora::RoosterSystem::destroyInstance();
    }
    // The expected text above comes from a helper. If that helper wrote hours as well, the loop
    // would pass without any change to days, and this line would catch it.
    EXPECT_NE(cases[1].shown, "24:00:01");
}

TEST_F(ChatClanTabTest, AGiftWhoseCountIsNoNumberStillTakesOneCardAndRebuildsTheRows) {
    ownClan(2, asking(21, kRareCard, kChatClanTabNow + 100, 2));
    GlobalChat* chat = openClanTab();
    ASSERT_NE(chat, nullptr);
    ASSERT_EQ(rowsNamed(chat, GlobalChat::kDonationRowName).size(), 1u);
    // The reply reports success but its count is text. The gift has gone through by then, so it
    // has to count as the one card that was asked for.
    http->reply(Type::POST, screen_test::kBase + "/gdclan/donate/response",
                Reply::of(200, R"({"msg":"OK","data":{"count":"two","playerInteraction":null}})"));
    // The argument is the request's place among the shown donations, not a player id; the body
    // below proves that 0 led to member 21.
    chat->donateCallback(0);
    frames.runFrames(3);
    EXPECT_EQ(
        posts().back(),
        std::make_pair(std::string("/gdclan/donate/response"),
                       std::string(R"({"shopItemId":101,"requestedPlayerId":21,"count":1})")));
    // Three cards were held from SetUp(), and one of them was given.
    EXPECT_EQ(Galdora::InventorySystem::getInstance()->getInvetoryItemData(kRareCard)->getCards(),
              2);
    const auto* own = Galdora::GDClanSystem::getInstance()
                          ->getClanDetail(Galdora::GDClanDataFlag::ownClan)
                          ->getData();
    // The request stood at 2 and now has 3, while the player's own share stays at 0 after such a
    // reply.
    EXPECT_EQ(own->getUserDataById(21).donateCount, 3) << "one card counted";
    EXPECT_EQ(own->getUserDataById(21).yourDonateCount, 0);
    frames.runFrames(3);
    const auto rows = rowsNamed(chat, GlobalChat::kDonationRowName);
    ASSERT_EQ(rows.size(), 1u) << "the row again, read anew";
    // The bar's text joins the new count with the limit of 10 from the donation table, so finding
    // "3 / 10" proves that the row was built from the changed data and not left standing.
    EXPECT_NE(engine::NodeQuery::findFirst(rows[0],
                                           [](const engine::Node* node) {
                                               return trim(node->getDisplayText()) == "3 / 10";
                                           }),
              nullptr)
        << "the bar's count";
    // The panel must accept input again, so the odd count may not leave it waiting for the reply.
    EXPECT_TRUE(chat->isReady());
}

TEST_F(ChatClanTabTest, TheRequestButtonOpensTheArsenalAndItsCloseRebuildsTheRows) {
    std::vector<Galdora::ScreenOpenerCall> calls;
    Galdora::ScreenOpenerLog::setRecorder(
        [&calls](const Galdora::ScreenOpenerCall& call) { calls.push_back(call); });
    ownClan(2);
    GlobalChat* chat = openClanTab();
    ASSERT_NE(chat, nullptr);
    ASSERT_NE(chat->getDonationButton(), nullptr);
    chat->tabCallback(GlobalChat::kArsenalTag);
    // The recorder holds a reference to the local calls vector, so it is taken off again as soon
    // as the one touch has been recorded.
    Galdora::ScreenOpenerLog::setRecorder({});
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, "clanArsenalPanel");

    // The clan gains a request while the chat is open. Nothing shows it until refreshPopup() runs,
    // the call that stands here for the closing of the arsenal panel.
    ownClan(2, asking(21, kRareCard, kChatClanTabNow + 100, 2));
    chat->refreshPopup();
    frames.runFrames(3);
    EXPECT_EQ(rowsNamed(chat, GlobalChat::kDonationRowName).size(), 1u)
        << "the clan's requests read again";
}

}  // namespace
