#pragma once

#include <rapidjson/document.h>

#include <memory>
#include <string>
#include <thread>

#include "engine/base/ref_ptr.h"
#include "engine/events/event_listener.h"
#include "engine/media/skeleton_animation.h"
#include "engine/net/assets_updater.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/ui/bars.h"
#include "engine/ui/button.h"
#include "game/core/screens/layer_extension.h"
#include "game/roosters/rooster_system.h"

namespace engine {
class Scheduler;
}

namespace Galdora {

class gdLabel;

// The second scene of every run, and the one a logout returns to. Over the splash animation
// and a progress bar it brings the files up to date, makes sure the four race skeletons are
// loaded (one race at a time on a worker thread), asks for the base information, logs the
// player in, and opens the town map once the login is done and the skeletons are ready. A
// failure shows the retry button; a maintenance reply or a too-old client also opens its popup.
class LoadingScene : public LayerExtension {
  public:
    static constexpr const char* kManifestPath = "manifests/project.manifest";
    // Updated files go straight into the writable directory.
    static constexpr const char* kStorageSubPath = "";
    static constexpr const char* kSplashSkeleton = "Splash/skeleton.json";
    static constexpr const char* kSplashAtlas = "Splash/skeleton.atlas";
    static constexpr const char* kSplashAnimation = "animation";
    static constexpr const char* kLogoFrame = "SS_Logo.png";
    static constexpr const char* kSlotFrame = "SS_LoadingBarSlot.png";
    static constexpr const char* kSlotName = "LoadingSlot";
    static constexpr const char* kBarFrame = "SS_DownloadBar.png";
    static constexpr const char* kRetryFrame = "BUTTON_N1.png";
    static constexpr const char* kRetryKey = "RETRY";
    // Why the start failed, shown above the retry button: no answer from the server, a refusal
    // (maintenance, a too-old client, an unauthorised or refused request, a server message),
    // or a reply the game cannot use; or the town map that could not be made.
    static constexpr const char* kNoAnswerKey = "LOADING_FAILED_NO_ANSWER";
    static constexpr const char* kRefusedKey = "LOADING_FAILED_REFUSED";
    static constexpr const char* kBadReplyKey = "LOADING_FAILED_BAD_REPLY";
    static constexpr const char* kNoMapKey = "LOADING_FAILED_NO_MAP";
    static constexpr const char* kReasonName = "FailureReason";
    static constexpr const char* kOpeningSound = "UI/game_openning";
    static constexpr const char* kBaseInfoApi = "game_baseinfo";
    static constexpr const char* kLoginApi = "player_login";
    // Percent the bar gains per skeleton step and per reply, and shows after a failure.
    static constexpr float kSkeletonStepPercent = 10;
    static constexpr float kReplyPercent = 30;
    static constexpr float kFailedPercent = 40;
    // Updates of the failed assets tried after a failed update, counted over the process.
    static constexpr int kMaxUpdateRetries = 4;
    static constexpr int kLastRace = 4;

    // A new scene holding a new loading scene; the scene comes back even when the layer cannot
    // be made.
    static engine::Scene* createScene();
    static LoadingScene* create();

    // A new asset updater for the manifest, and the update started.
    void startDownload();
    // The main-thread half of the skeleton chain: moves on to the next race and starts a worker
    // for it, or marks the chain done after the last race.
    void loadNextRoosterSkeleton();
    void requestBaseInfo();
    void requestLogin();
    // The retry state: the bar at 40 percent, the retry button in place of the bar and the
    // reason's text (a string-table key) above it.
    void loginFailed(const char* reasonKey);
    // The reason key of a failed start-up request.
    static const char* reasonKeyFor(FetchFailCause cause);
    void retryCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;
    void sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                           const rapidjson::Value& reply) override;
    // Opens the town map once the login is done and the skeletons are ready.
    void update(float dt) override;
    void cleanup() override;

    // Failed updates so far in this process (shared by every loading scene).
    static int getFailedUpdateCount() { return _failedUpdateCount; }
    static void resetFailedUpdateCount() { _failedUpdateCount = 0; }

    engine::ui::LoadingBar* getProgressBar() const { return _progressBar; }
    engine::ui::Button* getRetryButton() const { return _retryButton; }
    // The failure's reason above the retry button; hidden outside the retry state.
    gdLabel* getFailureReason() const { return _failureReason; }
    engine::Sprite* getBarSlot() const { return _barSlot; }
    engine::SkeletonAnimation* getSplash() const { return _splash; }
    engine::AssetsUpdater* getAssetsUpdater() const { return _assetsUpdater.get(); }
    int getSkeletonIndex() const { return _skeletonIndex; }
    bool areSkeletonsDone() const { return _skeletonsDone; }
    bool isLoginDone() const { return _loginDone; }

    const char* getTypeName() const override { return "LoadingScene"; }
    void describe(engine::PropertyList& properties) const override;

  protected:
    LoadingScene() = default;
    ~LoadingScene() override;
    bool init() override;
    // The town map opened at the end; null leaves this scene with its retry button.
    virtual engine::Scene* createMapScene() const;

  private:
    // The worker half: loads one race, then hands the next step back to the main thread, where
    // it runs only while the token lives.
    void loadRoosterSkeleton(int race, const RoosterSystem::SkeletonFiles& files,
                             engine::Scheduler* scheduler, std::weak_ptr<bool> token);
    void onUpdaterEvent(engine::EventAssetsUpdater* event);
    void onBaseInfo(const rapidjson::Value& reply);
    void onLogin(const rapidjson::Value& reply);
    void installBackgroundNode();
    void removeUpdaterListener();
    // Waits for the skeleton worker and stops its hand-back from reaching this scene.
    void stopSkeletonChain();
    void addProgress(float percent);

    static inline int _failedUpdateCount = 0;

    engine::ui::LoadingBar* _progressBar = nullptr;  // a child of the slot
    engine::ui::Button* _retryButton = nullptr;      // a child
    gdLabel* _failureReason = nullptr;               // a child
    engine::Sprite* _barSlot = nullptr;              // a child
    engine::SkeletonAnimation* _splash = nullptr;    // a child
    int _skeletonIndex = 0;
    bool _skeletonsDone = false;
    bool _loginDone = false;
    bool _mapRequested = false;
    engine::RefPtr<engine::AssetsUpdater> _assetsUpdater;
    engine::RefPtr<engine::EventListenerCustom> _updaterListener;
    // The skeleton worker; one at a time. Its hand-back runs only while the token lives.
    std::thread _skeletonWorker;
    std::shared_ptr<bool> _chainToken = std::make_shared<bool>(true);
};

}  // namespace Galdora
