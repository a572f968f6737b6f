/*
 * Shows a timed offer of items sold for feathers, watched over by an animated keeper. The
 * initialiser builds the stage and sends the offer request; the places are drawn when a reply
 * arrives, when the last allowed request fails, or on a refresh. The offer lives in ShopSystem:
 * replies are written there, and the places, the countdown and the touches read it back. One
 * counter limits the first request, the repeats after a failure and those after the expiry
 * together.
 */
#include "game/shop/shops/secret_shop_scene.h"

#include <rapidjson/document.h>

#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/runtime/director.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/layout.h"
#include "game/core/data/game_configs.h"
#include "game/core/data/game_helpers.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/user_system.h"
#include "game/roosters/rooster_system.h"
#include "game/roosters/shop_system.h"
#include "game/shop/confirm_purchase_popup.h"
#include "game/shop/shop_parts.h"
#include "game/shop/shops/shop_scene.h"

namespace Galdora {

namespace {

using engine::Vec2;
using engine::ui::Widget;

const char* const kSecretShopSheets[] = {"CommonAssets", "ShopScene", "SecretShopScene", "TopBar"};
const char* const kTopBarFrame = "SSS_Topbar.png";
const char* const kBackButtonFrame = "TB_BackButton.png";
const char* const kSecretShopHeaderFrame = "SSS_Header.png";
const char* const kSecretShopPlusFrame = "SSS_Plus.png";
const char* const kPlaceFrame = "SSS_ItemBack.png";
const char* const kSecretShopCoverFrame = "SSS_ItemBackB.png";
const char* const kSecretShopLightFrame = "SSS_ItemYellowLight.png";
const char* const kIconFolder = "item_icons/";
const char* const kSecretShopTitleKey = "SECRET_SHOP";
const char* const kEndsInKey = "ENDS_IN";
const char* const kNoTime = "00:00:00";
const char* const kSecretShopLevelText = "lvl";
const char* const kLanternAnimation = "fanoos";
const char* const kSleepAnimation = "charakter_sleep";
const char* const kWakeAnimation = "charakter_wake";
const char* const kSecretShopIdleAnimation = "charakter_idle";

// The three feathers, in the order of their counters (right to left) and plus-button tags.
struct Feather {
    // The feather's number in the server's offer. It is translated through this table and not cast
    // to Currency.
    int code;
    Currency currency;
    // The mode the purchase popup is opened with when an item costs this feather.
    int purchaseMode;
    const char* icon;
};
constexpr Feather kFeathers[] = {
    {1, Currency::GoldFeather, ConfirmPurchasePopup::GoldFeatherOnly, "DL_goldIcon.png"},
    {2, Currency::SilverFeather, ConfirmPurchasePopup::SilverFeatherOnly, "DL_silverIcon.png"},
    {4, Currency::BronzeFeather, ConfirmPurchasePopup::BronzeFeatherOnly, "DL_bronzeIcon.png"},
};

// Takes a plain int because the result of ShopSystem's currency lookups is passed straight in.
// Null means the currency is not a feather, which is also the answer for Currency::Any, the mark
// readOffer leaves on unknown codes.
const Feather* featherOf(int currency) {
    for (const Feather& feather : kFeathers) {
        if (static_cast<int>(feather.currency) == currency) {
            return &feather;
        }
    }
    return nullptr;
}

// The keeper and the lantern play on separate tracks, so changing the keeper's animation leaves
// the lantern's loop running.
constexpr int kKeeperTrack = 1;
constexpr int kLanternTrack = 0;
constexpr float kKeeperX = 383.88f;
constexpr float kKeeperBaseY = 74.17f;
constexpr float kKeeperStepY = 40.66f;
constexpr float kKeeperBaseScale = 0.74f;
constexpr float kKeeperStepScale = 0.26f;
constexpr float kKeeperBaseHeight = 270;
constexpr float kKeeperStepHeight = 90;
constexpr float kBackButtonScale = 0.8f;
constexpr float kSecretShopTitleSize = 13;
constexpr float kEndsInSize = 8;
constexpr float kSecretShopTimerSize = 9;
constexpr float kFeatherSize = 8;
constexpr float kFeatherIconScale = 0.66f;
constexpr float kFeatherSpacing = 62;
constexpr float kFeatherRightMargin = 24;
// The places: the first one's centre, the gap between places and the drop of the second row.
const Vec2 kFirstPlace(80, 205);
constexpr float kPlaceGap = 96.12f;
constexpr float kRowDrop = 111.27f;
constexpr int kPlacesPerRow = 3;
constexpr float kSecretShopIconScale = 0.7f;
constexpr float kSecretShopPriceIconScale = 0.47f;
constexpr float kSecretShopPriceSize = 8;
constexpr float kSecretShopLevelSize = 12;
constexpr float kSecretShopLevelTextSize = 10;
const engine::Color3B kLevelColor(253, 165, 3);
constexpr int kSecretShopAdvertSubType = 40;
constexpr float kCoverSlide = 100;
constexpr float kCoverSeconds = 0.2f;
constexpr float kCoverDelayPerPlace = 0.4f;
constexpr int64_t kDaySeconds = 86400;
constexpr int64_t kRetryEverySeconds = 5;

}  // namespace

// Translates the offer's code: 1 is gold, 2 is silver and 4 is bronze. Another number, such as 3,
// gives no value, and the caller decides what to do with it.
std::optional<Currency> SecretShopScene::featherCurrency(int code) {
    for (const Feather& feather : kFeathers) {
        if (feather.code == code) {
            return feather.currency;
        }
    }
    return std::nullopt;
}

engine::Scene* SecretShopScene::scene() {
    return createSceneWith(create());
}

SecretShopScene* SecretShopScene::create() {
    return engine::createRef(new SecretShopScene(), [](SecretShopScene* s) { return s->init(); });
}

bool SecretShopScene::init() {
    // The config is tested first, so a disabled shop fails here before the layer is initialised or
    // a sheet is loaded.
    if (!GameConfigs::getInstance()->getConfig(kEnabledConfig).asBool() ||
        !LayerExtension::init()) {
        return false;
    }
    setOpenAnimation(false);
    setCloseAnimation(false);
    setPosEnable(true, 10, 2);
    for (const char* sheet : kSecretShopSheets) {
        GameHelpers::addLocalizedSpriteFrames(sheet);
    }
    auto* director = engine::Director::getInstance();
    const engine::Size view = director->getVisibleSize();
    _background = engine::Sprite::createWithSpriteFrameName(kBackgroundFrame);
    if (!_background) {
        return false;
    }
    ShopParts::stretchOverView(_background);
    // The background is placed by its centre, and loadItems later uses this same point to centre
    // the places.
    _background->setPosition(director->getVisibleOrigin() + Vec2(view.width / 2, view.height / 2));
    addChild(_background);
    addKeeper();
    // The request goes out once the background exists, since handling its answer needs the
    // background's position. A failing top bar still makes the whole initialiser fail.
    fetchSecretShopItems();
    return setTopBar();
}

// The keeper is optional: if the skeleton cannot be loaded the scene works without it, which is
// why later uses of _keeper test for null.
void SecretShopScene::addKeeper() {
    _keeper = engine::SkeletonAnimation::createWithJsonFile(kSkeletonFile, kAtlasFile);
    if (!_keeper) {
        return;
    }
    auto* director = engine::Director::getInstance();
    // Position and scale follow the view's height in a straight line. A height of 270 gives k = 0,
    // with y 74.17 and scale 0.74; a height of 360 gives k = 1, with y 114.83 and scale 1.
    const float k = (director->getVisibleSize().height - kKeeperBaseHeight) / kKeeperStepHeight;
    _keeper->setAnchorPoint(Vec2(0.5f, 0.5f));
    _keeper->setPosition(director->getVisibleOrigin() +
                         Vec2(kKeeperX, kKeeperBaseY + kKeeperStepY * k));
    _keeper->setScale(kKeeperBaseScale + kKeeperStepScale * k);
    _keeper->setAnimation(kLanternTrack, kLanternAnimation, true);
    _keeper->setAnimation(kKeeperTrack, kSleepAnimation, true);
    addChild(_keeper, kKeeperZOrder);
}

// Only the bar itself is required. A button, header, icon or label that cannot be made is left out
// and the rest is still built.
bool SecretShopScene::setTopBar() {
    auto* director = engine::Director::getInstance();
    const engine::Size view = director->getVisibleSize();
    auto* bar = engine::Sprite::createWithSpriteFrameName(kTopBarFrame);
    if (!bar) {
        return false;
    }
    bar->setAnchorPoint(Vec2(0.5f, 1));
    bar->setPosition(director->getVisibleOrigin() + Vec2(view.width / 2, view.height));
    addChild(bar, kTopBarZOrder);
    const engine::Size size = bar->getContentSize();

    if (auto* back = engine::ui::Button::create(kBackButtonFrame, "", "",
                                                engine::ui::TextureResType::PLIST)) {
        back->setScale(kBackButtonScale);
        // Half the scaled width plus 4 leaves a gap of 4 between the bar's left end and the
        // button: a button 50 wide is drawn 40 wide and centred at x 24.
        back->setPosition(
            Vec2(back->getContentSize().width * kBackButtonScale / 2 + 4, size.height / 2));
        back->addTouchEventListener([this](engine::Ref* sender, Widget::TouchEventType type) {
            backButtonCallback(sender, type);
        });
        bar->addChild(back);
    }
    if (auto* header = engine::Sprite::createWithSpriteFrameName(kSecretShopHeaderFrame)) {
        header->setPosition(size.width * 0.4f, size.height / 2);
        bar->addChild(header);
        const engine::Size box = header->getContentSize();
        if (gdLabel* title = gdLabel::createByKey(kSecretShopTitleKey, kSecretShopTitleSize,
                                                  LabelStyle::FirstOutline)) {
            title->setPosition(box.width / 2, box.height * 0.7f);
            header->addChild(title);
        }
        if (gdLabel* endsIn =
                gdLabel::createByKey(kEndsInKey, kEndsInSize, LabelStyle::FirstOutline)) {
            // The caption ends at the header's middle and the countdown starts 2 units to the
            // right of it, so the time can change its length without moving the caption.
            endsIn->setAnchorPoint(Vec2(1, 0.5f));
            endsIn->setPosition(box.width / 2, box.height * 0.25f);
            header->addChild(endsIn);
        }
        _timerLabel = gdLabel::create(kNoTime, kSecretShopTimerSize, LabelStyle::FirstOutline);
        if (_timerLabel) {
            _timerLabel->setAnchorPoint(Vec2(0, 0.5f));
            _timerLabel->setPosition(box.width / 2 + 2, box.height * 0.25f);
            header->addChild(_timerLabel);
        }
    }
    for (size_t i = 0; i < std::size(kFeathers); ++i) {
        // The counters run from the right end inwards: gold is based 24 from the edge, silver 86
        // and bronze 148. The icon, the amount and the plus button are offset from that base by
        // -28, -8 and +12.
        const float x = size.width - kFeatherRightMargin - kFeatherSpacing * static_cast<float>(i);
        if (auto* icon = engine::Sprite::createWithSpriteFrameName(kFeathers[i].icon)) {
            icon->setScale(kFeatherIconScale);
            icon->setPosition(x - 28, size.height / 2);
            bar->addChild(icon);
        }
        _featherLabels[i] = gdLabel::create("", kFeatherSize, LabelStyle::FirstOutline);
        if (_featherLabels[i]) {
            _featherLabels[i]->setPosition(x - 8, size.height / 2);
            bar->addChild(_featherLabels[i]);
        }
        if (auto* plus = engine::ui::Button::create(kSecretShopPlusFrame, "", "",
                                                    engine::ui::TextureResType::PLIST)) {
            plus->setTag(static_cast<int>(i));
            plus->setPosition(Vec2(x + 12, size.height / 2));
            plus->addTouchEventListener([this](engine::Ref* sender, Widget::TouchEventType type) {
                plusButtonCallback(sender, type);
            });
            bar->addChild(plus);
        }
    }
    // The labels were created empty, so the balances are filled in once they all exist.
    updateFeatherLabels();
    return true;
}

void SecretShopScene::updateFeatherLabels() {
    const UserSystem* user = UserSystem::getInstance();
    for (size_t i = 0; i < std::size(kFeathers); ++i) {
        if (_featherLabels[i]) {
            _featherLabels[i]->setString(std::to_string(user->getCurrency(kFeathers[i].currency)));
        }
    }
}

// The offer

void SecretShopScene::fetchSecretShopItems() {
    // Past the limit the call does nothing, so callers may ask again without checking first. The
    // counter goes up before sending, which means that failed requests count too.
    if (_fetchCount >= kMaxFetches) {
        return;
    }
    ++_fetchCount;
    sendRequest(kItemsRequest, rapidjson::Value(rapidjson::kObjectType), true);
}

// Takes the reply's Data object apart into ShopSystem. Without Data, or with Items missing or
// null, nothing changes and the previous offer and expiry stay.
void SecretShopScene::readOffer(const rapidjson::Value& reply) {
    if (!reply.IsObject()) {
        return;
    }
    const auto data = reply.FindMember("Data");
    if (data == reply.MemberEnd() || !data->value.IsObject()) {
        return;
    }
    const auto items = data->value.FindMember("Items");
    if (items == data->value.MemberEnd() || items->value.IsNull()) {
        return;
    }
    ShopSystem* shop = ShopSystem::getInstance();
    if (items->value.IsArray()) {
        // The old offer is dropped only once a new array is at hand. An empty array is valid and
        // leaves the shop without items.
        shop->clearSecretShopItemsId();
        for (const rapidjson::Value& entry : items->value.GetArray()) {
            // An entry is a pair of item id and feather code, such as [120, 2] for item 120 paid
            // in silver. Malformed entries are skipped and the remaining ones are still read.
            if (!entry.IsArray() || entry.Size() < 2 || !entry[0].IsInt() || !entry[1].IsInt()) {
                continue;
            }
            // A code of no feather is kept as no currency: its place shows but cannot be bought.
            shop->addSecretShopItemsId(entry[0].GetInt(),
                                       featherCurrency(entry[1].GetInt()).value_or(Currency::Any));
        }
    }
    const auto next = data->value.FindMember("NextTime");
    // Without a whole number here the earlier expiry date stays in force, even though the items
    // may be new.
    if (next != data->value.MemberEnd() && next->value.IsInt64()) {
        shop->setSecretShopExpiryDate(next->value.GetInt64());
    }
}

// The offer must be stored before the places are drawn, because loadItems reads it from
// ShopSystem. Replies to other requests go straight to the base class.
void SecretShopScene::sendRequestSuccedded(const std::string& apiName,
                                           const rapidjson::Value& reply) {
    if (apiName == kItemsRequest) {
        readOffer(reply);
        loadItems(true);
    }
    LayerExtension::sendRequestSuccedded(apiName, reply);
}

void SecretShopScene::sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                                        const rapidjson::Value& reply) {
    if (apiName != kItemsRequest) {
        LayerExtension::sendRequestFailed(apiName, cause, reply);
        return;
    }
    // A failed request also discards the offer held so far, so items from an earlier reply are not
    // drawn again as if they were still current.
    ShopSystem::getInstance()->clearSecretShopItemsId();
    if (_fetchCount < kMaxFetches) {
        // The pending entry goes first, so that the request can be sent again.
        LayerExtension::sendRequestFailed(apiName, cause, reply);
        fetchSecretShopItems();
        return;
    }
    // No request is left, so the places are drawn from the emptied offer instead of staying
    // absent.
    loadItems(true);
    LayerExtension::sendRequestFailed(apiName, cause, reply);
}

