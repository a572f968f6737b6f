/*
 * Builds the display laid over an online fight and keeps it current by two routes. The session is
 * polled: once the layer is on the scene, update reads the fighters at intervals and redraws the
 * HP bars. All other changes are pushed in through the FightOverlay calls, which mostly pick a
 * team's box with getHud or hand the drawing to FightEffects. Setup places the fixed pieces, while
 * the rope is made on first showing and reports its end through a stored callback. The boxes, the
 * notice and the rope can be null, so they are tested before use.
 */
#include "game/fight/online/fight_ui.h"

#include <vector>

#include "engine/actions/action_ease.h"
#include "engine/actions/interval_actions.h"
#include "engine/media/skeleton_animation.h"
#include "engine/runtime/director.h"
#include "engine/scene/sprite.h"
#include "game/core/services/gd_label.h"
#include "game/core/ui/popup_parts.h"
#include "game/fight/online/fight_move_selector.h"
#include "game/fight/online/fight_pattern_challenge.h"
#include "game/fight/online/fight_real_time_hud.h"
#include "game/fight/online/fight_session.h"
#include "game/fight/online/fighter.h"

namespace Galdora {

namespace {

constexpr const char* kVsFrame = "HUD_VS.png";
constexpr float kVsDrop = 25;
constexpr int kVsZOrder = 5;
constexpr float kVsStartScale = 1.2f;
constexpr float kVsSeconds = 0.4f;
constexpr float kDisconnectedSize = 9;
const engine::Vec2 kDisconnectedPosition(8, 12);
constexpr int kDisconnectedOpacity = 160;
constexpr float kHudSpread = 128;
constexpr float kHudDrop = 29;
const engine::Vec2 kRopePosition(240, 10);
constexpr float kRopeScale = 0.4f;
constexpr int kCriticalFeedback = 3;

}  // namespace

FightUI* FightUI::create(FightSession* fight) {
    return engine::createRef(new FightUI(),
                             [&](FightUI* overlay) { return overlay->initWithFight(fight); });
}

// Only a null fight or a failed base layer makes this fail. A missing badge, combo sprite, label
// or team box is left out and the overlay still works.
bool FightUI::initWithFight(FightSession* fight) {
    if (fight == nullptr || !LayerExtension::initWithColor(engine::Color4B(0, 0, 0, 0))) {
        return false;
    }
    _fight = fight;
    setTouchMode(ClaimNoTouches);
    // The sheets come first because the badge below is looked up by its frame name.
    PopupParts::loadSheets({kHudSheet, kFightSheet});
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();

    // Placed from the visible area, so on a 480 by 320 screen with a zero origin the badge sits at
    // (240, 295). It shrinks from 1.2 to full size, fast at first and then settling.
    if (engine::Sprite* vs = engine::Sprite::createWithSpriteFrameName(kVsFrame)) {
        vs->setPosition(origin + engine::Vec2(visible.width / 2, visible.height - kVsDrop));
        vs->setScale(kVsStartScale);
        vs->runAction(engine::EaseExponentialOut::create(engine::ScaleTo::create(kVsSeconds, 1)));
        addChild(vs, kVsZOrder);
    }
    _combo = FightEffects::addCombo(this);
    // addCombo has already given the sprite a position, so the visible origin is added to it
    // rather than replacing it.
    if (_combo.sprite != nullptr) {
        _combo.sprite->setPosition(_combo.sprite->getPosition() + origin);
    }
    _disconnectedLabel =
        gdLabel::createByKey(kDisconnectedKey, kDisconnectedSize, LabelStyle::FirstOutline);
    if (_disconnectedLabel != nullptr) {
        _disconnectedLabel->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_LEFT);
        _disconnectedLabel->setPosition(origin + kDisconnectedPosition);
        _disconnectedLabel->setOpacity(kDisconnectedOpacity);
        // Hidden until showTimeoutProcess asks for it.
        _disconnectedLabel->setVisible(false);
        addChild(_disconnectedLabel);
    }
    // With a 480 by 320 visible area and a zero origin, the boxes land at (368, 291) for the
    // opponent and (112, 291) for the local team.
    const float top = visible.height - kHudDrop;
    _opponentHud = makeHud(1, origin + engine::Vec2(visible.width / 2 + kHudSpread, top), true);
    _localHud = makeHud(0, origin + engine::Vec2(visible.width / 2 - kHudSpread, top), false);
    return true;
}

FightRealTimeHUD* FightUI::makeHud(int team, const engine::Vec2& position, bool mirrored) {
    const std::vector<Fighter*> fighters = _fight->getFighters(team);
    // The box takes exactly the first two fighters. The size test here is also what lets update
    // index both of them without testing again.
    if (fighters.size() < 2) {
        return nullptr;
    }
    FightRealTimeHUD* hud = FightRealTimeHUD::create(fighters[0], fighters[1]);
    if (hud != nullptr) {
        hud->setPosition(position);
        if (mirrored) {
            // A negative x scale turns the whole box over, so one layout serves both sides of the
            // screen.
            hud->setScaleX(-1);
        }
        addChild(hud);
    }
    return hud;
}

FightRealTimeHUD* FightUI::getHud(int team) const {
    return team == 0 ? _localHud : team == 1 ? _opponentHud : nullptr;
}

