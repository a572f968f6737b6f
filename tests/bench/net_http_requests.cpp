// 1,000 sequential GET requests to a loopback server: the engine's HttpClient (libcurl on its
// worker, replies through the frame queue, frames run back to back) against curl's command line
// fetching the same 1,000 URLs in one process over one kept-alive connection.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/base/autorelease_pool.h"
#include "engine/net/http_client.h"
#include "engine/net/http_response.h"
#include "engine/runtime/director.h"
#include "integration/net_test_support.h"

namespace {

constexpr int kRequests = 1000;

net_testing::LoopbackHttpServer& server() {
    static net_testing::LoopbackHttpServer instance;
    static const bool started = [] {
        instance.routes().Get("/small", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"msg":"OK","data":{}})", "application/json");
        });
        instance.start();
        return true;
    }();
    (void)started;
    return instance;
}

void BM_EngineHttpClient(benchmark::State& state) {
    const std::string url = server().url("/small");
    for (auto _ : state) {
        for (int i = 0; i < kRequests; ++i) {
            bool answered = false;
            auto* request = engine::HttpRequest::create();
            request->setUrl(url);
            request->setResponseCallback(
                [&answered](engine::HttpClient*, engine::HttpResponse*) { answered = true; });
            engine::HttpClient::getInstance()->send(request);
            while (!answered) {
                engine::Director::getInstance()->mainLoop(0);
            }
        }
    }
    engine::HttpClient::destroyInstance();
    engine::Director::destroyInstance();
    engine::AutoreleasePool::getInstance()->drain();
}
BENCHMARK(BM_EngineHttpClient)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CurlCommandLine(benchmark::State& state) {
    std::vector<std::string> args = {"curl", "--silent"};
    args.insert(args.end(), kRequests, server().url("/small"));
    for (auto _ : state) {
        net_testing::runProgram(args);
    }
}
BENCHMARK(BM_CurlCommandLine)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
