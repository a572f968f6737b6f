/*
 * Runs the shop screen as one table whose rows are drawn for whichever category is current.
 * Opening files the catalogue's ids into lists once; the table callbacks then work out the row
 * count, row height and cells from _category, _perRow and those lists, so all three must be set
 * before a reload. A touch inside a cell comes back through buyCallback, which switches the
 * category or opens a popup for the item. The per-frame update does the work that has to wait: the
 * scroll to a requested item and the single reload after the sale end.
 */
#include "game/shop/shops/shop_scene.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/action_ease.h"
#include "engine/actions/interval_actions.h"
#include "engine/runtime/director.h"
#include "game/core/data/core_hooks.h"
#include "game/core/data/game_configs.h"
#include "game/core/data/game_helpers.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/analytics_wrapper.h"
#include "game/core/services/user_system.h"
#include "game/roosters/shop_system.h"
#include "game/shop/chest_system.h"
#include "game/shop/confirm_purchase_popup.h"
#include "game/shop/custom_shop_cell.h"
#include "game/shop/live_ops_visual_info.h"
#include "game/shop/piggy_bank_manager.h"
#include "game/shop/shop_parts.h"
#include "game/world/map/top_bar.h"

namespace Galdora {

namespace {

using engine::ui::TableView;
using engine::ui::TableViewCell;

const char* const kShopSheets[] = {"ShopScene", "SharedPopup", "TopBar"};
const char* const kConsumablesViewEvent = "shop_consumables_page_view";
const char* const kResourcesViewEvent = "shop_resources_page_view";
const char* const kAccessKey = "GAME_ACCESS";
constexpr int kPiggyBankSubType = 42;
constexpr int kAdvertSubType = 40;
constexpr float kBackgroundRise = 400;
constexpr float kBackgroundSeconds = 1;
constexpr float kShopContentDrop = 15;
constexpr float kTableTilt = 30;
constexpr float kTableSeconds = 2;
constexpr float kShopRowScale = 1.05f;
constexpr float kJumpTop = 25;
// Where the tutorial's highlighted chest button stands in its row.
const engine::Vec2 kTutorialCellPosition(37.13f, 135.83f);
constexpr float kTutorialCellScale = 1.04f;
constexpr int kTutorialCellColumn = 1;

// The id alone does not decide: an item of another type that shares the offer's id is not taken
// for the offer.
bool isOfferPackage(const ShopItemBase* item) {
    return item->getType() == ShopItemType::Package &&
           item->getId() == ChestSystem::getInstance()->getOfferId();
}

// The visible height less the top bar, or all of it when there is no bar: a view 320 high with a
// bar of 40 leaves 280. The content, the clipping frame and the table are all sized by it, so they
// agree.
float tableHeight() {
    const float barHeight =
        TopBar::hasInstance() ? TopBar::getInstance()->getBackgroundHeight() : 0;
    return engine::Director::getInstance()->getVisibleSize().height - barHeight;
}

}  // namespace

engine::Scene* ShopScene::createScene(int itemId, ShopCategory category) {
    return createSceneWith(create(itemId, category));
}

ShopScene* ShopScene::create(int itemId, ShopCategory category) {
    return engine::createRef(new ShopScene(),
                             [&](ShopScene* s) { return s->init(itemId, category); });
}

// The order matters. The content takes its place and scale from the stretched background, and the
// lists and _perRow must be ready before buildTable, which ends in a first reload. The jump comes
// last because it changes the category and reloads the table that was just built.
bool ShopScene::init(int itemId, ShopCategory category) {
    // A closed shop switch shows the access message as it is read.
    if (!GameConfigs::getInstance()->getConfig(kAccessConfig).asBool() || !LayerExtension::init()) {
        return false;
    }
    setOpenAnimation(false);
    setCloseAnimation(false);
    _category = category;
    _jumpItem.reset();
    _liveOpBadge = nullptr;
    for (const char* sheet : kShopSheets) {
        GameHelpers::addLocalizedSpriteFrames(sheet);
    }
    auto* director = engine::Director::getInstance();
    const engine::Size view = director->getVisibleSize();
    const engine::Vec2 centre =
        director->getVisibleOrigin() + engine::Vec2(view.width / 2, view.height / 2);
    _background = engine::Sprite::createWithSpriteFrameName(kBackgroundFrame);
    _content = engine::Node::create();
    if (!_background || !_content) {
        return false;
    }
    // The background's own unscaled size, the space its children are placed in; the content is
    // centred by it and not by the view.
    const engine::Size art = _background->getContentSize();
    ShopParts::stretchOverView(_background);
    if (UserSystem::getInstance()->getIsTutorial()) {
        _background->setPosition(centre);
    } else {
        // The content, the table and the badge are descendants of the background, so they all ride
        // in with this move.
        _background->setPosition(centre + engine::Vec2(0, kBackgroundRise));
        _background->runAction(
            engine::EaseExponentialOut::create(engine::MoveTo::create(kBackgroundSeconds, centre)));
    }
    addChild(_background);
    _content->setContentSize(engine::Size(kContentWidth, tableHeight()));
    _content->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    _content->setPosition(art.width / 2, art.height / 2 - kShopContentDrop);
    // The content keeps design sizes on the stretched background.
    _content->setScale(1 / _background->getScaleX(), 1 / _background->getScaleY());
    _background->addChild(_content);

    // Three to a row puts the six category buttons in two rows; item lists use four.
    _perRow = _category == ShopCategory::CategoryList ? 3 : kCellsPerRow;
    // Read once, so a sale that starts while the screen is open does not move the end. With 0 or
    // less there is nothing to wait for, and update does no sale reload.
    _saleEnd = ShopSystem::getInstance()->getMaxSaleTime();
    _saleRunning = _saleEnd > 0;
    updateShopItems();
    buildTable();
    handleLiveUpsFalg();
    if (itemId != -1) {
        jumpToItem(itemId);
    }
    return true;
}

// The lists

void ShopScene::updateShopItems() {
    // Emptied first, so that filling the lists again would not double the ids.
    for (std::vector<int>* list :
         {&_specialItems, &_cardItems, &_consumableItems, &_resourceItems, &_eggItems}) {
        list->clear();
    }
    for (ShopItemBase* item : ShopSystem::getInstance()->getAllItemsOrdered()) {
        addShopItem(item);
    }
    // Special items are shown in the reverse of the order they were filed: ids met as 5, 8, 9 are
    // listed as 9, 8, 5. The other lists keep the catalogue's order.
    std::reverse(_specialItems.begin(), _specialItems.end());
}

// Files one item under its category and, when it is on sale or new, among the special items as
// well, so one id can stand in two lists. A hidden item is dropped, except the offer package while
// ChestSystem reports it available.
void ShopScene::addShopItem(ShopItemBase* item) {
    const bool offer = isOfferPackage(item);
    if (!item->isVisible() && !(offer && ChestSystem::getInstance()->getOfferAvailable())) {
        return;
    }
    const int id = static_cast<int>(item->getId());
    if (item->getType() == ShopItemType::Consumable) {
        _consumableItems.push_back(id);
    } else if (item->getType() == ShopItemType::Package) {
        // These two packages are listed with the special items instead of the resources. The
        // search at the end keeps them from being added a second time when they are also on sale
        // or new.
        if (item->getSubType() == kPiggyBankSubType || offer) {
            _specialItems.push_back(id);
        } else {
            _resourceItems.push_back(id);
        }
    } else {
        // Leaves before the sale check, so an item of any other type stays out of the special
        // items even when it is on sale or new.
        return;
    }
    if ((item->getIsOnSale(Currency::Any) || item->getIsNew()) &&
        std::find(_specialItems.begin(), _specialItems.end(), id) == _specialItems.end()) {
        _specialItems.push_back(id);
    }
}

// Points at a member vector, so the caller does not own it and sees later changes to it. Null
// stands for a category without an id list and has to be tested before use.
const std::vector<int>* ShopScene::currentList() const {
    switch (_category) {
        case ShopCategory::Cards:
            return &_cardItems;
        case ShopCategory::Consumables:
            return &_consumableItems;
        case ShopCategory::Resources:
            return &_resourceItems;
        case ShopCategory::SpecialOffers:
            return &_specialItems;
        case ShopCategory::EasterEggs:
            return &_eggItems;
        default:
            return nullptr;
    }
}

// The category list has no ids behind it: its 6 are the categories with the values 1 to 6. A
// category without a list counts 0, which gives a table without rows.
int ShopScene::getItemsCountForCurrentCategory() const {
    if (_category == ShopCategory::CategoryList) {
        return 6;
    }
    const std::vector<int>* list = currentList();
    return list ? static_cast<int>(list->size()) : 0;
}

// The table

void ShopScene::buildTable() {
    const engine::Size size(kTableWidth, tableHeight());
    _tableFrame = engine::ui::Layout::create();
    _table = TableView::create(this, size);
    // Both or neither: if one cannot be made, both pointers are cleared, and the other methods
    // need to test only _table.
    if (!_tableFrame || !_table) {
        _tableFrame = nullptr;
        _table = nullptr;
        return;
    }
    _tableFrame->setClippingEnabled(true);
    _tableFrame->setContentSize(size);
    _tableFrame->setAnchorPoint(engine::Vec2(0.5f, 0));
    _tableFrame->setPosition(engine::Vec2(kContentWidth / 2, 0));
    if (!UserSystem::getInstance()->getIsTutorial()) {
        _tableFrame->setRotation3D(engine::Vec3(kTableTilt, 0, 0));
        _tableFrame->runAction(engine::EaseExponentialOut::create(
            engine::RotateTo3D::create(kTableSeconds, engine::Vec3(0, 0, 0))));
    }
    _content->addChild(_tableFrame);
    _table->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    _table->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
    _table->setDelegate(this);
    _tableFrame->addChild(_table);
    setTableScrolls(_category != ShopCategory::CategoryList);
    // Comes after the direction, the fill order and the delegate, so the first rows are laid out
    // by them. It is counted too: a freshly built table stands at one reload.
    updateTableData(false);
}

void ShopScene::setTableScrolls(bool scrolls) {
    if (_table) {
        _table->setTouchEnabled(scrolls);
        _table->setBounceEnabled(scrolls);
    }
}

void ShopScene::updateTableData(bool keepOffset) {
    if (!_table) {
        return;
    }
    // Read before the reload, so that the player's scroll position can be put back whatever the
    // reload does to it. Changes of category pass false, because the old offset belongs to a list
    // of another length; the sale end and refreshPopup pass true.
    const engine::Vec2 offset = _table->getContentOffset();
    _table->reloadData();
    ++_reloads;
    if (keepOffset) {
        _table->setContentOffset(offset);
    }
}

long ShopScene::numberOfCellsInTableView(TableView*) {
    const int count = getItemsCountForCurrentCategory();
    // Rounds up, so that a part-filled last row counts: 9 items at 4 to a row give (9 + 3) / 4 = 3
    // rows, and 0 items give 0.
    return (count + _perRow - 1) / _perRow;
}

engine::Size ShopScene::tableCellSizeForIndex(TableView*, long) {
    return engine::Size(kRowWidth,
                        _category == ShopCategory::CategoryList ? kListRowHeight : kItemRowHeight);
}

// Rows are reused, so one may arrive still filled for another index or category. Each row is
// therefore made with the full kCellsPerRow cells, then blanked, and only the cells in use are
// filled and shown. Without the blanking, old cards would stay on view in a short last row or
// beside the three category buttons.
TableViewCell* ShopScene::tableCellAtIndex(TableView* table, long idx) {
    TableViewCell* row = table->dequeueCell();
    if (!row) {
        row = TableViewCell::create();
        row->setScale(kShopRowScale);
        for (int column = 0; column < kCellsPerRow; ++column) {
            CustomShopCell* cell = CustomShopCell::create();
            // The column is the key by which the filling loop below and the tutorial step in
            // onEnter find the cell again.
            cell->setTag(column);
            // The cells are the screen's own children.
            cell->setBuySelector([this](engine::Ref* sender) { buyCallback(sender); });
            row->addChild(cell);
        }
    }
    for (engine::Node* cell : row->getChildren()) {
        cell->setVisible(false);
    }
    const int count = getItemsCountForCurrentCategory();
    const std::vector<int>* list = currentList();
    for (int column = 0; column < _perRow; ++column) {
        // The position in the list counts on across the rows: column 1 of row 2, at 4 to a row, is
        // 2 * 4 + 1 = 9. Positions from count on leave their cell hidden.
        const int n = static_cast<int>(idx) * _perRow + column;
        auto* cell = dynamic_cast<CustomShopCell*>(row->getChildByTag(column));
        if (!cell || n >= count) {
            continue;
        }
        if (_category == ShopCategory::CategoryList) {
            // The value 0 is the list itself, so the buttons start at 1: the first, n = 0, is
            // Cards.
            cell->updateCategory(n + 1, column);
            cell->setVisible(true);
        } else if (list) {
            cell->updateItem(
                ShopSystem::getInstance()->getItemById((*list)[static_cast<size_t>(n)]), column);
            cell->setVisible(true);
        }
    }
    return row;
}

// A touch on the row does nothing; the cells report their own touches to buyCallback.
void ShopScene::tableCellTouched(TableView*, TableViewCell*) {}

// Touches

void ShopScene::buyCallback(engine::Ref* sender) {
    // _category alone decides how the sender is read, so it has to match what the table shows.
    // That is why each later change of category is followed by a reload.
    if (_category != ShopCategory::CategoryList) {
        if (ShopItemBase* item = CustomShopCell::itemOfCard(sender)) {
            openItemPopup(item);
        }
        return;
    }
    const auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) {
        return;
    }
    ScreenOpeners& openers = ScreenOpeners::get();
    const auto category = static_cast<ShopCategory>(button->getTag());
    switch (category) {
        // Cards and Chests leave by return, so this screen stays on its category list.
        case ShopCategory::Cards:
            openers.shopItemsScene();
            return;
        case ShopCategory::Chests:
            openers.shopChestsScene();
            return;
        case ShopCategory::Consumables:
            // Only a touch on the button reports the page view; jumpToItem can show Resources
            // without it.
            AnalyticsWrapper::trackEvent(kConsumablesViewEvent);
            break;
        case ShopCategory::Resources:
            AnalyticsWrapper::trackEvent(kResourcesViewEvent);
            break;
        case ShopCategory::SpecialOffers:
            break;
        case ShopCategory::EasterEggs:
            // Read quietly: the message below is the only one.
            if (GameConfigs::getInstance()->getConfigQuietly(kEasterEggConfig).asBool()) {
                openers.easterEggScene();
            } else {
                CoreHooks::get().showError(GameHelpers::getLocalString(kAccessKey));
            }
            break;
        // A tag of 0 or outside the known values changes nothing.
        default:
            return;
    }
    showCategory(category);
}

