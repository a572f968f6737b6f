/*
 * Shows a popup of unclaimed rewards under three tabs and lets the player claim them one at a
 * time. Choosing a tab clears the reward lists and requests that tab's inbox; the reply fills one
 * list, and the per-frame update turns its entries into rows. A row's claim button carries its
 * index into that list, which leads to the reward id that is sent. A successful claim shows the
 * reward in a claim panel and reloads the same tab. The lists, the built-row count and the shown
 * tab must change together, because row indexes are only meaningful against the list they were
 * built from.
 */
#include "game/shop/claims/treasury_panel.h"

#include "engine/actions/action_ease.h"
#include "engine/actions/interval_actions.h"
#include "engine/scene/scale9_sprite.h"
#include "engine/scene/sprite.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/button.h"
#include "game/core/data/game_configs.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/analytics_wrapper.h"
#include "game/core/services/gd_label.h"
#include "game/core/services/notification_system.h"
#include "game/core/services/sound_manager.h"
#include "game/core/services/user_system.h"
#include "game/shop/claims/claim_panel.h"

namespace Galdora {

namespace {

const char* const kTreasurySheets[] = {"MainMenuPopup", "SharedPopup", "TreasuryPanel",
                                       "CommonAssets", "Buttons"};
const char* const kTreasuryTabFrame = "Tabs.png";
const char* const kTreasuryBadgeFrame = "PS_NotificationCountSlot.png";
const char* const kTreasuryRowFrame = "SP_Container.png";
const char* const kTreasuryClaimFrame = "BUTTON_N1.png";
const char* const kClaimPressedFrame = "BUTTON_N3.png";
const char* const kPlateFrame = "CA_RewardField.png";
const char* const kTreasuryGoldIcon = "CA_Gold.png";
const char* const kGemIcon = "CA_Gem.png";
const char* const kScoreIcon = "CA_ClanScore.png";
const char* const kTreasuryClaimKey = "CLAIM";
const char* const kTreasuryTabKeys[] = {"CLAN_EVENT", "CLAN_WAR", "TOURNAMENT_LOWER"};
// Indexed by TreasuryTab, like the claim names, label keys and event names around it. Replies are
// mapped back to a tab by position here, so reordering one array alone would send a tab's rewards
// to another tab's list.
const char* const kInboxRequests[] = {"clan_event_inbox", "clan_reward", "tournament_inbox"};
const char* const kClaimRequests[] = {"clan_event_claim", "clan_claim", "tournament_claim"};
const char* const kTreasuryTabEvents[] = {"ui_treasury_clan_event", "ui_treasury_clan_war",
                                          "ui_treasury_tournament"};
const char* const kClaimEvents[] = {"clan_claim_event", "clan_claim_war", "tournament_claim"};
const char* const kEnterSound = "NewUI/NU_TerasurySFX";
const char* const kClaimSound = "NewUI/NU_CalimSFX";

// A fraction of the tab art's width, so neighbouring tabs overlap by a fifth. With art 100 wide
// the centres lie at 70, 150 and 230, the margin of 20 included.
constexpr float kTreasuryTabSpacing = 0.8f;
constexpr float kTreasuryTabMargin = 20;
constexpr float kTabLabelSize = 8;
const engine::Vec2 kTreasuryTabLabelOffset(-6, -2);
// Badges are placed in frame coordinates, apart from the tab cells: their centres fall at x 33.03,
// 120.50 and 207.97. A change to the tab spacing does not move them.
constexpr float kTreasuryBadgeStep = 87.47f;
constexpr float kBadgeX = 33.03f;
constexpr float kBadgeY = 174.57f;
constexpr int kTreasuryBadgeZOrder = 10;
constexpr float kBadgeLabelSize = 8;
const engine::Color3B kShownColor(255, 255, 255);
const engine::Color3B kOtherColor(140, 140, 140);
// Taken off the frame height for the list. Centring the remainder leaves 33 below it, and the
// offset's -24 lowers that to 9 above the frame's bottom edge; the width is the full frame's, so x
// is just the offset's 13.61.
constexpr float kTreasuryListHeightLess = 66;
const engine::Vec2 kTreasuryListOffset(13.61f, -24);

constexpr float kClanEventRowHeight = 70;
constexpr float kTreasuryRowHeight = 50;
constexpr float kClaimX = 274;
constexpr float kTreasuryClaimScale = 0.8f;
constexpr float kTreasuryClaimTextSize = 12;
constexpr float kPlateX = 37.37f;
// Distance between plate centres: a row with three plates has them at x 37.37, 97.37 and 157.37,
// left of the claim button at 274.
constexpr float kPlateStep = 60;
constexpr float kPlateY = 14.7f;
constexpr float kPlateIconX = 9.61f;
constexpr float kPlateIconScale = 0.8f;
constexpr float kPlateAmountX = 34.24f;
constexpr float kPlateAmountSize = 8;
constexpr float kPlateTextLess = 14;
const engine::Color3B kPlateAmountColor(58, 40, 27);
constexpr float kDescriptionX = 10.31f;
constexpr float kTreasuryDescriptionSize = 10;
constexpr float kDescriptionMargin = 20;
constexpr float kClanEventDescriptionHeight = 30;
constexpr float kClanEventDescriptionTopGap = 6;
constexpr float kDescriptionHeight = 20;
constexpr float kDescriptionY = 34.27f;
constexpr float kRowGrowTime = 0.4f;

// The notification counters of each tab's rewards: clan entry 1, clan entry 3, general entry 2.
int rewardCounter(TreasuryTab tab) {
    NotificationSystem* notifications = NotificationSystem::getInstance();
    switch (tab) {
        case TREASURY_CLAN_EVENT:
            return notifications->getClanNotificationCount(1);
        case TREASURY_CLAN_WAR:
            return notifications->getClanNotificationCount(3);
        default:
            return notifications->getGeneralNotificationCount(2);
    }
}

// Writes the same counter that rewardCounter reads for the tab, so the two switches have to keep
// the same entry numbers. Otherwise a badge would show one count when the panel opens and another
// after its inbox arrives.
void setRewardCounter(TreasuryTab tab, int count) {
    NotificationSystem* notifications = NotificationSystem::getInstance();
    switch (tab) {
        case TREASURY_CLAN_EVENT:
            notifications->setClanNotificationCount(1, count);
            break;
        case TREASURY_CLAN_WAR:
            notifications->setClanNotificationCount(3, count);
            break;
        default:
            notifications->setGeneralNotificationCount(2, count);
            break;
    }
}

// The index of an inbox or claim API name in its list; -1 for another name.
int indexOf(const char* const (&names)[3], const std::string& apiName) {
    // Compares text, not pointers, since apiName is a std::string. The position found doubles as
    // the TreasuryTab value in the reply handling.
    for (int i = 0; i < 3; ++i) {
        if (apiName == names[i]) {
            return i;
        }
    }
    return -1;
}

// Builds the body shared by the inbox requests and the tournament claim. The token is copied into
// the document's own allocator, so the body stays valid if the user's token string changes later;
// returning the document moves that allocator along with it.
rapidjson::Document treasuryTokenBody() {
    rapidjson::Document body(rapidjson::kObjectType);
    body.AddMember(
        "token",
        rapidjson::Value(UserSystem::getInstance()->accessToken.c_str(), body.GetAllocator()),
        body.GetAllocator());
    return body;
}

}  // namespace

// Building

TreasuryPanel* TreasuryPanel::create(TreasuryTab tab) {
    return engine::createRef(new TreasuryPanel(), [&](TreasuryPanel* p) { return p->init(tab); });
}

// Fails before the base popup is set up when the access switch is off. The order after that
// matters: sprite sheets, then tabs, then the list, and changeTab last, because it empties the
// list and recolours the tabs.
bool TreasuryPanel::init(TreasuryTab tab) {
    if (!GameConfigs::getInstance()->getConfig(kAccessSwitch).asBool() ||
        !PopupPanel::init(POPUP_TYPE_TREASURY, false, false)) {
        return false;
    }
    // The tab, badge, row and plate art is looked up by frame name, so the sheets have to be
    // registered before the first buildTab.
    for (const char* sheet : kTreasurySheets) {
        GameHelpers::addLocalizedSpriteFrames(sheet);
    }
    for (int i = 0; i < 3; ++i) {
        if (!buildTab(static_cast<TreasuryTab>(i))) {
            return false;
        }
    }
    _listView = engine::ui::ListView::create();
    if (!_listView) {
        return false;
    }
    const engine::Size size(_frameSize.width, _frameSize.height - kTreasuryListHeightLess);
    _listView->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    _listView->setAnchorPoint(engine::Vec2(0, 0));
    _listView->setContentSize(size);
    _listView->setPosition(
        engine::Vec2((_frameSize.width - size.width) / 2, (_frameSize.height - size.height) / 2) +
        kTreasuryListOffset);
    _listView->setClippingEnabled(false);
    _listView->setScrollBarEnabled(false);
    _listView->setBounceEnabled(true);
    _listView->setGravity(engine::ui::ListView::Gravity::CENTER_HORIZONTAL);
    _frame->addChild(_listView);
    // changeTab ignores the tab already shown, so a different one is recorded first to make the
    // initial load go through. Opening on tab 2 stores (2 + 1) % 3 = 0, which differs from 2.
    _shownTab = static_cast<TreasuryTab>((tab + 1) % 3);
    changeTab(tab);
    return true;
}

// Fails only when the tab art or its cell cannot be created, and that makes the whole panel fail.
// The label and the badge are optional: their pointers are stored only on success, and later users
// check them for null.
bool TreasuryPanel::buildTab(TreasuryTab tab) {
    Tab& entry = _tabs[tab];
    auto* sprite = engine::Sprite::createWithSpriteFrameName(kTreasuryTabFrame);
    entry.cell = engine::ui::Layout::create();
    if (!sprite || !entry.cell) {
        return false;
    }
    const engine::Size size = sprite->getContentSize();
    const float i = static_cast<float>(tab);
    entry.cell->setContentSize(size);
    entry.cell->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    entry.cell->setPosition(
        engine::Vec2(kTreasuryTabSpacing * size.width * i + size.width / 2 + kTreasuryTabMargin,
                     _frameSize.height - getLineYOffset() / 2 - kTreasuryTabMargin));
    // The touch listener reads the tab back from this tag, so it has to remain the plain
    // TreasuryTab value.
    entry.cell->setTag(tab);
    entry.cell->setTouchEnabled(true);
    entry.cell->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            if (type == engine::ui::Widget::TouchEventType::ENDED) {
                changeTab(static_cast<TreasuryTab>(static_cast<engine::Node*>(sender)->getTag()));
            }
        });
    sprite->setPosition(size.width / 2, size.height / 2);
    entry.cell->addChild(sprite);
    entry.sprite = sprite;
    if (auto* label = gdLabel::createByKey(
            kTreasuryTabKeys[tab], kTabLabelSize, size, engine::TextHAlignment::CENTER,
            engine::TextVAlignment::CENTER, LabelStyle::FirstOutline)) {
        label->setPosition(engine::Vec2(size.width / 2, size.height / 2) + kTreasuryTabLabelOffset);
        entry.cell->addChild(label);
        entry.label = label;
    }
    _frame->addChild(entry.cell);

    if (auto* badge = engine::Sprite::createWithSpriteFrameName(kTreasuryBadgeFrame)) {
        badge->setPosition(kTreasuryBadgeStep * i + kBadgeX, kBadgeY);
        entry.badgeLabel = gdLabel::create("", kBadgeLabelSize, LabelStyle::FirstOutline);
        if (entry.badgeLabel) {
            entry.badgeLabel->setPosition(badge->getContentSize().width / 2,
                                          badge->getContentSize().height / 2);
            badge->addChild(entry.badgeLabel);
        }
        // Added to the frame rather than to the cell, with an order above the 0 or 1 that
        // changeTab gives the cells, so a raised neighbouring tab cannot cover the badge.
        _frame->addChild(badge, kTreasuryBadgeZOrder);
        entry.badge = badge;
    }
    // Starts from the stored notification count, since only the shown tab's inbox is requested;
    // the other badges keep this figure until their own inbox is loaded.
    setBadge(tab, rewardCounter(tab));
    return true;
}

