#pragma once

// The online fight on the stand-in servers (the dev server pairs players, the Node socket
// server relays their fight messages): a phone's fight link on a player of the test, for the
// online fight's integration tests and benchmark.

#include <cstdint>
#include <string>

#include "game/fight/online/fight_link.h"
#include "integration/dev_server_player.h"

namespace online_fight_testing {

using dev_server_testing::kFirstRooster;
using dev_server_testing::kQueueBody;
using dev_server_testing::kSecondRooster;
using dev_server_testing::Player;
using dev_server_testing::Servers;

// A phone's link on a player's own socket.io session. A message whose payload names a begin
// sender is heard as a begin check, any other as a fight message (the socket node's rule).
class PlayerLink : public Galdora::FightLink {
  public:
    explicit PlayerLink(Player& player) : _player(player) {}
    ~PlayerLink() override { stopListening(); }

    int64_t getLocalUserId() const override { return _player.numericId(); }
    bool isSocketRegistered() const override { return _player.isUp(); }
    void emit(const std::string& event, const std::string& text) override {
        _player.socket()->emit(event, text);
    }
    void listen(Listener listener) override {
        _listening = true;
        _player.onFightMessage = [listener](const std::string& text) {
            const bool check = text.find("\"BeginSender\"") != std::string::npos;
            listener(check ? Galdora::SocketEventType::FightStart
                           : Galdora::SocketEventType::FightMessage,
                     text);
        };
    }
    void stopListening() override {
        _listening = false;
        _player.onFightMessage = nullptr;
    }
    bool isListening() const override { return _listening; }

  private:
    Player& _player;
    bool _listening = false;
};

// The match message the socket server sends both players of a pairing.
inline std::string matchMessage(int64_t fightId, const std::string& hostId) {
    return R"({"Type":1,"FightId":)" + std::to_string(fightId) + R"(,"Host":)" + hostId + "}";
}

}  // namespace online_fight_testing
