// 100,000 small events from Node's socket.io server to the client as fast as the server sends
// them: the engine's client against Node's own socket.io-client on the same server in the
// same run. Both check that every event arrived, in order.
#include <string>

#include "support/bench_socket_peers.h"

namespace {

constexpr int kEvents = 100000;

}  // namespace

int main() {
    return bench::run([] {
        bench::SocketPeers peers;
        int received = 0;
        peers.client()->on("item", [&received](engine::SocketIOClient*, const std::string& text) {
            bench::check(text == R"({"n":)" + std::to_string(received) + "}",
                         "item " + std::to_string(received));
            ++received;
        });
        const auto engineRound = [&] {
            return bench::timeMs([&] {
                received = 0;
                peers.client()->emit("flood", R"({"count":)" + std::to_string(kEvents) + "}");
                peers.spin([&] { return received == kEvents; });
            });
        };
        const auto result =
            bench::paired(2, 9, engineRound, [&] { return peers.nodeRound("flood", kEvents); });
        bench::row("100,000 server-to-client socket events", result.project,
                   "Node socket.io-client, warmed", result.floor, 1.0);
    });
}
