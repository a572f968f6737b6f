// The libcurl transport against loopback servers: decoding, statuses, what goes on the wire,
// failures without an HTTP answer, connection reuse and TLS verification.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/base/autorelease_pool.h"
#include "engine/net/http_client.h"
#include "engine/net/http_response.h"
#include "integration/net_test_support.h"
#include "support/temp_dir.h"

namespace {

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using net_testing::LoopbackHttpServer;
using net_testing::pumpUntil;
using Type = engine::HttpRequest::Type;
using namespace std::chrono_literals;

// Drives the shared HttpClient against servers running in this process. A fixture test sends a
// request, then runs engine frames until the reply callback has copied the result into local or
// fixture fields, and checks those. Route handlers run on the server's threads, so what they
// record is passed to the test under a mutex; the reply fields have no lock and rely on callbacks
// running inside the pumped frames. Client settings such as caps, timeouts and the CA file live on
// the singleton, so it is destroyed after each test or certificate case.
const std::string kText = "{\"msg\":\"OK\",\"data\":{\"roosters\":[1,2,3],\"name\":\"r\\u00f6\"}}";

// A copy of one request as the /echo handler got it, kept because the handler's own request object
// is gone once it returns.
struct Seen {
    std::string method;
    httplib::Headers headers;
    std::string body;
};

class CurlHttpTest : public ::testing::Test {
  protected:
    // Routes are registered before start(), because the serving thread reads them from then on.
    void SetUp() override {
        auto& routes = server.routes();
        routes.Get("/gzip", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Content-Encoding", "gzip");
            res.set_content(net_testing::compress(kText, 31), "application/json");
        });
        routes.Get("/deflate", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Content-Encoding", "deflate");
            res.set_content(net_testing::compress(kText, 15), "application/json");
        });
        // The number in the path picks the status: /status/503 answers 503 with "body of 503".
        routes.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            res.set_content("body of " + std::string(req.matches[1]), "text/plain");
        });
        // The static is compressed once, on the first request. It expands to 32 * 1,048,576 =
        // 33,554,432 bytes, far past the 1 MiB cap the test sets.
        routes.Get("/bomb", [](const httplib::Request&, httplib::Response& res) {
            // 32 MiB of zeros in a body of a few kilobytes.
            static const std::string bomb = net_testing::compress(std::string(32u << 20, '\0'), 31);
            res.set_header("Content-Encoding", "gzip");
            res.set_content(bomb, "application/json");
        });
        // An exact body length lets a test sit right on a cap or one byte past it.
        routes.Get(R"(/bytes/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(std::string(std::stoul(req.matches[1]), 'b'), "text/plain");
        });
        // The delay holds the reply back long enough for a test to destroy the director first.
        routes.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(200ms);
            res.set_content("late", "text/plain");
        });
        // Answers with the client's own port. Two requests over one TCP connection see the same
        // number, while a new connection would normally come from another port.
        routes.Get("/peer", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(std::to_string(req.remote_port), "text/plain");
        });
        // Shared by the four /echo routes. It runs on a server thread, hence the lock, and answers
        // "METHOD:body" so that the client's side of the exchange can be checked too.
        const auto record = [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(seenMutex);
            seen.push_back({req.method, req.headers, req.body});
            res.set_content(req.method + ":" + req.body, "text/plain");
        };
        routes.Get("/echo", record);
        routes.Post("/echo", record);
        routes.Put("/echo", record);
        routes.Delete("/echo", record);
        server.start();
    }
    // The client goes first, while the server and the fixture fields its callbacks write to still
    // exist. The pool is drained last, when client and director are gone.
    void TearDown() override {
        HttpClient::destroyInstance();
        server.stop();
        engine::Director::destroyInstance();
        engine::AutoreleasePool::getInstance()->drain();
    }

    // Sends and waits (pumping frames) for the reply.
    std::optional<Seen> fetch(Type method, const std::string& url, const std::string& body = "",
                              std::vector<std::string> headers = {}, size_t maxResponseSize = 0) {
        auto* request = HttpRequest::create();
        // Zero means no cap of the request's own: the client-wide cap then applies.
        request->setMaxResponseSize(maxResponseSize);
        request->setRequestType(method);
        request->setUrl(url);
        request->setHeaders(std::move(headers));
        request->setRequestData(body.data(), body.size());
        // Without the reset the wait below would end at once on the previous reply's status. The
        // other reply fields keep their old values if no reply comes.
        status.reset();
        request->setResponseCallback([this](HttpClient*, HttpResponse* response) {
            status = response->getResponseCode();
            reply = response->getResponseDataString();
            error = response->getErrorBuffer();
            succeed = response->isSucceed();
        });
        HttpClient::getInstance()->send(request);
        // EXPECT, because ASSERT cannot be used in a function that returns a value. After a
        // timeout status stays empty, so the caller's own status check fails as well.
        EXPECT_TRUE(pumpUntil([this] { return status.has_value(); })) << "no reply for " << url;
        std::lock_guard lock(seenMutex);
        // Only /echo adds to this list and nothing clears it, so the result is the latest echoed
        // request, which is not necessarily the one just sent.
        if (seen.empty()) {
            return std::nullopt;
        }
        return seen.back();
    }

    LoopbackHttpServer server;
    // Guards seen, which server threads append to and the test thread reads.
    std::mutex seenMutex;
    std::vector<Seen> seen;
    // Empty until a reply arrives; -1 when there was no usable HTTP answer, otherwise the HTTP
    // status.
    std::optional<long> status;
    std::string reply;
    std::string error;
    bool succeed = false;
};

