#pragma once

#include <rapidjson/document.h>

#include <array>
#include <vector>

#include "game/core/services/server_message.h"

namespace Galdora {

// Kinds of interface badge, indices of the login reply's "notifications" array.
enum UI_NotificatioType : int {
    UI_NOTIFICATION_INBOX_FIRST_TAB = 0,
    UI_NOTIFICATION_INBOX_SECOND_TAB = 1,
    UI_NOTIFICATION_FRIEND_REQUESTS = 2,
    UI_NOTIFICATION_QUESTS = 3,
    UI_NOTIFICATION_INBOX = 4,
    UI_NOTIFICATION_CLAN_CHAT = 5,
};

// The in-game badges and unread counts, the town-map buildings that show a badge, and the
// server messages waiting to be shown. Main thread only.
class NotificationSystem {
  public:
    static NotificationSystem* getInstance();

    // Refills the badge flags from the login reply's "notifications" array (a flag is on
    // exactly for the JSON value true); without such an array the flags stay.
    void initUINotifications(const rapidjson::Value& loginData);
    // False, and ignored when set, for a type beyond the login reply's list.
    bool getUINotification(int type) const;
    void setUINotification(int type, bool on);

    void setMapBuildingNotification(int buildingId, bool show);
    bool isMapBuildingNotification(int buildingId) const;
    std::vector<int> getMapBuildingsNotification() const { return _mapBuildings; }

    // Appends every element of the base-info data's "customMessages"; the list is not emptied.
    void initServerMessages(const rapidjson::Value& baseInfoData);
    void addServerMessage(const ServerMessage& message);
    const std::vector<ServerMessage>& getServerMessages() const { return _serverMessages; }

    // Unread counts: general 0 and 1 are the inbox's first two tabs; clan entries 0 to 3.
    // An index out of range reads 0 and is not written.
    int getGeneralNotificationCount(int index) const;
    void setGeneralNotificationCount(int index, int count);
    int getClanNotificationCount(int index) const;
    void setClanNotificationCount(int index, int count);
    int getTotalClanNotificationsCount() const;

    // Zeroes the counts and empties the messages, the buildings and the badges.
    void purge();

  private:
    NotificationSystem() = default;

    std::array<int, 3> _generalCounts{};
    std::array<int, 4> _clanCounts{};
    std::vector<ServerMessage> _serverMessages;
    std::vector<int> _mapBuildings;
    std::vector<bool> _uiNotifications;
};

}  // namespace Galdora
