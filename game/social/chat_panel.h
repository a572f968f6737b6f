#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/edit_box.h"
#include "engine/ui/list_view.h"
#include "game/core/screens/layer_extension.h"
#include "game/core/ui/layout_panel.h"
#include "game/legacy_clans/clan_details.h"
#include "game/social/chat_list_data.h"

namespace Galdora {

// The older clans' chat drawer: the clan's history, live clan lines and the join requests with
// accept and refuse buttons. It lives in a LayoutPanel that slides it open by its handle; the
// send button does nothing, lines only arrive. No screen builds it yet.
class ChatPanel : public LayerExtension, public engine::ui::EditBoxDelegate {
  public:
    static constexpr const char* kHistoryApi = "clan_chathistory";
    static constexpr const char* kPendingApi = "clan_penddingrequests";
    static constexpr const char* kActionApi = "clan_action";
    static constexpr const char* kSendEvent = "clan_chat_send_message";
    // The server switch of the clan chat.
    static constexpr int kChatSwitch = 63;
    static constexpr int kListTag = 111;
    static constexpr int kMaxTypedLength = 70;
    enum Action : int { Accept = 1, Refuse = 2 };

    // flagNumber: the clan's flag "cf (%d).png"; role: the player's place in the clan. Null when
    // a picture is missing.
    static ChatPanel* create(int flagNumber, int unused, ClanDetails::RoosterRole role);

    engine::Size getBackgroundSize() const;
    // The holder's open state (POPUP_STATUS), closed without one.
    int getChatPanelStatus() const;
    void setParentLayoutPanel(LayoutPanel* holder) { _holder = holder; }
    // "clan_chathistory", silently.
    void fetchChat();
    // Empties the list and the queues and asks for the history again.
    void refreshChat();
    // A live clan line; true when it was queued (notices 6 and 7 are not shown).
    bool addMessage(const rapidjson::Value& line);
    // Sends a clan line as the socket's "send_message_to_clan".
    void sendChatMessage(const std::string& json);
    void changeStatusCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void acceptCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void rejectCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void sendMessageCallback(engine::Ref*, engine::ui::Widget::TouchEventType) {}
    void fetchPendingRequests(int) {}
    void showNotification() {}
    void setNotification() {}

    void editBoxEditingDidBegin(engine::ui::EditBox*) override {}
    void editBoxEditingDidEnd(engine::ui::EditBox*) override {}
    void editBoxTextChanged(engine::ui::EditBox* box, const std::string& text) override;
    void editBoxReturn(engine::ui::EditBox*) override {}

    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;
    void sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                           const rapidjson::Value& reply) override;

    engine::ui::ListView* getListView() const { return _list; }
    engine::ui::Button* getHandle() const { return _handle; }
    const std::string& getTypedText() const { return _typedText; }
    int getLeagueId() const { return _leagueId; }
    const std::string& getRoosterName() const { return _roosterName; }
    int64_t getPendingRowTag() const { return _pendingRowTag; }

    const char* getTypeName() const override { return "ChatPanel"; }

  private:
    ChatPanel() = default;
    bool init(int flagNumber, ClanDetails::RoosterRole role);
    void answerRequest(engine::Ref* sender, engine::ui::Widget::TouchEventType type, Action action);
    bool addLineRow(const ChatListData& line);
    bool addRequestRow(const ClanJoinRequestListData& request);

    engine::Sprite* _background = nullptr;
    LayoutPanel* _holder = nullptr;  // the drawer that holds this panel; may be none
    engine::ui::ListView* _list = nullptr;
    engine::ui::EditBox* _input = nullptr;
    engine::ui::Button* _handle = nullptr;
    engine::Sprite* _arrow = nullptr;
    std::string _typedText;
    int _flagNumber = 0;
    ClanDetails::RoosterRole _role = ClanDetails::RoosterRole::None;
    int _leagueId = 0;
    std::string _roosterName;
    int64_t _pendingRowTag = 0;
    std::deque<ChatListData> _lines;
    std::deque<ClanJoinRequestListData> _requests;
    float _rowTimer = 0;
};

}  // namespace Galdora
