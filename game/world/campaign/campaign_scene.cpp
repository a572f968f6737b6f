/*
 * Builds the campaign map screen from a tiled map and moves ship, marker and scroll position along
 * with the player's progress. init sorts the map's objects into tables by world, district and
 * level, makes the CampaignWorld lands from them and sends the map request, whose reply fills
 * CampaignSystem and calls updateMap. goToNextLevel makes a step of progress when the reply,
 * onEnter or the end of the tutorial finds one due. CampaignSystem holds the position and the
 * shipArrived and advancePending flags behind these decisions, while inputBlocked holds off drags
 * and level taps during a sail.
 */
#include "game/world/campaign/campaign_scene.h"

#include <cmath>
#include <cstdlib>

#include "engine/actions/action_ease.h"
#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/events/event_dispatcher.h"
#include "engine/runtime/director.h"
#include "engine/scene/blend_func.h"
#include "engine/storage/key_value_store.h"
#include "game/core/data/game_configs.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/services/sound_manager.h"
#include "game/core/services/user_system.h"
#include "game/world/campaign/campaign_popup.h"
#include "game/world/campaign/campaign_system.h"
#include "game/world/map/map_hooks.h"
#include "game/world/map/top_bar.h"

namespace Galdora {

namespace {

const char* const kCampaignSceneSheets[] = {"CampaignScene", "CommonAssets", "CampaignCover"};
const char* const kCampaignBackgroundFrame = "CS_Back.png";
const char* const kLightFrame = "CMC_light.png";
const char* const kShadowFrame = "CMC_shadow.png";
const char* const kMarkerAnimation = "animation";
const char* const kShipObject = "ship";
const char* const kFrameProperty = "frame";
// Sent as the version when the store holds none.
const char* const kNoVersion = "na";

constexpr int kLightZOrder = 80;
// addCoverLight divides by this height, so it has to match the light's art for the light to fill
// its area.
constexpr float kLightArtHeight = 276.09f;
constexpr float kLightPulseSeconds = 1;
constexpr uint8_t kLightDim = 55;
constexpr uint8_t kLightBright = 200;
// Ship positions refer to a point three tenths up the picture rather than to its middle.
const engine::Vec2 kShipAnchor(0.5f, 0.3f);
// Map objects with indices beyond this are ignored: no map has that many worlds or levels.
constexpr int kMaxIndex = 1000;

// "1-2-3" as the 0-based indices [0, 1, 2]; empty unless it has count numbers in range.
std::vector<int> objectIndices(const std::string& name, size_t count) {
    std::vector<int> indices;
    for (const std::string& part : GameHelpers::split(name, '-')) {
        const int index = campaignKeyNumber(part) - 1;
        // A part without leading digits reads as 0 and becomes -1, so "a-1-2" is refused just like
        // "0-1-2". One bad part empties the whole result: "1-1001-1" fails because index 1000 is
        // not below kMaxIndex.
        if (index < 0 || index >= kMaxIndex) {
            return {};
        }
        indices.push_back(index);
    }
    // Too few or too many numbers also give an empty list, so callers need to test only for that.
    return indices.size() == count ? indices : std::vector<int>{};
}

// Gives the slot at index and grows the list when needed: index 4 in a list of two makes it five
// long, the new slots set to filler. Map objects can therefore come in any order. The index must
// not be negative, and the reference holds only until the list grows again.
template <typename T>
T& grownAt(std::vector<T>& list, int index, const T& filler = T()) {
    if (static_cast<size_t>(index) >= list.size()) {
        list.resize(static_cast<size_t>(index) + 1, filler);
    }
    return list[static_cast<size_t>(index)];
}

// Null for an index outside the list, so the tables can be asked for positions the map does not
// have. The pointer leads into the list and lasts only while the list is unchanged.
template <typename T>
const T* itemAt(const std::vector<T>& list, int index) {
    return index >= 0 && static_cast<size_t>(index) < list.size()
               ? &list[static_cast<size_t>(index)]
               : nullptr;
}

bool tutorialRuns() {
    return UserSystem::getInstance()->getIsTutorial();
}

}  // namespace

// Building

engine::Scene* CampaignScene::createScene(int /*unused*/) {
    // The config switch turns the whole screen off; the caller then gets null.
    if (!GameConfigs::getInstance()->getConfig(kCampaignSwitch).asBool()) {
        return nullptr;
    }
    return createSceneWith(create());
}

CampaignScene* CampaignScene::create() {
    return engine::createRef(new CampaignScene(), [](CampaignScene* s) { return s->init(); });
}

// The order matters: the map's objects fill the tables, the lands are made from the finished
// tables, and the request goes out once map, lands and marker are set up, since its reply works on
// them.
bool CampaignScene::init() {
    if (!LayerExtension::init()) {
        return false;
    }
    // The screen takes its touches through its own drag listener and the level nodes.
    setOpenAnimation(false);
    setCloseAnimation(false);
    setTouchMode(ClaimNoTouches);
    scheduleUpdate();
    for (const char* sheet : kCampaignSceneSheets) {
        GameHelpers::addLocalizedSpriteFrames(sheet);
    }
    auto* director = engine::Director::getInstance();
    const engine::Size view = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();

    engine::Node* background = engine::Sprite::createWithSpriteFrameName(kCampaignBackgroundFrame);
    // A missing picture does not stop the screen: a plain node of the view's size takes its place,
    // because the map container needs a parent.
    if (!background) {
        background = engine::Node::create();
        background->setContentSize(view);
    }
    background->setAnchorPoint(engine::Vec2(0.5f, 0));
    background->setPosition(origin.x + view.width / 2, origin.y);
    addChild(background);

    _tiledMap = engine::TMXTiledMap::create(kMapFile);
    if (!_tiledMap) {
        return false;
    }
    // Nodes, waypoints and map points are all kept in the map's own unscaled units; map points are
    // multiplied by the scale when they are used.
    _tiledMap->forEachObject([this](const engine::TMXObject& object, const std::string& group) {
        addMapObject(object, group);
    });
    const engine::Size mapSize = _tiledMap->getContentSize();
    // Fits the map to the view's width: a map 1000 wide in a view 500 wide gets 0.5. A map without
    // width keeps scale 1, which avoids a division by zero.
    const float scale = mapSize.width > 0 ? view.width / mapSize.width : 1;
    _tiledMap->setScale(scale);
    _mapContainer = engine::Node::create();
    // The container takes the scaled size, as setContainerY compares its height with the view's.
    _mapContainer->setContentSize(mapSize * scale);
    _mapContainer->setAnchorPoint(engine::Vec2(0.5f, 0));
    _mapContainer->setPosition(background->getContentSize().width / 2, 0);
    _mapContainer->addChild(_tiledMap);
    background->addChild(_mapContainer);

    // Lands share the indices of _levelNodes, so one world and district pair finds both. A
    // district past the last one with level objects gets no land.
    _lands.resize(_levelNodes.size());
    for (size_t world = 0; world < _levelNodes.size(); ++world) {
        auto& lands = _lands[world];
        for (size_t district = 0; district < _levelNodes[world].size(); ++district) {
            auto land = std::make_unique<CampaignWorld>();
            land->init(static_cast<int>(world), static_cast<int>(district), this);
            lands.push_back(std::move(land));
        }
    }

    _marker = engine::SkeletonAnimation::createWithJsonFile(kMarkerSkeleton, kMarkerAtlas);
    if (_marker) {
        // Stays hidden until updateMap finds a node for the current level.
        _marker->setVisible(false);
        _marker->setAnchorPoint(engine::Vec2(0.5f, 0));
        _marker->setAnimation(0, kMarkerAnimation, true);
        _mapContainer->addChild(_marker);
    }
    sendMapRequest();
    addCoverLight();
    return true;
}

// Files one map object by its group; the 1-based numbers in its name say where it goes. An object
// with a malformed name or in another group is passed over silently.
void CampaignScene::addMapObject(const engine::TMXObject& object, const std::string& group) {
    const engine::Vec2 position(object.x, object.y);
    if (group == kDotGroup || group == kLevelGroup) {
        const bool dot = group == kDotGroup;
        // Level "1-2-3" goes to _levelNodes[0][1][2], dot "1-2-3-4" to _dots[0][1][2][3].
        const std::vector<int> at = objectIndices(object.name, dot ? 4 : 3);
        if (at.empty()) {
            return;
        }
        engine::Node* node = makeObjectNode(object);
        node->setVisible(false);
        node->setTag(dot ? kDotTag : kLevelTag);
        node->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        // The node is anchored at its centre, so half the object's size is added: x 100 with width
        // 40 gives 120.
        node->setPosition(position + engine::Vec2(object.width / 2, object.height / 2));
        _tiledMap->addChild(node);
        if (dot) {
            auto& district = grownAt(grownAt(_dots, at[0]), at[1]);
            grownAt(grownAt(district, at[2]), at[3]) = node;
        } else {
            grownAt(grownAt(grownAt(_levelNodes, at[0]), at[1]), at[2]) = node;
            addLevelTouchArea(node);
        }
    } else if (group == kShipGroup) {
        const std::vector<int> at = objectIndices(object.name, 3);
        if (!at.empty()) {
            auto& route = grownAt(grownAt(_shipRoutes, at[0]), at[1]);
            // Skipped numbers leave kUnsetWaypoint in between. The last entry is always a real
            // waypoint, because the route grows only to store one at its end; updateMap and
            // moveShip take it as the ship's goal.
            grownAt(route, at[2], kUnsetWaypoint) = position;
        }
    } else if (group == kMapPointGroup) {
        const std::vector<int> at = objectIndices(object.name, 2);
        if (!at.empty()) {
            grownAt(grownAt(_mapPoints, at[0]), at[1]) = position;
        }
    } else if (group == kMarkerGroup && object.name == kShipObject && !_ship) {
        // The first ship object whose sprite can be made is used, and later ones are ignored.
        const auto frame = object.properties.find(kFrameProperty);
        _ship = frame == object.properties.end()
                    ? nullptr
                    : engine::Sprite::createWithSpriteFrameName(frame->second);
        if (_ship) {
            _ship->setAnchorPoint(kShipAnchor);
            _ship->setPosition(position);
            // As a child of the tiled map the ship shares the units of its waypoints and can be
            // set to them directly.
            _tiledMap->addChild(_ship);
        }
    }
}

// Without a frame property, or when the sprite cannot be made, an empty node of the object's size
// stands in, so a level keeps its place and its touch area.
engine::Node* CampaignScene::makeObjectNode(const engine::TMXObject& object) const {
    const auto frame = object.properties.find(kFrameProperty);
    if (frame != object.properties.end()) {
        if (engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame->second)) {
            return sprite;
        }
    }
    engine::Node* node = engine::Node::create();
    node->setContentSize(engine::Size(object.width, object.height));
    return node;
}

