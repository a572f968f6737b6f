// The migration system as the assembled library reaches it: through the start-up wiring of the
// core's hooks, never through hooks a test installs itself.
#include "game/account/migration_system.h"

#include <gtest/gtest.h>

#include "game/app/app_delegate.h"
#include "game/core/services/platform_bridge.h"
#include "game/core/services/services_test.h"
#include "game/core/services/user_system.h"

namespace {

using Galdora::MigrationSystem;
using Galdora::PlatformBridge;

// Both singletons are destroyed before and after each test, so no field a test sets, such as the
// saved user id, leaks into the next one.
class MigrationSystemTest : public services_test::ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        MigrationSystem::destroyInstance();
        Galdora::UserSystem::destroyInstance();
        // The tests below raise bridge reports and drive the user system; these hooks carry the
        // news on to the migration system.
        Galdora::AppDelegate::installHooks();
    }
    void TearDown() override {
        MigrationSystem::destroyInstance();
        Galdora::UserSystem::destroyInstance();
        ServicesTest::TearDown();
    }
    static MigrationSystem* migration() { return MigrationSystem::getInstance(); }
};

TEST_F(MigrationSystemTest, TheHostsSavedGameReachesTheMigrationSystem) {
    // The id lies above 4294967295, the largest unsigned 32-bit value, so it has to travel as
    // text: cut to 32 bits it would come out as 592.
    PlatformBridge::onGetSavedDataFinished(true, "4294967888");
    EXPECT_EQ(migration()->savedGameUserId, "4294967888");
}

TEST_F(MigrationSystemTest, ASignInLoadsTheSavedGameOnlyWhenAskedAndOnce) {
    PlatformBridge::onSignInFinished(true);
    EXPECT_TRUE(host->getCalls("loadSavedGame").empty());

    migration()->loadSavedDataAfterSignIn = true;
    // With the flag set, this sign-in asks the host for the save and clears the flag; the third
    // sign-in finds it false and leaves the count at 1.
    PlatformBridge::onSignInFinished(true);
    EXPECT_EQ(host->getCalls("loadSavedGame").size(), 1u);
    EXPECT_FALSE(migration()->loadSavedDataAfterSignIn) << "the request is taken";
    PlatformBridge::onSignInFinished(true);
    EXPECT_EQ(host->getCalls("loadSavedGame").size(), 1u);
}

TEST_F(MigrationSystemTest, TheLoginSetsTheConfirmationStatusAndTheLogoutResetsIt) {
    rapidjson::Document reply = fixture("login_reply.json");
    // 3 differs from the reset value 0, so both the login's write and the log-out's reset become
    // visible.
    reply["data"]["confirmationStatus"].SetInt(3);
    ASSERT_TRUE(Galdora::UserSystem::getInstance()->init(reply["data"]));
    EXPECT_EQ(migration()->confirmationStatus, 3);

    migration()->savedGameUserId = "4294967888";
    Galdora::UserSystem::getInstance()->resetUserSystem();
    EXPECT_EQ(migration()->confirmationStatus, 0);
    EXPECT_EQ(migration()->savedGameUserId, "4294967888") << "the saved game stays";
}

TEST_F(MigrationSystemTest, TheSavedGameIsReadByKeyAndForgottenWhole) {
    rapidjson::Document data;
    data.Parse(R"({"Username": "Old Hen", "MaxLevel": 31})");
    migration()->savedGameUserId = "4294967888";
    migration()->loadCenterSavedGameData(data);
    EXPECT_EQ(migration()->savedGameUserName, "Old Hen");
    EXPECT_EQ(migration()->savedGameMaxLevel, 31);
    // Parse replaces the whole document, so Username is now truly absent rather than left over
    // from the first text.
    data.Parse(R"({"MaxLevel": 40})");
    migration()->loadCenterSavedGameData(data);
    EXPECT_EQ(migration()->savedGameUserName, "Old Hen") << "absent keys keep their values";
    EXPECT_EQ(migration()->savedGameMaxLevel, 40);

    migration()->confirmationStatus = 2;
    migration()->resetCenterSavedGameData();
    EXPECT_EQ(migration()->savedGameUserName, "");
    EXPECT_EQ(migration()->savedGameUserId, "");
    // The level is forgotten to -1, not 0; code that compares levels has to allow for it.
    EXPECT_EQ(migration()->savedGameMaxLevel, -1);
    EXPECT_EQ(migration()->confirmationStatus, 2) << "the confirmation is the login's";
}

}  // namespace