// The places

void SecretShopScene::loadItems(bool reveal) {
    if (_items) {
        _items->removeFromParent();
    }
    // The buttons are descendants of the node just removed, so the stored pointers are cleared
    // along with it.
    _itemButtons.fill(nullptr);
    _items = engine::Node::create();
    const engine::Size size = engine::Director::getInstance()->getVisibleSize();
    _items->setContentSize(size);
    _items->setAnchorPoint(Vec2(0.5f, 0.5f));
    // The node is as large as the view and centred on the background, so the coordinates of the
    // places count from the view's lower left corner.
    _items->setPosition(_background->getPosition());
    addChild(_items, 1);
    for (int place = 0; place < kPlaces; ++place) {
        auto* back = engine::Sprite::createWithSpriteFrameName(kPlaceFrame);
        if (!back) {
            continue;
        }
        // The remainder gives the column and the quotient the row. Place 4 is in column 1 of row
        // 1, at x 80 + 96.12 = 176.12 and y 205 - 111.27 = 93.73.
        back->setPosition(kFirstPlace +
                          Vec2(kPlaceGap * static_cast<float>(place % kPlacesPerRow),
                               -kRowDrop * static_cast<float>(place / kPlacesPerRow)));
        _items->addChild(back);
        const bool filled = fillPlace(place, back);
        if (filled && !reveal) {
            continue;
        }
        // The closed cover of an empty place, or the one that slides away from a new item.
        auto* frame = engine::ui::Layout::create();
        auto* cover = engine::Sprite::createWithSpriteFrameName(kSecretShopCoverFrame);
        if (!frame || !cover) {
            continue;
        }
        const engine::Size box = back->getContentSize();
        // Clipping to the place's box hides the cover as it moves up past the edge, instead of
        // letting it pass over the places above.
        frame->setClippingEnabled(true);
        frame->setContentSize(box);
        cover->setPosition(box.width / 2, box.height / 2);
        frame->addChild(cover);
        // Order 5 puts the cover above the item's icon at 1 and its labels at 2.
        back->addChild(frame, 5);
        if (filled) {
            // The covers open one after another: place 0 at once, place 1 after 0.4 seconds, place
            // 2 after 0.8. Each slide takes 0.2 seconds, then the cover removes itself.
            cover->runAction(engine::Sequence::create(
                {engine::DelayTime::create(kCoverDelayPerPlace * static_cast<float>(place)),
                 engine::MoveBy::create(kCoverSeconds, Vec2(0, kCoverSlide)),
                 engine::RemoveSelf::create()}));
        }
    }
    // Runs after every rebuild, once the places are there for the tutorial to open over; the
    // stored flag ends the later calls early.
    showTutorialOnce();
}

