/*
 * Checks what the desktop backend answers to calls that name a host class, a method and a
 * Java-style signature. The tests go through the link as getInstance returns it and set no backend
 * of their own. Queries give usable or empty values, while commands are accepted without effect.
 * Language tests change the process environment, so each change is tied to a scope.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <regex>

#include "engine/host/desktop_host_backend.h"
#include "engine/host/host_classes.h"
#include "engine/host/host_link.h"
#include "engine/host/url_opener.h"

namespace {

using engine::DesktopHostBackend;
using engine::HostLink;

const std::string kLink = engine::PLATFORM_LINK_CLASS;
const std::string kText = "()Ljava/lang/String;";

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) {
            // Copied into a string because the pointer from getenv may stop being valid once the
            // variable is changed.
            _old = old;
        }
        // A null value removes the variable, which is not the same as setting it to empty text.
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // A variable that was unset before is unset again, not left behind as empty.
    ~ScopedEnv() { _old ? setenv(_name, _old->c_str(), 1) : unsetenv(_name); }

  private:
    const char* _name;
    std::optional<std::string> _old;
};

class DesktopHostTest : public testing::Test {
  protected:
    // The link is a singleton, so it is destroyed after each test to keep its state from reaching
    // the next one.
    void TearDown() override { HostLink::destroyInstance(); }
    HostLink& link = *HostLink::getInstance();
};

TEST_F(DesktopHostTest, GuidsAreFreshVersion4Uuids) {
    // The fixed 4 is the version digit, and [89ab] holds the variant bits.
    const std::regex uuid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    const std::string first = link.callStaticStringMethod(kLink, "getGUID", kText);
    const std::string second = link.callStaticStringMethod(kLink, "getGUID", kText);
    EXPECT_TRUE(std::regex_match(first, uuid)) << first;
    EXPECT_TRUE(std::regex_match(second, uuid)) << second;
    EXPECT_NE(first, second);
}

// The language is the part before "_", "." or "@", in lower case: "PT_br" gives "pt". "C",
// "POSIX", empty text and a part that is not purely letters, such as "e1", fall back to "en".
TEST_F(DesktopHostTest, LanguageComesFromTheLocaleName) {
    const std::pair<const char*, const char*> cases[] = {
        {"fa_IR.UTF-8", "fa"}, {"de", "de"}, {"PT_br", "pt"},   {"sr@latin", "sr"}, {"C", "en"},
        {"POSIX", "en"},       {"", "en"},   {"C.UTF-8", "en"}, {"e1_X", "en"},
    };
    for (const auto& [locale, language] : cases) {
        EXPECT_EQ(DesktopHostBackend::languageOfLocale(locale), language) << locale;
    }

    // Both variables can take precedence over LANG, so they are cleared first to let LANG decide
    // whatever the machine's own settings are.
    ScopedEnv all("LC_ALL", nullptr);
    ScopedEnv messages("LC_MESSAGES", nullptr);
    ScopedEnv lang("LANG", "fa_IR.UTF-8");
    EXPECT_EQ(link.callStaticStringMethod(kLink, "getCurrentLanguage", kText), "fa");
    // A second guard on the same variable. Destruction runs in reverse order, so this one goes
    // back to unset first and the outer guard then restores the original value.
    ScopedEnv override("LC_ALL", "tr_TR.UTF-8");
    EXPECT_EQ(link.callStaticStringMethod(kLink, "getCurrentLanguage", kText), "tr");
}

TEST_F(DesktopHostTest, DeviceQueriesAnswerAndCommandsDoNothing) {
    EXPECT_NE(link.callStaticStringMethod(kLink, "getDeviceInfo", kText), "");
    EXPECT_EQ(link.callStaticStringMethod(kLink, "getUDID", kText), "") << "no platform id";
    EXPECT_FALSE(link.callStaticBooleanMethod(kLink, "isConnectedToGoogle", "()Z"));
    // The method is reported as present even though calling it does nothing, so presence alone
    // does not mean that a purchase can happen.
    EXPECT_TRUE(link.hasStaticMethod(kLink, "beginPurchaseFlow", "(Ljava/lang/String;)V"));
    link.callStaticVoidMethod(kLink, "beginPurchaseFlow", "(Ljava/lang/String;)V", "gems_1");
    EXPECT_FALSE(engine::UrlOpener::open("https://example.org/"));

    // Class, name and signature must all match. The three checks get one of them wrong at a time.
    EXPECT_FALSE(link.hasStaticMethod(kLink, "getGUID", "()Z")) << "wrong signature";
    EXPECT_FALSE(link.hasStaticMethod(kLink, "pay", "()I"));
    EXPECT_FALSE(link.hasStaticMethod("info/velmont/galdora/Other", "getGUID", kText));
}

}  // namespace
