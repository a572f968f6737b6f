/*
 * Plays the classic turn-based fight between two roosters and commits its result. The tick drives
 * a state machine: a start animation, then turns that pick the attacker, ask for an action, play
 * its animation and look for a winner. Between ticks, callbacks carry it on: the chosen action
 * works out the damage, the skeleton's impact callback takes the HP, and the end of the animation
 * moves the state. The ending needs both the win animation and the commit reply, in either order.
 * Leaving the scene sets the shared time scale back to 1.
 */
#include "game/fight/classic/fight_scene.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "engine/actions/interval_actions.h"
#include "engine/media/skeleton_animation.h"
#include "engine/runtime/director.h"
#include "engine/runtime/random.h"
#include "engine/runtime/scheduler.h"
#include "game/core/data/core_hooks.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/parser_helper.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/analytics_wrapper.h"
#include "game/core/services/service_hooks.h"
#include "game/core/services/sound_manager.h"
#include "game/core/services/user_system.h"
#include "game/fight/classic/fight_hud.h"
#include "game/fight/rules/fight_rules.h"
#include "game/roosters/drawing/rooster_skeleton.h"
#include "game/roosters/inventory_system.h"
#include "game/roosters/rooster_system.h"
#include "game/roosters/weapon_shop_item.h"

namespace Galdora {

namespace {

constexpr const char* kFightEffect = "UI/fight";
constexpr const char* kFightWinSound = "UI/win";
constexpr const char* kFightLoseSound = "UI/loose";
constexpr const char* kRageSoundFormat = "Fight/rage_attacksfx_%d";
constexpr const char* kAttackSoundFormat = "%d/%s";
constexpr const char* kHitSoundFolder = "Hits/";
constexpr const char* kFightStartAnimation = "Start";
constexpr const char* kFightIdleAnimation = "Idle";
constexpr const char* kDefenseAnimation = "Defense";
constexpr const char* kFightWinAnimation = "Win";
constexpr const char* kFightLoseAnimation = "Lose";
constexpr const char* kFightAnkhAnimation = "ankh";
constexpr const char* kRageHitAnimation = "Hit-Rage";
constexpr const char* kFightCriticalAnimation = "Critical cycles";
// Shared key of the zero-delay callbacks that stand in for an animation which could not be played.
constexpr const char* kCompletionKey = "fight_animation_done";
constexpr float kFightRoosterScale = 0.8f;
constexpr float kRoosterOffsetX = 120;
constexpr float kRoosterOffsetY = -115;
constexpr float kDamageLabelRise = 175;
constexpr float kShakeTime = 0.4f;
constexpr float kFightShakeStrength = 10;
// A track of its own, so the critical effect does not replace what the background plays on track
// 0.
constexpr int kFightCriticalTrack = 1;

// Returns null for kinds without a begin event, and initWithGameType then tracks nothing.
const char* beginEvent(GameType gameType) {
    switch (gameType) {
        case GameType::Arena:
            return "fight_arena_begin";
        case GameType::Revenge:
            return "fight_initiate_revenge";
        case GameType::Friend:
            return "fight_initiate_friend";
        case GameType::Campaign:
            return "fight_campaign_begin";
        case GameType::Clan:
            return "fight_initiate_clan";
        case GameType::League:
            return "fight_initiate_league";
        case GameType::Leaderboard:
            return "fight_initiate_leaderboard";
        case GameType::Replay:
            return "fight_initiate_replay";
        case GameType::Tournament:
            return "fight_initiate_tournament";
        default:
            return nullptr;
    }
}

// The director's scheduler serves the whole game, so a time scale set through it reaches beyond
// this scene and has to be set back by hand.
engine::Scheduler* fightScheduler() {
    return engine::Director::getInstance()->getScheduler();
}

bool isCommitApi(const std::string& apiName) {
    // Each kind in this list must have an API name, since comparing a std::string with a null
    // pointer is undefined. A kind that gets a commit name of its own has to join the list as
    // well, or its reply would not be taken for a commit and the ending would go on waiting.
    for (GameType type : {GameType::Arena, GameType::Campaign, GameType::Clan, GameType::Dungeon}) {
        if (apiName == FightCommitBody::getApiName(type)) {
            return true;
        }
    }
    return false;
}

// Null for a missing rooster, an empty slot or an item that is not a WeaponShopItem. doAction
// treats all three alike and asks for the action again.
WeaponShopItem* fightWeaponIn(const RoosterData* rooster, RoosterItemSlot slot) {
    return rooster != nullptr ? dynamic_cast<WeaponShopItem*>(rooster->getAllocatedItem(slot))
                              : nullptr;
}

bool fightIsHealingPotion(const ShopItemBase* item) {
    return item != nullptr && item->getType() == ShopItemType::Consumable &&
           item->getSubType() == FightRules::kHealingPotionSubType;
}

}  // namespace

// --- Construction ----------------------------------------------------------------------------

engine::Scene* FightScene::createScene(GameType gameType, int64_t fightId) {
    engine::Scene* scene = engine::Scene::create();
    if (scene == nullptr) {
        return nullptr;
    }
    // A fight that fails to initialise still gives a scene, only without the fight in it, so a
    // non-null result does not prove that there is a fight.
    if (FightScene* fight = create(gameType, fightId)) {
        scene->addChild(fight);
    }
    return scene;
}

FightScene* FightScene::create(GameType gameType, int64_t fightId) {
    return engine::createRef(new FightScene(), [&](FightScene* scene) {
        return scene->initWithFightId(gameType, fightId);
    });
}

FightScene::~FightScene() = default;

// Common part of both ways to start a fight. The order matters: the camera node comes before the
// roosters, which are placed by its size and added to it, and the roosters come before the HUD,
// whose postInit reads them.
bool FightScene::initWithGameType(GameType gameType) {
    if (const char* event = beginEvent(gameType)) {
        AnalyticsWrapper::trackEvent(event);
    }
    if (!LayerExtension::init()) {
        return false;
    }
    _gameType = gameType;
    _state = Start;
    // Makes the first chooseAttacker call flip _leftAttacks, which initRoosters relies on when it
    // sets the opening side.
    _switchAttacker = true;
    _fightVariety = UserSystem::getInstance()->getFightVariety();
    _params = FightRuleParams::fromGame();

    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    // With the view's size, a middle anchor and a position at the centre, the node covers the view
    // exactly. Its children can use view coordinates, while scaling the node works about the
    // middle of the view.
    _cameraNode = engine::Node::create();
    _cameraNode->setContentSize(visible);
    _cameraNode->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    _cameraNode->setPosition(engine::Vec2(visible.width / 2, visible.height / 2));
    addChild(_cameraNode);
    _dimmingLayer =
        engine::LayerColor::create(engine::Color4B(0, 0, 0, 200), visible.width, visible.height);
    _dimmingLayer->setVisible(false);
    _cameraNode->addChild(_dimmingLayer, kDimmingZOrder);

    if (!initBackground() || !initRoosters()) {
        return false;
    }

    _hud = FightHUD::create(this, gameType);
    if (_hud == nullptr) {
        return false;
    }
    pushOverlay(_hud);
    _hud->setRoosters(_leftRooster, _rightRooster);
    _hud->postInit();

    SoundManager::preloadMusic(_musicPath);
    SoundManager::preloadEffect(kFightEffect);
    // Either item may be null. Without the punch item makeSide is told that there is no punch;
    // without the rage item the automatic choice never offers rage.
    _punchItem = FightRules::getPunchItem();
    _rageItem = FightRules::getRageItem();
    _analytics.fightStartEvent();
    initCombo();
    return true;
}

bool FightScene::initRoosters() {
    RoosterData* player = RoosterSystem::getInstance()->getPlayerRoosterData();
    RoosterData* opponent = getOpponent();
    if (player == nullptr || opponent == nullptr) {
        return false;
    }
    _leftRooster = player;
    _rightRooster = opponent;
    // A replay shows the fight with the sides exchanged and nobody choosing: the player's rooster
    // stands on the right. Everything below works with the swapped pointers, so the swap has to
    // come first.
    if (_gameType == GameType::Replay) {
        std::swap(_leftRooster, _rightRooster);
        _automatic = true;
    }
    _leftSkeleton = RoosterSkeleton::create(_leftRooster);
    _rightSkeleton = RoosterSkeleton::create(_rightRooster);
    if (_leftSkeleton == nullptr || _rightSkeleton == nullptr) {
        return false;
    }
    const engine::Size visible = _cameraNode->getContentSize();
    const engine::Vec2 centre(visible.width / 2, visible.height / 2);
    for (bool left : {true, false}) {
        RoosterSkeleton* skeleton = getSkeleton(left);
        skeleton->setDirection(left ? RoosterDirection::PlayerSide
                                    : RoosterDirection::OpponentSide);
        skeleton->toggleStandAnimation(true, false, engine::Color3B::WHITE, 1, !left);
        skeleton->setScale(kFightRoosterScale, false);
        // Both stand the same distance from the middle: in a view 960 wide and 640 high the centre
        // is (480, 320), which puts the left rooster at (360, 205) and the right one at (600,
        // 205).
        skeleton->setPosition(
            centre + engine::Vec2(left ? -kRoosterOffsetX : kRoosterOffsetX, kRoosterOffsetY));
        _cameraNode->addChild(skeleton, kBackZOrder);
    }

    // The side drawn as first attacker gives the first action to the other one.
    const bool rightFirst = engine::Random::uniformInt(0, 1) == 1 ||
                            UserSystem::getInstance()->getIsTutorial() ||
                            _gameType == GameType::Raid;
    // chooseAttacker flips this before the first turn. In the tutorial rightFirst is true, so the
    // value starts as false, becomes true at the flip, and the left side acts first.
    _leftAttacks = !rightFirst;

    // A plain setup with full HP. initWithFightId replaces both sides with the ones makeSide
    // builds, while initWithSteps keeps these.
    _left.rooster = _leftRooster;
    _left.rightSide = false;
    _left.hp = _left.getTotalHp();
    _right.rooster = _rightRooster;
    _right.rightSide = true;
    _right.hp = _right.getTotalHp();
    return true;
}

// Prepares a fight that is played live. The sides are made only after the common part, because
// they need the roosters, the rule parameters and the knowledge whether a punch item exists.
bool FightScene::initWithFightId(GameType gameType, int64_t fightId) {
    if (!initWithGameType(gameType)) {
        return false;
    }
    _fightId = fightId;
    const bool punchExists = _punchItem != nullptr;
    _left = FightRules::makeSide(_leftRooster, false, punchExists, _params);
    _right = FightRules::makeSide(_rightRooster, true, punchExists, _params);

    // Every item the player carries into the fight wears by one use.
    if (gameType == GameType::PatternTraining) {
        return true;
    }
    // Taken from the system and not from _leftRooster, since the left side is not the player's in
    // a replay.
    const RoosterData* player = RoosterSystem::getInstance()->getPlayerRoosterData();
    std::vector<int> worn;
    for (int slot = 0; slot < kRoosterItemSlotCount; ++slot) {
        const RoosterShopItem* item = player->getAllocatedItem(static_cast<RoosterItemSlot>(slot));
        if (item == nullptr) {
            continue;
        }
        // In a dungeon only consumables wear: with a weapon, an armour and a potion assigned, just
        // the potion's id is listed. Other kinds of fight list all three.
        if (gameType == GameType::Dungeon && item->getType() != ShopItemType::Consumable) {
            continue;
        }
        worn.push_back(static_cast<int>(item->getId()));
    }
    if (!worn.empty()) {
        InventorySystem::getInstance()->decreaseRemainingCountForItems(worn, 1);
    }
    return true;
}

bool FightScene::initWithSteps(GameType gameType, const rapidjson::Value& steps) {
    // The array check comes first, so malformed steps are refused before anything is built or
    // tracked.
    if (!steps.IsArray() || !initWithGameType(gameType)) {
        return false;
    }
    // A deep copy into the scene's own allocator, so the caller's document need not outlive this
    // call.
    _steps.CopyFrom(steps, _steps.GetAllocator());
    return true;
}

void FightScene::setOpponentRooster(RoosterData* rooster) {
    // The rooster is held in two places, here for drawing and items and in the side for the rules,
    // and both must point to the same one.
    _rightRooster = rooster;
    _right.rooster = rooster;
}

void FightScene::setResult(const rapidjson::Value* data) {
    // Kept as a value: a number that JSON text cannot hold (2e308 reads as infinity) would
    // not survive a round trip through text.
    if (data != nullptr) {
        _result.CopyFrom(*data, _result.GetAllocator());
    } else {
        _result.SetObject();
    }
    // One of the two conditions update waits for before it shows the ending. It is also set when
    // there is nothing to commit, or the finished fight would stay on screen.
    _replyReceived = true;
}

RoosterData* FightScene::getOpponent() {
    return RoosterSystem::getInstance()->getOpponentRoosterData();
}

// --- Entering and leaving --------------------------------------------------------------------

void FightScene::onEnter() {
    LayerExtension::onEnter();
    for (bool left : {true, false}) {
        if (RoosterSkeleton* skeleton = getSkeleton(left)) {
            // Both skeletons report their impacts to the same method, which tells the sides apart
            // by _leftAttacks. The callback holds a bare this, so onExit clears it before letting
            // the skeletons go.
            skeleton->setImpactCallback([this](int hits) { impactTime(hits); });
        }
    }
    if (!UserSystem::getInstance()->getIsTutorial()) {
        return;
    }
    // The tutorial starts frozen, and closing its step brings time back through
    // setTimeScaleToNormal.
    fightScheduler()->setTimeScale(0);
    ServiceHooks& hooks = ServiceHooks::get();
    // Without the tutorial step nothing would ever restore time. Starting a step clears its
    // close callback, so the callback comes after.
    if (!hooks.startTutorialStep(kTutorialFightStep, this, {})) {
        fightScheduler()->setTimeScale(1);
        return;
    }
    // The callback owns a reference, so the scene stays alive for as long as the tutorial may call
    // it. onExit replaces the callback with an empty one, which gives the reference back.
    engine::RefPtr<FightScene> self(this);
    hooks.setTutorialCloseCallback([self](int step, const std::vector<engine::Node*>& nodes) {
        self->setTimeScaleToNormal(step, nodes);
    });
}

void FightScene::onEnterTransitionDidFinish() {
    LayerExtension::onEnterTransitionDidFinish();
    // Waits for the transition to end, so the music of the screen before plays on until the fight
    // is fully in view.
    SoundManager::stopMusic();
    SoundManager::playMusic(_musicPath);
    SoundManager::playSound(kFightEffect);
}

void FightScene::onExit() {
    // Wear is charged when the fight is set up, but the items stay assigned until the fight is
    // left, so one that breaks can still be used to the end.
    RoosterSystem::getInstance()->unassignBrokenItems();
    for (RoosterSkeleton** skeleton : {&_leftSkeleton, &_rightSkeleton}) {
        // The callback goes first, as it captures this scene. The pointer is then nulled, and the
        // checks in onEnter and update turn a missing skeleton into no work.
        if (*skeleton != nullptr) {
            (*skeleton)->setImpactCallback({});
            (*skeleton)->removeFromParent();
            *skeleton = nullptr;
        }
    }
    SoundManager::stopMusic();
    SoundManager::stopEffects();
    // The fast or frozen time of the fight must not outlive it.
    fightScheduler()->setTimeScale(1);
    if (UserSystem::getInstance()->getIsTutorial()) {
        ServiceHooks::get().setTutorialCloseCallback({});
    }
    LayerExtension::onExit();
}

void FightScene::setTimeScaleToNormal(int step, const std::vector<engine::Node*>& nodes) {
    // The rage step gets the HUD's left bar background on loan and hands it back as the first
    // node; the HUD must take it again to keep drawing its bar.
    if (step == kRageTutorialStep && !nodes.empty() && _hud != nullptr) {
        _hud->setLeftRageBarBg(dynamic_cast<engine::Sprite*>(nodes.front()));
    }
    fightScheduler()->setTimeScale(1);
    // The rage tutorial pauses the director itself, which a time scale of 1 does not undo, hence
    // the resume. The finished flag goes into the rage calculation of each later attack.
    if (_rageTutorialShown) {
        _rageTutorialFinished = true;
        engine::Director::getInstance()->resume();
    }
}

// --- The tick --------------------------------------------------------------------------------

void FightScene::update(float dt) {
    LayerExtension::update(dt);
    switch (_state) {
        case Start:
            if (_leftSkeleton == nullptr || _rightSkeleton == nullptr) {
                return;
            }
            _rightSkeleton->setAnimation(0, kFightStartAnimation, false);
            // The skeletons' start animations are set once, as the next tick already finds another
            // state. The left rooster's animation alone ends the wait; the right one has no
            // listener.
            _state = WaitingForStart;
            playOnce(_leftSkeleton, kFightStartAnimation,
                     &FightScene::startAnimationFinishedCallback);
            break;
        case ChooseAttacker:
            // A new turn puts the idle animation on track 0, where the hit animation runs, so the
            // turn waits until the defender has finished reacting.
            if (!_hitAnimationRunning) {
                chooseAttacker();
            }
            break;
        case AskAction:
            // Must be set before the call: the automatic choice runs doAction inside askForAction,
            // and doAction ignores any other state. doAction then moves the state on, which a
            // later assignment here would overwrite.
            _state = WaitingForAction;
            askForAction();
            break;
        case Won:
        case Lost:
            // The reply may come before or after the win animation, so both flags are tested on
            // each tick until both are true.
            if (_replyReceived && _endingAnimationFinished) {
                showEnding();
            }
            break;
        default:
            break;
    }
}

// Plays an animation on track 0 and calls done when it completes. The turn hangs on that call, so
// an empty name, a missing skeleton or an animation that cannot be set must still lead to it.
void FightScene::playOnce(RoosterSkeleton* skeleton, const std::string& animation,
                          void (FightScene::*done)(int, int)) {
    engine::TrackEntry* entry = skeleton != nullptr && !animation.empty()
                                    ? skeleton->setAnimation(0, animation, false)
                                    : nullptr;
    if (entry != nullptr) {
        entry->setTimeScale(kSkeletonTimeScale);
        entry->setCompleteListener([this, done](engine::TrackEntry* finished, int loops) {
            (this->*done)(finished->getTrackIndex(), loops);
        });
        return;
    }
    // Deferred to the scheduler and not called at once, so the caller finishes its own work first,
    // just as with a real animation. The arguments stand for track 0 and one completed loop.
    scheduleOnce([this, done](float) { (this->*done)(0, 1); }, 0, kCompletionKey);
}

void FightScene::startAnimationFinishedCallback(int, int) {
    _state = ChooseAttacker;
}

void FightScene::hideCombo() {
    if (_comboSprite != nullptr) {
        _comboSprite->setVisible(false);
    }
    _comboCount = 0;
}

// Opens a turn. Normally the sides change and the combo ends; after a consumable _switchAttacker
// is false and the same side goes on. The first extra turn finds a count of 0, reports a combo
// start and makes it 1; the second reports a streak of 1 and makes it 2.
void FightScene::chooseAttacker() {
    if (_switchAttacker) {
        hideCombo();
        _leftAttacks = !_leftAttacks;
    } else {
        if (_comboCount == 0) {
            _analytics.addComboStart(_leftAttacks);
        } else {
            _analytics.addComboStreak(_comboCount, _leftAttacks);
        }
        ++_comboCount;
        if (_leftAttacks && _comboCount > _statistics.longestCombo) {
            _statistics.longestCombo = _comboCount;
        }
        showCombo();
    }
    // Holds for one turn only: a further extra turn has to be earned by clearing the flag again.
    _switchAttacker = true;
    beginTurn();
    _state = AskAction;
}

void FightScene::beginTurn() {
    // Until the action is chosen the defender is drawn in front; doAction turns the order round
    // for the attack itself.
    attackerSkeleton()->setLocalZOrder(kBackZOrder);
    defenderSkeleton()->setLocalZOrder(kFrontZOrder);
    for (bool left : {true, false}) {
        // A raised shield lasts into the opponent's turn, so that rooster keeps its defence pose
        // instead of going idle.
        if (!(left ? _left : _right).shieldUp) {
            if (engine::TrackEntry* idle =
                    getSkeleton(left)->setAnimation(0, kFightIdleAnimation, true)) {
                idle->setTimeScale(kSkeletonTimeScale);
            }
        }
    }
    ++_turnCount;
    // What the last action left behind is cleared here, because impactTime reads these values and
    // a new action need not set all of them: a shield sets no damage, for instance.
    _dodgeShown = false;
    _critical = false;
    _dodged = false;
    _actionDamage = 0;
    _ankhUsed = false;
    // A critical hit shakes this layer, and each turn starts from its proper place again.
    setPosition(engine::Vec2::ZERO);
}

// The automatic choice is made up front, as it serves both the sides nobody plays and the turns
// whose popup cannot open. Each path ends in doAction, either from here or later from a popup,
// with _state at WaitingForAction until then.
void FightScene::askForAction() {
    const FightAction decided = decideAttackingRoosterAction();
    const float grade = decideAttackingRoosterAttackGrade();
    ScreenOpeners& openers = ScreenOpeners::get();
    const bool tutorial = UserSystem::getInstance()->getIsTutorial();
    const auto& patternPopup =
        tutorial ? openers.tutPatternActionPopup : openers.patternActionPopup;
    // A popup that is not built yet leaves the choice to the automatic play, so that the
    // fight never waits for a screen that cannot come.
    const auto openPattern = [&](bool defense) {
        patternPopup(this, defense);
        if (!patternPopup.isSet()) {
            doAction(decided, grade, 1.0f);
        }
    };
    const bool playerChooses = _leftAttacks && !_automatic;
    switch (_fightVariety) {
        // This variety has no grades: both are passed as 1, also for automatic turns.
        case 0:
            if (playerChooses) {
                openers.selectActionPopup(this);
                if (!openers.selectActionPopup.isSet()) {
                    doAction(decided, 1.0f, 1.0f);
                }
            } else {
                doAction(decided, 1.0f, 1.0f);
            }
            break;
        case 1:
            doAction(decided, grade, 1.0f);
            break;
        case 2:
        case 3:
            if (playerChooses) {
                openPattern(false);
            } else {
                doAction(decided, grade, 1.0f);
            }
            break;
        case 4:
            // Here the player has a part in both turns, attacking on the left's and defending on
            // the right's. _automatic is looked at only when the left attacks.
            if (!_leftAttacks) {
                openPattern(true);
            } else if (_automatic) {
                doAction(decided, grade, 1.0f);
            } else {
                openPattern(false);
            }
            break;
        default:
            break;
    }
}

void FightScene::placeActionPopup(LayerExtension* popup) {
    if (popup == nullptr) {
        return;
    }
    // In this variety the popup belongs to the fight picture and moves with the camera node. In
    // the others it is an ordinary overlay above the scene.
    if (_fightVariety == 4) {
        popup->setLayerKind(Overlay);
        _cameraNode->addChild(popup, kActionPopupZOrder);
    } else {
        pushOverlay(popup);
    }
}

// --- Rules the popups read -------------------------------------------------------------------

FightAction FightScene::decideAttackingRoosterAction() {
    // Without a rage weapon in the catalogue a full rage bar is no choice: the rage attack
    // would find nothing to act with and the turn would be asked again for ever.
    const bool canUseRage =
        _rageItem != nullptr && _hud != nullptr && _hud->getCanUseRage(_leftAttacks);
    const FightAction action = FightRules::decideAction(
        attacker(), defender().shieldUp, _fightVariety, canUseRage, engine::Random::source(),
        [] { return engine::Random::lrand48(); });
    if (action == FightAction::Rage && _leftAttacks) {
        ++_statistics.rageAttacks;
    }
    return action;
}

// Rates the attack by the current HP of both sides, so the value is good only for the turn in
// which it is asked.
float FightScene::decideAttackingRoosterAttackGrade() const {
    return FightRules::attackGrade(attacker().hp, defender().hp);
}

bool FightScene::getActionIsAvailable(FightAction action) const {
    return FightRules::isActionAvailable(attacker(), action, _fightVariety);
}

int FightScene::getPunchDamage() const {
    if (_punchItem == nullptr) {
        return 0;
    }
    // Uses the same attacker, defender and item data as a real punch, but passes neither a random
    // source nor a grade, so the popup gets the base figure and not a rolled result.
    FightRules::DamageInput input;
    input.attacker = FightRules::attackerOf(attacker());
    input.defender = FightRules::defenderOf(defender());
    input.item = FightRules::itemOf(*_punchItem);
    return FightRules::baseDamage(input, false, _params);
}

void FightScene::updateDrawChances() {
    FightRules::updateDrawChances(attackerSide(), _lastAction);
    // The bar is emptied once the turn has ended, not when the rage attack starts.
    if (_lastAction == FightAction::Rage && _hud != nullptr) {
        _hud->resetRage(_leftAttacks);
    }
}

// --- Actions ---------------------------------------------------------------------------------

void FightScene::doAction(FightAction action, float attackGrade, float defenseGrade) {
    _currentItem = nullptr;
    // One answer per turn: the first moves the state on, so a second one, such as a late popup
    // call, changes nothing in the fight.
    if (_state != WaitingForAction) {
        return;
    }
    _lastAction = action;
    const int actionValue = static_cast<int>(action);
    if (_leftAttacks && attackGrade > 1 && actionValue < 3) {
        ++_statistics.highGradeActions;
    }

    FightSide& acting = attackerSide();
    FightSide& target = defenderSide();
    RoosterData* actingRooster = getAttackerRooster();
    WeaponShopItem* item = nullptr;
    switch (action) {
        case FightAction::Punch:
            item = _punchItem;
            break;
        case FightAction::FirstWeapon:
            item = fightWeaponIn(actingRooster, RoosterItemSlot::FirstWeapon);
            break;
        case FightAction::SecondWeapon:
            item = fightWeaponIn(actingRooster, RoosterItemSlot::SecondWeapon);
            break;
        case FightAction::Shield:
            acting.shieldUp = true;
            // The shield stays up until an attack meets it or a healing potion is used.
            acting.shield.current = -1;
            break;
        case FightAction::Consumable:
            item = fightWeaponIn(actingRooster, RoosterItemSlot::Consumable);
            break;
        case FightAction::Rage:
            item = _rageItem;
            SoundManager::playSound(
                GameHelpers::formatLocalized(kRageSoundFormat, actingRooster->getRace()));
            break;
        default:
            break;
    }

    // From here the attack takes the stage: the focus and both glows go, and the attacker is drawn
    // in front, the reverse of the order in beginTurn.
    unFocus();
    _leftSkeleton->toggleGlow(false, true);
    _rightSkeleton->toggleGlow(false, true);
    attackerSkeleton()->setLocalZOrder(kFrontZOrder);
    defenderSkeleton()->setLocalZOrder(kBackZOrder);

    if (item != nullptr) {
        _currentItem = item;
        if (item->getSubType() != 0) {
            ++acting.itemUses[static_cast<int>(item->getId())];
        }
        const bool potion = fightIsHealingPotion(item);
        // A healing potion takes down both shields. With the target's still up, the branch below
        // would count the potion as a blocked attack and it would heal nothing.
        if (potion) {
            acting.shieldUp = false;
            target.shieldUp = false;
        }
        // A raised shield stops one attack whole, a rage attack included, and is spent by it. The
        // damage rules are skipped, so such an attack adds no rage and no statistics.
        if (target.shieldUp) {
            _dodged = true;
            _critical = false;
            _actionDamage = 0;
            target.shieldUp = false;
        } else {
            FightRules::DamageInput input;
            input.attacker = FightRules::attackerOf(acting);
            input.defender = FightRules::defenderOf(target);
            input.item = FightRules::itemOf(*item);
            input.action = action;
            input.attackGrade = attackGrade;
            input.defenseGrade = defenseGrade;
            input.attackerHp = acting.hp;
            input.attackerTotalHp = acting.getTotalHp();
            const FightRules::DamageResult result =
                FightRules::calculateDamage(input, _params, engine::Random::source());
            _actionDamage = result.damage;
            _critical = result.critical;
            _dodged = result.dodged;
            // Healing counts at once, so the bars are refreshed here; damage waits in
            // _actionDamage for the impact.
            if (result.healedHp) {
                acting.hp = *result.healedHp;
                _hud->decreaseHP(_left.hp, _right.hp);
            }
            if (_leftAttacks) {
                _statistics.criticalHits += _critical ? 1 : 0;
            } else if (_dodged) {
                ++_statistics.dodgedAttacks;
            } else {
                ++_statistics.attacksTaken;
            }
            FightRules::RageInput rage;
            rage.leftActs = _leftAttacks;
            rage.critical = _critical;
            rage.dodged = _dodged;
            rage.healingPotion = potion;
            rage.tutorial = UserSystem::getInstance()->getIsTutorial();
            rage.rageTutorialFinished = _rageTutorialFinished;
            rage.rageEnabled = UserSystem::getInstance()->getIsRage();
            // The rage goes to the side being attacked, hence the negation. It is only stored now,
            // and the orbs fly when the blow lands.
            addRageOrb(FightRules::rageGain(rage), !_leftAttacks, false);
        }

        const std::string animation = item->getAttackAnimation();
        const std::string sound = item->getAttackSfx();
        // The race picks the folder: race 3 with the sound "peck" plays "3/peck".
        if (!sound.empty()) {
            SoundManager::playSound(
                GameHelpers::formatLocalized(kAttackSoundFormat, actingRooster->getRace(), sound));
        }
        attackerSkeleton()->attackNumber = item->getAttackAnimationNumber();
        // Set before the animation starts, because its finish callback does nothing unless an
        // attack is running.
        _state = AttackRunning;
        playOnce(attackerSkeleton(), animation, &FightScene::attackAnimationFinishedCallback);
    } else if (action == FightAction::Shield) {
        _state = AttackRunning;
        playOnce(attackerSkeleton(), kDefenseAnimation,
                 &FightScene::attackAnimationFinishedCallback);
    } else {
        // Nothing to act with (no item, or an empty weapon slot): the action is asked again.
        _state = AskAction;
    }
    FightRules::applyCooldowns(acting, action);
}

// With showNow the orbs go to the HUD at once. Without it the amount is added to the side's
// pending rage, which impactTime hands over. Zero or less is ignored.
void FightScene::addRageOrb(int amount, bool left, bool showNow) {
    if (amount <= 0) {
        return;
    }
    if (showNow) {
        if (_hud != nullptr) {
            _hud->addRageOrb(amount, left);
        }
        return;
    }
    (left ? _left : _right).pendingRage += amount;
}

void FightScene::addOrb(bool left) {
    addRageOrb(FightHUD::kRagePerOrb, left, true);
}

// Called at the moment a blow lands. hits is the number of blows the attack is split into, and
// each call takes one share of the damage.
void FightScene::impactTime(int hits) {
    for (bool left : {true, false}) {
        FightSide& side = left ? _left : _right;
        if (side.pendingRage > 0) {
            addRageOrb(side.pendingRage, left, true);
            // Cleared at once, so the later blows of the same attack do not send the same orbs
            // again.
            side.pendingRage = 0;
        }
    }
    // At least one hit, which also keeps the division below from dividing by zero. 90 damage over
    // 3 hits takes 30 each time; 2 damage over 5 hits would round to 0 and takes 1 instead; an
    // attack without damage stays at 0.
    hits = std::max(hits, 1);
    const int damage = _actionDamage == 0 ? 0 : std::max(1, _actionDamage / hits);

    RoosterSkeleton* target = defenderSkeleton();
    if (_currentItem != nullptr && target != nullptr) {
        const std::string hit =
            _lastAction == FightAction::Rage ? kRageHitAnimation : _currentItem->getHitAnimation();
        if (!_dodged) {
            if (!hit.empty()) {
                // Holds back the next turn until hitAnimationFinishedCallback clears it. It is set
                // before playOnce, so the callback cannot come first.
                _hitAnimationRunning = true;
                playOnce(target, hit, &FightScene::hitAnimationFinishedFor);
                showDamageLabel(target->getPosition() + engine::Vec2(0, kDamageLabelRise), damage,
                                _critical);
            }
        } else if (!_dodgeShown) {
            _dodgeShown = true;
            const std::string dodge = _currentItem->getDodgeAnimation();
            if (!dodge.empty()) {
                if (engine::TrackEntry* entry = target->setAnimation(0, dodge, false)) {
                    entry->setTimeScale(kSkeletonTimeScale);
                }
            }
        }
    }

    if (_critical) {
        runAction(engine::Shake::create(kShakeTime, kFightShakeStrength));
        if (_background != nullptr) {
            _background->setAnimation(kFightCriticalTrack, kFightCriticalAnimation, false);
        }
        showFeedback(FeedbackType::Critical);
    }

    if (_leftAttacks) {
        decreaseOpponentHp(damage);
    } else {
        decreasePlayerHp(damage);
    }
    _hud->decreaseHP(_left.hp, _right.hp);

    if (_currentItem != nullptr) {
        const std::string itemSound = _currentItem->getHitSfx();
        if (!itemSound.empty()) {
            SoundManager::playSound(kHitSoundFolder + itemSound);
        }
    }
    // The armour in this slot adds its own sound to that of the item.
    if (const RoosterShopItem* armour =
            defenderRooster()->getAllocatedItem(RoosterItemSlot::SecondArmor)) {
        const std::string armourSound = armour->getHitSfx();
        if (!armourSound.empty()) {
            SoundManager::playSound(kHitSoundFolder + armourSound);
        }
    }
}

void FightScene::hitAnimationFinishedFor(int, int) {
    hitAnimationFinishedCallback();
}

void FightScene::hitAnimationFinishedCallback() {
    _hitAnimationRunning = false;
}

void FightScene::decreasePlayerHp(int amount) {
    // Stops at 0: 20 HP less 35 leaves 0 and not -15. Only a real loss unlocks the consumable, so
    // a dodged or blocked attack does not.
    _left.hp = std::max(0, _left.hp - amount);
    if (amount > 0) {
        FightRules::unlockConsumable(_left);
    }
}

void FightScene::decreaseOpponentHp(int amount) {
    _right.hp = std::max(0, _right.hp - amount);
    if (amount > 0) {
        FightRules::unlockConsumable(_right);
    }
}

void FightScene::attackAnimationFinishedCallback(int, int) {
    // The ankh animation ends in this same callback. The defender gets its new HP, and as
    // _switchAttacker is still true, the revived side acts next.
    if (_state == Reviving) {
        _state = ChooseAttacker;
        FightSide& revived = defenderSide();
        revived.hp = FightRules::ankhReviveHp(revived.getTotalHp(), _params);
        // The fall replaced whatever ran on track 0, possibly the hit animation, whose end may
        // then never be reported. Left at true, the flag would keep update from starting another
        // turn.
        _hitAnimationRunning = false;
        _hud->decreaseHP(_left.hp, _right.hp);
        return;
    }
    if (_state != AttackStarting && _state != AttackRunning) {
        return;
    }
    // A consumable is used up by its action and earns its side another turn.
    if (_currentItem != nullptr && _currentItem->getType() == ShopItemType::Consumable) {
        getAttackerRooster()->unassignItem(RoosterItemSlot::Consumable);
        _switchAttacker = false;
    }
    // The state is tested again because checkFightFinished can change it while returning false: an
    // ankh sets Reviving, and the next turn must wait for that animation.
    if (!checkFightFinished() && (_state == AttackStarting || _state == AttackRunning)) {
        updateDrawChances();
        _state = ChooseAttacker;
    }
}

// Tries to save the fallen side and uses up the ankh if there is one. It looks at the defender
// only, since that is the side an attack takes HP from.
bool FightScene::checkAnkhUsage() {
    RoosterData* rooster = defenderRooster();
    const RoosterShopItem* item = rooster->getAllocatedItem(RoosterItemSlot::Consumable);
    if (item == nullptr || item->getType() != ShopItemType::Consumable ||
        item->getSubType() != FightRules::kAnkhSubType) {
        return false;
    }
    _state = Reviving;
    RoosterSkeleton* skeleton = defenderSkeleton();
    engine::TrackEntry* lose = skeleton->setAnimation(0, kFightLoseAnimation, false);
    // Queued behind the fall on the same track, so the rooster goes down first and then rises.
    // Only this second animation has a listener.
    engine::TrackEntry* ankh = skeleton->addAnimation(0, kFightAnkhAnimation, false);
    if (lose != nullptr) {
        lose->setTimeScale(kSkeletonTimeScale);
    }
    if (ankh != nullptr) {
        ankh->setTimeScale(kSkeletonTimeScale);
        ankh->setCompleteListener([this](engine::TrackEntry* finished, int loops) {
            attackAnimationFinishedCallback(finished->getTrackIndex(), loops);
        });
    } else {
        scheduleOnce([this](float) { attackAnimationFinishedCallback(0, 1); }, 0, kCompletionKey);
    }
    // The id is read before the item leaves its slot.
    ++defenderSide().itemUses[static_cast<int>(item->getId())];
    rooster->unassignItem(RoosterItemSlot::Consumable);
    _ankhUsed = true;
    return true;
}

bool FightScene::checkFightFinished() {
    // checkAnkhUsage changes the fight, so it may run only for a side at 0 HP, which the order of
    // each test ensures. With the left at 0 and an ankh assigned, leftStands is true, the right
    // still has HP, and the fight goes on in the Reviving state.
    const bool leftStands = _left.hp > 0 || checkAnkhUsage();
    if (leftStands && (_right.hp > 0 || checkAnkhUsage())) {
        return false;
    }
    const bool won = leftStands;
    _state = won ? Won : Lost;
    SoundManager::playSound(won ? kFightWinSound : kFightLoseSound);
    RoosterSkeleton* winner = won ? _leftSkeleton : _rightSkeleton;
    RoosterSkeleton* loser = won ? _rightSkeleton : _leftSkeleton;
    if (engine::TrackEntry* lose = loser->setAnimation(0, kFightLoseAnimation, false)) {
        lose->setTimeScale(kSkeletonTimeScale);
    }
    // The left rooster's animation ends the fight when it won, the right one's when it lost.
    playOnce(winner, kFightWinAnimation, &FightScene::endingAnimationFinishedCallback);
    // Comes after _state is set, because the commit reads the winner from it.
    concludeFight();
    return true;
}

void FightScene::endingAnimationFinishedCallback(int, int) {
    _endingAnimationFinished = true;
}

// --- Speed and play mode ---------------------------------------------------------------------

void FightScene::automaticFight() {
    _automatic = true;
}

void FightScene::manualFight() {
    // Fast speed belongs to automatic play, so taking over by hand also ends it.
    _automatic = false;
    _fastSpeed = false;
    fightScheduler()->setTimeScale(1);
}

void FightScene::normalSpeedFight() {
    _fastSpeed = false;
    fightScheduler()->setTimeScale(1);
}

void FightScene::fastSpeedFight() {
    // Ignored in manual play, so the player is never asked to choose at fast speed.
    if (!_automatic) {
        return;
    }
    _fastSpeed = true;
    fightScheduler()->setTimeScale(kFastTimeScale);
}

void FightScene::tutorialCallback() {
    fightScheduler()->setTimeScale(1);
}

// --- Commit ----------------------------------------------------------------------------------

void FightScene::concludeFight() {
    // Runs once when the fight is decided and again for each retry of a failed commit. It needs
    // _state to be still Won or Lost, which holds because only showEnding moves it on, and that
    // waits for the reply.
    _analytics.fightEndEvent();
    fightScheduler()->setTimeScale(1);
    _hud->fightFinished();

    const char* apiName = FightCommitBody::getApiName(_gameType);
    if (apiName == nullptr) {
        // Nothing to commit for this kind: the ending comes without rewards.
        setResult(nullptr);
        return;
    }
    FightCommitState state;
    state.gameType = _gameType;
    state.fightId = _fightId;
    state.won = _state == Won;
    // The state only points to the sides, the analytics and the like, and lives no longer than
    // this call, so the body has to be built right away.
    state.player = &_left;
    state.opponent = &_right;
    if (_gameType == GameType::Dungeon) {
        state.dungeonId = ServiceHooks::get().currentDungeonId();
    }
    state.statistics = _statistics;
    state.backgroundType = _backgroundNumber;
    state.fightVariety = _fightVariety;
    state.log = &_analytics;
    FightCommitBody::build(state, _commitBody);

    // A retry may find a waiting sprite still there; removing it first keeps them from piling up.
    removeWaitingSprite();
    showWaitingSprite();
    sendRequestWithoutBlackBack(apiName, _commitBody, kEmptyPath);
}

void FightScene::sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) {
    if (isCommitApi(apiName)) {
        // Any accepted commit ends the fight; a reply without "data" has no rewards to show.
        const bool hasData = reply.IsObject() && reply.HasMember("data");
        // The result is stored before the dungeon update, so a failure there cannot hold back the
        // ending.
        setResult(hasData ? &reply["data"] : nullptr);
        if (hasData) {
            const rapidjson::Value& data = reply["data"];
            if (_gameType == GameType::Dungeon) {
                try {
                    ServiceHooks::get().updateDungeonUserData(data);
                } catch (const std::exception&) {
                    // A malformed dungeon part leaves the dungeon as it was; the fight still ends.
                }
            }
        }
        removeWaitingSprite();
        removeChildByTag(kCommitChildTag);
    }
    LayerExtension::sendRequestSuccedded(apiName, reply);
}

