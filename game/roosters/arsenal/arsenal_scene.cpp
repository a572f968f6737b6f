/*
 * Builds a scrolling gallery of item cards, four to a row, and turns a tap on an owned card into a
 * repair panel or a call to the pick callback. Control runs from init, which fixes the mode, loads
 * the sheets and sizes the table, to a flat list of rows, and from there to the table, which asks
 * for cells by row index. The row list is shared state: heights, cell contents and the scroll
 * range all come from it, so it must be rebuilt before the table reloads. A slider and the table
 * move each other through one scroll range. Each entry and refresh repeats the rebuild and puts
 * the scroll position back.
 */
#include "game/roosters/arsenal/arsenal_scene.h"

#include "engine/actions/action_ease.h"
#include "engine/actions/interval_actions.h"
#include "engine/runtime/director.h"
#include "engine/storage/key_value_store.h"
#include "game/core/data/game_helpers.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/gd_label.h"
#include "game/core/services/service_hooks.h"
#include "game/core/ui/popup_parts.h"
#include "game/core/ui/table_slider.h"
#include "game/roosters/arsenal/arsenal_item_card.h"
#include "game/roosters/arsenal/repair_panel.h"
#include "game/roosters/inventory_system.h"
#include "game/roosters/rooster_shop_item.h"
#include "game/roosters/shop_system.h"

