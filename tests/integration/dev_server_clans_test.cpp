// The dev server's clan store of the current clans, against the real socket stand-in: players
// find, join, leave and manage the data's clan, go to war and give cards, and every member on
// the socket hears each change.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <filesystem>
#include <fstream>

#include "engine/base/autorelease_pool.h"
#include "engine/net/socket_io.h"
#include "integration/online_fight_test_support.h"
#include "support/temp_dir.h"

namespace {

using dev_server_testing::Reply;
using online_fight_testing::Player;

// The data's clan, led by the first device's player, open to anyone.
constexpr int64_t kDawnCallers = 7001;
// Serves as the body of both join and leave calls. The id is a bare number and must match
// kDawnCallers; the server answers BAD_REQUEST to a join whose clanId is the string "7001".
const std::string kJoinDawnCallers = R"({"clanId":7001})";

// A player that also records every "clan_message" it hears.
struct Member {
    // The socket handler captures this, so a Member has to stay at one address for as long as its
    // player can receive messages. The fixture therefore holds its two through unique_ptr.
    Member(online_fight_testing::Servers& servers, const std::string& device)
        : servers(servers), player(servers, device) {
        player.socket()->on("clan_message",
                            [this](engine::SocketIOClient*, const std::string& text) {
                                // Each text is parsed on arrival and kept in order. waitFor and
                                // heardTypes rely on "type" being there as a number and on
                                // "content" being there.
                                heard.push_back(dev_server_testing::parseJson(text));
                            });
    }
    // The "content" of the first clan message of that type about that player
    // ("content"."playerId"; anyone when empty), waiting for it; nullopt when none came.
    std::optional<std::string> waitFor(int type, const std::string& about) {
        std::optional<std::string> found;
        // Each pass scans the whole list again and removes nothing. A message that came before the
        // call therefore counts too, and a second wait for the same type and player returns the
        // same first message. Clear heard beforehand when a new one has to be told from an old
        // one.
        net_testing::pumpUntil([&] {
            for (const rapidjson::Document& message : heard) {
                const auto& content = message["content"];
                const bool aboutThem =
                    about.empty() || (content.HasMember("playerId") &&
                                      std::to_string(content["playerId"].GetInt64()) == about);
                // An empty about skips the look at "playerId", which lets messages that concern no
                // single player match, such as the war dates fetched with waitFor(3, "").
                if (message["type"].GetInt() == type && content.IsObject() && aboutThem) {
                    // Returned as text of its own, so the result stays valid after heard is
                    // cleared or grows. Callers parse it again to read fields.
                    found = dev_server_testing::jsonOf(message["content"]);
                    return true;
                }
            }
            return false;
        });
        return found;
    }
    // Lists what has arrived so far, in order, without pumping. A message still on its way is not
    // in it, so wait for some later event first.
    std::vector<int> heardTypes() const {
        std::vector<int> types;
        for (const rapidjson::Document& message : heard) {
            types.push_back(message["type"].GetInt());
        }
        return types;
    }
    Reply call(const std::string& url, const std::string& body = "{}") const {
        return player.call(url, body);
    }
    // The join requests of the player's clan ("gdclan_pending", a GET).
    Reply pending() const {
        // Built by hand because call() takes only a URL and a body, while this request is a GET
        // without one. The signed call names the path without the "/api/v1" prefix that the
        // request's URL carries, as the login in the rewards test also does.
        dev_server_testing::SignedCall made =
            dev_server_testing::unsignedCall(engine::HttpRequest::Type::GET, "/gdclan/pending", "");
        // The token and the player id have to be in place before headers(made) runs, since the
        // headers are made from this object.
        made.accessToken = player.session().accessToken;
        made.playerId = player.id();
        return dev_server_testing::sendRequest(made.type,
                                               servers.dev->url("/api/v1/gdclan/pending"), "",
                                               servers.signer.headers(made));
    }

    // Only a reference: the servers must outlive each Member built on them.
    online_fight_testing::Servers& servers;
    Player player;
    std::vector<rapidjson::Document> heard;
};

// Runs every test against servers of its own with two players already connected, one leading the
// data's clan and one without a clan. GoogleTest builds a new fixture object per test, so members,
// roles and counts are expected to start from the data folder's values each time.
class DevServerClansTest : public ::testing::Test {
  protected:
    // The default lets TEST_F construct the fixture without arguments, while a derived fixture can
    // pass a data folder it has changed.
    explicit DevServerClansTest(const std::string& dataDir = dev_server_testing::kServerDataDir)
        : servers(dataDir) {}
    void TearDown() override {
        // The players go first, while the socket and HTTP singletons they were using still exist.
        // The pool is drained last, after the singletons have been destroyed. The servers member
        // lives on until the fixture itself is destroyed, so the players' references hold until
        // here.
        leader.reset();
        joiner.reset();
        engine::SocketIO::destroyInstance();
        engine::HttpClient::destroyInstance();
        engine::Director::destroyInstance();
        engine::AutoreleasePool::getInstance()->drain();
    }

