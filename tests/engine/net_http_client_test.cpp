// HttpClient with the scripted transport: when replies arrive, what reaches the callback, what
// the transport saw, and that nothing is delivered to a cleared callback or after shutdown.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/autorelease_pool.h"
#include "engine/base/ref.h"
#include "engine/net/http_client.h"
#include "engine/net/http_response.h"
#include "engine/net/scripted_http_transport.h"
#include "engine/runtime/director.h"

namespace {

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using engine::ScriptedHttpTransport;
using Type = engine::HttpRequest::Type;
using Reply = ScriptedHttpTransport::Reply;

// A transport whose replies the test hands over itself, from any thread.
class HandOverTransport : public engine::HttpTransport {
  public:
    // Keeps the completion callback and drops the request. Nothing is answered until a test calls
    // an entry of pending, which stands in the order the requests were started.
    void start(engine::HttpTransportRequest, Done done) override {
        pending.push_back(std::move(done));
    }
    std::vector<Done> pending;
};

// Values copied out of the response during the callback, so the checks made after the frames do
// not depend on how long the response lives.
struct Received {
    uint64_t frame;
    long status;
    std::string body;
    bool succeed;
    std::string error;
    std::string tag;
};

// Runs the client on a scripted transport and moves time by calling the director's main loop, so a
// test can say on which frame a reply must arrive.
class HttpClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto transport = std::make_unique<ScriptedHttpTransport>();
        // Owned by the client. Tests that install another transport must not use this pointer
        // afterwards.
        script = transport.get();
        HttpClient::getInstance()->setTransport(std::move(transport));
    }
    void TearDown() override {
        // The client goes before the director here; the opposite order has its own test below. The
        // pool is drained last, to release requests still waiting in it.
        HttpClient::destroyInstance();
        engine::Director::destroyInstance();
        engine::AutoreleasePool::getInstance()->drain();
    }

    // Sends a request whose callback records what it received; the caller keeps no reference.
    HttpRequest* send(Type method, const std::string& url, const std::string& tag = "") {
        // The returned pointer carries no ownership, so use it just while the request is pending,
        // as the cleared-callback test does.
        auto* request = HttpRequest::create();
        request->setRequestType(method);
        request->setUrl(url);
        request->setTag(tag);
        request->setResponseCallback([this](HttpClient*, HttpResponse* response) {
            // The frame number is read inside the callback, so it is the frame of delivery and not
            // the one in which the test looks.
            received.push_back({director()->getTotalFrames(), response->getResponseCode(),
                                response->getResponseDataString(), response->isSucceed(),
                                response->getErrorBuffer(), response->getHttpRequest()->getTag()});
        });
        HttpClient::getInstance()->send(request);
        return request;
    }
    static engine::Director* director() { return engine::Director::getInstance(); }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            director()->mainLoop(1.0f / 60);
        }
    }

    ScriptedHttpTransport* script = nullptr;
    std::vector<Received> received;
};

TEST_F(HttpClientTest, RepliesArriveOnALaterFrameAfterTheirDelay) {
    struct Case {
        int delayFrames;
        // A delay of n frames arrives n + 1 frames after the send: even a delay of 0 waits for the
        // next frame, and 4 gives 5.
        uint64_t arrivalFrame;  // counted from the send
    };
    for (const Case& c : {Case{0, 1}, Case{1, 2}, Case{4, 5}}) {
        SCOPED_TRACE(c.delayFrames);
        received.clear();
        script->reply(Type::GET, "http://game.test/a", Reply::of(200, "ok").after(c.delayFrames));
        // The count keeps growing from case to case, so arrival is measured as a difference from
        // this value.
        const uint64_t sentAt = director()->getTotalFrames();
        send(Type::GET, "http://game.test/a");
        EXPECT_TRUE(received.empty()) << "called back inside send";
        // Six frames reach one past the latest arrival, which also gives a reply delivered twice
        // the chance to show up.
        frames(6);
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].frame - sentAt, c.arrivalFrame);
        EXPECT_EQ(received[0].body, "ok");
    }
}

TEST_F(HttpClientTest, ResponseCarriesStatusBodyAndOutcome) {
    struct Case {
        long status;
        std::string body;
        std::string error;
        bool succeed;
    };
    // The 2xx statuses here count as success. The 4xx and 5xx ones fail but keep their body, so a
    // caller can still read the server's message, and they leave the error text empty. Status -1
    // marks a request that got no HTTP answer; there the error text holds the reason.
    const std::vector<Case> cases = {
        {200, "{\"msg\":\"OK\"}", "", true},
        {201, "created", "", true},
        {400, "{\"msg\":\"BAD\"}", "", false},
        {401, "denied", "", false},
        {500, "trace", "", false},
        {503, "{\"msg\":\"MAINTENANCE\"}", "", false},
        {-1, "", "Connection refused", false},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // Gives each case its own URL, so that its scripted reply cannot answer another case's
        // request.
        const std::string url = "http://game.test/" + std::to_string(i);
        script->reply(Type::POST, url,
                      cases[i].status < 0 ? Reply::failure(cases[i].error)
                                          : Reply::of(cases[i].status, cases[i].body));
        send(Type::POST, url, "tag" + std::to_string(i));
    }
    // The requests were sent without a frame in between, so one frame delivers them together. The
    // index checks below also require them to arrive in the order they were sent.
    frames(1);
    ASSERT_EQ(received.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].status);
        EXPECT_EQ(received[i].status, cases[i].status);
        EXPECT_EQ(received[i].body, cases[i].body);
        EXPECT_EQ(received[i].succeed, cases[i].succeed);
        EXPECT_EQ(received[i].error, cases[i].error);
        EXPECT_EQ(received[i].tag, "tag" + std::to_string(i));
    }
}