void FightScene::sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                                   const rapidjson::Value& reply) {
    // Requests other than the commit fail in the ordinary way and do not touch the retry count.
    if (!isCommitApi(apiName)) {
        LayerExtension::sendRequestFailed(apiName, cause, reply);
        return;
    }
    // This answer to a clan commit is taken as final: the scene is left without another try.
    if (_gameType == GameType::Clan && cause == FetchFailCause::UnknownMessage) {
        LayerExtension::sendRequestFailed(apiName, cause, reply);
        pop();
        return;
    }
    removeChildByTag(kCommitChildTag);
    removeWaitingSprite();
    ++_commitFailures;
    // With a limit of n, the first n - 1 failures each send the commit again and the nth leaves
    // the fight with an error message. The count is never reset, so the tries cannot go on for
    // ever.
    if (_commitFailures < kCommitRetryLimit) {
        LayerExtension::sendRequestFailed(apiName, cause, reply);
        concludeFight();
        return;
    }
    pop();
    LayerExtension::sendRequestFailed(apiName, cause, reply);
    CoreHooks::get().showError(GameHelpers::getLocalString(kCommitFailedKey));
}

void FightScene::showEnding() {
    // Read before the state changes. EndingShown then keeps the next tick from opening a second
    // ending.
    const bool won = _state == Won;
    _state = EndingShown;
    if (_gameType == GameType::Replay) {
        pop();
        return;
    }
    const auto& ending = ScreenOpeners::get().gameEndingPopup;
    // The ending is built from the server's reply; if that fails with an exception, the fight is
    // simply left.
    try {
        ending(this, _result, won, _gameType);
    } catch (const std::exception&) {
        pop();
        return;
    }
    // Without the ending popup the player would be left on a finished fight.
    if (!ending.isSet()) {
        pop();
        return;
    }
    setPosition(engine::Vec2::ZERO);
}

}  // namespace Galdora