TEST_F(CurlHttpTest, CompressedBodiesArriveDecoded) {
    for (const char* path : {"/gzip", "/deflate"}) {
        SCOPED_TRACE(path);
        // The caller names the encodings in a header of its own, and the reply must still come
        // back decoded rather than as raw compressed bytes.
        fetch(Type::GET, server.url(path), "", {"Accept-Encoding: gzip, deflate"});
        EXPECT_EQ(status, 200);
        EXPECT_TRUE(succeed);
        EXPECT_EQ(reply, kText);
    }
}

// The cap counts decoded bytes as they arrive: a small gzip body that expands past it fails
// with -1 instead of being decoded whole into memory.
TEST_F(CurlHttpTest, RepliesPastTheirCapFailWhileArriving) {
    // 1,048,576 bytes. A body of exactly this size passes and 1,048,577 fails. The last case shows
    // that a request's cap replaces the client's: 3 MiB is over the client's 1 MiB but under the
    // request's 4 MiB.
    constexpr size_t kCap = 1u << 20;
    HttpClient::getInstance()->setMaxResponseSize(kCap);
    const auto bytes = [](size_t count) { return "/bytes/" + std::to_string(count); };
    const struct {
        const char* what;
        std::string path;
        size_t requestCap;
        long status;
        size_t size;
    } cases[] = {
        {"gzip bomb", "/bomb", 0, -1, 0},
        {"one byte over", bytes(kCap + 1), 0, -1, 0},
        {"at the cap", bytes(kCap), 0, 200, kCap},
        {"under the request's own larger cap", bytes(3 * kCap), 4 * kCap, 200, 3 * kCap},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fetch(Type::GET, server.url(c.path), "", {}, c.requestCap);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(reply.size(), c.size);
        if (c.status < 0) {
            EXPECT_NE(error.find("larger than"), std::string::npos) << error;
        }
    }
}

// The director may be destroyed before the client: a reply that comes after it is dropped.
TEST_F(CurlHttpTest, DirectorMayGoFirstWhileARequestIsUnderWay) {
    auto* request = HttpRequest::create();
    request->setUrl(server.url("/slow"));
    bool called = false;
    request->setResponseCallback([&called](HttpClient*, HttpResponse*) { called = true; });
    HttpClient::getInstance()->send(request);
    // One frame runs with the request out, then the director goes while /slow is still holding its
    // answer.
    engine::Director::getInstance()->mainLoop(1.0f / 60);
    engine::Director::destroyInstance();
    std::this_thread::sleep_for(600ms);  // the reply comes and the worker hands it over
    // Pumping creates a new director through getInstance(); the old reply must not surface in its
    // frames either.
    net_testing::pumpFor(100ms);
    EXPECT_FALSE(called);
    // Destroyed here rather than left to TearDown, because the callback refers to the local
    // variable called.
    HttpClient::destroyInstance();
}

