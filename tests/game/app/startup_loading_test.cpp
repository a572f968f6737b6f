// The loading scene: the update check, the skeleton chain, base info and login, the map, the
// retry state with its popups, and the ways forward when the update cannot run.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/testing/node_query.h"
#include "game/app/startup_test.h"
#include "game/core/services/user_system.h"
#include "game/core/ui/maintenance_popup.h"
#include "game/core/ui/rating_force_update_popup.h"
#include "game/world/map/map_scene.h"

namespace {

using Galdora::LoadingScene;
using startup_test::Reply;

// Plays the server with scripted HTTP replies, runs frames until a condition holds, and judges the
// loading scene by its widgets, the running layer and the requests sent. The road is the manifest
// check, base info, login and then the map, with the skeleton chain running beside it. A failed
// base info or login ends in the retry state, while a failed update is retried and then passed
// over. Replies are scripted before the step that asks for them, and a held reply stops the road
// at a chosen point until the test answers it.
const std::string kBaseInfoPath = "/game/baseinfo";
const std::string kLoginPath = "/player/login";
// Has to equal the packageUrl of the scripted manifest followed by the asset's name, or the 404
// and the request counts would miss the download.
const std::string kAssetUrl = "https://cdn.test/assets/strings_en.json";

class StartupLoadingTest : public startup_test::StartupTest {
  protected:
    // The retry state: the button shown in place of the bar, which shows 40 percent.
    void expectRetryState() const {
        EXPECT_TRUE(loading->getRetryButton()->isVisible());
        EXPECT_FALSE(loading->getBarSlot()->isVisible());
        // The failure sets the bar to 40 whatever it had reached: a login that fails after the
        // whole skeleton chain and base info falls back from 50 + 30 = 80.
        EXPECT_FLOAT_EQ(loading->getProgressBar()->getPercent(), 40);
        EXPECT_FALSE(loading->isLoginDone());
        EXPECT_EQ(loading->getPendingRequestCount(), 0u);
    }
    // A newer remote version with one asset the server cannot deliver.
    void scriptUndeliverableUpdate() {
        // Call this after scriptRoad(), because it takes the place of the manifest reply scripted
        // there.
        http->reply(startup_test::Type::GET, startup_test::kManifestUrl, Reply::of(200, R"({
            "version": "1.0.1", "packageUrl": "https://cdn.test/assets/",
            "remoteManifestUrl": "https://cdn.test/manifests/project.manifest",
            "assets": {"strings_en.json": {"md5": "00000000000000000000000000000000"}}})"));
        http->reply(startup_test::Type::GET, kAssetUrl, Reply::of(404));
    }
    // The retry button grows in while the slot shrinks; both done after 0.4 s.
    void tapRetry() {
        // Callers first wait for the button to become visible; this half second then lets it reach
        // its full size before the tap.
        frames.runSeconds(0.5f);
        tapNode(loading->getRetryButton());
    }
};

TEST_F(StartupLoadingTest, CurrentFilesGoStraightToBaseInfoAndLoginThenTheMapWithTheBarFull) {
    scriptRoad();
    startLoading();
    ASSERT_TRUE(runUntilScene(Galdora::MapScene::kSceneName));

    EXPECT_EQ(countSentTo(startup_test::kManifestUrl), 1u);
    // "NA" stands in for the version while no base info is cached. After a cached run the version
    // of that copy is sent instead, as the cached-copy test shows.
    EXPECT_EQ(bodiesSentTo(kBaseInfoPath),
              std::vector<std::string>{R"({"lang":"en","version":"NA"})"});
    EXPECT_EQ(bodiesSentTo(kLoginPath),
              std::vector<std::string>{R"({"DeviceId":"device-guid-1","Market":128,)"
                                       R"("ClientVersion":9})"});
    // 50 for the skeleton steps and 30 per reply, shown as 100.
    EXPECT_FLOAT_EQ(loading->getProgressBar()->getPercent(), 100);
    EXPECT_TRUE(loading->isLoginDone());
    EXPECT_EQ(Galdora::UserSystem::getInstance()->accessToken, "session-token");
    EXPECT_GT(Galdora::RoosterSystem::getInstance()->getUserRoostersDataSize(), 0);
    EXPECT_TRUE(Galdora::ShopSystem::getInstance()->isInitialised());
    EXPECT_NE(runningLayer<Galdora::MapScene>(), nullptr);
}

// Base info is answered and the login held, so the only thing left between the finished skeleton
// chain and the map is the login reply.
TEST_F(StartupLoadingTest, SkeletonChainLoadsTheFourRacesAndTheMapWaitsForTheLogin) {
    scriptUpToDate();
    scriptApi(kBaseInfoPath, Reply::of(200, fixtureText("roosters/base_info.json")));
    scriptApi(kLoginPath, Reply::held());
    startLoading();
    ASSERT_TRUE(runUntilSkeletonsDone());
    // The races are 1 to 4, so an index of 5 is one past the last of them.
    EXPECT_EQ(loading->getSkeletonIndex(), 5);
    for (Galdora::Race race = 1; race <= 4; ++race) {
        EXPECT_NE(Galdora::RoosterSystem::getInstance()->getSkeletonData(race), nullptr)
            << "race " << race;
    }
    // A held request means that base info has been handled and the login is on its way.
    ASSERT_TRUE(runUntil([&] { return http->heldCount() == 1; }));
    // The extra frames would show a map that opened without waiting for the login.
    frames.runFrames(30);
    // Five skeleton steps of 10 and one reply of 30 make 80; the login's 30 is still missing.
    EXPECT_FLOAT_EQ(loading->getProgressBar()->getPercent(), 80) << "five steps and one reply";
    EXPECT_EQ(runningLayer<LoadingScene>(), loading.get());

    http->answerHeld(0, Reply::of(200, fixtureText("roosters/login.json")));
    ASSERT_TRUE(runUntilScene(Galdora::MapScene::kSceneName));
}

// A case without a login reply fails at base info, and the test then also expects that no login
// was sent and no cache file written.
struct FailureCase {
    const char* name;
    Reply baseInfo;
    std::optional<Reply> login;
    // The popup type pushed onto the scene; empty for none.
    std::string popup;
    // The reason shown above the retry button.
    std::string reason;
};

TEST_F(StartupLoadingTest, EveryFailedStepLeavesTheRetryStateWithThePopupOfItsCause) {
    const std::string loginOk = fixtureText("roosters/login.json");
    const std::string baseInfoOk = fixtureText("roosters/base_info.json");
    // Only one field is spoiled, a string turned into a number. The reply is still valid JSON, so
    // the failure comes from reading the configuration and not from parsing the body.
    std::string brokenConfig = baseInfoOk;
    const std::string patterns = R"("p": "[[1,2],[3]]")";
    // Stops the test if the fixture no longer holds this text, since replace() throws when given
    // npos as its position.
    ASSERT_NE(brokenConfig.find(patterns), std::string::npos);
    brokenConfig.replace(brokenConfig.find(patterns), patterns.size(), R"("p": 5)");
    const std::string refused = "The server turned the start away.";
    const std::string noAnswer = "The server did not answer.";
    const std::string badReply = "The server's reply could not be read.";
    // The reason depends on the body as well as the status: a 401 with a JSON message counts as
    // refused, a 500 with the text "oops" as unreadable, and a failed connection as no answer.
    // Null data is unreadable here only because there is no cached copy to fall back on.
    const FailureCase cases[] = {
        {"maintenance", Reply::of(503, R"({"msg":"MAINTENANCE_MODE"})"), std::nullopt,
         "MaintenancePopup", refused},
        {"client too old", Reply::of(400, R"({"msg":"INVALID_CLIENT_VERSION"})"), std::nullopt,
         "RatingForceUpdatePopup", refused},
        {"no server", Reply::failure("connection refused"), std::nullopt, "", noAnswer},
        {"current version without a cache", Reply::of(200, R"({"msg":"OK","data":null})"),
         std::nullopt, "", badReply},
        {"a server configuration that fails to read", Reply::of(200, brokenConfig), std::nullopt,
         "", badReply},
        {"base info not JSON", Reply::of(200, "<html>"), std::nullopt, "", badReply},
        {"login in maintenance", Reply::of(200, baseInfoOk),
         Reply::of(503, R"({"msg":"MAINTENANCE_MODE"})"), "MaintenancePopup", refused},
        {"login unauthorised", Reply::of(200, baseInfoOk), Reply::of(401, R"({"msg":"x"})"), "",
         refused},
        {"login server error", Reply::of(200, baseInfoOk), Reply::of(500, "oops"), "", badReply},
        // A login the session cannot read (no token): no half-filled player on the map.
        {"login reply without a token", Reply::of(200, baseInfoOk),
         Reply::of(200, R"({"msg":"OK","data":{"id":7,"levelInfo":[1,0]}})"), "", badReply},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A restart clears the record of sent requests but keeps written files, which the
        // cached-copy test relies on. Keep the cases without a login first: a case whose base info
        // is accepted can leave a cache file, and that would upset both the check for its absence
        // and the case that needs no cache.
        restartProcess();
        scriptApi(kBaseInfoPath, c.baseInfo);
        if (c.login) {
            scriptApi(kLoginPath, *c.login);
        }
        // As after the logo scene, the skeleton chain is through before the replies come.
        http->reply(startup_test::Type::GET, startup_test::kManifestUrl, Reply::held());
        startLoading();
        ASSERT_TRUE(runUntilSkeletonsDone());
        // The manifest is the one held request, so its index is 0. The answer is the bundled
        // manifest itself, so the versions match, no asset is fetched and the road goes on to base
        // info.
        http->answerHeld(
            0, Reply::of(200, files()->getStringFromFile("update/manifests/project.manifest")));
        ASSERT_TRUE(runUntil([&] { return loading->getRetryButton()->isVisible(); }));
        // Gives a late popup or a wrongly opened map time to appear before the checks.
        frames.runFrames(10);

        expectRetryState();
        EXPECT_TRUE(loading->getFailureReason()->isVisible());
        // The label pads outlined text with a space on each side.
        EXPECT_EQ(loading->getFailureReason()->getDisplayText(), " " + c.reason + " ");
        EXPECT_EQ(bodiesSentTo(kLoginPath).size(), c.login ? 1u : 0u);
        if (!c.login) {
            EXPECT_FALSE(files()->isFileExist(files()->getWritablePath() +
                                              Galdora::ShopSystem::kCacheFileName))
                << "nothing cached for the next start";
        }
        EXPECT_EQ(runningLayer<LoadingScene>(), loading.get()) << "the map never opens";
        // The search returns layers of other kinds too, so they are filtered by kind. Comparing
        // the whole list then catches a second popup as well as a missing one.
        const auto popups = engine::NodeQuery::findAllOf<Galdora::LayerExtension>(loading.get());
        std::vector<std::string> pushed;
        for (const auto* popup : popups) {
            if (popup->getLayerKind() == Galdora::LayerExtension::Popup) {
                pushed.push_back(popup->getTypeName());
            }
        }
        EXPECT_EQ(pushed,
                  c.popup.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.popup});
        // The type name does not settle which face is shown, because the same popup class also
        // serves for rating.
        if (c.popup == "RatingForceUpdatePopup") {
            EXPECT_FALSE(
                engine::NodeQuery::findAllOf<Galdora::RatingForceUpdatePopup>(loading.get())
                    .front()
                    ->isRating())
                << "the forced-update face";
        }
    }
}

