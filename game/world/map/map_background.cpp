/*
 * Shows the town map as an animated skeleton inside a container node and turns touches into pans,
 * pinch zooms and building taps. The container carries the zoom and the pan, while the skeleton's
 * offset inside it keeps the point a pinch was centred on. Names, badges and locks are children of
 * the skeleton, so they move and scale with it. Pans, pinches and inertia steps end in
 * fixBackgroundPosition(), which pulls the map back within limits that depend on the zoom. The
 * building list is filled in type order, so a type is also its index there.
 */
#include "game/world/map/map_background.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/actions/action_ease.h"
#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/events/event_dispatcher.h"
#include "engine/runtime/director.h"
#include "game/core/data/core_hooks.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/services/user_system.h"
#include "game/world/map/map_hooks.h"

namespace Galdora {

namespace {

const char* const kMapBackgroundSheets[] = {"MapScene", "CampaignPopup"};
const char* const kMapBackgroundBadgeFrame = "MS_notification.png";
const char* const kLockFrame = "CP_Lock.png";
const char* const kComingSoonFrame = "MS_comingSoon.png";
const char* const kComingSoonKey = "MS_COMING_SOON";
const char* const kLockMessageKey = "MAP_BUILDING_LOCK_MSG";
const char* const kDisabledMessageKey = "MAP_DISABLE_BUILDING";
const char* const kLabelBonePrefix = "label_";
const char* const kBadgeBonePrefix = "notif_";
const char* const kClanDisable = "clan_disable";
const char* const kClanEnable = "clan_enable";
const char* const kClanEnableWar = "clan_enable_war";
// Tracks 1 to 12 in this order; track 0 is the clan's.
const char* const kIdleAnimations[] = {"arena",       "arsenal",    "barracks",    "campaign",
                                       "daily_login", "quest",      "secret_shop", "shop",
                                       "slots",       "tournament", "training",    "tresury"};

constexpr float kMapBackgroundNameSize = 9;
const auto kNameStyle = static_cast<LabelStyle>(9);
const engine::Vec2 kComingSoonLabelPosition(39.71f, 8.67f);
const engine::Vec2 kComingSoonOffset(0, -13.31f);
constexpr float kLockBelowBadge = 30;
constexpr float kLockScale = 0.6f;
constexpr float kAnimationSpeed = 0.6f;
constexpr float kOpeningZoom = 1.3f;
constexpr float kOpeningSeconds = 0.4f;
// The share of the zoom range, counted from the minimum, in which the names stay invisible.
constexpr float kLabelFadeStart = 0.2f;
constexpr float kBadgePulseScale = 0.7f;
constexpr float kBadgePulseSeconds = 0.4f;
// Lets a running pulse be found again, so that it is neither started twice nor left running on a
// hidden badge.
constexpr int kBadgePulseTag = 50;
constexpr int kClanWarStatus = 2;
// Tap shift of the hit test and the velocity scale of a pan step.
const engine::Vec2 kTapShift(-240, -180);
constexpr float kVelocityScale = 360;
// Keeps pan() from dividing by a zero or tiny time when two moves arrive between updates.
constexpr float kMinPanStepSeconds = 0.0001f;
// Each inertia step divides the velocity by this: 11 becomes 10, then about 9.1.
constexpr float kInertiaDamping = 1.1f;
// Zoom change per unit of finger distance: spreading the fingers by 5 adds 0.1.
constexpr float kPinchFactor = 0.02f;

// Sizes of the buildings by type; 50 for any other.
constexpr float kBuildingSizes[kBuildingCount] = {87, 75, 100, 65, 75, 90, 70,
                                                  50, 50, 60,  60, 60, 90, 70};

engine::Size viewSize() {
    return engine::Director::getInstance()->getVisibleSize();
}

// Includes the visible origin, so the result is also right when the visible area does not start at
// zero.
engine::Vec2 viewCentre() {
    auto* director = engine::Director::getInstance();
    const engine::Size size = director->getVisibleSize();
    return director->getVisibleOrigin() + engine::Vec2(size.width / 2, size.height / 2);
}

}  // namespace

MapBackground* MapBackground::create(BuildingCallback callback) {
    return engine::createRef(new MapBackground(),
                             [&](MapBackground* map) { return map->init(std::move(callback)); });
}

bool MapBackground::init(BuildingCallback callback) {
    if (!LayerExtension::init()) {
        return false;
    }
    // The map is a plain part of its screen: no opening animation, and its touches go to the
    // skeleton's own listener.
    setOpenAnimation(false);
    setCloseAnimation(false);
    setTouchMode(ClaimNoTouches);
    setName(kNodeName);
    _callback = std::move(callback);
    // The sheets go in before createBuildings() asks for sprites by their frame names.
    for (const char* sheet : kMapBackgroundSheets) {
        GameHelpers::addLocalizedSpriteFrames(sheet);
    }

    _container = engine::Node::create();
    // Cancels the content scale: a factor of 2 loads the skeleton at 0.5.
    const float scale = 1.0f / engine::Director::getInstance()->getContentScaleFactor();
    _skeleton = engine::SkeletonAnimation::createWithJsonFile(kSkeletonFile, kAtlasFile, scale);
    if (!_container || !_skeleton) {
        return false;
    }
    // With the container in the middle of the view, the opening zoom grows the map around the
    // screen's centre.
    _container->setPosition(viewCentre());
    addChild(_container.get());
    _skeleton->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    _container->addChild(_skeleton.get());

    setBackgroundAnimations();
    createBuildings();
    setLabelOpacity();

    // The names keep their starting opacity while the zoom runs. When it ends, the position is
    // clamped for the new scale and the names are faded to match it.
    _container->runAction(engine::Sequence::create(
        engine::EaseSineOut::create(engine::ScaleTo::create(kOpeningSeconds, kOpeningZoom)),
        engine::CallFunc::create([this] {
            fixBackgroundPosition();
            setLabelOpacity();
        })));
    return true;
}

// Adds exactly one entry per type, in order, because the setters and the hit test use the entries
// without searching by type.
void MapBackground::createBuildings() {
    _buildings.clear();
    for (int type = 0; type < kBuildingCount; ++type) {
        Building building;
        building.type = type;
        const auto* bone = _skeleton->findBone(kBuildingNames[type]);
        // A building without a bone still gets its entry, with no sprites; skipping it would shift
        // the index of the types after it.
        if (!bone) {
            _buildings.push_back(building);
            continue;
        }
        building.position = bone->local;
        building.radius = getBuildingSizeByType(type) * kRadiusPerSize;

        // The sign takes the place of the name. Its label is not stored in building.label, so
        // setLabelOpacity() passes it over and it does not fade with the zoom.
        if (isComingSoonBuilding(type)) {
            auto* sign = engine::Sprite::createWithSpriteFrameName(kComingSoonFrame);
            if (sign) {
                sign->setPosition(building.position + getComingSoonPosition(type));
                if (auto* label =
                        gdLabel::createByKey(kComingSoonKey, kMapBackgroundNameSize, kNameStyle)) {
                    label->setPosition(kComingSoonLabelPosition);
                    sign->addChild(label);
                }
                _skeleton->addChild(sign);
                building.name = sign;
            }
        } else if (auto* label = gdLabel::createByKey(kBuildingKeys[type], kMapBackgroundNameSize,
                                                      kNameStyle)) {
            label->setPosition(building.position + getBuildingLabelPosition(type));
            _skeleton->addChild(label);
            building.name = label;
            building.label = label;
        }

        // Badge and lock share one anchor, the lock 30 lower: a badge at y 50 puts the lock at y
        // 20. Both start hidden until the setters show them.
        const engine::Vec2 badgePosition = building.position + getBuildingNotiPosition(type);
        if (auto* badge = engine::Sprite::createWithSpriteFrameName(kMapBackgroundBadgeFrame)) {
            badge->setPosition(badgePosition);
            badge->setVisible(false);
            _skeleton->addChild(badge);
            building.badge = badge;
        }
        if (auto* lock = engine::Sprite::createWithSpriteFrameName(kLockFrame)) {
            lock->setPosition(badgePosition - engine::Vec2(0, kLockBelowBadge));
            lock->setScale(kLockScale);
            lock->setVisible(false);
            _skeleton->addChild(lock);
            building.lock = lock;
        }
        _buildings.push_back(building);
    }
    setLabelOpacity();
}

// A missing bone gives a zero offset, which leaves a label or badge exactly on its building's
// position.
engine::Vec2 MapBackground::bonePosition(const std::string& bone) const {
    const auto* data = _skeleton ? _skeleton->findBone(bone) : nullptr;
    return data ? data->local : engine::Vec2();
}

void MapBackground::setBackgroundAnimations() {
    if (!_skeleton) {
        return;
    }
    // The speed belongs to the entry that setAnimation() returns, so it is set again for every
    // animation started; a null entry is skipped.
    auto play = [this](int track, const char* name) {
        if (auto* entry = _skeleton->setAnimation(track, name, true)) {
            entry->setTimeScale(kAnimationSpeed);
        }
    };
    play(0, kClanDisable);
    int track = 1;
    for (const char* name : kIdleAnimations) {
        play(track++, name);
    }
    // Replaces the disabled look that track 0 was just given with the one that fits the player's
    // clan.
    setClanAnimation();
}

// Picks one of three looks for track 0: no clan, in a clan, or in a clan whose war status is 2.
// onEnter() calls it again, so a change made while the map was away shows on return.
void MapBackground::setClanAnimation() {
    if (!_skeleton) {
        return;
    }
    const char* name = kClanDisable;
    MapHooks& hooks = MapHooks::get();
    if (hooks.clanId() > 0) {
        name = hooks.ownClanWarStatus() == kClanWarStatus ? kClanEnableWar : kClanEnable;
    }
    if (auto* entry = _skeleton->setAnimation(0, name, true)) {
        entry->setTimeScale(kAnimationSpeed);
    }
}

void MapBackground::setCampaignCameraForTutorial() {
    if (!_container || !_skeleton) {
        return;
    }
    // The opening zoom may still be running and would scale the container away from the minimum
    // again.
    _container->stopAllActions();
    _container->setScale(kMinZoom);
    // Leftover inertia would make the next update() move the map off this fixed view.
    _velocity = engine::Vec2();
    _container->setPosition(viewCentre());
    const float height = viewSize().height;
    // Drops any offset left by pinches. A view lower than the map moves the map down by half the
    // difference: 40 too low gives y -20.
    _skeleton->setPosition(0, height < kMapHeight ? (height - kMapHeight) / 2 : 0);
    setLabelOpacity();
}

// Types out of range are ignored. Disabling also hides the badge, but enabling does not bring it
// back, so a caller must enable the building first and then ask for the badge.
void MapBackground::setBuildingEnable(int type, bool enabled) {
    if (!isBuildingType(type) || static_cast<size_t>(type) >= _buildings.size()) {
        return;
    }
    Building& building = _buildings[static_cast<size_t>(type)];
    building.enabled = enabled;
    if (building.lock) {
        // A coming-soon building has its sign to show that it is closed, so it gets no lock.
        building.lock->setVisible(!enabled && !isComingSoonBuilding(type));
    }
    if (!enabled) {
        setBuildingNotificationVisible(type, false);
    }
}

void MapBackground::setBuildingNotificationVisible(int type, bool visible) {
    if (!isBuildingType(type) || static_cast<size_t>(type) >= _buildings.size()) {
        return;
    }
    Building& building = _buildings[static_cast<size_t>(type)];
    if (!building.badge) {
        return;
    }
    // A visible lock marks a disabled building, so the request is dropped and not remembered for
    // later.
    if (visible && building.lock && building.lock->isVisible()) {
        return;
    }
    // A disabled coming-soon building keeps its badge hidden too.
    if (visible && !building.enabled && isComingSoonBuilding(type)) {
        return;
    }
    engine::Sprite* badge = building.badge;
    if (visible) {
        // Asking again for a badge that already pulses leaves its pulse alone; a second one would
        // fight over the scale.
        if (!badge->getActionByTag(kBadgePulseTag)) {
            auto* pulse = engine::RepeatForever::create(engine::Sequence::create(
                engine::ScaleTo::create(kBadgePulseSeconds, kBadgePulseScale),
                engine::ScaleTo::create(kBadgePulseSeconds, 1.0f)));
            pulse->setTag(kBadgePulseTag);
            badge->runAction(pulse);
        }
    } else {
        badge->stopActionByTag(kBadgePulseTag);
        // The pulse can stop anywhere between 0.7 and 1, so the size is reset for the next time
        // the badge is shown.
        badge->setScale(1.0f);
    }
    badge->setVisible(visible);
}

float MapBackground::getBuildingSizeByType(int type) {
    return isBuildingType(type) ? kBuildingSizes[type] : 50;
}

// Decides in createBuildings() between a sign and a name, and in the setters whether a lock may
// appear.
bool MapBackground::isComingSoonBuilding(int type) {
    return type == BUILDING_TOURNAMENT || type == BUILDING_SECRET_SHOP;
}

engine::Vec2 MapBackground::getComingSoonPosition(int type) {
    switch (type) {
        case BUILDING_TOURNAMENT:
        case BUILDING_CLAN:
        case BUILDING_SECRET_SHOP:
        case BUILDING_TRESURY:
            return kComingSoonOffset;
        default:
            return {};
    }
}

engine::Vec2 MapBackground::getBuildingLabelPosition(int type) const {
    return isBuildingType(type) ? bonePosition(std::string(kLabelBonePrefix) + kBuildingNames[type])
                                : engine::Vec2();
}

engine::Vec2 MapBackground::getBuildingNotiPosition(int type) const {
    return isBuildingType(type) ? bonePosition(std::string(kBadgeBonePrefix) + kBuildingNames[type])
                                : engine::Vec2();
}

// Takes half the view off before converting to world space. checkBuildingsTouch() shifts the tap
// in the same direction by kTapShift times the zoom, so in a 480 by 360 view the two shifts are
// equal and cancel out.
engine::Vec2 MapBackground::getBuildingPosition(const engine::Vec2& position) const {
    const engine::Size size = viewSize();
    return _skeleton->convertToWorldSpace(position - engine::Vec2(size.width / 2, size.height / 2));
}

// With an unlock level of 5, a player at level 3 is told the level needed, while one at level 5
// gets the general notice. A building missing from the server's list has unlock level 0 and so
// leads to the general notice too.
void MapBackground::disableBuildingCallback(int type) {
    const int unlockLevel = getBuildingUnlockLevel(type);
    if (UserSystem::getInstance()->level < unlockLevel) {
        CoreHooks::get().showError(GameHelpers::formatLocalized(
            GameHelpers::getLocalString(kLockMessageKey), unlockLevel));
    } else {
        CoreHooks::get().showError(GameHelpers::getLocalString(kDisabledMessageKey));
    }
}

float MapBackground::getZoom() const {
    return _container ? _container->getScale() : kMinZoom;
}

// The square root makes the names appear quickly once past the fade start. At 45% of the zoom
// range t is 0.25 and the opacity 127; at full zoom t is 0.8 and the opacity 228. At 20% or less t
// is not positive, and the check keeps it away from the root.
void MapBackground::setLabelOpacity() {
    const float t = (getZoom() - kMinZoom) / (kMaxZoom - kMinZoom) - kLabelFadeStart;
    const auto opacity = static_cast<uint8_t>(t > 0 ? static_cast<int>(255 * std::sqrt(t)) : 0);
    for (const Building& building : _buildings) {
        if (building.label) {
            building.label->setOpacity(opacity);
        }
    }
}

// Half the height by which the view falls short of the map, at the current zoom: 40 short at zoom
// 1.25 gives 25. Taps and pinch points are both raised by it.
float MapBackground::tapCorrection() const {
    const float height = viewSize().height;
    return height < kMapHeight ? (kMapHeight - height) / 2 * getZoom() : 0;
}

// The room to move grows with the zoom: 0.2 above the minimum in a view 1000 wide allows 100 to
// either side, and at the minimum there is none sideways.
void MapBackground::resetMaxAndMinBackgroundPos() {
    const engine::Size size = viewSize();
    const float zoom = getZoom();
    const float f = (zoom - kMinZoom) / (kMaxZoom - kMinZoom);
    const float slackX = (kMaxZoom - kMinZoom) * size.width * f / 2;
    float slackY = (kMaxZoom - kMinZoom) * size.height * f / 2;
    // A view lower than the map can still scroll vertically at minimum zoom, by the part of the
    // map that sticks out above and below.
    if (size.height < kMapHeight) {
        slackY += std::fabs(std::trunc(zoom * (kMapHeight - size.height) / 2));
    }
    const engine::Vec2 centre = viewCentre();
    _minPosition = centre - engine::Vec2(slackX, slackY);
    _maxPosition = centre + engine::Vec2(slackX, slackY);
}

// Clamps the place where the map is drawn, which is the container's position plus the skeleton's
// scaled offset, but corrects it by moving the container alone. With a limit of 650, an offset of
// 100 and the container at 600, the map is at 700, so the container goes to 550.
void MapBackground::fixBackgroundPosition() {
    if (!_container || !_skeleton) {
        return;
    }
    // The limits depend on the zoom and the view size, so they are worked out afresh before each
    // clamp.
    resetMaxAndMinBackgroundPos();
    const float zoom = getZoom();
    const engine::Vec2 inside = _skeleton->getPosition() * zoom;
    const engine::Vec2 map = _container->getPosition() + inside;
    engine::Vec2 position = _container->getPosition();
    if (map.x > _maxPosition.x) {
        position.x = _maxPosition.x - inside.x;
    } else if (map.x < _minPosition.x) {
        position.x = _minPosition.x - inside.x;
    }
    if (map.y > _maxPosition.y) {
        position.y = _maxPosition.y - inside.y;
    } else if (map.y < _minPosition.y) {
        position.y = _minPosition.y - inside.y;
    }
    _container->setPosition(position);
}

// Zooms around the pivot. The container moves to the pivot and the skeleton moves back by the same
// distance, so nothing shifts on screen until the scale changes. With the container at x 100, a
// pivot at 150 and an old zoom of 1.25, the skeleton moves by -40, which is -50 on screen.
void MapBackground::scaleBackground(float zoom, const engine::Vec2& pivot) {
    if (!_container || !_skeleton) {
        return;
    }
    const float oldZoom = getZoom();
    const engine::Vec2 displacement = pivot - _container->getPosition();
    _container->setPosition(pivot);
    _skeleton->setPosition(_skeleton->getPosition() - displacement * (1.0f / oldZoom));
    // Set after the offset, which needs the old zoom. The clamp comes last, so near an edge the
    // map may slide away from the pivot.
    _container->setScale(zoom);
    fixBackgroundPosition();
    setLabelOpacity();
}

void MapBackground::onEnter() {
    LayerExtension::onEnter();
    setClanAnimation();
    // A listener that is still registered is kept; a second one would handle every touch twice.
    if (!_skeleton || _touchListener) {
        return;
    }
    _touchListener = engine::EventListenerTouchAllAtOnce::create();
    _touchListener->onTouchesBegan = [this](const std::vector<engine::Touch*>& touches,
                                            engine::Event*) { onTouchesBegan(touches); };
    _touchListener->onTouchesMoved = [this](const std::vector<engine::Touch*>& touches,
                                            engine::Event*) { onTouchesMoved(touches); };
    _touchListener->onTouchesEnded = [this](const std::vector<engine::Touch*>& touches,
                                            engine::Event*) { onTouchesEnded(touches); };
    // Ties the listener's priority to the skeleton's place in the scene graph, so it follows the
    // drawing order.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(_touchListener.get(),
                                                                 _skeleton.get());
}

