#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/base/ref_ptr.h"
#include "engine/net/http_request.h"
#include "engine/net/http_transport.h"

namespace engine {

// Sends HttpRequests and hands each reply to its request's callback on the main thread, at
// the start of a later frame (through the director's Scheduler::performOnMainThread), never
// inside send. Every request sent is answered once: by the server, or with status -1 when no
// HTTP answer came.
//
// The transport is libcurl unless a test sets another. Time-outs: 10 s to connect and 30 s
// for the whole exchange by default. A reply body is capped (after decoding): past the cap the
// transport stops receiving and the request fails with -1.
//
// The client and the director may be destroyed in either order: replies reach the main thread
// through the scheduler's queue handle, which drops them once the director is gone.
class MainThreadQueue;

class HttpClient {
  public:
    static constexpr std::chrono::milliseconds kDefaultConnectTimeout{10'000};
    static constexpr std::chrono::milliseconds kDefaultTotalTimeout{30'000};

    static HttpClient* getInstance();
    // Cancels what is under way: no callback runs after this, even for replies already queued.
    static void destroyInstance();

    void send(HttpRequest* request);

    // Replaces the transport (null: back to libcurl). Requests under way on the old one are
    // answered with -1 in the next frame.
    void setTransport(std::unique_ptr<HttpTransport> transport);

    void setConnectTimeout(std::chrono::milliseconds timeout) { _connectTimeout = timeout; }
    std::chrono::milliseconds getConnectTimeout() const { return _connectTimeout; }
    void setTotalTimeout(std::chrono::milliseconds timeout) { _totalTimeout = timeout; }
    std::chrono::milliseconds getTotalTimeout() const { return _totalTimeout; }
    // Extra trusted certificates (PEM file) beside the system's; verification stays on.
    void setSslCaFilename(const std::string& path) { _caFile = path; }
    const std::string& getSslCaFilename() const { return _caFile; }
    // The body cap for requests that set none of their own.
    void setMaxResponseSize(size_t bytes) { _maxResponseSize = bytes; }
    size_t getMaxResponseSize() const { return _maxResponseSize; }

    // Requests sent and not yet answered.
    size_t getPendingCount() const { return _pending.size(); }

  private:
    struct Mailbox;

    HttpClient();
    ~HttpClient();
    void deliver(uint64_t id, HttpTransportResult result);
    // Queues a reply for the start of the next frame; thread-safe.
    static void postReply(const std::shared_ptr<MainThreadQueue>& queue,
                          std::shared_ptr<Mailbox> mailbox, uint64_t id,
                          HttpTransportResult result);
    void answerLater(uint64_t id, HttpTransportResult result);

    std::unique_ptr<HttpTransport> _transport;
    std::shared_ptr<Mailbox> _mailbox;
    std::unordered_map<uint64_t, RefPtr<HttpRequest>> _pending;
    uint64_t _nextId = 1;
    std::chrono::milliseconds _connectTimeout = kDefaultConnectTimeout;
    std::chrono::milliseconds _totalTimeout = kDefaultTotalTimeout;
    std::string _caFile;
    size_t _maxResponseSize = kDefaultMaxHttpBodySize;
};

}  // namespace engine
