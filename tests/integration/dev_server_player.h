#pragma once

// Players of the test on the stand-in servers: a socket.io session of the engine's client
// registered on the Node socket server, and a player with a login of its own on the dev server
// behind it; with the chat lines as the game writes them.

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/socket_io.h"
#include "integration/dev_server_test_support.h"

namespace dev_server_testing {

// The two player roosters of the dev server's data.
inline constexpr int64_t kFirstRooster = 5001;
inline constexpr int64_t kSecondRooster = 5002;
inline const std::string kQueueBody = R"({"firstRoosterId":5001,"secondRoosterId":5002})";

// A chat line as the game sends it (every member has an initializer: name only what a line
// needs). `global()` is its form on "global_chat_send_msg", `clan()` its form on
// "send_message_to_clan"; the socket server relays them with the sender it knows in place of
// the one the line names.
struct ChatLine {
    std::string text{};
    // "userId" of a global line.
    std::string userId{};
    // "userName" of a global line, "un" of a clan line.
    std::string userName{};
    // -1 for a plain global line, the clan of an invitation or of a clan line.
    int64_t clanId = -1;
    // "clanName" of a global line.
    std::string clanName{};
    // The send time, server seconds as decimal text.
    std::string time = std::to_string(std::time(nullptr));

    // {"type":1,"mt":0,"msg":{"ms","userName","userId","time","clanName","clanId"}}
    std::string global() const {
        return written(0, [this](Writer& msg) {
            member(msg, "ms", text);
            member(msg, "userName", userName);
            member(msg, "userId", userId);
            member(msg, "time", time);
            member(msg, "clanName", clanName);
            msg.Key("clanId");
            msg.Int64(clanId);
        });
    }
    // {"type":1,"mt":1,"msg":{"message","ms","un","clanId","lid":1,"t"}}
    std::string clan() const {
        return written(1, [this](Writer& msg) {
            member(msg, "message", text);
            member(msg, "ms", text);
            member(msg, "un", userName);
            msg.Key("clanId");
            msg.Int64(clanId);
            msg.Key("lid");
            msg.Int(1);
            member(msg, "t", time);
        });
    }

