// The game's own request layer (a screen's sendRequest, the wait layer's signing, libcurl)
// against the dev server binary: what it sends is accepted, and what the server answers reaches
// the screen as the envelope or the failure cause the game acts on.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/testing/node_query.h"
#include "game/clans/gd_clan_system.h"
#include "game/clans/war/gd_clan_list_node.h"
#include "game/clans/war/gd_clan_war_scene.h"
#include "game/core/data/build_settings.h"
#include "game/core/data/game_options.h"
#include "game/core/screens/screen_test.h"
#include "integration/dev_server_test_support.h"

namespace {

using dev_server_testing::kDemoDir;
using dev_server_testing::kSettingsFile;
using Galdora::FetchFailCause;
using Galdora::GameOptions;
using Type = engine::HttpRequest::Type;

// Fixture for tests that go through the screen's own request path: `request()` sends from `root`,
// real HTTP carries it to a dev server process on this machine, and the reply is read back from
// the calls the screen recorded. Each test starts a process of its own, so a mode set by
// `switchMode()` does not leak into the next test.
class DevServerRequestLayerTest : public screen_test::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        server = dev_server_testing::startDevServer();
        engine::HttpClient::getInstance()->setTransport(nullptr);  // libcurl
        ASSERT_TRUE(Galdora::BuildSettings::getInstance()->loadFromFile(kSettingsFile));
        auto* options = GameOptions::getInstance();
        // The address is put together here because it is known only once the server has started;
        // "/api/v1" is part of the configured address, so the API names resolve below it.
        options->init(parse(R"({"server": ")" + server->url("/api/v1") + R"("})"));
        options->initServerApisData(kDemoDir + "/server_api.json");
        // Without a token and a player id the first request goes out with no session; a test that
        // needs one logs in and fills both.
        user()->accessToken.clear();
        user()->playerIdText.clear();
    }
    void TearDown() override {
        // The HTTP client goes first, while the server still runs, so no transfer is left talking
        // to a process that has ended.
        engine::HttpClient::destroyInstance();
        server.reset();
        ScreenTest::TearDown();
    }
    // Sends through the screen and waits for its handler.
    const screen_test::RecordingScreen::Call& request(const std::string& apiName,
                                                      const std::string& body) {
        // The screen keeps its earlier calls, so the wait is for the count to grow past this one.
        // The returned reference points into that list: read what you need from it before the next
        // request adds to it.
        const size_t before = root->calls.size();
        // An empty body picks the overload without a body, which is a different request from "{}",
        // an empty JSON object.
        if (body.empty()) {
            root->sendRequest(apiName, true);
        } else {
            root->sendRequest(apiName, parse(body), true);
        }
        EXPECT_TRUE(net_testing::pumpUntil([&] { return root->calls.size() > before; })) << apiName;
        return root->calls.back();
    }
    // Posts to the server's control address, which lies outside "/api/v1" and is called without
    // signature headers. A failed ASSERT leaves this helper only; the calling test goes on.
    void switchMode(const std::string& mode) {
        const auto reply = dev_server_testing::sendRequest(Type::POST, server->url("/__control"),
                                                           R"({"mode":")" + mode + "\"}", {});
        ASSERT_EQ(reply.status, 200) << reply.body;
    }

    std::unique_ptr<dev_server_testing::LoopbackProcess> server;
};

TEST_F(DevServerRequestLayerTest, EveryKindOfRequestIsAcceptedBeforeAndAfterLogin) {
    const auto& baseInfo = request("game_baseinfo", R"({"lang":"en","version":"NA"})");
    ASSERT_FALSE(baseInfo.cause.has_value()) << baseInfo.reply;
    const auto parsedBaseInfo = parse(baseInfo.reply);
    EXPECT_TRUE(parsedBaseInfo["data"].HasMember("config"));

    const auto& login =
        request("player_login", R"({"DeviceId":"dev-device","Market":128,"ClientVersion":12})");
    ASSERT_FALSE(login.cause.has_value()) << login.reply;
    const auto session = parse(login.reply);
    // The test stores the session by hand. The id arrives as a JSON number, while the user keeps
    // it here as text.
    user()->accessToken = session["data"]["token"].GetString();
    user()->playerIdText = std::to_string(session["data"]["id"].GetInt64());

    struct Case {
        const char* apiName;
        const char* body;  // empty: the form without a body (null)
        // Compared with the whole reply as text, so member order and spacing count too.
        const char* reply;
    };
    constexpr const char* kEmptyOk = R"({"msg":"OK","data":{}})";
    // The package check answers the store product of the demo's gem package.
    constexpr const char* kSoldProduct = R"({"msg":"OK","data":{"sku":"dev.gems.small"}})";
    // The body with "Note" holds a space, '&' and '=', which have a meaning in form and query
    // encoding; it must get the same reply as the plain package check.
    const Case cases[] = {
        {"game_equip", R"({"roosterId":5001,"items":[2001,0,0,1002,0,3001]})", kEmptyOk},
        {"shop_package_check", R"({"ItemId":7001,"Market":128,"ClientVersion":12})", kSoldProduct},
        {"shop_package_check", R"({"ItemId":7001,"Note":"A b&c=d"})", kSoldProduct},
        {"user_roosters_edit", "", kEmptyOk},
    };
    for (const Case& c : cases) {
        const auto& call = request(c.apiName, c.body);
        EXPECT_FALSE(call.cause.has_value()) << c.apiName << " " << c.body << ": " << call.reply;
        EXPECT_EQ(call.reply, c.reply) << c.apiName;
    }
}

