/*
 * Fills a vertical list with event cards and turns a touch on a card into a jump to the screen
 * behind that event. Each card carries its event type as its tag, and the touch handler reads the
 * event back from that tag. Level-gated events first ask lockedBelowLevel(), whose three possible
 * answers choose between a message, the screen and a plain close. The raid event works in two
 * steps: the touch sends a request, the popup stays open, and the successful reply opens the
 * leaderboard on the owner before this popup removes itself.
 */
#include "game/shop/claims/live_ops_popup.h"

#include "engine/runtime/director.h"
#include "engine/scene/sprite.h"
#include "game/core/data/core_hooks.h"
#include "game/core/data/game_configs.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/gd_label.h"
#include "game/core/services/user_system.h"
#include "game/roosters/shop_item_base.h"
#include "game/roosters/shop_system.h"
#include "game/world/map/building_type.h"
#include "game/world/raid/raid_system.h"

namespace Galdora {

namespace {

const char* const kLiveOpsSheets[] = {"CommonAssets", "SharedPopup", "Buttons", "LiveOps"};
const char* const kLiveOpsCardFrame = "LVO_Background.png";
const char* const kCheckFrame = "BUTTON_N1.png";
const char* const kCheckKey = "LIVE_OPS_CHECK";
const char* const kNewEventsKey = "LIVE_OPS_NEW_EVENTS";
const char* const kLockedKey = "REACH_LEVEL_TO_UNLOCK";
const char* const kRaidErrorText = "ERROR loading Raid leaderBoard";

const engine::Color4B kBackColor(0, 0, 0, 190);
// The list's top edge lies 15 below the top of the view and its height is the view's less 40,
// which leaves 25 free at the bottom. In a view 320 high the list runs from y 305 down to y 25.
constexpr float kListBelowTop = 15;
constexpr float kListHeightLess = 40;
constexpr float kLiveOpsItemsMargin = 20;
constexpr float kLiveOpsCardScale = 0.9f;
// Negative, so a pressed card shrinks a little instead of growing.
constexpr float kCardPressZoom = -0.01f;
const engine::Vec2 kPicturePosition(101, 92);
const engine::Vec2 kCheckPosition(250, 33);
constexpr float kCheckSize = 10;
const engine::Vec2 kNewEventsPosition(80, 195);
constexpr float kNewEventsSize = 12;
constexpr float kNewEventsWidth = 100;
const engine::Color3B kNewEventsColor(125, 118, 108);
const engine::Vec2 kLiveOpsTitlePosition(243, 151);
constexpr float kLiveOpsTitleSize = 14;
const engine::Vec2 kDescriptionPosition(243, 122);
constexpr float kDescriptionSize = 9;
constexpr float kTextWidth = 144;
const engine::Color3B kTextColor(81, 77, 71);
// These bounds drive the loop in init() that casts each number to LiveOpsType. An event numbered
// above kLastType gets no card, even when it has a record.
constexpr int kFirstType = 1;
constexpr int kLastType = 9;
// The shop's resources tab, opened when the catalogue sells gem packages.
constexpr int kLiveOpsResourcesCategory = 4;
// Used only to test whether the catalogue sells such packages; the tab that then opens is chosen
// by kLiveOpsResourcesCategory.
constexpr int kLiveOpsGemPackageSubType = 41;
constexpr int kArenaGameType = 1;

std::string liveOpsLocalized(const std::string& key) {
    return GameOptions::getInstance()->getLocalizedString(key);
}

// The liveOpsLocalized text of "LIVE_OPS_<type>_<part>", or the record's own text when it is empty.
std::string textOf(const char* part, LiveOpsType type, const std::string& fallback) {
    // The key holds the enum's number, so type 3 with "TITLE" looks up "LIVE_OPS_3_TITLE".
    // Renumbering the enum would therefore pair events with the wrong texts.
    const std::string text =
        liveOpsLocalized("LIVE_OPS_" + std::to_string(static_cast<int>(type)) + "_" + part);
    return text.empty() ? fallback : text;
}

}  // namespace

// init(owner) is private and takes an argument, so it is called from a lambda inside this member
// function, which has access to it.
LiveOpsPopup* LiveOpsPopup::create(LayerExtension* owner) {
    return engine::createRef(new LiveOpsPopup(), [&](LiveOpsPopup* p) { return p->init(owner); });
}

bool LiveOpsPopup::init(LayerExtension* owner) {
    if (!LayerExtension::initWithColor(kBackColor)) {
        return false;
    }
    // Kept as a plain pointer and used again when the raid reply arrives, so the owner has to
    // outlive this popup.
    _owner = owner;
    setOpenAnimation(true);
    setCloseAnimation(true);
    setCloseOnOutsideTouch(true);
    // The frames must be registered before the cards are made, because the buttons and sprites
    // below look their pictures up by frame name.
    for (const char* sheet : kLiveOpsSheets) {
        GameHelpers::addLocalizedSpriteFrames(sheet);
    }
    auto* director = engine::Director::getInstance();
    const engine::Size view = director->getVisibleSize();
    _panel = engine::Node::create();
    _listView = engine::ui::ListView::create();
    if (!_panel || !_listView) {
        return false;
    }
    // The panel is half the view wide, so a quarter of the view's width is its middle, where the
    // list is placed. With a view 480 wide, the panel is 240 and the list's x is 120.
    _panel->setContentSize(engine::Size(view.width / 2, view.height));
    _panel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    _panel->setPosition(director->getVisibleOrigin() +
                        engine::Vec2(view.width / 2, view.height / 2));
    addChild(_panel);
    setContentNode(_panel);

    _listView->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    // Anchored at the middle of its top edge, so the position below fixes the top and the list
    // extends downwards from it.
    _listView->setAnchorPoint(engine::Vec2(0.5f, 1));
    _listView->setPosition(engine::Vec2(view.width / 4, view.height - kListBelowTop));
    _listView->setClippingEnabled(false);
    _listView->setScrollBarEnabled(false);
    _listView->setBounceEnabled(true);
    _listView->setItemsMargin(kLiveOpsItemsMargin);
    _panel->addChild(_listView);

    LiveOpsSystem* liveOps = LiveOpsSystem::getInstance();
    for (int type = kFirstType; type <= kLastType; ++type) {
        const LiveOpsBaseData* record = liveOps->getLiveOpsData(static_cast<LiveOpsType>(type));
        // A type without a record is skipped and leaves no gap in the list.
        if (!record) {
            continue;
        }
        engine::ui::Button* card = createButtonOptimized(static_cast<LiveOpsType>(type), *record);
        if (!card) {
            continue;
        }
        // The list takes its width from the first card, since that size is known only once a card
        // exists. The content size ignores the card's scale, so it is multiplied in: a card 300
        // wide gives a list 270 wide. With no cards the size is not set here.
        if (_cards.empty()) {
            _listView->setContentSize(engine::Size(card->getContentSize().width * kLiveOpsCardScale,
                                                   view.height - kListHeightLess));
        }
        _listView->pushBackCustomItem(card);
        _cards[static_cast<LiveOpsType>(type)] = card;
    }
    return true;
}

engine::ui::Button* LiveOpsPopup::getCard(LiveOpsType type) const {
    const auto it = _cards.find(type);
    return it == _cards.end() ? nullptr : it->second;
}

engine::ui::Button* LiveOpsPopup::createButtonOptimized(LiveOpsType type,
                                                        const LiveOpsBaseData& record) {
    // Checked before anything is created, so a type without a picture costs nothing. From here on
    // only a failed button gives null; a picture or label that cannot be made is left out and the
    // card is still used.
    const std::string pictureName = LiveOpsSystem::getLiveOpsButtonImageName(type);
    if (pictureName.empty()) {
        return nullptr;
    }
    auto* card =
        engine::ui::Button::create(kLiveOpsCardFrame, "", "", engine::ui::TextureResType::PLIST);
    if (!card) {
        return nullptr;
    }
    card->setScale(kLiveOpsCardScale);
    card->setZoomScale(kCardPressZoom);
    card->setTag(static_cast<int>(type));
    // The listener captures this popup without retaining it, so a card must not receive touches
    // after the popup is gone.
    card->addTouchEventListener([this](engine::Ref* sender, engine::ui::Widget::TouchEventType t) {
        liveOpsButtonCallback(sender, t);
    });
    if (auto* picture = engine::Sprite::createWithSpriteFrameName(pictureName)) {
        picture->setPosition(kPicturePosition);
        card->addChild(picture);
    }
    // This looks like a button but is a plain sprite with no listener of its own; the touch is
    // handled by the whole card.
    if (auto* check = engine::Sprite::createWithSpriteFrameName(kCheckFrame)) {
        check->setPosition(kCheckPosition);
        if (auto* label = gdLabel::createByKey(kCheckKey, kCheckSize, LabelStyle::FirstOutline)) {
            label->setPosition(check->getContentSize().width / 2,
                               check->getContentSize().height / 2);
            check->addChild(label);
        }
        card->addChild(check);
    }
    if (auto* label = gdLabel::createByKey(
            kNewEventsKey, kNewEventsSize, engine::Size(kNewEventsWidth, 0),
            engine::TextHAlignment::LEFT, engine::TextVAlignment::CENTER, LabelStyle::FirstPlain)) {
        label->setAnchorPoint(engine::Vec2(0, 0.5f));
        label->setPosition(kNewEventsPosition);
        label->setColor(kNewEventsColor);
        card->addChild(label);
    }
    if (auto* title = gdLabel::create(textOf("TITLE", type, record.title), kLiveOpsTitleSize,
                                      engine::Size(kTextWidth, 0), engine::TextHAlignment::CENTER,
                                      engine::TextVAlignment::CENTER, LabelStyle::FirstPlain)) {
        title->setPosition(kLiveOpsTitlePosition);
        title->setColor(kTextColor);
        card->addChild(title);
    }
    if (auto* description =
            gdLabel::create(textOf("DESCRIPTION", type, record.description), kDescriptionSize,
                            engine::Size(kTextWidth, 0), engine::TextHAlignment::CENTER,
                            engine::TextVAlignment::TOP, LabelStyle::FirstPlain)) {
        // Anchored at its top edge, so a longer description grows downwards, away from the title
        // above it.
        description->setAnchorPoint(engine::Vec2(0.5f, 1));
        description->setPosition(kDescriptionPosition);
        description->setColor(kTextColor);
        card->addChild(description);
    }
    return card;
}

// Touches

std::optional<bool> LiveOpsPopup::lockedBelowLevel(int building) {
    // The list is read here only for its length, to tell "no level configured" apart from a real
    // level. With 5 entries, building 4 is looked up and building 5 gives an empty result.
    const ConfigValue levels =
        GameConfigs::getInstance()->getConfigQuietly(kBuildingUnlockLevelsConfig);
    if (building < 0 || static_cast<size_t>(building) >= levels.asList().size()) {
        return std::nullopt;
    }
    const int unlockLevel = getBuildingUnlockLevel(building);
    // Reaching the level is enough: with an unlock level of 8, a player at level 8 passes and one
    // at level 7 is locked.
    if (UserSystem::getInstance()->level >= unlockLevel) {
        return false;
    }
    CoreHooks::get().showError(
        GameHelpers::formatLocalized(liveOpsLocalized(kLockedKey), unlockLevel));
    // The popup is already being closed here with popThis(), so a caller that gets true must
    // return without calling leave() as well.
    popThis();
    return true;
}

void LiveOpsPopup::leave() {
    // Leaving the parent can drop the last reference to this popup, so callers do this last and
    // use no member afterwards.
    removeFromParent();
}

void LiveOpsPopup::liveOpsButtonCallback(engine::Ref* sender,
                                         engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) {
        return;
    }
    ScreenOpeners& openers = ScreenOpeners::get();
    // The sender must be a node tagged by createButtonOptimized(); a tag that matches no case
    // falls to the default and just closes the popup.
    const auto event = static_cast<LiveOpsType>(static_cast<engine::Node*>(sender)->getTag());
    switch (event) {
        case LiveOpsType::ArenaGoldBonus: {
            // The optional has three outcomes: true means the message was shown and the popup is
            // closing, false means the screen may open, and empty means no level is known, so the
            // popup closes without opening anything.
            const std::optional<bool> locked = lockedBelowLevel(BUILDING_ARENA);
            if (locked && *locked) {
                return;
            }
            if (locked) {
                openers.fightSceneLoader(kArenaGameType, 0);
            }
            break;
        }
        case LiveOpsType::GymDiscount: {
            const std::optional<bool> locked = lockedBelowLevel(BUILDING_TRAINING);
            if (locked && *locked) {
                return;
            }
            // Unlike the arena, this route returns after opening its screen and does not reach
            // leave().
            if (locked) {
                openers.trainingScene();
                return;
            }
            break;
        }
        case LiveOpsType::ChestOpeningTime:
            openers.chestScene();
            break;
        case LiveOpsType::CardShopRefresh:
            openers.shopItemsScene();
            break;
        case LiveOpsType::ResourcesOffer:
            // Without a gem package on sale the shop is not opened and the touch only closes the
            // popup.
            if (!ShopSystem::getInstance()
                     ->getItemsByTypeAndSubType(ShopItemType::Package, kLiveOpsGemPackageSubType)
                     .empty()) {
                openers.shopScene(-1, kLiveOpsResourcesCategory);
            }
            break;
        case LiveOpsType::ChestSale:
            openers.shopChestsScene();
            break;
        case LiveOpsType::DungeonEvent:
        case LiveOpsType::DungeonEventList: {
            const std::optional<bool> locked = lockedBelowLevel(BUILDING_TRESURY);
            if (locked && *locked) {
                return;
            }
            if (locked) {
                openers.dungeonScene();
            }
            break;
        }
        case LiveOpsType::Raid:
            // Returns instead of breaking, because this popup has to stay alive to receive the
            // reply.
            sendRaidLeaderBoardRequest();
            return;
        default:
            break;
    }
    leave();
}

