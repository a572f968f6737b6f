/*
 * Runs a raid: the player meets guardians in turn, then a boss in a single turn where the number
 * of taps is the damage. The states are shared with FightScene; update and the callbacks at the
 * end of animations move them on, while _bossPhase, _ankhForBoss and _bossEnding tell those
 * callbacks which part of the raid they serve. Beaten guardians fill the kill bar. A guardians'
 * commit goes out before the boss and after a defeat, and its reply leads to the ending or to the
 * boss; the boss turn ends with a commit of its own.
 */
#include "game/world/raid/raid_fight_scene.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/actions/action_ease.h"
#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/media/skeleton_animation.h"
#include "engine/runtime/director.h"
#include "engine/runtime/scheduler.h"
#include "engine/scene/sprite.h"
#include "engine/ui/bars.h"
#include "game/core/data/core_hooks.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/parser_helper.h"
#include "game/core/services/gd_label.h"
#include "game/core/services/sound_manager.h"
#include "game/fight/classic/fight_hud.h"
#include "game/fight/ending/game_ending_popup.h"
#include "game/fight/pattern/pattern_action_popup.h"
#include "game/fight/rules/fight_commit_body.h"
#include "game/fight/rules/fight_rules.h"
#include "game/roosters/drawing/rooster_skeleton.h"
#include "game/roosters/weapon_shop_item.h"
#include "game/world/raid/raid_system.h"

namespace Galdora {

namespace {

constexpr const char* kIdleAnimation = "Idle";
constexpr const char* kWinAnimation = "Win";
constexpr const char* kLoseAnimation = "Lose";
constexpr const char* kAnkhAnimation = "ankh";
constexpr const char* kBossEnter = "Boss_enter";
constexpr const char* kBossStart = "Boss_start";
constexpr const char* kBossIdle = "Boss_idle";
constexpr const char* kBossHit = "Hit";
constexpr const char* kBossEnd = "Boss_end";
constexpr const char* kImpactEvent = "impact";
constexpr const char* kCriticalAnimation = "Critical cycles";
constexpr const char* kWinSound = "UI/win";
constexpr const char* kLoseSound = "UI/loose";
constexpr const char* kBossStepSound = "Raid/Boss_Step";
constexpr const char* kUnreadableResultKey = "FIGHT_RESULT_UNREADABLE";
// Keys of the one-shot calls that stand in for an animation's end when the skeleton lacks that
// animation, so that the fight still moves on.
constexpr const char* kAnkhDoneKey = "raid_ankh_done";
constexpr const char* kBossDoneKey = "raid_boss_done";

constexpr int kNoPunch = DrawChanceHolder::kNoPunchBand;
constexpr int kCriticalTrack = 1;
constexpr int kBossZOrder = 5;
constexpr int kKillBarZOrder = 90;
constexpr float kRoosterSpeed = 1.2f;
constexpr float kBossSpeed = 2.0f;
constexpr float kBossHitSpeed = 0.7f;
constexpr float kBossScale = 0.3f;
constexpr float kBossOutside = 30;
constexpr float kGuardianScale = 0.8f;
constexpr float kKillBarBottom = 3;
constexpr float kKillBarSeconds = 1;
constexpr float kTickFadeSeconds = 1;
constexpr float kHitTimeLabelSize = 11;
// A multiple of the marker's height: on a marker 20 high the label starts at 42.
constexpr float kHitTimeLabelRise = 2.1f;
constexpr float kHitTimeFadeSeconds = 0.5f;
constexpr float kHitTimeRiseSeconds = 3;
constexpr float kHitTimeRise = 8;
// A share of the camera node's width: at a width of 500 the guardian slides 350 to the right.
constexpr float kSlideOutShare = 0.7f;
constexpr float kSlideOutSeconds = 0.4f;
constexpr float kFadeOutSeconds = 0.2f;
constexpr float kSlideInSeconds = 0.5f;
constexpr unsigned kEndingShakes = 5;
const engine::Color3B kHitTimeColor(255, 0, 0);

engine::Scheduler* scheduler() {
    return engine::Director::getInstance()->getScheduler();
}

// Plays once at the speed; null when the skeleton lacks the animation.
engine::TrackEntry* play(RoosterSkeleton* skeleton, const char* animation, bool loop,
                         float speed = kRoosterSpeed) {
    engine::TrackEntry* entry = skeleton ? skeleton->setAnimation(0, animation, loop) : nullptr;
    if (entry) {
        entry->setTimeScale(speed);
    }
    return entry;
}

engine::TrackEntry* playBoss(engine::SkeletonAnimation* boss, const char* animation, float speed) {
    engine::TrackEntry* entry = boss ? boss->setAnimation(0, animation, false) : nullptr;
    if (entry) {
        entry->setTimeScale(speed);
        // Queued behind the one-shot animation, so the boss returns to idling by itself. If the
        // animation is missing nothing is queued and the boss keeps doing what it did.
        boss->addAnimation(0, kBossIdle, true);
    }
    return entry;
}

// Accepts null as "no potion", so an empty consumable slot can be passed straight in.
bool isHealingPotion(const RoosterShopItem* item) {
    return item && item->getType() == ShopItemType::Consumable &&
           item->getSubType() == FightRules::kHealingPotionSubType;
}

// AddMember does not look for an existing name and would write a duplicate key, so a member that
// is already there is overwritten. The name is referenced and not copied: it must outlive the
// body, as a string literal does.
void setMember(rapidjson::Document& body, const char* name, rapidjson::Value value) {
    if (body.HasMember(name)) {
        body[name] = value;
    } else {
        body.AddMember(rapidjson::StringRef(name), value, body.GetAllocator());
    }
}

}  // namespace

// --- Construction ----------------------------------------------------------------------------

engine::Scene* RaidFightScene::createScene(int64_t fightId) {
    RaidFightScene* fight = create(GameType::Raid, fightId);
    // The fight comes first, so one that fails to initialise yields null and not an empty scene.
    engine::Scene* scene = fight ? engine::Scene::create() : nullptr;
    if (scene) {
        scene->addChild(fight);
    }
    return scene;
}

RaidFightScene* RaidFightScene::create(GameType gameType, int64_t fightId) {
    return engine::createRef(new RaidFightScene(), [&](RaidFightScene* scene) {
        return scene->initWithFightId(gameType, fightId);
    });
}

bool RaidFightScene::initWithGameType(GameType gameType) {
    _bossPhase = false;
    _ankhForBoss = false;
    _bossEnding = false;
    if (!FightScene::initWithGameType(gameType)) {
        return false;
    }
    getHUD()->raidDisableRageHUD();
    return true;
}

bool RaidFightScene::initWithFightId(GameType gameType, int64_t fightId) {
    if (!initWithGameType(gameType)) {
        return false;
    }
    // Must come before initKillBar, which looks its sprites up by frame name.
    GameHelpers::addLocalizedSpriteFrames(kSheet);
    setFightId(fightId);
    setPopEnabled(false);
    _damage = 0;
    if (!getLeftRooster() || !getRightRooster()) {
        return false;
    }
    resetPlayersChanceState(getRightRooster());
    // Kept before anything moves: later guardians slide in to this place, and the boss is put on
    // it.
    _guardianPlace = getSkeleton(false)->getPosition();
    return initKillBar() && initBoss();
}

RoosterData* RaidFightScene::getOpponent() {
    return RaidSystem::getInstance()->getFirstRooster();
}

bool RaidFightScene::initKillBar() {
    _killBarBackground = engine::Sprite::createWithSpriteFrameName(kBarBackgroundFrame);
    engine::Sprite* fill = engine::Sprite::createWithSpriteFrameName(kBarFrame);
    engine::Sprite* front = engine::Sprite::createWithSpriteFrameName(kBarFrontFrame);
    _killBar = engine::ui::ProgressTimer::create(fill);
    if (!_killBarBackground || !_killBar || !front) {
        return false;
    }
    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    _killBarBackground->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_BOTTOM);
    _killBarBackground->setPosition(
        origin + engine::Vec2(director->getVisibleSize().width / 2, kKillBarBottom));
    addChild(_killBarBackground, kKillBarZOrder);

