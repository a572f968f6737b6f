#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/ref.h"

namespace engine {

class HttpClient;
class HttpResponse;

// One HTTP exchange to hand to HttpClient::send. The client keeps its own reference until the
// reply is delivered, so the caller may drop the request right after sending it.
class HttpRequest : public Ref {
  public:
    // UNKNOWN stands for a method the caller could not map; sending it fails with status -1.
    enum class Type { GET, POST, PUT, DELETE, UNKNOWN };
    using ResponseCallback = std::function<void(HttpClient*, HttpResponse*)>;

    static HttpRequest* create();

    void setRequestType(Type type) { _type = type; }
    Type getRequestType() const { return _type; }
    void setUrl(const std::string& url) { _url = url; }
    const std::string& getUrl() const { return _url; }
    // The body, sent for every method that has one.
    void setRequestData(const char* data, size_t size) { _data.assign(data, data + size); }
    const char* getRequestData() const { return _data.data(); }
    size_t getRequestDataSize() const { return _data.size(); }
    // Header lines, sent exactly as given ("Name: value").
    void setHeaders(std::vector<std::string> headers) { _headers = std::move(headers); }
    const std::vector<std::string>& getHeaders() const { return _headers; }
    // The most reply body bytes to accept (after decoding); 0 for the client's default.
    void setMaxResponseSize(size_t bytes) { _maxResponseSize = bytes; }
    size_t getMaxResponseSize() const { return _maxResponseSize; }
    void setTag(const std::string& tag) { _tag = tag; }
    const std::string& getTag() const { return _tag; }
    // Not owned; travels with the request back to the callback.
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }
    // Called on the main thread with the reply. A request whose callback is cleared (set to
    // null) before the reply arrives is answered to nobody.
    void setResponseCallback(ResponseCallback callback) { _callback = std::move(callback); }
    const ResponseCallback& getResponseCallback() const { return _callback; }

    static const char* methodName(Type type);

  private:
    HttpRequest() = default;

    Type _type = Type::GET;
    std::string _url;
    std::vector<char> _data;
    std::vector<std::string> _headers;
    size_t _maxResponseSize = 0;
    std::string _tag;
    void* _userData = nullptr;
    ResponseCallback _callback;
};

}  // namespace engine
