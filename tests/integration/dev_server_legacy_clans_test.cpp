// The dev server's older clans: founding, finding, joining by request, the leader's actions,
// leaving and a clan war, as two signed-in players see them.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/autorelease_pool.h"
#include "engine/net/http_client.h"
#include "engine/net/socket_io.h"
#include "engine/runtime/director.h"
#include "integration/dev_server_test_support.h"
#include "integration/online_fight_test_support.h"

namespace {

using dev_server_testing::Reply;
using dev_server_testing::SignedCall;
using Type = engine::HttpRequest::Type;

// Each test starts its own server, so clans founded in one test are not there in the next, and the
// counts of clans below can be exact. The two sessions differ by device and stand for two players.
class DevServerLegacyClansTest : public ::testing::Test {
  protected:
    void SetUp() override {
        server = dev_server_testing::startDevServer();
        first = dev_server_testing::logIn(*server, signer);
        second = dev_server_testing::logIn(*server, signer, "device-two");
    }
    // The client is destroyed before the server it talks to. The pool is drained last, which also
    // frees what was still waiting there when the director went.
    void TearDown() override {
        engine::HttpClient::destroyInstance();
        server.reset();
        engine::Director::destroyInstance();
        engine::AutoreleasePool::getInstance()->drain();
    }
    // The reply's "msg" and, when there is one, its "Data" as compact JSON.
    Reply as(const SignedCall& session, Type type, const std::string& url,
             const std::string& body = "") {
        // The session supplies only the token and the player id, and both are set before signing.
        // One signer serves both players, so it is the session that tells the server who calls.
        SignedCall made = dev_server_testing::unsignedCall(type, url, body);
        made.accessToken = session.accessToken;
        made.playerId = session.playerId;
        return dev_server_testing::sendRequest(type, server->url("/api/v1" + url), body,
                                               signer.headers(made));
    }
    // Without a "msg" the whole body comes back in angle brackets. It can then never equal an
    // expected code, and the failed comparison prints what the server really sent.
    static std::string msg(const Reply& reply) {
        return reply.json.IsObject() && reply.json.HasMember("msg") ? reply.json["msg"].GetString()
                                                                    : "<" + reply.body + ">";
    }
    // "Data" and the key have to be there with an integer, or rapidjson's own assertion fires.
    // Check the reply's message first.
    static int64_t dataInt(const Reply& reply, const char* key) {
        return reply.json["Data"][key].GetInt64();
    }