    const engine::Size size = _killBarBackground->getContentSize();
    const engine::Vec2 centre(size.width / 2, size.height / 2);
    _killBar->setType(engine::ui::ProgressTimer::Type::BAR);
    // The midpoint pins the left edge and the change rate lets the width alone vary, so the bar
    // grows from left to right.
    _killBar->setMidpoint(engine::Vec2(0, 0.5f));
    _killBar->setBarChangeRate(engine::Vec2(1, 0));
    _killBar->setPercentage(0);
    _killBar->setPosition(centre);
    _killBarBackground->addChild(_killBar);
    front->setPosition(centre);
    _killBarBackground->addChild(front);

    const engine::Size bar = _killBar->getContentSize();
    for (int i = 0; i < kMarkerCount; ++i) {
        const int start = RaidSystem::getInstance()->getRaidBoundByIndex(i);
        // A negative bound means there is no such threshold. Its slot gets no marker, and
        // showThreshold passes over a slot without one.
        if (start < 0) {
            continue;
        }
        engine::Sprite* marker = engine::Sprite::createWithSpriteFrameName(kThresholdFrame);
        engine::Sprite* tick = engine::Sprite::createWithSpriteFrameName(kTickFrame);
        if (!marker || !tick) {
            continue;
        }
        // Bounds are percentages of the bar's width: a bound of 40 on a bar 200 wide puts the
        // marker at x = 80.
        marker->setPosition(
            engine::Vec2(static_cast<float>(start) * bar.width / 100, bar.height / 2 + 1));
        const engine::Size markerSize = marker->getContentSize();
        tick->setPosition(engine::Vec2(markerSize.width / 2, markerSize.height / 2));
        tick->setVisible(false);
        // The tick has to be the marker's first child, because showThreshold takes the front child
        // as the tick and adds its label behind it.
        marker->addChild(tick);
        _killBar->addChild(marker);
        _markers[static_cast<size_t>(i)] = marker;
    }
    return true;
}

