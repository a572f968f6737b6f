/*
 * Takes one egg from the first touch to the reward card. A touch inside the egg's rectangle marks
 * it chosen and tells the screen; breakTheEgg then loops the shaking and sends the request. The
 * answer comes back either through sendRequestSuccedded, which opens the egg, or through
 * sendRequestFailed, which makes it choosable again. _chosen and _opened carry the state between
 * these steps, and onTouchBegan decides from them whether a touch is kept. The skeleton is used
 * without a null check after init, which fails without one.
 */
#include "game/shop/easter_egg/easter_egg.h"

#include <optional>
#include <utility>
#include <vector>

#include "engine/actions/action_ease.h"
#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "game/core/data/parser_helper.h"
#include "game/core/services/gd_label.h"
#include "game/core/services/sound_manager.h"
#include "game/core/services/user_system.h"
#include "game/core/ui/popup_parts.h"
#include "game/roosters/inventory_system.h"
#include "game/roosters/shop_system.h"

namespace Galdora {

namespace {

using engine::Vec2;

const char* const kEasterEggIconFolder = "item_icons/";
constexpr float kEasterEggSkeletonScale = 0.65f;
constexpr float kMixSeconds = 0.5f;
constexpr float kShadowBelow = 31.53f;
constexpr float kCardBelow = 40;
constexpr float kCardGrowSeconds = 0.2f;
constexpr float kEasterEggCardScale = 1.5f;
constexpr float kFadeSeconds = 0.5f;
constexpr float kEasterEggCountSize = 20;
constexpr float kCountInset = 10;
const engine::Color3B kCountColor(133, 197, 233);
// The first gold package of the catalogue stands for gold won.
constexpr int kEasterEggGoldPackageSubType = 50;

// The reward of an opening: a catalogue item and how many.
struct EasterEggReward {
    int itemId = 0;
    int count = 0;
};

// The first two numbers of an array, when it holds at least two integers.
std::optional<std::pair<int, int>> leadingPair(const rapidjson::Value& value) {
    // The order matters: the size is tested before an element is read, because rapidjson does not
    // allow an index past the end. [12, 3, 9] gives (12, 3), while [12] and [12, 1.5] give
    // nothing.
    if (!value.IsArray() || value.Size() < 2 || !value[0].IsInt() || !value[1].IsInt()) {
        return std::nullopt;
    }
    return std::make_pair(value[0].GetInt(), value[1].GetInt());
}

// Returns 0 when the catalogue holds no such package, so the caller always gets an id to pass on.
int goldPackageId() {
    const std::vector<ShopItemBase*> packages = ShopSystem::getInstance()->getItemsByTypeAndSubType(
        ShopItemType::Package, kEasterEggGoldPackageSubType);
    return packages.empty() ? 0 : static_cast<int>(packages.front()->getId());
}

}  // namespace

EasterEgg* EasterEgg::create(int index, int turn) {
    return engine::createRef(new EasterEgg(), [&](EasterEgg* e) { return e->init(index, turn); });
}

bool EasterEgg::init(int index, int turn) {
    if (!LayerExtension::init()) {
        return false;
    }
    setOpenAnimation(false);
    setCloseAnimation(false);
    PopupParts::loadSheets({"CommonAssets", "Arsenal"});
    _index = index;
    _turn = turn;
    setContentSize(engine::Size(kWidth, kHeight));
    setAnchorPoint(Vec2(0.5f, 0.5f));
    const Vec2 centre(kWidth / 2, kHeight / 2);

    // The centre is (22.5, 30), which puts the shadow at y = -1.53, just under the egg's own box.
    // A missing shadow picture is tolerated, and handleOpening checks for it again.
    _shadow = engine::Sprite::createWithSpriteFrameName(kShadowFrame);
    if (_shadow) {
        _shadow->setPosition(centre - Vec2(0, kShadowBelow));
        addChild(_shadow);
    }
    _skeleton = engine::SkeletonAnimation::createWithJsonFile(kSkeletonFile, kAtlasFile,
                                                              kEasterEggSkeletonScale);
    if (!_skeleton) {
        return false;
    }
    _skeleton->setPosition(centre);
    // Both outcomes of a request start from the looping shake, so each of the two transitions gets
    // a blend of half a second.
    _skeleton->setMix(kShakingAnimation, kOpenAnimation, kMixSeconds);
    _skeleton->setMix(kShakingAnimation, kStopAnimation, kMixSeconds);
    addChild(_skeleton);
    return true;
}

void EasterEgg::setCallbacks(Callback chosen, Callback opened, FailedCallback failed) {
    _onChosen = std::move(chosen);
    _onOpened = std::move(opened);
    _onFailed = std::move(failed);
}

// --- Touches ---------------------------------------------------------------------------------

bool EasterEgg::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!getParent() || !isVisible()) {
        return false;
    }
    // The egg's position is given in its parent's space, so the touch is converted to that space
    // first. An egg at (100, 200) takes touches from x 77.5 to 122.5 and y 170 to 230.
    const Vec2 at = getParent()->convertToNodeSpace(touch->getLocation());
    const engine::Rect area(getPosition().x - kWidth / 2, getPosition().y - kHeight / 2, kWidth,
                            kHeight);
    if (!area.containsPoint(at)) {
        return false;
    }
    // Tested before _enabled, so an opened egg goes on keeping its touches even after it is
    // disabled.
    if (_chosen) {
        // An opened egg keeps its touches; one still waiting lets them through.
        return _opened;
    }
    if (!_enabled) {
        return false;
    }
    // Set before the callback, so the screen already sees the egg as chosen. Only
    // resetAfterFailure clears it.
    _chosen = true;
    if (_onChosen) {
        _onChosen(this);
    }
    return true;
}

