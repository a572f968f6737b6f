#include "game/core/services/platform_helper.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/host/host_classes.h"
#include "engine/host/no_host_backend.h"
#include "game/core/services/services_test.h"

namespace {

using engine::HostValue;
using Galdora::PlatformHelper;

class PlatformHelperTest : public services_test::ServicesTest {
  protected:
    void answerGuids() {
        for (const char* guid : {"guid-1", "guid-2", "guid-3"}) {
            host->addAnswer(engine::PLATFORM_LINK_CLASS, "getGUID", std::string(guid));
        }
    }
    // A new process on the same phone: settings read back from disk, options loaded again.
    static void restart(const std::string& flavor, const std::string& udid) {
        engine::KeyValueStore::destroyInstance();
        loadOptions("en", flavor, udid);
    }
};

TEST_F(PlatformHelperTest, DeviceIdByOptionAcrossARestart) {
    struct Case {
        const char* udid;
        const char* flavor;
        const char* platformId;
        const char* first;
        const char* afterRestart;
    };
    const Case cases[] = {
        {"auto", "iran", "platform-9", "platform-9", "platform-9"},
        {"auto", "iran", "", "guid-1", "guid-1"},
        {"auto", "global", "platform-9", "guid-1", "guid-1"},
        {"random", "global", "", "guid-1", "guid-3"},
        {"tester-device", "global", "", "tester-device", "tester-device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.udid) + " " + c.flavor + " '" + c.platformId + "'");
        engine::KeyValueStore::getInstance()->deleteValueForKey("udid");
        host = &engine::HostLink::getInstance()->setBackend(
            std::make_unique<engine::RecordingHostBackend>());
        answerGuids();
        host->addAnswer(engine::PLATFORM_LINK_CLASS, "getUDID", std::string(c.platformId));

        loadOptions("en", c.flavor, c.udid);
        EXPECT_EQ(PlatformHelper::getUDID(), c.first);
        if (std::string(c.udid) == "random") {
            EXPECT_EQ(PlatformHelper::getUDID(), "guid-2");
        }
        restart(c.flavor, c.udid);
        EXPECT_EQ(PlatformHelper::getUDID(), c.afterRestart);
    }
}

TEST_F(PlatformHelperTest, LocalIdIsMadeOnceAndFlushed) {
    answerGuids();
    EXPECT_EQ(PlatformHelper::getLocalUDID(), "guid-1");
    EXPECT_EQ(PlatformHelper::getLocalUDID(), "guid-1");
    EXPECT_EQ(host->getCalls("getGUID").size(), 1u);
    // Flushed at once: a process killed now keeps the id.
    const std::string database = engine::KeyValueStore::getInstance()->getDatabasePath();
    std::filesystem::copy_file(database, writable.path() / "copy.sqlite");
    engine::KeyValueStore::destroyInstance();
    std::filesystem::copy_file(writable.path() / "copy.sqlite", database,
                               std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(engine::KeyValueStore::getInstance()->getStringForKey("udid"), "guid-1");
}

TEST_F(PlatformHelperTest, CallsReachTheLinkClassWithTheirSignatures) {
    struct Case {
        std::function<void()> call;
        const char* method;
        const char* signature;
        std::vector<HostValue> arguments;
    };
    const std::string text = "a \"b\" ü";
    const Case cases[] = {
        {[] { PlatformHelper::getUDIDByPlatform(); }, "getUDID", "()Ljava/lang/String;", {}},
        {[] { PlatformHelper::getGUID(); }, "getGUID", "()Ljava/lang/String;", {}},
        {[] { PlatformHelper::getDeviceInfo(); }, "getDeviceInfo", "()Ljava/lang/String;", {}},
        {[] { PlatformHelper::getCurrentLanguage(); },
         "getCurrentLanguage",
         "()Ljava/lang/String;",
         {}},
        {[] { PlatformHelper::isConnectedToCenter(); }, "isConnectedToGoogle", "()Z", {}},
        {[&] { PlatformHelper::openMailIntent("help@galdora.test", text); },
         "openMailIntent",
         "(Ljava/lang/String;Ljava/lang/String;)V",
         {std::string("help@galdora.test"), text}},
        {[] { PlatformHelper::updatePushServiceTags("GamerId", "42"); },
         "updatePushServiceTags",
         "(Ljava/lang/String;Ljava/lang/String;)V",
         {std::string("GamerId"), std::string("42")}},
        {[] { PlatformHelper::showAd(3); }, "showAd", "(I)V", {int32_t(3)}},
        {[] { PlatformHelper::beginPurchaseFlow("gem_1"); },
         "beginPurchaseFlow",
         "(Ljava/lang/String;)V",
         {std::string("gem_1")}},
        {[] { PlatformHelper::startConsumptionFlow("gem_1"); },
         "startConsumptionFlow",
         "(Ljava/lang/String;)V",
         {std::string("gem_1")}},
        {[] { PlatformHelper::queryInventoryInfo("a,b"); },
         "queryInventoryInfo",
         "(Ljava/lang/String;)V",
         {std::string("a,b")}},
        {[] { PlatformHelper::acountSignIn(); }, "googleSignIn", "()V", {}},
        {[] { PlatformHelper::acountSignOut(); }, "googleSignOut", "()V", {}},
        {[] { PlatformHelper::loadAcountSavedData(); }, "loadSavedGame", "()V", {}},
        {[] { PlatformHelper::updateAcountSavedData("42"); },
         "updateSavedGame",
         "(Ljava/lang/String;)V",
         {std::string("42")}},
        {[] { PlatformHelper::shareCodeOnSocialNetworks("CODE"); },
         "openSendStringIntent",
         "(Ljava/lang/String;)V",
         {std::string("CODE")}},
        {[] { PlatformHelper::openReviewIntent("https://store.test/1"); },
         "openReviewIntent",
         "(Ljava/lang/String;)V",
         {std::string("https://store.test/1")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        host->clearCalls();
        c.call();
        ASSERT_EQ(host->getCalls().size(), 1u);
        const engine::HostCall& call = host->getCalls().front();
        EXPECT_EQ(call.className, engine::PLATFORM_LINK_CLASS);
        EXPECT_EQ(call.method, c.method);
        EXPECT_EQ(call.signature, c.signature);
        EXPECT_EQ(call.arguments, c.arguments);
    }
}

TEST_F(PlatformHelperTest, HostWithoutTheLinkGivesDefaults) {
    engine::HostLink::getInstance()->setBackend(std::make_unique<engine::NoHostBackend>());
    loadOptions("en", "iran", "auto");
    EXPECT_EQ(PlatformHelper::getGUID(), "");
    EXPECT_EQ(PlatformHelper::getUDIDByPlatform(), "");
    EXPECT_EQ(PlatformHelper::getDeviceInfo(), "");
    EXPECT_EQ(PlatformHelper::getCurrentLanguage(), "");
    EXPECT_FALSE(PlatformHelper::isConnectedToCenter());
    EXPECT_EQ(PlatformHelper::getUDID(), "");
    PlatformHelper::beginPurchaseFlow("gem_1");
    PlatformHelper::acountSignIn();
}

}  // namespace
