// The start-up road end to end, headless, against the dev server and the socket stand-in on
// loopback over real HTTP: launch, logo, loading, login and the map; then the failures that
// leave the loading scene in its retry state; logout; the language change; the credits.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/host/desktop_host_backend.h"
#include "engine/host/host_classes.h"
#include "engine/host/recording_host_backend.h"
#include "engine/net/socket_io.h"
#include "game/account/ad_download_popup.h"
#include "game/account/chartboost_ad.h"
#include "game/account/set_nickname_popup.h"
#include "game/account/settings_scene.h"
#include "game/app/background_node.h"
#include "game/app/change_language_popup_scene.h"
#include "game/app/credits_scene.h"
#include "game/app/logo_scene.h"
#include "game/app/startup_test.h"
#include "game/clans/gd_clan_system.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/user_system.h"
#include "game/core/ui/custom_list_view.h"
#include "game/core/ui/layout_panel.h"
#include "game/core/ui/maintenance_popup.h"
#include "game/core/ui/message_box_popup.h"
#include "game/core/ui/rating_force_update_popup.h"
#include "game/roosters/widgets/rooster_info_overlay.h"
#include "game/shop/custom_shop_cell.h"
#include "game/shop/shops/shop_scene.h"
#include "game/social/friend_panel.h"
#include "game/social/global_chat.h"
#include "game/social/inbox_panel.h"
#include "game/social/league_system.h"
#include "game/world/map/map_background.h"
#include "game/world/map/map_scene.h"
#include "game/world/map/top_bar.h"
#include "integration/dev_server_test_support.h"