// Zero hides the badge, while any other count shows it. The text is updated even when hidden, so
// it is current whenever the badge reappears.
void TreasuryPanel::setBadge(TreasuryTab tab, int count) {
    Tab& entry = _tabs[tab];
    if (entry.badge) {
        entry.badge->setVisible(count != 0);
    }
    if (entry.badgeLabel) {
        entry.badgeLabel->setString(std::to_string(count));
    }
}

// Counts only the shown tab's list. Both the row building and the claim bounds check rely on it,
// so it must pick its list by the same tab rule as addRow and claimCallback.
size_t TreasuryPanel::rewardCount() const {
    switch (_shownTab) {
        case TREASURY_CLAN_EVENT:
            return _clanEventRewards.size();
        case TREASURY_CLAN_WAR:
            return _clanWarRewards.size();
        default:
            return _tourRewards.size();
    }
}

// Builds the row for one reward of the shown tab; index must be below rewardCount(), as nothing
// here checks it. When the row art or layout is missing it returns without a row, and update still
// moves on to the next reward.
void TreasuryPanel::addRow(size_t index) {
    int gold = 0;
    int gems = 0;
    int score = 0;
    std::string description;
    const bool clanEvent = _shownTab == TREASURY_CLAN_EVENT;
    if (clanEvent) {
        const ClanEventReward& reward = _clanEventRewards[index];
        gold = reward.gold;
        gems = reward.gems;
        score = reward.score;
        description = GameOptions::getInstance()->getLocalizedString("CLAN_EVENTDESCCOMPLETED_" +
                                                                     std::to_string(reward.type));
    } else if (_shownTab == TREASURY_CLAN_WAR) {
        const ClanWarReward& reward = _clanWarRewards[index];
        gold = reward.gold;
        gems = reward.gems;
        description = reward.opponentClanName;
    } else {
        const TourReward& reward = _tourRewards[index];
        gold = reward.gold;
        gems = reward.gems;
        description = reward.title;
    }
    auto* frame = engine::Scale9Sprite::createWithSpriteFrameName(kTreasuryRowFrame);
    auto* row = engine::ui::Layout::create();
    if (!frame || !row) {
        return;
    }
    const engine::Size size(frame->getContentSize().width,
                            clanEvent ? kClanEventRowHeight : kTreasuryRowHeight);
    frame->setContentSize(size);
    frame->setPosition(size.width / 2, size.height / 2);
    row->setContentSize(size);
    row->addChild(frame);

    auto* claim = engine::ui::Button::create(kTreasuryClaimFrame, kClaimPressedFrame, "",
                                             engine::ui::TextureResType::PLIST);
    float claimWidth = 0;
    if (claim) {
        claim->setPosition(engine::Vec2(kClaimX, size.height / 2));
        claim->setScale(kTreasuryClaimScale);
        // Ties the button to its reward by position in the list, so entries must not be removed or
        // reordered while their rows are on screen.
        claim->setTag(static_cast<int>(index));
        claim->addTouchEventListener(
            [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
                claimCallback(sender, type);
            });
        if (auto* label = gdLabel::createByKey(kTreasuryClaimKey, kTreasuryClaimTextSize,
                                               LabelStyle::FirstOutline)) {
            label->setPosition(claim->getContentSize().width / 2,
                               claim->getContentSize().height / 2);
            claim->addChild(label);
        }
        // The content width does not include the button's scale of 0.8, so the description gives
        // up slightly more room than the drawn button takes. Without a button it stays 0 and the
        // text gets that space.
        claimWidth = claim->getContentSize().width;
        row->addChild(claim);
    }
    // Drawing order of the plates. The score is forced to 0 outside clan events, which drops its
    // plate through the zero check below.
    const std::pair<int, const char*> plates[] = {
        {gold, kTreasuryGoldIcon}, {gems, kGemIcon}, {clanEvent ? score : 0, kScoreIcon}};
    float x = kPlateX;
    // The position advances only after a plate is added, so skipped amounts leave no gap: with 0
    // gold and 5 gems, the gem plate takes the first place at x 37.37.
    for (const auto& [amount, icon] : plates) {
        if (amount == 0) {
            continue;
        }
        auto* plate = engine::Sprite::createWithSpriteFrameName(kPlateFrame);
        if (!plate) {
            continue;
        }
        const engine::Size plateSize = plate->getContentSize();
        plate->setPosition(x, kPlateY);
        if (auto* sprite = engine::Sprite::createWithSpriteFrameName(icon)) {
            sprite->setPosition(kPlateIconX, plateSize.height / 2);
            sprite->setScale(kPlateIconScale);
            plate->addChild(sprite);
        }
        if (auto* label = gdLabel::create(std::to_string(amount), kPlateAmountSize,
                                          engine::Size(plateSize.width - kPlateTextLess, 0),
                                          engine::TextHAlignment::CENTER,
                                          engine::TextVAlignment::CENTER, LabelStyle::FirstPlain)) {
            label->setPosition(kPlateAmountX, plateSize.height / 2);
            label->setColor(kPlateAmountColor);
            plate->addChild(label);
        }
        row->addChild(plate);
        x += kPlateStep;
    }
    const float textWidth = size.width - kDescriptionMargin - claimWidth;
    if (auto* label = gdLabel::create(
            description, kTreasuryDescriptionSize,
            engine::Size(textWidth, clanEvent ? kClanEventDescriptionHeight : kDescriptionHeight),
            engine::TextHAlignment::LEFT,
            clanEvent ? engine::TextVAlignment::TOP : engine::TextVAlignment::CENTER,
            LabelStyle::FirstOutline)) {
        // Clan event text hangs from the top of its taller row: 70 - 6 = 64, and a 30-high box
        // reaches down to 34, above the plates centred at 14.7. Other rows centre a 20-high box on
        // 34.27, covering 24.27 to 44.27 of their 50.
        if (clanEvent) {
            label->setAnchorPoint(engine::Vec2(0, 1));
            label->setPosition(kDescriptionX, size.height - kClanEventDescriptionTopGap);
        } else {
            label->setAnchorPoint(engine::Vec2(0, 0.5f));
            label->setPosition(kDescriptionX, kDescriptionY);
        }
        row->addChild(label);
    }
    // Laid out at full size first: the list places its items by their scaled size.
    _listView->pushBackCustomItem(row);
    row->setScale(0);
    row->runAction(engine::EaseExponentialOut::create(engine::ScaleTo::create(kRowGrowTime, 1)));
}

