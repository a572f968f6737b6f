/*
 * Tracks each request by id from send until its reply is delivered on the main thread. Replies
 * from the transport and failures made here take the same path: postReply queues them, and deliver
 * looks up the id, fills a response and runs the callback. The pending map decides whether a reply
 * still counts, so a second one for the same id is dropped. Queued tasks reach the client through
 * a shared mailbox, which the destructor empties.
 */
#include "engine/net/http_client.h"

#include <utility>

#include "engine/net/callback_guard.h"
#include "engine/net/curl_http_transport.h"
#include "engine/net/http_response.h"
#include "engine/runtime/director.h"
#include "engine/runtime/main_thread_queue.h"
#include "engine/runtime/scheduler.h"

namespace engine {

// Replies queued on the main thread reach the client only while it exists.
struct HttpClient::Mailbox {
    HttpClient* client = nullptr;
};

namespace {
HttpClient* gClient = nullptr;
}  // namespace

HttpClient* HttpClient::getInstance() {
    if (!gClient) {
        gClient = new HttpClient();
    }
    return gClient;
}

void HttpClient::destroyInstance() {
    delete std::exchange(gClient, nullptr);
}

HttpClient::HttpClient() : _mailbox(std::make_shared<Mailbox>()) {
    _mailbox->client = this;
}

HttpClient::~HttpClient() {
    // Cleared before the transport goes, so replies already queued, or posted while it shuts down,
    // find no client.
    _mailbox->client = nullptr;
    _transport.reset();
}

void HttpClient::setTransport(std::unique_ptr<HttpTransport> transport) {
    // The old transport is destroyed here, before its requests are answered. If one of its replies
    // is already queued, that reply arrives first and the cancellation then finds no pending id.
    _transport = std::move(transport);
    for (const auto& [id, request] : _pending) {
        answerLater(id,
                    HttpTransportResult::noAnswer("request cancelled: the transport was replaced"));
    }
}

void HttpClient::send(HttpRequest* request) {
    if (!request) {
        return;
    }
    const uint64_t id = _nextId++;
    // Registered before any answer can be posted, since deliver ignores unknown ids. The entry
    // also holds the request until then.
    _pending.emplace(id, request);
    if (request->getRequestType() == HttpRequest::Type::UNKNOWN) {
        answerLater(id, HttpTransportResult::noAnswer("unsupported request method"));
        return;
    }
    if (!_transport) {
        _transport = std::make_unique<CurlHttpTransport>();
    }
    HttpTransportRequest sent{
        .id = id,
        .method = request->getRequestType(),
        .url = request->getUrl(),
        .headers = request->getHeaders(),
        .body = {request->getRequestData(),
                 request->getRequestData() + request->getRequestDataSize()},
        .connectTimeout = _connectTimeout,
        .totalTimeout = _totalTimeout,
        .caFile = _caFile,
        .maxBodySize =
            request->getMaxResponseSize() ? request->getMaxResponseSize() : _maxResponseSize,
    };
    // The queue is fetched now, because the reply may come on the transport's thread; that thread
    // then needs neither the director nor the client.
    _transport->start(
        std::move(sent),
        [queue = Director::getInstance()->getScheduler()->getMainThreadQueue(), mailbox = _mailbox,
         id](HttpTransportResult result) { postReply(queue, mailbox, id, std::move(result)); });
}

void HttpClient::answerLater(uint64_t id, HttpTransportResult result) {
    postReply(Director::getInstance()->getScheduler()->getMainThreadQueue(), _mailbox, id,
              std::move(result));
}

void HttpClient::postReply(const std::shared_ptr<MainThreadQueue>& queue,
                           std::shared_ptr<Mailbox> mailbox, uint64_t id,
                           HttpTransportResult result) {
    queue->post([mailbox = std::move(mailbox), id, result = std::move(result)]() mutable {
        if (mailbox->client) {
            mailbox->client->deliver(id, std::move(result));
        }
    });
}

void HttpClient::deliver(uint64_t id, HttpTransportResult result) {
    auto found = _pending.find(id);
    if (found == _pending.end()) {
        return;
    }
    RefPtr<HttpRequest> request = std::move(found->second);
    // Erased before the callback runs, so it may send again or change the map; the local reference
    // keeps the request alive.
    _pending.erase(found);
    const auto& callback = request->getResponseCallback();
    if (!callback) {
        return;
    }
    RefPtr<HttpResponse> response = HttpResponse::create(request.get());
    response->setResponseCode(result.status);
    // Only 2xx counts as success: 204 does, while 304, 404 and -1 do not.
    response->setSucceed(result.status >= 200 && result.status < 300);
    response->setResponseData(std::move(result.body));
    response->setResponseHeaders(std::move(result.headers));
    response->setErrorBuffer(std::move(result.error));
    // A copy: the callback may clear or replace itself on the request.
    auto run = callback;
    runGuarded("HTTP reply", [&] { run(this, response.get()); });
}

}  // namespace engine