// --- The turn's request ----------------------------------------------------------------------

void EasterEgg::breakTheEgg() {
    // Turns 0 to 6 send the counts 1 to 7. From turn 7 on the call returns before the shaking
    // starts, and no callback runs.
    if (_turn > kLastTurn) {
        return;
    }
    _skeleton->setAnimation(0, kShakingAnimation, true);
    rapidjson::Document body(rapidjson::kObjectType);
    body.AddMember("count", _turn + 1, body.GetAllocator());
    // With no reply to read a waiting time from, the callback gets false. The reset comes first,
    // so the screen finds an egg that can be chosen again.
    if (!trySendRequest(kRequest, body, false)) {
        resetAfterFailure();
        if (_onFailed) {
            _onFailed(this, false);
        }
    }
}

void EasterEgg::sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) {
    if (apiName == kRequest) {
        // Stands in for a reply without a "data" object: the egg still opens, only without a
        // reward. It is declared beside the pointer so that it outlives every use of it.
        const rapidjson::Value noData(rapidjson::kObjectType);
        const rapidjson::Value* data = &noData;
        if (reply.IsObject() && reply.HasMember("data") && reply["data"].IsObject()) {
            data = &reply["data"];
        }
        handleOpening(*data);
    }
    // The base applies the reply's wallet, without reporting it.
    LayerExtension::sendRequestSuccedded(apiName, reply);
}