// Returns whether the place holds an item, which decides how loadItems covers it. An id of zero or
// less, or one the catalogue does not know, adds nothing to the place and returns false.
bool SecretShopScene::fillPlace(int place, engine::Sprite* back) {
    const ShopSystem* shop = ShopSystem::getInstance();
    const int id = shop->getSecretShopItemsId(place);
    ShopItemBase* item = id > 0 ? shop->getItemById(id) : nullptr;
    if (!item) {
        return false;
    }
    const engine::Size box = back->getContentSize();
    auto* button = engine::ui::Button::create(kSecretShopLightFrame, "", "",
                                              engine::ui::TextureResType::PLIST);
    if (button) {
        // The tag carries the item's id, not the place, and itemCallback finds the item through
        // it.
        button->setTag(id);
        button->setPressedActionEnabled(false);
        button->setPosition(Vec2(box.width / 2, box.height / 2));
        button->addTouchEventListener([this](engine::Ref* sender, Widget::TouchEventType type) {
            itemCallback(sender, type);
        });
        back->addChild(button);
        _itemButtons[static_cast<size_t>(place)] = button;
    }
    if (auto* icon = engine::Sprite::create(kIconFolder + item->getIcon())) {
        icon->setScale(kSecretShopIconScale);
        icon->setAnchorPoint(Vec2(0.5f, 0));
        icon->setPosition(box.width / 2, 0);
        back->addChild(icon, 1);
    }
    const bool gear =
        item->getType() == ShopItemType::Weapon || item->getType() == ShopItemType::Armor;
    // Only weapons and armour show a level, and then only with a minimum level above 0 and a sub
    // type other than 40.
    if (gear && item->getSubType() != kSecretShopAdvertSubType && item->getMinLevel() > 0) {
        if (gdLabel* level = gdLabel::create(std::to_string(item->getMinLevel()),
                                             kSecretShopLevelSize, LabelStyle::FirstOutline)) {
            level->setColor(kLevelColor);
            level->setPosition(12, box.height - 10);
            back->addChild(level, 2);
        }
        if (gdLabel* text = gdLabel::create(kSecretShopLevelText, kSecretShopLevelTextSize,
                                            LabelStyle::FirstOutline)) {
            text->setColor(kLevelColor);
            text->setPosition(12, box.height - 22);
            back->addChild(text, 2);
        }
    }
    const Feather* feather = featherOf(shop->getSecretShopItemsCurrency(place));
    // A currency that is no feather gives a price of 0, and neither icon nor amount is drawn.
    const int price = feather ? static_cast<int>(item->getFinalPrice(feather->currency)) : 0;
    if (feather) {
        if (auto* icon = engine::Sprite::createWithSpriteFrameName(feather->icon)) {
            icon->setScale(kSecretShopPriceIconScale);
            // The price hangs below the box, with the icon left of the middle and the amount
            // starting at the middle.
            icon->setPosition(box.width / 2 - 10, -8);
            back->addChild(icon, 2);
        }
        if (gdLabel* label = gdLabel::create(std::to_string(price), kSecretShopPriceSize,
                                             LabelStyle::FirstOutline)) {
            label->setAnchorPoint(Vec2(0, 0.5f));
            label->setPosition(box.width / 2, -8);
            back->addChild(label, 2);
        }
    }
    // An item that has no feather price of at least 1 stays visible, but its button takes no
    // touches.
    if (button && (!feather || price < 1)) {
        button->setEnabled(false);
    }
    return true;
}