// A loading scene whose town map cannot be made the first time it is asked for.
class MaplessLoadingScene : public LoadingScene {
  public:
    static MaplessLoadingScene* create() {
        return engine::createRef(new MaplessLoadingScene(),
                                 [](MaplessLoadingScene* l) { return l->init(); });
    }

  protected:
    engine::Scene* createMapScene() const override {
        if (!_refused) {
            _refused = true;
            return nullptr;
        }
        return LoadingScene::createMapScene();
    }

  private:
    // Mutable because createMapScene() is const. The flag belongs to one scene object, so the map
    // opens on the retry only because the retry runs in the same scene.
    mutable bool _refused = false;
};

// Every reply is good here, so the failure comes after the login, at the last step. The scene is
// built by hand because startLoading() would not run the subclass.
TEST_F(StartupLoadingTest, AMapThatCannotBeMadeLeavesTheRetryButtonAndTheRetryOpensIt) {
    scriptRoad();
    prepareLoading();
    auto* scene = engine::Scene::create();
    loading = MaplessLoadingScene::create();
    scene->addChild(loading.get());
    director()->runWithScene(scene);
    ASSERT_TRUE(runUntil([&] { return loading->getRetryButton()->isVisible(); }));
    EXPECT_FALSE(loading->getBarSlot()->isVisible());
    // The login reply had arrived, yet the flag is down again, so the retry has to log in anew.
    // The two login requests counted at the end confirm it.
    EXPECT_FALSE(loading->isLoginDone());
    EXPECT_EQ(runningLayer<LoadingScene>(), loading.get());
    EXPECT_EQ(loading->getFailureReason()->getDisplayText(), " The town could not be opened. ");

    scriptRoad();
    tapRetry();
    ASSERT_TRUE(runUntilScene(Galdora::MapScene::kSceneName));
    EXPECT_EQ(bodiesSentTo(kLoginPath).size(), 2u);
}

