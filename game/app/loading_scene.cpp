/*
 * Runs the start of the game behind a splash picture and then opens the map. Two chains run side
 * by side: asset update, base info request and login, each started by the end of the one before,
 * and the rooster skeletons, loaded one at a time on a worker thread. They meet in _loginDone and
 * _skeletonsDone, which update checks. A failed request or unusable reply swaps the progress bar
 * for a retry button, which repeats the first chain only. The worker's hand-back and the updater
 * listener both refer to this layer, so cleanup and the destructor stop them.
 */
#include "game/app/loading_scene.h"

#include "engine/actions/action_ease.h"
#include "engine/actions/interval_actions.h"
#include "engine/events/event_dispatcher.h"
#include "engine/runtime/director.h"
#include "engine/runtime/scheduler.h"
#include "engine/scene/sprite_frame_cache.h"
#include "engine/storage/file_utils.h"
#include "engine/storage/key_value_store.h"
#include "game/app/background_node.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/screens/fetch_data_layer.h"
#include "game/core/services/analytics_wrapper.h"
#include "game/core/services/gd_label.h"
#include "game/core/services/platform_helper.h"
#include "game/core/services/sound_manager.h"
#include "game/core/services/user_system.h"
#include "game/core/ui/maintenance_popup.h"
#include "game/core/ui/rating_force_update_popup.h"
#include "game/roosters/rooster_system.h"
#include "game/roosters/shop_system.h"
#include "game/shop/in_touch.h"
#include "game/world/map/map_scene.h"

namespace Galdora {

namespace {

const char* const kSplashSheet = "SplashScene";
const char* const kButtonsSheet = "Buttons";
const char* const kLoginSucceededEvent = "login_successful";
const char* const kLoginFailedEvent = "login_failed";

constexpr float kSplashTimeScale = 0.5f;
const engine::Vec2 kLogoOffset(140, -60);
const engine::Vec2 kSlotOffset(10, -115);
const engine::Vec2 kBarOffsetInSlot(0, 2);
// Almost the slot's place, since the button and the bar take turns there.
const engine::Vec2 kRetryOffset(10, -120);
// The reason's text stands this far above the retry button's centre, within this width.
constexpr float kReasonRise = 26;
constexpr float kReasonWidth = 300;
constexpr float kReasonSize = 10;
constexpr int kLoadingBarZOrder = -1;
constexpr int kRetryZOrder = 10;
constexpr float kRetryLabelSize = 12;
constexpr float kSwapSeconds = 0.4f;
constexpr int kUpdaterListenerPriority = 1;

// Gives the reply's "data" member, or a shared null value when the reply is not an object or lacks
// it, so callers need only test for null. The reference points into the reply and is good only
// while that lives.
const rapidjson::Value& loadingDataOf(const rapidjson::Value& reply) {
    static const rapidjson::Value none;
    if (!reply.IsObject()) {
        return none;
    }
    const auto data = reply.FindMember("data");
    return data == reply.MemberEnd() ? none : data->value;
}

engine::FiniteTimeAction* easedScale(float scaleX, float scaleY) {
    return engine::EaseExponentialOut::create(
        engine::ScaleTo::create(kSwapSeconds, scaleX, scaleY));
}

// Moves a node the least way that shows its whole box inside `visible` (the left and bottom
// edges win when it is larger): the offsets from the centre suit the phone's art, and larger
// pictures on another screen must still show whole.
void keepOnScreen(engine::Node* node, const engine::Rect& visible) {
    const engine::Rect box = node->getBoundingBox();
    // The far edge is corrected first and the near edge last, which is why the near one wins. In a
    // visible range of 0 to 320, a box from 250 to 330 moves by -10. A box from 0 to 400 first
    // gets -80, which would put its left edge at -80, so the shift becomes 0.
    const auto shift = [](float low, float high, float visibleLow, float visibleHigh) {
        float by = 0;
        if (high > visibleHigh) {
            by = visibleHigh - high;
        }
        if (low + by < visibleLow) {
            by = visibleLow - low;
        }
        return by;
    };
    node->setPosition(
        node->getPosition() +
        engine::Vec2(shift(box.getMinX(), box.getMaxX(), visible.getMinX(), visible.getMaxX()),
                     shift(box.getMinY(), box.getMaxY(), visible.getMinY(), visible.getMaxY())));
}

}  // namespace

engine::Scene* LoadingScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (scene) {
        if (LoadingScene* layer = create()) {
            scene->addChild(layer);
        }
    }
    return scene;
}

