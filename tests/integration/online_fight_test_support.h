#pragma once

// The stand-in servers of the online fight (the dev server pairs players, the Node socket
// server relays their fight messages) and a player on them with its own login and its own
// socket.io session, for the online fight's integration tests and benchmark.

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/net/socket_io.h"
#include "game/fight/online/fight_link.h"
#include "integration/dev_server_test_support.h"

namespace online_fight_testing {

using dev_server_testing::LoopbackProcess;
using dev_server_testing::Reply;
using dev_server_testing::SignedCall;

// The two player roosters of the dev server's data.
inline constexpr int64_t kFirstRooster = 5001;
inline constexpr int64_t kSecondRooster = 5002;
inline const std::string kQueueBody = R"({"firstRoosterId":5001,"secondRoosterId":5002})";

// The dev server and the socket server on free ports, each told of the other.
struct Servers {
    Servers()
        : dev(dev_server_testing::startDevServer()),
          socket(dev_server_testing::startSocketPeer(dev->url())) {
        dev_server_testing::setSocketUrl(*dev, socket->url());
    }

    std::unique_ptr<LoopbackProcess> dev;
    std::unique_ptr<LoopbackProcess> socket;
    dev_server_testing::Signer signer = dev_server_testing::Signer::fromSettings();
};

// One player: a login of its own device, and a socket.io session (the engine's client)
// registered with the login's token. Records every "fight_activity" text it hears. Destroy it
// before SocketIO's instance: it ends its session.
class Player : public engine::SocketIODelegate {
  public:
    // Logs in and connects; registers unless told not to. Throws when the servers refuse.
    Player(Servers& servers, const std::string& deviceId, bool registered = true)
        : _servers(servers),
          _session(dev_server_testing::logIn(*servers.dev, servers.signer, deviceId)) {
        // The engine keeps one client per address: the device in the query makes it this
        // player's own.
        _client = engine::SocketIO::connect(servers.socket->url("/?device=" + deviceId), *this);
        _client->on("fight_activity", [this](engine::SocketIOClient*, const std::string& text) {
            heard.push_back(text);
            if (onFightMessage) {
                onFightMessage(text);
            }
        });
        _client->on("register_callback",
                    [this](engine::SocketIOClient*, const std::string&) { _registered = true; });
        if (!net_testing::pumpUntil([this] { return _connected || _failed; }) || _failed) {
            throw std::runtime_error("player " + deviceId + " cannot reach the socket server");
        }
        if (registered) {
            _client->emit("register_user", R"({"playerId":")" + id() + R"(","accessToken":")" +
                                               _session.accessToken + R"("})");
            if (!net_testing::pumpUntil([this] { return _registered; })) {
                throw std::runtime_error("player " + deviceId + " was not registered");
            }
        }
    }
    ~Player() override {
        if (_client) {
            _client->disconnect();
        }
    }

    // The player id as text, as the servers name it.
    const std::string& id() const { return _session.playerId; }
    int64_t numericId() const { return std::stoll(_session.playerId); }
    const SignedCall& session() const { return _session; }
    engine::SocketIOClient* socket() const { return _client; }

    // A signed POST of the session to the API at relativeUrl.
    Reply call(const std::string& relativeUrl, const std::string& body) const {
        SignedCall made =
            dev_server_testing::unsignedCall(engine::HttpRequest::Type::POST, relativeUrl, body);
        made.accessToken = _session.accessToken;
        made.playerId = _session.playerId;
        return dev_server_testing::sendRequest(made.type,
                                               _servers.dev->url("/api/v1" + relativeUrl),
                                               made.body, _servers.signer.headers(made));
    }
    // "fight_online_request" with the two roosters; the reply's fight id (-1 while searching).
    int64_t queue() const {
        const Reply reply = call("/fight/online/request", kQueueBody);
        if (reply.status != 200 || !reply.json.IsObject() || !reply.json["data"].IsObject() ||
            !reply.json["data"]["fightId"].IsInt64()) {
            throw std::runtime_error("the queue request was refused: " + reply.body);
        }
        return reply.json["data"]["fightId"].GetInt64();
    }
    // The first heard message that passes `match`, waiting for it.
    std::optional<std::string> waitFor(const std::function<bool(const std::string&)>& match) {
        std::optional<std::string> found;
        net_testing::pumpUntil([&] {
            for (const std::string& text : heard) {
                if (match(text)) {
                    found = text;
                    return true;
                }
            }
            return false;
        });
        return found;
    }

    void onConnect(engine::SocketIOClient*) override { _connected = true; }
    void onClose(engine::SocketIOClient*) override { _failed = true; }
    void onError(engine::SocketIOClient*, const std::string&) override { _failed = true; }
    bool isUp() const { return _connected && !_failed; }

    // Every "fight_activity" text, oldest first.
    std::vector<std::string> heard;
    // Called with each "fight_activity" text as it arrives (on the main thread).
    std::function<void(const std::string&)> onFightMessage;

  private:
    Servers& _servers;
    SignedCall _session;
    engine::SocketIOClient* _client = nullptr;
    bool _connected = false;
    bool _failed = false;
    bool _registered = false;
};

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
