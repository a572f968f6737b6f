// 10,000 and 100,000 small events from Node's socket.io server to the client as fast as the
// server sends them: the engine's client against Node's own socket.io-client on the same server
// in the same run. Both check that every event arrived, in order. Beside the wall time, the CPU
// the server spent on each round: a client that reads each frame as it lands makes the server
// send each write in a segment of its own.
#include <string>
#include <vector>

#include "support/bench_socket_peers.h"

namespace {

void flood(bench::SocketPeers& peers, int events, int rounds, const std::string& measure) {
    int received = 0;
    peers.client()->on("item", [&received](engine::SocketIOClient*, const std::string& text) {
        bench::check(text == R"({"n":)" + std::to_string(received) + "}",
                     "item " + std::to_string(received));
        ++received;
    });
    bench::Samples engineCpu, nodeCpu;
    const auto serverCpu = [&peers](bench::Samples& into, const auto& round) {
        const double before = peers.serverCpuMs();
        const double ms = round();
        into.ms.push_back(peers.serverCpuMs() - before);
        return ms;
    };
    const auto engineRound = [&] {
        return serverCpu(engineCpu, [&] {
            return bench::timeMs([&] {
                received = 0;
                peers.client()->emit("flood", R"({"count":)" + std::to_string(events) + "}");
                peers.spin([&] { return received == events; });
            });
        });
    };
    const auto nodeRound = [&] {
        return serverCpu(nodeCpu, [&] { return peers.nodeRound("flood", events); });
    };
    const auto result = bench::paired(2, rounds, engineRound, nodeRound);
    bench::row(measure, result.project, "Node socket.io-client, warmed", result.floor, 1.0);
    // The warm-up rounds' figures go.
    engineCpu.ms.erase(engineCpu.ms.begin(), engineCpu.ms.begin() + 2);
    nodeCpu.ms.erase(nodeCpu.ms.begin(), nodeCpu.ms.begin() + 2);
    bench::row(measure + ", the server's CPU", engineCpu, "serving Node's client", nodeCpu, 1.2);
}

}  // namespace

int main() {
    return bench::run([] {
        bench::SocketPeers peers;
        flood(peers, 10000, 15, "10,000 server-to-client socket events");
        flood(peers, 100000, 9, "100,000 server-to-client socket events");
    });
}
