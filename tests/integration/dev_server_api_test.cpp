// The dev server binary on a free port, reached through the engine's libcurl client: signed
// requests, refusals, the start-up replies read by the game's readers, modes, the asset
// manifest and the error-log endpoint.
#include <gtest/gtest.h>

#include <ctime>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/autorelease_pool.h"
#include "engine/events/event_dispatcher.h"
#include "engine/events/event_listener.h"
#include "engine/net/assets_updater.h"
#include "engine/storage/file_utils.h"
#include "game/core/data/game_configs.h"
#include "game/core/data/game_options.h"
#include "game/fight/ending/fight_ending_reply.h"
#include "game/roosters/rooster_data.h"
#include "integration/dev_server_test_support.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using dev_server_testing::LoopbackProcess;
using dev_server_testing::Reply;
using dev_server_testing::SignedCall;
using dev_server_testing::Signer;
using Type = engine::HttpRequest::Type;

// This address is handed to the server on its command line and compared with what the base info
// returns as config 21. The tests themselves open no connection to it.
const char* const kSocketUrl = "http://127.0.0.1:4567";
// With "NA" as the version the server sends the whole base info. A request that names the stored
// version gets null data instead.
const std::string kBaseInfoBody = R"({"lang":"en","version":"NA"})";

// Each test calls start() itself, because the options differ from test to test. Requests to the
// game's API go through call() and send(), which sign them; the control endpoints are reached
// unsigned through control() or sendRequest. The engine and game singletons used on the way are
// shared by the whole test program, so TearDown removes them.
class DevServerTest : public ::testing::Test {
  protected:
    // The HTTP client goes before the server it talks to. Without the destroyInstance calls,
    // configs and options read in one test would still be there in the next. In the test whose
    // start throws, the server pointer is still null and reset() does nothing.
    void TearDown() override {
        engine::HttpClient::destroyInstance();
        server.reset();
        Galdora::GameConfigs::destroyInstance();
        Galdora::GameOptions::purgeGameOptions();
        engine::FileUtils::destroyInstance();
        engine::Director::destroyInstance();
        // The pool is drained last, so that whatever the steps above put into it is released as
        // well.
        engine::AutoreleasePool::getInstance()->drain();
    }

    // The server pointer is set only when startDevServer returns. An exception from it passes
    // through to the test, which one of the tests below counts on.
    void start(std::vector<std::string> options = {}) {
        options.insert(options.end(), {"--socket-url", kSocketUrl});
        server = dev_server_testing::startDevServer(std::move(options));
    }

    // The call made here carries no session. A test that needs one copies accessToken and playerId
    // into it before sending, because send() builds the headers from the call as it stands at that
    // moment.
    static SignedCall call(Type type, const std::string& relativeUrl, const std::string& body) {
        return dev_server_testing::unsignedCall(type, relativeUrl, body);
    }
    Reply send(const SignedCall& made) { return send(made, signer.headers(made)); }
    // Takes the headers as given, so that a test can spoil them after signing. The API prefix is
    // added here: "/game/baseinfo" is sent to "/api/v1/game/baseinfo".
    Reply send(const SignedCall& made, const std::vector<std::string>& headers) {
        return dev_server_testing::sendRequest(made.type, server->url("/api/v1" + made.relativeUrl),
                                               made.body, headers);
    }
    // Control requests lie outside "/api/v1" and carry just a content type, with no signature and
    // no session.
    Reply control(const std::string& body) {
        return dev_server_testing::sendRequest(Type::POST, server->url("/__control"), body,
                                               {"Content-Type: application/json"});
    }
    // Logs in anew at each call and returns a call whose accessToken and playerId stand for the
    // session. Keep the result when several requests are to belong to the same session.
    SignedCall loggedIn() { return dev_server_testing::logIn(*server, signer); }

    // When the reply has no text under "msg", the body comes back in angle brackets: a body of
    // oops gives "<oops>". Such a value equals none of the expected messages, and the failed
    // comparison then shows what was received.
    static std::string msg(const Reply& reply) {
        return reply.json.IsObject() && reply.json.HasMember("msg") && reply.json["msg"].IsString()
                   ? reply.json["msg"].GetString()
                   : "<" + reply.body + ">";
    }

    Signer signer = Signer::fromSettings();
    // Owns the server process; null until start() has succeeded, so send() and control() must not
    // be called before it.
    std::unique_ptr<LoopbackProcess> server;
};

// Pins the test's own signer to signatures computed outside C++ (printf | base64 | md5sum).
TEST(DevServerSignatureTest, TheTestSignerMatchesKnownSignatures) {
    struct Case {
        Type type;
        std::string relativeUrl;
        std::string body;
        std::string uniqueId;
        std::string signature;
    };
    // One POST with a body and one GET with upper case in its query, each with a fixed unique id.
    // The id is part of what is signed, so an id made up per run would give another signature each
    // time.
    const Case cases[] = {
        {Type::POST, "/game/baseinfo", kBaseInfoBody, "3f2a9c1e-7b4d-4e8a-9c0f-1d2e3f4a5b6c",
         "616ab17975e37fdd628bd57328340cba"},
        {Type::GET, "/shop/package/check?ItemId=7001&Market=128", "",
         "c0ffee00-0000-4000-8000-000000000001", "f637215a861650fef03c35cfa345810b"},
    };
    const Signer signer = Signer::fromSettings();
    for (const Case& c : cases) {
        // The call is filled in by hand so that the unique id of the row is used.
        SignedCall made;
        made.type = c.type;
        made.relativeUrl = c.relativeUrl;
        made.body = c.body;
        made.uniqueId = c.uniqueId;
        // If the signer were wrong, the signed requests in the tests below would be refused as
        // well; a failure here shows that the cause is on the test's side and not in the server.
        EXPECT_EQ(signer.sign(made), c.signature) << c.relativeUrl;
    }
}