// Tabs

void TreasuryPanel::changeTab(TreasuryTab tab) {
    // Refusing while a request is running keeps the shown tab and the pending reply in step. It
    // also means the fetch further down is not dropped after the lists have already been cleared.
    if (tab == _shownTab || isBusy()) {
        return;
    }
    _shownTab = tab;
    updateList(tab);
    for (int i = 0; i < 3; ++i) {
        const engine::Color3B& color = i == tab ? kShownColor : kOtherColor;
        Tab& entry = _tabs[static_cast<size_t>(i)];
        // A braced list in a range-for needs a single element type, hence the cast on the badge's
        // label. Missing optional nodes are null and skipped.
        for (engine::Node* node : {entry.sprite, entry.label, entry.badge,
                                   static_cast<engine::Node*>(entry.badgeLabel)}) {
            if (node) {
                node->setColor(color);
            }
        }
        if (entry.cell) {
            // The cells overlap, so the shown one is raised to draw over its neighbours.
            entry.cell->setLocalZOrder(i == tab ? 1 : 0);
        }
    }
}

// Starts a tab from nothing. The rows and the lists are cleared before the request because replies
// append to the lists; keeping old entries would duplicate rewards and shift the indexes held by
// the buttons.
void TreasuryPanel::updateList(TreasuryTab tab) {
    _listView->removeAllItems();
    _clanEventRewards.clear();
    _clanWarRewards.clear();
    _tourRewards.clear();
    _builtRows = 0;
    _gatheredTime = 0;
    AnalyticsWrapper::trackEvent(kTreasuryTabEvents[tab]);
    switch (tab) {
        case TREASURY_CLAN_EVENT:
            fetchClanEventReward();
            break;
        case TREASURY_CLAN_WAR:
            fetchClanWarReward();
            break;
        default:
            fetchTournamentReward();
            break;
    }
    _listView->jumpToTop();
}

