// The background node against Node's socket.io server on loopback (the game's socket stand-in,
// tools/socketio-peer/register_server.js, asking the dev server about logins): it connects after
// the login, registers the player with the login's token, and a message the server pushes
// reaches the game as a "socket_event".
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/scripted_http_transport.h"
#include "game/app/background_node_test.h"
#include "game/core/data/crypto_helper.h"
#include "integration/dev_server_test_support.h"

namespace {

using background_test::BackgroundTest;
using background_test::SocketEventWatcher;
using net_testing::pumpUntil;

class BackgroundSocketPeerTest : public BackgroundTest {
  protected:
    void SetUp() override {
        BackgroundTest::SetUp();
        engine::SocketIO::getInstance()->setTransport(nullptr);
        // A login on the dev server, over libcurl; the node's own requests stay scripted.
        devServer = dev_server_testing::startDevServer();
        engine::HttpClient::getInstance()->setTransport(nullptr);
        session = dev_server_testing::logIn(*devServer, dev_server_testing::Signer::fromSettings());
        auto scripted = std::make_unique<engine::ScriptedHttpTransport>();
        http = scripted.get();
        engine::HttpClient::getInstance()->setTransport(std::move(scripted));
        peer = dev_server_testing::startSocketPeer(devServer->url());
        // The server configuration names the peer as the socket server.
        rapidjson::Document reply = fixture("base_info_config.json");
        const std::string address = Galdora::CryptoHelper::base64Encode(peer->url());
        reply["config"]["socketServerAddress"].SetString(address.c_str(), reply.GetAllocator());
        ASSERT_TRUE(Galdora::GameConfigs::getInstance()->initFromServer(reply));
    }
    void TearDown() override {
        engine::SocketIO::destroyInstance();
        peer.reset();
        devServer.reset();
        BackgroundTest::TearDown();
    }
    // The session of the dev server's login; its token when none is given.
    void logInAs(const std::string& accessToken = "") {
        login(session.playerId);
        user()->accessToken = accessToken.empty() ? session.accessToken : accessToken;
    }

    std::unique_ptr<dev_server_testing::LoopbackProcess> devServer;
    dev_server_testing::SignedCall session;
    std::unique_ptr<dev_server_testing::LoopbackProcess> peer;
};

TEST_F(BackgroundSocketPeerTest, TheRegisteredNodePostsAPushedChatMessage) {
    logInAs();
    ASSERT_TRUE(pumpUntil([&] { return node->getIsSocketRegistered(); }));
    EXPECT_FALSE(peer->process().waitForLine("REGISTERED " + session.playerId).empty());

    SocketEventWatcher watcher;
    const std::string chat = R"({"type":1,"msg":{"userId":"7","text":"say \"hi\""}})";
    httplib::Client server("127.0.0.1", peer->port());
    const auto pushed = server.Post("/global_message", chat, "application/json");
    ASSERT_TRUE(pushed);
    ASSERT_EQ(pushed->status, 200);
    ASSERT_TRUE(pumpUntil([&] { return !watcher.details().empty(); }));
    EXPECT_EQ(watcher.details(), std::vector<std::string>{"1 " + chat});
}

// The server takes a registration only with the token of a login of that player.
TEST_F(BackgroundSocketPeerTest, ANodeWithoutTheLoginsTokenIsNotRegistered) {
    logInAs(std::string(32, 'b'));
    ASSERT_TRUE(
        pumpUntil([&] { return !peer->process().lines("REFUSED " + session.playerId).empty(); }));
    net_testing::pumpFor(std::chrono::milliseconds(500));
    EXPECT_FALSE(node->getIsSocketRegistered());
    EXPECT_TRUE(peer->process().lines("REGISTERED ").empty());
}

}  // namespace