bool RaidFightScene::initBoss() {
    const int bossId = RaidSystem::getInstance()->getBossId();
    if (bossId < 1) {
        return false;
    }
    _boss = engine::SkeletonAnimation::createWithJsonFile(
        GameHelpers::formatLocalized(kBossSkeletonFormat, bossId),
        GameHelpers::formatLocalized(kBossAtlasFormat, bossId), 1.0f);
    if (!_boss) {
        return false;
    }
    const float width = getCameraNode()->getContentSize().width;
    // The boss waits unseen beyond the right edge, level with the player, until bossEnters moves
    // it to the guardian's place.
    _boss->setPosition(engine::Vec2(width + kBossOutside, getSkeleton(true)->getPosition().y));
    _boss->setScale(kBossScale);
    _boss->setVisible(false);
    // The skeleton's own event says when a step or blow lands, so the shake and the sound keep
    // time with the animation at whatever speed it plays.
    _boss->setEventListener([this](engine::TrackEntry*, const engine::SkeletonEvent& event) {
        if (event.name == kImpactEvent) {
            bossImpact();
        }
    });
    getCameraNode()->addChild(_boss, kBossZOrder);
    return true;
}

engine::Sprite* RaidFightScene::getThresholdMarker(int index) const {
    return index >= 0 && index < kMarkerCount ? _markers[static_cast<size_t>(index)] : nullptr;
}

// --- Draw tables and the automatic choice ----------------------------------------------------

void RaidFightScene::resetPlayersChanceState(RoosterData* opponent) {
    // Runs when the fight is set up, for each new guardian and when the boss enters. The
    // references write through to the scene's sides: the player's is changed field by field to
    // keep what he has lost and used, the guardian's is replaced whole.
    FightSide& player = getLeftSide();
    FightSide& guardian = getRightSide();
    const bool punchExists = FightRules::getPunchItem() != nullptr;
    const FightRuleParams& params = getRuleParams();

    // The player keeps his HP and his uses; his tables and counters start again.
    FightSide fresh = FightRules::makeSide(player.rooster, false, punchExists, params);
    const RoosterShopItem* consumable = player.getItem(RoosterItemSlot::Consumable);
    // Strictly below half, compared as 64-bit numbers so that doubling cannot overflow. With a
    // total of 100, 50 hp gives 100 < 100 and does not count, while 49 gives 98 < 100 and does.
    const bool belowHalf = 2LL * player.hp < player.getTotalHp();
    // The potion enters the draw when it is needed and has not been drunk in this fight; doAction
    // sets _potionUsed, and no reset here clears it.
    if (isHealingPotion(consumable) && belowHalf && !_potionUsed) {
        if (const auto* potion = dynamic_cast<const WeaponShopItem*>(consumable)) {
            fresh.chances.consumable = potion->getDrawChance();
            fresh.chances.initialConsumable = potion->getDrawChance();
            fresh.consumableId = static_cast<int>(potion->getId());
            fresh.consumableDrawable = true;
        }
    }
    player.chances = fresh.chances;
    player.firstWeapon = fresh.firstWeapon;
    player.secondWeapon = fresh.secondWeapon;
    player.shield = fresh.shield;
    player.consumableDrawable = fresh.consumableDrawable;
    player.consumableId = fresh.consumableId;
    // Has to follow the copy of fresh.chances, which would otherwise bring the punch values from
    // makeSide back.
    player.chances.punch = 0;
    player.chances.initialPunch = kNoPunch;

    // This also renews the guardian's hp, so the HUD reset further down must come after it to show
    // the new value.
    guardian = FightRules::makeSide(opponent, true, punchExists, params);
    guardian.chances.punch = 0;
    guardian.chances.initialPunch = kNoPunch;
    guardian.chances.initialConsumable = kNoPunch;

    getLeftRooster()->increaseArmorsUsecount();
    FightHUD* hud = getHUD();
    hud->setRoosters(getLeftRooster(), opponent);
    hud->raidResetHUD(guardian.hp);
    hud->setRightWeapons();
}

