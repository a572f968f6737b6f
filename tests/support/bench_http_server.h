#pragma once

// The loopback server of the HTTP benchmarks: GET /echo?n=N answers {"n":N}, so each reply
// can be checked against its request. Enough server threads for every connection of the
// concurrent benchmark to be served at once.

#include <string>

#include "integration/net_test_support.h"

namespace bench {

inline std::string echoBody(int n) {
    return R"({"n":)" + std::to_string(n) + "}";
}

inline net_testing::LoopbackHttpServer& echoServer() {
    static net_testing::LoopbackHttpServer instance;
    static const bool started = [] {
        instance.routes().new_task_queue = [] { return new httplib::ThreadPool(160); };
        instance.routes().Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(echoBody(std::stoi(req.get_param_value("n"))), "application/json");
        });
        instance.start();
        return true;
    }();
    (void)started;
    return instance;
}

inline std::string echoUrl(int n) {
    return echoServer().url("/echo?n=" + std::to_string(n));
}

}  // namespace bench
