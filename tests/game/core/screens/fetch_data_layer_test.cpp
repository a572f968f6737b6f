// The request layer: building, signing and sending requests, the reply envelope and its
// failure causes, pending requests per screen, and replies that arrive when nobody waits.
#include "game/core/screens/fetch_data_layer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/node_query.h"
#include "game/core/screens/error_cache.h"
#include "game/core/screens/screen_test.h"

namespace {

using engine::HttpRequest;
using Galdora::ErrorCache;
using Galdora::FetchDataLayer;
using Galdora::LayerExtension;
using Galdora::RequestHooks;
using screen_test::FetchFailCause;
using screen_test::kBase;
using screen_test::RecordingScreen;
using screen_test::Reply;
using screen_test::Type;

const char* const kOkReply = R"({"msg":"OK","data":{}})";

class FetchDataLayerTest : public screen_test::ScreenTest {
  protected:
    static rapidjson::Document body(const std::string& json) { return parse(json); }
    const engine::ScriptedHttpTransport::SentRequest& lastSent() const {
        return http->sent().back();
    }
};

// --- Signing and headers ---------------------------------------------------------------------

struct SignedCase {
    const char* apiName;
    const char* body;  // null: the form without a body
    const char* extraPath;
    Type method;
    const char* relativeUrl;
    const char* sentBody;
    // MD5 of the signed message, worked out apart from the code under test.
    const char* signature;
};

TEST_F(FetchDataLayerTest, RequestsAreSignedOverTheLowerCasedPathAndBodyAndCarryEightHeaders) {
    const SignedCase cases[] = {
        {"profile_get", "{}", "EMPTY", Type::GET, "/player/Profile", "",
         "4fabe12a30952222f08b1de13b1385fd"},
        {"profile_get", R"({"Name":"Ab","n":5})", "/7", Type::GET, "/player/Profile/7?Name=Ab&n=5",
         "", "bffa6eae0c429131746d8056a4df073f"},
        {"item_buy", "{}", "EMPTY", Type::POST, "/shop/buy", "{}",
         "4a64a092eb7206313b32053ad712fc43"},
        {"item_buy", R"({"itemId":12,"count":1})", "EMPTY", Type::POST, "/shop/buy",
         R"({"itemId":12,"count":1})", "7eb8b254d2995a35d1b63cbf0cd392de"},
        {"item_edit", nullptr, "/X1", Type::PUT, "/shop/Item/X1", "null",
         "8bb941dad5b3b018d3a3ba732ecf8089"},
        {"mail_delete", R"({"id":9007199254740993})", "EMPTY", Type::DELETE,
         "/mail?id=9007199254740993", "", "6be98fdb2cddeb97d80fe01786b19143"},
    };
    int guid = 0;
    for (const SignedCase& c : cases) {
        SCOPED_TRACE(c.relativeUrl);
        script(c.method, c.relativeUrl, Reply::of(200, kOkReply));
        if (c.body) {
            root->sendRequest(c.apiName, body(c.body), true, c.extraPath);
        } else {
            root->sendRequest(c.apiName, true, c.extraPath);
        }
        ++guid;
        ASSERT_EQ(http->sent().size(), static_cast<size_t>(guid));
        const auto& sent = lastSent();
        EXPECT_EQ(sent.method, c.method);
        EXPECT_EQ(sent.url, kBase + c.relativeUrl) << "the URL keeps its case";
        EXPECT_EQ(sent.body, c.sentBody);
        const std::string uniqueId = "guid-" + std::to_string(guid);
        EXPECT_EQ(sent.headers, (std::vector<std::string>{
                                    "access-token: token-1",
                                    std::string("Authorization: ApiAuth ") + c.signature,
                                    "Content-Type: application/json",
                                    "X-ApiAuth-Username: test-api-user",
                                    "X-ApiAuth-UniqueId: " + uniqueId,
                                    "Client-Version: 7",
                                    "Player-Id: 4200000000123",
                                    "Accept-Encoding: gzip, deflate",
                                }));
        deliver();
        ASSERT_EQ(root->calls.size(), static_cast<size_t>(guid));
        EXPECT_FALSE(root->calls.back().cause.has_value());
    }
}

TEST_F(FetchDataLayerTest, AnUnknownMethodIsSignedWithoutAMethodWordAndFailsWithoutAnAnswer) {
    engine::RefPtr<HttpRequest> request =
        root->createRequest("odd_method", body(R"({"a":1})"), "EMPTY");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->getRequestType(), Type::UNKNOWN);
    EXPECT_EQ(request->getRequestDataSize(), 0u);
    EXPECT_EQ(FetchDataLayer::createHMAC(request.get(), "guid-9"),
              "cd44e5cc341fc443a8c6d3216251b940");

