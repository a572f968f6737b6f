// A friend request by code that the dev server fails: the error-log record the game keeps, and
// that the server's log endpoint receives, holds no access token.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/storage/file_utils.h"
#include "game/core/data/crypto_helper.h"
#include "game/core/screens/error_cache.h"
#include "game/core/screens/screen_test.h"
#include "game/social/add_friend_by_code_popup.h"
#include "integration/dev_server_test_support.h"

namespace {

using Type = engine::HttpRequest::Type;

// Runs the game's screens against a real dev server process: the base fixture is set up first,
// then its client is turned to the libcurl transport and the game is pointed at the server.
// Teardown goes the other way, with the client destroyed before the server it talks to.
class SocialErrorLogTest : public screen_test::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        server = dev_server_testing::startDevServer();
        engine::HttpClient::getInstance()->setTransport(nullptr);  // libcurl
        ASSERT_TRUE(dev_server_testing::pointGameAt(*server));
        for (const char* folder : {"game/social", "gallery/common"}) {
            engine::FileUtils::getInstance()->addSearchPath(testing_support::fixturePath(folder),
                                                            true);
        }
    }
    void TearDown() override {
        engine::HttpClient::destroyInstance();
        server.reset();
        ScreenTest::TearDown();
    }
    std::unique_ptr<dev_server_testing::LoopbackProcess> server;
};

TEST_F(SocialErrorLogTest, AFailedCodeRequestLogsNoToken) {
    // The login comes before the switch to error mode, so the game holds a real token whose text
    // can be searched for afterwards.
    const auto login =
        dev_server_testing::logIn(*server, dev_server_testing::Signer::fromSettings());
    user()->accessToken = login.accessToken;
    user()->playerIdText = login.playerId;
    ASSERT_EQ(dev_server_testing::sendRequest(Type::POST, server->url("/__control"),
                                              R"({"mode":"error"})", {})
                  .status,
              200);

    Galdora::AddFriendByCodePopup* popup = Galdora::AddFriendByCodePopup::create(nullptr);
    ASSERT_NE(popup, nullptr);
    root->pushPopup(popup);
    frames.runSeconds(1.0f);
    ASSERT_NE(popup->getEditBox(), nullptr);
    popup->getEditBox()->beginEditing();
    popup->getEditBox()->typeText("70412");
    // Called directly in place of a tap on the button; it sends the request with the typed code.
    popup->confirmCallback();
    // Held by reference, so the wait sees the record when the failed reply adds it.
    const auto& queue = Galdora::ErrorCache::getInstance()->getQueue();
    ASSERT_TRUE(net_testing::pumpUntil([&] { return !queue.empty(); }));
    const Galdora::ErrorData& record = queue.back().data;
    EXPECT_EQ(record.statusCode, 500);
    EXPECT_NE(record.requestUrl.find("/friend/code"), std::string::npos);
    EXPECT_EQ(record.requestBody.find(login.accessToken), std::string::npos) << record.requestBody;

    // The record as the log endpoint receives it.
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    // The test serialises the record and posts it itself, using the game's own writeJson, so the
    // endpoint gets the game's format.
    record.writeJson(writer, "test phone");
    ASSERT_EQ(
        dev_server_testing::sendRequest(Type::POST, server->url("/api/main/setlog"),
                                        buffer.GetString(), {"Content-Type: application/json"})
            .status,
        200);
    const auto state =
        dev_server_testing::sendRequest(Type::GET, server->url("/__control"), "", {});
    ASSERT_TRUE(state.json["errorLogs"].IsArray());
    // Exactly the one record posted above, so index 0 below is that record.
    ASSERT_EQ(state.json["errorLogs"].Size(), 1u);
    // This search finds a token in clear text only. The request body is stored as base64, where a
    // token would not show, so it is decoded and searched separately below.
    EXPECT_EQ(state.body.find(login.accessToken), std::string::npos);
    const auto body =
        Galdora::CryptoHelper::base64Decode(state.json["errorLogs"][0]["requestBody"].GetString());
    // An undecodable body gives no value, and the lines below dereference it.
    ASSERT_TRUE(body.has_value());
    EXPECT_EQ(body->find(login.accessToken), std::string::npos) << *body;
    // An empty body would also pass the search above; finding the member's name shows that the
    // real request body was logged.
    EXPECT_NE(body->find("\"Token\""), std::string::npos) << "the member is kept, its value not";
}

}  // namespace