namespace Galdora {

namespace {

using engine::ui::TableView;
using engine::ui::TableViewCell;

constexpr const char* kArsenalBackgroundFrame = "ARSENAL_Background.png";
constexpr const char* kArsenalShadowFrame = "ARSENAL_Shadow.png";
constexpr const char* kScrollBarFrame = "ARSENAL_ScrollBar.png";
constexpr const char* kScrollFieldFrame = "ARSENAL_ScrollBarField.png";
constexpr const char* kScrollButtonFrame = "ARSENAL_ScrollButton.png";
constexpr const char* kArsenalHeaderFrame = "ARSENAL_Header.png";
constexpr const char* kHeaderLineFrame = "ARSENAL_HeaderLine.png";

constexpr const char* kWeaponsKey = "MY_WEAPONS";
constexpr const char* kArmorKey = "MY_ARMORS";
constexpr const char* kNotOwnedKey = "WHAT_YOU_DONT_HAVE";
constexpr const char* kArsenalLevelFormat = "LEVEL %d";

// The width fixes the table's width in pick mode: 480 less the margin of 40 is 440, and 440 times
// 0.83 gives 365.2.
const engine::Size kPickScreenSize(480, 270);
constexpr float kTableMargin = 40;
constexpr float kPickWidthFactor = 0.83f;
constexpr float kBackgroundDrop = 400;
constexpr float kArsenalBackgroundSeconds = 1;
const engine::Vec2 kShadowOffset(164.97f, 0.17f);
// Draw order inside the background: the table frame is added without a z value and so lies below
// the shadow at 20, then come the scroll bar at 35 and the slider at 40, whose button must stay on
// top of the bar.
constexpr int kShadowZ = 20;
const engine::Vec2 kScrollBarOffset(-192, -25);
constexpr int kScrollBarZ = 35;
const engine::Vec2 kSliderOffset(-190, -25);
constexpr int kSliderZ = 40;
constexpr float kScrollRotation = 90;
constexpr float kTableLeftOfCentre = 210;
constexpr float kArsenalTableTilt = 30;
constexpr float kArsenalTableSeconds = 2;

const engine::Vec2 kArsenalHeaderPosition(160, 15);
constexpr float kArsenalHeaderFontSize = 12;
const engine::Color3B kArsenalHeaderColor(233, 128, 83);
const engine::Vec2 kArsenalLevelPosition(5, 15);
constexpr float kArsenalLevelFontSize = 16;
const engine::Color3B kArsenalLevelColor(114, 85, 87);
const engine::Vec2 kLineOffset(-15, -10);

// The tutorial step of the arsenal's hint button, and where the button stands.
constexpr int kArsenalHintStep = 34;
constexpr int kArsenalHintPosition = 2;

}  // namespace

engine::Scene* ArsenalScene::createScene() {
    // An empty callback selects gallery mode.
    auto* screen = create({});
    auto* scene = screen ? engine::Scene::create() : nullptr;
    if (!scene) {
        return nullptr;
    }
    scene->addChild(screen);
    return scene;
}

ArsenalScene* ArsenalScene::create(PickCallback pickCallback) {
    return engine::createRef(new ArsenalScene(), [&](ArsenalScene* screen) {
        // The callback is moved out of the capture, so only the first run of this lambda would
        // still have it.
        return screen->init(std::move(pickCallback));
    });
}

ArsenalScene::~ArsenalScene() {
    // The table is a child and may outlive this screen in the release pool.
    if (_table) {
        _table->setDataSource(nullptr);
        _table->setDelegate(nullptr);
    }
}

bool ArsenalScene::init(PickCallback pickCallback) {
    if (!LayerExtension::init()) {
        return false;
    }
    // Stored before anything else is set up, because isPickMode tests this very field and the
    // size, the row list and the background's entrance all depend on the answer.
    _pickCallback = std::move(pickCallback);
    // The background moves in by itself.
    setOpenAnimation(false);
    if (isPickMode()) {
        setTouchMode(ClaimNoTouches);
        // Has to come before the size is read below; the table, the background and the slider are
        // all laid out from it.
        setContentSize(kPickScreenSize);
    }
    // The sprites made from here on look up their frames by name, so the sheets must be in place
    // before initBackground runs.
    PopupParts::loadSheets({"ShopScene", "SharedPopup", "Arsenal"});

    const engine::Size size = getContentSize();
    _tableSize = engine::Size(size.width - kTableMargin,
                              size.height - ServiceHooks::get().topBarBackgroundHeight());
    if (isPickMode()) {
        _tableSize.width *= kPickWidthFactor;
    }
    // The table needs the background as its parent, so a failure here ends the set-up before any
    // row is built.
    if (!initBackground()) {
        return false;
    }
    // Rows come before the table because createTable reloads at once, and that reload reads the
    // row count, the heights and the cells from them.
    updateShopItems();
    createTable();
    ScreenOpeners::get().hintButton(_background, this, kArsenalHintStep, kArsenalHintPosition);
    return _table != nullptr;
}

bool ArsenalScene::initBackground() {
    // Every part is created and checked before the first one is attached, so a failure leaves no
    // half-built screen behind.
    _background = engine::Sprite::createWithSpriteFrameName(kArsenalBackgroundFrame);
    auto* shadow = engine::Sprite::createWithSpriteFrameName(kArsenalShadowFrame);
    auto* scrollBar = engine::Sprite::createWithSpriteFrameName(kScrollBarFrame);
    _slider = engine::ui::Slider::create();
    if (!_background || !shadow || !scrollBar || !_slider ||
        !_slider->loadBarTexture(kScrollFieldFrame, engine::ui::TextureResType::PLIST) ||
        !_slider->loadProgressBarTexture(kScrollFieldFrame, engine::ui::TextureResType::PLIST) ||
        !_slider->loadSlidBallTextures(kScrollButtonFrame, {}, {},
                                       engine::ui::TextureResType::PLIST)) {
        // The fields are cleared because they may only hold children or null, and nothing has been
        // attached yet. createTable also relies on a null background to refuse its work.
        _background = nullptr;
        _slider = nullptr;
        return false;
    }
    const engine::Size size = getContentSize();
    const engine::Vec2 centre(size.width / 2, size.height / 2);
    _background->setContentSize(size);
    addChild(_background);
    setContentNode(_background);
    // In pick mode the background stands in place at once. In gallery mode it starts 400 units off
    // centre vertically and eases in over one second.
    if (isPickMode()) {
        _background->setPosition(centre);
    } else {
        _background->setPosition(centre + engine::Vec2(0, kBackgroundDrop));
        _background->runAction(engine::EaseExponentialOut::create(
            engine::MoveTo::create(kArsenalBackgroundSeconds, centre)));
    }

    const engine::Vec2 middle(size.width / 2, size.height / 2);
    shadow->setPosition(middle + kShadowOffset);
    _background->addChild(shadow, kShadowZ);
    scrollBar->setPosition(middle + kScrollBarOffset);
    scrollBar->setRotation(kScrollRotation);
    _background->addChild(scrollBar, kScrollBarZ);
    _slider->setPosition(middle + kSliderOffset);
    // A slider runs horizontally by default; the quarter turn stands it upright beside the list,
    // to match the bar behind it.
    _slider->setRotation(kScrollRotation);
    // A range of 1000 steps instead of 100 makes dragging finer. The same constant goes to both
    // TableSlider calls, which convert between steps and scroll distance, so the three must agree.
    _slider->setMaxPercent(kSliderMaxPercent);
    _slider->setTouchEnabled(true);
    _slider->addEventListener([this](engine::Ref* sender, engine::ui::Slider::EventType type) {
        sliderCallback(sender, type);
    });
    _background->addChild(_slider, kSliderZ);
    return true;
}

void ArsenalScene::createTable() {
    // Without a background there is no parent for the table, and a second call must not build a
    // second table over the first.
    if (!_background || _table) {
        return;
    }
    _tableFrame = engine::ui::Layout::create();
    _table = TableView::create(this, _tableSize);
    if (!_tableFrame || !_table) {
        _tableFrame = nullptr;
        _table = nullptr;
        return;
    }
    _tableFrame->setClippingEnabled(true);
    _tableFrame->setContentSize(_tableSize);
    _tableFrame->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
    // With its bottom left anchor, the frame starts 210 left of the background's middle. In pick
    // mode that is 480 / 2 - 210 = 30 from the left edge.
    _tableFrame->setPosition(
        engine::Vec2(_background->getContentSize().width / 2 - kTableLeftOfCentre, 0));
    // The frame starts tilted by 30 degrees around the x axis and eases flat over two seconds; the
    // table turns with it as its child.
    _tableFrame->setRotation3D(engine::Vec3(kArsenalTableTilt, 0, 0));
    _tableFrame->runAction(engine::EaseExponentialOut::create(
        engine::RotateTo3D::create(kArsenalTableSeconds, engine::Vec3(0, 0, 0))));
    _background->addChild(_tableFrame);

    _table->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    _table->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
    // Set before the reload, so that scroll notices from then on reach the slider.
    _table->setDelegate(this);
    _tableFrame->addChild(_table);
    _table->reloadData();
}

// ---- rows -----------------------------------------------------------------------------------

bool ArsenalScene::isValidPopupCard(const RoosterShopItem& item, const std::vector<int>& rarities) {
    // The accepted rarities arrive as plain numbers, hence the cast. An empty list accepts
    // nothing, which leaves pick mode with header rows only.
    const int rarity = static_cast<int>(item.getRarity());
    return std::find(rarities.begin(), rarities.end(), rarity) != rarities.end();
}

void ArsenalScene::updateShopItems() {
    _rows.clear();
    const InventorySystem* inventory = InventorySystem::getInstance();
    _rows.push_back({RowKind::Header, {kOwnedWeaponsHeader}});
    addItemRows(inventory->getAllUserItems(ShopItemType::Weapon), RowKind::OwnedItems);
    _rows.push_back({RowKind::Header, {kOwnedArmorHeader}});
    addItemRows(inventory->getAllUserItems(ShopItemType::Armor), RowKind::OwnedItems);
    // This row is added in both modes. In pick mode fillHeader leaves it blank, but it still takes
    // up a header's height.
    _rows.push_back({RowKind::Header, {kNotOwnedHeader}});
    if (!isPickMode()) {
        for (const auto& [level, items] :
             ShopSystem::getInstance()->getRoosterItemsGroupedByMinLevel(true)) {
            _rows.push_back({RowKind::LevelHeader, {level}});
            std::vector<int> ids;
            for (const RoosterShopItem* item : items) {
                ids.push_back(static_cast<int>(item->getId()));
            }
            addItemRows(ids, RowKind::OtherItems);
        }
    }
    // These heights must match tableCellSizeForIndex, or the slider and the list drift apart. Nine
    // owned weapons and nothing else make three headers and three item rows: 3 * 40 + 3 * 110 =
    // 450. With a table 250 high the range is 200. It is negative when the rows are shorter than
    // the table.
    float height = 0;
    for (const Row& row : _rows) {
        const bool items = row.kind == RowKind::OwnedItems || row.kind == RowKind::OtherItems;
        height += items ? kItemRowHeight : kHeaderHeight;
    }
    _scrollRange = height - _tableSize.height;
}

void ArsenalScene::addItemRows(const std::vector<int>& ids, RowKind kind) {
    std::vector<int> rarities;
    if (isPickMode()) {
        // Fetched once per call rather than per item; gallery mode does not filter and leaves the
        // list empty.
        rarities = ServiceHooks::get().clanDonateTypes();
    }
    std::vector<int> row;
    for (const int id : ids) {
        if (isPickMode()) {
            const auto* item = ShopSystem::getInstance()->getItemById<RoosterShopItem>(id);
            // Rejected ids are dropped before the row is filled, so the accepted cards close up
            // without holes.
            if (!item || !isValidPopupCard(*item, rarities)) {
                continue;
            }
        }
        row.push_back(id);
        // A full row is flushed at once: nine ids give rows of 4, 4 and 1, the last one added
        // after the loop. Exactly four ids give one row and no empty one after it.
        if (static_cast<int>(row.size()) == kCardsPerRow) {
            _rows.push_back({kind, row});
            row.clear();
        }
    }
    if (!row.empty()) {
        _rows.push_back({kind, row});
    }
}

// ---- table ----------------------------------------------------------------------------------

long ArsenalScene::numberOfCellsInTableView(TableView*) {
    return static_cast<long>(_rows.size());
}

engine::Size ArsenalScene::tableCellSizeForIndex(TableView*, long idx) {
    if (idx < 0 || idx >= static_cast<long>(_rows.size())) {
        // An index outside the list takes no height, and tableCellAtIndex answers the same case
        // with an empty cell.
        return engine::Size(kRowWidth, 0);
    }
    const RowKind kind = _rows[static_cast<size_t>(idx)].kind;
    const bool items = kind == RowKind::OwnedItems || kind == RowKind::OtherItems;
    return engine::Size(kRowWidth, items ? kItemRowHeight : kHeaderHeight);
}

TableViewCell* ArsenalScene::tableCellAtIndex(TableView* table, long idx) {
    TableViewCell* cell = table->dequeueCell();
    // A reused cell still shows its former row, which may have been of another kind. Headers and
    // level labels are removed and made anew, while the four cards stay and are only hidden, since
    // refilling them is cheaper than building them.
    if (cell) {
        cell->removeChildByName(kHeaderName);
        cell->removeChildByName(kMinLevelName);
        for (int column = 0; column < kCardsPerRow; ++column) {
            if (engine::Node* card = cell->getChildByTag(kFirstCardTag + column)) {
                card->setVisible(false);
            }
        }
    } else {
        cell = TableViewCell::create();
        // Every new cell gets its four cards whatever its first row is, because it may later be
        // reused for items. They carry tags 10 to 13, by which the reuse branch and fillItems find
        // them.
        for (int column = 0; column < kCardsPerRow; ++column) {
            ArsenalItemCard* card = ArsenalItemCard::create();
            card->setTag(kFirstCardTag + column);
            card->setBuySelector(this, &ArsenalScene::buyCallback);
            card->setVisible(false);
            cell->addChild(card);
        }
    }
    if (idx < 0 || idx >= static_cast<long>(_rows.size())) {
        return cell;
    }
    const Row& row = _rows[static_cast<size_t>(idx)];
    switch (row.kind) {
        case RowKind::Header:
            if (!row.data.empty()) {
                fillHeader(cell, row.data.front());
            }
            break;
        case RowKind::OwnedItems:
            fillItems(cell, row.data);
            break;
        case RowKind::OtherItems:
            // updateShopItems adds no such rows in pick mode; the test here keeps that rule at the
            // drawing end too.
            if (!isPickMode()) {
                fillItems(cell, row.data);
            }
            break;
        case RowKind::LevelHeader:
            if (!isPickMode() && !row.data.empty()) {
                fillLevelHeader(cell, row.data.front());
            }
            break;
    }
    return cell;
}

void ArsenalScene::fillHeader(TableViewCell* cell, int header) {
    // Pick mode lists owned items only.
    if (isPickMode() && header != kOwnedWeaponsHeader && header != kOwnedArmorHeader) {
        return;
    }
    auto* plate = engine::Sprite::createWithSpriteFrameName(kArsenalHeaderFrame);
    if (!plate) {
        return;
    }
    // The name is what lets tableCellAtIndex find and remove the plate on reuse; without it old
    // headers would pile up. The title goes with the plate as its child.
    plate->setName(kHeaderName);
    plate->setPosition(kArsenalHeaderPosition);
    cell->addChild(plate);
    const char* key = header == kOwnedWeaponsHeader ? kWeaponsKey
                      : header == kOwnedArmorHeader ? kArmorKey
                                                    : kNotOwnedKey;
    if (gdLabel* title =
            gdLabel::createByKey(key, kArsenalHeaderFontSize, LabelStyle::FirstOutlineShadow)) {
        title->setColor(kArsenalHeaderColor);
        const engine::Size size = plate->getContentSize();
        title->setPosition(engine::Vec2(size.width / 2, size.height / 2));
        plate->addChild(title);
    }
}

void ArsenalScene::fillLevelHeader(TableViewCell* cell, int level) {
    gdLabel* label = gdLabel::create(GameHelpers::formatLocalized(kArsenalLevelFormat, level),
                                     kArsenalLevelFontSize, LabelStyle::FirstOutlineShadow);
    if (!label) {
        return;
    }
    label->setName(kMinLevelName);
    label->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_LEFT);
    label->setPosition(kArsenalLevelPosition);
    label->setColor(kArsenalLevelColor);
    cell->addChild(label);
    if (auto* line = engine::Sprite::createWithSpriteFrameName(kHeaderLineFrame)) {
        line->setAnchorPoint(engine::Vec2::ANCHOR_TOP_LEFT);
        // Measured from the middle of the label's left edge: for a label 20 high, (0, 10) plus the
        // offset (-15, -10) puts the line's top left corner at (-15, 0). As a child of the label,
        // the line disappears with it on reuse.
        const engine::Vec2 anchorInLabel(0, label->getContentSize().height / 2);
        line->setPosition(anchorInLabel + kLineOffset);
        label->addChild(line);
    }
}

