#pragma once

#include <rapidjson/fwd.h>

#include "engine/base/ref_ptr.h"
#include "engine/events/event_listener.h"
#include "game/core/data/custom_socket_event.h"
#include "game/core/screens/layer_extension.h"

namespace Galdora {

class GlobalChat;
class LayoutPanel;

// The base of the screens that carry the chat strip (the town map, the clan screens). While
// one is on stage it builds the chat panel once (players with roosters, outside the tutorial),
// hands every socket message to updateBySocketEvent, and keeps the socket alive: a "ping" on
// entering and every 16 s, and a forced reconnection when no pong came within 10 s.
class LayerExGlobalChat : public LayerExtension {
  public:
    static constexpr int kWatchdogTag = 83;
    static constexpr const char* kKeepAliveKey = "gdClan_Socket_connection";
    static constexpr float kKeepAliveInterval = 16.0f;
    static constexpr float kPongTimeout = 10.0f;
    static constexpr int kChatHolderTag = 5;
    static constexpr int kChatHolderZOrder = 99;

    // The flag given to init: true for the town map.
    bool isChatShown() const { return _showMapChat; }
    // Closes the chat panel when it is open; true when it was. Back presses call it first.
    virtual bool closeChatPanel();
    // After the player joined a clan from the chat (message type 30).
    virtual void updateOnClanJoinGlobalChatPopup() = 0;
    // The base handling of one socket message: the pong stops the watchdog; a chat line goes to
    // the panel unless it is the player's own global line echoed back.
    virtual void updateBySocketEvent(SocketEventType type, const rapidjson::Value& message);

    // Builds the chat panel in its slide-up holder once; true when it exists.
    bool createGlobalChat();
    // After a change of the player's clan: the panel re-decides its tabs and goes when it has
    // none left; without a panel, one is built when the clan chat may now be used.
    void updateGlobalChat();
    // Empties the panel's list and reloads its tab (the clan's chat changed on the server).
    void refreshChat();
    // One ping, and the watchdog (re)started.
    void socketForceUpdate();
    // The watchdog's end: the socket is dropped and opened anew.
    void socketForceUpdateTimeOut();
    // Stops the watchdog; the keep-alive timer stays.
    void closeSocketConnectUpdate();

    GlobalChat* getGlobalChat() const { return _chat; }
    LayoutPanel* getChatHolder() const { return _holder; }

    void onEnter() override;
    void onExit() override;

  protected:
    LayerExGlobalChat() = default;
    // The plain screen initialiser, with the shows-map-chat flag.
    bool init(bool showMapChat);

  private:
    void customEventsCallback(engine::EventCustom* event);

    GlobalChat* _chat = nullptr;
    LayoutPanel* _holder = nullptr;
    engine::RefPtr<engine::EventListenerCustom> _socketListener;
    bool _showMapChat = false;
};

}  // namespace Galdora
