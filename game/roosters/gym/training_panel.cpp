/*
 * Builds the gym popup in which the player spreads training tickets over three kinds of boost,
 * starts a training and levels up the room. One frame carries two views, and each switch throws
 * away the content node and builds the other view from the values of the current and next room.
 * The rows hold the choice while the main view stands; the info view keeps a copy, so that the way
 * back restores it. Totals, price and button state are worked out again from the rows whenever the
 * UI is updated. Train and level-up go to the server, and room, wallet and end time change only
 * when its reply arrives. Discount events reach the panel between entering and leaving the scene.
 */
#include "game/roosters/gym/training_panel.h"

#include <cmath>

#include "engine/events/event_dispatcher.h"
#include "engine/media/skeleton_animation.h"
#include "engine/runtime/director.h"
#include "engine/ui/bars.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/outside_number.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/analytics_wrapper.h"
#include "game/core/services/local_notification.h"
#include "game/core/services/user_system.h"
#include "game/core/ui/message_box_popup.h"
#include "game/core/ui/popup_parts.h"
#include "game/roosters/gym/training_levelup_popup.h"
#include "game/roosters/gym/training_scene.h"
#include "game/roosters/rooster_data.h"
#include "game/roosters/rooster_system.h"
#include "game/shop/live_ops_system.h"