// An HTTP error is still an answer: the code and body are kept and the error text stays empty,
// unlike a transport failure, which gives -1 and a text.
TEST_F(CurlHttpTest, ErrorStatusesKeepTheirBodies) {
    for (int code : {400, 401, 500, 503}) {
        SCOPED_TRACE(code);
        fetch(Type::GET, server.url("/status/" + std::to_string(code)));
        EXPECT_EQ(status, code);
        EXPECT_FALSE(succeed);
        EXPECT_EQ(reply, "body of " + std::to_string(code));
        EXPECT_TRUE(error.empty()) << error;
    }
}

TEST_F(CurlHttpTest, MethodHeadersAndBodyReachTheServerAsGiven) {
    struct Case {
        Type method;
        const char* word;
        std::string body;
    };
    // A body over 1 KiB is where libcurl would otherwise add "Expect: 100-continue".
    const std::string large(5000, 'x');
    for (const Case& c : {Case{Type::POST, "POST", "{\"a\":1}"}, Case{Type::PUT, "PUT", large},
                          Case{Type::DELETE, "DELETE", ""}, Case{Type::GET, "GET", ""}}) {
        SCOPED_TRACE(c.word);
        const auto got = fetch(
            c.method, server.url("/echo"), c.body,
            {"Content-Type: application/json", "Player-Id: 7", "Authorization: ApiAuth 0123abcd"});
        // ASSERT, since got is dereferenced below.
        ASSERT_TRUE(got);
        EXPECT_EQ(status, 200);
        EXPECT_EQ(got->method, c.word);
        EXPECT_EQ(got->body, c.body);
        EXPECT_EQ(reply, std::string(c.word) + ":" + c.body);
        const auto header = [&](const char* name) {
            auto found = got->headers.find(name);
            return found == got->headers.end() ? std::string("<none>") : found->second;
        };
        EXPECT_EQ(header("Player-Id"), "7");
        EXPECT_EQ(header("Authorization"), "ApiAuth 0123abcd");
        EXPECT_EQ(header("Content-Type"), "application/json");
        // Must hold for the 5000-byte PUT too, not just for the small bodies.
        EXPECT_EQ(header("Expect"), "<none>");
    }
}

TEST_F(CurlHttpTest, NoHttpAnswerIsMinusOneWithTheErrorText) {
    net_testing::SilentServer silent;
    HttpClient::getInstance()->setConnectTimeout(300ms);
    // The silent server's connections are completed by the kernel although nobody accepts them, so
    // the connect timeout does not end that case; the total timeout has to.
    HttpClient::getInstance()->setTotalTimeout(300ms);
    const struct {
        const char* what;
        std::string url;
    } cases[] = {
        {"refused", "http://127.0.0.1:" + std::to_string(net_testing::refusedPort()) + "/"},
        {"never answers", "http://127.0.0.1:" + std::to_string(silent.port()) + "/"},
        {"not http", "file:///etc/hostname"},
    };
    // The file URL must fail like the others instead of returning the contents of a local file.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fetch(Type::GET, c.url);
        EXPECT_EQ(status, -1);
        EXPECT_FALSE(succeed);
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(reply.empty());
    }
}

TEST_F(CurlHttpTest, ClearedCallbackIsNeverCalled) {
    auto* request = HttpRequest::create();
    request->setUrl(server.url("/status/200"));
    bool called = false;
    request->setResponseCallback([&called](HttpClient*, HttpResponse*) { called = true; });
    HttpClient::getInstance()->send(request);
    // Cleared after send() but before any frame has run, so the reply finds no callback. With none
    // to wait for, the test watches the pending count instead.
    request->setResponseCallback(nullptr);
    EXPECT_TRUE(pumpUntil([] { return HttpClient::getInstance()->getPendingCount() == 0; }));
    EXPECT_FALSE(called);
}

