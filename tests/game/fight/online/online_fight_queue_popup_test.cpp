/*
 * Drives the online fight queue popup from its first queue request to its closing, using scripted
 * HTTP replies, hand-delivered socket messages and frames run on demand. A test scripts the reply
 * first, then opens the popup and runs frames so that the request and its answer pass through.
 * Match messages and begin checks enter through the session, and what the popup sends back is read
 * from the same session's log. Requests and emitted messages accumulate for the whole test, so
 * tests that loop over cases compare against earlier counts.
 */
#include "game/fight/online/online_fight_queue_popup.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/random.h"
#include "game/app/background_node_test.h"
#include "game/core/screens/screen_openers.h"
#include "game/fight/fight_services.h"

namespace {

using background_test::Session;
using Galdora::OnlineFightQueuePopup;
using Reply = engine::ScriptedHttpTransport::Reply;
using Type = engine::HttpRequest::Type;

// These ids are above 2147483647, so a path that narrowed them to a signed 32-bit int would change
// them and fail the comparisons of request bodies and results.
constexpr int64_t kFirstRooster = 3000000001;
constexpr int64_t kSecondRooster = 3000000002;
constexpr int64_t kFight = 9000000000077;
// The local player is background_test::kPlayerA.
constexpr int64_t kOnlineFightQueuePopupPlayer = 4294967303;
// This is 2^32 + 14 and the local player is 2^32 + 7, so the two also differ in their low 32 bits.
constexpr int64_t kOpponent = 4294967310;
const std::string kQueuePath = "/fight/online/request";
const std::string kCancelPath = "/fight/online/cancel";

// An id of -1 leaves the popup searching, while a real fight id makes it wait for the opponent.
// The closing braces end both the data object and the reply.
std::string queueReply(int64_t fightId) {
    return R"({"msg":"OK","data":{"fightId":)" + std::to_string(fightId) + "}}";
}
std::string matchMessage(int64_t host) {
    return R"({"Type":1,"FightId":)" + std::to_string(kFight) + R"(,"Host":)" +
           std::to_string(host) + "}";
}
// The extra text is spliced in right after the sender's number, so it has to bring its own leading
// comma: ,"BackgroundType":6 gives "PayLoad":{"BeginSender":4294967310,"BackgroundType":6}.
std::string checkOf(int64_t sender, int64_t fightId = kFight, const std::string& extra = "") {
    return R"({"FightId":)" + std::to_string(fightId) + R"(,"PayLoad":{"BeginSender":)" +
           std::to_string(sender) + extra + "}}";
}

// The popup opened through the fight's opener on the test screen, with the background node
// connected to a scripted socket session and the scripted HTTP transport behind the requests.
class OnlineFightQueuePopupTest : public background_test::BackgroundTest {
  protected:
    void SetUp() override {
        BackgroundTest::SetUp();
        auto* files = engine::FileUtils::getInstance();
        files->setSearchPaths({"fight/online", "background"});
        Galdora::GameOptions::purgeGameOptions();
        CoreTest::loadOptions("en");
        files->addSearchPath("fight/online", true);
        files->addSearchPath(testing_support::fixturePath("engine"));
        // The tests step across these limits: 29.5 s and then 30.5 s around the 30 s queue time,
        // 3.5 s and then 4.5 s around the 4 s wait for the partner.
        loadConfig({{"fightOnlineQueueExpireSec", 30},
                    {"fightOnlineeWaitTime", 4},
                    {"fightMaxBackgrounds", 7}});
        for (const char* frame : {"9Slice2.png", "BUTTON_N2.png", "dot.png"}) {
            engine::SpriteFrameCache::getInstance()->registerFrame(frame, engine::Size(40, 20));
        }
        auto source = std::make_unique<engine::ScriptedRandomSource>();
        // The raw pointer is taken before the move empties the unique_ptr. It doesn't own the
        // source and is good only while that source stays installed.
        random = source.get();
        engine::Random::setSource(std::move(source));
        Galdora::FightServices::install();
        session = &connectAndRegister();
    }
    void TearDown() override {
        Galdora::ScreenOpeners::reset();
        BackgroundTest::TearDown();
    }
    // Opens the popup with the queue reply given and lets the reply come.
    OnlineFightQueuePopup* open(int64_t queuedFightId = -1) {
        script(Type::POST, kQueuePath, Reply::of(200, queueReply(queuedFightId)));
        Galdora::ScreenOpeners::get().onlineFightQueuePopup(
            root, kFirstRooster, kSecondRooster,
            [this](int64_t fightId, int64_t host, int background) {
                // Joins the three arguments with spaces, so an agreement reads like "9000000000077
                // 4294967310 6" and one string comparison covers them all.
                agreed.push_back(std::to_string(fightId) + " " + std::to_string(host) + " " +
                                 std::to_string(background));
            });
        frames.runFrames(3);
        return popup();
    }
    // Searches the tree on each call instead of keeping a pointer, so a popup that has left the
    // screen gives null rather than a dangling address.
    OnlineFightQueuePopup* popup() const {
        const auto found = engine::NodeQuery::findAllOf<OnlineFightQueuePopup>(root);
        return found.empty() ? nullptr : found.front();
    }
    // Needs an open popup, since the result of the search is dereferenced unchecked. Trimming
    // keeps blanks around the label's text out of the comparison.
    std::string status() const {
        return Galdora::GameHelpers::trimBeginEnd(popup()->getStatusLabel()->getString());
    }
    // The begin checks the popup sent through the socket, oldest first.
    std::vector<std::string> checksSent() const {
        // Rebuilt from the session's whole log, so the count never restarts between the cases of
        // one test.
        std::vector<std::string> checks;
        for (const auto& [event, text] : session->emitted()) {
            if (event == "send_to_fight") {
                checks.push_back(text);
            }
        }
        return checks;
    }
    void hear(const std::string& message) {
        session->deliver("fight_activity", message);
        frames.tick();
    }
    void tapCancel() {
        engine::ui::Button* button = popup()->getCancelButton();
        const engine::Size size = button->getContentSize();
        // The tap takes world coordinates, so the button's centre is converted from its own space
        // first.
        input.tap(button->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
        frames.runFrames(3);
    }

    Session* session = nullptr;
    engine::ScriptedRandomSource* random = nullptr;
    std::vector<std::string> agreed;
};

TEST_F(OnlineFightQueuePopupTest, QueuesTheTwoRoostersAndAsksAgainWhileSearching) {
    OnlineFightQueuePopup* shown = open();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getLayerKind(), Galdora::LayerExtension::Popup);
    EXPECT_EQ(
        sentTo(kQueuePath),
        std::vector<std::string>{R"({"firstRoosterId":3000000001,"secondRoosterId":3000000002})"});
    EXPECT_EQ(status(), "Searching for an opponent");
    EXPECT_TRUE(shown->areDotsRunning());