// Lays the chances end to end and takes the band the roll falls in. With punch 0, weapons of 30
// and 50 and a consumable of 20, the bounds are 30, 80 and 100: a roll of 29 gives the first
// weapon, 30 the second, 80 the consumable. A punch chance above 0 widens the first weapon's band,
// since rolls are compared with first and not with punch.
FightAction RaidFightScene::drawAction(const DrawChanceHolder& chances,
                                       engine::RandomSource& random) {
    const long long punch = chances.getInitialPunch();
    const long long first = punch + chances.initialFirstWeapon;
    const long long second = first + chances.initialSecondWeapon;
    const long long total = second + chances.initialConsumable;
    // A total this small counts as nothing to draw. Leaving early also keeps the upper bound of
    // the roll from falling below zero.
    if (total <= 1) {
        return FightAction::Punch;
    }
    // The sums are long long so that large chances cannot overflow; the total is capped before it
    // is narrowed to int.
    const long long roll =
        random.uniformInt(0, static_cast<int>(std::min<long long>(total, INT32_MAX) - 1));
    if (roll < first) {
        return FightAction::FirstWeapon;
    }
    if (roll < second) {
        return FightAction::SecondWeapon;
    }
    return FightAction::Consumable;
}

// In the boss turn the answer is rage and is counted in the statistics on each call. Otherwise
// fight varieties 0 and 1 use the shared rules, and the rest draw by the initial chances through
// drawAction.
FightAction RaidFightScene::decideAttackingRoosterAction() {
    // The boss turn is the counter that raidSetBossRage filled.
    if (getState() == BossTurnSetUp && getHUD()->getCanUseRage(false)) {
        ++getStatistics().rageAttacks;
        return FightAction::Rage;
    }
    const int variety = getFightVariety();
    if (variety == 0 || variety == 1) {
        return FightRules::decideAction(attacker(), defender().shieldUp, variety, false,
                                        engine::Random::source(),
                                        [] { return engine::Random::lrand48(); });
    }
    return drawAction(attacker().chances, engine::Random::source());
}

void RaidFightScene::updateDrawChances() {
    FightScene::updateDrawChances();
    // Comes after the base update, so that an attacker with at least one weapon loses the punch
    // chance it may have set. An attacker without weapons keeps the base's values.
    FightSide& side = attackerSide();
    if (side.hasItem(RoosterItemSlot::FirstWeapon) || side.hasItem(RoosterItemSlot::SecondWeapon)) {
        side.chances.punch = kNoPunch;
        side.chances.initialPunch = kNoPunch;
    }
}

// --- Actions and blows -----------------------------------------------------------------------

void RaidFightScene::doAction(FightAction action, float attackGrade, float defenseGrade) {
    // State and potion are read before the base call, so they describe the fight as it stood when
    // the action came in. An action that was not awaited is still passed on, but records neither a
    // potion nor damage.
    const bool awaited = getState() == WaitingForAction;
    const bool potion = action == FightAction::Consumable &&
                        isHealingPotion(attacker().getItem(RoosterItemSlot::Consumable));
    FightScene::doAction(action, attackGrade, defenseGrade);
    if (!awaited) {
        return;
    }
    if (potion) {
        _potionUsed = true;
    }
    if (action == FightAction::Rage && _bossPhase) {
        // The rage spree hands its tap count over as the attack grade.
        _damage = FightRules::toInt(attackGrade);
    }
}

void RaidFightScene::showDamageLabel(const engine::Vec2& point, int value, bool critical) {
    // In the boss phase a label reads 1 whatever the blow's value, since damage there is counted
    // in taps.
    FightScene::showDamageLabel(point, _bossPhase ? 1 : value, critical);
}

void RaidFightScene::impactTime(int hits) {
    FightScene::impactTime(hits);
    if (_bossPhase) {
        playBoss(_boss, kBossHit, kBossHitSpeed);
    }
}

void RaidFightScene::startAnimationFinishedCallback(int, int) {
    // BossTurnSetUp is picked up by update, which then calls setUpBossTurn; against a guardian the
    // normal choice of attacker follows.
    setState(_bossPhase ? static_cast<int>(BossTurnSetUp) : static_cast<int>(ChooseAttacker));
}

void RaidFightScene::attackAnimationFinishedCallback(int track, int loops) {
    // useAnkh reuses this callback for the end of the revival, and the Reviving state tells that
    // case from an ordinary attack.
    if (getState() != Reviving) {
        FightScene::attackAnimationFinishedCallback(track, loops);
        return;
    }
    if (_ankhForBoss) {
        // Called before the hp is refilled, so the commit is put together while the player's side
        // still holds the hp he fell with.
        loadNextRooster();
    }
    FightSide& revived = getLeftSide();
    revived.hp = FightRules::ankhReviveHp(revived.getTotalHp(), getRuleParams());
    getHUD()->decreaseHP(getLeftSide().hp, getRightSide().hp);
}

void RaidFightScene::endingAnimationFinishedCallback(int track, int loops) {
    // Won and Lost let the base note that the ending has played. After a beaten guardian the same
    // callback brings the next opponent, and in other states it does nothing.
    if (getState() == Won || getState() == Lost) {
        FightScene::endingAnimationFinishedCallback(track, loops);
    } else if (getState() == GuardianBeaten) {
        loadNextRooster();
    }
}