// Follows the start-up in the order of its requests: the full base info, the base info again with
// the version now held, then the login and a request that needs its session.
TEST_F(DevServerTest, StartUpRepliesAreReadByTheGameAndLoginOpensASession) {
    start();
    const Reply baseInfo = send(call(Type::POST, "/game/baseinfo", kBaseInfoBody));
    ASSERT_EQ(baseInfo.status, 200) << baseInfo.body;
    ASSERT_EQ(msg(baseInfo), "OK");
    const rapidjson::Value& data = baseInfo.json["data"];
    // HasMember has to come first, since RapidJSON's operator[] asserts when the member is
    // missing. An empty list counts as a failure too.
    for (const char* list : {"armors", "weapons", "consumable", "packages"}) {
        ASSERT_TRUE(data.HasMember(list) && data[list].IsArray() && !data[list].Empty()) << list;
    }
    // The game's own reader takes the reply, so a field the game cannot read fails here with the
    // reader's reason.
    auto* configs = Galdora::GameConfigs::getInstance();
    EXPECT_TRUE(configs->initFromServer(data)) << configs->getLastReadFailure();
    EXPECT_EQ(configs->getConfigQuietly(21).asString(), kSocketUrl);

    // Asks again with the version just received. The language differs from the first request, and
    // the server still treats the version as current.
    const std::string version = data["version"].GetString();
    const Reply current =
        send(call(Type::POST, "/game/baseinfo", R"({"lang":"fa","version":")" + version + R"("})"));
    EXPECT_EQ(msg(current), "OK");
    // The key is still there, but its value is null: this is how the reply says that nothing has
    // to be replaced.
    EXPECT_TRUE(current.json.HasMember("data") && current.json["data"].IsNull())
        << "the stored version is current";

    const SignedCall session = loggedIn();
    EXPECT_EQ(session.accessToken.size(), 32u);
    // This is a second login for the same device. The first session is used again in the cases
    // below and has to be accepted, so a new login does not end an earlier one.
    EXPECT_NE(loggedIn().accessToken, session.accessToken) << "a fresh token per login";

    struct Case {
        const char* what;
        std::string token;
        std::string playerId;
        const char* expected;
    };
    const Case cases[] = {
        {"the session", session.accessToken, session.playerId, "OK"},
        {"no session", "", "", "INVALID_ACCESS_TOKEN"},
        {"an unknown token", std::string(32, 'a'), session.playerId, "INVALID_ACCESS_TOKEN"},
        {"another player", session.accessToken, "7", "INVALID_ACCESS_TOKEN"},
    };
    for (const Case& c : cases) {
        // Built inside the loop because each request needs a unique id of its own; a used one is
        // refused.
        SignedCall equip = call(Type::POST, "/game/equip", R"({"roosterId":5001})");
        equip.accessToken = c.token;
        equip.playerId = c.playerId;
        const Reply reply = send(equip);
        // A bad session is reported in "msg" under status 200. A bad signature, in contrast, is
        // answered with status 401.
        EXPECT_EQ(reply.status, 200) << c.what;
        EXPECT_EQ(msg(reply), c.expected) << c.what;
    }
}

