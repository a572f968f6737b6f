/*
 * Wraps another transport so that each result is turned into a log line on its way back to the
 * caller. start fixes the request's label up front, and the wrapped callback adds the outcome,
 * posts the line to the main-thread queue and then hands the result on unchanged. Labels come from
 * the options' API table, with the plain path as the fallback.
 */
#include "host/desktop/request_log_transport.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cctype>

#include "engine/runtime/director.h"
#include "engine/runtime/scheduler.h"
#include "game/core/data/game_options.h"
#include "game/core/data/parser_helper.h"

namespace desktop {

namespace {

// Envelope messages are short codes; anything else the server says is not echoed.
constexpr size_t kMaxMessageLength = 64;
// Replies larger than this are not read for their message.
constexpr size_t kMaxReadBytes = 1u << 20;

// all_of is true for an empty text, hence the separate test. isalnum needs the unsigned char, as
// negative values are undefined for it. "MAINTENANCE_MODE" passes; "Try later" fails on its space.
bool isCode(const std::string& text) {
    return !text.empty() && text.size() <= kMaxMessageLength &&
           std::all_of(text.begin(), text.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

std::string withoutQuery(const std::string& url) {
    return url.substr(0, url.find_first_of("?#"));
}

// The path of an absolute address ("http://host:port/a/b" gives "/a/b").
std::string pathOf(const std::string& url) {
    // The query goes first, so a slash inside it is not taken for the path: a host followed
    // directly by "?next=/a" gives "/".
    const std::string bare = withoutQuery(url);
    const size_t scheme = bare.find("://");
    const size_t start = scheme == std::string::npos ? 0 : bare.find('/', scheme + 3);
    return start == std::string::npos ? "/" : bare.substr(start);
}

}  // namespace

RequestLogTransport::RequestLogTransport(std::unique_ptr<engine::HttpTransport> inner,
                                         Printer print)
    : _inner(std::move(inner)), _print(std::move(print)) {}

void RequestLogTransport::start(engine::HttpTransportRequest request, Done done) {
    // The queue handle, not the scheduler: the reply may come after the director is gone.
    auto queue = engine::Director::getInstance()->getScheduler()->getMainThreadQueue();
    // Must come before the request is moved into the inner transport, after which its url can no
    // longer be relied on.
    std::string label = requestLabel(request.url);
    // The callback holds copies and no pointer to this object, so a late reply does not need the
    // wrapper to exist.
    _inner->start(std::move(request), [queue, label = std::move(label), print = _print,
                                       done = std::move(done)](engine::HttpTransportResult result) {
        // Read before the result is moved into done. Posting the line before done runs also puts
        // it ahead of whatever done posts to the same queue.
        std::string line = "request " + label + ": " + outcome(result);
        queue->post([print, line = std::move(line)] { print(line); });
        done(std::move(result));
    });
}

std::string RequestLogTransport::requestLabel(const std::string& url) {
    Galdora::GameOptions* options = Galdora::GameOptions::getInstance();
    const std::string& base = options->getServerBaseAddress();
    // An empty base would match every address, so it is ruled out by itself.
    if (base.empty() || url.compare(0, base.size(), base) != 0) {
        return pathOf(url);
    }
    const std::string relative = withoutQuery(url.substr(base.size()));
    std::string best;
    size_t bestLength = 0;
    for (const auto& [name, row] : options->getServerApis()) {
        const std::string& path = row.url;
        // The longest matching row wins, whatever the table's order: for "shop/buy/3", "shop/buy"
        // beats "shop". The check below keeps "shop" from claiming "shopping", where the next
        // character is "p".
        if (path.empty() || path.size() <= bestLength ||
            relative.compare(0, path.size(), path) != 0) {
            continue;
        }
        // The row's path, whole, then nothing or an extra path part.
        if (relative.size() == path.size() || relative[path.size()] == '/' || path.back() == '/') {
            best = name;
            bestLength = path.size();
        }
    }
    return best.empty() ? pathOf(url) : best;
}

std::string RequestLogTransport::outcome(const engine::HttpTransportResult& result) {
    if (result.status < 0) {
        return "no answer";
    }
    std::string text = std::to_string(result.status);
    // Without a body, or with one too large to read, the status stands alone.
    if (result.body.empty() || result.body.size() > kMaxReadBytes) {
        return text;
    }
    rapidjson::Document reply;
    const std::string body(result.body.begin(), result.body.end());
    if (Galdora::ParserHelper::parseDocument(body, reply) && reply.IsObject()) {
        const auto message = reply.FindMember("msg");
        if (message != reply.MemberEnd() && message->value.IsString()) {
            const std::string code = message->value.GetString();
            // A message that is no code is left out without an error: 503 with "Try later" gives
            // just "503".
            if (isCode(code)) {
                text += " " + code;
            }
        }
    }
    return text;
}

}  // namespace desktop