    // Without a string "msg" the whole body comes back in angle brackets. It can then equal no
    // plain code such as "OK", and the failed comparison prints what the server really sent.
    static std::string msg(const Reply& reply) {
        return reply.json.IsObject() && reply.json.HasMember("msg") && reply.json["msg"].IsString()
                   ? reply.json["msg"].GetString()
                   : "<" + reply.body + ">";
    }
    // The ids of the members in a reply's member array, and one member's role (-1: absent).
    static std::vector<int64_t> ids(const rapidjson::Value& members) {
        std::vector<int64_t> found;
        for (const auto& m : members.GetArray()) {
            found.push_back(m["id"].GetInt64());
        }
        return found;
    }
    // The roles the server accepts in these tests are 0 for the leader, 1 for a co-leader and 2
    // for a soldier, so -1 cannot be mistaken for one of them.
    static int roleOf(const rapidjson::Value& members, const Member& who) {
        for (const auto& m : members.GetArray()) {
            if (m["id"].GetInt64() == who.player.numericId()) {
                return m["role"].GetInt();
            }
        }
        return -1;
    }
    // The "clanDetail" of the player's map info, or null when it has none.
    static int64_t mapInfoClan(const Member& who) {
        // Gives -1 when the reply has no "clanDetail". An id does not prove membership: a player
        // whose join request is still open gets the id of the clan it asked, as
        // JoinRequestsWaitForTheLeadersAnswer checks.
        const Reply info = who.call("/gdclan/mapinfo");
        // EXPECT rather than ASSERT, because GoogleTest's fatal assertions return without a value
        // and so compile only in functions returning void.
        EXPECT_EQ(msg(info), "OK") << info.body;
        const auto& data = info.json["data"];
        return data.HasMember("clanDetail") ? data["clanDetail"]["id"].GetInt64() : -1;
    }