// Adds at most one row per frame, which makes the rows grow in one after another. Resetting the
// gathered time before adding dt means the next row waits for a later frame with time passed:
// three rewards take three such frames. Rows start appearing once the reply has filled the list,
// with no further call needed.
void TreasuryPanel::update(float dt) {
    PopupPanel::update(dt);
    if (static_cast<size_t>(_builtRows) < rewardCount() && _gatheredTime > 0) {
        addRow(static_cast<size_t>(_builtRows));
        _gatheredTime = 0;
        ++_builtRows;
    }
    _gatheredTime += dt;
}

// Requests

void TreasuryPanel::fetch(const char* apiName, const rapidjson::Value& body) {
    if (isBusy()) {
        return;
    }
    _ready = false;
    sendRequest(apiName, body, true);
}

void TreasuryPanel::fetchClanEventReward() {
    fetch(kInboxRequests[TREASURY_CLAN_EVENT], treasuryTokenBody());
}

void TreasuryPanel::fetchClanWarReward() {
    fetch(kInboxRequests[TREASURY_CLAN_WAR], treasuryTokenBody());
}

void TreasuryPanel::fetchTournamentReward() {
    fetch(kInboxRequests[TREASURY_TOURNAMENT], treasuryTokenBody());
}

// The key is "RewardId" here and in the clan war claim, while the tournament claim uses "rewardId"
// and adds the token. JSON keys are case-sensitive, so the bodies are not interchangeable.
void TreasuryPanel::fetchClaimReward(int rewardId) {
    rapidjson::Document body(rapidjson::kObjectType);
    body.AddMember("RewardId", rewardId, body.GetAllocator());
    fetch(kClaimRequests[TREASURY_CLAN_EVENT], body);
}