TEST_F(StartupLoadingTest, RetryRunsTheWholeRoadAgainFromTheUpdateCheck) {
    scriptUpToDate();
    scriptApi(kBaseInfoPath, Reply::failure("connection refused"));
    startLoading();
    ASSERT_TRUE(runUntil([&] { return loading->getRetryButton()->isVisible(); }));
    // Scripted before the tap, so that the second pass meets good replies in place of the refused
    // connection.
    scriptRoad();

    tapRetry();
    EXPECT_FALSE(loading->getRetryButton()->isVisible());
    EXPECT_FALSE(loading->getFailureReason()->isVisible()) << "the reason goes with the button";
    EXPECT_TRUE(loading->getBarSlot()->isVisible());
    ASSERT_TRUE(runUntilScene(Galdora::MapScene::kSceneName));
    EXPECT_EQ(countSentTo(startup_test::kManifestUrl), 2u) << "a new update check";
    EXPECT_EQ(bodiesSentTo(kBaseInfoPath).size(), 2u);
    // 40 after the failure, then 30 for each reply.
    EXPECT_FLOAT_EQ(loading->getProgressBar()->getPercent(), 100);
}

TEST_F(StartupLoadingTest, BaseInfoWithoutDataServesTheCachedCopy) {
    // A first run caches the base info; the next one is told its version is current.
    scriptRoad();
    startLoading();
    ASSERT_TRUE(runUntilScene(Galdora::MapScene::kSceneName));
    // The new process starts with fresh objects but finds the cache file of the first run.
    restartProcess();
    scriptRoad();
    // Replaces the full base info that scriptRoad() has just scripted, so the shop can only be
    // filled from the cache.
    scriptApi(kBaseInfoPath, Reply::of(200, R"({"msg":"OK","data":null})"));
    startLoading();
    ASSERT_TRUE(runUntilScene(Galdora::MapScene::kSceneName));
    // The version now comes from the cached copy, and the list holds one entry because the restart
    // dropped the first run's requests.
    EXPECT_EQ(bodiesSentTo(kBaseInfoPath),
              std::vector<std::string>{R"({"lang":"en","version":"v42"})"});
    EXPECT_TRUE(Galdora::ShopSystem::getInstance()->isInitialised());
}