void MapBackground::onExit() {
    if (_touchListener) {
        // The handlers capture this map, so they must not outlive its time on screen. Clearing the
        // pointer lets the next onEnter() register again.
        getEventDispatcher()->removeEventListener(_touchListener.get());
        _touchListener = nullptr;
    }
    LayerExtension::onExit();
}

void MapBackground::update(float dt) {
    LayerExtension::update(dt);
    // Inertia moves the map by the velocity once per update, whatever dt is, and rests when both
    // parts are below 1 in size: 1.05 moves once more, becomes about 0.95 and stops.
    if (_container && (std::trunc(_velocity.x) != 0 || std::trunc(_velocity.y) != 0)) {
        _container->setPosition(_container->getPosition() + _velocity);
        _velocity = _velocity * (1.0f / kInertiaDamping);
        fixBackgroundPosition();
    }
    // pan() reads this time to turn a movement into a velocity, and then sets it back to zero.
    _sincePanStep += dt;
}

// Touch and key handlers

void MapBackground::keyBack() {
    // The map has nothing of its own to close, so the key goes to the screen that holds it; a
    // parent of another kind gets nothing.
    if (auto* screen = dynamic_cast<LayerExtension*>(getParent())) {
        screen->keyBack();
    }
}

void MapBackground::onTouchesBegan(const std::vector<engine::Touch*>& touches) {
    if (touches.size() == 1) {
        _touchStart = touches[0]->getLocation();
    }
}

