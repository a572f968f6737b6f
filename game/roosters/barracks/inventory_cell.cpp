/*
 * Draws one item card for a reusable table row and passes its touches on through two callbacks.
 * create only stores the callbacks; the first updateItem builds the sprites and buttons, and later
 * calls just move the card, swap the icon and switch the marks. The cell decides nothing about
 * equipping: its owner works out the status and the lock and hands them in.
 */
#include "game/roosters/barracks/inventory_cell.h"

#include <string>
#include <utility>

#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "game/roosters/inventory_system.h"

namespace Galdora {

namespace {

using engine::ui::TextureResType;
using engine::ui::Widget;

constexpr const char* kInventoryCellCardFrame = "ARSENAL_Card_Back.png";
constexpr const char* kInventoryCellInfoFrame = "IPN_infoButton.png";
constexpr const char* kAssignedFrame = "IPN_assign.png";
constexpr const char* kBrokenFrame = "IPN_broken.png";
constexpr const char* kInventoryCellHammerFrame = "IPN_hammer.png";
constexpr const char* kUsesFrame = "IPN_numberContainer.png";
constexpr const char* kInventoryCellLockFrame = "IPN_lock.png";
constexpr const char* kInventoryCellIconFolder = "item_icons/";

constexpr float kInventoryCellColumnStep = 57.11f;
constexpr float kColumnStart = 4.15f;
constexpr float kCardZoom = -0.05f;
constexpr float kInventoryCellCardScale = 0.68f;
constexpr float kInventoryCellIconScale = 0.6f;
// Places and scales of the parts are in the card's own space, so the card's 0.68 applies on top:
// the info button ends at 1.666 * 0.68, about 1.13, and the lock at 1.32 * 0.68, about 0.9.
const engine::Vec2 kInventoryCellInfoPosition(14, 14);
constexpr float kInfoScale = 1.666f;
const engine::Vec2 kHammerPosition(61.46f, 12.01f);
const engine::Vec2 kUsesPosition(11, 62.93f);
constexpr float kUsesTextSize = 8;
const engine::Vec2 kLockPosition(35.76f, 39.33f);
constexpr float kInventoryCellLockScale = 1.32f;
constexpr int kLockZOrder = 10;
// Below the default order 0 of the marks and the info button, so they stay in front although the
// icon is added again on each update.
constexpr int kInventoryCellIconZOrder = -1;

// Marks start hidden and updateItem shows them. Returns null when the frame is unknown, which
// makeParts checks for all five together.
engine::Sprite* addMark(engine::Node* parent, const char* frame, const engine::Vec2& position) {
    engine::Sprite* mark = engine::Sprite::createWithSpriteFrameName(frame);
    if (mark) {
        mark->setPosition(position);
        mark->setVisible(false);
        parent->addChild(mark);
    }
    return mark;
}

}  // namespace

InventoryCell* InventoryCell::create(CardCallback onCard, InfoCallback onInfo) {
    return engine::createRef(new InventoryCell(), [&](InventoryCell* cell) {
        return cell->init(std::move(onCard), std::move(onInfo));
    });
}

bool InventoryCell::init(CardCallback onCard, InfoCallback onInfo) {
    if (!Node::init()) {
        return false;
    }
    _onCard = std::move(onCard);
    _onInfo = std::move(onInfo);
    return true;
}

bool InventoryCell::makeParts() {
    _card = TableButton::create(
        kInventoryCellCardFrame,
        [this](engine::Ref* sender, Widget::TouchEventType type) { onCardTouched(sender, type); });
    _infoButton =
        engine::ui::Button::create(kInventoryCellInfoFrame, {}, {}, TextureResType::PLIST);
    if (!_card || !_infoButton) {
        return false;
    }
    // With the anchor in the corner, the position given in updateItem is the card's left edge.
    _card->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
    _card->setZoomScale(kCardZoom);
    _card->setScale(kInventoryCellCardScale);
    addChild(_card);
    _infoButton->setPosition(kInventoryCellInfoPosition);
    _infoButton->setScale(kInfoScale);
    _infoButton->addTouchEventListener(
        [this](engine::Ref* sender, Widget::TouchEventType type) { onInfoTouched(sender, type); });
    _card->addChild(_infoButton);

    const engine::Size size = _card->getContentSize();
    const engine::Vec2 centre(size.width / 2, size.height / 2);
    _assigned = addMark(_card, kAssignedFrame, centre);
    _broken = addMark(_card, kBrokenFrame, centre);
    _hammer = addMark(_card, kInventoryCellHammerFrame, kHammerPosition);
    _usesBox = addMark(_card, kUsesFrame, kUsesPosition);
    _lock = addMark(_card, kInventoryCellLockFrame, kLockPosition);
    if (!_assigned || !_broken || !_hammer || !_usesBox || !_lock) {
        return false;
    }
    _lock->setScale(kInventoryCellLockScale);
    _lock->setLocalZOrder(kLockZOrder);
    _usesLabel = gdLabel::create("", kUsesTextSize, LabelStyle::FirstOutline);
    if (!_usesLabel) {
        return false;
    }
    const engine::Size box = _usesBox->getContentSize();
    _usesLabel->setPosition(engine::Vec2(box.width / 2, box.height / 2));
    _usesBox->addChild(_usesLabel);
    return true;
}

bool InventoryCell::updateItem(RoosterShopItem* item, int column, bool locked,
                               InventoryCellStatus status) {
    _item = item;
    if (!_card && !makeParts()) {
        return false;
    }
    // Column 0 starts at 4.15 and column 1 at 57.11 + 4.15 = 61.26.
    _card->setPosition(engine::Vec2(column * kInventoryCellColumnStep + kColumnStart, 0));

    // The old icon goes first, and the pointer is cleared so that an empty item or a missing
    // picture leaves no dangling icon.
    if (_icon) {
        _icon->removeFromParent();
        _icon = nullptr;
    }
    if (item && (_icon = engine::Sprite::create(kInventoryCellIconFolder + item->getIcon()))) {
        const engine::Size size = _card->getContentSize();
        _icon->setScale(kInventoryCellIconScale);
        _icon->setPosition(engine::Vec2(size.width / 2, size.height / 2));
        _card->addChild(_icon, kInventoryCellIconZOrder);
    }
    // The touch listener reads the id back from this tag, so a reused cell needs no new listener;
    // -1 stands for no item.
    _infoButton->setTag(item ? static_cast<int>(item->getId()) : -1);

    _assigned->setVisible(status == Assigned);
    _broken->setVisible(status == Broken);
    // A reused cell may still be swinging from its former item; without the stop, a second endless
    // action would run beside the first.
    _hammer->stopAllActions();
    _hammer->setRotation(0);
    _hammer->setVisible(status == UnderRepair);
    if (status == UnderRepair) {
        // The angles are absolute: the first swing starts at 0, and after that the hammer moves
        // between -45 and -5, 0.7 seconds a round.
        _hammer->runAction(engine::RepeatForever::create(engine::Sequence::create(
            {engine::RotateTo::create(0.4f, -5), engine::RotateTo::create(0.3f, -45)})));
    }
    const InventoryItemData* owned =
        item ? InventorySystem::getInstance()->getInvetoryItemData(static_cast<int>(item->getId()))
             : nullptr;
    // The label is a child of this box, so hiding the box also hides the number that is set below
    // for owned items of other types.
    _usesBox->setVisible(owned && item->getType() == ShopItemType::Consumable);
    if (owned) {
        _usesLabel->setString(std::to_string(owned->getRemainingUses()));
    }
    _lock->setVisible(locked);
    return true;
}

// Changes the mark only, not the rooster; the next updateItem sets it again from the status.
// Before the parts exist it does nothing.
void InventoryCell::changeItemAssign(bool assigned) {
    if (_assigned) {
        _assigned->setVisible(assigned);
    }
}

void InventoryCell::onCardTouched(engine::Ref*, Widget::TouchEventType type) {
    // Acts on release, and only when the cell holds an item.
    if (type == Widget::TouchEventType::ENDED && _item && _onCard) {
        _onCard(this);
    }
}

void InventoryCell::onInfoTouched(engine::Ref* sender, Widget::TouchEventType type) {
    if (type == Widget::TouchEventType::ENDED && _onInfo) {
        // Passes on -1 when the cell has no item, so the receiver has to cope with an id that
        // matches nothing.
        _onInfo(static_cast<engine::Node*>(sender)->getTag());
    }
}

}  // namespace Galdora