void CampaignScene::addLevelTouchArea(engine::Node* levelNode) {
    auto* area = engine::ui::Widget::create();
    area->setName(kTouchAreaName);
    // levelButtonCallback reads this tag as the level's id, so it has to be replaced by the real
    // id before a tap can open the level.
    area->setTag(CampaignWorld::kUntaggedTouchArea);
    area->setContentSize(engine::Size(kTouchAreaSize, kTouchAreaSize));
    area->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const engine::Size size = levelNode->getContentSize();
    area->setPosition(size.width / 2, size.height / 2);
    area->setTouchEnabled(true);
    // The touch is passed on to the drag listener, so a drag can also begin on a level.
    area->setSwallowTouches(false);
    area->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            levelButtonCallback(sender, type);
        });
    levelNode->addChild(area);
}

void CampaignScene::addCoverLight() {
    auto* light = engine::Sprite::createWithSpriteFrameName(kLightFrame);
    if (!light) {
        return;
    }
    auto* director = engine::Director::getInstance();
    const engine::Size view = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const TopBar* bar = TopBar::hasInstance() ? TopBar::getInstance() : nullptr;
    // The light covers the height left below the top bar, or the full view without a bar. A view
    // of 600 and a bar of 48 leave 552, which gives a scale of about 2.
    const float height = view.height - (bar ? bar->getBackgroundHeight() : 0);
    light->setPosition(origin.x + view.width / 2, origin.y + height / 2);
    light->setScale(height / kLightArtHeight);
    light->setBlendFunc(engine::BlendFunc::ADDITIVE);
    if (auto* shadow = engine::Sprite::createWithSpriteFrameName(kShadowFrame)) {
        const engine::Size size = light->getContentSize();
        shadow->setPosition(size.width / 2, size.height / 2);
        light->addChild(shadow);
    }
    // One round takes two seconds, with the opacity going to 55 and then to 200, and repeats
    // without end.
    light->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::EaseBounceIn::create(engine::FadeTo::create(kLightPulseSeconds, kLightDim)),
        engine::EaseBounceIn::create(engine::FadeTo::create(kLightPulseSeconds, kLightBright)))));
    addChild(light, kLightZOrder);
}

