#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/http_request.h"

namespace engine {

// The body cap of a request that sets none.
inline constexpr size_t kDefaultMaxHttpBodySize = 16u << 20;

// A request as the transport sees it: a copy of what the HttpRequest held when it was sent,
// free of Refs so it may cross threads.
struct HttpTransportRequest {
    uint64_t id = 0;
    HttpRequest::Type method = HttpRequest::Type::GET;
    std::string url;
    std::vector<std::string> headers;
    std::vector<char> body;
    std::chrono::milliseconds connectTimeout{0};
    std::chrono::milliseconds totalTimeout{0};
    // Extra trusted certificates (PEM file), beside the system's; empty for none.
    std::string caFile;
    // The most body bytes (after decoding) to receive; past it the request fails.
    size_t maxBodySize = kDefaultMaxHttpBodySize;
};

struct HttpTransportResult {
    // -1 when no HTTP answer came.
    long status = -1;
    std::vector<char> body;
    std::vector<std::string> headers;
    std::string error;

    static HttpTransportResult noAnswer(std::string error) {
        HttpTransportResult result;
        result.error = std::move(error);
        return result;
    }
    // The failure of a reply whose body went past the request's cap.
    static HttpTransportResult tooLarge(size_t maxBodySize) {
        return noAnswer("reply larger than " + std::to_string(maxBodySize) + " bytes");
    }
};

// Carries requests to a server and back. `done` is called exactly once per started request,
// from any thread (inside start too), unless the transport is destroyed first: the destructor
// cancels what is still under way and returns only when no `done` can run any more.
class HttpTransport {
  public:
    using Done = std::function<void(HttpTransportResult)>;

    virtual ~HttpTransport() = default;
    // Called on the main thread.
    virtual void start(HttpTransportRequest request, Done done) = 0;
};

}  // namespace engine
