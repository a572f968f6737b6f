/*
 * Builds the one-time offer popup out of the offer held by ChestSystem and the package that
 * ShopSystem has under the offer's id. The init method copies expiry and id, makes the panel, lets
 * setPanelDetail fill it and then starts a one-second timer. Later steps find the package again
 * through _itemId, while each tick compares _expiry with the user system's time. The popup ends by
 * the close button, by a purchase or by the expiry.
 */
#include "game/shop/offers/one_time_offer.h"

#include "engine/media/skeleton_animation.h"
#include "engine/runtime/director.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/services/analytics_wrapper.h"
#include "game/core/services/user_system.h"
#include "game/core/ui/popup_parts.h"
#include "game/roosters/package_shop_item.h"
#include "game/roosters/shop_system.h"
#include "game/shop/chest_system.h"
#include "game/shop/offers/offer_parts.h"
#include "game/shop/purchase_manager.h"
#include "game/shop/shop_parts.h"

namespace Galdora {

namespace {

using engine::Vec2;

const Vec2 kPanelFromCentre(17, 3);
const char* const kHenFrame = "OTO_Hen.png";
const char* const kWatchFrame = "OTO_Watch.png";
const char* const kCurrencyKeyPrefix = "CURRENCY_";
const char* const kChestKey = "CHEST";
const char* const kReadyAnimation = "ready";
constexpr float kOneTimeOfferHeaderSize = 14;
constexpr float kHeaderBelowTop = 30;
constexpr float kCountdownSize = 18;
constexpr float kCountdownBelowHeader = 22;
const engine::Color3B kCountdownColor(255, 149, 3);
const Vec2 kChestAt(70, 70);
constexpr float kOneTimeOfferChestScale = 0.4f;
constexpr float kChestNameSize = 9;
constexpr float kChestNameAbove = 50;
constexpr float kFirstCurrencyX = 138.04f;
constexpr float kCurrencyStep = 64;
constexpr float kCurrencyY = 95;
constexpr float kOneTimeOfferCurrencyScale = 0.8f;
constexpr float kCurrencyTitleSize = 7;
constexpr float kCurrencyTitleBelow = 8;
constexpr float kTotalCostSize = 10;
constexpr float kTotalCostY = 68;
const Vec2 kHenAt(350, 80);
constexpr float kWatchLeftOfCountdown = 60;
constexpr float kBuyY = 32;
constexpr float kOneTimeOfferCloseInset = 20;
// Numbers 0 to 6 are cast to Currency and asked of the package, so a currency numbered 7 or above
// would not be shown.
constexpr int kCurrencyCount = 7;

std::string oneTimeOfferLocalized(const std::string& key) {
    return GameOptions::getInstance()->getLocalizedString(key);
}

}  // namespace

OneTimeOffer* OneTimeOffer::create() {
    return engine::createRef(new OneTimeOffer(), [](OneTimeOffer* o) { return o->init(); });
}

// A chest above 0 wins over the other two arguments, which are then ignored. Otherwise the enum's
// number forms the key: a currency numbered 1 with amount 500 reads CURRENCY_1 and fills in 500.
std::string OneTimeOffer::getTitle(Currency currency, int amount, int chest) {
    if (chest > 0) {
        return oneTimeOfferLocalized(kChestKey);
    }
    return GameHelpers::formatLocalized(
        oneTimeOfferLocalized(kCurrencyKeyPrefix + std::to_string(static_cast<int>(currency))),
        amount);
}

std::string OneTimeOffer::getIconForCurrency(Currency currency) {
    switch (currency) {
        case Currency::Gem:
            return kGemIcon;
        case Currency::Gold:
            return kGoldIcon;
        default:
            return "";
    }
}

bool OneTimeOffer::init() {
    const ChestSystem* chests = ChestSystem::getInstance();
    _expiry = chests->getOfferExpiry();
    _itemId = chests->getOfferId();
    // An expiry of 0 means there is no offer. The tests run left to right, so the base layer is
    // not set up unless the offer has an expiry and a known package.
    if (_expiry == 0 || !ShopSystem::getInstance()->getItemById<PackageShopItem>(_itemId) ||
        !LayerExtension::init()) {
        return false;
    }
    setBlur(true);
    setTouchMode(ClaimAllTouches);
    // The panel, its pictures and the buttons are looked up by frame name, so their sheets have to
    // be loaded first.
    PopupParts::loadSheets({"Buttons", "OneTimeOffer", "SharedPopup"});
    _panel = engine::Sprite::createWithSpriteFrameName(kPanelFrame);
    if (!_panel) {
        return false;
    }
    auto* director = engine::Director::getInstance();
    const engine::Size view = director->getVisibleSize();
    _panel->setPosition(director->getVisibleOrigin() + Vec2(view.width / 2, view.height / 2) +
                        kPanelFromCentre);
    addChild(_panel);
    setContentNode(_panel);
    if (!setPanelDetail()) {
        return false;
    }
    engine::ui::Button* close = PopupParts::createCloseButton(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            closeCallback(sender, type);
        });
    if (!close) {
        return false;
    }
    const engine::Size size = _panel->getContentSize();
    close->setPosition(
        Vec2(size.width - kOneTimeOfferCloseInset, size.height - kOneTimeOfferCloseInset));
    _panel->addChild(close);
    // Sent after the required parts were made, so a popup that fails to build is not counted as
    // viewed.
    AnalyticsWrapper::trackEvent(kViewEvent);
    schedule([this](float dt) { oneSecondUpdate(dt); }, 1, kTimerKey);
    return true;
}

