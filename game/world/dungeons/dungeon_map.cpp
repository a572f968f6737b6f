/*
 * Assembles a dungeon's progress view from a leave button, the level path and a countdown, then
 * refreshes the countdown every second. The button and the expired countdown both end in the same
 * leave callback, and its ask flag tells them apart. The time label has to exist before the first
 * refresh, which is why that refresh and the timer come last in init.
 */
#include "game/world/dungeons/dungeon_map.h"

#include "engine/runtime/director.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/outside_number.h"
#include "game/core/services/user_system.h"
#include "game/world/dungeons/dungeon_system.h"

namespace Galdora {

namespace {

const char* const kSheet = "Buttons";
const char* const kLeaveFrame = "BUTTON_N2.png";
const char* const kLeaveKey = "DN_LEAVE";
const char* const kRemainingKey = "DN_REMAINING_TIME";
const engine::Vec2 kLeaveAt(208.44f, 15.99f);  // x from the centre, y above the visible bottom
constexpr float kLeaveScale = 0.65f;
constexpr float kDungeonMapTextSize = 12;
constexpr float kTimeTextSize = 9.84f;
const engine::Vec2 kRemainingAt(-9.47f, 91.08f);
const engine::Vec2 kTimeAt(-8.78f, 77.11f);
const engine::Color4B kRemainingColor(209, 138, 84, 255);

}  // namespace

DungeonMap* DungeonMap::create(DungeonMapEntity::NodeCallback nodeCallback,
                               LeaveCallback leaveCallback, const DungeoneData& dungeon) {
    return engine::createRef(new DungeonMap(), [&](DungeonMap* m) {
        return m->init(std::move(nodeCallback), std::move(leaveCallback), dungeon);
    });
}

bool DungeonMap::init(DungeonMapEntity::NodeCallback nodeCallback, LeaveCallback leaveCallback,
                      const DungeoneData& dungeon) {
    if (!Node::init()) {
        return false;
    }
    // The map keeps its own copy, because the button listener and the timer read the id and end
    // time long after the caller's object may be gone.
    _dungeon = dungeon;
    _leaveCallback = std::move(leaveCallback);
    // The sheet has to be loaded before the button is created, since the button finds its picture
    // by frame name.
    GameHelpers::addLocalizedSpriteFrames(kSheet);

    const float viewHeight = engine::Director::getInstance()->getVisibleSize().height;
    _leaveButton =
        engine::ui::Button::create(kLeaveFrame, "", "", engine::ui::TextureResType::PLIST);
    if (!_leaveButton) {
        return false;
    }
    // The origin is the screen centre, so the bottom edge lies at minus half the height: with a
    // height of 320 the button sits at y = -160 + 15.99 = -144.01.
    _leaveButton->setPosition(engine::Vec2(kLeaveAt.x, -viewHeight / 2 + kLeaveAt.y));
    _leaveButton->setScale(kLeaveScale);
    // The caption is optional: without it the button still works, whereas a missing button fails
    // init.
    if (auto* label =
            gdLabel::createByKey(kLeaveKey, kDungeonMapTextSize, LabelStyle::FirstOutline)) {
        const engine::Size size = _leaveButton->getContentSize();
        label->setPosition(size.width / 2, size.height / 2);
        _leaveButton->addChild(label);
    }
    _leaveButton->addTouchEventListener(
        [this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            if (type == engine::ui::Widget::TouchEventType::ENDED && _leaveCallback) {
                _leaveCallback(_dungeon.id, /*ask=*/true);
            }
        });
    addChild(_leaveButton);

    // The current level is read once, here; nothing in this class moves the path on afterwards.
    _path = DungeonMapEntity::create(std::move(nodeCallback),
                                     DungeonSystem::getInstance()->getCurrentDungeoneLevel(),
                                     _dungeon.levels);
    if (!_path) {
        return false;
    }
    addChild(_path);

    if (auto* remaining =
            gdLabel::createByKey(kRemainingKey, kTimeTextSize, LabelStyle::FirstPlain)) {
        remaining->setTextColor(kRemainingColor);
        remaining->setPosition(kRemainingAt);
        addChild(remaining);
    }
    // Unlike the caption above it, this label is required, because updateTime uses it without a
    // null check.
    _timeLabel = gdLabel::create("", kTimeTextSize, LabelStyle::FirstPlain);
    if (!_timeLabel) {
        return false;
    }
    _timeLabel->setPosition(kTimeAt);
    addChild(_timeLabel);
    // The timer first fires after a second, so this call fills the label right away. For a dungeon
    // that is already over it calls the leave callback from within init, before create has
    // returned.
    updateTime();
    schedule([this](float) { updateTime(); }, 1, kTimerKey);
    return true;
}

void DungeonMap::updateTime() {
    const int64_t left =
        OutsideNumber::subtract(_dungeon.endTime, UserSystem::getInstance()->getNowTime());
    // At exactly 0 the time is still shown; leaving begins once the difference is negative.
    // Nothing here stops the timer, so while the map stays in place the callback is called again
    // on each tick.
    if (left >= 0) {
        _timeLabel->setString(GameHelpers::GetTimeFormattedShort(left));
    } else if (_leaveCallback) {
        _leaveCallback(_dungeon.id, /*ask=*/false);
    }
}

}  // namespace Galdora
