// 1,000 sequential GETs to a loopback server: the engine's HttpClient (libcurl on its worker,
// replies through the main-thread queue) against a bare libcurl easy loop reusing one handle (and
// so one connection), asking for the same encodings, on the same server in the same run.
//
// The main thread does not spin frames: like the game's frame loop it sleeps between frames,
// and its next frame runs as soon as the reply is in its queue (where the game would wait for
// its next frame). The figure is then the client's own latency, not the frame rate's, and the
// main thread does not take a core from the worker on a loaded machine.
#include <curl/curl.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "engine/base/autorelease_pool.h"
#include "engine/net/curl_http_transport.h"
#include "engine/net/http_client.h"
#include "engine/net/http_response.h"
#include "engine/runtime/director.h"
#include "support/bench_harness.h"
#include "support/bench_http_server.h"

namespace {

constexpr int kRequests = 1000;
// What the engine's transport asks for.
constexpr const char* kEncodings = "gzip, deflate";

// The engine's transport, telling the sleeping main thread when a reply is in its queue.
class WakingTransport : public engine::HttpTransport {
  public:
    void start(engine::HttpTransportRequest request, Done done) override {
        _inner.start(std::move(request),
                     [this, done = std::move(done)](engine::HttpTransportResult result) {
                         done(std::move(result));
                         std::lock_guard lock(_mutex);
                         _replied = true;
                         _woken.notify_one();
                     });
    }

    // Main thread: sleeps until a reply was queued since the last call.
    void waitForReply() {
        std::unique_lock lock(_mutex);
        _woken.wait(lock, [this] { return _replied; });
        _replied = false;
    }

  private:
    std::mutex _mutex;
    std::condition_variable _woken;
    bool _replied = false;
    engine::CurlHttpTransport _inner;
};

double engineRound(WakingTransport& transport) {
    return bench::timeMs([&transport] {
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
                transport.waitForReply();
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
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, kEncodings);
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
        auto owned = std::make_unique<WakingTransport>();
        WakingTransport& transport = *owned;
        engine::HttpClient::getInstance()->setTransport(std::move(owned));
        const auto result = bench::paired(
            2, 15, [&transport] { return engineRound(transport); },
            [easy] { return curlRound(easy); });
        bench::row("1,000 sequential loopback GETs", result.project,
                   "libcurl easy loop, one reused handle, same encodings", result.floor, 1.3);
        curl_easy_cleanup(easy);
        engine::HttpClient::destroyInstance();
        engine::Director::destroyInstance();
        engine::AutoreleasePool::getInstance()->drain();
    });
}
