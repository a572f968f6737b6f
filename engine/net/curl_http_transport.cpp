/*
 * Runs HTTP transfers on one worker thread that drives a libcurl multi handle. A caller's request
 * is queued under the mutex; the worker takes the queue, sets up an easy handle for each transfer,
 * lets libcurl move the data, and calls `done` from its own thread without holding the mutex. Only
 * the incoming queue and the two flags are shared under that mutex; the easy handles, running
 * transfers and idle handles belong to the worker alone. Other threads touch the multi handle only
 * to wake it, or once the worker has been joined.
 */
#include "engine/net/curl_http_transport.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <utility>

namespace engine {

namespace {

void initCurlOnce() {
    // Global set-up is per process, while several transports may be constructed, perhaps on
    // different threads.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool startsWithNoCase(const std::string& text, const char* prefix) {
    for (size_t i = 0; prefix[i]; ++i) {
        // The casts matter because tolower is undefined for negative char values. A text shorter
        // than the prefix fails here: "Exp" against "expect:" stops at index 3.
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) !=
                                    std::tolower(static_cast<unsigned char>(prefix[i]))) {
            return false;
        }
    }
    return true;
}

// libcurl calls this once per header line, with no terminating zero. The blank line that ends the
// headers is dropped; the status line is kept as an entry like the others.
size_t appendHeader(char* data, size_t size, size_t count, void* target) {
    std::string line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.pop_back();
    }
    if (!line.empty()) {
        static_cast<std::vector<std::string>*>(target)->push_back(std::move(line));
    }
    // Any other count would make libcurl abort the transfer.
    return size * count;
}

}  // namespace

// One request from queue to reply. libcurl keeps raw pointers to this object and its members, so
// it must stay at one address while its handle is in use; it is therefore held by unique_ptr.
struct CurlHttpTransport::Transfer {
    HttpTransportRequest request;
    Done done;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HttpTransportResult result;
    char error[CURL_ERROR_SIZE] = {};
    // The body went past the request's cap; libcurl was told to stop.
    bool tooLarge = false;

    // libcurl hands over the body decoded, so the cap counts what is kept in memory.
    static size_t appendBody(char* data, size_t size, size_t count, void* target) {
        auto* transfer = static_cast<Transfer*>(target);
        std::vector<char>& body = transfer->result.body;
        const size_t bytes = size * count;
        // Subtracting avoids an overflowing sum, and cannot wrap because the body never grows past
        // the cap. With a cap of 100 and 90 bytes held, 10 more fit and 11 stop the transfer.
        if (bytes > transfer->request.maxBodySize - body.size()) {
            transfer->tooLarge = true;
            return 0;  // anything but `bytes` aborts the transfer
        }
        body.insert(body.end(), data, data + bytes);
        return bytes;
    }

    ~Transfer() {
        // Null once the worker has taken the handle back for reuse; otherwise the transfer owns
        // it, also when set-up failed.
        if (easy) {
            curl_easy_cleanup(easy);
        }
        curl_slist_free_all(headers);
    }

    // `reused` is an easy handle of a finished transfer, already reset (or null): it keeps its
    // buffers and caches, so a request needs no new handle.
    bool setUp(CURL* reused) {
        easy = reused ? reused : curl_easy_init();
        if (!easy) {
            return false;
        }
        for (const auto& line : request.headers) {
            // The list copies each line, but libcurl does not copy the list, so it is freed only
            // in the destructor.
            headers = curl_slist_append(headers, line.c_str());
        }
        // libcurl would add "Expect: 100-continue" to larger bodies; send only what was given.
        const bool hasExpect =
            std::any_of(request.headers.begin(), request.headers.end(),
                        [](const auto& h) { return startsWithNoCase(h, "expect:"); });
        if (!hasExpect) {
            // A header name with nothing after the colon tells libcurl to leave that header out.
            headers = curl_slist_append(headers, "Expect:");
        }
        curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
        curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!request.caFile.empty()) {
            curl_easy_setopt(easy, CURLOPT_CAINFO, request.caFile.c_str());
        }
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                         static_cast<long>(request.connectTimeout.count()));
        // This limit covers the whole exchange, connecting included.
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(request.totalTimeout.count()));
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, appendBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, appendHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, &result.headers);

        // POST and PUT send a body even when it is empty, so their length is still stated; DELETE
        // sends one only when it has bytes.
        const bool hasBody = request.method == HttpRequest::Type::POST ||
                             request.method == HttpRequest::Type::PUT ||
                             (request.method == HttpRequest::Type::DELETE && !request.body.empty());
        if (request.method == HttpRequest::Type::GET) {
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        } else if (request.method != HttpRequest::Type::POST) {
            // Replaces just the method word. POST needs no override, since setting the post fields
            // below already selects it.
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, HttpRequest::methodName(request.method));
        }
        if (hasBody) {
            // The explicit size lets the body contain zero bytes, which libcurl would otherwise
            // take as its end. The data is not copied and is read from `request` during the
            // transfer.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(request.body.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
        }
        return true;
    }

    void finish(CURLcode code) {
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        // Tested first: stopping in appendBody also gives a failing code, which would hide the
        // real cause.
        if (tooLarge) {
            result = HttpTransportResult::tooLarge(request.maxBodySize);
        } else if (code == CURLE_OK && status > 0) {
            result.status = status;
        } else {
            // A partly received body is dropped, so a failure never looks like a short reply. The
            // error buffer is more specific than the code's general text, but libcurl may leave it
            // empty.
            result.status = -1;
            result.body.clear();
            result.error = error[0] ? error : curl_easy_strerror(code);
        }
        done(std::move(result));
    }
};

