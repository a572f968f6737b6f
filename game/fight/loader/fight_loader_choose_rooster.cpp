/*
 * Builds a column with one touch row per owned race and keeps the player's picks for the online
 * team. init reads the stored picks into _chosen before it makes the rows, because a detail row
 * draws its tick from that queue. A row touch moves the glow and reports the race; a tick touch
 * changes _chosen, updates the marks and stores the queue again as one number. Rows, glows and
 * tick buttons sit in arrays at race - 1, and the node tags carry the race back to the touch
 * handlers.
 */
#include "game/fight/loader/fight_loader_choose_rooster.h"

#include <algorithm>
#include <string>

#include "engine/storage/key_value_store.h"
#include "engine/ui/layout.h"
#include "game/core/data/game_helpers.h"
#include "game/core/services/gd_label.h"
#include "game/roosters/rooster_data.h"
#include "game/roosters/rooster_system.h"

namespace Galdora {

namespace {

using engine::ui::TextureResType;
using engine::ui::Widget;

// init loads these sheets before it makes a row, since the sprites here are looked up by frame
// name.
const char* const kFightLoaderChooseRoosterSheets[] = {"InventoryScene", "FightSceneLoader"};
// The roosters of an online team.
constexpr size_t kTeamSize = 2;
// The race number fills the %d, so race 3 asks for IS_Race3.png.
constexpr const char* kFightLoaderChooseRoosterRaceIconFormat = "IS_Race%d.png";
// setSelectedGlow swaps a glow between the two frames of its mode. This picture also serves as the
// icon's holder and as the tick button's normal face.
constexpr const char* kSimpleGlowFrame = "FSL_SelectedRooster.png";
constexpr const char* kSimpleChosenFrame = "FSL_SelectedRoosterBlue.png";
constexpr const char* kDetailGlowFrame = "FSL_BackSelectedRooster.png";
constexpr const char* kDetailChosenFrame = "FSL_BlueSelectedRooster.png";
constexpr const char* kIconHolderFrame = "FSL_SelectedRooster.png";
constexpr const char* kTickNormalFrame = "FSL_SelectedRooster.png";
constexpr const char* kTickPressedFrame = "FSL_SelectedRoosterBlue.png";
constexpr const char* kFightLoaderChooseRoosterTickFrame = "FSL_Tik.png";
constexpr const char* kFightLoaderChooseRoosterLevelKey = "INV_LEVEL";

// Rows go down from here by the step below: 113.3, 81.3, 49.3 and 17.3 for four roosters. With
// rows 30 high, a step of 32 leaves a gap of 2.
constexpr float kFightLoaderChooseRoosterFirstRowY = 113.3f;
constexpr float kFightLoaderChooseRoosterRowStep = 32;
const engine::Size kSimpleRowSize(30, 30);
const engine::Size kDetailRowSize(147.18f, 30);
const engine::Vec2 kDetailGlowPosition(89.16f, 15);
const engine::Vec2 kIconHolderPosition(16.1f, 15);
const engine::Vec2 kFightLoaderChooseRoosterNamePosition(69.95f, 8.88f);
const engine::Vec2 kLevelTitlePosition(51.55f, 21.47f);
const engine::Vec2 kFightLoaderChooseRoosterLevelPosition(51.55f, 7.81f);
constexpr float kFightLoaderChooseRoosterNameSize = 10;
constexpr float kFightLoaderChooseRoosterLevelTitleSize = 10;
constexpr float kFightLoaderChooseRoosterLevelSize = 14;
const engine::Color3B kFightLoaderChooseRoosterLevelColor(250, 120, 8);
const engine::Vec2 kTickButtonPosition(154.54f, 15);
// Children of the button shrink with it: the tick mark shows at 0.4 x 2 = 0.8 of its size and the
// rank label at 0.4 x 3 = 1.2.
constexpr float kTickButtonScale = 0.4f;
constexpr float kTickScale = 2;
const engine::Vec2 kRankLabelPosition(-21.73f, 43.93f);
constexpr float kRankLabelSize = 8;
constexpr float kRankLabelScale = 3;

// Guards the arrays, which are read at race - 1: race 0 would give index -1 and race 5 index 4,
// one past the last slot.
bool validRace(int race) {
    return race >= FightLoaderChooseRooster::kFirstRace &&
           race <= FightLoaderChooseRooster::kLastRace;
}

}  // namespace

FightLoaderChooseRooster* FightLoaderChooseRooster::create(Callback callback, bool detail) {
    return engine::createRef(new FightLoaderChooseRooster(), [&](FightLoaderChooseRooster* node) {
        return node->init(std::move(callback), detail);
    });
}

// The front race lands in the units digit: {2, 4} gives 2 + 4 x 10 = 42, and an empty queue gives
// 0. Each race must be a single digit from 1 to 9, or decodeRaces could not split the number
// again.
int FightLoaderChooseRooster::encodeRaces(const RaceQueue& races) {
    int value = 0;
    int factor = 1;
    for (Race race : races) {
        value += race * factor;
        factor *= 10;
    }
    return value;
}

// Reverses encodeRaces: 42 yields 2, then 4. The digits are not checked here, so a stored 102
// yields 2, 0, 1; init does the filtering.
FightLoaderChooseRooster::RaceQueue FightLoaderChooseRooster::decodeRaces(int value) {
    RaceQueue races;
    while (value > 0) {
        races.push_back(value % 10);
        value /= 10;
    }
    return races;
}

bool FightLoaderChooseRooster::init(Callback callback, bool detail) {
    if (!Node::init()) {
        return false;
    }
    _callback = std::move(callback);
    _detail = detail;
    // A stored race the player no longer owns would name a rooster that is not there; a
    // tampered value holds more races than a team, or one twice: only the first two count.
    const RoosterSystem* roosters = RoosterSystem::getInstance();
    // Dropping a race moves the later one up: a stored 42 with no rooster of race 2 leaves {4},
    // and race 4 then counts as the first. The stored number itself changes only at the next tick
    // touch.
    for (Race race :
         decodeRaces(engine::KeyValueStore::getInstance()->getIntegerForKey(kOnlineRoostersKey))) {
        if (_chosen.size() < kTeamSize && roosters->getRoosterDataByRace(race) &&
            std::find(_chosen.begin(), _chosen.end(), race) == _chosen.end()) {
            _chosen.push_back(race);
        }
    }
    for (const char* sheet : kFightLoaderChooseRoosterSheets) {
        GameHelpers::addLocalizedSpriteFrames(sheet);
    }
    // y moves down only after a row was built, so a race the player lacks leaves no gap: with
    // races 1 and 3 the rows sit at 113.3 and 81.3.
    float y = kFightLoaderChooseRoosterFirstRowY;
    for (Race race = kFirstRace; race <= kLastRace; ++race) {
        if (!roosters->getRoosterDataByRace(race)) {
            continue;
        }
        if (!(detail ? addDetailRow(race, y) : addSimpleRow(race, y))) {
            return false;
        }
        y -= kFightLoaderChooseRoosterRowStep;
    }
    return true;
}

// The parts are all made before the first is attached, so a missing picture returns false with the
// widget and its arrays unchanged. addDetailRow works the same way.
bool FightLoaderChooseRooster::addSimpleRow(Race race, float y) {
    auto* row = engine::ui::Layout::create();
    engine::Sprite* glow = engine::Sprite::createWithSpriteFrameName(kSimpleGlowFrame);
    engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(
        GameHelpers::formatLocalized(kFightLoaderChooseRoosterRaceIconFormat, race));
    if (!row || !glow || !icon) {
        return false;
    }
    row->setContentSize(kSimpleRowSize);
    row->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    row->setPosition(engine::Vec2(0, y));
    // onRowTouched reads the race back from this tag.
    row->setTag(race);
    row->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::SOLID);
    row->setBackGroundColor(engine::Color3B::GREEN);
    row->setTouchEnabled(true);
    // The listener keeps a bare pointer to the widget, so a row must not be kept alive after the
    // widget is gone.
    row->addTouchEventListener(
        [this](engine::Ref* sender, Widget::TouchEventType type) { onRowTouched(sender, type); });
    glow->setPosition(centreOf(row));
    icon->setPosition(centreOf(glow));
    glow->addChild(icon);
    row->addChild(glow);
    addChild(row);
    _rows[race - 1] = row;
    _glows[race - 1] = glow;
    return true;
}