// Takes properly signed requests and spoils one thing at a time. What concerns the signature, its
// scheme, the unique id or the API user is answered with 401; a fault in the other headers or in
// the body, though properly signed, with 400.
TEST_F(DevServerTest, OnlyRequestsSignedAsTheGameSignsThemAreAnswered) {
    start();
    const SignedCall session = loggedIn();
    // Returns a function that puts another line in place of the named header. The colon belongs to
    // the comparison so that a longer name with the same beginning does not match. Name and line
    // are captured by value, because the function runs long after these arguments are gone.
    const auto replace = [](const std::string& name, const std::string& line) {
        return [name, line](std::vector<std::string>& headers) {
            for (std::string& header : headers) {
                if (header.rfind(name + ":", 0) == 0) {
                    header = line;
                }
            }
        };
    };
    // Like replace, but takes the header out altogether. The inner lambda may capture by
    // reference, as erase_if has finished with it before the function returns.
    const auto drop = [](const std::string& name) {
        return [name](std::vector<std::string>& headers) {
            std::erase_if(headers,
                          [&](const std::string& h) { return h.rfind(name + ":", 0) == 0; });
        };
    };
    // A null tamper leaves the headers as the signer made them.
    struct Case {
        const char* what;
        SignedCall made;
        std::function<void(std::vector<std::string>&)> tamper;
        long status;
        const char* msg;
    };
    const SignedCall baseInfo = call(Type::POST, "/game/baseinfo", kBaseInfoBody);
    // The upper-case letters in the query are the point: the signature covers the lower-cased
    // path, while the URL is sent with its letters as they are. The request also needs a session
    // to be answered with OK.
    SignedCall upperQuery = call(Type::GET, "/shop/package/check?ItemId=7001&Market=128", "");
    upperQuery.accessToken = session.accessToken;
    upperQuery.playerId = session.playerId;
    SignedCall badLogin = call(Type::POST, "/player/login", R"({"DeviceId":"d","Market":"128"})");
    SignedCall notJson = call(Type::POST, "/game/baseinfo", "{lang");
    SignedCall arrayLogin = call(Type::POST, "/player/login", "[]");
    // 32 hexadecimal digits have the form of an MD5 sum, so only the value is wrong and not the
    // shape of the header.
    const std::string otherSignature = "Authorization: ApiAuth " + std::string(32, '0');
    // Several rows share one call and with it one unique id. A row that expects 200 must therefore
    // stay the first to use its call, since a second request with the same id is refused. The rows
    // that expect 400 on the shared call show that a missing or odd header is reported ahead of
    // the used id, which would give 401.
    const Case cases[] = {
        {"as the game sends it", baseInfo, nullptr, 200, "OK"},
        {"upper case in the query, signed lower", upperQuery, nullptr, 200, "OK"},
        {"another signature", baseInfo, replace("Authorization", otherSignature), 401,
         "UNAUTHORIZED"},
        {"signed without lowering the path", upperQuery,
         replace("Authorization", "Authorization: ApiAuth " +
                                      dev_server_testing::md5Of(
                                          "GET" + signer.first + "/v1" + upperQuery.relativeUrl +
                                          upperQuery.uniqueId + signer.second)),
         401, "UNAUTHORIZED"},
        {"another unique id than signed", baseInfo,
         replace("X-ApiAuth-UniqueId", "X-ApiAuth-UniqueId: 0-other"), 401, "UNAUTHORIZED"},
        {"no unique id", baseInfo, drop("X-ApiAuth-UniqueId"), 401, "UNAUTHORIZED"},
        {"no Authorization", baseInfo, drop("Authorization"), 401, "UNAUTHORIZED"},
        {"another scheme", baseInfo,
         replace("Authorization", "Authorization: Bearer " + std::string(32, '0')), 401,
         "UNAUTHORIZED"},
        {"another API user", baseInfo, replace("X-ApiAuth-Username", "X-ApiAuth-Username: x"), 401,
         "UNAUTHORIZED"},
        {"no API user", baseInfo, drop("X-ApiAuth-Username"), 401, "UNAUTHORIZED"},
        {"no Content-Type", baseInfo, drop("Content-Type"), 400, "BAD_REQUEST"},
        {"another Accept-Encoding", baseInfo,
         replace("Accept-Encoding", "Accept-Encoding: identity"), 400, "BAD_REQUEST"},
        {"a client version with a fraction", baseInfo,
         replace("Client-Version", "Client-Version: 12.5"), 400, "BAD_REQUEST"},
        {"no client version", baseInfo, drop("Client-Version"), 400, "BAD_REQUEST"},
        {"a header twice", baseInfo,
         [](std::vector<std::string>& headers) { headers.push_back("Client-Version: 12"); }, 400,
         "BAD_REQUEST"},
        {"a body that is not JSON", notJson, nullptr, 400, "BAD_REQUEST"},
        {"a login body with a text market", badLogin, nullptr, 400, "BAD_REQUEST"},
        {"a login body that is an array", arrayLogin, nullptr, 400, "BAD_REQUEST"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> headers = signer.headers(c.made);
        // A std::function made from nullptr is false here, and calling it would throw.
        if (c.tamper) {
            c.tamper(headers);
        }
        const Reply reply = send(c.made, headers);
        EXPECT_EQ(reply.status, c.status) << c.what << ": " << reply.body;
        EXPECT_EQ(msg(reply), c.msg) << c.what;
    }

    // A replayed request: the same unique id, signature and body a second time.
    const SignedCall once = call(Type::POST, "/game/baseinfo", kBaseInfoBody);
    // send() makes the headers again for each request, but the unique id lives in the call, so the
    // second request bears the same signature as the first.
    EXPECT_EQ(send(once).status, 200);
    const Reply replayed = send(once);
    EXPECT_EQ(replayed.status, 401);
    EXPECT_EQ(msg(replayed), "UNAUTHORIZED");

    // Both requests are properly signed, so the answer depends on the route alone: 404 for a path
    // that no API has, 405 for a known path with the wrong method.
    EXPECT_EQ(send(call(Type::POST, "/no/such/api", "{}")).status, 404);
    EXPECT_EQ(send(call(Type::GET, "/game/baseinfo", "")).status, 405);
}

TEST_F(DevServerTest, ModesSwitchFromTheCommandLineAndAtRunTime) {
    // The mode given here is checked by the first row of the table, before any control request has
    // been made.
    start({"--mode", "maintenance"});
    struct Case {
        const char* mode;
        long status;
        const char* msg;
    };
    // The order of the rows matters. The first has no mode and sees the one from the command line,
    // each later row switches and then asks, and "normal" has to be last because the final check
    // of the test reads it back.
    const Case cases[] = {
        {nullptr, 503, "MAINTENANCE_MODE"},  // as started
        {"old-client", 400, "INVALID_CLIENT_VERSION"},
        {"error", 500, "INTERNAL_ERROR"},
        {"maintenance", 503, "MAINTENANCE_MODE"},
        {"normal", 200, "OK"},
    };
    for (const Case& c : cases) {
        if (c.mode) {
            // Control requests have to be answered with 200 in each mode, maintenance and error
            // included; otherwise there would be no way back from them at run time.
            const Reply switched = control(std::string(R"({"mode":")") + c.mode + "\"}");
            ASSERT_EQ(switched.status, 200) << switched.body;
            EXPECT_STREQ(switched.json["mode"].GetString(), c.mode);
        }
        // Built and signed afresh for each mode, so that a refusal comes from the mode and not
        // from a used unique id.
        const Reply reply = send(call(Type::POST, "/game/baseinfo", kBaseInfoBody));
        EXPECT_EQ(reply.status, c.status) << (c.mode ? c.mode : "maintenance");
        EXPECT_EQ(msg(reply), c.msg);
    }
    // An unknown mode and a body that is not JSON are both refused. The state read afterwards must
    // still say "normal", so neither of them changed anything.
    EXPECT_EQ(control(R"({"mode":"holiday"})").status, 400);
    EXPECT_EQ(control("mode").status, 400);
    const Reply state =
        dev_server_testing::sendRequest(Type::GET, server->url("/__control"), "", {});
    EXPECT_STREQ(state.json["mode"].GetString(), "normal");
}

// The socket server asks whether a registration is that of a login; the socket address can
// follow a socket server started after the dev server.
TEST_F(DevServerTest, SessionChecksAndTheSocketAddressAtRunTime) {
    start();
    const SignedCall session = loggedIn();
    const auto check = [&](const std::string& body) {
        return dev_server_testing::sendRequest(Type::POST, server->url("/__control/session"), body,
                                               {"Content-Type: application/json"});
    };
    // The values are pasted into the JSON unescaped, so they must not contain quotes or
    // backslashes.
    const auto pair = [](const std::string& playerId, const std::string& token) {
        return R"({"playerId":")" + playerId + R"(","accessToken":")" + token + R"("})";
    };
    struct Case {
        const char* name;
        std::string body;
        bool valid;
    };
    // An empty token is a well-formed question with the answer "not valid". It differs from the
    // body without any token further down, which is refused with 400.
    const Case cases[] = {
        {"the session", pair(session.playerId, session.accessToken), true},
        {"an unknown token", pair(session.playerId, std::string(32, 'a')), false},
        {"another player", pair("7", session.accessToken), false},
        {"no token", pair(session.playerId, ""), false},
    };
    for (const Case& c : cases) {
        // The status is 200 for invalid pairs as well; the answer is in "valid".
        const Reply reply = check(c.body);
        ASSERT_EQ(reply.status, 200) << c.name;
        EXPECT_EQ(reply.json["valid"].GetBool(), c.valid) << c.name;
        EXPECT_EQ(reply.json.HasMember("name"), c.valid) << "only a session's player is named";
    }
    // The socket server writes the session's player and clan into its chat lines.
    const Reply named = check(pair(session.playerId, session.accessToken));
    // The expected name and clan are read from the file in the server's data folder, so the test
    // follows when that data is edited.
    const rapidjson::Document login = dev_server_testing::parseJson(
        dev_server_testing::readText(dev_server_testing::kServerDataDir + "/player_login.json"));
    // The types are checked with ASSERT because RapidJSON's getters assert on a value of another
    // type, which would end the test program instead of failing one test.
    ASSERT_TRUE(named.json["name"].IsString() && named.json["clanId"].IsInt64() &&
                named.json["clanName"].IsString())
        << named.body;
    EXPECT_STREQ(named.json["name"].GetString(), login["name"].GetString());
    EXPECT_EQ(named.json["clanId"].GetInt64(), login["clanId"].GetInt64());
    // An empty body, an array, a pair without its token, and a player id given as a number where
    // text is expected.
    for (const char* malformed :
         {"", "[]", R"({"playerId":"1"})", R"({"playerId":1,"accessToken":"x"})"}) {
        EXPECT_EQ(check(malformed).status, 400) << malformed;
    }

    const std::string moved = "http://127.0.0.1:4999";
    // Moves the address on the running server. The base info asked for next must carry the new one
    // as config 21 without a restart.
    dev_server_testing::setSocketUrl(*server, moved);
    const Reply baseInfo = send(call(Type::POST, "/game/baseinfo", kBaseInfoBody));
    auto* configs = Galdora::GameConfigs::getInstance();
    ASSERT_TRUE(configs->initFromServer(baseInfo.json["data"])) << configs->getLastReadFailure();
    EXPECT_EQ(configs->getConfigQuietly(21).asString(), moved);
    // An address that is not text is refused by the same control endpoint.
    EXPECT_EQ(control(R"({"socketUrl":7})").status, 400);
}

// The engine's asset updater takes the server's manifest: every md5 must match what is served.
TEST_F(DevServerTest, TheManifestDescribesTheServedFiles) {
    start();
    const Reply manifest = dev_server_testing::sendRequest(
        Type::GET, server->url("/manifests/project.manifest"), "", {});
    // Uses the engine's own manifest parser, so the test gets the URLs and assets the way the
    // updater does.
    const auto parsed = engine::AssetsManifest::parse(manifest.body);
    ASSERT_TRUE(parsed) << manifest.body;
    // Without this check, a manifest with no assets would let the comparison loop at the end pass
    // without comparing anything.
    ASSERT_FALSE(parsed->getAssets().empty());
    // The server gets its port when it starts, so the expected addresses are built from the
    // running process; a manifest naming a fixed port would fail here.
    EXPECT_EQ(parsed->getPackageUrl(), server->url("/assets/"));
    EXPECT_EQ(parsed->getManifestFileUrl(), server->url("/manifests/project.manifest"));
    const Reply version =
        dev_server_testing::sendRequest(Type::GET, parsed->getVersionFileUrl(), "", {});
    // The small version file and the full manifest are two replies, and they have to name the same
    // version.
    EXPECT_EQ(std::string(version.json["version"].GetString()), parsed->getVersion());

    testing_support::TempDir root;
    fs::create_directories(root.path() / "bundle" / "manifests");
    // The bundled manifest is the starting point of the update: the low version 0.1 and no assets
    // at all. Each asset of the server is thus new to the updater and has to be downloaded, which
    // the loop at the end relies on.
    std::ofstream(root.path() / "bundle" / "manifests" / "project.manifest")
        << R"({"version":"0.1","packageUrl":")" << parsed->getPackageUrl()
        << R"(","remoteManifestUrl":")" << parsed->getManifestFileUrl() << R"(","assets":{}})";
    // Makes the relative name "manifests/project.manifest" resolve to the file just written in the
    // bundle folder.
    engine::FileUtils::getInstance()->setDefaultResourceRootPath((root.path() / "bundle").string());
    // The slash at the end is needed, because asset paths are simply appended to this text further
    // down.
    const std::string storage = (root.path() / "storage").string() + "/";
    engine::RefPtr<engine::AssetsUpdater> updater =
        engine::AssetsUpdater::create("manifests/project.manifest", storage);
    // Collects the event codes in order of arrival; the last one decides whether the update is
    // over.
    std::vector<engine::EventAssetsUpdater::EventCode> codes;
    // The listener is added before update() is called, so that no early event is missed.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
        updater->createListener(
            [&](engine::EventAssetsUpdater* event) { codes.push_back(event->getEventCode()); }),
        1);
    updater->update();
    using Code = engine::EventAssetsUpdater::EventCode;
    // The update goes on while the loop is pumped, so the test runs it until one of three final
    // codes arrives. The check for an empty list comes first, since back() on an empty vector is
    // undefined.
    ASSERT_TRUE(net_testing::pumpUntil([&] {
        return !codes.empty() &&
               (codes.back() == Code::UPDATE_FINISHED || codes.back() == Code::UPDATE_FAILED ||
                codes.back() == Code::ERROR_PARSE_MANIFEST);
    }));
    EXPECT_EQ(codes.back(), Code::UPDATE_FINISHED);
    // ERROR_UPDATING is not among the final codes waited for above, so it is counted over the
    // whole list: a failed asset has to show even when the last event says finished.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), Code::ERROR_UPDATING), 0);
    // Two comparisons per file. The MD5 sum shows that the manifest describes what was stored, and
    // the comparison with the server's data folder shows that the stored bytes are those of the
    // source file.
    for (const auto& [path, asset] : parsed->getAssets()) {
        const std::string served = dev_server_testing::readText(storage + path);
        EXPECT_EQ(dev_server_testing::md5Of(served), asset.md5) << path;
        EXPECT_EQ(served, dev_server_testing::readText(dev_server_testing::kServerDataDir +
                                                       "/assets/" + path))
            << path;
    }
    EXPECT_EQ(
        dev_server_testing::sendRequest(Type::GET, server->url("/assets/updates/none"), "", {})
            .status,
        404);
}