// Map tables

std::vector<engine::Node*> CampaignScene::getLandLevelNodes(int world, int district) const {
    // The result is a copy, empty when the map has no such district. Level numbers the map skips
    // are null entries in it.
    const auto* worldNodes = itemAt(_levelNodes, world);
    const auto* nodes = worldNodes ? itemAt(*worldNodes, district) : nullptr;
    return nodes ? *nodes : std::vector<engine::Node*>{};
}

std::vector<std::vector<engine::Node*>> CampaignScene::getLandDotNodes(int world,
                                                                       int district) const {
    const auto* worldDots = itemAt(_dots, world);
    const auto* dots = worldDots ? itemAt(*worldDots, district) : nullptr;
    return dots ? *dots : std::vector<std::vector<engine::Node*>>{};
}

// Campaign data and map are separate sources, so a position may have no object on the map.
// updateMap and goToNextLevel ask here before they rely on a node.
bool CampaignScene::physicalNodeExists(const std::vector<int>& position) const {
    if (position.size() != 3) {
        return false;
    }
    const std::vector<engine::Node*> nodes = getLandLevelNodes(position[0], position[1]);
    const auto* node = itemAt(nodes, position[2]);
    return node && *node;
}

CampaignWorld* CampaignScene::getLand(int world, int district) const {
    const auto* lands = itemAt(_lands, world);
    const auto* land = lands ? itemAt(*lands, district) : nullptr;
    return land ? land->get() : nullptr;
}

