#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/net/http_transport.h"

namespace desktop {

// Carries requests through another transport and prints one line per answered request: the
// game-server API name (or, for other addresses, the path) and the outcome, the HTTP status
// and the reply envelope's "msg". Headers, bodies, queries and hosts are never printed. The
// line is printed on the main thread at the start of the frame that delivers the reply, ahead
// of the reply itself.
class RequestLogTransport : public engine::HttpTransport {
  public:
    using Printer = std::function<void(const std::string& line)>;

    RequestLogTransport(std::unique_ptr<engine::HttpTransport> inner, Printer print);

    void start(engine::HttpTransportRequest request, Done done) override;

    // The API of the options' server-API table the address belongs to, else the address's path.
    static std::string requestLabel(const std::string& url);
    // "200 OK", "503 MAINTENANCE_MODE", "404", "no answer".
    static std::string outcome(const engine::HttpTransportResult& result);

  private:
    std::unique_ptr<engine::HttpTransport> _inner;
    Printer _print;
};

}  // namespace desktop