    root->sendRequest("odd_method", body(R"({"a":1})"), true);
    deliver();
    ASSERT_EQ(root->calls.size(), 1u);
    EXPECT_EQ(root->calls[0].cause, FetchFailCause::HostUnavailable);
    EXPECT_TRUE(http->sent().empty());
}

// --- Query strings ---------------------------------------------------------------------------

TEST_F(FetchDataLayerTest, GetAndDeleteBodiesBecomeAnEncodedQuery) {
    struct Case {
        const char* apiName;
        const char* body;
        const char* extraPath;
        const char* url;
    };
    const Case cases[] = {
        {"profile_get", R"({"a":"x","b":3})", "EMPTY", "/player/Profile?a=x&b=3"},
        {"profile_get", R"({"a":"x","b":3})", "/7", "/player/Profile/7?a=x&b=3"},
        {"profile_get", "{}", "EMPTY", "/player/Profile"},
        {"profile_get", "null", "EMPTY", "/player/Profile"},
        {"profile_get", R"(["a",1])", "EMPTY", "/player/Profile"},
        // Text a player typed cannot add parameters or end the query.
        {"profile_get", R"({"q":"a b&c=d#?/","x y":"1"})", "EMPTY",
         "/player/Profile?q=a%20b%26c%3dd%23%3f%2f&x%20y=1"},
        {"profile_get", R"({"name":"رضا"})", "EMPTY", "/player/Profile?name=%d8%b1%d8%b6%d8%a7"},
        // 64-bit ids are written in full.
        {"mail_delete", R"({"id":9007199254740993,"low":-5000000000,"top":18446744073709551615})",
         "EMPTY", "/mail?id=9007199254740993&low=-5000000000&top=18446744073709551615"},
        // Members of other types are left out; the members after them stay.
        {"mail_delete", R"({"flag":true,"a":"1","n":null,"f":1.5,"o":{},"l":[1],"b":"2"})", "EMPTY",
         "/mail?a=1&b=2"},
        {"mail_delete", R"({"flag":false})", "EMPTY", "/mail"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        engine::RefPtr<HttpRequest> request =
            root->createRequest(c.apiName, body(c.body), c.extraPath);
        ASSERT_TRUE(request);
        EXPECT_EQ(request->getUrl(), c.url);
        EXPECT_EQ(request->getRequestDataSize(), 0u);
    }
}

TEST_F(FetchDataLayerTest, PostAndPutCarryTheCompactBodyAndNoQuery) {
    engine::RefPtr<HttpRequest> post =
        root->createRequest("item_buy", body(R"({ "a" : "x y",  "b" : [1, 2] })"), "/3");
    EXPECT_EQ(post->getUrl(), "/shop/buy/3");
    EXPECT_EQ(std::string(post->getRequestData(), post->getRequestDataSize()),
              R"({"a":"x y","b":[1,2]})");
    engine::RefPtr<HttpRequest> put = root->createRequest("item_edit", rapidjson::Value(), "EMPTY");
    EXPECT_EQ(std::string(put->getRequestData(), put->getRequestDataSize()), "null");
}

// --- The envelope ----------------------------------------------------------------------------

struct EnvelopeCase {
    const char* name;
    Reply reply;
    // None: the success handler with the envelope.
    std::optional<FetchFailCause> cause;
    // The error toast shown, if any.
    const char* error;
    // The information toast shown, if any.
    const char* message;
    bool logged;
    // What the handler receives.
    const char* handed;
};

std::string deepArray(int depth) {
    return std::string(static_cast<size_t>(depth), '[') +
           std::string(static_cast<size_t>(depth), ']');
}

TEST_F(FetchDataLayerTest, EveryStatusAndEnvelopeMessageEndsInItsCallback) {
    const std::string huge = R"({"msg":"OK","data":")" + std::string(5u << 20, 'x') + "\"}";
    const EnvelopeCase cases[] = {
        {"no answer", Reply::failure("refused"), FetchFailCause::HostUnavailable, "No connection",
         nullptr, false, "null"},
        {"401", Reply::of(401, R"({"msg":"OK"})"), FetchFailCause::Unauthorized, "Not signed in",
         nullptr, false, "null"},
        {"500", Reply::of(500, "oops"), FetchFailCause::InternalServerError, "Server error",
         nullptr, true, "null"},
        {"404", Reply::of(404, R"({"msg":"OK"})"), FetchFailCause::UnexpectedStatus,
         "Unknown error", nullptr, true, "null"},
        {"200 empty", Reply::of(200, ""), FetchFailCause::UnexpectedStatus, "Unknown error",
         nullptr, true, "null"},
        {"not JSON", Reply::of(200, "<html>"), FetchFailCause::InvalidJson, nullptr, nullptr, true,
         "null"},
        {"array root", Reply::of(200, "[1,2]"), FetchFailCause::InvalidJson, nullptr, nullptr, true,
         "[1,2]"},
        {"too deep", Reply::of(200, deepArray(100000)), FetchFailCause::InvalidJson, nullptr,
         nullptr, true, "null"},
        {"deep data", Reply::of(200, R"({"msg":"OK","data":)" + deepArray(80) + "}"),
         FetchFailCause::InvalidJson, nullptr, nullptr, true, "null"},
        {"too large", Reply::of(200, huge), FetchFailCause::InvalidJson, nullptr, nullptr, true,
         "null"},
        {"no msg", Reply::of(200, R"({"data":{}})"), FetchFailCause::MissingMessage, nullptr,
         nullptr, true, R"({"data":{}})"},
        {"OK", Reply::of(200, R"({"msg":"OK","data":{"a":1}})"), std::nullopt, nullptr, nullptr,
         false, R"({"msg":"OK","data":{"a":1}})"},
        {"OK 201", Reply::of(201, R"({"msg":"OK"})"), std::nullopt, nullptr, nullptr, false,
         R"({"msg":"OK"})"},
        {"OK 202", Reply::of(202, R"({"msg":"OK"})"), std::nullopt, nullptr, nullptr, false,
         R"({"msg":"OK"})"},
        {"OK 503", Reply::of(503, R"({"msg":"OK"})"), std::nullopt, nullptr, nullptr, false,
         R"({"msg":"OK"})"},
        {"OK 400", Reply::of(400, R"({"msg":"OK"})"), std::nullopt, nullptr, nullptr, false,
         R"({"msg":"OK"})"},
        {"force without data", Reply::of(200, R"({"msg":"FORCE_MESSAGE"})"),
         FetchFailCause::ForceMessageWithoutData, "Unknown error", nullptr, true,
         R"({"msg":"FORCE_MESSAGE"})"},
        {"force with a number", Reply::of(200, R"({"msg":"FORCE_MESSAGE","data":5})"),
         FetchFailCause::ForceMessageWithoutData, "Unknown error", nullptr, true,
         R"({"msg":"FORCE_MESSAGE","data":5})"},
        {"force 400", Reply::of(400, R"({"msg":"FORCE_MESSAGE","data":"Stop"})"),
         FetchFailCause::ForceMessageRefused, "Stop", nullptr, false,
         R"({"msg":"FORCE_MESSAGE","data":"Stop"})"},
        {"force 200", Reply::of(200, R"({"msg":"FORCE_MESSAGE","data":"Hello"})"), std::nullopt,
         nullptr, "Hello", false, R"({"msg":"FORCE_MESSAGE","data":"Hello"})"},
        {"force 503", Reply::of(503, R"({"msg":"FORCE_MESSAGE","data":"Later"})"), std::nullopt,
         nullptr, "Later", false, R"({"msg":"FORCE_MESSAGE","data":"Later"})"},
        {"maintenance", Reply::of(503, R"({"msg":"MAINTENANCE_MODE"})"),
         FetchFailCause::MaintenanceMode, "Down for maintenance", nullptr, false,
         R"({"msg":"MAINTENANCE_MODE"})"},
        {"old client", Reply::of(200, R"({"msg":"INVALID_CLIENT_VERSION"})"),
         FetchFailCause::InvalidClientVersion, "Please update", nullptr, false,
         R"({"msg":"INVALID_CLIENT_VERSION"})"},
        {"known error", Reply::of(400, R"({"msg":"NOT_ENOUGH_GOLD"})"),
         FetchFailCause::UnknownMessage, "Not enough gold", nullptr, false,
         R"({"msg":"NOT_ENOUGH_GOLD"})"},
        {"unknown error", Reply::of(200, R"({"msg":"SOMETHING_NEW"})"),
         FetchFailCause::UnknownMessage, "Network Exception: SOMETHING_NEW", nullptr, false,
         R"({"msg":"SOMETHING_NEW"})"},
        {"empty error text", Reply::of(200, R"({"msg":"EMPTY_TEXT"})"),
         FetchFailCause::UnknownMessage, "Network Exception: EMPTY_TEXT", nullptr, false,
         R"({"msg":"EMPTY_TEXT"})"},
        {"numeric msg", Reply::of(200, R"({"msg":5})"), FetchFailCause::UnknownMessage,
         "Network Exception: UNKNOWN", nullptr, false, R"({"msg":5})"},
    };
    ErrorCache* log = ErrorCache::getInstance();
    for (const EnvelopeCase& c : cases) {
        SCOPED_TRACE(c.name);
        errors.clear();
        messages.clear();
        root->calls.clear();
        const size_t logged = log->getQueue().size();
        script(Type::POST, "/shop/buy", c.reply);
        root->sendRequest("item_buy", body("{}"), true);
        deliver();

        ASSERT_EQ(root->calls.size(), 1u);
        EXPECT_EQ(root->calls[0].apiName, "item_buy");
        EXPECT_EQ(root->calls[0].cause, c.cause);
        EXPECT_EQ(root->calls[0].reply, c.handed);
        EXPECT_EQ(errors, c.error ? std::vector<std::string>{c.error} : std::vector<std::string>{});
        EXPECT_EQ(messages,
                  c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
        EXPECT_EQ(log->getQueue().size(), logged + (c.logged ? 1 : 0));
        EXPECT_FALSE(root->hasPendingRequest("item_buy"));
        EXPECT_EQ(root->getChildrenCount(), 0u) << "the wait layer is gone";
    }
    // Nothing a server invents is added to the string table.
    EXPECT_EQ(Galdora::GameOptions::getInstance()->getLocalizedStrings().count(
                  "NETWORK_ERROR_SOMETHING_NEW"),
              0u);
}

TEST_F(FetchDataLayerTest, AServerMessageIsHandedToTheNotificationsAndFails) {
    script(Type::POST, "/shop/buy",
           Reply::of(200, R"({"msg":"SERVER_MESSAGE","data":{"id":3,"title":"News"}})"));
    root->sendRequest("item_buy", body("{}"), true);
    deliver();
    ASSERT_EQ(root->calls.size(), 1u);
    EXPECT_EQ(root->calls[0].cause, FetchFailCause::ServerMessage);
    const auto& stored = Galdora::NotificationSystem::getInstance()->getServerMessages();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].id, 3);
    EXPECT_EQ(stored[0].title, "News");
    EXPECT_TRUE(errors.empty());
}

