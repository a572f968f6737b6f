/*
 * Puts a panel's background into a sliding drawer, lets the subclass fill it with buttons and
 * tabs, and takes it down again. init must succeed before the panel is opened or closed, since
 * those steps use the drawer without a check. closeThis slides first and the popThis here does
 * not, but both end in popThisV2, where the opener is told and the layer goes.
 */
#include "game/roosters/barracks/inventory_base.h"

#include <utility>

#include "engine/actions/instant_actions.h"
#include "engine/runtime/director.h"
#include "game/core/data/game_helpers.h"

namespace Galdora {

namespace {

constexpr const char* kItemSheet = "InventoryPanel";
constexpr const char* kItemBackground = "IPN_back.png";
constexpr const char* kCustomiseSheet = "CustomizePanel";
constexpr const char* kCustomiseBackground = "CPN_back.png";

}  // namespace

bool InventoryBase::init(bool itemPanel, bool newRooster, RoosterData* rooster,
                         CloseCallback onClose, DoneCallback onDone) {
    _isItemPanel = itemPanel;
    _newRooster = newRooster;
    _onClose = std::move(onClose);
    _onDone = std::move(onDone);
    if (!LayerExtension::init() || !rooster) {
        return false;
    }
    _rooster = rooster;
    setOpenAnimation(false);
    setCloseAnimation(false);

    GameHelpers::addLocalizedSpriteFrames(itemPanel ? kItemSheet : kCustomiseSheet);
    _background = engine::Sprite::createWithSpriteFrameName(itemPanel ? kItemBackground
                                                                      : kCustomiseBackground);
    if (!_background) {
        return false;
    }
    const engine::Size size = _background->getContentSize();
    _background->setPosition(engine::Vec2(size.width / 2, size.height / 2));
    engine::Size panelSize = size;
    engine::Vec2 panelPosition(size.width / 2, size.height / 2);
    // The item drawer grows by 32 and its background moves up by 32, which leaves the extra strip
    // below the picture: a picture 300 high gets a drawer of 332 and its centre at 182, so it
    // spans 32 to 332.
    if (itemPanel) {
        panelSize.height += kItemPanelExtraHeight;
        _background->setPositionY(_background->getPositionY() + kItemPanelExtraHeight);
        const float visibleWidth = engine::Director::getInstance()->getVisibleSize().width;
        panelPosition = engine::Vec2(visibleWidth - size.width / 2, size.height / 2);
    }
    _slidePanel = LayoutPanel::create(kSlidePanelTag, panelSize, panelPosition, nullptr, nullptr,
                                      POPUP_CLOSE_BOTTOM, kSlideSeconds, false, kSlideCloseOffset);
    if (!_slidePanel) {
        return false;
    }
    _slidePanel->addChildToLayout(_background);
    addChild(_slidePanel);
    // Last, because the buttons and tabs are added to the background. Running these from init and
    // not from the constructor lets the calls reach the subclass.
    return setButtons() && setTabIcons();
}

engine::ui::Button* InventoryBase::addTabButton(const std::string& frame, int tag,
                                                const engine::Vec2& position) {
    auto* button = engine::ui::Button::create(frame, {}, {}, engine::ui::TextureResType::PLIST);
    if (!button) {
        return nullptr;
    }
    button->setTag(tag);
    button->setPosition(position);
    button->setZoomScale(0);
    button->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            tabCallback(sender, type);
        });
    _background->addChild(button);
    _tabButtons.push_back(button);
    return button;
}

void InventoryBase::openThis() {
    _slidePanel->openThis(false);
}

void InventoryBase::closeThis() {
    // The flag keeps a second call during the slide from starting another slide and another
    // popThisV2.
    if (_closing) {
        return;
    }
    _closing = true;
    _slidePanel->closeThisCallFunc(false, engine::CallFunc::create([this] { popThisV2(); }));
}

void InventoryBase::popThisV2() {
    _closing = true;
    if (_onClose) {
        // Emptied before the call, so a callback that closes the panel again finds nothing left to
        // run.
        CloseCallback onClose = std::move(_onClose);
        _onClose = nullptr;
        onClose(_isItemPanel, _newRooster);
    }
    // The class name is needed: a plain popThis() would go to the override, which leads back here.
    LayerExtension::popThis();
}

void InventoryBase::popThis() {
    popThisV2();
}

engine::Size InventoryBase::getBackgroundSize() const {
    return _background ? _background->getContentSize() : engine::Size::ZERO;
}

bool InventoryBase::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // Until the drawer is open, touches are not claimed, so a tap during the slide cannot close
    // the panel.
    if (!_slidePanel || _slidePanel->getPopupStatus() != POPUP_STATUS_OPEN) {
        return false;
    }
    const engine::Vec2 origin = _background->convertToWorldSpace(engine::Vec2::ZERO);
    engine::Rect box(origin.x, origin.y, _background->getContentSize().width,
                     _background->getContentSize().height);
    if (_isItemPanel) {
        // Set against the right edge: a visible width of 480 and a picture of 180 give a box from
        // 300 to 480.
        box.origin.x = engine::Director::getInstance()->getVisibleSize().width - box.size.width;
    }
    if (!box.containsPoint(touch->getLocation())) {
        popThis();
    }
    return true;
}

}  // namespace Galdora
