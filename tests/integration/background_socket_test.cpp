// The background node against Node's socket.io server on loopback (the game's socket stand-in,
// tools/socketio-peer/register_server.js): it connects after the login, registers the player,
// and a message the server pushes reaches the game as a "socket_event".
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/core/app/background_node_test.h"
#include "game/core/data/crypto_helper.h"
#include "integration/dev_server_test_support.h"

namespace {

using background_test::BackgroundTest;
using background_test::kPlayerA;
using background_test::SocketEventWatcher;
using net_testing::pumpUntil;

class BackgroundSocketPeerTest : public BackgroundTest {
  protected:
    void SetUp() override {
        BackgroundTest::SetUp();
        engine::SocketIO::getInstance()->setTransport(nullptr);
        peer = std::make_unique<dev_server_testing::LoopbackProcess>(
            std::vector<std::string>{"node", GALDORA_SOCKETIO_PEER_DIR "/register_server.js",
                                     "--port", "0", "--watch-stdin"},
            "LISTENING ");
        // The server configuration names the peer as the socket server.
        rapidjson::Document reply = fixture("base_info_config.json");
        const std::string address = Galdora::CryptoHelper::base64Encode(peer->url());
        reply["config"]["socketServerAddress"].SetString(address.c_str(), reply.GetAllocator());
        ASSERT_TRUE(Galdora::GameConfigs::getInstance()->initFromServer(reply));
    }
    void TearDown() override {
        engine::SocketIO::destroyInstance();
        peer.reset();
        BackgroundTest::TearDown();
    }

    std::unique_ptr<dev_server_testing::LoopbackProcess> peer;
};

TEST_F(BackgroundSocketPeerTest, TheRegisteredNodePostsAPushedChatMessage) {
    login();
    ASSERT_TRUE(pumpUntil([&] { return node->getIsSocketRegistered(); }));
    EXPECT_FALSE(peer->process().waitForLine("REGISTERED " + kPlayerA).empty());

    SocketEventWatcher watcher;
    const std::string chat = R"({"type":1,"msg":{"userId":"7","text":"say \"hi\""}})";
    httplib::Client server("127.0.0.1", peer->port());
    const auto pushed = server.Post("/global_message", chat, "application/json");
    ASSERT_TRUE(pushed);
    ASSERT_EQ(pushed->status, 200);
    ASSERT_TRUE(pumpUntil([&] { return !watcher.details().empty(); }));
    EXPECT_EQ(watcher.details(), std::vector<std::string>{"1 " + chat});
}

}  // namespace