// The counterpart of popThis, for item categories only, hence the fixed row width. The new
// category is set first because both the badge and the reload go by it.
void ShopScene::showCategory(ShopCategory category) {
    _category = category;
    _perRow = kCellsPerRow;
    handleLiveUpsFalg();
    updateTableData(false);
    setTableScrolls(true);
}

// The sub types are tested before the offer, so they win if an item matches both. Branches that
// open something through the openers return at once; only a ConfirmPurchasePopup goes on to
// pushPopup, and nothing is pushed when it could not be made.
void ShopScene::openItemPopup(ShopItemBase* item) {
    ScreenOpeners& openers = ScreenOpeners::get();
    LayerExtension* popup = nullptr;
    if (item->getSubType() == kPiggyBankSubType) {
        if (PiggyBankManager::getInstance()->isBreaking()) {
            openers.piggyBankOfferPopup(this);
            return;
        }
        popup = ConfirmPurchasePopup::create(item, ConfirmPurchasePopup::AllCurrencies);
    } else if (item->getSubType() == kAdvertSubType) {
        openers.adDownloadPopup(this);
        return;
    } else if (isOfferPackage(item)) {
        // The lists are filled only at opening, so the offer can run out while its card is still
        // on view. It is asked again here, and an offer that is over opens nothing.
        if (ChestSystem::getInstance()->getOfferAvailable()) {
            openers.oneTimeOffer(this);
        }
        return;
    } else {
        popup = ConfirmPurchasePopup::create(item, ConfirmPurchasePopup::AllCurrencies);
    }
    if (popup) {
        pushPopup(popup);
    }
}