LoadingScene* LoadingScene::create() {
    return engine::createRef(new LoadingScene(), [](LoadingScene* l) { return l->init(); });
}

// Repeats the work of cleanup for a layer that is destroyed without it. Both calls do nothing when
// there is nothing left to stop.
LoadingScene::~LoadingScene() {
    stopSkeletonChain();
    removeUpdaterListener();
}

bool LoadingScene::init() {
    if (!initWithColor(engine::Color4B::BLACK)) {
        return false;
    }
    // The order matters: the cache is emptied, then filled with the two sheets, and only then are
    // the sprites and buttons made, since they look up their pictures by frame name.
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    GameHelpers::addLocalizedSpriteFrames(kSplashSheet);
    GameHelpers::addLocalizedSpriteFrames(kButtonsSheet);
    _skeletonIndex = 0;
    _skeletonsDone = false;
    _loginDone = false;

    engine::Director* director = engine::Director::getInstance();
    const engine::Size size = director->getVisibleSize();
    const engine::Vec2 centre =
        director->getVisibleOrigin() + engine::Vec2(size.width / 2, size.height / 2);
    const engine::Rect visible(director->getVisibleOrigin(), size);

    _splash = engine::SkeletonAnimation::createWithJsonFile(
        kSplashSkeleton, kSplashAtlas, 1.0f / director->getContentScaleFactor());
    if (!_splash) {
        return false;
    }
    _splash->setPosition(centre);
    _splash->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    _splash->setAnimation(0, kSplashAnimation, true);
    _splash->setTimeScale(kSplashTimeScale);
    addChild(_splash);

    auto* logo = engine::Sprite::createWithSpriteFrameName(kLogoFrame);
    if (!logo) {
        return false;
    }
    logo->setPosition(centre + kLogoOffset);
    keepOnScreen(logo, visible);
    addChild(logo);

    _barSlot = engine::Sprite::createWithSpriteFrameName(kSlotFrame);
    _progressBar = engine::ui::LoadingBar::create(kBarFrame, engine::ui::TextureResType::PLIST, 0);
    if (!_barSlot || !_progressBar) {
        return false;
    }
    _barSlot->setName(kSlotName);
    _barSlot->setPosition(centre + kSlotOffset);
    keepOnScreen(_barSlot, visible);
    addChild(_barSlot);
    const engine::Size slotSize = _barSlot->getContentSize();
    _progressBar->setDirection(engine::ui::LoadingBar::Direction::LEFT);
    _progressBar->setPosition(engine::Vec2(slotSize.width / 2, slotSize.height / 2) +
                              kBarOffsetInSlot);
    // As a child of the slot the bar moves, scales and hides with it, so loginFailed and
    // retryCallback animate only the slot.
    _barSlot->addChild(_progressBar, kLoadingBarZOrder);

    _retryButton =
        engine::ui::Button::create(kRetryFrame, "", "", engine::ui::TextureResType::PLIST);
    if (!_retryButton) {
        return false;
    }
    _retryButton->setPosition(centre + kRetryOffset);
    keepOnScreen(_retryButton, visible);
    _retryButton->setVisible(false);
    _retryButton->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            retryCallback(sender, type);
        });
    addChild(_retryButton, kRetryZOrder);
    if (auto* label =
            gdLabel::createByKey(kRetryKey, kRetryLabelSize, LabelStyle::FirstOutlineShadow)) {
        const engine::Size buttonSize = _retryButton->getContentSize();
        label->setPosition(buttonSize.width / 2, buttonSize.height / 2);
        _retryButton->addChild(label);
    }
    _failureReason = gdLabel::create("", kReasonSize, engine::Size(kReasonWidth, 0),
                                     engine::TextHAlignment::CENTER, engine::TextVAlignment::BOTTOM,
                                     LabelStyle::FirstOutlineShadow);
    if (_failureReason) {
        _failureReason->setName(kReasonName);
        // Anchored at its bottom edge, so a reason that wraps to more lines grows upwards, away
        // from the button.
        _failureReason->setAnchorPoint(engine::Vec2(0.5f, 0));
        _failureReason->setPosition(_retryButton->getPosition() + engine::Vec2(0, kReasonRise));
        _failureReason->setVisible(false);
        addChild(_failureReason, kRetryZOrder);
    }

    // Before any request, because this node answers the hook by which the request layer shows its
    // toasts.
    installBackgroundNode();
    if (GameOptions::getInstance()->isCarrierMarket()) {
        InTouch::getInstance()->initSDK();
    }
    RoosterSystem::getInstance()->init();
    SoundManager::playSound(kOpeningSound);
    // The chains start last: both add to the progress bar, and a failure shows the retry button,
    // so these must exist by now.
    startDownload();
    loadNextRoosterSkeleton();
    return true;
}

