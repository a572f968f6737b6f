/*
 * Loads the build settings from a named file, from a text and at start-up, and checks what the
 * getters give after good, partly mistyped and malformed input. At start-up the path comes from an
 * environment variable, or the file is found through the resource paths when the variable is
 * unset. A failed load clears what an earlier one had stored, and an entry that is absent or not a
 * text reads as empty. The settings, the file utilities and the environment belong to the whole
 * process, so they are put back around each test.
 */
#include "game/core/data/build_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/storage/file_utils.h"
#include "game/core/data/game_options.h"
#include "support/temp_dir.h"

namespace {

using Galdora::BuildSettings;
using testing_support::fixturePath;

class BuildSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override { reset(); }
    void TearDown() override {
        // An environment variable outlives the test that set it and would steer a later
        // loadAtStartup to the wrong file.
        unsetenv(BuildSettings::kPathVariable);
        reset();
    }
    // The file utilities go too, because a test sets their resource root.
    static void reset() {
        BuildSettings::destroyInstance();
        engine::FileUtils::destroyInstance();
    }
    static BuildSettings* settings() { return BuildSettings::getInstance(); }
};

// The committed file must name each host, market and server the program asks for. These checks
// fail when an entry is dropped or an expected length changes.
TEST_F(BuildSettingsTest, TheCommittedPlaceholdersAreComplete) {
    ASSERT_TRUE(settings()->loadFromFile(fixturePath("../../config/build_settings.json")));
    EXPECT_EQ(settings()->getApiUserName().size(), 13u);
    EXPECT_EQ(settings()->getFirstSigningText().size(), 20u);
    EXPECT_EQ(settings()->getSecondSigningText().size(), 20u);
    for (const char* entry : {"private1", "private2", "us1", "us2", "ir1", "irTest", "fr1", "de"}) {
        EXPECT_FALSE(settings()->getServerHost(entry).empty()) << entry;
    }
    for (const char* market : {"1", "2", "4", "8", "16", "32", "64", "128", "129"}) {
        EXPECT_EQ(settings()->getDefaultMarketLinks().count(market), 1u) << market;
    }
    EXPECT_EQ(settings()->getDefaultMarketLinks().at("4"),
              settings()->getDefaultMarketLinks().at("64"));
    EXPECT_EQ(settings()->getLogEndpointBaseAddress().rfind("https://", 0), 0u);
    for (const char* server : {"us-1", "us-2", "ir-1", "ir-test", "fr-1", "de-1", "de-2"}) {
        EXPECT_EQ(Galdora::GameOptions::serverBaseAddressFor(server).rfind("https://", 0), 0u)
            << server;
    }
}

TEST_F(BuildSettingsTest, TheEnvironmentNamesTheRealFile) {
    setenv(BuildSettings::kPathVariable, fixturePath("game/build_settings.json").c_str(), 1);
    ASSERT_TRUE(settings()->loadAtStartup());
    EXPECT_EQ(settings()->getApiUserName(), "test-api-user");
    EXPECT_EQ(settings()->getServerHost("us2"), "us2.test");
    EXPECT_EQ(settings()->getServerHost("unused"), "") << "hosts are texts";
    EXPECT_EQ(settings()->getLogEndpointBaseAddress(), "https://log.test");
    EXPECT_EQ(settings()->getAnalyticsToken("analyticsGameKey"), "test-game-key");
    EXPECT_EQ(settings()->getAnalyticsToken("other"), "");

    // The good settings from above are still loaded at this point, so the empty name shows that
    // the failed load removed them.
    setenv(BuildSettings::kPathVariable, "/no/such/settings.json", 1);
    EXPECT_FALSE(settings()->loadAtStartup());
    EXPECT_EQ(settings()->getApiUserName(), "") << "a failed load leaves nothing behind";

    // With the variable gone, the lookup depends on the resource root, which must be set before
    // the load.
    unsetenv(BuildSettings::kPathVariable);
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(fixturePath("game"));
    ASSERT_TRUE(settings()->loadAtStartup()) << "found through the resource paths";
    EXPECT_EQ(settings()->getMakerWebSite(), "https://maker.test/");
}

TEST_F(BuildSettingsTest, MalformedSettingsLoadNothing) {
    // The root must be a complete JSON object; an empty text, a list, a cut-off object and a bare
    // text are each refused. The load before each one gives the failure something to clear.
    for (const char* text : {"", "[]", "{\"apiUserName\": ", "\"text\""}) {
        settings()->loadFromText(R"({"apiUserName": "kept?"})");
        EXPECT_FALSE(settings()->loadFromText(text)) << text;
        EXPECT_EQ(settings()->getApiUserName(), "") << text;
    }
    // Members of the wrong type do not fail the load as a malformed root does; they read as empty.
    ASSERT_TRUE(settings()->loadFromText(R"({"apiUserName": 5, "serverHosts": []})"));
    EXPECT_EQ(settings()->getApiUserName(), "");
    EXPECT_EQ(settings()->getServerHost("us1"), "");
}

}  // namespace
