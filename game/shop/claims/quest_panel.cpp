/*
 * Shows finished quests waiting to be claimed, followed by quests still in progress, and sends the
 * claims. refreshData() empties the list and requests the inbox; the reply fills _boxes, adds one
 * row per box and then adds the running quests from QuestSystem. A row's claim button is tagged
 * with its index in _boxes, and _claimingIndex remembers the touched one until the reply. A
 * successful claim updates the user, shows the rewards of that box and starts the whole refresh
 * again.
 */
#include "game/shop/claims/quest_panel.h"

#include "engine/scene/scale9_sprite.h"
#include "engine/scene/sprite.h"
#include "engine/ui/bars.h"
#include "engine/ui/layout.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/services/game_analytics_helper.h"
#include "game/core/services/gd_label.h"
#include "game/core/services/notification_system.h"
#include "game/core/services/user_system.h"
#include "game/shop/claims/claim_panel.h"
#include "game/shop/quest_system.h"

namespace Galdora {

namespace {

const char* const kQuestSheets[] = {"SharedPopup", "Buttons", "Quests", "CommonAssets"};
const char* const kQuestContainerFrame = "SP_Container.png";
const char* const kQuestStarOnFrame = "QUEST_Star_2.png";
const char* const kQuestStarOffFrame = "QUEST_Star_1.png";
const char* const kRewardFieldFrame = "CA_RewardField.png";
const char* const kProgressFrame = "QUEST_ProgressFrame.png";
const char* const kQuestProgressBarFrame = "QUEST_ProgressBar.png";
const char* const kClaimFrame = "BUTTON_N4.png";
const char* const kClaimDisabledFrame = "BUTTON_N3.png";
const char* const kClaimKey = "QUEST_CLAIM";
const char* const kTypeKeyPrefix = "QUEST_P_TYPE_";
// The order must match the amounts array in addEntry(): gem, gold, xp. The same index picks both
// the amount and the icon.
const char* const kRewardIcons[] = {"CA_Gem.png", "CA_Gold.png", "CA_Xp.png"};

const engine::Size kQuestListSize(337.03f, 192.12f);
const engine::Vec2 kListPosition(13.35f, 8.77f);
constexpr int kCloseButtonZOrder = 20;
constexpr float kContainerHeight = 64;
// Makes each list item 68 high around a container of 64. The container is centred at y 34, which
// leaves a gap of 2 above and below it.
constexpr float kItemExtraHeight = 4;
const engine::Vec2 kTypePosition(12.28f, 50.59f);
constexpr float kTypeSize = 9;
constexpr float kTypeMargin = 20;
// Stars run to the right in steps of 14, so the fifth stands at 175.34 + 4 * 14 = 231.34.
constexpr float kStarX = 175.34f;
constexpr float kStarStep = 14;
constexpr float kStarY = 50.59f;
constexpr int kMaxStars = 5;
constexpr float kRewardX = 36.93f;
constexpr float kRewardStep = 64;
constexpr float kRewardY = 30.7f;
constexpr float kRewardIconX = 9.48f;
constexpr float kCurrencyIconScale = 0.8f;
const engine::Vec2 kRewardAmountPosition(32.78f, 9.16f);
constexpr float kRewardAmountSize = 9;
const engine::Color3B kRewardAmountColor(80, 80, 80);
const engine::Vec2 kQuestProgressPosition(125.33f, 14.14f);
const engine::Vec2 kProgressLabelPosition(273.34f, 14.14f);
constexpr float kProgressLabelSize = 8;
const engine::Color3B kProgressLabelColor(163, 209, 245);
const engine::Vec2 kClaimPosition(273.34f, 38.26f);
constexpr float kClaimScale = 0.65f;
constexpr float kClaimTextSize = 12;
// The analytics item of a wallet change by a quest claim.
constexpr int kClaimItemType = 19;
constexpr int kClaimItemId = 45;

// Reads one position of an inbox array. A missing element, or one that is not a 32-bit integer,
// such as a string or a fraction, becomes 0, so a short array is accepted: with five elements,
// position 5 reads as 0.
int intAt(const rapidjson::Value& list, rapidjson::SizeType i) {
    return i < list.Size() && list[i].IsInt() ? list[i].GetInt() : 0;
}

}  // namespace

QuestPanel* QuestPanel::create() {
    return engine::createRef(new QuestPanel(), [](QuestPanel* p) { return p->init(); });
}

bool QuestPanel::init() {
    // The base init comes first, because _closeButton and _frame, used below, are inherited from
    // it.
    if (!PopupPanel::init(POPUP_TYPE_QUEST, true, false)) {
        return false;
    }
    for (const char* sheet : kQuestSheets) {
        GameHelpers::addLocalizedSpriteFrames(sheet);
    }
    if (_closeButton) {
        // The raised order keeps the button in front of siblings added later with the default
        // order. The list does not clip its rows, so they can be drawn beyond its bounds while
        // scrolling.
        _closeButton->setLocalZOrder(kCloseButtonZOrder);
    }
    _listView = engine::ui::ListView::create();
    if (!_listView) {
        return false;
    }
    _listView->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    _listView->setContentSize(kQuestListSize);
    _listView->setPosition(kListPosition);
    _listView->setClippingEnabled(false);
    _listView->setScrollBarEnabled(false);
    _listView->setBounceEnabled(true);
    _listView->setGravity(engine::ui::ListView::Gravity::CENTER_HORIZONTAL);
    _frame->addChild(_listView);
    // Called last because it works on _listView. The panel opens with an empty list, and the rows
    // appear once the inbox request is answered or fails.
    refreshData();
    return true;
}

void QuestPanel::refreshData() {
    // The rows and _entries are dropped together, since the entries point at nodes inside those
    // rows. _boxes is left alone here and is replaced only when a new inbox array arrives.
    _listView->removeAllItems();
    _entries.clear();
    sendRequest(kInboxRequest, rapidjson::Value(rapidjson::kObjectType), true);
}

void QuestPanel::addQuestsInProgress() {
    for (const QuestNormalObject& quest : QuestSystem::getInstance()->getAllQuests()) {
        const int stars = quest.getAchieveStars();
        if (quest.getValueStartFromZero() >= quest.getCurrentMaxValue() || stars > kMaxStars - 1) {
            continue;
        }
        const QuestBaseObject& definition = quest.definition;
        // The 0 after the type fills the place of the box index, since a running quest has no box.
        // Progress and target are both counted from zero, so the bar covers the current stage.
        addEntry(definition.type, 0, definition.gemReward, definition.goldReward,
                 definition.xpReward, stars, quest.getValueStartFromZero(),
                 quest.getCurrentMaxValueFromZero());
    }
}

void QuestPanel::addEntry(int type, int index, int gem, int gold, int xp, int stars, int progress,
                          int target) {
    // A zero target would make the percentage below divide by zero. This also drops a box whose
    // value is missing and was read as 0; it keeps its place in _boxes, so the tags of the other
    // rows stay right.
    if (target == 0) {
        return;
    }
    auto* container = engine::Scale9Sprite::createWithSpriteFrameName(kQuestContainerFrame);
    auto* item = engine::ui::Layout::create();
    if (!container || !item) {
        return;
    }
    const float width = kQuestListSize.width;
    container->setContentSize(engine::Size(width, kContainerHeight));
    item->setContentSize(engine::Size(width, kContainerHeight + kItemExtraHeight));
    item->setTouchEnabled(true);
    container->setPosition(width / 2, (kContainerHeight + kItemExtraHeight) / 2);
    item->addChild(container);
    // Filled in step by step and copied into _entries at the very end, so a field set after that
    // push_back would be lost.
    Entry entry;
    entry.item = item;

    // The text is chosen by quest type and the target is put into it: type 3 uses the key
    // "QUEST_P_TYPE_3".
    const std::string format =
        GameOptions::getInstance()->getLocalizedString(kTypeKeyPrefix + std::to_string(type));
    if (auto* text =
            gdLabel::create(GameHelpers::formatLocalized(format, target), kTypeSize,
                            engine::Size(width - kTypeMargin, 0), engine::TextHAlignment::LEFT,
                            engine::TextVAlignment::CENTER, LabelStyle::FirstOutline)) {
        text->setAnchorPoint(engine::Vec2(0, 0.5f));
        text->setPosition(kTypePosition);
        container->addChild(text);
    }
    // Stars belong to star quests that are still running. A box row passes the same number as
    // progress and target, so it shows none, and entry.stars keeps its default value.
    if (isStarQuest(type) && progress != target) {
        for (int i = 0; i < kMaxStars; ++i) {
            if (auto* star = engine::Sprite::createWithSpriteFrameName(
                    i < stars ? kQuestStarOnFrame : kQuestStarOffFrame)) {
                star->setPosition(kStarX + kStarStep * static_cast<float>(i), kStarY);
                container->addChild(star);
            }
        }
        entry.stars = stars;
    }
    const int amounts[] = {gem, gold, xp};
    for (int k = 0; k < 3; ++k) {
        if (amounts[k] == 0) {
            continue;
        }
        auto* field = engine::Sprite::createWithSpriteFrameName(kRewardFieldFrame);
        if (!field) {
            continue;
        }
        // Placed by the number of fields already shown, not by k, so a zero amount leaves no gap.
        // With gem 0, gold 50 and xp 10, gold stands at x 36.93 and xp at 100.93.
        field->setPosition(kRewardX + kRewardStep * static_cast<float>(entry.rewardFields),
                           kRewardY);
        if (auto* icon = engine::Sprite::createWithSpriteFrameName(kRewardIcons[k])) {
            icon->setPosition(kRewardIconX, field->getContentSize().height / 2);
            // Only the gem and gold icons are scaled down; the xp icon keeps its own size.
            if (k < 2) {
                icon->setScale(kCurrencyIconScale);
            }
            field->addChild(icon);
        }
        if (auto* amount = gdLabel::create(std::to_string(amounts[k]), kRewardAmountSize,
                                           LabelStyle::FirstPlain)) {
            amount->setPosition(kRewardAmountPosition);
            amount->setColor(kRewardAmountColor);
            field->addChild(amount);
        }
        container->addChild(field);
        // Counted only once the field has been added, so a field whose sprite could not be made
        // takes up no place either.
        ++entry.rewardFields;
    }
    if (auto* frame = engine::Sprite::createWithSpriteFrameName(kProgressFrame)) {
        frame->setPosition(kQuestProgressPosition);
        container->addChild(frame);
    }
    // Added after the frame at the same position, so the fill is drawn on top of it.
    if (auto* barSprite = engine::Sprite::createWithSpriteFrameName(kQuestProgressBarFrame)) {
        auto* bar = engine::ui::ProgressTimer::create(barSprite);
        bar->setType(engine::ui::ProgressTimer::Type::BAR);
        // The midpoint at the left edge, with change along x only, makes the bar fill from left to
        // right.
        bar->setMidpoint(engine::Vec2(0, 0.5f));
        bar->setBarChangeRate(engine::Vec2(1, 0));
        // Worked out in floating point, so 1 of 3 gives about 33.3 percent instead of a whole
        // number.
        bar->setPercentage(static_cast<float>(progress) * 100 / static_cast<float>(target));
        bar->setPosition(kQuestProgressPosition);
        container->addChild(bar);
    }
    entry.progressText = std::to_string(progress) + " / " + std::to_string(target);
    if (auto* label =
            gdLabel::create(entry.progressText, kProgressLabelSize, LabelStyle::FirstOutline)) {
        label->setPosition(kProgressLabelPosition);
        label->setColor(kProgressLabelColor);
        container->addChild(label);
    }
    // The third frame is the look of the disabled button, shown while the quest is not yet
    // complete.
    entry.claimButton = engine::ui::Button::create(kClaimFrame, "", kClaimDisabledFrame,
                                                   engine::ui::TextureResType::PLIST);
    if (entry.claimButton) {
        entry.claimButton->setPosition(kClaimPosition);
        entry.claimButton->setScale(kClaimScale);
        // claimCallback() uses this tag as an index into _boxes, so the order of _boxes must not
        // change while these rows are shown.
        entry.claimButton->setTag(index);
        entry.claimButton->setEnabled(progress == target);
        entry.claimButton->addTouchEventListener(
            [this](engine::Ref* sender, engine::ui::Widget::TouchEventType touch) {
                claimCallback(sender, touch);
            });
        if (auto* label =
                gdLabel::createByKey(kClaimKey, kClaimTextSize, LabelStyle::FirstOutline)) {
            const engine::Size size = entry.claimButton->getContentSize();
            label->setPosition(size.width / 2, size.height / 2);
            entry.claimButton->addChild(label);
        }
        container->addChild(entry.claimButton);
    }
    _listView->pushBackCustomItem(item);
    _entries.push_back(entry);
}

// Touches

void QuestPanel::claimCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) {
        return;
    }
    const int index = static_cast<engine::Node*>(sender)->getTag();
    // The tag is checked against the current _boxes before it is used as an index; a tag outside
    // it sends nothing.
    if (index < 0 || static_cast<size_t>(index) >= _boxes.size()) {
        return;
    }
    // The reply handler takes the rewards to show from this box, not from the reply.
    _claimingIndex = index;
    rapidjson::Document body(rapidjson::kObjectType);
    body.AddMember("questId", _boxes[static_cast<size_t>(index)].questId, body.GetAllocator());
    sendRequest(kClaimRequest, body, true);
}

