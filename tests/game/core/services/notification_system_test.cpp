#include "game/core/services/notification_system.h"

#include <gtest/gtest.h>

#include "game/core/services/services_test.h"

namespace {

using Galdora::NotificationSystem;

class NotificationSystemTest : public services_test::ServicesTest {
  protected:
    static NotificationSystem* system() { return NotificationSystem::getInstance(); }
};

TEST_F(NotificationSystemTest, BadgesFollowTheLoginReplyList) {
    system()->initUINotifications(parse(R"({"notifications": [true, false, true]})"));
    EXPECT_TRUE(system()->getUINotification(0));
    EXPECT_FALSE(system()->getUINotification(1));
    EXPECT_TRUE(system()->getUINotification(2));
    // Beyond the list: false, and cannot be set.
    system()->setUINotification(Galdora::UI_NOTIFICATION_CLAN_CHAT, true);
    EXPECT_FALSE(system()->getUINotification(Galdora::UI_NOTIFICATION_CLAN_CHAT));
    EXPECT_FALSE(system()->getUINotification(-1));
    system()->setUINotification(0, false);
    EXPECT_FALSE(system()->getUINotification(0));

    // A reply without the array leaves the badges; a longer one refills them.
    system()->initUINotifications(parse(R"({"notifications": {"0": true}})"));
    EXPECT_TRUE(system()->getUINotification(2));
    system()->initUINotifications(parse(R"({"notifications": [1, "true", null, 0, false, true]})"));
    EXPECT_FALSE(system()->getUINotification(0));
    EXPECT_FALSE(system()->getUINotification(2));
    EXPECT_TRUE(system()->getUINotification(5));
}

TEST_F(NotificationSystemTest, BuildingBadgesHaveNoDuplicates) {
    system()->setMapBuildingNotification(4, true);
    system()->setMapBuildingNotification(7, true);
    system()->setMapBuildingNotification(4, true);
    EXPECT_EQ(system()->getMapBuildingsNotification(), (std::vector<int>{4, 7}));
    system()->setMapBuildingNotification(4, false);
    system()->setMapBuildingNotification(9, false);
    EXPECT_EQ(system()->getMapBuildingsNotification(), std::vector<int>{7});
    EXPECT_FALSE(system()->isMapBuildingNotification(4));
    EXPECT_TRUE(system()->isMapBuildingNotification(7));
}

TEST_F(NotificationSystemTest, ServerMessagesAccumulateUntilPurge) {
    const rapidjson::Document baseInfo =
        parse(R"({"customMessages": [{"id": 1, "title": "A"}, {"id": 2}]})");
    system()->initServerMessages(baseInfo);
    system()->initServerMessages(parse(R"({"customMessages": null})"));
    system()->initServerMessages(baseInfo);
    system()->addServerMessage(Galdora::ServerMessage(parse(R"({"id": 3})")));
    std::vector<int> ids;
    for (const auto& message : system()->getServerMessages()) {
        ids.push_back(message.id);
    }
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 1, 2, 3}));
    EXPECT_EQ(system()->getServerMessages().front().title, "A");

    system()->setClanNotificationCount(1, 2);
    system()->setClanNotificationCount(3, 5);
    system()->setClanNotificationCount(4, 100);
    system()->setGeneralNotificationCount(0, 6);
    EXPECT_EQ(system()->getTotalClanNotificationsCount(), 7);
    system()->setMapBuildingNotification(4, true);
    system()->initUINotifications(parse(R"({"notifications": [true]})"));

    system()->purge();
    EXPECT_TRUE(system()->getServerMessages().empty());
    EXPECT_TRUE(system()->getMapBuildingsNotification().empty());
    EXPECT_FALSE(system()->getUINotification(0));
    EXPECT_EQ(system()->getTotalClanNotificationsCount(), 0);
    EXPECT_EQ(system()->getGeneralNotificationCount(0), 0);
}

}  // namespace