void MapBackground::onTouchesEnded(const std::vector<engine::Touch*>& touches) {
    if (touches.size() != 1) {
        return;
    }
    engine::Vec2 point = touches[0]->getLocation();
    // A finger lifted too far from where it came down was panning, not tapping.
    if (point.distance(_touchStart) > kTapSlop) {
        return;
    }
    // Added after the distance test, which compares two uncorrected points.
    point.y += tapCorrection();
    checkBuildingsTouch(point);
}

// One finger pans and two zoom; moves of three or more are ignored.
void MapBackground::onTouchesMoved(const std::vector<engine::Touch*>& touches) {
    if (touches.size() == 1) {
        pan(touches[0]->getDelta());
    } else if (touches.size() == 2) {
        pinch(*touches[0], *touches[1]);
    }
}

// Tests the buildings as circles that grow with the zoom, in type order. Where two circles
// overlap, the lower type takes the tap.
void MapBackground::checkBuildingsTouch(const engine::Vec2& point) {
    const float zoom = getZoom();
    const engine::Vec2 shifted = point + kTapShift * zoom;
    for (const Building& building : _buildings) {
        if (getBuildingPosition(building.position).distance(shifted) >= building.radius * zoom) {
            continue;
        }
        // A disabled building still takes the tap, but explains why it is closed instead of
        // reaching the callback.
        if (!building.enabled) {
            disableBuildingCallback(building.type);
        } else if (_callback) {
            _callback(static_cast<unsigned>(building.type));
        }
        return;
    }
}

