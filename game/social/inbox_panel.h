#pragma once

#include <rapidjson/fwd.h>

#include <string>
#include <vector>

#include "engine/base/ref_ptr.h"
#include "engine/ui/list_view.h"
#include "game/core/ui/popup_panel.h"
#include "game/social/inbox_list_data.h"
#include "game/social/social_panel_tabs.h"

namespace Galdora {

class MessageBoxPopup;

enum InboxTab : int { INBOX_TAB_MESSAGES = 0, INBOX_TAB_REPORT = 1, INBOX_TAB_NEWS = 2 };

// The inbox of the town map: private and clan messages (reply, report as spam, remove), the
// player's fight history and the server's news. Each tab loads from the server when chosen;
// rows are added one per frame. Closing zeroes the open tab's unread count.
class InboxPanel : public PopupPanel {
  public:
    static constexpr int kAccessSwitch = 57;
    static constexpr const char* kMessagesApi = "player_getAllMessages";
    static constexpr const char* kClanMessagesApi = "gdclan_message";
    static constexpr const char* kReportsApi = "fight_history";
    static constexpr const char* kNewsApi = "game_message_history";
    static constexpr const char* kRemoveApi = "player_messageRemove";
    static constexpr const char* kSpamApi = "message_report";
    static constexpr const char* kRemovedKey = "MESSAGE_REMOVED";
    static constexpr int kNewsBoxZOrder = 400;

    // Null when the inbox switch is closed or the frame cannot be built.
    static InboxPanel* create();

    // The tab, loaded from empty; nothing when it is already chosen.
    void changeTab(int tab);
    // Row actions.
    void replyTo(int64_t senderId, const std::string& senderName);
    void askSpam(int64_t messageId);
    void confirmSpam();
    void removeMessage(int64_t messageId);
    void showNews(int newsId);

    int getCurrentTab() const { return _tab; }
    engine::ui::ListView* getList() const { return _list; }
    const SocialPanelTabs& getTabs() const { return _tabs; }
    const std::vector<NewMessageListData>& getMessages() const { return _messages; }
    MessageBoxPopup* getSpamBox() const { return _spamBox.get(); }

    void update(float dt) override;
    void popThis() override;
    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;
    void sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                           const rapidjson::Value& reply) override;

    const char* getTypeName() const override { return "InboxPanel"; }

  private:
    InboxPanel() = default;
    bool initPanel();
    void reloadMessages();
    void orderMessages();
    // The reply's "data" array as rows; false for no "data" (nothing changes).
    template <class Row>
    bool readRows(const rapidjson::Value& reply, std::vector<Row>& rows);
    // Rows stretch across the list.
    float rowWidth() const;
    // The row's content, growing in inside the list item that pushRow adds.
    engine::ui::Layout* wrapRow(engine::Node* background, const engine::Size& size);
    void pushRow(engine::ui::Layout* row);
    void addMessageRow(const NewMessageListData& message);
    void addReportRow(const NewReportListData& report);
    void addNewsRow(const ServerMsgArchiveListData& news);
    void setBadge(int tab, int count);

    int _tab = INBOX_TAB_NEWS;
    SocialPanelTabs _tabs;
    engine::ui::ListView* _list = nullptr;  // child of the frame
    std::vector<NewMessageListData> _privateMessages;
    std::vector<NewMessageListData> _clanMessages;
    // The ordered messages and the next to draw.
    std::vector<NewMessageListData> _messages;
    size_t _nextMessage = 0;
    std::vector<NewReportListData> _reports;
    std::vector<ServerMsgArchiveListData> _news;
    size_t _nextNews = 0;
    std::vector<ReplyData> _replies;
    bool _sorted = false;
    float _elapsed = 0;
    engine::RefPtr<MessageBoxPopup> _spamBox;
    int64_t _spamMessageId = 0;
    engine::Sprite* _badges[2] = {nullptr, nullptr};
    gdLabel* _badgeLabels[2] = {nullptr, nullptr};
};

}  // namespace Galdora