void FightUI::update(float dt) {
    LayerExtension::update(dt);
    _hudRefreshTimer += dt;
    // The time past the limit is dropped, not carried over. With frames of 0.15 s the timer reads
    // 0.15, 0.30 and 0.45, so the third frame refreshes and counting restarts from 0.
    if (_hudRefreshTimer <= kHudRefreshSeconds) {
        return;
    }
    _hudRefreshTimer = 0;
    for (int team = 0; team < 2; ++team) {
        if (FightRealTimeHUD* hud = getHud(team)) {
            const std::vector<Fighter*> fighters = _fight->getFighters(team);
            // A box exists only for a team that had two fighters at setup, so the session must
            // keep at least two in that team while the overlay lives.
            hud->updateHpBarPercentages(fighters[0], fighters[1]);
        }
    }
}

// Scheduling here pairs with the unscheduling in onExit, so a layer that is taken off the scene
// and put back starts refreshing again.
void FightUI::onEnter() {
    LayerExtension::onEnter();
    scheduleUpdate();
}

void FightUI::onExit() {
    unscheduleAllCallbacks();
    LayerExtension::onExit();
}

// The map goes from team to the index of its active fighter. For {0: 1, 1: 0} the local box marks
// its second rooster and the opponent's box its first. Nothing changes unless both boxes exist.
void FightUI::updateActiveTeamsAndFighters(const std::map<int, int>& activeFighterIndex) {
    if (_localHud == nullptr || _opponentHud == nullptr) {
        return;
    }
    for (const auto& [team, index] : activeFighterIndex) {
        if (FightRealTimeHUD* hud = getHud(team)) {
            hud->changeActiveRooster(index == 0, _fight->getFighter(team, index));
        }
    }
}

// The turn flag is ignored, so the counter looks the same whoever is attacking.
void FightUI::updateComboPresentation(int comboCount, bool) {
    if (comboCount < 1) {
        if (_combo.sprite != nullptr) {
            _combo.sprite->setVisible(false);
        }
        return;
    }
    FightEffects::showCombo(_combo, comboCount);
}

void FightUI::showTimeoutProcess(bool show) {
    if (_disconnectedLabel != nullptr) {
        _disconnectedLabel->setVisible(show);
    }
}

void FightUI::setRopeVisible(bool show, std::function<void()> callback) {
    // Stored before anything else, on hiding too: a hide with an empty callback thereby cancels
    // the one waiting for the rope to finish.
    _ropeCallback = std::move(callback);
    if (!show) {
        if (_rope != nullptr) {
            _rope->setAnimation(0, "", false);
            _rope->setVisible(false);
        }
        return;
    }
    // Made once and then reused. If loading fails the pointer stays null, so the next request to
    // show tries again.
    if (_rope == nullptr) {
        const float scale = 1.0f / engine::Director::getInstance()->getContentScaleFactor();
        _rope = engine::SkeletonAnimation::createWithJsonFile(kRopeSkeleton, kRopeAtlas, scale);
        if (_rope == nullptr) {
            return;
        }
        _rope->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        _rope->setPosition(kRopePosition);
        _rope->setScale(kRopeScale);
        // The rope is this layer's child: its listener never outlives the layer.
        _rope->setCompleteListener(
            [this](engine::TrackEntry*, int) { animationFinishedCallback(); });
        addChild(_rope);
    }
    _rope->setVisible(true);
    _rope->setAnimation(0, kRopeAnimation, false);
}

bool FightUI::isRopeVisible() const {
    return _rope != nullptr && _rope->isVisible();
}

void FightUI::animationFinishedCallback() {
    if (_ropeCallback) {
        // The callback may hide the rope, which replaces the stored one.
        std::function<void()> callback = _ropeCallback;
        callback();
    }
}

void FightUI::showDamageLabel(const engine::Vec2& position, int style, int amount) {
    FightEffects::addDamageLabel(this, position, amount, style == kHeavyHit, kEffectZOrder);
}

// Type 3 replaces the given position with the middle of the visible area, (240, 160) on a 480 by
// 320 screen with a zero origin. Other types keep the caller's point.
void FightUI::showFeedback(const engine::Vec2& position, int type) {
    engine::Vec2 point = position;
    if (type == kCriticalFeedback) {
        const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
        point = engine::Director::getInstance()->getVisibleOrigin() +
                engine::Vec2(visible.width / 2, visible.height / 2);
    }
    FightEffects::addFeedback(this, type, point, kEffectZOrder);
}

// Like the three methods after it, this passes the call to the team's box and drops it when that
// team has none.
void FightUI::setWeaponRemoveAbility(int team, Race race, int slot) {
    if (FightRealTimeHUD* hud = getHud(team)) {
        hud->setWeaponRemoveAbility(race, slot);
    }
}

void FightUI::setWeaponLockAbility(int team, Race race, bool on) {
    if (FightRealTimeHUD* hud = getHud(team)) {
        hud->setWeaponLockAbility(race, on);
    }
}

void FightUI::playHealAnimations(int team) {
    if (FightRealTimeHUD* hud = getHud(team)) {
        hud->playHealAnimations();
    }
}

void FightUI::playDamageAnimations(int team) {
    if (FightRealTimeHUD* hud = getHud(team)) {
        hud->playDamageAnimations();
    }
}

// The layer is only created here and is not added to the overlay, so the caller has to attach it.
// The same holds for the pattern challenge below.
LayerExtension* FightUI::createMoveSelector(FightSession& fight) {
    return FightMoveSelector::create(&fight);
}

LayerExtension* FightUI::createPatternChallenge(FightAction action, FightSession& fight,
                                                bool defenceSide, FightAbility abilityAgainstLocal,
                                                int removedWeapon) {
    return FightPatternChallenge::create(action, &fight, defenceSide, abilityAgainstLocal,
                                         removedWeapon);
}

}  // namespace Galdora
