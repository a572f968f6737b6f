/*
 * Runs the screen between choosing a fight and the fight itself. init draws the player's rooster,
 * the bottom panel and the race column; the fight button then leads, by game type, to a begin
 * request, straight to the next screen or, online, through the match queue first. A good begin
 * reply fills RoosterSystem with the fighters, locks the controls through _mayStart, slides the
 * roosters in and hands over; a failed or unreadable one closes the screen. Callbacks given to
 * panels and popups test _alive first. In a dungeon _shownRooster points into _dungeonCopy, so the
 * two must change together.
 */
#include "game/fight/loader/fight_scene_loader.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "engine/actions/action_ease.h"
#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/runtime/director.h"
#include "engine/storage/key_value_store.h"
#include "game/core/data/core_hooks.h"
#include "game/core/data/game_configs.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/data/parser_helper.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/analytics_wrapper.h"
#include "game/core/services/socket_connection.h"
#include "game/core/services/sound_manager.h"
#include "game/core/services/user_system.h"
#include "game/fight/loader/fight_loader_hooks.h"
#include "game/roosters/equip_request.h"
#include "game/roosters/rooster_system.h"
#include "game/roosters/shop_system.h"
#include "game/roosters/training_system.h"

namespace Galdora {

namespace {

using engine::ui::TextureResType;
using engine::ui::Widget;
using PanelType = InventoryBottomPanel::PanelType;

// init loads all of these first, because buttons and badges are made from frame names.
const char* const kFightSceneLoaderSheets[] = {"Pvp", "FightSceneLoader", "InventoryScene",
                                               "LeaguePanel", "Buttons"};
constexpr const char* kOnlineButtonFrame = "BUTTONS_Fight.png";
constexpr const char* kFightSceneLoaderBadgeFrame = "FSL_LeagueBadge.png";
// The league number fills the %d, so league 3 asks for LEAGUE_Badge3.png.
constexpr const char* kLeagueBadgeFormat = "LEAGUE_Badge%d.png";
constexpr const char* kTotemFrame = "FSL_totem_blankBack.png";
constexpr const char* kFightSceneLoaderCrownFrame = "CA_Crown.png";
constexpr const char* kScoreKey = "FSL_SCORE";
constexpr const char* kCrownKey = "FSL_CROWN";
constexpr const char* kFightSceneLoaderOpeningAnimation = "Opening";
constexpr const char* kStartAnimation = "Start";

// Server configuration switch of the online team fight.
constexpr int kOnlineFightSwitch = 87;
// Tutorial steps: the fight button, and the first use of the online mode.
constexpr int kFightButtonStep = 6;
constexpr int kOnlineModeStep = 44;
constexpr int kLeagueTab = 0;
constexpr int kWeaponTab = 3;
// An armour button opens this tab plus its tag's distance from kFirstArmorTag, so a distance of 2
// opens tab 2.
constexpr int kFirstArmorTab = 0;
constexpr int kConsumableTab = 4;
constexpr int kFirstLeague = 1;
constexpr int kLastLeague = 6;
// An online end time of -1 means no end. It has to be tested before the check for 0 or less, which
// would catch it too.
constexpr int64_t kEndlessOnline = -1;
// Time left up to and including this is shown in the short form; from 86401 seconds on it is shown
// in days.
constexpr int64_t kFightSceneLoaderDaySeconds = 86400;
// putGymArmorOn takes slots 0 to 2 as the armour, so RoosterItemSlot must start with the three
// armour pieces.
constexpr int kArmorSlots = 3;

// Places on the background, from its centre.
const engine::Vec2 kPlayerOffset(0, -50);
// The second rooster of a team stands further out, a little higher and smaller, and is drawn at
// order 0, behind the first.
const engine::Vec2 kSecondPlayerOffset(-80, -45);
const engine::Vec2 kPlayerFightOffset(-120, -50);
const engine::Vec2 kSecondPlayerFightOffset(-200, -45);
const engine::Vec2 kOpponentFightOffset(120, -50);
const engine::Vec2 kSecondOpponentFightOffset(200, -45);
// Added to the visible width and counted from the centre, so opponents start past the right edge.
// At a width of 480 the first starts at 530, while the edge is at 240.
constexpr float kOpponentOutside = 50;
constexpr float kSecondOpponentOutside = 130;
constexpr float kSecondOpponentY = -45;
constexpr float kFightSceneLoaderRoosterScale = 0.85f;
constexpr float kTeamScale = 0.75f;
constexpr float kSecondTeamScale = 0.65f;
const engine::Size kFightSceneLoaderTouchAreaSize(160, 140);
// Half the touch area's width of 160, so that moving its left edge by this much centres it on the
// rooster.
constexpr float kTouchAreaLeft = 80;

// Places on the screen.
constexpr float kFightSceneLoaderBottomPanelY = 20.31f;
const engine::Vec2 kChooserPlace(86.44f, 192.66f);  // y from the top
const engine::Vec2 kBadgePlace(429.36f, 64.8f);     // y from the top
const engine::Vec2 kOnlineButtonPosition(433.42f, 90.48f);
const engine::Vec2 kOnlineChoosePosition(87.74f, 217.24f);
constexpr float kOnlineChooseSize = 13;
constexpr float kOnlineLabelSize = 11;
constexpr float kOnlineTimeSize = 12;
constexpr float kOnlineTimeRise = 20;
constexpr float kFightSceneLoaderBadgeTextSize = 8.4f;
constexpr float kBadgeValueSize = 9;
// The badge's titles end where a gap before their values begins, whatever their length.
const engine::Vec2 kScoreTitlePosition(33, 14);
const engine::Vec2 kFightSceneLoaderScorePosition(36, 14);
const engine::Vec2 kCrownTitlePosition(33, 3);
const engine::Vec2 kFightSceneLoaderCrownPosition(36, 3);
// Titles are anchored at their right edge and values at their left: a title ends at x 33 and its
// value starts at 36.
const engine::Vec2 kTitleAnchor(1, 0.5f);
const engine::Vec2 kValueAnchor(0, 0.5f);
const engine::Vec2 kCrownIconPosition(58, 3);
constexpr float kCrownIconScale = 0.4f;
constexpr float kTotemDropSeconds = 0.3f;
constexpr float kFightSceneLoaderPulseScale = 1.1f;
constexpr float kFightSceneLoaderPulseSeconds = 0.1f;
// One pulse is 0.1 seconds up and 0.1 down, so two take 0.4 seconds.
constexpr unsigned kPulses = 2;

const engine::Color3B kOpponentStandColor(255, 60, 60);
const engine::Color3B kPlayerStandColor(60, 255, 60);

// Asked again at each use, so a tutorial that ends while the screen is open frees the back key at
// once.
bool isTutorial() {
    return UserSystem::getInstance()->getIsTutorial();
}

}  // namespace

// ---- creation -------------------------------------------------------------------------------

engine::Scene* FightSceneLoader::createScene(GameType gameType, int64_t id) {
    // The scene holds the loader alone. If either cannot be made the caller gets null, so the
    // result has to be checked before it is shown.
    engine::Scene* scene = engine::Scene::create();
    FightSceneLoader* loader = create(gameType, id);
    if (!scene || !loader) {
        return nullptr;
    }
    scene->addChild(loader);
    return scene;
}

engine::Scene* FightSceneLoader::createSceneDungeonMode(int dungeonId, int level) {
    engine::Scene* scene = engine::Scene::create();
    FightSceneLoader* loader = createDungeonMode(dungeonId, level);
    if (!scene || !loader) {
        return nullptr;
    }
    scene->addChild(loader);
    return scene;
}

FightSceneLoader* FightSceneLoader::create(GameType gameType, int64_t id) {
    return engine::createRef(new FightSceneLoader(),
                             [&](FightSceneLoader* loader) { return loader->init(gameType, id); });
}

FightSceneLoader* FightSceneLoader::createDungeonMode(int dungeonId, int level) {
    return engine::createRef(new FightSceneLoader(), [&](FightSceneLoader* loader) {
        return loader->initDungeonMode(dungeonId, level);
    });
}

// Callbacks hold this flag weakly. It turns false before the members go, so a callback that runs
// during the destruction already sees a dead screen, even while the pointer can still be locked.
FightSceneLoader::~FightSceneLoader() {
    *_alive = false;
}

// Reads the digits from the units up, the order in which encodeRaces stores the picks: 42 gives
// {2, 4}. The sign is dropped, and 0 gives an empty list.
std::vector<int> FightSceneLoader::getRoosterOrder(int64_t n) {
    std::vector<int> digits;
    for (n = n < 0 ? -n : n; n > 0; n /= 10) {
        digits.push_back(static_cast<int>(n % 10));
    }
    return digits;
}

// Counts from the left as the number is written, the reverse of getRoosterOrder. In 42, race 4 is
// at index 1 of two digits, so 2 - 1 = 1, and race 2 gives 2 - 0 = 2. The leftmost wins among
// equal digits; a race that is absent gives -1.
int FightSceneLoader::getCurrentRoosterPosition(int64_t n, int race) {
    const std::vector<int> digits = getRoosterOrder(n);
    // The test reads i before the decrement, so the body still runs for index 0 and the unsigned i
    // is not used after it wraps.
    for (size_t i = digits.size(); i-- > 0;) {
        if (digits[i] == race) {
            return static_cast<int>(digits.size() - i);
        }
    }
    return -1;
}

bool FightSceneLoader::initDungeonMode(int dungeonId, int level) {
    _dungeonId = dungeonId;
    _dungeonLevel = level;
    // The 1 is only a filler for _id: a dungeon's request body takes the dungeon id and level
    // instead.
    return init(GameType::Dungeon, 1);
}

// The order matters. The game type is set first because showPlayer and the panel branch on it; the
// background comes before the skeleton that stands on it, and the rooster before the panel and the
// chooser, which read _shownRooster.
bool FightSceneLoader::init(GameType gameType, int64_t id) {
    if (!initWithColor(engine::Color4B::BLACK)) {
        return false;
    }
    _gameType = gameType;
    _id = id;
    for (const char* sheet : kFightSceneLoaderSheets) {
        GameHelpers::addLocalizedSpriteFrames(sheet);
    }
    auto* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    _background = engine::Sprite::create(kBackgroundFile);
    if (!_background) {
        return false;
    }
    _background->setPosition(origin + engine::Vec2(visible.width / 2, visible.height / 2));
    addChild(_background);

    if (!showPlayer() || !setBottomPanel()) {
        return false;
    }
    // The callback tests the flag before it touches this, because the flag is gone or false once
    // the screen is destroyed.
    const auto self = std::weak_ptr<bool>(_alive);
    _chooser = FightLoaderChooseRooster::create(
        [this, self](int race) {
            if (!self.expired() && *self.lock()) {
                roosterCallback(race);
            }
        },
        true);
    if (!_chooser) {
        return false;
    }
    _chooser->setPosition(origin + engine::Vec2(kChooserPlace.x, visible.height - kChooserPlace.y));
    // The ticks appear when toggleOnlineMode goes online.
    _chooser->setTikButtonsVisibility(false);
    // This sets the glow without running the callback, so it sets off no change of rooster.
    _chooser->setSelectedGlow(_shownRooster->getRace());
    addChild(_chooser);

    if (_gameType == GameType::Arena) {
        showLeagueBadge();
    }
    // The result is ignored, since the screen works without the online mode.
    if (_gameType == GameType::Arena || _gameType == GameType::Online) {
        buildOnlineMode();
    }
    // Runs in each game type; without an online button oneSecondUpdate returns at once.
    schedule([this](float dt) { oneSecondUpdate(dt); }, 1, kOnlineTimerKey);
    return true;
}

bool FightSceneLoader::showPlayer() {
    RoosterData* current = RoosterSystem::getInstance()->getCurrentRoosterData();
    if (!current) {
        return false;
    }
    _shownRooster = roosterToShow(current);
    // Kept for the begin request, which sends the id and not the record.
    _shownRoosterId = _shownRooster->getId();
    _playerSkeleton =
        addRoosterSkeleton(_shownRooster, kPlayerOffset, kFightSceneLoaderRoosterScale,
                           RoosterDirection::PlayerSide, 1);
    if (!_playerSkeleton) {
        return false;
    }
    addRoosterTouchArea(_playerSkeleton);
    playOpening(_playerSkeleton);
    return true;
}

// Outside the dungeon this is the stored record itself, so a change through _shownRooster changes
// the player's own rooster. In the dungeon it is a copy owned by _dungeonCopy, and the pointer
// lasts until that member is replaced.
RoosterData* FightSceneLoader::roosterToShow(RoosterData* rooster) {
    if (_gameType != GameType::Dungeon) {
        return rooster;
    }
    // The dungeon fight takes only the consumable along.
    auto copy = std::make_unique<RoosterData>();
    copy->initWithRoosterData(rooster);
    std::vector<int> items(copy->getAssignedItems().begin(), copy->getAssignedItems().end());
    // Clears each slot before the consumable; that slot and the ones after it keep their items.
    std::fill(items.begin(), items.begin() + static_cast<int>(RoosterItemSlot::Consumable), 0);
    copy->setAssignedItems(items);
    // This frees the previous copy unless the caller has moved it out first, as roosterCallback
    // does.
    _dungeonCopy = std::move(copy);
    return _dungeonCopy.get();
}

// The offset counts from the background's centre. Null when the drawing cannot be made: showPlayer
// gives up then, while the later callers carry on without it.
RoosterSkeleton* FightSceneLoader::addRoosterSkeleton(RoosterData* rooster,
                                                      const engine::Vec2& offset, float scale,
                                                      RoosterDirection direction, int zOrder) {
    RoosterSkeleton* skeleton = RoosterSkeleton::create(rooster);
    if (!skeleton) {
        return nullptr;
    }
    skeleton->setPosition(centreOf(_background) + offset);
    skeleton->setScale(scale, false);
    skeleton->setDirection(direction);
    skeleton->toggleStandAnimation(true, false, engine::Color3B::WHITE, 1, false);
    skeleton->toggleLevelLabel(true);
    _background->addChild(skeleton, zOrder);
    return skeleton;
}

void FightSceneLoader::addRoosterTouchArea(RoosterSkeleton* skeleton) {
    auto* area = engine::ui::Layout::create();
    if (!area) {
        return;
    }
    area->setName(kRoosterTouchAreaName);
    area->setContentSize(kFightSceneLoaderTouchAreaSize);
    // The area is a child of the background, not of the skeleton, so it stays behind when the
    // rooster slides off. By then _mayStart is false and openInventory refuses the touch.
    area->setPosition(skeleton->getPosition() - engine::Vec2(kTouchAreaLeft, 0));
    area->setTouchEnabled(true);
    const auto self = std::weak_ptr<bool>(_alive);
    area->addTouchEventListener([this, self](engine::Ref*, Widget::TouchEventType type) {
        if (type == Widget::TouchEventType::ENDED && !self.expired() && *self.lock()) {
            openInventory(kWeaponTab);
        }
    });
    _background->addChild(area, skeleton->getLocalZOrder());
}

void FightSceneLoader::playOpening(RoosterSkeleton* skeleton) {
    // When the opening cannot be set, setAnimation returns false and the idle loop starts
    // directly. Otherwise the idle loop is queued behind the opening.
    if (_gameType != GameType::PatternTraining &&
        skeleton->setAnimation(0, kFightSceneLoaderOpeningAnimation, false)) {
        skeleton->addAnimation(0, RoosterSkeleton::kIdleAnimation, true);
    } else {
        skeleton->setAnimation(0, RoosterSkeleton::kIdleAnimation, true);
    }
}

// Rebuilds the panel from nothing, so it can be called whenever _shownRooster changes.
bool FightSceneLoader::setBottomPanel() {
    if (_bottomPanel) {
        _bottomPanel->removeFromParent();
        _bottomPanel = nullptr;
    }
    // init's call finds _firstEnter still true and leaves the armour alone; the first onEnter then
    // comes back here through roosterCallback and puts it on. It must go on before the panel is
    // made from the rooster.
    if (_gameType == GameType::PatternTraining && !_firstEnter) {
        putGymArmorOn();
    }
    const PanelType type =
        _gameType == GameType::Dungeon ? PanelType::DungeonFight : PanelType::Fight;
    const auto self = std::weak_ptr<bool>(_alive);
    _bottomPanel = InventoryBottomPanel::create(
        type, _shownRooster,
        [this, self](int tag) {
            if (!self.expired() && *self.lock()) {
                inventoryBottomPanelCallback(tag);
            }
        },
        static_cast<int>(_gameType));
    if (!_bottomPanel) {
        return false;
    }
    const auto* director = engine::Director::getInstance();
    _bottomPanel->setPosition(
        director->getVisibleOrigin() +
        engine::Vec2(director->getVisibleSize().width / 2, kFightSceneLoaderBottomPanelY));
    // A new panel must take over the current lock, or a rebuild during the hand-over would offer
    // the fight button again.
    _bottomPanel->setButtonEnable(_mayStart);
    addChild(_bottomPanel);
    return true;
}

// The rooster must be wearing its own armour when this runs, because what it wears is noted as its
// own. roosterCallback takes the gym armour off first, and equipReplied reloads the record first.
void FightSceneLoader::putGymArmorOn() {
    std::vector<int> ownArmor;
    for (int slot = 0; slot < kArmorSlots; ++slot) {
        ownArmor.push_back(_shownRooster->getAssignedItemId(static_cast<RoosterItemSlot>(slot)));
    }
    TrainingSystem* training = TrainingSystem::getInstance();
    training->clonePlayerArmorItems(ownArmor);
    _shownRooster->setGymArmor(training->getCurrentRoomId());
    _gymArmorOn = true;
}

// May run twice in a row: the flag keeps the second call from dressing the rooster again. The
// saved list has to be read before it is cleared.
void FightSceneLoader::takeGymArmorOff() {
    TrainingSystem* training = TrainingSystem::getInstance();
    if (_gymArmorOn && _shownRooster) {
        _shownRooster->clearGymArmor(training->getPlayerArmorItems());
    }
    _gymArmorOn = false;
    training->clearPlayerArmorItems();
}

// ---- badges and the online mode -------------------------------------------------------------

void FightSceneLoader::showLeagueBadge() {
    // refreshPopup calls this again, so the old badge goes first.
    if (_badge) {
        _badge->removeFromParent();
        _badge = nullptr;
    }
    auto* badge =
        engine::ui::Button::create(kFightSceneLoaderBadgeFrame, {}, {}, TextureResType::PLIST);
    if (!badge) {
        return;
    }
    const auto* director = engine::Director::getInstance();
    badge->setPosition(
        director->getVisibleOrigin() +
        engine::Vec2(kBadgePlace.x, director->getVisibleSize().height - kBadgePlace.y));
    const auto self = std::weak_ptr<bool>(_alive);
    badge->addTouchEventListener([this, self](engine::Ref*, Widget::TouchEventType type) {
        if (type == Widget::TouchEventType::ENDED && !self.expired() && *self.lock()) {
            ScreenOpeners::get().leaguePanel(this, kLeagueTab);
        }
    });
    const FightLoaderHooks::LeagueStanding standing = FightLoaderHooks::get().leagueStanding();
    // The neutral standing has league 0, which shows the badge and its numbers without a league
    // picture.
    if (standing.league >= kFirstLeague && standing.league <= kLastLeague) {
        if (engine::Sprite* league = engine::Sprite::createWithSpriteFrameName(
                GameHelpers::formatLocalized(kLeagueBadgeFormat, standing.league))) {
            league->setPosition(centreOf(badge));
            badge->addChild(league);
        }
    }
    const struct {
        const char* key;
        int value;
        engine::Vec2 titlePosition;
        engine::Vec2 valuePosition;
    } rows[] = {{kScoreKey, standing.score, kScoreTitlePosition, kFightSceneLoaderScorePosition},
                {kCrownKey, standing.crowns, kCrownTitlePosition, kFightSceneLoaderCrownPosition}};
    for (const auto& row : rows) {
        gdLabel* title = gdLabel::createByKey(row.key, kFightSceneLoaderBadgeTextSize,
                                              LabelStyle::FirstOutlineShadow);
        gdLabel* value = gdLabel::create(std::to_string(row.value), kBadgeValueSize,
                                         LabelStyle::FirstOutlineShadow);
        // A title and its value are added together or not at all.
        if (title && value) {
            title->setAnchorPoint(kTitleAnchor);
            title->setPosition(row.titlePosition);
            value->setAnchorPoint(kValueAnchor);
            value->setPosition(row.valuePosition);
            badge->addChild(title);
            badge->addChild(value);
        }
    }
    if (engine::Sprite* crown =
            engine::Sprite::createWithSpriteFrameName(kFightSceneLoaderCrownFrame)) {
        crown->setPosition(kCrownIconPosition);
        crown->setScale(kCrownIconScale);
        badge->addChild(crown);
    }
    _badge = badge;
    addChild(badge);
}

// Drops the totem badge in from above. Only a clan fight gets here and the league badge belongs to
// the arena, so _badge is free to take it.
void FightSceneLoader::showTotemBadge() {
    auto* badge =
        engine::ui::Button::create(kFightSceneLoaderBadgeFrame, {}, {}, TextureResType::PLIST);
    if (!badge) {
        return;
    }
    if (engine::Sprite* totem = engine::Sprite::createWithSpriteFrameName(kTotemFrame)) {
        totem->setPosition(centreOf(badge));
        badge->addChild(totem);
    }
    const auto* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const float height = director->getVisibleSize().height;
    const engine::Vec2 place = origin + engine::Vec2(kBadgePlace.x, height - kBadgePlace.y);
    // Starts one badge height above the top edge. With the origin at 0 and a visible height of
    // 320, it comes to rest at 320 - 64.8 = 255.2.
    badge->setPosition(engine::Vec2(place.x, origin.y + height + badge->getContentSize().height));
    badge->runAction(
        engine::EaseBounceOut::create(engine::MoveTo::create(kTotemDropSeconds, place)));
    _badge = badge;
    addChild(badge);
}

// The mode needs its server switch and two roosters. On false _onlineButton stays null, which is
// what the rest of the screen tests to see whether the mode exists.
bool FightSceneLoader::buildOnlineMode() {
    if (!GameConfigs::getInstance()->getConfig(kOnlineFightSwitch).asBool() ||
        RoosterSystem::getInstance()->getUserRoostersDataSize() < 2) {
        return false;
    }
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    _onlineChooseLabel =
        gdLabel::createByKey(kOnlineChooseKey, kOnlineChooseSize, LabelStyle::FirstOutlineShadow);
    _onlineButton = engine::ui::Button::create(kOnlineButtonFrame, {}, {}, TextureResType::PLIST);
    _onlineLabel =
        gdLabel::createByKey(kOnlineKey, kOnlineLabelSize, LabelStyle::FirstOutlineShadow);
    // All three or none: toggleOnlineMode tests just the button and then uses both labels.
    if (!_onlineChooseLabel || !_onlineButton || !_onlineLabel) {
        _onlineChooseLabel = nullptr;
        _onlineButton = nullptr;
        _onlineLabel = nullptr;
        return false;
    }
    _onlineChooseLabel->setPosition(origin + kOnlineChoosePosition);
    _onlineChooseLabel->setVisible(false);
    addChild(_onlineChooseLabel);
    // The name is the mode's state: with this one the next touch goes online.
    _onlineButton->setName(kOnlineButtonName);
    _onlineButton->setPosition(origin + kOnlineButtonPosition);
    _onlineButton->addTouchEventListener([this](engine::Ref* sender, Widget::TouchEventType type) {
        onlineModeButtonTouched(sender, type);
    });
    _onlineLabel->setName(kOnlineLabelName);
    _onlineLabel->setPosition(centreOf(_onlineButton));
    _onlineButton->addChild(_onlineLabel);
    addChild(_onlineButton);

    const int64_t endTime = UserSystem::getInstance()->onlineFightEndTime;
    if (endTime == kEndlessOnline) {
        _onlineButton->setEnabled(true);
    } else if (endTime <= 0) {
        _onlineButton->setEnabled(false);
    } else if (endTime > UserSystem::getInstance()->getNowTime()) {
        _onlineButton->setEnabled(true);
        // The countdown label is made only for an end time still ahead, and its presence later
        // decides whether oneSecondUpdate counts.
        _onlineTimeLabel = gdLabel::create("", kOnlineTimeSize, LabelStyle::FirstOutlineShadow);
        if (_onlineTimeLabel) {
            _onlineTimeLabel->setPosition(centreOf(_onlineButton) +
                                          engine::Vec2(0, kOnlineTimeRise));
            _onlineButton->addChild(_onlineTimeLabel);
            // Fills the label now, as the timer's next run may be a second away.
            updateOnlineButtonTime(endTime);
        }
    }
    return true;
}

// Needs the button and the time label; both callers check them first.
void FightSceneLoader::updateOnlineButtonTime(int64_t endTime) {
    const int64_t left = endTime - UserSystem::getInstance()->getNowTime();
    if (left <= 0) {
        _onlineButton->setEnabled(false);
        _onlineTimeLabel->setVisible(false);
        return;
    }
    _onlineTimeLabel->setString(left <= kFightSceneLoaderDaySeconds
                                    ? GameHelpers::GetTimeFormattedShort(left)
                                    : GameHelpers::getFutureDaysString(left));
}

void FightSceneLoader::oneSecondUpdate(float) {
    if (!_onlineButton) {
        return;
    }
    // Read again each second, so an end time that changes while the screen is open takes effect
    // without a rebuild.
    const int64_t endTime = UserSystem::getInstance()->onlineFightEndTime;
    if (endTime == kEndlessOnline) {
        _onlineButton->setEnabled(true);
    } else if (_onlineTimeLabel) {
        updateOnlineButtonTime(endTime);
    }
}

void FightSceneLoader::onlineModeButtonTouched(engine::Ref*, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) {
        return;
    }
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    // Shows the tutorial step at the first touch only. The flag is stored as soon as the step
    // opens, so leaving it early does not bring it back.
    if (!store->getBoolForKey(kOnlineTutorialKey)) {
        ScreenOpeners::get().tutorialStep(this, kOnlineModeStep, nullptr);
        store->setBoolForKey(kOnlineTutorialKey, true);
    }
    toggleOnlineMode();
}