namespace Galdora {

namespace {

using engine::ui::TextureResType;
using engine::ui::Widget;
using Room = TrainingRoom;

const engine::Size kTrainingPanelSize(282.65f, 207.65f);
constexpr const char* kTrainingMainFrame = "TR_BG1.png";
constexpr const char* kTrainingInfoFrame = "9Slice2.png";
constexpr const char* kTrainingCloseFrame = "CloseBigIcon.png";
constexpr const char* kTrainingBackFrame = "BackBigIcon.png";

constexpr const char* kTrainingTrainerSkeleton = "Training/Master/master.json";
constexpr const char* kTrainingTrainerAtlas = "Training/Master/master.atlas";
constexpr float kTrainingTrainerScale = 0.62f;
constexpr float kTrainerX = 63.53f;
constexpr float kTrainerDrop = 47.74f;

// Header.
const engine::Vec2 kHeaderStart(29.35f, 177);
// The durability line stands at y 177 and the ticket line one step below, at 160.
constexpr float kHeaderStep = 17;
constexpr float kHeaderIconGap = 12;
constexpr float kHeaderFontSize = 8;
constexpr const char* kDurabilityKey = "DURABILITY";
constexpr const char* kTicketKey = "TICKET";
constexpr const char* kDurabilityIcon = "CA_Gym.png";
constexpr const char* kTicketIcon = "CA_Durability.png";
constexpr float kHeaderIconScale = 0.6f;
constexpr const char* kTrainingBadgeFrame = "TPI_PlaceHolder.png";
const engine::Vec2 kTrainingBadgePosition(239.9f, 178.19f);
constexpr float kTrainingBadgeScale = 0.7f;
constexpr const char* kXpEmptyFrame = "TR_XpbarEmpty.png";
constexpr const char* kXpFrame = "TR_Xpbar.png";
const engine::Vec2 kXpPosition(239.94f, 155.93f);
constexpr const char* kInfoButtonFrame = "LEAGUE_InfoButton.png";
constexpr float kInfoButtonScale = 1.3f;
constexpr const char* kLevelupFrame = "TR_ClaimButton.png";
constexpr float kLevelupY = 172.67f;
constexpr const char* kLevelupKey = "TR_LEVELUP";
constexpr float kLevelupFontSize = 10;
constexpr float kLevelupLabelRise = 6;
constexpr const char* kTrainingGoldIcon = "CA_Gold.png";
constexpr float kCostIconScale = 0.7f;
constexpr float kCostFontSize = 8;
const engine::Color3B kShortColor(240, 70, 79);

// Rows and totals.
constexpr const char* kRowsBackground = "TR_Bg2.png";
constexpr float kRowsBackgroundY = 87.45f;
constexpr float kTrainingFirstRowY = 86.99f;
// The three rows stand at y 86.99, 53.52 and 20.05.
constexpr float kTrainingRowStep = 33.47f;
constexpr float kTrainingRowX = 20;
constexpr const char* kTrainFrame = "TR_TrainButt.png";
const engine::Vec2 kTrainPosition(216.53f, -12.52f);
constexpr const char* kTrainKey = "TRAIN";
constexpr const char* kTotalsFrame = "TR_Cadr.png";
const engine::Vec2 kTotalsPosition(96, -12.52f);
constexpr const char* kTotalGoldIcon = "TR_GoldIcon.png";
constexpr const char* kTotalTimeIcon = "TR_TimelapIcon.png";
constexpr float kTotalsFontSize = 9;
const engine::Color3B kGoldColor(255, 226, 2);

// Info view.
constexpr const char* kTrainingCardFrame = "TPI_Container.png";
constexpr const char* kTrainingFieldFrame = "TPI_Field.png";
constexpr const char* kCurrentLevelKey = "TRAIN_CURRENT_LVL";
constexpr const char* kNextLevelKey = "TRAIN_NEXT_LVL";
constexpr const char* kDurabilityColonKey = "DURABILITY_COLON";
constexpr const char* kPerUnitKey = "TR_PER_UNIT";
const engine::Color3B kCardTitleColor(192, 169, 137);
const engine::Color3B kTrainingCountColor(255, 196, 1);
const engine::Color3B kBetterColor(81, 215, 42);
constexpr float kCardFontSize = 8;
constexpr float kCardTitleFontSize = 9;
constexpr float kFieldStep = 16;
constexpr float kCardLogoScale = 0.6f;
// Top edge of the current room's card. The next room's card hangs from half of this less the gap:
// 196 / 2 - 4 = 94.
constexpr float kFirstCardTop = 196;
constexpr float kTrainingCardGap = 4;

// Discount badge.
constexpr const char* kTrainingLiveOpsFrame = "TR_LiveOpsBg.png";
const engine::Vec2 kLiveOpsPosition(283.03f, 110.63f);
constexpr const char* kLiveOpsKey = "LIVE_OPS_DISCOUNT_REMAINED_TIME";
constexpr float kLiveOpsFontSize = 9;

constexpr const char* kOverwriteTitleKey = "TR_OVERWRITE_STATS";
constexpr const char* kOverwriteTextKey = "TR_OVERWRITE_STATS_TEXT";
constexpr const char* kLevelupTitleKey = "TR_LEVELUP_MSG";
constexpr const char* kLevelupTextKey = "TR_LEVELUP_MSG_GOLD";
constexpr const char* kNotificationTitleKey = "GALDORA";
constexpr const char* kNotificationTextKey = "TP_PUSH_NOTI_MSG";
constexpr const char* kRaceKeyFormat = "CLAN_RACE_%d";
constexpr const char* kTrainEvent = "training_start";
constexpr const char* kUpgradeEvent = "training_upgrade";

// Boost, slots, seconds and gold of a kind: the room values from 6 + 6k.
Room::ContentIndices boostOf(int kind) {
    // Each kind owns a block of six consecutive values in the same order, so the attack entry plus
    // 6 per kind finds the matching entry: kind 2 reads attack + 12. The enum must keep that
    // layout. The kind is not checked here, so callers pass 0 to 2.
    return static_cast<Room::ContentIndices>(Room::attack + 6 * kind);
}
Room::ContentIndices slotsOf(int kind) {
    return static_cast<Room::ContentIndices>(Room::attackMaxSlot + 6 * kind);
}
Room::ContentIndices secondsOf(int kind) {
    return static_cast<Room::ContentIndices>(Room::attackPrepareTimeSec + 6 * kind);
}
Room::ContentIndices goldOf(int kind) {
    return static_cast<Room::ContentIndices>(Room::attackCostInGold + 6 * kind);
}

TrainingSystem* gym() {
    return TrainingSystem::getInstance();
}

// The gym discount while it runs.
const LiveOpsBaseData* runningDiscount() {
    // A missing record and a disabled one both give null, so callers need a single test. The flag
    // alone decides; the end time is not compared here.
    const LiveOpsBaseData* record =
        LiveOpsSystem::getInstance()->getLiveOpsData(LiveOpsType::GymDiscount);
    return record && record->enabled ? record : nullptr;
}

// Null when the reply is no object, has no "data" or holds a null there. The object test must come
// first, as FindMember may be called on objects only. The pointer leads into the reply and is good
// only as long as the reply lives.
const rapidjson::Value* replyData(const rapidjson::Value& reply) {
    if (!reply.IsObject()) {
        return nullptr;
    }
    const auto member = reply.FindMember("data");
    return member == reply.MemberEnd() || member->value.IsNull() ? nullptr : &member->value;
}

// Gives back null, with nothing added to the parent, when the label can't be made. The main view
// treats that as a failure, while the info view and the discount badge carry on without the label.
gdLabel* trainingAddLabel(engine::Node* parent, const std::string& text, float size,
                          const engine::Vec2& position, const engine::Vec2& anchor) {
    gdLabel* label = gdLabel::create(text, size, LabelStyle::FirstOutlineShadow);
    if (label) {
        label->setAnchorPoint(anchor);
        label->setPosition(position);
        parent->addChild(label);
    }
    return label;
}

// Same contract as trainingAddLabel: null means that the parent was left unchanged. The position
// is in the parent's own coordinates.
engine::Sprite* trainingAddSprite(engine::Node* parent, const char* frame,
                                  const engine::Vec2& position, float scale = 1) {
    auto* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    if (sprite) {
        sprite->setPosition(position);
        sprite->setScale(scale);
        parent->addChild(sprite);
    }
    return sprite;
}

}  // namespace

TrainingPanel* TrainingPanel::create(RoosterData* rooster, int64_t roosterId, int tickets,
                                     bool inTraining) {
    return engine::createRef(new TrainingPanel(), [&](TrainingPanel* panel) {
        return panel->init(rooster, roosterId, tickets, inTraining);
    });
}

bool TrainingPanel::init(RoosterData* rooster, int64_t roosterId, int tickets, bool inTraining) {
    // Set before any view is built: the header and the rows read the ticket count, and updateUI
    // reads the training flag to decide on the train button.
    _rooster = rooster;
    _roosterId = roosterId;
    _tickets = tickets;
    _inTraining = inTraining;
    if (!PopupPanel::init(POPUP_TYPE_TRAINING, kTrainingPanelSize, true, false)) {
        return false;
    }
    // Must come before the first view, which looks up its pictures by frame name in these sheets.
    PopupParts::loadSheets({"Training", "SharedPopup", "LeaguePanel", "CommonAssets", "Arsenal"});
    // Called directly because changePanelType does nothing when the wanted type equals the one
    // held, and the first build must happen in any case.
    if (!changeToMainType()) {
        return false;
    }
    auto* trainer = engine::SkeletonAnimation::createWithJsonFile(kTrainingTrainerSkeleton,
                                                                  kTrainingTrainerAtlas);
    if (!trainer) {
        return false;
    }
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    trainer->setScale(kTrainingTrainerScale);
    trainer->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    // The trainer is a child of the panel and not of the content node, so switching views neither
    // removes nor reloads it.
    trainer->setPosition(engine::Vec2(kTrainerX, visible.height / 2 - kTrainerDrop));
    // Two looping animations on separate tracks play at the same time. On one track the second
    // would replace the first.
    trainer->setAnimation(0, "animation", true);
    trainer->setAnimation(1, "q", true);
    addChild(trainer);
    if (runningDiscount()) {
        createEventInfo();
    }
    // The train row stands under the frame: on a view shorter than the panel was laid out for
    // (16:9), it would reach past the bottom edge.
    fitContentToView();
    return true;
}

// ---- views ----------------------------------------------------------------------------------

void TrainingPanel::changePanelType(TrainingPanelType type) {
    // Asking for the view already shown keeps it as it is. A forced rebuild has to call
    // changeToMainType itself, as refreshPopup does.
    if (type == _type) {
        return;
    }
    if (type == TrainingPanelInfo) {
        changeToInfoType();
    } else {
        changeToMainType();
    }
}

// Rows, labels and buttons of a view all hang below the content node, so their pointers are
// dropped together with it; a pointer left over would lead to a removed node. The later null
// tests, in updateUI for example, rely on this. The discount badge hangs on the frame and stays.
void TrainingPanel::clearContent() {
    if (_content) {
        _content->removeFromParent();
    }
    _content = nullptr;
    _rows.clear();
    _ticketsLabel = _goldLabel = _timeLabel = _levelupCostLabel = nullptr;
    _trainButton = _levelupButton = _infoButton = nullptr;
    _content = engine::Node::create();
    // Same size as the frame and centred on it, so positions in both views count from the frame's
    // lower left corner.
    _content->setContentSize(_frameSize);
    _content->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    _content->setPosition(engine::Vec2(_frameSize.width / 2, _frameSize.height / 2));
    _frame->addChild(_content);
}

// Stops with false at the first part that can't be made, before the type is changed; init then
// gives up the whole panel. Being a full rebuild, it also serves for refreshing a main view that
// is already up.
bool TrainingPanel::changeToMainType() {
    _frame->setSpriteFrame(kTrainingMainFrame);
    // Set after the sprite frame, since a new picture can bring its own size with it.
    _frame->setContentSize(_frameSize);
    clearContent();
    if (!addHeader() || !addRows() || !addTotals()) {
        return false;
    }
    // The close button outlives the views, so its picture is swapped rather than the button
    // rebuilt: a cross here, a back arrow in the info view.
    if (_closeButton) {
        _closeButton->loadTextureNormal(kTrainingCloseFrame, TextureResType::PLIST);
    }
    _type = TrainingPanelMain;
    // Replaces the placeholder texts with real totals, which matters when a saved choice was
    // restored: the header starts at 0 tickets even if the rows already hold some.
    updateUI();
    return true;
}

bool TrainingPanel::addHeader() {
    // This is the durability that a training in the current room gives, not what the rooster has
    // left.
    const std::string durability =
        std::to_string(gym()->getCurrentTrainingRoomValueByKey(Room::buffCount));
    const struct {
        const char* key;
        const char* icon;
        std::string value;
    } lines[] = {{kDurabilityKey, kDurabilityIcon, durability},
                 {kTicketKey, kTicketIcon, GameHelpers::formatLocalized("%d/%d", 0, _tickets)}};
    engine::Vec2 point = kHeaderStart;
    for (const auto& line : lines) {
        gdLabel* key =
            gdLabel::createByKey(line.key, kHeaderFontSize, LabelStyle::FirstOutlineShadow);
        if (!key) {
            return false;
        }
        key->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_LEFT);
        key->setPosition(point);
        _content->addChild(key);
        // The icon follows the measured width of the translated word, so longer languages push
        // icon and value to the right instead of overlapping them.
        const float iconX = point.x + key->getContentSize().width + kHeaderIconGap;
        if (!trainingAddSprite(_content, line.icon, engine::Vec2(iconX, point.y),
                               kHeaderIconScale)) {
            return false;
        }
        gdLabel* value = trainingAddLabel(_content, line.value, kHeaderFontSize,
                                          engine::Vec2(iconX + kHeaderIconGap, point.y),
                                          engine::Vec2::ANCHOR_MIDDLE_LEFT);
        if (!value) {
            return false;
        }
        // Compares pointers, not text. That works because the table entry was filled from this
        // very constant.
        if (line.key == kTicketKey) {
            _ticketsLabel = value;
        }
        point.y -= kHeaderStep;
    }

