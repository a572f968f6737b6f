/*
 * Builds the town screen and decides what it shows next: the map, the left-edge buttons, the
 * badges, the tutorial locks and a chain of popups. init creates the nodes; onEnter then takes
 * over the top bar, refreshes badges and popups, applies the tutorial state and starts listening
 * for live events, which onExit undoes. A tap on a building comes back from the map to
 * buildingTouched, which routes it to a screen opener. State is read afresh from the shared
 * systems on each refresh, so little is kept here beyond node pointers, the pending level-up
 * animation and the last back press.
 */
#include "game/world/map/map_scene.h"

#include <string>

#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/events/event_dispatcher.h"
#include "engine/runtime/director.h"
#include "engine/storage/key_value_store.h"
#include "game/core/data/core_hooks.h"
#include "game/core/data/game_configs.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/screens/request_hooks.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/notification_system.h"
#include "game/core/services/sound_manager.h"
#include "game/core/services/user_system.h"
#include "game/core/ui/message_box_popup.h"
#include "game/core/ui/rating_force_update_popup.h"
#include "game/roosters/inventory_system.h"
#include "game/roosters/rooster_system.h"
#include "game/roosters/shop_system.h"
#include "game/roosters/training_system.h"
#include "game/shop/chest_system.h"
#include "game/shop/daily_login_system.h"
#include "game/shop/live_ops_system.h"
#include "game/shop/piggy_bank_manager.h"
#include "game/world/map/map_hooks.h"
#include "game/world/map/top_bar.h"

namespace Galdora {

namespace {

const char* const kMapSheets[] = {"MapScene", "LiveOps"};
const char* const kCoverFrame = "MS_Cover.png";
const char* const kSettingsFrame = "MS_SettingButton.png";
const char* const kInboxFrame = "MS_InboxButton.png";
const char* const kFriendsFrame = "MS_FriendsButton.png";
const char* const kLiveOpsFrame = "MS_liveopsIcon.png";
const char* const kMapBadgeFrame = "MS_notification.png";
const char* const kTestFieldFrame = "MS_TestField.png";
const char* const kTestVersionKey = "TEST_VERSION";
const char* const kNeedRoosterKey = "BUILDING_NEED_ROOSTER";
const char* const kUnlockBuildingKey = "UNLOCK_BUILDING_MSG";
const char* const kExitTitleKey = "EXIT_MESSAGE_TITLE";
const char* const kExitTextKey = "EXIT_MESSAGE_TEXT";
const char* const kShopSound = "NewUI/NU_ShopSFX";

// Shared by the cover, the buttons, the live events label and the test mark; server messages go
// above them at 400.
constexpr int kOverlayZOrder = 80;
constexpr int kServerMessageZOrder = 400;
// The cover spans the view below the resources bar.
constexpr float kCoverHeightExtra = 2.8f;
// The height at which the cover is drawn at scale 1; addCover divides by it.
constexpr float kCoverArtHeight = 276.09f;
// The left-edge column, from the bottom.
constexpr float kButtonColumnX = 22;
// Row n sits at 26 + 42 * n above the view's origin: settings at 26, inbox at 68, friends at 110
// and live events at 152.
constexpr float kButtonColumnBottom = 26;
constexpr float kButtonColumnStep = 42;
constexpr float kBadgeScale = 0.5f;
constexpr float kLiveOpsLabelGap = 4;
constexpr float kLiveOpsLabelSize = 9;
constexpr float kLiveOpsBeatScale = 1.1f;
constexpr float kLiveOpsBeatSeconds = 0.3f;
constexpr float kLiveOpsBeatPause = 1;
// Distance in from the right edge and up from the bottom edge.
const engine::Vec2 kTestMarkInset(52, 18);
constexpr float kTestMarkScale = 0.9f;
constexpr float kTestLabelSize = 9;

// Server configuration switches.
constexpr int kClanSwitch = 62;
constexpr int kDailyLoginSwitch = 72;
constexpr int kTestVersionSwitch = 79;

// Tutorial steps the map starts or answers.
constexpr int kFirstStep = 1;
constexpr int kBarracksStep = 2;
constexpr int kCampaignStep = 4;
constexpr int kShopStep = 21;
constexpr int kNicknameStep = 24;
// An entry step is what the player arrives with; the map answers it by starting the step one
// higher, 25 leading to 26 and 31 to 32.
constexpr int kSecondBarracksEntry = 25;
constexpr int kSecondBarracksStep = 26;
constexpr int kRepairEntry = 31;
constexpr int kLastStep = 32;

constexpr int kArenaFight = 1;
constexpr int kUserLevelup = 0;
// Longest gap between two back presses that still opens the exit question.
constexpr int kExitConfirmSeconds = 2;
// The stored count at which the rating popup opens; see setRatingPopup for how the count moves.
constexpr int kRatingShowAt = 3;

// Owning no rooster marks a player who has not begun: the tutorial restarts at its first step, and
// badges, the popup chain and two of the buildings stay closed.
bool ownsRooster() {
    return RoosterSystem::getInstance()->getUserRoostersDataSize() > 0;
}

// The bar may not exist, in which case there is no back button to switch.
void setTopBarBackEnabled(bool enabled) {
    if (TopBar* bar = TopBar::getInstance()) {
        bar->setBackEnable(enabled);
    }
}

}  // namespace

engine::Scene* MapScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) {
        return nullptr;
    }
    scene->setName(kSceneName);
    // When the map layer cannot be made, the caller still gets a named but empty scene, so a
    // non-null result does not prove that a map is inside.
    if (MapScene* map = create()) {
        scene->addChild(map);
    }
    return scene;
}

