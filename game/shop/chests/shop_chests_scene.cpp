#include "game/shop/chests/shop_chests_scene.h"

#include "engine/runtime/director.h"
#include "engine/ui/layout.h"
#include "game/account/analytics_wrapper.h"
#include "game/core/data/game_helpers.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/user_system.h"
#include "game/shop/chests/chest_visual.h"
#include "game/shop/live_ops_system.h"
#include "game/shop/live_ops_visual_info.h"
#include "game/world/map/top_bar.h"

namespace Galdora {

namespace {

const char* const kSheets[] = {"ShopScene", "Arsenal", "ChestScene"};

}  // namespace

engine::Scene* ShopChestsScene::createScene() {
    return createSceneWith(create());
}

ShopChestsScene* ShopChestsScene::create() {
    return engine::createRef(new ShopChestsScene(), [](ShopChestsScene* s) { return s->init(); });
}

bool ShopChestsScene::init() {
    if (!LayerExtension::init()) {
        return false;
    }
    setOpenAnimation(false);
    setCloseAnimation(false);
    setTouchMode(ClaimNoTouches);
    for (const char* sheet : kSheets) {
        GameHelpers::addLocalizedSpriteFrames(sheet);
    }
    setPosEnable(true, 10, 2);
    auto* director = engine::Director::getInstance();
    const engine::Size view = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    _background = engine::Sprite::createWithSpriteFrameName(kBackgroundFrame);
    if (!_background) {
        return false;
    }
    const engine::Size art = _background->getContentSize();
    if (art.width > 0 && art.height > 0) {
        _background->setScale(view.width / art.width, view.height / art.height);
    }
    _background->setAnchorPoint(engine::Vec2(0, 0));
    _background->setPosition(origin);
    addChild(_background);
    if (auto* badge = LiveOpsVisualInfo::create(
            LiveOpsType::ChestSale, [this] { onEventTimerFinished(); })) {
        _background->addChild(badge);
    }
    _list = engine::ui::ListView::create();
    if (!_list) {
        return false;
    }
    const float barHeight = TopBar::hasInstance() ? TopBar::getInstance()->getBackgroundHeight() : 0;
    _list->setContentSize(engine::Size(view.width - 2 * kListMargin, view.height - barHeight));
    _list->setPosition(origin + engine::Vec2(kListMargin, 0));
    _list->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    _list->setScrollBarEnabled(false);
    _list->setBounceEnabled(true);
    addChild(_list);
    AnalyticsWrapper::trackEvent(kPageViewEvent);
    return true;
}

void ShopChestsScene::sendRequestForChestList() {
    rapidjson::Document body(rapidjson::kObjectType);
    body.AddMember("level", UserSystem::getInstance()->level, body.GetAllocator());
    sendRequest(kListRequest, body, true);
}

void ShopChestsScene::onEventTimerFinished() {
    clearList();
    sendRequestForChestList();
}

void ShopChestsScene::clearList() {
    _visuals.clear();
    if (_list) {
        _list->removeAllItems();
    }
    _chests.clear();
}

void ShopChestsScene::sendRequestSuccedded(const std::string& apiName,
                                           const rapidjson::Value& reply) {
    if (apiName == kListRequest && reply.IsObject() && reply.HasMember("data")) {
        clearList();
        const rapidjson::Value& data = reply["data"];
        if (data.IsArray()) {
            for (const rapidjson::Value& element : data.GetArray()) {
                auto chest = std::make_unique<Chest>();
                if (chest->init(element, 0)) {
                    _chests.push_back(std::move(chest));
                }
            }
        }
        buildRows();
    }
    LayerExtension::sendRequestSuccedded(apiName, reply);
}

void ShopChestsScene::buildRows() {
    engine::ui::Layout* row = nullptr;
    int inRow = 0;
    for (const auto& chest : _chests) {
        ChestVisual* visual = ChestVisual::create(this, chest.get());
        if (!visual) {
            continue;
        }
        if (!row || inRow == kChestsPerRow) {
            row = engine::ui::Layout::create();
            row->setContentSize(engine::Size(_list->getContentSize().width, kRowHeight));
            _list->pushBackCustomItem(row);
            inRow = 0;
        }
        const float width = visual->getContentSize().width;
        visual->setPosition(kFirstX + static_cast<float>(inRow) * (width + kChestGap),
                            kRowHeight / 2);
        row->addChild(visual);
        _visuals.push_back(visual);
        ++inRow;
    }
    if (UserSystem::getInstance()->getIsTutorial() && !_visuals.empty()) {
        ScreenOpeners::get().tutorialStepWithNodes(this, kTutorialStep, {_visuals.front()},
                                                   nullptr);
    }
}

void ShopChestsScene::refreshPopup() {
    LayerExtension::refreshPopup();
    if (TopBar* bar = TopBar::getInstance()) {
        bar->changeParent(this, false, true, false);
    }
}

void ShopChestsScene::onEnter() {
    LayerExtension::onEnter();
    if (TopBar* bar = TopBar::getInstance()) {
        bar->changeParent(this, false, true, false);
    }
    sendRequestForChestList();
}

void ShopChestsScene::onExit() {
    unscheduleAllCallbacks();
    LayerExtension::onExit();
}

}  // namespace Galdora