// The marker hangs in the container and the level nodes in the scaled tiled map, so the position
// has to pass through world coordinates.
engine::Vec2 CampaignScene::containerPositionOf(const engine::Node* node) const {
    return _mapContainer->convertToNodeSpace(
        node->getParent()->convertToWorldSpace(node->getPosition()));
}

// Progress on the map

void CampaignScene::updateMap() {
    const CampaignSystem* campaign = CampaignSystem::getInstance();
    const std::vector<int> position = campaign->getPosition();
    // Until the ship has arrived for the first time the map is left as it is; goToNextLevel starts
    // that first sail.
    if (!campaign->shipArrived || position.size() != 3) {
        return;
    }
    const int world = position[0];
    const int district = position[1];
    for (int w = 0; w < static_cast<int>(_lands.size()) && w <= world; ++w) {
        // Earlier worlds are updated in full, the current one up to its current district: position
        // {1, 2, 0} covers all of world 0 and districts 0 to 2 of world 1.
        const int lastDistrict =
            w < world ? static_cast<int>(_lands[static_cast<size_t>(w)].size()) - 1 : district;
        for (int d = 0; d <= lastDistrict; ++d) {
            if (CampaignWorld* land = getLand(w, d)) {
                land->updateMap();
            }
        }
    }
    if (_ship) {
        const auto* routes = itemAt(_shipRoutes, world);
        const auto* route = routes ? itemAt(*routes, district) : nullptr;
        if (route && !route->empty()) {
            _ship->setPosition(route->back());
        }
        _ship->setVisible(true);
    }
    const auto* points = itemAt(_mapPoints, world);
    if (const auto* point = points ? itemAt(*points, district) : nullptr) {
        // Brings the map point to the background's lower edge: a point at y 600 with scale 0.5
        // asks for -300, which setContainerY keeps within the map's ends.
        setContainerY(-point->y * _tiledMap->getScaleY());
    }
    if (_marker && physicalNodeExists(position)) {
        _marker->setPosition(containerPositionOf(
            getLandLevelNodes(world, district)[static_cast<size_t>(position[2])]));
        _marker->setVisible(true);
        if (CampaignWorld* land = getLand(world, district)) {
            land->setTaw(_marker);
        }
    }
}