    engine::Sprite* badge = trainingAddSprite(_content, kTrainingBadgeFrame, kTrainingBadgePosition,
                                              kTrainingBadgeScale);
    if (!badge) {
        return false;
    }
    const engine::Size badgeSize = badge->getContentSize();
    TrainingScene::setNumberOnNode(badge, gym()->getCurrentRoomId(),
                                   engine::Vec2(badgeSize.width / 2, badgeSize.height / 2));
    // The last room has nothing to work towards, so it gets no XP bar.
    if (gym()->isValidNextTrainingRoom()) {
        engine::Sprite* empty = trainingAddSprite(_content, kXpEmptyFrame, kXpPosition);
        const int maxXp = gym()->getCurrentTrainingRoomValueByKey(Room::maxXp);
        // Without XP to reach, the bar stays at 0 instead of dividing by zero. The cast comes
        // before the division, as whole numbers would give 0 for any unfinished level: 30 of 120
        // XP must give 25.
        const float percent =
            maxXp > 0 ? static_cast<float>(gym()->getTrainingRoomXp()) / maxXp * 100.0f : 0.0f;
        auto* bar = engine::ui::LoadingBar::create(kXpFrame, TextureResType::PLIST, percent);
        if (!empty || !bar) {
            return false;
        }
        bar->setDirection(engine::ui::LoadingBar::Direction::LEFT);
        bar->setPosition(
            engine::Vec2(empty->getContentSize().width / 2, empty->getContentSize().height / 2));
        empty->addChild(bar);
    }
    // The whole badge opens the room-info view.
    _infoButton = engine::ui::Button::create(kInfoButtonFrame, "", "", TextureResType::PLIST);
    if (!_infoButton) {
        return false;
    }
    _infoButton->setScale(kInfoButtonScale);
    // In the badge's coordinates this is its upper right corner.
    _infoButton->setPosition(engine::Vec2(badgeSize.width, badgeSize.height));
    _infoButton->addTouchEventListener(
        PopupParts::onTouchEnded([this] { changePanelType(TrainingPanelInfo); }));
    badge->addChild(_infoButton);
    // No level-up being due counts as success; otherwise the result is that of building the
    // button.
    return !isLevelupButton() || addLevelupButton();
}

