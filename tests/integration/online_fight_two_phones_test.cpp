// Two phones in one process fight a whole online fight through the real servers: the dev server
// pairs them, the Node socket server relays their events, each over its own socket.io
// connection, and both commit the result to the dev server.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <chrono>
#include <deque>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/http_client.h"
#include "game/core/data/parser_helper.h"
#include "game/fight/online/fight_overlay.h"
#include "game/fight/online/online_fight_test.h"
#include "integration/online_fight_test_support.h"

namespace {

using Galdora::FightAction;
using Galdora::FightActionType;
using Galdora::FightMove;
using Galdora::FightState;
using online_fight_testing::Player;
using online_fight_testing::PlayerLink;
using online_fight_testing::Servers;

// One phone: the player, its fight and what its fight committed.
struct Phone {
    // Not owned: the fixture's players list holds the object, which has to outlive this phone's
    // system, since the link inside the system refers to the same player.
    Player* player = nullptr;
    // Takes over the PlayerLink built for the player. The session it holds is given a raw pointer
    // to the overlay below, and members are destroyed in reverse order, so TearDown resets this
    // one by hand first.
    std::unique_ptr<Galdora::FightSystem> system;
    std::unique_ptr<online_test::FakeOverlay> overlay;
    // The bodies as sent, not the server's replies, so that the test can compare what the two
    // phones claimed.
    std::vector<rapidjson::Document> commits;
    int endings = 0;
    // Counts the challenges answered so far. It picks the next grade and also has a say in when
    // the phone chooses the defence mode.
    size_t nextGrade = 0;
};

class OnlineFightTwoPhonesTest : public online_test::OnlineFightTest {
  protected:
    void SetUp() override {
        OnlineFightTest::SetUp();
        // The real HTTP client for the servers.
        engine::HttpClient::destroyInstance();
        servers = std::make_unique<Servers>();
    }
    // Takes things down from the users to the used: fight systems, overlays, players, the socket
    // client, then the servers.
    void TearDown() override {
        for (Phone& phone : phones2) {
            // Destroying the link calls stopListening, which writes to the player, so the players
            // must still exist here. The overlays are also still alive while the sessions go.
            phone.system.reset();
        }
        phones2.clear();
        players.clear();
        engine::SocketIO::destroyInstance();
        servers.reset();
        OnlineFightTest::TearDown();
    }

    // The phone of the player, whose session is built from the dev server's begin reply as
    // the fight entry builds it, and sees the fight from its side.
    void addPhone(Player& player, int64_t fightId, int64_t hostId) {
        // The callbacks below capture this reference. A deque leaves references to its elements
        // valid when another is added at the end, so adding the second phone doesn't disturb the
        // first one's callbacks.
        Phone& phone = phones2.emplace_back();
        phone.player = &player;
        phone.system = std::make_unique<Galdora::FightSystem>(std::make_unique<PlayerLink>(player));
        phone.overlay = std::make_unique<online_test::FakeOverlay>(scene);
        const auto begin =
            player.call("/fight/online/begin", R"({"fightId":)" + std::to_string(fightId) + "}");
        ASSERT_EQ(begin.status, 200) << begin.body;
        ASSERT_TRUE(begin.json.IsObject() && begin.json.HasMember("data")) << begin.body;
        // The session is fetched only after this has succeeded. Both phones pass the same hostId,
        // so what makes one of them the host is the player behind its link.
        ASSERT_TRUE(phone.system->initiateFromBeginReply(begin.json["data"], fightId, hostId))
            << begin.body;
        Galdora::FightSession* session = phone.system->getFight();
        for (int team = 0; team < 2; ++team) {
            for (Galdora::Fighter* each : session->getFighters(team)) {
                scene->addChild(each->getSkeleton());
            }
        }
        session->setUI(phone.overlay.get());
        // The fight screen's commit, sent with the player's own session.
        session->setCommitCallback([&phone, session](bool won) {
            // Team 0 is the phone's own side on both phones, so these are the two roosters its
            // player queued with.
            const Galdora::Fighter* first = session->getFighter(0, 0);
            const Galdora::Fighter* second = session->getFighter(0, 1);
            const std::string body =
                R"({"fightId":)" + std::to_string(session->getFightId()) + R"(,"firstRoosterId":)" +
                std::to_string(first->getRoosterData()->getId()) + R"(,"secondRoosterId":)" +
                std::to_string(second->getRoosterData()->getId()) + R"(,"winner":)" +
                (won ? "true" : "false") + R"(,"host":)" +
                (phone.system->isHost() ? "true" : "false") + "}";
            const auto reply = phone.player->call("/fight/online/commit", body);
            EXPECT_EQ(reply.status, 200) << reply.body;
            rapidjson::Document sent;
            EXPECT_TRUE(Galdora::ParserHelper::parseDocument(body, sent));
            // Recorded whatever the reply's status was, so the count of commits is the number of
            // times the session ran this callback.
            phone.commits.push_back(std::move(sent));
            return true;
        });
        session->setCreateGameEndingCallback([&phone] { ++phone.endings; });
    }

