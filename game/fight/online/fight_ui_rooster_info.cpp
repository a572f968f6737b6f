/*
 * Shows one fighter's hit points and items, and finds changes by polling instead of being told.
 * Setup builds the container, the two bars and the item row, then schedules update. From then on
 * update compares the fighter's hit points with the last value drawn, and percentOf turns both
 * into bar lengths. Selection only changes how the strip is dimmed and never the values. The
 * fighter and its rooster data are read without null tests after setup, so both must stay valid
 * while the node is updated.
 */
#include "game/fight/online/fight_ui_rooster_info.h"

#include <array>

#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/scene/sprite.h"
#include "engine/ui/bars.h"
#include "game/core/data/game_helpers.h"
#include "game/fight/online/fight_real_time_hud.h"
#include "game/fight/online/fighter.h"
#include "game/roosters/rooster_data.h"

namespace Galdora {

namespace {

constexpr const char* kFightUiRoosterInfoContainerFrame = "HUD_BarContainerRight.png";
constexpr const char* kHpBarFrame = "HUD_BarRight.png";
constexpr const char* kDamageBarFrame = "HUD_DamageBarRight.png";
const engine::Vec2 kFightUiRoosterInfoItemRowPosition(0, -18);
// Read with the same index as kItemSlots, so the two arrays must keep the same length and order:
// the consumable, at index 2, goes to x = 30.
constexpr std::array<float, 3> kItemPlaces = {-30, 0, 30};
constexpr std::array<RoosterItemSlot, 3> kItemSlots = {
    RoosterItemSlot::FirstWeapon, RoosterItemSlot::SecondWeapon, RoosterItemSlot::Consumable};
constexpr float kBarFadeInSeconds = 0.4f;
constexpr float kDamageFadeSeconds = 0.3f;
constexpr float kPopSeconds = 0.2f;
constexpr float kPopDelayPerIndex = 0.2f;

// The bar starts full, centred on the parent and transparent, then fades in. The frame is taken
// from a loaded sheet, so the sheet must be loaded before this is called.
engine::ui::LoadingBar* addBar(engine::Node* parent, const char* frame) {
    auto* bar = engine::ui::LoadingBar::create(frame, engine::ui::TextureResType::PLIST, 100);
    if (bar != nullptr) {
        bar->setDirection(engine::ui::LoadingBar::Direction::LEFT);
        const engine::Size size = parent->getContentSize();
        bar->setPosition(engine::Vec2(size.width / 2, size.height / 2));
        bar->setOpacity(0);
        bar->runAction(engine::FadeIn::create(kBarFadeInSeconds));
        parent->addChild(bar);
    }
    return bar;
}

}  // namespace

FightUIRoosterInfo* FightUIRoosterInfo::create(Fighter* fighter, bool mirrored) {
    return engine::createRef(new FightUIRoosterInfo(), [&](FightUIRoosterInfo* info) {
        return info->initWithFighter(fighter, mirrored);
    });
}

bool FightUIRoosterInfo::initWithFighter(Fighter* fighter, bool mirrored) {
    if (fighter == nullptr || fighter->getRoosterData() == nullptr || !engine::Node::init()) {
        return false;
    }
    _fighter = fighter;
    _shownHitPoints = fighter->getHitPoints();
    GameHelpers::addLocalizedSpriteFrames(kHudSheet);
    _container = engine::Sprite::createWithSpriteFrameName(kFightUiRoosterInfoContainerFrame);
    if (_container == nullptr) {
        return false;
    }
    _container->setFlippedX(mirrored);
    addChild(_container);
    // The damage bar is added first so that the HP bar is drawn on top of it.
    _damageBar = addBar(_container, kDamageBarFrame);
    _hpBar = addBar(_container, kHpBarFrame);
    if (_damageBar == nullptr || _hpBar == nullptr) {
        return false;
    }

    _itemRow = engine::Node::create();
    _itemRow->setPosition(kFightUiRoosterInfoItemRowPosition);
    addChild(_itemRow);
    const RoosterData* rooster = fighter->getRoosterData();
    for (size_t i = 0; i < kItemSlots.size(); ++i) {
        engine::Sprite* item =
            FightRealTimeHUD::createItemIcon(rooster->getAllocatedItem(kItemSlots[i]));
        // An empty slot leaves a gap: the later icons keep their own place and delay. The
        // consumable starts to pop at 0.4 s even when the second weapon is missing.
        if (item == nullptr) {
            continue;
        }
        item->setPosition(engine::Vec2(kItemPlaces[i], 0));
        item->setScale(0);
        item->runAction(engine::Sequence::create(
            engine::DelayTime::create(kPopDelayPerIndex * static_cast<float>(i)),
            engine::ScaleTo::create(kPopSeconds, 1)));
        _itemRow->addChild(item);
    }
    scheduleUpdate();
    return true;
}

// Converted to float before dividing, so 45 of 180 gives 25 and not a truncated share. A maximum
// of 0 gives 0 instead of a division by zero.
float FightUIRoosterInfo::percentOf(int hitPoints) const {
    const int maximum = _fighter->getRoosterData()->getRoosterTotalStat(RoosterStat::HP);
    return maximum > 0 ? static_cast<float>(hitPoints) * 100.0f / static_cast<float>(maximum)
                       : 0.0f;
}

void FightUIRoosterInfo::update(float dt) {
    engine::Node::update(dt);
    const int hitPoints = _fighter->getHitPoints();
    if (hitPoints == _shownHitPoints) {
        return;
    }
    // A fade still running from an earlier change would go on lowering the opacity that is set
    // again below.
    _damageBar->stopAllActions();
    // Needs the old value, so _shownHitPoints is updated last. On a drop from 100 to 70 of 100,
    // the damage bar stays at 100 and the stretch above 70 fades away. After healing, the damage
    // bar is the shorter of the two.
    _damageBar->setPercent(percentOf(_shownHitPoints));
    _damageBar->setOpacity(255);
    _damageBar->runAction(engine::FadeOut::create(kDamageFadeSeconds));
    _hpBar->setPercent(percentOf(hitPoints));
    _shownHitPoints = hitPoints;
}

void FightUIRoosterInfo::setSelected(bool selected) {
    const int opacity = selected ? kSelectedOpacity : kUnselectedOpacity;
    _container->setOpacity(opacity);
    _hpBar->setOpacity(opacity);
    _damageBar->setOpacity(opacity);
    // update raises this bar's opacity to 255 at each change, selected or not, so the visible flag
    // is what keeps the damage flash off an unselected strip.
    _damageBar->setVisible(selected);
}

}  // namespace Galdora