MapScene* MapScene::create() {
    return engine::createRef(new MapScene(), [](MapScene* m) { return m->init(); });
}

// The order matters: the sheets come before the nodes that look up frames by name, and the buttons
// before the badge states at the end, which use pointers that addButtons fills.
bool MapScene::init() {
    if (!LayerExGlobalChat::init(true)) {
        return false;
    }
    // The map takes its touches through the buildings and buttons.
    setOpenAnimation(false);
    setCloseAnimation(false);
    setTouchMode(ClaimNoTouches);
    _levelUpAnimationPending = false;
    for (const char* sheet : kMapSheets) {
        GameHelpers::addLocalizedSpriteFrames(sheet);
    }
    if (!addCover()) {
        return false;
    }
    // The callback holds a plain this, not a reference, so the map does not keep its own parent
    // alive.
    _map = MapBackground::create([this](unsigned type) { buildingTouched(type); });
    if (!_map) {
        return false;
    }
    addChild(_map.get());
    if (!addButtons()) {
        return false;
    }
    addTestVersionMark();

    NotificationSystem* notifications = NotificationSystem::getInstance();
    // The inbox has one badge for three notification kinds; inboxCallback clears the same three,
    // and a kind added here must be added there too.
    _inboxBadge->setVisible(notifications->getUINotification(UI_NOTIFICATION_INBOX_FIRST_TAB) ||
                            notifications->getUINotification(UI_NOTIFICATION_INBOX_SECOND_TAB) ||
                            notifications->getUINotification(UI_NOTIFICATION_INBOX));
    _friendsBadge->setVisible(notifications->getUINotification(UI_NOTIFICATION_FRIEND_REQUESTS));
    return true;
}

// The cover is optional: without its frame the screen is still built.
bool MapScene::addCover() {
    _cover = engine::Sprite::createWithSpriteFrameName(kCoverFrame);
    if (!_cover) {
        return true;
    }
    auto* director = engine::Director::getInstance();
    const engine::Size view = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const TopBar* bar = TopBar::getInstance();
    // With a view 360 high and a bar of 40, the height is 360 - 40 + 2.8 = 322.8, the centre lies
    // 161.4 above the origin and the scale is 322.8 / 276.09, about 1.17. Without a bar the cover
    // takes the full view height plus the extra.
    const float height = view.height - (bar ? bar->getBackgroundHeight() : 0) + kCoverHeightExtra;
    _cover->setPosition(origin.x + view.width / 2, origin.y + height / 2);
    _cover->setScale(height / kCoverArtHeight);
    addChild(_cover, kOverlayZOrder);
    return true;
}