// The base method is reached only from the category list. From any other category the screen is
// put back to the state init gives the list: three to a row, no badge, scrolling off.
void ShopScene::popThis() {
    if (_category == ShopCategory::CategoryList) {
        LayerExtension::popThis();
        return;
    }
    _category = ShopCategory::CategoryList;
    _perRow = 3;
    handleLiveUpsFalg();
    updateTableData(false);
    setTableScrolls(false);
}

// The jump

void ShopScene::jumpToItem(int itemId) {
    const ShopItemBase* item = ShopSystem::getInstance()->getItemById(itemId);
    if (!item) {
        return;
    }
    switch (item->getType()) {
        case ShopItemType::Weapon:
        case ShopItemType::Armor:
            _category = ShopCategory::Cards;
            break;
        case ShopItemType::Package:
            _category = ShopCategory::Resources;
            break;
        default:
            _category = ShopCategory::SpecialOffers;
            break;
    }
    _perRow = kCellsPerRow;
    setTableScrolls(true);
    handleLiveUpsFalg();
    updateTableData(false);
    // Only the id is kept for the next update, which looks the item up again, so no item pointer
    // is held from one frame to the next.
    _jumpItem = itemId;
}

// The offset falls as more items follow the index, that is, the nearer the item is to the top of
// the list. For index 2 of 10 at 4 to a row and a row height of 120, rowsBelow is 8 / 4 = 2 and
// the offset 25 - 1 * 120 = -95. perRow must not be 0.
float ShopScene::getJumpOffset(int count, int index, int perRow, float rowHeight) {
    const int rowsBelow = (count - index) / perRow;
    return kJumpTop - static_cast<float>(rowsBelow - 1) * rowHeight;
}