bool TrainingPanel::addLevelupButton() {
    _levelupButton = engine::ui::Button::create(kLevelupFrame, "", "", TextureResType::PLIST);
    if (!_levelupButton) {
        return false;
    }
    _levelupButton->setPosition(engine::Vec2(_frameSize.width / 2, kLevelupY));
    _levelupButton->addTouchEventListener([this](engine::Ref* sender, Widget::TouchEventType type) {
        levelupCallback(sender, type);
    });
    _content->addChild(_levelupButton);
    const engine::Size size = _levelupButton->getContentSize();
    gdLabel* title =
        gdLabel::createByKey(kLevelupKey, kLevelupFontSize, LabelStyle::FirstOutlineShadow);
    if (!title) {
        return false;
    }
    title->setPosition(engine::Vec2(size.width / 2, size.height / 2));
    _levelupButton->addChild(title);
    // A cost below 1 leaves the title centred and shows no price, and the cost label stays null.
    // From 1 upwards the title moves 6 up and the price with its coin stands 6 below the middle.
    const int cost = gym()->getNextTrainingRoomValueByKey(Room::buildCostInGold);
    if (cost >= 1) {
        title->setPositionY(size.height / 2 + kLevelupLabelRise);
        const float y = size.height / 2 - kLevelupLabelRise;
        _levelupCostLabel =
            trainingAddLabel(_levelupButton, std::to_string(cost), kCostFontSize,
                             engine::Vec2(size.width / 2, y), engine::Vec2::ANCHOR_MIDDLE_RIGHT);
        if (!_levelupCostLabel ||
            !trainingAddSprite(_levelupButton, kTrainingGoldIcon,
                               engine::Vec2(size.width / 2 + 8, y), kCostIconScale)) {
            return false;
        }
        colourLevelupCost();
    }
    return true;
}

// Works on the label of the present view and does nothing when there is none: no level-up due, a
// free one, or the info view.
void TrainingPanel::colourLevelupCost() {
    if (!_levelupCostLabel) {
        return;
    }
    const int cost = gym()->getNextTrainingRoomValueByKey(Room::buildCostInGold);
    _levelupCostLabel->setString(std::to_string(cost));
    // Gold equal to the cost is enough and stays white. levelupCallback draws the line at the same
    // point, so a red price means that a tap leads to the purchase popup.
    _levelupCostLabel->setColor(UserSystem::getInstance()->getCurrency(Currency::Gold) < cost
                                    ? kShortColor
                                    : engine::Color3B::WHITE);
}

bool TrainingPanel::addRows() {
    if (!trainingAddSprite(_content, kRowsBackground,
                           engine::Vec2(_frameSize.width / 2, kRowsBackgroundY))) {
        return false;
    }
    for (int kind = 0; kind < 3; ++kind) {
        // Restores the choice kept by changeToInfoType. Before the first visit to the info view,
        // and after refreshPopup, the list is empty and each row starts at 0.
        const int saved = _savedChoice.size() >= 3 ? _savedChoice[static_cast<size_t>(kind)] : 0;
        TrainingPanelEntity* row = TrainingPanelEntity::create(
            this, static_cast<TrainingPanelEntityType>(kind),
            gym()->getCurrentTrainingRoomValueByKey(slotsOf(kind)),
            gym()->getCurrentTrainingRoomValueByKey(boostOf(kind)), saved, _tickets);
        if (!row) {
            return false;
        }
        row->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_LEFT);
        row->setPosition(engine::Vec2(
            kTrainingRowX, kTrainingFirstRowY - kTrainingRowStep * static_cast<float>(kind)));
        _content->addChild(row);
        // Pushed in the order of the kinds. sendTrain reads the rows by index, so this order
        // decides which count is sent under which name.
        _rows.push_back(row);
    }
    _trainButton = engine::ui::Button::create(kTrainFrame, "", "", TextureResType::PLIST);
    if (!_trainButton) {
        return false;
    }
    _trainButton->setPosition(kTrainPosition);
    _trainButton->addTouchEventListener(
        [this](engine::Ref* sender, Widget::TouchEventType type) { trainCallback(sender, type); });
    _content->addChild(_trainButton);
    return PopupParts::addCentredLabel(_trainButton, GameHelpers::getLocalString(kTrainKey)) !=
           nullptr;
}

// Gold sits around the first quarter of the box and time around the third. With a width of 100 the
// icons stand at 11 and 61 and the texts start at 21 and 71. The texts are placeholders until
// updateUI fills them.
bool TrainingPanel::addTotals() {
    engine::Sprite* totals = trainingAddSprite(_content, kTotalsFrame, kTotalsPosition);
    if (!totals) {
        return false;
    }
    const engine::Size size = totals->getContentSize();
    const float y = size.height / 2;
    const float quarter = size.width / 4;
    if (!trainingAddSprite(totals, kTotalGoldIcon, engine::Vec2(quarter - 14, y)) ||
        !trainingAddSprite(totals, kTotalTimeIcon, engine::Vec2(3 * quarter - 14, y))) {
        return false;
    }
    _goldLabel = trainingAddLabel(totals, "0", kTotalsFontSize, engine::Vec2(quarter - 4, y),
                                  engine::Vec2::ANCHOR_MIDDLE_LEFT);
    _timeLabel = trainingAddLabel(totals, "", kTotalsFontSize, engine::Vec2(3 * quarter - 4, y),
                                  engine::Vec2::ANCHOR_MIDDLE_LEFT);
    if (!_goldLabel || !_timeLabel) {
        return false;
    }
    _goldLabel->setColor(kGoldColor);
    return true;
}