TEST_F(FetchDataLayerTest, LogoutMessagesEndTheSessionAndCallNobody) {
    for (const char* msg : {"LOGOUT", "INVALID_ACCESS_TOKEN"}) {
        SCOPED_TRACE(msg);
        engine::RefPtr<engine::Scene> loading = engine::Scene::create();
        Galdora::ServiceHooks::get().createLoadingScene = [next = loading.get()] { return next; };
        engine::RefPtr<RecordingScreen> screen = RecordingScreen::create();
        director()->getRunningScene()->addChild(screen.get());
        script(Type::POST, "/shop/buy", Reply::of(200, std::string(R"({"msg":")") + msg + "\"}"));
        screen->sendRequest("item_buy", body("{}"), true);
        deliver(1);
        EXPECT_TRUE(screen->calls.empty());
        EXPECT_FALSE(screen->hasPendingRequest("item_buy"))
            << "the log-out ended the request: no entry outlives it";
        frames.tick();
        EXPECT_EQ(director()->getRunningScene(), loading.get());
        EXPECT_TRUE(screen->calls.empty());
        Galdora::ServiceHooks::reset();
    }
}

// A requester that outlives the screens asks to hear the log-out, after the session ended.
TEST_F(FetchDataLayerTest, ALogoutIsToldToWhoAskedForIt) {
    engine::RefPtr<engine::Scene> loading = engine::Scene::create();
    Galdora::ServiceHooks::get().createLoadingScene = [next = loading.get()] { return next; };
    user()->loaded = true;
    bool loadedWhenTold = true;
    engine::RefPtr<RecordingScreen> screen = RecordingScreen::create();
    director()->getRunningScene()->addChild(screen.get());
    script(Type::POST, "/shop/buy", Reply::of(200, R"({"msg":"INVALID_ACCESS_TOKEN"})"));
    screen->sendRequest("item_buy", body("{}"), false);
    screen->getPendingWaitLayer("item_buy")->setFailureOnLogout(true);
    screen->beforeBase = [&](RecordingScreen*) { loadedWhenTold = user()->loaded; };
    deliver(1);
    ASSERT_EQ(screen->calls.size(), 1u);
    EXPECT_EQ(screen->calls[0].cause, FetchFailCause::LoggedOut);
    EXPECT_FALSE(loadedWhenTold) << "told after the log-out";
    EXPECT_FALSE(screen->hasPendingRequest("item_buy"));
    frames.tick();
    EXPECT_EQ(director()->getRunningScene(), loading.get());
    Galdora::ServiceHooks::reset();
}

