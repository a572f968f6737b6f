/*
 * Keeps a chat panel and a live socket on a screen while the screen is on stage. Entering builds
 * the panel, hooks one listener for socket events and starts a ping timer; leaving takes the
 * listener and the timer away again. A ping arms a tagged watchdog action that forces a
 * reconnection unless a pong stops it first. Events run from customEventsCallback through the
 * virtual updateBySocketEvent to the panel. The panel pointer and its holder pointer are set and
 * cleared together, so a test of _chat also vouches for _holder.
 */
#include "game/social/layer_ex_global_chat.h"

#include <rapidjson/document.h>

#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/events/event_dispatcher.h"
#include "engine/runtime/director.h"
#include "game/core/data/parser_helper.h"
#include "game/core/services/socket_connection.h"
#include "game/core/services/user_system.h"
#include "game/core/ui/layout_panel.h"
#include "game/roosters/rooster_system.h"
#include "game/social/chat_list_data.h"
#include "game/social/global_chat.h"
#include "game/social/socket_messages.h"

namespace Galdora {

namespace {

// The holder is a little lower than the panel, and a strip of it stays visible when closed.
constexpr float kHolderHeightCut = 13.33f;
constexpr float kHolderMoveTime = 0.4f;
constexpr float kHolderCloseOffset = -16;
// Listeners at this fixed priority hear socket messages after the scene's own.
constexpr int kListenerPriority = 1;

}  // namespace

bool LayerExGlobalChat::init(bool showMapChat) {
    _showMapChat = showMapChat;
    _chat = nullptr;
    _holder = nullptr;
    _socketListener = nullptr;
    return LayerExtension::init();
}

void LayerExGlobalChat::onEnter() {
    LayerExtension::onEnter();
    // Players without a rooster, or still in the tutorial, get no panel here; updateGlobalChat can
    // still build one later when the clan chat is valid.
    if (RoosterSystem::getInstance()->getUserRoostersDataSize() >= 1 &&
        !UserSystem::getInstance()->getIsTutorial()) {
        createGlobalChat();
    }
    // Heard whenever the keep-alive runs: without it every ping would end in a reconnection.
    if (!_socketListener) {
        _socketListener = engine::EventListenerCustom::create(
            CustomSocketEvent::kName,
            [this](engine::EventCustom* event) { customEventsCallback(event); });
        getEventDispatcher()->addEventListenerWithFixedPriority(_socketListener.get(),
                                                                kListenerPriority);
    }
    // The first ping does not wait for the timer's 16 s interval.
    socketForceUpdate();
    schedule([this](float) { socketForceUpdate(); }, kKeepAliveInterval, kKeepAliveKey);
}

void LayerExGlobalChat::onExit() {
    if (_socketListener) {
        // The callback captures this, so the dispatcher must let go of the listener when the
        // screen leaves.
        getEventDispatcher()->removeEventListener(_socketListener.get());
        _socketListener = nullptr;
    }
    unschedule(kKeepAliveKey);
    LayerExtension::onExit();
}

bool LayerExGlobalChat::createGlobalChat() {
    // A repeated call keeps the panel that stands, so entering the stage again does not stack
    // another one.
    if (_chat) {
        return true;
    }
    GlobalChat* chat = GlobalChat::create(_showMapChat);
    if (!chat) {
        return false;
    }
    const engine::Size panelSize = chat->getBackgroundSize();
    const engine::Size holderSize(panelSize.width, panelSize.height - kHolderHeightCut);
    const float visibleWidth = engine::Director::getInstance()->getVisibleSize().width;
    LayoutPanel* holder = LayoutPanel::create(
        kChatHolderTag, holderSize, engine::Vec2(visibleWidth * 0.5f, 0), nullptr, nullptr,
        POPUP_CLOSE_BOTTOM, kHolderMoveTime, /*startOpen=*/false, kHolderCloseOffset);
    if (!holder) {
        return false;
    }
    // Stored after both parts exist: a failed holder leaves both fields null, and a later call can
    // try again.
    _chat = chat;
    _holder = holder;
    chat->setParentLayoutPanel(holder);
    // The holder spans the screen from its origin: its layout is centred across the screen and
    // rests on the bottom edge.
    addChild(holder, kChatHolderZOrder);
    holder->addChildToLayout(chat);
    return true;
}

void LayerExGlobalChat::updateGlobalChat() {
    if (!_chat) {
        if (GlobalChat::isValidClanChat()) {
            createGlobalChat();
        }
        return;
    }
    if (!_chat->updateGlobalChat()) {
        // The holder goes with the panel inside it. Both fields are plain pointers that own
        // nothing, so they are cleared at once.
        _holder->removeFromParent();
        _chat = nullptr;
        _holder = nullptr;
    }
}

void LayerExGlobalChat::refreshChat() {
    if (_chat) {
        _chat->refreshChat();
    }
}

void LayerExGlobalChat::socketForceUpdate() {
    // Stopping the old watchdog first keeps one running at a time. The timings fit together: a
    // ping at 0 s has its deadline at 10 s, before the timer's next ping at 16 s.
    closeSocketConnectUpdate();
    if (SocketConnection* socket = SocketConnection::get()) {
        socket->emitSocketMessage(SocketMessages::kPing, SocketMessages::kPingPayload);
    }
    // Armed even when there is no socket, so that the timeout looks for one again 10 s later.
    auto* watchdog =
        engine::Sequence::create(engine::DelayTime::create(kPongTimeout),
                                 engine::CallFunc::create([this] { socketForceUpdateTimeOut(); }));
    watchdog->setTag(kWatchdogTag);
    runAction(watchdog);
}

void LayerExGlobalChat::socketForceUpdateTimeOut() {
    if (SocketConnection* socket = SocketConnection::get()) {
        socket->forceReconnectSocket();
    }
}

void LayerExGlobalChat::closeSocketConnectUpdate() {
    stopActionByTag(kWatchdogTag);
}

bool LayerExGlobalChat::closeChatPanel() {
    if (!_chat || _chat->getChatPanelStatus() != POPUP_STATUS_OPEN) {
        return false;
    }
    _chat->closeChatPanel();
    return true;
}

void LayerExGlobalChat::customEventsCallback(engine::EventCustom* event) {
    if (event->getEventName() != CustomSocketEvent::kName) {
        return;
    }
    // The name test above is what makes this cast valid.
    const auto* message = static_cast<CustomSocketEvent*>(event);
    if (message->type == SocketEventType::JoinedClan) {
        updateOnClanJoinGlobalChatPopup();
        return;
    }
    rapidjson::Document document;
    message->getMessageParsed(document);
    updateBySocketEvent(message->type, document);
    // updateBySocketEvent is virtual, so the watchdog is stopped here as well: an override that
    // leaves out the base handling cannot cause a needless reconnection.
    if (message->type == SocketEventType::Pong) {
        closeSocketConnectUpdate();
    }
}

void LayerExGlobalChat::updateBySocketEvent(SocketEventType type, const rapidjson::Value& message) {
    if (type == SocketEventType::Pong) {
        closeSocketConnectUpdate();
        return;
    }
    if (type != SocketEventType::ChatMessage) {
        return;
    }
    const rapidjson::Value* line = ParserHelper::findMember(message, SocketMessages::kLine);
    if (!line || line->IsNull()) {
        return;
    }
    // A line without a sender id goes on to the panel; one that carries the player's own id ends
    // here.
    const rapidjson::Value* sender = ParserHelper::findMember(*line, SocketMessages::kUserId);
    if (sender && !sender->IsNull() &&
        readChatDecimal(*sender) == UserSystem::getInstance()->playerId) {
        return;
    }
    if (_chat) {
        _chat->addMessage(message);
    }
}

}  // namespace Galdora