void TrainingPanel::changeToInfoType() {
    _frame->setSpriteFrame(kTrainingInfoFrame);
    _frame->setContentSize(kTrainingPanelSize);
    // The choice has to be read before clearContent, which empties the rows. Clearing the list
    // first keeps it at one entry per row however often the view is opened.
    _savedChoice.clear();
    for (const TrainingPanelEntity* row : _rows) {
        _savedChoice.push_back(row->getSelectedSlots());
    }
    clearContent();
    setInfoContent(false, kFirstCardTop);
    // In the last room the current card stands alone.
    if (gym()->isValidNextTrainingRoom()) {
        setInfoContent(true, kFirstCardTop / 2 - kTrainingCardGap);
    }
    if (_closeButton) {
        _closeButton->loadTextureNormal(kTrainingBackFrame, TextureResType::PLIST);
    }
    _type = TrainingPanelInfo;
    // With the rows and labels of the main view gone, this finds nothing to write here.
    updateUI();
}

// Draws one room's card, hanging down from the given top edge. Parts that can't be made are left
// out and the rest is still drawn, unlike the main view, which fails as a whole.
void TrainingPanel::setInfoContent(bool next, float top) {
    const int roomId = gym()->getCurrentRoomId() + (next ? 1 : 0);
    // No card for a next room that doesn't exist, nor for the current room while its id is below
    // 1.
    if (next ? !gym()->isValidNextTrainingRoom() : gym()->getCurrentRoomId() < 1) {
        return;
    }
    // Lets the code below read either room through the same call, so that both cards share one
    // layout.
    const auto value = [next](Room::ContentIndices index) {
        return next ? gym()->getNextTrainingRoomValueByKey(index)
                    : gym()->getCurrentTrainingRoomValueByKey(index);
    };
    engine::Sprite* card = engine::Sprite::createWithSpriteFrameName(kTrainingCardFrame);
    if (!card) {
        return;
    }
    const engine::Size size = card->getContentSize();
    card->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_TOP);
    card->setPosition(engine::Vec2(_frameSize.width / 2, top));
    _content->addChild(card);
    if (gdLabel* title = gdLabel::createByKey(next ? kNextLevelKey : kCurrentLevelKey,
                                              kCardTitleFontSize, LabelStyle::FirstOutlineShadow)) {
        title->setColor(kCardTitleColor);
        title->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_LEFT);
        title->setPosition(engine::Vec2(10, size.height - 10));
        card->addChild(title);
    }
    if (roomId > 0) {
        engine::Node* number = engine::Node::create();
        number->setPosition(engine::Vec2(size.width - 20, size.height - 12));
        card->addChild(number);
        TrainingScene::setNumberOnNode(number, roomId, engine::Vec2::ZERO);
    }
    if (gdLabel* durability = gdLabel::createByKey(kDurabilityColonKey, kCardFontSize,
                                                   LabelStyle::FirstOutlineShadow)) {
        durability->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_LEFT);
        durability->setPosition(engine::Vec2(size.width / 2, size.height - 10));
        card->addChild(durability);
        trainingAddLabel(
            card, std::to_string(value(Room::buffCount)), kCardFontSize,
            engine::Vec2(size.width / 2 + durability->getContentSize().width + 4, size.height - 10),
            engine::Vec2::ANCHOR_MIDDLE_LEFT);
    }
    // Zero becomes a dash, for the slot count as well as for the boost; the leading spaces push it
    // to the right.
    const auto shown = [](int number, const char* format) {
        return number == 0 ? std::string("  -") : GameHelpers::formatLocalized(format, number);
    };
    for (int kind = 0; kind < 3; ++kind) {
        const float y = size.height - 28 - kFieldStep * static_cast<float>(kind);
        engine::Sprite* field =
            trainingAddSprite(card, kTrainingFieldFrame, engine::Vec2(size.width / 2, y));
        if (!field) {
            // A missing field drops its own line only; the remaining kinds keep their places
            // because y depends on the kind.
            continue;
        }
        const float middle = field->getContentSize().height / 2;
        const int count = value(slotsOf(kind));
        const int boost = value(boostOf(kind));
        gdLabel* countLabel =
            trainingAddLabel(field, shown(count, "%dx"), kCardFontSize, engine::Vec2(8, middle),
                             engine::Vec2::ANCHOR_MIDDLE_LEFT);
        gdLabel* boostLabel =
            trainingAddLabel(field, shown(boost, "%d"), kCardFontSize, engine::Vec2(30, middle),
                             engine::Vec2::ANCHOR_MIDDLE_LEFT);
        if (countLabel) {
            countLabel->setColor(kTrainingCountColor);
        }
        // Green marks a strict gain over the current room. With 3 slots now and 4 in the next room
        // the count turns green; with 3 in both it keeps the usual count colour.
        if (next) {
            if (countLabel && count > gym()->getCurrentTrainingRoomValueByKey(slotsOf(kind))) {
                countLabel->setColor(kBetterColor);
            }
            if (boostLabel && boost > gym()->getCurrentTrainingRoomValueByKey(boostOf(kind))) {
                boostLabel->setColor(kBetterColor);
            }
        }
        const auto type = static_cast<TrainingPanelEntityType>(kind);
        trainingAddSprite(field, TrainingPanelEntity::logoFrame(type), engine::Vec2(56, middle),
                          kCardLogoScale);
        if (gdLabel* name = gdLabel::createByKey(TrainingPanelEntity::labelKey(type), kCardFontSize,
                                                 LabelStyle::FirstOutlineShadow)) {
            name->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_LEFT);
            name->setPosition(engine::Vec2(68, middle));
            field->addChild(name);
            if (gdLabel* unit = gdLabel::createByKey(kPerUnitKey, kCardFontSize,
                                                     LabelStyle::FirstOutlineShadow)) {
                unit->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_LEFT);
                // The name starts at 68, so the unit text begins 4 after its end, whatever its
                // length in the player's language.
                unit->setPosition(engine::Vec2(72 + name->getContentSize().width, middle));
                field->addChild(unit);
            }
        }
    }
}

