/*
 * Keeps one online fight in step on two phones by passing numbered events over a link. A locally
 * queued event waits in the outbound queue, whose head is sent again at every outbound tick until
 * the other phone's echo of it has been applied here. Received messages are checked, queued and
 * handled one per inbound tick: the other phone's event is applied and echoed at once, the phone's
 * own only when it comes back echoed. Ids already handled are remembered, so a repeat is answered
 * again but not applied twice. A fight must be initiated before messages are accepted, and
 * finalizing it stops the listener and both ticks.
 */
#include "game/fight/online/fight_system.h"

#include <rapidjson/document.h>

#include <algorithm>

#include "engine/runtime/director.h"
#include "engine/runtime/scheduler.h"
#include "game/core/data/parser_helper.h"
#include "game/fight/online/fight_link.h"
#include "game/fight/online/fight_session.h"
#include "game/fight/online/fighter.h"

namespace Galdora {

namespace {

std::unique_ptr<FightSystem>& fightSystemInstanceSlot() {
    static std::unique_ptr<FightSystem> instance;
    return instance;
}

engine::Scheduler* fightSystemScheduler() {
    return engine::Director::getInstance()->getScheduler();
}

// The begin reply's rooster records in team order.
constexpr const char* kLocalRoosters[] = {"firstRooster", "secondRooster"};
constexpr const char* kOpponentRoosters[] = {"opponentFirstRooster", "opponentSecondRooster"};

}  // namespace

// Creates the system with the default link on first use, so a call after destroyInstance starts
// over with a new object and no fight.
FightSystem* FightSystem::getInstance() {
    auto& instance = fightSystemInstanceSlot();
    if (!instance) {
        instance = std::make_unique<FightSystem>(FightLink::createDefault());
    }
    return instance.get();
}

void FightSystem::destroyInstance() {
    fightSystemInstanceSlot().reset();
}

FightSystem::FightSystem(std::unique_ptr<FightLink> link) : _link(std::move(link)) {}

FightSystem::~FightSystem() {
    finalizeFight();
}

int64_t FightSystem::getLocalUserId() const {
    return _link->getLocalUserId();
}

bool FightSystem::isListening() const {
    return _link->isListening();
}

bool FightSystem::isSocketRegistered() const {
    return _link->isSocketRegistered();
}

bool FightSystem::isHost() const {
    return _hostUserId == getLocalUserId();
}

// Replaces a running fight and resets the exchange before messages of the new one are taken. The
// session gets its pointer back to this system here; until then it has nowhere to queue events.
void FightSystem::initiateFight(std::unique_ptr<FightSession> fight, int64_t hostUserId) {
    if (_fight) {
        _fight->finalize();
    }
    _stopped = false;
    _fight = std::move(fight);
    _eventCounter = 0;
    // isHost() compares against this id, so it is set before the opponent's id and the session's
    // host flag are derived from it.
    _hostUserId = hostUserId;
    // The client's only peer is the host; the host learns its opponent from the first message
    // of this fight that another player sent.
    _opponentUserId = isHost() ? 0 : hostUserId;
    _inbound.clear();
    _outbound.clear();
    // The counter restarts at 0, so the new fight uses the same ids again. Ids left from the last
    // fight would make its first events count as already handled.
    _handledEventIds.clear();
    if (_fight) {
        _fight->setFightSystem(this);
        _fight->setIsHost(isHost());
    }
    if (!_link->isListening()) {
        _link->listen([this](SocketEventType type, const std::string& text) {
            receiveSocketMessage(type, text);
        });
    }
    fightSystemScheduler()->schedule([this](float dt) { updateInbound(dt); }, this,
                                     kInboundInterval, false, kInboundKey);
    fightSystemScheduler()->schedule([this](float dt) { updateOutbound(dt); }, this,
                                     kOutboundInterval, false, kOutboundKey);
}

// Builds the whole session before touching the current one, so a reply that yields no fighter for
// either team returns false and leaves a running fight as it was. One missing or unreadable
// rooster is tolerated: the team then has a single fighter.
bool FightSystem::initiateFromBeginReply(const rapidjson::Value& data, int64_t fightId,
                                         int64_t hostUserId) {
    if (!data.IsObject()) {
        return false;
    }
    auto fight = std::make_unique<FightSession>();
    fight->init(GameType::Online, fightId);
    const auto addTeam = [&](const char* const(&members)[2], int team, bool local) {
        for (const char* member : members) {
            const auto found = data.FindMember(member);
            if (found == data.MemberEnd()) {
                continue;
            }
            auto rooster = std::make_unique<RoosterData>();
            if (!rooster->initWithJson(found->value)) {
                continue;
            }
            // A fighter that cannot be made stays out of its team.
            auto fighter = std::make_unique<Fighter>();
            if (fighter->init(std::move(rooster), team, local)) {
                fight->addFighter(std::move(fighter));
            }
        }
        return !fight->getFighters(team).empty();
    };
    if (!addTeam(kLocalRoosters, 0, true) || !addTeam(kOpponentRoosters, 1, false)) {
        // init has already started the session's tick, which finalize stops before the session is
        // destroyed.
        fight->finalize();
        return false;
    }
    const std::vector<Fighter*> local = fight->getFighters(0);
    // With fewer than two local fighters the remembered races keep their previous values.
    if (local.size() == 2) {
        _firstRoosterRace = local[0]->getRoosterData()->getRace();
        _secondRoosterRace = local[1]->getRoosterData()->getRace();
    }
    initiateFight(std::move(fight), hostUserId);
    return true;
}

// Also runs from the destructor, and does no harm without a fight. The session is finalized while
// it still exists, then the listener and ticks that call into this object are removed.
void FightSystem::finalizeFight() {
    if (_fight) {
        _fight->finalize();
        _fight.reset();
    }
    _link->stopListening();
    if (engine::Director::hasInstance()) {
        fightSystemScheduler()->unscheduleAllForTarget(this);
    }
    _inbound.clear();
    _outbound.clear();
    _handledEventIds.clear();
    _eventCounter = 0;
    _opponentUserId = 0;
}

// Stamps the event with id, sender and fight, overwriting what the caller put there. The host
// counts upwards and the client downwards, so the third event is 3 on the host and -3 on the
// client, and the two phones' ids cannot collide in the handled list.
void FightSystem::queueOutboundEvent(FightEvent event) {
    ++_eventCounter;
    event.eventId = isHost() ? _eventCounter : -_eventCounter;
    event.userId = getLocalUserId();
    event.messageType = FightEvent::kFightEventMessageType;
    event.fightId = _fight ? _fight->getFightId() : 0;
    _outbound.push_back(event);
}

// Sends both fresh events and echoes. An echo keeps its sender's user id and event id, which is
// how the sender recognises it.
void FightSystem::emitEvent(const FightEvent& event) {
    if (!_fight) {
        return;
    }
    rapidjson::Document envelope(rapidjson::kObjectType);
    auto& allocator = envelope.GetAllocator();
    rapidjson::Document payload;
    event.getJsonObject(payload);
    envelope.AddMember("FightId", rapidjson::Value(static_cast<int64_t>(_fight->getFightId())),
                       allocator);
    envelope.AddMember("Type", FightEvent::kFightEventMessageType, allocator);
    // The payload has its own allocator, so it is copied deeply into the envelope's.
    envelope.AddMember("PayLoad", rapidjson::Value(payload, allocator), allocator);
    if (const auto text = ParserHelper::compactText(envelope)) {
        _link->emit(kSendEvent, *text);
    }
}

void FightSystem::receiveSocketMessage(SocketEventType type, const std::string& text) {
    if (_stopped || !_fight || type != SocketEventType::FightMessage) {
        return;
    }
    FightEvent event;
    if (!event.init(text) || event.messageType != FightEvent::kFightEventMessageType) {
        return;
    }
    const int64_t local = getLocalUserId();
    // The host takes the first other player whose message of this fight passes the checks
    // as its opponent.
    const int64_t opponent =
        _opponentUserId == 0 && event.userId != local ? event.userId : _opponentUserId;
    const auto accepted = FightEvent::checked(event, {_fight->getFightId(), local, opponent});
    // A full queue means a peer that floods; what it sends beyond it is dropped.
    if (!accepted || !_fight->peerEventInBounds(*accepted, accepted->userId == local) ||
        _inbound.size() >= kMaxInbound) {
        return;
    }
    // Stored only after all checks, so a rejected message cannot take the opponent's place.
    _opponentUserId = opponent;
    _inbound.push_back(*accepted);
}

// Only the head is sent, so later events wait until it is confirmed and the order is kept.
void FightSystem::updateOutbound(float) {
    if (!_outbound.empty()) {
        const FightEvent head = _outbound.front();
        emitEvent(head);
    }
}

void FightSystem::updateInbound(float) {
    if (_inbound.empty() || !_fight) {
        return;
    }
    // A copy, because handling may erase the queue entry.
    FightEvent event = _inbound.front();
    const bool host = isHost();
    if (event.userId != getLocalUserId()) {
        // The host answers by setting echoC, the client by setting echoH. A peer event already
        // carrying this phone's flag has been answered, and answering again would keep it
        // circulating.
        const bool echoOfEcho = host ? event.echoC : event.echoH;
        bool handled = false;
        if (!echoOfEcho) {
            handled = handleEvent(event, false);
            if (handled) {
                (host ? event.echoC : event.echoH) = true;
                emitEvent(event);
            }
        }
        // Removed even when refused. Without an echo the sender repeats it, and a later copy may
        // find the session in a state that takes it.
        removeInbound(event.eventId);
        if (handled) {
            markHandled(event.eventId);
        }
        return;
    }
    const bool echoed = host ? event.echoH : event.echoC;
    // Without the other phone's flag the event is not confirmed. The outbound copy stays and is
    // sent again.
    if (!echoed) {
        removeInbound(event.eventId);
        return;
    }
    // If the session refuses its own confirmed event, it stays at the head and is tried again next
    // tick, holding back those behind it.
    if (handleEvent(event, true)) {
        removeOutbound(event.eventId);
        removeInbound(event.eventId);
        markHandled(event.eventId);
    }
}

bool FightSystem::handleEvent(const FightEvent& event, bool ownEvent) {
    // A repeat means the echo may have been lost. Returning true makes the caller echo again
    // without applying the event a second time.
    if (isHandled(event.eventId)) {
        removeInbound(event.eventId);
        return true;
    }
    if (!_fight) {
        return false;
    }
    FightSession& fight = *_fight;
    switch (event.payloadType) {
        case FightEvent::FightStart:
            // Each phone starts on its own start event; the other's is only acknowledged.
            return ownEvent ? fight.startFight(isHost()) : true;
        case FightEvent::Action:
            return fight.doAction(static_cast<FightAction>(event.paramInt), event.paramFloat,
                                  event.paramFloat2, static_cast<FightActionType>(event.paramInt2),
                                  event.paramInt3 == 1);
        case FightEvent::SwitchTeams:
            // The phone's own event passes -1 for both hit points, meaning none; the other phone's
            // passes on the values it carries.
            return ownEvent ? fight.switchAttackingTeam(event.paramInt, -1, -1)
                            : fight.switchAttackingTeam(event.paramInt, event.paramInt2,
                                                        event.paramInt3);
        case FightEvent::SwitchFighter: {
            // The ability runs only with the switch that carries it: a refused switch comes
            // again, and its heal or damage must not land twice.
            const FightState state = fight.getState();
            if (state != FightState::ChooseMove && state != FightState::MoveUnderWay) {
                return false;
            }
            fight.runAbility(static_cast<FightAbility>(event.paramInt3), event.paramFloat);
            return fight.switchAttackingFighter(event.paramInt, event.paramInt2);
        }
        case FightEvent::DefenseMode:
            return fight.setDefenseMode(event.paramInt);
        case FightEvent::StartDefenseAction:
            return fight.startDefenseAction(event.paramInt,
                                            static_cast<FightAction>(event.paramInt2));
        default:
            return false;
    }
}

void FightSystem::removeInbound(int eventId) {
    std::erase_if(_inbound, [eventId](const FightEvent& e) { return e.eventId == eventId; });
}

void FightSystem::removeOutbound(int eventId) {
    std::erase_if(_outbound, [eventId](const FightEvent& e) { return e.eventId == eventId; });
}

void FightSystem::markHandled(int eventId) {
    if (!isHandled(eventId)) {
        _handledEventIds.push_back(eventId);
    }
}

bool FightSystem::isHandled(int eventId) const {
    return std::find(_handledEventIds.begin(), _handledEventIds.end(), eventId) !=
           _handledEventIds.end();
}

}  // namespace Galdora
