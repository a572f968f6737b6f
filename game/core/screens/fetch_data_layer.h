#pragma once

#include <rapidjson/document.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/ref_ptr.h"
#include "engine/net/http_client.h"
#include "engine/net/http_request.h"
#include "engine/net/http_response.h"
#include "game/core/screens/fetch_fail_cause.h"
#include "game/core/screens/layer_extension.h"

namespace Galdora {

// The wait layer of one game-server request: shows the spinner, signs the request, sends it
// when it has entered the screen, reads the reply envelope, acts on the messages that concern
// every screen (log-out, server messages, maintenance, a too-old client) and calls the screen
// back with the whole envelope or a FetchFailCause. Only the screen's base reply and failure
// handlers remove it: neither the back key nor a touch closes it. Once it has left the screen a
// late reply reaches nobody.
class FetchDataLayer : public LayerExtension {
  public:
    using SuccessCallback =
        std::function<void(const std::string& apiName, const rapidjson::Value& reply)>;
    using FailureCallback = std::function<void(const std::string& apiName, FetchFailCause cause,
                                               const rapidjson::Value& reply)>;
    using EndCallback = std::function<void(const std::string& apiName)>;

    // Largest reply body read; a larger one fails as unreadable.
    static constexpr size_t kMaxReplyBytes = 4u << 20;
    // Deepest nesting of arrays and objects a reply may have; a deeper one fails as unreadable.
    static constexpr int kMaxReplyDepth = 64;
    static constexpr const char* kSpinnerSheet = "Loading";
    static constexpr const char* kSpinnerFrame = "LWait.png";

    // dimmed: a black backdrop of opacity 100, else transparent. Null without the spinner frame.
    static FetchDataLayer* create(engine::HttpRequest* request, bool dimmed);

    using LayerExtension::init;
    bool init(engine::HttpRequest* request, bool dimmed);

    void setSuccessCallback(SuccessCallback callback) { _onSuccess = std::move(callback); }
    void setFailureCallback(FailureCallback callback) { _onFailure = std::move(callback); }
    // Called once the request has ended in any way (a reply of any kind, a failure, a log-out),
    // after the screen's handler: the screen forgets its pending entry.
    void setEndCallback(EndCallback callback) { _onEnd = std::move(callback); }
    // A "LOGOUT" or "INVALID_ACCESS_TOKEN" reply also calls the failure callback (cause
    // LoggedOut), after the log-out; off by default, as the screens are replaced anyway.
    void setFailureOnLogout(bool on) { _failOnLogout = on; }
    void setApiName(const std::string& apiName) { _apiName = apiName; }
    const std::string& getApiName() const { return _apiName; }
    engine::Sprite* getSpinner() const { return _spinner; }

    using LayerExtension::sendRequest;
    // Signs and sends the request once; nothing without one.
    void sendRequest();
    void onHttpRequestCompleted(engine::HttpClient* client, engine::HttpResponse* response);
    // `text` is what the reply was parsed from, when it was.
    void fetchSucceded(const rapidjson::Value& reply, std::string_view text = {});
    // The text of the reply being handed to the success callback, while that callback runs
    // (a handler that keeps the reply as text need not serialise it again); empty otherwise.
    std::string_view getReplyText() const { return _replyText; }
    void fetchFailed(FetchFailCause cause, const rapidjson::Value& reply);

    // The eight header lines of a signed request, in order.
    static std::vector<std::string> makeHeaders(const std::string& signature,
                                                const std::string& uniqueId);
    // The signature of a request whose URL is still relative: MD5 over the method word, the
    // Base64 of the body (POST and PUT), the first signing text, "/v1" and the lower-cased
    // relative URL, the unique id and the second signing text.
    static std::string createHMAC(const engine::HttpRequest* request, const std::string& uniqueId);

    void onEnterTransitionDidFinish() override;
    void onExit() override;

    const char* getTypeName() const override { return "FetchDataLayer"; }
    void describe(engine::PropertyList& properties) const override;

  protected:
    FetchDataLayer() = default;

  private:
    // Fails by HTTP status (no usable body).
    void failByStatus(engine::HttpResponse* response);
    void actOnEnvelope(long status, const rapidjson::Document& reply);
    void readReply(engine::HttpResponse* response);
    void recordError(engine::HttpResponse* response);

    engine::RefPtr<engine::HttpRequest> _request;   // until it is sent
    engine::RefPtr<engine::HttpRequest> _inFlight;  // sent and not answered
    SuccessCallback _onSuccess;
    FailureCallback _onFailure;
    EndCallback _onEnd;
    engine::Sprite* _spinner = nullptr;  // a child
    std::string _apiName;
    std::string_view _replyText;
    bool _completed = false;
    bool _failOnLogout = false;
};

}  // namespace Galdora
