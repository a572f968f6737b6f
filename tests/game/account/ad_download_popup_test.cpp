// The rewarded advert popup and the video-advert bridge: every road of one advert as a scripted
// sequence (host reports and server replies in; analytics, host calls, requests, labels, toasts
// and the close out), and the bridge's reports after the popup is gone or from another thread.
#include "game/account/ad_download_popup.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "account_test.h"
#include "engine/host/host_classes.h"
#include "engine/testing/node_query.h"
#include "engine/ui/button.h"
#include "game/account/account_services.h"
#include "game/account/chartboost_ad.h"
#include "game/core/services/gd_label.h"
#include "game/core/services/platform_bridge.h"

namespace {

using Galdora::AdDownloadPopup;
using Galdora::ChartboostAd;

// One step of a sequence and what it gives. Steps: "open"; "ok <reply>" and "fail <status>
// <reply>" answer the oldest waiting request; "video <location> <result> <value>" is a report
// of the bridge's natives; "adEvent <code>" the host's own advert; "close" taps the close
// button; "back" the back key. Outputs in this order: analytics tokens, host calls, requests,
// the status label when it changed, toasts, "closed".
struct Step {
    // The first word is the verb that run() branches on; the rest is its arguments. An unknown
    // verb is a test failure, not a skipped step.
    std::string does;
    // Compared as a whole, so an empty list claims that the step had no output of any of the kinds
    // run() gathers.
    std::vector<std::string> gives;
};
struct Sequence {
    const char* name;
    const char* flavor;
    std::vector<Step> steps;
};

// The id is the player id that start() puts in the session, so both have to change together.
const std::string kBody = R"({"UserId":4200000000123,"Type":1})";
// The constants below build on kBody and are initialised from top to bottom, so kBody has to stay
// above them. The "request " in front is 8 characters long, which the last test cuts off again
// with substr(8).
const std::string kCheck = "request /ad/check " + kBody;
const std::string kVisit = "request /ad/visit " + kBody;
const std::string kOk = R"({"msg":"OK","data":{}})";
// The prize of 30 differs on purpose from the 40 the video reports, so a test can tell which of
// the two amounts was used.
const std::string kPrize = R"({"msg":"OK","Data":30,"data":{}})";
// Sent with status 200: the "msg" other than "OK" is what makes it a refusal. Its 3725 seconds are
// 3600 + 2 * 60 + 5, which the popup shows as 01:02:05.
const std::string kRefused = R"({"msg":"AD_NOT_READY","Data":3725})";
// The framework's toast for a status 500 (its key has no text in the fixture table).
const std::string kServerError = "error ";
const std::string kRefusedToast = "error Network Exception: AD_NOT_READY";

// Turns the steps of a sequence into calls and input, then gathers what came out. Each take
// continues where the last one ended, so an output belongs to the step that caused it and is
// reported once.
class AdDownloadPopupTest : public account_test::AccountTest {
  protected:
    // Lets go of the popup before the bridge and the base fixture are taken down. Destroying the
    // bridge also drops a callback a test left in it, so the next test starts with none.
    void TearDown() override {
        popup = nullptr;
        ChartboostAd::destroyInstance();
        AccountTest::TearDown();
    }