// Builds the badge at most once: a second call returns as soon as it exists, even if it has been
// hidden since.
void TrainingPanel::createEventInfo() {
    const LiveOpsBaseData* discount = runningDiscount();
    if (!discount || _liveOpsBadge) {
        return;
    }
    _liveOpsBadge = engine::Sprite::createWithSpriteFrameName(kTrainingLiveOpsFrame);
    if (!_liveOpsBadge) {
        return;
    }
    _liveOpsBadge->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_LEFT);
    _liveOpsBadge->setPosition(kLiveOpsPosition);
    // A child of the frame, not of the content, so it stays through both views and clearContent
    // need not care for its pointers.
    _frame->addChild(_liveOpsBadge);
    const engine::Size size = _liveOpsBadge->getContentSize();
    // The sign comes before the number: a value of 25 reads "%25".
    trainingAddLabel(_liveOpsBadge, GameHelpers::formatLocalized("%%%d", discount->value),
                     kLiveOpsFontSize + 4, engine::Vec2(size.width / 2, size.height * 0.75f),
                     engine::Vec2::ANCHOR_MIDDLE);
    if (gdLabel* key =
            gdLabel::createByKey(kLiveOpsKey, kLiveOpsFontSize, LabelStyle::FirstOutlineShadow)) {
        key->setPosition(engine::Vec2(size.width / 2, size.height / 2));
        _liveOpsBadge->addChild(key);
    }
    const int64_t remaining = discount->end - UserSystem::getInstance()->getNowTime();
    // A record can still be enabled after its end time has passed, so a negative remainder is
    // shown as 0.
    _liveOpsTimeLabel = trainingAddLabel(
        _liveOpsBadge, GameHelpers::GetTimeFormattedShort(remaining > 0 ? remaining : 0),
        kLiveOpsFontSize, engine::Vec2(size.width / 2, size.height * 0.25f),
        engine::Vec2::ANCHOR_MIDDLE);
}

// ---- totals ---------------------------------------------------------------------------------

int TrainingPanel::getTotalSelectedSlots() const {
    // Zero in the info view, where there are no rows.
    int total = 0;
    for (const TrainingPanelEntity* row : _rows) {
        total += row->getSelectedSlots();
    }
    return total;
}

// Takes the percentage off a total: 1000 at 25 percent keeps 75 of 100 and gives 750. The product
// is worked out in double, so a large total isn't multiplied in whole numbers first.
int64_t TrainingPanel::applyDiscount(int64_t total, int percent) {
    const float kept = 100.0f - static_cast<float>(percent);
    return OutsideNumber::clampDouble<int64_t>(static_cast<double>(total) *
                                               (static_cast<double>(kept) / 100.0));
}

// Adds up slots times the kind's gold price in the current room. Two attack slots at 100 and one
// defence slot at 150 make 350, or 280 with a discount of 20 percent.
int64_t TrainingPanel::getTotalGoldValue() const {
    int64_t total = 0;
    for (const TrainingPanelEntity* row : _rows) {
        const int kind = row->getTrainingPanelEntityType();
        // Any other kind would read past the three blocks of room values, so such a row adds
        // nothing.
        if (kind >= 0 && kind <= 2) {
            total = OutsideNumber::add(
                total,
                OutsideNumber::multiply(row->getSelectedSlots(),
                                        gym()->getCurrentTrainingRoomValueByKey(goldOf(kind))));
        }
    }
    // Taken once from the sum, not per row. The discount touches the training gold only; the
    // training time and the level-up cost stay at their full value.
    if (const LiveOpsBaseData* discount = runningDiscount()) {
        total = applyDiscount(total, discount->value);
    }
    return total;
}

// The seconds of all slots are added, as if trained one after another: 3 slots of 600 seconds make
// 1800.
int64_t TrainingPanel::getTotalTime() const {
    int64_t total = 0;
    for (const TrainingPanelEntity* row : _rows) {
        const int kind = row->getTrainingPanelEntityType();
        if (kind >= 0 && kind <= 2) {
            // The cast makes the multiplication itself 64 bits wide; without it the product could
            // overflow before it is added.
            total += static_cast<int64_t>(row->getSelectedSlots()) *
                     gym()->getCurrentTrainingRoomValueByKey(secondsOf(kind));
        }
    }
    return total;
}

// Null past the last row, and therefore for every index while the info view is up.
TrainingPanelEntity* TrainingPanel::getTrainingPanelEntity(unsigned index) const {
    return index < _rows.size() ? _rows[index] : nullptr;
}

void TrainingPanel::updateUI() {
    // Reads everything afresh from the rows and keeps no running totals, so it can be called after
    // any change and in either view. Each part is tested because the info view has none of them.
    const int chosen = getTotalSelectedSlots();
    if (_ticketsLabel) {
        _ticketsLabel->setString(GameHelpers::formatLocalized("%d/%d", chosen, _tickets));
    }
    if (_goldLabel) {
        _goldLabel->setString(std::to_string(getTotalGoldValue()));
    }
    if (_timeLabel) {
        _timeLabel->setString(GameHelpers::GetTimeFormattedShort(getTotalTime()));
    }
    if (_trainButton) {
        // Training needs at least one chosen slot and no training under way. Enabled governs the
        // touches and bright the look, so the two are set together.
        const bool usable = !_inTraining && chosen > 0;
        _trainButton->setEnabled(usable);
        _trainButton->setBright(usable);
    }
}

