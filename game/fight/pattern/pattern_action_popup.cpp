/*
 * Carries one fight action from the roll to the fight scene's doAction. createStand settles the
 * action and starts the roll, then startTargetActions branches: patterns are left to _series,
 * which reports taps and the end through the callbacks set in init; rage is run by update until
 * its time is over; a consumable is handed over at once. The three paths all leave through
 * returnToFightScene, which restores the music and removes the popup. _finished is the latch they
 * share: late roll callbacks, taps and a second end test it and do nothing.
 */
#include "game/fight/pattern/pattern_action_popup.h"

#include <algorithm>
#include <cmath>

#include "engine/events/event.h"
#include "engine/runtime/director.h"
#include "engine/runtime/random.h"
#include "engine/scene/sprite.h"
#include "engine/ui/bars.h"
#include "game/core/data/game_configs.h"
#include "game/core/data/game_helpers.h"
#include "game/core/services/service_hooks.h"
#include "game/core/services/sound_manager.h"
#include "game/fight/classic/fight_scene.h"
#include "game/fight/roll/fight_roll.h"
#include "game/roosters/rooster_data.h"
#include "game/roosters/weapon_shop_item.h"

namespace Galdora {

namespace {

constexpr int kChallengeLimitConfig = 106;
constexpr int kRageOpponentConfig = 126;
constexpr int kRageTimeConfig = 127;
constexpr int kRageShareConfig = 128;

constexpr const char* kRageStartSound = "Fight/rage_start";
constexpr const char* kRageTapSound = "Fight/rage_tap";
constexpr const char* kStartTargetsKey = "pattern_start_targets";

constexpr float kRollX = 88;
constexpr float kRollY = 96;
constexpr int kRageSpread = 50;
constexpr float kRageMusicShare = 0.2f;

ConfigValue config(int number) {
    return GameConfigs::getInstance()->getConfigQuietly(number);
}

// 0 for no rooster, an empty slot or an item that is no weapon; dynamic_cast of null gives null,
// so one test covers the last two.
int weaponDamage(const RoosterData* rooster, RoosterItemSlot slot) {
    const auto* weapon = rooster != nullptr
                             ? dynamic_cast<const WeaponShopItem*>(rooster->getAllocatedItem(slot))
                             : nullptr;
    return weapon != nullptr ? weapon->getMaxDamage() : 0;
}

}  // namespace

// --- Construction ----------------------------------------------------------------------------

PatternActionPopup* PatternActionPopup::create(FightScene* fightScene, bool isDefense,
                                               bool tutorial) {
    return engine::createRef(new PatternActionPopup(), [&](PatternActionPopup* popup) {
        return popup->init(fightScene, isDefense, tutorial);
    });
}

bool PatternActionPopup::init(FightScene* fightScene, bool isDefense, bool tutorial) {
    if (fightScene == nullptr ||
        !ActionPopupBase::initWithScene(fightScene, fightScene->getFightVariety())) {
        return false;
    }
    _visibleSize = engine::Director::getInstance()->getVisibleSize();
    _isDefense = isDefense;
    _tutorial = tutorial;
    _rageRunning = false;
    _countTaps = false;

    // Whole seconds.
    _rageTimeLeft = static_cast<float>(config(kRageTimeConfig).asInt());
    // Kept before startRage lowers the music; returnToFightScene puts this value back.
    _savedMusicVolume = SoundManager::_musicVolumePercent;
    _challengeLimit = config(kChallengeLimitConfig).asFloat();

    GameHelpers::addLocalizedSpriteFrames(kFightSheet);
    _series.init(
        this, isDefense, [this](engine::Node* target) { onTap(target); }, [this] { onFinishied(); },
        [this] { return getFightScene()->getComboCount(); });

    if (!tutorial) {
        // Punch is only a filler: with fromCaller false createStand asks the fight scene for the
        // action.
        createStand(false, FightAction::Punch);
    }
    if (_action == FightAction::Rage && !isDefense) {
        _series.addRageTarget();
    }
    scheduleUpdate();
    return true;
}

bool PatternActionPopup::createStand(bool fromCaller, FightAction action) {
    FightScene* fight = getFightScene();
    _action = fromCaller ? action : fight->decideAttackingRoosterAction();
    RoosterData* attacker = fight->getAttackerRooster();

    if (FightRoll* roll =
            FightRoll::create(_action, fight->getAttackerDrawChance(), attacker, !_isDefense)) {
        roll->setPosition(engine::Vec2(_isDefense ? _visibleSize.width - kRollX : kRollX, kRollY));
        // The roll is a child of the fight scene and may still be turning when this popup has
        // left; the reference keeps the popup valid, and the tests below stop one that finished or
        // was removed from starting targets.
        engine::RefPtr<PatternActionPopup> self(this);
        roll->setFinishCallback([self] {
            if (!self->_finished && self->getParent() != nullptr) {
                self->startTargetActions();
            }
        });
        roll->setName(kRollName);
        fight->addChild(roll, kRollZOrder);
    } else if (_action != FightAction::Rage) {
        // Without the roll's art the targets start on the next frame.
        scheduleOnce([this](float) { startTargetActions(); }, 0, kStartTargetsKey);
    }

    _actionItem = actionItemOf(attacker, _action);
    if (_action == FightAction::Rage) {
        _rageDamage = 0;
        _rageTaps = 0;
        // One percent more for each level: at level 50 the factor is 1.5, so a punch of 50 with
        // weapons of 30 and 20 gives a cap of 150.
        const float levelFactor = static_cast<float>(attacker->getLevel()) / 100 + 1;
        const int damage = fight->getPunchDamage() +
                           weaponDamage(attacker, RoosterItemSlot::FirstWeapon) +
                           weaponDamage(attacker, RoosterItemSlot::SecondWeapon);
        _rageDamageCap = static_cast<int>(levelFactor * static_cast<float>(damage));
        startTargetActions();
    }

    // Only the varieties with weapon patterns play the item's own list.
    const int variety = getFightVariety();
    _series.selectPatterns(variety == 3 || variety == 4 ? _actionItem : nullptr);
    return true;
}

// --- The targets -----------------------------------------------------------------------------

void PatternActionPopup::startTargetActions() {
    if (_finished) {
        return;
    }
    unschedule(kStartTargetsKey);
    FightScene* fight = getFightScene();
    switch (_action) {
        case FightAction::Rage:
            startRage();
            return;
        case FightAction::Consumable:
            fight->doAction(FightAction::Consumable, 1.0f, 1.0f);
            returnToFightScene();
            return;
        default:
            break;
    }
    stopAllActions();
    fight->toggleGrayLayer(true);
    fight->toggleGlow(true);
    _series.start();
}

float PatternActionPopup::getTargetGrade(engine::Node* target) const {
    return _series.grade(target);
}

PatternActionPopup::PatternQuality PatternActionPopup::determinePatternQuality(float grade) const {
    // The cast, like the one in onTap, works only while both enums number their grades alike:
    // Perfect 0, Good 1, Bad 2.
    return static_cast<PatternQuality>(_series.getGrading().quality(grade));
}

void PatternActionPopup::onTap(engine::Node* target) {
    if (_finished) {
        return;
    }
    FightScene* fight = getFightScene();
    // The series decides the quality and hands it back here; the function turns it into feedback
    // and, for an attack only, into the fight's counts.
    _series.tap(target, [this, fight](PatternGrading::Quality quality) {
        switch (static_cast<PatternQuality>(quality)) {
            case Bad:
                fight->showFeedback(FightScene::FeedbackType::Bad);
                if (!_isDefense) {
                    ++fight->badAttackTaps;
                }
                break;
            case Good:
                fight->showFeedback(FightScene::FeedbackType::Good);
                break;
            case Perfect:
                fight->showFeedback(FightScene::FeedbackType::Perfect);
                if (!_isDefense) {
                    ++fight->getStatistics().perfectTargets;
                }
                break;
        }
    });
}

void PatternActionPopup::startNextPattern() {
    _series.startNextPattern();
}

void PatternActionPopup::showBonusPattern() {
    _series.showBonusPattern();
}

void PatternActionPopup::stopAllActions() {
    _series.removeTargets();
}

bool PatternActionPopup::isValidDefenseCombo() const {
    const FightScene* fight = getFightScene();
    if (fight->getGameType() != GameType::Raid) {
        return true;
    }
    const int limit = ServiceHooks::get().raidDefenseComboLimit();
    // 0 or less means no limit; with a limit of 3, combo counts 0 to 2 pass and 3 does not.
    return limit <= 0 || fight->getComboCount() < limit;
}

void PatternActionPopup::onFinishied() {
    if (_finished) {
        return;
    }
    // Set before the calls below, so that a tap or a second end arriving during them returns at
    // once.
    _finished = true;
    FightScene* fight = getFightScene();
    const float quality = _series.finish();
    // The side that was not played counts as 1.0: a defence graded 0.8 passes attack 1.0 and
    // defence 0.8.
    const float attackQuality = _isDefense ? 1.0f : quality;
    const float defenseQuality = _isDefense ? quality : 1.0f;
    if (_actionItem != nullptr) {
        fight->getFightAnalytics().addFightStep(FightAnalyticsType::Pattern, -1,
                                                static_cast<int>(_actionItem->getId()),
                                                _series.getGrades(), !_isDefense);
    }
    // A punch, a series without a grade and a tutorial popup in the phases up to 3 leave the turn
    // order alone.
    const bool decideCombo = _action != FightAction::Punch && !_series.getGrades().empty() &&
                             !(_tutorial && fight->tutorialFightPhase <= 3);
    if (decideCombo) {
        // The attacker keeps the turn after a perfect attack, or after a defence with a flaw. In a
        // raid with a limit of 3 and a combo count of 3, the flawed defence no longer grants it.
        if (!_isDefense && _series.getPerfect()) {
            fight->setSwitchAttacker(false);
        } else if (_isDefense && !_series.getPerfect() && isValidDefenseCombo()) {
            fight->setSwitchAttacker(false);
        }
    }
    stopAllActions();
    // removeFromParent in returnToFightScene may drop the last reference; this one keeps the popup
    // alive until the function ends.
    engine::RefPtr<PatternActionPopup> keep(this);
    fight->doAction(_action, attackQuality, defenseQuality);
    returnToFightScene();
}

void PatternActionPopup::returnToFightScene() {
    _finished = true;
    // Only the rage spree changes it.
    if (SoundManager::_musicVolumePercent != _savedMusicVolume) {
        SoundManager::setMusicVolume(_savedMusicVolume);
    }
    if (FightScene* fight = getFightScene()) {
        fight->toggleGrayLayer(false);
    }
    unscheduleUpdate();
    removeFromParent();
}

// --- Rage ------------------------------------------------------------------------------------

void PatternActionPopup::startRage() {
    FightScene* fight = getFightScene();
    _rageRunning = true;
    // A limit of its own also changes what is measured: 5 gives five seconds and a result in taps,
    // 0 keeps the configured time and a result in damage.
    const int ownTime = static_cast<int>(fight->rageTimeLimit);
    _countTaps = ownTime >= 1;
    if (_countTaps) {
        _rageTimeLeft = static_cast<float>(ownTime);
    }
    // A fifth of the saved volume, cut to a whole number: 80 becomes 16.
    SoundManager::setMusicVolume(
        static_cast<int>(static_cast<float>(_savedMusicVolume) * kRageMusicShare));
    SoundManager::playSound(kRageStartSound);
    fight->toggleGrayLayer(true);
    fight->toggleGlow(true);
    if (!_isDefense) {
        fight->focusOnRooster(false);
    }
}

void PatternActionPopup::rageTap(const engine::Vec2& point) {
    FightScene* fight = getFightScene();
    SoundManager::playSound(kRageTapSound);
    // Rounded up, so a small share still hurts: 0.05 of a cap of 150 is 7.5 and deals 8. The
    // callers test the cap before the tap and the sum is not trimmed, so 18 taps make 144 and the
    // 19th 152.
    const int damage = static_cast<int>(
        std::ceil(config(kRageShareConfig).asDouble() * static_cast<double>(_rageDamageCap)));
    const int dx = engine::Random::uniformInt(-kRageSpread, kRageSpread);
    const int dy = engine::Random::uniformInt(-kRageSpread, kRageSpread);
    fight->showDamageLabel(
        _series.getTargetCentre() +
            engine::Vec2(static_cast<float>(dx), static_cast<float>(kRageSpread + dy)),
        damage, true);
    fight->addRageHitEffect(_isDefense, point);
    _rageDamage += damage;
    ++_rageTaps;
}

void PatternActionPopup::finishRage() {
    FightScene* fight = getFightScene();
    _rageRunning = false;
    // The result travels in the attack quality's place, as a plain number: 19 taps of 8 pass 19
    // when taps count, 152 otherwise.
    const int value = _countTaps ? _rageTaps : _rageDamage;
    engine::RefPtr<PatternActionPopup> keep(this);
    _finished = true;
    fight->doAction(FightAction::Rage, static_cast<float>(value), 1.0f);
    returnToFightScene();
    // The roll belongs to the fight scene, so it does not go with the popup and is removed by its
    // name.
    fight->removeChildByName(kRollName);
}

void PatternActionPopup::update(float dt) {
    ActionPopupBase::update(dt);
    if (!_rageRunning) {
        return;
    }
    // Here the opponent attacks, and chance taps for it. When taps are counted the damage cap no
    // longer stops them.
    if (_isDefense && (_rageDamage < _rageDamageCap || _countTaps)) {
        // A chance below 1 means the opponent never taps.
        const int chance = config(kRageOpponentConfig).asInt();
        // With 10, one frame in ten brings a tap on average, about six a second at 60 frames; the
        // first test also keeps the random range valid.
        if (chance >= 1 && engine::Random::uniformInt(1, chance) == 1) {
            const int dx = engine::Random::uniformInt(-kRageSpread, kRageSpread);
            const int dy = engine::Random::uniformInt(-kRageSpread, kRageSpread);
            rageTap(_series.getTargetCentre() +
                    engine::Vec2(static_cast<float>(dx), static_cast<float>(dy)));
        }
    }
    _rageTimeLeft -= dt;
    if (_rageTimeLeft < 0) {
        finishRage();
    }
}

bool PatternActionPopup::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    if (!_finished) {
        if (_rageRunning && !_isDefense) {
            const engine::Vec2 point = touch->getLocation();
            if (point.distance(_series.getTargetCentre()) < kRageTapRadius &&
                (_rageDamage < _rageDamageCap || _countTaps)) {
                rageTap(point);
            }
        } else if (engine::Node* target = getTarget(getCurrentTarget())) {
            // The place of the touch does not matter here: a touch anywhere takes the current
            // target, and the grade comes from the target's own distance to the centre.
            onTap(target);
        }
    }
    return ActionPopupBase::onTouchBegan(touch, event);
}

}  // namespace Galdora