    // Records the label's first text at the end, so run() reports only later changes and not the
    // text the popup opens with.
    void open() {
        popup = AdDownloadPopup::create();
        ASSERT_NE(popup, nullptr);
        root->pushPopup(popup.get());
        frames.runFrames(2);
        shownStatus = status();
    }
    // Gives an empty text when no popup is held, so it can be asked before "open".
    std::string status() const {
        return popup ? popup->getStatusLabel()->getString() : std::string();
    }
    // Runs the step and gives its outputs.
    std::vector<std::string> run(const std::string& does) {
        std::istringstream words(does);
        std::string verb;
        words >> verb;
        if (verb == "open") {
            open();
        } else if (verb == "ok" || verb == "fail") {
            // "ok" stands for status 200, while "fail" brings its own number. That lets "fail 200
            // <reply>" describe a request that arrives well but is refused in its body.
            long status = 200;
            if (verb == "fail") {
                words >> status;
            }
            std::string reply;
            // Takes the rest of the line after skipping the blanks before it, so a reply with
            // spaces stays in one piece.
            std::getline(words >> std::ws, reply);
            answer(status, reply);
        } else if (verb == "video") {
            int location = 0, result = 0, value = 0;
            words >> location >> result >> value;
            // The frame after the report gives the bridge the chance to deliver it: what the
            // natives are told is handed over on the main thread during a frame.
            report(location, result, value);
            frames.tick();
        } else if (verb == "adEvent") {
            int code = 0;
            words >> code;
            Galdora::PlatformBridge::adEvent(code);
            frames.tick();
        } else if (verb == "close") {
            // The button is found by its type, so the popup must have exactly one. The tap goes
            // through the input injector at the button's centre in world coordinates, which tests
            // the touch path as well as the callback.
            const auto buttons = engine::NodeQuery::findAllOf<engine::ui::Button>(popup.get());
            EXPECT_EQ(buttons.size(), 1u);
            const engine::Size size = buttons.front()->getContentSize();
            input.tap(buttons.front()->convertToWorldSpace(
                engine::Vec2(size.width / 2, size.height / 2)));
            frames.runFrames(2);
        } else if (verb == "back") {
            input.backKey();
            frames.runFrames(2);
        } else {
            ADD_FAILURE() << "unknown step " << does;
        }
        // The outputs are ordered by kind, not by time: a request sent before an analytics event
        // still comes after it in the list.
        std::vector<std::string> gives;
        for (const auto& token : takeAnalytics()) {
            gives.push_back("event " + token);
        }
        for (const auto& call : takeHostCalls(engine::CHARTBOOST_AD_CLASS)) {
            gives.push_back("host " + call);
        }
        // These need a cursor of their own, because takeHostCalls() moves past calls of other
        // classes too and a second call for another class would find nothing left.
        for (const auto& call : takeShowAdCalls()) {
            gives.push_back("host " + call);
        }
        for (const auto& request : takeRequests()) {
            gives.push_back("request " + request);
        }
        // Nothing is put between "label" and the text, since the label's own text begins with a
        // space: " No video to show " gives "label No video to show ".
        if (popup && status() != shownStatus) {
            shownStatus = status();
            gives.push_back("label" + shownStatus);
        }
        for (const auto& toast : takeToasts()) {
            gives.push_back(toast);
        }
        // The fixture's reference keeps the popup alive after it leaves its parent, so a missing
        // parent can be read as closed. The flag keeps later steps from reporting it again.
        if (popup && !closed && popup->getParent() == nullptr) {
            closed = true;
            gives.push_back("closed");
        }
        return gives;
    }
    // The natives of the bridge, by result.
    static void report(int location, int result, int value) {
        // Only the completed report carries a value; for the other results the step's third number
        // is dropped.
        switch (result) {
            case ChartboostAd::REWARDED_VIDEO_COMPLETED:
                ChartboostAd::didCompleteRewardedVideo(location, value);
                break;
            case ChartboostAd::REWARDED_VIDEO_CACHED:
                ChartboostAd::didCacheRewardedVideo(location);
                break;
            case ChartboostAd::REWARDED_VIDEO_CACHE_FAILED:
                ChartboostAd::didFailCacheRewardedVideo(location);
                break;
            default:
                ChartboostAd::didDisplayRewardedVideo(location);
                break;
        }
    }
    // The host's own advert calls since the last take.
    std::vector<std::string> takeShowAdCalls() {
        std::vector<std::string> taken;
        // The list is already filtered by method name, so takenShowAds counts "showAd" calls and
        // is no index into the whole log.
        const auto calls = host->getCalls("showAd");
        for (; takenShowAds < calls.size(); ++takenShowAds) {
            taken.push_back("showAd " +
                            std::to_string(std::get<int32_t>(calls[takenShowAds].arguments[0])));
        }
        return taken;
    }