void ShopScene::scrollToJumpItem() {
    // The caller must have checked that _jumpItem holds a value. It is cleared before the checks
    // below, so a jump is tried once, whatever they find.
    const int id = *_jumpItem;
    _jumpItem.reset();
    const ShopItemBase* item = ShopSystem::getInstance()->getItemById(id);
    if (!item || item->getType() != ShopItemType::Package || !_table) {
        return;
    }
    // A package can be missing from this list: addShopItem drops hidden ones and files some with
    // the special items. There is then no row to scroll to.
    const auto found = std::find(_resourceItems.begin(), _resourceItems.end(), id);
    if (found == _resourceItems.end()) {
        return;
    }
    const int count = static_cast<int>(_resourceItems.size());
    const int index = static_cast<int>(found - _resourceItems.begin());
    _table->setContentOffsetInDuration(
        engine::Vec2(0, getJumpOffset(count, index, _perRow, kItemRowHeight)), kJumpSeconds);
}

// Frames, badges and the stage

void ShopScene::update(float dt) {
    LayerExtension::update(dt);
    if (_jumpItem) {
        scrollToJumpItem();
    }
    // The flag drops before the reload, or the table would be reloaded on every later frame. The
    // end itself still counts as running: with an end of 1000 the reload waits for a time above
    // 1000.
    if (_saleRunning && _saleEnd < UserSystem::getInstance()->getNowTime()) {
        _saleRunning = false;
        updateTableData(true);
    }
}