// Every readable card goes into the inventory, but only the first reward is shown, cards before
// currency. With cards [[12, 2], [15, 1]] and currency [1, 500], both items are added and the card
// shows item 12 with "x2". Without cards it shows the gold package with "x500". Currency is not
// booked here, since the base applies the wallet.
void EasterEgg::handleOpening(const rapidjson::Value& data) {
    _opened = true;
    _skeleton->setAnimation(0, kOpenAnimation, false);

    std::vector<EasterEggReward> rewards;
    if (data.HasMember("cards") && data["cards"].IsArray()) {
        for (const rapidjson::Value& card : data["cards"].GetArray()) {
            if (const auto pair = leadingPair(card)) {
                InventorySystem::getInstance()->addItemCount(pair->first, pair->second);
                rewards.push_back({pair->first, pair->second});
            }
        }
    }
    if (data.HasMember("currency")) {
        if (const auto pair = leadingPair(data["currency"])) {
            rewards.push_back({goldPackageId(), pair->second});
        }
    }
    if (!rewards.empty()) {
        showReward(rewards.front().itemId, rewards.front().count);
    }

    // Counted from the reply, the card grows from 1.5 to 1.7 seconds, the egg fades from 2.5 to
    // 3.0, and the screen is told at 3.5. The fade runs on the skeleton alone, so the card, a
    // child of the egg, stays visible.
    _skeleton->runAction(engine::Sequence::create(engine::DelayTime::create(kFadeDelay),
                                                  engine::FadeOut::create(kFadeSeconds)));
    runAction(engine::Sequence::create(engine::DelayTime::create(kOpenedDelay),
                                       engine::CallFunc::create([this] {
                                           if (_onOpened) {
                                               _onOpened(this);
                                           }
                                       })));
    SoundManager::playSound(kOpeningSound);
    // The shadow is not part of the skeleton and would not fade with it, so it is hidden at once.
    if (_shadow) {
        _shadow->setVisible(false);
    }
}

// Display only: the inventory is already updated, so a missing card picture loses no reward. An
// unknown item or icon leaves out just the picture, and the count is still shown.
void EasterEgg::showReward(int itemId, int count) {
    _card = engine::Sprite::createWithSpriteFrameName(kCardFrame);
    if (!_card) {
        return;
    }
    _card->setName(kCardName);
    _card->setAnchorPoint(Vec2(0.5f, 0));
    // With the anchor at the bottom middle, the card grows upwards from (22.5, -10), ten units
    // below the egg's box.
    _card->setPosition(Vec2(kWidth / 2, kHeight / 2 - kCardBelow));
    addChild(_card);
    const engine::Size size = _card->getContentSize();
    if (const ShopItemBase* item = ShopSystem::getInstance()->getItemById(itemId)) {
        if (auto* picture = engine::Sprite::create(kEasterEggIconFolder + item->getIcon())) {
            picture->setPosition(Vec2(size.width / 2, size.height / 2));
            _card->addChild(picture);
        }
    }
    if (gdLabel* label = gdLabel::create("x" + std::to_string(count), kEasterEggCountSize,
                                         LabelStyle::FirstOutline)) {
        label->setTextColor(engine::Color4B(kCountColor, 255));
        label->setPosition(Vec2(size.width - kCountInset, size.height));
        _card->addChild(label);
    }
    // Scale 0 keeps the card and its children unseen through the delay before it grows.
    _card->setScale(0);
    _card->runAction(
        engine::Sequence::create(engine::DelayTime::create(kCardDelay),
                                 engine::ScaleTo::create(kCardGrowSeconds, kEasterEggCardScale)));
}

void EasterEgg::sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                                  const rapidjson::Value& reply) {
    if (apiName != kRequest) {
        LayerExtension::sendRequestFailed(apiName, cause, reply);
        return;
    }
    bool waitingTimeSet = false;
    // Each member is checked for presence and type before it is read. Wrapping the constant in
    // std::string compares the text, not two pointers.
    if (reply.IsObject() && reply.HasMember("msg") && reply["msg"].IsString() &&
        reply["msg"].GetString() == std::string(kWaitingMessage) && reply.HasMember("data") &&
        reply["data"].IsInt64()) {
        // Stored before the callback runs, so the screen can read the new time as soon as it gets
        // true. Other failures leave the old time alone.
        UserSystem::getInstance()->easterEggNextTime = reply["data"].GetInt64();
        waitingTimeSet = true;
    }
    resetAfterFailure();
    LayerExtension::sendRequestFailed(apiName, cause, reply);
    if (_onFailed) {
        _onFailed(this, waitingTimeSet);
    }
}

// Without clearing _chosen, onTouchBegan would turn away every later touch on this egg, and the
// turn could not be tried again with it.
void EasterEgg::resetAfterFailure() {
    _chosen = false;
    _skeleton->setAnimation(0, kStopAnimation, false);
    _skeleton->setToSetupPose();
}

}  // namespace Galdora
