/*
 * Joins two directions of traffic with the host's advert wrapper. Commands and queries go out as
 * static host calls with the location as their one argument. Reports come in through the did...
 * functions, which turn them into a result code and a value, and post moves them to the main
 * thread, where the single stored callback receives them.
 */
#include "game/account/chartboost_ad.h"

#include <memory>

#include "engine/host/host_classes.h"
#include "engine/host/host_link.h"
#include "engine/runtime/director.h"
#include "engine/runtime/scheduler.h"

namespace Galdora {

namespace {

// Host method signatures: both take one int; Z returns a boolean and V returns nothing. They must
// match the argument and the kind of call made below.
constexpr const char* kQuery = "(I)Z";
constexpr const char* kCommand = "(I)V";

// The holder is a function-local static, so it is made on first use, and getInstance and
// destroyInstance work on the same pointer. After a destroy, the next getInstance makes a new
// bridge with no callback.
std::unique_ptr<ChartboostAd>& chartboostAdInstance() {
    static std::unique_ptr<ChartboostAd> held;
    return held;
}

bool query(const char* method, ChartboostAd::AD_LOCATION location) {
    return engine::HostLink::getInstance()->callStaticBooleanMethod(engine::CHARTBOOST_AD_CLASS,
                                                                    method, kQuery, location);
}

void chartboostAdCommand(const char* method, ChartboostAd::AD_LOCATION location) {
    engine::HostLink::getInstance()->callStaticVoidMethod(engine::CHARTBOOST_AD_CLASS, method,
                                                          kCommand, location);
}

}  // namespace

ChartboostAd* ChartboostAd::getInstance() {
    auto& held = chartboostAdInstance();
    if (!held) {
        held.reset(new ChartboostAd());
    }
    return held.get();
}

void ChartboostAd::destroyInstance() {
    chartboostAdInstance().reset();
}

bool ChartboostAd::hasInterstitial(AD_LOCATION location) {
    return query("hasInterstitial", location);
}
void ChartboostAd::showInterstitial(AD_LOCATION location) {
    chartboostAdCommand("showInterstitial", location);
}
void ChartboostAd::cacheInterstitial(AD_LOCATION location) {
    chartboostAdCommand("cacheInterstitial", location);
}
void ChartboostAd::checkShowInterstitial(AD_LOCATION location) {
    chartboostAdCommand("checkShowInterstitial", location);
}
bool ChartboostAd::hasRewardedVideo(AD_LOCATION location) {
    return query("hasRewardedVideo", location);
}
void ChartboostAd::showRewardedVideo(AD_LOCATION location) {
    chartboostAdCommand("showRewardedVideo", location);
}
void ChartboostAd::cacheRewardedVideo(AD_LOCATION location) {
    chartboostAdCommand("cacheRewardedVideo", location);
}
void ChartboostAd::checkShowRewardedVideo(AD_LOCATION location) {
    chartboostAdCommand("checkShowRewardedVideo", location);
}

void ChartboostAd::setAdResultCallback(AdResultCallback callback, const void* owner) {
    _callback = std::move(callback);
    // An empty callback clears the owner too, so no owner is kept without a callback.
    _owner = _callback ? owner : nullptr;
}

void ChartboostAd::clearAdResultCallback(const void* owner) {
    // If A sets a callback, B replaces it and A then leaves, _owner is B, and A's call changes
    // nothing.
    if (_callback && _owner == owner) {
        _callback = nullptr;
        _owner = nullptr;
    }
}

void ChartboostAd::callAdResultCallback(AD_LOCATION location, AD_RESULT result, int value) {
    if (_callback) {
        // A copy: the callback may replace or clear itself.
        AdResultCallback callback = _callback;
        callback(location, result, value);
    }
}

void ChartboostAd::didCompleteRewardedVideo(AD_LOCATION location, int reward) {
    // The reward travels as the value; the other three reports have none and pass 0.
    post(location, REWARDED_VIDEO_COMPLETED, reward);
}
void ChartboostAd::didCacheRewardedVideo(AD_LOCATION location) {
    post(location, REWARDED_VIDEO_CACHED, 0);
}
void ChartboostAd::didFailCacheRewardedVideo(AD_LOCATION location) {
    post(location, REWARDED_VIDEO_CACHE_FAILED, 0);
}
void ChartboostAd::didDisplayRewardedVideo(AD_LOCATION location) {
    post(location, REWARDED_VIDEO_DISPLAYED, 0);
}

void ChartboostAd::post(AD_LOCATION location, AD_RESULT result, int value) {
    // Before the engine runs there is no one to tell; the host thread must not make a director.
    if (!engine::Director::hasInstance()) {
        return;
    }
    // The callback touches nodes; the chartboostAdInstance is looked up when the work runs, so a
    // report that outlives a reset reaches the callback of that time, if any.
    engine::Director::getInstance()->getScheduler()->performOnMainThread([location, result, value] {
        getInstance()->callAdResultCallback(location, result, value);
    });
}

}  // namespace Galdora
