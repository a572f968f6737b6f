#pragma once

#include <rapidjson/fwd.h>

#include <memory>
#include <string>

#include "game/account/chartboost_ad.h"
#include "game/core/screens/layer_extension.h"

namespace engine {
class Sprite;
}

namespace Galdora {

class gdLabel;

// A rewarded video for a prize the server grants: asks the server whether the player may watch
// now ("ad_check"), has the host fetch and play a video (the video-advert bridge in flavour 0,
// the host's own advert in flavour 1), reports the watched video ("ad_visit", repeated up to
// three times when it fails) and shows the prize. While on the stage it is the bridge's result
// callback and hears the host's "adEvent" notification; once it leaves, host reports reach
// nothing.
class AdDownloadPopup : public LayerExtension {
  public:
    static constexpr const char* kCheckApi = "ad_check";
    static constexpr const char* kVisitApi = "ad_visit";
    static constexpr const char* kSheet = "AdDownloadPopup";
    static constexpr const char* kBackgroundFrame = "ADP_Background.png";
    static constexpr const char* kCloseFrame = "ADP_CloseButton.png";
    static constexpr const char* kAdEventName = "adEvent";
    // "ad_visit" repeats after the first failure.
    static constexpr int kMaxVisitRepeats = 3;
    // The only advert location of the game.
    static constexpr ChartboostAd::AD_LOCATION kLocation = 0;
    // "adEvent" codes of the host's own advert.
    static constexpr int kAdViewFailed = -5;
    static constexpr int kAdWatched = -4;
    static constexpr int kAdDownloadFailed = -2;

    static AdDownloadPopup* create();

    void videoAdResultCallback(ChartboostAd::AD_LOCATION location, ChartboostAd::AD_RESULT result,
                               int value);
    void closeButtonCallback();
    // The host's "adEvent" notification: a decimal code.
    void adEvent(const std::string& text);
    void fetchAdCheck();
    void sendAdVisit();

    void popThis() override;
    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;
    void sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                           const rapidjson::Value& reply) override;
    void onEnter() override;
    void onExit() override;

    engine::Sprite* getBackground() const { return _background; }
    gdLabel* getStatusLabel() const { return _statusLabel; }
    int getRewardAmount() const { return _rewardAmount; }
    int getVisitRepeats() const { return _visitRepeats; }
    bool getMayClose() const { return _mayClose; }
    bool isVideoShown() const { return _videoShown; }

    const char* getTypeName() const override { return "AdDownloadPopup"; }

  private:
    AdDownloadPopup() = default;
    bool init() override;
    void showStatus(const std::string& text);
    // The request body of both APIs: the player and the advert type.
    void sendAdRequest(const char* apiName);

    engine::Sprite* _background = nullptr;  // a child
    gdLabel* _statusLabel = nullptr;        // a child of the background
    int _rewardAmount = 0;
    int _visitRepeats = 0;
    bool _mayClose = true;
    bool _videoShown = false;
    // Held by the bridge's callback while this popup is on the stage; dropped when it leaves.
    std::shared_ptr<AdDownloadPopup*> _handle;
};

}  // namespace Galdora
