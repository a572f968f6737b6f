#pragma once

#include <functional>

namespace Galdora {

// The host's video-advert bridge: static queries and commands of the host's advert wrapper by
// advert location, and the host's reports of rewarded videos, which reach one result callback.
// Each command does nothing when the host lacks the method.
//
// The host's four reports arrive through the did... functions below from any thread; each is
// handed to the main thread and reaches the callback set at that time.
class ChartboostAd {
  public:
    // The game uses location 0 only.
    using AD_LOCATION = int;
    enum AD_RESULT : int {
        // The rewarded video was watched to the end; the value is the host's reward.
        REWARDED_VIDEO_COMPLETED = 0,
        REWARDED_VIDEO_CACHED = 1,
        REWARDED_VIDEO_CACHE_FAILED = 2,
        REWARDED_VIDEO_DISPLAYED = 3,
    };
    using AdResultCallback = std::function<void(AD_LOCATION, AD_RESULT, int value)>;

    static ChartboostAd* getInstance();
    // Drops the callback (tests).
    static void destroyInstance();

    static bool hasInterstitial(AD_LOCATION location);
    static void showInterstitial(AD_LOCATION location);
    static void cacheInterstitial(AD_LOCATION location);
    static void checkShowInterstitial(AD_LOCATION location);
    static bool hasRewardedVideo(AD_LOCATION location);
    static void showRewardedVideo(AD_LOCATION location);
    static void cacheRewardedVideo(AD_LOCATION location);
    static void checkShowRewardedVideo(AD_LOCATION location);

    // Replaces the callback. owner names who set it, so that it can take back only its own.
    void setAdResultCallback(AdResultCallback callback, const void* owner = nullptr);
    // Drops the callback when owner set it last.
    void clearAdResultCallback(const void* owner);
    bool hasAdResultCallback() const { return static_cast<bool>(_callback); }
    const AdResultCallback& getAdResultCallback() const { return _callback; }
    // Calls the callback when one is set. Main thread.
    void callAdResultCallback(AD_LOCATION location, AD_RESULT result, int value);

    // The host's reports (the native methods of the wrapper call these).
    static void didCompleteRewardedVideo(AD_LOCATION location, int reward);
    static void didCacheRewardedVideo(AD_LOCATION location);
    static void didFailCacheRewardedVideo(AD_LOCATION location);
    static void didDisplayRewardedVideo(AD_LOCATION location);

  private:
    ChartboostAd() = default;
    // Hands the report to the main thread.
    static void post(AD_LOCATION location, AD_RESULT result, int value);

    AdResultCallback _callback;
    const void* _owner = nullptr;
};

}  // namespace Galdora
