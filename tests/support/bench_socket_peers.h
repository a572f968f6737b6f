#pragma once

// The peers of the socket benchmarks: Node's socket.io server, the engine's client connected
// to it, and Node's own socket.io client connected to the same server in one long-lived
// process (tools/socketio-peer/bench-client.js), warmed by the same warm-up rounds.

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

#include "engine/base/autorelease_pool.h"
#include "engine/net/socket_io.h"
#include "engine/runtime/director.h"
#include "engine/runtime/main_thread_queue.h"
#include "engine/runtime/scheduler.h"
#include "integration/net_test_support.h"
#include "support/bench_harness.h"
#include "support/child_process.h"

namespace bench {

class SocketPeers : public engine::SocketIODelegate {
  public:
    SocketPeers()
        : _nodeClient({"node", GALDORA_SOCKETIO_PEER_DIR "/bench-client.js", _server.url()}) {
        ::signal(SIGPIPE, SIG_IGN);
        _client = engine::SocketIO::connect(_server.url(), *this);
        if (!net_testing::pumpUntil([this] { return _connected || _failed; }) || _failed) {
            throw std::runtime_error("the engine's client cannot connect to the socket.io peer");
        }
        if (_nodeClient.waitForLine("READY", std::chrono::seconds(15)).empty()) {
            throw std::runtime_error("Node's client cannot connect to the socket.io peer");
        }
    }
    ~SocketPeers() override {
        engine::SocketIO::destroyInstance();
        engine::Director::destroyInstance();
        engine::AutoreleasePool::getInstance()->drain();
    }

    engine::SocketIOClient* client() { return _client; }

    // Runs frames back to back (the frame rate does not bound the client) until `done`. After
    // its first 100 us, it waits between frames for work queued for the main thread (at once
    // when some is there), as the desktop host's frame loop on its virtual clock does: on a
    // busy machine a sleeping thread is run as soon as it is woken, a spinning one waits its
    // turn.
    void spin(const std::function<bool()>& done) {
        using Clock = std::chrono::steady_clock;
        constexpr auto kSpin = std::chrono::microseconds(100);
        engine::Director* director = engine::Director::getInstance();
        const auto& queue = director->getScheduler()->getMainThreadQueue();
        const auto start = Clock::now();
        const auto deadline = start + std::chrono::seconds(60);
        while (!done()) {
            director->mainLoop(0);
            check(!_failed && _client->isConnected(), "the engine's session stays up");
            const auto now = Clock::now();
            check(now < deadline, "the engine's client finished");
            if (now - start > kSpin && !done()) {
                queue->waitForWork(std::chrono::milliseconds(10));
            }
        }
    }

    // One round of Node's client ("roundtrips" or "flood"), in the milliseconds it reports.
    double nodeRound(const std::string& command, int count) {
        const std::string tag = std::to_string(++_rounds);
        _nodeClient.writeLine(command + " " + tag + " " + std::to_string(count));
        const std::string done =
            _nodeClient.waitForLine("DONE " + tag + " ", std::chrono::seconds(60));
        check(_nodeClient.lines("WRONG ").empty(), "Node's client got what was sent");
        check(!done.empty(), "Node's client finished round " + tag);
        return std::stod(done.substr(done.rfind(' ') + 1));
    }

    // The milliseconds of CPU the server's process (all its threads) has used so far.
    double serverCpuMs() const {
        double ns = 0;
        const std::string tasks = "/proc/" + std::to_string(_server.pid()) + "/task";
        for (const auto& task : std::filesystem::directory_iterator(tasks)) {
            // The first figure of schedstat is the thread's time on a CPU, in nanoseconds.
            std::ifstream stat(task.path() / "schedstat");
            double taskNs = 0;
            if (stat >> taskNs) {
                ns += taskNs;
            }
        }
        return ns / 1e6;
    }

    void onConnect(engine::SocketIOClient*) override { _connected = true; }
    void onClose(engine::SocketIOClient*) override { _failed = true; }
    void onError(engine::SocketIOClient*, const std::string&) override { _failed = true; }

  private:
    net_testing::NodePeer _server{{}};
    testing_support::ChildProcess _nodeClient;
    engine::SocketIOClient* _client = nullptr;
    bool _connected = false;
    bool _failed = false;
    int _rounds = 0;
};

}  // namespace bench
