#pragma once

#include <rapidjson/fwd.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "game/core/screens/layer_extension.h"
#include "game/social/chat_list_data.h"

namespace Galdora {

class CustomListView;
class LayoutPanel;

// The chat panel that slides up from the bottom of the town map and the clan screens, in the
// holder its host gives it. Tab 0 is the global chat, tab 1 the player's clan. Opening or
// choosing a tab loads the tab's history; live lines come from the host; rows are added one
// per frame, each new one on top.
class GlobalChat : public LayerExtension {
  public:
    static constexpr const char* kGlobalHistoryApi = "chat_global_history";
    static constexpr const char* kClanHistoryApi = "gdclan_chatHistory";
    static constexpr const char* kPendingApi = "gdclan_pending";
    static constexpr const char* kPleaseWaitKey = "PLEASE_WAIT";
    static constexpr const char* kChatBlockedKey = "GLOBAL_CHAT_BLOCK";
    // Server switches read for the layout.
    static constexpr int kGlobalChatSwitch = 74;
    static constexpr int kClanChatSwitch = 63;
    // UI notification of unread clan lines.
    static constexpr int kClanChatNotification = 5;
    static constexpr int kGlobalTab = 0;
    static constexpr int kClanTab = 1;
    // Names of the panel's parts, for tests and the gallery.
    static constexpr const char* kHandleName = "chat_handle";
    static constexpr const char* kBadgeName = "chat_badge";
    static constexpr const char* kNoticeName = "chat_notice";
    // The message list lies below the screen's edge while the panel is closed.
    static constexpr const char* kListName = "chat_list";

    // Null (no panel at all) when neither the global chat nor the clan chat may be used.
    // showsMapChat: the host is the town map.
    static GlobalChat* create(bool showsMapChat);

    // The player's clan chat may be used: a clan, not waiting to be accepted, switch 63 on.
    static bool isValidClanChat();

    engine::Size getBackgroundSize() const;
    // The holder's status: 0 closed, 1 open, 2 moving.
    int getChatPanelStatus() const;
    void setParentLayoutPanel(LayoutPanel* holder) { _holder = holder; }
    // Opens or closes the panel, as the handle does.
    void handleCallback();
    // Slides the panel shut and empties it.
    void closeChatPanel();
    // Empties the list and reloads the selected tab.
    void refreshChat();
    // One live line from the host; true when it was queued as a row.
    bool addMessage(const rapidjson::Value& message);
    void updateChatNotificationSprite(bool visible);
    // After the player joined a clan: which tabs can be used, and the tab.
    void updateTabAccessibility();
    bool updateGlobalChat();
    // Draws both tabs for the selected tab.
    void updateTab();
    // Chooses a tab (0 or 1), as its touch does.
    void tabCallback(int tag);

    int getSelectedTab() const { return _selectedTab; }
    CustomListView* getMessageList() const { return _list; }
    engine::Sprite* getBackground() const { return _background; }
    engine::ui::Layout* getTabArea(int tab) const { return _tabAreas[tab]; }
    bool isReady() const { return _ready; }

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    // The host decides what the back key does.
    void keyBack() override {}
    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;
    void sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                           const rapidjson::Value& reply) override;

    const char* getTypeName() const override { return "GlobalChat"; }

  private:
    GlobalChat() = default;
    bool init(bool showsMapChat);
    void buildTabs();
    void setTabEnabled(int tab, bool enabled);
    // Sends one history request while no request of the panel is out.
    void requestHistory(const char* apiName);
    void clearRows();
    void showNotice(const std::string& key);
    void addRows();
    void addGlobalRow(const GlobalChatListData& line, size_t index);
    void addClanRow(const ChatListData& message);
    engine::ui::Layout* makeLineRow(const std::string& name, int64_t time, const std::string& text);
    void slide(bool open);
    void turnArrow();
    void flash();
    bool backgroundContains(engine::Touch* touch) const;
    void readGlobalHistory(const rapidjson::Value& data);
    void readClanHistory(const rapidjson::Value& data);

    engine::Sprite* _background = nullptr;
    LayoutPanel* _holder = nullptr;
    CustomListView* _list = nullptr;
    engine::Sprite* _arrow = nullptr;
    engine::ui::Button* _handle = nullptr;
    engine::Sprite* _badge = nullptr;
    engine::ui::Layout* _tabAreas[2] = {nullptr, nullptr};
    engine::Sprite* _tabSprites[2] = {nullptr, nullptr};
    engine::Label* _tabLabels[2] = {nullptr, nullptr};
    int64_t _ownUserId = 0;
    size_t _historyCount = 0;
    bool _listScrolled = false;
    size_t _nextGlobalRow = 0;
    int _selectedTab = kGlobalTab;
    std::vector<GlobalChatListData> _globalQueue;
    std::vector<ChatListData> _clanQueue;
    bool _showsMapChat = false;
    bool _ready = true;
};

}  // namespace Galdora