// The rooster is used without a null check, because init calls this only for a race that has one.
bool FightLoaderChooseRooster::addDetailRow(Race race, float y) {
    const RoosterData* rooster = RoosterSystem::getInstance()->getRoosterDataByRace(race);
    auto* row = engine::ui::Layout::create();
    engine::Sprite* glow = engine::Sprite::createWithSpriteFrameName(kDetailGlowFrame);
    // In this mode the icon gets its own holder beside the glow, so a change of selection swaps
    // the back and leaves the holder as it is.
    engine::Sprite* holder = engine::Sprite::createWithSpriteFrameName(kIconHolderFrame);
    engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(
        GameHelpers::formatLocalized(kFightLoaderChooseRoosterRaceIconFormat, race));
    gdLabel* name = gdLabel::create(rooster->getName(), kFightLoaderChooseRoosterNameSize,
                                    LabelStyle::FirstOutlineShadow);
    gdLabel* levelTitle = gdLabel::createByKey(kFightLoaderChooseRoosterLevelKey,
                                               kFightLoaderChooseRoosterLevelTitleSize,
                                               LabelStyle::FirstOutlineShadow);
    gdLabel* level =
        gdLabel::create(std::to_string(rooster->getLevel()), kFightLoaderChooseRoosterLevelSize,
                        LabelStyle::FirstOutlineShadow);
    auto* tick =
        engine::ui::Button::create(kTickNormalFrame, kTickPressedFrame, {}, TextureResType::PLIST);
    if (!row || !glow || !holder || !icon || !name || !levelTitle || !level || !tick) {
        return false;
    }
    row->setContentSize(kDetailRowSize);
    row->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    row->setPosition(engine::Vec2(0, y));
    row->setTag(race);
    row->setTouchEnabled(true);
    row->addTouchEventListener(
        [this](engine::Ref* sender, Widget::TouchEventType type) { onRowTouched(sender, type); });
    glow->setPosition(kDetailGlowPosition);
    row->addChild(glow);
    holder->setPosition(kIconHolderPosition);
    icon->setPosition(centreOf(holder));
    holder->addChild(icon);
    row->addChild(holder);
    // Anchored at its left edge, so names of different lengths start at the same x.
    name->setAnchorPoint(engine::Vec2(0, 0.5f));
    name->setPosition(kFightLoaderChooseRoosterNamePosition);
    row->addChild(name);
    for (gdLabel* label : {levelTitle, level}) {
        label->setColor(kFightLoaderChooseRoosterLevelColor);
        row->addChild(label);
    }
    levelTitle->setPosition(kLevelTitlePosition);
    level->setPosition(kFightLoaderChooseRoosterLevelPosition);
    tick->setPosition(kTickButtonPosition);
    tick->setScale(kTickButtonScale);
    tick->setTag(race);
    tick->setName(kTickButtonName);
    tick->addTouchEventListener(
        [this](engine::Ref* sender, Widget::TouchEventType type) { onTickTouched(sender, type); });
    row->addChild(tick);
    addChild(row);
    _rows[race - 1] = row;
    _glows[race - 1] = glow;
    _tickButtons[race - 1] = tick;

    // Brings back the stored ticks. With {2, 4}, race 4 is the back and gets the second rank, race
    // 2 the first. A single pick is both front and back, so the size check keeps it first.
    const auto chosen = std::find(_chosen.begin(), _chosen.end(), race);
    if (chosen != _chosen.end()) {
        const bool second = _chosen.size() > 1 && race == _chosen.back();
        markTicked(tick, second ? kSecondRankKey : kFirstRankKey);
    }
    return true;
}