void CampaignScene::goToNextLevel() {
    CampaignSystem* campaign = CampaignSystem::getInstance();
    // Kept as a copy, because the campaign moves its position on below and the two are then
    // compared.
    const std::vector<int> old = campaign->getPosition();
    if (!physicalNodeExists(old) || campaign->getLastLevelFinished()) {
        return;
    }
    if (!campaign->shipArrived) {
        // The first step only brings the ship to the first district; the campaign's position is
        // not moved on.
        moveShip({0, 0, 0});
        campaign->shipArrived = true;
        return;
    }
    const std::vector<int> next = campaign->goToNextLevel();
    if (!physicalNodeExists(next)) {
        return;
    }
    // The outermost index that changed decides. From {0, 1, 4}, {1, 0, 0} sends the ship, {0, 2,
    // 0} calls fadeOutTaw on the old district's land, and {0, 1, 5} calls moveTaw on the same
    // land.
    if (next[0] != old[0]) {
        moveShip(next);
    } else if (next[1] != old[1]) {
        if (CampaignWorld* land = getLand(old[0], old[1])) {
            land->fadeOutTaw();
        }
    } else if (next[2] != old[2]) {
        if (CampaignWorld* land = getLand(next[0], next[1])) {
            land->moveTaw(next, /*delayed=*/true);
        }
    }
}

// Uses only the world and district of the position, so a list of two is enough.
void CampaignScene::moveShip(const std::vector<int>& position) {
    if (position.size() < 2 || !_ship) {
        return;
    }
    const auto* routes = itemAt(_shipRoutes, position[0]);
    const auto* route = routes ? itemAt(*routes, position[1]) : nullptr;
    if (!route || route->empty()) {
        // A district without waypoints: the ship stays where it is, and the land is entered
        // as after a sail, which also lets the input go.
        onShipMoveEnded();
        return;
    }
    const engine::Vec2 target = route->back();
    const engine::Vec2 start = _ship->getPosition();
    // The time follows the straight distance to the goal, even when the ship then takes a curve.
    const float seconds = start.distance(target) / kShipSpeed;
    // The sign turns the ship toward its goal. fabs first drops the sign left by the previous
    // sail, so two sails to the left in a row do not flip it back.
    _ship->setScaleX(std::fabs(_ship->getScaleX()) * (target.x > start.x ? 1.0f : -1.0f));
    // Raised before the action starts, so no drag or tap gets in during the sail.
    inputBlocked = true;
    engine::ActionInterval* sail = nullptr;
    if (route->size() >= 2) {
        // The first two waypoints bend the curve and the last is its end; with exactly two, the
        // second serves as both.
        sail = engine::BezierTo::create(seconds, {(*route)[0], (*route)[1], target});
    } else {
        sail = engine::MoveTo::create(seconds, target);
    }
    _ship->runAction(
        engine::Sequence::create(sail, engine::CallFunc::create([this] { onShipMoveEnded(); })));
    const auto* points = itemAt(_mapPoints, position[0]);
    if (const auto* point = points ? itemAt(*points, position[1]) : nullptr) {
        // Takes the same time as the sail, so map and ship come to rest together.
        _mapContainer->runAction(engine::MoveTo::create(
            seconds,
            engine::Vec2(_mapContainer->getPositionX(), -point->y * _tiledMap->getScaleY())));
    }
}

void CampaignScene::onShipMoveEnded() {
    // Goes by the campaign's position, not by the one given to moveShip, so the campaign has to be
    // moved on before the sail ends.
    const std::vector<int>& position = CampaignSystem::getInstance()->getPosition();
    CampaignWorld* land = position.size() == 3 ? getLand(position[0], position[1]) : nullptr;
    if (!land) {
        // With no land to take over, the input is released here; otherwise that is left to the
        // land.
        inputBlocked = false;
        return;
    }
    land->shipArrivedToDistrict(_marker);
}