// The flag's name contains the player's id, so another player on the same device gets the tutorial
// once as well.
void SecretShopScene::showTutorialOnce() {
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    const std::string flag = kTutorialFlagPrefix + UserSystem::getInstance()->playerIdText;
    if (store->getBoolForKey(flag, false)) {
        return;
    }
    ScreenOpeners::get().tutorialPanel(this, kTutorialKey);
    store->setBoolForKey(flag, true);
}

// Touches

void SecretShopScene::itemCallback(engine::Ref* sender, Widget::TouchEventType type) {
    // A null sender, or one that is not a node, gives null here and ends the call below, as does
    // any touch event other than the release.
    const auto* button = dynamic_cast<engine::Node*>(sender);
    if (type != Widget::TouchEventType::ENDED || !button) {
        return;
    }
    const int id = button->getTag();
    // The button knows only the item's id, so the currency is looked up by id here, where
    // fillPlace looks it up by place.
    const Feather* feather =
        featherOf(ShopSystem::getInstance()->getSecretShopItemsCurrencyByItemId(id));
    ShopItemBase* item = ShopSystem::getInstance()->getItemById(id);
    if (!feather || !item) {
        return;
    }
    if (ConfirmPurchasePopup* popup = ConfirmPurchasePopup::create(item, feather->purchaseMode)) {
        pushPopup(popup);
    }
    if (_keeper) {
        // The wake animation plays once and the idle loop is queued behind it on the same track.
        // The keeper stays awake until refreshPopup puts it back to sleep.
        _keeper->setAnimation(kKeeperTrack, kWakeAnimation, false);
        _keeper->addAnimation(kKeeperTrack, kSecretShopIdleAnimation, true);
    }
}

