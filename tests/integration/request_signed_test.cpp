// A signed game-server request through the libcurl transport to a loopback server that checks
// the signature and the headers the way the game server does.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <mutex>
#include <string>
#include <vector>

#include "engine/host/host_link.h"
#include "engine/net/http_client.h"
#include "engine/scene/sprite_frame_cache.h"
#include "game/core/data/build_settings.h"
#include "game/core/data/game_options.h"
#include "game/core/screens/screen_test.h"
#include "game/core/services/user_system.h"
#include "integration/net_test_support.h"
#include "support/temp_dir.h"

namespace {

using net_testing::LoopbackHttpServer;
using net_testing::pumpUntil;
using screen_test::RecordingScreen;

// EVP_EncodeBlock writes four characters for each started group of three bytes and then a closing
// NUL, hence the extra character in the buffer. Four input bytes give a buffer of 9 and a return
// value of 8; the resize cuts the NUL off. Empty input gives an empty string.
std::string base64(const std::string& bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int size = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                     reinterpret_cast<const unsigned char*>(bytes.data()),
                                     static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(size));
    return out;
}

// Two lower-case digits per digest byte, so the 16 bytes of an MD5 become 32 characters. The
// padding in %02x matters: a byte of 5 must come out as 05. The third char of hex holds the NUL
// that snprintf writes.
std::string md5Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
    std::string out;
    char hex[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(hex, sizeof(hex), "%02x", digest[i]);
        out += hex;
    }
    return out;
}

// std::tolower is undefined for negative values other than EOF, so each char passes through
// unsigned char first.
std::string lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

class SignedRequestTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto* files = engine::FileUtils::getInstance();
        files->setWritablePath(writable.str());
        files->setDefaultResourceRootPath(testing_support::fixturePath("game"));
        files->setSearchPaths({"screens"});
        ASSERT_TRUE(Galdora::BuildSettings::getInstance()->loadFromFile(
            testing_support::fixturePath("game/build_settings.json")));

        // Runs on the server's side while the test pumps the client, so the list is changed under
        // the mutex. The verdict is kept as text for the test and also sent as the status: a badly
        // signed request gets 401 and fails in the client too. The handler holds this, so the
        // server must stop before the fixture goes away.
        const auto check = [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            problems.push_back(problemsWith(req));
            res.status = problems.back().empty() ? 200 : 401;
            res.set_content(R"({"msg":"OK","data":{"checked":true}})", "application/json");
        };
        server.routes().Post("/v1/shop/buy", check);
        // The optional group lets the path extension of the profile request through, as in
        // /v1/player/Profile/X7.
        server.routes().Get(R"(/v1/player/Profile(/.*)?)", check);
        server.start();

        // Built after the server's start because the address needs the port it listens on.
        rapidjson::Document options;
        options.Parse(("{\"server\":\"http://127.0.0.1:" + std::to_string(server.port()) +
                       "/v1\",\"minServerVersion\":7}")
                          .c_str());
        Galdora::GameOptions::getInstance()->init(options);
        auto* user = Galdora::UserSystem::getInstance();
        // The token and the player id are the ones problemsWith expects in the headers.
        user->accessToken = "token-1";
        user->playerIdText = "77";
        engine::SpriteFrameCache::getInstance()->registerFrame("LWait.png", engine::Size(32, 32));

        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene.get());
        engine::Director::getInstance()->mainLoop(1.0f / 60);
        screen = RecordingScreen::create();
        scene->addChild(screen.get());
    }
    // The screen and scene references go first, while the singletons still exist. The client is
    // destroyed before the server stops, and the pool is drained last.
    void TearDown() override {
        screen = nullptr;
        scene = nullptr;
        engine::HttpClient::destroyInstance();
        server.stop();
        Galdora::UserSystem::destroyInstance();
        Galdora::GameOptions::purgeGameOptions();
        Galdora::BuildSettings::destroyInstance();
        engine::HostLink::destroyInstance();
        engine::SpriteFrameCache::destroyInstance();
        engine::KeyValueStore::destroyInstance();
        engine::FileUtils::destroyInstance();
        engine::Director::destroyInstance();
        engine::AutoreleasePool::getInstance()->drain();
    }

    // What the server finds wrong with a request; empty when it is well signed.
    static std::string problemsWith(const httplib::Request& req) {
        // Rebuilds the signed message from what arrived: method, base64 of the body for POST
        // alone, then the lower-cased target and the unique id between two fixed texts. The target
        // is the raw one with its query, so an escape such as %C3 is signed as %c3.
        const std::string uniqueId = req.get_header_value("X-ApiAuth-UniqueId");
        std::string message = req.method;
        if (req.method == "POST") {
            message += base64(req.body);
        }
        message += "TestSigningText00001" + lower(req.target) + uniqueId + "TestSigningText00002";
        const std::pair<const char*, std::string> expected[] = {
            {"Authorization", "ApiAuth " + md5Hex(message)},
            {"access-token", "token-1"},
            {"Content-Type", "application/json"},
            {"X-ApiAuth-Username", "test-api-user"},
            {"Client-Version", "7"},
            {"Player-Id", "77"},
        };
        // Each mismatch is added instead of returning at the first, so one failure shows them
        // together. A missing header reads as an empty value and is reported as ''.
        std::string problems;
        // The id's value cannot be known beforehand, so it is checked for presence here and for
        // its value through the hash.
        if (uniqueId.empty()) {
            problems += "no unique id; ";
        }
        for (const auto& [name, value] : expected) {
            if (req.get_header_value(name) != value) {
                problems += std::string(name) + " is '" + req.get_header_value(name) + "'; ";
            }
        }
        if (req.get_header_value("Accept-Encoding").find("gzip") == std::string::npos) {
            problems += "gzip not accepted; ";
        }
        return problems;
    }

    testing_support::TempDir writable;
    LoopbackHttpServer server;
    engine::RefPtr<engine::Scene> scene;
    engine::RefPtr<RecordingScreen> screen;
    // Guards problems, which the request handler fills and the test reads.
    std::mutex mutex;
    // One entry per request received, in order of arrival; an empty string stands for a request
    // without faults.
    std::vector<std::string> problems;
};

TEST_F(SignedRequestTest, TheServerAcceptsTheSignatureAndHeaders) {
    rapidjson::Document post;
    post.Parse(R"({"itemId":12,"note":"a b"})");
    screen->sendRequest("item_buy", post, true);
    rapidjson::Document get;
    // The name has spaces, a non-ASCII letter and an ampersand, which a query cannot carry
    // unescaped. The id is 2^53 + 1, which a double would round to 9007199254740992.
    get.Parse(R"({"Name":"Röst & co","id":9007199254740993})");
    screen->sendRequest("profile_get", get, true, "/X7");
    // The two requests may finish in either order; the checks below are the same for both and do
    // not depend on it.
    ASSERT_TRUE(pumpUntil([this] { return screen->calls.size() == 2; }));

    std::lock_guard lock(mutex);
    // Without the count, the loop below would pass on an empty list, and a request sent twice
    // would go unnoticed.
    ASSERT_EQ(problems.size(), 2u);
    for (const std::string& found : problems) {
        EXPECT_EQ(found, "");
    }
    for (const auto& call : screen->calls) {
        EXPECT_FALSE(call.cause.has_value()) << call.apiName;
        EXPECT_EQ(call.reply, R"({"msg":"OK","data":{"checked":true}})");
    }
    EXPECT_EQ(screen->getPendingRequestCount(), 0u);
}

}  // namespace