bool MapScene::addButtons() {
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    auto place = [&](int row) {
        return origin +
               engine::Vec2(kButtonColumnX,
                            kButtonColumnBottom + kButtonColumnStep * static_cast<float>(row));
    };
    // Makes one button of the column and ties it to a member handler. The tag is what getButton
    // later finds it by; a null result is left for the single check after the three calls.
    auto addButton = [&](const char* frame, ButtonTag tag, int row,
                         void (MapScene::*callback)(engine::Ref*,
                                                    engine::ui::Widget::TouchEventType)) {
        auto* button = engine::ui::Button::create(frame, "", "", engine::ui::TextureResType::PLIST);
        if (!button) {
            return static_cast<engine::ui::Button*>(nullptr);
        }
        button->setPosition(place(row));
        button->addTouchEventListener(
            [this, callback](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
                (this->*callback)(sender, type);
            });
        addChild(button, kOverlayZOrder, static_cast<int>(tag));
        return button;
    };
    auto* settings = addButton(kSettingsFrame, SettingsButton, 0, &MapScene::settingsCallback);
    auto* inbox = addButton(kInboxFrame, InboxButton, 1, &MapScene::inboxCallback);
    auto* friends = addButton(kFriendsFrame, FriendsButton, 2, &MapScene::friendCallback);
    _inboxBadge = engine::Sprite::createWithSpriteFrameName(kMapBadgeFrame);
    _friendsBadge = engine::Sprite::createWithSpriteFrameName(kMapBadgeFrame);
    // Settings, inbox, friends and both badges are required, so one missing frame makes init fail;
    // buttons already added go with the scene.
    if (!settings || !inbox || !friends || !_inboxBadge || !_friendsBadge) {
        return false;
    }
    const engine::Size inboxSize = inbox->getContentSize();
    _inboxBadge->setScale(kBadgeScale);
    // Placed right on the button's top right corner.
    _inboxBadge->setPosition(inboxSize.width, inboxSize.height);
    _inboxBadge->setVisible(false);
    inbox->addChild(_inboxBadge);

    const engine::Size friendsSize = friends->getContentSize();
    const engine::Size badgeSize = _friendsBadge->getContentSize() * kBadgeScale;
    _friendsBadge->setScale(kBadgeScale);
    // Moved in from the corner by a quarter of the drawn badge. On a button 40 wide, a badge 20
    // wide is drawn 10 wide and lands at x = 40 - 2.5 = 37.5.
    _friendsBadge->setPosition(friendsSize.width - badgeSize.width / 4,
                               friendsSize.height - badgeSize.height / 4);
    _friendsBadge->setVisible(false);
    friends->addChild(_friendsBadge);
    return createLiveOpsButton(place(3));
}

// The button and its countdown are built even when no event runs, and merely hidden, because
// customEventsCallbackV2 shows them later without building anything.
bool MapScene::createLiveOpsButton(const engine::Vec2& position) {
    _liveOpsButton =
        engine::ui::Button::create(kLiveOpsFrame, "", "", engine::ui::TextureResType::PLIST);
    _liveOpsLabel = gdLabel::create("", kLiveOpsLabelSize, LabelStyle::FirstOutlineShadow);
    if (!_liveOpsButton || !_liveOpsLabel) {
        return false;
    }
    _liveOpsButton->setPosition(position);
    _liveOpsButton->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            liveOpsButtonCallback(sender, type);
        });
    // One beat lasts 1 + 4 * 0.3 = 2.2 seconds: a pause, then two swells to 1.1 that each return
    // to 1.0, so the loop restarts without a jump in size.
    _liveOpsButton->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::DelayTime::create(kLiveOpsBeatPause),
                                 engine::ScaleTo::create(kLiveOpsBeatSeconds, kLiveOpsBeatScale),
                                 engine::ScaleTo::create(kLiveOpsBeatSeconds, 1.0f),
                                 engine::ScaleTo::create(kLiveOpsBeatSeconds, kLiveOpsBeatScale),
                                 engine::ScaleTo::create(kLiveOpsBeatSeconds, 1.0f))));
    addChild(_liveOpsButton, kOverlayZOrder, static_cast<int>(LiveOpsButton));

    // Anchored at its left middle, so the text grows to the right, away from the button, as the
    // countdown changes length. With a button 36 wide the label starts at x = 22 + 18 + 4 = 44.
    _liveOpsLabel->setAnchorPoint(engine::Vec2(0, 0.5f));
    _liveOpsLabel->setPosition(
        position + engine::Vec2(_liveOpsButton->getContentSize().width / 2 + kLiveOpsLabelGap, 0));
    addChild(_liveOpsLabel, kOverlayZOrder);
    showLiveOpsCountdown();

    const bool shown = LiveOpsSystem::getInstance()->getLiveOpsCount() >= 1;
    _liveOpsButton->setVisible(shown);
    _liveOpsLabel->setVisible(shown);
    return true;
}

// Drawn only when the server switch is on. Neither a missing frame nor a missing text fails the
// screen; without the text the bare mark is shown.
void MapScene::addTestVersionMark() {
    if (!GameConfigs::getInstance()->getConfig(kTestVersionSwitch).asBool()) {
        return;
    }
    auto* mark = engine::Sprite::createWithSpriteFrameName(kTestFieldFrame);
    if (!mark) {
        return;
    }
    auto* director = engine::Director::getInstance();
    const engine::Vec2 corner =
        director->getVisibleOrigin() + engine::Vec2(director->getVisibleSize().width, 0);
    // Measured from the bottom right corner: in a view 640 wide starting at 0, the mark's position
    // is x = 640 - 52 = 588 and y = 18.
    mark->setPosition(corner + engine::Vec2(-kTestMarkInset.x, kTestMarkInset.y));
    mark->setScale(kTestMarkScale);
    if (auto* label =
            gdLabel::createByKey(kTestVersionKey, kTestLabelSize, LabelStyle::FirstOutlineShadow)) {
        const engine::Size size = mark->getContentSize();
        label->setPosition(size.width / 2, size.height / 2);
        mark->addChild(label);
    }
    addChild(mark, kOverlayZOrder);
}