    frames.runSeconds(29.5f);
    EXPECT_EQ(sentTo(kQueuePath).size(), 1u);
    // Scripted only now, so that the repeated request gets a real fight id and the status change
    // proves the second reply was used.
    script(Type::POST, kQueuePath, Reply::of(200, queueReply(kFight)));
    frames.runSeconds(1);
    EXPECT_EQ(sentTo(kQueuePath).size(), 2u) << "again after configuration 136";
    EXPECT_EQ(status(), "Waiting for the opponent");

    input.backKey();
    frames.tick();
    EXPECT_EQ(popup(), shown) << "the back key does nothing";
}

// The match: the popup checks with the other phone, takes the host's background and hands the
// agreed fight to the opener's function, then leaves.
TEST_F(OnlineFightQueuePopupTest, AMatchedPopupAgreesWithTheOtherPhoneAndLeaves) {
    struct Case {
        const char* role;
        int64_t host;
        std::string partnersCheck;
        std::string ownCheck;
        std::string agreed;
    };
    const Case cases[] = {
        {"guest", kOpponent, checkOf(kOpponent, kFight, R"(,"BackgroundType":6)"),
         checkOf(kOnlineFightQueuePopupPlayer),
         std::to_string(kFight) + " " + std::to_string(kOpponent) + " 6"},
        {"host", kOnlineFightQueuePopupPlayer, checkOf(kOpponent),
         checkOf(kOnlineFightQueuePopupPlayer, kFight, R"(,"BackgroundType":4)"),
         std::to_string(kFight) + " " + std::to_string(kOnlineFightQueuePopupPlayer) + " 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.role);
        agreed.clear();
        // Only the host's check carries this number. The guest expects 6, taken from the partner's
        // check, which shows that it doesn't use a draw of its own.
        random->push(4);
        const size_t checksBefore = checksSent().size();
        ASSERT_NE(open(), nullptr);
        hear(matchMessage(c.host));
        EXPECT_EQ(status(), "Opponent found");
        EXPECT_TRUE(popup()->getMatch().isValidating());

        tapCancel();
        EXPECT_TRUE(sentTo(kCancelPath).empty()) << "cancel does nothing once matched";

        // One second holds the check due at 0.8 s but not a following one at 1.6 s, hence exactly
        // one more.
        frames.runSeconds(1);
        ASSERT_EQ(checksSent().size(), checksBefore + 1) << "a check after 0.8 s";
        EXPECT_EQ(checksSent().back(), c.ownCheck);

        // Checks of another fight or the player's own come back unheeded.
        hear(checkOf(kOpponent, kFight + 1));
        // The previous message had the right sender but the wrong fight; this one has the right
        // fight but the player's own id. Each condition is thus tested alone.
        hear(checkOf(kOnlineFightQueuePopupPlayer));
        EXPECT_TRUE(agreed.empty());
        ASSERT_NE(popup(), nullptr);

        hear(c.partnersCheck);
        EXPECT_EQ(agreed, std::vector<std::string>{c.agreed});
        EXPECT_EQ(checksSent().size(), checksBefore + 2) << "one more check confirms the partner";
        EXPECT_EQ(checksSent().back(), c.ownCheck);
        frames.tick();
        EXPECT_EQ(popup(), nullptr);
        // The request log spans both cases: the guest at index 0 expects one request, the host at
        // index 1 expects two.
        EXPECT_EQ(sentTo(kQueuePath).size(), 1u + (&c - cases));
    }
}

// The server announces the match before its reply to the second player's queue request
// arrives; the reply's "waiting" must not hide the match.
TEST_F(OnlineFightQueuePopupTest, AQueueReplyAfterTheMatchKeepsTheMatchShown) {
    // The held reply keeps the request open, so the match can arrive first; answerHeld then
    // releases it by index. The open() helper would have answered at once.
    script(Type::POST, kQueuePath, Reply::held());
    Galdora::ScreenOpeners::get().onlineFightQueuePopup(root, kFirstRooster, kSecondRooster,
                                                        [](int64_t, int64_t, int) {});
    frames.runFrames(3);
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(status(), "Please wait");
    hear(matchMessage(kOpponent));
    http->answerHeld(0, Reply::of(200, queueReply(kFight)));
    frames.runFrames(3);
    EXPECT_EQ(status(), "Opponent found");
    EXPECT_TRUE(popup()->getMatch().isValidating());
}

TEST_F(OnlineFightQueuePopupTest, APartnerThatNeverConfirmsSendsThePlayerBackToTheQueue) {
    ASSERT_NE(open(), nullptr);
    hear(matchMessage(kOpponent));
    frames.runSeconds(3.5f);
    EXPECT_EQ(sentTo(kQueuePath).size(), 1u);
    frames.runSeconds(1);
    EXPECT_EQ(sentTo(kQueuePath).size(), 2u) << "queued again after configuration 137";
    EXPECT_FALSE(popup()->getMatch().isValidating());
    const size_t checks = checksSent().size();
    // Two seconds is more than two check intervals of 0.8 s, so a check timer still running would
    // show up here.
    frames.runSeconds(2);
    EXPECT_EQ(checksSent().size(), checks) << "no checks while queued";
}

// Cancel leaves the queue; a failed queue or cancel request closes the popup as well.
TEST_F(OnlineFightQueuePopupTest, CancelOrAFailedRequestClosesThePopup) {
    struct Case {
        const char* what;
        Reply queue;
        // Empty when the popup has to close by itself after the failed queue request, in which
        // case nothing is tapped.
        std::optional<Reply> cancel;
    };
    const Case cases[] = {
        {"cancelled", Reply::of(200, queueReply(-1)), Reply::of(200, R"({"msg":"OK","data":{}})")},
        {"the cancel failed", Reply::of(200, queueReply(-1)), Reply::of(500)},
        {"the queue request failed", Reply::of(500), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        script(Type::POST, kQueuePath, c.queue);
        Galdora::ScreenOpeners::get().onlineFightQueuePopup(
            root, kFirstRooster, kSecondRooster,
            [this](int64_t, int64_t, int) { agreed.push_back("called"); });
        frames.runFrames(3);
        if (c.cancel) {
            ASSERT_NE(popup(), nullptr);
            script(Type::POST, kCancelPath, *c.cancel);
            tapCancel();
        }
        frames.runSeconds(1);
        EXPECT_EQ(popup(), nullptr);
    }
    // Checked after all three cases: none of these ways out may call the function that receives an
    // agreed fight.
    EXPECT_TRUE(agreed.empty());
}

}  // namespace