// Requests and replies

void LiveOpsPopup::sendRaidLeaderBoardRequest() {
    // A negative id means no request is sent, and the popup stays open because the caller does not
    // go on to leave(). Otherwise the id becomes the path's end: raid 12 gives "/12".
    const int raidId = RaidSystem::getRaidID();
    if (raidId < 0) {
        return;
    }
    sendRequest(kRaidLeaderBoardRequest, rapidjson::Value(rapidjson::kObjectType), true,
                "/" + std::to_string(raidId));
}

void LiveOpsPopup::sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) {
    if (apiName != kRaidLeaderBoardRequest) {
        LayerExtension::sendRequestSuccedded(apiName, reply);
        return;
    }
    if (reply.IsObject() && reply.HasMember("data")) {
        // The leaderboard is opened on the owner rather than on this popup, which is removed a few
        // lines below. A reply without "data" opens nothing, but the popup still closes.
        ScreenOpeners::get().raidLeaderBoardPopup(_owner, reply["data"], 1);
    }
    // The base class handles the reply before leave(), since this object may not exist after it.
    LayerExtension::sendRequestSuccedded(apiName, reply);
    leave();
}

void LiveOpsPopup::sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                                     const rapidjson::Value& reply) {
    if (apiName == kRaidLeaderBoardRequest) {
        // The popup stays open after a failure, so the player can touch the card again.
        CoreHooks::get().showError(kRaidErrorText);
    }
    LayerExtension::sendRequestFailed(apiName, cause, reply);
}

}  // namespace Galdora
