/*
 * Runs a fight against a dummy in which the player keeps attacking until the exit is confirmed.
 * update takes over most turn states from FightScene, askTrainingAction opens a popup or decides
 * the action itself, and doAction counts the pattern qualities before the base plays the action.
 * Confirming the exit sets the state to Won and sends the commit through concludeFight. The reply
 * is only stored when it arrives; the next tick in Won sees _trainingReplyReceived and opens the
 * ending. A failed commit is sent again up to a limit, after which the screen closes.
 */
#include "game/fight/pattern/pattern_training_scene.h"

#include <exception>

#include "engine/media/skeleton_animation.h"
#include "engine/runtime/director.h"
#include "engine/runtime/random.h"
#include "engine/runtime/scheduler.h"
#include "engine/ui/button.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/parser_helper.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/socket_connection.h"
#include "game/core/ui/message_box_popup.h"
#include "game/fight/classic/fight_hud.h"
#include "game/fight/pattern/pattern_action_popup.h"
#include "game/fight/pattern/select_action_popup.h"
#include "game/roosters/drawing/rooster_skeleton.h"
#include "game/roosters/rooster_data.h"
#include "game/roosters/rooster_system.h"
#include "game/roosters/training_system.h"

namespace Galdora {

namespace {

constexpr const char* kSharedPopupSheet = "SharedPopup";
constexpr const char* kExitFrame = "CloseBigIcon.png";
constexpr const char* kPatternTrainingIdleAnimation = "pattern_idle";
constexpr const char* kHitAnimation = "pattern_hit";
constexpr const char* kRollName = "fight_roll";
constexpr float kDummyDrop = 5;
constexpr float kExitMargin = 24;
constexpr int kExitZOrder = 60;

engine::Scheduler* patternTrainingScheduler() {
    return engine::Director::getInstance()->getScheduler();
}

// Only these actions count towards the pattern totals in doAction.
bool isPatternAttack(FightAction action) {
    return action == FightAction::Punch || action == FightAction::FirstWeapon ||
           action == FightAction::SecondWeapon;
}

}  // namespace

// --- Construction ----------------------------------------------------------------------------

engine::Scene* PatternTrainingScene::createScene(GameType gameType, int64_t fightId) {
    engine::Scene* scene = engine::Scene::create();
    if (scene == nullptr) {
        return nullptr;
    }
    // If the training itself cannot be made, the caller still gets a scene, but an empty one; null
    // means the scene could not be created.
    if (PatternTrainingScene* training = create(gameType, fightId)) {
        scene->addChild(training);
    }
    return scene;
}

PatternTrainingScene* PatternTrainingScene::create(GameType gameType, int64_t fightId) {
    return engine::createRef(new PatternTrainingScene(), [&](PatternTrainingScene* scene) {
        return scene->initWithFightId(gameType, fightId);
    });
}

bool PatternTrainingScene::initWithFightId(GameType gameType, int64_t fightId) {
    if (!FightScene::initWithFightId(gameType, fightId)) {
        return false;
    }
    // The punch is never drawn while a weapon can be; a rooster with only a consumable always
    // punches.
    DrawChanceHolder& chances = getLeftSide().chances;
    const bool weapon = chances.firstWeapon > 0 || chances.secondWeapon > 0;
    // A weapon sets the punch to kNoPunchBand, a consumable alone sets it to 100, and a rooster
    // with neither keeps the chances it already had. initialPunch is set before resetPunchChance
    // is called, and the initial weapon chances are what decideAttackingRoosterAction tests later.
    if (weapon || chances.consumable > 0) {
        chances.initialPunch = weapon ? DrawChanceHolder::kNoPunchBand : 100;
        chances.resetPunchChance();
        chances.initialFirstWeapon = chances.firstWeapon;
        chances.initialSecondWeapon = chances.secondWeapon;
        chances.initialConsumable = 0;
    }
    resetPatternCount();
    return true;
}

bool PatternTrainingScene::initWithSteps(GameType gameType, const rapidjson::Value& steps) {
    return FightScene::initWithSteps(gameType, steps);
}

bool PatternTrainingScene::initWithGameType(GameType gameType) {
    // Added before anything is built, because a button made with PLIST takes its picture from
    // frames that are already loaded.
    GameHelpers::addLocalizedSpriteFrames(kSharedPopupSheet);
    if (!FightScene::initWithGameType(gameType)) {
        return false;
    }
    makeCurrentPlayerMoveFirst();
    createExitButton();
    // The button is how the player ends a training, so the setup fails without it.
    if (_exitButton == nullptr) {
        return false;
    }
    if (FightHUD* hud = getHUD()) {
        // Hidden but kept: checkFightFinished and concludeFight still call the HUD.
        hud->setVisible(false);
    }
    // The opponent's skeleton stays in the fight and is only hidden. It supplies the place for the
    // dummy, which stands 5 lower: with the opponent at y 100, the dummy is at 95.
    RoosterSkeleton* opponent = getSkeleton(false);
    _dummy = engine::SkeletonAnimation::createWithJsonFile(kDummySkeleton, kDummyAtlas);
    // The training also runs without a dummy, so later uses of _dummy check for null as well.
    if (_dummy != nullptr) {
        _dummy->setPosition(opponent->getPosition() + engine::Vec2(0, -kDummyDrop));
        _dummy->setAnimation(0, kPatternTrainingIdleAnimation, true);
        getCameraNode()->addChild(_dummy, kFrontZOrder);
    }
    opponent->setVisible(false);
    return true;
}

void PatternTrainingScene::makeCurrentPlayerMoveFirst() {
    setLeftAttacks(true);
}

void PatternTrainingScene::resetPatternCount() {
    // Three counters, indexed by the quality that determinePatternQuality returns.
    _patternCounts = {0, 0, 0};
}

void PatternTrainingScene::createExitButton() {
    _exitButton = engine::ui::Button::create(kExitFrame, {}, {}, engine::ui::TextureResType::PLIST);
    if (_exitButton == nullptr) {
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    // With a visible area of 480 by 320 and no origin offset, the button is centred at (456, 296).
    _exitButton->setPosition(
        origin + engine::Vec2(visible.width - kExitMargin, visible.height - kExitMargin));
    // A child of this screen: it never outlives it.
    _exitButton->addClickEventListener([this](engine::Ref*) { exitButtonCallback(); });
    addChild(_exitButton, kExitZOrder);
}

// --- Entering and leaving --------------------------------------------------------------------

void PatternTrainingScene::onEnter() {
    FightScene::onEnter();
    if (RoosterData* rooster = RoosterSystem::getInstance()->getPlayerRoosterData()) {
        const auto& items = rooster->getAssignedItems();
        TrainingSystem* training = TrainingSystem::getInstance();
        // The player's own items go to the TrainingSystem before the gym armour is put on, because
        // onExit needs them to take it off again.
        training->clonePlayerArmorItems(std::vector<int>(items.begin(), items.end()));
        rooster->setGymArmor(training->getCurrentRoomId());
    }
    // The dummy is drawn in front of the player. The order is set after FightScene::onEnter has
    // run, so that it is the one that holds.
    if (_dummy != nullptr) {
        _dummy->setLocalZOrder(kFrontZOrder);
    }
    if (RoosterSkeleton* player = getSkeleton(true)) {
        player->setLocalZOrder(kBackZOrder);
    }
}

void PatternTrainingScene::onExit() {
    // From the system, not the fight's pointer: the roosters may have been replaced meanwhile.
    if (RoosterData* rooster = RoosterSystem::getInstance()->getPlayerRoosterData()) {
        TrainingSystem* training = TrainingSystem::getInstance();
        // The stored items are used here and only then cleared; the other way round, clearGymArmor
        // would get an emptied list.
        rooster->clearGymArmor(training->getPlayerArmorItems());
        training->clearPlayerArmorItems();
    }
    FightScene::onExit();
}

// --- The tick --------------------------------------------------------------------------------

void PatternTrainingScene::update(float dt) {
    // Only Start runs the base fight's tick. The other states tick LayerExtension directly, so
    // that the turn handling of FightScene::update does not run beside the one here.
    switch (getState()) {
        case Start:
            FightScene::update(dt);
            return;
        case ChooseAttacker:
            LayerExtension::update(dt);
            // Waits until the running action is over before the next turn is chosen.
            if (!busy) {
                // The turn passes to the dummy only on paper: the player attacks again.
                if (getSwitchAttacker()) {
                    setLeftAttacks(false);
                }
                chooseAttacker();
            }
            return;
        case AskAction:
            LayerExtension::update(dt);
            // The state changes before the question is asked. askTrainingAction may call doAction
            // at once, which ignores calls in other states, and the next tick must not ask again.
            setState(WaitingForAction);
            askTrainingAction();
            return;
        case Won:
            LayerExtension::update(dt);
            // The reply can take many ticks. showTrainingEnding then leaves this state, so the
            // ending opens once.
            if (_trainingReplyReceived) {
                showTrainingEnding();
            }
            return;
        default:
            LayerExtension::update(dt);
            return;
    }
}

void PatternTrainingScene::askTrainingAction() {
    // Variety 0 asks through the selection popup and varieties 2 to 4 through the pattern popup.
    // Other varieties and automatic play decide the action here. A popup that cannot be created
    // falls through to the same decision, so the turn does not stay stuck in WaitingForAction.
    const int variety = getFightVariety();
    const bool automatic = getAutomatic();
    if (variety == 0) {
        if (!automatic) {
            if (SelectActionPopup* popup = SelectActionPopup::create(this)) {
                pushOverlay(popup);
                return;
            }
        }
        doAction(decideAttackingRoosterAction(), 1.0f, 1.0f);
        return;
    }
    if (variety >= 2 && variety <= 4 && !automatic) {
        if (PatternActionPopup* popup = PatternActionPopup::create(this, false, false)) {
            // getPatternPopup finds the popup by this tag.
            popup->setTag(kPatternPopupTag);
            placeActionPopup(popup);
            return;
        }
    }
    doAction(decideAttackingRoosterAction(), decideAttackingRoosterAttackGrade(),
             decideAttackingRoosterDefenseGrade());
}

PatternActionPopup* PatternTrainingScene::getPatternPopup() const {
    // The popup may hang on this screen or on the camera node, so both are searched. The cast also
    // gives null when no child has the tag.
    if (auto* popup = dynamic_cast<PatternActionPopup*>(getChildByTag(kPatternPopupTag))) {
        return popup;
    }
    return getCameraNode() != nullptr
               ? dynamic_cast<PatternActionPopup*>(getCameraNode()->getChildByTag(kPatternPopupTag))
               : nullptr;
}

// --- Actions ---------------------------------------------------------------------------------

FightAction PatternTrainingScene::decideAttackingRoosterAction() {
    // Only whether a weapon's initial chance is at least 1 matters, not how large it is: 30
    // against 10 still gives each weapon one draw in two. Without a weapon it is the punch.
    const DrawChanceHolder& chances = attacker().chances;
    const bool first = chances.initialFirstWeapon >= 1;
    const bool second = chances.initialSecondWeapon >= 1;
    if (first && second) {
        return engine::Random::lrand48() % 2 == 0 ? FightAction::FirstWeapon
                                                  : FightAction::SecondWeapon;
    }
    if (first) {
        return FightAction::FirstWeapon;
    }
    if (second) {
        return FightAction::SecondWeapon;
    }
    return FightAction::Punch;
}

void PatternTrainingScene::doAction(FightAction action, float attackGrade, float defenseGrade) {
    // Accepts one answer per question: a call outside WaitingForAction is dropped.
    if (getState() != WaitingForAction) {
        return;
    }
    if (getLeftAttacks() && isPatternAttack(action)) {
        // Counted before the base call, while the popup that judges the grade can still be found.
        // Without a popup, as in automatic play, nothing is counted.
        if (const PatternActionPopup* popup = getPatternPopup()) {
            ++_patternCounts[static_cast<size_t>(popup->determinePatternQuality(attackGrade))];
        }
    }
    FightScene::doAction(action, attackGrade, defenseGrade);
    // Puts the player behind the dummy again after the base has played the action.
    if (RoosterSkeleton* player = getSkeleton(true)) {
        player->setLocalZOrder(kBackZOrder);
    }
}

void PatternTrainingScene::impactTime(int hits) {
    FightScene::impactTime(hits);
    if (_dummy != nullptr) {
        // The hit plays once and the looping idle is queued behind it on the same track; without
        // the queue the dummy would not return to its idle.
        _dummy->setAnimation(0, kHitAnimation, false);
        _dummy->addAnimation(0, kPatternTrainingIdleAnimation, true);
    }
}

bool PatternTrainingScene::checkFightFinished() {
    bool refilled = false;
    for (FightSide* side : {&getLeftSide(), &getRightSide()}) {
        // A side at or below kRefillHp is filled up before the base check runs, so the check sees
        // full hit points and the training can go on.
        if (side->hp <= kRefillHp) {
            side->hp = side->getTotalHp();
            refilled = true;
        }
    }
    // One HUD update covers both sides, also when both were refilled.
    if (refilled && getHUD() != nullptr) {
        getHUD()->decreaseHP(getLeftSide().hp, getRightSide().hp);
    }
    return FightScene::checkFightFinished();
}

// --- Exit ------------------------------------------------------------------------------------

void PatternTrainingScene::exitButtonCallback() {
    // A second press does nothing while the box is open or once the training has ended. The
    // comparison relies on the order in which the states are declared.
    if (getChildByTag(kExitBoxTag) != nullptr || getState() >= Won) {
        return;
    }
    // The callbacks hold a reference, so the screen lives as long as the box may call it. Both
    // answers remove the box, which lets these references go.
    engine::RefPtr<PatternTrainingScene> self(this);
    MessageBoxPopup* box = MessageBoxPopup::create(
        GameHelpers::getLocalString(kExitTitleKey), GameHelpers::getLocalString(kExitTextKey),
        [self](engine::Ref*) { self->onConfirmExitCallback(); },
        [self](engine::Ref*) { self->onRejectExitCallback(); }, ButtonType::Positive,
        ButtonType::Negative, {}, LabelStyle::FirstOutlineShadow);
    if (box == nullptr) {
        return;
    }
    box->setTag(kExitBoxTag);
    pushPopup(box);
    // Freezes the fight behind the box, and only once a box exists. The scheduler is shared by the
    // whole game, so each answer must set the scale back to 1.
    patternTrainingScheduler()->setTimeScale(0);
}

void PatternTrainingScene::onRejectExitCallback() {
    patternTrainingScheduler()->setTimeScale(1);
    removeChildByTag(kExitBoxTag);
}

void PatternTrainingScene::onConfirmExitCallback() {
    removeChildByTag(kExitBoxTag);
    if (PatternActionPopup* popup = getPatternPopup()) {
        // The popup's actions are stopped first, so that no pending step of it runs after it has
        // handed back to the fight.
        popup->stopAllActions();
        popup->returnToFightScene();
    }
    if (engine::Node* roll = getChildByName(kRollName)) {
        roll->stopAllActions();
        roll->setVisible(false);
        roll->removeFromParent();
    }
    patternTrainingScheduler()->setTimeScale(1);
    // Won is set before the commit goes out: from then on update waits for the reply, and the exit
    // button and doAction are ignored.
    setState(Won);
    concludeFight();
}

// --- Commit ----------------------------------------------------------------------------------

void PatternTrainingScene::concludeFight() {
    // Also the retry path: sendRequestFailed calls this again, and the body is built anew from the
    // current state each time.
    getFightAnalytics().fightEndEvent();
    patternTrainingScheduler()->setTimeScale(1);
    if (SocketConnection* socket = SocketConnection::get()) {
        socket->setFightFinished();
    }
    if (getHUD() != nullptr) {
        getHUD()->fightFinished();
    }
    FightCommitState state;
    state.gameType = getGameType();
    state.fightId = getFightId();
    // A training is committed as won, whatever the hit points are.
    state.won = true;
    // The sides and the log are passed as pointers into this screen, so the state is meant for the
    // build call below and not for keeping.
    state.player = &getLeftSide();
    state.opponent = &getRightSide();
    state.statistics = getStatistics();
    state.backgroundType = getBackgroundNumber();
    state.fightVariety = getFightVariety();
    state.log = &getFightAnalytics();
    FightCommitBody::build(state, _trainingCommitBody);
    auto& allocator = _trainingCommitBody.GetAllocator();
    const auto set = [&](const char* key, int value) {
        // rapidjson's AddMember does not look for an existing key, so the old member is removed
        // first; otherwise the key would appear twice. StringRef stores only the pointer, so the
        // key must outlive the document, as a string literal does.
        _trainingCommitBody.RemoveMember(key);
        _trainingCommitBody.AddMember(rapidjson::StringRef(key), value, allocator);
    };
    set("comboCount", getStatistics().longestCombo);
    set("perfectCount", getStatistics().highGradeActions);
    set("patternCount", _patternCounts[0] + _patternCounts[1] + _patternCounts[2]);
    sendRequest(kCommitApi, _trainingCommitBody, true);
}

void PatternTrainingScene::removeWaitMarks() {
    // Waiting marks may sit on the camera node or on this screen, so both places are cleared.
    if (getCameraNode() != nullptr) {
        getCameraNode()->removeChildByTag(kWaitingSpriteTag);
    }
    removeWaitingSprite();
    removeChildByTag(kCommitChildTag);
}

void PatternTrainingScene::sendRequestSuccedded(const std::string& apiName,
                                                const rapidjson::Value& reply) {
    if (apiName == kCommitApi && reply.IsObject() && reply.HasMember("data")) {
        // A deep copy into the document's own allocator, because the reply belongs to the caller
        // and the ending is shown on a later tick. The flag is set after the copy is complete.
        _trainingReply.CopyFrom(reply["data"], _trainingReply.GetAllocator());
        _trainingReplyReceived = true;
        removeWaitMarks();
    }
    LayerExtension::sendRequestSuccedded(apiName, reply);
}

void PatternTrainingScene::sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                                             const rapidjson::Value& reply) {
    // The base handles every failed request; what follows is for the commit alone.
    LayerExtension::sendRequestFailed(apiName, cause, reply);
    if (apiName != kCommitApi) {
        return;
    }
    removeWaitMarks();
    // The failure is counted before the comparison: if the limit were 3, the commit would be sent
    // again after the first and second failure, and the third would close the screen.
    ++_trainingCommitFailures;
    if (_trainingCommitFailures < kCommitRetryLimit) {
        concludeFight();
        return;
    }
    pop();
}

void PatternTrainingScene::showTrainingEnding() {
    // Set before the popup opens, so the next tick does not open it a second time.
    setState(EndingShown);
    const auto& ending = ScreenOpeners::get().trainEndingPopup;
    // Without the result popup the player would be left on a finished training.
    if (!ending.isSet()) {
        pop();
        return;
    }
    try {
        // The opener gets its own copy of the counters, in the order of their quality index. If it
        // throws, the screen closes, so the player is not left on a finished training.
        ending(this, _trainingReply, std::vector<int>(_patternCounts.begin(), _patternCounts.end()),
               getStatistics().longestCombo);
    } catch (const std::exception&) {
        pop();
        return;
    }
    setPosition(engine::Vec2::ZERO);
}

}  // namespace Galdora