bool OneTimeOffer::setPanelDetail() {
    // Answered before the steps below can fail, so a panel that cannot be filled does not leave
    // the offer marked as pending.
    ChestSystem::getInstance()->setOfferPopupPending(false);
    const auto* package = ShopSystem::getInstance()->getItemById<PackageShopItem>(_itemId);
    if (!package) {
        return false;
    }
    const engine::Size size = _panel->getContentSize();
    const Vec2 headerAt(size.width / 2, size.height - kHeaderBelowTop);
    if (!ShopParts::addLabel(_panel, oneTimeOfferLocalized(kHeaderKey), kOneTimeOfferHeaderSize,
                             headerAt)) {
        return false;
    }
    _countdown = gdLabel::create("", kCountdownSize, LabelStyle::FirstOutline);
    if (!_countdown) {
        return false;
    }
    _countdown->setTextColor(engine::Color4B(kCountdownColor, 255));
    _countdown->setPosition(headerAt - Vec2(0, kCountdownBelowHeader));
    _panel->addChild(_countdown);

    if (package->getChestId() > 0) {
        addChest(package->getChestId());
    }
    addCurrencies();
    // The results are ignored from here to the button: without this line or the pictures the offer
    // can still be bought, while the header, the countdown and the buy button are required.
    ShopParts::addLabel(
        _panel, oneTimeOfferLocalized(kTotalCostKey) + " " + package->getOriginalRealPriceText(),
        kTotalCostSize, Vec2(size.width / 2, kTotalCostY));
    ShopParts::addSprite(_panel, kHenFrame, kHenAt);
    ShopParts::addSprite(_panel, kWatchFrame,
                         _countdown->getPosition() - Vec2(kWatchLeftOfCountdown, 0));

    _buyButton = OfferParts::createBuyButton(
        *package, [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            buyCallback(sender, type);
        });
    if (!_buyButton) {
        return false;
    }
    _buyButton->setPosition(Vec2(size.width / 2, kBuyY));
    _panel->addChild(_buyButton);
    // Needs _countdown, and fills it now so that it is not blank until the first tick.
    oneSecondUpdate(0);
    return true;
}

void OneTimeOffer::addChest(int chestType) {
    const std::string look = ChestSystem::getChestTypeString(ChestType{chestType});
    // A chest type the game does not know has no skeleton and is left out.
    auto* chest = look.empty() ? nullptr
                               : engine::SkeletonAnimation::createWithJsonFile(
                                     "chests/" + look + "/skeleton.json",
                                     "chests/" + look + "/skeleton.atlas");
    if (!chest) {
        return;
    }
    chest->setName(kContentName);
    chest->setAnimation(0, kReadyAnimation, true);
    chest->setScale(kOneTimeOfferChestScale);
    // The anchor is the middle of the lower edge, so kChestAt is where the chest stands, and a
    // change of scale keeps its foot in place.
    chest->setAnchorPoint(Vec2(0.5f, 0));
    chest->setPosition(kChestAt);
    _panel->addChild(chest);
    // The chest type's string serves twice, as folder name and as the localization key of its
    // name.
    if (gdLabel* name = gdLabel::createByKey(look, kChestNameSize, LabelStyle::FirstOutline)) {
        name->setPosition(kChestAt + Vec2(0, kChestNameAbove));
        _panel->addChild(name);
    }
}

// Relies on setPanelDetail having found the package under the same id just before.
void OneTimeOffer::addCurrencies() {
    const auto* package = ShopSystem::getInstance()->getItemById<PackageShopItem>(_itemId);
    float x = kFirstCurrencyX;
    for (int number = 0; number < kCurrencyCount; ++number) {
        const auto currency = static_cast<Currency>(number);
        const int amount = static_cast<int>(package->getContainedCurrency(currency));
        if (amount <= 0) {
            continue;
        }
        const std::string icon = getIconForCurrency(currency);
        if (auto* picture = icon.empty() ? nullptr : engine::Sprite::create(icon)) {
            picture->setName(kContentName);
            picture->setScale(kOneTimeOfferCurrencyScale);
            picture->setAnchorPoint(Vec2(0.5f, 0));
            picture->setPosition(Vec2(x, kCurrencyY));
            _panel->addChild(picture);
        }
        if (gdLabel* title =
                ShopParts::addLabel(_panel, getTitle(currency, amount, 0), kCurrencyTitleSize,
                                    Vec2(x, kCurrencyY - kCurrencyTitleBelow))) {
            title->setName(kContentName);
        }
        // Moves on for currencies the package holds, so there are no gaps: if just numbers 0 and 3
        // are contained, they stand at 138.04 and 202.04.
        x += kCurrencyStep;
    }
}

// --- Buttons and the countdown ---------------------------------------------------------------

void OneTimeOffer::closeCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type == engine::ui::Widget::TouchEventType::ENDED) {
        popThis();
    }
}

void OneTimeOffer::buyCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) {
        return;
    }
    // If the id no longer names a package, no purchase starts but the popup still goes away.
    if (const ShopItemBase* package = ShopSystem::getInstance()->getItemById(_itemId)) {
        PurchaseManager::getInstance()->startPurchase(package->getSku());
    }
    // Without the closing animation and without refreshing the screen below.
    removeFromParent();
}

void OneTimeOffer::oneSecondUpdate(float) {
    const int64_t now = UserSystem::getInstance()->getNowTime();
    // The offer counts as over when the time reaches the expiry exactly. The timer is stopped
    // before closing, so a later tick cannot call popThis again.
    if (_expiry <= now) {
        unschedule(kTimerKey);
        popThis();
        return;
    }
    _countdown->setString(GameHelpers::GetTimeFormattedShort(_expiry - now));
}

void OneTimeOffer::onExit() {
    // The timer's callback holds a bare this, so it is dropped whichever way the popup leaves the
    // screen.
    unscheduleAllCallbacks();
    LayerExtension::onExit();
}

}  // namespace Galdora
