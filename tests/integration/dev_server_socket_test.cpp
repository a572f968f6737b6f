// The Node stand-in of the game's socket server (tools/socketio-peer/register_server.js)
// against the engine's socket.io client: registration, keep-alive and pushed messages.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/autorelease_pool.h"
#include "engine/net/socket_io.h"
#include "integration/dev_server_test_support.h"

namespace {

using engine::SocketIO;
using engine::SocketIOClient;
using Type = engine::HttpRequest::Type;

struct Heard {
    std::string event;
    std::string text;
};

class Listener : public engine::SocketIODelegate {
  public:
    void onConnect(SocketIOClient*) override { heard.push_back({"connect", ""}); }
    void onClose(SocketIOClient*) override { heard.push_back({"close", ""}); }
    void onError(SocketIOClient*, const std::string& data) override {
        heard.push_back({"error", data});
    }
    // The text of the first event of that name, waiting for it.
    std::string waitFor(const std::string& event) {
        std::string text;
        net_testing::pumpUntil([&] {
            for (const Heard& h : heard) {
                if (h.event == event) {
                    text = h.text;
                    return true;
                }
            }
            return false;
        });
        return text;
    }

    std::vector<Heard> heard;
};

class RegisterServerTest : public ::testing::Test {
  protected:
    void TearDown() override {
        SocketIO::destroyInstance();
        engine::HttpClient::destroyInstance();
        peer.reset();
        engine::Director::destroyInstance();
        engine::AutoreleasePool::getInstance()->drain();
    }

    std::unique_ptr<dev_server_testing::LoopbackProcess> peer =
        std::make_unique<dev_server_testing::LoopbackProcess>(
            std::vector<std::string>{"node", GALDORA_SOCKETIO_PEER_DIR "/register_server.js",
                                     "--port", "0", "--watch-stdin"},
            "LISTENING ");
    Listener listener;
};

TEST_F(RegisterServerTest, RegistersAnswersPingsAndPushesGlobalMessages) {
    SocketIOClient* client = SocketIO::connect(peer->url(), listener);
    for (const char* event : {"register_callback", "pong", "global_message"}) {
        client->on(event, [this, event](SocketIOClient*, const std::string& text) {
            listener.heard.push_back({event, text});
        });
    }
    ASSERT_EQ(listener.waitFor("connect"), "");
    client->emit("register_user", "100042");
    const auto registered = dev_server_testing::parseJson(listener.waitFor("register_callback"));
    ASSERT_TRUE(registered.IsObject());
    EXPECT_TRUE(registered.HasMember("Msg") && registered["Msg"].IsString())
        << "the game counts a text \"Msg\" as registered";
    EXPECT_FALSE(peer->process().waitForLine("REGISTERED 100042").empty());

    client->emit("ping", R"({"type":100})");
    const auto pong = dev_server_testing::parseJson(listener.waitFor("pong"));
    ASSERT_TRUE(pong.IsObject() && pong.HasMember("type"));
    EXPECT_EQ(pong["type"].GetInt(), 100);

    const std::string chat = R"({"type":1,"msg":{"userId":7,"text":"hello"}})";
    const auto pushed = dev_server_testing::sendRequest(Type::POST, peer->url("/global_message"),
                                                        chat, {"Content-Type: application/json"});
    EXPECT_EQ(pushed.status, 200);
    EXPECT_EQ(pushed.json["sent"].GetInt(), 1);
    EXPECT_EQ(listener.waitFor("global_message"), chat);

    EXPECT_EQ(dev_server_testing::sendRequest(Type::POST, peer->url("/global_message"),
                                              R"({"type":"1"})", {})
                  .status,
              400)
        << "the game drops a message without a numeric type";
}

}  // namespace
