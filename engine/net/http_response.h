#pragma once

#include <string>
#include <vector>

#include "engine/base/ref.h"
#include "engine/base/ref_ptr.h"
#include "engine/net/http_request.h"

namespace engine {

// The reply to one HttpRequest, handed to its callback on the main thread.
class HttpResponse : public Ref {
  public:
    static HttpResponse* create(HttpRequest* request);

    HttpRequest* getHttpRequest() const { return _request.get(); }
    // The HTTP status, or -1 when no HTTP answer came at all (refused, timed out, TLS failure).
    long getResponseCode() const { return _code; }
    void setResponseCode(long code) { _code = code; }
    // The body as received (decoded when it came compressed), also for error statuses.
    const std::vector<char>& getResponseData() const { return _data; }
    std::string getResponseDataString() const { return {_data.begin(), _data.end()}; }
    void setResponseData(std::vector<char> data) { _data = std::move(data); }
    // The header lines of the answer, status line first.
    const std::vector<std::string>& getResponseHeaders() const { return _headers; }
    void setResponseHeaders(std::vector<std::string> headers) { _headers = std::move(headers); }
    // True only for an HTTP answer with a 2xx status.
    bool isSucceed() const { return _succeed; }
    void setSucceed(bool succeed) { _succeed = succeed; }
    // Why no HTTP answer came (the transport's own text); empty otherwise.
    const std::string& getErrorBuffer() const { return _error; }
    void setErrorBuffer(std::string error) { _error = std::move(error); }

  private:
    explicit HttpResponse(HttpRequest* request) : _request(request) {}

    RefPtr<HttpRequest> _request;
    long _code = -1;
    std::vector<char> _data;
    std::vector<std::string> _headers;
    bool _succeed = false;
    std::string _error;
};

}  // namespace engine