namespace {

namespace fs = std::filesystem;
using dev_server_testing::LoopbackProcess;
using Galdora::LoadingScene;
using Galdora::MapScene;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

void replaceOnce(std::string& text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

// The demo data in a temporary folder, pointed at a dev server on a free port, with a bundled
// manifest of the server's own version (so the update check finds the files current); a dev
// server answering with broken logins beside it; and the socket stand-in.
class StartupRoadTest : public startup_test::StartupTest {
  protected:
    void SetUp() override {
        StartupTest::SetUp();
        ::unsetenv(Galdora::BuildSettings::kPathVariable);  // the demo's own settings
        // The socket stand-in asks the dev server about logins, so it starts second.
        server = dev_server_testing::startDevServer();
        socketPeer = dev_server_testing::startSocketPeer(server->url());
        fs::copy(dev_server_testing::kServerDataDir, brokenServerData.path(),
                 fs::copy_options::recursive);
        std::string login = readFile(brokenServerData.path() / "player_login.json");
        replaceOnce(login, R"("levelInfo": [7, 2450])", R"("levelInfo": ["seven", 2450])");
        writeFile(brokenServerData.path() / "player_login.json", login);

        fs::copy(dev_server_testing::kDemoDir, data.path(), fs::copy_options::recursive);
        pointOptionsAt(*server);
        const rapidjson::Document served = dev_server_testing::parseJson(
            readFile(fs::path(dev_server_testing::kServerDataDir) / "manifest.json"));
        writeFile(data.path() / "manifests/project.manifest",
                  std::string(R"({"version": ")") + served["version"].GetString() +
                      R"(", "packageUrl": ")" + server->url("/assets/") +
                      R"(", "remoteManifestUrl": ")" + server->url("/manifests/project.manifest") +
                      R"(", "remoteVersionUrl": ")" + server->url("/manifests/version.manifest") +
                      R"(", "assets": {}})");
        files()->setDefaultResourceRootPath(data.path().string());
        engine::HostLink::getInstance()->setBackend(std::make_unique<engine::DesktopHostBackend>());
        engine::HttpClient::getInstance()->setTransport(nullptr);  // libcurl
        dev_server_testing::setSocketUrl(*server, socketPeer->url());
    }
    void TearDown() override {
        engine::HttpClient::destroyInstance();
        engine::SocketIO::destroyInstance();
        StartupTest::TearDown();
        server.reset();
        socketPeer.reset();
    }

    void pointOptionsAt(const LoopbackProcess& target) {
        std::string options = readFile(fs::path(dev_server_testing::kDemoDir) / "options.json");
        replaceOnce(options, R"("server": "local")",
                    R"("server": ")" + target.url("/api/v1") + R"(")");
        writeFile(data.path() / "options.json", options);
    }
    // The server starts again on its port, serving the data of the folder.
    void restartServer(const std::string& dataDir) {
        const int port = server->port();
        server.reset();
        server = dev_server_testing::startDevServer(
            {"--port", std::to_string(port), "--data", dataDir, "--socket-url", socketPeer->url()});
    }
    // How often the server answered the API with the outcome, from its request lines.
    static size_t answered(LoopbackProcess& target, const std::string& apiName,
                           const std::string& outcome) {
        size_t count = 0;
        for (const std::string& line : target.process().lines()) {
            count += line.find(" " + apiName + " -> " + outcome) != std::string::npos ? 1 : 0;
        }
        return count;
    }
    void setServerMode(const std::string& mode) {
        httplib::Client control("127.0.0.1", server->port());
        const auto reply =
            control.Post("/__control", R"({"mode": ")" + mode + R"("})", "application/json");
        ASSERT_TRUE(reply);
        ASSERT_EQ(reply->status, 200) << reply->body;
    }
    // The retry state of the running loading scene with the popup of the given type (empty for
    // none) on it.
    void expectRetryState(const std::string& popupType) {
        loading = runningLayer<LoadingScene>();
        ASSERT_NE(loading, nullptr);
        ASSERT_TRUE(runUntil([&] { return loading->getRetryButton()->isVisible(); }));
        frames.runFrames(30);
        EXPECT_FALSE(loading->getBarSlot()->isVisible());
        EXPECT_FALSE(loading->isLoginDone());
        std::vector<std::string> popups;
        for (auto* screen : engine::NodeQuery::findAllOf<Galdora::LayerExtension>(loading.get())) {
            if (screen->getLayerKind() == Galdora::LayerExtension::Popup) {
                popups.push_back(screen->getTypeName());
            }
        }
        EXPECT_EQ(popups, popupType.empty() ? std::vector<std::string>{}
                                            : std::vector<std::string>{popupType});
        EXPECT_EQ(runningLayer<MapScene>(), nullptr);
    }
    // The road from a loading scene to the map.
    void reachMap() {
        ASSERT_TRUE(runUntilScene(MapScene::kSceneName));
        EXPECT_FLOAT_EQ(loading->getProgressBar()->getPercent(), 100);
    }
    Galdora::LayerExtension* map() { return runningLayer<MapScene>(); }
    // The real town: every building of the demo skeleton in place, and the resources bar on the
    // map with the demo player's wallet and rooster.
    void expectTheTownWithTheDemoWallet() {
        frames.runSeconds(1.0f);
        auto* town = dynamic_cast<MapScene*>(map());
        ASSERT_NE(town, nullptr);
        ASSERT_NE(town->getMapBackground(), nullptr);
        for (int type = 0; type < Galdora::kBuildingCount; ++type) {
            EXPECT_NE(town->getMapBackground()->getBuilding(type).name, nullptr)
                << "building " << type << " has its bone in the demo skeleton";
        }
        ASSERT_TRUE(Galdora::TopBar::hasInstance());
        Galdora::TopBar* bar = Galdora::TopBar::getInstance();
        EXPECT_EQ(bar->getParentLayerExtension(), town);
        // Game labels pad their text with a space on each side.
        EXPECT_EQ(bar->getAmountLabel(0)->getString(), " 5,400 ");
        EXPECT_EQ(bar->getAmountLabel(1)->getString(), " 150 ");
        ASSERT_NE(bar->getRoosterOverlay(), nullptr);
        EXPECT_TRUE(bar->getRoosterOverlay()->isVisible());
        EXPECT_EQ(bar->getRoosterOverlay()->getNameLabel()->getString(), " DevPlayer ");
    }

    testing_support::TempDir data;
    testing_support::TempDir brokenServerData;
    std::unique_ptr<LoopbackProcess> socketPeer;
    std::unique_ptr<LoopbackProcess> server;
};

TEST_F(StartupRoadTest, LaunchLogoLoadingAndLoginReachTheMapThenFailuresLogoutAndLanguage) {
    launch();
    // The logo enters on the first frame and stays 2 s of frames.
    frames.runFrames(118);
    ASSERT_NE(runningLayer<Galdora::LogoScene>(), nullptr);
    int moreFrames = 0;
    while (!runningLayer<LoadingScene>() && moreFrames < 10) {
        frames.tick();
        ++moreFrames;
    }
    loading = runningLayer<LoadingScene>();
    ASSERT_NE(loading, nullptr) << "the loading scene follows the logo after 2 s";
    engine::Node* backgroundNode = director()->getNotificationNode();
    ASSERT_NE(dynamic_cast<Galdora::BackgroundNode*>(backgroundNode), nullptr);

    // Current files: base info and login from the server, then the map with the bar full.
    ASSERT_TRUE(runUntil([&] {
        return loading->getAssetsUpdater()->getState() == engine::AssetsUpdater::State::UP_TO_DATE;
    }));
    reachMap();
    expectTheTownWithTheDemoWallet();
    EXPECT_EQ(answered(*server, "game_baseinfo", "200 OK"), 1u);
    EXPECT_EQ(answered(*server, "player_login", "200 OK"), 1u);
    EXPECT_EQ(Galdora::UserSystem::getInstance()->name, "DevPlayer");
    // The login's clan and league, and the configuration's clan levels and league rewards.
    auto* clans = Galdora::GDClanSystem::getInstance();
    auto* league = Galdora::LeagueSystem::getInstance();
    EXPECT_EQ(clans->getClanId(), 7001);
    EXPECT_EQ(clans->getClanLevelXp(3), 2000);
    EXPECT_EQ(clans->getClanDonationDetail(Galdora::CardRarity::Rare, 1), 10);
    EXPECT_EQ(league->getCurrentLeague(), 3);
    EXPECT_EQ(league->getUserLeagueRewardGold(3), 1500);
    const engine::TrackEntry* clanLook =
        dynamic_cast<MapScene*>(map())->getMapBackground()->getSkeleton()->getCurrent(0);
    ASSERT_NE(clanLook, nullptr);
    EXPECT_EQ(clanLook->getAnimationName(), "clan_enable");
    // The socket node registers the player with the socket server.
    ASSERT_TRUE(
        runUntil([&] { return Galdora::BackgroundNode::getInstance()->getIsSocketRegistered(); }));
    EXPECT_FALSE(socketPeer->process().waitForLine("REGISTERED 100042").empty());

    // Maintenance: a logout starts the road again, and the server refuses it.
    setServerMode("maintenance");
    Galdora::UserSystem::getInstance()->logout();
    frames.tick();
    expectRetryState("MaintenancePopup");
    EXPECT_EQ(clans->getClanId(), -1) << "the logout purged the clan";
    EXPECT_EQ(clans->getClanLevelXp(3), 0);
    EXPECT_EQ(league->getCurrentLeague(), 0) << "and the league";
    EXPECT_EQ(league->getUserLeagueRewardGold(3), 0);
    EXPECT_EQ(director()->getNotificationNode(), backgroundNode) << "no second socket node";
    EXPECT_EQ(
        engine::NodeQuery::findAllOf<Galdora::BackgroundNode>(director()->getRunningScene()).size(),
        0u);

    // The player closes the popup and retries against a server that wants a newer client.
    setServerMode("old-client");
    auto* maintenance =
        engine::NodeQuery::findAllOf<Galdora::MaintenancePopup>(loading.get()).front();
    tapNode(engine::NodeQuery::findByName(maintenance, "close"));
    frames.runSeconds(0.5f);
    tapNode(loading->getRetryButton());
    expectRetryState("RatingForceUpdatePopup");
    EXPECT_FALSE(engine::NodeQuery::findAllOf<Galdora::RatingForceUpdatePopup>(loading.get())
                     .front()
                     ->isRating());

    // A login reply the session cannot read leaves the retry state and no map.
    restartServer(brokenServerData.path().string());
    Galdora::UserSystem::getInstance()->logout();
    frames.tick();
    expectRetryState("");
    EXPECT_EQ(answered(*server, "player_login", "200 OK"), 1u);

    // With good logins again the retry reaches the map.
    restartServer(dev_server_testing::kServerDataDir);
    tapNode(loading->getRetryButton());
    reachMap();

    // A language change loads the new string table and logs out to the loading scene.
    auto* popup = Galdora::ChangeLanguagePopupScene::create(map(), "Language");
    ASSERT_NE(popup, nullptr);
    map()->pushPopup(popup);
    frames.runSeconds(0.5f);
    tapNode(engine::NodeQuery::findByTag(popup->getListView(),
                                         static_cast<int>(Galdora::Language::Persian)));
    ASSERT_NE(popup->getMessageBox(), nullptr);
    frames.runSeconds(0.5f);
    tapNode(popup->getMessageBox()->getFirstItem());
    frames.tick();
    loading = runningLayer<LoadingScene>();
    ASSERT_NE(loading, nullptr);
    const std::string fa = readFile(data.path() / "strings_fa.json");
    rapidjson::Document persian = dev_server_testing::parseJson(fa);
    EXPECT_EQ(Galdora::GameOptions::getInstance()->getLocalizedString(std::string("RETRY")),
              persian["RETRY"].GetString());
    reachMap();
    EXPECT_EQ(director()->getNotificationNode(), backgroundNode);
}

TEST_F(StartupRoadTest, TheShopsAdvertCardGrantsTheServersPrizeOnTheResourcesBar) {
    launch();
    ASSERT_TRUE(runUntil([&] { return runningLayer<LoadingScene>() != nullptr; }));
    loading = runningLayer<LoadingScene>();
    reachMap();
    ASSERT_TRUE(Galdora::TopBar::hasInstance());
    EXPECT_EQ(Galdora::TopBar::getInstance()->getAmountLabel(0)->getString(), " 5,400 ");
    // From here the phone's host records the advert calls; it gives each request's signature a
    // fresh unique id.
    host = &engine::HostLink::getInstance()->setBackend(
        std::make_unique<engine::RecordingHostBackend>());
    for (int i = 0; i < 20; ++i) {
        host->addAnswer(engine::PLATFORM_LINK_CLASS, "getGUID",
                        engine::DesktopHostBackend::makeGuid());
    }

    Galdora::ScreenOpeners::get().shopScene(-1, static_cast<int>(Galdora::ShopCategory::Resources));
    ASSERT_TRUE(runUntil([&] { return runningLayer<Galdora::ShopScene>() != nullptr; }));
    auto* shop = runningLayer<Galdora::ShopScene>();
    frames.runFrames(2);
    engine::Node* advertCard = nullptr;
    for (auto* cell : engine::NodeQuery::findAllOf<Galdora::CustomShopCell>(shop)) {
        if (cell->getItemCard() && cell->getItemCard()->getTag() == 7040) {
            advertCard = cell->getItemCard();
        }
    }
    ASSERT_NE(advertCard, nullptr) << "the dev server's catalogue has an advert card";
    shop->buyCallback(advertCard);
    frames.tick();
    const auto popups = engine::NodeQuery::findAllOf<Galdora::AdDownloadPopup>(shop);
    ASSERT_EQ(popups.size(), 1u);
    const engine::RefPtr<Galdora::AdDownloadPopup> popup = popups.front();

    // The server allows the advert; the host caches, shows and completes the video.
    const auto calls = [&](const char* method) { return host->getCalls(method).size(); };
    ASSERT_TRUE(runUntil([&] { return calls("cacheRewardedVideo") == 1; }));
    Galdora::ChartboostAd::didCacheRewardedVideo(0);
    ASSERT_TRUE(runUntil([&] { return calls("showRewardedVideo") == 1; }));
    Galdora::ChartboostAd::didDisplayRewardedVideo(0);
    Galdora::ChartboostAd::didCompleteRewardedVideo(0, 100);
    ASSERT_TRUE(runUntil([&] { return popup->getParent() == nullptr; }));
    EXPECT_EQ(answered(*server, "ad_check", "200 OK"), 1u);
    EXPECT_EQ(answered(*server, "ad_visit", "200 OK"), 1u);
    EXPECT_EQ(popup->getRewardAmount(), 100);

    // Back on the map (from a category to the list, then out) the bar shows the prize.
    if (shop->getCategory() != Galdora::ShopCategory::CategoryList) {
        shop->popThis();
        frames.runFrames(2);
    }
    shop->popThis();
    ASSERT_TRUE(runUntilScene(MapScene::kSceneName));
    frames.runSeconds(1.0f);
    EXPECT_EQ(Galdora::UserSystem::getInstance()->gold, 5500);
    EXPECT_EQ(Galdora::TopBar::getInstance()->getAmountLabel(0)->getString(), " 5,500 ");

    // A second advert at once is refused with the waiting time, and the popup stays.
    const engine::RefPtr<Galdora::AdDownloadPopup> again = Galdora::AdDownloadPopup::create();
    map()->pushPopup(again.get());
    ASSERT_TRUE(runUntil([&] { return answered(*server, "ad_check", "200 AD_NOT_READY") == 1; }));
    // The server has answered; the reply reaches the popup on a later frame.
    ASSERT_TRUE(runUntil([&] {
        return again->getStatusLabel()->getString().find("Next video in ") != std::string::npos;
    })) << again->getStatusLabel()->getString();
    EXPECT_EQ(again->getParent(), map());
    EXPECT_NE(again->getStatusLabel()->getString().find("Next video in "), std::string::npos);
}

// The town map's settings button opens the real settings screen, whose language button opens the
// real chooser; a player with roosters and no name gets the first naming, which only a name
// closes.
TEST_F(StartupRoadTest, TheMapsSettingsButtonAndTheFirstNamingOpenTheAccountScreens) {
    launch();
    ASSERT_TRUE(runUntil([&] { return runningLayer<LoadingScene>() != nullptr; }));
    loading = runningLayer<LoadingScene>();
    reachMap();
    frames.runSeconds(1.0f);
    auto* town = dynamic_cast<MapScene*>(map());
    ASSERT_NE(town, nullptr);
    engine::ui::Button* button = town->getButton(MapScene::SettingsButton);
    ASSERT_NE(button, nullptr);
    input.tap(button->convertToWorldSpace(
        engine::Vec2(button->getContentSize().width / 2, button->getContentSize().height / 2)));
    frames.runSeconds(0.6f);
    const auto settings = engine::NodeQuery::findAllOf<Galdora::SettingsScene>(town);
    ASSERT_EQ(settings.size(), 1u);
    settings[0]->buttonTouchCallback(settings[0]->getLanguageButton(),
                                     engine::ui::Widget::TouchEventType::ENDED);
    frames.runSeconds(0.6f);
    EXPECT_EQ(engine::NodeQuery::findAllOf<Galdora::ChangeLanguagePopupScene>(settings[0]).size(),
              1u);
    settings[0]->removeFromParent();
    frames.tick();

    Galdora::UserSystem::getInstance()->name.clear();
    ASSERT_TRUE(town->SetNickName());
    frames.runSeconds(0.6f);
    const auto naming = engine::NodeQuery::findAllOf<Galdora::SetNicknamePopup>(town);
    ASSERT_EQ(naming.size(), 1u);
    EXPECT_FALSE(naming[0]->isFromSettings());
    input.backKey();
    frames.runSeconds(0.6f);
    EXPECT_EQ(naming[0]->getParent(), town) << "the first naming cannot be dismissed";
}

TEST_F(StartupRoadTest, CreditsCloseAfterTheirTimeOrOnATouch) {
    launch();
    ASSERT_TRUE(runUntil([&] { return runningLayer<LoadingScene>() != nullptr; }));
    loading = runningLayer<LoadingScene>();
    reachMap();

    engine::RefPtr<Galdora::CreditsScene> timed = Galdora::CreditsScene::create();
    map()->pushPopup(timed.get());
    EXPECT_FALSE(engine::NodeQuery::findAllOf<Galdora::gdLabel>(timed.get()).empty());
    engine::FrameDriver quarterSeconds(0.25f);
    quarterSeconds.runSeconds(60.9f);
    EXPECT_EQ(timed->getParent(), map());
    quarterSeconds.runSeconds(0.5f);
    EXPECT_EQ(timed->getParent(), nullptr);

    engine::RefPtr<Galdora::CreditsScene> touched = Galdora::CreditsScene::create();
    map()->pushPopup(touched.get());
    quarterSeconds.runSeconds(3);
    input.tap(engine::Vec2(240, 135));
    quarterSeconds.runSeconds(1.5f);
    EXPECT_EQ(touched->getParent(), nullptr);
}

// The town map's chat against the socket server and the dev server: the map's pings are
// answered, so the connection is never dropped; a line the server pushes shows on top of the
// open panel; back closes the chat and leaves the map.
TEST_F(StartupRoadTest, TheTownMapsChatKeepsItsConnectionAndShowsAPushedLine) {
    launch();
    ASSERT_TRUE(runUntil([&] { return runningLayer<LoadingScene>() != nullptr; }));
    loading = runningLayer<LoadingScene>();
    reachMap();
    ASSERT_TRUE(
        runUntil([&] { return Galdora::BackgroundNode::getInstance()->getIsSocketRegistered(); }));
    // The map's first ping may go out before the connection is up; its watchdog then connects
    // anew once. From the next ping on, every ping is answered.
    const auto runMapSeconds = [&](int seconds) {
        for (int second = 0; second < seconds; ++second) {
            frames.runSeconds(1.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
    };
    runMapSeconds(12);
    ASSERT_TRUE(
        runUntil([&] { return Galdora::BackgroundNode::getInstance()->getIsSocketRegistered(); }));
    const size_t registrations = socketPeer->process().lines("REGISTERED 100042").size();
    runMapSeconds(40);
    EXPECT_EQ(socketPeer->process().lines("REGISTERED 100042").size(), registrations)
        << "the socket was never dropped and registered again";

    auto* town = dynamic_cast<MapScene*>(map());
    ASSERT_NE(town, nullptr);
    Galdora::GlobalChat* chat = town->getGlobalChat();
    ASSERT_NE(chat, nullptr);
    chat->handleCallback();
    // The dev server's history has three lines.
    ASSERT_TRUE(runUntil([&] { return chat->getMessageList()->getItems().size() == 3; }));
    const std::string line =
        R"({"type":1,"mt":0,"msg":{"ms":"Pushed from the server","userName":"Ilse",)"
        R"("userId":"100093","time":"1767224000","clanName":"","clanId":-1}})";
    httplib::Client peer("127.0.0.1", socketPeer->port());
    const auto pushed = peer.Post("/global_message", line, "application/json");
    ASSERT_TRUE(pushed);
    ASSERT_EQ(pushed->status, 200);
    ASSERT_TRUE(runUntil([&] { return chat->getMessageList()->getItems().size() == 4; }));
    bool onTop = false;
    for (auto* label :
         engine::NodeQuery::findAllOf<engine::Label>(chat->getMessageList()->getItems().front())) {
        onTop = onTop || label->getString().find("Pushed from the server") != std::string::npos;
    }
    EXPECT_TRUE(onTop);

    frames.runSeconds(0.5f);
    ASSERT_EQ(chat->getChatPanelStatus(), Galdora::POPUP_STATUS_OPEN);
    input.backKey();
    frames.runSeconds(1.0f);
    EXPECT_EQ(chat->getChatPanelStatus(), Galdora::POPUP_STATUS_CLOSED);
    EXPECT_EQ(map(), town) << "the map stays";
    EXPECT_EQ(town->getChildByName(MapScene::kExitPopupName), nullptr);

    // The map's friends and inbox buttons open the real panels, filled by the dev server.
    const auto press = [&](MapScene::ButtonTag tag) {
        engine::ui::Button* button = town->getButton(tag);
        ASSERT_NE(button, nullptr);
        input.tap(button->convertToWorldSpaceAR(engine::Vec2()));
    };
    press(MapScene::FriendsButton);
    ASSERT_TRUE(runUntil([&] {
        const auto panels = engine::NodeQuery::findAllOf<Galdora::FriendPanel>(town);
        return panels.size() == 1 && panels[0]->getMainList()->getItems().size() == 2;
    })) << "the dev server's two friends";
    engine::NodeQuery::findAllOf<Galdora::FriendPanel>(town).front()->popThis();
    frames.runSeconds(1.0f);
    press(MapScene::InboxButton);
    ASSERT_TRUE(runUntil([&] {
        const auto panels = engine::NodeQuery::findAllOf<Galdora::InboxPanel>(town);
        return panels.size() == 1 && panels[0]->getList()->getItems().size() == 3;
    })) << "the clan's message and two private ones";
}

}  // namespace