// --- Pending requests and late replies --------------------------------------------------------

TEST_F(FetchDataLayerTest, OneRequestPerApiNameIsPendingOnAScreen) {
    script(Type::POST, "/shop/buy", Reply::of(200, kOkReply).after(3));
    script(Type::GET, "/player/Profile", Reply::of(200, kOkReply).after(3));
    root->sendRequest("item_buy", body(R"({"n":1})"), true);
    root->sendRequest("item_buy", body(R"({"n":2})"), true);
    root->sendRequestWithoutBlackBack("item_buy", body(R"({"n":2})"));
    root->sendRequest("profile_get", body("{}"), false);
    // Another screen keeps its own pending requests.
    auto* other = RecordingScreen::create();
    scene->addChild(other);
    other->sendRequest("item_buy", body(R"({"n":3})"), true);

    ASSERT_EQ(http->sent().size(), 3u);
    EXPECT_EQ(http->sent()[0].body, R"({"n":1})");
    EXPECT_EQ(http->sent()[2].body, R"({"n":3})");
    EXPECT_EQ(root->getPendingRequestCount(), 2u);
    EXPECT_EQ(engine::NodeQuery::findByType(root, "FetchDataLayer").size(), 2u);

    deliver(5);
    ASSERT_EQ(root->calls.size(), 2u) << "the refused request calls nothing back";
    EXPECT_EQ(other->calls.size(), 1u);
    EXPECT_EQ(root->getPendingRequestCount(), 0u);

    root->sendRequest("item_buy", body(R"({"n":4})"), true);
    EXPECT_EQ(http->sent().size(), 4u) << "sent again once the first reply was handled";
}