bool RaidFightScene::checkFightFinished() {
    RoosterSkeleton* player = getSkeleton(true);
    RoosterSkeleton* guardian = getSkeleton(false);
    if (_bossPhase) {
        // The rage blow ends the boss turn.
        addStepToJson();
        concludeFight();
        SoundManager::playSound(kWinSound);
        // Set before Boss_end starts, because that animation's impact event makes bossImpact play
        // the player's fall, whose end completes the ending animations.
        _bossEnding = true;
        setState(Won);
        play(player, kIdleAnimation, true);
        if (!playBoss(_boss, kBossEnd, kRoosterSpeed)) {
            // Without the boss's ending nothing would end the fight's animations.
            FightScene::endingAnimationFinishedCallback(0, 1);
        }
        return true;
    }
    const int stage = RaidSystem::getInstance()->getRaidStateForBoss();
    // The player is checked first: if both sides are down, the guardian does not count as beaten
    // and adds nothing to the kill bar.
    if (getLeftSide().hp < 1) {
        // From stage 1 on, a fallen player is not defeated. He is revived and goes straight to the
        // boss, even with guardians left.
        if (stage >= 1) {
            play(guardian, kWinAnimation, false);
            _ankhForBoss = true;
            useAnkh();
            addStepToJson();
            return false;
        }
        setState(Lost);
        play(player, kLoseAnimation, false);
        playOnce(guardian, kWinAnimation, &FightScene::endingAnimationFinishedCallback);
        SoundManager::playSound(kLoseSound);
        addStepToJson();
        // Read by sendCommit to report the fight as not won, and by guardiansCommitted to keep the
        // state at Lost, so it must be set before the commit goes out.
        _stateAfterCommit = Lost;
        _retryCount = 0;
        commitGuardians();
        return false;
    }
    if (getRightSide().hp > 0) {
        return false;
    }
    setState(GuardianBeaten);
    increaseGuardianKillBar();
    SoundManager::playSound(kWinSound);
    play(guardian, kLoseAnimation, false);
    playOnce(player, kWinAnimation, &FightScene::endingAnimationFinishedCallback);
    player->addAnimation(0, kIdleAnimation, true);
    addStepToJson();
    return true;
}

// --- Kill bar --------------------------------------------------------------------------------

void RaidFightScene::increaseGuardianKillBar() {
    RaidSystem* raid = RaidSystem::getInstance();
    raid->addCurrentRoosterScoreToTotal();
    // Read after the score is added, so the bar includes the guardian just beaten. A kill level of
    // 130 is drawn as 100, while the commit sends the level unclamped.
    const auto percent = static_cast<float>(std::clamp(raid->getKillLevel(), 0, 100));
    _killBar->runAction(
        engine::Sequence::create(engine::ProgressTo::create(kKillBarSeconds, percent),
                                 engine::CallFunc::create([this] { checkThreshodTicks(); })));
    // The ticks are checked now and again when the bar has filled; _thresholdShown keeps the
    // second check from repeating a threshold.
    checkThreshodTicks();
}

void RaidFightScene::checkThreshodTicks() {
    const int stage = RaidSystem::getInstance()->getRaidStateForBoss();
    // The stages build on each other: a jump from 0 to 2 shows both thresholds, not just the
    // second.
    if (stage >= 1) {
        showThreshold(0);
    }
    if (stage >= 2) {
        showThreshold(1);
    }
}

void RaidFightScene::showThreshold(int index) {
    engine::Sprite* marker = getThresholdMarker(index);
    // An index out of range gives a null marker, so the test on the left also guards the array
    // access on the right.
    if (!marker || _thresholdShown[static_cast<size_t>(index)]) {
        return;
    }
    _thresholdShown[static_cast<size_t>(index)] = true;
    if (!marker->getChildren().empty()) {
        engine::Node* tick = marker->getChildren().front();
        tick->setOpacity(0);
        tick->setVisible(true);
        tick->runAction(engine::FadeIn::create(kTickFadeSeconds));
    }
    const std::string text = GameHelpers::formatLocalized(
        GameHelpers::getLocalString(kHitTimeKey), RaidSystem::getInstance()->getBossHitTime());
    gdLabel* label = gdLabel::create(text, kHitTimeLabelSize, LabelStyle::FirstOutline);
    if (!label) {
        return;
    }
    const engine::Size size = marker->getContentSize();
    label->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_BOTTOM);
    label->setPosition(engine::Vec2(size.width / 2, size.height * kHitTimeLabelRise));
    label->setColor(kHitTimeColor);
    label->setOpacity(0);
    marker->addChild(label);
    // The label fades in, climbs 8 and fades out, which takes 0.5 + 3 + 0.5 = 4 seconds, then
    // removes itself from the marker.
    label->runAction(engine::Sequence::create(
        engine::FadeIn::create(kHitTimeFadeSeconds),
        engine::MoveBy::create(kHitTimeRiseSeconds, engine::Vec2(0, kHitTimeRise)),
        engine::FadeOut::create(kHitTimeFadeSeconds), engine::RemoveSelf::create()));
}

