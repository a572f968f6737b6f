/*
 * Fills a fixed grid with visuals of the held chests and asks the server to open the ready ones.
 * Building works out the grid places first and then puts visuals into them, since the second step
 * reads the positions left by the first. A refresh throws the visuals away and makes new ones from
 * the chest system's current list, so a pointer to a visual is good only until the next refresh.
 * Opening runs from a visual's callback to a request, and the reply becomes the opening popup with
 * the id and type remembered at sending. While the tutorial runs, the entry animations are skipped
 * and tutorial steps start instead.
 */
#include "game/shop/chests/chest_scene.h"

#include "engine/actions/action_ease.h"
#include "engine/actions/interval_actions.h"
#include "engine/runtime/director.h"
#include "engine/scene/sprite_frame_cache.h"
#include "game/core/data/game_configs.h"
#include "game/core/data/game_helpers.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/analytics_wrapper.h"
#include "game/core/services/user_system.h"
#include "game/shop/chest_system.h"
#include "game/shop/chests/chest_opening_popup.h"
#include "game/shop/chests/chest_visual.h"
#include "game/shop/live_ops_system.h"
#include "game/shop/live_ops_visual_info.h"
#include "game/world/map/top_bar.h"

namespace Galdora {

namespace {

const char* const kChestSheets[] = {"ChestScene", "TopBar", "Buttons"};
const char* const kOpenEvent = "chest_open";
constexpr float kSlideTime = 1;
constexpr float kTurnTime = 2;

// Asked anew at each use, so the answer may differ between building the screen and a later
// refresh.
bool chestTutorialRuns() {
    return UserSystem::getInstance()->getIsTutorial();
}

}  // namespace

engine::Scene* ChestScene::createScene() {
    return createSceneWith(create());
}

ChestScene* ChestScene::create() {
    return engine::createRef(new ChestScene(), [](ChestScene* s) { return s->init(); });
}

bool ChestScene::init() {
    // The configuration is checked before the base is set up, so a switched-off screen loads no
    // sheets and touches no other system.
    if (!GameConfigs::getInstance()->getConfig(kEnabledConfig).asBool() ||
        !LayerExtension::init()) {
        return false;
    }
    setOpenAnimation(false);
    setCloseAnimation(false);
    setTouchMode(ClaimNoTouches);
    for (const char* sheet : kChestSheets) {
        GameHelpers::addLocalizedSpriteFrames(sheet);
    }
    auto* director = engine::Director::getInstance();
    const engine::Size view = director->getVisibleSize();
    const engine::Vec2 centre =
        director->getVisibleOrigin() + engine::Vec2(view.width / 2, view.height / 2);
    _background = engine::Sprite::createWithSpriteFrameName(kBackgroundFrame);
    if (!_background) {
        return false;
    }
    addChild(_background);
    if (chestTutorialRuns()) {
        _background->setPosition(centre);
    } else {
        // Starts 400 above the centre and eases down to it in one second; in the tutorial the
        // background stands at the centre from the start.
        _background->setPosition(centre + engine::Vec2(0, kBackgroundRise));
        _background->runAction(
            engine::EaseExponentialOut::create(engine::MoveTo::create(kSlideTime, centre)));
    }
    // The grid is a child of the background, so the slots slide in with it, while the tilt below
    // turns only the grid.
    _container = engine::Node::create();
    _container->setContentSize(_background->getContentSize());
    _background->addChild(_container);
    loadSlots();
    loadChests();
    if (!chestTutorialRuns()) {
        _container->setRotation3D(engine::Vec3(kTilt, 0, 0));
        _container->runAction(engine::EaseExponentialOut::create(
            engine::RotateTo3D::create(kTurnTime, engine::Vec3(0, 0, 0))));
    }
    if (TopBar* bar = TopBar::getInstance()) {
        bar->setIsInChestScene(true);
    }
    if (auto* badge = LiveOpsVisualInfo::create(LiveOpsType::ChestOpeningTime)) {
        _background->addChild(badge);
    }
    AnalyticsWrapper::trackEvent(kPageViewEvent);
    return true;
}

void ChestScene::loadSlots() {
    // Without the slot frame in the cache the size stays zero, and the places lie only the gaps
    // apart.
    engine::Size slot(0, 0);
    if (engine::SpriteFrame* frame =
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(kSlotFrame)) {
        slot = frame->getOriginalSize();
    }
    for (int i = 0; i < kSlotCount; ++i) {
        // Index 5, for example, gives column 1 and row 1: one slot width plus 6 right of x 101,
        // and one slot height plus 1 below y 218.
        const int column = i % kSlotsPerRow;
        const int row = i / kSlotsPerRow;
        _slots[static_cast<size_t>(i)] = {
            engine::Vec2(kFirstSlotX + static_cast<float>(column) * (slot.width + kSlotGapX),
                         kFirstSlotY - static_cast<float>(row) * (slot.height + kSlotGapY)),
            nullptr};
    }
}

void ChestScene::loadChests() {
    const std::vector<Chest*> chests = ChestSystem::getInstance()->getChests();
    // Counts filled places apart from the list index, so a null chest or a failed visual leaves no
    // hole. With a null at index 0, the chest at index 1 takes place 0 and gets tag 75.
    size_t place = 0;
    _firstChestTag = -1;
    for (size_t index = 0; index < chests.size() && place < _slots.size(); ++index) {
        Chest* chest = chests[index];
        if (!chest) {
            continue;
        }
        // Must come before the visual is made, because the visual copies the chest's state while
        // it is built.
        chest->setState();
        ChestVisual* visual = ChestVisual::create(this, chest);
        if (!visual) {
            continue;
        }
        // The visual is this screen's child: the screen outlives its callback.
        visual->setBuySelector([this](engine::Ref* sender) { buyCallback(sender); });
        visual->setTag(kFirstChestTag + static_cast<int>(index));
        visual->setPosition(_slots[place].position);
        _container->addChild(visual);
        _slots[place].visual = visual;
        if (_firstChestTag < 0) {
            _firstChestTag = visual->getTag();
        }
        ++place;
    }
}

void ChestScene::removeChests() {
    // Every visual in the grid goes, also one a tutorial step put back after the last refresh;
    // a visual a step still holds lifted stays where the step holds it.
    std::vector<engine::Node*> visuals;
    for (engine::Node* child : _container->getChildren()) {
        if (dynamic_cast<ChestVisual*>(child)) {
            visuals.push_back(child);
        }
    }
    // Removal waits until the search is done, because it changes the child list that the loop
    // above walks.
    for (engine::Node* visual : visuals) {
        visual->removeFromParent();
    }
    // The slots hold bare pointers, so they are cleared with the visuals; the positions stay for
    // the next load.
    for (SlotPosition& slot : _slots) {
        slot.visual = nullptr;
    }
}

void ChestScene::buyCallback(engine::Ref* sender) {
    // The sender is the button inside the visual, whose tag is the chest's id. The visual's own
    // tag is 74 plus the list index and would not find the chest.
    if (auto* node = dynamic_cast<engine::Node*>(sender)) {
        requestChestContent(node->getTag());
    }
}

void ChestScene::requestChestContent(int chestId) {
    const Chest* chest = ChestSystem::getInstance()->getChestById(chestId);
    if (!chest || chest->state != ChestState::Ready) {
        return;
    }
    // The popup takes its chest from these two fields and not from the reply, so they are set
    // before the request leaves.
    _pendingChestId = chest->id;
    _pendingChestType = chest->type;
    rapidjson::Document body(rapidjson::kObjectType);
    body.AddMember("chestId", chestId, body.GetAllocator());
    body.AddMember("instant", false, body.GetAllocator());
    sendRequest(kOpenRequest, body, true);
}

void ChestScene::sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) {
    if (apiName == kOpenRequest && reply.IsObject() && reply.HasMember("data")) {
        AnalyticsWrapper::trackEvent(kOpenEvent);
        // A reply the popup cannot read gives null and shows nothing, but the open event has been
        // tracked by then and the base class still gets the reply.
        if (auto* popup =
                ChestOpeningPopup::create(reply["data"], _pendingChestType, _pendingChestId)) {
            pushPopup(popup);
        }
    }
    LayerExtension::sendRequestSuccedded(apiName, reply);
}

