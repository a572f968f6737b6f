/*
 * Checks named, replaceable functions that open screens: what happens on a call before one is set,
 * after it is set, and while it replaces itself. Each call is reported to a shared recorder, set
 * or not, with its arguments turned into text. The recorder and the memory of which unset openers
 * were logged are shared by all openers, so the fixture resets them around each test.
 */
#include "game/core/screens/screen_openers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Galdora::ScreenOpener;
using Galdora::ScreenOpenerCall;
using Galdora::ScreenOpenerLog;
using Galdora::ScreenOpeners;

enum class Tab { Gems = 2 };

class ScreenOpenersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ScreenOpeners::reset();
        // The recorder holds a pointer to this fixture, so it must not be called once the test is
        // over.
        ScreenOpenerLog::setRecorder(
            [this](const ScreenOpenerCall& call) { calls.push_back(call); });
    }
    void TearDown() override { ScreenOpeners::reset(); }

    std::vector<ScreenOpenerCall> calls;
};

TEST_F(ScreenOpenersTest, AnUnsetOpenerLogsOnceAndDoesNothing) {
    ScreenOpener<int> openShop("openShop");
    ::testing::internal::CaptureStderr();
    openShop(1);
    openShop(2);
    const std::string log = ::testing::internal::GetCapturedStderr();
    // Two calls and exactly one line: the second unset call is silent.
    EXPECT_EQ(log, "screen opener \"openShop\" is not set: nothing opened\n");
    EXPECT_FALSE(openShop.isSet());
    ASSERT_EQ(calls.size(), 2u) << "the recorder still sees every call";

    ScreenOpeners::reset();
    ::testing::internal::CaptureStderr();
    openShop(3);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("openShop"), std::string::npos)
        << "a reset logs the unset opener again";
}

TEST_F(ScreenOpenersTest, TheRecorderSeesTheNameAndEveryArgumentAsText) {
    ScreenOpener<ScreenOpenersTest*, int, bool, Tab, std::string, const char*> openChest(
        "openChest");
    openChest.set([](ScreenOpenersTest*, int, bool, Tab, std::string, const char*) {});
    openChest(this, 42, true, Tab::Gems, "gold", "key");
    openChest(nullptr, -1, false, Tab::Gems, "", "");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].name, "openChest");
    // Pointers are reduced to "object" or "null", and an enum to its number, so Tab::Gems reads
    // "2".
    EXPECT_EQ(calls[0].arguments,
              (std::vector<std::string>{"object", "42", "true", "2", "gold", "key"}));
    EXPECT_EQ(calls[1].arguments, (std::vector<std::string>{"null", "-1", "false", "2", "", ""}));

    ScreenOpenerLog::setRecorder({});
    openChest(this, 1, true, Tab::Gems, "", "");
    EXPECT_EQ(calls.size(), 2u) << "an empty recorder stops recording";
}

TEST_F(ScreenOpenersTest, ASetOpenerIsCalledWithItsArgumentsAndMaySetItselfAgain) {
    ScreenOpener<int, std::string> openFight("openFight");
    std::vector<std::string> opened;
    // Setting the opener here replaces the function that is still running, so the opener must keep
    // that one alive until it returns. The second call then reaches the inner function.
    openFight.set([&](int type, std::string opponent) {
        opened.push_back(std::to_string(type) + " " + opponent);
        // The opened screen replaces the opener while it runs.
        openFight.set([&](int, std::string) { opened.push_back("replaced"); });
    });
    ::testing::internal::CaptureStderr();
    openFight(4, "rooster-7");
    openFight(1, "rooster-8");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "a set opener logs nothing";
    EXPECT_EQ(opened, (std::vector<std::string>{"4 rooster-7", "replaced"}));
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].arguments, (std::vector<std::string>{"4", "rooster-7"}));
}

}  // namespace
