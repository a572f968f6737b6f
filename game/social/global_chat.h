#pragma once

#include <rapidjson/fwd.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/label.h"
#include "engine/ui/button.h"
#include "engine/ui/edit_box.h"
#include "engine/ui/layout.h"
#include "game/clans/gd_clan_records.h"
#include "game/core/screens/layer_extension.h"
#include "game/social/chat_block_list.h"
#include "game/social/chat_list_data.h"

namespace Galdora {

class CustomListView;
class LayoutPanel;

// The chat panel that slides up from the bottom of the town map and the clan screens, in the
// holder its host gives it. Tab 0 is the global chat, tab 1 the player's clan. Opening or
// choosing a tab loads the tab's history; live lines come from the host; rows are added one
// per frame, each new one on top. The player types into its input box and sends to the tab;
// on the town map a clan member may post an invitation to the clan. The clan tab lists the
// clan's join requests (leaders and co-leaders) and open card donations; every other player's
// global line has an option button for the profile, a report and the block list.
class GlobalChat : public LayerExtension, public engine::ui::EditBoxDelegate {
  public:
    // What the player may do with another player's global line.
    enum GC_MsgType : int { Report = 0, Block = 1 };
    enum ControlTag : int { ProfileControl = 0, ReportControl = 1, BlockControl = 2 };

    static constexpr const char* kReportApi = "user_report";
    static constexpr const char* kAcceptApi = "gdclan_accept";
    static constexpr const char* kRejectApi = "gdclan_reject";
    static constexpr const char* kDonateApi = "gdclan_donate_response";
    static constexpr const char* kClanSendEvent = "clan_chat_send_message";
    static constexpr const char* kInviteKey = "GD_CLAN_JOIN_US_MESSAGE";
    static constexpr const char* kReportedKey = "GC_REPORT_MSG";
    static constexpr const char* kBlockedKey = "GC_BLOCK_MSG";
    static constexpr const char* kOneSecondKey = "chat_one_sec_update";
    // Server switches: card donation requests, the invite button.
    static constexpr int kDonationSwitch = 84;
    static constexpr int kInviteSwitch = 88;
    // The longest line, in UTF-16 units.
    static constexpr int kMaxTypedUnits = 70;
    static constexpr float kInviteCoolDown = 30;
    // The donation request button's tag, as a tab's.
    static constexpr int kArsenalTag = 2;
    // Donation rows are tagged with their index in the donation queue plus this.
    static constexpr int kDonationTagBase = 10;
    static constexpr const char* kDonationRowName = "donation";
    static constexpr const char* kJoinRowName = "join_request";
    static constexpr const char* kInviteButtonName = "chat_invite";
    static constexpr const char* kSendButtonName = "chat_send";
    static constexpr const char* kInputName = "chat_input";
    static constexpr const char* kOptionButtonName = "chat_option";
    static constexpr const char* kGiveButtonName = "chat_give";
    static constexpr const char* kControlLayerName = "chat_control";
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
    // The message list, the input box and the send button lie below the screen's edge while
    // the panel is closed.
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
    // Popups of the panel cover the screen, wherever the panel is.
    void pushPopup(LayerExtension* popup) override;
    // After a popup of the panel closed the donation rows are read again.
    void refreshPopup() override;

    // Sending.
    void editBoxEditingDidBegin(engine::ui::EditBox*) override {}
    void editBoxEditingDidEnd(engine::ui::EditBox*) override {}
    // Keeps the typed text, cut to kMaxTypedUnits without splitting a character.
    void editBoxTextChanged(engine::ui::EditBox* box, const std::string& text) override;
    void editBoxReturn(engine::ui::EditBox*) override {}
    // The send button: the typed line to the selected tab; nothing for an empty box.
    void sendMessageCallback();
    // The invite button: an invitation to the player's clan as a global line.
    void inviteButtonCallback();
    // Emits the line's text on the selected tab's socket event.
    void sendChatMessage(const std::string& json);
    void setInviteButtonEnable();
    // With small, the invite button shows beside the send button.
    void setChatBackgroundSprite(bool small);
    // A touch on an invitation row: the clan's public panel.
    void layoutCallback(int64_t clanId);