    // Set to null by the tests that need the popup freed; as long as it is held, the popup
    // outlives its closing.
    engine::RefPtr<AdDownloadPopup> popup;
    std::string shownStatus;
    // Stays true once set, so a test that runs several sequences has to clear it for each.
    bool closed = false;
    size_t takenShowAds = 0;
};

// In the first sequence the accepted check caches location 0, and a report for location 1 changes
// nothing. The cached report shows the video, after which further cache reports are ignored.
// Completion sends the visit, and its reply gives the prize. In the failing one, the first visit
// and three repeats make four requests before the popup closes.
TEST_F(AdDownloadPopupTest, EveryRoadOfOneAdvertInBothEditions) {
    const std::vector<Sequence> sequences = {
        {"a watched video is rewarded; other locations and late reports are ignored",
         "global",
         {{"open", {kCheck}},
          {"ok " + kOk, {"event g0try0", "host cacheRewardedVideo 0"}},
          {"video 1 1 0", {}},
          {"video 0 1 0", {"host showRewardedVideo 0"}},
          {"video 0 3 0", {}},
          {"video 0 2 0", {}},
          {"video 0 1 0", {}},
          {"video 1 0 40", {}},
          {"video 0 0 40", {kVisit}},
          {"ok " + kPrize, {"event g0done", "message Your prize: 30", "closed"}}}},
        {"a refused check shows the waiting time and stays",
         "global",
         {{"open", {kCheck}},
          {"fail 200 " + kRefused, {"label Next video in 01:02:05 ", kRefusedToast}},
          {"video 0 1 0", {"host showRewardedVideo 0"}}}},
        {"a cache failure before the video says so; the close button closes",
         "global",
         {{"open", {kCheck}},
          {"ok " + kOk, {"event g0try0", "host cacheRewardedVideo 0"}},
          {"video 0 2 0", {"label No video to show "}},
          {"close", {"closed"}}}},
        {"four failing reports, then the popup closes",
         "global",
         {{"open", {kCheck}},
          {"ok " + kOk, {"event g0try0", "host cacheRewardedVideo 0"}},
          {"video 0 0 40", {kVisit}},
          {"fail 500 {}", {kVisit, kServerError}},
          {"fail 500 {}", {kVisit, kServerError}},
          {"fail 500 {}", {kVisit, kServerError}},
          {"fail 500 {}", {kServerError, "closed"}}}},
        {"the host's advert events are heard in flavour 0 too",
         "global",
         {{"open", {kCheck}},
          {"ok " + kOk, {"event g0try0", "host cacheRewardedVideo 0"}},
          {"adEvent 7", {}},
          {"adEvent -4", {kVisit}},
          {"ok " + kPrize, {"event g0done", "message Your prize: 30", "closed"}}}},
        {"a failed view in flavour 0",
         "global",
         {{"open", {kCheck}},
          {"ok " + kOk, {"event g0try0", "host cacheRewardedVideo 0"}},
          {"adEvent -5", {"event g0fail", "error The video did not play", "closed"}}}},
        {"flavour 1 shows the host's own advert for the least prize and reports no events",
         "iran",
         {{"open", {kCheck}},
          {"ok " + kOk, {"host showAd 50"}},
          {"adEvent -4", {kVisit}},
          {"ok " + kPrize, {"message Your prize: 30", "closed"}}}},
        {"flavour 1: a failed view",
         "iran",
         {{"open", {kCheck}},
          {"ok " + kOk, {"host showAd 50"}},
          {"adEvent -5", {"error The video did not play", "closed"}}}},
        {"flavour 1: nothing to show",
         "iran",
         {{"open", {kCheck}},
          {"ok " + kOk, {"host showAd 50"}},
          {"adEvent -2", {"error No video to show", "closed"}}}},
        {"the back key closes once nothing is pending",
         "global",
         {{"open", {kCheck}},
          {"back", {}},
          {"ok " + kOk, {"event g0try0", "host cacheRewardedVideo 0"}},
          {"back", {"closed"}}}},
    };
    // The framework has already called SetUp() once, so each round first takes that setting down
    // and builds a new one. The last round's setting is left for the framework's own TearDown().
    for (const Sequence& sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        TearDown();
        SetUp();
        // The fixture object is the same in each round. start() resets the base's cursors and
        // toasts, but these two members belong to this class and would otherwise carry over.
        closed = false;
        takenShowAds = 0;
        start(sequence.flavor);
        for (const Step& step : sequence.steps) {
            SCOPED_TRACE(step.does);
            // A mismatch does not stop the sequence, so the following steps still run and report
            // with both traces.
            EXPECT_EQ(run(step.does), step.gives);
        }
    }
}

TEST_F(AdDownloadPopupTest, APrizeMarksTheWalletChanged) {
    start();
    run("open");
    run("ok " + kOk);
    run("video 0 0 40");
    // Until the server answers, the popup holds the amount from the video report.
    EXPECT_EQ(popup->getRewardAmount(), 40);
    // Cleared after the report and just before the reply, so only the reply can be what sets it
    // again.
    Galdora::UserSystem::getInstance()->walletChanged = false;
    run("ok " + kPrize);
    EXPECT_EQ(popup->getRewardAmount(), 30) << "the server's prize counts";
    EXPECT_TRUE(Galdora::UserSystem::getInstance()->walletChanged);
}

TEST_F(AdDownloadPopupTest, ReportsAfterThePopupLeftReachNothing) {
    start();
    run("open");
    run("ok " + kOk);
    // Without this check the test could pass with a popup that had never registered a callback.
    ASSERT_TRUE(ChartboostAd::getInstance()->hasAdResultCallback());
    run("close");
    ASSERT_TRUE(closed);
    EXPECT_FALSE(ChartboostAd::getInstance()->hasAdResultCallback());
    popup = nullptr;
    frames.runFrames(2);  // the popup is freed
    // Goes through the four results, 0 to 3, at location 0, the one the popup reacted to while
    // open.
    for (int result = 0; result <= 3; ++result) {
        report(0, result, 40);
    }
    Galdora::PlatformBridge::adEvent(-4);
    frames.runFrames(2);
    // run() has already taken the calls and requests of the earlier steps, so anything found here
    // came from the late reports.
    EXPECT_TRUE(takeHostCalls(engine::CHARTBOOST_AD_CLASS).empty());
    EXPECT_TRUE(takeRequests().empty());
}

TEST_F(AdDownloadPopupTest, ACallbackKeptPastThePopupReachesNothing) {
    start();
    run("open");
    run("ok " + kOk);
    // The popup's callback as a bridge that never let go of it would still hold it.
    const ChartboostAd::AdResultCallback held = ChartboostAd::getInstance()->getAdResultCallback();
    ASSERT_TRUE(held);
    run("close");
    popup = nullptr;
    frames.runFrames(2);  // the popup is freed
    for (int result = 0; result <= 3; ++result) {
        held(0, static_cast<ChartboostAd::AD_RESULT>(result), 40);
    }
    frames.runFrames(2);
    EXPECT_TRUE(takeHostCalls(engine::CHARTBOOST_AD_CLASS).empty());
    EXPECT_TRUE(takeRequests().empty());
}

TEST_F(AdDownloadPopupTest, APopupTakesBackOnlyItsOwnCallback) {
    start();
    run("open");
    // Replaces the popup's callback while it is still open. Closing must then leave the newer one
    // in place, or one screen would silence another.
    ChartboostAd::getInstance()->setAdResultCallback(
        [](ChartboostAd::AD_LOCATION, ChartboostAd::AD_RESULT, int) {});
    run("close");
    EXPECT_TRUE(ChartboostAd::getInstance()->hasAdResultCallback());
}

TEST_F(AdDownloadPopupTest, ANativeFromAnotherThreadRunsOnTheMainThread) {
    start();
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::thread::id> heardOn;
    std::vector<int> values;
    ChartboostAd::getInstance()->setAdResultCallback(
        [&](ChartboostAd::AD_LOCATION, ChartboostAd::AD_RESULT result, int value) {
            heardOn.push_back(std::this_thread::get_id());
            // Puts both numbers into one: completed is 0 * 100 + 25 = 25, displayed is 3 * 100 + 0
            // = 300. The order of the list also shows the order of delivery.
            values.push_back(result * 100 + value);
        });
    std::thread host([] {
        ChartboostAd::didCompleteRewardedVideo(0, 25);
        ChartboostAd::didDisplayRewardedVideo(0);
    });
    // Joined before the lists are read, so both reports have been made and an empty list means
    // they wait for a frame.
    host.join();
    EXPECT_TRUE(values.empty()) << "nothing runs on the host's thread";
    frames.tick();
    EXPECT_EQ(values, (std::vector<int>{25, 300}));
    EXPECT_EQ(heardOn, (std::vector<std::thread::id>{mainThread, mainThread}));
}

TEST_F(AdDownloadPopupTest, TheBridgeCallsTheHostByLocationAndReadsItsAnswers) {
    start();
    // Only this question gets an answer, so hasInterstitial() below shows that an unanswered one
    // reads as false.
    host->addAnswer(engine::CHARTBOOST_AD_CLASS, "hasRewardedVideo", true);
    EXPECT_TRUE(ChartboostAd::hasRewardedVideo(0));
    EXPECT_FALSE(ChartboostAd::hasInterstitial(2));
    ChartboostAd::showInterstitial(1);
    ChartboostAd::cacheInterstitial(1);
    ChartboostAd::checkShowInterstitial(1);
    ChartboostAd::showRewardedVideo(0);
    ChartboostAd::cacheRewardedVideo(0);
    ChartboostAd::checkShowRewardedVideo(0);
    EXPECT_EQ(takeHostCalls(engine::CHARTBOOST_AD_CLASS),
              (std::vector<std::string>{"hasRewardedVideo 0", "hasInterstitial 2",
                                        "showInterstitial 1", "cacheInterstitial 1",
                                        "checkShowInterstitial 1", "showRewardedVideo 0",
                                        "cacheRewardedVideo 0", "checkShowRewardedVideo 0"}));
    // The signatures are in JNI form: one int in, and a boolean (Z) or nothing (V) out. The loop
    // covers the whole log, not just this class, so a host call of another form would fail here.
    for (const auto& call : host->getCalls()) {
        EXPECT_EQ(call.signature, call.method.rfind("has", 0) == 0 ? "(I)Z" : "(I)V");
    }
}

TEST_F(AdDownloadPopupTest, TheShopsOpenerPushesThePopup) {
    start();
    Galdora::AccountServices::install();
    Galdora::ScreenOpeners::get().adDownloadPopup(root);
    frames.runFrames(2);
    const auto popups = engine::NodeQuery::findAllOf<AdDownloadPopup>(root);
    ASSERT_EQ(popups.size(), 1u);
    // The popup has to sit directly on the layer given to the opener, not somewhere deeper.
    EXPECT_EQ(popups.front()->getParent(), root);
    EXPECT_EQ(takeRequests(), (std::vector<std::string>{kCheck.substr(8)}));
}

}  // namespace