// --- Ankh, guardians and their commit --------------------------------------------------------

void RaidFightScene::useAnkh() {
    RoosterSkeleton* fallen = getSkeleton(true);
    // Must be set before the animation ends, as attackAnimationFinishedCallback recognises the
    // revival by this state.
    setState(Reviving);
    play(fallen, kLoseAnimation, false);
    engine::TrackEntry* ankh = fallen->addAnimation(0, kAnkhAnimation, false);
    // The revival into the boss turn is free: the consumable slot goes whatever it held.
    getLeftRooster()->unassignItem(RoosterItemSlot::Consumable);
    if (ankh) {
        ankh->setTimeScale(kRoosterSpeed);
        ankh->setCompleteListener([this](engine::TrackEntry* finished, int loops) {
            attackAnimationFinishedCallback(finished->getTrackIndex(), loops);
        });
        return;
    }
    // Deferred and not called directly: checkFightFinished adds the step to the log after useAnkh
    // returns, and a direct call would send the commit before that.
    scheduleOnce([this](float) { attackAnimationFinishedCallback(0, 1); }, 0, kAnkhDoneKey);
}

void RaidFightScene::loadNextRooster() {
    const bool guardiansLeft = !RaidSystem::getInstance()->isGuardiansFinished();
    // The next guardian comes without a commit. The commit is needed once the guardians are
    // finished, or when the player was revived for the boss and skips those who are left.
    if (guardiansLeft && !(getState() == Reviving && _ankhForBoss)) {
        switchRoosters();
        return;
    }
    // Saved before the waiting state overwrites it. The reply restores it, since switchRoosters
    // tells a revival from a beaten guardian by the state.
    _stateAfterCommit = getState();
    setState(WaitingForGuardiansCommit);
    _retryCount = 0;
    commitGuardians();
}

void RaidFightScene::commitGuardians() {
    // Puts the scheduler back to normal speed, so that a sped-up fight does not carry its pace
    // into what follows.
    scheduler()->setTimeScale(1);
    sendCommit(kGuardiansCommit);
}

void RaidFightScene::sendCommit(const char* apiName) {
    RaidSystem* raid = RaidSystem::getInstance();
    FightCommitState state;
    state.gameType = GameType::Raid;
    state.fightId = getFightId();
    const bool guardians = std::string_view(apiName) == kGuardiansCommit;
    // The fight commit follows the boss turn and is reported as won whatever the damage. The
    // guardians' commit is won unless the player was defeated.
    state.won = !guardians || _stateAfterCommit != Lost;
    state.player = &getLeftSide();
    state.opponent = &getRightSide();
    state.statistics = getStatistics();
    state.backgroundType = getBackgroundNumber();
    state.fightVariety = getFightVariety();
    state.log = &getFightAnalytics();
    // The body is a member, so that sendRequestFailed can send the same one again. The raid's own
    // fields are set after build, and therefore win over fields of the same name.
    FightCommitBody::build(state, _raidCommitBody);
    setMember(_raidCommitBody, "raidId", rapidjson::Value(RaidSystem::getRaidID()));
    setMember(_raidCommitBody, "roosterId",
              rapidjson::Value(static_cast<int64_t>(getLeftRooster()->getId())));
    if (guardians) {
        setMember(_raidCommitBody, "guardianLevel", rapidjson::Value(raid->getGuardianIndex() - 1));
        setMember(_raidCommitBody, "point", rapidjson::Value(raid->getKillLevel()));
    } else {
        setMember(_raidCommitBody, "damage", rapidjson::Value(_damage));
    }
    sendRequest(apiName, _raidCommitBody, true, kEmptyPath);
}

void RaidFightScene::guardiansCommitted(const rapidjson::Value& reply) {
    const rapidjson::Value* data =
        reply.IsObject() && reply.HasMember("data") && reply["data"].IsObject() ? &reply["data"]
                                                                                : nullptr;
    // A reply without data, or for a raid other than the current one, cannot continue this fight,
    // so the scene is left.
    if (!data || ParserHelper::tryGetValueByKey<int>(*data, "raidId").value_or(-1) !=
                     RaidSystem::getRaidID()) {
        pop();
        return;
    }
    const int status = ParserHelper::tryGetValueByKey<int>(*data, "status").value_or(0);
    if (status == 2) {
        // The fight is over. After a beaten guardian or a revival the player stands, and his
        // animations have ended already, so the fight ends as won.
        setResult(data);
        if (_stateAfterCommit == Lost) {
            setState(Lost);
        } else {
            setState(Won);
            FightScene::endingAnimationFinishedCallback(0, 1);
        }
        return;
    }
    const double seconds = ParserHelper::tryGetValueByKey<double>(*data, "timeSec").value_or(0);
    // Status 3 opens the boss turn and needs at least one second for it. A missing time reads as 0
    // and is refused, and the negated comparison refuses NaN as well.
    if (status != 3 || !(seconds >= 1)) {
        pop();
        return;
    }
    rageTimeLimit = FightRules::toFloat(seconds);
    setState(_stateAfterCommit);
    switchRoosters();
}