// A screen whose handlers never reach the base handlers.
class ForgetfulScreen : public LayerExtension {
  public:
    static ForgetfulScreen* create() {
        return engine::createRef(new ForgetfulScreen(),
                                 [](ForgetfulScreen* s) { return s->init(); });
    }
    void sendRequestSuccedded(const std::string&, const rapidjson::Value&) override { ++replies; }
    void sendRequestFailed(const std::string&, FetchFailCause, const rapidjson::Value&) override {
        ++replies;
    }
    int replies = 0;
};

TEST_F(FetchDataLayerTest, TheEndOfARequestRemovesItsEntryEvenWithoutTheBaseHandler) {
    auto* screen = ForgetfulScreen::create();
    scene->addChild(screen);
    for (const char* reply : {kOkReply, R"({"msg":"SOMETHING_NEW"})", "not json"}) {
        SCOPED_TRACE(reply);
        script(Type::POST, "/shop/buy", Reply::of(200, reply));
        screen->sendRequest("item_buy", body("{}"), true);
        ASSERT_TRUE(screen->hasPendingRequest("item_buy"));
        deliver();
        EXPECT_FALSE(screen->hasPendingRequest("item_buy"));
        EXPECT_TRUE(engine::NodeQuery::findByType(screen, "FetchDataLayer").empty());
    }
    EXPECT_EQ(screen->replies, 3);
}