// Leaving pops the scene, which matches the opener that pushed it. Only a release counts, so
// pressing alone does not leave the shop.
void SecretShopScene::backButtonCallback(engine::Ref*, Widget::TouchEventType type) {
    if (type == Widget::TouchEventType::ENDED) {
        engine::Director::getInstance()->popScene();
    }
}

void SecretShopScene::plusButtonCallback(engine::Ref*, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) {
        return;
    }
    // The shop is opened only if it has at least one feather package to sell and the player has at
    // least one rooster.
    const bool offers =
        !ShopSystem::getInstance()
             ->getItemsByTypeAndSubType(ShopItemType::Package, kFeatherPackageSubType)
             .empty();
    if (RoosterSystem::getInstance()->getUserRoostersDataSize() >= 1 && offers) {
        // The sender's tag is not read: each of the plus buttons leads to the same Resources
        // category.
        ScreenOpeners::get().shopScene(-1, static_cast<int>(ShopCategory::Resources));
    }
}

// Timers and the stage

void SecretShopScene::oneSecondUpdate() {
    const int64_t left = ShopSystem::getInstance()->getSecretShopExpiryDate() -
                         UserSystem::getInstance()->getNowTime();
    if (left >= 0) {
        if (_timerLabel) {
            // Up to and including 86400 seconds the time is shown in the short form; from 86401
            // on, as a text in days.
            _timerLabel->setString(left <= kDaySeconds ? GameHelpers::GetTimeFormattedShort(left)
                                                       : GameHelpers::getFutureDaysString(left));
        }
        return;
    }
    // Every five seconds past the expiry, until three requests were sent.
    if (left % kRetryEverySeconds == 0) {
        fetchSecretShopItems();
        if (_timerLabel) {
            _timerLabel->setString("");
        }
    }
}

// Prices, places and balances are read again, without the sliding covers because the offer has
// been revealed already.
void SecretShopScene::refreshPopup() {
    LayerExtension::refreshPopup();
    loadItems(false);
    updateFeatherLabels();
    if (_keeper) {
        _keeper->setAnimation(kKeeperTrack, kSleepAnimation, true);
    }
}

void SecretShopScene::onEnter() {
    LayerExtension::onEnter();
    // The balances may have changed while the scene was not on stage, so they are read again on
    // each entry.
    updateFeatherLabels();
    schedule([this](float) { oneSecondUpdate(); }, 1, kTimerKey);
}

void SecretShopScene::onExit() {
    // The timer is started on entering and stopped here under the same key, so the countdown and
    // its requests run only while the scene is on stage.
    unschedule(kTimerKey);
    LayerExtension::onExit();
}

}  // namespace Galdora
