/*
 * Shows the current training room's level with an animated trainer, a belt and the three boosts
 * that go with it. init reads everything from TrainingSystem once, picks the belt's picture and
 * tint by level and writes the numbers into labels, so the system must already hold the new level
 * when the popup is created. A missing picture, skeleton or label makes init fail.
 */
#include "game/roosters/gym/training_levelup_popup.h"

#include <array>

#include "engine/media/skeleton_animation.h"
#include "engine/runtime/director.h"
#include "engine/scene/sprite.h"
#include "game/core/services/gd_label.h"
#include "game/core/ui/popup_parts.h"
#include "game/roosters/training_system.h"

namespace Galdora {

namespace {

constexpr const char* kTrainingLevelupBackgroundFrame = "TLU_Back.png";
constexpr const char* kFirstBelt = "TLU_Belt1.png";
constexpr const char* kSecondBelt = "TLU_Belt2.png";
constexpr const char* kTrainerSkeleton = "Training/Master/master.json";
constexpr const char* kTrainerAtlas = "Training/Master/master.atlas";
constexpr const char* kHiddenSlot = "Group 1";
constexpr float kTrainerScale = 0.7f;
const engine::Vec2 kTrainerPosition(139.21f, 121.3f);
const engine::Vec2 kBeltPosition(38.63f, 112.5f);
constexpr float kBeltScale = 0.7f;
constexpr const char* kLevelUpKey = "TR_LEVEL_UP";
const engine::Vec2 kLevelUpPosition(236.73f, 108.37f);
constexpr float kLevelUpFontSize = 8.4f;
const engine::Vec2 kTrainingLevelupLevelPosition(238.24f, 72);
constexpr float kLevelFontSize = 35;
constexpr float kTrainingLevelupRowTop = 56.54f;
constexpr float kTrainingLevelupRowStep = 14.67f;
// Keys end at 147.97 and values begin at 151.34, so both columns grow away from a gap of 3.37,
// however long their texts are.
constexpr float kKeyRight = 147.97f;
constexpr float kValueLeft = 151.34f;
constexpr float kTrainingLevelupRowFontSize = 7;
const engine::Color3B kValueColor(65, 255, 85);

// Tints of the first belt for levels 1 to 8.
constexpr std::array<engine::Color3B, 8> kBeltTints = {
    engine::Color3B(215, 215, 215), engine::Color3B(255, 220, 0), engine::Color3B(253, 137, 11),
    engine::Color3B(70, 129, 32),   engine::Color3B(44, 79, 178), engine::Color3B(96, 65, 3),
    engine::Color3B(156, 31, 8),    engine::Color3B(38, 38, 38)};

}  // namespace

TrainingLevelupPopup* TrainingLevelupPopup::create() {
    return engine::createRef(new TrainingLevelupPopup(),
                             [](TrainingLevelupPopup* popup) { return popup->init(); });
}

// Level 9 alone has the second picture; other numbers, even those outside 1 to 9, get the first.
const char* TrainingLevelupPopup::getBeltNameByLevel(int level) {
    return level == 9 ? kSecondBelt : kFirstBelt;
}

// Level 1 takes index 0 and level 8 index 7. Level 9 falls to white, a tint that leaves the second
// belt's picture in its own colours; the range test also keeps 0 or 10 from reading outside the
// array.
engine::Color3B TrainingLevelupPopup::getBeltColorByLevel(int level) {
    return level >= 1 && level <= 8 ? kBeltTints[static_cast<size_t>(level - 1)]
                                    : engine::Color3B::WHITE;
}

bool TrainingLevelupPopup::init() {
    if (!LayerExtension::init()) {
        return false;
    }
    setBlur(true);
    setCloseOnOutsideTouch(true);
    setTouchMode(ClaimAllTouches);
    PopupParts::loadSheets({kSheet});
    TrainingSystem* gym = TrainingSystem::getInstance();
    // The current room's id doubles as the level: it chooses the belt and is printed as the large
    // number.
    const int level = gym->getCurrentTrainingRoomValueByKey(TrainingRoom::id);

    auto* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    auto* background = engine::Sprite::createWithSpriteFrameName(kTrainingLevelupBackgroundFrame);
    // Loaded at the inverse of the content scale factor, so a factor of 2 gives 0.5; kTrainerScale
    // is applied to the node on top of that. Without a background the skeleton is not loaded at
    // all.
    auto* trainer =
        background ? engine::SkeletonAnimation::createWithJsonFile(
                         kTrainerSkeleton, kTrainerAtlas, 1.0f / director->getContentScaleFactor())
                   : nullptr;
    auto* belt = engine::Sprite::createWithSpriteFrameName(getBeltNameByLevel(level));
    // Checked together before anything is added, so a failure at this point leaves no half-built
    // content on the layer.
    if (!background || !trainer || !belt) {
        return false;
    }
    background->setPosition(director->getVisibleOrigin() +
                            engine::Vec2(visible.width / 2, visible.height / 2));
    addChild(background);
    setContentNode(background);

    trainer->setScale(kTrainerScale);
    trainer->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    trainer->setPosition(kTrainerPosition);
    trainer->setAnimation(0, "animation", true);
    // On a track of its own, "q" plays over the looping "animation"; on track 0 it would replace
    // it.
    trainer->setAnimation(1, "q", true);
    trainer->setAttachment(kHiddenSlot, "");
    background->addChild(trainer);

    belt->setPosition(kBeltPosition);
    belt->setScale(kBeltScale);
    belt->setColor(getBeltColorByLevel(level));
    background->addChild(belt);

    gdLabel* title =
        gdLabel::createByKey(kLevelUpKey, kLevelUpFontSize, LabelStyle::FirstOutlineShadow);
    gdLabel* number =
        gdLabel::create(std::to_string(level), kLevelFontSize, LabelStyle::FirstOutlineShadow);
    if (!title || !number) {
        return false;
    }
    title->setPosition(kLevelUpPosition);
    number->setPosition(kTrainingLevelupLevelPosition);
    background->addChild(title);
    background->addChild(number);

    const char* const keys[] = {"OFFENSIVE", "DEFENSIVE", "CHANCE"};
    const TrainingRoom::ContentIndices boosts[] = {TrainingRoom::attack, TrainingRoom::defense,
                                                   TrainingRoom::chance};
    // keys and boosts are paired by index, so a change to one order needs the same change to the
    // other. The rows stand at 56.54, 41.87 and 27.20.
    for (int row = 0; row < 3; ++row) {
        const float y = kTrainingLevelupRowTop - kTrainingLevelupRowStep * static_cast<float>(row);
        gdLabel* key = gdLabel::createByKey(keys[row], kTrainingLevelupRowFontSize,
                                            LabelStyle::FirstOutlineShadow);
        gdLabel* value =
            gdLabel::create(std::to_string(gym->getCurrentTrainingRoomValueByKey(boosts[row])),
                            kTrainingLevelupRowFontSize, LabelStyle::FirstOutlineShadow);
        if (!key || !value) {
            return false;
        }
        key->setHorizontalAlignment(engine::TextHAlignment::RIGHT);
        // The anchors on facing edges make the two labels of a row meet at the column gap;
        // alignment alone would not move a label that is as wide as its text.
        key->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_RIGHT);
        key->setPosition(engine::Vec2(kKeyRight, y));
        value->setHorizontalAlignment(engine::TextHAlignment::LEFT);
        value->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_LEFT);
        value->setPosition(engine::Vec2(kValueLeft, y));
        value->setColor(kValueColor);
        background->addChild(key);
        background->addChild(value);
    }
    return true;
}

void TrainingLevelupPopup::closePopupCallback(engine::Ref*,
                                              engine::ui::Widget::TouchEventType type) {
    // A press reports several phases; acting on ENDED alone calls popThis once, when the press is
    // over.
    if (type == engine::ui::Widget::TouchEventType::ENDED) {
        popThis();
    }
}

bool TrainingLevelupPopup::onTouchBegan(engine::Touch*, engine::Event*) {
    // Unlike closePopupCallback, this closes as soon as the touch begins, wherever it lies.
    popThis();
    return true;
}

}  // namespace Galdora