void LoadingScene::installBackgroundNode() {
    engine::Director* director = engine::Director::getInstance();
    if (director->getNotificationNode()) {
        return;  // installed by an earlier loading scene of this run
    }
    // The director keeps it, and makes it enter the stage.
    if (BackgroundNode* node = BackgroundNode::create()) {
        director->setNotificationNode(node);
    }
}

// --- Asset update ----------------------------------------------------------------------------

void LoadingScene::startDownload() {
    // Starts the first chain, for init and again for each retry. Removing the old listener first
    // keeps two of them from hearing updater events, which could send the base info request twice.
    removeUpdaterListener();
    const std::string storagePath =
        engine::FileUtils::getInstance()->getWritablePath() + kStorageSubPath;
    _assetsUpdater = engine::AssetsUpdater::create(kManifestPath, storagePath);
    _assetsUpdater->update();
    if (!_assetsUpdater->isLocalManifestLoaded()) {
        // Nothing to compare with: go on with the files the game has.
        requestBaseInfo();
        return;
    }
    _updaterListener = _assetsUpdater->createListener(
        [this](engine::EventAssetsUpdater* event) { onUpdaterEvent(event); });
    // The listener has a fixed priority instead of belonging to a node, and it captures this, so
    // removeUpdaterListener must run before the layer goes.
    getEventDispatcher()->addEventListenerWithFixedPriority(_updaterListener.get(),
                                                            kUpdaterListenerPriority);
    _assetsUpdater->update();
    scheduleUpdate();
}

void LoadingScene::onUpdaterEvent(engine::EventAssetsUpdater* event) {
    using Code = engine::EventAssetsUpdater::EventCode;
    switch (event->getEventCode()) {
        // These five outcomes end the update, good or bad, and all lead on: a missing or
        // unreadable manifest does not keep the player out.
        case Code::ERROR_NO_LOCAL_MANIFEST:
        case Code::ERROR_DOWNLOAD_MANIFEST:
        case Code::ERROR_PARSE_MANIFEST:
        case Code::ALREADY_UP_TO_DATE:
        case Code::UPDATE_FINISHED:
            requestBaseInfo();
            break;
        case Code::UPDATE_FAILED:
            // The count is raised before the test, so with a limit of 3 the first three failures
            // would download again and the fourth would go on.
            if (++_failedUpdateCount <= kMaxUpdateRetries) {
                _assetsUpdater->downloadFailedAssets();
            } else {
                // Out of retries: go on with the files the game has.
                _failedUpdateCount = 0;
                requestBaseInfo();
            }
            break;
        default:
            break;
    }
}

void LoadingScene::removeUpdaterListener() {
    if (_updaterListener && engine::Director::hasInstance()) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(
            _updaterListener.get());
        _updaterListener = nullptr;
    }
}

// --- Skeleton chain --------------------------------------------------------------------------

void LoadingScene::loadNextRoosterSkeleton() {
    // Runs on the main thread, once from init and then once per hand-back. The index goes from 0
    // to 1 before the first load. With a last race of 5, the sixth call would load nothing and end
    // the chain, so the progress step would be added six times.
    ++_skeletonIndex;
    addProgress(kSkeletonStepPercent);
    if (_skeletonIndex > kLastRace) {
        _skeletonsDone = true;
        return;
    }
    // A finished thread stays joinable until it is joined, and assigning a new one over it would
    // end the program. The last worker is joined in stopSkeletonChain instead.
    if (_skeletonWorker.joinable()) {
        _skeletonWorker.join();  // it has handed back already
    }
    // The worker only uses what exists before it starts: the store, the files found here and
    // the scheduler.
    RoosterSystem::getInstance();
    // std::thread copies its arguments, so the worker holds its own file list. The token is passed
    // weak: a shared copy would keep it alive and let a hand-back through after the chain was
    // stopped.
    _skeletonWorker = std::thread(&LoadingScene::loadRoosterSkeleton, this, _skeletonIndex,
                                  RoosterSystem::getSkeletonFiles(_skeletonIndex), getScheduler(),
                                  std::weak_ptr<bool>(_chainToken));
}