    // Answers the phone's prompts at once: attacks, a defence mode now and then, perfect and
    // weaker grades in turn.
    static void play(Phone& phone) {
        // Called once per loop pass for each phone. It acts only when a challenge is waiting or a
        // move can be chosen, and otherwise does nothing.
        Galdora::FightSession* fight = phone.system->getFight();
        static const float kGrades[] = {1.1f, 0.7f, 1.0f, 0.9f};
        if (const auto challenge = phone.overlay->takeChallenge()) {
            // The grades repeat every four challenges: 1.1, 0.7, 1.0, 0.9, then 1.1 again. Only
            // the 1.1 counts as perfect.
            const float grade = kGrades[phone.nextGrade++ % 4];
            const bool perfect = grade >= 1.1f;
            if (challenge->defenceSide) {
                // The phone's own grade goes in the third argument when defending and in the
                // second when attacking; the other side's place is filled with a neutral 1.0.
                fight->emitAction(challenge->action, 1.0f, grade, FightActionType::Defense,
                                  perfect);
            } else {
                fight->emitAction(challenge->action, grade, 1.0f, FightActionType::Attack, perfect);
            }
        }
        if (fight->getMoveSelector() != nullptr && fight->getState() == FightState::MoveUnderWay) {
            // Needs three turns since the last defence mode and a challenge count of 1, 4, 7 and
            // so on; at a count of 3, for example, the phone attacks however long ago it defended.
            const bool defend = fight->getTurnsSinceDefenseMode() >= 3 && phone.nextGrade % 3 == 1;
            fight->doMove(static_cast<int>(defend ? FightMove::DefenseMode : FightMove::Attack));
        }
    }