// --- Switching opponents ---------------------------------------------------------------------

void RaidFightScene::switchRoosters() {
    // With the guardians finished the boss is next. A revival forces the same below, even if some
    // guardians are left.
    _bossPhase = RaidSystem::getInstance()->isGuardiansFinished();
    RoosterSkeleton* guardian = getSkeleton(false);
    const float width = getCameraNode()->getContentSize().width;
    engine::FiniteTimeAction* leave = nullptr;
    if (getState() == Reviving) {
        _bossPhase = true;
        // After a revival the guardian is still standing, so he slides away to the right; a beaten
        // one fades out where he lies.
        leave = engine::MoveBy::create(kSlideOutSeconds, engine::Vec2(kSlideOutShare * width, 0));
    } else {
        leave = engine::FadeOut::create(kFadeOutSeconds);
    }
    if (_bossPhase) {
        guardian->runAction(
            engine::Sequence::create(leave, engine::CallFunc::create([this] { bossEnters(); })));
        return;
    }
    // The order matters: the drawing changes while the old guardian is faded out, and MoveTo
    // starts from the place that the change has just given it.
    guardian->runAction(engine::Sequence::create(
        leave, engine::CallFunc::create([this] { changeOpponentRoosterApearance(); }),
        engine::MoveTo::create(kSlideInSeconds, _guardianPlace),
        engine::CallFunc::create([this] { onSwitchRoostersFinished(); })));
}

void RaidFightScene::resetRoosterStates() {
    // The fallen guardian's "Lose" cut its hit short, whose end would free the next turn.
    hitAnimationFinishedCallback();
    // resetPlayersChanceState leaves the player's shield and pending rage as they are, so both are
    // cleared here, or they would carry over to the next opponent.
    for (bool left : {true, false}) {
        FightSide& side = left ? getLeftSide() : getRightSide();
        side.shieldUp = false;
        side.pendingRage = 0;
        getSkeleton(left)->toggleStandAnimation(true, false, engine::Color3B::WHITE, 1, !left);
    }
}

void RaidFightScene::bossEnters() {
    resetRoosterStates();
    // The boss has no rooster of its own: the right side is made again from the last guardian,
    // whose drawing is then hidden behind the boss's skeleton.
    resetPlayersChanceState(getRightRooster());
    getSkeleton(false)->setVisible(false);
    _boss->setPosition(_guardianPlace);
    _boss->setVisible(true);
    getHUD()->moveUp();
    if (engine::TrackEntry* enter = _boss->setAnimation(0, kBossEnter, false)) {
        enter->setTimeScale(kBossSpeed);
        enter->setCompleteListener(
            [this](engine::TrackEntry*, int) { onSwitchRoostersFinished(); });
        return;
    }
    scheduleOnce([this](float) { onSwitchRoostersFinished(); }, 0, kBossDoneKey);
}

void RaidFightScene::changeOpponentRoosterApearance() {
    RoosterSkeleton* drawing = getSkeleton(false);
    RoosterData* next = RaidSystem::getInstance()->getNextRooster();
    if (!next) {
        return;
    }
    setOpponentRooster(next);
    // Starts half a camera width to the right of his place, from where switchRoosters slides him
    // in.
    drawing->setPosition(_guardianPlace +
                         engine::Vec2(getCameraNode()->getContentSize().width / 2, 0));
    drawing->changeRoosterData(next);
    // The fade-out of the guardian before left the shared drawing at opacity 0.
    drawing->setOpacity(255);
    resetRoosterStates();
    drawing->setScale(kGuardianScale, false);
    getRightSide().hp = getRightSide().getTotalHp();
    resetPlayersChanceState(next);
}

void RaidFightScene::onSwitchRoostersFinished() {
    // Both ways in, a new guardian and the boss, meet here. From Start the end of the start
    // animation leads on to startAnimationFinishedCallback.
    setState(Start);
    if (_bossPhase) {
        playBoss(_boss, kBossStart, kBossSpeed);
    }
}

// --- The boss turn ---------------------------------------------------------------------------

void RaidFightScene::update(float dt) {
    // A decided fight no longer runs the turn logic of FightScene::update. The reply and the
    // ending animations may finish in either order, and the ending waits for both.
    if (getState() == Won || getState() == Lost) {
        LayerExtension::update(dt);
        if (getReplyReceived() && getEndingAnimationFinished()) {
            showRaidEnding();
        }
        return;
    }
    FightScene::update(dt);
    if (getState() == BossTurnSetUp) {
        setUpBossTurn();
    }
}

