/*
 * Runs the screen of an online fight around a FightSession that FightSystem owns. Initialisation
 * builds the ring, overlay and fighters, gives the session callbacks that capture this view, and
 * asks for the start. From then on the session drives the screen through them: turn notices,
 * dimming, the commit and the ending. The commit's reply and the request for the ending can come
 * in either order, and flags let the later one open the popup. On exit the callbacks are taken
 * back before the fight is finalized.
 */
#include "game/fight/online/fight_view.h"

#include <vector>

#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/runtime/director.h"
#include "game/core/data/core_hooks.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/parser_helper.h"
#include "game/fight/classic/fight_scene.h"
#include "game/fight/ending/game_ending_popup.h"
#include "game/fight/online/fight_background.h"
#include "game/fight/online/fight_session.h"
#include "game/fight/online/fight_system.h"
#include "game/fight/online/fight_ui.h"
#include "game/fight/online/fighter.h"

namespace Galdora {

namespace {

const engine::Color4B kDarkLayerColor(0, 0, 0, 200);
constexpr float kFighterSpread = 120;
constexpr float kFighterDrop = 115;
constexpr float kFighterScale = 0.8f;
constexpr float kTurnSpriteDrop = 70;
constexpr float kTurnFadeSeconds = 0.1f;
constexpr float kTurnShownSeconds = 1.4f;

}  // namespace

engine::Scene* FightView::createScene(int backgroundType) {
    return LayerExtension::createSceneWith(create(backgroundType));
}

FightView* FightView::create(int backgroundType) {
    return engine::createRef(
        new FightView(), [&](FightView* view) { return view->initWithBackground(backgroundType); });
}

bool FightView::initWithBackground(int backgroundType) {
    if (!LayerExtension::init()) {
        return false;
    }
    FightSystem* system = FightSystem::getInstance();
    _commitReply.SetObject();
    _replyReceived = false;
    _endingPending = false;
    // A successful commit leaves the fight system stopped, and commitFight refuses to send while
    // it is, so the flag is lifted before a new fight.
    system->setStopped(false);
    _fight = system->getFight();
    if (_fight == nullptr || _fight->getFighters(0).empty() || _fight->getFighters(1).empty()) {
        return false;
    }
    engine::Director* director = engine::Director::getInstance();
    _visibleSize = director->getVisibleSize();
    _visibleOrigin = director->getVisibleOrigin();
    GameHelpers::addLocalizedSpriteFrames(kRFightSheet);

    _ring = engine::Node::create();
    addChild(_ring);
    _background = FightBackground::create(backgroundType);
    if (_background != nullptr) {
        _background->setPosition(_visibleOrigin);
        _ring->addChild(_background);
    }

    _overlay = FightUI::create(_fight);
    if (_overlay == nullptr) {
        return false;
    }
    _fight->setUI(_overlay);
    pushOverlay(_overlay);
    placeFighters();

    // The session keeps these until the view leaves (onExit clears them).
    _fight->setCommitCallback([this](bool localWon) { return commitFight(localWon); });
    _fight->setCreateGameEndingCallback([this] { createEndingPopup(); });
    _fight->setShakeCameraCallback([this](bool localTurn) { shakeScene(localTurn); });
    _fight->setDarkLayerVisibleCallback(
        [this](bool visible, bool attack) { setGrayLayerVisible(visible, attack); });
    _fight->requestFightStart();

    _darkLayer =
        engine::LayerColor::create(kDarkLayerColor, _visibleSize.width, _visibleSize.height);
    _darkLayer->setPosition(_visibleOrigin);
    _darkLayer->setVisible(false);
    _ring->addChild(_darkLayer, kDarkLayerZOrder);
    const engine::Vec2 turnPoint =
        _visibleOrigin +
        engine::Vec2(_visibleSize.width / 2, _visibleSize.height - kTurnSpriteDrop);
    // The loop walks over the addresses of the two members, and the address tells which frame to
    // load. When no sprite is made the member stays null, which shakeScene checks for. At opacity
    // 0 the notices stay unseen until their turn.
    for (engine::Sprite** sprite : {&_yourTurnSprite, &_opponentTurnSprite}) {
        *sprite = engine::Sprite::createWithSpriteFrameName(
            sprite == &_yourTurnSprite ? kYourTurnFrame : kOpponentTurnFrame);
        if (*sprite != nullptr) {
            (*sprite)->setPosition(turnPoint);
            (*sprite)->setOpacity(0);
            addChild(*sprite);
        }
    }
    return true;
}

// Puts a whole team on one spot and shows its first fighter. In a visible area of 800 by 600 with
// its origin at 0, team 0 stands at x 400 - 120 = 280 and team 1 at x 520, both at y 300 - 115 =
// 185.
void FightView::placeFighters() {
    for (int team = 0; team < 2; ++team) {
        const bool local = team == 0;
        const engine::Vec2 place =
            _visibleOrigin +
            engine::Vec2(_visibleSize.width / 2 + (local ? -kFighterSpread : kFighterSpread),
                         _visibleSize.height / 2 - kFighterDrop);
        const std::vector<Fighter*> fighters = _fight->getFighters(team);
        for (size_t i = 0; i < fighters.size(); ++i) {
            RoosterSkeleton* skeleton = fighters[i]->getSkeleton();
            if (skeleton == nullptr) {
                continue;
            }
            skeleton->setPosition(place);
            skeleton->setScale(kFighterScale);
            skeleton->setDirection(local ? RoosterDirection::PlayerSide
                                         : RoosterDirection::OpponentSide);
            skeleton->setVisible(i == 0);
            // The drawing may still hang under an earlier parent. The fighter's own RefPtr keeps
            // it alive between the removal and the adding.
            skeleton->removeFromParent();
            _ring->addChild(skeleton, local ? kLocalZOrder : kOpponentZOrder);
        }
    }
}

// --- Session callbacks -----------------------------------------------------------------------

void FightView::shakeScene(bool localTurn) {
    // The other side's notice is cut off first, so the two do not overlap when turns change within
    // the 0.1 + 1.4 + 0.1 = 1.6 seconds a notice takes. Stopping the shown sprite too lets a
    // repeated call start its fade afresh.
    engine::Sprite* shown = localTurn ? _yourTurnSprite : _opponentTurnSprite;
    engine::Sprite* other = localTurn ? _opponentTurnSprite : _yourTurnSprite;
    if (other != nullptr) {
        other->stopAllActions();
        other->setOpacity(0);
    }
    if (shown != nullptr) {
        shown->stopAllActions();
        shown->setOpacity(0);
        shown->runAction(engine::Sequence::create(engine::FadeIn::create(kTurnFadeSeconds),
                                                  engine::DelayTime::create(kTurnShownSeconds),
                                                  engine::FadeOut::create(kTurnFadeSeconds)));
    }
}

void FightView::setGrayLayerVisible(bool visible, bool attack) {
    _darkLayer->setVisible(visible);
    // The defender goes to the dark layer's own order, 11, while the other drawings stay below it
    // at the orders given by placeFighters or doAction.
    if (visible) {
        if (Fighter* defender = _fight->getDefender()) {
            if (RoosterSkeleton* skeleton = defender->getSkeleton()) {
                skeleton->setLocalZOrder(kDarkLayerZOrder);
                skeleton->toggleGlow(true, attack);
            }
        }
        return;
    }
    // The defender may have changed since the layer was shown, so the order and glow are reset on
    // each fighter of both teams, not just on the current defender.
    for (int team = 0; team < 2; ++team) {
        for (Fighter* fighter : _fight->getFighters(team)) {
            if (RoosterSkeleton* skeleton = fighter->getSkeleton()) {
                skeleton->setLocalZOrder(team == 0 ? kLocalZOrder : kOpponentZOrder);
                skeleton->toggleGlow(false, false);
            }
        }
    }
}

bool FightView::commitFight(bool localWon) {
    // One commit at a time: the one out keeps its body for its retries.
    if (FightSystem::getInstance()->getStopped() || hasPendingRequest(kCommitApi)) {
        return false;
    }
    // Stored after the refusals above, so a call turned away there cannot change the result that
    // the ending will show.
    _localWon = localWon;
    const std::vector<Fighter*> team = _fight->getFighters(0);
    // The ids go out as a pair: a team of one sends 0 for both. The body is a member, so
    // sendCommit can send the same content again after a failure.
    const bool pair = team.size() >= 2;
    _commitBody.SetObject();
    auto& allocator = _commitBody.GetAllocator();
    _commitBody.AddMember("fightId", static_cast<int64_t>(_fight->getFightId()), allocator);
    _commitBody.AddMember("firstRoosterId",
                          static_cast<int64_t>(pair ? team[0]->getRoosterData()->getId() : 0),
                          allocator);
    _commitBody.AddMember("secondRoosterId",
                          static_cast<int64_t>(pair ? team[1]->getRoosterData()->getId() : 0),
                          allocator);
    _commitBody.AddMember("winner", localWon, allocator);
    _commitBody.AddMember("host", _fight->getIsHost(), allocator);
    return sendCommit();
}

bool FightView::sendCommit() {
    return trySendRequest(kCommitApi, _commitBody, false);
}

void FightView::createEndingPopup() {
    // When the animation ends first, the wish is noted and sendRequestSuccedded opens the popup
    // later; when the reply is already in, it opens at once.
    if (!_replyReceived) {
        _endingPending = true;
        return;
    }
    openEnding();
}

void FightView::openEnding() {
    if (_endingShown) {
        return;
    }
    // Set before anything can fail, so a second trigger does nothing, whether the first one showed
    // the popup or left the screen with pop.
    _endingShown = true;
    _endingPending = false;
    FightSession* fight = liveFight();
    if (fight == nullptr) {
        pop();
        return;
    }
    std::vector<RoosterData*> team;
    for (Fighter* fighter : fight->getFighters(0)) {
        team.push_back(fighter->getRoosterData());
    }
    GameEndingPopup* popup =
        GameEndingPopup::create(_commitReply, _localWon, GameType::Online, team);
    if (popup == nullptr) {
        // Without its ending the player would be left on a finished fight.
        pop();
        return;
    }
    pushPopup(popup);
}

// --- Replies ---------------------------------------------------------------------------------

void FightView::sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) {
    if (apiName == kCommitApi) {
        if (reply.IsObject() && reply.HasMember("data")) {
            // CopyFrom makes a deep copy in this document's own allocator, so the data stays
            // usable after the caller's reply is gone.
            _commitReply.CopyFrom(reply["data"], _commitReply.GetAllocator());
        } else {
            _commitReply.SetObject();
        }
        _replyReceived = true;
        FightSystem::getInstance()->setStopped(true);
        if (_endingPending) {
            openEnding();
        }
    }
    LayerExtension::sendRequestSuccedded(apiName, reply);
}

