#pragma once

// The loopback server of the HTTP benchmarks: GET /echo?n=N answers {"n":N}, so each reply
// can be checked against its request. The server holds a thread per kept-alive connection, so
// it has enough for the concurrent benchmark's connections of both clients at once (with fewer,
// a client's connections wait for another's to time out, and rounds take seconds).

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdlib>
#include <string>

#include "engine/net/http_response.h"
#include "integration/net_test_support.h"

namespace bench {

inline std::string echoBody(int n) {
    return R"({"n":)" + std::to_string(n) + "}";
}

// cpp-httplib listens with a queue of 5 connections: a burst of 100 connects overflows it and
// the connects left out are retried by TCP seconds later. Listening again on the same socket
// only changes the queue's length.
inline void widenListenQueue(int port) {
    DIR* fds = ::opendir("/proc/self/fd");
    if (!fds) {
        return;
    }
    while (const dirent* entry = ::readdir(fds)) {
        const int fd = std::atoi(entry->d_name);
        sockaddr_in address{};
        socklen_t size = sizeof address;
        int listening = 0;
        socklen_t flagSize = sizeof listening;
        if (fd > 2 && ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0 &&
            address.sin_family == AF_INET && ntohs(address.sin_port) == port &&
            ::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &flagSize) == 0 && listening) {
            ::listen(fd, SOMAXCONN);
        }
    }
    ::closedir(fds);
}

inline net_testing::LoopbackHttpServer& echoServer() {
    static net_testing::LoopbackHttpServer instance;
    static const bool started = [] {
        instance.routes().new_task_queue = [] { return new httplib::ThreadPool(256); };
        instance.routes().Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(echoBody(std::stoi(req.get_param_value("n"))), "application/json");
        });
        instance.start();
        widenListenQueue(instance.port());
        return true;
    }();
    (void)started;
    return instance;
}

// What is wrong with the engine's reply to request `n`, or nothing. Reply callbacks run
// guarded (a throw is only logged), so they note the fault and the round checks it afterwards.
inline std::string replyFault(engine::HttpResponse* response, int n) {
    const auto& body = response->getResponseData();
    if (response->getResponseCode() == 200 &&
        std::string(body.begin(), body.end()) == echoBody(n)) {
        return {};
    }
    return "the engine's reply to request " + std::to_string(n) + ": status " +
           std::to_string(response->getResponseCode()) + " " + response->getErrorBuffer() +
           " body " + std::string(body.begin(), body.end());
}

inline std::string echoUrl(int n) {
    return echoServer().url("/echo?n=" + std::to_string(n));
}

}  // namespace bench
