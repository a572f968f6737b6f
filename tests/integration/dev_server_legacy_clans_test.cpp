// The dev server's older clans: founding, finding, joining by request, the leader's actions and
// leaving, as two signed-in players see them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/base/autorelease_pool.h"
#include "engine/net/http_client.h"
#include "engine/runtime/director.h"
#include "integration/dev_server_test_support.h"

namespace {

using dev_server_testing::Reply;
using dev_server_testing::SignedCall;
using Type = engine::HttpRequest::Type;

class DevServerLegacyClansTest : public ::testing::Test {
  protected:
    void SetUp() override {
        server = dev_server_testing::startDevServer();
        first = dev_server_testing::logIn(*server, signer);
        second = dev_server_testing::logIn(*server, signer, "device-two");
    }
    void TearDown() override {
        engine::HttpClient::destroyInstance();
        server.reset();
        engine::Director::destroyInstance();
        engine::AutoreleasePool::getInstance()->drain();
    }
    // The reply's "msg" and, when there is one, its "Data" as compact JSON.
    Reply as(const SignedCall& session, Type type, const std::string& url,
             const std::string& body = "") {
        SignedCall made = dev_server_testing::unsignedCall(type, url, body);
        made.accessToken = session.accessToken;
        made.playerId = session.playerId;
        return dev_server_testing::sendRequest(type, server->url("/api/v1" + url), body,
                                               signer.headers(made));
    }
    static std::string msg(const Reply& reply) {
        return reply.json.IsObject() && reply.json.HasMember("msg") ? reply.json["msg"].GetString()
                                                                    : "<" + reply.body + ">";
    }
    static int64_t dataInt(const Reply& reply, const char* key) {
        return reply.json["Data"][key].GetInt64();
    }

