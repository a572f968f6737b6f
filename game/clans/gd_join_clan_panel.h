#pragma once

#include <rapidjson/fwd.h>

#include <cstdint>
#include <string>

#include "engine/base/ref_ptr.h"
#include "game/core/ui/popup_panel.h"

namespace Galdora {

class GlobalChat;
class MessageBoxPopup;

// A clan's public panel, opened from a clan invitation in the chat: it fetches the clan's
// detail, shows its members and its card, and lets the player join it or cancel a pending
// request. After a join every chat host hears the local "joined a clan" socket event; any
// failed request closes the panel.
class GDJoinClanPanel : public PopupPanel {
  public:
    static constexpr const char* kDetailApi = "gdclan_detail";
    static constexpr const char* kJoinApi = "gdclan_join";
    static constexpr const char* kLeaveApi = "gdclan_leave";

    // Null for a clan id below 1. chat: the chat panel that opened it (closed after a join or
    // leave), or null.
    static GDJoinClanPanel* create(int64_t clanId, GlobalChat* chat);

    bool setClanPublicView();
    // The clan card's buttons: 3 joins, 2 cancels the request.
    void callbackManager(int action, int64_t clanId);
    void userCallback(int64_t playerId, const std::string& name);
    // Asks to cancel a pending request instead while one is pending.
    void sendJoinRequest();
    void cancelPending();
    void closeMessageBoxPopUp();
    void sendLeaveClanRequest();

    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;
    void sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                           const rapidjson::Value& reply) override;

    int64_t getClanId() const { return _clanId; }
    MessageBoxPopup* getMessageBox() const { return _messageBox.get(); }

    const char* getTypeName() const override { return "GDJoinClanPanel"; }

  private:
    GDJoinClanPanel() = default;
    bool init(int64_t clanId, GlobalChat* chat);
    bool showClan();
    // Closes the panel and the chat that opened it.
    void closeWithChat();

    int64_t _clanId = -1;
    GlobalChat* _chat = nullptr;    // the opener's, not owned
    engine::Node* _clip = nullptr;  // child of the frame
    engine::RefPtr<MessageBoxPopup> _messageBox;
};

}  // namespace Galdora