void ArsenalScene::fillItems(TableViewCell* cell, const std::vector<int>& ids) {
    const ShopSystem* shop = ShopSystem::getInstance();
    // A row may hold fewer than four ids; the cards beyond its end stay hidden, as
    // tableCellAtIndex left them.
    for (int column = 0; column < kCardsPerRow && column < static_cast<int>(ids.size()); ++column) {
        auto* card = dynamic_cast<ArsenalItemCard*>(cell->getChildByTag(kFirstCardTag + column));
        RoosterShopItem* item =
            shop->getItemById<RoosterShopItem>(ids[static_cast<size_t>(column)]);
        if (!card || !item) {
            // An id the catalogue does not know leaves its column empty and the others where they
            // are. This can happen in gallery mode, where addItemRows takes ids unchecked.
            continue;
        }
        // The column always equals the card's tag less kFirstCardTag. That matters because a card
        // places its button only once, when it is first made.
        card->updateItem(item, column);
        card->setVisible(true);
    }
}

// Nothing happens on a cell as a whole; taps are taken by the buttons of the cards.
void ArsenalScene::tableCellTouched(TableView*, TableViewCell*) {}

// ---- touches --------------------------------------------------------------------------------

void ArsenalScene::buyCallback(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    // The card is reached as the button's direct parent, so a node put between the two would make
    // taps do nothing.
    auto* card = button ? dynamic_cast<ArsenalItemCard*>(button->getParent()) : nullptr;
    if (!card) {
        return;
    }
    // Asks the inventory at the time of the tap instead of trusting the card's lock state. An item
    // the player does not own gives null, and the tap is ignored.
    RoosterShopItem* owned = InventorySystem::getInstance()->getUserItem(card->getItemId());
    if (!owned) {
        return;
    }
    if (isPickMode()) {
        // Written before the callback runs, so its owner already finds the flag reset.
        engine::KeyValueStore::getInstance()->setBoolForKey(kDonateCompleteKey, false);
        // A copy: the owner may close this screen from the callback.
        const PickCallback callback = _pickCallback;
        callback(owned->getBaseItemId());
        return;
    }
    pushPopup(RepairPanel::create(owned));
}