void FightLoaderChooseRooster::setSelectedGlow(int race) {
    if (!validRace(race)) {
        return;
    }
    // No former selection is remembered, so the loop resets the frame of each glow. A valid race
    // without a row therefore clears the selection altogether.
    for (Race owned = kFirstRace; owned <= kLastRace; ++owned) {
        engine::Sprite* glow = _glows[owned - 1];
        if (!glow) {
            continue;
        }
        const bool chosen = owned == race;
        glow->setSpriteFrame(_detail ? (chosen ? kDetailChosenFrame : kDetailGlowFrame)
                                     : (chosen ? kSimpleChosenFrame : kSimpleGlowFrame));
    }
}

// Hiding the buttons leaves _chosen as it is, so the picks return with the buttons.
void FightLoaderChooseRooster::setTikButtonsVisibility(bool visible) {
    for (engine::ui::Button* button : _tickButtons) {
        if (button) {
            button->setVisible(visible);
        }
    }
}

// The range check must come before the index; getGlow and getTickButton follow the same pattern.
engine::Node* FightLoaderChooseRooster::getRow(int race) const {
    return validRace(race) ? _rows[race - 1] : nullptr;
}

engine::Sprite* FightLoaderChooseRooster::getGlow(int race) const {
    return validRace(race) ? _glows[race - 1] : nullptr;
}