TEST_F(HttpClientTest, TransportSeesTheRequestAsItWasWhenSent) {
    auto* request = HttpRequest::create();
    request->setRequestType(Type::PUT);
    request->setUrl("relative/path");
    // The second call replaces the first URL; it is not joined to the relative one.
    request->setUrl("https://game.test/v1/relative/path?x=1");
    // Headers must pass through as written: the comma in a value does not split it, and a header
    // without a value is kept.
    const std::vector<std::string> headers = {"access-token: abc", "Content-Type: application/json",
                                              "Accept-Encoding: gzip, deflate", "X-Empty:"};
    request->setHeaders(headers);
    // The length is given because the text holds a null byte: 7 characters, the null and "tail"
    // make 12. Without it the string would end at the null and the test would no longer cover
    // binary bodies.
    const std::string body = std::string("{\"a\":1}\0tail", 12);
    request->setRequestData(body.data(), body.size());
    HttpClient::getInstance()->send(request);
    // Later changes to the request do not alter what was sent.
    request->setUrl("https://elsewhere.test/");
    request->setHeaders({});

    // No frame has run yet, so the transport must have been handed the request inside send().
    ASSERT_EQ(script->sent().size(), 1u);
    const auto& sent = script->sent()[0];
    EXPECT_EQ(sent.method, Type::PUT);
    EXPECT_EQ(sent.url, "https://game.test/v1/relative/path?x=1");
    EXPECT_EQ(sent.headers, headers);
    EXPECT_EQ(sent.body, body);
}

TEST_F(HttpClientTest, UnmatchedAndUnknownRequestsStillGetAnAnswer) {
    send(Type::GET, "http://game.test/unscripted");
    // The client answers this one itself, without involving the transport, yet its callback still
    // runs through the next frame like any other reply.
    send(Type::UNKNOWN, "http://game.test/unscripted");
    EXPECT_EQ(script->sent().size(), 1u) << "a request of unknown method must not go out";
    frames(1);
    ASSERT_EQ(received.size(), 2u);
    for (const auto& reply : received) {
        // A caller can treat both cases like a lost connection: status -1, no success and an error
        // text to log.
        EXPECT_EQ(reply.status, -1);
        EXPECT_FALSE(reply.succeed);
        EXPECT_FALSE(reply.error.empty());
    }
    EXPECT_EQ(HttpClient::getInstance()->getPendingCount(), 0u);
}

TEST_F(HttpClientTest, ClearedCallbackReachesNobodyAndFreesTheRequest) {
    // Taken before the request exists, so that the count matches again at the end only if the
    // request has been released.
    const int64_t before = engine::Ref::liveObjectCount();
    script->reply(Type::GET, "http://game.test/a", Reply::of(200).after(2));
    HttpRequest* request = send(Type::GET, "http://game.test/a");
    frames(1);
    // Clearing happens while the reply is still on its way. The reply is still processed later,
    // which is what takes the request off the pending count.
    request->setResponseCallback(nullptr);
    frames(4);
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(HttpClient::getInstance()->getPendingCount(), 0u);
    EXPECT_EQ(engine::Ref::liveObjectCount(), before);
}

TEST_F(HttpClientTest, HeldRequestIsAnsweredWhenTheTestSaysSo) {
    // One scripted reply serves both requests to this URL; each is held as an entry of its own, in
    // the order sent.
    script->reply(Type::GET, "http://game.test/slow", Reply::held());
    send(Type::GET, "http://game.test/slow", "first");
    send(Type::GET, "http://game.test/slow", "second");
    frames(3);
    EXPECT_TRUE(received.empty());
    ASSERT_EQ(script->heldCount(), 2u);
    // Index 1 is the second request. Answering it first shows that a held request does not block
    // those sent after it.
    script->answerHeld(1, Reply::of(503, "later"));
    frames(1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].tag, "second");
    EXPECT_EQ(received[0].status, 503);
    EXPECT_EQ(script->heldCount(), 1u);
}