void FightSceneLoader::toggleOnlineMode() {
    if (!_onlineButton) {
        return;
    }
    // The name tells which way to switch. Changing _gameType then redirects the fight button, the
    // request name, the reply reader and the socket check in update.
    const bool goOnline = _onlineButton->getName() == kOnlineButtonName;
    _gameType = goOnline ? GameType::Online : GameType::Arena;
    _onlineButton->setName(goOnline ? kOfflineButtonName : kOnlineButtonName);
    _onlineLabel->setStringByKey(goOnline ? kOfflineKey : kOnlineKey);
    _onlineChooseLabel->setVisible(goOnline);
    _chooser->setTikButtonsVisibility(goOnline);
    if (_onlineTimeLabel) {
        _onlineTimeLabel->setVisible(!goOnline);
    }
    // Offline, update no longer touches the button, so a lock left by a missing socket has to be
    // lifted here.
    if (!goOnline && _bottomPanel) {
        _bottomPanel->setButtonEnable(_mayStart);
    }
}

// ---- the screen's life ----------------------------------------------------------------------

void FightSceneLoader::onEnter() {
    LayerExtension::onEnter();
    ScreenOpeners::get().topBar(this, true, true, true);
    SoundManager::playMusic(kMusic);
    if (isTutorial() && _bottomPanel && _bottomPanel->getButton()) {
        ScreenOpeners::get().tutorialStep(this, kFightButtonStep, _bottomPanel->getButton());
    }
    if (_gameType == GameType::PatternTraining && _firstEnter) {
        // Must be false before the call, because setBottomPanel tests it. Choosing the race
        // already shown is allowed in the gym and serves to put the armour on.
        _firstEnter = false;
        roosterCallback(_shownRooster->getRace());
    }
}

