// 1,000 round trips of a small event through Node's socket.io server on loopback, one after
// the other: the engine's client against Node's own socket.io-client on the same server in
// the same run.
#include <string>

#include "support/bench_socket_peers.h"

namespace {

constexpr int kRoundTrips = 1000;

std::string echo(int n) {
    return R"({"n":)" + std::to_string(n) + "}";
}

}  // namespace

int main() {
    return bench::run([] {
        bench::SocketPeers peers;
        int replies = 0;
        peers.client()->on("echo", [&replies](engine::SocketIOClient*, const std::string& text) {
            bench::check(text == echo(replies), "echo " + std::to_string(replies));
            ++replies;
        });
        const auto engineRound = [&] {
            return bench::timeMs([&] {
                replies = 0;
                for (int i = 0; i < kRoundTrips; ++i) {
                    peers.client()->emit("echo", echo(i));
                    peers.spin([&] { return replies > i; });
                }
            });
        };
        const auto result = bench::paired(
            3, 21, engineRound, [&] { return peers.nodeRound("roundtrips", kRoundTrips); });
        bench::row("1,000 socket round trips", result.project, "Node socket.io-client, warmed",
                   result.floor, 0.6);
    });
}