// Brings the badge in line with _category, so it has to be called after the category changes.
// Repeated calls do no harm: moving between Resources and SpecialOffers keeps the badge that is
// there.
void ShopScene::handleLiveUpsFalg() {
    const bool shows =
        _category == ShopCategory::Resources || _category == ShopCategory::SpecialOffers;
    if (!shows) {
        if (_liveOpBadge) {
            _liveOpBadge->removeFromParent();
            // Cleared together with the removal, or the next category that shows a badge would
            // take the removed one for present.
            _liveOpBadge = nullptr;
        }
        return;
    }
    if (_liveOpBadge || !_background) {
        return;
    }
    // The badge, a child of the screen, removes itself when its live event ends.
    _liveOpBadge =
        LiveOpsVisualInfo::create(LiveOpsType::ResourcesOffer, [this] { _liveOpBadge = nullptr; });
    // When no badge is made the pointer stays null, and a later call tries again.
    if (_liveOpBadge) {
        _background->addChild(_liveOpBadge);
    }
}

void ShopScene::onEnter() {
    LayerExtension::onEnter();
    if (TopBar* bar = TopBar::getInstance()) {
        // Done on entering and not in init, so the bar is claimed again whenever the screen comes
        // back on stage.
        bar->changeParent(this, false, false, false);
    }
    if (!UserSystem::getInstance()->getIsTutorial() || !_table) {
        return;
    }
    // Row 0 is filled again before its cell is moved, because filling hands each cell its column
    // and may place it anew. On the category list, column 1 of this row is n = 1, category 2, the
    // chests.
    _table->updateCellAtIndex(0);
    TableViewCell* row = _table->cellAtIndex(0);
    engine::Node* cell = row ? row->getChildByTag(kTutorialCellColumn) : nullptr;
    if (cell) {
        cell->setPosition(kTutorialCellPosition);
        cell->setScale(kTutorialCellScale);
        ScreenOpeners::get().tutorialStep(this, kTutorialStep, cell);
    }
}

// The cells are drawn again from the same id lists, so what a card shows may change while the
// order and the scroll position stay.
void ShopScene::refreshPopup() {
    LayerExtension::refreshPopup();
    updateTableData(true);
    if (TopBar* bar = TopBar::getInstance()) {
        bar->updateUI();
    }
}

}  // namespace Galdora
