#include "game/core/services/server_message.h"

#include <gtest/gtest.h>

#include "game/core/services/services_test.h"

namespace {

using Galdora::ServerMessage;

class ServerMessageTest : public services_test::ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        Galdora::ServiceHooks::get().maxRoosterLevel = [this] { return roosterLevel; };
    }
    static void loginAs(int64_t playerId) {
        Galdora::UserSystem::getInstance()->playerId = playerId;
    }

    int roosterLevel = 10;
};

TEST_F(ServerMessageTest, MembersOfTheRightTypeReplaceTheDefaults) {
    const ServerMessage full(parse(R"({"id": 7, "startLevel": 5, "endLevel": 20,
        "isEnable": true, "content": "Hi", "title": "News", "link": "https://a.test",
        "image": "https://a.test/p.png"})"));
    EXPECT_EQ(full.id, 7);
    EXPECT_EQ(full.startLevel, 5);
    EXPECT_EQ(full.endLevel, 20);
    EXPECT_TRUE(full.enabled);
    EXPECT_EQ(full.content, "Hi");
    EXPECT_EQ(full.title, "News");
    EXPECT_EQ(full.link, "https://a.test");
    EXPECT_EQ(full.image, "https://a.test/p.png");

    const ServerMessage mistyped(parse(R"({"id": "7", "startLevel": null, "endLevel": [1],
        "isEnable": 1, "content": 5, "title": {}, "link": false})"));
    EXPECT_EQ(mistyped.id, -1);
    EXPECT_EQ(mistyped.startLevel, -999999);
    EXPECT_EQ(mistyped.endLevel, 999999);
    EXPECT_FALSE(mistyped.enabled);
    EXPECT_EQ(mistyped.content, "");
    EXPECT_EQ(mistyped.title, "");
    EXPECT_EQ(mistyped.link, "");

    const ServerMessage notAnObject(parse("[1, 2]"));
    EXPECT_EQ(notAnObject.id, -1);
}

TEST_F(ServerMessageTest, ShownOncePerPlayerAndMessage) {
    const ServerMessage message(parse(R"({"id": 7, "isEnable": false})"));
    loginAs(42);
    ASSERT_TRUE(message.showMessage());
    EXPECT_TRUE(message.showMessage());  // not shown yet: still due
    message.markShown();
    EXPECT_FALSE(message.showMessage());
    EXPECT_EQ(engine::KeyValueStore::getInstance()->getIntegerForKey("ServerMessage_42_7"), 2);

    // Another player on the same phone sees it; the first player does not see it again.
    loginAs(43);
    EXPECT_TRUE(message.showMessage());
    loginAs(42);
    EXPECT_FALSE(message.showMessage());

    // Another message id is its own.
    EXPECT_TRUE(ServerMessage(parse(R"({"id": 8})")).showMessage());
}

TEST_F(ServerMessageTest, CounterKeyUsesTheLow32BitsOfThePlayerId) {
    const ServerMessage message(parse(R"({"id": 3})"));
    loginAs(0x180000001LL);
    EXPECT_EQ(message.getCounterKey(), "ServerMessage_-2147483647_3");
    loginAs(4294967303LL);
    EXPECT_EQ(message.getCounterKey(), "ServerMessage_7_3");
}

TEST_F(ServerMessageTest, LevelRangeOfTheBestRooster) {
    loginAs(42);
    const ServerMessage ranged(parse(R"({"id": 9, "startLevel": 5, "endLevel": 20})"));
    const ServerMessage open(parse(R"({"id": 10})"));
    for (int level : {4, 21}) {
        roosterLevel = level;
        EXPECT_FALSE(ranged.showMessage()) << level;
        EXPECT_TRUE(open.showMessage()) << level;
    }
    for (int level : {5, 20}) {
        roosterLevel = level;
        EXPECT_TRUE(ranged.showMessage()) << level;
    }
    // Out of range nothing is counted.
    EXPECT_FALSE(engine::KeyValueStore::getInstance()->isKeyPresent("ServerMessage_42_9"));
}

}  // namespace