void FightSceneLoader::onExit() {
    // The gym armour sits on the player's stored record, so it comes off when the screen leaves.
    if (_gameType == GameType::PatternTraining) {
        takeGymArmorOff();
    }
    LayerExtension::onExit();
}

void FightSceneLoader::cleanup() {
    // True while an online session exists that the fight screen has not taken. The flag is cleared
    // first, so the session is not given up twice.
    if (_onlineFightPending) {
        _onlineFightPending = false;
        FightLoaderHooks::get().abandonOnlineFight();
    }
    LayerExtension::cleanup();
}

void FightSceneLoader::update(float dt) {
    LayerExtension::update(dt);
    // Only the online mode ties the fight button to the socket, so the other types stop here.
    if (_gameType != GameType::Online || !_bottomPanel) {
        return;
    }
    const SocketConnection* socket = SocketConnection::get();
    const bool registered = socket && socket->getIsSocketRegistered();
    // Both are needed: without _mayStart a registered socket would unlock the button again during
    // the hand-over.
    _bottomPanel->setButtonEnable(registered && _mayStart);
}

// The tutorial swallows the back key, and popThis below is blocked the same way.
void FightSceneLoader::keyBack() {
    if (!isTutorial()) {
        LayerExtension::keyBack();
    }
}

void FightSceneLoader::popThis() {
    if (!isTutorial()) {
        LayerExtension::popThis();
    }
}