TEST_F(DevServerRequestLayerTest, TheServersRefusalsAndModesReachTheScreenAsTheirCauses) {
    struct Case {
        const char* mode;
        FetchFailCause cause;
    };
    const Case cases[] = {
        {"maintenance", FetchFailCause::MaintenanceMode},
        {"old-client", FetchFailCause::InvalidClientVersion},
        {"error", FetchFailCause::InternalServerError},
    };
    const std::string body = R"({"lang":"en","version":"NA"})";
    for (const Case& c : cases) {
        switchMode(c.mode);
        const auto& call = request("game_baseinfo", body);
        // `cause` is an optional, so a request that succeeds, and has none, fails this comparison
        // as well.
        EXPECT_EQ(call.cause, c.cause) << c.mode << ": " << call.reply;
    }
    switchMode("normal");
    // A success in normal mode comes first, so that the refusal below can only come from the
    // changed settings and not from a mode left on.
    ASSERT_FALSE(request("game_baseinfo", body).cause.has_value());

    // Signed with other texts than the server's.
    ASSERT_TRUE(Galdora::BuildSettings::getInstance()->loadFromFile(
        testing_support::fixturePath("game/build_settings.json")));
    // Only the client's settings were replaced; the running server keeps its own, so the
    // signatures no longer agree. `SetUp()` loads the shared settings again for the next test.
    EXPECT_EQ(request("game_baseinfo", body).cause, FetchFailCause::Unauthorized);
}

// The clan war scene on the real request layer: coming back on the stage it asks the dev server
// for the war map, whose times and own member come around the session, and shows that war.
TEST_F(DevServerRequestLayerTest, TheWarSceneShowsTheDevServersWarMap) {
    const auto& login =
        request("player_login", R"({"DeviceId":"dev-device","Market":128,"ClientVersion":12})");
    ASSERT_FALSE(login.cause.has_value()) << login.reply;
    const auto session = parse(login.reply);
    user()->accessToken = session["data"]["token"].GetString();
    // The numeric id is needed besides the text here: the roster rows are looked up by it further
    // down.
    user()->playerId = session["data"]["id"].GetInt64();
    user()->playerIdText = std::to_string(user()->playerId);
    engine::FileUtils::getInstance()->addSearchPath(testing_support::fixturePath("game/clans"));
    // A new instance, so that clan data cached by an earlier test cannot satisfy the checks below.
    Galdora::GDClanSystem::destroyInstance();
    Galdora::GDClanSystem* clans = Galdora::GDClanSystem::getInstance();

    // The clan scene has cached the own clan and stored a war map before it opens the war.
    ASSERT_FALSE(request("gdclan_war", "{}").cause.has_value()) << "the player's clan goes to war";
    // Asked after the war request, which takes the clan to war. The one reply serves twice:
    // "myClan" becomes the cached own clan, and the whole "data" the stored war map.
    const auto& first = request("gdclan_war_map", "{}");
    ASSERT_FALSE(first.cause.has_value()) << first.reply;
    const auto map = parse(first.reply);
    ASSERT_TRUE(clans->setClanDetail(map["data"]["myClan"], Galdora::GDClanDataFlag::ownClan));
    ASSERT_TRUE(clans->setWarMapData(map["data"]));
    EXPECT_EQ(clans->getRole(), Galdora::GDClanUserRole::leader) << "the session's player";

    engine::Scene* war = Galdora::GDClanWarScene::createScene();
    ASSERT_NE(war, nullptr);
    engine::Director* director = engine::Director::getInstance();
    director->pushScene(war);
    net_testing::pumpFor(std::chrono::milliseconds(50));
    // With the opponent's detail gone, it can become valid again only through a new war map, which
    // is what the wait below relies on.
    clans->removeClanDetail(Galdora::GDClanDataFlag::warOpponent);
    // Covering the war scene with an empty one and popping that makes the war scene enter a second
    // time. The short pumps between the steps give the director time to carry out each change.
    director->pushScene(engine::Scene::create());
    net_testing::pumpFor(std::chrono::milliseconds(50));
    director->popScene();
    ASSERT_TRUE(net_testing::pumpUntil(
        [&] { return clans->isValidClanDetail(Galdora::GDClanDataFlag::warOpponent); }))
        << "the war map asked for again on coming back";
    // The detail turns valid as the reply is stored; this gives the scene time to show it before
    // its nodes are searched.
    net_testing::pumpFor(std::chrono::milliseconds(50));
    const auto rosters = engine::NodeQuery::findAllOf<Galdora::GDClanListNode>(war);
    ASSERT_EQ(rosters.size(), 2u);
    EXPECT_NE(rosters[0]->findRow(user()->playerId), nullptr) << "the player in the own roster";
    // ASSERT, because the next line dereferences this row; the player's own row above is only
    // checked for being there.
    ASSERT_NE(rosters[1]->findRow(951), nullptr);
    EXPECT_FALSE(rosters[1]->findRow(951)->isTouchEnabled()) << "the war is still preparing";
}

}  // namespace