CurlHttpTransport::CurlHttpTransport() {
    initCurlOnce();
    _multi = curl_multi_init();
    _worker = std::thread([this] { run(); });
}

CurlHttpTransport::~CurlHttpTransport() {
    {
        std::lock_guard lock(_mutex);
        // Set under the mutex so that the worker sees it either before it sleeps or through the
        // wake-up below.
        _stopping = true;
    }
    curl_multi_wakeup(_multi);
    // The multi handle may be freed only after the worker has stopped using it.
    _worker.join();
    curl_multi_cleanup(_multi);
}

void CurlHttpTransport::start(HttpTransportRequest request, Done done) {
    auto transfer = std::make_unique<Transfer>();
    transfer->request = std::move(request);
    transfer->done = std::move(done);
    bool wake = false;
    {
        std::lock_guard lock(_mutex);
        _incoming.push_back(std::move(transfer));
        // A worker that is not asleep takes the transfer before it next sleeps; one that is
        // needs one wake-up, which also brings in every transfer queued after it.
        wake = std::exchange(_workerAsleep, false);
    }
    if (wake) {
        curl_multi_wakeup(_multi);
    }
}

void CurlHttpTransport::run() {
    CURLM* multi = _multi;
    std::map<CURL*, std::unique_ptr<Transfer>> running;
    // Easy handles of finished transfers, for the next ones.
    std::vector<CURL*> idle;
    for (;;) {
        std::vector<std::unique_ptr<Transfer>> added;
        {
            std::lock_guard lock(_mutex);
            if (_stopping) {
                break;
            }
            // Swapping keeps the lock short: set-up and `done` run without it, so a callback may
            // itself call start.
            added.swap(_incoming);
        }
        for (auto& transfer : added) {
            CURL* reused = nullptr;
            if (!idle.empty()) {
                reused = idle.back();
                idle.pop_back();
            }
            if (!transfer->setUp(reused) ||
                curl_multi_add_handle(multi, transfer->easy) != CURLM_OK) {
                transfer->result.error = "could not start the transfer";
                transfer->done(std::move(transfer->result));
                continue;
            }
            // Read before the move below empties `transfer`.
            CURL* easy = transfer->easy;
            running.emplace(easy, std::move(transfer));
        }
        int active = 0;
        curl_multi_perform(multi, &active);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            auto found = running.find(message->easy_handle);
            // Copied first, because removing the handle invalidates the message.
            const CURLcode code = message->data.result;
            curl_multi_remove_handle(multi, message->easy_handle);
            if (found != running.end()) {
                found->second->finish(code);
                // Reset now: its options point into the transfer, which goes.
                CURL* easy = std::exchange(found->second->easy, nullptr);
                curl_easy_reset(easy);
                idle.push_back(easy);
                running.erase(found);
            }
        }
        {
            std::lock_guard lock(_mutex);
            if (!_incoming.empty() || _stopping) {
                continue;  // taken at once, without a wake-up
            }
            // Set under the same lock as the check above, so start either gets its transfer seen
            // there or finds this flag and wakes the worker.
            _workerAsleep = true;
        }
        // Returns on network activity, a libcurl timer, a wake-up or after one second. A wake-up
        // sent just before the call is not lost: it ends this wait at once.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        std::lock_guard lock(_mutex);
        // The network or a timer may have ended the wait, in which case start has not cleared the
        // flag.
        _workerAsleep = false;
    }
    // Cancelled: nothing more is answered.
    for (auto& [easy, transfer] : running) {
        // Each handle must leave the multi handle before the transfer's destructor cleans it up.
        curl_multi_remove_handle(multi, easy);
    }
    for (CURL* easy : idle) {
        curl_easy_cleanup(easy);
    }
}

}  // namespace engine
