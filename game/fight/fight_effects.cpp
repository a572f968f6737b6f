/*
 * Puts short-lived sprites and labels over a fight and leaves their timing to actions. Feedback
 * and damage nodes are fire and forget: they join the caller's parent, and a sequence ending in
 * RemoveSelf takes them away. The combo counter stays instead: it is built hidden once, and the
 * caller hands the returned pair back for each new count. Nothing is stored here, so that pair is
 * usable only while the parent keeps the sprite.
 */
#include "game/fight/fight_effects.h"

#include <string>
#include <vector>

#include "engine/actions/action_ease.h"
#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/runtime/director.h"
#include "engine/scene/sprite.h"
#include "game/core/data/game_helpers.h"
#include "game/core/services/gd_label.h"

namespace Galdora {

namespace {

constexpr const char* kFightSheet = "FightScene";
constexpr const char* kFeedbackFrames[FightEffects::kFeedbackTypes] = {
    "FIGHTSCENE_Perfect.png", "FIGHTSCENE_Good.png", "FIGHTSCENE_Bad.png",
    "FIGHTSCENE_Critical.png"};
constexpr float kFeedbackScale = 0.8f;

constexpr float kDamageLabelSize = 28;
constexpr float kDamageLabelStartScale = 0.1f;
// Outlasts the fade, which ends at 0.6 s, and cuts the one-second drifts short: a plain number has
// risen about 9 of its 10 units when it goes.
constexpr float kDamageLabelLife = 0.9f;
const engine::Color3B kNormalTint(228, 255, 0);
const engine::Color3B kHeavyTint(228, 10, 0);

constexpr const char* kComboFrame = "FIGHTSCENE_Combo.png";
constexpr const char* kComboFormat = "x%d";
constexpr float kComboLabelSize = 32;
constexpr float kComboLabelRotation = 10;
const engine::Vec2 kComboLabelOffset(-20, 5);
constexpr float kComboRise = 50;
constexpr float kComboPulseScale = 1.2f;
constexpr float kComboPulseTime = 0.3f;

}  // namespace

void FightEffects::addFeedback(engine::Node* parent, int type, const engine::Vec2& point,
                               int zOrder) {
    // The type indexes the frame table, so the range check has to come before the lookup.
    if (parent == nullptr || type < 0 || type >= kFeedbackTypes) {
        return;
    }
    // Frames are found by name, so the sheet is loaded before the sprite is made.
    GameHelpers::addLocalizedSpriteFrames(kFightSheet);
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(kFeedbackFrames[type]);
    if (sprite == nullptr) {
        return;
    }
    sprite->setPosition(point);
    // Starts at nothing and lives 0.6 s in all: 0.1 growing, 0.4 standing, 0.1 fading.
    sprite->setScale(0);
    sprite->runAction(engine::Sequence::create(
        engine::EaseExponentialInOut::create(engine::ScaleTo::create(0.1f, kFeedbackScale)),
        engine::DelayTime::create(0.4f), engine::FadeOut::create(0.1f),
        engine::RemoveSelf::create()));
    parent->addChild(sprite, zOrder);
}

void FightEffects::addDamageLabel(engine::Node* parent, const engine::Vec2& point, int value,
                                  bool heavy, int zOrder) {
    gdLabel* label =
        gdLabel::create(std::to_string(value), kDamageLabelSize, LabelStyle::FirstOutline);
    if (parent == nullptr || label == nullptr) {
        return;
    }
    label->setPosition(point);
    label->setColor(engine::Color3B::WHITE);
    label->setScale(kDamageLabelStartScale);
    parent->addChild(label, zOrder);
    // The fade, the removal and the tint are separate actions running side by side from the same
    // moment, so changing one delay does not shift the others. The tint runs from 0.1 to 0.3 s,
    // well before the fade starts at 0.5 s.
    label->runAction(
        engine::Sequence::create(engine::DelayTime::create(0.5f), engine::FadeOut::create(0.1f)));
    label->runAction(engine::Sequence::create(engine::DelayTime::create(kDamageLabelLife),
                                              engine::RemoveSelf::create()));
    label->runAction(
        engine::Sequence::create(engine::DelayTime::create(0.1f),
                                 engine::TintTo::create(0.2f, heavy ? kHeavyTint : kNormalTint)));
    if (!heavy) {
        label->runAction(engine::ScaleTo::create(0.1f, 0.8f));
        label->runAction(engine::MoveBy::create(1, engine::Vec2(0, 10)));
        return;
    }
    label->runAction(engine::ScaleTo::create(0.1f, 1));
    std::vector<engine::FiniteTimeAction*> shake;
    // The offsets add up to zero, as do those of the second loop, so the number ends at the x it
    // started from: it goes to -10, 0, 8, 0, -6, 0. With the swell to 1.8 between them, the eleven
    // steps of 0.05 s take 0.55 s and finish just inside the fade.
    for (float dx : {-10.0f, 10.0f, 8.0f, -8.0f, -6.0f, 6.0f}) {
        shake.push_back(engine::MoveBy::create(0.05f, engine::Vec2(dx, 0)));
    }
    shake.push_back(engine::ScaleTo::create(0.05f, 1.8f));
    for (float dx : {4.0f, -4.0f, -2.0f, 2.0f}) {
        shake.push_back(engine::MoveBy::create(0.05f, engine::Vec2(dx, 0)));
    }
    label->runAction(engine::Sequence::create(shake));
    label->runAction(engine::MoveBy::create(1, engine::Vec2(0, 2)));
}

FightEffects::Combo FightEffects::addCombo(engine::Node* parent) {
    Combo combo;
    GameHelpers::addLocalizedSpriteFrames(kFightSheet);
    combo.sprite = engine::Sprite::createWithSpriteFrameName(kComboFrame);
    if (combo.sprite == nullptr) {
        return combo;
    }
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    combo.sprite->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_LEFT);
    // With a visible height of 640 the sprite's middle sits at y 370.
    combo.sprite->setPosition(engine::Vec2(0, visible.height / 2 + kComboRise));
    combo.sprite->setVisible(false);
    parent->addChild(combo.sprite);
    combo.label = gdLabel::create("", kComboLabelSize, LabelStyle::FirstOutline);
    if (combo.label != nullptr) {
        const engine::Size size = combo.sprite->getContentSize();
        combo.label->setRotation(kComboLabelRotation);
        combo.label->setPosition(engine::Vec2(size.width / 2, size.height / 2) + kComboLabelOffset);
        // As a child of the sprite the label is hidden, shown and moved with it, and its position
        // is in the sprite's own space: a 200 by 100 picture puts it at (80, 55).
        combo.sprite->addChild(combo.label);
    }
    return combo;
}

void FightEffects::showCombo(const Combo& combo, int count) {
    if (combo.sprite == nullptr) {
        return;
    }
    combo.sprite->setVisible(true);
    if (combo.label == nullptr) {
        return;
    }
    combo.label->setString(GameHelpers::formatLocalized(kComboFormat, count));
    // Counts can come faster than the 0.6 s pulse. Without the stop and the reset, the old pulse
    // would go on scaling the label against the new one.
    combo.label->stopAllActions();
    combo.label->setScale(1);
    combo.label->runAction(engine::Sequence::create(
        engine::EaseExponentialIn::create(
            engine::ScaleTo::create(kComboPulseTime, kComboPulseScale)),
        engine::EaseExponentialOut::create(engine::ScaleTo::create(kComboPulseTime, 1))));
}

}  // namespace Galdora