// Compares the client port reported by /peer for two requests, the second sent only after the
// first was answered.
TEST_F(CurlHttpTest, SequentialRequestsReuseTheConnection) {
    fetch(Type::GET, server.url("/peer"));
    const std::string first = reply;
    fetch(Type::GET, server.url("/peer"));
    EXPECT_EQ(reply, first) << "a second connection was opened";
}

// Requests issued in one frame, and from a reply's callback while the worker is still busy,
// are all taken up: none waits for a wake-up that never comes.
TEST_F(CurlHttpTest, RequestsIssuedInABatchAndFromCallbacksAllComplete) {
    constexpr int kChains = 8;
    constexpr int kPerChain = 25;
    int answered = 0;
    // A std::function, because the lambda has to call itself by name. Callbacks hold it by
    // reference, so it must outlive the wait below; left is captured by value, as the parameter is
    // gone when the reply comes.
    std::function<void(int)> send = [&](int left) {
        auto* request = HttpRequest::create();
        request->setUrl(server.url("/bytes/10"));
        request->setResponseCallback([&, left](HttpClient*, HttpResponse* response) {
            EXPECT_EQ(response->getResponseCode(), 200);
            ++answered;
            if (left > 1) {
                send(left - 1);
            }
        });
        HttpClient::getInstance()->send(request);
    };
    for (int chain = 0; chain < kChains; ++chain) {
        send(kPerChain);
    }
    // 8 chains of 25 requests make 200 replies. Each chain counts left down from 25 and stops at
    // 1, so at most 8 requests are out at a time.
    ASSERT_TRUE(pumpUntil([&] { return answered == kChains * kPerChain; }, 20s));
    EXPECT_EQ(HttpClient::getInstance()->getPendingCount(), 0u);
}

TEST_F(CurlHttpTest, DestroyingTheClientMidRequestCallsNobody) {
    // This peer never answers, so the request is still outstanding when the client is destroyed.
    net_testing::SilentServer silent;
    auto* request = HttpRequest::create();
    request->setUrl("http://127.0.0.1:" + std::to_string(silent.port()) + "/");
    bool called = false;
    request->setResponseCallback([&called](HttpClient*, HttpResponse*) { called = true; });
    HttpClient::getInstance()->send(request);
    engine::Director::getInstance()->mainLoop(1.0f / 60);
    HttpClient::destroyInstance();
    net_testing::pumpFor(100ms);
    EXPECT_FALSE(called);
}

// TLS peer and host verification stay on: only a trusted certificate for the host passes.
TEST(CurlHttpsTest, OnlyATrustedCertificateForTheHostIsAccepted) {
    for (const auto& c : net_testing::kTrustCases) {
        SCOPED_TRACE(c.what);
        testing_support::TempDir dir;
        const auto certificate = net_testing::writeSelfSignedCertificate(dir.path(), c.altName);
        LoopbackHttpServer server(certificate);
        server.routes().Get("/", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("secure", "text/plain");
        });
        server.start();
        // The certificate is self-signed, so naming it as the CA file is what makes it trusted.
        if (c.trusted) {
            HttpClient::getInstance()->setSslCaFilename(certificate.certFile);
        }
        std::optional<long> status;
        std::string body;
        auto* request = HttpRequest::create();
        request->setUrl(server.url("/", "https"));
        request->setResponseCallback([&](HttpClient*, HttpResponse* response) {
            status = response->getResponseCode();
            body = response->getResponseDataString();
        });
        HttpClient::getInstance()->send(request);
        EXPECT_TRUE(pumpUntil([&] { return status.has_value(); }));
        EXPECT_EQ(status, c.accepted ? 200 : -1);
        EXPECT_EQ(body, c.accepted ? "secure" : "");
        // Must happen in each round: the CA file set for a trusted case would otherwise still
        // apply in the next, untrusted one.
        HttpClient::destroyInstance();
        server.stop();
        engine::Director::destroyInstance();
        engine::AutoreleasePool::getInstance()->drain();
    }
}

}  // namespace