bool TrainingPanel::isLevelupButton() {
    // XP equal to the maximum is enough. The second test shuts out the last room: among 10 rooms,
    // id 9 can still show the button and id 10 can't.
    return gym()->getTrainingRoomXp() >= gym()->getCurrentTrainingRoomValueByKey(Room::maxXp) &&
           gym()->getCurrentRoomId() < gym()->getRoomSize();
}

// ---- taps -----------------------------------------------------------------------------------

void TrainingPanel::trainCallback(engine::Ref*, Widget::TouchEventType type) {
    // The listener hears each phase of a touch, and only the release counts. The row count is
    // tested because sendTrain reads rows 0 to 2 without a check of its own.
    if (type != Widget::TouchEventType::ENDED || _rows.size() != 3) {
        return;
    }
    // A rooster with durability left still carries boosts that a new training replaces, so the
    // player is asked first. Without rooster data or durability the request goes out at once.
    if (!_rooster || _rooster->getDurability() < 1) {
        sendTrain();
        return;
    }
    auto* box = MessageBoxPopup::create(
        GameHelpers::getLocalString(kOverwriteTitleKey),
        GameHelpers::getLocalString(kOverwriteTextKey),
        MessageBoxPopup::selector(this, &TrainingPanel::confirmTrain),
        MessageBoxPopup::selector(this, &TrainingPanel::closeConfirmBox), ButtonType::Positive,
        ButtonType::Negative, {}, LabelStyle::FirstOutlineShadow);
    if (box) {
        // The old box goes before the new one gets the shared tag; with two boxes under one tag,
        // removal by tag couldn't tell them apart. It happens only once the new box exists.
        closeConfirmBox();
        box->setTag(kConfirmBoxTag);
        pushPopup(box);
    }
}

void TrainingPanel::levelupCallback(engine::Ref* sender, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) {
        return;
    }
    // Read again at the tap, as both cost and gold may have changed since the button was drawn.
    const int cost = gym()->getNextTrainingRoomValueByKey(Room::buildCostInGold);
    if (UserSystem::getInstance()->getCurrency(Currency::Gold) < cost) {
        // A gold purchase there taps the level-up again.
        ScreenOpeners::get().pleaseBuyPopup(
            this, kGoldShortfall,
            [this](engine::Ref* tapped) { levelupCallback(tapped, Widget::TouchEventType::ENDED); },
            sender);
        return;
    }
    auto* box = MessageBoxPopup::create(
        GameHelpers::getLocalString(kLevelupTitleKey),
        GameHelpers::formatLocalized(GameHelpers::getLocalString(kLevelupTextKey), cost),
        MessageBoxPopup::selector(this, &TrainingPanel::confirmLevelup),
        MessageBoxPopup::selector(this, &TrainingPanel::closeConfirmBox), ButtonType::Positive,
        ButtonType::Negative, {}, LabelStyle::FirstOutlineShadow);
    if (box) {
        closeConfirmBox();
        box->setTag(kConfirmBoxTag);
        pushPopup(box);
    }
}

void TrainingPanel::confirmTrain(engine::Ref*) {
    // Here the box closes before sending. The level-up box instead stays open until the reply,
    // whether good or bad, closes it.
    closeConfirmBox();
    sendTrain();
}

void TrainingPanel::confirmLevelup(engine::Ref*) {
    // An empty object: neither room nor price is sent.
    rapidjson::Document body(rapidjson::kObjectType);
    sendRequest(kBuildApi, body, true);
}

// Also called when no box may be open, for instance before a new one is shown; there is then no
// child with the tag to remove.
void TrainingPanel::closeConfirmBox(engine::Ref*) {
    removeChildByTag(kConfirmBoxTag);
}

void TrainingPanel::sendTrain() {
    // Needs the three rows of the main view. Only the slot counts travel; the totals for gold and
    // time shown on the panel are not part of the request.
    rapidjson::Document body(rapidjson::kObjectType);
    auto& allocator = body.GetAllocator();
    // The whole id, as every other request names a rooster.
    body.AddMember("RoosterId", _roosterId, allocator);
    body.AddMember("Attack", _rows[0]->getSelectedSlots(), allocator);
    body.AddMember("Defense", _rows[1]->getSelectedSlots(), allocator);
    body.AddMember("Chance", _rows[2]->getSelectedSlots(), allocator);
    sendRequest(kTrainApi, body, true);
}

// ---- replies --------------------------------------------------------------------------------

void TrainingPanel::sendRequestSuccedded(const std::string& apiName,
                                         const rapidjson::Value& reply) {
    const rapidjson::Value* data = replyData(reply);
    if (apiName == kTrainApi) {
        // A reply without data still counts as a started training: the event is tracked and the
        // panel closes, but end time and wallet are left alone.
        if (data) {
            trainReplied(*data);
        }
        AnalyticsWrapper::trackEvent(kTrainEvent);
        LayerExtension::sendRequestSuccedded(apiName, reply);
        // Last, so that the base class handles the reply while the panel is still up. The return
        // keeps the base handler from running a second time below.
        popThis();
        return;
    }
    if (apiName == kBuildApi) {
        if (data) {
            buildReplied(*data);
        }
        // Closes the box that confirmLevelup left open, with or without data in the reply.
        closeConfirmBox();
    }
    LayerExtension::sendRequestSuccedded(apiName, reply);
}