// Writes the time left, the event end minus the present time, so it must be called again to move
// on; the general tick event does that.
void MapScene::showLiveOpsCountdown() {
    if (_liveOpsLabel) {
        _liveOpsLabel->setString(GameHelpers::GetTimeFormattedShort(
            LiveOpsSystem::getInstance()->getTotalEventEndTime() -
            UserSystem::getInstance()->getNowTime()));
    }
}

// Entering and leaving

void MapScene::onEnter() {
    LayerExGlobalChat::onEnter();
    if (TopBar* bar = TopBar::getInstance()) {
        // The bar is reached through one shared instance, so the map claims it again on each entry
        // after another screen may have held it.
        bar->changeParent(this, /*showXpBar=*/true, /*force=*/true, /*showShopShortcuts=*/true);
    }
    // Runs before applyTutorialHooks, so it sees the tutorial step the player arrived with. During
    // the tutorial both the badges and the popup chain stand still, which leaves the badges to the
    // tutorial.
    refreshPopup();
    SoundManager::playMusic(kMapMusic);
    applyTutorialHooks();
    // Made once per stay on the screen. The lambda holds a plain this, so onExit has to take the
    // listener off before the scene can go away.
    if (!_liveOpsListener) {
        _liveOpsListener = engine::EventListenerCustom::create(
            LiveOpsEvent::kName,
            [this](engine::EventCustom* event) { customEventsCallbackV2(event); });
        getEventDispatcher()->addEventListenerWithFixedPriority(_liveOpsListener.get(), 1);
    }
}

void MapScene::onExit() {
    if (_liveOpsListener) {
        getEventDispatcher()->removeEventListener(_liveOpsListener.get());
        // Clearing the pointer lets the next onEnter register a new listener; otherwise its null
        // check would skip that and the countdown would stand still.
        _liveOpsListener = nullptr;
    }
    LayerExGlobalChat::onExit();
}

void MapScene::applyTutorialHooks() {
    UserSystem* user = UserSystem::getInstance();
    MapHooks& hooks = MapHooks::get();
    // The close callback owns a reference to the scene, so the scene is still alive when a
    // tutorial step closes, even if it has left the stage meanwhile.
    engine::RefPtr<MapScene> self(this);
    auto onClose = [self](int step) { self->tutorialCallback(step); };
    // Checked before the saved step: a player without a rooster goes to step 1 whatever step was
    // stored, with the buildings locked and the top bar's back button off.
    if (!ownsRooster()) {
        user->setTutorialStep(kFirstStep);
        setAllBuildingsEnable(false);
        setTopBarBackEnabled(false);
        hooks.startTutorialStep(kFirstStep, this, onClose);
        return;
    }
    // Outside the tutorial only the level and the fixed locks decide which buildings are open.
    if (!user->getIsTutorial()) {
        setDefaultBuildingEnable();
        return;
    }
    switch (user->tutorialStep) {
        case kCampaignStep:
            if (_map) {
                _map->setCampaignCameraForTutorial();
            }
            // Only the campaign building stays open and badged, so the player has one way on.
            setOneBuildingEnable(BUILDING_CAMPAIGN);
            break;
        case kNicknameStep:
            // Step 0 is stored as the tutorial ends, before the buildings and the back button are
            // released and the name is asked for.
            user->setTutorialStep(0);
            setDefaultBuildingEnable();
            setTopBarBackEnabled(true);
            SetNickName();
            break;
        case kSecondBarracksEntry:
            setAllBuildingsEnable(false);
            hooks.startTutorialStep(kSecondBarracksStep, this, onClose);
            break;
        case kRepairEntry:
            hooks.startTutorialStep(kLastStep, this, onClose);
            break;
        default:
            break;
    }
}

// Runs when a tutorial step started by this screen closes, with the number of the step that
// closed. Closing 1 stores and starts 2; closing 2 or 26 leaves just the barracks open; closing 32
// ends the tutorial.
void MapScene::tutorialCallback(int step) {
    switch (step) {
        case kFirstStep: {
            // The next step is stored before it starts, so the saved progress already stands at 2
            // while that step is on screen.
            UserSystem::getInstance()->setTutorialStep(kBarracksStep);
            engine::RefPtr<MapScene> self(this);
            MapHooks::get().startTutorialStep(kBarracksStep, this,
                                              [self](int next) { self->tutorialCallback(next); });
            break;
        }
        case kBarracksStep:
        case kSecondBarracksStep:
            setOneBuildingEnable(BUILDING_BARRACKS);
            break;
        case kShopStep:
            setOneBuildingEnable(BUILDING_SHOP);
            break;
        case kLastStep:
            UserSystem::getInstance()->setTutorialStep(0);
            setDefaultBuildingEnable();
            SetNickName();
            setTopBarBackEnabled(true);
            break;
        default:
            break;
    }
}