    dev_server_testing::Signer signer = dev_server_testing::Signer::fromSettings();
    std::unique_ptr<dev_server_testing::LoopbackProcess> server;
    SignedCall first;
    SignedCall second;
};

TEST_F(DevServerLegacyClansTest, AFoundedClanIsFoundJoinedByRequestManagedAndLeft) {
    // The rooster ids lie just above 32 bits: 4294967301 is 2^32 + 5 and the second player's
    // 4294967302 is 2^32 + 6. Cut to 32 bits they would become 5 and 6 and match nothing here.
    const std::string create =
        R"({"RoosterId":4294967301,"Signiture":"We never sleep","Permission":2,"MinLevel":12,)"
        R"("ClanName":"Dawn Callers","Icon":7,"CityId":120})";
    const Reply founded = as(first, Type::POST, "/clan/create", create);
    ASSERT_EQ(msg(founded), "OK") << founded.body;
    const int64_t clan = dataInt(founded, "Id");
    EXPECT_GT(clan, int64_t{1} << 31) << "clan ids beyond 32 bits";
    EXPECT_EQ(msg(as(first, Type::POST, "/clan/create", create)), "ALREADY_IN_CLAN");

    // The search text is escaped, in lower case and only part of the name, so the server has to
    // decode it, ignore case and accept a partial match.
    const Reply found = as(second, Type::GET, "/clan/search/dawn%20call");
    ASSERT_EQ(msg(found), "OK");
    ASSERT_EQ(found.json["Data"].Size(), 1u);
    EXPECT_EQ(found.json["Data"][0]["Id"].GetInt64(), clan);
    // An empty search text lists everything: the two clans the server starts with and the one just
    // founded.
    EXPECT_EQ(as(second, Type::GET, "/clan/search/").json["Data"].Size(), 3u) << "every clan";

    // The clan admits by request: the second player waits until the leader accepts.
    const Reply asked = as(second, Type::POST, "/clan/join",
                           R"({"RoosterId":4294967302,"ClanId":)" + std::to_string(clan) + "}");
    ASSERT_EQ(msg(asked), "OK") << asked.body;
    // Status 3 marks a player whose request is still waiting. The leader sees the same request as
    // a count of one in the clan's own record.
    EXPECT_EQ(asked.json["Data"]["UserClanInfo"]["UserStats"].GetInt(), 3);
    const std::string own = "/clan/myclan/" + first.playerId + "/" + std::to_string(clan);
    EXPECT_EQ(as(first, Type::GET, own).json["Data"]["UserClanInfo"]["PendingRequests"].GetInt(),
              1);
    // The path names the first player but the second one signs the call, so the id in the path
    // gives no access by itself.
    EXPECT_EQ(msg(as(second, Type::GET, own)), "ACCESS_DENIED") << "another player's path";
    EXPECT_EQ(msg(as(second, Type::POST, "/clan/action",
                     R"({"UserId":"x","RoosterId":4294967302,"Action":1})")),
              "ACCESS_DENIED")
        << "a waiting player cannot accept itself";
    ASSERT_EQ(msg(as(first, Type::POST, "/clan/action",
                     R"({"UserId":"x","RoosterId":4294967302,"Action":1})")),
              "OK");
    // Action 1 accepted the request and action 5 promotes the member. "UserId" is only "x" in both
    // and they still succeed, so the member is picked by the rooster id.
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
    // With the founder gone the remaining member moves to the first place, and its role goes from
    // 2, co-leader, to 1, leader.
    EXPECT_EQ(after.json["Data"]["Members"][0]["Role"].GetInt(), 1);
    ASSERT_EQ(msg(as(second, Type::POST, "/clan/leave", R"({"RoosterId":4294967302})")), "OK");
    EXPECT_EQ(msg(as(second, Type::GET, "/clan/info/" + std::to_string(clan))), "CLAN_NOT_FOUND")
        << "the last member's leaving ends the clan";
}

TEST_F(DevServerLegacyClansTest, BadFormsAndPathsAreRefusedAndChangeNothing) {
    // Each of the first five forms breaks one rule: a permission of 3, a name of two letters, icon
    // 46, a level of 1e300, and a rooster id sent as text. The last body is not an object at all.
    // 1e300 fits no integer type, so the server has to check the number before converting it.
    for (const char* body : {
             R"({"RoosterId":1,"Signiture":"ok sig","Permission":3,"MinLevel":1,"ClanName":"Abc","Icon":1,"CityId":1})",
             R"({"RoosterId":1,"Signiture":"ok sig","Permission":1,"MinLevel":1,"ClanName":"Ab","Icon":1,"CityId":1})",
             R"({"RoosterId":1,"Signiture":"ok sig","Permission":1,"MinLevel":1,"ClanName":"Abc","Icon":46,"CityId":1})",
             R"({"RoosterId":1,"Signiture":"ok sig","Permission":1,"MinLevel":1e300,"ClanName":"Abc","Icon":1,"CityId":1})",
             R"({"RoosterId":"1","Signiture":"ok sig","Permission":1,"MinLevel":1,"ClanName":"Abc","Icon":1,"CityId":1})",
             "[]"}) {
        EXPECT_EQ(msg(as(first, Type::POST, "/clan/create", body)), "BAD_REQUEST") << body;
    }
    // Still the two clans the server starts with: no refused form left a clan behind.
    EXPECT_EQ(as(first, Type::GET, "/clan/search/").json["Data"].Size(), 2u) << "none founded";
    // An id that is no number, an id followed by a second part, and a number that belongs to no
    // clan all get the same answer.
    for (const char* path : {"/clan/info/x", "/clan/info/501/2", "/clan/info/9"}) {
        EXPECT_EQ(msg(as(first, Type::GET, path)), "CLAN_NOT_FOUND") << path;
    }
    EXPECT_EQ(msg(as(first, Type::POST, "/clan/leave", R"({"RoosterId":1})")), "NOT_IN_CLAN");
}

TEST_F(DevServerLegacyClansTest, ALeaderStartsAWarWhoseMapAndOpponentsCanBeFetched) {
    const Reply founded = as(first, Type::POST, "/clan/create",
                             R"({"RoosterId":4294967301,"Signiture":"We never sleep",)"
                             R"("Permission":1,"MinLevel":1,"ClanName":"Dawn Callers",)"
                             R"("Icon":7,"CityId":120})");
    ASSERT_EQ(msg(founded), "OK") << founded.body;
    const std::string own = "/clan/myclan/" + first.playerId + "/" +
                            std::to_string(dataInt(founded, "Id"));
    // War status 1 is read before the war is declared and 3 after it, from the same path.
    EXPECT_EQ(as(first, Type::GET, own).json["Data"]["UserClanInfo"]["WarStatus"].GetInt(), 1);
    EXPECT_EQ(msg(as(second, Type::POST, "/clan/war", R"({"RoosterId":4294967302})")),
              "ACCESS_DENIED") << "no clan to lead";

    ASSERT_EQ(msg(as(first, Type::POST, "/clan/war", R"({"RoosterId":4294967301})")), "OK");
    const Reply record = as(first, Type::GET, own);
    EXPECT_EQ(record.json["Data"]["UserClanInfo"]["WarStatus"].GetInt(), 3);
    const int64_t start = dataInt(record, "TimeToStartWar");
    // The war lasts 3600 seconds, one hour.
    EXPECT_EQ(dataInt(record, "TimeToEndWar") - start, 3600);
    EXPECT_EQ(msg(as(first, Type::POST, "/clan/war", R"({"RoosterId":4294967301})")),
              "CLAN_WAR_NOT_ALLOWED") << "one war at a time";

    // The map is asked for by rooster id, not by clan id. The server finds the clan and its war
    // from the rooster, so the second player, who is in no clan, gets none.
    const Reply map = as(first, Type::GET, "/clan/map/4294967301");
    ASSERT_EQ(msg(map), "OK") << map.body;
    EXPECT_STREQ(map.json["Data"]["FirstClan"]["Name"].GetString(), "Dawn Callers");
    EXPECT_STREQ(map.json["Data"]["SecondClan"]["Name"].GetString(), "Red Combs");
    ASSERT_EQ(map.json["Data"]["SecondClan"]["Roosters"].Size(), 2u);
    // The target is taken from the map itself, since the rooster request below serves only
    // roosters of the opposing clan.
    const int64_t target = map.json["Data"]["SecondClan"]["Roosters"][0]["Id"].GetInt64();
    EXPECT_EQ(msg(as(second, Type::GET, "/clan/map/4294967302")), "CLAN_WAR_NOT_FOUND");

    const Reply rooster =
        as(first, Type::POST, "/user/rooster/" + std::to_string(target), R"({"token":"t"})");
    ASSERT_EQ(msg(rooster), "OK") << rooster.body;
    EXPECT_EQ(dataInt(rooster, "id"), target);
    EXPECT_EQ(msg(as(first, Type::POST, "/user/rooster/4294967301", R"({"token":"t"})")),
              "ROOSTER_NOT_FOUND") << "only the opponent's roosters";
}

TEST_F(DevServerLegacyClansTest, AttacksOfTheWarGoIntoItsMapUnderTheWarListsRules) {
    const Reply founded = as(first, Type::POST, "/clan/create",
                             R"({"RoosterId":4294967301,"Signiture":"We never sleep",)"
                             R"("Permission":1,"MinLevel":1,"ClanName":"Dawn Callers",)"
                             R"("Icon":7,"CityId":120})");
    ASSERT_EQ(msg(founded), "OK") << founded.body;
    const std::string clan = std::to_string(dataInt(founded, "Id"));
    // The clan was founded with permission 1, so this join takes effect at once without a request.
    // It comes before the war so that both members are in its map.
    ASSERT_EQ(msg(as(second, Type::POST, "/clan/join",
                     R"({"RoosterId":4294967302,"ClanId":)" + clan + "}")),
              "OK");
    ASSERT_EQ(msg(as(first, Type::POST, "/clan/war", R"({"RoosterId":4294967301})")), "OK");
    const int64_t target = 9100000001;  // of the Red Combs, the opponent
    // Fight type 5 is the clan war's and the default. Other types can be passed to show that they
    // are kept apart from the war. The raw reply is returned because several callers expect a
    // refusal.
    const auto begin = [&](const SignedCall& who, int64_t attacker, int64_t defender,
                           int fightType = 5) {
        return as(who, Type::POST, "/fight/begin",
                  R"({"AggressiveRoosterId":)" + std::to_string(attacker) +
                      R"(,"OpponentRoosterId":)" + std::to_string(defender) + R"(,"FightType":)" +
                      std::to_string(fightType) + R"(,"isRevenge":"false","Items":[]})");
    };
    // The body names the first player's rooster whoever commits, and the second player's commit
    // below is still accepted. It is the fight id that ties a result to its attack.
    const auto commit = [&](const SignedCall& who, int64_t fightId, bool won) {
        return msg(as(who, Type::POST, "/gdfight/clan/commit",
                      R"({"playerItems":[],"opponentItems":[],"fightId":)" +
                          std::to_string(fightId) + R"(,"winner":)" + (won ? "true" : "false") +
                          R"(,"roosterId":4294967301})"));
    };
    // The fight of the war as the pre-fight screen reads it: a fight id, no other rooster.
    const auto attack = [&](const SignedCall& who, int64_t attacker) {
        // EXPECT is used because the lambda returns a value, and a fatal assertion can only return
        // nothing. The fight reply keeps its content under "data" in lower case, unlike the clan
        // replies' "Data".
        const Reply begun = begin(who, attacker, target);
        EXPECT_EQ(msg(begun), "OK") << begun.body;
        return begun.json["data"]["fightId"].GetInt64();
    };

    EXPECT_EQ(msg(begin(first, 4294967302, target)), "ROOSTER_NOT_FOUND") << "another's rooster";
    EXPECT_EQ(msg(begin(first, 4294967301, 4294967302)), "ROOSTER_NOT_FOUND") << "an own rooster";
    // Neither the two refused attempts nor this fight of type 2 uses up an attack: the map below
    // counts three for this rooster, all of them made after this point.
    const Reply arena = begin(first, 4294967301, target, 2);
    EXPECT_EQ(msg(arena), "OK");
    EXPECT_FALSE(arena.json["data"].HasMember("fightId")) << "another fight is not the war's";

    // A win, a fight never committed (lost), a win: three attacks, the target beaten twice.
    const int64_t won = attack(first, 4294967301);
    EXPECT_EQ(commit(first, won, true), "OK");
    // The id is dropped on purpose: an attack counts from its beginning, so this one uses up the
    // second of the three even though no result ever comes.
    attack(first, 4294967301);
    EXPECT_EQ(commit(first, attack(first, 4294967301), true), "OK");
    EXPECT_EQ(commit(first, won, false), "OK") << "answered, but the first result holds";
    // The fourth attack of the same rooster is refused, as three is the limit for each attacker.
    EXPECT_EQ(msg(begin(first, 4294967301, target)), "CLAN_WAR_NO_ATTACK");

    const Reply map = as(first, Type::GET, "/clan/map/4294967301");
    ASSERT_EQ(msg(map), "OK") << map.body;
    // Win, abandoned fight and win make three for the first rooster. The second member has not
    // attacked yet and stands at 0, so the limit is counted per rooster and not per clan.
    EXPECT_EQ(map.json["Data"]["FirstClan"]["Roosters"][0]["FightCount"].GetInt(), 3);
    EXPECT_EQ(map.json["Data"]["FirstClan"]["Roosters"][1]["FightCount"].GetInt(), 0);
    // The activities are joined into one string so that their order is checked together with their
    // results. The first is still "won", which shows that the later commit of false changed
    // nothing.
    std::string activities;
    for (const auto& a : map.json["Data"]["Activities"].GetArray()) {
        EXPECT_EQ(a["FirstRoosterId"].GetInt64(), 4294967301);
        EXPECT_EQ(a["SecondRoosterId"].GetInt64(), target);
        activities += std::string(a["Achivement"].GetBool() ? "won" : "lost") +
                      (a["IsCommited"].GetBool() ? " " : "-uncommitted ");
    }
    EXPECT_EQ(activities, "won lost-uncommitted won ");

    // The second member beats the target a third time: nobody may attack it any more.
    EXPECT_EQ(commit(second, attack(second, 4294967302), true), "OK");
    // Two wins of the first rooster and one of the second make three beats, and the target is out.
    // The abandoned attack does not count towards this, or the target would have been out before
    // the second player's attack.
    EXPECT_EQ(msg(begin(second, 4294967302, target)), "CLAN_WAR_ATTACK_DEAD");
    // The second rooster has used one of its three attacks, so another target is still open to it.
    // This fight is never committed, yet it enters the map at once.
    EXPECT_EQ(msg(begin(second, 4294967302, 9100000002)), "OK");
    const Reply theirs = as(second, Type::GET, "/clan/map/4294967302");
    // Three activities of the first rooster and two of the second, one of them uncommitted, make
    // five.
    EXPECT_EQ(theirs.json["Data"]["Activities"].Size(), 5u) << "one map for the whole clan";
}

// The members hear of each change of their clan through the socket stand-in.
class DevServerLegacyClanPushesTest : public ::testing::Test {
  protected:
    // The players go first, while the socket and HTTP singletons they use still exist. The servers
    // are a member of the fixture and end only after this function, when nothing is connected any
    // more.
    void TearDown() override {
        players.clear();
        engine::SocketIO::destroyInstance();
        engine::HttpClient::destroyInstance();
        engine::Director::destroyInstance();
        engine::AutoreleasePool::getInstance()->drain();
    }
    // A registered player whose "clan_message" texts are kept in `heard`.
    online_fight_testing::Player& join(const std::string& device) {
        // Players are held by pointer so that the returned reference stays valid when the vector
        // grows: the test keeps the leader's while the second player joins.
        players.push_back(std::make_unique<online_fight_testing::Player>(servers, device));
        online_fight_testing::Player* player = players.back().get();
        // The texts are filed under the id of the player whose socket received them, so one map
        // tells apart who heard what.
        player->socket()->on("clan_message",
                             [this, player](engine::SocketIOClient*, const std::string& text) {
                                 heard[player->id()].push_back(text);
                             });
        return *player;
    }
    static std::string msg(const Reply& reply) {
        return reply.json.IsObject() && reply.json.HasMember("msg") ? reply.json["msg"].GetString()
                                                                    : "<" + reply.body + ">";
    }
    // Waits until the player heard `count` messages; their types.
    std::vector<int> typesHeard(const online_fight_testing::Player& player, size_t count) {
        // The result of the wait is not needed: when too few messages arrive the returned list is
        // simply shorter and the caller's comparison fails.
        net_testing::pumpUntil([&] { return heard[player.id()].size() >= count; });
        // Nothing more arrives late.
        net_testing::pumpFor(std::chrono::milliseconds(200));
        std::vector<int> types;
        for (const std::string& text : heard[player.id()]) {
            const rapidjson::Document message = dev_server_testing::parseJson(text);
            // A text without an integer type becomes -1 instead of being skipped, so it keeps its
            // place in the order and shows up in the comparison.
            types.push_back(message.IsObject() && message.HasMember("type") &&
                                    message["type"].IsInt()
                                ? message["type"].GetInt()
                                : -1);
        }
        return types;
    }