// Calls the base class directly, past the tutorial block in popThis, so a failed fight begin
// closes the screen even in the tutorial.
void FightSceneLoader::abandon() {
    LayerExtension::popThis();
}

void FightSceneLoader::refreshPopup() {
    LayerExtension::refreshPopup();
    // The badge is built from the standing at one moment, so it is made anew here.
    if (_gameType == GameType::Arena) {
        showLeagueBadge();
    }
    ScreenOpeners::get().topBar(this, true, true, true);
}

void FightSceneLoader::hideUI() {
    // The element type is spelled out because the three pointers have different types. The online
    // ones are null when that mode was not built.
    for (engine::Node* node :
         std::initializer_list<engine::Node*>{_onlineButton, _chooser, _onlineChooseLabel}) {
        if (node) {
            node->setVisible(false);
        }
    }
}

// ---- touches --------------------------------------------------------------------------------

void FightSceneLoader::inventoryBottomPanelCallback(int tag) {
    const bool training = _gameType == GameType::PatternTraining;
    // Only the fight button gets past this switch; the other tags open an inventory tab or do
    // nothing, and return. In the gym just the weapon can be changed, as the armour there is the
    // room's.
    switch (tag) {
        case InventoryBottomPanel::kFightTag:
            break;
        case InventoryBottomPanel::kWeaponTag:
            openInventory(kWeaponTab);
            return;
        case InventoryBottomPanel::kFirstArmorTag:
        case InventoryBottomPanel::kSecondArmorTag:
        case InventoryBottomPanel::kThirdArmorTag:
            if (!training) {
                openInventory(kFirstArmorTab + tag - InventoryBottomPanel::kFirstArmorTag);
            }
            return;
        case InventoryBottomPanel::kConsumableTag:
            if (!training) {
                openInventory(kConsumableTab);
            }
            return;
        default:
            return;
    }
    // Any end time other than 0 refuses the fight, even one already passed, until it is reset. The
    // gym is exempt.
    if (_shownRooster->getEndTrainTime() != 0 && !training) {
        CoreHooks::get().showError(GameHelpers::getLocalString(kTrainingRefusalKey));
        return;
    }
    switch (_gameType) {
        // beginApiName has no name for a raid, so the default branch would send nothing.
        case GameType::Raid:
            onFightButtonClickCallback();
            return;
        case GameType::PatternTraining: {
            hideUI();
            // The gym needs no begin request: the opponent is made here. If race 1 cannot be
            // loaded, a common rooster with random body parts takes its place.
            auto dummy = std::make_unique<RoosterData>();
            if (!dummy->initWithRace(1)) {
                dummy->initCommon(1);
                dummy->randomizeBodyParts();
            }
            RoosterSystem* roosters = RoosterSystem::getInstance();
            roosters->initPlayerRoostersData(_shownRooster);
            roosters->initOpponentRoostersData(dummy.get());
            // Comes after both fighters are set, since it reads their ids back from RoosterSystem.
            fightRoostersReady();
            goToFightScene();
            return;
        }
        case GameType::Online: {
            const auto& races = _chooser->getChosenRaces();
            RoosterSystem* roosters = RoosterSystem::getInstance();
            // The size is tested before the queue is read, so fewer than two picks give two nulls
            // and end in the hint below.
            const RoosterData* first =
                races.size() > 1 ? roosters->getRoosterDataByRace(races[0]) : nullptr;
            const RoosterData* second =
                races.size() > 1 ? roosters->getRoosterDataByRace(races[1]) : nullptr;
            if (!first || !second) {
                if (_onlineChooseLabel) {
                    // Grows to 1.1 and back twice; ending at 1 leaves the label at its normal
                    // size.
                    _onlineChooseLabel->runAction(engine::Repeat::create(
                        engine::Sequence::create(
                            engine::ScaleTo::create(kFightSceneLoaderPulseSeconds,
                                                    kFightSceneLoaderPulseScale),
                            engine::ScaleTo::create(kFightSceneLoaderPulseSeconds, 1)),
                        kPulses));
                }
                return;
            }
            // A match can be reported after the player has left, so it is passed on only to a
            // living screen.
            const auto self = std::weak_ptr<bool>(_alive);
            ScreenOpeners::get().onlineFightQueuePopup(
                this, first->getId(), second->getId(),
                [this, self](int64_t fightId, int64_t hostUserId, int backgroundType) {
                    if (!self.expired() && *self.lock()) {
                        onlineFightMatchCallback(fightId, hostUserId, backgroundType);
                    }
                });
            return;
        }
        default:
            // The controls go before the request, so no other rooster can be picked in the column
            // while the reply is awaited.
            hideUI();
            sendFightBeginRequest();
            return;
    }
}

