/*
 * Plays the server for HTTP requests: start records each request, picks the scripted, default or
 * failure reply, and either holds the callback or passes it to complete. answerHeld later sends a
 * held callback down the same path. Delayed replies travel through the scheduler's main-thread
 * queue.
 */
#include "engine/net/scripted_http_transport.h"

#include "engine/runtime/director.h"
#include "engine/runtime/scheduler.h"

namespace engine {

ScriptedHttpTransport::ScriptedHttpTransport() : _alive(std::make_shared<bool>(true)) {}

ScriptedHttpTransport::~ScriptedHttpTransport() {
    *_alive = false;
}

void ScriptedHttpTransport::reply(HttpRequest::Type method, const std::string& url, Reply reply) {
    _script[{method, url}] = std::move(reply);
}

void ScriptedHttpTransport::start(HttpTransportRequest request, Done done) {
    _sent.push_back({request.method, request.url, request.headers,
                     std::string(request.body.begin(), request.body.end())});
    auto found = _script.find({request.method, request.url});
    Reply reply;
    if (found != _script.end()) {
        reply = found->second;
    } else if (_defaultReply) {
        reply = *_defaultReply;
    } else {
        reply = Reply::failure(std::string("no scripted reply for ") +
                               HttpRequest::methodName(request.method) + " " + request.url);
    }
    if (!reply.answers) {
        _held.push_back(std::move(done));
        return;
    }
    complete(std::move(done), reply, reply.delayFrames);
}

void ScriptedHttpTransport::answerHeld(size_t index, Reply reply) {
    if (index >= _held.size()) {
        return;
    }
    // Taken out of the list before completing, because with no delay the callback runs right here
    // and may change _held by starting another request. Later indices move down by one.
    Done done = std::move(_held[index]);
    _held.erase(_held.begin() + static_cast<std::ptrdiff_t>(index));
    complete(std::move(done), reply, reply.delayFrames);
}

void ScriptedHttpTransport::complete(Done done, const Reply& reply, int framesLeft) {
    if (framesLeft <= 0) {
        done({.status = reply.status,
              .body = {reply.body.begin(), reply.body.end()},
              .headers = reply.headers,
              .error = reply.error});
        return;
    }
    Director::getInstance()->getScheduler()->performOnMainThread(
        [this, alive = _alive, done = std::move(done), reply, framesLeft] {
            if (*alive) {
                complete(done, reply, framesLeft - 1);
            }
        });
}

}  // namespace engine
