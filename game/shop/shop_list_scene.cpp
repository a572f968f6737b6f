/*
 * Builds the parts that list-selling shop screens have in common, in two steps that a derived
 * screen calls from its own initialiser. The background step runs the base layer's init, so it has
 * to come before anything else is added. The list step measures the top bar once, and the derived
 * screen then fills the list row by row through rowWithRoom. Entering and refreshing both claim
 * the shared top bar for this screen.
 */
#include "game/shop/shop_list_scene.h"

#include "engine/runtime/director.h"
#include "game/core/data/game_helpers.h"
#include "game/core/services/analytics_wrapper.h"
#include "game/shop/shop_parts.h"
#include "game/world/map/top_bar.h"

namespace Galdora {

namespace {

const char* const kShopListSheets[] = {"ShopScene", "Arsenal", "ChestScene"};

}  // namespace

bool ShopListScene::initBackground() {
    if (!LayerExtension::init()) {
        return false;
    }
    setOpenAnimation(false);
    setCloseAnimation(false);
    setTouchMode(ClaimNoTouches);
    // The sheets are loaded before the background is made, because a sprite is created from a
    // frame name that must already be known.
    for (const char* sheet : kShopListSheets) {
        GameHelpers::addLocalizedSpriteFrames(sheet);
    }
    _background = engine::Sprite::createWithSpriteFrameName(kBackgroundFrame);
    if (!_background) {
        return false;
    }
    ShopParts::stretchOverView(_background);
    // With the anchor in its lower left corner, the stretched picture starts exactly at the
    // visible origin.
    _background->setAnchorPoint(engine::Vec2(0, 0));
    _background->setPosition(engine::Director::getInstance()->getVisibleOrigin());
    addChild(_background);
    return true;
}

bool ShopListScene::initList(const char* pageViewEvent) {
    _list = engine::ui::ListView::create();
    if (!_list) {
        return false;
    }
    auto* director = engine::Director::getInstance();
    const engine::Size view = director->getVisibleSize();
    // Without a top bar the list takes the full height. A view of 480 by 320 with a bar 40 high
    // gives a list of 430 by 280.
    const float barHeight =
        TopBar::hasInstance() ? TopBar::getInstance()->getBackgroundHeight() : 0;
    _list->setContentSize(engine::Size(view.width - 2 * kListMargin, view.height - barHeight));
    _list->setPosition(director->getVisibleOrigin() + engine::Vec2(kListMargin, 0));
    _list->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    _list->setScrollBarEnabled(false);
    _list->setBounceEnabled(true);
    addChild(_list);
    AnalyticsWrapper::trackEvent(pageViewEvent);
    return true;
}

// The caller keeps row and inRow between calls and raises inRow itself after placing an entry. A
// null row starts the first one; with perRow 3, the fourth call finds inRow at 3 and gets a new
// row.
engine::ui::Layout* ShopListScene::rowWithRoom(engine::ui::Layout* row, int& inRow, int perRow,
                                               float height) {
    if (row && inRow < perRow) {
        return row;
    }
    row = engine::ui::Layout::create();
    row->setContentSize(engine::Size(_list->getContentSize().width, height));
    _list->pushBackCustomItem(row);
    inRow = 0;
    return row;
}

void ShopListScene::takeTopBar() {
    if (TopBar* bar = TopBar::getInstance()) {
        bar->changeParent(this, false, true, false);
    }
}

void ShopListScene::refreshPopup() {
    LayerExtension::refreshPopup();
    takeTopBar();
}

void ShopListScene::onEnter() {
    LayerExtension::onEnter();
    takeTopBar();
}

void ShopListScene::onExit() {
    // Stops every callback scheduled on this node, including those a derived screen added, so a
    // screen that needs its timers again must schedule them when it enters.
    unscheduleAllCallbacks();
    LayerExtension::onExit();
}

}  // namespace Galdora