// Buildings

void MapScene::buildingTouched(unsigned type) {
    // The map hands over an unsigned number, so it is checked against the building list before it
    // is used. A refused tap returns here and leaves the building's notification standing.
    if (!isBuildingType(static_cast<int>(type)) || !isValidTouch(type)) {
        return;
    }
    // Visiting the building uses up its stored notification. This changes the record that
    // updateBuildingNotifications reads, not the badge node.
    NotificationSystem::getInstance()->setMapBuildingNotification(static_cast<int>(type), false);
    ScreenOpeners& openers = ScreenOpeners::get();
    switch (static_cast<int>(type)) {
        case BUILDING_ARENA:
            openers.fightSceneLoader(kArenaFight, 0);
            break;
        case BUILDING_ARSENAL:
            openers.arsenalScene();
            break;
        case BUILDING_BARRACKS:
            openers.inventoryScene();
            break;
        case BUILDING_CAMPAIGN:
            campaignCallback();
            break;
        case BUILDING_TOURNAMENT:
            tournamentCallback();
            break;
        case BUILDING_CLAN:
            // The clan building may be open on the map while the server switch is off; the tap
            // then opens nothing.
            if (GameConfigs::getInstance()->getConfig(kClanSwitch).asBool()) {
                openers.clanScene();
            }
            break;
        case BUILDING_SHOP:
            shopCallback();
            break;
        case BUILDING_DAILY_LOGIN:
            setDailyLoginPanel();
            break;
        case BUILDING_QUEST:
            openers.questPanel(this);
            break;
        case BUILDING_SECRET_SHOP:
            SoundManager::playSound(kShopSound);
            openers.secretShopScene();
            break;
        case BUILDING_SLOTS:
            openers.chestScene();
            break;
        case BUILDING_TRAINING:
            openers.trainingScene();
            break;
        case BUILDING_TRESURY:
            openers.dungeonScene();
            break;
        default:  // the inbox opens from its button
            break;
    }
}

bool MapScene::isValidTouch(unsigned type) {
    // Only the arena and training need a rooster; a tap on another building passes without one.
    if (ownsRooster() || (type != BUILDING_ARENA && type != BUILDING_TRAINING)) {
        return true;
    }
    CoreHooks::get().showError(GameHelpers::getLocalString(kNeedRoosterKey));
    return false;
}

void MapScene::campaignCallback() {
    ScreenOpeners::get().campaignScene(0);
}

void MapScene::shopCallback() {
    SoundManager::playSound(kShopSound);
    ScreenOpeners::get().shopScene(0, 0);
}

void MapScene::setDailyLoginPanel() {
    // The panel stays shut while one of the invitation code popups is a child of the scene, so the
    // two do not overlap.
    if (GameConfigs::getInstance()->getConfig(kDailyLoginSwitch).asBool() &&
        !getChildByName(kInvitationCodePopupName) && !getChildByName(kInvitationCodeDoneName)) {
        ScreenOpeners::get().dailyLoginPanel(this);
    }
}

void MapScene::setAllBuildingsEnable(bool enabled) {
    if (!_map) {
        return;
    }
    for (int type = 0; type < kBuildingCount; ++type) {
        _map->setBuildingEnable(type, enabled);
    }
}

void MapScene::setOneBuildingEnable(int type) {
    if (!_map) {
        return;
    }
    // The lock must go before the badge comes: the map refuses to show a badge on a building whose
    // lock shows. Swapping the two halves would leave the one open building without its badge.
    setAllBuildingsEnable(false);
    _map->setBuildingEnable(type, true);
    setAllBuildingsNotificationVisible(false);
    _map->setBuildingNotificationVisible(type, true);
}

// Starts from everything open and then closes again, so locks left by a tutorial step vanish. The
// tournament and the secret shop are closed at whatever level.
void MapScene::setDefaultBuildingEnable() {
    if (!_map) {
        return;
    }
    setAllBuildingsEnable(true);
    _map->setBuildingEnable(BUILDING_TOURNAMENT, false);
    _map->setBuildingEnable(BUILDING_SECRET_SHOP, false);
    const int level = UserSystem::getInstance()->level;
    for (int type = 0; type < kBuildingCount; ++type) {
        // A building opens at its unlock level, not after it: at level 5, one that needs 5 stays
        // open and one that needs 6 is closed.
        if (getBuildingUnlockLevel(type) > level) {
            _map->setBuildingEnable(type, false);
        }
    }
}

void MapScene::setBuildingNotificationVisible(int type, bool visible) {
    if (_map) {
        _map->setBuildingNotificationVisible(type, visible);
    }
}

void MapScene::setAllBuildingsNotificationVisible(bool visible) {
    for (int type = 0; type < kBuildingCount; ++type) {
        // Goes through the checked setter above, so no map check is needed here.
        setBuildingNotificationVisible(type, visible);
    }
}

