/*
 * Checks the link that carries calls from the engine to its host, from parsing a signature to
 * handing typed arguments to a backend and returning a typed result. A recording backend supplies
 * prepared answers and keeps the calls, so tests can look at both directions. Calls that do not
 * fit their signature must end in a default value without reaching the backend. URL opening and
 * notifications are tested on top of the same link.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/host/host_classes.h"
#include "engine/host/host_link.h"
#include "engine/host/no_host_backend.h"
#include "engine/host/notification_receiver.h"
#include "engine/host/recording_host_backend.h"
#include "engine/host/url_opener.h"

namespace {

using engine::HostCall;
using engine::HostLink;
using engine::HostValue;
using engine::NoHostBackend;
using engine::RecordingHostBackend;
using Kind = engine::HostLink::ResultKind;

const std::string kPlatformLinkClass = engine::PLATFORM_LINK_CLASS;
const std::string kReturnsString = "()Ljava/lang/String;";

class HostLinkTest : public testing::Test {
  protected:
    // Destroying the singleton also ends the use of the backend a test has set, so recorded calls
    // and answers do not carry over.
    void TearDown() override { HostLink::destroyInstance(); }
    HostLink& link = *HostLink::getInstance();
};

TEST_F(HostLinkTest, ParsesTheSignaturesItCanCarry) {
    struct Case {
        const char* text;
        std::vector<Kind> arguments;
        Kind result;
    };
    // Mixed lists such as "DID" show that primitives are read one letter at a time, while a string
    // runs up to its semicolon.
    const Case good[] = {
        {"()V", {}, Kind::Void},
        {"(Ljava/lang/String;I)Z", {Kind::String, Kind::Int}, Kind::Boolean},
        {"(Ljava/lang/String;Ljava/lang/String;IJ)V",
         {Kind::String, Kind::String, Kind::Int, Kind::Long},
         Kind::Void},
        {"(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;DID)I",
         {Kind::String, Kind::String, Kind::String, Kind::Double, Kind::Int, Kind::Double},
         Kind::Int},
    };
    for (const Case& c : good) {
        auto parsed = HostLink::parseSignature(c.text);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(parsed->arguments, c.arguments) << c.text;
        EXPECT_EQ(parsed->result, c.result) << c.text;
    }
    // Each text breaks one rule: missing parentheses or result, void as an argument, text after
    // the result, a string without its semicolon, an array, a float, an unclosed list and an
    // object that is not a string.
    for (const char* bad : {"", "V", "()", "(V)V", "(I)VV", "(Ljava/lang/String)V", "([B)V", "(F)V",
                            "(I", "()Ljava/lang/Object;"}) {
        EXPECT_FALSE(HostLink::parseSignature(bad)) << bad;
    }
}

TEST_F(HostLinkTest, RecorderAnswersInOrderAndRecordsArguments) {
    // The link takes ownership of the backend and returns a reference to it, so the reference must
    // not be used once the link is destroyed or given another backend.
    auto& host = link.setBackend(std::make_unique<RecordingHostBackend>());
    host.addAnswer(kPlatformLinkClass, "getGUID", std::string("first"));
    host.addAnswer(kPlatformLinkClass, "getGUID", std::string("second"));
    host.addAnswer(kPlatformLinkClass, "isConnectedToGoogle", true);
    host.addAnswer("info/velmont/galdora/InTouchWrapper", "pay", int32_t{7});

    EXPECT_EQ(link.callStaticStringMethod(kPlatformLinkClass, "getGUID", kReturnsString), "first");
    EXPECT_EQ(link.callStaticStringMethod(kPlatformLinkClass, "getGUID", kReturnsString), "second");
    EXPECT_EQ(link.callStaticStringMethod(kPlatformLinkClass, "getGUID", kReturnsString), "second")
        << "the last repeats";
    EXPECT_TRUE(link.callStaticBooleanMethod(kPlatformLinkClass, "isConnectedToGoogle", "()Z"));
    EXPECT_EQ(
        link.callStaticIntMethod("info/velmont/galdora/InTouchWrapper", "pay",
                                 "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;DID)I",
                                 "sku", "user", "tx", 1.5, 2, 3.0),
        7);
    // A method without a prepared answer gives the default for its kind, but the call is still
    // recorded and counts in the total below.
    EXPECT_EQ(link.callStaticStringMethod(kPlatformLinkClass, "getDeviceInfo", kReturnsString), "")
        << "no answer";

    link.callStaticVoidMethod(kPlatformLinkClass, "updatePushServiceTags",
                              "(Ljava/lang/String;Ljava/lang/String;)V", "GamerId", "42");
    const std::vector<HostCall> tags = host.getCalls("updatePushServiceTags");
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(tags[0].className, kPlatformLinkClass);
    // Values are compared together with their type, so the expected texts are written as strings
    // explicitly.
    EXPECT_EQ(tags[0].arguments,
              (std::vector<HostValue>{std::string("GamerId"), std::string("42")}));
    // Three getGUID calls plus one each of isConnectedToGoogle, pay, getDeviceInfo and
    // updatePushServiceTags make seven.
    EXPECT_EQ(host.getCalls().size(), 7u);
}

// A host answering with the wrong type, or a caller whose arguments or call kind do not match
// the signature, must give the default without crashing (and in the second case call nothing).
TEST_F(HostLinkTest, MismatchesGiveTheDefault) {
    auto& host = link.setBackend(std::make_unique<RecordingHostBackend>());
    host.addAnswer(kPlatformLinkClass, "getGUID", int32_t{5});
    EXPECT_EQ(link.callStaticStringMethod(kPlatformLinkClass, "getGUID", kReturnsString), "");
    // Here the signature and the call agree and only the answer has the wrong type, so the call
    // does reach the host. In the cases after clearCalls nothing may arrive.
    EXPECT_EQ(host.getCalls().size(), 1u);
    host.clearCalls();

    const std::string notify = "(Ljava/lang/String;Ljava/lang/String;IJ)V";
    // A plain 10 is an int and is not widened to the long that J asks for, so the call is dropped.
    link.callStaticVoidMethod(kPlatformLinkClass, "SetNotification", notify, "t", "x", 5,
                              10);  // int for J
    // Three arguments for a signature with four.
    link.callStaticVoidMethod(kPlatformLinkClass, "SetNotification", notify, "t", "x", 5);
    EXPECT_FALSE(link.callStaticBooleanMethod(kPlatformLinkClass, "googleSignIn", "()V"))
        << "call kind";
    // The signature itself cannot be parsed, because float is not a supported kind, even though
    // the argument would suit it.
    link.callStaticVoidMethod(kPlatformLinkClass, "showAd", "(F)V", 1.0f);
    EXPECT_TRUE(host.getCalls().empty());

    // The same call with a real 64-bit value goes through, which shows that the type was what
    // stopped the first one.
    link.callStaticVoidMethod(kPlatformLinkClass, "SetNotification", notify, "t", "x", 5,
                              int64_t{10});
    EXPECT_EQ(host.getCalls().size(), 1u);
}

TEST_F(HostLinkTest, NoHostGivesEmptyTextsFalseAndZero) {
    // This backend reports every method asked for here as missing, and each kind of call falls
    // back to its own default: empty text, false or zero.
    link.setBackend(std::make_unique<NoHostBackend>());
    EXPECT_FALSE(link.hasStaticMethod(kPlatformLinkClass, "getGUID", kReturnsString));
    EXPECT_EQ(link.callStaticStringMethod(kPlatformLinkClass, "getGUID", kReturnsString), "");
    EXPECT_FALSE(link.callStaticBooleanMethod(kPlatformLinkClass, "isConnectedToGoogle", "()Z"));
    EXPECT_EQ(link.callStaticIntMethod(kPlatformLinkClass, "pay", "()I"), 0);
    EXPECT_FALSE(engine::UrlOpener::open("https://example.org/"));
    // Both answers change with the backend: they are false here and, for scheduling, true with the
    // recorder in the next test.
    EXPECT_FALSE(engine::NotificationReceiver::canSchedule());
    EXPECT_FALSE(engine::NotificationReceiver::canCancel());
}

TEST_F(HostLinkTest, UrlOpenerAndNotificationsGoThroughTheLink) {
    auto& host = link.setBackend(std::make_unique<RecordingHostBackend>());
    host.addAnswer(engine::ENGINE_HELPER_CLASS, "openURL", true);
    EXPECT_TRUE(engine::UrlOpener::open("market://details?id=x"));
    EXPECT_TRUE(engine::NotificationReceiver::canSchedule());
    // The delay is passed as a 64-bit value because it ends up in the J place of the
    // SetNotification signature.
    engine::NotificationReceiver::schedule("GALDORA", "Training done", 12345, int64_t{3600});
    engine::NotificationReceiver::cancel(12345);

    const auto& calls = host.getCalls();
    // An assertion that stops the test, since the lines below index the first three calls. The
    // count also shows that canSchedule asks the host without making a recorded call.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].method, "openURL");
    EXPECT_EQ(calls[0].arguments, std::vector<HostValue>{std::string("market://details?id=x")});
    EXPECT_EQ(calls[1].className, engine::NOTIFICATION_RECEIVER_CLASS);
    EXPECT_EQ(calls[1].method, "SetNotification");
    // The id must arrive as a 32-bit value and the delay as a 64-bit one. Equal numbers of the
    // wrong width would not match.
    EXPECT_EQ(calls[1].arguments,
              (std::vector<HostValue>{std::string("GALDORA"), std::string("Training done"),
                                      int32_t{12345}, int64_t{3600}}));
    EXPECT_EQ(calls[2].method, "CancelNotification");
    EXPECT_EQ(calls[2].arguments, std::vector<HostValue>{int32_t{12345}});
}

}  // namespace