  private:
    using Writer = rapidjson::Writer<rapidjson::StringBuffer>;
    static void member(Writer& writer, const char* key, const std::string& value) {
        writer.Key(key);
        writer.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
    }
    static std::string written(int kind, const std::function<void(Writer&)>& members) {
        rapidjson::StringBuffer text;
        Writer writer(text);
        writer.StartObject();
        writer.Key("type");
        writer.Int(1);
        writer.Key("mt");
        writer.Int(kind);
        writer.Key("msg");
        writer.StartObject();
        members(writer);
        writer.EndObject();
        writer.EndObject();
        return text.GetString();
    }
};

// A socket.io session (the engine's client) on the socket server, registered with a player's
// id and token unless told not to. Records the fight and chat messages it hears. Destroy it
// before SocketIO's instance: it ends its session.
class SocketSession : public engine::SocketIODelegate {
  public:
    // Connects (`tag` tells this session's address apart: the engine keeps one client per
    // address) and registers. Throws when the socket server cannot be reached or refuses.
    SocketSession(const LoopbackProcess& socketServer, const std::string& tag,
                  const std::string& playerId, const std::string& accessToken,
                  bool registered = true)
        : _playerId(playerId),
          _registration(R"({"playerId":")" + playerId + R"(","accessToken":")" + accessToken +
                        R"("})") {
        _client = engine::SocketIO::connect(socketServer.url("/?session=" + tag), *this);
        _client->on("fight_activity", [this](engine::SocketIOClient*, const std::string& text) {
            heard.push_back(text);
            if (onFightMessage) {
                onFightMessage(text);
            }
        });
        _client->on("global_message", [this](engine::SocketIOClient*, const std::string& text) {
            globalLines.push_back(text);
        });
        _client->on("clan_message", [this](engine::SocketIOClient*, const std::string& text) {
            clanLines.push_back(text);
        });
        _client->on("register_callback",
                    [this](engine::SocketIOClient*, const std::string&) { _registered = true; });
        if (!net_testing::pumpUntil([this] { return _connected || _failed; }) || _failed) {
            throw std::runtime_error("session " + tag + " cannot reach the socket server");
        }
        if (registered) {
            registerAgain();
        }
    }
    ~SocketSession() override {
        if (_client) {
            _client->disconnect();
        }
    }

    // The player id as text, as the servers name it.
    const std::string& id() const { return _playerId; }
    int64_t numericId() const { return std::stoll(_playerId); }
    engine::SocketIOClient* socket() const { return _client; }
    bool isUp() const { return _connected && !_failed; }

    // Registers (again) with the player's id and token, as the game does after the player's
    // clan changed, and waits for the server's answer. Throws when none came.
    void registerAgain() {
        _registered = false;
        _client->emit("register_user", _registration);
        if (!net_testing::pumpUntil([this] { return _registered; })) {
            throw std::runtime_error("player " + _playerId + " was not registered");
        }
    }

    // Says `text` in the global chat as the game does, naming `claimedUserId` as the sender
    // (the player itself when empty); the socket server relays it as from this player.
    void sendGlobalLine(const std::string& text, const std::string& claimedUserId = "") {
        _client->emit("global_chat_send_msg",
                      ChatLine{.text = text, .userId = claimedUserId.empty() ? id() : claimedUserId}
                          .global());
    }

    // The first of `texts` that passes `match`, waiting for it; nullopt when none came.
    std::optional<std::string> waitFor(const std::vector<std::string>& texts,
                                       const std::function<bool(const std::string&)>& match) {
        std::optional<std::string> found;
        net_testing::pumpUntil([&] {
            for (const std::string& text : texts) {
                if (match(text)) {
                    found = text;
                    return true;
                }
            }
            return false;
        });
        return found;
    }
    // The first heard fight message that passes `match`, waiting for it.
    std::optional<std::string> waitFor(const std::function<bool(const std::string&)>& match) {
        return waitFor(heard, match);
    }

    void onConnect(engine::SocketIOClient*) override { _connected = true; }
    void onClose(engine::SocketIOClient*) override { _failed = true; }
    void onError(engine::SocketIOClient*, const std::string&) override { _failed = true; }

    // Every "fight_activity" text, oldest first.
    std::vector<std::string> heard;
    // Every "global_message" and every "clan_message" text, oldest first.
    std::vector<std::string> globalLines;
    std::vector<std::string> clanLines;
    // Called with each "fight_activity" text as it arrives (on the main thread).
    std::function<void(const std::string&)> onFightMessage;

  private:
    std::string _playerId;
    std::string _registration;
    engine::SocketIOClient* _client = nullptr;
    bool _connected = false;
    bool _failed = false;
    bool _registered = false;
};

// The dev server and the socket server on free ports, each told of the other.
struct Servers {
    explicit Servers(const std::string& dataDir = kServerDataDir)
        : dev(startDevServer({}, dataDir)), socket(startSocketPeer(dev->url())) {
        setSocketUrl(*dev, socket->url());
    }

    std::unique_ptr<LoopbackProcess> dev;
    std::unique_ptr<LoopbackProcess> socket;
    Signer signer = Signer::fromSettings();
};

// A player of the test: a login of its own device on the dev server (a player of its own),
// and a socket session registered with the login's token.
class Player : public SocketSession {
  public:
    // Logs in and connects; registers unless told not to. Throws when the servers refuse.
    Player(Servers& servers, const std::string& deviceId, bool registered = true)
        : Player(servers, logIn(*servers.dev, servers.signer, deviceId), deviceId, registered) {}

    const SignedCall& session() const { return _session; }

    // A signed POST of the session to the API at relativeUrl.
    Reply call(const std::string& relativeUrl, const std::string& body) const {
        SignedCall made = unsignedCall(engine::HttpRequest::Type::POST, relativeUrl, body);
        made.accessToken = _session.accessToken;
        made.playerId = _session.playerId;
        return sendRequest(made.type, _servers.dev->url("/api/v1" + relativeUrl), made.body,
                           _servers.signer.headers(made));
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

  private:
    Player(Servers& servers, SignedCall session, const std::string& deviceId, bool registered)
        : SocketSession(*servers.socket, deviceId, session.playerId, session.accessToken,
                        registered),
          _servers(servers),
          _session(std::move(session)) {}

    Servers& _servers;
    SignedCall _session;
};

}  // namespace dev_server_testing