void FightSceneLoader::onlineFightMatchCallback(int64_t fightId, int64_t hostUserId,
                                                int backgroundType) {
    // By now the player may have switched back to the arena, or a fight may have begun; the match
    // is then dropped.
    if (_gameType != GameType::Online || !_mayStart) {
        return;
    }
    // Stored before the request, which sends _fightId; the host id waits for the reply and the
    // background for the hand-over.
    _fightId = fightId;
    _hostUserId = hostUserId;
    _backgroundType = backgroundType;
    hideUI();
    sendFightBeginRequest();
}

// The inventory works on a copy, so the edits do not touch the stored record until the server has
// replied. The skeleton and the panel show the copy meanwhile.
void FightSceneLoader::openInventory(int tab) {
    // Refuses a second inventory, and any change once the fighters are fixed.
    if (_inventoryOpen || !_shownRooster || !_mayStart) {
        return;
    }
    auto& opener = ScreenOpeners::get().inventoryPanel;
    auto copy = std::make_unique<RoosterData>();
    copy->initWithRoosterData(_shownRooster);
    const auto self = std::weak_ptr<bool>(_alive);
    auto alive = [self] { return !self.expired() && *self.lock(); };
    // Closing clears just this flag; whether the change is kept is settled in onDone.
    auto onClose = [this, alive] {
        if (alive()) {
            _inventoryOpen = false;
        }
    };
    auto onDone = [this, alive](bool saved) {
        if (!alive() || !_workingCopy) {
            return;
        }
        const RoosterData* stored =
            RoosterSystem::getInstance()->getRoosterDataByRace(_workingCopy->getRace());
        // A request goes out only if the player saved and EquipRequest finds something to send
        // against the stored record; otherwise the rooster shown before returns.
        if (saved && stored && EquipRequest::isSendAssignItemsToRooster(*stored, *_workingCopy)) {
            sendAssignItemsToRooster(*_workingCopy);
        } else {
            showShownRoosterAgain();
        }
    };
    auto onItemChange = [this, alive] {
        if (alive() && _bottomPanel) {
            _bottomPanel->updateRoosterSelectedItems();
        }
    };
    if (!opener.isSet()) {
        // Logged once; the rooster stays as it is shown.
        opener(this, tab, copy.get(), onClose, onDone, onItemChange, static_cast<int>(_gameType));
        return;
    }
    // Skeleton, panel and inventory all use this one copy from here on, so it must live until
    // showShownRoosterAgain has turned them back.
    _workingCopy = std::move(copy);
    _inventoryOpen = true;
    SoundManager::playSound(kInventoryOpenSound);
    if (_playerSkeleton) {
        _playerSkeleton->changeRoosterData(_workingCopy.get());
    }
    if (_bottomPanel) {
        _bottomPanel->changeRoosterData(_workingCopy.get());
    }
    opener(this, tab, _workingCopy.get(), onClose, onDone, onItemChange,
           static_cast<int>(_gameType));
}