void MapScene::updateOnClanJoinGlobalChatPopup() {
    if (_map) {
        _map->setBackgroundAnimations();
    }
}

// Badges

void MapScene::updateBuildingNotifications() {
    // Leaving early keeps the single badge that setOneBuildingEnable placed for the tutorial.
    if (UserSystem::getInstance()->getIsTutorial() || !ownsRooster()) {
        return;
    }
    // Badges are cleared first and the checks below only switch them on, so their order does not
    // matter and a reason that has passed loses its badge.
    setAllBuildingsNotificationVisible(false);
    ShopSystem* shop = ShopSystem::getInstance();
    const int64_t now = UserSystem::getInstance()->getNowTime();
    if (DailyLoginSystem::getInstance()->canClaim()) {
        setBuildingNotificationVisible(BUILDING_DAILY_LOGIN, true);
    }
    if (isTrainingNotification()) {
        setBuildingNotificationVisible(BUILDING_TRAINING, true);
    }
    if (isQuestNotification()) {
        setBuildingNotificationVisible(BUILDING_QUEST, true);
    }
    // One badge stands for three reasons: a new item, a sale still running or a chest offer. At
    // the very second the sale ends, the sale no longer counts.
    if (shop->getNewItemExists() || now < shop->getMaxSaleTime() ||
        ChestSystem::getInstance()->getOfferAvailable()) {
        setBuildingNotificationVisible(BUILDING_SHOP, true);
    }
    if (isSlotsNotification()) {
        setBuildingNotificationVisible(BUILDING_SLOTS, true);
    }
    if (isArsenalNotification()) {
        setBuildingNotificationVisible(BUILDING_ARSENAL, true);
    }
    // Adds the stored notifications, such as those for newly unlocked buildings, to the ones
    // worked out above; buildingTouched removes them one by one.
    for (int type : NotificationSystem::getInstance()->getMapBuildingsNotification()) {
        setBuildingNotificationVisible(type, true);
    }
}

bool MapScene::isTrainingNotification() const {
    // Without a training room no end time is looked at.
    if (TrainingSystem::getInstance()->getCurrentRoomId() <= 0) {
        return false;
    }
    const int64_t now = UserSystem::getInstance()->getNowTime();
    RoosterSystem* roosters = RoosterSystem::getInstance();
    for (int i = 0; i < roosters->getUserRoostersDataSize(); ++i) {
        const RoosterData* rooster = roosters->getUserRoostersData(i);
        // An end time of 0 means no training; without that test it would count as long finished.
        // With the time at 100, an end of 99 raises the badge and an end of 100 does not yet.
        if (rooster && rooster->getEndTrainTime() != 0 && rooster->getEndTrainTime() < now) {
            return true;
        }
    }
    return false;
}

bool MapScene::isQuestNotification() const {
    return NotificationSystem::getInstance()->getUINotification(UI_NOTIFICATION_QUESTS);
}

// Tells whether there is something to do with the chests. No chests give no badge and a ready one
// gives it at once; otherwise the badge shows when none is in progress. Two waiting chests show
// it, but one waiting beside one in progress does not.
bool MapScene::isSlotsNotification() const {
    const ChestSystem* chests = ChestSystem::getInstance();
    if (chests->getCurrentChestsCount() < 1) {
        return false;
    }
    for (const Chest* chest : chests->getChests()) {
        if (chest && chest->state == ChestState::Ready) {
            return true;
        }
    }
    return !chests->isAnyChestInProgress();
}

bool MapScene::isArsenalNotification() const {
    return InventorySystem::getInstance()->newItemAvailable();
}

void MapScene::updateNewUnlockBuildingsNotification() {
    const int level = UserSystem::getInstance()->level;
    for (int type = 0; type < kBuildingCount; ++type) {
        // Equality, not "at least", keeps buildings opened at lower levels from being announced
        // again. Several buildings may share a level; each then gets its own notification and
        // message.
        if (getBuildingUnlockLevel(type) == level) {
            NotificationSystem::getInstance()->setMapBuildingNotification(type, true);
            showNewUnlockBuildingsMessage(type);
        }
    }
}

void MapScene::showNewUnlockBuildingsMessage(int type) {
    // The inbox opens from its button, so it is not announced as a building. The range check also
    // guards the index into kBuildingKeys below.
    if (type == BUILDING_INBOX || !isBuildingType(type)) {
        return;
    }
    RequestHooks::get().showMessage(
        GameHelpers::formatLocalized(GameHelpers::getLocalString(kUnlockBuildingKey),
                                     GameHelpers::getLocalString(kBuildingKeys[type])));
}

// The popup chain