    std::unique_ptr<Servers> servers;
    // Held by pointer so that a Player keeps its address when the vector grows; links and phones
    // refer to it.
    std::vector<std::unique_ptr<Player>> players;
    std::deque<Phone> phones2;
};

TEST_F(OnlineFightTwoPhonesTest, AWholeFightEndsAlikeOnBothPhonesAndBothCommitsAgree) {
    players.push_back(std::make_unique<Player>(*servers, "phone-host"));
    players.push_back(std::make_unique<Player>(*servers, "phone-guest"));
    Player& hostPlayer = *players[0];
    Player& guestPlayer = *players[1];
    // The first to queue gets -1 and waits, which makes it the host; the second gets the id of the
    // new fight.
    ASSERT_EQ(hostPlayer.queue(), -1);
    const int64_t fightId = guestPlayer.queue();
    ASSERT_GT(fightId, 0);
    const std::string match = online_fight_testing::matchMessage(fightId, hostPlayer.id());
    ASSERT_TRUE(hostPlayer.waitFor([&](const std::string& t) { return t == match; }));
    ASSERT_TRUE(guestPlayer.waitFor([&](const std::string& t) { return t == match; }));

    // Only the two players of the fight may begin it.
    Player stranger(*servers, "phone-stranger");
    EXPECT_EQ(stranger.call("/fight/online/begin", R"({"fightId":)" + std::to_string(fightId) + "}")
                  .status,
              400);
    addPhone(hostPlayer, fightId, hostPlayer.numericId());
    addPhone(guestPlayer, fightId, hostPlayer.numericId());
    ASSERT_EQ(phones2.size(), 2u);
    Phone& host = phones2[0];
    Phone& guest = phones2[1];
    ASSERT_TRUE(host.system->isHost());
    ASSERT_FALSE(guest.system->isHost());
    host.system->getFight()->requestFightStart();
    guest.system->getFight()->requestFightStart();

    // Finished alone is not enough: a phone with messages still in its outbound queue may owe the
    // other one an event. An ending shown twice also keeps this false, so the loop then runs to
    // its deadline.
    const auto ended = [&] {
        for (const Phone* phone : {&host, &guest}) {
            if (phone->system->getFight()->getState() != FightState::Finished ||
                !phone->system->getOutbound().empty() || phone->endings != 1) {
                return false;
            }
        }
        return true;
    };
    // Wall-clock time, because the events travel through real server processes and not just
    // through ticks.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!ended() && std::chrono::steady_clock::now() < deadline) {
        play(host);
        play(guest);
        // One tick serves both phones, as they share this process; the short sleep after it leaves
        // the servers time to answer.
        tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(ended());

    Galdora::FightSession& hostFight = *host.system->getFight();
    Galdora::FightSession& guestFight = *guest.system->getFight();
    for (int team = 0; team < 2; ++team) {
        for (int index = 0; index < 2; ++index) {
            // Each phone sees itself as team 0, so the teams are mirrored: the host's fighter (0,
            // 1) is the guest's fighter (1, 1).
            EXPECT_EQ(hostFight.getFighter(team, index)->getHitPoints(),
                      guestFight.getFighter(1 - team, index)->getHitPoints());
        }
    }
    // Both commits name the same winner, and the dev server took both.
    ASSERT_EQ(host.commits.size(), 1u);
    ASSERT_EQ(guest.commits.size(), 1u);
    const bool hostWon = host.commits[0]["winner"].GetBool();
    // The winner field is relative to the sender: if the host sends true, the guest must send
    // false for the same result.
    EXPECT_EQ(guest.commits[0]["winner"].GetBool(), !hostWon);
    EXPECT_EQ(hostWon, hostFight.getLocalWon());
    EXPECT_TRUE(host.commits[0]["host"].GetBool());
    EXPECT_FALSE(guest.commits[0]["host"].GetBool());
    for (const Phone* phone : {&host, &guest}) {
        EXPECT_EQ(phone->commits[0]["fightId"].GetInt64(), fightId);
    }
    // Each phone's own team is the pair it queued with.
    for (const Phone* phone : {&host, &guest}) {
        EXPECT_EQ(phone->commits[0]["firstRoosterId"].GetInt64(),
                  online_fight_testing::kFirstRooster);
        EXPECT_EQ(phone->commits[0]["secondRoosterId"].GetInt64(),
                  online_fight_testing::kSecondRooster);
    }
    // One commit per player: a second one is refused.
    const auto again = hostPlayer.call(
        "/fight/online/commit", R"({"fightId":)" + std::to_string(fightId) + R"(,"winner":true})");
    EXPECT_EQ(again.status, 400) << again.body;
    const auto commits = servers->dev->process().lines("POST /api/v1/fight/online/commit");
    // Two accepted commits and the refused repeat, in the order they were logged, so the last
    // entry is the 400.
    ASSERT_EQ(commits.size(), 3u);
    EXPECT_NE(commits[0].find("200 OK (fight " + std::to_string(fightId) + ")"), std::string::npos)
        << commits[0];
    EXPECT_NE(commits[2].find("400 BAD_REQUEST"), std::string::npos) << commits[2];
}

}  // namespace