TEST_F(DevServerTest, TheErrorLogTakesWholeRecords) {
    start();
    const std::string record =
        R"({"Id":0,"market":"googleplay","gameName":"Zemlora","language":"en",)"
        R"("requestUrl":"http://127.0.0.1/api/v1/game/baseinfo","requestFullUrl":)"
        R"("http://127.0.0.1/api/v1/game/baseinfo","requestBody":"e30=","response":"",)"
        R"("statusCode":500,"playerId":"","flavor":"global","errorBuffer":"","deviceSpec":"ZGV2"})";
    // The error log has its own path outside "/api/v1" and takes records without signature or
    // session.
    const auto post = [&](const std::string& body) {
        return dev_server_testing::sendRequest(Type::POST, server->url("/api/main/setlog"), body,
                                               {"Content-Type: application/json"});
    };
    const Reply accepted = post(record);
    EXPECT_EQ(accepted.status, 200);
    EXPECT_EQ(msg(accepted), "OK");
    std::string withoutStatus = record;
    // The 17 characters are exactly the text "statusCode":500, with its quotes and the comma. The
    // rest is still valid JSON, so the refusal is due to the missing field and not to broken
    // syntax.
    withoutStatus.replace(withoutStatus.find("\"statusCode\":500,"), 17, "");
    EXPECT_EQ(post(withoutStatus).status, 400);
    EXPECT_EQ(post("[]").status, 400);

    const Reply state =
        dev_server_testing::sendRequest(Type::GET, server->url("/__control"), "", {});
    ASSERT_TRUE(state.json["errorLogs"].IsArray());
    // Three records were posted and one was accepted, so the refused ones must leave no entry.
    ASSERT_EQ(state.json["errorLogs"].Size(), 1u);
    EXPECT_EQ(state.json["errorLogs"][0]["statusCode"].GetInt(), 500);
}

