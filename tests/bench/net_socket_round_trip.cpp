// Round trips of small events through Node's socket.io server on loopback: the engine's client
// (frames run back to back, so the frame rate does not bound it) against Node's own
// socket.io-client on the same server in the same run. Each iteration is 1,000 round trips.
#include <benchmark/benchmark.h>

#include <functional>
#include <string>

#include "engine/base/autorelease_pool.h"
#include "engine/net/socket_io.h"
#include "engine/runtime/director.h"
#include "integration/net_test_support.h"

namespace {

constexpr int kRoundTrips = 1000;

net_testing::NodePeer& peer() {
    static net_testing::NodePeer instance({});
    return instance;
}

class Silent : public engine::SocketIODelegate {
  public:
    void onConnect(engine::SocketIOClient*) override { connected = true; }
    void onClose(engine::SocketIOClient*) override {}
    void onError(engine::SocketIOClient*, const std::string&) override { failed = true; }
    bool connected = false;
    bool failed = false;
};

void spin(const std::function<bool()>& done) {
    while (!done()) {
        engine::Director::getInstance()->mainLoop(0);
    }
}

void BM_EngineClientRoundTrips(benchmark::State& state) {
    Silent delegate;
    engine::SocketIOClient* client = engine::SocketIO::connect(peer().url(), delegate);
    int replies = 0;
    client->on("echo", [&replies](engine::SocketIOClient*, const std::string&) { ++replies; });
    if (!net_testing::pumpUntil([&] { return delegate.connected || delegate.failed; }) ||
        delegate.failed) {
        state.SkipWithError("cannot connect to the socket.io peer");
        return;
    }
    for (auto _ : state) {
        replies = 0;
        for (int i = 0; i < kRoundTrips; ++i) {
            client->emit("echo", R"({"n":)" + std::to_string(i) + "}");
            spin([&] { return replies > i; });
        }
    }
    engine::SocketIO::destroyInstance();
    engine::Director::destroyInstance();
    engine::AutoreleasePool::getInstance()->drain();
}
BENCHMARK(BM_EngineClientRoundTrips)->Unit(benchmark::kMillisecond)->Iterations(5);

// Node's client times itself; its process start-up is not counted.
void BM_NodeClientRoundTrips(benchmark::State& state) {
    for (auto _ : state) {
        const std::string output =
            net_testing::runProgram({"node", GALDORA_SOCKETIO_PEER_DIR "/bench-client.js",
                                     peer().url(), std::to_string(kRoundTrips)});
        const size_t at = output.find("ROUNDTRIPS ");
        if (at == std::string::npos) {
            state.SkipWithError("the node client did not finish");
            return;
        }
        const double ms = std::stod(output.substr(output.find(' ', at + 11) + 1));
        state.SetIterationTime(ms / 1000.0);
    }
}
BENCHMARK(BM_NodeClientRoundTrips)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace
