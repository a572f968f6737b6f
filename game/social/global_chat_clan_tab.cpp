// The chat panel's clan tab: join requests with their answers, open card donations with the
// give globalChatClanTabButton, and the donation request globalChatClanTabButton with its
// countdown.
#include <rapidjson/document.h>

#include <algorithm>

#include "engine/scene/sprite.h"
#include "engine/ui/bars.h"
#include "game/clans/donations/gd_clan_donated_cards_panel.h"
#include "game/clans/gd_clan_system.h"
#include "game/core/data/game_configs.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/parser_helper.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/gd_label.h"
#include "game/core/services/notification_system.h"
#include "game/core/services/user_system.h"
#include "game/core/ui/custom_list_view.h"
#include "game/core/ui/popup_parts.h"
#include "game/fight/rules/game_type.h"
#include "game/roosters/inventory_system.h"
#include "game/roosters/rooster_shop_item.h"
#include "game/roosters/shop_system.h"
#include "game/social/global_chat.h"

namespace Galdora {

namespace {

using Json = rapidjson::Value;

// Join requests.
const char* const kJoinBoxFrame = "GC_DialogBox.png";
const char* const kJoinTextKey = "JOIN_CLAN_REQUEST";
constexpr float kJoinTextSize = 8;
constexpr float kJoinTextInset = 8;
constexpr float kJoinTextY = 26.19f;
constexpr float kAnswerScale = 0.5f;
constexpr float kAnswerY = 11.5f;
constexpr float kAnswerTextSize = 14;
constexpr float kRowGap = 4;
// One button of a join request row. The key serves twice: as the widget's name and as the
// localisation key of its label. The x is measured inside the box sprite, which is the button's
// parent.
struct Answer {
    const char* frame;
    const char* key;
    float x;
};
const Answer kReject{"BUTTON_N2.png", "REJECT", 238.79f};
const Answer kAccept{"BUTTON_N1.png", "ACCEPT", 198.99f};
const Answer kProfile{"BUTTON_N4.png", "PROFILE", 159.19f};

// Donations.
const char* const kCardBackFrame = "GC_cardBack01.png";
const char* const kInnerFrame = "GC_cardBack02.png";
const char* const kGiveFrame = "BUTTON_N2.png";
const char* const kGiveDisabledFrame = "BUTTON_N3.png";
const char* const kProgressBackFrame = "GC_cardProgress01.png";
const char* const kProgressBarFrame = "GC_cardProgress02.png";
const char* const kProgressFrontFrame = "GC_cardProgress03.png";
const char* const kPropertyKey = "GD_CLAN_PROPERTY";
const char* const kGiveKey = "GD_CLAN_GIVE";
const char* const kGiveCardsKey = "GD_CLAN_GIVE_CARDS2";
constexpr float kRequesterSize = 10;
const engine::Vec2 kRequesterPosition(6.25f, 57.16f);
const engine::Vec2 kInnerPosition(162.65f, 35.36f);
constexpr float kPropertySize = 9.8f;
const engine::Color4B kDarkText(50, 50, 50, 255);
const engine::Vec2 kGivePosition(19.3f, 8.96f);
constexpr float kGiveScale = 0.65f;
constexpr float kPressScale = -0.01f;
constexpr float kGiveTextSize = 12;
const engine::Vec2 kProgressPosition(127.97f, 15.38f);
constexpr float kProgressTextSize = 9.8f;
constexpr float kGiveCardsSize = 7.4f;
const engine::Vec2 kGiveCardsPosition(261.21f, 14.87f);
constexpr float kCardScale = 0.3f;
// The cards of an item the player does not own, over those its first upgrade needs.
constexpr int kUnownedCardsNeeded = 10;

// The donation request globalChatClanTabButton.
const char* const kRequestFrame = "GC_Tab02Idle.png";
const char* const kRequestKey = "GD_CLAN_REQUEST_CARDS";
const engine::Vec2 kRequestPosition(271.55f, 208.19f);
constexpr float kRequestTextSize = 7;
const engine::Vec2 kTimerPosition(225, 206.19f);
constexpr float kTimerSize = 12;
// In seconds. oneSecondUpdate picks the countdown's format by it: up to and including this much
// time shows as a short clock, more shows as days.
constexpr int64_t kGlobalChatClanTabOneDay = 86400;

// Analytics item type and id of a donation's reward.
constexpr int kDonationItemType = 22;
constexpr int kDonationItemId = 51;

// PLIST makes the engine look the names up among loaded sprite frames, not as image files.
// Creation can give null, so callers test the result before using it.
engine::ui::Button* globalChatClanTabButton(const char* frame, const char* disabledFrame = "") {
    return engine::ui::Button::create(frame, {}, disabledFrame, engine::ui::TextureResType::PLIST);
}

// Null both when the system has no holder for the own clan and when the holder has no data, so
// callers need one test for the two cases.
GDClanDetail* ownClan() {
    const GDClanSystem::Holder* own =
        GDClanSystem::getInstance()->getClanDetail(GDClanDataFlag::ownClan);
    return own ? own->getData() : nullptr;
}

// The clock behind the expiry tests and the countdown in this tab. Expiry values are compared with
// it directly, so they must be in the same unit.
int64_t globalChatClanTabNow() {
    return UserSystem::getInstance()->getNowTime();
}

bool globalChatClanTabEnded(engine::ui::Widget::TouchEventType type) {
    return type == engine::ui::Widget::TouchEventType::ENDED;
}

}  // namespace

// Gives each requester a row name of its own, so a single row can be found again by id: for
// requester 42 the name ends in ":42". addJoinRow names its rows with it, so both sides must keep
// the same format.
std::string GlobalChat::joinRowName(int64_t requesterId) {
    return std::string(kJoinRowName) + ":" + std::to_string(requesterId);
}

// Requests

void GlobalChat::requestPending() {
    if (!_ready) {
        return;
    }
    _ready = false;
    // Silent: the panel keeps taking touches while the requests come.
    sendRequest(kPendingApi, Json(rapidjson::kObjectType), false);
}

// A null data keeps the join queue as it was, while a value that is not an array empties it. The
// donation queue is rebuilt in both cases, as it comes from the clan record and not from this
// answer.
void GlobalChat::readPending(const Json* data) {
    updateChatNotificationSprite(false);
    if (data) {
        _joinQueue.clear();
        // IsArray() must stand before Size(): rapidjson asserts when Size() is called on a value
        // that is not an array. A record whose init fails is left out and the rest are still read.
        for (unsigned i = 0; data->IsArray() && i < data->Size(); ++i) {
            GDClanJoinRequestListData request;
            if (request.init((*data)[i])) {
                _joinQueue.push_back(request);
            }
        }
    }
    setClanDonationData();
}

// Shared by accept and reject, which differ only in the API name. A clan id below 1 means there is
// no clan to answer for, and nothing is sent.
void GlobalChat::answerJoinRequest(const char* apiName, int64_t requesterId) {
    const int64_t clanId = GDClanSystem::getInstance()->getClanId();
    if (clanId < 1) {
        return;
    }
    // rapidjson takes memory for new members from the document's own allocator, so the same one
    // must be passed to each AddMember.
    rapidjson::Document body(rapidjson::kObjectType);
    body.AddMember("requesterId", requesterId, body.GetAllocator());
    body.AddMember("clanId", clanId, body.GetAllocator());
    // Each answer keeps its own requester: a refusal in flight never takes the place of an
    // acceptance.
    if (trySendRequest(apiName, body, false)) {
        _answeredRequesters[apiName] = requesterId;
    }
}

void GlobalChat::acceptCallback(int64_t requesterId) {
    answerJoinRequest(kAcceptApi, requesterId);
}

void GlobalChat::rejectCallback(int64_t requesterId) {
    answerJoinRequest(kRejectApi, requesterId);
}

// The name travels with the id because the profile screen is given both. The row's handler holds
// its own copy of it.
void GlobalChat::profileCallback(int64_t requesterId, const std::string& name) {
    ScreenOpeners::get().publicProfileSceneNew(this, GameType::Leaderboard, requesterId, name);
}

// The index is a position in _donationQueue fixed when the row was built. Rows must therefore be
// removed whenever the queue is replaced, or a touch would give to another request.
void GlobalChat::donateCallback(int index, engine::ui::Button* globalChatClanTabButton) {
    // The negative test comes first because the cast would turn -1 into a huge unsigned number.
    if (index < 0 || static_cast<size_t>(index) >= _donationQueue.size()) {
        return;
    }
    const GDClanDonationData donation = _donationQueue[static_cast<size_t>(index)];
    // The expiry is tested again here because oneSecondUpdate takes rows away on its own tick, so
    // an expired row can still be touched shortly before. Reaching the exact time counts as
    // expired: with expire 1000, a touch at 1000 just disables the button.
    if (globalChatClanTabNow() >= donation.expire) {
        if (globalChatClanTabButton) {
            globalChatClanTabButton->setEnabled(false);
        }
        return;
    }
    sendDonateResponse(donation.shopItemId, donation.requesterId);
}

// Gives one card of the item to the requester. The answer is handled later by donateResponse,
// which takes the requester and the item from the members stored here.
void GlobalChat::sendDonateResponse(int shopItemId, int64_t requesterId) {
    if (!_ready) {
        return;
    }
    rapidjson::Document body(rapidjson::kObjectType);
    auto& allocator = body.GetAllocator();
    body.AddMember("shopItemId", shopItemId, allocator);
    body.AddMember("requestedPlayerId", requesterId, allocator);
    body.AddMember("count", 1, allocator);
    // The flag and the two ids change only once the request has gone out. If sending fails, _ready
    // stays true and the player can touch again.
    if (trySendRequest(kDonateApi, body, true)) {
        _ready = false;
        _requestedPlayerId = requesterId;
        _donatedItemId = shopItemId;
    }
}

// Brings the local clan record, inventory, rows and wallet in line with an accepted donation. The
// record is updated before setClanDonationData runs, because the queue is copied from it and would
// otherwise hold the old counts.
void GlobalChat::donateResponse(const Json& data) {
    if (GDClanDetail* own = ownClan()) {
        const Json* given = ParserHelper::findMember(data, "count");
        // A missing or non-integer count becomes -1. That value still reaches setUserDonationPlus,
        // while setYourDonateCountPlus needs a count above zero.
        const int count = given && given->IsInt() ? given->GetInt() : -1;
        own->setUserDonationPlus(_requestedPlayerId, count);
        if (count > 0) {
            own->setYourDonateCountPlus(_requestedPlayerId, count);
        }
    }
    if (InventoryItemData* item =
            InventorySystem::getInstance()->getInvetoryItemData(_donatedItemId)) {
        // Takes off the single card that sendDonateResponse asked to give, whatever count came
        // back. The floor keeps a holding of 0 at 0 instead of -1.
        item->setCards(std::max(0, item->getCards() - 1));
    }
    // The rows go before the queue is replaced, since their tags and handlers carry positions in
    // the old queue.
    removeDonationItems();
    setClanDonationData();
    const Json* reward = ParserHelper::findMember(data, "playerInteraction");
    // The reward is optional: without the member, or with a JSON null, the wallet is left alone.
    if (reward && !reward->IsNull()) {
        UserSystem::getInstance()->updateWallet(*reward,
                                                static_cast<EGAItemTypes>(kDonationItemType),
                                                static_cast<EGAItemId>(kDonationItemId), false);
    }
}

// Rows

void GlobalChat::removeRow(const std::function<bool(const engine::ui::Widget*)>& match) {
    for (size_t i = _list->getItems().size(); i-- > 0;) {
        if (match(_list->getItem(i))) {
            _list->removeItem(i);
        }
    }
}

void GlobalChat::removeDonationItems() {
    removeRow([](const engine::ui::Widget* row) { return row->getName() == kDonationRowName; });
}

// Copies the own clan's donations, or leaves the queue empty without a clan. The row counter
// returns to 0 with it, as its old value referred to the replaced queue. Callers that still have
// donation rows in the list remove them first.
void GlobalChat::setClanDonationData() {
    _nextDonationRow = 0;
    _donationQueue.clear();
    if (const GDClanDetail* own = ownClan()) {
        _donationQueue = own->getDonationData();
    }
}

// Builds one row and appends it. False means that the layout or the box sprite could not be made
// and the list is unchanged. A missing label or button does not fail the row.
bool GlobalChat::addJoinRow(const GDClanJoinRequestListData& request) {
    auto* row = engine::ui::Layout::create();
    engine::Sprite* box = engine::Sprite::createWithSpriteFrameName(kJoinBoxFrame);
    if (!row || !box) {
        return false;
    }
    const engine::Size boxSize = box->getContentSize();
    const float width = _list->getContentSize().width;
    row->setName(joinRowName(request.getId()));
    // The row is kRowGap taller than the box and the box sits in its middle, so neighbours stand
    // apart: a box 40 high gives a row of 44, with 2 above and 2 below.
    row->setContentSize(engine::Size(width, boxSize.height + kRowGap));
    box->setPosition(engine::Vec2(width * 0.5f, row->getContentSize().height * 0.5f));
    row->addChild(box);
    if (gdLabel* text =
            gdLabel::create(GameHelpers::formatLocalized(GameHelpers::getLocalString(kJoinTextKey),
                                                         request.getName()),
                            kJoinTextSize, engine::Size(boxSize.width - kJoinTextInset, 0),
                            engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER,
                            LabelStyle::FirstPlain)) {
        text->setPosition(engine::Vec2(boxSize.width * 0.5f, kJoinTextY));
        box->addChild(text, 1);
    }
    // Copies for the handlers below, which run long after the request reference has gone.
    const int64_t id = request.getId();
    const std::string name = request.getName();
    // The handlers capture the panel as a raw pointer, so the rows must not outlive it.
    const std::pair<Answer, std::function<void()>> answers[] = {
        {kReject, [this, id] { rejectCallback(id); }},
        {kAccept, [this, id] { acceptCallback(id); }},
        {kProfile, [this, id, name] { profileCallback(id, name); }},
    };
    for (const auto& [answer, action] : answers) {
        engine::ui::Button* choice = globalChatClanTabButton(answer.frame);
        if (!choice) {
            continue;
        }
        choice->setName(answer.key);
        choice->setScale(kAnswerScale);
        choice->setPosition(engine::Vec2(answer.x, kAnswerY));
        choice->addTouchEventListener(PopupParts::onTouchEnded(action));
        PopupParts::addCentredLabel(choice, GameHelpers::getLocalString(answer.key),
                                    kAnswerTextSize);
        box->addChild(choice, 1);
    }
    _list->pushBackCustomItem2(row);
    return true;
}

// Builds the row of one open request. False leaves the list unchanged and comes from an expired
// request, one that already has all its cards, or a missing layout or sprite. The index must be
// the donation's position in _donationQueue, as the tags and the give handler rely on it.
bool GlobalChat::addDonationRow(int index, const GDClanDonationData& donation) {
    if (globalChatClanTabNow() >= donation.expire) {
        return false;
    }
    const auto* item = ShopSystem::getInstance()->getItemById<RoosterShopItem>(donation.shopItemId);
    const GDClanSystem* clans = GDClanSystem::getInstance();
    // An item the shop does not know gets limits of 0. Any count from 0 up then reaches the limit,
    // so the test below drops the request and no row is built for it.
    const int requestLimit = item ? clans->getClanDonationDetail(item->getRarity(), 0) : 0;
    const int giverLimit = item ? clans->getClanDonationDetail(item->getRarity(), 1) : 0;
    if (donation.count >= requestLimit) {
        return false;
    }
    auto* row = engine::ui::Layout::create();
    engine::Sprite* back = engine::Sprite::createWithSpriteFrameName(kCardBackFrame);
    engine::Sprite* inner = engine::Sprite::createWithSpriteFrameName(kInnerFrame);
    if (!row || !back || !inner) {
        return false;
    }
    const engine::Size size = back->getContentSize();
    row->setName(kDonationRowName);
    // oneSecondUpdate works out the same sum from a queue position to find the row of an expired
    // request, so the two must change together.
    row->setTag(index + kDonationTagBase);
    row->setContentSize(size);
    back->setPosition(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
    row->addChild(back);
    if (gdLabel* requester =
            gdLabel::create(donation.name, kRequesterSize, LabelStyle::FirstPlain)) {
        requester->setAnchorPoint(engine::Vec2(0, 0.5f));
        requester->setPosition(kRequesterPosition);
        back->addChild(requester, 1);
    }

    inner->setPosition(kInnerPosition);
    back->addChild(inner, 1);
    const engine::Size innerSize = inner->getContentSize();
    const InventorySystem* inventory = InventorySystem::getInstance();
    const InventoryItemData* owned = inventory->getInvetoryItemData(donation.shopItemId);
    const RoosterShopItem* ownedItem = inventory->getUserItem(donation.shopItemId);
    // Held cards and needed cards come from separate lookups, since a player may hold cards of an
    // item not yet owned: 3 such cards show as "3 / 10".
    const int held = owned ? owned->getCards() : 0;
    const int needed = ownedItem ? ownedItem->getCardsToUpgrade() : kUnownedCardsNeeded;
    if (gdLabel* property = gdLabel::create(
            GameHelpers::getLocalString(kPropertyKey) + std::string(" ") +
                GameHelpers::formatLocalized("%d / %d", held, needed),
            kPropertySize, engine::Size(innerSize.width * 0.5f, 0), engine::TextHAlignment::RIGHT,
            engine::TextVAlignment::CENTER, LabelStyle::FirstPlain)) {
        property->setTextColor(kDarkText);
        // Anchored at its right edge, so longer numbers grow to the left and the text keeps its
        // distance from the panel's border.
        property->setAnchorPoint(engine::Vec2(1, 0.5f));
        property->setPosition(engine::Vec2(innerSize.width - kRowGap, innerSize.height * 0.75f));
        inner->addChild(property, 1);
    }

    engine::ui::Button* give = globalChatClanTabButton(kGiveFrame, kGiveDisabledFrame);
    if (give) {
        give->setName(kGiveButtonName);
        give->setTag(index);
        give->setScale(kGiveScale);
        give->setPressedActionEnabled(true);
        give->setZoomScale(kPressScale);
        give->setPosition(kGivePosition);
        // This handler is written out instead of using PopupParts::onTouchEnded because
        // donateCallback needs the sender, to disable the button when the request has expired.
        give->addTouchEventListener(
            [this, index](engine::Ref* sender, engine::ui::Widget::TouchEventType t) {
                if (globalChatClanTabEnded(t)) {
                    donateCallback(index, static_cast<engine::ui::Button*>(sender));
                }
            });
        PopupParts::addCentredLabel(give, GameHelpers::getLocalString(kGiveKey), kGiveTextSize);
        // Giving needs a card in hand, room left in the request and room in the player's own
        // share. With a giver limit of 2 and 2 cards already given, the button is disabled even if
        // the request is still short.
        give->setEnabled(held >= 1 && donation.count < requestLimit &&
                         donation.yourDonateCount < giverLimit);
        // The player's own request is listed too, but without a way to give to oneself.
        give->setVisible(donation.requesterId != UserSystem::getInstance()->playerId);
        inner->addChild(give, 1);
    }

    engine::Sprite* progressBack = engine::Sprite::createWithSpriteFrameName(kProgressBackFrame);
    auto* bar =
        engine::ui::LoadingBar::create(kProgressBarFrame, engine::ui::TextureResType::PLIST);
    engine::Sprite* progressFront = engine::Sprite::createWithSpriteFrameName(kProgressFrontFrame);
    // The progress display is added only when its three parts exist. The z-orders stack it as the
    // bar, then the front frame, then the numbers.
    if (progressBack && bar && progressFront) {
        progressBack->setPosition(kProgressPosition);
        inner->addChild(progressBack, 1);
        const engine::Vec2 centre(progressBack->getContentSize().width * 0.5f,
                                  progressBack->getContentSize().height * 0.5f);
        bar->setDirection(engine::ui::LoadingBar::Direction::LEFT);
        // The cast comes before the division so the fraction survives: 1 of 8 gives 12.5, where
        // integers would give 12. The test on the limit keeps a zero out of the divisor.
        bar->setPercent(requestLimit > 0 ? static_cast<float>(donation.count) * 100 / requestLimit
                                         : 0.0f);
        bar->setPosition(centre);
        progressBack->addChild(bar);
        progressFront->setPosition(centre);
        progressBack->addChild(progressFront, 1);
        if (gdLabel* progress = gdLabel::create(
                GameHelpers::formatLocalized("%d / %d", donation.count, requestLimit),
                kProgressTextSize, LabelStyle::FirstPlain)) {
            progress->setPosition(centre);
            progressBack->addChild(progress, 2);
        }
    }
    // A child of the outer card and not of the inner panel, so its position counts from the outer
    // card's corner.
    if (gdLabel* giveCards =
            gdLabel::createByKey(kGiveCardsKey, kGiveCardsSize, LabelStyle::FirstPlain)) {
        giveCards->setTextColor(kDarkText);
        giveCards->setAnchorPoint(engine::Vec2(1, 0.5f));
        giveCards->setPosition(kGiveCardsPosition);
        back->addChild(giveCards, 2);
    }
    if (engine::Node* card = GDClanDonatedCardsPanel::getItemIcon(donation.shopItemId)) {
        card->setScale(kCardScale);
        // Places the icon by its centre, and setScale does not change the content size, so the
        // width is scaled by hand: an icon 100 wide lands at 100 * 0.3 * 0.5 + 4 = 19, leaving a
        // gap of 4 on its left.
        card->setPosition(engine::Vec2(card->getContentSize().width * kCardScale * 0.5f + kRowGap,
                                       size.height * 0.5f));
        back->addChild(card, 1);
    }
    _list->pushBackCustomItem2(row);
    return true;
}

// The donation request globalChatClanTabButton

bool GlobalChat::createDonationButton() {
    if (_donationButton) {
        _donationButton->removeFromParent();
        _donationButton = nullptr;
    }
    if (_donationTimer) {
        _donationTimer->removeFromParent();
        _donationTimer = nullptr;
    }
    if (!GameConfigs::getInstance()->getConfigQuietly(kDonationSwitch).asBool() ||
        !isValidClanChat()) {
        return false;
    }
    _donationButton = globalChatClanTabButton(kRequestFrame);
    _donationTimer = gdLabel::create("00:00:00", kTimerSize, LabelStyle::FirstPlain);
    // The button and the timer exist together or not at all. oneSecondUpdate tests only the button
    // before it uses the timer, so one without the other must not be kept.
    if (!_donationButton || !_donationTimer) {
        _donationButton = nullptr;
        _donationTimer = nullptr;
        return false;
    }
    _donationButton->setTag(kArsenalTag);
    _donationButton->setPosition(kRequestPosition);
    _donationButton->setPressedActionEnabled(true);
    _donationButton->setZoomScale(kPressScale);
    // Both start hidden; oneSecondUpdate shows them when the clan tab is selected.
    _donationButton->setVisible(false);
    _donationButton->addTouchEventListener(
        PopupParts::onTouchEnded([this] { tabCallback(kArsenalTag); }));
    PopupParts::addCentredLabel(_donationButton, GameHelpers::getLocalString(kRequestKey),
                                kRequestTextSize);
    _background->addChild(_donationButton, 2);
    _donationTimer->setPosition(kTimerPosition);
    _donationTimer->setVisible(false);
    _background->addChild(_donationTimer, 2);
    return true;
}

// Disables the button while the player's own member record reports isDonateValid(). The disabled
// state is also the signal for oneSecondUpdate to run the countdown.
void GlobalChat::updateDonationRequest() {
    const GDClanDetail* own = ownClan();
    if (!_donationButton || !own) {
        return;
    }
    const GDClanUserData self = own->getUserDataById(UserSystem::getInstance()->playerId);
    _donationButton->setEnabled(!self.isDonateValid());
}

// Drops the rows of expired donations, then brings the request button and its countdown up to
// date. It reads the clock anew and ignores the elapsed time passed in, so late ticks cause no
// drift.
void GlobalChat::oneSecondUpdate(float) {
    const int64_t second = globalChatClanTabNow();
    for (size_t i = 0; i < _donationQueue.size(); ++i) {
        // Only the row goes. The entry stays in the queue, because erasing it would shift the
        // positions held by the other rows; on later ticks the search simply finds no row.
        if (second >= _donationQueue[i].expire) {
            const int tag = static_cast<int>(i) + kDonationTagBase;
            removeRow([tag](const engine::ui::Widget* row) {
                return row->getName() == kDonationRowName && row->getTag() == tag;
            });
        }
    }
    if (!_donationButton) {
        return;
    }
    if (_selectedTab != kClanTab) {
        _donationButton->setVisible(false);
        _donationTimer->setVisible(false);
        return;
    }
    _donationButton->setVisible(true);
    // An enabled button means a request can be made now, so there is nothing to count down.
    if (_donationButton->isEnabled()) {
        return;
    }
    const int64_t remaining = GDClanSystem::getInstance()->getDonationExpiryTime() - second;
    // The countdown still shows at exactly 0 and ends one second later: with an expiry of 1000,
    // the clock at 1000 shows zero left, and at 1001 the timer hides and the button is enabled.
    if (remaining < 0) {
        _donationTimer->setVisible(false);
        _donationButton->setEnabled(true);
        return;
    }
    _donationTimer->setVisible(true);
    // Exactly 86400 seconds still uses the short clock; 86401 is the first value shown in days.
    _donationTimer->setString(remaining <= kGlobalChatClanTabOneDay
                                  ? GameHelpers::GetTimeFormattedShort(remaining)
                                  : GameHelpers::getFutureDaysString(remaining));
}

// Removes the donation rows before refilling the queue they point into. Join rows are left in
// place, as the join queue does not change here.
void GlobalChat::refreshPopup() {
    LayerExtension::refreshPopup();
    removeDonationItems();
    setClanDonationData();
    updateDonationRequest();
}

}  // namespace Galdora