void MapScene::refreshPopup() {
    // The base class refreshes first, then the badges, then the popups.
    LayerExGlobalChat::refreshPopup();
    updateBuildingNotifications();
    updatePopups();
}

void MapScene::updatePopups() {
    // Nothing is added during the tutorial, before the first rooster, or while the rating popup is
    // still open under its name.
    if (UserSystem::getInstance()->getIsTutorial() || !ownsRooster() ||
        getChildByName(kRatingPopupName)) {
        return;
    }
    // The chain stops at the first function that returns true, so one pass opens at most one popup
    // and the order is the priority. Later functions are not even called, which matters for
    // setRatingPopup, since it counts its own calls.
    const bool pushed = setRoosterLeaguePromotion() || setUserLevelUpPopup() ||
                        setServerMessages() || SetNickName() || setRatingPopup() ||
                        showPiggyBankPopup() || showSpecialOfferPopup();
    // The bar's level-up animation waits for a pass that opens nothing. A level-up popup that
    // opens makes pushed true, so the animation is left for a later refresh, after the popups
    // ahead of it.
    if (!pushed && _levelUpAnimationPending) {
        if (TopBar* bar = TopBar::getInstance()) {
            bar->showLevelUpAnimation();
        }
        _levelUpAnimationPending = false;
    }
}

// A popup opened through its opener shows only once its subsystem has set the opener.

bool MapScene::setRoosterLeaguePromotion() {
    MapHooks& hooks = MapHooks::get();
    if (hooks.leagueResult() == 0) {
        return false;
    }
    ScreenOpeners::get().leaguePromotionPanel(this);
    // Cleared after the panel call, so the result is still there while the panel opens, and the
    // next pass does not open it again.
    hooks.clearLeagueResult();
    // Reports whether an opener was in place, not whether the result was handled; without one the
    // chain goes on to the next popup.
    return ScreenOpeners::get().leaguePromotionPanel.isSet();
}

bool MapScene::setUserLevelUpPopup() {
    UserSystem* user = UserSystem::getInstance();
    if (!user->levelUpPending) {
        return false;
    }
    ScreenOpeners::get().levelupPopup(this, kUserLevelup);
    user->levelUpPending = false;
    // Picked up at the end of updatePopups, in this same pass if no popup was opened.
    _levelUpAnimationPending = true;
    updateNewUnlockBuildingsNotification();
    return ScreenOpeners::get().levelupPopup.isSet();
}

// Shows one unseen message per pass; the rest wait for later passes. Nothing is shown over the
// invitation code popups.
bool MapScene::setServerMessages() {
    if (getChildByName(kInvitationCodePopupName) || getChildByName(kInvitationCodeDoneName)) {
        return false;
    }
    for (const ServerMessage& message : NotificationSystem::getInstance()->getServerMessages()) {
        if (!message.showMessage()) {
            continue;
        }
        auto* box = MessageBoxPopup::create(message.title, message.content, message.image,
                                            message.link, {}, {}, ButtonType::None,
                                            ButtonType::None, {}, LabelStyle::FirstOutlineShadow);
        if (!box) {
            return false;
        }
        addChild(box, kServerMessageZOrder);
        // Marked only once the box is on screen, so a box that could not be made leaves the
        // message unseen for another pass.
        message.markShown();
        return true;
    }
    return false;
}

// Asks for a name only while it is empty and the player owns a rooster. The tutorial also calls it
// directly, outside the chain, and ignores the result.
bool MapScene::SetNickName() {
    if (!UserSystem::getInstance()->name.empty() || !ownsRooster()) {
        return false;
    }
    ScreenOpeners::get().setNicknamePopup(this, false);
    return ScreenOpeners::get().setNicknamePopup.isSet();
}

bool MapScene::setRatingPopup() {
    auto* store = engine::KeyValueStore::getInstance();
    const int counter = store->getIntegerForKey(kRatingCounterKey, 0);
    // From 0, three calls raise the stored count to 3 and the fourth opens the popup and stores 4.
    // Later calls count on from there, moving away from 3, so the popup does not come back.
    if (counter != kRatingShowAt) {
        store->setIntegerForKey(kRatingCounterKey, counter + 1);
        return false;
    }
    // Stored before the popup is made, so a popup that cannot be made is not tried again.
    store->setIntegerForKey(kRatingCounterKey, kRatingShowAt + 1);
    auto* popup = RatingForceUpdatePopup::create(true);
    if (!popup) {
        return false;
    }
    // This name is what updatePopups looks for to hold the chain while the popup is open.
    popup->setName(kRatingPopupName);
    pushPopup(popup);
    return true;
}

bool MapScene::showPiggyBankPopup() {
    if (!PiggyBankManager::getInstance()->getShowPiggyBankPopup()) {
        return false;
    }
    ScreenOpeners::get().piggyBankOfferPopup(this);
    return ScreenOpeners::get().piggyBankOfferPopup.isSet();
}

