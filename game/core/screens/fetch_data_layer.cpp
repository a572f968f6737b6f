/*
 * Carries one signed game-server request from the layer's entry to the screen's callbacks. When
 * the entry transition ends, sendRequest signs the still relative URL, completes it to a full
 * address and hands the request to the HTTP client. The reply returns through
 * onHttpRequestCompleted to readReply, which sends an empty body or a status outside the envelope
 * set to failByStatus and sorts the rest by "msg". _request holds the request until it is sent and
 * _inFlight from then until the reply or the layer's exit. Callbacks must be set before the reply
 * arrives, because an unset one is skipped silently.
 */
#include "game/core/screens/fetch_data_layer.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/runtime/director.h"
#include "game/core/data/build_settings.h"
#include "game/core/data/core_hooks.h"
#include "game/core/data/crypto_helper.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/data/parser_helper.h"
#include "game/core/screens/error_cache.h"
#include "game/core/screens/request_hooks.h"
#include "game/core/services/notification_system.h"
#include "game/core/services/platform_helper.h"
#include "game/core/services/server_message.h"
#include "game/core/services/user_system.h"

namespace Galdora {

namespace {

const engine::Color4B kDimColor(0, 0, 0, 100);
constexpr float kFetchDataLayerSpinnerTurnSeconds = 1.0f;
constexpr int kFetchDataLayerSpinnerZOrder = 1;

const char* const kHostUnavailableKey = "NETWORK_HOST_UNAVAILABLE";
const char* const kAuthKey = "NETWORK_AUTH";
const char* const kInternalKey = "NETWORK_INTERNAL";
const char* const kFetchDataLayerUnknownKey = "NETWORK_UNKNOWN";
const char* const kErrorKeyPrefix = "NETWORK_ERROR_";
const char* const kExceptionText = "Network Exception: %s";

// Every request path is signed as if under this version root.
const char* const kSignedPathRoot = "/v1";

// Statuses whose body is read as an envelope. 400 and 503 belong here because their "msg" still
// decides the outcome, while 401 and 500 go to failByStatus even when they carry a body.
bool isEnvelopeStatus(long status) {
    return status == 200 || status == 201 || status == 202 || status == 400 || status == 503;
}

// Changes only the bytes A to Z, independent of the locale, so multi-byte UTF-8 characters pass
// through as they are: "/v1/Api/É" becomes "/v1/api/É".
std::string fetchDataLayerLowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

void fetchDataLayerShowError(const std::string& text) {
    CoreHooks::get().showError(text);
}

// The text a screen may show for an unknown envelope message: its own string when the table has
// one, else the fixed exception text. The table is not searched through getLocalizedString,
// which would add every message a server invents to it.
std::string unknownMessageText(const std::string& msg) {
    const auto& strings = GameOptions::getInstance()->getLocalizedStrings();
    const auto it = strings.find(kErrorKeyPrefix + msg);
    // An entry with an empty text counts as missing, so the player never gets a blank message. For
    // msg "NO_GOLD" the key looked up is "NETWORK_ERROR_NO_GOLD".
    if (it != strings.end() && !it->second.empty()) {
        return it->second;
    }
    return GameHelpers::formatLocalized(kExceptionText, msg);
}

// Whether no array or object lies deeper than limit levels, so that no recursive reader or
// writer of a screen can exhaust the stack on the reply. Walked without recursion.
bool withinDepth(const rapidjson::Value& root, int limit) {
    // The root counts as level 1 and scalars are never queued: {"data":[[1]]} reaches level 3.
    // With a limit of 64, the 65th nested array or object makes the check fail.
    std::vector<std::pair<const rapidjson::Value*, int>> pending{{&root, 1}};
    while (!pending.empty()) {
        // Taken as a copy, not a reference: pop_back and the later emplace_back calls would leave
        // a reference into the vector dangling.
        const auto [value, depth] = pending.back();
        pending.pop_back();
        if (depth > limit) {
            return false;
        }
        if (value->IsArray()) {
            for (const auto& element : value->GetArray()) {
                if (element.IsArray() || element.IsObject()) {
                    pending.emplace_back(&element, depth + 1);
                }
            }
        } else if (value->IsObject()) {
            for (const auto& member : value->GetObject()) {
                if (member.value.IsArray() || member.value.IsObject()) {
                    pending.emplace_back(&member.value, depth + 1);
                }
            }
        }
    }
    return true;
}

// Stands in for a reply or a "data" member that does not exist. Being static, it can be returned
// by reference and stays valid after the call.
const rapidjson::Value& nullValue() {
    static const rapidjson::Value kNull;
    return kNull;
}

}  // namespace

FetchDataLayer* FetchDataLayer::create(engine::HttpRequest* request, bool dimmed) {
    return engine::createRef(new FetchDataLayer(),
                             [&](FetchDataLayer* l) { return l->init(request, dimmed); });
}

bool FetchDataLayer::init(engine::HttpRequest* request, bool dimmed) {
    // Any failure here makes create return null, so the request is never sent and no callback
    // runs.
    if (!(dimmed ? initWithColor(kDimColor) : init())) {
        return false;
    }
    _request = request;
    GameHelpers::addLocalizedSpriteFrames(kSpinnerSheet);
    _spinner = engine::Sprite::createWithSpriteFrameName(kSpinnerFrame);
    if (!_spinner) {
        return false;
    }
    auto* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    // The halves are cut to whole units: a visible width of 1135 puts the spinner 567 from the
    // origin, not 567.5.
    _spinner->setPosition(origin.x + std::trunc(visible.width / 2),
                          origin.y + std::trunc(visible.height / 2));
    _spinner->runAction(engine::RepeatForever::create(
        engine::RotateBy::create(kFetchDataLayerSpinnerTurnSeconds, -360)));
    _spinner->setScale(1);
    addChild(_spinner, kFetchDataLayerSpinnerZOrder);
    setTouchMode(ClaimNoTouches);
    setPopEnabled(false);
    return true;
}

// --- Sending ---------------------------------------------------------------------------------

std::string FetchDataLayer::createHMAC(const engine::HttpRequest* request,
                                       const std::string& uniqueId) {
    using Type = engine::HttpRequest::Type;
    // The signed text is a plain concatenation hashed once with MD5, so the order of the parts
    // matters as much as their content. A POST to "/api/Shop" signs the method word, the Base64
    // body, the first signing text, "/v1/api/shop", the unique id and the second signing text.
    const Type type = request->getRequestType();
    std::string message;
    if (type != Type::UNKNOWN) {
        message = engine::HttpRequest::methodName(type);
    }
    if (type == Type::POST || type == Type::PUT) {
        // The size is passed explicitly, so a body with zero bytes in it is signed whole.
        message += CryptoHelper::base64Encode(
            std::string_view(request->getRequestData(), request->getRequestDataSize()));
    }
    const BuildSettings* settings = BuildSettings::getInstance();
    message += settings->getFirstSigningText();
    // Only the signed copy is lower-cased; the address that is sent keeps its case.
    message += fetchDataLayerLowerAscii(kSignedPathRoot + request->getUrl());
    message += uniqueId;
    message += settings->getSecondSigningText();
    return CryptoHelper::md5Hex(message);
}

// uniqueId must be the one that went into the signature, since the signed text contains it. The
// access token and player id are read at the time of the call, so a request carries the session
// that is current when it is sent.
std::vector<std::string> FetchDataLayer::makeHeaders(const std::string& signature,
                                                     const std::string& uniqueId) {
    const UserSystem* user = UserSystem::getInstance();
    return {
        "access-token: " + user->accessToken,
        "Authorization: ApiAuth " + signature,
        "Content-Type: application/json",
        "X-ApiAuth-Username: " + BuildSettings::getInstance()->getApiUserName(),
        "X-ApiAuth-UniqueId: " + uniqueId,
        "Client-Version: " + std::to_string(GameOptions::getInstance()->getMinServerVersion()),
        "Player-Id: " + user->playerIdText,
        "Accept-Encoding: gzip, deflate",
    };
}

void FetchDataLayer::sendRequest() {
    if (!_request) {
        return;
    }
    // Taking the request out of _request makes a second call return at the check above, for
    // instance when the layer enters again. The local reference keeps the request alive until the
    // end of this method.
    const engine::RefPtr<engine::HttpRequest> request = std::move(_request);
    const std::string uniqueId = PlatformHelper::getGUID();
    // Must come before setUrl: createHMAC puts "/v1" in front of the relative URL, and with the
    // server's base address already added the signature would cover a different text.
    const std::string signature = createHMAC(request.get(), uniqueId);
    request->setUrl(GameOptions::getInstance()->getServerBaseAddress() + request->getUrl());
    // The callback holds a bare pointer to this layer, which is why onExit has to clear it while
    // the request is in flight.
    request->setResponseCallback(
        [this](engine::HttpClient* client, engine::HttpResponse* response) {
            onHttpRequestCompleted(client, response);
        });
    request->setHeaders(makeHeaders(signature, uniqueId));
    // Set before send, so that onHttpRequestCompleted finds it and clears it however soon the
    // reply comes.
    _inFlight = request;
    engine::HttpClient::getInstance()->send(request.get());
}

void FetchDataLayer::onEnterTransitionDidFinish() {
    LayerExtension::onEnterTransitionDidFinish();
    sendRequest();
}

void FetchDataLayer::onExit() {
    LayerExtension::onExit();
    // A reply that comes after the layer left reaches nobody.
    if (_inFlight) {
        _inFlight->setResponseCallback(nullptr);
        _inFlight = nullptr;
    }
}

// --- Receiving -------------------------------------------------------------------------------

void FetchDataLayer::onHttpRequestCompleted(engine::HttpClient*, engine::HttpResponse* response) {
    // A null response runs none of the callbacks, the end callback included.
    if (!response || _completed) {
        return;
    }
    // Released before the reply is handled: if a handler removes the layer, onExit finds nothing
    // in flight. From here on the request is reached through the response, as recordError does.
    _inFlight = nullptr;
    readReply(response);
    if (_onEnd) {
        // Once: whatever the handler or a log-out did, the request is over.
        const EndCallback onEnd = std::move(_onEnd);
        // A moved-from std::function may still hold something, so only this assignment makes sure
        // the member is empty before the handler runs.
        _onEnd = nullptr;
        onEnd(_apiName);
    }
}

// Checks go from coarse to fine: status and body, JSON and depth, object, "msg", then the message
// itself. Apart from this first check, the status matters only for FORCE_MESSAGE, so an "OK" sent
// with status 400 is a success.
void FetchDataLayer::readReply(engine::HttpResponse* response) {
    const long status = response->getResponseCode();
    if (response->getResponseData().empty() || !isEnvelopeStatus(status)) {
        failByStatus(response);
        return;
    }
    const std::vector<char>& body = response->getResponseData();
    // A view of the response's bytes, not a copy, so it holds only during this call.
    const std::string_view text(body.data(), body.size());
    rapidjson::Document reply;
    if (!ParserHelper::parseDocument(text, reply, kMaxReplyBytes) ||
        !withinDepth(reply, kMaxReplyDepth)) {
        recordError(response);
        // Passes null rather than the document, which may be half parsed or nested too deeply for
        // a handler to walk.
        fetchFailed(FetchFailCause::InvalidJson, nullValue());
        return;
    }
    // Has to precede HasMember, which rapidjson allows on objects only. A reply such as [1,2] ends
    // here and is still handed to the failure handler.
    if (!reply.IsObject()) {
        recordError(response);
        fetchFailed(FetchFailCause::InvalidJson, reply);
        return;
    }
    if (!reply.HasMember("msg")) {
        recordError(response);
        fetchFailed(FetchFailCause::MissingMessage, reply);
        return;
    }
    const rapidjson::Value& data = reply.HasMember("data") ? reply["data"] : nullValue();
    const rapidjson::Value& msgValue = reply["msg"];
    // A "msg" of another type, such as 7, becomes "UNKNOWN" and ends in the last branch, with the
    // text looked up under "NETWORK_ERROR_UNKNOWN".
    const std::string msg = msgValue.IsString()
                                ? std::string(msgValue.GetString(), msgValue.GetStringLength())
                                : std::string("UNKNOWN");
    if (msg == "OK") {
        // Set before the handler runs, so a further completion during or after it is dropped in
        // onHttpRequestCompleted.
        _completed = true;
        fetchSucceded(reply, text);
    } else if (msg == "FORCE_MESSAGE") {
        // A "data" that is not a text cannot be shown: handled as a missing one.
        if (!data.IsString()) {
            recordError(response);
            fetchDataLayerShowError(GameHelpers::getLocalString(kFetchDataLayerUnknownKey));
            fetchFailed(FetchFailCause::ForceMessageWithoutData, reply);
        } else if (status == 400) {
            fetchDataLayerShowError(std::string(data.GetString(), data.GetStringLength()));
            fetchFailed(FetchFailCause::ForceMessageRefused, reply);
        } else {
            // Reached with 200, 201, 202 and 503: the message is shown and the request still
            // succeeds. Only 400 makes it a failure.
            RequestHooks::get().showMessage(std::string(data.GetString(), data.GetStringLength()));
            fetchSucceded(reply, text);
        }
    } else if (msg == "LOGOUT" || msg == "INVALID_ACCESS_TOKEN") {
        // The session ends and the loading scene replaces every screen, whose handlers are not
        // called. A requester that outlives the screens (the background node's purchase
        // confirmation) may ask to hear it, so that it tries again after the next login.
        UserSystem::getInstance()->logout();
        if (_failOnLogout) {
            fetchFailed(FetchFailCause::LoggedOut, reply);
        }
    } else if (msg == "SERVER_MESSAGE") {
        NotificationSystem::getInstance()->addServerMessage(ServerMessage(data));
        // The screen's request counts as failed although no error text is shown here; the message
        // itself has gone to the notification system.
        fetchFailed(FetchFailCause::ServerMessage, reply);
    } else if (msg == "MAINTENANCE_MODE") {
        fetchDataLayerShowError(GameHelpers::getLocalString("NETWORK_ERROR_MAINTENANCE_MODE"));
        fetchFailed(FetchFailCause::MaintenanceMode, reply);
    } else if (msg == "INVALID_CLIENT_VERSION") {
        fetchDataLayerShowError(
            GameHelpers::getLocalString("NETWORK_ERROR_INVALID_CLIENT_VERSION"));
        fetchFailed(FetchFailCause::InvalidClientVersion, reply);
    } else {
        fetchDataLayerShowError(unknownMessageText(msg));
        fetchFailed(FetchFailCause::UnknownMessage, reply);
    }
}

// Shows a text for each case and passes null as the reply. An unreachable host and a 401 are not
// recorded in the error log; a 500 and the default case are.
void FetchDataLayer::failByStatus(engine::HttpResponse* response) {
    switch (response->getResponseCode()) {
        case -1:
            fetchDataLayerShowError(GameHelpers::getLocalString(kHostUnavailableKey));
            fetchFailed(FetchFailCause::HostUnavailable, nullValue());
            break;
        case 401:
            fetchDataLayerShowError(GameHelpers::getLocalString(kAuthKey));
            fetchFailed(FetchFailCause::Unauthorized, nullValue());
            break;
        case 500:
            recordError(response);
            fetchDataLayerShowError(GameHelpers::getLocalString(kInternalKey));
            fetchFailed(FetchFailCause::InternalServerError, nullValue());
            break;
        // Also takes envelope statuses that came with an empty body, such as a 200 without
        // content.
        default:
            recordError(response);
            fetchDataLayerShowError(GameHelpers::getLocalString(kFetchDataLayerUnknownKey));
            fetchFailed(FetchFailCause::UnexpectedStatus, nullValue());
            break;
    }
}

void FetchDataLayer::recordError(engine::HttpResponse* response) {
    ErrorCache::getInstance()->addErrorData(response->getHttpRequest(), response, true);
}

void FetchDataLayer::fetchSucceded(const rapidjson::Value& reply, std::string_view text) {
    if (_onSuccess) {
        // Valid only while the handler runs, because the view points into the response's buffer. A
        // handler that needs the text later must copy it.
        _replyText = text;
        _onSuccess(_apiName, reply);
        _replyText = {};
    }
}

// Shows nothing itself. For InvalidJson and MissingMessage no text has been shown before either,
// so the cause is all the screen gets to tell the player about it.
void FetchDataLayer::fetchFailed(FetchFailCause cause, const rapidjson::Value& reply) {
    if (_onFailure) {
        _onFailure(_apiName, cause, reply);
    }
}

void FetchDataLayer::describe(engine::PropertyList& properties) const {
    LayerExtension::describe(properties);
    properties.emplace_back("api", _apiName);
}

}  // namespace Galdora
