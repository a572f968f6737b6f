#pragma once

#include <rapidjson/fwd.h>

#include <map>
#include <string>
#include <vector>

#include "engine/ui/edit_box.h"
#include "engine/ui/list_view.h"
#include "game/core/ui/popup_panel.h"
#include "game/social/friend_list_data.h"
#include "game/social/social_panel_tabs.h"

namespace Galdora {

enum FriendPanelTab : int {
    FRIEND_TAB_FRIENDS = 0,
    FRIEND_TAB_REQUESTS = 1,
    FRIEND_TAB_SEARCH = 2
};

// The friends panel of the town map: the friends list (profile, message, remove), the friend
// requests (accept, refuse) and a search by name that sends friend requests. Each tab loads from
// the server when chosen; rows are added one per frame.
class FriendPanel : public PopupPanel, public engine::ui::EditBoxDelegate {
  public:
    static constexpr int kAccessSwitch = 56;
    static constexpr int kRequestsNotification = 2;
    static constexpr int kMaxSearchLength = 32;
    static constexpr const char* kFriendsApi = "user_friends";
    static constexpr const char* kRequestsApi = "social_friend_pending";
    static constexpr const char* kSearchApi = "search_friend";
    static constexpr const char* kRemoveApi = "remove_friend";
    static constexpr const char* kAcceptApi = "accept_friendRequest";
    static constexpr const char* kRejectApi = "reject_friendRequest";
    static constexpr const char* kAddFriendApi = "addFriend_request";
    static constexpr const char* kRequestSentKey = "FRIEND_REQUEST_SENT";
    static constexpr const char* kSearchBoxName = "searchboxSprite";

    // Null when the friends switch is closed or the frame cannot be built.
    static FriendPanel* create();

    // The tab's list, reloaded; nothing when it is already chosen.
    void changeTab(int tab);
    // The search button: a search while the text is not empty.
    void searchCallback();
    // Row actions, by the row's player.
    void removeFriend(int64_t friendId);
    void answerRequest(int64_t requesterId, bool accept);
    void sendFriendRequest(int64_t playerId);
    void openProfile(int64_t playerId, const std::string& name);
    void openMessage(int64_t friendId, const std::string& name);

    int getCurrentTab() const { return _tab; }
    engine::ui::ListView* getMainList() const { return _mainList; }
    engine::ui::ListView* getSearchList() const { return _searchList; }
    engine::ui::EditBox* getSearchBox() const { return _searchBox; }
    const SocialPanelTabs& getTabs() const { return _tabs; }

    void editBoxTextChanged(engine::ui::EditBox* editBox, const std::string& text) override;
    void editBoxReturn(engine::ui::EditBox*) override {}

    void update(float dt) override;
    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;

    const char* getTypeName() const override { return "FriendPanel"; }

  private:
    FriendPanel() = default;
    bool initPanel();
    engine::ui::ListView* makeList(float heightLess, const engine::Vec2& offset);
    void updateList(int tab);
    void buildSearchBar();
    void removeSearchBar();
    // Empties the queue and both lists, then queues the reply's rows; false for no "data".
    template <class Row>
    bool fillQueue(const rapidjson::Value& reply, std::vector<Row>& queue,
                   engine::ui::ListView* emptyList);
    engine::ui::Layout* makeRow(engine::ui::ListView* list, int64_t playerId,
                                const std::string& name);
    void addFriendRow(const NewFriendListData& row);
    void addRequestRow(const FriendRequestListData& row);
    void addSearchRow(const SearchedListData& row);
    void sendWithId(const char* apiName, int64_t id);

    int _tab = FRIEND_TAB_SEARCH;
    SocialPanelTabs _tabs;
    engine::ui::ListView* _mainList = nullptr;    // child of the frame
    engine::ui::ListView* _searchList = nullptr;  // child of the frame
    engine::ui::EditBox* _searchBox = nullptr;    // in the search bar, or null
    std::vector<NewFriendListData> _friends;
    std::vector<FriendRequestListData> _requests;
    std::vector<SearchedListData> _found;
    std::map<int64_t, std::string> _names;
    std::string _searchText;
    float _elapsed = 0;
    bool _requestsDot = false;
};

}  // namespace Galdora