// The log names requests and outcomes, never header values or secrets.
TEST_F(DevServerTest, TheLogKeepsSecretsOut) {
    start();
    const SignedCall session = loggedIn();
    SignedCall equip = call(Type::POST, "/game/equip", "{}");
    equip.accessToken = session.accessToken;
    equip.playerId = session.playerId;
    send(equip);
    SignedCall refused = call(Type::POST, "/game/baseinfo", kBaseInfoBody);
    std::vector<std::string> headers = signer.headers(refused);
    // Counts on signer.headers() placing the Authorization line second. The 32 letters "f" are
    // easy to find again in the log lines should the server print the signature it was sent.
    headers[1] = "Authorization: ApiAuth " + std::string(32, 'f');
    send(refused, headers);
    // The server's output comes from another process and may arrive late. Waiting for the line of
    // the last request means the lines of the earlier ones are there too when the list is copied.
    ASSERT_FALSE(
        server->process().waitForLine("POST /api/v1/game/baseinfo game_baseinfo -> 401").empty());
    const std::vector<std::string> lines = server->process().lines();
    // The search compares whole lines, so the entry must hold nothing after the outcome.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "POST /api/v1/game/equip game_equip -> 200 OK"),
              lines.end());
    for (const std::string& line : lines) {
        // The list covers the API user, the two secret texts used in signing, the session's token
        // and the forged signature. Each log line is searched for each of them, whichever request
        // it belongs to.
        for (const std::string& secret : {signer.apiUserName, signer.first, signer.second,
                                          session.accessToken, std::string(32, 'f')}) {
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        }
    }
}

// The campaign fight's begin, as the fight entry reads it: the player's rooster, the campaign's
// robot of the id asked for, and a new 64-bit fight id each time.
TEST_F(DevServerTest, TheCampaignFightBeginsWithThePlayersRoosterAndTheRobot) {
    start();
    const SignedCall session = loggedIn();
    // Makes a new call for each body, so every request has a unique id of its own while the
    // session stays the same.
    auto begin = [&](const std::string& body) {
        SignedCall made = call(Type::POST, "/fight/camp/begin", body);
        made.accessToken = session.accessToken;
        made.playerId = session.playerId;
        return send(made);
    };
    const Reply first = begin(R"({"roosterId":5001,"robotRoosterId":1})");
    ASSERT_EQ(first.status, 200) << first.body;
    ASSERT_EQ(msg(first), "OK");
    const rapidjson::Value& data = first.json["data"];
    // This refers into the document held by "first", which must stay alive until the fight ids are
    // compared below.
    ASSERT_TRUE(data.IsObject()) << first.body;
    Galdora::RoosterData player;
    Galdora::RoosterData robot;
    // Both roosters go through the reader the game uses, so a missing or mistyped field shows here
    // and not only in a fight.
    EXPECT_TRUE(player.initWithJson(data["rooster"]));
    EXPECT_TRUE(robot.initWithJson(data["opponentRooster"]));
    EXPECT_EQ(player.getId(), 5001);
    EXPECT_EQ(robot.getId(), 1);
    EXPECT_EQ(robot.getName(), "Dock Pecker") << "the campaign's robot";
    ASSERT_TRUE(data["fightId"].IsInt64());
    EXPECT_FALSE(data["hasTotem"].GetBool());

    const Reply second = begin(R"({"roosterId":5002,"robotRoosterId":2})");
    ASSERT_EQ(msg(second), "OK");
    EXPECT_NE(second.json["data"]["fightId"].GetInt64(), data["fightId"].GetInt64());

    struct Case {
        const char* what;
        std::string body;
    };
    // All four are refused with status 400, unlike a bad session, which is answered with 200 and a
    // message. The last body holds the right id as text, so ids are not converted.
    for (const Case& c :
         {Case{"a rooster of another player", R"({"roosterId":7,"robotRoosterId":1})"},
          Case{"a robot of no level", R"({"roosterId":5001,"robotRoosterId":999})"},
          Case{"no robot", R"({"roosterId":5001})"},
          Case{"an id as text", R"({"roosterId":"5001","robotRoosterId":1})"}}) {
        const Reply refused = begin(c.body);
        EXPECT_EQ(refused.status, 400) << c.what;
        EXPECT_EQ(msg(refused), "BAD_REQUEST") << c.what;
    }
}

}  // namespace