bool MapScene::showSpecialOfferPopup() {
    const ChestSystem* chests = ChestSystem::getInstance();
    // Both are needed: a popup waiting to be shown and an offer that can still be taken.
    if (!chests->getOfferPopupPending() || !chests->getOfferAvailable()) {
        return false;
    }
    ScreenOpeners::get().oneTimeOffer(this);
    return ScreenOpeners::get().oneTimeOffer.isSet();
}

// Button handlers

engine::ui::Button* MapScene::getButton(ButtonTag tag) const {
    // Gives null when no child has the tag or the child is not a button, so callers have to check.
    return dynamic_cast<engine::ui::Button*>(getChildByTag(static_cast<int>(tag)));
}

void MapScene::settingsCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    // The handler is called for each phase of a touch; acting on the end alone opens the screen
    // once per tap.
    if (type == engine::ui::Widget::TouchEventType::ENDED) {
        ScreenOpeners::get().settingsScene(this);
    }
}

void MapScene::inboxCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) {
        return;
    }
    // The badge node and the stored kinds are cleared together; a kind left set would bring the
    // badge back when the scene is next built.
    _inboxBadge->setVisible(false);
    NotificationSystem* notifications = NotificationSystem::getInstance();
    for (int kind : {UI_NOTIFICATION_INBOX_FIRST_TAB, UI_NOTIFICATION_INBOX_SECOND_TAB,
                     UI_NOTIFICATION_INBOX}) {
        notifications->setUINotification(kind, false);
    }
    ScreenOpeners::get().inboxPanel(this);
}

void MapScene::friendCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) {
        return;
    }
    _friendsBadge->setVisible(false);
    NotificationSystem::getInstance()->setUINotification(UI_NOTIFICATION_FRIEND_REQUESTS, false);
    ScreenOpeners::get().friendPanel(this);
}

void MapScene::liveOpsButtonCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    // The count is read again at the tap, because the events may have run out since the button was
    // last shown.
    if (type == engine::ui::Widget::TouchEventType::ENDED &&
        LiveOpsSystem::getInstance()->getLiveOpsCount() > 0) {
        ScreenOpeners::get().liveOpsPopup(this);
    }
}

// Leaving the game

void MapScene::popThis() {
    // A back press first closes an open chat panel and is then used up, without counting towards
    // leaving the game.
    if (closeChatPanel()) {
        return;
    }
    const int64_t now = UserSystem::getInstance()->getNowTime();
    // The first press only records its time. Presses at 100 and 102 open the question, while 100
    // and 103 do not, though 103 then counts as a new first press. The name check prevents a
    // second box over an open one.
    if (now - _lastBackPress <= kExitConfirmSeconds && !getChildByName(kExitPopupName)) {
        auto* box = MessageBoxPopup::create(
            GameHelpers::getLocalString(kExitTitleKey), GameHelpers::getLocalString(kExitTextKey),
            MessageBoxPopup::selector(this, &MapScene::exitCallback),
            MessageBoxPopup::selector(this, &MapScene::cancelExitCallback), ButtonType::Positive,
            ButtonType::Negative, {}, LabelStyle::FirstOutlineShadow);
        if (box) {
            box->setName(kExitPopupName);
            pushPopup(box);
        }
    }
    _lastBackPress = now;
}

void MapScene::cancelExitCallback(engine::Ref*) {
    // The box is found by name, not through a stored pointer, so nothing can dangle once it has
    // closed.
    if (auto* box = dynamic_cast<LayerExtension*>(getChildByName(kExitPopupName))) {
        box->popThis();
    }
}

void MapScene::exitCallback(engine::Ref*) {
    engine::Director::getInstance()->end();
}

// Live events

void MapScene::customEventsCallbackV2(engine::EventCustom* event) {
    // Another kind of event, or a scene without the live events nodes, is ignored.
    auto* news = dynamic_cast<LiveOpsEvent*>(event);
    if (!news || !_liveOpsButton || !_liveOpsLabel) {
        return;
    }
    // Comes before the type check, so whichever live event arrives, the button and countdown
    // vanish once no event is left.
    if (LiveOpsSystem::getInstance()->getLiveOpsCount() < 1) {
        _liveOpsButton->setVisible(false);
        _liveOpsLabel->setVisible(false);
        return;
    }
    if (news->type != LiveOpsType::GeneralTick) {
        return;
    }
    _liveOpsButton->setVisible(true);
    // An ended event keeps its button, so the player can still open the popup, but loses the
    // countdown. Otherwise the tick makes the label visible again and rewrites the time left.
    if (news->ended) {
        _liveOpsLabel->setVisible(false);
    } else {
        _liveOpsLabel->setVisible(true);
        showLiveOpsCountdown();
    }
}

}  // namespace Galdora