engine::ui::Button* FightLoaderChooseRooster::getTickButton(int race) const {
    return validRace(race) ? _tickButtons[race - 1] : nullptr;
}

// Only draws; the caller updates _chosen. The names given to the children let clearTick,
// setRankLabel and onTickTouched find them again. The button must not be ticked yet, or it would
// carry two marks.
void FightLoaderChooseRooster::markTicked(engine::ui::Button* button, const char* rankKey) {
    if (engine::Sprite* mark =
            engine::Sprite::createWithSpriteFrameName(kFightLoaderChooseRoosterTickFrame)) {
        mark->setPosition(centreOf(button));
        mark->setScale(kTickScale);
        mark->setName(kTickName);
        button->addChild(mark);
    }
    if (gdLabel* rank =
            gdLabel::createByKey(rankKey, kRankLabelSize, LabelStyle::FirstOutlineShadow)) {
        rank->setPosition(kRankLabelPosition);
        rank->setScale(kRankLabelScale);
        rank->setName(kRankLabelName);
        button->addChild(rank);
    }
}

// Accepts null, because the button of a dropped race comes straight from getTickButton.
void FightLoaderChooseRooster::clearTick(engine::ui::Button* button) {
    if (!button) {
        return;
    }
    for (const char* name : {kTickName, kRankLabelName}) {
        if (engine::Node* child = button->getChildByName(name)) {
            child->removeFromParent();
        }
    }
}

void FightLoaderChooseRooster::setRankLabel(Race race, const char* rankKey) {
    engine::ui::Button* button = getTickButton(race);
    if (!button) {
        return;
    }
    // The cast gives null when the button has no rank label, so a race that is not ticked stays
    // unchanged.
    if (auto* rank = dynamic_cast<gdLabel*>(button->getChildByName(kRankLabelName))) {
        rank->setStringByKey(rankKey);
    }
}

// Writes the whole queue each time; with no picks left it stores 0, which decodeRaces reads as an
// empty queue.
void FightLoaderChooseRooster::saveChosenRaces() const {
    engine::KeyValueStore::getInstance()->setIntegerForKey(kOnlineRoostersKey,
                                                           encodeRaces(_chosen));
}

// ---- touches --------------------------------------------------------------------------------

void FightLoaderChooseRooster::onRowTouched(engine::Ref* sender, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) {
        return;
    }
    const int race = static_cast<engine::Node*>(sender)->getTag();
    setSelectedGlow(race);
    if (_callback) {
        // A copy: the callback may rebuild the screen that holds this widget.
        const Callback callback = _callback;
        // Nothing after this call may use the widget, since it may be gone by then.
        callback(race);
    }
}

void FightLoaderChooseRooster::onTickTouched(engine::Ref* sender, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) {
        return;
    }
    auto* button = static_cast<engine::ui::Button*>(sender);
    const Race race = button->getTag();
    if (button->getChildByName(kTickName)) {
        clearTick(button);
        _chosen.erase(std::remove(_chosen.begin(), _chosen.end(), race), _chosen.end());
        // At most one race is left, and it becomes the first: {2, 4} without 2 leaves {4}, whose
        // label changes from second to first.
        for (Race left : _chosen) {
            setRankLabel(left, kFirstRankKey);
        }
    } else {
        switch (_chosen.size()) {
            case 0:
                markTicked(button, kFirstRankKey);
                _chosen.push_back(race);
                break;
            case 1:
                markTicked(button, kSecondRankKey);
                _chosen.push_back(race);
                break;
            // A third pick pushes out the oldest: {2, 4} plus 1 becomes {4, 1}. Race 2 loses its
            // tick and race 4 moves up to the first rank.
            default: {
                markTicked(button, kSecondRankKey);
                // Copied before pop_front, because clearTick needs the race after the queue has
                // let it go.
                const Race dropped = _chosen.front();
                _chosen.pop_front();
                _chosen.push_back(race);
                clearTick(getTickButton(dropped));
                setRankLabel(_chosen.front(), kFirstRankKey);
                break;
            }
        }
    }
    saveChosenRaces();
}

}  // namespace Galdora
