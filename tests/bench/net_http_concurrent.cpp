// 100 GETs under way at once to a loopback server: the engine's HttpClient against a bare
// libcurl multi loop over 100 easy handles kept from round to round (so both keep their
// connections), on the same server in the same run.
#include <curl/curl.h>

#include <string>
#include <vector>

#include "engine/base/autorelease_pool.h"
#include "engine/net/http_client.h"
#include "engine/net/http_response.h"
#include "engine/runtime/director.h"
#include "support/bench_harness.h"
#include "support/bench_http_server.h"

namespace {

constexpr int kRequests = 100;

double engineRound() {
    return bench::timeMs([] {
        int answered = 0;
        std::string fault;
        for (int i = 0; i < kRequests; ++i) {
            auto* request = engine::HttpRequest::create();
            request->setUrl(bench::echoUrl(i));
            request->setResponseCallback(
                [&answered, &fault, i](engine::HttpClient*, engine::HttpResponse* response) {
                    if (fault.empty()) {
                        fault = bench::replyFault(response, i);
                    }
                    ++answered;
                });
            engine::HttpClient::getInstance()->send(request);
        }
        while (answered < kRequests) {
            engine::Director::getInstance()->mainLoop(0);
        }
        bench::check(fault.empty(), fault);
    });
}

size_t append(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

struct CurlMulti {
    CURLM* multi = curl_multi_init();
    std::vector<CURL*> easies;
    std::vector<std::string> bodies = std::vector<std::string>(kRequests);

    CurlMulti() {
        for (int i = 0; i < kRequests; ++i) {
            CURL* easy = curl_easy_init();
            curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, append);
            curl_easy_setopt(easy, CURLOPT_WRITEDATA, &bodies[i]);
            easies.push_back(easy);
        }
    }
    ~CurlMulti() {
        for (CURL* easy : easies) {
            curl_easy_cleanup(easy);
        }
        curl_multi_cleanup(multi);
    }

    double round() {
        return bench::timeMs([this] {
            for (int i = 0; i < kRequests; ++i) {
                bodies[i].clear();
                const std::string url = bench::echoUrl(i);
                curl_easy_setopt(easies[i], CURLOPT_URL, url.c_str());
                curl_multi_add_handle(multi, easies[i]);
            }
            int running = kRequests;
            int done = 0;
            while (done < kRequests) {
                curl_multi_perform(multi, &running);
                int left = 0;
                while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
                    if (message->msg == CURLMSG_DONE) {
                        bench::check(message->data.result == CURLE_OK, "a libcurl transfer");
                        curl_multi_remove_handle(multi, message->easy_handle);
                        ++done;
                    }
                }
                if (done < kRequests) {
                    curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
                }
            }
            for (int i = 0; i < kRequests; ++i) {
                bench::check(bodies[i] == bench::echoBody(i),
                             "libcurl's reply to request " + std::to_string(i));
            }
        });
    }
};

}  // namespace

int main() {
    return bench::run([] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        CurlMulti curl;
        const auto result = bench::paired(3, 31, engineRound, [&curl] { return curl.round(); });
        bench::row("100 concurrent loopback GETs", result.project,
                   "libcurl multi loop, handles kept", result.floor, 1.3);
        engine::HttpClient::destroyInstance();
        engine::Director::destroyInstance();
        engine::AutoreleasePool::getInstance()->drain();
    });
}