namespace {

TEST_F(DevServerTest, TheCampaignIsSentUnlessTheGameHoldsItsVersion) {
    start();
    SignedCall session = loggedIn();
    // The version is part of the query, so it is signed along with the path. "na" matches no
    // stored version and brings the whole campaign.
    const auto campaign = [&](const std::string& version) {
        SignedCall made = call(Type::GET, "/game/campaign?lang=en&version=" + version, "");
        made.accessToken = session.accessToken;
        made.playerId = session.playerId;
        return send(made);
    };
    const Reply fresh = campaign("na");
    ASSERT_EQ(msg(fresh), "OK") << fresh.body;
    const rapidjson::Value& data = fresh.json["data"];
    ASSERT_TRUE(data.HasMember("world") && data["world"]["worlds"].IsObject()) << fresh.body;
    EXPECT_TRUE(data["campaignProgress"].IsObject());

    // Sends back the version just received. "data" is still an object and only "world" is left
    // out, unlike the base info, whose "data" turns null when the version is current.
    const Reply held = campaign(data["world"]["version"].GetString());
    EXPECT_EQ(msg(held), "OK");
    EXPECT_FALSE(held.json["data"].HasMember("world")) << held.body;
}

TEST_F(DevServerTest, ACampaignCommitIsAnsweredWithAWonFightTheEndingReads) {
    start();
    const SignedCall session = loggedIn();
    // No fight is begun first in this test; the commit is answered for the id 1 all the same.
    SignedCall commit = call(Type::POST, "/fight/camp/commit", R"({"fightId":1})");
    commit.accessToken = session.accessToken;
    commit.playerId = session.playerId;
    const Reply reply = send(commit);
    ASSERT_EQ(reply.status, 200) << reply.body;
    ASSERT_EQ(msg(reply), "OK");
    // The reader is told the kind of fight and gives back an empty optional when it cannot read
    // the reply, hence the check before the values are used.
    const auto ending =
        Galdora::FightEndingReply::read(reply.json["data"], Galdora::GameType::Campaign);
    ASSERT_TRUE(ending.has_value()) << reply.body;
    EXPECT_EQ(ending->goldWon, 60);
    EXPECT_EQ(ending->nextLevel, 2);
}

}  // namespace