// Replies

void QuestPanel::sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) {
    const auto data = reply.IsObject() ? reply.FindMember("data") : reply.MemberEnd();
    // A "data" member that is present but null counts as no data.
    const bool hasData = reply.IsObject() && data != reply.MemberEnd() && !data->value.IsNull();
    if (apiName == kInboxRequest) {
        // Anything but an array leaves the old _boxes and the quest notification as they were.
        if (hasData && data->value.IsArray()) {
            _boxes.clear();
            for (const auto& element : data->value.GetArray()) {
                if (!element.IsArray()) {
                    continue;
                }
                // The values are taken by position, so the fields of QuestBoxObject must stay in
                // the order of the array. Elements that are not arrays are skipped, and row
                // indexes follow _boxes rather than the reply.
                _boxes.push_back({intAt(element, 0), intAt(element, 1), intAt(element, 2),
                                  intAt(element, 3), intAt(element, 4), intAt(element, 5)});
            }
            for (size_t i = 0; i < _boxes.size(); ++i) {
                const QuestBoxObject& box = _boxes[i];
                // Passing the box's value as both progress and target gives a full bar and an
                // enabled claim button. A value of 20 reads "20 / 20".
                addEntry(box.type, static_cast<int>(i), box.gem, box.gold, box.xp, 0, box.value,
                         box.value);
            }
            // Set from the new list, so the mark is cleared once the last box has been claimed.
            NotificationSystem::getInstance()->setUINotification(UI_NOTIFICATION_QUESTS,
                                                                 !_boxes.empty());
        }
        // Outside the data check, so running quests are listed even when the reply brings no
        // boxes. Being added after the boxes, they stand below them.
        addQuestsInProgress();
    } else if (apiName == kClaimRequest) {
        if (hasData) {
            UserSystem* user = UserSystem::getInstance();
            user->updateWallet(data->value, static_cast<EGAItemTypes>(kClaimItemType),
                               static_cast<EGAItemId>(kClaimItemId), true);
            user->setPlayerLevelInfo(data->value);
        }
        // The reward popup is built before refreshData(), while _boxes still holds the claimed
        // box. It appears even when the reply had no data to update the wallet with.
        if (_claimingIndex >= 0 && static_cast<size_t>(_claimingIndex) < _boxes.size()) {
            const QuestBoxObject& box = _boxes[static_cast<size_t>(_claimingIndex)];
            if (auto* claim = ClaimPanel::create(box.gem, box.gold, box.xp)) {
                pushPopup(claim);
            }
        }
        refreshData();
    }
    // The base class gets every reply too, after the panel has done its own part.
    LayerExtension::sendRequestSuccedded(apiName, reply);
}

void QuestPanel::sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                                   const rapidjson::Value& reply) {
    if (apiName == kInboxRequest) {
        // The running quests come from QuestSystem, not from the inbox, so they can be shown
        // without it. A failed claim changes no row, and its button can be pressed again.
        addQuestsInProgress();
    }
    LayerExtension::sendRequestFailed(apiName, cause, reply);
}

}  // namespace Galdora
