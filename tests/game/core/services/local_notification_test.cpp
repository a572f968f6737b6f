#include "game/core/services/local_notification.h"

#include <gtest/gtest.h>

#include <climits>

#include "engine/host/host_classes.h"
#include "engine/host/no_host_backend.h"
#include "game/core/services/services_test.h"

namespace {

using engine::HostValue;
using Galdora::LocalNotification;

// Answers with queued values and remembers the ranges asked for.
class RangeRecordingSource : public engine::ScriptedRandomSource {
  public:
    int uniformInt(int min, int max) override {
        ranges.emplace_back(min, max);
        return ScriptedRandomSource::uniformInt(min, max);
    }
    std::vector<std::pair<int, int>> ranges;
};

class LocalNotificationTest : public services_test::ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        auto owned = std::make_unique<RangeRecordingSource>();
        random = owned.get();
        engine::Random::setSource(std::move(owned));
    }
    static engine::KeyValueStore* store() { return engine::KeyValueStore::getInstance(); }

    RangeRecordingSource* random = nullptr;
};

TEST_F(LocalNotificationTest, ScheduledIdIsStoredAndCancelledOnce) {
    random->push(123456789);
    LocalNotification::getInstance()->setNotif("GALDORA", "Chest 2 is open", 3600,
                                               "CHEST_OPENING_NO_2");
    ASSERT_EQ(random->ranges, (std::vector<std::pair<int, int>>{{1, INT_MAX}}));
    EXPECT_EQ(store()->getIntegerForKey("CHEST_OPENING_NO_2"), 123456789);
    const auto scheduled = host->getCalls("SetNotification");
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].className, engine::NOTIFICATION_RECEIVER_CLASS);
    EXPECT_EQ(scheduled[0].arguments,
              (std::vector<HostValue>{std::string("GALDORA"), std::string("Chest 2 is open"),
                                      int32_t(123456789), int64_t(3600)}));

    LocalNotification::getInstance()->cancelNotif("CHEST_OPENING_NO_2");
    EXPECT_FALSE(store()->isKeyPresent("CHEST_OPENING_NO_2"));
    // A name never scheduled, or already cancelled, cancels id 0.
    LocalNotification::getInstance()->cancelNotif("CHEST_OPENING_NO_2");
    const auto cancelled = host->getCalls("CancelNotification");
    ASSERT_EQ(cancelled.size(), 2u);
    EXPECT_EQ(cancelled[0].arguments, std::vector<HostValue>{int32_t(123456789)});
    EXPECT_EQ(cancelled[1].arguments, std::vector<HostValue>{int32_t(0)});
}

TEST_F(LocalNotificationTest, RescheduleReplacesTheStoredId) {
    random->push(11);
    random->push(22);
    auto* notifications = LocalNotification::getInstance();
    notifications->setNotif("GALDORA", "a", 60, "TRAINING_PUSHNOTI_3");
    notifications->cancelNotif("TRAINING_PUSHNOTI_3");
    notifications->setNotif("GALDORA", "b", 90, "TRAINING_PUSHNOTI_3");
    EXPECT_EQ(notifications->getNotifId("TRAINING_PUSHNOTI_3"), 22);
    EXPECT_EQ(notifications->getNotifId("TRAINING_PUSHNOTI_3"), 0);
}

TEST_F(LocalNotificationTest, HostWithoutReceiverMakesNoId) {
    engine::HostLink::getInstance()->setBackend(std::make_unique<engine::NoHostBackend>());
    random->push(5);
    LocalNotification::getInstance()->setNotif("GALDORA", "x", 10, "piggybank_broken_reminder");
    EXPECT_TRUE(random->ranges.empty());
    EXPECT_FALSE(store()->isKeyPresent("piggybank_broken_reminder"));

    store()->setIntegerForKey("piggybank_broken_reminder", 9);
    LocalNotification::getInstance()->cancelNotif("piggybank_broken_reminder");
    EXPECT_EQ(store()->getIntegerForKey("piggybank_broken_reminder"), 9);
}

}  // namespace