namespace {

// Each file of the data's "replies" folder answers the API of its name, after the session check.
TEST_F(DevServerTest, TheReplyTableAnswersAnApiFromItsFileAfterTheSessionCheck) {
    testing_support::TempDir data;
    // The test adds a file to the data, so it works on a copy and leaves the source folder as it
    // is. The copy has to be complete before start(), which is given its path.
    fs::copy(dev_server_testing::kServerDataDir, data.path(), fs::copy_options::recursive);
    fs::create_directories(data.path() / "replies");
    // The file name is the API path with underscores for slashes: "/game/equip" is answered from
    // "game_equip.json".
    std::ofstream(data.path() / "replies" / "game_equip.json") << R"({"answered":[7,"x"]})";
    start({"--data", data.path().string()});
    const SignedCall session = loggedIn();

    SignedCall equip = call(Type::POST, "/game/equip", R"({"roosterId":5001})");
    const Reply refused = send(equip);
    EXPECT_EQ(msg(refused), "INVALID_ACCESS_TOKEN");
    // The refusal must not carry the file's content along.
    EXPECT_FALSE(refused.json.HasMember("data")) << refused.body;

    // Built again instead of adding the session to the first call, whose unique id has been used.
    equip = call(Type::POST, "/game/equip", R"({"roosterId":5001})");
    equip.accessToken = session.accessToken;
    equip.playerId = session.playerId;
    const Reply answered = send(equip);
    ASSERT_EQ(msg(answered), "OK") << answered.body;
    // Compares the JSON as text, so the file's content has to come through unchanged, mixed array
    // included.
    EXPECT_EQ(dev_server_testing::jsonOf(answered.json["data"]), R"({"answered":[7,"x"]})");

    SignedCall other = call(Type::POST, "/train/claim", "{}");
    other.accessToken = session.accessToken;
    other.playerId = session.playerId;
    // The whole body is compared here: an API with no file of its own still answers OK, with an
    // empty object as its data.
    EXPECT_EQ(send(other).body, R"({"msg":"OK","data":{}})") << "an API without a file";
}

// Founding, editing and the donation request are answered by the clan store: another device's
// player founds a clan, the data's player edits the clan it leads and asks it for cards.
TEST_F(DevServerTest, ClanFormsAreAnsweredByTheClanStore) {
    start();
    const SignedCall session = loggedIn();
    const SignedCall founder = dev_server_testing::logIn(*server, signer, "device-two");
    // The same form goes to both paths, each with the session of the player it suits: the founder
    // must not be in a clan yet, the editor must lead one. The pointers spare copying the two
    // sessions.
    for (const auto& [path, player] :
         {std::pair{"/gdclan/create", &founder}, std::pair{"/gdclan/edit", &session}}) {
        SignedCall form = call(Type::POST, path,
                               R"({"name":"Red Combs","signature":"We peck","permission":0,)"
                               R"("region":120,"flag":3,"minLevel":8})");
        form.accessToken = player->accessToken;
        form.playerId = player->playerId;
        const Reply answered = send(form);
        ASSERT_EQ(msg(answered), "OK") << path << answered.body;
        ASSERT_TRUE(answered.json["data"].IsObject()) << path;
        EXPECT_GT(answered.json["data"]["id"].GetInt64(), 0) << path;
    }
    // Sent by the player who has just edited the clan, since the request is made in the name of
    // the player's clan.
    SignedCall donate = call(Type::POST, "/gdclan/donate/request", R"({"shopItemId":101})");
    donate.accessToken = session.accessToken;
    donate.playerId = session.playerId;
    const Reply answered = send(donate);
    ASSERT_EQ(msg(answered), "OK") << answered.body;
    EXPECT_TRUE(answered.json["data"].HasMember("count"));
}

// A war the player's clan starts runs on the server's clock, with the session's player in it;
// the clan fight begins with the player's rooster and commits.
TEST_F(DevServerTest, TheClanWarIsAnsweredAroundTheServersClock) {
    start();
    const SignedCall session = loggedIn();
    const auto signedCall = [&](const char* path, const std::string& body) {
        SignedCall request = call(Type::POST, path, body);
        request.accessToken = session.accessToken;
        request.playerId = session.playerId;
        return send(request);
    };
    // Taken before the war starts, so that the server's start time lies between this moment and
    // the later reading of the clock. With 1000 here, a start at 1001 and the later reading at
    // 1002, the preparation ends at 1601, within the range 1600 to 1602.
    const int64_t before = static_cast<int64_t>(std::time(nullptr));
    // The war has to be started before the map is asked for, as the map read next is that of this
    // war.
    ASSERT_EQ(msg(signedCall("/gdclan/war", "{}")), "OK") << "matched with a clan always ready";
    const Reply map = signedCall("/gdclan/war/map", "{}");
    ASSERT_EQ(msg(map), "OK") << map.body;
    const auto& data = map.json["data"];
    ASSERT_TRUE(data["warTimes"].IsArray() && data["warTimes"][0].IsInt64()) << map.body;
    const int64_t preparationEnd = data["warTimes"][0].GetInt64();
    EXPECT_GE(preparationEnd, before + 600);
    EXPECT_LE(preparationEnd, static_cast<int64_t>(std::time(nullptr)) + 600);
    // The map gives the id as a number and the session holds it as text, hence the conversion. The
    // session's player has to be the first member in the list.
    EXPECT_EQ(std::to_string(data["myClan"]["members"][0]["id"].GetInt64()), session.playerId);
    const Reply log = signedCall("/gdclan/war/log", "{}");
    ASSERT_EQ(msg(log), "OK") << log.body;
    // The first war in the log began before this test started its own, so the log tells of an
    // earlier war and not of the one now in preparation.
    EXPECT_LT(log.json["data"][0]["startWarTime"].GetInt64(), before);

    const Reply begin = signedCall("/gdfight/clan/begin", R"({"roosterId":5001,"opponentId":951})");
    ASSERT_EQ(msg(begin), "OK") << begin.body;
    EXPECT_EQ(begin.json["data"]["rooster"]["id"].GetInt64(), 5001);
    EXPECT_TRUE(begin.json["data"]["opponentRooster"].IsObject());
    EXPECT_GT(begin.json["data"]["fightId"].GetInt64(), 0);
    // The same opponent as in the accepted request, so the rooster's id is the sole reason for the
    // refusal.
    EXPECT_EQ(signedCall("/gdfight/clan/begin", R"({"roosterId":1,"opponentId":951})").status, 400)
        << "not the player's rooster";
    EXPECT_EQ(msg(signedCall("/gdfight/clan/commit", R"({"fightId":1})")), "OK");
}

// The older clan endpoints answer with "msg" and a capitalised "Data": a "<api>.reply.json"
// file is the whole reply, as the war log of the data folder is.
TEST_F(DevServerTest, AWholeReplyFileIsSentAsItStands) {
    start();
    const SignedCall session = loggedIn();
    SignedCall log = call(Type::GET, "/clan/log/501", "");
    log.accessToken = session.accessToken;
    log.playerId = session.playerId;
    const Reply answered = send(log);
    ASSERT_EQ(msg(answered), "OK") << answered.body;
    // Member names are case-sensitive, so "Data" and "data" are two different keys. The last check
    // makes sure that the server does not add its usual "data" next to the file's own.
    ASSERT_TRUE(answered.json.HasMember("Data") && answered.json["Data"].IsArray());
    EXPECT_EQ(answered.json["Data"].Size(), 3u);
    EXPECT_FALSE(answered.json.HasMember("data"));
}

TEST_F(DevServerTest, AReplyFileThatIsNotJsonStopsTheStart) {
    testing_support::TempDir data;
    fs::copy(dev_server_testing::kServerDataDir, data.path(), fs::copy_options::recursive);
    fs::create_directories(data.path() / "replies");
    // The text stops after the colon, so the file cannot be parsed.
    std::ofstream(data.path() / "replies" / "game_equip.json") << R"({"answered":)";
    // The broken file has to be noticed at the start and not at the first request for that API.
    // The server pointer stays null here, which TearDown allows for.
    EXPECT_THROW(start({"--data", data.path().string()}), std::runtime_error);
}

// A confirmation sent again after a kill must not pay twice: the server credits each order
// once and answers every repeat with the same success.
TEST_F(DevServerTest, StorePurchasesAreCheckedAndEachOrderIsCreditedOnce) {
    start();
    const SignedCall session = loggedIn();
    // Takes the call by value so that the session can be filled in on a temporary and the caller's
    // call stays unchanged.
    const auto asPlayer = [&](SignedCall made) {
        made.accessToken = session.accessToken;
        made.playerId = session.playerId;
        return send(made);
    };
    const Reply check = asPlayer(call(Type::GET, "/shop/package/check?ItemId=7001&Market=128", ""));
    ASSERT_EQ(msg(check), "OK") << check.body;
    EXPECT_STREQ(check.json["data"]["sku"].GetString(), "dev.gems.small");
    EXPECT_EQ(msg(asPlayer(call(Type::GET, "/shop/package/check?ItemId=7002", ""))),
              "ITEM_NOT_AVAILABLE")
        << "gold for gems sells no store product";

    // Each confirmation is a new call with a new unique id, so the repeats pass the check for
    // replayed requests and reach the purchase code. What repeats is the order id in the body.
    const auto confirm = [&](const std::string& orderId) {
        return asPlayer(call(Type::POST, "/shop/package/confirm",
                             R"({"itemID":7001,"count":1,"market":128,"amount":990000,)"
                             R"("currency":"USD","orderId":")" +
                                 orderId + R"(","token":"t"})"));
    };
    // Three confirmations of one order get the same reply. The state read below must then show 3
    // confirmations but 1 credit.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const Reply confirmed = confirm("order-1");
        ASSERT_EQ(msg(confirmed), "OK") << confirmed.body;
        EXPECT_STREQ(confirmed.json["data"]["orderId"].GetString(), "order-1");
    }
    EXPECT_EQ(msg(confirm("order-2")), "OK");
    EXPECT_EQ(msg(confirm("")), "INVALID_PURCHASE");

    const Reply state =
        dev_server_testing::sendRequest(Type::GET, server->url("/__control"), "", {});
    const rapidjson::Value& purchases = state.json["purchases"];
    ASSERT_TRUE(purchases.IsObject()) << state.body;
    // Two entries for five confirmations: the repeats share one, and the refused confirmation with
    // an empty order id left none.
    EXPECT_EQ(purchases.MemberCount(), 2u);
    EXPECT_EQ(purchases["order-1"]["credits"].GetInt(), 1);
    EXPECT_EQ(purchases["order-1"]["confirmations"].GetInt(), 3);
    EXPECT_EQ(purchases["order-2"]["credits"].GetInt(), 1);
}