// Ends the preview: called after a cancel, a failed equip request and an equip reply alike.
void FightSceneLoader::showShownRoosterAgain() {
    if (_playerSkeleton) {
        _playerSkeleton->changeRoosterData(_shownRooster);
        _playerSkeleton->setAnimation(0, RoosterSkeleton::kIdleAnimation, true);
    }
    if (_bottomPanel) {
        _bottomPanel->changeRoosterData(_shownRooster);
    }
}

// Changes the shown rooster in a fixed order: take the gym armour off the old one, pick the new
// one, make it current, then redraw the skeleton and the panel.
void FightSceneLoader::roosterCallback(int race) {
    if (race < FightLoaderChooseRooster::kFirstRace || race > FightLoaderChooseRooster::kLastRace) {
        return;
    }
    // Must happen while _shownRooster is still the old rooster. The gym also skips the test for
    // the same race, since onEnter chooses the shown race again to dress it.
    if (_gameType == GameType::PatternTraining) {
        takeGymArmorOff();
    } else if (_shownRooster && _shownRooster->getRace() == race) {
        return;
    }
    RoosterSystem* roosters = RoosterSystem::getInstance();
    RoosterData* rooster = roosters->getRoosterDataByRace(race);
    if (!rooster) {
        return;
    }
    // The old dungeon copy lives until the panel and the skeleton have let it go.
    std::unique_ptr<RoosterData> previousCopy = std::move(_dungeonCopy);
    _shownRooster = roosterToShow(rooster);
    _shownRoosterId = _shownRooster->getId();
    // The choice reaches beyond this screen: RoosterSystem now holds it as the current rooster.
    roosters->setCurrentRooster(rooster->getId());
    // Reusing the skeleton keeps its touch area; a newly made one needs an area of its own.
    if (_playerSkeleton) {
        _playerSkeleton->changeRoosterData(_shownRooster);
    } else if ((_playerSkeleton =
                    addRoosterSkeleton(_shownRooster, kPlayerOffset, kFightSceneLoaderRoosterScale,
                                       RoosterDirection::PlayerSide, 1))) {
        addRoosterTouchArea(_playerSkeleton);
    }
    setBottomPanel();
    if (_playerSkeleton) {
        playOpening(_playerSkeleton);
    }
}

// ---- requests -------------------------------------------------------------------------------

std::string FightSceneLoader::beginApiName(GameType gameType) {
    // Game types without a case have no begin request; makeBeginBody returns null for them, and
    // nothing is sent.
    switch (gameType) {
        case GameType::Arena:
            return "fight_arena_begin";
        case GameType::Campaign:
            return "fight_camp_begin";
        case GameType::Clan:
            return "gdfight_clan_begin";
        case GameType::Online:
            return "fight_online_begin";
        case GameType::Dungeon:
            return "fight_dungeon_begin";
        default:
            return {};
    }
}

// Builds the body from its arguments alone. An arena fight sends just the rooster; campaign and
// clan add the opponent under their own keys, and a dungeon adds its id, level and retry.
std::unique_ptr<rapidjson::Document> FightSceneLoader::makeBeginBody(GameType gameType,
                                                                     int64_t roosterId, int64_t id,
                                                                     int64_t fightId, int dungeonId,
                                                                     int level, bool retry) {
    if (beginApiName(gameType).empty()) {
        return nullptr;
    }
    auto body = std::make_unique<rapidjson::Document>(rapidjson::kObjectType);
    // The members use the document's own allocator, so they live as long as it does.
    auto& allocator = body->GetAllocator();
    // The fight id is enough online, because the two roosters were already given to the queue
    // popup.
    if (gameType == GameType::Online) {
        body->AddMember("fightId", fightId, allocator);
        return body;
    }
    body->AddMember("roosterId", roosterId, allocator);
    switch (gameType) {
        case GameType::Campaign:
            body->AddMember("robotRoosterId", id, allocator);
            break;
        case GameType::Clan:
            body->AddMember("opponentId", id, allocator);
            break;
        case GameType::Dungeon:
            body->AddMember("dungeonId", dungeonId, allocator);
            body->AddMember("level", level, allocator);
            body->AddMember("retry", retry, allocator);
            break;
        default:
            break;
    }
    return body;
}

void FightSceneLoader::sendFightBeginRequest() {
    if (_gameType == GameType::PatternTraining) {
        goToFightScene();
        return;
    }
    // The && asks the hook in a dungeon only; the other types get false.
    const bool retry =
        _gameType == GameType::Dungeon && FightLoaderHooks::get().currentDungeonStatus() == 3;
    const auto body =
        makeBeginBody(_gameType, _shownRoosterId, _id, _fightId, _dungeonId, _dungeonLevel, retry);
    if (!body) {
        return;
    }
    sendRequest(beginApiName(_gameType), *body, true,
                _gameType == GameType::Dungeon ? kDungeonExtraPath : kEmptyPath);
}