TEST_F(FetchDataLayerTest, TheWaitLayerCoversEverythingAndNothingClosesIt) {
    script(Type::POST, "/shop/buy", Reply::held());
    root->sendRequest("item_buy", body("{}"), true);
    FetchDataLayer* wait = root->getPendingWaitLayer("item_buy");
    ASSERT_TRUE(wait);
    EXPECT_EQ(wait->getLocalZOrder(), LayerExtension::kWaitLayerZOrder);
    EXPECT_EQ(wait->getLayerKind(), LayerExtension::Overlay);
    EXPECT_EQ(wait->getFillColor(), engine::Color4B(0, 0, 0, 100));
    ASSERT_TRUE(wait->getSpinner());
    EXPECT_EQ(wait->getSpinner()->getPosition(), engine::Vec2(240, 135));
    frames.runSeconds(0.5f);
    EXPECT_NEAR(wait->getSpinner()->getRotation(), -180, 5);

    // Touches stop at the wait layer; the back key passes it and the waiting screen refuses it.
    input.tap({10, 10});
    input.backKey();
    wait->popThis();
    frames.runSeconds(0.5f);
    EXPECT_EQ(root->touches, 0);
    EXPECT_EQ(root->backKeys, 1);
    EXPECT_EQ(root->getOpenState(), LayerExtension::Open);
    EXPECT_EQ(wait->getParent(), root);
    EXPECT_EQ(root->getPendingWaitLayer("item_buy"), wait);

    http->answerHeld(0, Reply::of(200, kOkReply));
    deliver();
    input.tap({10, 10});
    EXPECT_EQ(root->touches, 1);
}

TEST_F(FetchDataLayerTest, SilentAndUndimmedWaitLayers) {
    script(Type::POST, "/shop/buy", Reply::held());
    script(Type::GET, "/player/Profile", Reply::held());
    root->sendRequest("item_buy", body("{}"), false);
    FetchDataLayer* silent = root->getPendingWaitLayer("item_buy");
    EXPECT_FALSE(silent->isVisible());
    EXPECT_EQ(silent->getTouchMode(), LayerExtension::ClaimNoTouches);

    root->sendRequestWithoutBlackBack("profile_get", body("{}"));
    FetchDataLayer* clear = root->getPendingWaitLayer("profile_get");
    EXPECT_TRUE(clear->isVisible());
    EXPECT_EQ(clear->getFillColor().a, 0);
    EXPECT_EQ(clear->getTouchMode(), LayerExtension::ClaimAllTouches);
}

