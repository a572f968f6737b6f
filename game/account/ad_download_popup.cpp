/*
 * Runs a rewarded advert as a chain of asynchronous steps in which a reply or report starts the
 * next one. init builds the popup and sends the check; its success starts the host's advert, and
 * the outcome comes back through videoAdResultCallback or as a text code in adEvent, depending on
 * the flavour. Both ways meet in sendAdVisit, and the reply to that request supplies the amount
 * shown to the player. The two host routes are connected in onEnter and cut in onExit, so the
 * chain can pass the advert step only while the popup is on the stage.
 */
#include "game/account/ad_download_popup.h"

#include <rapidjson/document.h>

#include <charconv>

#include "engine/actions/action_ease.h"
#include "engine/actions/interval_actions.h"
#include "engine/events/notification_center.h"
#include "engine/runtime/director.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "game/core/data/core_hooks.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/data/parser_helper.h"
#include "game/core/screens/request_hooks.h"
#include "game/core/services/analytics_wrapper.h"
#include "game/core/services/gd_label.h"
#include "game/core/services/platform_helper.h"
#include "game/core/services/user_system.h"
#include "game/core/ui/popup_parts.h"

namespace Galdora {

namespace {

using engine::Vec2;

const engine::Color4B kAdDownloadBackdrop(0, 0, 0, 150);
constexpr float kCloseBelowTop = 55;
constexpr float kAdDownloadStatusSize = 10;
const Vec2 kStatusOffset(15, -40);
constexpr int kStatusZOrder = 20;
constexpr float kAdDownloadStartScale = 0.01f;
constexpr float kAdDownloadGrowSeconds = 0.5f;
// The advert type of both requests: a rewarded video.
constexpr int kAdType = 1;

// The upper-case names are text keys that go through getLocalString or createByKey before display;
// the ad_view names go to trackEvent as they stand.
const char* const kWaitKey = "PLEASE_WAIT";
const char* const kCheckFailedKey = "AD_CHECK_FAILED";
const char* const kDownloadFailedKey = "AD_DOWNLOAD_FAILED";
const char* const kViewFailedKey = "AD_VIEW_FAILED";
const char* const kAdDownloadSuccessKey = "AD_SUCCESS";
const char* const kViewTryEvent = "ad_view_try";
const char* const kViewFailedEvent = "ad_view_failed";
const char* const kViewSucceededEvent = "ad_view_succeeded";

}  // namespace

AdDownloadPopup* AdDownloadPopup::create() {
    return engine::createRef(new AdDownloadPopup(),
                             [](AdDownloadPopup* popup) { return popup->init(); });
}

bool AdDownloadPopup::init() {
    if (!initWithColor(kAdDownloadBackdrop)) {
        return false;
    }
    // The sheet comes first because the background and the close button are looked up by frame
    // name.
    PopupParts::loadSheets({kSheet});
    _background = engine::Sprite::createWithSpriteFrameName(kBackgroundFrame);
    auto* close =
        engine::ui::Button::create(kCloseFrame, "", "", engine::ui::TextureResType::PLIST);
    _statusLabel = gdLabel::createByKey(kWaitKey, kAdDownloadStatusSize, LabelStyle::FirstPlain);
    if (!_background || !close || !_statusLabel) {
        return false;
    }
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    _background->setPosition(director->getVisibleOrigin() +
                             Vec2(visible.width / 2, visible.height / 2));
    addChild(_background);
    setContentNode(_background);

    const engine::Size size = _background->getContentSize();
    // In the background's own coordinates: a background of 300 by 200 puts the button at (300,
    // 145), on the right edge and 55 below the top.
    close->setPosition(Vec2(size.width, size.height - kCloseBelowTop));
    close->addTouchEventListener(PopupParts::onTouchEnded([this] { closeButtonCallback(); }));
    _background->addChild(close);

    _statusLabel->setTextColor(engine::Color4B(0, 0, 0, 255));
    _statusLabel->setPosition(Vec2(size.width / 2, size.height / 2) + kStatusOffset);
    _background->addChild(_statusLabel, kStatusZOrder);

    // The popup grows its own background; the framework's open animation stays off.
    setOpenAnimation(false);
    // Close button and status label are children of the background, so they grow with it from a
    // hundredth of their size to full size in half a second.
    _background->setScale(kAdDownloadStartScale);
    _background->runAction(
        engine::EaseExponentialOut::create(engine::ScaleTo::create(kAdDownloadGrowSeconds, 1)));
    // Sent last, because the handlers of the reply write to the status label, which has to exist
    // by then.
    fetchAdCheck();
    return true;
}

void AdDownloadPopup::onEnter() {
    LayerExtension::onEnter();
    // A handle the callback checks before each call: whatever the host reports after this
    // popup left reaches nothing, even if the callback was not taken back.
    _handle = std::make_shared<AdDownloadPopup*>(this);
    // The shared pointer owns a small cell that holds the popup's address, not the popup itself,
    // so resetting it in onExit deletes no node and just makes lock() return null. Entering again
    // makes a new cell and a new callback.
    std::weak_ptr<AdDownloadPopup*> handle = _handle;
    ChartboostAd::getInstance()->setAdResultCallback(
        [handle](ChartboostAd::AD_LOCATION location, ChartboostAd::AD_RESULT result, int value) {
            if (auto popup = handle.lock()) {
                (*popup)->videoAdResultCallback(location, result, value);
            }
        },
        this);
    engine::NotificationCenter::getInstance()->addObserver(
        this, kAdEventName, [this](const std::string& text) { adEvent(text); });
}

void AdDownloadPopup::onExit() {
    engine::NotificationCenter::getInstance()->removeObserver(this, kAdEventName);
    // Passing this as the owner leaves the bridge alone if someone else has set a callback in the
    // meantime.
    ChartboostAd::getInstance()->clearAdResultCallback(this);
    _handle.reset();
    LayerExtension::onExit();
}

void AdDownloadPopup::showStatus(const std::string& text) {
    _statusLabel->setString(text);
}

// --- Touches and host reports ----------------------------------------------------------------

void AdDownloadPopup::closeButtonCallback() {
    popThis();
}

void AdDownloadPopup::popThis() {
    if (_mayClose) {
        LayerExtension::popThis();
    }
}

void AdDownloadPopup::videoAdResultCallback(ChartboostAd::AD_LOCATION location,
                                            ChartboostAd::AD_RESULT result, int value) {
    if (location != kLocation) {
        return;
    }
    // Completion is handled before the _videoShown test because it arrives after the display
    // report has set that flag; behind the test, a watched video would never be reported to the
    // server.
    if (result == ChartboostAd::REWARDED_VIDEO_COMPLETED) {
        showStatus(GameHelpers::getLocalString(kWaitKey));
        _rewardAmount = value;
        sendAdVisit();
        return;
    }
    // Once a video has been displayed, a late cached report must not start a second one, and a
    // late cache failure must not overwrite the status text.
    if (_videoShown) {
        return;
    }
    switch (result) {
        case ChartboostAd::REWARDED_VIDEO_CACHED:
            ChartboostAd::showRewardedVideo(kLocation);
            break;
        case ChartboostAd::REWARDED_VIDEO_DISPLAYED:
            _videoShown = true;
            break;
        case ChartboostAd::REWARDED_VIDEO_CACHE_FAILED:
            showStatus(GameHelpers::getLocalString(kDownloadFailedKey));
            _mayClose = true;
            break;
        default:
            break;
    }
}

void AdDownloadPopup::adEvent(const std::string& text) {
    int code = 0;
    const char* end = text.data() + text.size();
    // The whole text has to be one number: "-4" gives -4 and reports the watched video, while an
    // empty text, "-4x" or a number too large for int is dropped without effect.
    const auto [at, error] = std::from_chars(text.data(), end, code);
    if (error != std::errc() || at != end) {
        return;
    }
    switch (code) {
        case kAdViewFailed:
            AnalyticsWrapper::trackEvent(kViewFailedEvent);
            CoreHooks::get().showError(GameHelpers::getLocalString(kViewFailedKey));
            popThis();
            break;
        case kAdWatched:
            sendAdVisit();
            break;
        case kAdDownloadFailed:
            CoreHooks::get().showError(GameHelpers::getLocalString(kDownloadFailedKey));
            popThis();
            break;
        default:
            break;
    }
}

// --- Requests and replies --------------------------------------------------------------------

void AdDownloadPopup::sendAdRequest(const char* apiName) {
    rapidjson::Document body(rapidjson::kObjectType);
    body.AddMember("UserId", rapidjson::Value(UserSystem::getInstance()->playerId),
                   body.GetAllocator());
    body.AddMember("Type", kAdType, body.GetAllocator());
    sendRequest(apiName, body, true);
}

void AdDownloadPopup::fetchAdCheck() {
    sendAdRequest(kCheckApi);
}

void AdDownloadPopup::sendAdVisit() {
    sendAdRequest(kVisitApi);
}

void AdDownloadPopup::sendRequestSuccedded(const std::string& apiName,
                                           const rapidjson::Value& reply) {
    LayerExtension::sendRequestSuccedded(apiName, reply);
    if (apiName == kCheckApi) {
        AnalyticsWrapper::trackEvent(kViewTryEvent);
        // Flavour 1 starts the host's own advert, whose outcome returns as an adEvent code.
        // Otherwise the video is only fetched here; the cached report then makes
        // videoAdResultCallback show it.
        if (GameOptions::getInstance()->getFlavor() == 1) {
            PlatformHelper::showAd(GameOptions::getInstance()->getServerOptions().minAdPrice);
        } else {
            ChartboostAd::cacheRewardedVideo(kLocation);
        }
    } else if (apiName == kVisitApi) {
        const auto reward = ParserHelper::tryGetValueByKey<int>(reply, "Data");
        // Without an amount in the reply there is no message, no success event and no closing; the
        // popup stays as it is.
        if (!reward) {
            return;
        }
        AnalyticsWrapper::trackEvent(kViewSucceededEvent);
        // The server's figure replaces the one the host reported with the completed video, and it
        // is the one the player is told.
        _rewardAmount = *reward;
        RequestHooks::get().showMessage(GameHelpers::formatLocalized(
            GameHelpers::getLocalString(kAdDownloadSuccessKey), *reward));
        UserSystem::getInstance()->walletChanged = true;
        popThis();
    }
}

void AdDownloadPopup::sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                                        const rapidjson::Value& reply) {
    // The base first: it ends the pending request, so that a repeat is not refused as pending.
    LayerExtension::sendRequestFailed(apiName, cause, reply);
    if (apiName == kCheckApi) {
        const auto wait = ParserHelper::tryGetValueByKey<long long>(reply, "Data");
        // A wait of zero or more is shown as a formatted time. With a negative or missing value
        // the label keeps its present text.
        if (wait && *wait >= 0) {
            showStatus(GameHelpers::formatLocalized(GameHelpers::getLocalString(kCheckFailedKey),
                                                    GameHelpers::GetTimeFormattedShort(*wait)));
        }
    } else if (apiName == kVisitApi) {
        // With a limit of 3, the first failure and the two after it each send the visit again, and
        // the fourth closes the popup, so four requests go out at most in a row. The counter is
        // not reset, so all visits of one popup share the three repeats.
        if (_visitRepeats < kMaxVisitRepeats) {
            ++_visitRepeats;
            sendAdVisit();
        } else {
            popThis();
        }
    }
}

}  // namespace Galdora