void TreasuryPanel::fetchClaimClanReward(int rewardId) {
    rapidjson::Document body(rapidjson::kObjectType);
    body.AddMember("RewardId", rewardId, body.GetAllocator());
    fetch(kClaimRequests[TREASURY_CLAN_WAR], body);
}

void TreasuryPanel::fetchClaimTournamentReward(int rewardId) {
    rapidjson::Document body = treasuryTokenBody();
    body.AddMember("rewardId", rewardId, body.GetAllocator());
    fetch(kClaimRequests[TREASURY_TOURNAMENT], body);
}

// Acts on release only. The button's tag is checked against the shown tab's list before it is
// used, so a negative or outdated index sends nothing, though the sound has played by then.
void TreasuryPanel::claimCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) {
        return;
    }
    SoundManager::playSound(kClaimSound);
    _claimingIndex = static_cast<engine::Node*>(sender)->getTag();
    if (_claimingIndex < 0 || static_cast<size_t>(_claimingIndex) >= rewardCount()) {
        return;
    }
    const auto at = static_cast<size_t>(_claimingIndex);
    switch (_shownTab) {
        case TREASURY_CLAN_EVENT:
            fetchClaimReward(_clanEventRewards[at].id);
            break;
        case TREASURY_CLAN_WAR:
            fetchClaimClanReward(_clanWarRewards[at].id);
            break;
        default:
            fetchClaimTournamentReward(_tourRewards[at].id);
            break;
    }
}