    // Declared before the two players because their initializers use it, and members are
    // initialized in order of declaration.
    online_fight_testing::Servers servers;
    // These devices belong to players the data already knows. Both are connected before a test
    // body begins, so either can hear what the other does from the first call on.
    std::unique_ptr<Member> leader = std::make_unique<Member>(servers, "dev-device-1");
    std::unique_ptr<Member> joiner = std::make_unique<Member>(servers, "device-two");
};

TEST_F(DevServerClansTest, APlayerFindsJoinsIsPromotedRemovedAndLeavesWhileTheMembersHearIt) {
    ASSERT_EQ(mapInfoClan(*leader), kDawnCallers) << "the data's clan is the first player's";
    EXPECT_EQ(mapInfoClan(*joiner), -1) << "the second player has no clan";

    const Reply board = joiner->call("/gdclan/leaderboard/score");
    ASSERT_EQ(msg(board), "OK") << board.body;
    // A reference into board, which must stay alive while the records are read.
    const auto& records = board.json["data"]["records"];
    ASSERT_EQ(records.Size(), 3u);
    EXPECT_EQ(records[1]["id"].GetInt64(), kDawnCallers) << "ordered by score: " << board.body;
    // The data's three members are the base for the later counts: the join makes four and the
    // removal brings it back to three.
    EXPECT_EQ(records[1]["memberCount"].GetInt(), 3);
    // The query is lower case while the clan is called "Dawn Callers", so the search has to ignore
    // case and accept part of a name.
    const Reply found = joiner->call("/gdclan/search", R"({"query":"dawn"})");
    ASSERT_EQ(found.json["data"]["records"].Size(), 1u) << found.body;
    const Reply detail = joiner->call("/gdclan/detail?clanId=7001");
    ASSERT_EQ(msg(detail), "OK") << detail.body;
    EXPECT_STREQ(detail.json["data"]["name"].GetString(), "Dawn Callers");
    EXPECT_EQ(detail.json["data"]["warTimes"].Size(), 3u) << "times the game overwrites";

    // The clan's permission is 0 in the data, which admits at once: the reply already lists the
    // joiner as a member. With permission 1 the same call only files a request.
    const Reply joined = joiner->call("/gdclan/join", kJoinDawnCallers);
    ASSERT_EQ(msg(joined), "OK") << joined.body;
    EXPECT_EQ(roleOf(joined.json["data"]["members"], *joiner), 2) << "a soldier";
    // Type 7 tells the others of a newcomer, whether he has joined or has only asked to.
    const auto heardJoin = leader->waitFor(7, joiner->player.id());
    ASSERT_TRUE(heardJoin) << "the leader hears the join";
    const auto content = dev_server_testing::parseJson(*heardJoin);
    EXPECT_STREQ(content["name"].GetString(), "Sol");
    EXPECT_EQ(content["role"].GetInt(), 2) << "the member in socket form: " << *heardJoin;
    EXPECT_EQ(mapInfoClan(*joiner), kDawnCallers);

    const Reply promoted = leader->call(
        "/gdclan/changerole", R"({"requesterId":)" + joiner->player.id() + R"(,"role":1})");
    ASSERT_EQ(msg(promoted), "OK") << promoted.body;
    EXPECT_EQ(roleOf(promoted.json["data"], *joiner), 1);
    // Type 13 carries a changed role. Here the player it concerns hears it, since the leader made
    // the call.
    const auto heardRole = joiner->waitFor(13, joiner->player.id());
    ASSERT_TRUE(heardRole);
    EXPECT_EQ(dev_server_testing::parseJson(*heardRole)["role"].GetInt(), 1);

    // A co-leader manages no leader.
    const std::string onLeader = R"({"requesterId":)" + leader->player.id() + R"(,"clanId":7001})";
    // The joiner has role 1 by now, so the refusals come from the target being the leader and not
    // from the caller lacking a post. The two calls refuse with different codes: changing the role
    // is ACCESS_DENIED, removing him is NOT_FOUND.
    EXPECT_EQ(msg(joiner->call("/gdclan/changerole",
                               R"({"requesterId":)" + leader->player.id() + R"(,"role":2})")),
              "ACCESS_DENIED");
    EXPECT_EQ(msg(joiner->call("/gdclan/reject", onLeader)), "NOT_FOUND");

    // The same call removes a member or refuses an open request, depending on what the named
    // player is to the clan.
    const Reply removed = leader->call(
        "/gdclan/reject", R"({"requesterId":)" + joiner->player.id() + R"(,"clanId":7001})");
    ASSERT_EQ(msg(removed), "OK") << removed.body;
    EXPECT_EQ(ids(removed.json["data"]).size(), 3u);
    // A removal is type 12, whereas leaving of one's own accord, checked below, is type 5.
    EXPECT_TRUE(joiner->waitFor(12, joiner->player.id())) << "the removed player hears it";
    EXPECT_EQ(mapInfoClan(*joiner), -1);

    // A removed player may come back at once, and the second join gives the loop below another
    // chance to catch a type 7 sent to the wrong player.
    ASSERT_EQ(msg(joiner->call("/gdclan/join", kJoinDawnCallers)), "OK");
    ASSERT_EQ(msg(joiner->call("/gdclan/leave", kJoinDawnCallers)), "OK");
    EXPECT_TRUE(leader->waitFor(5, joiner->player.id())) << "the leader hears the leaving";
    // Covers both joins. The joiner's socket has been pumped during the waits above, so a message
    // wrongly sent to him would be expected in the list by now.
    for (const int type : joiner->heardTypes()) {
        EXPECT_NE(type, 7) << "the player who asked has the reply, not the message";
    }
}

// A clan that admits by request: the leaders hear of the request, the requester of the answer.
TEST_F(DevServerClansTest, JoinRequestsWaitForTheLeadersAnswer) {
    // Permission 1 turns the open clan into one that admits by request. The name is sent along to
    // show that an edit leaves it alone.
    const Reply edited =
        leader->call("/gdclan/edit", R"({"name":"Ignored","signature":"By request now",)"
                                     R"("permission":1,"region":120,"flag":4,"minLevel":2})");
    ASSERT_EQ(msg(edited), "OK") << edited.body;
    EXPECT_STREQ(edited.json["data"]["name"].GetString(), "Dawn Callers")
        << "a clan keeps its name";
    EXPECT_EQ(edited.json["data"]["permission"].GetInt(), 1);

    const std::string request = R"({"requesterId":)" + joiner->player.id() + R"(,"clanId":7001})";
    // The accepted round ends with the joiner leaving, so the refused round also starts with a
    // player who has neither a clan nor a request.
    for (const bool accept : {true, false}) {
        SCOPED_TRACE(accept ? "accepted" : "refused");
        // Without clearing, the second round's waits could be met by messages from the first,
        // since waitFor looks through everything heard.
        joiner->heard.clear();
        leader->heard.clear();
        const Reply asked = joiner->call("/gdclan/join", kJoinDawnCallers);
        ASSERT_EQ(msg(asked), "OK") << asked.body;
        EXPECT_EQ(roleOf(asked.json["data"]["members"], *joiner), -1) << "not a member yet";
        EXPECT_EQ(mapInfoClan(*joiner), kDawnCallers) << "the clan its request waits for";
        EXPECT_TRUE(leader->waitFor(7, joiner->player.id())) << "the leader's chat lights up";
        const Reply pending = leader->pending();
        ASSERT_EQ(msg(pending), "OK") << pending.body;
        ASSERT_EQ(pending.json["data"].Size(), 1u);
        EXPECT_EQ(std::to_string(pending.json["data"][0]["id"].GetInt64()), joiner->player.id());
        // The open request blocks a second one at another clan with the same code that a real
        // membership would give.
        EXPECT_EQ(msg(joiner->call("/gdclan/join", R"({"clanId":7002})")), "ALREADY_IN_CLAN")
            << "one request at a time";

        const Reply answered = leader->call(accept ? "/gdclan/accept" : "/gdclan/reject", request);
        ASSERT_EQ(msg(answered), "OK") << answered.body;
        EXPECT_EQ(roleOf(answered.json["data"], *joiner), accept ? 2 : -1);
        // Type 4 tells the requester he is in. A refusal arrives as type 5, the type that is also
        // used when a member leaves.
        EXPECT_TRUE(joiner->waitFor(accept ? 4 : 5, joiner->player.id()));
        EXPECT_EQ(leader->pending().json["data"].Size(), 0u);
        EXPECT_EQ(mapInfoClan(*joiner), accept ? kDawnCallers : -1);
        if (accept) {
            // Only the accepted player has something to leave; after a refusal the server already
            // reports no clan for him.
            ASSERT_EQ(msg(joiner->call("/gdclan/leave", kJoinDawnCallers)), "OK");
        }
    }
    // A request taken back is gone from the leader's list.
    ASSERT_EQ(msg(joiner->call("/gdclan/join", kJoinDawnCallers)), "OK");
    // Leaving also withdraws a request that nobody has answered, with the same body as for a
    // member.
    ASSERT_EQ(msg(joiner->call("/gdclan/leave", kJoinDawnCallers)), "OK");
    EXPECT_EQ(leader->pending().json["data"].Size(), 0u);
}

TEST_F(DevServerClansTest, RequestsOutsideTheRulesAreRefusedAndChangeNothing) {
    // One call made by the joiner and the "msg" it must get back.
    struct Case {
        const char* url;
        std::string body;
        const char* expected;
    };
    // 100042 is the leader's player id written out; further down the leader sends it as his own.
    const std::string onLeader = R"({"requesterId":100042,"clanId":7001})";
    // Each body breaks one rule for a player without a clan. "Dawn callers" differs from the
    // existing name only in case and still counts as taken. "Sixteen letters!" has 16 characters
    // and is too long for a name. The last entry is a well-formed report that succeeds, next to
    // one whose playerId is a string.
    const Case cases[] = {
        {"/gdclan/join", R"({"clanId":"7001"})", "BAD_REQUEST"},
        {"/gdclan/join", "[]", "BAD_REQUEST"},
        {"/gdclan/join", R"({"clanId":9999})", "CLAN_NOT_FOUND"},
        {"/gdclan/join", R"({"clanId":7003})", "GD_CLAN_MIN_LEVEL_JOIN_NOT_REACHED"},
        {"/gdclan/leave", kJoinDawnCallers, "NOT_IN_CLAN"},
        {"/gdclan/accept", onLeader, "ACCESS_DENIED"},
        {"/gdclan/reject", onLeader, "ACCESS_DENIED"},
        {"/gdclan/changerole", R"({"requesterId":100042,"role":0})", "ACCESS_DENIED"},
        {"/gdclan/edit",
         R"({"signature":"Mine now","permission":0,"region":120,"flag":1,"minLevel":1})",
         "ACCESS_DENIED"},
        {"/gdclan/create",
         R"({"name":"Dawn callers","signature":"Same name","permission":0,"region":120,)"
         R"("flag":1,"minLevel":1})",
         "CLAN_NAME_TAKEN"},
        {"/gdclan/create",
         R"({"name":"New Clan","signature":"Flag too high","permission":0,"region":120,)"
         R"("flag":11,"minLevel":1})",
         "BAD_REQUEST"},
        {"/gdclan/create",
         R"({"name":"Sixteen letters!","signature":"Name too long","permission":0,)"
         R"("region":120,"flag":1,"minLevel":1})",
         "BAD_REQUEST"},
        {"/gdclan/detail?clanId=x", "{}", "CLAN_NOT_FOUND"},
        {"/gdclan/war", "{}", "ACCESS_DENIED"},
        {"/gdclan/war/map", "{}", "CLAN_WAR_NOT_FOUND"},
        {"/gdclan/donate/request", R"({"shopItemId":101})", "NOT_IN_CLAN"},
        {"/user/report", R"({"playerId":"7"})", "BAD_REQUEST"},
        {"/user/report", R"({"playerId":9101})", "OK"},
    };
    // The same player sends the cases one after another, so they depend on each refusal really
    // changing nothing: had a join been let through, the leave after it would no longer answer
    // NOT_IN_CLAN.
    for (const Case& c : cases) {
        EXPECT_EQ(msg(joiner->call(c.url, c.body)), c.expected) << c.url << " " << c.body;
    }
    EXPECT_EQ(msg(joiner->pending()), "ACCESS_DENIED") << "only a clan's leaders see requests";
    // Sent by the leader about an ordinary member, so that the unknown role is the only reason
    // left to refuse.
    const Reply member = leader->call("/gdclan/changerole", R"({"requesterId":9102,"role":5})");
    EXPECT_EQ(msg(member), "BAD_REQUEST") << "a role the game does not have";
    EXPECT_EQ(msg(leader->call("/gdclan/changerole", R"({"requesterId":100042,"role":1})")),
              "ACCESS_DENIED")
        << "nobody changes his own role";
    const Reply clan = leader->call("/gdclan/detail?clanId=7001");
    EXPECT_EQ(clan.json["data"]["members"].Size(), 3u);
    EXPECT_EQ(clan.json["data"]["permission"].GetInt(), 0);
    // An absence cannot be waited for, so the sockets are pumped for a fixed time in which a
    // wrongly sent message could arrive.
    net_testing::pumpFor(std::chrono::milliseconds(200));
    EXPECT_TRUE(joiner->heard.empty() && leader->heard.empty()) << "no change, no message";
}

// Handing over the lead, and a leader's leaving: the clan always has one leader.
TEST_F(DevServerClansTest, TheLeadPassesOnAndEveryMemberIsTold) {
    ASSERT_EQ(msg(joiner->call("/gdclan/join", kJoinDawnCallers)), "OK");
    // Giving role 0 to another changes two members in one call: the target becomes leader and the
    // caller drops to 1.
    const Reply handed = leader->call("/gdclan/changerole",
                                      R"({"requesterId":)" + joiner->player.id() + R"(,"role":0})");
    ASSERT_EQ(msg(handed), "OK") << handed.body;
    EXPECT_EQ(roleOf(handed.json["data"], *joiner), 0);
    EXPECT_EQ(roleOf(handed.json["data"], *leader), 1) << "the old leader is a co-leader";
    EXPECT_TRUE(joiner->waitFor(13, leader->player.id())) << "the new leader hears both";

    ASSERT_EQ(msg(joiner->call("/gdclan/leave", kJoinDawnCallers)), "OK");
    // waitFor returns the first match, so this also shows that the leader was not sent his own
    // demotion. Had he heard it during the handover, the role read below would be 1 instead of 0.
    const auto heard = leader->waitFor(13, leader->player.id());
    ASSERT_TRUE(heard) << "the co-leader leads again";
    EXPECT_EQ(dev_server_testing::parseJson(*heard)["role"].GetInt(), 0);
    EXPECT_TRUE(leader->waitFor(5, joiner->player.id()));
}

// A war with the clan that always waits for one; a second war finds nobody and queues.
TEST_F(DevServerClansTest, AWarIsMatchedOrQueuedAndItsDatesReachTheMembers) {
    ASSERT_EQ(msg(joiner->call("/gdclan/join", kJoinDawnCallers)), "OK");
    // Taken before the call, so that time passing during it can only make the start later. Read
    // afterwards, the clock might have moved on a second and the 600 second bound could fail.
    const int64_t before = static_cast<int64_t>(std::time(nullptr));
    const Reply war = leader->call("/gdclan/war");
    ASSERT_EQ(msg(war), "OK") << war.body;
    const auto& times = war.json["data"]["warTimes"];
    ASSERT_EQ(times.Size(), 3u);
    EXPECT_GE(times[0].GetInt64(), before + 600);
    // The war dates concern the whole clan, so the wait is by type alone.
    const auto heard = joiner->waitFor(3, "");
    ASSERT_TRUE(heard) << "a member hears the war's dates";
    const auto dates = dev_server_testing::parseJson(*heard);
    EXPECT_EQ(dates["startDate"].GetInt64(), times[0].GetInt64()) << "the preparation's end";
    EXPECT_EQ(dates["endDate"].GetInt64(), times[1].GetInt64());
    EXPECT_EQ(msg(leader->call("/gdclan/war")), "CLAN_WAR_NOT_ALLOWED") << "one war at a time";
    // Asked by a plain soldier: reading the map takes no post in the clan, unlike starting a war.
    const Reply map = joiner->call("/gdclan/war/map");
    ASSERT_EQ(msg(map), "OK") << map.body;
    EXPECT_STREQ(map.json["data"]["opponentClan"]["name"].GetString(), "Blue Wings");
    EXPECT_EQ(map.json["data"]["totemOwnership"].Size(), 5u);
    // A fight in the preparation does not count.
    const Reply fight =
        leader->call("/gdfight/clan/begin", R"({"roosterId":5001,"opponentId":951})");
    ASSERT_EQ(msg(fight), "OK") << fight.body;
    leader->call("/gdfight/clan/commit",
                 R"({"fightId":)" + std::to_string(fight.json["data"]["fightId"].GetInt64()) +
                     R"(,"winner":true})");
    // Both fight calls are accepted during the preparation, yet the map stays empty. A fight kept
    // out shows only here, not in the replies.
    EXPECT_TRUE(leader->call("/gdclan/war/map").json["data"]["fights"].Empty());

    // The only clan ready for a war is busy: a new clan waits in the queue until it leaves it.
    ASSERT_EQ(msg(joiner->call("/gdclan/leave", kJoinDawnCallers)), "OK");
    // Two owls are four of the game's text units, long enough for a name.
    ASSERT_EQ(msg(joiner->call("/gdclan/create",
                               "{\"name\":\"\U0001F989\U0001F989\",\"signature\":\"We wait\","
                               "\"permission\":0,\"region\":120,\"flag\":2,\"minLevel\":1}")),
              "OK");
    // Both outcomes answer "OK". A match carries data with "warTimes", while a queued clan gets
    // null, so the data has to be checked before it is read.
    const Reply queued = joiner->call("/gdclan/war");
    ASSERT_EQ(msg(queued), "OK") << queued.body;
    EXPECT_TRUE(queued.json["data"].IsNull()) << "no data: the clan is queued";
    EXPECT_EQ(joiner->call("/gdclan/mapinfo").json["data"]["warStatus"].GetInt(), 1);
    // True means that this call took the clan out of the queue, so repeating it yields something
    // other than true.
    EXPECT_TRUE(joiner->call("/gdclan/queue/cancel").json["data"].IsTrue());
    EXPECT_FALSE(joiner->call("/gdclan/queue/cancel").json["data"].IsTrue()) << "not queued";
}

// A data folder whose wars begin without preparation.
struct WarAtOnceData {
    // Works on a copy of the whole data folder, so the changed clan file never touches the data
    // that other tests read.
    WarAtOnceData() {
        std::filesystem::copy(dev_server_testing::kServerDataDir, dir.path(),
                              std::filesystem::copy_options::recursive);
        rapidjson::Document clans = dev_server_testing::parseJson(
            dev_server_testing::readText((dir.path() / "gd_clans.json").string()));
        // AddMember appends without looking for an existing key, so the data's file must not
        // already have this one. The new member takes its memory from the document's own
        // allocator, as RapidJSON requires.
        clans.AddMember("warPreparationSeconds", 0, clans.GetAllocator());
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before a server can read it.
        std::ofstream(dir.path() / "gd_clans.json", std::ios::trunc)
            << dev_server_testing::jsonOf(clans);
    }
    testing_support::TempDir dir;
};

// The order of the bases matters. WarAtOnceData comes first, so the changed folder exists before
// DevServerClansTest starts its servers on it, and it is destroyed last, after they are gone.
// Swapping the two would use dir before it is constructed.
class DevServerClanWarFightsTest : private WarAtOnceData, public DevServerClansTest {
  protected:
    DevServerClanWarFightsTest() : DevServerClansTest(dir.path().string()) {}
    // The clans' war, in its war phase at once.
    void startWar() {
        // The joiner enters before the war so that there is a mate to see and hear the leader's
        // fights. A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_EQ(msg(joiner->call("/gdclan/join", kJoinDawnCallers)), "OK");
        ASSERT_EQ(msg(leader->call("/gdclan/war")), "OK");
    }
    // "gdfight_clan_begin" against that member; the fight id.
    int64_t begin(const Member& who, int64_t opponent) {
        // The server hands out a fight id even for an opponent the war does not allow. Whether the
        // fight counts is seen after the commit, through fights().
        const Reply reply = who.call("/gdfight/clan/begin", R"({"roosterId":5001,"opponentId":)" +
                                                                std::to_string(opponent) + "}");
        EXPECT_EQ(msg(reply), "OK") << reply.body;
        return reply.json["data"]["fightId"].GetInt64();
    }
    // "gdfight_clan_commit"; the reply's "clanMemberScore" (the member's score, the score won).
    std::pair<int, int> commit(const Member& who, int64_t fightId, bool won) {
        // The reply is "OK" for a fight that is not kept as well, so callers compare the returned
        // scores or the war map to learn whether it counted.
        const Reply reply = who.call("/gdfight/clan/commit",
                                     R"({"fightId":)" + std::to_string(fightId) + R"(,"winner":)" +
                                         (won ? "true" : "false") + R"(,"roosterId":5001})");
        EXPECT_EQ(msg(reply), "OK") << reply.body;
        const auto& data = reply.json["data"];
        EXPECT_TRUE(data["hasTotem"].IsFalse()) << reply.body;
        // What the fight's ending reads of a won fight is there.
        EXPECT_TRUE(data["walletChange"].IsArray()) << reply.body;
        // The total comes first, then the gain: a first win from 1200 gives {1225, 25}, a loss
        // {1200, 0}.
        return {data["clanMemberScore"][0].GetInt(), data["clanMemberScore"][1].GetInt()};
    }
    // The war map's fights as (attacker, defender, status), as the player sees them.
    static std::vector<std::tuple<int64_t, int64_t, int>> fights(const Member& who) {
        const Reply map = who.call("/gdclan/war/map");
        EXPECT_EQ(msg(map), "OK") << map.body;
        std::vector<std::tuple<int64_t, int64_t, int>> found;
        // Status 1 is a fight the attacker won and 2 one he lost.
        for (const auto& f : map.json["data"]["fights"].GetArray()) {
            found.emplace_back(f["firstPlayerId"].GetInt64(), f["secondPlayerId"].GetInt64(),
                               f["status"].GetInt());
        }
        return found;
    }
};

// The Blue Wings' members, the opponents of the data's war.
constexpr int64_t kKian = 951;
// A second opponent, needed because a member once beaten cannot be fought again.
constexpr int64_t kLia = 952;

TEST_F(DevServerClanWarFightsTest, ACommittedFightIsInBothWarMapsOnceAndTheMatesHearIt) {
    startWar();
    const int64_t fight = begin(*leader, kKian);
    EXPECT_TRUE(fights(*leader).empty()) << "a fight counts once committed";
    // The data's leader starts with a score of 1200; a loss wins nothing.
    EXPECT_EQ(commit(*leader, fight, false), std::make_pair(1200, 0));
    const auto lost = std::make_tuple(leader->player.numericId(), kKian, 2);
    // Comparing the whole list checks the number of fights as well as their content, so a fight
    // entered twice would fail.
    EXPECT_EQ(fights(*leader), (std::vector{lost}));
    EXPECT_EQ(fights(*joiner), (std::vector{lost})) << "the mates' war map has it";
    const auto heard = joiner->waitFor(11, std::to_string(leader->player.numericId()));
    ASSERT_TRUE(heard) << "a mate hears the fight's end";
    const auto content = dev_server_testing::parseJson(*heard);
    // The key is spelled this way in the message itself and must be read as it stands.
    EXPECT_EQ(content["oppnentPlayerId"].GetInt64(), kKian);
    EXPECT_FALSE(content["win"].GetBool());

    // The fight was committed as lost, so claiming a win for the same id now brings no score and
    // leaves its status at 2.
    EXPECT_EQ(commit(*leader, fight, true), std::make_pair(1200, 0));
    EXPECT_EQ(fights(*leader), (std::vector{lost})) << "a second commit changes nothing";
    const int64_t won = begin(*leader, kLia);
    EXPECT_EQ(commit(*leader, won, true), std::make_pair(1225, 25));
    // The win is the member's war score in the war map.
    const Reply map = joiner->call("/gdclan/war/map");
    // The loss took nothing away, so the leader stands at 0 + 25 = 25 and the others, who have not
    // fought, at 0.
    for (const auto& m : map.json["data"]["myClan"]["members"].GetArray()) {
        EXPECT_EQ(m["deltaScore"].GetInt(),
                  m["id"].GetInt64() == leader->player.numericId() ? 25 : 0);
    }
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(fights(*leader),
              (std::vector{lost, std::make_tuple(leader->player.numericId(), kLia, 1)}));
}

TEST_F(DevServerClanWarFightsTest, FightsTheWarDoesNotAllowAreNotKept) {
    // An opponent whose fight must not count, with the reason shown in the failure trace.
    struct Case {
        const char* what;
        int64_t opponent;
    };
    startWar();
    // Lia beaten: she is not fought again.
    commit(*leader, begin(*leader, kLia), true);
    // One fight is in the map at this point, the win over Lia.
    const size_t kept = fights(*leader).size();
    for (const Case& c : {Case{"a beaten member", kLia}, Case{"a member of the own clan", 9101},
                          Case{"a player of no clan at war", 953}}) {
        SCOPED_TRACE(c.what);
        // Committed as a win, so that it is the choice of opponent and not the result that keeps
        // the fight out.
        commit(*leader, begin(*leader, c.opponent), true);
        EXPECT_EQ(fights(*leader).size(), kept);
    }
    // Another player's fight is not committed for him.
    const int64_t joinersFight = begin(*joiner, kKian);
    // The fight id is real but was given to the joiner, and the leader sends it. Nothing may be
    // entered for either of them.
    commit(*leader, joinersFight, true);
    EXPECT_EQ(fights(*leader).size(), kept);
    // Two losses end the player's war.
    commit(*leader, begin(*leader, kKian), false);
    // The same opponent again: a loss does not close Kian off as a win would, so this second fight
    // still counts.
    commit(*leader, begin(*leader, kKian), false);
    commit(*leader, begin(*leader, kKian), true);
    // One fight kept earlier plus the two losses makes three. The win committed last is left out,
    // since the leader had already lost twice.
    EXPECT_EQ(fights(*leader).size(), kept + 2);
}

// Cards asked of the clan: the mates hear the request and each card given, within the limits.
TEST_F(DevServerClansTest, CardsAreAskedAndGivenWithinTheLimits) {
    ASSERT_EQ(msg(joiner->call("/gdclan/join", kJoinDawnCallers)), "OK");
    const Reply asked = leader->call("/gdclan/donate/request", R"({"shopItemId":101})");
    ASSERT_EQ(msg(asked), "OK") << asked.body;
    // Kept for the end of the test, where the message about a given card must still carry this
    // date: giving does not extend the request.
    const int64_t expiry = asked.json["data"]["expireDate"].GetInt64();
    EXPECT_GT(expiry, static_cast<int64_t>(std::time(nullptr)));
    ASSERT_TRUE(joiner->waitFor(8, leader->player.id()));
    EXPECT_EQ(msg(leader->call("/gdclan/donate/request", R"({"shopItemId":102})")),
              "DONATION_STILL_OPEN");

    // One card per call, sent to the player who asked. The same body is used for the leader's
    // attempt to give to himself.
    const std::string give =
        R"({"shopItemId":101,"requestedPlayerId":)" + leader->player.id() + R"(,"count":1})";
    EXPECT_EQ(msg(leader->call("/gdclan/donate/response", give)), "NOT_FOUND") << "not to oneself";
    EXPECT_EQ(
        msg(joiner->call("/gdclan/donate/response", R"({"shopItemId":102,"requestedPlayerId":)" +
                                                        leader->player.id() + R"(,"count":1})")),
        "DONATION_EXPIRED")
        << "another card than asked for";
    for (int card = 1; card <= 5; ++card) {
        const Reply given = joiner->call("/gdclan/donate/response", give);
        ASSERT_EQ(msg(given), "OK") << card << given.body;
        // The count is what this call gave and not a running total, as it stays 1 up to the fifth
        // card.
        EXPECT_EQ(given.json["data"]["count"].GetInt(), 1);
    }
    EXPECT_EQ(msg(joiner->call("/gdclan/donate/response", give)), "DONATION_LIMIT_REACHED")
        << "five cards a member";
    // Five such messages may have come, one for each card; the first is enough. "playerId" is the
    // giver here and "responsePlayerId" the one who asked.
    const auto heard = leader->waitFor(9, joiner->player.id());
    ASSERT_TRUE(heard);
    const auto content = dev_server_testing::parseJson(*heard);
    EXPECT_EQ(std::to_string(content["responsePlayerId"].GetInt64()), leader->player.id());
    EXPECT_EQ(content["expireDate"].GetInt64(), expiry);

    const Reply seen = joiner->call("/gdclan/mapinfo");
    const auto& members = seen.json["data"]["clanDetail"]["members"];
    for (const auto& m : members.GetArray()) {
        if (std::to_string(m["id"].GetInt64()) == leader->player.id()) {
            EXPECT_EQ(m["donateShopItemId"].GetInt(), 101);
            EXPECT_EQ(m["donateCount"].GetInt(), 5);
            // Equals the total of 5 because the joiner is the only one who gave.
            EXPECT_EQ(m["yourDonateCount"].GetInt(), 5) << "as the giver sees it";
        }
    }
}

// A reward is claimed once; the login tells each player its own clan.
TEST_F(DevServerClansTest, RewardsAreClaimedOnceAndTheLoginCarriesThePlayersClan) {
    // A local object, so it is destroyed at the end of the test body, before TearDown removes the
    // socket and HTTP singletons.
    Member third(servers, "device-three");
    const Reply info = third.call("/gdclan/mapinfo");
    ASSERT_EQ(info.json["data"]["rewards"].Size(), 2u) << info.body;
    EXPECT_EQ(info.json["data"]["rewards"][1].GetInt(), 3);
    const Reply chest = third.call("/gdclan/faction/claim");
    ASSERT_EQ(msg(chest), "OK") << chest.body;
    EXPECT_TRUE(chest.json["data"]["currency"].IsArray());
    // The first claim used the reward up, so the same call now finds none.
    EXPECT_EQ(msg(third.call("/gdclan/faction/claim")), "NO_REWARD");
    EXPECT_EQ(msg(third.call("/gdclan/war/claim")), "NO_REWARD");

    // Logs in with a request of its own, without the token or player id that pending() has to set,
    // and reads the clan from that reply. Each use asks the server anew, so the result follows
    // joins and leaves made in between.
    const auto loginClan = [&](const std::string& device) {
        const dev_server_testing::SignedCall login = dev_server_testing::unsignedCall(
            engine::HttpRequest::Type::POST, "/player/login",
            R"({"DeviceId":")" + device + R"(","Market":128,"ClientVersion":12})");
        return dev_server_testing::sendRequest(login.type, servers.dev->url("/api/v1/player/login"),
                                               login.body, servers.signer.headers(login))
            .json["data"]["clanId"]
            .GetInt64();
    };
    EXPECT_EQ(loginClan("dev-device-1"), kDawnCallers);
    EXPECT_EQ(loginClan("device-two"), -1);
    ASSERT_EQ(msg(joiner->call("/gdclan/join", R"({"clanId":7002})")), "OK");
    EXPECT_EQ(loginClan("device-two"), 7002) << "the clan its request waits for";
    // Takes the request back first. While it is open, joining another clan would be refused with
    // ALREADY_IN_CLAN.
    ASSERT_EQ(msg(joiner->call("/gdclan/leave", R"({"clanId":7002})")), "OK");
    ASSERT_EQ(msg(joiner->call("/gdclan/join", kJoinDawnCallers)), "OK");
    EXPECT_EQ(loginClan("device-two"), kDawnCallers);
}

// A clan file that does not hold stops the server at start, with nothing served.
TEST(DevServerClansDataTest, AClanFileThatDoesNotHoldStopsTheServer) {
    // The content of one broken clan file and the name that marks it in a failure.
    struct Case {
        const char* name;
        const char* file;
    };
    // Apart from the first, which is cut off and does not parse, each text is valid JSON that
    // breaks a single rule. The clans are kept as small as that rule allows, so nothing else
    // should be the cause of the refusal.
    const Case cases[] = {
        {"not JSON", R"({"clans": [)"},
        {"a clan without a leader",
         R"({"clans":[{"id":1,"name":"A","members":[{"id":5,"role":2}]}]})"},
        {"two leaders",
         R"({"clans":[{"id":1,"name":"A","members":[{"id":5,"role":0},{"id":6,"role":0}]}]})"},
        {"a player in two clans", R"({"clans":[{"id":1,"name":"A","members":[{"id":5,"role":0}]},)"
                                  R"({"id":2,"name":"B","members":[{"id":5,"role":0}]}]})"},
        {"one clan id twice", R"({"clans":[{"id":1,"name":"A","members":[{"id":5,"role":0}]},)"
                              R"({"id":1,"name":"B","members":[{"id":6,"role":0}]}]})"},
        {"a war preparation below 0",
         R"({"warPreparationSeconds":-1,"clans":[{"id":1,"name":"A","members":[{"id":5,"role":0}]}]})"},
        {"a role the game does not have",
         R"({"clans":[{"id":1,"name":"A","members":[{"id":5,"role":3}]}]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir data;
        std::filesystem::copy(dev_server_testing::kServerDataDir, data.path(),
                              std::filesystem::copy_options::recursive);
        // Only the clan file is replaced. The rest of the copied folder is the data the other
        // tests run on, which leaves this file as the reason for the server to stop.
        std::ofstream(data.path() / "gd_clans.json", std::ios::trunc) << c.file;
        // Runs as a separate process because the exit code is what is tested. Port 0 lets the
        // system pick a free one.
        testing_support::ChildProcess server(
            {GALDORA_DEV_SERVER_BINARY, "--port", "0", "--settings",
             dev_server_testing::kSettingsFile, "--api",
             dev_server_testing::kDemoDir + "/server_api.json", "--data", data.path().string()});
        // A non-empty line means the server came up in spite of the file. It is killed before
        // moving on, since wait() would otherwise stay with a process that has no reason to end.
        if (!server.waitForLine("listening on ", std::chrono::seconds(5)).empty()) {
            server.kill();
            ADD_FAILURE() << "the server served";
            continue;
        }
        // The exact code tells a deliberate refusal from a crash or a normal end.
        EXPECT_EQ(server.wait(), 2);
    }
}

}  // namespace