void FightSceneLoader::sendAssignItemsToRooster(const RoosterData& rooster) {
    rapidjson::Document body = EquipRequest::generateAssignItemRapidJson(rooster);
    if (_gameType == GameType::PatternTraining) {
        // The gym armour is not the rooster's own: its saved armour goes in its place.
        const ShopSystem* shop = ShopSystem::getInstance();
        const std::vector<int> slots = EquipRequest::getItemIds(rooster);
        const std::vector<int>& saved = TrainingSystem::getInstance()->getPlayerArmorItems();
        auto& allocator = body.GetAllocator();
        rapidjson::Value items(rapidjson::kArrayType);
        // At most three saved ids go in, each as its parent id, and the slots from the first
        // weapon on follow them, so the list keeps the slot order.
        for (size_t i = 0; i < saved.size() && i < kArmorSlots; ++i) {
            items.PushBack(shop->getParentId(saved[i]), allocator);
        }
        for (size_t slot = static_cast<size_t>(RoosterItemSlot::FirstWeapon); slot < slots.size();
             ++slot) {
            items.PushBack(slots[slot], allocator);
        }
        // RapidJSON moves the array in and leaves items null. The key must already be in the body,
        // as operator[] does not add it.
        body["items"] = items;
    }
    sendRequest(EquipRequest::kApiName, body, true);
}

// Equip replies are told apart by name; any other reply counts as the begin reply and is read by
// the current game type. A reader that returns false closes the screen.
void FightSceneLoader::sendRequestSuccedded(const std::string& apiName,
                                            const rapidjson::Value& reply) {
    LayerExtension::sendRequestSuccedded(apiName, reply);
    if (apiName == EquipRequest::kApiName) {
        equipReplied(reply);
        return;
    }
    const bool read =
        _gameType == GameType::Online ? readOnlineBeginReply(reply) : readBeginReply(reply);
    if (!read) {
        abandon();
    }
}

// A failed equip request keeps the screen and undoes the preview; any other failure closes it.
void FightSceneLoader::sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                                         const rapidjson::Value& reply) {
    LayerExtension::sendRequestFailed(apiName, cause, reply);
    if (apiName == EquipRequest::kApiName) {
        showShownRoosterAgain();
        return;
    }
    abandon();
}

void FightSceneLoader::equipReplied(const rapidjson::Value& reply) {
    if (reply.IsObject() && reply.HasMember("data") && reply["data"].IsObject()) {
        const rapidjson::Value& data = reply["data"];
        const auto race = ParserHelper::tryGetValueByKey<int>(data, "roosterRace");
        // A reply for another rooster than the one shown does not update a record.
        if (race && *race <= FightLoaderChooseRooster::kLastRace &&
            *race == _shownRooster->getRace()) {
            if (RoosterData* own = RoosterSystem::getInstance()->getRoosterDataByRace(*race)) {
                // The record reads into a copy first, so that a bad one changes nothing.
                RoosterData readBack;
                if (readBack.initWithJson(data)) {
                    own->initWithJson(data);
                    // The reply has just replaced the armour on the record, so the rooster's own
                    // pieces are noted and the gym armour goes on again.
                    if (_gameType == GameType::PatternTraining) {
                        putGymArmorOn();
                    }
                }
            }
        }
    }
    // The dungeon shows its own copy, which the record's update does not reach, so the items are
    // copied over by hand.
    if (_gameType == GameType::Dungeon && _dungeonCopy && _workingCopy) {
        const auto& items = _workingCopy->getAssignedItems();
        _dungeonCopy->setAssignedItems(std::vector<int>(items.begin(), items.end()));
    }
    // Runs for an unreadable reply too, because the skeleton and the panel still show the working
    // copy.
    showShownRoosterAgain();
}

// Checks the reply, fills RoosterSystem, locks the controls and then starts the slide, in that
// order. On false the caller closes the screen.
bool FightSceneLoader::readBeginReply(const rapidjson::Value& reply) {
    if (!reply.IsObject() || !reply.HasMember("data") || !reply["data"].IsObject()) {
        return false;
    }
    const rapidjson::Value& data = reply["data"];
    const auto fightId = ParserHelper::tryGetValueByKey<long long>(data, "fightId");
    // Reading a missing member with operator[] is an error in RapidJSON, so presence is tested
    // first.
    if (!fightId || !data.HasMember("rooster") || !data.HasMember("opponentRooster")) {
        return false;
    }
    RoosterSystem* roosters = RoosterSystem::getInstance();
    if (!roosters->initPlayerRoostersData(data["rooster"]) ||
        !roosters->initOpponentRoostersData(data["opponentRooster"])) {
        return false;
    }
    _fightId = *fightId;
    // A missing flag counts as no totem.
    const bool hasTotem = ParserHelper::tryGetValueByKey<bool>(data, "hasTotem").value_or(false);
    // Judged by the rooster in the reply, not by the one shown on the screen.
    if (roosters->getPlayerRoosterData()->getAssignedItemId(RoosterItemSlot::Consumable) != 0) {
        AnalyticsWrapper::trackEvent(kConsumableEvent);
    }
    fightRoostersReady();
    if (hasTotem && _gameType == GameType::Clan) {
        showTotemBadge();
    }
    showOpponent();
    return true;
}

bool FightSceneLoader::readOnlineBeginReply(const rapidjson::Value& reply) {
    if (!reply.IsObject() || !reply.HasMember("data") || !reply["data"].IsObject()) {
        return false;
    }
    const rapidjson::Value& data = reply["data"];
    const auto fightId = ParserHelper::tryGetValueByKey<long long>(data, "fightId");
    // All four roosters must be there before the session is made, though secondRooster is only
    // handed on to the hook within data.
    for (const char* member :
         {"firstRooster", "secondRooster", "opponentFirstRooster", "opponentSecondRooster"}) {
        if (!data.HasMember(member)) {
            return false;
        }
    }
    if (!fightId) {
        return false;
    }
    _fightId = *fightId;
    if (!FightLoaderHooks::get().initiateOnlineFight(data, _fightId, _hostUserId)) {
        return false;
    }
    // Set as soon as the session exists: if a rooster below fails to load, the screen closes and
    // cleanup gives the session up.
    _onlineFightPending = true;
    RoosterSystem* roosters = RoosterSystem::getInstance();
    if (!roosters->initPlayerRoostersData(data["firstRooster"]) ||
        !roosters->initOpponentRoostersData(data["opponentFirstRooster"]) ||
        !roosters->initOpponentSecondRoostersData(data["opponentSecondRooster"])) {
        return false;
    }
    fightRoostersReady();
    showOpponent();
    return true;
}

// Fixes the fighters: their ids are noted, 0 for one that is missing, and the controls are locked.
void FightSceneLoader::fightRoostersReady() {
    RoosterSystem* roosters = RoosterSystem::getInstance();
    const RoosterData* player = roosters->getPlayerRoosterData();
    const RoosterData* opponent = roosters->getOpponentRoosterData();
    // The raid's opponents are its guardians, not RoosterSystem's opponent.
    _playerFightRoosterId = player ? player->getId() : 0;
    _opponentFightRoosterId = opponent ? opponent->getId() : 0;
    // update and setBottomPanel set the button from _mayStart, so the flag has to change along
    // with the button, or the lock would not last.
    if (_bottomPanel) {
        _bottomPanel->setButtonEnable(false);
    }
    _mayStart = false;
}

