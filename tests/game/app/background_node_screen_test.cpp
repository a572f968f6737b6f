// The background node as the overlay above every scene: its set-up, the toasts it shows one per
// frame, the input it leaves to the scenes, and the saved-game check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/app_delegate.h"
#include "game/app/background_node_test.h"
#include "game/core/data/core_hooks.h"
#include "game/core/screens/request_hooks.h"
#include "game/core/services/platform_bridge.h"
#include "game/core/services/service_hooks.h"

namespace {

using background_test::BackgroundTest;
using background_test::kPlayerA;
using screen_test::Reply;
using screen_test::Type;

using BackgroundScreenTest = BackgroundTest;

TEST_F(BackgroundScreenTest, ThePurchaseSpriteWaitsHiddenAtTheRightEdge) {
    engine::Sprite* sprite = node->getPurchaseProgressSprite();
    ASSERT_NE(sprite, nullptr);
    // The getter and the tag lookup must give the same object, so a changed tag or a second child
    // under that tag shows up here.
    EXPECT_EQ(node->getChildByTag(Galdora::BackgroundNode::kProgressSpriteTag), sprite);
    EXPECT_EQ(sprite->getLocalZOrder(), Galdora::BackgroundNode::kProgressSpriteZOrder);
    EXPECT_FALSE(sprite->isVisible());
    const engine::Size visible = director()->getVisibleSize();
    // Position and anchor work as a pair: with an anchor x of 1 the sprite's right edge sits on x
    // = visible width, so the sprite stays inside the screen whatever its own width.
    EXPECT_EQ(sprite->getPosition(), engine::Vec2(visible.width, visible.height - 50));
    EXPECT_EQ(sprite->getAnchorPoint(), engine::Vec2(1, 0.5f));
    EXPECT_EQ(Galdora::BackgroundNode::getInstance(), node);
}

TEST_F(BackgroundScreenTest, TouchesAndTheBackKeyReachTheScene) {
    input.tap(engine::Vec2(240, 135));
    EXPECT_EQ(root->touches, 1);
    input.backKey();
    EXPECT_EQ(root->backKeys, 1);
    // Without this the two counts would prove little: the scene must get its input while the node
    // is still installed as the overlay.
    EXPECT_EQ(director()->getNotificationNode(), node);
}

TEST_F(BackgroundScreenTest, QueuedMessagesOpenOnePerFrameInOrder) {
    node->showMessage("first");
    node->showError("second");
    node->showMessage("");
    node->showMessage("third");
    // The calls only queue; nothing opens until a frame runs.
    EXPECT_TRUE(toasts().empty());

    const std::vector<std::vector<std::string>> perFrame = {
        {"info: first"},
        {"info: first", "error: second"},
        // An empty text opens nothing but takes its frame.
        {"info: first", "error: second"},
        {"info: first", "error: second", "info: third"},
    };
    // Four entries need four ticks. The list from toasts() keeps the earlier ones, so the third
    // tick, which uses up the empty text, leaves it unchanged.
    for (const auto& expected : perFrame) {
        frames.tick();
        EXPECT_EQ(toasts(), expected);
    }
    EXPECT_TRUE(node->getMessageQueue().empty());
}

TEST_F(BackgroundScreenTest, OtherSystemsQueueTheirMessagesHere) {
    Galdora::CoreHooks::get().showError("from the options");
    Galdora::RequestHooks::get().showMessage("from a reply");
    // No frame has run yet, so both entries are still queued in call order and can be read by
    // index.
    ASSERT_EQ(node->getMessageQueue().size(), 2u);
    EXPECT_EQ(node->getMessageQueue()[0].text, "from the options");
    EXPECT_EQ(node->getMessageQueue()[0].type, Galdora::MESSAGE_TYPE_ERROR);
    EXPECT_EQ(node->getMessageQueue()[1].text, "from a reply");
    EXPECT_EQ(node->getMessageQueue()[1].type, Galdora::MESSAGE_TYPE_INFO);
}

class SavedGameTest : public BackgroundTest {
  protected:
    // Used both to script the reply and to pick out the sent requests, so the two always mean the
    // same endpoint.
    static constexpr const char* kPath = "/user/migration/info";

