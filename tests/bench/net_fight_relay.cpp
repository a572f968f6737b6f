// 10,000 online fight events from one player to the other through the game's socket stand-in
// (register_server.js, with the dev server that paired them): the engine's client against
// Node's own socket.io-client, two registered sessions each, relaying through the same server
// in the same run (tools/socketio-peer/bench-relay-client.js, one long-lived process). At most
// 32 events are in flight; each event's latency runs from its emit to its arrival. Both sides
// check that every event arrived once, in order.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/autorelease_pool.h"
#include "game/core/data/parser_helper.h"
#include "integration/online_fight_test_support.h"
#include "support/bench_harness.h"

namespace {

using Clock = std::chrono::steady_clock;
using dev_server_testing::SignedCall;
using online_fight_testing::Player;

constexpr int kEvents = 10000;
constexpr int kWindow = 32;

// One round's figures: the whole relay and the per-event latencies.
struct Round {
    double ms = 0;
    double medianMs = 0;
    double p99Ms = 0;
};

std::string fightEvent(int64_t fightId, const std::string& sender, int n) {
    return R"({"FightId":)" + std::to_string(fightId) +
           R"(,"Type":2,"PayLoad":{"payloadType":2,"attackerId":1,"paramFloat":0.75,)"
           R"("paramFloat2":1.0,"paramInt":1,"paramInt2":2,"userId":)" +
           sender + R"(,"eventId":)" + std::to_string(n + 1) + R"(,"echoC":false,"echoH":false}})";
}

// Two players of the engine's client, paired by the dev server.
class EngineRelay {
  public:
    EngineRelay(online_fight_testing::Servers& servers)
        : _sender(std::make_unique<Player>(servers, "bench-engine-a")),
          _receiver(std::make_unique<Player>(servers, "bench-engine-b")) {
        bench::check(_sender->queue() == -1, "the first engine player waits");
        _fightId = _receiver->queue();
        bench::check(_fightId > 0, "the engine players are paired");
        _receiver->onFightMessage = [this](const std::string& text) { arrived(text); };
    }
    ~EngineRelay() {
        _receiver.reset();
        _sender.reset();
    }

    Round round() {
        _sentAt.assign(kEvents, {});
        _latencies.assign(kEvents, 0);
        _sent = 0;
        _received = 0;
        const auto deadline = Clock::now() + std::chrono::seconds(120);
        const auto started = Clock::now();
        while (_received < kEvents) {
            while (_sent < kEvents && _sent - _received < kWindow) {
                _sentAt[static_cast<size_t>(_sent)] = Clock::now();
                _sender->socket()->emit("send_to_fight",
                                        fightEvent(_fightId, _sender->id(), _sent));
                ++_sent;
            }
            // Frames back to back: the frame rate does not bound the client.
            engine::Director::getInstance()->mainLoop(0);
            bench::check(_sender->isUp() && _receiver->isUp(), "the engine's sessions stay up");
            bench::check(Clock::now() < deadline, "the engine's relay finished");
        }
        Round result;
        result.ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
        bench::Samples latencies{_latencies};
        result.medianMs = latencies.median();
        result.p99Ms = latencies.quantile(0.99);
        return result;
    }

    // Skips the match message; every event must be the next one.
    void arrived(const std::string& text) {
        const auto at = Clock::now();
        rapidjson::Document event;
        if (!Galdora::ParserHelper::parseDocument(text, event) || !event.IsObject() ||
            !event.HasMember("PayLoad")) {
            return;
        }
        const auto id = Galdora::ParserHelper::tryGetValueByKey<int>(event["PayLoad"], "eventId");
        bench::check(id == _received + 1 && _received < _sent,
                     "event " + std::to_string(_received + 1) + " arrived in order");
        _latencies[static_cast<size_t>(_received)] =
            std::chrono::duration<double, std::milli>(at - _sentAt[static_cast<size_t>(_received)])
                .count();
        ++_received;
    }

  private:
    std::unique_ptr<Player> _sender;
    std::unique_ptr<Player> _receiver;
    int64_t _fightId = 0;
    std::vector<Clock::time_point> _sentAt;
    std::vector<double> _latencies;
    int _sent = 0;
    int _received = 0;
};

// Node's client: two more players paired by the dev server, whose sessions the Node process
// registers with their logins' tokens.
class NodeRelay {
  public:
    explicit NodeRelay(online_fight_testing::Servers& servers)
        : _sender(dev_server_testing::logIn(*servers.dev, servers.signer, "bench-node-a")),
          _receiver(dev_server_testing::logIn(*servers.dev, servers.signer, "bench-node-b")),
          _client(nodeArgs(servers)) {
        bench::check(!_client.waitForLine("READY", std::chrono::seconds(15)).empty(),
                     "Node's sessions are registered");
    }

