/*
 * Builds and feeds the small widgets that the older war screens have in common: a swinging wait
 * picture and the star bars. When a picture is missing, addSpinner adds nothing and createStarBar
 * returns null. showStars skips a null bar or label, so a caller can hand it a failed bar without
 * checking first.
 */
#include "game/legacy_clans/clan_war_parts.h"

#include "engine/actions/action_ease.h"
#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/scene/sprite.h"
#include "game/core/ui/popup_parts.h"

namespace Galdora::ClanWarParts {

namespace {

constexpr float kSpinnerTurn = 180;
constexpr float kSpinnerSeconds = 1;

}  // namespace

void addSpinner(engine::Node* parent, const engine::Vec2& position, int zOrder, int tag) {
    if (parent->getChildByTag(tag)) {
        return;
    }
    PopupParts::loadSheets({"Loading"});
    auto* spinner = engine::Sprite::createWithSpriteFrameName(kSpinnerFrame);
    if (!spinner) {
        return;
    }
    spinner->setPosition(position);
    // The two eased half turns cancel out: 180 degrees in one second, then back in the next. The
    // picture swings for ever and its angle does not drift.
    spinner->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::EaseSineInOut::create(engine::RotateBy::create(kSpinnerSeconds, kSpinnerTurn)),
        engine::EaseSineInOut::create(
            engine::RotateBy::create(kSpinnerSeconds, -kSpinnerTurn)))));
    parent->addChild(spinner, zOrder, tag);
}

engine::ui::ProgressTimer* createStarBar(const char* frame, bool mirrored) {
    auto* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    auto* bar = sprite ? engine::ui::ProgressTimer::create(sprite) : nullptr;
    if (!bar) {
        return nullptr;
    }
    bar->setType(engine::ui::ProgressTimer::Type::BAR);
    bar->setBarChangeRate(engine::Vec2(1, 0));
    bar->setMidpoint(engine::Vec2(1, 0));
    bar->setPercentage(0);
    // The negative x scale flips the bar, so the same midpoint makes it grow the opposite way.
    // Setting a positive x scale later would undo this.
    if (mirrored) {
        bar->setScaleX(-1);
    }
    return bar;
}

void showStars(engine::ui::ProgressTimer* bar, gdLabel* label, const ClanWarTotals& totals) {
    if (bar) {
        bar->setPercentage(totals.starPercent());
    }
    if (label) {
        label->setString(totals.starText());
    }
}

}  // namespace Galdora::ClanWarParts