TEST_F(HttpClientTest, NoCallbackAfterTheClientIsDestroyed) {
    script->reply(Type::GET, "http://game.test/a", Reply::of(200));
    // The two requests cover both places a reply can be waiting when the client goes: queued for
    // the next frame, or still delayed in the transport.
    script->reply(Type::GET, "http://game.test/b", Reply::of(200).after(3));
    send(Type::GET, "http://game.test/a");  // its reply is already queued for the next frame
    send(Type::GET, "http://game.test/b");
    HttpClient::destroyInstance();
    frames(5);
    EXPECT_TRUE(received.empty());
}

TEST_F(HttpClientTest, ReplacingTheTransportAnswersWhatWasUnderWay) {
    script->reply(Type::GET, "http://game.test/slow", Reply::held());
    send(Type::GET, "http://game.test/slow");
    // The old transport goes away with its held request, and the client has to answer that request
    // itself, or its caller would wait forever. The script pointer is no longer valid after this
    // line.
    HttpClient::getInstance()->setTransport(std::make_unique<ScriptedHttpTransport>());
    frames(1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].status, -1);
}

TEST_F(HttpClientTest, CallbackMaySendAgainFromInsideItsReply) {
    script->reply(Type::GET, "http://game.test/a", Reply::of(200, "one"));
    auto* request = HttpRequest::create();
    request->setUrl("http://game.test/a");
    int calls = 0;
    request->setResponseCallback([&calls](HttpClient* client, HttpResponse* response) {
        // Without this guard the request would send itself again on every reply.
        if (++calls == 1) {
            // Sends the same request object from inside its own callback, so the client must have
            // finished its bookkeeping for the first round before it calls back.
            client->send(response->getHttpRequest());
        }
    });
    HttpClient::getInstance()->send(request);
    frames(1);
    // The second reply waits for the next frame. If it came within the same one, a callback that
    // resends could keep that frame from ending.
    EXPECT_EQ(calls, 1);
    frames(1);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(script->sent().size(), 2u);
}

TEST_F(HttpClientTest, ReplyBodyIsMovedIntoTheResponse) {
    auto transport = std::make_unique<HandOverTransport>();
    HandOverTransport* hand = transport.get();
    HttpClient::getInstance()->setTransport(std::move(transport));
    auto* request = HttpRequest::create();
    request->setUrl("http://game.test/big");
    const char* delivered = nullptr;
    request->setResponseCallback([&delivered](HttpClient*, HttpResponse* response) {
        // The address is kept just for comparison and is not read through later, when the response
        // may be gone.
        delivered = response->getResponseData().data();
    });
    HttpClient::getInstance()->send(request);
    std::vector<char> body(1 << 20, 'x');
    // Moving a vector passes its buffer on, so the address stays the same through any number of
    // moves, while a copy would allocate a new one. The body is 1 << 20, or 1048576, bytes.
    const char* buffer = body.data();
    engine::HttpTransportResult result;
    result.status = 200;
    result.body = std::move(body);
    hand->pending.at(0)(std::move(result));
    frames(1);
    EXPECT_EQ(delivered, buffer) << "the body was copied on its way to the callback";
}

// The director may go first: a reply that comes after it is dropped, not posted to a freed
// scheduler, and never reaches the next director's frames.
TEST_F(HttpClientTest, ReplyAfterTheDirectorIsGoneIsDropped) {
    auto transport = std::make_unique<HandOverTransport>();
    HandOverTransport* hand = transport.get();
    HttpClient::getInstance()->setTransport(std::move(transport));
    send(Type::GET, "http://game.test/a");
    engine::Director::destroyInstance();
    // Answers from another thread, as a real transport may. The hand pointer is still good,
    // because the client that owns the transport has not been destroyed.
    std::thread worker([hand] { hand->pending.at(0)(engine::HttpTransportResult()); });
    // Joining first makes sure the reply has been handed over before the frames run.
    worker.join();
    // Asking for the director here creates a new one, whose frames must not deliver the old reply.
    frames(2);
    EXPECT_TRUE(received.empty());
    // TearDown destroys the client once more, so destroyInstance() must also work when there is no
    // client.
    HttpClient::destroyInstance();
}

TEST_F(HttpClientTest, ThrowingCallbackIsLoggedAndLaterRepliesStillArrive) {
    script->reply(Type::GET, "http://game.test/a", Reply::of(200));
    script->reply(Type::GET, "http://game.test/b", Reply::of(200, "two"));
    // The throwing request is sent first, so the reply to the second is due after it in the same
    // frame.
    auto* request = HttpRequest::create();
    request->setUrl("http://game.test/a");
    request->setResponseCallback(
        [](HttpClient*, HttpResponse*) { throw std::runtime_error("reply handler broke"); });
    HttpClient::getInstance()->send(request);
    send(Type::GET, "http://game.test/b");
    testing::internal::CaptureStderr();
    // The exception must stop inside the delivery; if it left the main loop, the second reply
    // would be lost along with the rest of the frame.
    EXPECT_NO_THROW(frames(1));
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].body, "two");
    // The exception is swallowed, so the log is the one place its message can be found.
    EXPECT_NE(log.find("reply handler broke"), std::string::npos) << log;
}

}  // namespace