// Takes over the new end time and plans the notification for it. The wallet is updated even when
// the reply has no usable time or the panel has no rooster.
void TrainingPanel::trainReplied(const rapidjson::Value& data) {
    if (data.IsObject() && _rooster) {
        const auto time = data.FindMember("time");
        if (time != data.MemberEnd() && time->value.IsNumber()) {
            // A moment on the same clock as getNowTime, not a duration. If no value can be read it
            // becomes 0, which lies in the past and so plans no notification.
            const int64_t end = OutsideNumber::clamped<int64_t>(time->value).value_or(0);
            const int race = _rooster->getRace();
            const std::string name = GameHelpers::formatLocalized(kNotificationFormat, race);
            LocalNotification* notifications = LocalNotification::getInstance();
            // The name is built from the race, so there is one notification per race. The earlier
            // one is cancelled first, even if no new one follows.
            notifications->cancelNotif(name);
            const int64_t delay =
                OutsideNumber::subtract(end, UserSystem::getInstance()->getNowTime());
            // With an end of 5000 and a present time of 4400 the notification is due in 600; an
            // end already reached needs none.
            if (delay > 0) {
                const std::string raceName = GameHelpers::getLocalString(
                    GameHelpers::formatLocalized(kRaceKeyFormat, race).c_str());
                notifications->setNotif(
                    GameHelpers::getLocalString(kNotificationTitleKey),
                    GameHelpers::formatLocalized(GameHelpers::getLocalString(kNotificationTextKey),
                                                 raceName),
                    delay, name);
            }
            // The panel's rooster and the one held by RoosterSystem may be separate objects, so
            // both get the time. Setting one alone could leave other screens with the old value.
            _rooster->setEndTrainTime(end);
            if (RoosterData* stored = RoosterSystem::getInstance()->getRoosterDataByRace(race)) {
                stored->setEndTrainTime(end);
            }
        }
    }
    UserSystem::getInstance()->updateWallet(data, EGAItemTypes::trainingSESSION,
                                            EGAItemId::training, true);
}

void TrainingPanel::buildReplied(const rapidjson::Value& data) {
    // Without a readable room id the room and its XP stay as they were, and only the wallet is
    // updated.
    if (const std::optional<int> roomId = TrainingSystem::readBuiltRoomId(data)) {
        // Must precede the popup below, which shows the gym's current room. XP starts again from 0
        // in the new room.
        gym()->setCurrentRoomId(*roomId);
        gym()->setTrainingRoomXp(0);
        // Reaching room 1 is the first build and not an upgrade, so it is neither tracked as one
        // nor celebrated.
        if (*roomId > 1) {
            AnalyticsWrapper::trackEvent(kUpgradeEvent);
            pushPopup(TrainingLevelupPopup::create());
        }
    }
    UserSystem::getInstance()->updateWallet(data, EGAItemTypes::upgradeITEM, EGAItemId::gymTraining,
                                            true);
}

void TrainingPanel::sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                                      const rapidjson::Value& reply) {
    // Only the level-up box can still be waiting for its reply; confirmTrain has closed its own
    // before sending.
    if (apiName == kBuildApi) {
        closeConfirmBox();
    }
    LayerExtension::sendRequestFailed(apiName, cause, reply);
}

// ---- life -----------------------------------------------------------------------------------

void TrainingPanel::onEnter() {
    PopupPanel::onEnter();
    // Guards against a second registration, which would run the handler twice for each event.
    if (!_liveOpsListener) {
        _liveOpsListener = engine::EventListenerCustom::create(
            LiveOpsEvent::kName, [this](engine::EventCustom* event) { onLiveOpsEvent(event); });
        // A listener with a fixed priority isn't tied to a node's life, and this one holds the
        // panel's pointer. onExit therefore has to remove it, or an event could reach a panel that
        // is gone.
        getEventDispatcher()->addEventListenerWithFixedPriority(_liveOpsListener.get(), 1);
    }
}

void TrainingPanel::onExit() {
    if (_liveOpsListener) {
        getEventDispatcher()->removeEventListener(_liveOpsListener.get());
        // Reset so that the next onEnter registers a new listener.
        _liveOpsListener = nullptr;
    }
    PopupPanel::onExit();
}

void TrainingPanel::onLiveOpsEvent(engine::EventCustom* event) {
    const auto* liveOps = dynamic_cast<const LiveOpsEvent*>(event);
    // The event name is shared by all live ops, so other types are dropped here.
    if (!liveOps || liveOps->type != LiveOpsType::GymDiscount) {
        return;
    }
    if (liveOps->ended) {
        // The badge is hidden, not removed, and its visibility serves as the mark that the end was
        // handled: a second end event changes nothing. Without a badge there is nothing to take
        // back.
        if (_liveOpsBadge && _liveOpsBadge->isVisible()) {
            _liveOpsBadge->setVisible(false);
            if (gym()->getNextTrainingRoomValueByKey(Room::buildCostInGold) > 0) {
                colourLevelupCost();
            }
            // Works out the gold total again, now that the discount has ended.
            updateUI();
        }
        return;
    }
    const LiveOpsBaseData* discount =
        LiveOpsSystem::getInstance()->getLiveOpsData(LiveOpsType::GymDiscount);
    const int64_t remaining =
        discount ? discount->end - UserSystem::getInstance()->getNowTime() : 0;
    // While the discount runs, each event rewrites the remaining time. Once nothing remains the
    // last text stays until the end event hides the badge.
    if (_liveOpsTimeLabel && remaining > 0) {
        _liveOpsTimeLabel->setString(GameHelpers::GetTimeFormattedShort(remaining));
    }
}

void TrainingPanel::popThis() {
    // In the info view, closing means one step back: the main view returns with the saved choice,
    // and only the next call closes the popup.
    if (_type == TrainingPanelInfo) {
        changeToMainType();
        return;
    }
    PopupPanel::popThis();
}

void TrainingPanel::refreshPopup() {
    PopupPanel::refreshPopup();
    // Drops the saved choice, so the rebuilt rows start at 0, and leads to the main view even from
    // the info view. The direct call is needed because changePanelType would skip a main view that
    // is already shown.
    _savedChoice.clear();
    changeToMainType();
}

}  // namespace Galdora