void MapBackground::pan(const engine::Vec2& movement) {
    if (!_container) {
        return;
    }
    // The map moves less than the finger when zoomed in: 10 units at zoom 1.25 move it by 8.
    _container->setPosition(_container->getPosition() + movement * (1.0f / getZoom()));
    fixBackgroundPosition();
    if (_sincePanStep > kMinPanStepSeconds) {
        // Successive steps add up, so a longer swipe glides further. A step of 12 in a sixtieth of
        // a second adds 12 / (360 / 60), which is 2 units per update.
        _velocity = _velocity + movement * (1.0f / (_sincePanStep * kVelocityScale));
        _sincePanStep = 0;
    }
}

void MapBackground::pinch(const engine::Touch& first, const engine::Touch& second) {
    // Both fingers get the same correction, so their distance is unchanged and just the pivot
    // moves.
    const engine::Vec2 correction(0, tapCorrection());
    const engine::Vec2 a = first.getLocation() + correction;
    const engine::Vec2 b = second.getLocation() + correction;
    const float before = a.distance(b);
    const float after = (a + first.getDelta()).distance(b + second.getDelta());
    // Positive when the fingers close, which lowers the zoom; changes smaller than 1 are dropped
    // as jitter.
    const float change = before - after;
    if (std::abs(static_cast<int>(change)) < 1) {
        return;
    }
    const float zoom = getZoom() - kPinchFactor * change;
    // A step past either end is dropped whole, not cut to fit, so the zoom can stop just short of
    // its limit.
    if (zoom < kMinZoom || zoom > kMaxZoom) {
        return;
    }
    scaleBackground(zoom, engine::Vec2::lerp(a, b, 0.5f));
}

}  // namespace Galdora