// Replies

void TreasuryPanel::sendRequestSuccedded(const std::string& apiName,
                                         const rapidjson::Value& reply) {
    const int inbox = indexOf(kInboxRequests, apiName);
    const int claim = indexOf(kClaimRequests, apiName);
    if (inbox >= 0) {
        const auto tab = static_cast<TreasuryTab>(inbox);
        const auto data = reply.IsObject() ? reply.FindMember("Data") : reply.MemberEnd();
        if (reply.IsObject() && data != reply.MemberEnd() && data->value.IsArray()) {
            const std::string language = GameOptions::getInstance()->getCurrentLanguageCode();
            for (const auto& element : data->value.GetArray()) {
                // The reply's own name, not the shown tab, selects the list. Only the tournament
                // entries take the language code for their parsing.
                if (tab == TREASURY_CLAN_EVENT) {
                    _clanEventRewards.emplace_back().initData(element);
                } else if (tab == TREASURY_CLAN_WAR) {
                    _clanWarRewards.emplace_back().initData(element);
                } else {
                    _tourRewards.emplace_back().initData(element, language);
                }
            }
            // The inbox size becomes the new truth for both the stored counter and the badge:
            // three entries set both to 3, and an empty array hides the badge and puts the empty
            // layout in the list. A reply without a "Data" array leaves both as they were.
            const int count = static_cast<int>(data->value.Size());
            setRewardCounter(tab, count);
            setBadge(tab, count);
            if (count == 0) {
                setEmptyLayoutToListView(_listView, false);
            }
        }
        _ready = true;
    } else if (claim >= 0) {
        const auto tab = static_cast<TreasuryTab>(claim);
        int gems = 0;
        int gold = 0;
        // A negative index turns into a huge unsigned value and fails the size checks below,
        // leaving the amounts at 0.
        const auto at = static_cast<size_t>(_claimingIndex);
        if (tab == TREASURY_CLAN_EVENT && at < _clanEventRewards.size()) {
            gems = _clanEventRewards[at].gems;
            gold = _clanEventRewards[at].gold;
        } else if (tab == TREASURY_CLAN_WAR && at < _clanWarRewards.size()) {
            gems = _clanWarRewards[at].gems;
            gold = _clanWarRewards[at].gold;
        } else if (tab == TREASURY_TOURNAMENT && at < _tourRewards.size()) {
            gems = _tourRewards[at].gems;
            gold = _tourRewards[at].gold;
        }
        // Gems come before gold in this call; both are ints, so swapping them would still compile.
        // The amounts must be read before the reload, which clears the lists they come from.
        if (auto* panel = ClaimPanel::create(gems, gold, 0)) {
            pushPopup(panel);
        }
        AnalyticsWrapper::trackEvent(kClaimEvents[tab]);
        _ready = true;
        // The base handling first, so that the reload's request is free to go.
        LayerExtension::sendRequestSuccedded(apiName, reply);
        // Same step as in init: a different tab is recorded so that changeTab accepts reloading
        // this one. The fresh inbox then also corrects the counter and badge, which the claim
        // itself does not lower.
        _shownTab = static_cast<TreasuryTab>((tab + 1) % 3);
        changeTab(tab);
        return;
    } else {
        _ready = true;
    }
    LayerExtension::sendRequestSuccedded(apiName, reply);
}

// A failed claim leaves the lists and rows untouched, so its button can be pressed again. After a
// failed inbox request the lists stay empty, as they were cleared before sending.
void TreasuryPanel::sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                                      const rapidjson::Value& reply) {
    _ready = true;
    LayerExtension::sendRequestFailed(apiName, cause, reply);
}

// Entering

void TreasuryPanel::onEnter() {
    PopupPanel::onEnter();
    SoundManager::playSound(kEnterSound);
}

void TreasuryPanel::openActionFinished() {
    PopupPanel::openActionFinished();
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    // The flag is stored as soon as the tutorial is opened, not when it is closed, so later
    // openings skip it even if the player left it early. Waiting for the opening animation keeps
    // the tutorial from appearing over a popup still in motion.
    if (!store->getBoolForKey(kTutorialKey, false)) {
        ScreenOpeners::get().tutorialPanel(this, kTutorialKey);
        store->setBoolForKey(kTutorialKey, true);
    }
}

}  // namespace Galdora