// Touches

bool CampaignScene::dragBegan(engine::Touch* /*touch*/) {
    // False refuses the whole touch, so a finger put down during a sail causes no dragMoved later.
    return !inputBlocked;
}

void CampaignScene::dragMoved(engine::Touch* touch) {
    // A sail can start while a finger is already down, which the check in dragBegan does not
    // cover.
    if (inputBlocked) {
        return;
    }
    const float dy = touch->getDelta().y;
    const float sign = dy > 0 ? 1.0f : -1.0f;
    // A drag sets a speed and leaves the moving to update. Half of the whole units dragged is
    // added to the base: dy -7.8 gives -(kBaseScrollSpeed + 3.5).
    _velocity = sign * (kBaseScrollSpeed + std::fabs(std::trunc(dy)) * 0.5f);
}

void CampaignScene::update(float dt) {
    LayerExtension::update(dt);
    if (_velocity == 0 || !_mapContainer) {
        return;
    }
    // The velocity is a distance per frame. setContainerY may set it to 0 at an end of the map,
    // and the decay below then leaves it at 0.
    setContainerY(_mapContainer->getPositionY() + _velocity);
    _velocity -= _velocity * kScrollDecay;
}

void CampaignScene::setContainerY(float y) {
    // At low the map's top meets the top of the view, at 0 its bottom meets the bottom. A view 500
    // high and a map 2000 high allow -1500 to 0.
    const float low = engine::Director::getInstance()->getVisibleSize().height -
                      _mapContainer->getContentSize().height;
    const float high = 0;
    if (y <= low || y >= high) {
        _velocity = 0;
    }
    // For a map shorter than the view low is positive; min then makes both limits 0, as std::clamp
    // needs a lower limit that is not above the upper one.
    _mapContainer->setPositionY(std::clamp(y, std::min(low, high), high));
}

void CampaignScene::levelButtonCallback(engine::Ref* sender,
                                        engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED || inputBlocked) {
        return;
    }
    const int levelId = static_cast<engine::Node*>(sender)->getTag();
    if (CampaignPopup* popup = CampaignPopup::create(this, levelId)) {
        pushPopup(popup);
    }
    CampaignSystem* campaign = CampaignSystem::getInstance();
    const CampaignBaseData* level = campaign->getLevelDataById(levelId);
    // Every tenth level brings a hint, but only while it is the current one: serial number 30 sets
    // stage 3. The stage is set first so that it is in place when the step starts.
    if (level && levelId == campaign->getCurrentLevelId() && level->getSerialNumber() % 10 == 0) {
        campaign->hintStage = level->getSerialNumber() / 10;
        MapHooks::get().startTutorialStep(kHintStep, this, [](int) {});
    }
}

// Entering and leaving

void CampaignScene::onEnter() {
    LayerExtension::onEnter();
    SoundManager::playMusic(kMusic);
    if (TopBar* bar = TopBar::getInstance()) {
        bar->changeParent(this, /*showXpBar=*/true, /*force=*/true, /*showShopShortcuts=*/false);
    }
    CampaignSystem* campaign = CampaignSystem::getInstance();
    if (tutorialRuns()) {
        campaign->tutorialShown = true;
        // Leaving is held back during the tutorial; closeScreen allows it again when the screen
        // has to close.
        setPopEnabled(false);
        // The reference held by the callback keeps the scene alive until the step has ended.
        engine::RefPtr<CampaignScene> self(this);
        MapHooks::get().startTutorialStep(kTutorialStep, this,
                                          [self](int) { self->onTutorialFinishedCallback(); });
    }
    // onExit drops the listener, so an entry after an exit makes a new one, while a repeated entry
    // does not add a second.
    if (!_dragListener) {
        _dragListener = engine::EventListenerTouchOneByOne::create();
        _dragListener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
            return dragBegan(touch);
        };
        _dragListener->onTouchMoved = [this](engine::Touch* touch, engine::Event*) {
            dragMoved(touch);
        };
        _dragListener->onTouchEnded = [](engine::Touch*, engine::Event*) {};
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(_dragListener.get(), this);
    }
    if (!tutorialRuns()) {
        // The first entry after a tutorial only uses up tutorialShown and leaves advancePending as
        // it is. Otherwise a pending step is cleared before it is made, so it is not made twice.
        if (campaign->tutorialShown) {
            campaign->tutorialShown = false;
        } else if (campaign->advancePending) {
            campaign->advancePending = false;
            goToNextLevel();
        }
    }
}