// With no manifest of its own the scene has nothing to compare, so it skips the update check and
// sends no manifest request at all.
TEST_F(StartupLoadingTest, WithoutABundledManifestTheGameGoesOnWithTheFilesItHas) {
    scriptRoad();
    startLoading(false);
    ASSERT_TRUE(runUntilScene(Galdora::MapScene::kSceneName));
    EXPECT_EQ(countSentTo(startup_test::kManifestUrl), 0u);
}

TEST_F(StartupLoadingTest, FailedAssetsAreFetchedFourTimesMoreThenTheGameGoesOn) {
    scriptRoad();
    scriptUndeliverableUpdate();
    startLoading();
    ASSERT_TRUE(runUntilScene(Galdora::MapScene::kSceneName));
    EXPECT_EQ(countSentTo(kAssetUrl), 5u) << "the update and four retries";
    // The counter is static and outlives the scene. Left at its limit, it would deny the next
    // loading scene its retries.
    EXPECT_EQ(LoadingScene::getFailedUpdateCount(), 0) << "the count starts again";
}

TEST_F(StartupLoadingTest, FailedUpdatesAreCountedAcrossLoadingScenesOfTheProcess) {
    scriptUndeliverableUpdate();
    // Holding base info stops the second scene just after it gives up on the update, which makes
    // the held request below the sign that its retries are over.
    scriptApi(kBaseInfoPath, Reply::held());
    startLoading();
    // Three failures are counted and the fourth request has gone out when the first scene is
    // replaced.
    ASSERT_TRUE(runUntil([&] { return LoadingScene::getFailedUpdateCount() == 3; }));
    // A second loading scene of the same process has one retry left.
    director()->replaceScene(LoadingScene::createScene());
    frames.tick();
    loading = runningLayer<LoadingScene>();
    ASSERT_TRUE(runUntil([&] { return http->heldCount() == 1; }));
    // The first scene sent the update and three retries. The second sends its own update, whose
    // failure raises the count to 4 and allows one last retry, so it adds two. A count kept per
    // scene would have given it five.
    EXPECT_EQ(countSentTo(kAssetUrl), 4u + 2u);
}

}  // namespace