void LoadingScene::loadRoosterSkeleton(int race, const RoosterSystem::SkeletonFiles& files,
                                       engine::Scheduler* scheduler, std::weak_ptr<bool> token) {
    // The load itself runs on the worker. This layer is touched only in the function handed to the
    // main thread, and there only if the token still exists.
    RoosterSystem::getInstance()->loadSkeletonData(race, files);
    scheduler->performOnMainThread([this, token] {
        if (token.lock()) {
            loadNextRoosterSkeleton();
        }
    });
}

void LoadingScene::stopSkeletonChain() {
    // The token goes first: a hand-back queued while join waits then finds it expired and leaves
    // the layer alone. Calling this again does nothing more.
    _chainToken.reset();
    if (_skeletonWorker.joinable()) {
        _skeletonWorker.join();
    }
}

// --- Requests --------------------------------------------------------------------------------

void LoadingScene::requestBaseInfo() {
    rapidjson::Document body(rapidjson::kObjectType);
    auto& allocator = body.GetAllocator();
    // The allocator makes the value copy the text, because the string it comes from may not live
    // as long as the body.
    body.AddMember(
        "lang",
        rapidjson::Value(GameOptions::getInstance()->getCurrentLanguageCode().c_str(), allocator),
        allocator);
    // The version of the cached base info, which the shop system stores.
    const std::string version = engine::KeyValueStore::getInstance()->getStringForKey(
        ShopSystem::kVersionKey, ShopSystem::kNoVersion);
    body.AddMember("version", rapidjson::Value(version.c_str(), allocator), allocator);
    sendRequest(kBaseInfoApi, body, true);
}

void LoadingScene::requestLogin() {
    rapidjson::Document body(rapidjson::kObjectType);
    auto& allocator = body.GetAllocator();
    const GameOptions* options = GameOptions::getInstance();
    body.AddMember("DeviceId", rapidjson::Value(PlatformHelper::getUDID().c_str(), allocator),
                   allocator);
    body.AddMember("Market", options->getMarketBits(), allocator);
    body.AddMember("ClientVersion", options->getMinServerVersion(), allocator);
    sendRequest(kLoginApi, body, true);
}

void LoadingScene::sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) {
    if (apiName == kBaseInfoApi) {
        onBaseInfo(reply);
    } else if (apiName == kLoginApi) {
        onLogin(reply);
    }
    LayerExtension::sendRequestSuccedded(apiName, reply);
}

void LoadingScene::onBaseInfo(const rapidjson::Value& reply) {
    addProgress(kReplyPercent);
    ShopSystem* shop = ShopSystem::getInstance();
    const rapidjson::Value& data = loadingDataOf(reply);
    // No data: the stored version is current, so the cached copy serves.
    // The cache is written from the reply's own text, not serialised again.
    const FetchDataLayer* waitLayer = getPendingWaitLayer(kBaseInfoApi);
    const bool usable = data.IsNull()
                            ? shop->loadItemsFromCache()
                            : shop->initFromServer(reply, waitLayer ? waitLayer->getReplyText()
                                                                    : std::string_view());
    if (usable) {
        requestLogin();
    } else {
        loginFailed(kBadReplyKey);
    }
}

void LoadingScene::onLogin(const rapidjson::Value& reply) {
    GameOptions::getInstance()->loadUserOptions();
    const rapidjson::Value& data = loadingDataOf(reply);
    // A reply the session cannot read must not open the map with half a player.
    if (!UserSystem::getInstance()->init(data)) {
        loginFailed(kBadReplyKey);
        return;
    }
    RoosterSystem::getInstance()->addUserRoostersDataArray(data);
    addProgress(kReplyPercent);
    // Set as the last step, after the session and the roosters have taken the data, because it is
    // what allows update to open the map.
    _loginDone = true;
}

