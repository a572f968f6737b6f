#pragma once

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/net/http_transport.h"

namespace engine {

// HTTP over libcurl on one worker thread with a multi handle, so connections to a host are
// reused between requests. Bodies sent gzip- or deflate-encoded are decoded. TLS peer and host
// verification are always on. Only http and https URLs are fetched. No signals are used, so
// time-outs are safe on any thread.
class CurlHttpTransport : public HttpTransport {
  public:
    CurlHttpTransport();
    ~CurlHttpTransport() override;

    void start(HttpTransportRequest request, Done done) override;

  private:
    struct Transfer;

    void run();

    void* _multi = nullptr;
    std::mutex _mutex;
    std::vector<std::unique_ptr<Transfer>> _incoming;
    bool _stopping = false;
    // The worker is in (or about to enter) its wait for the network; a new transfer wakes it.
    bool _workerAsleep = false;
    std::thread _worker;
};

}  // namespace engine