void CampaignScene::onExit() {
    if (_dragListener) {
        getEventDispatcher()->removeEventListener(_dragListener.get());
        _dragListener = nullptr;
    }
    LayerExtension::onExit();
}

void CampaignScene::onTutorialFinishedCallback() {
    // Before the campaign's reply there is nothing to move to: the reply moves on instead.
    if (!_mapReceived) {
        _tutorialStepClosed = true;
        return;
    }
    CampaignSystem* campaign = CampaignSystem::getInstance();
    // With the ship arrived and no step pending there is nothing to do. Otherwise goToNextLevel
    // makes the first sail or the pending step.
    if (campaign->shipArrived && !campaign->advancePending) {
        return;
    }
    campaign->advancePending = false;
    goToNextLevel();
}

// Requests

void CampaignScene::sendMapRequest() {
    rapidjson::Document body(rapidjson::kObjectType);
    auto& allocator = body.GetAllocator();
    const std::string language = GameOptions::getInstance()->getCurrentLanguageCode();
    auto* store = engine::KeyValueStore::getInstance();
    const std::string version = store->isKeyPresent(CampaignSystem::kVersionKey)
                                    ? store->getStringForKey(CampaignSystem::kVersionKey)
                                    : kNoVersion;
    // Passing the allocator makes rapidjson copy the text, so the body does not depend on the
    // local strings.
    body.AddMember("lang", rapidjson::Value(language.c_str(), allocator), allocator);
    body.AddMember("version", rapidjson::Value(version.c_str(), allocator), allocator);
    sendRequest(kRequest, body, true);
}

void CampaignScene::sendRequestSuccedded(const std::string& apiName,
                                         const rapidjson::Value& reply) {
    if (apiName != kRequest) {
        LayerExtension::sendRequestSuccedded(apiName, reply);
        return;
    }
    CampaignSystem* campaign = CampaignSystem::getInstance();
    // rapidjson's operator[] requires the member to exist, so both checks come before the data is
    // read.
    const bool hasData = reply.IsObject() && reply.HasMember("data");
    if (!hasData || !campaign->init(reply["data"])) {
        campaign->resetCache();
        LayerExtension::sendRequestSuccedded(apiName, reply);
        closeScreen();
        return;
    }
    // Progress comes first, because updateMap reads the campaign's position.
    campaign->updateCurrentCampaignProgress();
    updateMap();
    _mapReceived = true;
    // The tutorial step may have closed before the reply, and its callback then only left this
    // flag. _mapReceived must be true by now, or the callback would do the same again. While the
    // tutorial still runs nothing moves here, since its callback takes the step later.
    if (_tutorialStepClosed) {
        _tutorialStepClosed = false;
        onTutorialFinishedCallback();
    } else if (!tutorialRuns()) {
        // The first sail goes ahead of a pending step and leaves advancePending set.
        if (!campaign->shipArrived) {
            goToNextLevel();
        } else if (campaign->advancePending) {
            campaign->advancePending = false;
            goToNextLevel();
        }
    }
    // updateMap returns before it reaches the ship when the ship has not yet arrived, so it is
    // shown here as well.
    if (_ship) {
        _ship->setVisible(true);
    }
    LayerExtension::sendRequestSuccedded(apiName, reply);
}

void CampaignScene::sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                                      const rapidjson::Value& reply) {
    LayerExtension::sendRequestFailed(apiName, cause, reply);
    // The screen cannot work without the campaign's data, so a failed map request closes it; other
    // failures are left to the base class.
    if (apiName == kRequest) {
        closeScreen();
    }
}

void CampaignScene::closeScreen() {
    // The tutorial may have switched popping off, so it is allowed again before pop is called.
    setPopEnabled(true);
    pop();
}

}  // namespace Galdora