void ArsenalScene::sliderCallback(engine::Ref*, engine::ui::Slider::EventType type) {
    // Other slider events, such as the start or end of a drag, leave the table alone.
    if (type == engine::ui::Slider::EventType::ON_PERCENTAGE_CHANGED) {
        TableSlider::scrollTable(_table, _slider, _scrollRange, kSliderMaxPercent);
    }
}

void ArsenalScene::scrollViewDidScroll(TableView* table) {
    // The other direction of sliderCallback: dragging the list moves the slider, with the same
    // range and step count.
    TableSlider::followTable(table, _slider, _scrollRange, kSliderMaxPercent);
}

// ---- entering and refreshing ----------------------------------------------------------------

void ArsenalScene::onEnter() {
    LayerExtension::onEnter();
    // Runs on every entry, so ownership changes made while the screen was away show up; on the
    // first entry it repeats the rows init has built.
    refreshPopup();
}

void ArsenalScene::refreshPopup() {
    LayerExtension::refreshPopup();
    if (!isPickMode()) {
        ScreenOpeners::get().topBar(this, true, true, true);
    }
    if (!_table) {
        return;
    }
    // Taken before the reload and restored after it, so the player does not lose the place in the
    // list. It is a distance, not a row: if rows were added above, other cards stand there now.
    const engine::Vec2 offset = _table->getContentOffset();
    updateShopItems();
    _table->reloadData();
    _table->setContentOffset(offset);
}

}  // namespace Galdora