void RaidFightScene::setUpBossTurn() {
    // The rage has to be filled before the popup is made, because decideAttackingRoosterAction
    // answers with rage only in this state and with the counter full. Moving on to
    // WaitingForAction keeps update from setting up the turn again, and lets doAction record the
    // damage.
    setLeftAttacks(true);
    getHUD()->raidSetBossRage();
    hideCombo();
    beginTurn();
    // Made while the state still says boss turn, so that the spree is the rage.
    PatternActionPopup* popup = PatternActionPopup::create(this, false, false);
    setState(WaitingForAction);
    if (popup) {
        pushOverlay(popup);
        return;
    }
    // Without the mini-game the boss turn passes with no taps.
    doAction(FightAction::Rage, 0, 1);
}

void RaidFightScene::bossImpact() {
    if (_bossEnding) {
        shakeScene(kEndingShakes);
        if (getBackground()) {
            getBackground()->setAnimation(kCriticalTrack, kCriticalAnimation, false);
        }
        // The fight is already Won here. The player's fall is the last animation, and its end lets
        // update show the ending.
        playOnce(getSkeleton(true), kLoseAnimation, &FightScene::endingAnimationFinishedCallback);
    } else {
        shakeScene(1);
    }
    SoundManager::playSound(kBossStepSound);
}

void RaidFightScene::shakeScene(unsigned times) {
    // One shake takes 0.04 + 0.03 + 0.06 + 0.03 + 0.04 = 0.2 seconds, so the ending's five take
    // one. It finishes at rotation 0 and scale 1, which leaves the scene straight and lets repeats
    // join smoothly.
    auto* shake =
        engine::Sequence::create(engine::EaseSineIn::create(engine::ScaleTo::create(0.04f, 1.04f)),
                                 engine::EaseSineIn::create(engine::RotateTo::create(0.03f, 2)),
                                 engine::EaseSineIn::create(engine::RotateTo::create(0.06f, -2)),
                                 engine::EaseSineIn::create(engine::RotateTo::create(0.03f, 0)),
                                 engine::EaseSineIn::create(engine::ScaleTo::create(0.04f, 1)));
    runAction(engine::Repeat::create(shake, times));
}

// --- Commits and the ending ------------------------------------------------------------------

void RaidFightScene::concludeFight() {
    // The end event is recorded before sendCommit hands the log to the commit body.
    getFightAnalytics().fightEndEvent();
    scheduler()->setTimeScale(1);
    getHUD()->fightFinished();
    _retryCount = 0;
    sendCommit(kFightCommit);
}

void RaidFightScene::sendRequestSuccedded(const std::string& apiName,
                                          const rapidjson::Value& reply) {
    // Both raid commits go past FightScene's own handling to LayerExtension's, because their
    // replies are dealt with here.
    if (apiName == kGuardiansCommit) {
        LayerExtension::sendRequestSuccedded(apiName, reply);
        guardiansCommitted(reply);
        return;
    }
    if (apiName == kFightCommit) {
        LayerExtension::sendRequestSuccedded(apiName, reply);
        // A reply without "data" has no rewards to show; the fight still ends.
        const bool hasData = reply.IsObject() && reply.HasMember("data");
        setResult(hasData ? &reply["data"] : nullptr);
        return;
    }
    FightScene::sendRequestSuccedded(apiName, reply);
}

void RaidFightScene::sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                                       const rapidjson::Value& reply) {
    if (apiName != kGuardiansCommit && apiName != kFightCommit) {
        FightScene::sendRequestFailed(apiName, cause, reply);
        return;
    }
    LayerExtension::sendRequestFailed(apiName, cause, reply);
    // Callers reset the counter for each new commit. It counts failures, so a limit of 3 would
    // mean three sends in total: the first and two repeats. After that the scene is left.
    ++_retryCount;
    if (_retryCount < kCommitRetryLimit) {
        sendRequest(apiName, _raidCommitBody, true, kEmptyPath);
        return;
    }
    pop();
}

void RaidFightScene::showRaidEnding() {
    const bool won = getState() == Won;
    // Set after the outcome is read, which it overwrites. Leaving Won or Lost also keeps update
    // from showing the ending again on the next frame.
    setState(EndingShown);
    const rapidjson::Document& data = getResult();
    getLeftRooster()->increaseItemsUsecount();
    GameEndingPopup* popup = GameEndingPopup::create(data, won, GameType::Raid);
    if (!popup) {
        CoreHooks::get().showError(GameHelpers::getLocalString(kUnreadableResultKey));
        pop();
        return;
    }
    popup->setRaidInfo(won, _damage);
    pushPopup(popup);
    setPosition(engine::Vec2::ZERO);
}

}  // namespace Galdora