    Round round() {
        const std::string tag = std::to_string(++_rounds);
        _client.writeLine("relay " + tag + " " + std::to_string(kEvents) + " " +
                          std::to_string(kWindow));
        const std::string done =
            _client.waitForLine("DONE " + tag + " ", std::chrono::seconds(120));
        bench::check(_client.lines("WRONG ").empty(), "Node's events arrived in order");
        bench::check(!done.empty(), "Node's client finished round " + tag);
        Round result;
        std::sscanf(done.c_str(), "DONE %*s %lf %lf %lf", &result.ms, &result.medianMs,
                    &result.p99Ms);
        return result;
    }

  private:
    // Pairs the two Node players (the pairing is the dev server's, as for the engine's) and
    // names them to the Node process.
    std::vector<std::string> nodeArgs(online_fight_testing::Servers& servers) {
        auto queue = [&](const SignedCall& session) {
            SignedCall made = dev_server_testing::unsignedCall(engine::HttpRequest::Type::POST,
                                                               "/fight/online/request",
                                                               online_fight_testing::kQueueBody);
            made.accessToken = session.accessToken;
            made.playerId = session.playerId;
            const auto reply = dev_server_testing::sendRequest(
                made.type, servers.dev->url("/api/v1" + made.relativeUrl), made.body,
                servers.signer.headers(made));
            return reply.json["data"]["fightId"].GetInt64();
        };
        bench::check(queue(_sender) == -1, "the first Node player waits");
        const int64_t fightId = queue(_receiver);
        bench::check(fightId > 0, "the Node players are paired");
        return {"node",
                GALDORA_SOCKETIO_PEER_DIR "/bench-relay-client.js",
                servers.socket->url(),
                std::to_string(fightId),
                _sender.playerId,
                _sender.accessToken,
                _receiver.playerId,
                _receiver.accessToken};
    }
    SignedCall _sender;
    SignedCall _receiver;
    testing_support::ChildProcess _client;
    int _rounds = 0;
};

void rateRow(const bench::Samples& engineMs, const bench::Samples& nodeMs) {
    const double engineRate = kEvents / (engineMs.median() / 1000);
    const double nodeRate = kEvents / (nodeMs.median() / 1000);
    std::printf(
        "BENCH\tfight events relayed per second\t%.0f /s\tNode socket.io-client %.0f /s"
        "\t%.2fx\n",
        engineRate, nodeRate, engineRate / nodeRate);
}

}  // namespace

int main() {
    return bench::run([] {
        ::signal(SIGPIPE, SIG_IGN);
        {
            online_fight_testing::Servers servers;
            EngineRelay engineRelay(servers);
            NodeRelay nodeRelay(servers);
            bench::Samples engineMs, nodeMs, engineMedian, nodeMedian, engineP99, nodeP99;
            const auto keep = [](const Round& r, bench::Samples& ms, bench::Samples& median,
                                 bench::Samples& p99) {
                ms.ms.push_back(r.ms);
                median.ms.push_back(r.medianMs);
                p99.ms.push_back(r.p99Ms);
                return r.ms;
            };
            // The paired runner keeps the round times; the latencies are kept beside them
            // (warm-up rounds excluded).
            int roundsSeen = 0;
            constexpr int kWarmups = 1;
            const auto engineRound = [&] {
                const Round r = engineRelay.round();
                return roundsSeen++ < kWarmups ? r.ms : keep(r, engineMs, engineMedian, engineP99);
            };
            int nodeRoundsSeen = 0;
            const auto nodeRound = [&] {
                const Round r = nodeRelay.round();
                return nodeRoundsSeen++ < kWarmups ? r.ms : keep(r, nodeMs, nodeMedian, nodeP99);
            };
            const auto result = bench::paired(kWarmups, 5, engineRound, nodeRound);
            bench::row("relay 10,000 fight events between two players", result.project,
                       "Node socket.io-client, warmed", result.floor, 0);
            rateRow(engineMs, nodeMs);
            bench::row("fight event latency, median", engineMedian, "Node socket.io-client, warmed",
                       nodeMedian, 0);
            bench::row("fight event latency, 99th percentile", engineP99,
                       "Node socket.io-client, warmed", nodeP99, 0);
        }
        engine::SocketIO::destroyInstance();
        engine::HttpClient::destroyInstance();
        engine::Director::destroyInstance();
        engine::AutoreleasePool::getInstance()->drain();
    });
}