void ChestScene::refreshPopup() {
    LayerExtension::refreshPopup();
    // The old visuals go first: loading overwrites the slot pointers and would leave them in the
    // container under the new ones.
    removeChests();
    loadChests();
    if (!chestTutorialRuns()) {
        if (TopBar* bar = TopBar::getInstance()) {
            bar->changeParent(this, true, true, true);
        }
    } else if (UserSystem::getInstance()->tutorialStep == kStartedStep) {
        startTutorialStep(kOpenStep);
    }
}

void ChestScene::startTutorialStep(int step) {
    ChestVisual* first = getFirstChest();
    if (first) {
        first->setPosition(getFirstSlotPos());
    }
    ScreenOpeners& openers = ScreenOpeners::get();
    openers.tutorialStepWithNodes(this, step, {first}, nullptr);
    // The callback holds a counted reference, so the screen stays alive for as long as the
    // callback is kept.
    engine::RefPtr<ChestScene> self(this);
    openers.tutorialOnChange([self] { self->refreshPopup(); });
}

void ChestScene::onEnter() {
    LayerExtension::onEnter();
    if (TopBar* bar = TopBar::getInstance()) {
        bar->changeParent(this, true, true, true);
    }
    if (chestTutorialRuns()) {
        startTutorialStep(kSlotsStep);
    }
}

void ChestScene::onExit() {
    unscheduleAllCallbacks();
    if (TopBar::hasInstance()) {
        TopBar::getInstance()->setIsInChestScene(false);
    }
    LayerExtension::onExit();
}

}  // namespace Galdora
