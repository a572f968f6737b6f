/*
 * Builds a popup with one card for each visible package of the missing currency and sees the
 * chosen purchase through to its end. A touched card leads to confirmCallback, which takes one of
 * two paths. Real money goes to the purchase manager, and update then checks every frame for the
 * store's report of that product. Other accepted currencies go to the server as a request, and
 * sendRequestSuccedded finishes the purchase when the reply comes. Both paths run the opener's
 * done action before the popup closes.
 */
#include "game/shop/please_buy_popup.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>

#include "engine/actions/action_ease.h"
#include "engine/actions/interval_actions.h"
#include "engine/runtime/director.h"
#include "engine/scene/scale9_sprite.h"
#include "engine/ui/layout.h"
#include "engine/ui/list_view.h"
#include "game/core/data/game_helpers.h"
#include "game/core/screens/request_hooks.h"
#include "game/core/services/gd_label.h"
#include "game/core/services/sound_manager.h"
#include "game/core/services/user_system.h"
#include "game/core/ui/popup_parts.h"
#include "game/roosters/shop_item_base.h"
#include "game/roosters/shop_system.h"
#include "game/shop/custom_shop_cell.h"
#include "game/shop/purchase_manager.h"

namespace Galdora {

namespace {

using engine::Vec2;

const char* const kPleaseBuyFrame = "9SliceMainCadr.png";
const char* const kGoldKey = "YOU_NEED_MORE_GOLD";
const char* const kGemKey = "YOU_NEED_MORE_GEM";
const char* const kBoughtKey = "ITEM_BOUGHT";
const char* const kBoughtSound = "UI/Buy_item_button";

// Black at 150 of 255, so the screen behind stays visible at roughly two fifths of its brightness.
const engine::Color4B kPleaseBuyBackdrop(0, 0, 0, 150);
constexpr float kMinFrameWidth = 190;
constexpr float kCardStep = 90;
constexpr float kCardGap = 10;
constexpr float kFrameMargin = 32;
constexpr float kPleaseBuyTextSize = 12;
const engine::Size kTextBox(200, 100);
constexpr float kTextAboveCentre = 20;
constexpr float kListMargin = 40;
constexpr float kListHeight = 120;
constexpr float kListY = 80;
// As wide as one card step and as high as the list, so the cards in the list keep the spacing of
// 90 per card.
const engine::Size kListItemSize(90, 120);
constexpr float kRowBelowCentre = 80;
const Vec2 kPleaseBuyCloseInset(11, 10.5f);
constexpr float kPleaseBuyStartScale = 0.01f;
constexpr float kPleaseBuyGrowSeconds = 0.5f;
constexpr int kUpdatePriority = -1;

}  // namespace

PleaseBuyPopup* PleaseBuyPopup::create(PleaseBuyPopupType type,
                                       engine::ui::Widget::TouchCallback doneAction,
                                       engine::Ref* sender) {
    return engine::createRef(new PleaseBuyPopup(), [&](PleaseBuyPopup* popup) {
        return popup->init(type, std::move(doneAction), sender);
    });
}

// One package gives 90 + 0 + 32 = 122, raised to 190; two give 180 + 10 + 32 = 222; four give 360
// + 30 + 32 = 422, and so does any larger number. For none the gap term is negative, and the
// minimum still holds.
float PleaseBuyPopup::frameWidthFor(size_t packages) {
    const float n = static_cast<float>(std::min<size_t>(packages, kMaxCardsInRow));
    return std::trunc(std::max(kMinFrameWidth, kCardStep * n + kCardGap * (n - 1) + kFrameMargin));
}

bool PleaseBuyPopup::init(PleaseBuyPopupType type, engine::ui::Widget::TouchCallback doneAction,
                          engine::Ref* sender) {
    int subType = 0;
    const char* textKey = nullptr;
    switch (type) {
        case PleaseBuyPopupType::GoldMissing:
            subType = kGoldPackageSubType;
            textKey = kGoldKey;
            break;
        case PleaseBuyPopupType::GemsMissing:
            subType = kGemPackageSubType;
            textKey = kGemKey;
            break;
        default:
            return false;
    }
    const std::vector<ShopItemBase*> packages =
        ShopSystem::getInstance()->getItemsByTypeAndSubType(ShopItemType::Package, subType);
    // The catalogue is checked first, so without a package of this kind the popup fails before
    // anything is set up.
    if (packages.empty() || !initWithColor(kPleaseBuyBackdrop)) {
        return false;
    }
    _doneAction = std::move(doneAction);
    // A counted reference to itself would keep the popup from ever being freed. Leaving _sender
    // null has the same effect, since callDoneAction then passes this.
    if (sender != this) {
        _sender = sender;
    }
    setBlur(true);
    PopupParts::loadSheets({"ShopScene", "ConfirmPurchaseScene", "SharedPopup"});

    auto* frame = engine::Scale9Sprite::createWithSpriteFrameName(kPleaseBuyFrame);
    if (!frame) {
        return false;
    }
    // The width counts all packages of the kind, hidden ones included, while the choice between
    // list and row below goes by the visible ones.
    const float width = frameWidthFor(packages.size());
    frame->setContentSize(engine::Size(width, kFrameHeight));
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    frame->setPosition(director->getVisibleOrigin() + Vec2(visible.width / 2, visible.height / 2));
    addChild(frame);
    setContentNode(frame);
    const Vec2 centre(width / 2, kFrameHeight / 2);

    // The text is optional: when the label cannot be made the popup opens without it, unlike the
    // frame and the close button, whose absence makes init fail.
    if (gdLabel* text = gdLabel::createByKey(
            textKey, kPleaseBuyTextSize, kTextBox, engine::TextHAlignment::CENTER,
            engine::TextVAlignment::TOP, LabelStyle::FirstOutlineShadow)) {
        text->setPosition(centre + Vec2(0, kTextAboveCentre));
        frame->addChild(text);
    }

    std::vector<ShopItemBase*> shown;
    std::copy_if(packages.begin(), packages.end(), std::back_inserter(shown),
                 [](const ShopItemBase* item) { return item->isVisible(); });
    // More than four visible cards scroll sideways in a list 40 narrower than the frame, 382 for a
    // frame of 422. The list places its items itself, so each cell is made for column 0.
    if (shown.size() > kMaxCardsInRow) {
        auto* list = engine::ui::ListView::create();
        list->setDirection(engine::ui::ScrollView::Direction::HORIZONTAL);
        list->setContentSize(engine::Size(width - kListMargin, kListHeight));
        list->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        list->setPosition(Vec2(width / 2, kListY));
        list->setBounceEnabled(true);
        list->setScrollBarEnabled(false);
        frame->addChild(list);
        for (ShopItemBase* package : shown) {
            auto* item = engine::ui::Layout::create();
            item->setContentSize(kListItemSize);
            if (CustomShopCell* cell = makeCell(package, 0)) {
                item->addChild(cell);
            }
            list->pushBackCustomItem(item);
        }
    } else {
        const float n = static_cast<float>(std::min<size_t>(packages.size(), kMaxCardsInRow));
        // Every cell of the row gets this same position, and the column handed to makeCell is what
        // tells the cards apart. For four packages the frame is 422 wide with its centre at (211,
        // 100), so the row starts at x = 211 - 180 - 10 = 21 and y = 20.
        const Vec2 rowStart = centre + Vec2(-45 * n - 10, -kRowBelowCentre);
        int column = 0;
        for (ShopItemBase* package : shown) {
            // The column advances even when a cell cannot be made, so the cards after it keep
            // their places.
            if (CustomShopCell* cell = makeCell(package, column++)) {
                cell->setPosition(rowStart);
                frame->addChild(cell);
            }
        }
    }

    engine::ui::Button* close =
        PopupParts::createCloseButton(PopupParts::onTouchEnded([this] { popThis(); }));
    if (!close) {
        return false;
    }
    close->setPosition(Vec2(width, kFrameHeight) - kPleaseBuyCloseInset);
    frame->addChild(close);

    // The frame grows from a hundredth of its size by its own action, so the layer's open
    // animation is switched off below.
    frame->setScale(kPleaseBuyStartScale);
    frame->runAction(
        engine::EaseExponentialOut::create(engine::ScaleTo::create(kPleaseBuyGrowSeconds, 1)));
    setOpenAnimation(false);
    scheduleUpdateWithPriority(kUpdatePriority);
    return true;
}

// Cells are remembered as plain pointers; the caller must add the returned cell to the frame or a
// list item, which then owns it. The buy selector captures this, so a cell must not be used after
// its popup is gone.
CustomShopCell* PleaseBuyPopup::makeCell(ShopItemBase* package, int column) {
    CustomShopCell* cell = CustomShopCell::create();
    if (cell) {
        cell->setBuySelector([this](engine::Ref* sender) { confirmCallback(sender); });
        cell->updateItem(package, column);
        _cells.push_back(cell);
    }
    return cell;
}

// Looked up again on each call, so the result follows a rebuilt catalogue. Until a card is touched
// the id is -1.
ShopItemBase* PleaseBuyPopup::getItem() const {
    return ShopSystem::getInstance()->getItemById(static_cast<int>(_itemId));
}

// --- Touches ---------------------------------------------------------------------------------

void PleaseBuyPopup::confirmCallback(engine::Ref* sender) {
    ShopItemBase* package = CustomShopCell::itemOfCard(sender);
    if (!package) {
        return;
    }
    _itemId = package->getId();
    const auto currency = static_cast<Currency>(package->getPriceCurrency());
    switch (currency) {
        case Currency::RealMoney:
            // Currency and product are noted before the purchase starts, so that update can
            // already recognise a report that comes at once.
            _chosenCurrency = currency;
            _startedSku = package->getSku();
            PurchaseManager::getInstance()->startPurchase(package->getSku());
            break;
        // Feather prices start no purchase here: nothing is sent, and _chosenCurrency keeps its
        // earlier value.
        case Currency::GoldFeather:
        case Currency::SilverFeather:
        case Currency::BronzeFeather:
            break;
        default: {
            _chosenCurrency = currency;
            rapidjson::Document body(rapidjson::kObjectType);
            body.AddMember("itemID", package->getId(), body.GetAllocator());
            body.AddMember("currency", static_cast<int>(currency), body.GetAllocator());
            sendRequest(kBuyApi, body, true);
            break;
        }
    }
}

void PleaseBuyPopup::callDoneAction() {
    if (_doneAction) {
        // A copy: the action may replace what this popup holds.
        engine::ui::Widget::TouchCallback action = _doneAction;
        action(_sender ? _sender.get() : this, engine::ui::Widget::TouchEventType::ENDED);
    }
}

// --- Replies ---------------------------------------------------------------------------------

void PleaseBuyPopup::sendRequestSuccedded(const std::string& apiName,
                                          const rapidjson::Value& reply) {
    if (apiName != kBuyApi) {
        LayerExtension::sendRequestSuccedded(apiName, reply);
        return;
    }
    SoundManager::playSound(kBoughtSound);
    RequestHooks::get().showMessage(GameHelpers::getLocalString(kBoughtKey));
    if (reply.IsObject() && reply.HasMember("data")) {
        // The wallet is updated before callDoneAction, because the opener may repeat an action
        // that needs the new balance. A reply without "data" skips this step and still counts as a
        // purchase.
        PurchaseManager::applyShopBuyWallet(reply["data"], _itemId, false);
    }
    PurchaseManager::getInstance()->shopItemPurchased(getItem(), 1);
    UserSystem::getInstance()->purchaseDone = true;
    callDoneAction();
    LayerExtension::sendRequestSuccedded(apiName, reply);
    // Closing comes last, after the done action and the base class have used the popup.
    popThis();
}

// --- Frame -----------------------------------------------------------------------------------

void PleaseBuyPopup::update(float dt) {
    LayerExtension::update(dt);
    UserSystem* user = UserSystem::getInstance();
    // Only the store's report of the product this popup started completes it.
    if (!user->purchaseDone || _chosenCurrency != Currency::RealMoney ||
        PurchaseManager::getInstance()->getConsumedSku() != _startedSku) {
        return;
    }
    // Both marks are reset before the action runs, so one report completes one purchase and a
    // later frame does not call the action again. When the test above fails, purchaseDone is left
    // as it was for whoever else waits on it.
    user->purchaseDone = false;
    _chosenCurrency = Currency{0};
    callDoneAction();
    pop();
}

}  // namespace Galdora
