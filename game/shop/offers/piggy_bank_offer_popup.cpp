/*
 * Builds the piggy bank popup for one of three faces. The face is chosen once at the start of
 * init, from the breaking state and the stored broken flag, and then picks the frames and the
 * button's height. A broken bank gets a title and a text and is complete; the other two go on to
 * buildBankDetails, which needs the catalogue's package. The full face alone starts a timer, which
 * rewrites the countdown and closes the popup at the break end.
 */
#include "game/shop/offers/piggy_bank_offer_popup.h"

#include <array>
#include <vector>

#include "engine/runtime/director.h"
#include "engine/storage/key_value_store.h"
#include "game/core/data/game_helpers.h"
#include "game/core/services/user_system.h"
#include "game/core/ui/popup_parts.h"
#include "game/roosters/shop_system.h"
#include "game/shop/offers/offer_parts.h"
#include "game/shop/piggy_bank_manager.h"
#include "game/shop/purchase_manager.h"
#include "game/shop/shop_parts.h"

namespace Galdora {

namespace {

using engine::Vec2;

// By face: broken, filling, full.
constexpr std::array<const char*, 3> kPanelFrames = {
    "PIGGYBANK_BackgroundBroken.png", "PIGGYBANK_Background.png", "PIGGYBANK_BackgroundFull.png"};
// This table and its neighbours are indexed by the number of PiggyBankFace, so their order has to
// follow the enum.
constexpr std::array<const char*, 3> kPiggyBankOfferIconFrames = {
    "PIGGYBANK_IconBroken.png", "PIGGYBANK_Icon.png", "PIGGYBANK_IconFull.png"};
// The full face puts its button at 63 below the centre to leave room for the header at 20 and the
// countdown at 38. The broken face has no button, so its 0 is not used.
constexpr std::array<float, 3> kBuyBelowCentre = {0, 33, 63};
const Vec2 kPiggyBankOfferCloseInset(35, 50);
constexpr float kIconAboveCentre = 60;
constexpr float kTitleAboveCentre = 13;
constexpr float kPiggyBankOfferTitleSize = 14;
constexpr float kBrokenTextBelowCentre = 40;
constexpr float kBrokenTextSize = 12;
const engine::Size kBrokenTextBox(140, 200);
constexpr float kGemsBelowCentre = 4;
constexpr float kGemIconScale = 0.6f;
constexpr float kGemsSize = 10;
constexpr float kGemsGap = 2;
const engine::Color3B kGemsColor(255, 147, 189);
constexpr float kHeaderBelowCentre = 20;
constexpr float kPiggyBankOfferHeaderSize = 8;
const engine::Color3B kHeaderColor(90, 13, 67);
constexpr float kCountdownBelowCentre = 38;
constexpr float kPiggyBankOfferCountdownSize = 18;
const engine::Color3B kPiggyBankOfferCountdownColor(237, 119, 47);
// These two are the format strings themselves, not localization keys.
const char* const kLevelFormat = "lvl %d";
const char* const kGemsFormat = "%d/%d";

// Takes the first package of the right type and subtype, or null when the catalogue has none;
// further ones are ignored.
ShopItemBase* piggyBankPackage() {
    const std::vector<ShopItemBase*> packages = ShopSystem::getInstance()->getItemsByTypeAndSubType(
        ShopItemType::Package, PiggyBankOfferPopup::kPackageSubType);
    return packages.empty() ? nullptr : packages.front();
}

size_t faceIndex(PiggyBankFace face) {
    return static_cast<size_t>(face);
}

gdLabel* addColouredLabel(engine::Node* parent, const std::string& text, float size, const Vec2& at,
                          const engine::Color3B& colour) {
    gdLabel* label = gdLabel::create(text, size, LabelStyle::FirstOutline);
    if (label) {
        label->setTextColor(engine::Color4B(colour, 255));
        label->setPosition(at);
        parent->addChild(label);
    }
    return label;
}

}  // namespace

// A running break outranks the stored flag, so a flag set earlier does not hide the full face.
// This method just reads; init is what clears the flag.
PiggyBankFace PiggyBankOfferPopup::currentFace() {
    const PiggyBankManager* bank = PiggyBankManager::getInstance();
    if (bank->isBreaking()) {
        return PiggyBankFace::Full;
    }
    return engine::KeyValueStore::getInstance()->getBoolForKey(PiggyBankManager::kBrokenKey, false)
               ? PiggyBankFace::Broken
               : PiggyBankFace::Filling;
}

PiggyBankOfferPopup* PiggyBankOfferPopup::create() {
    return engine::createRef(new PiggyBankOfferPopup(),
                             [](PiggyBankOfferPopup* p) { return p->init(); });
}

bool PiggyBankOfferPopup::init() {
    if (!LayerExtension::init()) {
        return false;
    }
    // Read before the flag is cleared below; in the other order the broken face could never
    // appear. For the full face the flag is left as it is.
    _face = currentFace();
    if (_face != PiggyBankFace::Full) {
        // The broken face is shown this once.
        engine::KeyValueStore::getInstance()->setBoolForKey(PiggyBankManager::kBrokenKey, false);
    }
    setBlur(true);
    setTouchMode(ClaimAllTouches);
    setCloseOnOutsideTouch(true);
    PopupParts::loadSheets({"Buttons", "PiggyBank", "SharedPopup", "CommonAssets"});

    _panel = engine::Sprite::createWithSpriteFrameName(kPanelFrames[faceIndex(_face)]);
    if (!_panel) {
        return false;
    }
    auto* director = engine::Director::getInstance();
    const engine::Size view = director->getVisibleSize();
    _panel->setPosition(director->getVisibleOrigin() + Vec2(view.width / 2, view.height / 2));
    addChild(_panel);
    setContentNode(_panel);
    const engine::Size size = _panel->getContentSize();
    const Vec2 centre = centreOf(_panel);

    // The close button may be missing without ending the build, as a touch outside the panel
    // closes the popup too.
    if (engine::ui::Button* close = PopupParts::createCloseButton(
            [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
                closeCallback(sender, type);
            })) {
        close->setScale(1);
        close->setPosition(Vec2(size.width, size.height) - kPiggyBankOfferCloseInset);
        _panel->addChild(close);
    }
    ShopParts::addSprite(_panel, kPiggyBankOfferIconFrames[faceIndex(_face)],
                         centre + Vec2(0, kIconAboveCentre));

    // This face sells nothing: it needs no package, and _buyButton, _gemsLabel and _countdown stay
    // null.
    if (_face == PiggyBankFace::Broken) {
        ShopParts::addLabel(_panel, GameHelpers::getLocalString(kBrokenKey),
                            kPiggyBankOfferTitleSize, centre + Vec2(0, kTitleAboveCentre));
        if (gdLabel* text = gdLabel::createByKey(
                kBrokenTextKey, kBrokenTextSize, kBrokenTextBox, engine::TextHAlignment::CENTER,
                engine::TextVAlignment::CENTER, LabelStyle::FirstOutline)) {
            text->setPosition(centre - Vec2(0, kBrokenTextBelowCentre));
            _panel->addChild(text);
        }
        return true;
    }
    return buildBankDetails();
}

bool PiggyBankOfferPopup::buildBankDetails() {
    const ShopItemBase* package = piggyBankPackage();
    if (!package) {
        return false;
    }
    // The id is kept, not the pointer, and buyCallback looks the package up again when the button
    // is pressed.
    _itemId = package->getId();
    const PiggyBankManager* bank = PiggyBankManager::getInstance();
    const Vec2 centre = centreOf(_panel);
    if (!ShopParts::addLabel(_panel, GameHelpers::formatLocalized(kLevelFormat, bank->getLevel()),
                             kPiggyBankOfferTitleSize, centre + Vec2(0, kTitleAboveCentre))) {
        return false;
    }
    // With 30 gems and a cap of 100 this reads 30/100.
    _gemsLabel = addColouredLabel(
        _panel,
        GameHelpers::formatLocalized(kGemsFormat, bank->getGems(), bank->getCurrentLevelCap()),
        kGemsSize, centre - Vec2(0, kGemsBelowCentre), kGemsColor);
    if (!_gemsLabel) {
        return false;
    }
    // The gem icon stands just left of the amount.
    if (engine::Sprite* gem = ShopParts::addSprite(_panel, kGemFrame, Vec2::ZERO)) {
        gem->setScale(kGemIconScale);
        const float halfText = _gemsLabel->getContentSize().width / 2;
        // The content size leaves out the scale, so it is applied by hand. For a text 40 wide and
        // an icon 30 wide the icon's centre moves left by 20 + 2 + 9 = 31.
        const float halfIcon = gem->getContentSize().width * kGemIconScale / 2;
        gem->setPosition(_gemsLabel->getPosition() - Vec2(halfText + kGemsGap + halfIcon, 0));
    }

    _buyButton = OfferParts::createBuyButton(
        *package, [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            buyCallback(sender, type);
        });
    if (!_buyButton) {
        return false;
    }
    _buyButton->setPosition(centre - Vec2(0, kBuyBelowCentre[faceIndex(_face)]));
    // An empty bank cannot be bought. This step can disable but not enable, so a button that
    // createBuyButton greyed for want of a price stays greyed.
    if (bank->getGems() <= 0) {
        _buyButton->setEnabled(false);
        _buyButton->setBright(false);
    }
    _panel->addChild(_buyButton);

    if (_face == PiggyBankFace::Full) {
        _breakEnd = bank->getBreakEnd();
        if (!addColouredLabel(_panel, GameHelpers::getLocalString(kHeaderKey),
                              kPiggyBankOfferHeaderSize, centre - Vec2(0, kHeaderBelowCentre),
                              kHeaderColor)) {
            return false;
        }
        _countdown = addColouredLabel(_panel, "", kPiggyBankOfferCountdownSize,
                                      centre - Vec2(0, kCountdownBelowCentre),
                                      kPiggyBankOfferCountdownColor);
        if (!_countdown) {
            return false;
        }
        // Comes after _breakEnd and _countdown are set, since it reads both, and spares the player
        // a blank first second.
        oneSecondUpdate(0);
        schedule([this](float dt) { oneSecondUpdate(dt); }, 1, kTimerKey);
    }
    return true;
}

// --- Buttons and the countdown ---------------------------------------------------------------

void PiggyBankOfferPopup::closeCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type == engine::ui::Widget::TouchEventType::ENDED) {
        popThis();
    }
}

void PiggyBankOfferPopup::buyCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) {
        return;
    }
    if (const ShopItemBase* package =
            ShopSystem::getInstance()->getItemById(static_cast<int>(_itemId))) {
        PurchaseManager::getInstance()->startPurchase(package->getSku());
    }
    popThis();
}

void PiggyBankOfferPopup::oneSecondUpdate(float) {
    if (!_countdown) {
        return;
    }
    const int64_t now = UserSystem::getInstance()->getNowTime();
    // Equality counts as ended: with _breakEnd 500 the popup closes at 500 and still shows a
    // remainder of 1 at 499. Stopping the timer first keeps a later tick from closing twice.
    if (_breakEnd <= now) {
        unschedule(kTimerKey);
        popThis();
        return;
    }
    _countdown->setString(GameHelpers::GetTimeFormattedShort(_breakEnd - now));
}

void PiggyBankOfferPopup::onExit() {
    // Drops the timer, whose callback refers to this popup.
    unscheduleAllCallbacks();
    LayerExtension::onExit();
}

}  // namespace Galdora