    // Declared before the players, who are built on it. Members are destroyed in reverse order, so
    // the servers outlive them in any case.
    online_fight_testing::Servers servers;
    std::vector<std::unique_ptr<online_fight_testing::Player>> players;
    std::map<std::string, std::vector<std::string>> heard;
};

TEST_F(DevServerLegacyClanPushesTest, MembersHearOfJoinsLeavesAcceptedRequestsAndTheWar) {
    auto& leader = join("device-leader");
    auto& other = join("device-other");
    const Reply founded =
        leader.call("/clan/create", R"({"RoosterId":4294967301,"Signiture":"We never sleep",)"
                                    R"("Permission":1,"MinLevel":1,"ClanName":"Dawn Callers",)"
                                    R"("Icon":7,"CityId":120})");
    ASSERT_EQ(msg(founded), "OK") << founded.body;
    const std::string clan = std::to_string(founded.json["Data"]["Id"].GetInt64());
    const std::string joinBody = R"({"RoosterId":4294967302,"ClanId":)" + clan + "}";
    // The edit changes the permission from 1 to 2. That is why the same join body takes effect at
    // once the first time and only makes a request the second time.
    const std::string edit =
        R"({"RoosterId":4294967301,"Signiture":"By request","Permission":2,"MinLevel":1})";
    const std::string accept = R"({"UserId":"x","RoosterId":4294967302,"Action":1})";

    ASSERT_EQ(msg(other.call("/clan/join", joinBody)), "OK");  // 7 to the leader
    ASSERT_EQ(msg(other.call("/clan/leave", "{}")), "OK");     // 5 to the leader
    ASSERT_EQ(msg(leader.call("/clan/edit", edit)), "OK");
    ASSERT_EQ(msg(other.call("/clan/join", joinBody)), "OK");   // a request: nothing
    ASSERT_EQ(msg(leader.call("/clan/action", accept)), "OK");  // 4 to the leader, 2 to him
    ASSERT_EQ(msg(leader.call("/clan/war", R"({"RoosterId":4294967301})")), "OK");  // 3 to both
    // The full lists also show what is not sent: the edit and the waiting request bring the leader
    // nothing, and the other player hears nothing of his own joining and leaving. Waiting for four
    // and two messages matches the lengths of these lists.
    EXPECT_EQ(typesHeard(leader, 4), (std::vector<int>{7, 5, 4, 3}));
    EXPECT_EQ(typesHeard(other, 2), (std::vector<int>{2, 3}));

    // The leader's first message is the one of type 7, and its content names the player who joined
    // by number, hence numericId.
    const rapidjson::Document joined = dev_server_testing::parseJson(heard[leader.id()][0]);
    EXPECT_EQ(joined["content"]["playerId"].GetInt64(), other.numericId());
    // The second message of the other player announces the war. Its dates are 3600 seconds apart,
    // the same hour that the clan's record gives.
    const rapidjson::Document war = dev_server_testing::parseJson(heard[other.id()][1]);
    EXPECT_EQ(war["content"]["endDate"].GetInt64() - war["content"]["startDate"].GetInt64(), 3600);
}

}  // namespace