    dev_server_testing::Signer signer = dev_server_testing::Signer::fromSettings();
    std::unique_ptr<dev_server_testing::LoopbackProcess> server;
    SignedCall first;
    SignedCall second;
};

TEST_F(DevServerLegacyClansTest, AFoundedClanIsFoundJoinedByRequestManagedAndLeft) {
    const std::string create =
        R"({"RoosterId":4294967301,"Signiture":"We never sleep","Permission":2,"MinLevel":12,)"
        R"("ClanName":"Dawn Callers","Icon":7,"CityId":120})";
    const Reply founded = as(first, Type::POST, "/clan/create", create);
    ASSERT_EQ(msg(founded), "OK") << founded.body;
    const int64_t clan = dataInt(founded, "Id");
    EXPECT_GT(clan, int64_t{1} << 31) << "clan ids beyond 32 bits";
    EXPECT_EQ(msg(as(first, Type::POST, "/clan/create", create)), "ALREADY_IN_CLAN");

    const Reply found = as(second, Type::GET, "/clan/search/dawn%20call");
    ASSERT_EQ(msg(found), "OK");
    ASSERT_EQ(found.json["Data"].Size(), 1u);
    EXPECT_EQ(found.json["Data"][0]["Id"].GetInt64(), clan);
    EXPECT_EQ(as(second, Type::GET, "/clan/search/").json["Data"].Size(), 3u) << "every clan";

    // The clan admits by request: the second player waits until the leader accepts.
    const Reply asked = as(second, Type::POST, "/clan/join",
                           R"({"RoosterId":4294967302,"ClanId":)" + std::to_string(clan) + "}");
    ASSERT_EQ(msg(asked), "OK") << asked.body;
    EXPECT_EQ(asked.json["Data"]["UserClanInfo"]["UserStats"].GetInt(), 3);
    const std::string own = "/clan/myclan/" + first.playerId + "/" + std::to_string(clan);
    EXPECT_EQ(as(first, Type::GET, own).json["Data"]["UserClanInfo"]["PendingRequests"].GetInt(),
              1);
    EXPECT_EQ(msg(as(second, Type::GET, own)), "ACCESS_DENIED") << "another player's path";
    EXPECT_EQ(msg(as(second, Type::POST, "/clan/action",
                     R"({"UserId":"x","RoosterId":4294967302,"Action":1})")),
              "ACCESS_DENIED")
        << "a waiting player cannot accept itself";
    ASSERT_EQ(msg(as(first, Type::POST, "/clan/action",
                     R"({"UserId":"x","RoosterId":4294967302,"Action":1})")),
              "OK");
    ASSERT_EQ(msg(as(first, Type::POST, "/clan/action",
                     R"({"UserId":"x","RoosterId":4294967302,"Action":5})")),
              "OK");
    const Reply record = as(second, Type::GET, "/clan/info/" + std::to_string(clan));
    ASSERT_EQ(msg(record), "OK");
    EXPECT_EQ(record.json["Data"]["MemberCount"].GetInt(), 2);
    EXPECT_EQ(record.json["Data"]["Members"][1]["RoosterId"].GetInt64(), 4294967302);
    EXPECT_EQ(record.json["Data"]["Members"][1]["Role"].GetInt(), 2) << "now a co-leader";

    // A co-leader cannot edit; the leader can. The leader leaves: the co-leader leads.
    const std::string edit = R"({"RoosterId":4294967302,"Signiture":"Up at dawn","Permission":1,)"
                             R"("MinLevel":20})";
    EXPECT_EQ(msg(as(second, Type::POST, "/clan/edit", edit)), "ACCESS_DENIED");
    EXPECT_EQ(msg(as(first, Type::POST, "/clan/edit", edit)), "OK");
    ASSERT_EQ(msg(as(first, Type::POST, "/clan/leave", R"({"RoosterId":4294967301})")), "OK");
    const Reply after = as(second, Type::GET, "/clan/info/" + std::to_string(clan));
    EXPECT_EQ(after.json["Data"]["Signiture"].GetString(), std::string("Up at dawn"));
    EXPECT_EQ(after.json["Data"]["Members"][0]["Role"].GetInt(), 1);
    ASSERT_EQ(msg(as(second, Type::POST, "/clan/leave", R"({"RoosterId":4294967302})")), "OK");
    EXPECT_EQ(msg(as(second, Type::GET, "/clan/info/" + std::to_string(clan))), "CLAN_NOT_FOUND")
        << "the last member's leaving ends the clan";
}

TEST_F(DevServerLegacyClansTest, BadFormsAndPathsAreRefusedAndChangeNothing) {
    for (const char* body : {
             R"({"RoosterId":1,"Signiture":"ok sig","Permission":3,"MinLevel":1,"ClanName":"Abc","Icon":1,"CityId":1})",
             R"({"RoosterId":1,"Signiture":"ok sig","Permission":1,"MinLevel":1,"ClanName":"Ab","Icon":1,"CityId":1})",
             R"({"RoosterId":1,"Signiture":"ok sig","Permission":1,"MinLevel":1,"ClanName":"Abc","Icon":46,"CityId":1})",
             R"({"RoosterId":1,"Signiture":"ok sig","Permission":1,"MinLevel":1e300,"ClanName":"Abc","Icon":1,"CityId":1})",
             R"({"RoosterId":"1","Signiture":"ok sig","Permission":1,"MinLevel":1,"ClanName":"Abc","Icon":1,"CityId":1})",
             "[]"}) {
        EXPECT_EQ(msg(as(first, Type::POST, "/clan/create", body)), "BAD_REQUEST") << body;
    }
    EXPECT_EQ(as(first, Type::GET, "/clan/search/").json["Data"].Size(), 2u) << "none founded";
    for (const char* path : {"/clan/info/x", "/clan/info/501/2", "/clan/info/9"}) {
        EXPECT_EQ(msg(as(first, Type::GET, path)), "CLAN_NOT_FOUND") << path;
    }
    EXPECT_EQ(msg(as(first, Type::POST, "/clan/leave", R"({"RoosterId":1})")), "NOT_IN_CLAN");
}

}  // namespace