TEST_F(FetchDataLayerTest, AReplyAfterTheWaitLayerLeftReachesNobody) {
    script(Type::POST, "/shop/buy", Reply::held());
    engine::RefPtr<RecordingScreen> screen = RecordingScreen::create();
    scene->addChild(screen.get());
    screen->sendRequest("item_buy", body("{}"), true);
    screen->removeFromParent();
    frames.tick();
    http->answerHeld(0, Reply::of(200, kOkReply));
    deliver(3);
    EXPECT_TRUE(screen->calls.empty());
}

TEST_F(FetchDataLayerTest, AScreenMayPopItselfInItsOwnReplyHandler) {
    script(Type::POST, "/shop/buy", Reply::of(200, kOkReply));
    script(Type::GET, "/player/Profile", Reply::of(500, "down"));
    engine::RefPtr<RecordingScreen> popup = RecordingScreen::create();
    root->pushPopup(popup.get());
    popup->beforeBase = [](RecordingScreen* self) { self->pop(); };
    popup->sendRequest("item_buy", body("{}"), true);
    popup->sendRequest("profile_get", body("{}"), true);
    deliver();
    // The second reply, delivered in the same frame, finds its wait layer gone with the popup.
    EXPECT_EQ(popup->calls.size(), 1u);
    EXPECT_EQ(root->getChildrenCount(), 0u);
    EXPECT_EQ(root->refreshes, 1);
    frames.runFrames(2);
}

// --- The wallet and quests of a reply ---------------------------------------------------------

TEST_F(FetchDataLayerTest, AReplyAppliesItsWalletAndQuestsOrLeavesThemWhenMalformed) {
    struct Case {
        const char* data;
        int gems;
        int gold;
        bool questsCalled;
    };
    const Case cases[] = {
        {R"({"walletChange":[1,2,0,0,0],"wallet":[11,22,3,4,5]})", 11, 22, true},
        {R"({"wallet":[7,8,9]})", 10, 20, false},
        {R"({"walletChange":[1,2],"wallet":[1,2,3,4,5]})", 10, 20, false},
        {R"({"wallet":[1,"x",3,4,5]})", 10, 20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        user()->gems = 10;
        user()->gold = 20;
        bool questsCalled = false;
        RequestHooks::get().updateQuestData = [&](const rapidjson::Value&) { questsCalled = true; };
        script(Type::POST, "/shop/buy",
               Reply::of(200, std::string(R"({"msg":"OK","data":)") + c.data + "}"));
        root->sendRequest("item_buy", body("{}"), true);
        deliver();
        EXPECT_EQ(user()->gems, c.gems);
        EXPECT_EQ(user()->gold, c.gold);
        EXPECT_EQ(questsCalled, c.questsCalled);
        EXPECT_FALSE(root->hasPendingRequest("item_buy"));
        EXPECT_EQ(root->getChildrenCount(), 0u) << "no wait layer is left behind";
    }
}

TEST_F(FetchDataLayerTest, AQuestUpdateThatThrowsStaysInsideTheBaseHandler) {
    RequestHooks::get().updateQuestData = [](const rapidjson::Value&) {
        throw std::invalid_argument("json: member data type mismatch");
    };
    script(Type::POST, "/shop/buy", Reply::of(200, R"({"msg":"OK","data":{"quests":5}})"));
    root->sendRequest("item_buy", body("{}"), true);
    EXPECT_NO_THROW(deliver());
    EXPECT_EQ(root->calls.size(), 1u);
    EXPECT_FALSE(root->hasPendingRequest("item_buy"));
    EXPECT_EQ(root->getChildrenCount(), 0u);
}

}  // namespace