    // Clan tab.
    void acceptCallback(int64_t requesterId);
    void rejectCallback(int64_t requesterId);
    void profileCallback(int64_t requesterId, const std::string& name);
    // The give button of the donation row at that index of the donation queue.
    void donateCallback(int index, engine::ui::Button* button = nullptr);
    void sendDonateResponse(int shopItemId, int64_t requesterId);
    void donateResponse(const rapidjson::Value& data);
    // The donation request button and its countdown, built anew; false when the player may not
    // ask for cards here.
    bool createDonationButton();
    // The donation request button takes touches while the player's own request is not open.
    void updateDonationRequest();
    // Reads the own clan's donation requests into the queue; their rows follow one per frame.
    void setClanDonationData();
    void removeDonationItems();
    void oneSecondUpdate(float dt);

    // Line control and the block list.
    bool initBlockList();
    bool isBlockUserId(int64_t id) const { return _blockList.contains(id); }
    // The option button of the global row at that index in the global queue.
    void optionsCallback(size_t index, engine::Node* button);
    void openControlPanel();
    void closeControlPanel();
    void controlCallback(int tag);
    void reportUser(int64_t id);
    void showPublicProfile(int64_t id);
    void showBackgroundNodeMessage(GC_MsgType kind);

    engine::ui::EditBox* getInputBox() const { return _input; }
    const std::string& getTypedText() const { return _typedText; }
    engine::ui::Button* getSendButton() const { return _sendButton; }
    engine::ui::Button* getInviteButton() const { return _inviteButton; }
    engine::ui::Button* getDonationButton() const { return _donationButton; }
    engine::Label* getDonationTimer() const { return _donationTimer; }
    engine::Node* getControlLayer() const { return _controlLayer; }
    const ChatBlockList& getBlockList() const { return _blockList; }
    int64_t getSelectedUserId() const { return _selectedUserId; }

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
    void requestPending();
    void readPending(const rapidjson::Value* data);
    void buildInput();
    void buildControlLayer();
    // The invite button shows: tab 0 on the town map, with a named clan.
    bool inviteAllowed() const;
    // Shows or hides the invite button by inviteAllowed.
    void updateInviteButton();
    void emptyInput();
    void sendAndShowGlobalLine(const std::string& json);
    void setTouchesOnPanel(bool on);
    bool addJoinRow(const GDClanJoinRequestListData& request);
    bool addDonationRow(int index, const GDClanDonationData& donation);
    void removeRow(const std::function<bool(const engine::ui::Widget*)>& match);
    // Sends the answer to a join request; its row leaves on that answer's reply.
    void answerJoinRequest(const char* apiName, int64_t requesterId);
    void blockSelectedUser();
    // The name of the join request row of that requester.
    static std::string joinRowName(int64_t requesterId);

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
    std::vector<GDClanJoinRequestListData> _joinQueue;
    std::vector<GDClanDonationData> _donationQueue;
    size_t _nextDonationRow = 0;
    // The requester each answer in flight is about, by its API name.
    std::map<std::string, int64_t> _answeredRequesters;
    // The requester and the card of the gift in flight.
    int64_t _requestedPlayerId = 0;
    int _donatedItemId = 0;
    engine::ui::EditBox* _input = nullptr;
    std::string _typedText;
    engine::ui::Button* _sendButton = nullptr;
    engine::ui::Button* _inviteButton = nullptr;
    engine::ui::Button* _donationButton = nullptr;
    engine::Label* _donationTimer = nullptr;
    engine::Node* _controlLayer = nullptr;
    engine::ui::Button* _optionBox = nullptr;
    ChatBlockList _blockList;
    int64_t _selectedUserId = 0;
    std::string _selectedUserName;
    bool _showsMapChat = false;
    bool _ready = true;
};

}  // namespace Galdora