void FightView::sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                                  const rapidjson::Value& reply) {
    LayerExtension::sendRequestFailed(apiName, cause, reply);
    if (apiName != kCommitApi) {
        return;
    }
    // The counter is not reset during the view's life, so the limit covers all its commits. With a
    // limit of 3, the first two failures send the kept body again, and the third shows the error
    // and leaves.
    ++_commitFailures;
    if (_commitFailures < FightScene::kCommitRetryLimit) {
        sendCommit();
        return;
    }
    CoreHooks::get().showError(GameHelpers::getLocalString(FightScene::kCommitFailedKey));
    pop();
}

FightSession* FightView::liveFight() const {
    // Compares the pointers without following _fight, so it can be asked even after the fight was
    // destroyed.
    return _fight != nullptr && FightSystem::getInstance()->getFight() == _fight ? _fight : nullptr;
}

void FightView::onExit() {
    LayerExtension::onExit();
    // The fight system may have dropped the fight already (a log-out).
    if (liveFight() == nullptr) {
        _fight = nullptr;
        return;
    }
    // Each callback captures this, so the session could otherwise call into a view that is gone.
    // finalizeFight comes last because it may end the fight's life: nothing touches the pointer
    // after it, and getFight already returns null by then.
    _fight->setUI(nullptr);
    _fight->setCommitCallback(nullptr);
    _fight->setCreateGameEndingCallback(nullptr);
    _fight->setShakeCameraCallback(nullptr);
    _fight->setDarkLayerVisibleCallback(nullptr);
    _fight = nullptr;
    FightSystem::getInstance()->finalizeFight();
}

}  // namespace Galdora
