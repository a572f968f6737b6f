// The online fight's servers: the dev server pairs the players who ask for a fight and has the
// Node socket server announce the match to both; the socket server then relays "send_to_fight"
// between those two players only, as "fight_activity".
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/base/autorelease_pool.h"
#include "integration/online_fight_test_support.h"

namespace {

using online_fight_testing::matchMessage;
using online_fight_testing::Player;
using online_fight_testing::Servers;

class OnlineFightServersTest : public ::testing::Test {
  protected:
    void TearDown() override {
        players.clear();
        engine::SocketIO::destroyInstance();
        engine::HttpClient::destroyInstance();
        engine::Director::destroyInstance();
        engine::AutoreleasePool::getInstance()->drain();
    }
    Player& join(const std::string& device, bool registered = true) {
        players.push_back(std::make_unique<Player>(servers, device, registered));
        return *players.back();
    }
    // Pairs two new players: the first waits, the second is paired with it.
    int64_t pair(Player& host, Player& guest) {
        EXPECT_EQ(host.queue(), -1) << "the first waits";
        const int64_t fightId = guest.queue();
        EXPECT_GT(fightId, 0);
        const std::string match = matchMessage(fightId, host.id());
        for (Player* player : {&host, &guest}) {
            EXPECT_TRUE(player->waitFor([&](const std::string& t) { return t == match; }))
                << "player " << player->id() << " hears the match";
        }
        return fightId;
    }
    size_t droppedLines() { return servers.socket->process().lines("DROPPED ").size(); }

    Servers servers;
    std::vector<std::unique_ptr<Player>> players;
};

TEST_F(OnlineFightServersTest, QueuedPlayersArePairedInTurnAndCancelLeavesTheQueue) {
    Player& first = join("phone-a");
    Player& second = join("phone-b");
    Player& third = join("phone-c");
    Player& fourth = join("phone-d");
    EXPECT_NE(first.id(), second.id()) << "each device is a player of its own";

    const int64_t fight = pair(first, second);

    // A player who cancels (the game sends no body: "null") is not paired with the next one.
    EXPECT_EQ(third.queue(), -1);
    EXPECT_EQ(third.call("/fight/online/cancel", "null").status, 200);
    EXPECT_EQ(fourth.queue(), -1) << "the cancelled player no longer waits";
    const int64_t next = third.queue();
    EXPECT_GT(next, fight) << "a new fight id";
    EXPECT_TRUE(third.waitFor([&](const std::string& t) {
        return t == matchMessage(next, fourth.id());
    })) << "the one who waited is the host";

    for (const char* body :
         {R"({"firstRoosterId":5001,"secondRoosterId":5001})",
          R"({"firstRoosterId":5001,"secondRoosterId":7})", R"({"firstRoosterId":5001})"}) {
        EXPECT_EQ(first.call("/fight/online/request", body).status, 400) << body;
    }
}

// A player whose phone gave up on a match asks again: the old pairing ends and it is queued.
TEST_F(OnlineFightServersTest, AskingAgainLeavesTheMatchAndQueuesAnew) {
    Player& host = join("phone-a");
    Player& guest = join("phone-b");
    const int64_t old = pair(host, guest);
    EXPECT_EQ(host.queue(), -1);
    const int64_t fresh = guest.queue();
    EXPECT_NE(fresh, old);
    EXPECT_TRUE(
        guest.waitFor([&](const std::string& t) { return t == matchMessage(fresh, host.id()); }));

    // Only the new pairing relays.
    const size_t dropped = servers.socket->process().lines("DROPPED not-a-player").size();
    host.socket()->emit("send_to_fight", R"({"FightId":)" + std::to_string(old) + "}");
    EXPECT_TRUE(net_testing::pumpUntil(
        [&] { return servers.socket->process().lines("DROPPED not-a-player").size() > dropped; }));
    const std::string fresher = R"({"FightId":)" + std::to_string(fresh) + "}";
    host.socket()->emit("send_to_fight", fresher);
    EXPECT_TRUE(guest.waitFor([&](const std::string& t) { return t == fresher; }));
}

TEST_F(OnlineFightServersTest, RelaysFightMessagesOnlyBetweenTheTwoMatchedPlayers) {
    Player& host = join("phone-a");
    Player& guest = join("phone-b");
    Player& stranger = join("phone-c");
    Player& anonymous = join("phone-d", false);
    const int64_t fight = pair(host, guest);
    const std::string id = std::to_string(fight);

    // An event of the host and a begin check of the guest reach the other one, as sent.
    const std::string event = R"({"FightId":)" + id +
                              R"(,"Type":2,"PayLoad":{"payloadType":1,"userId":)" + host.id() +
                              R"(,"eventId":1,"echoC":false,"echoH":false}})";
    host.socket()->emit("send_to_fight", event);
    EXPECT_TRUE(guest.waitFor([&](const std::string& t) { return t == event; }));
    const std::string check =
        R"({"FightId":)" + id + R"(,"PayLoad":{"BeginSender":)" + guest.id() + "}}";
    guest.socket()->emit("send_to_fight", check);
    EXPECT_TRUE(host.waitFor([&](const std::string& t) { return t == check; }));
    // The host's echo of the guest's event names the guest as its sender.
    const std::string echo = R"({"FightId":)" + id +
                             R"(,"Type":2,"PayLoad":{"payloadType":1,"userId":)" + guest.id() +
                             R"(,"eventId":-1,"echoC":true,"echoH":false}})";
    host.socket()->emit("send_to_fight", echo);
    EXPECT_TRUE(guest.waitFor([&](const std::string& t) { return t == echo; }));

    struct Case {
        const char* what;
        Player* sender;
        std::string message;
        const char* reason;
    };
    const Case cases[] = {
        {"a player of no pairing", &stranger, R"({"FightId":)" + id + R"(,"Type":2})",
         "not-a-player"},
        {"a session that never registered", &anonymous, R"({"FightId":)" + id + R"(,"Type":2})",
         "unregistered"},
        {"another fight", &host, R"({"FightId":)" + std::to_string(fight + 100) + R"(,"Type":2})",
         "not-a-player"},
        {"a begin check in the partner's name", &host,
         R"({"FightId":)" + id + R"(,"PayLoad":{"BeginSender":)" + guest.id() + "}}",
         "forged-sender"},
        {"an event of a third player", &host,
         R"({"FightId":)" + id + R"(,"Type":2,"PayLoad":{"userId":)" + stranger.id() + "}}",
         "forged-sender"},
        {"no fight id", &host, R"({"Type":2})", "malformed"},
        {"a fight id as text", &host, R"({"FightId":")" + id + R"(","Type":2})", "malformed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = droppedLines();
        c.sender->socket()->emit("send_to_fight", c.message);
        ASSERT_TRUE(net_testing::pumpUntil([&] { return droppedLines() > before; }));
        const std::string line = servers.socket->process().lines("DROPPED ").back();
        EXPECT_EQ(line.substr(0, line.rfind(' ')), std::string("DROPPED ") + c.reason);
    }
    // Nothing of the refused messages reached anyone.
    net_testing::pumpFor(std::chrono::milliseconds(200));
    EXPECT_EQ(host.heard.size(), 2u) << "the match and the guest's check";
    EXPECT_EQ(guest.heard.size(), 3u) << "the match, the host's event and its echo";
    EXPECT_TRUE(stranger.heard.empty());
    EXPECT_TRUE(anonymous.heard.empty());
}

}  // namespace