void LoadingScene::sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                                     const rapidjson::Value& reply) {
    // The retry button appears for either request whatever the cause, and the two causes below add
    // a popup. Failures of other requests go only to the base class.
    if (apiName == kBaseInfoApi || apiName == kLoginApi) {
        loginFailed(reasonKeyFor(cause));
        if (cause == FetchFailCause::MaintenanceMode) {
            pushPopup(MaintenancePopup::create());
        } else if (cause == FetchFailCause::InvalidClientVersion) {
            pushPopup(RatingForceUpdatePopup::create(false));
        }
    }
    LayerExtension::sendRequestFailed(apiName, cause, reply);
}

// --- Failure and retry -----------------------------------------------------------------------

const char* LoadingScene::reasonKeyFor(FetchFailCause cause) {
    // Three groups: no answer at all, an answer that refuses the player, and everything else,
    // which counts as an unreadable reply. Unauthorized, for example, gives kRefusedKey.
    switch (cause) {
        case FetchFailCause::HostUnavailable:
            return kNoAnswerKey;
        case FetchFailCause::MaintenanceMode:
        case FetchFailCause::InvalidClientVersion:
        case FetchFailCause::Unauthorized:
        case FetchFailCause::ForceMessageRefused:
        case FetchFailCause::ServerMessage:
            return kRefusedKey;
        default:
            return kBadReplyKey;
    }
}

// Ends the first chain for more than the login: bad base info and a missing map come here too. The
// percentage set here is where a retry goes on from, since retryCallback does not reset it.
void LoadingScene::loginFailed(const char* reasonKey) {
    AnalyticsWrapper::trackEvent(kLoginFailedEvent);
    if (_failureReason) {
        _failureReason->setStringByKey(reasonKey);
        _failureReason->setVisible(true);
    }
    _progressBar->setPercent(kFailedPercent);
    _retryButton->setScaleX(0);
    _retryButton->setVisible(true);
    _retryButton->runAction(easedScale(1, 1));
    _barSlot->setScaleX(1);
    _barSlot->runAction(easedScale(0, 1));
    _barSlot->setVisible(false);
}

void LoadingScene::retryCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) {
        return;
    }
    _retryButton->setScaleX(1);
    _barSlot->setScaleX(0);
    _barSlot->runAction(easedScale(1, 1));
    _retryButton->runAction(easedScale(0, 1));
    _retryButton->setVisible(false);
    if (_failureReason) {
        _failureReason->setVisible(false);
    }
    _barSlot->setVisible(true);
    // The whole first chain runs again, asset check included; the skeleton chain is left alone and
    // keeps its result.
    startDownload();
}

void LoadingScene::addProgress(float percent) {
    _progressBar->setPercent(_progressBar->getPercent() + percent);
}

// --- Tick ------------------------------------------------------------------------------------

void LoadingScene::update(float dt) {
    LayerExtension::update(dt);
    // The carrier market also waits for its payment service to be ready.
    if (!_skeletonsDone || !_loginDone || _mapRequested ||
        GameOptions::getInstance()->isWaitingForCarrier()) {
        return;
    }
    // Set before the scene is replaced, so that another frame of this layer cannot open a second
    // map.
    _mapRequested = true;
    AnalyticsWrapper::trackEvent(kLoginSucceededEvent);
    if (engine::Scene* map = createMapScene()) {
        engine::Director::getInstance()->replaceScene(map);
        return;
    }
    // No map to open: the retry runs the requests again and opens it then.
    _mapRequested = false;
    // Cleared so that update does not try again each frame; the login of the retry sets it.
    // _skeletonsDone stays true, as that chain is not run again.
    _loginDone = false;
    loginFailed(kNoMapKey);
}

engine::Scene* LoadingScene::createMapScene() const {
    return MapScene::createScene();
}

// The chain and the listener are stopped before the base class cleans up, as both could still call
// into this layer.
void LoadingScene::cleanup() {
    stopSkeletonChain();
    removeUpdaterListener();
    LayerExtension::cleanup();
}

void LoadingScene::describe(engine::PropertyList& properties) const {
    LayerExtension::describe(properties);
    properties.emplace_back("skeletons", std::to_string(_skeletonIndex));
    properties.emplace_back("skeletonsDone", _skeletonsDone ? "true" : "false");
    properties.emplace_back("loginDone", _loginDone ? "true" : "false");
}

}  // namespace Galdora
