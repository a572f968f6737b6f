// Matchmaking of the online fight between two sessions in this process, each with its own
// login and its own socket.io connection, through the dev server and the Node socket server:
// the game's matchmaking popup (request layer, background node, libcurl and the engine's
// websocket client) and a second phone running the same handshake on its own connection.
// Both must agree on the fight id, the host and the ring background.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "game/app/background_node_test.h"
#include "game/core/data/crypto_helper.h"
#include "game/core/screens/screen_openers.h"
#include "game/fight/fight_services.h"
#include "game/fight/online/online_fight_match.h"
#include "game/fight/online/online_fight_queue_popup.h"
#include "integration/online_fight_test_support.h"

namespace {

using Galdora::OnlineFightMatch;
using Galdora::SocketEventType;
using Agreement = OnlineFightMatch::Agreement;
using online_fight_testing::Player;

// The second phone: the handshake on its own socket session, queued with signed requests.
class SecondPhone {
  public:
    explicit SecondPhone(online_fight_testing::Servers& servers)
        : player(servers, "phone-b"), link(player), match(link, [this] { queue(); }) {
        link.listen([this](SocketEventType type, const std::string& text) {
            if (auto result = match.hear(type, text)) {
                agreement = result;
            }
        });
    }
    int64_t queue() {
        match.queued();
        return player.queue();
    }

    Player player;
    online_fight_testing::PlayerLink link;
    OnlineFightMatch match;
    std::optional<Agreement> agreement;
};

class OnlineFightMatchmakingTest : public background_test::BackgroundTest {
  protected:
    void SetUp() override {
        BackgroundTest::SetUp();
        engine::SocketIO::getInstance()->setTransport(nullptr);
        engine::HttpClient::getInstance()->setTransport(nullptr);
        servers = std::make_unique<online_fight_testing::Servers>();
        // The game's requests go to the dev server, signed with the demo's build settings.
        ASSERT_TRUE(dev_server_testing::pointGameAt(*servers->dev));
        rapidjson::Document config = fixture("base_info_config.json");
        const std::string address = Galdora::CryptoHelper::base64Encode(servers->socket->url());
        config["config"]["socketServerAddress"].SetString(address.c_str(), config.GetAllocator());
        config["config"]["fightOnlineeWaitTime"].SetInt(4);
        ASSERT_TRUE(Galdora::GameConfigs::getInstance()->initFromServer(config));
        for (const char* frame : {"9Slice2.png", "BUTTON_N2.png", "dot.png"}) {
            engine::SpriteFrameCache::getInstance()->registerFrame(frame, engine::Size(40, 20));
        }
        Galdora::FightServices::install();

        // The game's session: a login of its own device, and the node registered with it.
        const auto session = dev_server_testing::logIn(*servers->dev, servers->signer, "phone-a");
        login(session.playerId);
        user()->accessToken = session.accessToken;
        ASSERT_TRUE(net_testing::pumpUntil([&] { return node->getIsSocketRegistered(); }));
        phone = std::make_unique<SecondPhone>(*servers);
    }
    void TearDown() override {
        phone.reset();
        Galdora::ScreenOpeners::reset();
        engine::SocketIO::destroyInstance();
        servers.reset();
        BackgroundTest::TearDown();
    }
    void openPopup() {
        Galdora::ScreenOpeners::get().onlineFightQueuePopup(
            root, online_fight_testing::kFirstRooster, online_fight_testing::kSecondRooster,
            [this](int64_t fightId, int64_t host, int background) {
                gameAgreement = Agreement{fightId, host, background};
            });
    }
    // Runs the game's frames and the second phone's handshake until both agreed.
    bool bothAgree() {
        return net_testing::pumpUntil(
            [&] {
                phone->match.update(1.0f / 60);
                return gameAgreement && phone->agreement;
            },
            std::chrono::seconds(15));
    }
    bool popupShown() const {
        return !engine::NodeQuery::findAllOf<Galdora::OnlineFightQueuePopup>(root).empty();
    }

    std::unique_ptr<online_fight_testing::Servers> servers;
    std::unique_ptr<SecondPhone> phone;
    std::optional<Agreement> gameAgreement;
};

TEST_F(OnlineFightMatchmakingTest, BothSessionsAgreeOnTheFightTheHostAndTheBackground) {
    const int64_t gamePlayer = user()->playerId;
    ASSERT_NE(gamePlayer, phone->player.numericId());

    // The game waits first and hosts.
    openPopup();
    ASSERT_TRUE(net_testing::pumpUntil([&] {
        return !servers->dev->process().lines("POST /api/v1/fight/online/request").empty();
    }));
    const int64_t fightId = phone->queue();
    ASSERT_GT(fightId, 0);
    ASSERT_TRUE(bothAgree());
    EXPECT_EQ(*gameAgreement, *phone->agreement);
    EXPECT_EQ(gameAgreement->fightId, fightId);
    EXPECT_EQ(gameAgreement->hostUserId, gamePlayer);
    EXPECT_GE(gameAgreement->backgroundType, 1);
    EXPECT_LE(gameAgreement->backgroundType, 9) << "configuration 135 of the fixture";
    net_testing::pumpFor(std::chrono::milliseconds(100));
    EXPECT_FALSE(popupShown());

    // Then the second phone waits and hosts the next fight.
    gameAgreement.reset();
    phone->agreement.reset();
    ASSERT_EQ(phone->queue(), -1);
    openPopup();
    ASSERT_TRUE(bothAgree());
    EXPECT_EQ(*gameAgreement, *phone->agreement);
    EXPECT_GT(gameAgreement->fightId, fightId);
    EXPECT_EQ(gameAgreement->hostUserId, phone->player.numericId());
    EXPECT_GE(gameAgreement->backgroundType, 1) << "the host's background reached the game";
    EXPECT_TRUE(servers->socket->process().lines("DROPPED ").empty());
}

}  // namespace
