// 1,000 sequential GETs to a loopback server: the engine's HttpClient (libcurl on its worker,
// replies through the main-thread queue, frames run back to back) against a bare libcurl easy
// loop reusing one handle (and so one connection) on the same server in the same run.
#include <curl/curl.h>

#include <string>

#include "engine/base/autorelease_pool.h"
#include "engine/net/http_client.h"
#include "engine/net/http_response.h"
#include "engine/runtime/director.h"
#include "support/bench_harness.h"
#include "support/bench_http_server.h"

namespace {

constexpr int kRequests = 1000;

double engineRound() {
    return bench::timeMs([] {
        for (int i = 0; i < kRequests; ++i) {
            bool answered = false;
            std::string fault;
            auto* request = engine::HttpRequest::create();
            request->setUrl(bench::echoUrl(i));
            request->setResponseCallback(
                [&answered, &fault, i](engine::HttpClient*, engine::HttpResponse* response) {
                    fault = bench::replyFault(response, i);
                    answered = true;
                });
            engine::HttpClient::getInstance()->send(request);
            while (!answered) {
                engine::Director::getInstance()->mainLoop(0);
            }
            bench::check(fault.empty(), fault);
        }
    });
}

size_t append(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

double curlRound(CURL* easy) {
    return bench::timeMs([easy] {
        std::string body;
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, append);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
        for (int i = 0; i < kRequests; ++i) {
            body.clear();
            const std::string url = bench::echoUrl(i);
            curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
            long status = 0;
            const CURLcode code = curl_easy_perform(easy);
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            bench::check(code == CURLE_OK && status == 200 && body == bench::echoBody(i),
                         "libcurl's reply to request " + std::to_string(i));
        }
    });
}

}  // namespace

int main() {
    return bench::run([] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        CURL* easy = curl_easy_init();
        const auto result = bench::paired(2, 15, engineRound, [easy] { return curlRound(easy); });
        bench::row("1,000 sequential loopback GETs", result.project,
                   "libcurl easy loop, one reused handle", result.floor, 1.5);
        curl_easy_cleanup(easy);
        engine::HttpClient::destroyInstance();
        engine::Director::destroyInstance();
        engine::AutoreleasePool::getInstance()->drain();
    });
}