// The leaderboards answer with the spelling their readers expect: "data" for the league boards,
// "Data" for the older clan and tournament boards.
TEST_F(DevServerTest, LeagueBoardsAreAnsweredWithTheirPayloadSpelling) {
    start();
    const SignedCall session = loggedIn();
    struct Case {
        Type type;
        const char* path;
        const char* body;
        const char* payload;
    };
    // Has to stay alive as long as the table is in use, because the rows hold c_str() pointers
    // into it. The boards that use it want the token in the body in addition to the session's
    // headers.
    const std::string token = R"({"token":")" + session.accessToken + "\"}";
    // The claim is sent with the JSON literal null as its body, while the GET requests have an
    // empty one.
    for (const Case& c : {Case{Type::GET, "/game/league/leaderboard", "", "data"},
                          Case{Type::GET, "/game/crown/leaderboard", "", "data"},
                          Case{Type::POST, "/game/league/claim", "null", "data"},
                          Case{Type::GET, "/clan/top", "", "Data"},
                          Case{Type::POST, "/clan/leaderboard/score", token.c_str(), "Data"},
                          Case{Type::POST, "/clan/event", token.c_str(), "Data"},
                          Case{Type::POST, "/tournament/leaderboard", token.c_str(), "Data"}}) {
        SignedCall board = call(c.type, c.path, c.body);
        board.accessToken = session.accessToken;
        board.playerId = session.playerId;
        const Reply answered = send(board);
        ASSERT_EQ(msg(answered), "OK") << c.path << answered.body;
        // HasMember distinguishes upper and lower case, so a board that answered with the other
        // spelling would fail here.
        EXPECT_TRUE(answered.json.HasMember(c.payload)) << c.path;
    }
}

}  // namespace

namespace {

// Moving an account: device A asks for a code with the body the transfer choice sends, device
// B enters it with the body of either code entry, and B's next login is A's player.
TEST_F(DevServerTest, AMigrationCodeTiesTheEnteringDeviceToTheAccount) {
    start();
    const auto asSession = [&](const SignedCall& session, const std::string& url,
                               const std::string& body) {
        SignedCall made = call(Type::POST, url, body);
        made.accessToken = session.accessToken;
        made.playerId = session.playerId;
        return send(made);
    };
    // Runs the whole move once per form of the entry body. Each round needs a new device B,
    // because the first round leaves its device tied to A's player and the check that A and B
    // differ would fail for it.
    for (const bool mailForm : {false, true}) {
        SCOPED_TRACE(mailForm ? "the mail popup's body" : "the code entry's body");
        const std::string deviceB = mailForm ? "device-B2" : "device-B1";
        const SignedCall a = loggedIn();
        const SignedCall b = dev_server_testing::logIn(*server, signer, deviceB);
        ASSERT_NE(a.playerId, b.playerId);

        // The token in the body has to be that of the session asking; any other is refused with
        // 400 before a code is given out.
        const Reply wrongToken =
            asSession(a, "/user/migration/code",
                      R"({"Token":"not-mine","DeviceId":"dev-device-1","Type":3})");
        EXPECT_EQ(wrongToken.status, 400);
        const Reply issued =
            asSession(a, "/user/migration/code",
                      R"({"Token":")" + a.accessToken + R"(","DeviceId":"dev-device-1","Type":3})");
        ASSERT_EQ(msg(issued), "OK") << issued.body;
        ASSERT_TRUE(issued.json["Data"]["Code"].IsString());
        EXPECT_EQ(issued.json["Data"]["RemainingTime"].GetInt(), 600);
        // Copied out of the reply, since the code goes into several bodies below.
        const std::string code = issued.json["Data"]["Code"].GetString();

        // Another device cannot be moved by B's session, and a wrong code moves nothing.
        EXPECT_EQ(
            asSession(b, "/user/migration/enter",
                      R"({"Code":")" + code + R"(","DeviceId":"dev-device-1","Platform":128})")
                .status,
            400);
        // This attempt names the right device with a wrong code, the one before it the right code
        // with A's device. Neither may use up the code, since the proper entry that follows has to
        // succeed with it.
        EXPECT_EQ(
            msg(asSession(b, "/user/migration/enter",
                          R"({"Code":"nope","DeviceId":")" + deviceB + R"(","Platform":128})")),
            "INVALID_CODE");
        // The two forms differ in the case of their keys and in what they send beside code and
        // device: one has "Platform", the other "market" and "clientVersion". The plus signs bind
        // tighter than the conditional, so each branch is one whole body.
        const std::string body = mailForm ? R"({"deviceId":")" + deviceB + R"(","code":")" + code +
                                                R"(","market":128,"clientVersion":12})"
                                          : R"({"Code":")" + code + R"(","DeviceId":")" + deviceB +
                                                R"(","Platform":128})";
        const Reply entered = asSession(b, "/user/migration/enter", body);
        ASSERT_EQ(msg(entered), "OK") << entered.body;
        // The move shows only at a new login: device B logs in as before and must now get A's
        // player id.
        const SignedCall moved = dev_server_testing::logIn(*server, signer, deviceB);
        EXPECT_EQ(moved.playerId, a.playerId);
        // B's old session owns the device no more, and a code is used once.
        EXPECT_EQ(asSession(b, "/user/migration/enter", body).status, 400);
        // Sent from a session that does own the device, so the spent code is the only thing left
        // to refuse. The old session above fails earlier, with status 400, because the device is
        // no longer its own.
        EXPECT_EQ(msg(asSession(moved, "/user/migration/enter", body)), "INVALID_CODE");
    }
}

}  // namespace