// ---- the hand-over --------------------------------------------------------------------------

void FightSceneLoader::showOpponent() {
    showOpponentRooster(RoosterSystem::getInstance()->getOpponentRoosterData());
}

// Places the opponents outside the right edge, at the smaller team scales when online, and then
// starts the slide.
void FightSceneLoader::showOpponentRooster(RoosterData* opponent) {
    RoosterSystem* roosters = RoosterSystem::getInstance();
    const bool team = _gameType == GameType::Online;
    const float outside = engine::Director::getInstance()->getVisibleSize().width;
    if (_opponentSkeleton) {
        _opponentSkeleton->removeFromParent();
    }
    _opponentSkeleton = addRoosterSkeleton(
        opponent, engine::Vec2(outside + kOpponentOutside, kPlayerOffset.y),
        team ? kTeamScale : kFightSceneLoaderRoosterScale, RoosterDirection::OpponentSide, 1);
    if (_opponentSkeleton) {
        _opponentSkeleton->setAnimation(0, RoosterSkeleton::kIdleAnimation, true);
        if (team) {
            _opponentSkeleton->toggleStandAnimation(true, false, kOpponentStandColor, 1, true);
        }
    }
    if (team) {
        _secondOpponentSkeleton =
            addRoosterSkeleton(roosters->getOpponentSecondRoosterData(),
                               engine::Vec2(outside + kSecondOpponentOutside, kSecondOpponentY),
                               kSecondTeamScale, RoosterDirection::OpponentSide, 0);
        if (_secondOpponentSkeleton) {
            _secondOpponentSkeleton->setAnimation(0, RoosterSkeleton::kIdleAnimation, true);
        }
    }
    // The slide starts even without an opponent drawing, because it carries the hand-over to the
    // fight.
    movePlayerRooster();
}

void FightSceneLoader::createPlayerTeamRooster() {
    // The picks pass through the stored number and come back in the same order: {2, 4} becomes 42
    // and then {2, 4}.
    const std::vector<int> order =
        getRoosterOrder(FightLoaderChooseRooster::encodeRaces(_chooser->getChosenRaces()));
    RoosterSystem* roosters = RoosterSystem::getInstance();
    RoosterData* first = order.size() > 1 ? roosters->getRoosterDataByRace(order[0]) : nullptr;
    RoosterData* second = order.size() > 1 ? roosters->getRoosterDataByRace(order[1]) : nullptr;
    // Leaves the single rooster on the screen; the slide still goes on with it.
    if (!first || !second) {
        return;
    }
    // The single rooster gives way to the pair, the first pick in front.
    if (_playerSkeleton) {
        _playerSkeleton->removeFromParent();
    }
    _playerSkeleton =
        addRoosterSkeleton(first, kPlayerOffset, kTeamScale, RoosterDirection::PlayerSide, 1);
    _secondPlayerSkeleton = addRoosterSkeleton(second, kSecondPlayerOffset, kSecondTeamScale,
                                               RoosterDirection::PlayerSide, 0);
    for (RoosterSkeleton* skeleton : {_playerSkeleton, _secondPlayerSkeleton}) {
        if (skeleton) {
            addRoosterTouchArea(skeleton);
            skeleton->setAnimation(0, RoosterSkeleton::kIdleAnimation, true);
        }
    }
}

// Plays the hand-over in steps: the player's side slides left, then the opponents slide in, and
// after a pause the fight screen opens. That comes two slides and one delay after the start.
void FightSceneLoader::movePlayerRooster() {
    if (_gameType == GameType::Online) {
        createPlayerTeamRooster();
    }
    const engine::Vec2 centre = centreOf(_background);
    if (_secondPlayerSkeleton) {
        _secondPlayerSkeleton->runAction(
            engine::MoveTo::create(kSlideSeconds, centre + kSecondPlayerFightOffset));
    }
    // Runs when the player's rooster has arrived, so the two sides do not move at once.
    auto* opponentsIn = engine::CallFunc::create([this, centre] {
        makeOpponentVisible();
        if (_secondOpponentSkeleton) {
            _secondOpponentSkeleton->runAction(
                engine::MoveTo::create(kSlideSeconds, centre + kSecondOpponentFightOffset));
        }
        // The hand-over hangs on the screen itself, so that it needs no opponent drawing.
        runAction(engine::Sequence::create(engine::DelayTime::create(kSlideSeconds),
                                           engine::DelayTime::create(kFightDelaySeconds),
                                           engine::CallFunc::create([this] { goToFightScene(); })));
        if (_opponentSkeleton) {
            _opponentSkeleton->runAction(
                engine::MoveTo::create(kSlideSeconds, centre + kOpponentFightOffset));
        }
    });
    if (_playerSkeleton) {
        _playerSkeleton->runAction(engine::Sequence::create(
            engine::MoveTo::create(kSlideSeconds, centre + kPlayerFightOffset), opponentsIn));
    } else {
        // Waits as long as the slide would have taken, so the opponents come at the same moment.
        runAction(engine::Sequence::create(engine::DelayTime::create(kSlideSeconds), opponentsIn));
    }
}

void FightSceneLoader::makeOpponentVisible() {
    const bool team = _gameType == GameType::Online;
    for (RoosterSkeleton* opponent : {_opponentSkeleton, _secondOpponentSkeleton}) {
        if (!opponent) {
            continue;
        }
        // If the start animation cannot be set, nothing is queued, and the idle loop set in
        // showOpponentRooster is left to run.
        if (opponent->setAnimation(0, kStartAnimation, false)) {
            opponent->addAnimation(0, RoosterSkeleton::kIdleAnimation, true);
        }
        if (team) {
            opponent->toggleStandAnimation(true, false, kOpponentStandColor, 1, true);
        }
    }
    // In a team fight the stand colours tell the sides apart: red for the opponents, green for the
    // player's two.
    if (team) {
        for (RoosterSkeleton* own : {_playerSkeleton, _secondPlayerSkeleton}) {
            if (own) {
                own->toggleStandAnimation(true, false, kPlayerStandColor, 1, false);
            }
        }
    }
}

void FightSceneLoader::goToFightScene() {
    ScreenOpeners& openers = ScreenOpeners::get();
    // Online opens by the background type from the match, the other two openers by game type and
    // fight id.
    switch (_gameType) {
        case GameType::Online:
            // Cleared before the opener runs, since the fight screen now takes the session and
            // cleanup must not give it up.
            _onlineFightPending = false;
            openers.fightView(_backgroundType);
            break;
        case GameType::PatternTraining:
            openers.patternTrainingScene(_gameType, _fightId);
            break;
        default:
            openers.fightScene(_gameType, _fightId);
            break;
    }
}

}  // namespace Galdora
