#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/http_transport.h"

namespace engine {

// A transport for tests: answers requests from a script keyed by method and URL, and keeps
// every request as it was sent. Main thread only; replies go through the frame queue like real
// ones, so a reply with a delay of n frames reaches its callback n + 1 frames after the send.
class ScriptedHttpTransport : public HttpTransport {
  public:
    struct Reply {
        // -1: no HTTP answer (with `error` as the client's error text).
        long status = 200;
        std::string body;
        std::vector<std::string> headers;
        std::string error;
        int delayFrames = 0;
        // False: the request is held until the test answers it with answerHeld.
        bool answers = true;

        static Reply of(long status, std::string body = {}) {
            Reply reply;
            reply.status = status;
            reply.body = std::move(body);
            return reply;
        }
        // No HTTP answer, with the client's error text.
        static Reply failure(std::string error) {
            Reply reply = of(-1);
            reply.error = std::move(error);
            return reply;
        }
        static Reply held() {
            Reply reply;
            reply.answers = false;
            return reply;
        }
        Reply& after(int frames) {
            delayFrames = frames;
            return *this;
        }
    };
    struct SentRequest {
        HttpRequest::Type method;
        std::string url;
        std::vector<std::string> headers;
        std::string body;
    };

    ScriptedHttpTransport();
    ~ScriptedHttpTransport() override;

    // Every later request with exactly this method and URL gets `reply` (replacing an earlier
    // script for the pair).
    void reply(HttpRequest::Type method, const std::string& url, Reply reply);
    // For requests without a script; by default status -1 with an error naming the request.
    void setDefaultReply(Reply reply) { _defaultReply = std::move(reply); }

    const std::vector<SentRequest>& sent() const { return _sent; }
    // Requests held by a reply that does not answer, oldest first.
    size_t heldCount() const { return _held.size(); }
    // Answers the held request at `index` (it leaves the held list).
    void answerHeld(size_t index, Reply reply);

    void start(HttpTransportRequest request, Done done) override;

  private:
    void complete(Done done, const Reply& reply, int framesLeft);

    std::map<std::pair<HttpRequest::Type, std::string>, Reply> _script;
    std::optional<Reply> _defaultReply;
    std::vector<SentRequest> _sent;
    std::vector<Done> _held;
    std::shared_ptr<bool> _alive;
};

}  // namespace engine