    void SetUp() override {
        BackgroundTest::SetUp();
        login();
        // The start-up wiring: the bridge files the saved game's player id in MigrationSystem.
        Galdora::AppDelegate::installHooks();
        script(Type::POST, kPath, Reply::of(200, R"({"msg":"OK"})"));
    }
    // Bodies of the lookups sent so far, in sending order. The log is not cleared between steps,
    // so callers compare counts with an earlier one or read back().
    std::vector<std::string> lookups() const {
        std::vector<std::string> bodies;
        for (const auto& request : http->sent()) {
            if (request.url == screen_test::kBase + kPath) {
                bodies.push_back(request.body);
            }
        }
        return bodies;
    }
};

TEST_F(SavedGameTest, OnlyAnotherPlayersSavedGameIsLookedUpOnTheNextFrame) {
    struct Case {
        const char* savedId;
        bool looksUp;
    };
    // The ids lie above 2^32 = 4294967296, so they must stay text or 64-bit: cut to 32 bits,
    // 4294967303 would become 7.
    const Case cases[] = {{"", false}, {"4294967303", false}, {"4294967999", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.savedId);
        const size_t before = lookups().size();
        Galdora::MigrationSystem::getInstance()->savedGameUserId = c.savedId;
        node->scheduleSavedGameCheck();
        // Scheduling sends nothing by itself; the saved id is compared in the next frame.
        EXPECT_EQ(lookups().size(), before);
        frames.tick();
        deliver();
        EXPECT_EQ(lookups().size(), before + (c.looksUp ? 1 : 0));
    }
    EXPECT_EQ(lookups().back(), R"({"userid":"4294967999"})");

    // From the host's report of the saved game.
    Galdora::PlatformBridge::onGetSavedDataFinished(true, "4294967888");
    frames.tick();
    deliver();
    EXPECT_EQ(lookups().back(), R"({"userid":"4294967888"})");
}

TEST_F(SavedGameTest, TheReplyLoadsTheSavedAccountOrRepairsTheSavedGame) {
    struct Case {
        const char* what;
        Reply reply;
        const char* userName;
        bool overwritesSavedGame;
    };
    const Case cases[] = {
        {"found", Reply::of(200, R"({"msg":"OK","Data":{"Username":"Old Rooster","MaxLevel":31}})"),
         "Old Rooster", false},
        {"unknown player", Reply::of(200, R"({"Msg":"INVALID_USER"})"), "", true},
        {"other failure", Reply::of(200, R"({"msg":"SOMETHING_ELSE","Msg":"OTHER"})"), "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the user name left by the round before; otherwise "Old Rooster" would still be
        // there when the next case expects an empty name. It has to precede setting
        // savedGameUserId, which lives in the same instance.
        Galdora::MigrationSystem::destroyInstance();
        // Keeps the "unknown player" write from being counted again in the round after it.
        host->clearCalls();
        script(Type::POST, kPath, c.reply);
        Galdora::MigrationSystem::getInstance()->savedGameUserId = "4294967999";
        node->scheduleSavedGameCheck();
        frames.tick();
        deliver();
        EXPECT_EQ(Galdora::MigrationSystem::getInstance()->savedGameUserName, c.userName);
        const auto writes = host->getCalls("updateSavedGame");
        ASSERT_EQ(writes.size(), c.overwritesSavedGame ? 1u : 0u);
        if (c.overwritesSavedGame) {
            // The repair stores the logged-in player's own id, not the unknown 4294967999 that was
            // looked up.
            EXPECT_EQ(std::get<std::string>(writes[0].arguments.at(0)), kPlayerA);
        }
        // Holds for the failure replies too: each outcome must finish its request.
        EXPECT_EQ(node->getPendingRequestCount(), 0u);
    }
}

}  // namespace
